/*
 * Implements the text resource, the mounted folder and the in-memory file that the resource tests
 * are built on.
 */
#include "tests/engine/core/resources/resource_test_support.h"

#include "engine/core/root/root.h"

#include <algorithm>

namespace VekTest {

using namespace Vek;

VEK_IMPLEMENT_CLASS(TextResource, "Test_TextResource",
                    ClassSpec<TextResource>()
                        .ByName().Stored()
                        .Manager([]() -> ResourceManagerBase* { return TextResourceManager::Get(); })
                        .Base<Resource>())
VEK_IMPLEMENT_CLASS(TextResourceManager, "Test_TextResourceManager",
                    ClassSpec<TextResourceManager>().Base<ResourceManagerBase>())

bool TextResource::Load(File* file) {
    // The text is replaced and the load counted before the check, so a failed load changes both as
    // well.
    m_Text = file->ReadToEnd();
    ++m_Loads;
    return m_Text.rfind("bad", 0) != 0;
}

MountedFolder::MountedFolder() : m_Package(new FolderPackage(m_Dir.Str())) {
    Root::Get()->InsertObject(m_Package.Get(), kRootPackages, 0);
}

// The package leaves the root before the members, and with them the temporary folder, are
// destroyed.
MountedFolder::~MountedFolder() { Root::Get()->RemoveObject(m_Package.Get(), kRootPackages); }

void MountedFolder::Write(const std::string& key, const std::string& bytes) const {
    std::string relative = key;
    // Keys use backslashes, so data\case.txt is written as data/case.txt.
    std::replace(relative.begin(), relative.end(), '\\', '/');
    m_Dir.Write(relative, bytes);
}

RefPtr<File> TextFile(const std::string& bytes, const VekString& name) {
    // The bytes live as long as the file.
    struct Block : RefObj {
        std::string m_Bytes;
    };
    auto* block = new Block;
    block->m_Bytes = bytes;
    // The file reads straight from the block's string, so the string must be filled before data()
    // is taken and left unchanged afterwards.
    RefPtr<File> file(MemoryFile::CreateReadOnly(block->m_Bytes.data(), s32(block->m_Bytes.size()), block));
    file->SetName(name);
    return file;
}

}  // namespace VekTest

#include "engine/core/files/folder_package.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/disk_utils.h"
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"

namespace Vek {

namespace {

const char* const kWorkingFolderPackage = "WorkingFolderPackage";

void RegisterFolderPackageProperties(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&FolderPackage::GetFolder, &FolderPackage::SetFolder>("Folder"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(FolderPackage, "FolderPackage",
                    ClassSpec<FolderPackage>().ByName().Props(&RegisterFolderPackageProperties).Base<Package>())

FolderPackage::FolderPackage(const VekString& folder) : Package(folder.empty() ? kWorkingFolderPackage : folder) {
    SetFolder(folder);
}

void FolderPackage::SetFolder(const VekString& folder) {
    m_HasFolder = folder.empty() ? 0 : 1;
    m_Folder = folder.empty() ? kWorkingFolderPackage : folder;
}

File* FolderPackage::OpenFile(const VekString& fileName) {
    VekString key = m_HasFolder ? m_Folder + "\\" + fileName : fileName;
    VekString path = DiskUtils::ResolveDiskPath(key);
    if (!DiskUtils::IsRegularFile(path)) return nullptr;
    DiskFile* f = DiskFile::Create(path, "rb");
    if (f->IsOpen()) return f;
    f->Release();
    return nullptr;
}

void FolderPackage::EnumFiles(std::list<VekString>& out) {
    if (!m_HasFolder) return;
    std::list<VekString> names;
    DiskUtils::ListFilesRecursive(DiskUtils::ResolveDiskPath(m_Folder), names);
    const VekString prefix = m_Folder + "\\";
    for (VekString& n : names) {
        if (n.compare(0, prefix.size(), prefix) == 0) n.erase(0, prefix.size());
        out.push_back(std::move(n));
    }
}

}  // namespace Vek

#pragma once
// Resource classes, managers and a mounted folder for the resource tests.

#include "engine/core/files/folder_package.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "tests/support/test_support.h"

#include <memory>

namespace VekTest {

// Holds the bytes of its file; a file starting with "bad" fails to load.
class TextResource : public Vek::Resource {
    VEK_DECLARE_CLASS(TextResource)
    explicit TextResource(const VekString& name) : Resource(name) {}
    bool Load(Vek::File* file) override;

    VekString m_Text;
    int m_Loads = 0;
};

// The manager the class names, in the root's manager group.
class TextResourceManager : public Vek::ResourceManager<TextResource>, public Vek::Singleton<TextResourceManager> {
    VEK_DECLARE_CLASS(TextResourceManager)
    TextResourceManager() { InsertIntoRoot(); }
    s32 GetReleaseOrder() override { return 0; }
};

// A manager of the test's own, in no root group; deleted by its owner.
class LocalTextManager : public Vek::ResourceManager<TextResource> {
public:
    s32 GetReleaseOrder() override { return 0; }
};

// A temporary folder mounted as a package at the front of the root's lookup.
class MountedFolder {
public:
    MountedFolder();
    ~MountedFolder();
    void Write(const std::string& key, const std::string& bytes) const;
    const TempDir& Dir() const { return m_Dir; }

private:
    TempDir m_Dir;
    Vek::RefPtr<Vek::FolderPackage> m_Package;
};

// A read-only memory file over the text, named like a resource.
Vek::RefPtr<Vek::File> TextFile(const std::string& bytes, const VekString& name);

}  // namespace VekTest

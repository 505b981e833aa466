#pragma once
// A package over a folder on disk, or over the working folder.

#include "engine/core/files/package.h"

namespace Vek {

class FolderPackage : public Package {
    VEK_DECLARE_CLASS(FolderPackage)
    // An empty path makes the working-folder package "WorkingFolderPackage".
    explicit FolderPackage(const VekString& folder);

    // Opens folder\name through the disk path of that key.
    File* OpenFile(const VekString& fileName) override;
    // Every regular file below the folder, as keys relative to it; nothing
    // for the working-folder package.
    void EnumFiles(std::list<VekString>& out) override;

    const VekString& GetFolder() const { return m_Folder; }
    void SetFolder(const VekString& folder);

    VekString m_Folder;
    u8 m_HasFolder = 0;
};

}  // namespace Vek

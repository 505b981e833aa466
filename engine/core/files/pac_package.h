#pragma once
// Packages over ".pac" archives: PacPackage reads each entry from the archive
// (through its mapping) when it is opened; PacMemPackage reads the archive's whole data span into
// memory once and serves entries as memory files, streaming like PacPackage
// when that fails. The object name is the archive's path.

#include "engine/core/files/package.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/files/pac_table.h"

#include <memory>

namespace Vek {

class PacPackage : public Package {
    VEK_DECLARE_CLASS(PacPackage)
    explicit PacPackage(const VekString& archivePath);

    File* OpenFile(const VekString& fileName) override;
    void EnumFiles(std::list<VekString>& out) override { m_Table.EnumNames(out); }
    // The reflected action "Convert to Folder Package"; does nothing.
    s32 ConvertToFolderPackage() { return 0; }

    const PacTable& GetTable() const { return m_Table; }

    PacTable m_Table;
    // Shared with the files opened from it; null when the archive could not
    // be mapped (its files then read through their handles alone).
    std::shared_ptr<const PacMapping> m_Mapping;
};

class PacMemPackage : public Package {
    VEK_DECLARE_CLASS(PacMemPackage)
    explicit PacMemPackage(const VekString& archivePath);

    File* OpenFile(const VekString& fileName) override;
    void EnumFiles(std::list<VekString>& out) override { m_Table.EnumNames(out); }

    const PacTable& GetTable() const { return m_Table; }
    bool IsInMemory() const { return m_Data != nullptr; }

    PacTable m_Table;
    // The data span, real bytes; entry offsets index it. Null while streaming.
    // Shared with the memory files served from it, which may outlive the
    // package and live on other threads.
    std::shared_ptr<const u8[]> m_Data;

private:
    void LoadData(SimpleFile& file);
};

}  // namespace Vek

#pragma once
// The entry table of a ".pac" archive. Every stored byte is inverted:
//   u32 entry count, then per entry: u16 name length (0..127), the name bytes,
//   u32 absolute data offset, u32 data size; the data lies anywhere after it.

#include "engine/core/files/simple_file.h"

#include <list>
#include <map>

namespace Vek {

class Package;

struct PacEntry {
    u32 m_Offset = 0;
    u32 m_Size = 0;
};

class PacTable {
public:
    static constexpr u32 kMaxNameLength = 127;
    // Count field plus the smallest entry (empty name).
    static constexpr u32 kCountBytes = 4;
    static constexpr u32 kMinEntryBytes = 2 + 4 + 4;

    // Opens the package's archive (its object name) and reads the table; the
    // handle stays open in file for the caller. A missing archive is logged
    // and the package's name gets " (!)". A damaged table is logged and keeps
    // the entries read before the damage; a name used twice keeps the later entry.
    bool Load(Package& package, SimpleFile& file);

    const PacEntry* Find(const VekString& name) const {
        auto it = m_Entries.find(name);
        return it == m_Entries.end() ? nullptr : &it->second;
    }
    // The names in ascending byte order.
    void EnumNames(std::list<VekString>& out) const {
        for (const auto& e : m_Entries) out.push_back(e.first);
    }

    std::map<VekString, PacEntry> m_Entries;
    // Where the archive lies on the disk.
    VekString m_DiskPath;
    // Smallest offset and largest offset + size over the entries.
    u64 m_MinOffset = 0xFFFFFFFFu;
    u64 m_MaxEnd = 0;
    s64 m_FileSize = 0;
    // Entries refused because their data lies outside the archive.
    u32 m_RefusedEntries = 0;
};

}  // namespace Vek

/*
 * Turns the inverted table at the start of an archive into a map from name to data range. Load
 * resolves the package's name to a disk path, reads the count and then the entries one after
 * another through ReadInverted, widening m_MinOffset and m_MaxEnd with each entry it accepts. It
 * returns false only when the archive does not open; damage is logged and still gives true, so
 * callers must look at m_Entries to learn whether there is something to serve.
 */
#include "engine/core/files/pac_table.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/package.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/root/root.h"

#include <algorithm>
#include <cstdint>

namespace Vek {

namespace {

// Reads count bytes and inverts them; false on a short read.
bool ReadInverted(SimpleFile& file, void* destination, u32 count) {
    if (file.Read(destination, count) != count) return false;
    InvertBytes(destination, count);
    return true;
}

}  // namespace

bool PacTable::Load(Package& package, SimpleFile& file) {
    const VekString archive = package.GetName();
    m_DiskPath = DiskUtils::ResolveDiskPath(archive);
    Root* root = Root::Get();
    if (!file.Open(m_DiskPath, "rb")) {
        root->Log(kLogWarning, "PacPackage -> package definition file not found (%s)", archive.c_str());
        package.SetName(archive + " (!)");
        return false;
    }
    file.Seek(0, SEEK_END);
    m_FileSize = file.Seek(0, SEEK_SET);

    u32 count = 0;
    u32 got = file.Read(&count, kCountBytes);
    // An empty file counts as an archive without entries and is not logged.
    if (got == 0) return true;
    if (got < kCountBytes) {
        root->Log(kLogError, "PacPackage -> entry count of %s is cut short", archive.c_str());
        return true;
    }
    InvertBytes(&count, kCountBytes);
    // A false count cannot drive the loop past what the file can hold: a file of 34 bytes has 30
    // after the count, so at most 3 entries of 10 bytes.
    const u64 capacity = u64(std::max<s64>(m_FileSize - kCountBytes, 0)) / kMinEntryBytes;
    if (count > capacity) {
        root->Log(kLogError, "PacPackage -> entry table of %s claims %u entries, the file holds at most %u",
                  archive.c_str(), count, u32(capacity));
        count = u32(capacity);
    }
    char name[kMaxNameLength + 1];
    for (u32 i = 0; i < count; ++i) {
        u16 length = 0;
        PacEntry entry;
        if (!ReadInverted(file, &length, 2)) {
            root->Log(kLogError, "PacPackage -> entry table of %s ends inside entry %u", archive.c_str(), i);
            break;
        }
        if (length > kMaxNameLength) {
            root->Log(kLogError, "PacPackage -> entry %u of %s has a name of %u bytes (at most %u), rest of the table skipped",
                      i, archive.c_str(), u32(length), kMaxNameLength);
            break;
        }
        if (!ReadInverted(file, name, length) || !ReadInverted(file, &entry.m_Offset, 4) ||
            !ReadInverted(file, &entry.m_Size, 4)) {
            root->Log(kLogError, "PacPackage -> entry table of %s ends inside entry %u", archive.c_str(), i);
            break;
        }
        // An entry's data lies inside the archive, or readers that size a
        // file by it would allocate what the entry claims; files are at most
        // 2 GiB - 1 bytes.
        if (u64(entry.m_Offset) + entry.m_Size > u64(std::max<s64>(m_FileSize, 0)) || entry.m_Size > u32(INT32_MAX)) {
            root->Log(kLogError, "PacPackage -> entry %s of %s (%u bytes at %u) lies outside the archive, skipped",
                      VekString(name, length).c_str(), archive.c_str(), entry.m_Size, entry.m_Offset);
            ++m_RefusedEntries;
            // The whole record has been read, so the file already stands at the next entry and the
            // loop can go on, unlike after the breaks above.
            continue;
        }
        // The name buffer has no terminating zero, so the length goes along.
        m_Entries[VekString(name, length)] = entry;
        m_MinOffset = std::min<u64>(m_MinOffset, entry.m_Offset);
        m_MaxEnd = std::max<u64>(m_MaxEnd, u64(entry.m_Offset) + entry.m_Size);
    }
    return true;
}

}  // namespace Vek

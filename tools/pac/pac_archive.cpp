/*
 * Builds an archive in two passes and unpacks one entry by entry. Writing first measures each
 * source, because the table stands ahead of the data and holds the offset and size of every entry;
 * then it writes the table and copies the contents in the same order. Every byte written to an
 * archive is inverted, table and contents alike. Both directions write to a ".partial" file and
 * move it into place once it is complete, so a failed run does not leave a half-written file under
 * the final name.
 */
#include "tools/pac/pac_archive.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/files/pac_file.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/files/simple_file.h"
#include "engine/core/root/root.h"

#include <algorithm>
#include <limits>
#include <list>
#include <memory>

namespace Vek::PacArchive {

namespace {

constexpr u32 kChunk = 1 << 16;

Root* Log() { return Root::Get(); }

s64 SizeOf(SimpleFile& file) {
    file.Seek(0, SEEK_END);
    return file.Seek(0, SEEK_SET);
}

// Writes the bytes inverted; the buffer is changed.
bool WriteInverted(SimpleFile& out, void* data, u32 count) {
    InvertBytes(data, count);
    return out.Write(data, count) == count;
}

// Layout: a 4-byte count, then for each entry a 2-byte name length, the name, a 4-byte offset and
// a 4-byte size. Offsets count from the start of the archive, so the first is tableBytes, which
// must equal exactly what is written here. With tableBytes 40 and sizes 100 and 7, the offsets are
// 40 and 140.
bool WriteTable(SimpleFile& out, const std::vector<Source>& sources, const std::vector<u32>& sizes, u32 tableBytes) {
    u32 count = u32(sources.size());
    if (!WriteInverted(out, &count, 4)) return false;
    u64 offset = tableBytes;
    for (size_t i = 0; i < sources.size(); ++i) {
        // A copy, since WriteInverted changes the bytes it is given and the sources are const.
        VekString name = sources[i].m_Name;
        u16 length = u16(name.size());
        u32 place[2] = {u32(offset), sizes[i]};
        if (!WriteInverted(out, &length, 2) || !WriteInverted(out, name.data(), u32(name.size())) ||
            !WriteInverted(out, place, 8))
            return false;
        offset += sizes[i];
    }
    return true;
}

// Copies exactly the size already recorded in the table. A source that has shrunk since it was
// measured fails the read; one that has grown is cut at the old size, so later offsets still hold.
// The buffer must hold kChunk bytes.
bool CopyInverted(SimpleFile& out, const Source& source, u32 size, u8* buffer) {
    SimpleFile in;
    if (!in.Open(source.m_DiskPath, "rb")) return false;
    for (u32 left = size; left > 0;) {
        u32 n = std::min(left, kChunk);
        if (in.Read(buffer, n) != n || !WriteInverted(out, buffer, n)) return false;
        left -= n;
    }
    return true;
}

// A name that stays inside the folder it is unpacked to.
bool IsSafeName(const VekString& name) {
    // Slashes are refused because Unpack turns backslashes into slashes only after this check,
    // which splits at backslashes alone.
    if (name.empty() || name.find('/') != VekString::npos || name.find('\0') != VekString::npos) return false;
    size_t begin = 0;
    for (;;) {
        size_t end = name.find('\\', begin);
        VekString element = name.substr(begin, end == VekString::npos ? VekString::npos : end - begin);
        // A leading, trailing or doubled backslash gives an empty element: "data\\a.csv" splits
        // into "data", "" and "a.csv" and is refused.
        if (element.empty() || element == "." || element == "..") return false;
        if (end == VekString::npos) return true;
        begin = end + 1;
    }
}

}  // namespace

bool Write(const VekString& archivePath, const std::vector<Source>& sources) {
    std::vector<u32> sizes;
    u64 tableBytes = PacTable::kCountBytes;
    for (const Source& s : sources) {
        if (s.m_Name.size() > PacTable::kMaxNameLength) {
            Log()->Log(kLogError, "PacArchive::Write(%s) -> name longer than %u bytes: %s", archivePath.c_str(),
                       PacTable::kMaxNameLength, s.m_Name.c_str());
            return false;
        }
        SimpleFile in;
        if (!in.Open(s.m_DiskPath, "rb")) {
            Log()->Log(kLogError, "PacArchive::Write(%s) -> cannot read %s", archivePath.c_str(), s.m_DiskPath.c_str());
            return false;
        }
        // A size beyond 32 bits is capped at the largest u32; with the table added, the total then
        // exceeds the limit below, so such a source is refused and not cut.
        sizes.push_back(u32(std::min<s64>(SizeOf(in), std::numeric_limits<u32>::max())));
        tableBytes += PacTable::kMinEntryBytes + s.m_Name.size();
    }
    u64 total = tableBytes;
    for (u32 size : sizes) total += size;
    if (total > std::numeric_limits<u32>::max()) {
        Log()->Log(kLogError, "PacArchive::Write(%s) -> archive would exceed 4 GB", archivePath.c_str());
        return false;
    }

    const VekString partial = archivePath + ".partial";
    bool ok;
    {
        SimpleFile out;
        ok = out.Open(partial, "wb") && WriteTable(out, sources, sizes, u32(tableBytes));
        std::unique_ptr<u8[]> buffer(new u8[kChunk]);
        for (size_t i = 0; ok && i < sources.size(); ++i) {
            ok = CopyInverted(out, sources[i], sizes[i], buffer.get());
            if (!ok)
                Log()->Log(kLogError, "PacArchive::Write(%s) -> reading %s failed", archivePath.c_str(),
                           sources[i].m_DiskPath.c_str());
        }
        // Flushed here so that a write error still held back in the buffer counts before the move.
        ok = ok && std::fflush(out.Handle()) == 0;
    }
    if (ok && DiskUtils::MoveFile(partial, archivePath) == kDiskOk) return true;
    Log()->Log(kLogError, "PacArchive::Write(%s) -> archive not written", archivePath.c_str());
    DiskUtils::RemoveFile(partial);
    return false;
}

bool PackFolder(const VekString& folder, const VekString& archivePath) {
    std::list<VekString> names;
    if (DiskUtils::ListFilesRecursive(folder, names) != kDiskOk) {
        Log()->Log(kLogError, "PacArchive::PackFolder(%s) -> folder not found", folder.c_str());
        return false;
    }
    // Sorting makes the archive's order independent of the order in which the disk lists the
    // files.
    names.sort();
    std::vector<Source> sources;
    for (const VekString& n : names) sources.push_back({n, DiskUtils::ResolveDiskPath(folder + "\\" + n)});
    return Write(archivePath, sources);
}

bool Unpack(const VekString& archivePath, const VekString& folder) {
    if (!DiskUtils::IsRegularFile(archivePath)) {
        Log()->Log(kLogError, "PacArchive::Unpack(%s) -> archive not found", archivePath.c_str());
        return false;
    }
    RefPtr<PacPackage> pkg(new PacPackage(archivePath));
    std::unique_ptr<u8[]> buffer(new u8[kChunk]);
    // Entries the package refused (cut off by a damaged archive) are missing.
    bool ok = pkg->GetTable().m_RefusedEntries == 0;
    for (const auto& [name, entry] : pkg->GetTable().m_Entries) {
        if (!IsSafeName(name)) {
            Log()->Log(kLogError, "PacArchive::Unpack(%s) -> entry name leaves the folder, skipped: %s",
                       archivePath.c_str(), name.c_str());
            // One bad entry does not stop the rest; it only makes the final result false.
            ok = false;
            continue;
        }
        VekString path = folder + "/" + name;
        std::replace(path.begin(), path.end(), '\\', '/');
        DiskUtils::CreateDirectory(DiskUtils::GetParentPath(path));
        // A file is replaced only by an entry that was read whole.
        const VekString partial = path + ".partial";
        RefPtr<File> in(pkg->OpenFile(name));
        bool written;
        {
            SimpleFile out;
            written = in && out.Open(partial, "wb");
            u64 total = 0;
            // The loop ends at 0 or a negative count alike, so a read error is told from the end
            // of the entry only by comparing total with the table's size.
            for (s32 n; written && (n = in->Read(buffer.get(), kChunk)) > 0; total += u32(n))
                written = out.Write(buffer.get(), u32(n)) == u32(n);
            written = written && total == entry.m_Size && std::fflush(out.Handle()) == 0;
        }
        if (!written || DiskUtils::MoveFile(partial, path) != kDiskOk) {
            Log()->Log(kLogError, "PacArchive::Unpack(%s) -> entry %s not written to %s", archivePath.c_str(),
                       name.c_str(), path.c_str());
            DiskUtils::RemoveFile(partial);
            ok = false;
        }
    }
    return ok;
}

}  // namespace Vek::PacArchive

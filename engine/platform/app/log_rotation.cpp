/*
 * Files the log of the last run away under a number and keeps the stock of old logs bounded.
 * RotateLogFiles lists the logs folder, deletes names it cannot number, sorts the rest, puts the
 * fresh log in front as number 0, trims the tail and then renames each file one number higher.
 * ParseLogFileNumber and NumberedName are the two directions of the same naming scheme. The log
 * folder stored here is separate state that the rotation does not read.
 */
#include "engine/platform/app/log_rotation.h"

#include "engine/core/files/disk_utils.h"
#include "engine/core/root/log.h"

#include <algorithm>
#include <list>
#include <optional>
#include <vector>

namespace Vek {

namespace {

std::optional<VekString> g_LogFolder;

VekString NumberedName(const VekString& prefix, u32 n) {
    char buf[16];
    char* end = buf + sizeof(buf);
    return prefix + VekString(FormatUInt(end, n), end) + ".txt";
}

}  // namespace

// Fills the buffer backwards, lowest digit first: 305 is stored as 5, 0, 3 and reads 305 from the
// returned pointer. The do loop yields "0" for zero. No terminator is written, and up to ten
// characters must be free before end.
char* FormatUInt(char* end, u32 value) {
    do {
        *--end = char('0' + value % 10);
        value /= 10;
    } while (value);
    return end;
}

// With the prefix "game_", "game_12.txt" gives 12, "game_.txt" gives -1 and "game_x.txt" gives -2.
s32 ParseLogFileNumber(const VekString& prefix, const VekString& fileName) {
    size_t ext = fileName.find(".txt");
    size_t pre = fileName.find(prefix);
    if (ext == VekString::npos || pre == VekString::npos) return -1;
    size_t start = pre + prefix.size();
    if (ext <= start) return -1;
    VekString digits = fileName.substr(start, ext - start);
    // At most nine digits, so the number and its successor in RotateLogFiles both fit an s32.
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -2;
    return s32(std::stol(digits));
}

void RotateLogFiles(const VekString& folder, const VekString& logFileName) {
    VekString logs = folder + "/logs";
    DiskUtils::CreateDirectory(logs);

    std::list<VekString> paths;
    DiskUtils::ListRegularFiles(logs, paths);
    std::vector<VekString> names;
    names.reserve(32);
    for (const VekString& p : paths) names.push_back(DiskUtils::GetFileName(p));

    size_t dot = logFileName.rfind('.');
    VekString prefix = (dot == VekString::npos ? logFileName : logFileName.substr(0, dot)) + "_";

    // Names that do not parse go first, so they never push a good log out of the ten.
    std::vector<VekString> kept;
    for (const VekString& n : names) {
        s32 number = ParseLogFileNumber(prefix, n);
        // Whatever lacks the prefix or ".txt" is deleted without a warning, so nothing else may be
        // stored in this folder.
        if (n.find(".txt") == VekString::npos || n.find(prefix) == VekString::npos) {
            DiskUtils::RemoveFile(logs + "/" + n);
        } else if (number < 0) {
            Log(kLogWarning, "Wrong log file name ('%s'), deleting (%ld)", n.c_str(), long(number));
            DiskUtils::RemoveFile(logs + "/" + n);
        } else {
            kept.push_back(n);
        }
    }
    // Sorted by number, since as text "10" would come before "2".
    std::stable_sort(kept.begin(), kept.end(), [&](const VekString& a, const VekString& b) {
        return ParseLogFileNumber(prefix, a) < ParseLogFileNumber(prefix, b);
    });

    VekString zero = prefix + "0.txt";
    if (DiskUtils::Exists(folder + "/" + logFileName) &&
        DiskUtils::RenameFile(folder + "/" + logFileName, logs + "/" + zero) == kDiskOk) {
        // A number 0 already in the folder is listed too; dropping it keeps the name from being
        // renamed twice.
        kept.erase(std::remove(kept.begin(), kept.end(), zero), kept.end());
        kept.insert(kept.begin(), zero);
    }

    // Trimmed before the renaming: ten old logs and the new one make eleven, the highest is
    // deleted, and numbers 0 to 9 become 1 to 10.
    while (kept.size() > size_t(kKeptLogFiles)) {
        DiskUtils::RemoveFile(logs + "/" + kept.back());
        kept.pop_back();
    }

    // From the highest number down, so no rename overwrites a log still to be moved.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        DiskUtils::RenameFile(logs + "/" + *it, logs + "/" + NumberedName(prefix, u32(ParseLogFileNumber(prefix, *it)) + 1));
}

void SetLogFolder(const char* folder) {
    if (folder)
        g_LogFolder = VekString(folder);
    else
        g_LogFolder.reset();
}

VekString GetLogFolder() { return g_LogFolder.value_or(VekString()); }

}  // namespace Vek

#include "engine/platform/app/log_rotation.h"

#include "engine/core/root/root.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace Vek {

namespace fs = std::filesystem;

namespace {

std::optional<VekString> g_LogFolder;

void LogFsError(const char* operation, const fs::path& path, const std::error_code& ec) {
    Root::Get()->Log(kLogError, "Vek::RotateLogFiles -> %s %s failed. Error code: %d, %s", operation,
                     path.string().c_str(), ec.value(), ec.message().c_str());
}

bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) LogFsError("Removing", path, ec);
    return !ec;
}

bool RenameFile(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) LogFsError("Renaming", from, ec);
    return !ec;
}

VekString NumberedName(const VekString& prefix, u32 n) {
    char buf[16];
    char* end = buf + sizeof(buf);
    return prefix + VekString(FormatUInt(end, n), end) + ".txt";
}

}  // namespace

char* FormatUInt(char* end, u32 value) {
    do {
        *--end = char('0' + value % 10);
        value /= 10;
    } while (value);
    return end;
}

s32 ParseLogFileNumber(const VekString& prefix, const VekString& fileName) {
    size_t ext = fileName.find(".txt");
    size_t pre = fileName.find(prefix);
    if (ext == VekString::npos || pre == VekString::npos) return -1;
    size_t start = pre + prefix.size();
    if (ext <= start) return -1;
    VekString digits = fileName.substr(start, ext - start);
    if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -2;
    return s32(std::stol(digits));
}

void RotateLogFiles(const VekString& folder, const VekString& logFileName) {
    fs::path logs = fs::path(folder) / "logs";
    std::error_code ec;
    fs::create_directories(logs, ec);

    std::vector<VekString> names;
    names.reserve(32);
    for (fs::directory_iterator it(logs, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (it->is_regular_file(typeEc)) names.push_back(it->path().filename().string());
    }

    size_t dot = logFileName.rfind('.');
    VekString prefix = (dot == VekString::npos ? logFileName : logFileName.substr(0, dot)) + "_";

    // Names that do not parse go first, so they never push a good log out of the ten.
    std::vector<VekString> kept;
    for (const VekString& n : names) {
        s32 number = ParseLogFileNumber(prefix, n);
        if (n.find(".txt") == VekString::npos || n.find(prefix) == VekString::npos) {
            RemoveFile(logs / n);
        } else if (number < 0) {
            Root::Get()->Log(kLogWarning, "Wrong log file name ('%s'), deleting (%ld)", n.c_str(), long(number));
            RemoveFile(logs / n);
        } else {
            kept.push_back(n);
        }
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const VekString& a, const VekString& b) {
        return ParseLogFileNumber(prefix, a) < ParseLogFileNumber(prefix, b);
    });

    fs::path previous = fs::path(folder) / logFileName;
    VekString zero = prefix + "0.txt";
    if (fs::exists(previous, ec) && RenameFile(previous, logs / zero)) {
        kept.erase(std::remove(kept.begin(), kept.end(), zero), kept.end());
        kept.insert(kept.begin(), zero);
    }

    while (kept.size() > size_t(kKeptLogFiles)) {
        RemoveFile(logs / kept.back());
        kept.pop_back();
    }

    // From the highest number down, so no rename overwrites a log still to be moved.
    for (auto it = kept.rbegin(); it != kept.rend(); ++it)
        RenameFile(logs / *it, logs / NumberedName(prefix, u32(ParseLogFileNumber(prefix, *it)) + 1));
}

void SetLogFolder(const char* folder) {
    if (folder)
        g_LogFolder = VekString(folder);
    else
        g_LogFolder.reset();
}

VekString GetLogFolder() { return g_LogFolder.value_or(VekString()); }

}  // namespace Vek

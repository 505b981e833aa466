#include "compat/store/store_data.h"

#include "compat/store/store_file.h"
#include "compat/store/store_log.h"

#include <filesystem>

namespace store {

namespace {

constexpr const char* kHeader = "store data\t1";

std::string JoinDetails(const std::vector<std::int32_t>& details) {
    std::string out;
    for (size_t i = 0; i < details.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(details[i]);
    }
    return out;
}

bool ParseDetails(const std::string& text, std::vector<std::int32_t>& out) {
    out.clear();
    if (text.empty()) return true;
    size_t start = 0;
    while (true) {
        if (out.size() == size_t(kMaxEntryDetails)) return false;
        const size_t comma = text.find(',', start);
        int value = 0;
        if (!ParseInt32(text.substr(start, comma - start), value)) return false;
        out.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

// One record; false when it is damaged.
bool ParseRecord(const std::vector<std::string>& f, StoreData& data) {
    const std::string& kind = f[0];
    int number = 0;
    if (kind == "achievement" && f.size() == 2 && !f[1].empty()) {
        data.m_Achievements.insert(f[1]);
        return true;
    }
    if (kind == "stat" && f.size() == 3 && !f[1].empty() && ParseInt32(f[2], number)) {
        data.m_Stats[f[1]] = number;
        return true;
    }
    if (kind == "presence" && f.size() == 3 && !f[1].empty()) {
        data.m_Presence[f[1]] = f[2];
        return true;
    }
    int display = 0;
    if (kind == "board" && f.size() == 4 && !f[1].empty() && !data.FindBoard(f[1]) && ParseInt32(f[2], number) &&
        number >= 0 && number <= 2 && ParseInt32(f[3], display) && display >= 0 && display <= 3) {
        data.m_Boards.push_back({f[1], number, display, {}});
        return true;
    }
    unsigned long long user = 0;
    BoardEntry entry;
    if (kind == "entry" && f.size() == 6 && ParseUInt64(f[2], user) && ParseInt32(f[4], entry.m_Score) &&
        ParseDetails(f[5], entry.m_Details)) {
        Board* board = data.FindBoard(f[1]);
        if (!board) return false;
        for (const BoardEntry& e : board->m_Entries)
            if (e.m_User == user) return false;
        entry.m_User = user;
        entry.m_UserName = f[3];
        board->m_Entries.push_back(std::move(entry));
        return true;
    }
    return false;
}

}  // namespace

Board* StoreData::FindBoard(const std::string& name) {
    for (Board& b : m_Boards)
        if (b.m_Name == name) return &b;
    return nullptr;
}

bool LoadStoreData(const std::string& path, StoreData& data) {
    data = StoreData();
    std::string text;
    bool exists = false;
    if (!ReadTextFile(path, text, exists)) {
        if (!exists) return true;
        Log().Write(0, "store: cannot read %s", path.c_str());
        return false;
    }
    const std::vector<std::string> lines = SplitLines(text);
    bool damaged = lines.empty() || lines[0] != kHeader;
    if (damaged) Log().Write(0, "store: %s does not start with \"store data\", version 1", path.c_str());
    std::vector<std::string> fields;
    for (size_t i = damaged ? 0 : 1; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        if (!SplitFields(lines[i], fields) || !ParseRecord(fields, data)) {
            Log().Write(0, "store: %s line %zu is damaged and skipped: %s", path.c_str(), i + 1, lines[i].c_str());
            damaged = true;
        }
    }
    if (damaged) {
        std::error_code ec;
        std::filesystem::copy_file(path, path + ".corrupted", std::filesystem::copy_options::overwrite_existing, ec);
        if (ec)
            Log().Write(0, "store: cannot keep a copy of %s (%d, %s)", path.c_str(), ec.value(), ec.message().c_str());
        else
            Log().Write(1, "store: kept the damaged file as %s.corrupted", path.c_str());
    }
    return true;
}

bool SaveStoreData(const std::string& path, const StoreData& data) {
    std::string text = std::string(kHeader) + "\n";
    auto line = [&text](std::initializer_list<std::string> fields) {
        bool first = true;
        for (const std::string& f : fields) {
            if (!first) text += '\t';
            text += EscapeField(f);
            first = false;
        }
        text += '\n';
    };
    for (const std::string& a : data.m_Achievements) line({"achievement", a});
    for (const auto& [name, value] : data.m_Stats) line({"stat", name, std::to_string(value)});
    for (const auto& [key, value] : data.m_Presence) line({"presence", key, value});
    for (const Board& b : data.m_Boards) {
        line({"board", b.m_Name, std::to_string(b.m_Sort), std::to_string(b.m_Display)});
        for (const BoardEntry& e : b.m_Entries)
            line({"entry", b.m_Name, std::to_string(e.m_User), e.m_UserName, std::to_string(e.m_Score),
                  JoinDetails(e.m_Details)});
    }
    return WriteTextFileSafely(path, text);
}

}  // namespace store

#pragma once
// The texts of a language by string id, read from string files (".utf8")
// of lines name = "text", and the placeholder formatting used with them.

#include "engine/core/types.h"

#include <map>
#include <memory>
#include <set>
#include <string_view>

namespace Vek {

class File;

class StringTable {
public:
    StringTable() = default;
    StringTable(const StringTable&) = delete;
    StringTable& operator=(const StringTable&) = delete;

    // Stores every statement of the file and returns how many there were
    // (repeated ids count each time); -1 for a null or empty file. Parsing
    // stops at the first syntax error, keeping what was stored before it. A
    // stored text keeps its address: a new definition is copied into it.
    s32 Load(File* file);
    // Never fails: an id that is not stored gets the text "String not
    // found:" + id, stored under the id so that a later Load fills it in.
    const VekString& GetString(const VekString& id);
    bool HasString(const VekString& id) const { return m_Strings.count(id) != 0; }
    // Deletes every text; references handed out before become invalid.
    void Clear() { m_Strings.clear(); }
    u32 Size() const { return u32(m_Strings.size()); }

    // Every code point used in the texts of the table.
    std::set<u32> CollectCodePoints() const;
    // Loads the file (through the root's packages) into a table of its own
    // and answers whether all its texts use only the standard character set.
    static bool UsesOnlyStandardCharacters(const VekString& path);

    std::map<VekString, std::unique_ptr<VekString>> m_Strings;
};

// Tab, line feed, carriage return, space, backslash and the letters, digits
// and punctuation of the supported Latin-alphabet languages.
bool IsStandardCharacter(u32 codePoint);

// Replaces each backslash followed by a digit 1 to 9 with the argument of
// that number (nothing when there are fewer arguments). The result lives in
// one string per thread that the next call overwrites.
const VekString& FormatTextArgs(std::string_view text, s32 count, const std::string_view* args);

template <class... Args>
const VekString& FormatText(std::string_view text, s32 count, const Args&... args) {
    const std::string_view list[] = {std::string_view(args)..., std::string_view()};
    s32 given = s32(sizeof...(Args));
    return FormatTextArgs(text, count < given ? count : given, list);
}

}  // namespace Vek

/*
 * Checks a string file line by line and gathers the problems in one report. A line that is neither
 * empty nor a comment must hold '=', a quoted text and at most a trailing comment; the first
 * structural problem ends the checks for that line. Lines that pass go on to the tag patterns and
 * the colour tag check, where several problems can be reported at once. Characters outside the
 * standard set are counted alongside, even on lines whose tags are wrong.
 */
#include "engine/core/resources/language_file_validator.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/text_utils.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/resources/text_reader.h"

#include <regex>
#include <set>
#include <sstream>

namespace Vek {

namespace {

struct TagCheck {
    std::regex m_Pattern;
    const char* m_Message;
};

// POSIX extended expressions, in which a backslash inside brackets stands for itself.
const std::vector<TagCheck>& TagChecks() {
    // Compiled on the first call and then reused, since building the expressions again for each
    // line would be slow.
    static const std::vector<TagCheck> checks = [] {
        const auto ere = std::regex::extended;
        return std::vector<TagCheck>{
            {std::regex(R"(\\[^0-9mnrst\^\\"])", ere), "Unsupported tag (?)"},
            {std::regex(R"(\\sz$)", ere), "Malformed sprite tag (\\s?)"},
            {std::regex(R"(\\sz*[^0-z])", ere), "Malformed sprite tag (\\s?)"},
            {std::regex(R"(\\m.{0,3}$)", ere), "Unfinished new line tag at end (\\m?)"},
            {std::regex(R"(\\m[^0-9])", ere), "Malformed new line tag (\\m?)"},
            {std::regex(R"(\\m[0-9][^\.])", ere), "Malformed new line tag (\\m?)"},
            {std::regex(R"(\\m[0-9]\.[^0-9])", ere), "Malformed new line tag (\\m?)"},
        };
    }();
    return checks;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// A colour tag is a backslash, a caret and six hexadecimal digits inside the text.
bool ColourTagsAreWellFormed(const VekString& line, size_t open, size_t close) {
    for (size_t i = open; i + 2 < close; ++i) {
        if (line[i] != '\\' || line[i + 1] != '^') continue;
        if (line[i + 2] == '^') {
            // A second caret means this is no colour tag; with the loop's own step, all three
            // characters are passed.
            i += 2;
            continue;
        }
        // The tag covers i to i + 7 and has to end before the closing quote, so \^FF00 right
        // before that quote is refused.
        if (i + 8 > close) return false;
        for (size_t k = i + 2; k < i + 8; ++k)
            if (!IsHexDigit(line[k])) return false;
        i += 7;
    }
    return true;
}

u32 CountNonStandardCharacters(const VekString& line, size_t open, size_t close) {
    std::set<u32> found;
    TextCursor cursor(line.data() + open + 1, line.data() + close);
    while (!cursor.AtEnd()) {
        u32 codePoint = 0;
        if (!TextReader::NextCodePoint(cursor, codePoint)) {
            // Steps over one byte that gives no code point, so the loop cannot stall on it.
            ++cursor.m_Pos;
            continue;
        }
        if (!IsStandardCharacter(codePoint)) found.insert(codePoint);
    }
    return u32(found.size());
}

}  // namespace

VekString ValidateLanguageFile(const VekString& path, u32& trueTypeCount) {
    // Set before the file is opened, so a failed open leaves 0 and not an old count.
    trueTypeCount = 0;
    DiskFile* file = DiskFile::Create(path, "rb");
    if (!file->IsOpen()) {
        file->Release();
        return "Could not open file ";
    }
    std::istringstream in(file->ReadToEnd());
    file->Release();

    VekString report, line;
    u32 number = 0;
    while (GetLine(in, line)) {
        // Counted before empty and comment lines are skipped, so reported numbers match the file.
        ++number;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const VekString& message) {
            report += "Syntax error in line " + std::to_string(number) + ": " + message + "\n";
        };
        size_t equals = line.find('=');
        if (equals == VekString::npos) {
            fail("missing '='");
            continue;
        }
        size_t open = equals + 1;
        while (open < line.size() && IsBlank(line[open])) ++open;
        if (open >= line.size() || line[open] != '"') {
            fail("missing opening '\"'");
            continue;
        }
        // A quote after a backslash belongs to the text. Starting at open + 1 keeps close - 1
        // inside the line and lets "" close at once as an empty text.
        size_t close = open + 1;
        while (close < line.size() && !(line[close] == '"' && line[close - 1] != '\\')) ++close;
        if (close >= line.size()) {
            fail("missing closing '\"'");
            continue;
        }
        size_t after = close + 1;
        while (after < line.size() && IsBlank(line[after])) ++after;
        if (after < line.size() && line[after] != '#') {
            fail("characters after string definition");
            continue;
        }
        // The patterns see the whole line, quotes included. When \m1." ends a line, three
        // characters follow \m, so both the unfinished and the malformed message are reported.
        for (const TagCheck& check : TagChecks())
            if (std::regex_search(line, check.m_Pattern)) fail(check.m_Message);
        if (!ColourTagsAreWellFormed(line, open, close)) fail("malformed color tag");
        trueTypeCount += CountNonStandardCharacters(line, open, close);
    }
    return report;
}

}  // namespace Vek

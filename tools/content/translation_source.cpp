/*
 * Parses string files into sections of keys and compares a translation with its English source.
 * ReadStringFile feeds both the comparison and the plain key listing, so both agree on what a text
 * line is. BuildTranslation stores the source bytes only when the comparison finds nothing, then
 * defers the HUD check, which needs the string files of the whole package. An English section that
 * the translation leaves out altogether passes the comparison; its HUD texts are left to the
 * deferred check.
 */
#include "tools/content/translation_source.h"

#include "game/gui/look/kry_screen_assets.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <vector>

namespace VekContent {

namespace {

struct Text {
    std::string m_Key;
    // The inserted values the text names, "\1" to "\9".
    std::set<char> m_Inserts;
    s32 m_Line = 0;
};

struct StringFile {
    // Heading -> its texts in order; "" holds those before any heading.
    std::map<std::string, std::vector<Text>> m_Sections;
    std::vector<std::string> m_Problems;
};

std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Malformed lines go to m_Problems and parsing goes on, so one pass names them all. A heading that
// comes twice adds to the same section, where a repeated key then counts as given twice.
StringFile ReadStringFile(const std::string& bytes) {
    StringFile file;
    std::istringstream in(bytes);
    std::string section;
    s32 number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // Trimming comes first, so a heading mark with no name shrinks to "##" and is skipped as a
        // comment; the "" section stays reserved for texts before any heading.
        line = Trim(line);
        if (line.rfind("## ", 0) == 0) {
            section = Trim(line.substr(3));
            // Indexing creates the section even when no text follows, so the comparison still
            // reports the English keys it lacks.
            file.m_Sections[section];
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        const size_t eq = line.find(" = \"");
        // The + 5 keeps the opening quote from serving as the closing one: K = " has eq 1 and size
        // 5 and is refused, while K = "" has size 6 and gives an empty text.
        if (eq == std::string::npos || eq == 0 || line.back() != '"' || line.size() < eq + 5) {
            file.m_Problems.push_back("line " + std::to_string(number) + " is no KEY = \"TEXT\"");
            continue;
        }
        Text text{line.substr(0, eq), {}, number};
        const std::string value = line.substr(eq + 4, line.size() - eq - 5);
        // Since m_Inserts is a set, order and repeats are lost: "\2 \1 \1" equals "\1 \2", so a
        // translation may reorder its values.
        for (size_t i = 0; i + 1 < value.size(); ++i)
            if (value[i] == '\\' && value[i + 1] >= '1' && value[i + 1] <= '9') text.m_Inserts.insert(value[++i]);
        file.m_Sections[section].push_back(text);
    }
    return file;
}

std::string Inserts(const std::set<char>& inserts) {
    std::string out;
    for (char c : inserts) out += std::string(out.empty() ? "" : " ") + "\\" + c;
    return out.empty() ? "none" : out;
}

}  // namespace

std::set<std::string> StringFileKeys(const std::string& bytes) {
    std::set<std::string> keys;
    // The loop binds to a member of the returned temporary, which keeps the whole StringFile alive
    // until the loop ends.
    for (const auto& [heading, texts] : ReadStringFile(bytes).m_Sections)
        for (const Text& t : texts) keys.insert(t.m_Key);
    return keys;
}

std::string TranslationProblems(const std::string& translated, const std::string& english) {
    const StringFile ours = ReadStringFile(translated), theirs = ReadStringFile(english);
    std::vector<std::string> problems = ours.m_Problems;
    for (const auto& [heading, texts] : ours.m_Sections) {
        const std::string name = heading.empty() ? "before the first heading" : "section \"" + heading + "\"";
        auto found = theirs.m_Sections.find(heading);
        if (found == theirs.m_Sections.end()) {
            if (!texts.empty() || !heading.empty()) problems.push_back(name + " is not in the English file");
            continue;
        }
        std::map<std::string, const Text*> english;
        for (const Text& t : found->second) english[t.m_Key] = &t;
        std::set<std::string> seen;
        for (const Text& t : texts) {
            const std::string where = "line " + std::to_string(t.m_Line) + ": \"" + t.m_Key + "\"";
            if (!seen.insert(t.m_Key).second) {
                problems.push_back(where + " is given twice");
                continue;
            }
            auto e = english.find(t.m_Key);
            if (e == english.end())
                problems.push_back(where + " is not in the English " + name);
            else if (e->second->m_Inserts != t.m_Inserts)
                problems.push_back(where + " inserts " + Inserts(t.m_Inserts) + ", the English text " +
                                   Inserts(e->second->m_Inserts));
        }
        // Keys whose inserts differ are in seen as well, so they are not also reported as lacking.
        for (const Text& t : found->second)
            if (!seen.count(t.m_Key)) problems.push_back(name + " lacks \"" + t.m_Key + "\"");
    }
    std::string out;
    for (const std::string& p : problems) out += (out.empty() ? "" : "\n") + p;
    return out;
}

bool BuildTranslation(Context& ctx, const VekString& entry, const std::string& source, const std::string& english) {
    const std::string bytes = ctx.Read(source), reference = ctx.Read(english);
    if (bytes.empty() || reference.empty()) return false;
    const std::string problems = TranslationProblems(bytes, reference);
    if (!problems.empty())
        return ctx.Error(source, "does not match the English " + english + ":\n" + problems);
    if (!ctx.Write(entry, bytes)) return false;
    const fs::path folder = ctx.Resolve(english).parent_path();
    ctx.DeferOnce("screen texts of " + folder.string(), [folder](Context& c) { return CheckScreenTexts(c, folder); });
    return true;
}

bool CheckScreenTexts(Context& ctx, const fs::path& english) {
    std::set<std::string> keys;
    for (const VekString& entry : ctx.Entries())
        if (entry.size() > 5 && entry.compare(entry.size() - 5, 5, ".utf8") == 0)
            for (const std::string& key : StringFileKeys(ctx.ReadPath(ctx.StagePath(entry)))) keys.insert(key);
    std::vector<fs::path> files;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(english, ec))
        if (e.path().extension() == ".utf8") files.push_back(e.path());
    // A folder that cannot be opened gives the loop no turns and sets ec; without this test it
    // would pass as a folder with no texts.
    if (ec) return ctx.Error(english.string(), "the English string files cannot be listed");
    // Directory order is unspecified; sorting keeps the errors in the same order from run to run.
    std::sort(files.begin(), files.end());
    bool ok = true;
    for (const fs::path& file : files)
        for (const std::string& key : StringFileKeys(ctx.ReadPath(file)))
            if (KryScreenAssets::IsTextKey(key) && !keys.count(key))
                ok = ctx.Error(file.string(), "the HUD shows its text " + key +
                                                  ", which no string file of this translation has");
    return ok;
}

}  // namespace VekContent

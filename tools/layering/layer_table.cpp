/*
 * Reads the layer table and answers which library a path falls in and what that library may
 * include. Parse turns the text into rows, a set of private files and a set of top folder names;
 * LibraryOf matches a path against the rows, and Allows and AllowsEverything then read the
 * patterns of the matched row. A Library points into m_Rows, so a result of LibraryOf must not be
 * used after the next Parse or Load.
 */
#include "tools/layering/layer_table.h"

#include <fstream>
#include <sstream>

namespace Vek::Layering {

namespace {

bool StartsWithFolder(const std::string& path, const std::string& folder) {
    // The test for the slash keeps engine/corex/a.h out of engine/core; a folder does not count as
    // below itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// A folder name of the table: relative, without empty, "." or ".." parts.
bool IsFolderName(const std::string& name) {
    // getline yields no empty part after a final slash, so "a/" has to be caught by its last
    // character.
    if (name.empty() || name.front() == '/' || name.back() == '/') return false;
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/'))
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

// "a/*" gives "a"; any other pattern gives "".
std::string WildcardFolder(const std::string& pattern) {
    const size_t n = pattern.size();
    return n > 2 && pattern.compare(n - 2, 2, "/*") == 0 ? pattern.substr(0, n - 2) : std::string();
}

std::string FirstSegment(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

// Replaces the former content. After a failure the rows read before the bad line are still there,
// so the table is complete only when the result is true.
bool Table::Parse(const std::string& text, std::string* error) {
    m_Rows.clear();
    m_Private.clear();
    m_TopFolders.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line.substr(0, line.find('#')));
        std::vector<std::string> fields;
        for (std::string w; words >> w;) fields.push_back(w);
        if (fields.empty()) continue;
        if (fields[0] == "private") {
            if (fields.size() != 2 || !IsFolderName(fields[1])) return fail("\"private\" takes one file");
            m_Private.insert(fields[1]);
            continue;
        }
        Row row;
        row.m_Line = number;
        row.m_Folder = WildcardFolder(fields[0]);
        row.m_Wildcard = !row.m_Folder.empty();
        if (!row.m_Wildcard) row.m_Folder = fields[0];
        if (!IsFolderName(row.m_Folder)) return fail("\"" + fields[0] + "\" is not a folder");
        if (fields.size() < 2) return fail(fields[0] + " lists nothing (\"-\" for nothing else)");
        for (size_t i = 1; i < fields.size(); ++i) {
            const std::string& p = fields[i];
            // "-" adds no pattern, so a row with nothing else allows just its own library.
            if (p == "-") continue;
            const std::string below = WildcardFolder(p);
            if (p != "*" && !IsFolderName(below.empty() ? p : below))
                return fail("\"" + p + "\" is not a library pattern");
            row.m_Allowed.push_back(p);
        }
        // One folder may have both an exact and a wildcard row; two of the same kind are refused.
        for (const Row& other : m_Rows)
            if (other.m_Folder == row.m_Folder && other.m_Wildcard == row.m_Wildcard)
                return fail(fields[0] + " has a row already (line " + std::to_string(other.m_Line) + ")");
        // Has to come before the move, which takes the folder name out of row.
        m_TopFolders.insert(FirstSegment(row.m_Folder));
        m_Rows.push_back(std::move(row));
    }
    return true;
}

bool Table::Load(const std::filesystem::path& file, std::string* error) {
    // Binary mode keeps carriage returns, but Parse splits fields at whitespace and so drops them.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

Library Table::LibraryOf(const std::string& path) const {
    Library best;
    for (const Row& row : m_Rows) {
        if (!StartsWithFolder(path, row.m_Folder)) continue;
        std::string folder = row.m_Folder;
        if (row.m_Wildcard) {
            const size_t start = row.m_Folder.size() + 1;
            const size_t end = path.find('/', start);
            // A file directly in the wildcard's folder belongs to no library of it.
            if (end == std::string::npos) continue;
            folder = path.substr(0, end);
        }
        const bool longer = folder.size() > best.m_Folder.size();
        const bool exactOnTie = folder.size() == best.m_Folder.size() && !row.m_Wildcard;
        if (!best.m_Row || longer || exactOnTie) best = Library{folder, &row};
    }
    return best;
}

bool Table::Allows(const Library& from, const std::string& to) const {
    if (!from.m_Row) return false;
    // A library may include its own files whatever its row lists.
    if (from.m_Folder == to) return true;
    for (const std::string& p : from.m_Row->m_Allowed) {
        if (p == "*") return true;
        const std::string below = WildcardFolder(p);
        if (below.empty() ? p == to : to == below || StartsWithFolder(to, below)) return true;
    }
    return false;
}

bool Table::AllowsEverything(const Library& from) const {
    if (!from.m_Row) return false;
    for (const std::string& p : from.m_Row->m_Allowed)
        if (p == "*") return true;
    return false;
}

}  // namespace Vek::Layering

/*
 * Finds the includes of a source tree that its layer table forbids. CheckTree walks the root,
 * gathers the source files and hands each one's text to CheckFile, which strips comments, resolves
 * each include to a path in the tree and asks the table whether the including library may use it.
 * The Library values point at rows inside the table, so the table must not change during a check.
 * An error that ends the walk is reported as a violation too, so a tree walked in part does not
 * pass.
 */
#include "tools/layering/include_check.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>
#include <system_error>

namespace Vek::Layering {

namespace {

namespace fs = std::filesystem;

bool IsSource(const fs::path& p) {
    static const char* const kExtensions[] = {".h", ".hh", ".hpp", ".inl", ".ipp", ".c", ".cc", ".cpp", ".cxx"};
    const std::string ext = p.extension().string();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; });
}

// "build" is matched at the start of the name at whatever depth, so a folder "builder" is skipped
// too; tests/data counts only directly below the root.
bool IsSkippedFolder(const std::string& relative, const std::string& name) {
    return name.empty() || name[0] == '.' || name.rfind("build", 0) == 0 || relative == "tests/data";
}

// The line without comments; inComment carries an open block comment over.
std::string StripComments(const std::string& line, bool& inComment) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (inComment) {
            if (line.compare(i, 2, "*/") == 0) {
                inComment = false;
                ++i;
            }
        } else if (line.compare(i, 2, "/*") == 0) {
            inComment = true;
            ++i;
        } else if (line.compare(i, 2, "//") == 0) {
            break;
        } else {
            out += line[i];
        }
    }
    return out;
}

// The tree path an include names, or "" for a header that is not ours.
std::string Resolve(const Table& table, const fs::path& root, const std::string& file, const std::string& include) {
    std::error_code ec;
    const fs::path named = fs::path(include).lexically_normal();
    const std::string first = include.substr(0, include.find('/'));
    const bool ourFolder = include.find('/') != std::string::npos && table.IsOurFolder(first);
    // A path into one of our folders is taken without looking on disk, so an include of a missing
    // file is still checked. Absolute paths are kept out of the second test because root / named
    // would then drop the root.
    if (ourFolder || (!named.is_absolute() && fs::is_regular_file(root / named, ec))) return named.generic_string();
    // From tools/layering/a.cpp, "../x/b.h" gives tools/x/b.h; a result that still begins with
    // ".." lies outside the root and is left alone.
    const fs::path beside = (fs::path(file).parent_path() / include).lexically_normal();
    if (!beside.empty() && *beside.begin() != ".." && fs::is_regular_file(root / beside, ec))
        return beside.generic_string();
    return std::string();
}

}  // namespace

std::string Describe(const Violation& v) { return v.m_File + ":" + std::to_string(v.m_Line) + ": " + v.m_Message; }

std::vector<Violation> CheckFile(const Table& table, const fs::path& root, const std::string& file,
                                 const std::string& text, int* includes) {
    std::vector<Violation> out;
    const Library from = table.LibraryOf(file);
    if (!from.m_Row) {
        out.push_back({file, 1, "no row of the layer table holds this file's folder"});
        return out;
    }
    // Matches the quoted and the angled form. The pattern does not reach for the end of the line,
    // so a trailing carriage return does no harm.
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    std::istringstream lines(text);
    std::string line;
    bool inComment = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        const std::string code = StripComments(line, inComment);
        if (!std::regex_search(code, m, kInclude)) continue;
        const std::string include = m[2].str();
        const std::string target = Resolve(table, root, file, include);
        if (target.empty()) continue;
        // Counts what resolves into the tree, whether it is allowed or not.
        if (includes) ++*includes;
        const Library to = table.LibraryOf(target);
        const std::string quoted = "\"" + include + "\"";
        // An include gives at most one violation: the private test comes before the general one,
        // and a library whose row has "*" passes both.
        if (!to.m_Row) {
            out.push_back({file, number, "includes " + quoted + ", which no row of the layer table holds"});
        } else if (to.m_Folder != from.m_Folder && table.IsPrivate(target) && !table.AllowsEverything(from)) {
            out.push_back({file, number, "includes " + quoted + ", private to " + to.m_Folder});
        } else if (!table.Allows(from, to.m_Folder)) {
            out.push_back(
                {file, number, "includes " + quoted + ": " + from.m_Folder + " may not include " + to.m_Folder});
        }
    }
    return out;
}

TreeReport CheckTree(const Table& table, const fs::path& root) {
    TreeReport report;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const std::string relative = fs::relative(it->path(), root, ec).generic_string();
        if (it->is_directory(ec) && !it->is_symlink(ec)) {
            // This has to happen before the iterator moves on, or it would already have entered
            // the folder.
            if (IsSkippedFolder(relative, it->path().filename().string())) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec) && !it->is_symlink(ec) && IsSource(it->path())) files.push_back(relative);
    }
    if (ec) report.m_Violations.push_back({root.string(), 0, "cannot read the tree: " + ec.message()});
    // The order of a directory walk is unspecified; sorting keeps the report the same between
    // runs.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        ++report.m_Files;
        std::vector<Violation> found = CheckFile(table, root, file, text.str(), &report.m_Includes);
        report.m_Violations.insert(report.m_Violations.end(), found.begin(), found.end());
    }
    return report;
}

}  // namespace Vek::Layering

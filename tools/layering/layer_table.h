#pragma once
// The layer table (cmake/layers.txt): which library folder each file belongs
// to and which libraries a library may include.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace Vek::Layering {

struct Row {
    // The library folder; with m_Wildcard, each folder directly below it is a
    // library of this row.
    std::string m_Folder;
    bool m_Wildcard = false;
    // "a/b" one library, "a/*" a and every library below it, "*" everything.
    std::vector<std::string> m_Allowed;
    int m_Line = 0;
};

// The library a file belongs to; m_Row is null when no row holds the file.
struct Library {
    std::string m_Folder;
    const Row* m_Row = nullptr;
};

class Table {
public:
    // False, with the line and the reason in error, for a malformed line.
    bool Parse(const std::string& text, std::string* error);
    bool Load(const std::filesystem::path& file, std::string* error);

    // The library of a path relative to the root: the row folder of the
    // longest match, an exact row before a wildcard one.
    Library LibraryOf(const std::string& path) const;
    // Whether files of the library from may include a file of the library to.
    bool Allows(const Library& from, const std::string& to) const;
    // Whether the row of from may include everything, private headers too.
    bool AllowsEverything(const Library& from) const;
    bool IsPrivate(const std::string& path) const { return m_Private.count(path) != 0; }
    // The first folder names of the rows: includes starting with one are ours.
    bool IsOurFolder(const std::string& firstSegment) const { return m_TopFolders.count(firstSegment) != 0; }
    const std::vector<Row>& Rows() const { return m_Rows; }

private:
    std::vector<Row> m_Rows;
    std::set<std::string> m_Private;
    std::set<std::string> m_TopFolders;
};

}  // namespace Vek::Layering

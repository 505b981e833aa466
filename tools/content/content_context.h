#pragma once
// What every step of a content build shares: where sources are found, the
// files it has read (for the build system's dependency file), the staging
// folder it writes into, and the error count.

#include "engine/core/types.h"

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace VekContent {

namespace fs = std::filesystem;

class Context {
public:
    // content: the package's source folder; art: the installed art package's
    // data folder; stage: where the package's files are written before packing.
    Context(fs::path content, fs::path art, fs::path stage);

    // A source reference: "art:<path>" below the art folder, "font:<path>"
    // below the system's TrueType folder, an absolute path as it stands, any
    // other path below the package's source folder. The file is recorded as
    // an input of the build.
    fs::path Resolve(const std::string& reference);
    // The bytes of a source file; empty and an error when it cannot be read.
    std::string Read(const std::string& reference);
    std::string ReadPath(const fs::path& path);

    // Writes an entry (a resource key with backslashes) into the staging folder.
    bool Write(const VekString& entry, const std::string& bytes);
    // The staging path of an entry.
    fs::path StagePath(const VekString& entry) const;
    // Every entry written so far, in the order written.
    const std::vector<VekString>& Entries() const { return m_Entries; }

    // A check to run once every entry of the package is made.
    void Defer(std::function<bool(Context&)> check) { m_Deferred.push_back(std::move(check)); }
    // The same, once for a name: later checks of that name are dropped.
    void DeferOnce(const std::string& name, std::function<bool(Context&)> check) {
        if (m_DeferredNames.insert(name).second) Defer(std::move(check));
    }
    // Runs the deferred checks; false when one failed.
    bool RunDeferred();

    // Reports an error (to the tool's own error stream) and answers false.
    bool Error(const std::string& where, const std::string& what);
    u32 ErrorCount() const { return m_Errors; }

    void RecordInput(const fs::path& path) { m_Inputs.insert(fs::absolute(path).lexically_normal().string()); }
    const std::set<std::string>& Inputs() const { return m_Inputs; }

    const fs::path& ContentFolder() const { return m_Content; }
    const fs::path& ArtFolder() const { return m_Art; }

private:
    fs::path m_Content;
    fs::path m_Art;
    fs::path m_Stage;
    std::vector<VekString> m_Entries;
    std::set<std::string> m_Inputs;
    std::vector<std::function<bool(Context&)>> m_Deferred;
    std::set<std::string> m_DeferredNames;
    u32 m_Errors = 0;
};

// The tool's own error stream (the engine's log goes elsewhere).
void SetErrorStream(std::FILE* stream);
std::FILE* ErrorStream();

// A source text split into lines of blank-separated tokens; "#" starts a
// comment, a token in double quotes may hold blanks.
struct SourceLine {
    u32 m_Number = 0;
    std::vector<std::string> m_Tokens;
};
std::vector<SourceLine> SplitSourceLines(const std::string& text);
// "file:line" for messages.
std::string Where(const std::string& file, const SourceLine& line);

// Numbers of source files; false when the token is not one.
bool ParseInt(const std::string& token, s32& value);
bool ParseFloat(const std::string& token, f32& value);
// Eight hexadecimal digits AARRGGBB, or six RRGGBB (opaque).
bool ParseColor(const std::string& token, u32& argb);

}  // namespace VekContent

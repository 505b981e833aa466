/*
 * Turns source references into paths, reads the files behind them, writes entries into the staging
 * folder and parses the small text formats of the sources. Read passes through Resolve to
 * ReadPath, and both record the path in one set, so a file that is read twice is still one input.
 * Failures go through Error, which counts them, prints to the shared stream and returns false, so
 * a caller can return its result directly. Deferred checks wait in a list that RunDeferred runs
 * and empties.
 */
#include "tools/content/content_context.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace VekContent {

namespace {

std::FILE* g_ErrorStream = stderr;

const char kArtPrefix[] = "art:";
const char kFontPrefix[] = "font:";
const char kFontFolder[] = "/usr/share/fonts/truetype";

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

void SetErrorStream(std::FILE* stream) { g_ErrorStream = stream; }
std::FILE* ErrorStream() { return g_ErrorStream; }

Context::Context(fs::path content, fs::path art, fs::path stage)
    : m_Content(std::move(content)), m_Art(std::move(art)), m_Stage(std::move(stage)) {}

fs::path Context::Resolve(const std::string& reference) {
    fs::path path;
    if (StartsWith(reference, kArtPrefix))
        path = m_Art / reference.substr(sizeof(kArtPrefix) - 1);
    else if (StartsWith(reference, kFontPrefix))
        path = fs::path(kFontFolder) / reference.substr(sizeof(kFontPrefix) - 1);
    else if (fs::path(reference).is_absolute())
        path = reference;
    else
        path = m_Content / reference;
    RecordInput(path);
    return path;
}

std::string Context::ReadPath(const fs::path& path) {
    RecordInput(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Error(path.string(), "cannot be read");
        return {};
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Context::Read(const std::string& reference) { return ReadPath(Resolve(reference)); }

fs::path Context::StagePath(const VekString& entry) const {
    fs::path path = m_Stage;
    size_t begin = 0;
    for (;;) {
        size_t end = entry.find('\\', begin);
        // Each backslash opens a folder level: "a\b.vek" gives a, then b.vek, below the stage
        // folder. The part after the last backslash ends the loop.
        path /= entry.substr(begin, end == VekString::npos ? VekString::npos : end - begin);
        if (end == VekString::npos) return path;
        begin = end + 1;
    }
}

bool Context::Write(const VekString& entry, const std::string& bytes) {
    // An entry is remembered only after its file was written, so one that failed may be tried
    // again.
    for (const VekString& known : m_Entries)
        if (known == entry) return Error(entry, "written twice");
    const fs::path path = StagePath(entry);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // Tested after close, because buffered bytes may reach the disk only then. A folder that could
    // not be made shows up here too, as the file does not open.
    if (!out) return Error(path.string(), "cannot be written");
    m_Entries.push_back(entry);
    return true;
}

bool Context::Error(const std::string& where, const std::string& what) {
    ++m_Errors;
    std::fprintf(g_ErrorStream, "content: %s: %s\n", where.c_str(), what.c_str());
    return false;
}

std::vector<SourceLine> SplitSourceLines(const std::string& text) {
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string raw;
    u32 number = 0;
    while (std::getline(in, raw)) {
        ++number;
        SourceLine line;
        line.m_Number = number;
        size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t' || c == '\r') {
                ++i;
            } else if (c == '#') {
                // Reached only where a token would begin, so "a#b" stays one token while "a #b"
                // gives just "a".
                break;
            } else if (c == '"') {
                size_t end = raw.find('"', i + 1);
                if (end == std::string::npos) end = raw.size();
                line.m_Tokens.push_back(raw.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                size_t end = raw.find_first_of(" \t\r", i);
                if (end == std::string::npos) end = raw.size();
                line.m_Tokens.push_back(raw.substr(i, end - i));
                i = end;
            }
        }
        if (!line.m_Tokens.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::string Where(const std::string& file, const SourceLine& line) { return file + ":" + std::to_string(line.m_Number); }

bool ParseInt(const std::string& token, s32& value) {
    if (token.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(token.c_str(), &end, 10);
    // strtol reports overflow only through errno, which is why it is cleared before the call. The
    // range test is still needed where long has 64 bits: 3000000000 parses there but does not fit
    // s32.
    if (*end != 0 || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    value = s32(v);
    return true;
}

bool ParseFloat(const std::string& token, f32& value) {
    if (token.empty()) return false;
    char* end = nullptr;
    const float v = std::strtof(token.c_str(), &end);
    if (*end != 0) return false;
    value = v;
    return true;
}

bool ParseColor(const std::string& token, u32& argb) {
    if (token.size() != 6 && token.size() != 8) return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(token.c_str(), &end, 16);
    if (*end != 0) return false;
    argb = token.size() == 6 ? 0xFF000000u | u32(v) : u32(v);
    return true;
}

bool Context::RunDeferred() {
    bool ok = true;
    // The &= calls each check even after one has failed, so a single run reports all their errors.
    // The names used by DeferOnce are kept, so a name that has run is not queued again.
    for (const auto& check : m_Deferred) ok &= check(*this);
    m_Deferred.clear();
    return ok;
}

}  // namespace VekContent

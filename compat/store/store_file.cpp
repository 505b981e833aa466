#include "compat/store/store_file.h"

#include "compat/store/store_log.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace store {

bool ReadTextFile(const std::string& path, std::string& out, bool& exists) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    exists = f != nullptr || errno != ENOENT;
    if (!f) return false;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) out.append(buffer, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteTextFileSafely(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log().Write(0, "store: cannot write %s (%d, %s)", temp.c_str(), errno, std::strerror(errno));
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    Log().Write(0, "store: cannot write %s (%d, %s)", path.c_str(), ok ? errno : error,
                std::strerror(ok ? errno : error));
    std::remove(temp.c_str());
    return false;
}

std::string EscapeField(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

bool SplitFields(const std::string& line, std::vector<std::string>& fields) {
    fields.assign(1, std::string());
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\t') {
            fields.emplace_back();
        } else if (c != '\\') {
            fields.back() += c;
        } else {
            if (++i == line.size()) return false;
            switch (line[i]) {
            case '\\': fields.back() += '\\'; break;
            case 't': fields.back() += '\t'; break;
            case 'r': fields.back() += '\r'; break;
            case 'n': fields.back() += '\n'; break;
            default: return false;
            }
        }
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

namespace {

template <class T>
bool ParseWhole(const std::string& text, T& out) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return false;
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last;
}

}  // namespace

bool ParseInt32(const std::string& text, int& out) { return ParseWhole(text, out); }
bool ParseUInt64(const std::string& text, unsigned long long& out) { return ParseWhole(text, out); }

}  // namespace store

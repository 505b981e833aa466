/*
 * Reads a whole file into memory and parses it from a normalised copy. A file that does not open
 * and a read that fails partway both leave the same opening-file error in the document. The file
 * is read in binary mode, so line ends are changed in ParseXmlDocument alone, for files and memory
 * text alike.
 */
#include "engine/core/files/xml_file.h"

#include "engine/core/files/simple_file.h"

#include <tinyxml.h>

#include <cstdio>
#include <string>

namespace Vek {

namespace {

// Zero bytes behind the text: more than a UTF-8 sequence can reach.
constexpr size_t kPadding = 8;

}  // namespace

bool ParseXmlDocument(TiXmlDocument& document, std::string_view text) {
    std::string copy;
    copy.reserve(text.size() + kPadding);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            copy += text[i];
        } else {
            copy += '\n';
            // Skips the line feed of a CR LF pair, so "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
    }
    copy.append(kPadding, '\0');
    document.Parse(copy.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

bool LoadXmlDocument(TiXmlDocument& document, const VekString& path) {
    std::FILE* f = SimpleFile::FOpen(path, "rb");
    if (!f) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    std::string text;
    char buffer[16 * 1024];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, got);
    // fread gives 0 at the end and on an error alike; ferror tells them apart and must be asked
    // before fclose.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) {
        document.SetError(TiXmlBase::TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    return ParseXmlDocument(document, text);
}

}  // namespace Vek

#pragma once
// What the content builder reports while the object lives (its error
// stream goes to a temporary file).

#include "tools/content/content_context.h"

#include <cstdio>
#include <string>

namespace VekTest {

class ContentErrors {
public:
    ContentErrors() : m_File(std::tmpfile()) { VekContent::SetErrorStream(m_File); }
    ~ContentErrors() {
        VekContent::SetErrorStream(stderr);
        std::fclose(m_File);
    }
    ContentErrors(const ContentErrors&) = delete;
    ContentErrors& operator=(const ContentErrors&) = delete;

    // Everything reported so far.
    std::string Text() {
        std::fflush(m_File);
        const long end = std::ftell(m_File);
        std::string text(size_t(end > 0 ? end : 0), '\0');
        std::rewind(m_File);
        text.resize(std::fread(text.data(), 1, text.size(), m_File));
        std::fseek(m_File, 0, SEEK_END);
        return text;
    }
    // What was reported after the given length of Text().
    std::string Since(size_t length) { return Text().substr(length); }

private:
    std::FILE* m_File;
};

}  // namespace VekTest

#pragma once
// A cursor over text in memory and the white-space and comment rules of the
// string files, shared with other readers of that grammar.

#include "engine/core/types.h"

namespace Vek {

struct TextCursor {
    TextCursor() = default;
    TextCursor(const char* begin, const char* end) : m_Pos(begin), m_End(end) {}
    explicit TextCursor(const VekString& text) : m_Pos(text.data()), m_End(text.data() + text.size()) {}

    bool AtEnd() const { return m_Pos >= m_End; }
    // The current byte, 0 at the end.
    char Peek() const { return AtEnd() ? 0 : *m_Pos; }
    // The byte n places further on, 0 past the end.
    char PeekAt(size_t n) const { return size_t(m_End - m_Pos) > n ? m_Pos[n] : 0; }
    size_t Left() const { return AtEnd() ? 0 : size_t(m_End - m_Pos); }

    const char* m_Pos = nullptr;
    const char* m_End = nullptr;
};

class TextReader {
public:
    // Skips white space (tab, line feed, carriage return, space) and comments.
    // A comment starts with "#" and runs to the next tab, line feed, carriage
    // return or the end. True unless the cursor then stands at the end.
    static bool SkipSpaceAndComments(TextCursor& cursor);
    // Advances over bytes that are not white space; true unless the end is reached.
    static bool SkipWord(TextCursor& cursor);
    // Decodes one UTF-8 sequence and moves past it; false, with the cursor
    // unmoved, for an invalid or cut sequence.
    static bool NextCodePoint(TextCursor& cursor, u32& codePoint);
};

}  // namespace Vek

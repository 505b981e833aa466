/*
 * Moves a cursor through string-file text, past blanks and comments, a word, or one UTF-8
 * sequence.
 */
#include "engine/core/resources/text_reader.h"

#include "engine/core/files/text_utils.h"

#include <utf8.h>

namespace Vek {

namespace {

// A tab ends a comment too, so whatever follows it on that line is read as content.
bool EndsComment(char c) { return c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool TextReader::SkipSpaceAndComments(TextCursor& cursor) {
    for (;;) {
        while (!cursor.AtEnd() && IsBlank(*cursor.m_Pos)) ++cursor.m_Pos;
        if (cursor.Peek() != '#' || cursor.AtEnd()) break;
        while (!cursor.AtEnd() && !EndsComment(*cursor.m_Pos)) ++cursor.m_Pos;
    }
    return !cursor.AtEnd();
}

bool TextReader::SkipWord(TextCursor& cursor) {
    while (!cursor.AtEnd() && !IsBlank(*cursor.m_Pos)) ++cursor.m_Pos;
    return !cursor.AtEnd();
}

bool TextReader::NextCodePoint(TextCursor& cursor, u32& codePoint) {
    uint32_t cp = 0;
    // validate_next takes the position by reference and advances it only on success.
    if (utf8::internal::validate_next(cursor.m_Pos, cursor.m_End, cp) != utf8::internal::UTF8_OK) return false;
    codePoint = cp;
    return true;
}

}  // namespace Vek

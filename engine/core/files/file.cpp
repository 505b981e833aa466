/*
 * Builds the length-prefixed string, bool, line and read-the-rest helpers on the virtual Read,
 * Write and Seek of a concrete stream. They share only the stream's position: a helper that has
 * read too far steps back with a relative Seek, so the stream must be able to seek backwards.
 * Measuring the size moves the position to the end and back again.
 */
#include "engine/core/files/file.h"

#include "engine/core/files/text_utils.h"
#include "engine/core/object/class.h"

#include <memory>

namespace Vek {

VEK_IMPLEMENT_CLASS(File, "File", ClassSpec<File>().Base<RefObj>())

s32 File::Write(const void*, u32) { return 0; }

s32 File::GetSize() {
    // Seek answers the position before the move, so at 10 in a 50-byte file this gives 10, and the
    // Seek back to 10 gives 50, the size.
    s32 position = Seek(0, 2);
    return Seek(position, 0);
}

bool File::WriteString(const VekString& text) {
    u32 count = u32(text.size());
    if (Write32(&count, 1) != 1) return false;
    return count == 0 || Write(text.data(), count) == s32(count);
}

bool File::ReadString(VekString& text) {
    u32 count = 0;
    if (Read32(&count, 1) != 1) return false;
    // Short strings go through a buffer of this call and need no size test:
    // a short read already shows that the count runs past the end.
    char small[256];
    if (count < sizeof small) {
        s32 got = Read(small, count);
        if (got != s32(count)) {
            // Steps back over the partial bytes and the count: 3 bytes got gives -7.
            Seek(-4 - got, 1);
            return false;
        }
        small[count] = 0;
        text.assign(small);
        return true;
    }
    s32 position = Tell();
    s32 size = GetSize();
    // Tested before allocating, so a corrupt count cannot demand gigabytes; the first test keeps
    // the subtraction from going negative.
    if (position > size || count > u32(size - position)) {
        Seek(-4, 1);
        return false;
    }
    std::unique_ptr<char[]> big(new char[size_t(count) + 1]);
    s32 got = Read(big.get(), count);
    big[got > 0 ? size_t(got) : 0] = 0;
    text.assign(big.get());
    return got == s32(count);
}

s32 File::WriteBools(const bool* values, u32 count) {
    s32 total = 0;
    for (u32 i = 0; i < count; ++i) {
        u8 b = values[i] ? 1 : 0;
        total += Write(&b, 1);
    }
    return total;
}

s32 File::ReadBools(bool* values, u32 count) {
    s32 total = 0;
    for (u32 i = 0; i < count; ++i) {
        u8 b = 0;
        s32 got = Read(&b, 1);
        values[i] = got == 1 && b != 0;
        total += got;
    }
    return total;
}

s32 File::ReadLine(char* buffer, u32 bufferSize) {
    if (bufferSize == 0) return 0;
    u32 stored = 0;
    // A full buffer stops before the next character, which stays unread.
    while (stored + 1 < bufferSize) {
        char c = 0;
        if (Read(&c, 1) != 1 || c == '\n') break;
        if (c == '\r') {
            char next = 0;
            // A lone CR ends the line too, so a following byte other than LF goes back for the
            // next read.
            if (Read(&next, 1) == 1 && next != '\n') Seek(-1, 1);
            break;
        }
        buffer[stored++] = c;
    }
    buffer[stored] = 0;
    return s32(stored);
}

s32 File::SkipBlanks() {
    s32 passed = 0;
    char c = 0;
    while (Read(&c, 1) == 1) {
        if (!IsBlank(c)) {
            Seek(-1, 1);
            return passed;
        }
        ++passed;
    }
    return passed;
}

VekString File::ReadToEnd() {
    VekString text;
    s32 position = Tell();
    s32 size = GetSize();
    if (position < 0 || size <= position) return text;
    text.resize(size_t(size - position));
    s32 got = Read(text.data(), u32(text.size()));
    text.resize(got > 0 ? size_t(got) : 0);
    return text;
}

}  // namespace Vek

/*
 * Splits, replaces and reads text, and hashes it with MurmurHash3. The string functions build new
 * strings from their arguments, while GetLine takes characters straight from the stream's buffer.
 * HashNumber goes through HashString, which fixes the seed, so a number and its decimal text share
 * one hash.
 */
#include "engine/core/files/text_utils.h"

#include <cstdio>

namespace Vek {

bool IsBlank(char c) {
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

std::vector<VekString> SplitBySpace(const VekString& text) {
    std::vector<VekString> pieces;
    std::size_t begin = 0;
    for (std::size_t space; (space = text.find(' ', begin)) != VekString::npos; begin = space + 1)
        pieces.push_back(text.substr(begin, space - begin));
    // The last piece has no space behind it, so it is added after the loop; an empty text
    // therefore gives one empty piece.
    pieces.push_back(text.substr(begin));
    return pieces;
}

VekString ReplaceAll(const VekString& text, const VekString& pattern, const VekString& replacement) {
    // find matches an empty pattern without moving begin forward, so the loop below would never
    // end.
    if (pattern.empty()) return text;
    VekString result;
    std::size_t begin = 0;
    for (std::size_t found; (found = text.find(pattern, begin)) != VekString::npos; begin = found + pattern.size()) {
        result.append(text, begin, found - begin);
        result += replacement;
    }
    result.append(text, begin, VekString::npos);
    return result;
}

std::istream& GetLine(std::istream& in, VekString& line) {
    line.clear();
    // The true keeps the sentry from skipping leading white space, which belongs to the line.
    std::istream::sentry sentry(in, true);
    if (!sentry) return in;
    std::streambuf* buf = in.rdbuf();
    typedef std::streambuf::traits_type Traits;
    for (;;) {
        const int c = buf->sbumpc();
        if (c == Traits::eof()) {
            // A last line without a line end comes back with eofbit still clear; the next call
            // finds nothing and sets it.
            if (line.empty()) in.setstate(std::ios::eofbit);
            return in;
        }
        if (c == '\n') return in;
        if (c == '\r') {
            if (buf->sgetc() == '\n') buf->sbumpc();
            return in;
        }
        line += static_cast<char>(c);
    }
}

namespace {

u32 Rotl(u32 x, int r) {
    return (x << r) | (x >> (32 - r));
}

u32 FinalMix(u32 h) {
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

u32 MurmurHash3_x86_32(const void* data, std::size_t length, u32 seed) {
    const u8* bytes = static_cast<const u8*>(data);
    const u32 c1 = 0xCC9E2D51u, c2 = 0x1B873593u;
    const std::size_t blocks = length / 4;
    u32 h = seed;

    for (std::size_t i = 0; i < blocks; ++i) {
        const u8* b = bytes + i * 4;
        // Built low byte first, so the hash does not depend on the machine's byte order or on the
        // data's alignment: 01 02 03 04 gives 0x04030201.
        u32 k = u32(b[0]) | (u32(b[1]) << 8) | (u32(b[2]) << 16) | (u32(b[3]) << 24);
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xE6546B64u;
    }

    const u8* tail = bytes + blocks * 4;
    u32 k = 0;
    // Takes the one to three bytes after the last whole block; a length of 7 has one block and
    // enters at case 3.
    switch (length & 3) {
        case 3: k ^= u32(tail[2]) << 16; [[fallthrough]];
        case 2: k ^= u32(tail[1]) << 8; [[fallthrough]];
        case 1:
            k ^= tail[0];
            k *= c1;
            k = Rotl(k, 15);
            k *= c2;
            h ^= k;
    }

    h ^= static_cast<u32>(length);
    return FinalMix(h);
}

u32 HashString(const VekString& text) {
    return MurmurHash3_x86_32(text.data(), text.size(), 0xFA5743CAu);
}

u32 HashNumber(u32 number) {
    char digits[16];
    // The largest u32 has ten digits, so the text and its terminator fit.
    std::snprintf(digits, sizeof(digits), "%u", number);
    return HashString(digits);
}

}  // namespace Vek

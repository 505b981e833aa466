/*
 * Reads a texture descriptor line by line into its fields. Read hands each non-empty line to
 * ParseLine, which cuts comments, resolves a leading tag and then stores a path or the mip value;
 * lines it does not recognise are dropped silently. Nothing is cleared first, so colour paths add
 * up when one object reads twice.
 */
#include "engine/graphics/textures/texture_descriptor.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <limits>

namespace Vek {

namespace {

// A decimal integer after leading blanks; false when none is there.
bool ReadInt(const VekString& text, s32& out) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtol does not reset errno on success, so an old ERANGE would otherwise reject a valid
    // number.
    errno = 0;
    long v = std::strtol(begin, &end, 10);
    if (end == begin) return false;
    if (errno == ERANGE || v > std::numeric_limits<s32>::max() || v < std::numeric_limits<s32>::min())
        return false;
    out = s32(v);
    return true;
}

}  // namespace

void TextureDescriptor::ParseLine(VekString line) {
    if (size_t hash = line.find('#'); hash != VekString::npos) line.erase(hash);
    if (!line.empty() && line[0] == '[' && line.find(']') != VekString::npos) {
        if (line.size() < 2 || line[1] != ']') return;
        line.erase(0, 2);
    }
    // A path needs at least one character: "c:" alone falls through to the key form below and is
    // ignored there.
    if (line.size() > 2 && line[1] == ':') {
        VekString value = line.substr(2);
        switch (line[0]) {
            case 'c': m_ColorPaths.push_back(value); break;
            case 'a': m_AlphaPath = value; break;
            case 's': m_SpritePath = value; break;
            default: break;
        }
        return;
    }
    size_t colon = line.find(':');
    if (colon == VekString::npos) return;
    VekString key;
    for (size_t i = 0; i < colon; ++i)
        if (!std::isspace(static_cast<unsigned char>(line[i]))) key += line[i];
    VekString value = line.substr(colon + 1);
    s32 mip = 0;
    // A value of -1 keeps the mip value already set.
    if (key == "mipmaps" && !value.empty() && ReadInt(value, mip) && mip != -1) m_Mip = mip;
}

void TextureDescriptor::Read(File* file) {
    char buffer[kLineBuffer];
    while (!file->IsEOF()) {
        s32 before = file->Tell();
        s32 n = file->ReadLine(buffer, kLineBuffer);
        if (n > 0) ParseLine(VekString(buffer, size_t(n)));
        // A stream that stops delivering without reporting its end.
        if (file->Tell() == before) break;
    }
}

}  // namespace Vek

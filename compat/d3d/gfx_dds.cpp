/*
 * Turns DDS files into R, G, B, A bytes. Both public readers go through ReadHeader, which settles
 * the layout, the channel masks and the output format, and makes sure that the whole top level is
 * present, so decoding needs no further bounds checks. GfxDecodeDds then hands blocks to squish or
 * expands pixels one by one through the masks. Data after the top level is ignored.
 */
#include "compat/d3d/gfx_dds.h"

#include <squish.h>

#include <bit>
#include <cstring>

namespace {

constexpr uint32_t kMagic = 0x20534444u;  // "DDS "
constexpr size_t kHeaderEnd = 128;         // magic and the 124-byte header
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;
// Wider or higher images are refused before anything else is looked at.
constexpr uint32_t kMaxSide = 1u << 16;

constexpr uint32_t kAlphaPixels = 0x1, kAlphaOnly = 0x2, kFourCC = 0x4, kRgb = 0x40, kLuminance = 0x20000;

constexpr uint32_t FourCC(char a, char b, char c, char d) {
    // The first letter goes into the lowest byte, as a little-endian read of the file gives it:
    // DXT1 becomes 0x31545844.
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

struct Header {
    uint32_t m_Width = 0, m_Height = 0;
    uint32_t m_Flags = 0, m_FourCC = 0, m_Bits = 0;
    uint32_t m_Masks[4] = {};  // red (or luminance), green, blue, alpha
    // Squish flag for block files, 0 for uncompressed ones.
    int m_Blocks = 0;
    size_t m_DataBytes = 0;
    GfxFormat m_Format = kGfxFmtUnknown;
};

uint32_t U32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A mask's value scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // A zero mask has no lowest bit to shift to, and top would be zero in the division below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t top = mask >> shift;
    // Mask 0xF800 gives shift 11 and top 31, so a field of 16 becomes 16 * 255 / 31 = 131. The
    // 64-bit product keeps a full 32-bit mask from overflowing.
    return uint8_t(uint64_t((pixel & mask) >> shift) * 255 / top);
}

bool ReadHeader(const void* data, size_t size, Header& h) {
    if (!GfxIsDds(data, size) || size < kHeaderEnd) return false;
    // Past the magic, so the offsets below count from the start of the header.
    const uint8_t* p = static_cast<const uint8_t*>(data) + 4;
    if (U32(p) != kHeaderSize || U32(p + 72) != kPixelFormatSize) return false;
    h.m_Height = U32(p + 8);
    h.m_Width = U32(p + 12);
    if (h.m_Width == 0 || h.m_Height == 0 || h.m_Width > kMaxSide || h.m_Height > kMaxSide) return false;
    const uint8_t* pf = p + 72;
    h.m_Flags = U32(pf + 4);
    h.m_FourCC = U32(pf + 8);
    h.m_Bits = U32(pf + 12);
    for (int i = 0; i < 4; ++i) h.m_Masks[i] = U32(pf + 16 + 4 * i);

    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits.
    const uint64_t w = h.m_Width, ht = h.m_Height;
    if (h.m_Flags & kFourCC) {
        uint64_t blockBytes = 16;
        if (h.m_FourCC == FourCC('D', 'X', 'T', '1')) {
            h.m_Blocks = squish::kDxt1;
            blockBytes = 8;
        } else if (h.m_FourCC == FourCC('D', 'X', 'T', '3')) {
            h.m_Blocks = squish::kDxt3;
        } else if (h.m_FourCC == FourCC('D', 'X', 'T', '5')) {
            h.m_Blocks = squish::kDxt5;
        } else {
            return false;
        }
        // Partial blocks at the edges count as whole ones: 5 x 3 in DXT1 takes 2 x 1 blocks, 16
        // bytes.
        h.m_DataBytes = size_t(((w + 3) / 4) * ((ht + 3) / 4) * blockBytes);
        h.m_Format = kGfxFmtA8R8G8B8;
    } else {
        if (h.m_Bits != 8 && h.m_Bits != 16 && h.m_Bits != 24 && h.m_Bits != 32) return false;
        if (!(h.m_Flags & (kRgb | kLuminance | kAlphaOnly))) return false;
        // Masks the flags do not announce are cleared, so leftover values can't choose an alpha
        // format or reach the pixels.
        if (!(h.m_Flags & (kAlphaPixels | kAlphaOnly))) h.m_Masks[3] = 0;
        if (h.m_Flags & kAlphaOnly) h.m_Masks[0] = h.m_Masks[1] = h.m_Masks[2] = 0;
        if (h.m_Flags & kLuminance) h.m_Masks[1] = h.m_Masks[2] = 0;
        h.m_DataBytes = size_t(w * ht * (h.m_Bits / 8));
        h.m_Format = h.m_Masks[3] ? kGfxFmtA8R8G8B8 : (h.m_Flags & kLuminance) ? kGfxFmtL8 : kGfxFmtX8R8G8B8;
    }
    // The subtraction can't wrap, as the size was checked against kHeaderEnd first. Extra bytes,
    // such as lower levels, are accepted.
    return size - kHeaderEnd >= h.m_DataBytes;
}

}  // namespace

bool GfxIsDds(const void* data, size_t size) { return size >= 4 && U32(static_cast<const uint8_t*>(data)) == kMagic; }

bool GfxReadDdsInfo(const void* data, size_t size, uint32_t& width, uint32_t& height, GfxFormat& format) {
    Header h;
    if (!ReadHeader(data, size, h)) return false;
    width = h.m_Width;
    height = h.m_Height;
    format = h.m_Format;
    return true;
}

bool GfxDecodeDds(const void* data, size_t size, std::vector<uint8_t>& rgba, uint32_t& width, uint32_t& height,
                  GfxFormat& format) {
    Header h;
    if (!ReadHeader(data, size, h)) return false;
    width = h.m_Width;
    height = h.m_Height;
    format = h.m_Format;
    const uint8_t* pixels = static_cast<const uint8_t*>(data) + kHeaderEnd;
    rgba.assign(size_t(width) * height * 4, 0);
    if (h.m_Blocks) {
        squish::DecompressImage(rgba.data(), int(width), int(height), pixels, h.m_Blocks);
        return true;
    }
    const uint32_t bytes = h.m_Bits / 8;
    const bool luminance = (h.m_Flags & kLuminance) != 0;
    uint8_t* out = rgba.data();
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i, pixels += bytes, out += 4) {
        uint32_t v = 0;
        // Copies just this pixel's bytes; v starts at zero, so the unused high bytes stay clear.
        std::memcpy(&v, pixels, bytes);
        out[0] = Channel(v, h.m_Masks[0]);
        out[1] = luminance ? out[0] : Channel(v, h.m_Masks[1]);
        out[2] = luminance ? out[0] : Channel(v, h.m_Masks[2]);
        // Without an alpha mask the pixel is opaque; Channel would give 0 here.
        out[3] = h.m_Masks[3] ? Channel(v, h.m_Masks[3]) : 255;
    }
    return true;
}

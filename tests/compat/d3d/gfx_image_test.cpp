/*
 * Checks how image files become textures and back, against a device that records its calls. The
 * helpers build PNG and DDS files in memory, so that each expected texel follows from pixels
 * written in the test itself. Texel and Level0 read a texture back, as one colour or as raw bytes,
 * and ConvertedFromRgba is the independent model the loads are compared with. The tests go from
 * single pixels over padding, conversion and export to files that must be refused.
 */
#include "compat/d3d/gfx_dds.h"
#include "compat/d3d/gfx_image.h"
#include "compat/d3d/gfx_pixels.h"
#include "compat/d3d/recording_device.h"
#include "tests/compat/d3d/recording_fixture.h"

#include <gtest/gtest.h>
#include <squish.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace {

// The rows are passed without gaps, w * comp bytes each. The writer's callback appends, so the
// result is complete even if the data comes in several pieces.
std::vector<uint8_t> EncodePng(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    auto append = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    stbi_write_png_to_func(append, &out, w, h, comp, pixels.data(), w * comp);
    return out;
}

// Reads one texel of level 0 as ARGB, whatever the texture's format, so expected values can be
// written the same way throughout. The lock has to be released again, since a second lock of the
// same level is refused.
uint32_t Texel(GfxTexture* t, uint32_t x, uint32_t y) {
    GfxSurfaceDesc d;
    t->GetLevelDesc(0, &d);
    GfxLockedRect l;
    EXPECT_EQ(t->LockRect(0, &l, nullptr, kGfxLockReadOnly), kGfxOk);
    // Rows are stepped by the pitch, which may be larger than the width times the texel size.
    uint32_t v = GfxReadArgb(d.m_Format, static_cast<uint8_t*>(l.m_Bits) + y * l.m_Pitch + x * GfxBytesPerPixel(d.m_Format));
    t->UnlockRect(0);
    return v;
}

// A DDS file: the header for the pixel format, then the pixel bytes.
struct DdsFormat {
    uint32_t m_Flags;  // 0x4 FourCC, 0x40 RGB, 0x20000 luminance, 0x1 alpha pixels
    uint32_t m_FourCC;
    uint32_t m_Bits;
    uint32_t m_Masks[4];  // R, G, B, A
};
// Packs the first character into the lowest byte: "DDS " gives 0x20534444. The array parameter of
// 5 accepts only literals of exactly four characters, and the casts to uint8_t keep a negative
// char from spilling into the higher bytes.
constexpr uint32_t FourCC(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) | uint32_t(uint8_t(c[1])) << 8 | uint32_t(uint8_t(c[2])) << 16 |
           uint32_t(uint8_t(c[3])) << 24;
}
std::vector<uint8_t> Dds(uint32_t w, uint32_t h, const DdsFormat& f, const std::vector<uint8_t>& pixels) {
    // 32 words make 128 bytes: the magic and the 124 bytes of header whose size stands in word 1.
    // Fields not set below stay 0.
    uint32_t header[32] = {};
    header[0] = FourCC("DDS ");
    header[1] = 124;
    header[2] = 0x1007;  // caps, height, width, pixel format
    header[3] = h;
    header[4] = w;
    // The pixel format takes words 19 to 26: its own size of 32 bytes, flags, FourCC, bit count
    // and the four masks.
    header[19] = 32;
    header[20] = f.m_Flags;
    header[21] = f.m_FourCC;
    header[22] = f.m_Bits;
    std::memcpy(&header[23], f.m_Masks, 16);
    header[27] = 0x1000;
    std::vector<uint8_t> out(reinterpret_cast<uint8_t*>(header), reinterpret_cast<uint8_t*>(header) + 128);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}
// Blocks of an image of one colour (R, G, B, A).
std::vector<uint8_t> Blocks(uint32_t w, uint32_t h, const uint8_t rgba[4], int flags) {
    std::vector<uint8_t> image(size_t(w) * h * 4);
    for (size_t i = 0; i < image.size(); ++i) image[i] = rgba[i % 4];
    // The storage is counted in whole 4 x 4 blocks, so a 6 x 5 image takes 2 x 2 of them: 32 bytes
    // in DXT1 and 64 in DXT5.
    std::vector<uint8_t> blocks(size_t(squish::GetStorageRequirements(int(w), int(h), flags)));
    squish::CompressImage(image.data(), int(w), int(h), blocks.data(), flags);
    return blocks;
}

using Device = RecordingDeviceTest;

// Each write is checked by reading it back, which shows what a format loses. A4R4G4B4 keeps the
// upper four bits of a channel, so 0x80FF8040 is stored as 0x8F84; reading repeats each digit and
// gives 0x88FF8844.
TEST(GfxPixels, FormatsReadAndWriteArgb) {
    uint8_t p[4] = {};
    GfxWriteArgb(kGfxFmtA4R4G4B4, p, 0x80FF8040u);
    EXPECT_EQ(p[0] | p[1] << 8, 0x8F84);
    EXPECT_EQ(GfxReadArgb(kGfxFmtA4R4G4B4, p), 0x88FF8844u);
    // Alpha goes in as 0 but is stored as 0xFF, so the pixel is opaque for a reader that looks at
    // the fourth byte.
    GfxWriteArgb(kGfxFmtX8R8G8B8, p, 0x00102030u);
    EXPECT_EQ(p[3], 0xFF);
    EXPECT_EQ(GfxReadArgb(kGfxFmtX8R8G8B8, p), 0xFF102030u);
    // With three equal channels the grey value is the same however the channels are weighted.
    GfxWriteArgb(kGfxFmtL8, p, 0x00C8C8C8u);
    EXPECT_EQ(GfxReadArgb(kGfxFmtL8, p), 0xFFC8C8C8u);
}

TEST_F(Device, TextureLocksAreCheckedAndLevelsCounted) {
    GfxTexture* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(16, 8, 0, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &t), kGfxOk);
    // Levels asked as 0 mean the full chain: 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1. The shorter
    // side stays at 1 once it gets there.
    EXPECT_EQ(t->GetLevelCount(), 5u);
    GfxSurfaceDesc d;
    t->GetLevelDesc(4, &d);
    EXPECT_EQ(d.m_Width, 1u);
    GfxLockedRect l;
    // Right and bottom are exclusive: 17 is one past the 16 texels of a row, while 16 and 8 in the
    // next rectangle just fit.
    GfxRect outside{8, 0, 17, 8};
    EXPECT_NE(t->LockRect(0, &l, &outside, 0), kGfxOk);
    GfxRect inside{8, 2, 16, 8};
    ASSERT_EQ(t->LockRect(0, &l, &inside, 0), kGfxOk);
    EXPECT_NE(t->LockRect(0, &l, nullptr, 0), kGfxOk) << "already locked";
    // The pointer of a partial lock starts at the rectangle's corner, so index 0 is texel (8, 2),
    // as the read of the whole level confirms.
    static_cast<uint32_t*>(l.m_Bits)[0] = 0x11223344u;
    t->UnlockRect(0);
    EXPECT_EQ(Texel(t, 8, 2), 0x11223344u);
    t->Release();
}

TEST_F(Device, ImagesArePaddedToPowersOfTwoAtTheTopLeft) {
    // 3 x 2 RGBA: red, green, blue / white, half-transparent grey, black.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                 255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 255};
    GfxTexture* t = nullptr;
    GfxImageInfo info;
    GfxSurfaceDesc d;
    // Loads a PNG of the pixels with the levels asked and reads its level 0.
    auto load = [&](int w, int h, int comp, const std::vector<uint8_t>& pixels, uint32_t levels) {
        const std::vector<uint8_t> png = EncodePng(w, h, comp, pixels);
        const GfxResult r = GfxCreateTextureFromFileInMemory(dev, png.data(), png.size(), levels, kGfxFmtUnknown,
                                                             kGfxPoolManaged, &info, &t);
        // The description is read only after a success, because a failed load gives no texture to
        // ask.
        if (r == kGfxOk) t->GetLevelDesc(0, &d);
        return r;
    };
    ASSERT_EQ(load(3, 2, 4, rgba, 1), kGfxOk);
    EXPECT_EQ(info.m_Width, 3u);
    EXPECT_EQ(info.m_Height, 2u);
    // A width of 3 is rounded up to 4, while the height of 2 is a power of two already. The info
    // keeps the size of the file, 3 x 2.
    EXPECT_EQ(d.m_Width, 4u);
    EXPECT_EQ(d.m_Height, 2u);
    EXPECT_EQ(d.m_Format, kGfxFmtA8R8G8B8);
    EXPECT_EQ(Texel(t, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(t, 2, 0), 0xFF0000FFu);
    // The colour is not multiplied by alpha: otherwise the half-transparent grey would read
    // 0x80404040.
    EXPECT_EQ(Texel(t, 1, 1), 0x80808080u);
    EXPECT_EQ(Texel(t, 3, 0), 0u) << "padding is transparent black";
    t->Release();

    // Grey images keep one channel; a full chain is asked with 0 levels.
    ASSERT_EQ(load(5, 3, 1, std::vector<uint8_t>(5 * 3, 200), 0), kGfxOk);
    EXPECT_EQ(d.m_Format, kGfxFmtL8);
    // 5 x 3 is padded to 8 x 4, which gives 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
    EXPECT_EQ(t->GetLevelCount(), 4u);
    EXPECT_EQ(dev->CountCalls("GenerateMips"), 1);
    t->Release();

    // Colour without alpha keeps its channel order and is opaque.
    ASSERT_EQ(load(2, 1, 3, {10, 20, 30, 200, 100, 50}, 1), kGfxOk);
    EXPECT_EQ(d.m_Format, kGfxFmtX8R8G8B8);
    // 10, 20, 30 are 0x0A, 0x14, 0x1E; with red and blue swapped this would read 0xFF1E140A.
    EXPECT_EQ(Texel(t, 0, 0), 0xFF0A141Eu);
    EXPECT_EQ(Texel(t, 1, 0), 0xFFC86432u);
    t->Release();

    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(GfxCreateTextureFromFileInMemory(dev, junk, sizeof(junk), 1, kGfxFmtUnknown, kGfxPoolManaged, nullptr, &t),
              kGfxErrInvalidData);
    // Before the call t still held the pointer released above, so null here shows that a failed
    // load clears it.
    EXPECT_EQ(t, nullptr);
}

// Level 0 as a conversion straight from the decoder's R, G, B, A pixels
// makes it: the asked format (the file's own when unknown), rounded up to
// powers of two, zero past the picture.
std::vector<uint8_t> ConvertedFromRgba(const uint8_t* rgba, uint32_t w, uint32_t h, GfxFormat own, GfxFormat asked) {
    const GfxFormat f = asked == kGfxFmtUnknown ? own : asked;
    // Doubles from 1 until the picture fits: 5 x 3 becomes 8 x 4, and 4 stays 4.
    uint32_t tw = 1, th = 1;
    while (tw < w) tw <<= 1;
    while (th < h) th <<= 1;
    const uint32_t bpp = GfxBytesPerPixel(f);
    std::vector<uint8_t> out(size_t(tw) * th * bpp, 0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* s = rgba + (size_t(y) * w + x) * 4;
            // The source steps by the picture's width and the target by the padded one. Using the
            // same width for both would shear the picture.
            uint8_t* d = out.data() + (size_t(y) * tw + x) * bpp;
            if (f == kGfxFmtA8R8G8B8 || f == kGfxFmtX8R8G8B8) {
                // The 32-bit formats lie in memory as B, G, R, A, the reverse of the order in
                // their names, so red and blue change places.
                d[0] = s[2];
                d[1] = s[1];
                d[2] = s[0];
                d[3] = f == kGfxFmtX8R8G8B8 ? 0xFF : s[3];
            } else {
                // The smaller formats are packed by GfxWriteArgb, whose results
                // FormatsReadAndWriteArgb checks against fixed numbers.
                GfxWriteArgb(f, d, uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2]);
            }
        }
    return out;
}

// Copies row by row and leaves out whatever the pitch adds, so the bytes can be compared directly
// with the gapless ones of ConvertedFromRgba. The padding texels are part of the result.
std::vector<uint8_t> Level0(GfxTexture* t) {
    GfxSurfaceDesc d;
    t->GetLevelDesc(0, &d);
    const size_t row = size_t(d.m_Width) * GfxBytesPerPixel(d.m_Format);
    std::vector<uint8_t> bytes(row * d.m_Height);
    GfxLockedRect l;
    EXPECT_EQ(t->LockRect(0, &l, nullptr, kGfxLockReadOnly), kGfxOk);
    for (uint32_t y = 0; y < d.m_Height; ++y)
        std::memcpy(bytes.data() + y * row, static_cast<uint8_t*>(l.m_Bits) + size_t(y) * size_t(l.m_Pitch), row);
    t->UnlockRect(0);
    return bytes;
}

// Decoded into the layout of a texture of the file's own format, a picture
// gives every format it is asked in the bytes a conversion straight from
// the decoder's pixels gives.
TEST_F(Device, APictureDecodedIntoItsTexturesLayoutGivesEveryFormatTheDirectConversionsBytes) {
    std::vector<uint8_t> rgba, rgb, grey, greyAlpha;
    for (uint32_t i = 0; i < 5 * 3; ++i) {
        // The different factors give the channels different values, so swapped channels show up.
        // The casts wrap at 256: green starts at 200 and is 2 at i = 2.
        const uint8_t r = uint8_t(i * 53 + 7), g = uint8_t(i * 29 + 200), b = uint8_t(i * 97), a = uint8_t(i * 71 % 256);
        rgba.insert(rgba.end(), {r, g, b, a});
        rgb.insert(rgb.end(), {r, g, b});
        grey.push_back(uint8_t(i * 17));
        greyAlpha.insert(greyAlpha.end(), {uint8_t(i * 17), a});
    }
    std::vector<uint8_t> argb;
    // The fourth byte is 0x80 on purpose: the file built from it below declares no alpha, so a
    // load that kept the byte would not come out opaque.
    for (int i = 0; i < 6; ++i) argb.insert(argb.end(), {uint8_t(0x30 + i), 0x20, uint8_t(0x10 * i), 0x80});  // B G R A
    struct File {
        const char* m_What;
        std::vector<uint8_t> m_Bytes;
    };
    // Neither 5 x 3 nor 3 x 2 is made of powers of two alone, so each case covers the padding too.
    const File files[] = {
        {"colour and alpha", EncodePng(5, 3, 4, rgba)},
        {"colour", EncodePng(5, 3, 3, rgb)},
        {"grey", EncodePng(5, 3, 1, grey)},
        {"grey and alpha", EncodePng(5, 3, 2, greyAlpha)},
        {"DDS X8R8G8B8", Dds(3, 2, {0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}}, argb)},
        {"DDS L8", Dds(3, 2, {0x20000, 0, 8, {0xFF, 0, 0, 0}}, {0, 1, 0x7F, 0x80, 0xFE, 0xFF})},
    };
    for (const File& f : files) {
        // The decoder's own pixels, as the loads converted them before.
        std::vector<uint8_t> source;
        uint32_t w = 0, h = 0;
        GfxFormat own = kGfxFmtUnknown;
        // The first letter of the label picks the decoder, so only the DDS cases may have a label
        // starting with D.
        if (f.m_What[0] == 'D') {
            ASSERT_TRUE(GfxDecodeDds(f.m_Bytes.data(), f.m_Bytes.size(), source, w, h, own)) << f.m_What;
        } else {
            int iw = 0, ih = 0, comp = 0;
            // Four channels are asked for, yet comp still reports how many the file has. The
            // file's own format follows from that: 1 is grey, 3 is colour without alpha, and 2 or
            // 4 need alpha.
            unsigned char* p = stbi_load_from_memory(f.m_Bytes.data(), int(f.m_Bytes.size()), &iw, &ih, &comp, 4);
            ASSERT_NE(p, nullptr) << f.m_What;
            source.assign(p, p + size_t(iw) * ih * 4);
            stbi_image_free(p);
            w = uint32_t(iw);
            h = uint32_t(ih);
            own = comp == 1 ? kGfxFmtL8 : comp == 3 ? kGfxFmtX8R8G8B8 : kGfxFmtA8R8G8B8;
        }
        for (GfxFormat asked : {kGfxFmtUnknown, kGfxFmtA8R8G8B8, kGfxFmtX8R8G8B8, kGfxFmtA4R4G4B4, kGfxFmtL8}) {
            // Decoded afresh for each format, so one conversion cannot affect the next.
            GfxDecodedImage image;
            ASSERT_EQ(GfxDecodeImageFileInMemory(f.m_Bytes.data(), f.m_Bytes.size(), &image), kGfxOk) << f.m_What;
            EXPECT_EQ(image.m_Format, own) << f.m_What;
            GfxTexture* t = nullptr;
            GfxImageInfo info;
            ASSERT_EQ(GfxCreateTextureFromImage(dev, image, 1, asked, kGfxPoolManaged, &info, &t), kGfxOk)
                << f.m_What << ", format " << asked;
            EXPECT_EQ(Level0(t), ConvertedFromRgba(source.data(), w, h, own, asked)) << f.m_What << ", format " << asked;
            EXPECT_EQ(info.m_Width, w);
            EXPECT_EQ(info.m_Format, own);
            t->Release();
        }
    }
    // An image that does not decode, or one no device could hold, is empty.
    GfxDecodedImage image;
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(GfxDecodeImageFileInMemory(junk, sizeof(junk), &image), kGfxErrInvalidData);
    EXPECT_TRUE(image.m_Level0.empty());
    // A header of 16385 x 9000 texels: 2 GiB rounded up, refused before any decoding.
    std::vector<uint8_t> huge = EncodePng(1, 1, 4, {1, 2, 3, 4});
    const uint8_t size[8] = {0, 0, 0x40, 0x01, 0, 0, 0x23, 0x28};
    // The width and height of a PNG start at byte 16, after the 8-byte signature and the chunk's
    // length and type, high byte first: 0x4001 is 16385 and 0x2328 is 9000. The checksum is not
    // renewed, and the info query still has to read the size.
    std::memcpy(huge.data() + 16, size, 8);
    GfxImageInfo info;
    ASSERT_EQ(GfxGetImageInfoFromFileInMemory(huge.data(), huge.size(), &info), kGfxOk);
    EXPECT_EQ(info.m_Width, 16385u);
    // The error differs from that of the junk above: the file can be read, but its size is
    // refused.
    EXPECT_EQ(GfxDecodeImageFileInMemory(huge.data(), huge.size(), &image), kGfxErrInvalidCall);
    EXPECT_TRUE(image.m_Level0.empty());
}

TEST_F(Device, TgaExportDecodesToTheSamePixels) {
    GfxTexture* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &t), kGfxOk);
    GfxLockedRect l;
    t->LockRect(0, &l, nullptr, 0);
    const uint32_t px[4] = {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu};
    // The pitch is in bytes and is divided by 4 to step in texels. Index 2 lands at the start of
    // the second row.
    for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(l.m_Bits)[(i / 2) * (l.m_Pitch / 4) + i % 2] = px[i];
    t->UnlockRect(0);
    std::vector<uint8_t> tga;
    ASSERT_EQ(GfxSaveTextureToTgaInMemory(t, &tga), kGfxOk);
    int w = 0, h = 0, comp = 0;
    unsigned char* back = stbi_load_from_memory(tga.data(), int(tga.size()), &w, &h, &comp, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(comp, 4);
    // Texel 1 is 0x80405060, so its red is 0x40 and its alpha 0x80. Both checks together catch
    // swapped channels and a lost alpha.
    EXPECT_EQ(back[4 + 0], 0x40);
    EXPECT_EQ(back[4 + 3], 0x80);
    stbi_image_free(back);
    t->Release();
}

TEST_F(Device, SurfaceCopiesConvertFormats) {
    GfxTexture* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(4, 4, 1, 0, kGfxFmtL8, kGfxPoolManaged, &t), kGfxOk);
    GfxSurface *level = nullptr, *staging = nullptr;
    t->GetSurfaceLevel(0, &level);
    ASSERT_EQ(dev->CreateOffscreenPlainSurface(2, 2, kGfxFmtA8R8G8B8, kGfxPoolDefault, &staging), kGfxOk);
    GfxLockedRect l;
    staging->LockRect(&l, nullptr, 0);
    // Filled row by row, because the pitch may exceed the 8 bytes of two texels.
    for (int i = 0; i < 2; ++i) std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.m_Bits) + i * l.m_Pitch), 2, 0xFF646464u);
    staging->UnlockRect();
    // Covers texels 1 and 2 in both directions, so (2, 2) is its last texel and (0, 0) lies
    // outside. The untouched texel reads as opaque black because L8 has no alpha to store.
    GfxRect dst{1, 1, 3, 3};
    ASSERT_EQ(GfxLoadSurfaceFromSurface(level, &dst, staging, nullptr), kGfxOk);
    EXPECT_EQ(Texel(t, 2, 2), 0xFF646464u);
    EXPECT_EQ(Texel(t, 0, 0), 0xFF000000u);
    // Reaches to 5 in a level of 4 x 4 and must be refused, not clipped.
    GfxRect bad{3, 3, 5, 5};
    EXPECT_NE(GfxLoadSurfaceFromSurface(level, &bad, staging, nullptr), kGfxOk);
    staging->Release();
    level->Release();
    t->Release();
}

}  // namespace

namespace {

TEST_F(Device, AnImageTooLargeForTheDeviceIsRefusedBeforeDecoding) {
    // Lowered before the loads so that a small picture is enough to pass the limit.
    dev->m_Caps.m_MaxTextureWidth = dev->m_Caps.m_MaxTextureHeight = 16;
    std::vector<uint8_t> wide = EncodePng(17, 2, 4, std::vector<uint8_t>(17 * 2 * 4, 9));
    GfxImageInfo info;
    ASSERT_EQ(GfxGetImageInfoFromFileInMemory(wide.data(), wide.size(), &info), kGfxOk);
    EXPECT_EQ(info.m_Width, 17u);
    EXPECT_FALSE(GfxImageFitsDevice(dev, info)) << "17 is padded to 32";
    GfxTexture* t = nullptr;
    EXPECT_EQ(GfxCreateTextureFromFileInMemory(dev, wide.data(), wide.size(), 1, kGfxFmtUnknown, kGfxPoolManaged,
                                               nullptr, &t),
              kGfxErrInvalidCall);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(dev->CountCalls("CreateTexture"), 0) << "nothing decoded, no texture asked for";

    // 16 needs no padding and equals the limit, which is therefore still allowed.
    std::vector<uint8_t> fits = EncodePng(16, 16, 4, std::vector<uint8_t>(16 * 16 * 4, 9));
    ASSERT_EQ(GfxCreateTextureFromFileInMemory(dev, fits.data(), fits.size(), 1, kGfxFmtUnknown, kGfxPoolManaged,
                                               nullptr, &t),
              kGfxOk);
    t->Release();
}

// Each case loads one file and compares format, padded size and two texels. The pictures have one
// colour throughout, so the expected texel is the same everywhere inside them.
TEST_F(Device, DdsFilesDecodeToTheDevicesFormats) {
    struct Case {
        const char* m_What;
        std::vector<uint8_t> m_File;
        GfxFormat m_Format;
        uint32_t m_Texel;  // (1, 1)
    };
    // The alphas survive their compression exactly: DXT3 stores four bits, and 0x88 is the digit 8
    // repeated, while DXT5 keeps end values of eight bits.
    const uint8_t red[4] = {255, 0, 0, 255}, blueHalf[4] = {0, 0, 255, 0x88}, greenAlpha[4] = {0, 255, 0, 0x40};
    std::vector<uint8_t> argb;
    for (int i = 0; i < 6; ++i) argb.insert(argb.end(), {0x30, 0x20, 0x10, 0x80});  // B G R A
    // Two bytes per texel, low byte first: 00 F8 is 0xF800, the highest five-bit red, which widens
    // to 0xFF.
    std::vector<uint8_t> rgb565(12);
    for (int i = 0; i < 6; ++i) rgb565[size_t(i) * 2 + 1] = 0xF8;  // red only
    // The first two files hold the same pixels and differ in the alpha flag, 0x41 against 0x40.
    // With it the fourth byte 0x80 is the alpha; without it the texel is opaque.
    const Case cases[] = {
        {"A8R8G8B8", Dds(3, 2, {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}}, argb), kGfxFmtA8R8G8B8,
         0x80102030u},
        {"X8R8G8B8", Dds(3, 2, {0x40, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000u}}, argb), kGfxFmtX8R8G8B8,
         0xFF102030u},
        {"R5G6B5", Dds(3, 2, {0x40, 0, 16, {0xF800, 0x7E0, 0x1F, 0}}, rgb565), kGfxFmtX8R8G8B8, 0xFFFF0000u},
        {"L8", Dds(3, 2, {0x20000, 0, 8, {0xFF, 0, 0, 0}}, std::vector<uint8_t>(6, 0x60)), kGfxFmtL8, 0xFF606060u},
        {"DXT1", Dds(6, 5, {0x4, FourCC("DXT1"), 0, {}}, Blocks(6, 5, red, squish::kDxt1)), kGfxFmtA8R8G8B8,
         0xFFFF0000u},
        {"DXT3", Dds(6, 5, {0x4, FourCC("DXT3"), 0, {}}, Blocks(6, 5, blueHalf, squish::kDxt3)), kGfxFmtA8R8G8B8,
         0x880000FFu},
        {"DXT5", Dds(6, 5, {0x4, FourCC("DXT5"), 0, {}}, Blocks(6, 5, greenAlpha, squish::kDxt5)), kGfxFmtA8R8G8B8,
         0x4000FF00u},
    };
    for (const Case& c : cases) {
        GfxTexture* t = nullptr;
        GfxImageInfo info;
        ASSERT_EQ(GfxCreateTextureFromFileInMemory(dev, c.m_File.data(), c.m_File.size(), 1, kGfxFmtUnknown,
                                                   kGfxPoolManaged, &info, &t),
                  kGfxOk)
            << c.m_What;
        EXPECT_EQ(info.m_Format, c.m_Format) << c.m_What;
        GfxSurfaceDesc d;
        t->GetLevelDesc(0, &d);
        EXPECT_EQ(d.m_Format, c.m_Format) << c.m_What;
        // The 3 x 2 files are padded to a width of 4, the 6 x 5 ones to 8.
        EXPECT_EQ(d.m_Width, info.m_Width > 4 ? 8u : 4u) << c.m_What;
        EXPECT_EQ(Texel(t, 1, 1), c.m_Texel) << c.m_What;
        // In the 6 x 5 files this is (5, 4), inside a block the picture covers only partly.
        EXPECT_EQ(Texel(t, info.m_Width - 1, info.m_Height - 1), c.m_Texel) << c.m_What << ": the last texel";
        t->Release();
    }
}

// Each file has a defect of its own, and the info query must refuse it just as the load does, so a
// caller that asks for the size first learns of it early.
TEST_F(Device, DamagedOrUnknownDdsFilesAreRefused) {
    const uint8_t red[4] = {255, 0, 0, 255};
    std::vector<uint8_t> good = Dds(8, 8, {0x4, FourCC("DXT5"), 0, {}}, Blocks(8, 8, red, squish::kDxt5));
    // One byte short of its last block, with an intact header.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    // Declares 70000 x 8 texels and carries no pixel data.
    std::vector<uint8_t> huge = Dds(70000, 8, {0x4, FourCC("DXT5"), 0, {}}, {});
    // The blocks have the right size for 8 x 8 texels, so the FourCC is the reason for the
    // refusal: DXT2 means colours multiplied by alpha.
    std::vector<uint8_t> premultiplied = Dds(8, 8, {0x4, FourCC("DXT2"), 0, {}}, Blocks(8, 8, red, squish::kDxt3));
    // 2 x 2 texels of 12 bits are 6 bytes, so the data is complete and the bit count is what is
    // refused.
    std::vector<uint8_t> oddBits = Dds(2, 2, {0x40, 0, 12, {0xF00, 0xF0, 0xF, 0}}, std::vector<uint8_t>(6));
    // Ends within the 128 bytes of magic and header.
    std::vector<uint8_t> header(good.begin(), good.begin() + 100);
    for (const std::vector<uint8_t>* f : {&cut, &huge, &premultiplied, &oddBits, &header}) {
        GfxTexture* t = nullptr;
        GfxImageInfo info;
        EXPECT_EQ(GfxGetImageInfoFromFileInMemory(f->data(), f->size(), &info), kGfxErrInvalidData);
        EXPECT_EQ(GfxCreateTextureFromFileInMemory(dev, f->data(), f->size(), 1, kGfxFmtUnknown, kGfxPoolManaged,
                                                   nullptr, &t),
                  kGfxErrInvalidData);
        EXPECT_EQ(t, nullptr);
    }
}

}  // namespace

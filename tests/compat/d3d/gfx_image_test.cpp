#include "compat/d3d/gfx_image.h"
#include "compat/d3d/gfx_pixels.h"
#include "compat/d3d/recording_device.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

std::vector<uint8_t> EncodePng(int w, int h, int comp, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    auto append = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + n);
    };
    stbi_write_png_to_func(append, &out, w, h, comp, pixels.data(), w * comp);
    return out;
}

uint32_t Texel(GfxTexture* t, uint32_t x, uint32_t y) {
    GfxSurfaceDesc d;
    t->GetLevelDesc(0, &d);
    GfxLockedRect l;
    EXPECT_EQ(t->LockRect(0, &l, nullptr, kGfxLockReadOnly), kGfxOk);
    uint32_t v = GfxReadArgb(d.m_Format, static_cast<uint8_t*>(l.m_Bits) + y * l.m_Pitch + x * GfxBytesPerPixel(d.m_Format));
    t->UnlockRect(0);
    return v;
}

struct Device : ::testing::Test {
    GfxPresentParams params;
    GfxRecordingDevice* dev = nullptr;
    void SetUp() override {
        params.m_BackBufferWidth = params.m_BackBufferHeight = 64;
        dev = new GfxRecordingDevice(params, 0);
    }
    void TearDown() override { dev->Release(); }
};

TEST(GfxPixels, FormatsReadAndWriteArgb) {
    uint8_t p[4] = {};
    GfxWriteArgb(kGfxFmtA4R4G4B4, p, 0x80FF8040u);
    EXPECT_EQ(p[0] | p[1] << 8, 0x8F84);
    EXPECT_EQ(GfxReadArgb(kGfxFmtA4R4G4B4, p), 0x88FF8844u);
    GfxWriteArgb(kGfxFmtX8R8G8B8, p, 0x00102030u);
    EXPECT_EQ(p[3], 0xFF);
    EXPECT_EQ(GfxReadArgb(kGfxFmtX8R8G8B8, p), 0xFF102030u);
    GfxWriteArgb(kGfxFmtL8, p, 0x00C8C8C8u);
    EXPECT_EQ(GfxReadArgb(kGfxFmtL8, p), 0xFFC8C8C8u);
}

TEST_F(Device, TextureLocksAreCheckedAndLevelsCounted) {
    GfxTexture* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(16, 8, 0, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &t), kGfxOk);
    EXPECT_EQ(t->GetLevelCount(), 5u);
    GfxSurfaceDesc d;
    t->GetLevelDesc(4, &d);
    EXPECT_EQ(d.m_Width, 1u);
    GfxLockedRect l;
    GfxRect outside{8, 0, 17, 8};
    EXPECT_NE(t->LockRect(0, &l, &outside, 0), kGfxOk);
    GfxRect inside{8, 2, 16, 8};
    ASSERT_EQ(t->LockRect(0, &l, &inside, 0), kGfxOk);
    EXPECT_NE(t->LockRect(0, &l, nullptr, 0), kGfxOk) << "already locked";
    static_cast<uint32_t*>(l.m_Bits)[0] = 0x11223344u;
    t->UnlockRect(0);
    EXPECT_EQ(Texel(t, 8, 2), 0x11223344u);
    t->Release();
}

TEST_F(Device, ImagesArePaddedToPowersOfTwoAtTheTopLeft) {
    // 3 x 2 RGBA: red, green, blue / white, half-transparent grey, black.
    std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255,
                                 255, 255, 255, 255, 128, 128, 128, 128, 0, 0, 0, 255};
    std::vector<uint8_t> png = EncodePng(3, 2, 4, rgba);
    GfxTexture* t = nullptr;
    GfxImageInfo info;
    ASSERT_EQ(GfxCreateTextureFromFileInMemory(dev, png.data(), png.size(), 1, kGfxFmtUnknown, kGfxPoolManaged,
                                               &info, &t),
              kGfxOk);
    EXPECT_EQ(info.m_Width, 3u);
    EXPECT_EQ(info.m_Height, 2u);
    GfxSurfaceDesc d;
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.m_Width, 4u);
    EXPECT_EQ(d.m_Height, 2u);
    EXPECT_EQ(d.m_Format, kGfxFmtA8R8G8B8);
    EXPECT_EQ(Texel(t, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Texel(t, 2, 0), 0xFF0000FFu);
    EXPECT_EQ(Texel(t, 1, 1), 0x80808080u);
    EXPECT_EQ(Texel(t, 3, 0), 0u) << "padding is transparent black";
    t->Release();

    // Grey images keep one channel; a full chain is asked with 0 levels.
    std::vector<uint8_t> grey(5 * 3, 200);
    png = EncodePng(5, 3, 1, grey);
    ASSERT_EQ(GfxCreateTextureFromFileInMemory(dev, png.data(), png.size(), 0, kGfxFmtUnknown, kGfxPoolManaged,
                                               &info, &t),
              kGfxOk);
    t->GetLevelDesc(0, &d);
    EXPECT_EQ(d.m_Format, kGfxFmtL8);
    EXPECT_EQ(t->GetLevelCount(), 4u);
    EXPECT_EQ(dev->CountCalls("GenerateMips"), 1);
    t->Release();

    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_EQ(GfxCreateTextureFromFileInMemory(dev, junk, sizeof(junk), 1, kGfxFmtUnknown, kGfxPoolManaged, nullptr, &t),
              kGfxErrInvalidData);
    EXPECT_EQ(t, nullptr);
}

TEST_F(Device, TgaExportDecodesToTheSamePixels) {
    GfxTexture* t = nullptr;
    ASSERT_EQ(dev->CreateTexture(2, 2, 1, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &t), kGfxOk);
    GfxLockedRect l;
    t->LockRect(0, &l, nullptr, 0);
    const uint32_t px[4] = {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu};
    for (int i = 0; i < 4; ++i) static_cast<uint32_t*>(l.m_Bits)[(i / 2) * (l.m_Pitch / 4) + i % 2] = px[i];
    t->UnlockRect(0);
    std::vector<uint8_t> tga;
    ASSERT_EQ(GfxSaveTextureToTgaInMemory(t, &tga), kGfxOk);
    int w = 0, h = 0, comp = 0;
    unsigned char* back = stbi_load_from_memory(tga.data(), int(tga.size()), &w, &h, &comp, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(comp, 4);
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
    for (int i = 0; i < 2; ++i) std::fill_n(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(l.m_Bits) + i * l.m_Pitch), 2, 0xFF646464u);
    staging->UnlockRect();
    GfxRect dst{1, 1, 3, 3};
    ASSERT_EQ(GfxLoadSurfaceFromSurface(level, &dst, staging, nullptr), kGfxOk);
    EXPECT_EQ(Texel(t, 2, 2), 0xFF646464u);
    EXPECT_EQ(Texel(t, 0, 0), 0xFF000000u);
    GfxRect bad{3, 3, 5, 5};
    EXPECT_NE(GfxLoadSurfaceFromSurface(level, &bad, staging, nullptr), kGfxOk);
    staging->Release();
    level->Release();
    t->Release();
}

}  // namespace

/*
 * Checks pixel transfer between PixelBuffer and device textures, image loading, alpha merging and
 * TGA export on a recording device. Most tests write known pixels, read them back through
 * CopyImageFromTexture and compare exact values, so format losses and clipping show up as changed
 * numbers. The error tests switch on a failure in the device, make the call and switch it off
 * again, because the setting lasts until it is cleared. Textures are reference counted, and the
 * tests release each one they receive.
 */
#include "engine/core/files/vector_file.h"
#include "engine/graphics/device_texture.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/test_support.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::LogCapture;
using VekTest::WindowedSettings;

RefPtr<VectorFile> FileWith(std::vector<u8> bytes) {
    RefPtr<VectorFile> f(new VectorFile);
    f->m_Data = std::move(bytes);
    return f;
}

// A grey PNG file, read from a position other than its start.
RefPtr<VectorFile> GreyPng(int w, int h, u8 value) {
    std::vector<u8> pixels(size_t(w) * h, value), out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int n) {
            auto* v = static_cast<std::vector<u8>*>(ctx);
            // Appends, so the result is complete even if the encoder delivers the file in several
            // pieces.
            v->insert(v->end(), static_cast<u8*>(data), static_cast<u8*>(data) + n);
        },
        &out, w, h, 1, pixels.data(), w);
    RefPtr<VectorFile> f = FileWith(std::move(out));
    f->Seek(0, 2);
    return f;
}

class DeviceTexture : public VekTest::RecordingGraphics {
protected:
    void SetUp() override {
        RecordingGraphics::SetUp();
        ASSERT_TRUE(Start(WindowedSettings(320, 240)));
    }
    // Asks the device directly so that a test can pick the format. The texture has one level and
    // the caller must release it.
    GfxTexture* Make(u32 w, u32 h, GfxFormat format) {
        GfxTexture* t = nullptr;
        EXPECT_EQ(GetState().m_Device->CreateTexture(w, h, 1, 0, format, kGfxPoolManaged, &t), kGfxOk);
        return t;
    }
};

TEST_F(DeviceTexture, A4R4G4B4KeepsTheHighNibbles) {
    GfxTexture* t = Make(4, 4, kGfxFmtA4R4G4B4);
    PixelBuffer in(1, 1);
    // Each channel keeps its upper four bits: 80, FF, 80, 40 become 8, F, 8, 4. Reading back fills
    // the lower bits with zero, so FF returns as F0 and not as FF.
    in.m_Pixels[0] = 0x80FF8040u;
    ASSERT_TRUE(DrawImageOnTexture(in, 2, t, 1));
    GfxLockedRect l;
    t->LockRect(0, &l, nullptr, kGfxLockReadOnly);
    // The image was drawn at x 2, y 1, so the pixel is the third 16-bit value of the second row.
    EXPECT_EQ(reinterpret_cast<const u16*>(static_cast<u8*>(l.m_Bits) + l.m_Pitch)[2], 0x8F84);
    t->UnlockRect(0);
    PixelBuffer out(1, 1);
    ASSERT_TRUE(CopyImageFromTexture(out, t, 2, 1, 1, 1));
    EXPECT_EQ(out.m_Pixels[0], 0x80F08040u);
    t->Release();
}

TEST_F(DeviceTexture, CopiesClipToTheBufferAndTheTexture) {
    GfxTexture* t = CreateTexture(64, 8);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(FillRectTexture(t, 64, 8, 0xFF112233u));
    PixelBuffer wide(80, 2);
    wide.Fill(0xAA000000u);
    // At x 40 only 24 of the 80 columns fit into the width of 64, and at y 7 only one of the two
    // rows fits.
    ASSERT_TRUE(DrawImageOnTexture(wide, 40, t, 7)) << "only the part inside the texture is written";
    PixelBuffer b(32, 8);
    // The request for 64 by 8 is cut to the 32 columns that remain. Buffer column 0 is texture
    // column 32, so column 7 is still the fill colour and column 8, texture column 40, is the
    // first one drawn over.
    ASSERT_TRUE(CopyImageFromTexture(b, t, 32, 0, 64, 8));
    EXPECT_EQ(b.m_Pixels[0], 0xFF112233u);
    EXPECT_EQ(b.m_Pixels[7 * 32 + 7], 0xFF112233u);
    EXPECT_EQ(b.m_Pixels[7 * 32 + 8], 0xAA000000u);
    EXPECT_EQ(b.m_Pixels[7 * 32 + 31], 0xAA000000u);
    u32 w = 0, h = 0;
    GetTextuteExtent(w, h, t);
    EXPECT_EQ(w, 64u);
    EXPECT_EQ(h, 8u);
    t->Release();
}

TEST_F(DeviceTexture, FormatsWithoutDirectAccessGoThroughASurface) {
    GfxTexture* x8 = Make(4, 4, kGfxFmtX8R8G8B8);
    LogCapture log;
    EXPECT_FALSE(FillRectTexture(x8, 4, 4, 0xFFFFFFFFu));
    EXPECT_TRUE(log.Contains("Unsupported texture format for FillRectTexture"));
    PixelBuffer in(2, 2);
    in.Fill(0x00123456u);
    ASSERT_TRUE(DrawImageOnTexture(in, 0, x8, 0));
    PixelBuffer out(2, 2);
    ASSERT_TRUE(CopyImageFromTexture(out, x8, 0, 0, 2, 2));
    // The format stores no alpha, so the 00 that was written reads back as FF.
    EXPECT_EQ(out.m_Pixels[3], 0xFF123456u);
    x8->Release();

    GfxTexture* l8 = Make(4, 4, kGfxFmtL8);
    // Equal red, green and blue survive the conversion to a single brightness value unchanged.
    in.Fill(0xFF505050u);
    ASSERT_TRUE(DrawImageOnTexture(in, 1, l8, 1));
    // Counted before the read-back, so this surface belongs to the drawing.
    EXPECT_EQ(Device()->CountCalls("CreateOffscreenPlainSurface 2 2 21"), 1);
    ASSERT_TRUE(CopyImageFromTexture(out, l8, 1, 1, 2, 2));
    EXPECT_EQ(out.m_Pixels[0], 0xFF505050u);
    l8->Release();
}

TEST_F(DeviceTexture, FailuresAreReported) {
    GfxTexture* t = CreateTexture(8, 8);
    Device()->Recording().m_FailLocks = true;
    LogCapture log;
    PixelBuffer b(2, 2);
    EXPECT_FALSE(DrawImageOnTexture(b, 0, t, 0));
    EXPECT_TRUE(log.Contains("DrawImageOnTexture -> Failed to lock texture..."));
    EXPECT_FALSE(CopyImageFromTexture(b, t, 0, 0, 2, 2));
    EXPECT_TRUE(log.Contains("CopyImageFromTexture -> Failed to lock texture..."));
    Device()->Recording().m_FailLocks = false;
    t->Release();

    EXPECT_EQ(LoadTexture(FileWith({}).Get(), 0, false, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("DX8::Texture -> Failed create... (empty file)"));
    EXPECT_EQ(LoadTexture(FileWith({1, 2, 3}).Get(), 0, false, nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("DX8::Texture -> Failed create... (D3DXCreateTextureFromFileInMemoryEx) "));
    u32 w = 7, h = 7;
    GetTextuteExtent(w, h, nullptr);
    // On failure the caller's values stay as they were.
    EXPECT_EQ(w, 7u);
    EXPECT_TRUE(log.Contains("GetTextuteExtent: Failed to get level desc..."));
    Device()->Recording().m_FailCreateTexture = true;
    EXPECT_EQ(CreateTexture(8, 8), nullptr);
    EXPECT_TRUE(log.Contains("DX8::Texture -> Can't create texture of size: 8 x 8"));
    Device()->Recording().m_FailCreateTexture = false;
}

TEST_F(DeviceTexture, AlphaImagesMergeIntoTheColourImage) {
    u32 w = 0, h = 0;
    // The temporary files live until the whole call has returned, so passing their raw pointers is
    // enough.
    GfxTexture* t = CreateAlphaMergedTexture(GreyPng(200, 100, 90).Get(), GreyPng(200, 100, 60).Get(), 0, &w, &h);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(w, 200u);
    EXPECT_EQ(h, 100u);
    PixelBuffer b(1, 1);
    ASSERT_TRUE(CopyImageFromTexture(b, t, 199, 99, 1, 1));
    // The grey 60 of the second image becomes the alpha, 0x3C, and the grey 90 of the first the
    // colour, 0x5A. The last pixel is read to show that the merge covers the whole 200 by 100
    // image.
    EXPECT_EQ(b.m_Pixels[0], 0x3C5A5A5Au);
    EXPECT_EQ(t->GetLevelCount(), 1u);
    t->Release();

    LogCapture log;
    t = CreateAlphaMergedTexture(GreyPng(256, 256, 90).Get(), GreyPng(128, 128, 60).Get(), 0, &w, &h);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Contains("DX8::CreateAlphaMergedTexture -> alpha and color tex of difefrent size..."));
    ASSERT_TRUE(CopyImageFromTexture(b, t, 0, 0, 1, 1));
    EXPECT_EQ(b.m_Pixels[0], 0xFF5A5A5Au) << "the colour texture comes back unchanged";
    t->Release();

    // An empty alpha file leaves the colour texture, reported.
    t = CreateAlphaMergedTexture(GreyPng(16, 16, 90).Get(), FileWith({}).Get(), -1, nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(log.Contains("DX8::Texture -> Failed to load alpha...(D3DXCreateTextureFromFileInMemoryEx)"));
    // A full chain for 16 by 16 has the sizes 16, 8, 4, 2 and 1.
    EXPECT_EQ(t->GetLevelCount(), 5u);
    t->Release();
}

TEST_F(DeviceTexture, TgaExport) {
    GfxTexture* t = CreateTexture(4, 2);
    FillRectTexture(t, 4, 2, 0x80FF0000u);
    RefPtr<VectorFile> f(new VectorFile);
    ASSERT_TRUE(SaveTextureToTGA(f.Get(), t));
    const std::vector<u8>& file = f->m_Data;
    int w = 0, h = 0, comp = 0;
    // Asking for four channels gives bytes in the order red, green, blue, alpha, so 0x80FF0000
    // must begin with FF and have 80 as its fourth byte.
    unsigned char* px = stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &comp, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(px[0], 0xFF);
    EXPECT_EQ(px[3], 0x80);
    stbi_image_free(px);
    t->Release();
}

}  // namespace

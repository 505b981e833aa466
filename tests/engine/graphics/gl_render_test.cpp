// Pictures drawn through the OpenGL device (Mesa's software rasteriser under
// the offscreen video driver), read back and compared pixel by pixel.

#include "compat/d3d/gfx_image.h"
#include "compat/d3d/gl/gl_device.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/graphics_state.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include <stb/stb_image_write.h>

namespace {

using namespace Vek;
using namespace Vek::Graphics;
using VekTest::ColorNear;

u32 Channel(u32 c, int shift) { return (c >> shift) & 255; }

u32 Pack(const f32 rgb[3]) {
    u32 out = 0xFF000000u;
    for (int i = 0; i < 3; ++i) out |= u32(std::lround(std::clamp(rgb[i], 0.0f, 255.0f))) << (16 - 8 * i);
    return out;
}

// Every picture is drawn twice: with clears and draws run at once, and
// with them held back until the present, as while presents are paced.
class GlRender : public VekTest::GlGraphics, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        m_VSync = GetParam() ? 1 : 0;
        GlGraphics::SetUp();
        if (!GetParam()) return;
        // The pacer finds the offscreen driver presenting too fast within a
        // few dozen presents; then drawing is held back.
        for (int i = 0; i < 2 * GfxPresentPacer::kProbePresents && !Device()->HoldingBack(); ++i) {
            ASSERT_TRUE(BeginRendering());
            ASSERT_TRUE(EndRendering());
        }
        ASSERT_TRUE(Device()->HoldingBack());
    }
    static GfxGlDevice* Device() { return static_cast<GfxGlDevice*>(GetState().m_Device); }
    // Clears the part r of the target to the colour, then draws to the
    // screen again.
    void ClearPart(RenderTarget* rt, const ScreenRect& r, u32 colour) {
        rt->m_Viewport = r;
        ASSERT_TRUE(SetRenderTarget(rt));
        SetScreenProjection(ScreenRect{0, 0, r.m_Right - r.m_Left, r.m_Bottom - r.m_Top}, 0.5f);
        Clear(false, 1, colour);
        SetRenderTarget(nullptr);
        SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    }

    // A rectangle from the top left corner sampling a texture.
    struct Sampling {
        u32 m_Address, m_Filter;
        f32 m_U0, m_V0, m_U1, m_V1;
        u32 m_AddressV = 0;  // 0: as m_Address
        f32 m_Size = 64;     // each way, in pixels
    };
    std::vector<u32> Sampled(GfxTexture* t, const Sampling& s) {
        GfxDevice* d = GetState().m_Device;
        BeginFrame(0xFF203040u);
        d->SetSamplerState(0, kGfxSampAddressU, s.m_Address);
        d->SetSamplerState(0, kGfxSampAddressV, s.m_AddressV ? s.m_AddressV : s.m_Address);
        for (GfxSamplerState state : {kGfxSampMinFilter, kGfxSampMagFilter}) d->SetSamplerState(0, state, s.m_Filter);
        SetTexture(t);
        DrawRect(0, 0, s.m_Size, s.m_Size, 0, 0xFFFFFFFFu, s.m_U0, s.m_V0, s.m_U1, s.m_V1);
        std::vector<u32> px = ReadPixels();
        SetTexture(nullptr);
        EXPECT_TRUE(EndRendering());
        return px;
    }
    // 64 x 64 texels holding a picture of width x height at the top left,
    // zero past it (as images rounded up to powers of two are).
    static std::vector<u32> Picture(u32 width, u32 height) {
        std::vector<u32> texels(64 * 64, 0);
        for (u32 y = 0; y < height; ++y)
            for (u32 x = 0; x < width; ++x)
                texels[y * 64 + x] =
                    ((x * 53 + y * 11) & 255) << 24 | (x * 4) << 16 | (y * 9) << 8 | ((x ^ y) * 5 & 255);
        return texels;
    }
    // The 64 x 64 texels in a texture of two levels, which keeps its full size
    // (sampled without mipmaps, it shows the truth a fitted one must match).
    static GfxTexture* FullSize(const std::vector<u32>& texels) {
        GfxTexture* full = nullptr;
        EXPECT_EQ(GetState().m_Device->CreateTexture(64, 64, 2, 0, kGfxFmtA8R8G8B8, kGfxPoolManaged, &full), kGfxOk);
        GfxLockedRect locked;
        EXPECT_EQ(full->LockRect(0, &locked, nullptr, 0), kGfxOk);
        for (u32 y = 0; y < 64; ++y)
            std::memcpy(static_cast<u8*>(locked.m_Bits) + y * u32(locked.m_Pitch), &texels[y * 64], 64 * 4);
        full->UnlockRect(0);
        return full;
    }
    static int Differ(const std::vector<u32>& a, const std::vector<u32>& b) {
        int differ = 0;
        for (size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
        return differ;
    }
};

INSTANTIATE_TEST_SUITE_P(Drawing, GlRender, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "HeldBack" : "AtOnce"; });

// Only while drawing is held back.
class GlHeldBack : public GlRender {};
INSTANTIATE_TEST_SUITE_P(Drawing, GlHeldBack, ::testing::Values(true),
                         [](const ::testing::TestParamInfo<bool>&) { return "HeldBack"; });

// A frame that repeats the one shown before reaches GL not at all; one that
// differs is drawn whole.
TEST_P(GlHeldBack, ARepeatedFrameRunsNoDraws) {
    auto frame = [&](u32 colour) {
        BeginFrame(0xFF000000u);
        DrawRect(4, 4, 20, 20, 0, colour);
        return EndRendering();
    };
    ASSERT_TRUE(frame(0xFFFF0000u));
    // A frame is shown again after a while whatever it holds: one of a few
    // repeats comes in time on a busy machine.
    bool leftOut = false;
    for (int i = 0; i < 5 && !leftOut; ++i) {
        const uint64_t before = Device()->DrawsRun();
        ASSERT_TRUE(frame(0xFFFF0000u));
        leftOut = Device()->DrawsRun() == before;
    }
    EXPECT_TRUE(leftOut);
    EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
    const uint64_t before = Device()->DrawsRun();
    ASSERT_TRUE(frame(0xFF00FF00u));
    EXPECT_GT(Device()->DrawsRun(), before);
    EXPECT_EQ(Pixel(10, 10), 0xFF00FF00u);
    EXPECT_EQ(Pixel(30, 30), 0xFF000000u);
}

// The back buffer is drawn in the window until a depth surface comes with
// it; then its picture moves into its own texture and drawing goes on there.
// New display settings while a frame is open, as when the application's
// layers change them before it presents that frame: the frame is given up
// without a warning, and the next one is presented.
TEST_P(GlRender, NewDisplaySettingsGiveTheOpenFrameUpQuietly) {
    InitSettings covering = VekTest::WindowedSettings(m_Width, m_Height);
    covering.m_DisplayMode = kDisplayBorderless;
    for (InitSettings next : {VekTest::WindowedSettings(96, 48), covering, VekTest::WindowedSettings(m_Width, m_Height)}) {
        next.m_VSync = u8(m_VSync);
        BeginFrame(0xFFFF0000u);
        DrawRect(0, 0, 8, 8, 0, 0xFFFFFFFFu);
        VekTest::LogCapture log;
        ASSERT_TRUE(DX8Graphics::ReInit(next));
        Root::Get()->m_Settings = next;
        EXPECT_FALSE(EndRendering()) << "the frame drawn for the settings before";
        ASSERT_TRUE(BeginRendering());
        EXPECT_TRUE(EndRendering()) << next.m_WindowWidth;
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(" W. "), std::string::npos) << line;
    }
}

TEST_P(GlRender, ADepthSurfaceTakesTheBackBufferOutOfTheWindowWithItsPicture) {
    GfxDevice* device = GetState().m_Device;
    GfxSurface* depth = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(u32(m_Width), u32(m_Height), kGfxFmtD16, &depth), kGfxOk);
    BeginFrame(0xFF000000u);
    DrawRect(0, 0, 8, 8, 0, 0xFFFF0000u);
    FlushBatch();
    ASSERT_EQ(device->SetDepthStencilSurface(depth), kGfxOk);
    device->Clear(kGfxClearZBuffer, 0, 1.0f);
    DrawRect(8, 0, 16, 8, 0, 0xFF00FF00u);
    FlushBatch();
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    EXPECT_EQ(Pixel(10, 2), 0xFF00FF00u);
    EXPECT_EQ(Pixel(2, 40), 0xFF000000u);
    device->SetDepthStencilSurface(nullptr);
    EXPECT_TRUE(EndRendering());
    // Presented from the texture now, the next frames keep their orientation.
    BeginFrame(0xFF000000u);
    DrawRect(0, 50, 4, 54, 0, 0xFF0000FFu);
    FlushBatch();
    EXPECT_EQ(Pixel(1, 51), 0xFF0000FFu);
    EXPECT_EQ(Pixel(1, 10), 0xFF000000u);
    EXPECT_TRUE(EndRendering());
    depth->Release();
}

// Blending by alpha is left out where the draw is opaque, judged by what the
// texture holds when it is drawn: a texture that turns translucent blends.
TEST_P(GlRender, ATextureThatTurnsTranslucentBlendsAgain) {
    GfxTexture* t = MakeTexture(1, 1, {0xFFFF0000u});
    // A discarding lock writes a piece of its own once the texture was drawn.
    const u32 discard = kGfxLockDiscard;
    const std::pair<u32, u32> writes[] = {{0xFFFF0000u, 0},       {0x00FF0000u, 0}, {0x80FF0000u, 0},
                                          {0xFFFF0000u, 0},       {0x00FF0000u, discard},
                                          {0xFFFF0000u, 0},       {0x80FF0000u, discard}};
    for (const auto& [texel, flags] : writes) {
        GfxLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, flags), kGfxOk);
        *static_cast<u32*>(locked.m_Bits) = texel;
        t->UnlockRect(0);
        BeginFrame(0xFF0000FFu);
        SetTexture(t);
        DrawRect(0, 0, 8, 8, 0, 0xFFFFFFFFu);
        SetTexture(nullptr);
        FlushBatch();
        const u32 a = texel >> 24;
        EXPECT_TRUE(ColorNear(Pixel(2, 2), 0xFF000000u | (a << 16) | (255 - a), 1)) << std::hex << texel << " " << flags;
        EXPECT_TRUE(EndRendering());
    }
    t->Release();
}

// A frame without a clear can be left out as a repeat when it reads only
// pixels it gave values of its own first, by opaque rectangles.
TEST_P(GlHeldBack, AFrameThatReadsOnlyItsOwnPixelsIsLeftOutWhenRepeated) {
    GfxTexture* opaque = MakeTexture(2, 2, {0xFF102030u, 0xFF405060u, 0xFF708090u, 0xFFA0B0C0u});
    GfxTexture* holed = MakeTexture(2, 2, {0xFF102030u, 0x00405060u, 0xFF708090u, 0xFFA0B0C0u});
    // Render targets start black and transparent; one without an alpha
    // channel samples an alpha of one.
    GfxTexture *rgbTarget = nullptr, *argbTarget = nullptr;
    ASSERT_EQ(Device()->CreateTexture(2, 2, 1, kGfxUsageRenderTarget, kGfxFmtX8R8G8B8, kGfxPoolDefault, &rgbTarget),
              kGfxOk);
    ASSERT_EQ(Device()->CreateTexture(2, 2, 1, kGfxUsageRenderTarget, kGfxFmtA8R8G8B8, kGfxPoolDefault, &argbTarget),
              kGfxOk);
    const f32 w = f32(m_Width), h = f32(m_Height);
    struct Case {
        const char* m_Name;
        GfxTexture* m_Texture;
        u32 m_Colour;
        f32 m_Right, m_Bottom;
        // The bottom of a translucent rectangle over the whole width after it.
        f32 m_ReadBottom;
        bool m_LeftOut;
    } cases[] = {
        {"opaque, the whole back buffer", opaque, 0xFFFFFFFFu, w, h, h, true},
        {"no texture, opaque colour", nullptr, 0xFF336699u, w, h, h, true},
        {"translucent colour", opaque, 0xFEFFFFFFu, w, h, h - 10, false},
        {"a texel with alpha 0", holed, 0xFFFFFFFFu, w, h, h - 10, false},
        {"a column short, read across it", opaque, 0xFFFFFFFFu, w - 1, h, h - 10, false},
        {"a row short, read across it", opaque, 0xFFFFFFFFu, w, h - 1, h, false},
        {"eight rows short, read above them", opaque, 0xFFFFFFFFu, w, h - 8, h - 10, true},
        {"a render target without alpha", rgbTarget, 0xFFFFFFFFu, w, h, h - 10, true},
        {"a render target with alpha", argbTarget, 0xFFFFFFFFu, w, h, h - 10, false},
    };
    for (const Case& c : cases) {
        auto frame = [&] {
            if (!BeginRendering()) return false;
            SetRenderMode(kRenderMode2D);
            SetBlendMode(1);
            SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
            ResetTransform();
            SetTexture(c.m_Texture);
            DrawRect(0, 0, c.m_Right, c.m_Bottom, 0, c.m_Colour);
            SetTexture(nullptr);
            FlushBatch();
            DrawRect(0, 0, w, c.m_ReadBottom, 0, 0x80FF0000u);
            return EndRendering();
        };
        ASSERT_TRUE(frame()) << c.m_Name;
        ASSERT_TRUE(frame()) << c.m_Name;
        bool leftOut = false;
        for (int i = 0; i < 5 && !leftOut; ++i) {
            const uint64_t before = Device()->DrawsRun();
            ASSERT_TRUE(frame()) << c.m_Name;
            leftOut = Device()->DrawsRun() == before;
        }
        EXPECT_EQ(leftOut, c.m_LeftOut) << c.m_Name;
    }
    opaque->Release();
    holed->Release();
    rgbTarget->Release();
    argbTarget->Release();
}

// The application changes textures after a frame's draws and before its
// present: the frame keeps its picture, and a repeat is still left out.
TEST_P(GlHeldBack, ATextureChangedBeforeThePresentLeavesTheRepeatOut) {
    GfxTexture* t = MakeTexture(1, 1, {0xFFFF0000u});
    auto draw = [&] {
        BeginFrame(0xFF000000u);
        SetTexture(t);
        DrawRect(0, 0, 8, 8, 0, 0xFFFFFFFFu);
        SetTexture(nullptr);
        FlushBatch();
    };
    auto change = [&](u32 texel) {
        GfxLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), kGfxOk);
        *static_cast<u32*>(locked.m_Bits) = texel;
        t->UnlockRect(0);
    };
    // A frame shown in red, then its repeat, after which the texture turns
    // green before the repeat's present.
    bool leftOut = false;
    for (int i = 0; i < 5 && !leftOut; ++i) {
        change(0xFFFF0000u);
        draw();
        ASSERT_TRUE(EndRendering());
        const uint64_t before = Device()->DrawsRun();
        draw();
        change(0xFF00FF00u);
        ASSERT_TRUE(EndRendering());
        leftOut = Device()->DrawsRun() == before;
    }
    EXPECT_TRUE(leftOut);
    EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u);
    // The next frame shows the new picture.
    change(0xFF0000FFu);
    draw();
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

// A draw shows the texture as it was when it was drawn, though the texture
// changes before the frame ends.
TEST_P(GlRender, ATextureChangedAfterADrawKeepsThatDrawsPicture) {
    struct Case {
        bool m_DrawnBefore;
        u32 m_Flags;
    };
    // Fresh, or drawn before (its level 0 on the device only) and changed by
    // a plain or by a discarding lock.
    for (const Case& c : {Case{false, 0u}, Case{true, 0u}, Case{true, u32(kGfxLockDiscard)}}) {
        GfxTexture* t = MakeTexture(1, 1, {0xFFFF0000u});
        if (c.m_DrawnBefore) {
            BeginFrame(0xFF000000u);
            SetTexture(t);
            DrawRect(0, 0, 8, 8, 0, 0xFFFFFFFFu);
            SetTexture(nullptr);
            EXPECT_TRUE(EndRendering());
        }
        BeginFrame(0xFF000000u);
        SetTexture(t);
        DrawRect(0, 0, 8, 8, 0, 0xFFFFFFFFu);
        FlushBatch();
        GfxLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, c.m_Flags), kGfxOk);
        *static_cast<u32*>(locked.m_Bits) = 0xFF0000FFu;
        t->UnlockRect(0);
        DrawRect(8, 0, 16, 8, 0, 0xFFFFFFFFu);
        SetTexture(nullptr);
        FlushBatch();
        EXPECT_EQ(Pixel(2, 2), 0xFFFF0000u) << c.m_DrawnBefore << " " << c.m_Flags;
        EXPECT_EQ(Pixel(10, 2), 0xFF0000FFu) << c.m_DrawnBefore << " " << c.m_Flags;
        EXPECT_TRUE(EndRendering());
        t->Release();
    }
}

TEST_P(GlRender, TexturedQuadLandsTexelExact) {
    std::vector<u32> texels(16);
    for (u32 i = 0; i < 16; ++i) texels[i] = 0xFF000000u | (i * 16) << 16 | (255 - i * 16) << 8 | (i * 7);
    GfxTexture* t = MakeTexture(4, 4, texels);
    BeginFrame(0xFF000000u);
    SetTexture(t);
    DrawRect(10, 20, 14, 24, 0, 0xFFFFFFFFu);
    std::vector<u32> px = ReadPixels();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(px[size_t(20 + y) * 64 + 10 + x], texels[size_t(y) * 4 + x]) << x << "," << y;
    EXPECT_EQ(px[size_t(20) * 64 + 9], 0xFF000000u);
    EXPECT_EQ(px[size_t(20) * 64 + 14], 0xFF000000u);
    EXPECT_EQ(px[size_t(19) * 64 + 10], 0xFF000000u);
    EXPECT_EQ(px[size_t(24) * 64 + 10], 0xFF000000u);
    SetTexture(nullptr);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

// In the back buffer and in a render target.
TEST_P(GlRender, BlendModesGiveTheirPixels) {
    const u32 dest = 0xFF804020u, src = 0x80FF8040u;
    const f32 a = 128.0f / 255;
    RenderTarget* target = RenderTarget::Create(64, 64, false, true);
    ASSERT_TRUE(target->m_Valid);
    for (RenderTarget* into : {static_cast<RenderTarget*>(nullptr), target})
        for (u32 mode = 1; mode <= 7; ++mode) {
            BeginFrame(dest);
            if (into) {
                EXPECT_TRUE(SetRenderTarget(into));
                SetScreenProjection(ScreenRect{0, 0, 64, 64}, 0.5f);
                Clear(false, 1, dest);
            }
            SetBlendMode(mode);
            DrawRect(0, 0, 8, 8, 0, src);
            f32 want[3];
            for (int i = 0; i < 3; ++i) {
                f32 s = f32(Channel(src, 16 - 8 * i)), d = f32(Channel(dest, 16 - 8 * i));
                switch (mode) {
                    case 1: want[i] = s * a + d * (1 - a); break;
                    case 2: want[i] = s * a + d; break;
                    case 3: want[i] = s + d; break;
                    case 4: want[i] = s * d / 255; break;
                    case 5: want[i] = d - s * a; break;
                    // The minimum and the maximum weigh the source by its alpha too.
                    case 6: want[i] = std::max(s * a, d); break;
                    default: want[i] = std::min(s * a, d); break;
                }
            }
            const std::vector<u32> px = ReadPixels(into ? into->m_ColorSurface : nullptr);
            const char* where = into ? " in a target" : "";
            // The colour alone: a target keeps the alpha the blend gives.
            EXPECT_TRUE(ColorNear(px[4 * 64 + 4] | 0xFF000000u, Pack(want), 2)) << "mode " << mode << where;
            EXPECT_EQ(px[12 * 64 + 12], dest) << "mode " << mode << where;
            SetBlendMode(1);
            if (into) {
                SetRenderTarget(nullptr);
                SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
            }
            EXPECT_TRUE(EndRendering());
        }
    DestroyRenderTarget(target);
}

// The scene light multiplies each draw as it is drawn: the picture is the
// one that the light plus the ambient colour (or none, as when the light map
// holds it) multiplied over the unlit picture gives, for every blend mode (a
// multiplying one is left unlit, as what it multiplies is lit already).
// Drawing into another target is unlit.
TEST_P(GlRender, TheSceneLightGivesThePictureOfTheLightLaidOver) {
    GfxTexture* light = MakeTexture(2, 2, {0xFF000000u, 0xFF804020u, 0xFFFFFFFFu, 0xFF2040C0u});
    const u32 ambient = 0xFF202020u, base = 0xFF604020u, src = 0x80406080u;
    const ClipRect area{8, 8, 40, 44};
    // In the back buffer and in a target of its size (stored top row first).
    RenderTarget* target = RenderTarget::Create(64, 64, false, true);
    ASSERT_TRUE(target->m_Valid);
    auto scene = [&](RenderTarget* into, u32 mode, bool lit, u32 sceneAmbient) {
        BeginFrame(0xFF000000u);
        if (into) {
            EXPECT_TRUE(SetRenderTarget(into));
            SetScreenProjection(ScreenRect{0, 0, 64, 64}, 0.5f);
            Clear(false, 1, 0xFF000000u);
        }
        if (lit) SetSceneLight(light, area, 1, 1, sceneAmbient);
        DrawRect(0, 0, 48, 48, 0, base);
        SetBlendMode(mode);
        DrawRect(4, 4, 44, 44, 0, src);
        SetBlendMode(1);
        ClearSceneLight();
        if (!lit) {
            // The light is clamped at its edges.
            GfxDevice* d = GetState().m_Device;
            for (GfxSamplerState state : {kGfxSampAddressU, kGfxSampAddressV})
                d->SetSamplerState(0, state, kGfxAddressClamp);
            SetTexture(light);
            SetBlendMode(4);
            SetTextureConstantColor(sceneAmbient);
            SetTextureCombineMode(2);
            DrawRect(area.m_Left, area.m_Top, area.m_Right, area.m_Bottom, 0, 0xFFFFFFFFu, 0, 0, 1, 1);
            SetTextureCombineMode(1);
            SetBlendMode(1);
            SetTexture(nullptr);
            for (GfxSamplerState state : {kGfxSampAddressU, kGfxSampAddressV})
                d->SetSamplerState(0, state, kGfxAddressWrap);
        }
        std::vector<u32> px = ReadPixels(into ? into->m_ColorSurface : nullptr);
        if (into) {
            SetRenderTarget(nullptr);
            SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
        }
        EXPECT_TRUE(EndRendering());
        return px;
    };
    for (const u32 a : {ambient, 0xFF000000u}) {
        for (RenderTarget* into : {static_cast<RenderTarget*>(nullptr), target})
            for (u32 mode = 1; mode <= 7; ++mode) {
                const std::vector<u32> laid = scene(into, mode, false, a), lit = scene(into, mode, true, a);
                int wrong = 0;
                for (int y = int(area.m_Top); y < int(area.m_Bottom); ++y)
                    for (int x = int(area.m_Left); x < int(area.m_Right); ++x)
                        wrong += !ColorNear(lit[size_t(y) * 64 + size_t(x)], laid[size_t(y) * 64 + size_t(x)], 2);
                EXPECT_EQ(wrong, 0) << "mode " << mode << (into ? " in a target" : "") << ", ambient " << std::hex << a;
            }
    }
    DestroyRenderTarget(target);

    RenderTarget* rt = RenderTarget::Create(16, 16, false, true);
    ASSERT_TRUE(rt->m_Valid);
    BeginFrame(0xFF000000u);
    SetSceneLight(light, area, 1, 1, ambient);
    ASSERT_TRUE(SetRenderTarget(rt));
    EXPECT_FALSE(IsSceneLit());
    SetScreenProjection(ScreenRect{0, 0, 16, 16}, 0.5f);
    DrawRect(0, 0, 16, 16, 0, 0xFFFFFFFFu);
    EXPECT_EQ(ReadPixels(rt->m_ColorSurface)[5 * 16 + 5], 0xFFFFFFFFu);
    SetRenderTarget(nullptr);
    SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    EXPECT_TRUE(IsSceneLit());
    DrawRect(0, 0, 48, 48, 0, 0xFFFFFFFFu);
    EXPECT_LT(Channel(Pixel(12, 12), 8), 0x80u) << "lit again";
    ClearSceneLight();
    DrawRect(0, 0, 48, 48, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(12, 12), 0xFFFFFFFFu);
    EXPECT_TRUE(EndRendering());
    DestroyRenderTarget(rt);
    light->Release();
}

TEST_P(GlRender, CombineModesTintTheTexture) {
    GfxTexture* t = MakeTexture(1, 1, {0xFF804000u});
    const u32 diffuse = 0xFF80FFFFu;
    struct Case {
        u32 m_Mode;
        u32 m_Constant;
        u32 m_Expected;
    };
    // 1: texture x diffuse; 2: + constant (an additive tint); 3: x constant.
    const Case cases[] = {{1, 0xFF404080u, 0xFF404000u}, {2, 0xFF404080u, 0xFF808080u}, {3, 0xFF80FF80u, 0xFF204000u}};
    for (const Case& c : cases) {
        BeginFrame();
        SetTexture(t);
        SetTextureCombineMode(c.m_Mode);
        SetTextureConstantColor(c.m_Constant);
        DrawRect(0, 0, 8, 8, 0, diffuse);
        EXPECT_TRUE(ColorNear(Pixel(3, 3), c.m_Expected, 2)) << "mode " << c.m_Mode;
        SetTextureCombineMode(1);
        SetTexture(nullptr);
        // Without a texture only the diffuse colour is drawn.
        DrawRect(0, 0, 8, 8, 0, 0xFF336699u);
        EXPECT_EQ(Pixel(3, 3), 0xFF336699u);
        EXPECT_TRUE(EndRendering());
    }
    t->Release();
}

// Every stage setup draws through a program of its own: setups drawn one
// after the other in a frame each give their own pixels.
TEST_P(GlRender, StageSetupsEachGiveTheirPixels) {
    GfxTexture* t = MakeTexture(1, 1, {0xFF804000u});
    GfxDevice* d = GetState().m_Device;
    struct Case {
        const char* m_Name;
        u32 m_Op, m_Arg0, m_Arg1, m_Arg2;
        u32 m_Op1, m_Arg1Of1;  // stage 1: op with (current, arg)
        u32 m_AlphaOp, m_AlphaArg1;
        bool m_Texture;
        u32 m_Diffuse, m_Expected;
    };
    const u32 dis = kGfxTopDisable, tex = kGfxTaTexture, dif = kGfxTaDiffuse, cur = kGfxTaCurrent,
              con = kGfxTaConstant;
    const Case cases[] = {
        {"select texture", kGfxTopSelectArg1, cur, tex, cur, dis, 0, kGfxTopSelectArg1, tex, true, 0xFF2040C0u,
         0xFF804000u},
        {"select diffuse", kGfxTopSelectArg2, cur, tex, dif, dis, 0, kGfxTopSelectArg1, tex, true, 0xFF2040C0u,
         0xFF2040C0u},
        {"add", kGfxTopAdd, cur, tex, dif, dis, 0, kGfxTopSelectArg1, tex, true, 0xFF2040C0u, 0xFFA080C0u},
        {"multiply-add", kGfxTopMultiplyAdd, con, tex, dif, dis, 0, kGfxTopSelectArg1, tex, true, 0xFF2040C0u,
         0xFF202010u},
        {"second stage adds", kGfxTopSelectArg1, cur, tex, cur, kGfxTopAdd, con, kGfxTopSelectArg1, tex, true,
         0xFF2040C0u, 0xFF905010u},
        {"no texture reads white", kGfxTopSelectArg1, cur, tex, cur, dis, 0, kGfxTopSelectArg1, tex, false,
         0xFF2040C0u, 0xFFFFFFFFu},
        {"diffuse alpha fails the test", kGfxTopSelectArg1, cur, tex, cur, dis, 0, kGfxTopSelectArg1, dif, true,
         0x042040C0u, 0xFF000000u},
        {"texture alpha passes it", kGfxTopSelectArg1, cur, tex, cur, dis, 0, kGfxTopSelectArg1, tex, true,
         0x042040C0u, 0xFF804000u},
    };
    BeginFrame();
    SetAlphaTest(true, 5);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SetTexture(c.m_Texture ? t : nullptr);
        d->SetTextureStageState(0, kGfxTssColorOp, c.m_Op);
        d->SetTextureStageState(0, kGfxTssColorArg0, c.m_Arg0);
        d->SetTextureStageState(0, kGfxTssColorArg1, c.m_Arg1);
        d->SetTextureStageState(0, kGfxTssColorArg2, c.m_Arg2);
        d->SetTextureStageState(0, kGfxTssAlphaOp, c.m_AlphaOp);
        d->SetTextureStageState(0, kGfxTssAlphaArg1, c.m_AlphaArg1);
        d->SetTextureStageState(1, kGfxTssColorOp, c.m_Op1);
        d->SetTextureStageState(1, kGfxTssColorArg1, cur);
        d->SetTextureStageState(1, kGfxTssColorArg2, c.m_Arg1Of1);
        d->SetTextureStageState(1, kGfxTssAlphaOp, dis);
        d->SetTextureStageState(0, kGfxTssConstant, 0xFF101010u);
        d->SetTextureStageState(1, kGfxTssConstant, 0xFF101010u);
        DrawRect(f32(8 * i), 0, f32(8 * i + 8), 8, 0, c.m_Diffuse);
        FlushBatch(false);
    }
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(ColorNear(Pixel(int(8 * i) + 3, 3), cases[i].m_Expected, 1)) << cases[i].m_Name;
    SetAlphaTest(false, 5);
    SetTexture(nullptr);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

// Only add and multiply-add can take a stage's colour past 1: they clamp
// what they give before the next stage reads it, colour and alpha alike.
// Stages of other ops give their products as they are.
TEST_P(GlRender, AStageThatSumsClampsWhatTheNextStageReads) {
    const u32 texel = 0xC0804020u, diffuse = 0xFFA06040u;
    GfxTexture* t = MakeTexture(1, 1, {texel});
    GfxDevice* d = GetState().m_Device;
    const u32 tex = kGfxTaTexture, dif = kGfxTaDiffuse, cur = kGfxTaCurrent, con = kGfxTaConstant;
    const GfxStageState colour[4] = {kGfxTssColorOp, kGfxTssColorArg0, kGfxTssColorArg1, kGfxTssColorArg2};
    const GfxStageState alpha[4] = {kGfxTssAlphaOp, kGfxTssAlphaArg0, kGfxTssAlphaArg1, kGfxTssAlphaArg2};
    struct Case {
        const char* m_Name;
        u32 m_Colour[4], m_Alpha[4];  // op, arguments 0, 1 and 2
        u32 m_FirstStage;             // what the first stage gives, clamped
    };
    const Case cases[] = {
        {"add", {kGfxTopAdd, cur, tex, dif}, {kGfxTopSelectArg1, cur, tex, cur}, 0xC0FFA060u},
        {"multiply-add", {kGfxTopMultiplyAdd, con, tex, dif}, {kGfxTopSelectArg1, cur, tex, cur}, 0xC0FFD8C8u},
        {"alpha add", {kGfxTopSelectArg1, cur, tex, cur}, {kGfxTopAdd, cur, tex, dif}, 0xFF804020u},
        {"modulate", {kGfxTopModulate, cur, tex, dif}, {kGfxTopModulate, cur, tex, dif}, 0xC0501808u},
        {"select", {kGfxTopSelectArg2, cur, tex, dif}, {kGfxTopSelectArg2, cur, tex, dif}, diffuse},
    };
    // The first stage's constant takes multiply-add past 1; the second
    // stage halves colour and alpha.
    const u32 halve[4] = {kGfxTopModulate, cur, cur, con};
    BeginFrame();
    SetTexture(t);
    d->SetTextureStageState(0, kGfxTssConstant, 0xFFC0C0C0u);
    d->SetTextureStageState(1, kGfxTssConstant, 0x80808080u);
    for (int k = 0; k < 4; ++k) {
        d->SetTextureStageState(1, colour[k], halve[k]);
        d->SetTextureStageState(1, alpha[k], halve[k]);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        for (int k = 0; k < 4; ++k) {
            d->SetTextureStageState(0, colour[k], cases[i].m_Colour[k]);
            d->SetTextureStageState(0, alpha[k], cases[i].m_Alpha[k]);
        }
        DrawRect(f32(8 * i), 0, f32(8 * i + 8), 8, 0, diffuse);
        FlushBatch(false);
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Halved, then blended by its alpha over black.
        const u32 first = cases[i].m_FirstStage;
        const f32 half = 128.0f / 255, a = f32(first >> 24) / 255 * half;
        f32 want[3];
        for (int ch = 0; ch < 3; ++ch) want[ch] = f32(Channel(first, 16 - 8 * ch)) * half * a;
        EXPECT_TRUE(ColorNear(Pixel(int(8 * i) + 3, 3), Pack(want), 2)) << cases[i].m_Name;
    }
    SetTexture(nullptr);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

// Stage setups that differ only in arguments their ops never read, or in
// the first stage reading the current colour instead of the diffuse one
// (the same colour there), draw alike through one program.
TEST_P(GlRender, SetupsThatReadTheSameInputsShareOneProgram) {
    GfxTexture* t = MakeTexture(1, 1, {0xFF804000u});
    GfxDevice* d = GetState().m_Device;
    const u32 tex = kGfxTaTexture, dif = kGfxTaDiffuse, cur = kGfxTaCurrent, con = kGfxTaConstant;
    struct Setup {
        u32 m_Op, m_Arg0, m_Arg1, m_Arg2, m_AlphaArg2;
    };
    struct Group {
        const char* m_Name;
        std::vector<Setup> m_Setups;
        u32 m_Expected;
    };
    const Group groups[] = {
        {"modulate by the diffuse or the current colour",
         {{kGfxTopModulate, cur, tex, dif, dif}, {kGfxTopModulate, cur, tex, cur, cur}, {kGfxTopModulate, con, tex, cur, dif}},
         0xFF101000u},
        {"select with any unread argument",
         {{kGfxTopSelectArg1, cur, tex, dif, dif}, {kGfxTopSelectArg1, con, tex, con, cur}, {kGfxTopSelectArg1, tex, tex, tex, dif}},
         0xFF804000u},
        {"add with any first argument", {{kGfxTopAdd, con, dif, tex, dif}, {kGfxTopAdd, tex, cur, tex, cur}}, 0xFFA080C0u},
    };
    BeginFrame();
    SetTexture(t);
    int x = 0;
    for (const Group& g : groups) {
        size_t programs = 0;
        for (size_t i = 0; i < g.m_Setups.size(); ++i, x += 8) {
            const Setup& s = g.m_Setups[i];
            d->SetTextureStageState(0, kGfxTssColorOp, s.m_Op);
            d->SetTextureStageState(0, kGfxTssColorArg0, s.m_Arg0);
            d->SetTextureStageState(0, kGfxTssColorArg1, s.m_Arg1);
            d->SetTextureStageState(0, kGfxTssColorArg2, s.m_Arg2);
            d->SetTextureStageState(0, kGfxTssAlphaOp, kGfxTopModulate);
            d->SetTextureStageState(0, kGfxTssAlphaArg1, tex);
            d->SetTextureStageState(0, kGfxTssAlphaArg2, s.m_AlphaArg2);
            d->SetTextureStageState(1, kGfxTssColorOp, kGfxTopDisable);
            DrawRect(f32(x), 0, f32(x + 8), 8, 0, 0xFF2040C0u);
            FlushBatch(false);
            // Reading the pixel runs the draw, also when drawing is held back.
            EXPECT_TRUE(ColorNear(Pixel(x + 3, 3), g.m_Expected, 1)) << g.m_Name << ", setup " << i;
            if (i == 0) programs = Device()->Programs().Count();
            EXPECT_EQ(Device()->Programs().Count(), programs) << g.m_Name << ", setup " << i;
        }
    }
    SetTexture(nullptr);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

TEST_P(GlRender, AlphaTestAndClipRectangleDropPixels) {
    BeginFrame();
    SetAlphaTest(true, 5);
    SetBlendMode(3);
    DrawRect(0, 0, 4, 4, 0, 0x04FFFFFFu);
    DrawRect(4, 0, 8, 4, 0, 0x05FFFFFFu);
    EXPECT_EQ(Pixel(1, 1), 0xFF000000u);
    EXPECT_EQ(Pixel(5, 1), 0xFFFFFFFFu);
    SetAlphaTest(false, 5);
    SetBlendMode(1);

    ClipRect r{10, 10, 20, 30};
    SetClipRect(&r);
    FillScreen(false, 0, 0xFF00FF00u);
    SetClipRect(nullptr);
    EXPECT_EQ(Pixel(15, 25), 0xFF00FF00u);
    EXPECT_EQ(Pixel(9, 25), 0xFF000000u);
    EXPECT_EQ(Pixel(20, 25), 0xFF000000u);
    EXPECT_EQ(Pixel(15, 30), 0xFF000000u);
    EXPECT_TRUE(EndRendering());
}

TEST_P(GlRender, RenderTargetRoundTripKeepsItsOrientation) {
    RenderTarget* rt = RenderTarget::Create(32, 16, false, true);
    ASSERT_TRUE(rt->m_Valid);
    BeginFrame();
    ASSERT_TRUE(SetRenderTarget(rt));
    SetScreenProjection(ScreenRect{0, 0, 32, 16}, 0.5f);
    Clear(false, 1, 0xFF000000u);
    DrawRect(0, 0, 8, 4, 0, 0xFFFF0000u);
    std::vector<u32> inside = ReadPixels(rt->m_ColorSurface);
    EXPECT_EQ(inside[0], 0xFFFF0000u) << "row 0 of the target is its top";
    EXPECT_EQ(inside[15 * 32], 0xFF000000u);

    SetRenderTarget(nullptr);
    SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    SetTexture(rt->m_Texture);
    DrawRect(0, 0, 32, 16, 0, 0xFFFFFFFFu, 0, 0, 32.0f / f32(rt->m_TextureWidth), 16.0f / f32(rt->m_TextureHeight));
    SetTexture(nullptr);
    EXPECT_EQ(Pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(Pixel(7, 3), 0xFFFF0000u);
    EXPECT_EQ(Pixel(1, 14), 0xFF000000u);
    EXPECT_EQ(Pixel(20, 1), 0xFF000000u);
    EXPECT_TRUE(EndRendering());
    DestroyRenderTarget(rt);

    rt = RenderTarget::Create(300, 200, false, false);
    GfxSurfaceDesc desc;
    rt->m_Texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.m_Width, 512u);
    EXPECT_EQ(desc.m_Height, 256u);
    DestroyRenderTarget(rt);
}

// Targets drawn between draws on the screen: one drawn twice, with another
// picture each time, and another. Each of the screen's draws shows what its
// target held when it was made, and the targets' work runs ahead of the
// screen's where the picture stays: held back, the frame draws the first
// picture, the screen up to its first use, the second picture and the other
// target, then the rest of the screen.
TEST_P(GlRender, TargetsDrawnBetweenTheScreensDrawsShowWhatTheyHeldWhenSampled) {
    RenderTarget* shared = RenderTarget::Create(16, 16, false, true);
    RenderTarget* other = RenderTarget::Create(16, 16, false, true);
    ASSERT_TRUE(shared->m_Valid && other->m_Valid);
    auto into = [&](RenderTarget* rt, u32 colour) {
        ASSERT_TRUE(SetRenderTarget(rt));
        SetScreenProjection(ScreenRect{0, 0, 16, 16}, 0.5f);
        Clear(false, 1, 0xFF000000u);
        DrawRect(0, 0, 16, 16, 0, colour);
        SetRenderTarget(nullptr);
        SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    };
    auto show = [&](RenderTarget* rt, f32 x) {
        SetTexture(rt->m_Texture);
        DrawRect(x, 0, x + 16, 16, 0, 0xFFFFFFFFu, 0, 0, 16.0f / f32(rt->m_TextureWidth),
                 16.0f / f32(rt->m_TextureHeight));
        SetTexture(nullptr);
    };
    BeginFrame(0xFF102030u);
    const uint64_t before = Device()->TargetChanges();
    DrawRect(0, 20, 8, 28, 0, 0xFFFFFF00u);
    into(shared, 0xFFFF0000u);
    show(shared, 0);
    into(shared, 0xFF00FF00u);
    show(shared, 20);
    into(other, 0xFF0000FFu);
    show(other, 40);
    const std::vector<u32> px = ReadPixels();
    const uint64_t changes = Device()->TargetChanges() - before;
    EXPECT_TRUE(EndRendering());
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(m_Width) + size_t(x)]; };
    EXPECT_EQ(at(8, 8), 0xFFFF0000u);
    EXPECT_EQ(at(28, 8), 0xFF00FF00u);
    EXPECT_EQ(at(48, 8), 0xFF0000FFu);
    EXPECT_EQ(at(4, 24), 0xFFFFFF00u);
    EXPECT_EQ(at(60, 8), 0xFF102030u);
    EXPECT_EQ(at(20, 40), 0xFF102030u);
    // At once: the screen (cleared), the first, the screen, the first, the
    // screen, the other, the screen.
    EXPECT_EQ(changes, GetParam() ? 5u : 6u);
    DestroyRenderTarget(shared);
    DestroyRenderTarget(other);
}

// A translucent draw into one target that samples another target drawn in
// the same frame blends once, where the first target's work that frame
// begins with a clear of another part: held back, the device makes the
// driver wait for the sampled picture with a draw that reaches no pixel,
// ahead of that clear.
TEST_P(GlRender, ATranslucentDrawOfATargetDrawnInTheFrameBlendsOnce) {
    RenderTarget* source = RenderTarget::Create(16, 16, false, true);
    RenderTarget* canvas = RenderTarget::Create(32, 16, false, true);
    ASSERT_TRUE(source->m_Valid && canvas->m_Valid);
    BeginFrame(0xFF000000u);
    ClearPart(canvas, {0, 0, 32, 16}, 0xFF000000u);
    EXPECT_TRUE(EndRendering());
    BeginFrame(0xFF000000u);
    ClearPart(canvas, {0, 0, 16, 16}, 0xFFFF0000u);
    ClearPart(source, {0, 0, 16, 16}, 0xFFFFFFFFu);
    canvas->m_Viewport = {0, 0, 32, 16};
    ASSERT_TRUE(SetRenderTarget(canvas));
    SetScreenProjection(ScreenRect{0, 0, 32, 16}, 0.5f);
    SetBlendMode(kBlendAlpha);
    SetTexture(source->m_Texture);
    DrawRect(16, 0, 32, 16, 0, 0x80FFFFFFu, 0, 0, 16.0f / f32(source->m_TextureWidth),
             16.0f / f32(source->m_TextureHeight));
    SetRenderTarget(nullptr);
    SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
    SetBlendMode(kBlendAlpha);
    SetTexture(canvas->m_Texture);
    DrawRect(0, 0, 32, 16, 0, 0xFFFFFFFFu, 0, 0, 32.0f / f32(canvas->m_TextureWidth),
             16.0f / f32(canvas->m_TextureHeight));
    SetTexture(nullptr);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(EndRendering());
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(m_Width) + size_t(x)]; };
    EXPECT_EQ(at(8, 8), 0xFFFF0000u);
    EXPECT_TRUE(ColorNear(at(24, 8), 0xFF808080u, 1));
    EXPECT_TRUE(ColorNear(at(16, 0), 0xFF808080u, 1));
    EXPECT_EQ(at(40, 8), 0xFF000000u);
    DestroyRenderTarget(source);
    DestroyRenderTarget(canvas);
}

// A light map in a part of a target, another target, the screen's lit draws
// and then a picture in another part of the light's target, sampled after.
// Held back, the picture joins the light map's work ahead of the other
// target's and the screen's where the lit draws read nothing it writes: the
// frame draws the light's target, the other and the screen. A lit draw over
// the whole screen clipped to the light's area reads no more. A picture
// over texels the lit draws read runs after them. Each draw shows what it
// read when it was made.
TEST_P(GlRender, APartOfATargetDrawnAfterTheLitDrawsJoinsTheLightsWork) {
    const struct {
        s32 m_Top;
        bool m_Clipped;
        u64 m_Changes;
    } cases[] = {{12, false, 3}, {12, true, 3}, {6, false, 5}};
    for (const auto& c : cases) {
        RenderTarget* shared = RenderTarget::Create(16, 16, false, false);
        RenderTarget* other = RenderTarget::Create(16, 16, false, true);
        ASSERT_TRUE(shared->m_Valid && other->m_Valid);
        auto show = [&](RenderTarget* rt, f32 x, f32 v0, f32 v1) {
            SetTexture(rt->m_Texture);
            DrawRect(x, 0, x + 12, 12, 0, 0xFFFFFFFFu, 0, v0, 0.5f, v1);
            SetTexture(nullptr);
        };
        BeginFrame(0xFF102030u);
        const uint64_t before = Device()->TargetChanges();
        ClearPart(shared, {0, 0, 8, 8}, 0xFFFF0000u);
        ClearPart(other, {0, 0, 16, 16}, 0xFF0000FFu);
        SetSceneLight(shared->m_Texture, ClipRect{0, 0, 32, 32}, 0.5f, 0.5f, 0);
        if (c.m_Clipped) {
            const ClipRect clip{0, 0, 32, 32};
            SetClipRect(&clip);
            DrawRect(0, 0, 64, 64, 0, 0xFFFFFFFFu);
            SetClipRect(nullptr);
        } else {
            DrawRect(0, 0, 32, 32, 0, 0xFFFFFFFFu);
        }
        ClearSceneLight();
        show(other, 36, 0, 1);
        ClearPart(shared, {0, c.m_Top, 16, 16}, 0xFF00FF00u);
        show(shared, 50, f32(c.m_Top + 1) / 16, 15.0f / 16);
        const std::vector<u32> px = ReadPixels();
        const uint64_t changes = Device()->TargetChanges() - before;
        EXPECT_TRUE(EndRendering());
        auto at = [&](int x, int y) { return px[size_t(y) * size_t(m_Width) + size_t(x)]; };
        EXPECT_EQ(at(16, 16), 0xFFFF0000u) << c.m_Top;
        // Lit by the light map's last rows, which the second case's picture
        // lays over after.
        EXPECT_EQ(at(16, 28), 0xFFFF0000u) << c.m_Top;
        EXPECT_EQ(at(42, 6), 0xFF0000FFu) << c.m_Top;
        EXPECT_EQ(at(56, 6), 0xFF00FF00u) << c.m_Top;
        EXPECT_EQ(at(40, 40), 0xFF102030u) << c.m_Top;
        if (GetParam()) {
            EXPECT_EQ(changes, c.m_Changes) << c.m_Top << (c.m_Clipped ? " clipped" : "");
        }
        DestroyRenderTarget(shared);
        DestroyRenderTarget(other);
    }
}

// The screen's draws that sample a part of a target read as far as their
// texture coordinates reach: a part of that target drawn after them
// elsewhere joins the target's earlier work, and the frame draws the target
// and then the screen. A part drawn over texels they read, or after them
// when their coordinates reach an edge the sampler wraps at, runs after
// them. Each draw shows what it read when it was made.
TEST_P(GlRender, APartOfATargetDrawnAfterTheScreenSampledAnotherJoinsItsEarlierWork) {
    const struct {
        f32 m_V0, m_V1;
        u32 m_Address;
        u64 m_Changes;
        const char* m_What;
    } cases[] = {{2.0f / 16, 6.0f / 16, kGfxAddressWrap, 2, "another part"},
                 {2.0f / 16, 14.0f / 16, kGfxAddressClamp, 4, "over the part drawn after"},
                 {0, 6.0f / 16, kGfxAddressWrap, 4, "from the wrapped edge"},
                 {0, 6.0f / 16, kGfxAddressClamp, 2, "from the clamped edge"}};
    GfxDevice* d = GetState().m_Device;
    auto address = [&](u32 mode) {
        for (GfxSamplerState state : {kGfxSampAddressU, kGfxSampAddressV}) d->SetSamplerState(0, state, mode);
    };
    for (const auto& c : cases) {
        RenderTarget* shared = RenderTarget::Create(16, 16, false, false);
        ASSERT_TRUE(shared->m_Valid);
        BeginFrame(0xFF102030u);
        const uint64_t before = Device()->TargetChanges();
        ClearPart(shared, {0, 0, 16, 16}, 0xFF0000FFu);
        ClearPart(shared, {0, 0, 16, 8}, 0xFFFF0000u);
        SetTexture(shared->m_Texture);
        address(c.m_Address);
        DrawRect(0, 0, 12, 12, 0, 0xFFFFFFFFu, 2.0f / 16, c.m_V0, 8.0f / 16, c.m_V1);
        FlushBatch();
        address(kGfxAddressWrap);
        SetTexture(nullptr);
        ClearPart(shared, {0, 12, 16, 16}, 0xFF00FF00u);
        SetTexture(shared->m_Texture);
        DrawRect(20, 0, 32, 12, 0, 0xFFFFFFFFu, 2.0f / 16, 13.0f / 16, 8.0f / 16, 15.0f / 16);
        SetTexture(nullptr);
        const std::vector<u32> px = ReadPixels();
        const uint64_t changes = Device()->TargetChanges() - before;
        EXPECT_TRUE(EndRendering());
        auto at = [&](int x, int y) { return px[size_t(y) * size_t(m_Width) + size_t(x)]; };
        EXPECT_EQ(at(6, 2), 0xFFFF0000u) << c.m_What;
        // The first picture's last row reads row 5 of the target, or row 13,
        // blue until the green part is drawn after it.
        EXPECT_EQ(at(6, 11), c.m_V1 > 0.5f ? 0xFF0000FFu : 0xFFFF0000u) << c.m_What;
        EXPECT_EQ(at(26, 6), 0xFF00FF00u) << c.m_What;
        EXPECT_EQ(at(40, 40), 0xFF102030u) << c.m_What;
        if (GetParam()) {
            EXPECT_EQ(changes, c.m_Changes) << c.m_What;
        }
        DestroyRenderTarget(shared);
    }
}

// A target made at the size drawn, with a texel to spare each way, samples
// as one rounded up to powers of two: one to one and scaled, point and
// linear, up to a texel past each edge of the drawn part (linear filtering
// up to half a texel, which reaches the texel past it), where a wrap reads
// what the whole texture was cleared to.
TEST_P(GlRender, ATargetAtItsDrawnSizeSamplesAsARoundedUpOne) {
    constexpr u32 kW = 37, kH = 21;
    GfxDevice* d = GetState().m_Device;
    struct Draw {
        u32 m_Filter;
        f32 m_X1, m_Y1;            // the screen rectangle from (0, 0)
        f32 m_U0, m_V0, m_U1, m_V1;  // in texels of the drawn part
    };
    const Draw draws[] = {
        {kGfxFilterPoint, kW, kH, 0, 0, kW, kH},
        {kGfxFilterLinear, kW, kH, 0, 0, kW, kH},
        {kGfxFilterLinear, 63, 45, 0, 0, kW, kH},
        {kGfxFilterLinear, 39, 23, -1, -1, kW + 1, kH + 1},
        {kGfxFilterLinear, 64, 61, -0.5f, -0.5f, kW + 0.5f, kH + 0.5f},
        {kGfxFilterPoint, 64, 61, -1, -1, kW + 1, kH + 1},
        {kGfxFilterLinear, 20, 13, -0.7f, -0.4f, kW + 0.6f, kH + 0.9f},
    };
    auto pictures = [&](bool fitted) {
        RenderTarget* rt = RenderTarget::Create(kW, kH, false, true, fitted);
        EXPECT_TRUE(rt->m_Valid);
        BeginFrame(0xFF203040u);
        EXPECT_TRUE(SetRenderTarget(rt));
        rt->m_Viewport = {0, 0, s32(rt->m_TextureWidth), s32(rt->m_TextureHeight)};
        ApplyViewport();
        Clear(false, 0, 0x80C04010u);
        rt->m_Viewport = {0, 0, s32(kW), s32(kH)};
        ApplyViewport();
        SetScreenProjection(ScreenRect{0, 0, s32(kW), s32(kH)}, 0.5f);
        for (u32 y = 0; y < kH; y += 3)
            for (u32 x = 0; x < kW; x += 4)
                DrawRect(f32(x), f32(y), f32(x + 4), f32(y + 3), 0,
                         ((x * 7 + y * 13) & 255) << 24 | (x * 6) << 16 | (y * 11) << 8 | ((x ^ y) * 9 & 255));
        SetRenderTarget(nullptr);
        SetScreenProjection(ScreenRect{0, 0, m_Width, m_Height}, 0.5f);
        EXPECT_TRUE(EndRendering());
        const f32 tw = f32(rt->m_TextureWidth), th = f32(rt->m_TextureHeight);
        std::vector<std::vector<u32>> seen;
        for (const Draw& draw : draws) {
            BeginFrame(0xFF203040u);
            for (GfxSamplerState state : {kGfxSampMinFilter, kGfxSampMagFilter}) d->SetSamplerState(0, state, draw.m_Filter);
            SetTexture(rt->m_Texture);
            DrawRect(0, 0, draw.m_X1, draw.m_Y1, 0, 0xFFFFFFFFu, draw.m_U0 / tw, draw.m_V0 / th, draw.m_U1 / tw,
                     draw.m_V1 / th);
            seen.push_back(ReadPixels());
            SetTexture(nullptr);
            EXPECT_TRUE(EndRendering());
        }
        GfxSurfaceDesc desc;
        rt->m_Texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.m_Width, fitted ? kW + 1 : 64u);
        EXPECT_EQ(desc.m_Height, fitted ? kH + 1 : 32u);
        DestroyRenderTarget(rt);
        return seen;
    };
    const std::vector<std::vector<u32>> fitted = pictures(true), rounded = pictures(false);
    ASSERT_EQ(fitted.size(), rounded.size());
    for (size_t i = 0; i < fitted.size(); ++i) {
        int differ = 0;
        for (size_t p = 0; p < fitted[i].size(); ++p) differ += fitted[i][p] != rounded[i][p];
        EXPECT_EQ(differ, 0) << "draw " << i;
    }
    for (GfxSamplerState state : {kGfxSampMinFilter, kGfxSampMagFilter}) d->SetSamplerState(0, state, kGfxFilterLinear);
}

// A new target is black, though its pixels come into memory only when it is read.
TEST_P(GlRender, ANewRenderTargetReadsBlack) {
    RenderTarget* rt = RenderTarget::Create(32, 16, false, true);
    ASSERT_TRUE(rt->m_Valid);
    BeginFrame();
    ASSERT_TRUE(SetRenderTarget(rt));
    std::vector<u32> pixels = ReadPixels(rt->m_ColorSurface);
    ASSERT_FALSE(pixels.empty());
    for (u32 p : pixels) ASSERT_EQ(p & 0x00FFFFFFu, 0u);
    SetRenderTarget(nullptr);
    EXPECT_TRUE(EndRendering());
    DestroyRenderTarget(rt);
}

TEST_P(GlRender, ClearHonoursTheViewport) {
    BeginFrame(0xFF000000u);
    GraphicsState& st = GetState();
    ScreenRect saved = st.m_ScreenViewport;
    st.m_ScreenViewport = ScreenRect{16, 8, 48, 40};
    ASSERT_TRUE(ApplyViewport());
    Clear(false, 1, 0xFF00FF00u);
    EXPECT_EQ(Pixel(16, 8), 0xFF00FF00u);
    EXPECT_EQ(Pixel(47, 39), 0xFF00FF00u);
    EXPECT_EQ(Pixel(15, 8), 0xFF000000u);
    EXPECT_EQ(Pixel(16, 7), 0xFF000000u);
    EXPECT_EQ(Pixel(48, 39), 0xFF000000u);
    EXPECT_EQ(Pixel(47, 40), 0xFF000000u);
    st.m_ScreenViewport = saved;
    ApplyViewport();
    EXPECT_TRUE(EndRendering());
}

TEST_P(GlRender, BlurOfOnePixelShowsTheSevenWeights) {
    std::vector<u32> texels(16 * 16, 0xFF000000u);
    texels[8 * 16 + 8] = 0xFFFFFFFFu;
    GfxTexture* t = MakeTexture(16, 16, texels);
    BeginFrame();
    GraphicsState& st = GetState();
    st.m_BlurStrength = 1.5f;
    st.m_PostProcessFlags = kPostProcessHorizontalPass;
    SetRenderMode(kRenderModeEffect2D);
    SetTexture(t);
    DrawRect(0, 0, 16, 16, 0, 0xFFFFFFFFu);
    FlushBatch(false);
    st.m_PostProcessFlags = 0;
    SetTexture(nullptr);
    const f32 weights[7] = {0.00598f, 0.060626f, 0.241843f, 0.383103f, 0.241843f, 0.060626f, 0.00598f};
    std::vector<u32> px = ReadPixels();
    for (int k = 0; k < 7; ++k) {
        u32 w = u32(std::lround(weights[k] * 255));
        EXPECT_TRUE(ColorNear(px[8 * 64 + 5 + k], 0xFF000000u | w * 0x010101u, 1)) << "tap " << k;
    }
    EXPECT_EQ(px[8 * 64 + 4], 0xFF000000u);
    EXPECT_EQ(px[7 * 64 + 8], 0xFF000000u) << "a horizontal pass only";
    EXPECT_TRUE(EndRendering());
    t->Release();
}

TEST_P(GlRender, ShaderDrawingIn3DSamplesAcrossTheTexture) {
    GfxTexture* t = MakeTexture(4, 1, {0xFFFF0000u, 0xFFFF0000u, 0xFF00FF00u, 0xFF00FF00u});
    BeginFrame();
    SetRenderMode(kRenderModeEffect3D);
    SetTexture(t);
    // A wall at z = 10 in front of the default camera, u running left to right.
    const BasicVertex tl{-20, 20, 10, 0xFFFFFFFFu, 0, 0}, tr{20, 20, 10, 0xFFFFFFFFu, 1, 0};
    const BasicVertex br{20, -20, 10, 0xFFFFFFFFu, 1, 1}, bl{-20, -20, 10, 0xFFFFFFFFu, 0, 1};
    const BasicVertex tris[6] = {tl, tr, br, br, bl, tl};
    AddTriangles(tris, 2);
    SetTexture(nullptr);
    EXPECT_EQ(Pixel(4, 32), 0xFFFF0000u);
    EXPECT_EQ(Pixel(60, 32), 0xFF00FF00u);
    SetRenderMode(kRenderMode2D);
    EXPECT_TRUE(EndRendering());
    t->Release();
}

TEST_P(GlRender, AnotherThreadDrawsAfterTheHandOver) {
    ReleaseDevice();
    bool drawn = false;
    std::thread worker([&drawn, this] {
        if (!AcquireDevice()) return;
        BeginFrame(0xFF0000FFu);
        DrawRect(0, 0, 8, 8, 0, 0xFFFFFF00u);
        drawn = EndRendering();
        ReleaseDevice();
    });
    worker.join();
    ASSERT_TRUE(drawn);
    ASSERT_TRUE(AcquireDevice());
    EXPECT_EQ(Pixel(2, 2), 0xFFFFFF00u);
    EXPECT_EQ(Pixel(20, 20), 0xFF0000FFu);
}

}  // namespace

namespace {

// Loader threads create, fill and release textures while the main thread
// keeps the GL context: nothing of that may touch GL off the context's thread.
TEST_P(GlRender, TexturesMadeOnAnotherThreadDrawAndDieSafely) {
    std::vector<u32> texels(4, 0xFF00FF00u);
    GfxTexture* made = nullptr;
    std::thread loader([&] {
        made = MakeTexture(2, 2, texels);
        GfxTexture* dropped = MakeTexture(2, 2, texels);
        dropped->Release();
    });
    loader.join();
    ASSERT_NE(made, nullptr);
    BeginFrame(0xFF000000u);
    SetTexture(made);
    DrawRect(0, 0, 2, 2, 0, 0xFFFFFFFFu);
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    SetTexture(nullptr);
    EXPECT_TRUE(EndRendering());
    // Drawn once, then released on another thread: deleted at the next frame.
    std::thread releaser([&] { made->Release(); });
    releaser.join();
    BeginFrame(0xFF000000u);
    EXPECT_TRUE(EndRendering());
}

// Depth surfaces and buffers leave their GL names to the context's thread too.
TEST_P(GlRender, DepthSurfacesAndBuffersReleasedElsewhereAreDeletedOnTheContextsThread) {
    GfxDevice* device = GetState().m_Device;
    GfxSurface* depth = nullptr;
    GfxIndexBuffer* indices = nullptr;
    ASSERT_EQ(device->CreateDepthStencilSurface(16, 16, kGfxFmtD16, &depth), kGfxOk);
    ASSERT_EQ(device->CreateIndexBuffer(12, kGfxUsageWriteOnly, kGfxFmtIndex16, kGfxPoolDefault, &indices), kGfxOk);
    const GLuint renderbuffer = static_cast<GfxGlDepthSurface*>(depth)->Renderbuffer();
    auto* glIndices = static_cast<GfxGlBuffer<GfxIndexBuffer>*>(indices);
    glIndices->Bind(GL_ELEMENT_ARRAY_BUFFER, 0, 12);
    const GLuint buffer = glIndices->Name();
    auto isRenderbuffer = reinterpret_cast<PFNGLISRENDERBUFFERPROC>(SDL_GL_GetProcAddress("glIsRenderbuffer"));
    auto isBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(SDL_GL_GetProcAddress("glIsBuffer"));
    ASSERT_TRUE(isRenderbuffer(renderbuffer));
    ASSERT_TRUE(isBuffer(buffer));

    std::thread([&] {
        depth->Release();
        indices->Release();
    }).join();
    BeginFrame(0xFF000000u);
    EXPECT_TRUE(EndRendering());
    EXPECT_FALSE(isRenderbuffer(renderbuffer));
    EXPECT_FALSE(isBuffer(buffer));
}

}  // namespace

namespace {

class GlTextureMemory : public VekTest::GlGraphics {
protected:
    // Draws the texture 1:1 at the top left corner and reads those pixels back.
    std::vector<u32> Drawn(GfxTexture* t, int w, int h) {
        BeginFrame(0xFF000000u);
        SetTexture(t);
        DrawRect(0, 0, f32(w), f32(h), 0, 0xFFFFFFFFu);
        std::vector<u32> px = ReadPixels();
        SetTexture(nullptr);
        EXPECT_TRUE(EndRendering());
        std::vector<u32> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(px[size_t(y) * size_t(m_Width) + size_t(x)]);
        return out;
    }
    static bool InMemory(GfxTexture* t) { return static_cast<GfxGlTexture*>(t)->PixelsInMemory(); }
    std::vector<u32> Pattern(u32 seed) const {
        std::vector<u32> texels(16);
        for (u32 i = 0; i < 16; ++i) texels[i] = 0xFF000000u | ((i * 37 + seed) & 255) << 16 | ((i * 11) & 255) << 8 | i;
        return texels;
    }
};

// Once drawn, level 0 lives on the device only; every kind of lock still sees
// and changes the texels the device shows.
TEST_F(GlTextureMemory, LocksAfterTheUploadSeeAndChangeWhatTheDeviceHolds) {
    const std::vector<u32> texels = Pattern(5);
    GfxTexture* t = MakeTexture(4, 4, texels);
    EXPECT_TRUE(InMemory(t));
    EXPECT_EQ(Drawn(t, 4, 4), texels);
    EXPECT_FALSE(InMemory(t));

    // A plain lock reads level 0 back; its change is drawn, then memory is let go again.
    GfxLockedRect locked;
    const GfxRect corner{2, 2, 4, 4};
    ASSERT_EQ(t->LockRect(0, &locked, &corner, 0), kGfxOk);
    EXPECT_EQ(*static_cast<u32*>(locked.m_Bits), texels[10]);
    *static_cast<u32*>(locked.m_Bits) = 0xFF123456u;
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);
    std::vector<u32> expected = texels;
    expected[10] = 0xFF123456u;
    EXPECT_EQ(Drawn(t, 4, 4), expected);
    EXPECT_FALSE(InMemory(t));

    // A discarding lock writes its rectangle only, without a read back.
    const GfxRect row{0, 1, 4, 2};
    ASSERT_EQ(t->LockRect(0, &locked, &row, kGfxLockDiscard), kGfxOk);
    EXPECT_FALSE(InMemory(t));
    EXPECT_EQ(locked.m_Pitch, 16);
    for (int x = 0; x < 4; ++x) static_cast<u32*>(locked.m_Bits)[x] = 0xFF0000FFu;
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);
    for (int x = 0; x < 4; ++x) expected[size_t(4 + x)] = 0xFF0000FFu;
    EXPECT_EQ(Drawn(t, 4, 4), expected);

    // Pieces written meanwhile are on the device before a read back.
    ASSERT_EQ(t->LockRect(0, &locked, &row, kGfxLockDiscard), kGfxOk);
    for (int x = 0; x < 4; ++x) static_cast<u32*>(locked.m_Bits)[x] = 0xFF00FF00u;
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, kGfxLockReadOnly), kGfxOk);
    EXPECT_EQ(static_cast<u32*>(locked.m_Bits)[5], 0xFF00FF00u);
    EXPECT_EQ(static_cast<u32*>(locked.m_Bits)[10], 0xFF123456u);
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);

    // Written without marking, then marked: the copy is kept until it is uploaded.
    ASSERT_EQ(t->LockRect(0, &locked, nullptr, kGfxLockNoDirtyUpdate), kGfxOk);
    static_cast<u32*>(locked.m_Bits)[0] = 0xFFFFFFFFu;
    ASSERT_EQ(t->UnlockRect(0), kGfxOk);
    Drawn(t, 4, 4);
    EXPECT_TRUE(InMemory(t));
    ASSERT_EQ(t->AddDirtyRect(nullptr), kGfxOk);
    EXPECT_EQ(Drawn(t, 4, 4)[0], 0xFFFFFFFFu);
    EXPECT_FALSE(InMemory(t));
    t->Release();
}

// Level 0 comes back from the device byte for byte in every format.
TEST_F(GlTextureMemory, EveryFormatReadsBackItsBytes) {
    for (GfxFormat format : {kGfxFmtA8R8G8B8, kGfxFmtX8R8G8B8, kGfxFmtA4R4G4B4, kGfxFmtL8}) {
        GfxTexture* t = nullptr;
        ASSERT_EQ(GetState().m_Device->CreateTexture(4, 2, 1, 0, format, kGfxPoolManaged, &t), kGfxOk);
        const size_t bytes = size_t(GfxBytesPerPixel(format)) * 8;
        std::vector<u8> written(bytes);
        for (size_t i = 0; i < bytes; ++i) written[i] = u8(i * 29 + 7);
        GfxLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, 0), kGfxOk);
        for (int y = 0; y < 2; ++y)
            std::memcpy(static_cast<u8*>(locked.m_Bits) + y * locked.m_Pitch, written.data() + bytes / 2 * size_t(y),
                        bytes / 2);
        ASSERT_EQ(t->UnlockRect(0), kGfxOk);
        Drawn(t, 4, 2);
        EXPECT_FALSE(InMemory(t)) << format;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, kGfxLockReadOnly), kGfxOk);
        std::vector<u8> read(bytes);
        for (int y = 0; y < 2; ++y)
            std::memcpy(read.data() + bytes / 2 * size_t(y), static_cast<u8*>(locked.m_Bits) + y * locked.m_Pitch,
                        bytes / 2);
        ASSERT_EQ(t->UnlockRect(0), kGfxOk);
        EXPECT_EQ(read, written) << format;
        t->Release();
    }
}

// A read-only lock of a rectangle on the context's thread reads that
// rectangle alone from the device: level 0 stays there, whole or fitted to
// its picture (zero past the picture's extent).
TEST_F(GlTextureMemory, AReadOnlyLockOfARectangleLeavesLevel0OnTheDevice) {
    for (const u32 pictureWidth : {64u, 37u}) {
        const u32 pictureHeight = pictureWidth == 64 ? 64 : 20;
        std::vector<u32> texels(64 * 64, 0);
        for (u32 y = 0; y < pictureHeight; ++y)
            for (u32 x = 0; x < pictureWidth; ++x) texels[y * 64 + x] = 0xFF000000u | (x * 4) << 16 | (y * 3) << 8 | (x ^ y);
        GfxTexture* t = MakeTexture(64, 64, texels);
        const std::vector<u32> before = Drawn(t, 64, 64);
        ASSERT_FALSE(InMemory(t));
        EXPECT_EQ(static_cast<GfxGlTexture*>(t)->Fitted(), pictureWidth != 64);
        for (const GfxRect r : {GfxRect{3, 2, 11, 9}, GfxRect{30, 15, 45, 26}, GfxRect{50, 40, 64, 64}}) {
            GfxLockedRect locked;
            ASSERT_EQ(t->LockRect(0, &locked, &r, kGfxLockReadOnly), kGfxOk);
            EXPECT_FALSE(InMemory(t)) << pictureWidth;
            int differ = 0;
            for (s32 y = r.m_Top; y < r.m_Bottom; ++y)
                for (s32 x = r.m_Left; x < r.m_Right; ++x)
                    differ += reinterpret_cast<const u32*>(static_cast<const u8*>(locked.m_Bits) +
                                                           (y - r.m_Top) * locked.m_Pitch)[x - r.m_Left] !=
                              texels[size_t(y) * 64 + size_t(x)];
            ASSERT_EQ(t->UnlockRect(0), kGfxOk);
            EXPECT_EQ(differ, 0) << pictureWidth << " wide, from " << r.m_Left << "," << r.m_Top;
        }
        // The picture drawn is unchanged by the reads.
        EXPECT_EQ(Drawn(t, 64, 64), before) << pictureWidth;
        EXPECT_FALSE(InMemory(t)) << pictureWidth;
        t->Release();
    }
}

// A thread other than the context's locks a texture whose level 0 is on the
// device only: the context's thread reads it back at its next frame.
TEST_F(GlTextureMemory, AnotherThreadsLockWaitsForTheReadBack) {
    const std::vector<u32> texels = Pattern(9);
    GfxTexture* t = MakeTexture(4, 4, texels);
    Drawn(t, 4, 4);
    ASSERT_FALSE(InMemory(t));
    std::atomic<bool> done{false};
    u32 seen = 0;
    GfxResult result = kGfxErrInvalidCall;
    std::thread locker([&] {
        GfxLockedRect locked;
        result = t->LockRect(0, &locked, nullptr, 0);
        if (result == kGfxOk) {
            seen = static_cast<u32*>(locked.m_Bits)[7];
            static_cast<u32*>(locked.m_Bits)[7] = 0xFFABCDEFu;
            t->UnlockRect(0);
        }
        done = true;
    });
    while (!done) {
        BeginFrame(0xFF000000u);
        EXPECT_TRUE(EndRendering());
    }
    locker.join();
    ASSERT_EQ(result, kGfxOk);
    EXPECT_EQ(seen, texels[7]);
    EXPECT_EQ(Drawn(t, 4, 4)[7], 0xFFABCDEFu);
    EXPECT_FALSE(InMemory(t));
    t->Release();
}

// A picture at the top left of a larger texture, zero past it (as images
// rounded up to powers of two are): the device keeps only the picture, and
// every way of sampling shows what the full-size texture shows, beyond the
// picture's edges and across wraps too. The same texels in a texture of two
// levels (sampled without mipmaps) keep the full size and show the truth.
TEST_P(GlRender, APictureKeptAtItsExtentSamplesAsTheFullSize) {
    GfxDevice* d = GetState().m_Device;
    d->SetSamplerState(0, kGfxSampMipFilter, kGfxFilterNone);
    const Sampling draws[] = {
        {kGfxAddressWrap, kGfxFilterPoint, 0, 0, 1, 1},
        {kGfxAddressWrap, kGfxFilterLinear, -0.31f, 0.17f, 0.43f, 0.47f},
        {kGfxAddressWrap, kGfxFilterLinear, -1.23f, -0.71f, 2.37f, 1.61f},
        {kGfxAddressWrap, kGfxFilterPoint, -1.23f, -0.71f, 2.37f, 1.61f},
        {kGfxAddressClamp, kGfxFilterLinear, -0.52f, -0.33f, 1.29f, 1.41f},
        {kGfxAddressClamp, kGfxFilterPoint, -0.52f, -0.33f, 1.29f, 1.41f},
        {kGfxAddressClamp, kGfxFilterLinear, -1.23f, -0.71f, 2.37f, 1.61f, kGfxAddressWrap},
        {kGfxAddressWrap, kGfxFilterPoint, -1.23f, -0.71f, 2.37f, 1.61f, kGfxAddressClamp},
    };
    // The picture fills the width, or neither side.
    for (const u32 pictureWidth : {64u, 37u}) {
        const std::vector<u32> texels = Picture(pictureWidth, pictureWidth == 64 ? 23 : 20);
        GfxTexture* kept = MakeTexture(64, 64, texels);
        GfxTexture* full = FullSize(texels);
        for (const Sampling& draw : draws)
            EXPECT_EQ(Differ(Sampled(kept, draw), Sampled(full, draw)), 0)
                << pictureWidth << " wide, address " << draw.m_Address << "/" << draw.m_AddressV << ", filter "
                << draw.m_Filter << ", u from " << draw.m_U0;
        EXPECT_TRUE(static_cast<GfxGlTexture*>(kept)->Fitted());
        EXPECT_FALSE(static_cast<GfxGlTexture*>(full)->Fitted());
        // Mirroring, or one filter for minifying and another for magnifying,
        // take the full size back for good.
        for (const Sampling& draw : {Sampling{kGfxAddressMirror, kGfxFilterLinear, -1.13f, -0.91f, 1.87f, 2.21f}})
            EXPECT_EQ(Sampled(kept, draw), Sampled(full, draw)) << pictureWidth;
        EXPECT_FALSE(static_cast<GfxGlTexture*>(kept)->Fitted());
        kept->Release();
        full->Release();
    }
    for (GfxSamplerState state : {kGfxSampAddressU, kGfxSampAddressV}) d->SetSamplerState(0, state, kGfxAddressWrap);
    for (GfxSamplerState state : {kGfxSampMinFilter, kGfxSampMagFilter, kGfxSampMipFilter})
        d->SetSamplerState(0, state, kGfxFilterLinear);
}

// Texture coordinates inside a texture keep between the centres of its outer
// texels at every vertex (two floats at byte 16 of each).
TEST(GlCoordsInside, HoldsBetweenTheOuterTexelsCentres) {
    const f32 left = 0.5f / 64, right = 63.5f / 64, top = 0.5f / 32, bottom = 31.5f / 32;
    const f32 nan = std::nanf("");
    struct Case {
        const char* m_Name;
        std::vector<std::array<f32, 2>> m_Coords;
        bool m_Inside;
        uint32_t m_Stride = 24, m_Width = 64, m_Height = 32;
    };
    const Case cases[] = {
        {"at the outer texels' centres", {{left, top}, {right, top}, {right, bottom}, {left, bottom}}, true},
        {"within them", {{0.25f, 0.5f}, {0.75f, 0.6f}}, true},
        {"just left of the first", {{std::nextafter(left, 0.0f), top}, {right, bottom}}, false},
        {"just right of the last", {{left, top}, {std::nextafter(right, 1.0f), bottom}}, false},
        {"just above the first", {{left, std::nextafter(top, 0.0f)}, {right, bottom}}, false},
        {"just below the last", {{left, top}, {right, std::nextafter(bottom, 1.0f)}}, false},
        {"the whole texture, edge to edge", {{0, 0}, {1, 1}}, false},
        {"a wrap past the right edge", {{0.6f, 0.5f}, {1.4f, 0.5f}}, false},
        {"a wrap past the top edge", {{0.5f, -0.2f}, {0.6f, 0.5f}}, false},
        {"one vertex of four outside", {{0.3f, 0.3f}, {0.4f, 0.3f}, {0.4f, 1.2f}, {0.3f, 0.4f}}, false},
        {"not a number", {{nan, 0.5f}, {0.5f, 0.5f}}, false},
        {"a wider stride", {{left, top}, {right, bottom}}, true, 32},
        {"a stride without coordinates", {{0.5f, 0.5f}}, false, 20},
        {"a texture without texels", {{0.5f, 0.5f}}, false, 24, 0, 32},
    };
    for (const Case& c : cases) {
        // Every other byte of the vertices reads as a coordinate out of range.
        std::vector<u8> bytes(c.m_Coords.size() * c.m_Stride, 0xFF);
        for (size_t i = 0; i < c.m_Coords.size(); ++i)
            if (c.m_Stride >= 24) std::memcpy(bytes.data() + i * c.m_Stride + 16, c.m_Coords[i].data(), 8);
        EXPECT_EQ(GfxGlCoordsInside(bytes.data(), bytes.size(), c.m_Stride, c.m_Width, c.m_Height), c.m_Inside)
            << c.m_Name;
    }
    const std::array<f32, 2> uv{0.5f, 0.5f};
    std::vector<u8> one(24, 0xFF);
    std::memcpy(one.data() + 16, uv.data(), 8);
    EXPECT_FALSE(GfxGlCoordsInside(one.data(), 23, 24, 64, 32)) << "no whole vertex";
}

// A draw whose coordinates stay between the centres of the full size's
// outer texels samples a fitted texture directly, through one program of its
// own whatever its addressing: it shows what the full-size texture shows, one
// to one, magnified and minified, and past the picture's extent (the fitted
// texture's edge). Draws that reach past those centres are wrapped or
// clamped in the program, and show the same.
TEST_P(GlRender, APictureSampledWithinItsOuterTexelsSamplesAsTheFullSize) {
    GetState().m_Device->SetSamplerState(0, kGfxSampMipFilter, kGfxFilterNone);
    const f32 lo = 0.5f / 64, hi = 63.5f / 64, past = std::nextafter(lo, 0.0f);
    const Sampling outside[] = {
        {kGfxAddressWrap, kGfxFilterLinear, past, lo, hi, hi},
        {kGfxAddressClamp, kGfxFilterLinear, lo, past, hi, hi},
        // Magnified from the edges: the pixels there sample across them.
        {kGfxAddressClamp, kGfxFilterLinear, 0, 0, 0.25f, 0.25f},
        {kGfxAddressClamp, kGfxFilterLinear, 0.75f, 0.75f, 1, 1},
        {kGfxAddressWrap, kGfxFilterPoint, 0.6f, 0.2f, 1.3f, 0.5f},
        {kGfxAddressClamp, kGfxFilterLinear, 0.6f, 0.2f, 1.3f, 0.5f},
    };
    const Sampling inside[] = {
        {kGfxAddressWrap, kGfxFilterPoint, lo, lo, hi, hi},
        {kGfxAddressClamp, kGfxFilterLinear, lo, lo, hi, hi},
        {kGfxAddressWrap, kGfxFilterLinear, 0.21f, 0.13f, 0.71f, 0.46f},
        // The nearest texels of these are a quarter texel off their edges.
        {kGfxAddressClamp, kGfxFilterPoint, 0.25f, 0.125f, 0.75f, 0.625f},
        {kGfxAddressWrap, kGfxFilterPoint, lo, lo, hi, hi, 0, 42},
        {kGfxAddressWrap, kGfxFilterLinear, lo, lo, hi, hi, 0, 29},
    };
    for (const u32 pictureWidth : {64u, 37u}) {
        const std::vector<u32> texels = Picture(pictureWidth, pictureWidth == 64 ? 23 : 20);
        GfxTexture* kept = MakeTexture(64, 64, texels);
        GfxTexture* full = FullSize(texels);
        auto compare = [&](const Sampling& draw) {
            EXPECT_EQ(Differ(Sampled(kept, draw), Sampled(full, draw)), 0)
                << pictureWidth << " wide, address " << draw.m_Address << ", filter " << draw.m_Filter << ", from "
                << draw.m_U0 << "," << draw.m_V0 << " to " << draw.m_U1 << "," << draw.m_V1 << " in " << draw.m_Size;
        };
        for (const Sampling& draw : outside) compare(draw);
        // The programs that wrap and clamp are built by now.
        const size_t programs = Device()->Programs().Count();
        for (const Sampling& draw : inside) compare(draw);
        EXPECT_EQ(Device()->Programs().Count() - programs, pictureWidth == 64 ? 1u : 0u) << pictureWidth;
        EXPECT_TRUE(static_cast<GfxGlTexture*>(kept)->Fitted());
        kept->Release();
        full->Release();
    }
}

// A PNG file of three channels (0xAARRGGBB pixels, alpha left out).
std::string RgbPng(int width, int height, const std::vector<u32>& pixels) {
    std::vector<u8> rgb;
    for (u32 p : pixels) rgb.insert(rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
    std::string out;
    stbi_write_png_to_func([](void* ctx, void* data, int n) { static_cast<std::string*>(ctx)->append(static_cast<const char*>(data), size_t(n)); },
                           &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

// A picture decoded into its texture's layout is taken over by the texture
// whole: drawn, kept at its extent, read back and changed as the same texels
// written through a lock are, in each format a picture file loads as.
TEST_F(GlTextureMemory, APictureWhoseDecodedTexelsTheTextureTakesOverActsAsOneWrittenThroughALock) {
    std::vector<u32> pattern(40 * 50);
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = u32(i * 2654435761u) | (i % 3 ? 0xFF000000u : 0u);
    std::vector<u32> opaque = pattern;
    for (u32& c : opaque) c |= 0xFF000000u;
    struct Case {
        const char* m_What;
        std::string m_File;
        GfxFormat m_Asked;
        std::vector<u32> m_Texels;  // 0xAARRGGBB as the file's format shows them
    };
    const Case cases[] = {
        {"colour and alpha", VekTest::Png(40, 50, pattern), kGfxFmtUnknown, pattern},
        {"colour without alpha asked with it", RgbPng(40, 50, opaque), kGfxFmtA8R8G8B8, opaque},
    };
    GfxDevice* d = GetState().m_Device;
    for (const Case& c : cases) {
        GfxDecodedImage image;
        ASSERT_EQ(GfxDecodeImageFileInMemory(c.m_File.data(), c.m_File.size(), &image), kGfxOk) << c.m_What;
        GfxTexture* taken = nullptr;
        ASSERT_EQ(GfxCreateTextureFromImage(d, image, 1, c.m_Asked, kGfxPoolManaged, nullptr, &taken), kGfxOk);
        EXPECT_TRUE(image.m_Level0.empty()) << c.m_What << ": taken over, not copied";
        std::vector<u32> texels(64 * 64, 0);
        for (u32 y = 0; y < 50; ++y)
            for (u32 x = 0; x < 40; ++x) texels[y * 64 + x] = c.m_Texels[y * 40 + x];
        GfxTexture* written = MakeTexture(64, 64, texels);
        EXPECT_TRUE(InMemory(taken)) << c.m_What;
        EXPECT_EQ(Drawn(taken, 64, 64), Drawn(written, 64, 64)) << c.m_What;
        EXPECT_FALSE(InMemory(taken)) << c.m_What;
        EXPECT_TRUE(static_cast<GfxGlTexture*>(taken)->Fitted()) << c.m_What;
        for (GfxTexture* t : {taken, written}) {
            GfxLockedRect locked;
            const GfxRect corner{38, 48, 42, 52};
            ASSERT_EQ(t->LockRect(0, &locked, &corner, 0), kGfxOk);
            for (u32 y = 0; y < 4; ++y)
                for (u32 x = 0; x < 4; ++x) {
                    u32* texel = reinterpret_cast<u32*>(static_cast<u8*>(locked.m_Bits) + y * u32(locked.m_Pitch)) + x;
                    EXPECT_EQ(*texel, texels[(48 + y) * 64 + 38 + x]) << c.m_What;
                    *texel = 0xFF00FF00u + x + y;
                }
            ASSERT_EQ(t->UnlockRect(0), kGfxOk);
        }
        EXPECT_EQ(Drawn(taken, 64, 64), Drawn(written, 64, 64)) << c.m_What << ", changed";
        taken->Release();
        written->Release();
    }
    // A grey picture asked in its own format, and converted into another.
    const std::string grey = VekTest::GreyPng(40, 50, 0x6B);
    for (GfxFormat asked : {kGfxFmtUnknown, kGfxFmtA8R8G8B8}) {
        GfxDecodedImage image;
        ASSERT_EQ(GfxDecodeImageFileInMemory(grey.data(), grey.size(), &image), kGfxOk);
        GfxTexture* t = nullptr;
        ASSERT_EQ(GfxCreateTextureFromImage(d, image, 1, asked, kGfxPoolManaged, nullptr, &t), kGfxOk);
        EXPECT_EQ(image.m_Level0.empty(), asked == kGfxFmtUnknown) << asked;
        const std::vector<u32> px = Drawn(t, 64, 64);
        EXPECT_EQ(px[49 * 64 + 39], 0xFF6B6B6Bu) << asked;
        EXPECT_EQ(px[49 * 64 + 40], 0xFF000000u) << asked << ": transparent black past the picture";
        t->Release();
    }
}

// Locks of a texture kept at its picture's extent see the full size, zero
// past the picture; a change past it brings the full size back and is drawn.
TEST_F(GlTextureMemory, APictureKeptAtItsExtentReadsBackAndTakesChangesAnywhere) {
    std::vector<u32> texels(64 * 64, 0);
    for (u32 i = 0; i < 64 * 10; ++i) texels[i] = 0xFF000000u | i * 2654435761u >> 8;
    // Drawn over black, the zero texels show black.
    auto shown = [](std::vector<u32> t) {
        for (u32& c : t) c |= 0xFF000000u;
        return t;
    };
    for (u32 flags : {0u, u32(kGfxLockDiscard)}) {
        GfxTexture* t = MakeTexture(64, 64, texels);
        EXPECT_EQ(Drawn(t, 64, 64), shown(texels));
        ASSERT_TRUE(static_cast<GfxGlTexture*>(t)->Fitted());
        GfxLockedRect locked;
        ASSERT_EQ(t->LockRect(0, &locked, nullptr, kGfxLockReadOnly), kGfxOk);
        std::vector<u32> read(64 * 64);
        for (u32 y = 0; y < 64; ++y)
            std::memcpy(&read[y * 64], static_cast<u8*>(locked.m_Bits) + y * u32(locked.m_Pitch), 64 * 4);
        ASSERT_EQ(t->UnlockRect(0), kGfxOk);
        EXPECT_EQ(read, texels);
        EXPECT_EQ(Drawn(t, 64, 64), shown(texels));
        EXPECT_TRUE(static_cast<GfxGlTexture*>(t)->Fitted());

        // Past the picture, by a plain and by a discarding lock.
        const GfxRect far{50, 40, 52, 41};
        ASSERT_EQ(t->LockRect(0, &locked, &far, flags), kGfxOk);
        static_cast<u32*>(locked.m_Bits)[0] = 0xFF00FF00u;
        static_cast<u32*>(locked.m_Bits)[1] = 0xFF0000FFu;
        ASSERT_EQ(t->UnlockRect(0), kGfxOk);
        std::vector<u32> expected = texels;
        expected[40 * 64 + 50] = 0xFF00FF00u;
        expected[40 * 64 + 51] = 0xFF0000FFu;
        EXPECT_EQ(Drawn(t, 64, 64), shown(expected)) << flags;
        EXPECT_FALSE(static_cast<GfxGlTexture*>(t)->Fitted());
        EXPECT_FALSE(InMemory(t));
        t->Release();
    }
}

}  // namespace

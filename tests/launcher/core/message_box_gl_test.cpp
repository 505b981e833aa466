// A launcher message box drawn by the OpenGL device (offscreen) and read
// back: the launcher look over a test skin (gold pieces in the skin's sprite
// cells) with TrueType fonts made from DejaVu Sans. The picture is kept as
// "launcher_msgbox.png" in the test folder of the build.

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_frame.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_message_box.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/core/look_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

constexpr const char* kSans = "fonts\\sans.ttf";

// The skin: gold pieces lighter at their top; the buttons' bars dark with
// gold rims, the title plate dark red, the glow a soft white.
u32 SkinTexel(u32 n, int x, int y, int w, int h) {
    const u32 shade = u32(std::max(120, 255 - 6 * y));
    const u32 gold = 0xFF000000u | (shade << 16) | ((shade * 3 / 4) << 8) | 0x30u;
    const bool rim = y < 2 || y >= h - 2;
    switch (n) {
        case 5:
        case 92:
        case 93: return rim ? gold : 0xE0302010u;
        case 35:
        case 60:
        case 61: return rim ? gold : 0xFF501418u;
        case 55:
        case 56: return 0x40FFFFFFu;
        case 1:
        case 94:
        case 95: return y < 2 || y >= h - 2 ? gold : 0;
        case 26: {
            const f32 dx = (f32(x) - f32(w) / 2) / (f32(w) / 2), dy = (f32(y) - f32(h) / 2) / (f32(h) / 2);
            const f32 a = std::max(0.0f, 1 - (dx * dx + dy * dy));
            return (u32(a * 255) << 24) | 0xFFFFFFu;
        }
        default: return gold;
    }
}

std::string SkinPng() {
    std::vector<u32> px(1024 * 1024, 0);
    for (u32 n = 1; n < LumTest::kSkinSprites; ++n) {
        const int x0 = int(n % 32) * 32, y0 = int(n / 32) * 32, w = LumTest::SkinW(n), h = LumTest::SkinH(n);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y0 + y) * 1024 + size_t(x0 + x)] = SkinTexel(n, x, y, w, h);
    }
    return VekTest::Png(1024, 1024, px);
}

class LauncherGl : public VekTest::GlTextureGraphics {
protected:
    LauncherGl() {
        m_Width = 800;
        m_Height = 480;
    }
    void SetUp() override {
        GlTextureGraphics::SetUp();
        VekTest::StartGuiState();
        Root::Get()->m_Settings.m_WindowWidth = m_Width;
        Root::Get()->m_Settings.m_WindowHeight = m_Height;
        m_Package->Add("textures\\launcher_gui.tex", "c:textures\\launcher_gui.png\n");
        m_Package->Add("textures\\launcher_gui.png", SkinPng());
        Texture* skin = TextureManager::Get()->GetResource("textures\\launcher_gui.tex", true);
        ASSERT_NE(skin->GetDeviceTexture(), nullptr);
        LumTest::AddSkinSprites(skin);
        m_Package->Add(kSans, VekTest::ReadFileBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        const std::pair<const char*, u32> fonts[] = {{"fonts\\tiresias12pt.vek_fnt", 12},
                                                     {"fonts\\tiresias18pt.vek_fnt", 18},
                                                     {"fonts\\tiresias24pt.vek_fnt", 24}};
        for (const auto& [name, size] : fonts) {
            auto* font = new TTFFreeTypeFont(name);
            ASSERT_TRUE(font->Init(kSans, size, 512, 512, 0, 0));
            ASSERT_EQ(font->InitTTFDefaults(), 1);
            FontManager::Get()->InsertObject(font);
        }
        // The drawer holds the skin from here.
        m_Drawer = new LumGUIDrawer();
        skin->Release();
        IGUIDrawer::Register(m_Drawer);
        IGUIDrawer::SetCurrent(m_Drawer);
    }
    void TearDown() override {
        VekTest::StopGuiState();
        GlTextureGraphics::TearDown();
    }
    // Pixels of the rectangle in the skin's gold (strong red, less green, little blue).
    int GoldIn(const std::vector<u32>& px, int x1, int y1, int x2, int y2) const {
        return CountIn(px, x1, y1, x2, y2, [](u32 p) {
            const u32 r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            return r > 120 && g < r && b < 90;
        });
    }
    LumGUIDrawer* m_Drawer = nullptr;
};

TEST_F(LauncherGl, AMessageBoxInTheLauncherLook) {
    const std::string strings = "wnd_btn_ok = \"OK\"\nwnd_btn_cancel = \"Cancel\"\n";
    RefPtr<VectorFile> table(VectorFile::Create());
    table->Write(strings.data(), u32(strings.size()));
    table->Seek(0, 0);
    Root::Get()->m_StringTable.Load(table.Get());

    RefPtr<LumMessageBox2> box(new LumMessageBox2("Overwriting files"));
    box->Setup(nullptr, "2 out of 3 exist.\n\nDo you want to overwrite following files?\n'lang_de\\\\main.utf8'", 3, 0,
               false, false);
    box->m_Table = false;
    box->SetFadeBackground(false);
    box->m_State = kFrameShown;
    box->m_Progress = 1;
    VekTest::MoveCursor(790, 470);

    BeginFrame(0xFF203040u);
    box->RenderAt(0, 0, 0, 0, nullptr);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    SavePng(px, std::string(VEK_TEST_BINARY_DIR) + "/launcher_msgbox.png");
    box = nullptr;
    Root::Get()->m_StringTable.Clear();

    // Centred: 700 x 400 at (50, 40) on the 800 x 480 screen.
    EXPECT_TRUE(VekTest::ColorNear(Pixel(20, 20), 0xFF203040u));
    EXPECT_GT(GoldIn(px, 60, 30, 740, 50), 300) << "the top edge";
    EXPECT_GT(GoldIn(px, 40, 60, 60, 430), 200) << "the left edge";
    // The frame's dark body, the message's white glyphs, the title in the title colour.
    EXPECT_TRUE(VekTest::ColorNear(Pixel(400, 300), 0xFF0D0B0Au, 24));
    EXPECT_GT(WhiteIn(px, 230, 200, 570, 275), 200) << "the message, centred";
    EXPECT_GT(WhiteIn(px, 430, 370, 650, 400), 10) << "the OK label";
    EXPECT_GT(WhiteIn(px, 150, 370, 370, 400), 10) << "the Cancel label";
}

}  // namespace

/*
 * Prepares an offscreen OpenGL device with the game's packages, texts and interface drawer, and
 * measures the pictures drawn on it. SetUp goes from the device to the GUI state, the packages and
 * then the drawer, because each step uses the ones before it; TearDown takes them down again,
 * ending with the device. The counting helpers read rows of m_Width pixels, clip the rectangle to
 * the picture and leave out its right and bottom edges.
 */
#include "tests/game/gui/look_fixture.h"

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "tests/engine/gui/gui_test_support.h"

#include <filesystem>

namespace KryTest {

namespace fs = std::filesystem;
using namespace Vek;

void LookGl::SetUp() {
    // A width of 64 counts as not chosen and becomes 800 by 600; a fixture that wants another size
    // sets it in its constructor, before this runs.
    if (m_Width == 64) {
        m_Width = 800;
        m_Height = 600;
    }
    GlGraphics::SetUp();
    VekTest::StartGuiState();
    Root* root = Root::Get();
    root->m_Settings.m_WindowWidth = m_Width;
    root->m_Settings.m_WindowHeight = m_Height;
    for (const char* name : {"common", "kry_demo", "kry_lang_en_demo"}) {
        auto* package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
        root->InsertObject(package, kRootPackages, 0);
        m_Packages.push_back(package);
    }
    // Comes after the packages are inserted, since the table is one of their files.
    root->LoadStringTable("kry_demo_common.utf8");
    m_Drawer = new KryGUIDrawer();
    IGUIDrawer::Register(m_Drawer);
    IGUIDrawer::SetCurrent(m_Drawer);
    ASSERT_TRUE(m_Drawer->GetSkin() && m_Drawer->GetSkin()->GetDeviceTexture()) << "the built interface sheet";
    // Parks the pointer in the bottom right corner, so that no widget is hovered by accident.
    VekTest::MoveCursor(m_Width - 2, m_Height - 2);
}

void LookGl::TearDown() {
    m_Drawer = nullptr;
    VekTest::StopGuiState();
    Root* root = Root::Get();
    for (Package* package : m_Packages) root->RemoveObject(package, kRootPackages);
    m_Packages.clear();
    root->m_StringTable.Clear();
    GlGraphics::TearDown();
}

void LookGl::EndFrame() { EXPECT_TRUE(Graphics::EndRendering()); }

int LookGl::Changed(const std::vector<u32>& px, int x1, int y1, int x2, int y2, u32 from, int tolerance) const {
    struct Ref {
        // The largest difference among red, green and blue; alpha is left out. For 0xFF182028
        // against 0xFF18302C it is 16, which exceeds the default tolerance of 12.
        static int Diff(u32 a, u32 b) {
            int d = 0;
            for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
            return d;
        }
    };
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, m_Height); ++y)
        for (int x = std::max(x1, 0); x < std::min(x2, m_Width); ++x)
            if (Ref::Diff(px[size_t(y) * size_t(m_Width) + size_t(x)], from) > tolerance) ++n;
    return n;
}

void LookGl::Mean(const std::vector<u32>& px, int x1, int y1, int x2, int y2, f32& r, f32& g, f32& b) const {
    f64 sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, m_Height); ++y)
        for (int x = std::max(x1, 0); x < std::min(x2, m_Width); ++x) {
            const u32 p = px[size_t(y) * size_t(m_Width) + size_t(x)];
            sr += (p >> 16) & 255;
            sg += (p >> 8) & 255;
            sb += p & 255;
            ++n;
        }
    // A rectangle wholly outside the picture has no pixels and gives 0 rather than a division by
    // zero.
    r = n ? f32(sr / n) : 0;
    g = n ? f32(sg / n) : 0;
    b = n ? f32(sb / n) : 0;
}

int LookGl::GoldIn(const std::vector<u32>& px, int x1, int y1, int x2, int y2) const {
    return CountIn(px, x1, y1, x2, y2, [](u32 p) {
        const int r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        // The colour 0xA89870 counts, as 168 > 110, 168 > 112 + 40 and 152 > 112; white and grey
        // fail because their red does not exceed blue by 40.
        return r > 110 && r > b + 40 && g > b;
    });
}

}  // namespace KryTest

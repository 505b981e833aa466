// The numbers on the plate under the orbs: a single digit is centred in its
// half beside the separator; a wider value, which centred would reach under
// the separator, is set a few units off it instead.

#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/widgets/kry_gui_ball.h"
#include "game/hud/kry_hud_common.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Lit(u32 c) { return Red(c) > 128 && Green(c) > 128 && Blue(c) > 128; }

class OrbNumbers : public HudGlTest {
protected:
    void SetUp() override {
        HudGlTest::SetUp();
        KryInstallGui();
        m_Drawer = new KryGUIDrawer();
        Vek::IGUIDrawer::Register(m_Drawer.Get());
        Vek::IGUIDrawer::SetCurrent(m_Drawer.Get());
    }
    void TearDown() override {
        Vek::IGUIDrawer::SetCurrent(nullptr);
        Vek::IGUIDrawer::UnregisterAll();
        m_Drawer = nullptr;
        HudGlTest::TearDown();
    }
    // The plate's numbers with the separator at (960, 400); the lit columns'
    // range in each half, in logical units.
    struct Spans {
        f32 leftFrom = 1e9f, leftTo = -1e9f, rightFrom = 1e9f, rightTo = -1e9f;
        int nearSeparator = 0;
    };
    Spans DrawNumbers(const char* current, const char* highest) {
        Vek::Font* font = KryHud::DrawerFont(6);
        EXPECT_TRUE(font);
        const std::vector<u32> px = Draw([&] {
            const GfxMatrix saved = Vek::Graphics::GetTransform();
            Vek::Graphics::TranslateTransform(960, 400);
            KryGUIBall::DrawPlateNumbers(font, current, Vek::Color(0xFFFFFFFFu), highest, Vek::Color(0xFFFFFFFFu));
            Vek::Graphics::SetTransform(saved);
        });
        Spans s;
        for (f32 x = 860; x < 1060; x += 2)
            for (f32 y = 450; y < 492; y += 2) {
                if (!Lit(At(px, x, y))) continue;
                if (x < 960) s.leftFrom = std::min(s.leftFrom, x), s.leftTo = std::max(s.leftTo, x);
                else s.rightFrom = std::min(s.rightFrom, x), s.rightTo = std::max(s.rightTo, x);
                if (x >= 958 && x <= 962) ++s.nearSeparator;
            }
        return s;
    }
    Vek::RefPtr<KryGUIDrawer> m_Drawer;
};

TEST_F(OrbNumbers, ADigitIsCentredInItsHalfAndWiderValuesKeepOffTheSeparator) {
    struct Case {
        const char* current;
        const char* highest;
        bool centred;
    };
    for (const Case& c : {Case{"5", "5", true}, Case{"40", "40", false}, Case{"400", "400", false},
                          Case{"1234", "9999", false}}) {
        SCOPED_TRACE(std::string(c.current) + "/" + c.highest);
        const Spans s = DrawNumbers(c.current, c.highest);
        ASSERT_LT(s.leftFrom, s.leftTo);
        ASSERT_LT(s.rightFrom, s.rightTo);
        EXPECT_EQ(s.nearSeparator, 0);
        if (c.centred) {
            // Centred on -15 and +15 from the separator, within a pixel or two.
            EXPECT_NEAR((s.leftFrom + s.leftTo) / 2, 945, 4);
            EXPECT_NEAR((s.rightFrom + s.rightTo) / 2, 975, 4);
        } else {
            // Set against the separator from both sides, a few units off it.
            EXPECT_GE(s.leftTo, 948);
            EXPECT_LE(s.rightFrom, 972);
        }
    }
}

}  // namespace

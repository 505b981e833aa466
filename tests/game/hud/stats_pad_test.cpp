// The stats window under a game pad: its stops by tab, the stop the player
// chose kept across frames, and its stops joining the cards window's layer
// while that window is open.

#include "engine/platform/input/pad_emulator.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StatsPad : public KryTest::HudLayerTest {
protected:
    StatsPad() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        m_Game->LoadTables();
    }
    KryGUIStatsFrame* Open() {
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        if (!bar) return nullptr;
        bar->ToggleStatsFrame();
        Frame();
        Frame();
        return KryGUIStatsFrame::Get();
    }
    // The names of the layer's stops that are the stats window's.
    static std::string Stops(const Vek::PadEmuLayer* layer) {
        std::string names;
        if (!layer) return "<no layer>";
        for (const Vek::PadEmuTarget& t : layer->m_Targets) {
            auto* w = Vek::VekCast<Vek::GUIWidget>(reinterpret_cast<Vek::Object*>(t.m_Id));
            bool ours = false;
            for (const Vek::ParentLink* link = w ? w->GetParentLinks() : nullptr; link && !ours;) {
                ours = link->m_Parent == KryGUIStatsFrame::Get();
                auto* parent = Vek::VekCast<Vek::GUIWidget>(link->m_Parent);
                link = parent ? parent->GetParentLinks() : nullptr;
            }
            if (ours) names += (names.empty() ? "" : ",") + std::string(w->GetName().c_str());
        }
        return names;
    }
};

TEST_F(StatsPad, TheCloseAndLevelUpButtonsAreStopsAndTheChosenOneStays) {
    m_Hero->m_LevelUpPoints = 2;
    KryGUIStatsFrame* frame = Open();
    ASSERT_TRUE(frame);
    Vek::PadEmuLayer* layer = frame->GetPadLayer();
    ASSERT_TRUE(layer);
    ASSERT_EQ(Stops(layer), "close_button,lvlup_btn");
    const Vek::PadEmuTarget& levelUp = layer->m_Targets[1];
    EXPECT_TRUE(levelUp.m_Rules.empty());
    auto* button = reinterpret_cast<Vek::GUIWidget*>(levelUp.m_Id);
    const Vek::Point3D_f32 at = button->GetAbsolutePosition();
    EXPECT_TRUE(levelUp.m_CenterX > at.m_X && levelUp.m_CenterX < at.m_X + button->m_Size.m_X &&
                levelUp.m_CenterY > at.m_Y && levelUp.m_CenterY < at.m_Y + button->m_Size.m_Y)
        << "the cursor rests on the button";
    layer->m_Selected = 1;
    Frame();
    Frame();
    EXPECT_EQ(frame->GetPadLayer()->m_Selected, 1) << "the chosen stop stays chosen";

    // Without level points only the close button is left.
    m_Hero->m_LevelUpPoints = 0;
    Frame();
    Frame();
    EXPECT_EQ(Stops(frame->GetPadLayer()), "close_button");

    // The cards window brings its layer; the stats window's stops join it.
    KryGUILowerBar::Get()->ToggleCardsFrame();
    Frame();
    Frame();
    ASSERT_TRUE(KryGUICardsFrame::Get());
    EXPECT_FALSE(frame->GetPadLayer());
    EXPECT_EQ(Stops(KryGUICardsFrame::Get()->m_PadLayer), "close_button");
}

}  // namespace

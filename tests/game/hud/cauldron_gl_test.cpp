// The prize cauldron drawn from the interface sheet: the copper bowl with
// its glowing brew, and the bronze, silver and gold gems over its mouth.

#include "engine/core/files/file.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/gui/look/kry_cauldron.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Coppery(u32 c) { return Red(c) > 40 && Red(c) > Blue(c) + 15 && Green(c) >= Blue(c); }
bool Golden(u32 c) { return Red(c) > 180 && Green(c) > 130 && Blue(c) < 120; }
bool Silvery(u32 c) { return Red(c) > 150 && Blue(c) > 150 && Green(c) > 150; }

class CauldronOnGl : public HudGlTest {};

TEST_F(CauldronOnGl, TheBowlAndItsGemsAreDrawn) {
    // 13 prizes: one gem of each tier.
    m_Hero->m_CauldronDrops = 13;
    Vek::RefPtr<KryCauldron> cauldron(new KryCauldron("cauldron", 800, 500));
    ASSERT_EQ(cauldron->Gems().size(), 3u);
    for (int i = 0; i < 20; ++i) cauldron->UpdateAt(0.05f, 0, 0, 0);
    const std::vector<u32> px = Draw([&] { cauldron->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "cauldron");
    // The bowl around the widget's middle (900, 600), below the gems.
    EXPECT_GT(Count(px, 790, 560, 1030, 640, Coppery), 400);
    // Nothing left of it.
    EXPECT_EQ(Count(px, 0, 0, 700, 1080, Coppery), 0);
    // The gems float in the disc over the mouth.
    EXPECT_GT(Count(px, 800, 340, 1010, 540, Golden), 10);
    EXPECT_GT(Count(px, 800, 340, 1010, 540, Silvery), 10);
}

// The barmaid's page as the NPC window loads it: the counters, the buy
// button and the cauldron with its gems inside the counters' frame.
TEST_F(CauldronOnGl, TheBarmaidsPageShowsTheCauldronInItsFrame) {
    m_Hero->m_CauldronDrops = 5;
    m_Hero->m_CauldronLifePoints = 3;
    m_Hero->m_Gold = 500;
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString("frames\\npc_layout_barmaid_couldron.vek"), true);
    ASSERT_TRUE(file);
    Vek::RefPtr<Vek::GUIWidget> page(Vek::LoadGUIWidget(file));
    file->Release();
    ASSERT_TRUE(Vek::VekCast<KryGUICauldronControls>(page.Get()));
    page->Release();
    page->m_Position = {500, 100, 0};
    for (int i = 0; i < 20; ++i) page->UpdateAt(0.05f, 0, 0, 0);
    const std::vector<u32> px = Draw([&] { page->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "cauldron_page");
    // The cauldron's bowl in the frame (the page's place 300, 420: its middle
    // at 900, 620), its gems over it.
    EXPECT_GT(Count(px, 790, 460, 1030, 560, Coppery), 300);
    EXPECT_GT(Count(px, 790, 320, 1030, 560, Golden) + Count(px, 790, 320, 1030, 560, Silvery), 10);
}

// Bought, the page opens (its counters fade away) and a gem opened shows
// its prize rising out of it.
TEST_F(CauldronOnGl, AGemOpenedInThePageShowsItsPrize) {
    m_Hero->m_CauldronDrops = 2;
    m_Hero->m_CauldronConfirm = true;
    m_Hero->m_Gold = 500;
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString("frames\\npc_layout_barmaid_couldron.vek"), true);
    ASSERT_TRUE(file);
    Vek::RefPtr<Vek::GUIWidget> widget(Vek::LoadGUIWidget(file));
    file->Release();
    widget->Release();
    auto* page = Vek::VekCast<KryGUICauldronControls>(widget.Get());
    ASSERT_TRUE(page);
    page->m_Position = {500, 100, 0};
    page->UpdateAt(0.05f, 0, 0, 0);
    Vek::GUINotifyEvent collect(KryGUICauldronControls::kEventCollect, page);
    page->OnEvent(collect);
    for (int i = 0; i < 80 && page->GetState() != KryGUICauldronControls::kCollecting; ++i)
        page->UpdateAt(0.05f, 0, 0, 0);
    ASSERT_EQ(page->GetState(), KryGUICauldronControls::kCollecting);
    const std::vector<u32> before = Draw([&] { page->RenderAt(0, 0, 0, 0, nullptr); });
    page->GetCauldron()->OpenRandomGem();
    for (int i = 0; i < 14; ++i) page->UpdateAt(0.05f, 0, 0, 0);
    const std::vector<u32> px = Draw([&] { page->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "cauldron_prize");
    // The prize's picture rises over the cauldron's mouth; the gem is open a moment later.
    EXPECT_GT(Count(px, 760, 380, 1060, 660, Golden), Count(before, 760, 380, 1060, 660, Golden) + 40);
    for (int i = 0; i < 14; ++i) page->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(page->GetCauldron()->GetOpenedUnits(), 1);
}

// The HUD cauldron slides in on the screen's right edge with its gems.
TEST_F(CauldronOnGl, TheHudCauldronSlidesInOnTheRightEdge) {
    m_Hero->m_CauldronDrops = 7;
    Vek::RefPtr<KryGUICauldronMgr> mgr(new KryGUICauldronMgr("cauldron_mgr"));
    const std::vector<u32> hidden = Draw([&] { mgr->RenderAt(0, 0, 0, 0, nullptr); });
    EXPECT_EQ(Count(hidden, 1500, 300, 1920, 900, Coppery), 0);
    mgr->RequestShow(true, 0.5f);
    for (int i = 0; i < 30; ++i) mgr->UpdateAt(0.05f, 0, 0, 0);
    const std::vector<u32> px = Draw([&] { mgr->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(px, "hud_cauldron");
    EXPECT_GT(Count(px, 1600, 400, 1920, 700, Coppery), 400);
    EXPECT_GT(Count(px, 1600, 300, 1920, 700, Silvery), 10);
}

}  // namespace

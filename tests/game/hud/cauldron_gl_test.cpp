// The prize cauldron drawn from the interface sheet: the copper bowl with
// its glowing brew, and the bronze, silver and gold gems over its mouth.

#include "engine/core/files/file.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_cauldron.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "tests/game/hud/hud_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

bool Coppery(u32 c) { return Red(c) > 40 && Red(c) > Blue(c) + 15 && Green(c) >= Blue(c); }
bool Golden(u32 c) { return Red(c) > 180 && Green(c) > 130 && Blue(c) < 120; }
bool Silvery(u32 c) { return Red(c) > 150 && Blue(c) > 150 && Green(c) > 150; }
// The opened cauldron's orange glow over the black screen.
bool Glowing(u32 c) { return Red(c) > 50 && Red(c) > Green(c) + 20 && Green(c) > Blue(c) + 10; }
// The faint steam over a black screen.
bool RedSteam(u32 c) { return Red(c) > 25 && Red(c) > Blue(c) + 15; }
bool BlueSteam(u32 c) { return Blue(c) > 25 && Blue(c) > Red(c) + 15; }

class CauldronOnGl : public HudGlTest {
protected:
    // The barmaid's page at (500, 100), bought at once when asked and
    // updated until its gems can be collected; null when it does not load.
    KryGUICauldronControls* BoughtPage() {
        m_Hero->m_CauldronConfirm = true;
        m_Hero->m_Gold = 500;
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString("frames\\npc_layout_barmaid_couldron.vek"), true);
        if (!file) return nullptr;
        m_Page = Vek::LoadGUIWidget(file);
        file->Release();
        if (m_Page) m_Page->Release();
        auto* page = Vek::VekCast<KryGUICauldronControls>(m_Page.Get());
        if (!page) return nullptr;
        page->m_Position = {500, 100, 0};
        page->UpdateAt(0.05f, 0, 0, 0);
        m_Closed = Draw([&] { page->RenderAt(0, 0, 0, 0, nullptr); });
        Vek::GUINotifyEvent collect(KryGUICauldronControls::kEventCollect, page);
        page->OnEvent(collect);
        for (int i = 0; i < 80 && page->GetState() != KryGUICauldronControls::kCollecting; ++i)
            page->UpdateAt(0.05f, 0, 0, 0);
        return page->GetState() == KryGUICauldronControls::kCollecting ? page : nullptr;
    }

    Vek::RefPtr<Vek::GUIWidget> m_Page;
    // The page drawn before the purchase.
    std::vector<u32> m_Closed;
};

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

// The steam over the brew takes the colour of what was thrown in: red for
// life points, blue for mana.
TEST_F(CauldronOnGl, TheSteamIsTintedByTheLifeAndManaInIt) {
    struct Case {
        const char* what;
        u16 life, mana;
        bool reddish;
    };
    for (const Case& c : {Case{"life", 6, 0, true}, Case{"mana", 0, 6, false}}) {
        SCOPED_TRACE(c.what);
        m_Hero->m_CauldronLifePoints = c.life;
        m_Hero->m_CauldronManaPoints = c.mana;
        m_Hero->m_CauldronDrops = 0;
        Vek::RefPtr<KryCauldron> cauldron(new KryCauldron("cauldron", 800, 500));
        cauldron->m_DrawCauldron = false;
        cauldron->m_DrawGems = false;
        for (int i = 0; i < 60; ++i) cauldron->UpdateAt(0.05f, 0, 0, 0);
        const std::vector<u32> px = Draw([&] { cauldron->RenderAt(0, 0, 0, 0, nullptr); });
        Keep(px, c.reddish ? "cauldron_steam_life" : "cauldron_steam_mana");
        const int reds = Count(px, 700, 250, 1100, 700, RedSteam), blues = Count(px, 700, 250, 1100, 700, BlueSteam);
        EXPECT_GT(c.reddish ? reds : blues, 50) << "the steam rises in its colour";
        EXPECT_LT(c.reddish ? blues : reds, (c.reddish ? reds : blues) / 4);
    }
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
    // The cauldron's bowl in the frame (at the page's place, its middle 100,
    // 100 further), its gems over it.
    auto* place = KryGuiChild<Vek::GUIWidget>(page.Get(), "cauldron_place");
    ASSERT_TRUE(place);
    const s32 cx = s32(500 + place->m_Position.m_X + 100), cy = s32(100 + place->m_Position.m_Y + 100);
    EXPECT_GT(Count(px, cx - 110, cy - 160, cx + 130, cy - 60, Coppery), 300);
    EXPECT_GT(Count(px, cx - 110, cy - 300, cx + 130, cy - 60, Golden) +
                  Count(px, cx - 110, cy - 300, cx + 130, cy - 60, Silvery),
              10);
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

// Opened, the page glows around its counters (not over them) and its frame
// is lit; before the purchase neither.
TEST_F(CauldronOnGl, TheOpenedPageGlowsAroundItsCounters) {
    m_Hero->m_CauldronDrops = 2;
    KryGUICauldronControls* page = BoughtPage();
    ASSERT_TRUE(page);
    // The counters' section lies at (600, 270)-(1200, 870).
    auto glow = [&](const std::vector<u32>& px) {
        return Count(px, 560, 120, 1240, 265, Glowing) + Count(px, 420, 280, 595, 860, Glowing) +
               Count(px, 1205, 280, 1380, 860, Glowing);
    };
    const std::vector<u32> open = Draw([&] { page->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(open, "cauldron_page_glow");
    EXPECT_LT(glow(m_Closed), 20);
    EXPECT_GT(glow(open), 2000);
    // The section's middle (its dark rectangle, away from the cauldron) stays unlit.
    EXPECT_LT(Count(open, 640, 300, 760, 400, Glowing), 20);
}

// The NPC window draws the barmaid's cauldron over itself, inside the
// counters' frame.
TEST_F(CauldronOnGl, TheNpcWindowDrawsTheBarmaidsCauldronInItsFrame) {
    m_Hero->m_CauldronDrops = 5;
    m_Hero->m_Gold = 500;
    Vek::RefPtr<KryGUINPCFrame> window(new KryGUINPCFrame(VekString("NPC"), false));
    window->SelectNPC(1, KryGUINPCFrame::kMode3, false, false);
    for (int i = 0; i < 40; ++i) window->UpdateAt(0.05f, 0, 0, 0);
    auto* page = Vek::VekCast<KryGUICauldronControls>(
        window->FindObject(VekString("npc_layout"), KryGUICauldronControls::StaticGetClass(), VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->GetCauldron());
    const std::vector<u32> with = Draw([&] { window->RenderAt(0, 0, 0, 0, nullptr); });
    Keep(with, "npc_window_cauldron");
    page->GetCauldron()->m_DrawCauldron = false;
    page->GetCauldron()->m_DrawGems = false;
    const std::vector<u32> without = Draw([&] { window->RenderAt(0, 0, 0, 0, nullptr); });
    size_t changed = 0;
    for (size_t i = 0; i < with.size(); ++i) changed += with[i] != without[i];
    EXPECT_GT(changed, 1000u) << "the bowl and its gems are drawn";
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

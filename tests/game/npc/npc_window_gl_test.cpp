// The townspeople's window drawn on the OpenGL device from the built
// packages, each page as the player sees it: the insane healer before and
// after the hero paid her, the barmaid's, the sage's and the fortune
// teller's main pages, a person's gossip overview and a gossip told. With
// KRY_HUD_SHOTS naming a folder, the pictures are kept there.

#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_npc_services.h"
#include "tests/game/hud/hud_cards_fixture.h"

#include <gtest/gtest.h>

namespace {

class NpcWindowOnGl : public KryTest::HudCardsGlTest {
protected:
    void SetUp() override {
        HudCardsGlTest::SetUp();
        Vek::Root::Get()->LoadStringTable("kry_demo_gossips.utf8");
        m_Hero->m_GossipStates.assign(size_t(KryGossip::Count()), 0);
        KryResetGreetings();
        // The application's tooltip system, as the program has one.
        if (!Vek::TooltipSystem::Get()) m_Tooltips = new Vek::TooltipSystem();
    }
    void TearDown() override {
        m_Window = nullptr;
        delete m_Tooltips;
        KryResetGreetings();
        HudCardsGlTest::TearDown();
    }
    void Open(s32 npc) {
        m_Window = new KryGUINPCFrame(VekString("NPC"), false);
        m_Window->SelectNPC(npc, 0, false, false);
        Settle();
    }
    void Settle() {
        Steps(30, 0.05f, [&](f32 dt) { m_Window->UpdateAt(dt, 0, 0, 0); });
    }
    std::vector<u32> Shot(const char* name) {
        std::vector<u32> px = Draw([&] { m_Window->RenderAt(0, 0, 0, 0, nullptr); });
        Keep(px, name);
        return px;
    }
    // The look's gold (titles, prices) in the window's title band and page.
    int Gold(const std::vector<u32>& px, f32 top, f32 bottom) const {
        return Count(px, 994 + 80, 72 + top, 994 + 520, 72 + bottom,
                     [](u32 c) { return KryTest::Red(c) > 150 && KryTest::Red(c) > KryTest::Blue(c) + 50; });
    }
    void Send(s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        m_Window->OnEvent(event);
    }

    Vek::RefPtr<KryGUINPCFrame> m_Window;
    Vek::TooltipSystem* m_Tooltips = nullptr;
};

TEST_F(NpcWindowOnGl, EachPageIsDrawnWithItsTitleAndButtons) {
    m_Hero->m_Difficulty = 2;
    m_Hero->m_Level = 50;
    m_Hero->m_Gold = 2000;
    m_Hero->m_MaxHitPoints = m_Hero->m_MaxMana = 10;
    m_Hero->m_HitPoints = 3;
    m_Hero->m_Mana = 6;
    Open(0);
    std::vector<u32> px = Shot("npc_page_healer_insane");
    EXPECT_GT(Gold(px, 20, 80), 50) << "the title";
    EXPECT_GT(Gold(px, 320, 660), 50) << "the prices";
    // Resting on the death rage's button (the fourth on the insane page)
    // brings its tooltip.
    Cursor(994 + 300, 72 + 591);
    Steps(40, 0.05f, [&](f32 dt) {
        m_Window->UpdateAt(dt, 0, 0, 0);
        Vek::TooltipSystem::Get()->Update(dt);
        Vek::Root::Get()->m_Input.EndFrame(dt, 1920, 1080);
    });
    ASSERT_TRUE(Vek::TooltipSystem::Get());
    EXPECT_TRUE(Vek::TooltipSystem::Get()->IsVisible());
    Keep(Draw([&] {
             m_Window->RenderAt(0, 0, 0, 0, nullptr);
             Vek::TooltipSystem::Get()->Render();
         }),
         "npc_page_healer_tooltip");
    Cursor(10, 10);
    Send(15);
    EXPECT_EQ(m_Hero->m_HitPoints, 10);
    EXPECT_EQ(m_Hero->m_Gold, 2000u - 7 * 30);
    Settle();
    Shot("npc_page_healer_paid");

    m_Hero->m_Difficulty = 1;
    for (s32 npc : {1, 2, 3}) {
        Open(npc);
        static const char* const kNames[4] = {"", "npc_page_barmaid", "npc_page_sage", "npc_page_fortune"};
        px = Shot(kNames[npc]);
        EXPECT_GT(Gold(px, 20, 80), 50) << npc;
    }

    // The healer's gossips: her overview with two heard, and one told.
    std::vector<s32> ofHealer;
    for (s32 g = 0; g < KryGossip::Count(); ++g)
        if (KryGossip::CharId(g) == 0 && KryGossip::MonsterFamily(g) == 0) ofHealer.push_back(g);
    ASSERT_GE(ofHealer.size(), 2u);
    m_Hero->m_GossipStates[size_t(ofHealer[0])] = 2;
    m_Hero->m_GossipStates[size_t(ofHealer[1])] = 2;
    Open(0);
    Send(1);
    Settle();
    ASSERT_EQ(m_Window->GetMode(), 1);
    px = Shot("npc_page_gossips");
    EXPECT_GT(Gold(px, 90, 660), 50) << "the section's header and titles";
    Send(2000 + ofHealer[1]);
    Settle();
    ASSERT_EQ(m_Window->GetMode(), 2);
    Steps(60, 0.05f, [&](f32 dt) { m_Window->UpdateAt(dt, 0, 0, 0); });
    Shot("npc_page_gossip");

    // The sage's news of a monster family opens his bestiary page.
    m_Hero->m_GossipStates[27] = 1;
    m_Hero->AddKill(u32(m_Game->GetMonsterLIDById(KryGossip::MonsterFamily(27))));
    Open(2);
    ASSERT_EQ(m_Window->GetMode(), 4);
    Steps(60, 0.05f, [&](f32 dt) { m_Window->UpdateAt(dt, 0, 0, 0); });
    px = Shot("npc_page_codex");
    EXPECT_GT(Gold(px, 20, 80), 50) << "the gossip's title";

    // A type's preview: the one killed in colour, its unmet neighbour black.
    const s32 first = m_Game->GetMonsterLIDById(KryGossip::MonsterFamily(27));
    Send(4000 + first);
    Settle();
    ASSERT_EQ(m_Window->GetMode(), 5);
    auto bright = [&](const std::vector<u32>& shot) {
        return Count(shot, 994 + 150, 72 + 120, 994 + 450, 72 + 390,
                     [](u32 c) { return KryTest::Red(c) + KryTest::Green(c) + KryTest::Blue(c) > 330; });
    };
    px = Shot("npc_page_monster_preview");
    EXPECT_GT(Gold(px, 660, 740), 50) << "the buttons";
    const int met = bright(px);
    auto* view =
        Vek::VekCast<Vek::GUIWidget>(m_Window->FindObject(VekString("npc_layout"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(view);
    Vek::GUINotifyEvent next(4000 + first + 1, nullptr);
    view->OnEvent(next);
    Settle();
    const int unmet = bright(Shot("npc_page_monster_unmet"));
    EXPECT_GT(met, unmet + 10) << "the figure in colour, then its silhouette";
}

}  // namespace

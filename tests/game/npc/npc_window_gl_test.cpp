// The townspeople's window drawn on the OpenGL device from the built
// packages, each page as the player sees it: the insane healer before and
// after the hero paid her, the barmaid's, the sage's and the fortune
// teller's main pages, a person's gossip overview and a gossip told. With
// KRY_HUD_SHOTS naming a folder, the pictures are kept there.

#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_monster_view_controls.h"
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
    EXPECT_GT(Count(px, 994 + 144, 72 + 508, 994 + 420, 72 + 602,
                    [](u32 c) { return KryTest::Red(c) + KryTest::Green(c) + KryTest::Blue(c) < 30; }),
              1000)
        << "the unmet types' silhouettes";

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
    // The slide ends where the figure was placed to fill the page.
    auto* preview = Vek::VekCast<KryGUIMonsterViewControls>(view);
    ASSERT_TRUE(preview && preview->GetIncoming());
    EXPECT_EQ(preview->GetIncoming()->m_Position, preview->GetRestPoint(preview->GetIncoming()));
    EXPECT_NE(preview->GetIncoming()->m_Position.m_Y, KryGUIMonsterViewControls::kFigureY);
    const int unmet = bright(Shot("npc_page_monster_unmet"));
    EXPECT_GT(met, unmet + 10) << "the figure in colour, then its silhouette";
}

// Bodies of different sizes each fill the preview's place between the title
// line (its bottom at 120 on the page) and the kill count (its top at 400),
// centred on the page's figure x, feet on the place's ground.
TEST_F(NpcWindowOnGl, EachPreviewFigureFillsItsPlaceWithItsFeetOnTheGround) {
    constexpr f32 kPageX = 660, kPageY = 100;
    constexpr u32 kGreen = 0xFF00FF00u;
    struct Case {
        s32 lid;
        const char* shot;
    };
    for (const Case c : {Case{601, "npc_preview_zombie"}, Case{507, "npc_preview_hatchling"},
                         Case{504, "npc_preview_spider_queen"}, Case{606, "npc_preview_brute"}}) {
        SCOPED_TRACE(c.lid);
        m_Hero->AddKill(u32(c.lid));
        Vek::RefPtr<Vek::HierHierachyWidget> figure = KryCreateMonsterPreviewWidget(c.lid);
        ASSERT_TRUE(figure && figure->GetInstance());
        const std::vector<u32> px = Draw([&] {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, 1920, 1080, 0, kGreen);
            figure->RenderAt(0, kPageX, kPageY, 0, nullptr);
        });
        Keep(px, c.shot);
        // The drawn figure's bounds on the page, from the pixels off the green.
        int left = m_Width, top = m_Height, right = -1, bottom = -1;
        for (int y = 0; y < m_Height; ++y)
            for (int x = 0; x < m_Width; ++x) {
                const u32 p = px[size_t(y) * size_t(m_Width) + size_t(x)];
                if (KryTest::Green(p) > 200 && KryTest::Red(p) < 40 && KryTest::Blue(p) < 40) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        ASSERT_GE(right, 0) << "nothing drawn";
        const f32 l = 2.0f * left - kPageX, r = 2.0f * right - kPageX, t = 2.0f * top - kPageY,
                  b = 2.0f * bottom - kPageY;
        EXPECT_GE(t, 120) << "into the title line";
        EXPECT_LE(b, 400) << "into the kill count";
        EXPECT_GE(b, 360) << "the feet above the ground";
        EXPECT_TRUE(b - t >= 180 || r - l >= 330) << "too small for its place: " << r - l << " x " << b - t;
        EXPECT_NEAR((l + r) / 2, KryGUIMonsterViewControls::kFigureX, 30) << "off the page's middle";
        EXPECT_GE(l, 50);
        EXPECT_LE(r, 550);
    }
}

}  // namespace

// The townspeople's window over the demo data: what each service costs and
// does for a table of heroes (no gold, full vials, insane, freeplay), the
// prices as shown, each person's main page, the page flow of the window's
// events, the greetings and their holiday calendar, and the gossip queries.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/kry_gui_install.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/gui/npc/kry_gui_fuse_controls.h"
#include "game/hud/kry_hud_windows.h"
#include "game/npc/kry_gossip_queries.h"
#include "game/npc/kry_gui_cauldron_confirm.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_gui_confirm_frames.h"
#include "game/npc/kry_gui_gossip_controls.h"
#include "game/npc/kry_gui_monster_view_controls.h"
#include "game/npc/kry_gui_npc_frame.h"
#include "game/npc/kry_npc_install.h"
#include "game/npc/kry_npc_services.h"
#include "tests/game/hud/hud_layer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

namespace {

class NpcWindowTest : public KryTest::HudLayerTest {
protected:
    NpcWindowTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        Vek::Root::Get()->LoadStringTable("kry_demo_gossips.utf8");
        m_Hero->m_GossipStates.assign(size_t(KryGossip::Count()), 0);
        Vek::GetRandomEngine().Seed(125);
        KryResetGreetings();
    }
    ~NpcWindowTest() override {
        if (m_Window) m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
        KryResetGreetings();
    }
    // The window at the person's main page, as the town opens it.
    KryGUINPCFrame* Open(s32 npc) {
        m_Window = new KryGUINPCFrame(VekString("NPC"), false);
        m_Window->SelectNPC(npc, 0, false, false);
        return m_Window.Get();
    }
    // The window's answer to a button's event: false when it took it.
    bool Send(s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        return m_Window->OnEvent(event);
    }
    void Turn() {
        for (int i = 0; i < 10 && m_Window->IsPageTurning(); ++i) m_Window->UpdateAt(0.1f, 0, 0, 0);
    }
    static bool Active(Vek::GUIWidget* button) {
        auto* style = Vek::VekCast<KryGUIButtonParam>(
            button->FindObject(VekString("style"), KryGUIButtonParam::StaticGetClass(), VEK_GROUP_MULTIPLE));
        return style && style->m_Active;
    }
    static std::string Gold(Vek::GUIWidget* button) {
        auto* gold = Vek::VekCast<Vek::GUITextWidget>(
            button->FindObject(VekString("goldLabel"), Vek::GUITextWidget::StaticGetClass(), VEK_GROUP_MULTIPLE));
        return gold ? std::string(gold->GetLabel().c_str()) : "<none>";
    }

    Vek::RefPtr<KryGUINPCFrame> m_Window;
};

// Each service's price and effect over heroes of several states; a service
// that cannot succeed takes nothing and leaves the hero as he was.
TEST_F(NpcWindowTest, EachServiceCostsWhatTheTableSaysAndTakesNothingWhenItFails) {
    enum Service { kHeal, kMana, kRage, kKey, kSlot };
    struct Case {
        const char* m_What;
        Service m_Service;
        u8 m_Difficulty, m_Level, m_FreeplayTier;
        u32 m_Gold;
        u16 m_Hp, m_Mana;  // of 10 each
        bool m_Charged;
        u8 m_Slots;
        bool m_Bought;
        u32 m_Price;  // the gold taken when bought
    };
    const Case cases[] = {
        // insane: 30 gold a missing health vial, 20 a mana vial
        {"insane heal", kHeal, 2, 20, 0, 1000, 4, 10, false, 3, true, 180},
        {"insane heal, no gold", kHeal, 2, 20, 0, 0, 4, 10, false, 3, false, 0},
        {"insane heal, short of gold", kHeal, 2, 20, 0, 179, 4, 10, false, 3, false, 0},
        {"insane heal, full health", kHeal, 2, 20, 0, 1000, 10, 10, false, 3, false, 0},
        {"insane mana", kMana, 2, 20, 0, 1000, 10, 7, false, 3, true, 60},
        {"insane mana, full", kMana, 2, 20, 0, 1000, 10, 10, false, 3, false, 0},
        {"freeplay tier 3 heal", kHeal, 2, 20, 3, 1000, 8, 10, false, 3, true, 180},
        // death rage: 500 (insane 500 x 1.3 for the first charge)
        {"rage", kRage, 1, 50, 0, 600, 10, 10, false, 3, true, 500},
        {"rage, insane", kRage, 2, 50, 0, 700, 10, 10, false, 3, true, 650},
        {"rage, no gold", kRage, 1, 50, 0, 499, 10, 10, false, 3, false, 0},
        {"rage, charged", kRage, 1, 50, 0, 600, 10, 10, true, 3, false, 0},
        {"rage, level 49", kRage, 1, 49, 0, 600, 10, 10, false, 3, false, 0},
        {"golden key", kKey, 1, 20, 1, 2600, 10, 10, false, 3, true, 2500},
        {"golden key, no gold", kKey, 1, 20, 1, 2499, 10, 10, false, 3, false, 0},
        {"fourth slot", kSlot, 1, 20, 0, 800, 10, 10, false, 3, true, 800},
        {"tenth slot", kSlot, 1, 20, 0, 13000, 10, 10, false, 9, true, 13000},
        {"slot, short of gold", kSlot, 1, 20, 0, 799, 10, 10, false, 3, false, 0},
        {"slot, all ten open", kSlot, 1, 20, 0, 99999, 10, 10, false, 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        KryCharacter& h = *m_Hero;
        h.m_Difficulty = c.m_Difficulty;
        h.m_Level = c.m_Level;
        h.m_FreeplayLevel = c.m_FreeplayTier;
        h.m_Gold = c.m_Gold;
        h.m_MaxHitPoints = h.m_MaxMana = 10;
        h.m_HitPoints = c.m_Hp;
        h.m_Mana = c.m_Mana;
        h.m_StateFlags[0] = c.m_Charged;
        h.m_RageChargesBought = 0;
        h.m_OpenCardSlots = c.m_Slots;
        h.m_GoldenKeys = 1;
        h.m_HealerCounters[0] = h.m_HealerCounters[1] = 0;
        bool bought = false;
        switch (c.m_Service) {
            case kHeal: bought = KryBuyHeal(&h); break;
            case kMana: bought = KryBuyMana(&h); break;
            case kRage: bought = KryChargeDeathRage(&h); break;
            case kKey: bought = KryBuyGoldenKey(&h); break;
            case kSlot: bought = KryUnlockNextCardSlot(&h); break;
        }
        EXPECT_EQ(bought, c.m_Bought);
        EXPECT_EQ(h.m_Gold, c.m_Gold - c.m_Price);
        const bool done = c.m_Bought;
        EXPECT_EQ(h.m_HitPoints, c.m_Service == kHeal && done ? 10 : c.m_Hp);
        EXPECT_EQ(h.m_Mana, c.m_Service == kMana && done ? 10 : c.m_Mana);
        EXPECT_EQ(h.m_HealerCounters[0], c.m_Service == kHeal && done ? 1u : 0u);
        EXPECT_EQ(h.m_StateFlags[0], c.m_Charged || (c.m_Service == kRage && done));
        EXPECT_EQ(h.m_GoldenKeys, c.m_Service == kKey && done ? 2 : 1);
        EXPECT_EQ(h.m_OpenCardSlots, c.m_Service == kSlot && done ? c.m_Slots + 1 : c.m_Slots);
    }
}

// Freeplay tiers price a vial from their own row; from tier 4 each earlier
// purchase multiplies it by the row's factor, and nothing overflows.
TEST_F(NpcWindowTest, FreeplayPricesFollowTheTierAndThePurchases) {
    struct Case {
        u8 m_Tier;
        u32 m_Purchases, m_Price;
    } cases[] = {{0, 5, 30}, {1, 5, 30}, {2, 5, 60}, {3, 5, 90}, {4, 0, 120}, {4, 1, 156}, {4, 2, 202}, {9, 2, 202}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "tier " << int(c.m_Tier) << ", purchases " << c.m_Purchases);
        EXPECT_EQ(KryGetFreeplayPrice("insane_heal_cost_per_heart_", c.m_Tier, c.m_Purchases), c.m_Price);
    }
    EXPECT_EQ(KryGetFreeplayPrice("insane_heal_cost_per_heart_", 4, 100000), 0xFFFFFFFFu);
    m_Hero->m_FreeplayLevel = 4;
    m_Hero->m_HealerCounters[2] = 100000;
    m_Hero->m_MaxHitPoints = 10;
    m_Hero->m_HitPoints = 0;
    EXPECT_EQ(KryGetHealPrice(m_Hero.Get()), 0xFFFFFFFFu);
    m_Hero->m_HealerFlags[0] = true;
    EXPECT_EQ(KryGetHealPrice(m_Hero.Get()), 0u);
}

TEST_F(NpcWindowTest, PricesInThousandsReadAsThePageShowsThem) {
    EXPECT_EQ(KryThousandsText(5000), "5k");
    EXPECT_EQ(KryThousandsText(5500), "5.5k");
    EXPECT_EQ(KryCardSlotPriceText(800), "800");
    EXPECT_EQ(KryCardSlotPriceText(13000), "13k");
    EXPECT_EQ(KryCardSlotPriceText(12500), "12.5k");
    EXPECT_EQ(KryCardSlotPriceText(123400), "123.4k");
}

// Which buttons each person's main page has, with their events, locks and
// states, for heroes of several states.
TEST_F(NpcWindowTest, EachMainPageOffersThePersonsServices) {
    struct Case {
        const char* m_What;
        s32 m_Npc;
        u8 m_Difficulty, m_Level, m_Slots;
        u32 m_Gold;
        u16 m_Hp;
        u8 m_Gossip10;
        s32 m_Events[5];  // 0: the slot is removed
        bool m_Enabled[5];
    } cases[] = {
        {"healer", 0, 1, 50, 3, 600, 10, 0, {1, 0, 3, 0, 0}, {true, false, true, false, false}},
        {"healer, level 49", 0, 1, 49, 3, 600, 10, 0, {1, 0, 3, 0, 0}, {true, false, false, false, false}},
        {"insane healer, full", 0, 2, 50, 3, 0, 10, 0, {1, 0, 3, 15, 16}, {true, false, false, false, false}},
        {"insane healer, hurt", 0, 2, 50, 3, 1000, 5, 0, {1, 0, 3, 15, 16}, {true, false, true, true, false}},
        {"barmaid", 1, 1, 20, 3, 0, 10, 0, {4, 5, 6, 0, 0}, {true, false, false, false, false}},
        {"sage", 2, 1, 20, 3, 800, 10, 0, {7, 8, 9, 0, 0}, {true, false, true, false, false}},
        {"sage, all slots", 2, 1, 20, 10, 99999, 10, 0, {7, 8, 9, 0, 0}, {true, false, false, false, false}},
        {"fortune teller", 3, 1, 20, 3, 0, 10, 0, {10, 11, 12, 13, 14}, {true, false, true, false, false}},
        {"fortune teller, told", 3, 1, 20, 3, 0, 10, 2, {10, 11, 12, 13, 14}, {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        m_Hero->m_Difficulty = c.m_Difficulty;
        m_Hero->m_Level = c.m_Level;
        m_Hero->m_OpenCardSlots = c.m_Slots;
        m_Hero->m_Gold = c.m_Gold;
        m_Hero->m_MaxHitPoints = m_Hero->m_MaxMana = 10;
        m_Hero->m_HitPoints = c.m_Hp;
        m_Hero->m_Mana = 10;
        m_Hero->m_GossipStates[10] = c.m_Gossip10;
        KryGUINPCFrame* w = Open(c.m_Npc);
        ASSERT_EQ(w->GetCurrentPage(), c.m_Npc);
        ASSERT_EQ(w->GetMode(), 0);
        for (s32 i = 0; i < KryGUINPCFrame::kSlots; ++i) {
            SCOPED_TRACE(i);
            Vek::GUIButton* b = w->GetServiceButton(i);
            if (!c.m_Events[i]) {
                EXPECT_FALSE(b);
                continue;
            }
            ASSERT_TRUE(b);
            EXPECT_EQ(b->GetEventID(), c.m_Events[i]);
            EXPECT_EQ(b->m_Enabled, c.m_Enabled[i]);
        }
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
}

TEST_F(NpcWindowTest, LockedAndPointlessServicesSayWhy) {
    m_Hero->m_Level = 49;
    m_Hero->m_Gold = 5000;
    KryGUINPCFrame* w = Open(0);
    EXPECT_EQ(w->GetTooltipTextOf(2), "Death rage awakens at level 50.");
    EXPECT_EQ(Gold(w->GetServiceButton(2)), "0.5k \\s0");
    m_App->RemoveObject(m_Window.Get());

    // Insane, full vials: the health button is off but keeps its look;
    // hurt and poor, it is off and dimmed.
    m_Hero->m_Difficulty = 2;
    m_Hero->m_Level = 50;
    m_Hero->m_MaxHitPoints = m_Hero->m_MaxMana = 10;
    m_Hero->m_HitPoints = m_Hero->m_Mana = 10;
    w = Open(0);
    EXPECT_FALSE(w->GetServiceButton(3)->m_Enabled);
    EXPECT_TRUE(Active(w->GetServiceButton(3)));
    m_Hero->m_HitPoints = 2;
    m_Hero->m_Gold = 10;
    w->RefreshPage(0);
    EXPECT_FALSE(w->GetServiceButton(3)->m_Enabled);
    EXPECT_FALSE(Active(w->GetServiceButton(3)));
    EXPECT_EQ(Gold(w->GetServiceButton(3)), "240 \\s0");
    m_App->RemoveObject(m_Window.Get());

    m_Hero->m_Difficulty = 1;
    m_Hero->m_OpenCardSlots = 10;
    w = Open(2);
    EXPECT_EQ(w->GetServiceButton(2)->GetLabel(), "npc_sage_all_unlocked");
    EXPECT_EQ(Gold(w->GetServiceButton(2)), "");
}

// The barmaid's cauldron button counts what her page sells: the drops and
// points in the cauldron, not the prizes converted before.
TEST_F(NpcWindowTest, TheBarmaidsCauldronButtonCountsTheDropsAndPointsInIt) {
    struct Case {
        u32 drops, prizes;
        u16 life;
        const char* label;
    };
    m_Hero->m_CauldronFlag = true;
    for (const Case& c :
         {Case{9, 0, 0, "npc_button2_1"}, Case{0, 13, 0, "npc_button2_1_empty"}, Case{0, 0, 2, "npc_button2_1"}}) {
        m_Hero->m_CauldronDrops = c.drops;
        m_Hero->m_CauldronPrizes = c.prizes;
        m_Hero->m_CauldronLifePoints = c.life;
        KryGUINPCFrame* w = Open(1);
        EXPECT_EQ(w->GetServiceButton(1)->GetLabel(), c.label) << c.drops << " drops " << c.prizes << " prizes";
        m_App->RemoveObject(m_Window.Get());
    }
}

// The barmaid's cauldron page and the fortune teller's fusion, upgrade and
// rune sale pages lie inside the window: words, counters, buttons, rune
// places, the cauldron and back are not cut off.
TEST_F(NpcWindowTest, TheBarmaidsCauldronPageFitsTheWindow) {
    struct Case {
        s32 npc, mode;
        const char* controls;
    };
    for (const Case& c : {Case{1, KryGUINPCFrame::kMode3, "KryGUICauldronControls"},
                          Case{3, KryGUINPCFrame::kMode5, "KryGUIFuseControls"},
                          Case{3, KryGUINPCFrame::kMode4, "KryGUIUpgradeControls"},
                          Case{3, KryGUINPCFrame::kMode6, "KrySellRunesControls"}}) {
        SCOPED_TRACE(c.controls);
        KryGUINPCFrame* w = Open(c.npc);
        w->SelectNPC(c.npc, c.mode, false, false);
        Turn();
        auto* page = KryGuiChild<Vek::GUIWidget>(w, "npc_layout");
        ASSERT_TRUE(page);
        ASSERT_EQ(page->GetClass()->GetName(), VekString(c.controls));
        const Vek::Point2D_f32 size = w->m_Size;
        std::vector<std::string> outside;
        const std::function<void(Vek::GUIWidget*, f32, f32)> walk = [&](Vek::GUIWidget* widget, f32 x, f32 y) {
            x += widget->m_Position.m_X;
            y += widget->m_Position.m_Y;
            // A card stands centred on its place.
            const bool card = Vek::VekCast<KryCardWidget>(widget) != nullptr;
            const f32 l = card ? x - widget->m_Size.m_X / 2 : x, t = card ? y - widget->m_Size.m_Y / 2 : y;
            if (l < 0 || t < 0 || l + widget->m_Size.m_X > size.m_X || t + widget->m_Size.m_Y > size.m_Y)
                outside.push_back(widget->GetName().c_str());
            for (Vek::GUIWidget* child : widget->m_Widgets.Members()) walk(child, x, y);
        };
        walk(page, 0, 0);
        EXPECT_EQ(outside, std::vector<std::string>{});
        if (c.npc == 1) {
            const Vek::Point3D_f32 at = KryGuiChild<Vek::GUIWidget>(page, "cauldron_place")->m_Position;
            EXPECT_LE(at.m_X + 200, size.m_X) << "the cauldron";
            EXPECT_LE(at.m_Y + 200, size.m_Y);
        }
        m_App->RemoveObject(m_Window.Get());
    }
}

// The healer paid through the window's event, and a second, pointless
// request takes nothing.
TEST_F(NpcWindowTest, TheHealerHealsForGoldThroughTheWindow) {
    m_Hero->m_Difficulty = 2;
    m_Hero->m_Level = 50;
    m_Hero->m_MaxHitPoints = m_Hero->m_MaxMana = 10;
    m_Hero->m_HitPoints = 3;
    m_Hero->m_Mana = 10;
    m_Hero->m_Gold = 500;
    Open(0);
    EXPECT_TRUE(Send(15));
    EXPECT_EQ(m_Hero->m_HitPoints, 10);
    EXPECT_EQ(m_Hero->m_Gold, 500u - 7 * 30);
    EXPECT_FALSE(m_Window->GetServiceButton(3)->m_Enabled);
    EXPECT_TRUE(Send(15));
    EXPECT_EQ(m_Hero->m_Gold, 500u - 7 * 30);
}

// The card slot service asks first: the slot opens and the gold goes only
// when the question is answered with Ok.
TEST_F(NpcWindowTest, ACardSlotIsBoughtOnlyAfterTheQuestion) {
    // The lower bar's preview of the slot, as the question sets it.
    static int s_Preview = -1;
    VekTest::SlotSpy spy(
        KryGetCharacterRunHooks().m_SetBuySlotHint, +[](bool on) { s_Preview = on; });
    for (s32 answer : {s32(KryGUIConfirmUnlockFrame::kEventCancel), s32(KryGUIConfirmUnlockFrame::kEventOk)}) {
        SCOPED_TRACE(answer);
        const bool ok = answer == KryGUIConfirmUnlockFrame::kEventOk;
        m_Hero->SetCardSlots(3);
        m_Hero->m_Gold = 1000;
        m_App->InsertObject(Open(3), VEK_GROUP_DEFAULT, 0);
        EXPECT_TRUE(Send(9));
        EXPECT_EQ(m_Hero->m_OpenCardSlots, 3u);
        EXPECT_EQ(m_Hero->m_Gold, 1000u);
        Vek::RefPtr<KryGUIConfirmUnlockFrame> question(Vek::VekCast<KryGUIConfirmUnlockFrame>(m_Hud->FindObject(
            VekString("Confirm Unlock"), KryGUIConfirmUnlockFrame::StaticGetClass(), VEK_GROUP_MULTIPLE)));
        ASSERT_TRUE(question);
        s_Preview = -1;
        question->UpdateAt(0.01f, 0, 0, 0);
        EXPECT_EQ(s_Preview, 1) << "the bar previews the slot while asking";
        Vek::GUINotifyEvent event(answer, question.Get());
        question->OnEvent(event);
        EXPECT_EQ(s_Preview, 0);
        EXPECT_EQ(m_Hero->m_OpenCardSlots, ok ? 4u : 3u);
        EXPECT_EQ(m_Hero->m_Gold, ok ? 200u : 1000u);
        m_Hud->RemoveObject(question.Get());
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
}

// A golden key bought from the barmaid makes the crosscut's picture again,
// whose quests are paid in keys; a key refused leaves it.
TEST_F(NpcWindowTest, AGoldenKeyBoughtRebuildsTheCrosscut) {
    static int s_Rebuilt = 0;
    VekTest::SlotSpy spy(
        KryGetGameHooks().m_CrosscutRebuild, +[] { ++s_Rebuilt; });
    s_Rebuilt = 0;
    m_App->InsertObject(Open(1), VEK_GROUP_DEFAULT, 0);
    m_Hero->m_Gold = 0;
    Send(6);
    EXPECT_EQ(s_Rebuilt, 0) << "no gold, no key";
    m_Hero->m_Gold = 1000000;
    const u16 keys = m_Hero->m_GoldenKeys;
    Send(6);
    EXPECT_EQ(m_Hero->m_GoldenKeys, keys + 1);
    EXPECT_EQ(s_Rebuilt, 1);
    m_App->RemoveObject(m_Window.Get());
    m_Window = nullptr;
}

// Closing the window after the last gossip's tale starts the town's song;
// after any other page it does not.
TEST_F(NpcWindowTest, ClosingAfterTheLastGossipStartsTheTownSong) {
    static int s_Songs = 0;
    VekTest::SlotSpy spy(
        KryGetGameHooks().m_PlayTownSong, +[] { ++s_Songs; });
    for (s32 gossip : {31, 32}) {
        SCOPED_TRACE(gossip);
        s_Songs = 0;
        KryGUINPCFrame* w = Open(KryGossip::CharId(gossip));
        m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
        Send(2000 + gossip);
        Turn();
        ASSERT_EQ(w->GetGossipId(), gossip);
        Send(99);
        EXPECT_EQ(s_Songs, gossip == 32 ? 1 : 0);
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
}

// While the cauldron works, the first close tells that closing skips its
// collecting; a second close shows no second notice; with the notice turned
// off, or the cauldron at rest, none shows.
TEST_F(NpcWindowTest, ClosingWhileTheCauldronWorksGivesTheSkipNoticeOnce) {
    struct Case {
        s32 m_State;
        bool m_Notice, m_Told;
    };
    for (const Case& c :
         {Case{KryGUICauldronControls::kOpening, true, true}, Case{KryGUICauldronControls::kOpening, false, false},
          Case{KryGUICauldronControls::kIdle, true, false}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.m_State << " notice " << c.m_Notice);
        Vek::RefPtr<KryGUICauldronControls> cauldron(new KryGUICauldronControls(VekString("cauldron")));
        cauldron->m_State = c.m_State;
        m_Hero->m_OptionFlags[6] = c.m_Notice;
        KryGUINPCFrame* w = Open(1);
        m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
        w->Close(false);
        w->Close(false);
        auto notice = [&] {
            return m_App->FindObject(VekString("skip_collecting"),
                                     KryGUICauldronConfirmSkipCollecting::StaticGetClass(), VEK_GROUP_MULTIPLE);
        };
        EXPECT_EQ(notice() != nullptr, c.m_Told);
        if (Vek::Object* first = notice()) m_App->RemoveObject(first);
        EXPECT_FALSE(notice()) << "one notice only";
        m_App->RemoveObject(m_Window.Get());
        m_Window = nullptr;
    }
    m_Hero->m_OptionFlags[6] = true;
}

// Modes that another library's panel fills fall back to the main page while
// that panel is not there; back from a main page closes the window after one
// more page turn; the same page in the same mode turns nothing.
TEST_F(NpcWindowTest, PagesTurnBackAndCloseThroughTheEvents) {
    VekTest::LogCapture log;
    KryGUINPCFrame* w = Open(1);
    m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
    w->SelectNPC(1, 0, false, true);
    EXPECT_FALSE(w->IsPageTurning());
    EXPECT_FALSE(Send(5));
    Turn();
    if (!Vek::Class::FindClassQuietly("KryGUICauldronControls")) {
        EXPECT_EQ(w->GetMode(), 0);
        EXPECT_TRUE(log.Contains("KryGUICauldronControls"));
        EXPECT_TRUE(w->GetServiceButton(0));
    }
    EXPECT_TRUE(Send(102));
    Turn();
    EXPECT_EQ(w->GetCurrentPage(), 2);
    EXPECT_FALSE(Send(1000));
    EXPECT_NE(w->m_State, Vek::kFrameDisappearing);
    Turn();
    EXPECT_EQ(w->m_State, Vek::kFrameDisappearing);
}

TEST_F(NpcWindowTest, EasterAndTheHolidaysFallOnTheirDates) {
    struct Easter {
        s32 m_Year, m_Month, m_Day;
    } easters[] = {{2019, 4, 21}, {2020, 4, 12}, {2024, 3, 31}, {2027, 3, 28}, {2038, 4, 25}};
    for (const Easter& e : easters) {
        s32 m = 0, d = 0;
        KryGetEasterDate(e.m_Year, m, d);
        EXPECT_EQ(m * 100 + d, e.m_Month * 100 + e.m_Day) << e.m_Year;
    }
    struct Day {
        s32 m_Year, m_Month, m_Day;
        std::set<std::string> m_Events;
    } days[] = {
        {2027, 1, 1, {"newyear", "kwanzaa"}},
        {2027, 10, 31, {"halloween", "halloween2"}},
        {2027, 12, 26, {"christmas", "kwanzaa"}},
        {2027, 3, 28, {"easter"}},
        {2021, 12, 1, {"hanukkah"}},
        {2020, 4, 16, {"passover"}},
        {2027, 3, 15, {""}},
        {2022, 4, 19, {""}},
    };
    for (const Day& d : days) {
        SCOPED_TRACE(::testing::Message() << d.m_Year << "-" << d.m_Month << "-" << d.m_Day);
        std::set<std::string> seen;
        for (int i = 0; i < 40; ++i) seen.insert(KryGetSeasonalEventOn(d.m_Year, d.m_Month, d.m_Day));
        EXPECT_EQ(seen, d.m_Events);
    }
}

TEST_F(NpcWindowTest, EachPersonCelebratesOnceThenGreetsAsUsual) {
    EXPECT_EQ(KryGetGreetingKeyOn(1, 2027, 12, 25), "barmaid_christmas");
    for (int i = 0; i < 30; ++i) EXPECT_NE(KryGetGreetingKeyOn(1, 2027, 12, 25), "barmaid_christmas");
    EXPECT_EQ(KryGetGreetingKeyOn(0, 2027, 12, 25), "healer_christmas");
    KryResetGreetings();
    const std::string first = KryGetGreetingKeyOn(3, 2027, 3, 15);
    EXPECT_TRUE(first == "npc_description_3" || first.rfind("fortune_hello", 0) == 0) << first;
    std::set<std::string> hellos;
    for (int i = 0; i < 400; ++i)
        if (std::string k = KryGetGreetingKeyOn(3, 2027, 3, 15); k != "npc_description_3") hellos.insert(k);
    EXPECT_EQ(hellos, (std::set<std::string>{"fortune_hello0", "fortune_hello1", "fortune_hello2"}));
}

// The gossip table's queries over the hero's states: the unread gossip of a
// person (the fortune teller's gossip 32 first), the next one forward only,
// and the paragraphs of the language.
TEST_F(NpcWindowTest, GossipQueriesFollowTheTableAndTheStates) {
    ASSERT_GT(KryGossip::Count(), 33);
    // The fortune teller's trigger raises gossip 3, her locked services wait for gossip 10.
    for (s32 g : {3, 10}) EXPECT_EQ(KryGossip::CharId(g), 3) << g;
    EXPECT_EQ(KryFindUnreadGossipOf(0), -1);
    std::vector<s32> ofHealer;
    for (s32 g = 0; g < KryGossip::Count(); ++g)
        if (KryGossip::CharId(g) == 0 && KryGossip::MonsterFamily(g) == 0) ofHealer.push_back(g);
    ASSERT_GE(ofHealer.size(), 3u);
    m_Hero->m_GossipStates[size_t(ofHealer[2])] = 1;
    m_Hero->m_GossipStates[size_t(ofHealer[1])] = 1;
    EXPECT_EQ(KryFindUnreadGossipOf(0), ofHealer[1]);
    EXPECT_EQ(KryFindNextGossipOfNPC(ofHealer[0]), ofHealer[1]);
    EXPECT_EQ(KryFindNextGossipOfNPC(ofHealer[1]), ofHealer[2]);
    m_Hero->m_GossipStates[size_t(ofHealer[2])] = 2;
    EXPECT_EQ(KryFindNextGossipOfNPC(ofHealer[1]), -1);
    EXPECT_EQ(KryFindUnreadGossipOf(3), -1);
    m_Hero->m_GossipStates[33] = 1;
    EXPECT_EQ(KryFindUnreadGossipOf(3), 33);
    m_Hero->m_GossipStates[32] = 1;
    EXPECT_EQ(KryFindUnreadGossipOf(3), 32);
    EXPECT_FALSE(KryHasUnreadSageMonsterGossip());
    m_Hero->m_GossipStates[27] = 1;
    EXPECT_TRUE(KryHasUnreadSageMonsterGossip());
    EXPECT_EQ(KryFindNextMonsterGossipOfNPC(1), 27) << "after the sage's first gossip";
    EXPECT_EQ(KryGossip::ParagraphCount(0), 2);
    EXPECT_EQ(KryGossip::ParagraphAudio(0, 1), "voices\\gossip\\gossip_0_1.ogg");
    EXPECT_FLOAT_EQ(KryGossip::ImageAlpha(0), 0.85f);
    VekTest::LogCapture log;
    m_Hero->m_GossipStates.resize(5);
    EXPECT_EQ(KryGossip::State(20), 0);
    EXPECT_TRUE(log.Contains("GetGossipState(): incorrect id"));
}

// The gossip button of a main page opens the person's overview: a button for
// each gossip heard, a lock for each to come, rows of four in the list; a
// gossip chosen there is told with its title, read at once, and its button
// reveals the rest, then leads to the teller's next new gossip.
TEST_F(NpcWindowTest, TheOverviewListsTheGossipsAndATaleIsToldParagraphByParagraph) {
    std::vector<s32> ofHealer;
    for (s32 g = 0; g < KryGossip::Count(); ++g)
        if (KryGossip::CharId(g) == 0 && KryGossip::MonsterFamily(g) == 0) ofHealer.push_back(g);
    ASSERT_GE(ofHealer.size(), 6u);
    m_Hero->m_GossipStates[size_t(ofHealer[0])] = 2;
    m_Hero->m_GossipStates[size_t(ofHealer[4])] = 2;
    KryGUINPCFrame* w = Open(0);
    m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
    EXPECT_FALSE(Send(1));
    Turn();
    ASSERT_EQ(w->GetMode(), 1);
    auto* overview = Vek::VekCast<KryGUIGossipsOverviewControls>(
        w->FindObject(VekString("npc_layout"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(overview);
    w->UpdateAt(0.01f, 0, 0, 0);
    auto* list = Vek::VekCast<Vek::GUIWidget>(overview->FindObject(VekString("listbox"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(list);
    auto* section = Vek::VekCast<Vek::GUIWidget>(list->FindObject(VekString("gossips"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetLabel(), "Gossip (2 of " + std::to_string(ofHealer.size()) + ")");
    auto child = [&](const char* format, s32 g) {
        return Vek::VekCast<Vek::GUIWidget>(
            section->FindObject(VekString(format + std::to_string(g)), nullptr, VEK_GROUP_MULTIPLE));
    };
    ASSERT_TRUE(child("btn_gossip_", ofHealer[0]));
    EXPECT_EQ(child("btn_gossip_", ofHealer[0])->GetEventID(), 2000 + ofHealer[0]);
    EXPECT_TRUE(child("frm_gossip_", ofHealer[1]));
    EXPECT_FALSE(child("btn_gossip_", ofHealer[1]));
    EXPECT_EQ(child("frm_gossip_", ofHealer[3])->m_Position, Vek::Point3D_f32(378, 0, 0));
    EXPECT_EQ(child("btn_gossip_", ofHealer[4])->m_Position, Vek::Point3D_f32(0, 174, 0));
    EXPECT_FALSE(list->FindObject(VekString("beastiary"), nullptr, VEK_GROUP_MULTIPLE));

    // The healer's fifth gossip, and a new one after it.
    m_Hero->m_GossipStates[size_t(ofHealer[5])] = 1;
    Vek::GUINotifyEvent choose(2000 + ofHealer[4], child("btn_gossip_", ofHealer[4]));
    overview->OnEvent(choose);
    Turn();
    ASSERT_EQ(w->GetMode(), 2);
    auto* tale =
        Vek::VekCast<KryGUIGossipControls>(w->FindObject(VekString("npc_layout"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(tale);
    w->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(w->GetLabel(), KryGossip::Title(ofHealer[4]));
    ASSERT_EQ(tale->GetParagraphCount(), 2);
    EXPECT_EQ(tale->GetParagraph(1)->GetLabel(), KryGossip::ParagraphText(ofHealer[4], 1));
    EXPECT_GT(tale->GetParagraph(1)->m_Position.m_Y, tale->GetParagraph(0)->m_Position.m_Y);
    ASSERT_TRUE(tale->GetBackButton());
    EXPECT_EQ(tale->GetBackButton()->GetEventID(), KryGUIGossipControls::kEventRevealAll);
    EXPECT_EQ(tale->GetBackButton()->GetLabel(), "npc_btn_continue_gossip");
    Vek::GUINotifyEvent all(KryGUIGossipControls::kEventRevealAll, tale->GetBackButton());
    tale->OnEvent(all);
    EXPECT_FLOAT_EQ(tale->GetParagraph(1)->GetProgress(), 1.0f);
    EXPECT_EQ(tale->GetBackButton()->GetEventID(), KryGUIGossipControls::kEventNext);
    EXPECT_EQ(tale->GetBackButton()->GetLabel(), "npc_btn_next_gossip");
    Vek::GUINotifyEvent next(KryGUIGossipControls::kEventNext, tale->GetBackButton());
    tale->OnEvent(next);
    // Half a second fading out, then the next gossip fades in.
    for (int i = 0; i < 7; ++i) w->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_EQ(tale->m_GossipId, ofHealer[5]);
    EXPECT_EQ(m_Hero->m_GossipStates[size_t(ofHealer[5])], 2);
    EXPECT_EQ(tale->GetBackButton()->GetLabel(), "npc_btn_continue_gossip");
}

// The sage with news of a monster family opens his bestiary page: the
// family's gossip and a button per monster type, the one the hero killed
// with its picture; a type clicked opens its preview.
TEST_F(NpcWindowTest, TheSagesMonsterNewsOpensTheCodexWithTheFamilysTypes) {
    KryvaneGame* game = KryvaneGame::Get();
    const s32 family = KryGossip::MonsterFamily(27);
    ASSERT_GT(family, 0);
    const s32 first = game->GetMonsterLIDById(family);
    m_Hero->m_GossipStates[27] = 1;
    m_Hero->AddKill(u32(first));
    KryGUINPCFrame* w = Open(2);
    m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
    EXPECT_EQ(w->GetMode(), 4);
    auto* codex =
        Vek::VekCast<KryGUIMonsterGossipControls>(w->FindObject(VekString("npc_layout"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(codex);
    w->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_EQ(w->GetLabel(), KryGossip::Title(27));
    EXPECT_EQ(m_Hero->m_GossipStates[27], 2);
    EXPECT_EQ(codex->m_Shown, u32(game->CountFamilyMonsterTypes(family)));
    EXPECT_EQ(codex->m_Met, 1u);
    auto* browser =
        Vek::VekCast<Vek::GUIWidget>(codex->FindObject(VekString("monster_browser"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(browser);
    auto* strip = Vek::VekCast<Vek::GUIWidget>(browser->FindObject(VekString("monsters"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(strip);
    auto* met = Vek::VekCast<Vek::GUIWidget>(
        strip->FindObject(VekString("btn_mt_" + std::to_string(first)), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(met);
    EXPECT_EQ(met->GetEventID(), 4000 + first);
    EXPECT_EQ(met->m_Position, Vek::Point3D_f32(30, 18, 0));
    // The met type's tooltip asks through its cover, which carries the
    // kills: the name, the kills and the click hint at the pointer.
    auto* cover = KryGuiChild<Vek::GUIWidget>(met, "ttip");
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->GetEventID(), 5000 + first);
    EXPECT_TRUE(met->GetTooltipText().empty());
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tips);
    Vek::Root* root = Vek::Root::Get();
    root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
    // The frame blocks the input below it until the frame's end.
    root->m_Input.m_InputBlocked = 0;
    const Vek::Point3D_f32 inside = w->GetAbsolutePosition();
    root->m_Input.m_CursorX = s32(inside.m_X) + 50, root->m_Input.m_CursorY = s32(inside.m_Y) + 50;
    auto tooltipLines = [&] {
        std::vector<std::string> lines;
        if (tips->m_Content)
            for (Vek::ToolTipContainer* line : tips->m_Content->m_Lines)
                if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) lines.push_back(text->m_Text.c_str());
        return lines;
    };
    Vek::TooltipRequestEvent ask(5000 + first, cover);
    EXPECT_FALSE(cover->NotifyParents(ask)) << "the codex shows it";
    const std::vector<std::string> lines = tooltipLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], root->GetString(VekString("monster_" + std::to_string(first) + "_name")).c_str());
    EXPECT_EQ(lines[1], "Slain: 1");
    EXPECT_EQ(lines[2], "Click to see the creature up close.");
    // The unmet types keep their own text, shown by their buttons.
    Vek::TooltipRequestEvent unmet(4000 + first + 1, met);
    EXPECT_TRUE(codex->OnEvent(unmet));
    Vek::GUINotifyEvent pick(4000 + first, met);
    codex->OnEvent(pick);
    // Chosen: the page changes and no tooltip shows meanwhile.
    EXPECT_TRUE(codex->OnEvent(ask));
    Turn();
    EXPECT_EQ(w->m_MonsterId, first);
    EXPECT_EQ(w->GetMode(), 5);
}

// The sage's widest family needs the strip's scroll bar: the arrows move
// the strip (Shift four times faster) and the bar stops at its end.
TEST_F(NpcWindowTest, TheCodexStripScrollsByTheArrowKeys) {
    KryvaneGame* game = KryvaneGame::Get();
    s32 widest = -1, types = 0;
    for (s32 g = 0; g < KryGossip::Count(); ++g)
        if (KryGossip::CharId(g) == 2 && KryGossip::MonsterFamily(g) != 0 &&
            game->CountFamilyMonsterTypes(KryGossip::MonsterFamily(g)) > types) {
            widest = g;
            types = game->CountFamilyMonsterTypes(KryGossip::MonsterFamily(g));
        }
    ASSERT_GE(widest, 0);
    m_Hero->m_GossipStates[size_t(widest)] = 1;
    KryGUINPCFrame* w = Open(2);
    m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
    auto* codex = KryGuiChild<KryGUIMonsterGossipControls>(w, "npc_layout");
    ASSERT_TRUE(codex);
    w->UpdateAt(0.01f, 0, 0, 0);
    const f32 content = 30 + 94 * f32(codex->m_Shown) + 5;
    ASSERT_GT(content, 560) << "the demo's widest family fits its strip";
    Vek::GUIScrollbar* bar = codex->GetScrollbar();
    ASSERT_TRUE(bar && bar->GetParentLinks());
    EXPECT_EQ(bar->GetResolution(), u32(content));
    EXPECT_EQ(bar->m_Displayed, 560u);
    auto* strip = KryGuiChild<Vek::GUIWidget>(KryGuiChild<Vek::GUIWidget>(codex, "monster_browser"), "monsters");
    ASSERT_TRUE(strip && !strip->m_Widgets.Members().empty());
    Vek::GUIWidget* firstButton = strip->m_Widgets.Members().front();
    // The frame blocks the input below it until the frame's end.
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_InputBlocked = 0;
    struct Case {
        u32 key;
        bool shift;
        f32 dt;
        u32 position;
    };
    const u32 end = u32(content) - 560;
    for (const Case& c : {Case{0x27, false, 0.05f, 30}, Case{0x25, false, 0.025f, 15}, Case{0x27, true, 0.5f, end},
                          Case{0x25, true, 0.5f, 0}}) {
        input.m_Keys[c.key] = Vek::kKeyDown;
        input.m_Keys[0x10] = c.shift ? Vek::kKeyDown : 0;
        codex->UpdateAt(c.dt, 0, 0, 0);
        input.m_Keys[c.key] = input.m_Keys[0x10] = 0;
        EXPECT_EQ(bar->m_ScrollPos, c.position) << c.key << " " << c.shift;
        EXPECT_EQ(firstButton->m_Position.m_X, 30 - f32(c.position));
    }
}

// The preview of a type killed once and of its unmet neighbour: texts,
// figure, the buttons at the family's ends, the slide between the two, and
// the way back to the codex.
TEST_F(NpcWindowTest, ThePreviewShowsATypeAndSlidesToItsNeighbours) {
    KryvaneGame* game = KryvaneGame::Get();
    const s32 family = KryGossip::MonsterFamily(27);
    const s32 first = game->GetMonsterLIDById(family);
    ASSERT_GE(game->CountFamilyMonsterTypes(family), 2);
    m_Hero->m_GossipStates[27] = 1;
    m_Hero->AddKill(u32(first));
    KryGUINPCFrame* w = Open(2);
    m_App->InsertObject(w, VEK_GROUP_DEFAULT, 0);
    w->UpdateAt(0.01f, 0, 0, 0);
    ASSERT_FALSE(Send(4000 + first));
    Turn();
    ASSERT_EQ(w->GetMode(), 5);
    auto* view =
        Vek::VekCast<KryGUIMonsterViewControls>(w->FindObject(VekString("npc_layout"), nullptr, VEK_GROUP_MULTIPLE));
    ASSERT_TRUE(view);
    EXPECT_EQ(KryGossip::MonsterFamily(view->m_GossipId), family);
    view->UpdateAt(0.0f, 0, 0, 0);
    auto text = [&](const char* name) {
        auto* t = Vek::VekCast<Vek::GUIWidget>(view->FindObject(VekString(name), nullptr, VEK_GROUP_MULTIPLE));
        return t ? std::string(t->GetLabel().c_str()) : std::string("<none>");
    };
    auto button = [&](const char* name) {
        return KryGuiChild<Vek::GUIButton>(KryGuiChild<Vek::GUIWidget>(view, "buttons"), name);
    };
    auto root = [](const std::string& key) { return std::string(Vek::Root::Get()->GetString(VekString(key)).c_str()); };
    const std::string lid = std::to_string(first), nextLid = std::to_string(first + 1);
    EXPECT_EQ(text("kill_count"), "Slain: 1");
    EXPECT_EQ(text("name_separator"), root("monster_" + lid + "_title"));
    EXPECT_EQ(text("gossip_content"), root("monster_" + lid + "_txt"));
    ASSERT_TRUE(button("prev") && button("next") && button("back"));
    EXPECT_FALSE(button("prev")->m_Enabled);
    EXPECT_EQ(button("prev")->GetLabel(), "npc_btn_previous");
    EXPECT_TRUE(button("next")->m_Enabled);
    EXPECT_EQ(button("next")->GetEventID(), 4000 + first + 1);
    Vek::HierHierachyWidget* met = view->GetIncoming();
    ASSERT_TRUE(met && met->GetInstance());
    EXPECT_EQ(met->GetColor().m_Value, 0xFFFFFFFFu);
    EXPECT_EQ(met->m_Position, Vek::Point3D_f32(303, 220, 0));

    Vek::GUINotifyEvent page(4000 + first + 1, button("next"));
    EXPECT_FALSE(view->OnEvent(page));
    view->UpdateAt(0.0f, 0, 0, 0);
    Vek::HierHierachyWidget* unmet = view->GetIncoming();
    ASSERT_TRUE(unmet && unmet != met);
    EXPECT_EQ(view->GetOutgoing(), met);
    EXPECT_EQ(unmet->GetColor().m_Value & 0xFFFFFFu, 0u);
    EXPECT_FLOAT_EQ(unmet->m_Position.m_X, 553);
    EXPECT_EQ(text("kill_count"), "Slain: 0");
    EXPECT_EQ(text("name_separator"), root("monster_unknown_title"));
    EXPECT_EQ(text("gossip_content"), root("monster_unknown_txt"));
    EXPECT_TRUE(button("prev")->m_Enabled);
    EXPECT_EQ(button("prev")->GetEventID(), 4000 + first);
    for (int i = 0; i < 5; ++i) view->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_FALSE(view->GetOutgoing());
    EXPECT_EQ(view->m_SlideProgress, -1);
    EXPECT_FLOAT_EQ(unmet->m_Position.m_X, 303);
    EXPECT_FALSE(view->FindObject(VekString("hier_monster"), nullptr, VEK_GROUP_MULTIPLE) != unmet);

    // Back to the met type: the cached figure returns from the left.
    Vek::GUINotifyEvent back(4000 + first, button("prev"));
    view->OnEvent(back);
    view->UpdateAt(0.0f, 0, 0, 0);
    EXPECT_EQ(view->GetIncoming(), met);
    EXPECT_FLOAT_EQ(met->m_Position.m_X, 53);
    EXPECT_EQ(m_Hero->m_GossipStates[size_t(view->m_GossipId)], 2);

    Vek::GUINotifyEvent leave(1000, button("back"));
    view->OnEvent(leave);
    Turn();
    EXPECT_EQ(w->GetMode(), 4);
}

// The window steps aside while the cards window is open and slides back once
// it closes; a window opened meanwhile starts at the left place.
TEST_F(NpcWindowTest, TheCardsWindowPushesTheWindowLeftAndClosingBringsItBack) {
    KryInstallGui();
    KryInstallHud();
    KryInstallNpc();
    KryGUINPCFrame* w = Open(0);
    m_Hud->InsertObject(w, KryGUILayer::kGroupObjects, 0);
    const f32 right = w->m_Position.m_X;
    auto slide = [&] {
        for (int i = 0; i < 20; ++i) w->UpdateAt(0.05f, 0, 0, 0);
    };
    m_Hud->OpenCardsFrame();
    ASSERT_TRUE(KryHudWindows::CardsWindow());
    EXPECT_FALSE(w->GetRightSide());
    w->UpdateAt(0.1f, 0, 0, 0);
    EXPECT_LT(w->m_Position.m_X, right);
    EXPECT_GT(w->m_Position.m_X, 64);
    slide();
    EXPECT_FLOAT_EQ(w->m_Position.m_X, 64);
    // Closed by its own key or button, not only by the layer.
    KryHudWindows::CardsWindow()->Close(false);
    EXPECT_TRUE(w->GetRightSide());
    slide();
    EXPECT_FLOAT_EQ(w->m_Position.m_X, right);
    EXPECT_NE(w->m_State, Vek::kFrameDisappearing);
}

// Closing the cards window closes the window over the fortune teller's rune
// panel, with mouse and keyboard only.
TEST_F(NpcWindowTest, ClosingTheCardsWindowClosesTheRunePanelsWindow) {
    KryInstallGui();
    KryInstallHud();
    KryInstallNpc();
    struct Case {
        const char* m_What;
        s32 m_Npc, m_Mode;
        u8 m_Pad;
        bool m_Closes;
    };
    const Case cases[] = {
        {"fuse panel", 3, 5, 0, true},
        {"fuse panel, pad", 3, 5, 1, false},
        {"fortune teller's main page", 3, 0, 0, false},
        {"healer", 0, 0, 0, false},
    };
    m_Hero->m_Level = 30;
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        KryGUINPCFrame* w = Open(c.m_Npc);
        m_Hud->InsertObject(w, KryGUILayer::kGroupObjects, 0);
        w->SelectNPC(c.m_Npc, c.m_Mode, false, false);
        ASSERT_EQ(w->GetMode(), c.m_Mode);
        m_Hud->OpenCardsFrame();
        ASSERT_TRUE(KryHudWindows::CardsWindow());
        input.m_PadInput = c.m_Pad;
        m_Hud->CloseCardsFrame(false);
        input.m_PadInput = 0;
        EXPECT_EQ(w->m_State == Vek::kFrameDisappearing, c.m_Closes);
        for (int i = 0; i < 20 && KryHudWindows::CardsWindow(); ++i) Frame();
        m_Hud->RemoveObject(w);
        m_Window = nullptr;
    }
}

}  // namespace

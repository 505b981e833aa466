// The barmaid's cauldron page as the NPC window loads it from its file: its
// counters and buy button show what the cauldron holds, a purchase (asked
// first, or at once once the player chose so) pays, sends the points and
// opens the page, the gems opened show the next price, and the page leaves
// when all are open. Points still pending when the page goes are given.

#include "engine/core/root/random.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/gui/gui_widget.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/kry_gui_install.h"
#include "game/npc/kry_gui_cauldron_confirm.h"
#include "game/npc/kry_gui_cauldron_controls.h"
#include "game/npc/kry_npc_install.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class CauldronPanelTest : public KryTest::HudLayerTest {
protected:
    CauldronPanelTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_SavedGame = KryGetGameHooks();
        m_SavedRun = KryGetCharacterRunHooks();
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        KryInstallGui();
        KryInstallNpc();
        Vek::GetRandomEngine().Seed(77);
        m_Game->m_MaxGoldPile = 100;
    }
    ~CauldronPanelTest() override {
        if (m_Panel) m_Panel->RemoveFromParents();
        m_Panel = nullptr;
        Vek::Root::Get()->m_StringTable.Clear();
        KryGetGameHooks() = m_SavedGame;
        KryGetCharacterRunHooks() = m_SavedRun;
    }
    KryGUICauldronControls* Open() {
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString("frames\\npc_layout_barmaid_couldron.vek"), true);
        EXPECT_TRUE(file);
        if (!file) return nullptr;
        Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
        file->Release();
        m_Panel = Vek::VekCast<KryGUICauldronControls>(widget);
        if (widget) widget->Release();
        if (!m_Panel) return nullptr;
        m_Hud->InsertObject(m_Panel.Get(), VEK_GROUP_DEFAULT, 0);
        Frame();
        return m_Panel.Get();
    }
    Vek::GUIButton* Collect() const {
        auto* section = KryGuiChild<Vek::GUIWidget>(m_Panel.Get(), "prize_counters");
        return section ? KryGuiChild<Vek::GUIButton>(section, "collect") : nullptr;
    }
    std::string Label(const char* name) const {
        auto* section = KryGuiChild<Vek::GUIWidget>(m_Panel.Get(), "prize_counters");
        auto* t = section ? KryGuiChild<Vek::GUITextWidget>(section, name) : nullptr;
        return t ? t->GetLabel().c_str() : "(none)";
    }
    void Send(s32 id) {
        Vek::GUINotifyEvent event(id, m_Panel.Get());
        m_Panel->OnEvent(event);
    }
    // Frames until the state is reached (at most the seconds).
    bool RunUntil(s32 state, f32 seconds) {
        for (f32 t = 0; t < seconds && m_Panel->GetState() != state; t += 0.05f) Frame(0.05f);
        return m_Panel->GetState() == state;
    }
    void Fill(u32 drops, u16 life, u16 mana, u32 gold) {
        m_Hero->m_CauldronDrops = drops;
        m_Hero->m_CauldronLifePoints = life;
        m_Hero->m_CauldronManaPoints = mana;
        m_Hero->m_Gold = gold;
    }

    KryGameHooks m_SavedGame;
    KryCharacterRunHooks m_SavedRun;
    Vek::RefPtr<KryGUICauldronControls> m_Panel;
};

TEST_F(CauldronPanelTest, TheCountersAndTheBuyButtonShowWhatTheCauldronHolds) {
    struct Case {
        u32 drops;
        u16 life, mana;
        u32 gold;
        const char* prizes;
        bool enabled;
        const char* label;
        bool tooltip;
    };
    const Case cases[] = {
        {0, 0, 0, 5000, "0 prizes", false, "The cauldron is empty", false},
        // 9 prizes count 9 + 1 + 3.
        {9, 2, 1, 5000, "13 prizes", true, "Buy  100\\s0", false},
        {1, 0, 0, 99, "1 prizes", false, "Buy  100\\s0", true},
    };
    m_Hero->m_CauldronPriceBase = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drops);
        Fill(c.drops, c.life, c.mana, c.gold);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Label("prizes"), c.prizes);
        EXPECT_EQ(Label("life"), std::to_string(c.life) + " life");
        Vek::GUIButton* collect = Collect();
        ASSERT_TRUE(collect);
        EXPECT_EQ(collect->m_Enabled, c.enabled);
        EXPECT_EQ(std::string(collect->GetLabel().c_str()), c.label);
        EXPECT_EQ(!collect->GetTooltipText().empty(), c.tooltip);
        // The label and the price read once: on the button, not again in its children.
        for (const char* child : {"label", "cost"}) {
            auto* text = KryGuiChild<Vek::GUITextWidget>(collect, child);
            ASSERT_TRUE(text) << child;
            EXPECT_EQ(std::string(text->GetLabel().c_str()), "") << child;
        }
        m_Panel->RemoveFromParents();
        m_Panel = nullptr;
    }
}

TEST_F(CauldronPanelTest, APurchaseAskedFirstPaysOpensThePageAndLeavesWhenAllGemsAreOpen) {
    Fill(4, 0, 0, 5000);
    ASSERT_TRUE(Open());
    const u32 price = m_Hero->GetCauldronPrice();
    const u32 after = m_Hero->GetCauldronPriceAfter(0);
    Send(KryGUICauldronControls::kEventCollect);
    // Asked first: nothing is paid until yes.
    EXPECT_EQ(m_Panel->GetState(), KryGUICauldronControls::kIdle);
    KryGUICauldronConfirmBuyFrame* ask =
        KryGuiChild<KryGUICauldronConfirmBuyFrame>(m_Hud.Get(), "buy_cauldron_confirm");
    ASSERT_TRUE(ask);
    auto* box = KryGuiChild<Vek::GUICheckbox>(ask, "chk_dont_show_again");
    ASSERT_TRUE(box);
    box->m_Checked = true;
    Vek::GUINotifyEvent yes(KryGUICauldronConfirmBuyFrame::kEventYes, ask);
    ask->OnEvent(yes);
    EXPECT_TRUE(m_Hero->m_CauldronConfirm);
    EXPECT_EQ(m_Hero->m_Gold, 5000u - price);
    EXPECT_EQ(m_Hero->m_CauldronDrops, 0u);
    ASSERT_EQ(m_Panel->GetState(), KryGUICauldronControls::kPointsFlying);
    // No points to send: the page opens, then waits for the gems.
    ASSERT_TRUE(RunUntil(KryGUICauldronControls::kCollecting, 4));
    EXPECT_EQ(Label("next_cost"), "Next cauldron: " + std::to_string(after));
    ASSERT_EQ(m_Panel->GetCauldron()->Gems().size(), 2u);  // one silver, one bronze
    // Back opens them all; the page then closes and steps back.
    Send(KryGUIPadSupportingControls::kEventBack);
    ASSERT_TRUE(RunUntil(KryGUICauldronControls::kClosing, 10));
    EXPECT_TRUE(m_Panel->GetCauldron()->AreAllGemsOpen());
    EXPECT_EQ(Label("next_cost"), "Next cauldron: " + std::to_string(m_Hero->GetCauldronPrice()));
    ASSERT_TRUE(RunUntil(KryGUICauldronControls::kIdle, 2));
}

TEST_F(CauldronPanelTest, WithoutTheQuestionCollectBuysAtOnceAndPendingPointsAreGivenWhenThePageGoes) {
    m_Hero->m_CauldronConfirm = true;
    Fill(0, 6, 4, 5000);
    const u32 life = m_Hero->m_MaxHitPoints, mana = m_Hero->m_MaxMana;
    ASSERT_TRUE(Open());
    Send(KryGUICauldronControls::kEventCollect);
    EXPECT_FALSE(KryGuiChild<KryGUICauldronConfirmBuyFrame>(m_Hud.Get(), "buy_cauldron_confirm"));
    ASSERT_EQ(m_Panel->GetState(), KryGUICauldronControls::kPointsFlying);
    EXPECT_EQ(m_Hero->m_CauldronLifePoints, 0u);
    // A point or two leaves, then the page goes with the rest pending.
    for (int i = 0; i < 20; ++i) Frame(0.05f);
    EXPECT_LT(m_Panel->m_PendingLife + m_Panel->m_PendingMana, 10);
    m_Panel->RemoveFromParents();
    m_Panel = nullptr;
    for (int i = 0; i < 200; ++i) Frame(0.05f);
    EXPECT_EQ(m_Hero->m_MaxHitPoints, life + 6);
    EXPECT_EQ(m_Hero->m_MaxMana, mana + 4);
}

}  // namespace

// The stats window from the game's packages over a played hero: the lower
// bar's character button opens it, its expert tab counts what the hero did,
// its basic tab shows rank, level and prices, and its level-up button leads
// to the level-up window.

#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_game_data.h"
#include "game/cards/kry_card.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_stats_frame.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class StatsWindowTest : public KryTest::HudLayerTest {
protected:
    StatsWindowTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        m_Game->LoadTables();
    }

    KryGUIStatsFrame* Open() {
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        if (!bar) return nullptr;
        bar->ToggleStatsFrame();
        Frame();
        return KryGUIStatsFrame::Get();
    }
    // The widget of the name anywhere below the object.
    template <class T = Vek::GUIWidget>
    static T* Deep(Vek::Object* in, const char* name) {
        if (!in) return nullptr;
        if (T* w = KryFindFrameWidget<T>(in, name)) return w;
        std::vector<Vek::Object*> children;
        in->EnumObjects(Vek::kGuiWidgets, children);
        for (Vek::Object* child : children)
            if (T* w = Deep<T>(child, name)) return w;
        return nullptr;
    }
    static VekString Text(const char* key) {
        const VekString text = Vek::Root::Get()->GetString(VekString(key));
        EXPECT_EQ(text.find("String not found"), VekString::npos) << key;
        return text;
    }
    // A text of the basic tab by its column ("left_text", "right_text") and row.
    static Vek::GUITextWidget* Basic(KryGUIStatsFrame* f, const char* column, const char* row) {
        return KryFindFrameWidget<Vek::GUITextWidget>(Deep(f, column), row);
    }
    static VekString Label(Vek::GUIWidget* w) { return w ? w->GetLabel() : VekString("<missing>"); }
};

TEST_F(StatsWindowTest, TheCharacterButtonOpensItAndTheExpertTabCountsThePlayedHero) {
    KryCharacter& h = *m_Hero;
    h.SetExp(KryGameData::ExpForLevel(12) + 5);
    h.m_HitPoints = 30;
    h.m_Deaths = 2;
    h.m_Gold = 700;
    h.m_CollectedTotalGold = 1200;
    h.m_CollectedGoldenKeys = 3;
    h.m_CauldronGoldPaid = 400;
    h.m_OpenCardSlots = 5;
    h.m_KillCounts = {{101, 12}, {102, 0}, {201, 3}, {402, 5}};
    h.m_Statistics[KryCharacter::kStatBossKills] = 2;
    h.m_Statistics[KryCharacter::kStatBossesMet] = 4;
    h.m_Statistics[KryCharacter::kStatDamageTaken] = 321;
    h.m_Statistics[KryCharacter::kStatLargestHit] = 9;
    h.m_Statistics[KryCharacter::kStatHeals] = 100;
    h.m_HeartsCrushed[KryCharacter::kHeartsRegular] = 1500;
    h.m_HeartsCrushed[KryCharacter::kHeartsPoisoned] = 700;
    h.m_LargestHitDealt = 6;
    h.m_Fountains = 7;

    KryGUIStatsFrame* frame = Open();
    ASSERT_NE(frame, nullptr) << "made by name through the HUD layer";
    ASSERT_NE(frame->m_Tabs, nullptr);
    frame->m_Tabs->SelectTab(KryGUIStatsFrame::kTabExpert);
    Vek::GUINotifyEvent tab(KryGUIStatsFrame::kEventTabs, frame->m_Tabs);
    frame->OnEvent(tab);
    ASSERT_EQ(frame->m_CurrentTab, KryGUIStatsFrame::kTabExpert);

    const u32 demons = h.CountFamilyKills(1);
    ASSERT_GT(demons, 0u);
    const struct {
        const char* key;
        VekString value;
    } rows[] = {
        {"stats_ex_level", "12"},
        {"stats_ex_next_level", "13"},
        {"stats_ex_hp", VekString("30\\^FFFFFF/\\^^") + VekString(std::to_string(h.GetEffectiveMaxHitPoints()))},
        {"stats_ex_deaths", "2"},
        {"stats_ex_cards_slots", "5\\^FFFFFF/\\^^10"},
        {"stats_ex_total_gold_collected", "1200"},
        {"stats_ex_gold_spent_cauldr", "400"},
        {"stats_ex_golden_keys_found", "3"},
        {"stats_ex_bosses_encounter", "4"},
        {"stats_ex_fountain", "7"},
        {"stats_ex_rep_healer", "100"},
        {"stats_ex_max_dmg_dlt_1hit", "6"},
        {"stats_ex_max_dmg_rcv_1hit", "9"},
        {"stats_ex_hearts_crushed_reg", "1500"},
        {"stats_ex_hearts_crushed_poison", "700"},
        {"stats_ex_dreams_crushed", "2"},
        {"stats_ex_total_dmg_rcv", "321"},
        {"stats_ex_monst_discovered", "3"},
        {"stats_ex_killed_enemies", "22"},
        {"stats_ex_bosses_defeated", "2"},
        {"stats_ex_killed_demons", VekString(std::to_string(demons))},
        {"stats_ex_towns_visited", "1"},
        {"stats_ex_rep_northern_clan", "0"},
        {"stats_ex_fake_entries", "14"},
    };
    for (const auto& row : rows) EXPECT_EQ(frame->GetExpertValue(row.key), row.value) << row.key;
    EXPECT_EQ(h.CountKilledFamilies(), 3u);
    EXPECT_EQ(frame->GetExpertValue("stats_ex_monst_fam_discovered"), "3");

    // Refreshed a group at a time: a change shows within a second.
    h.SetExp(KryGameData::ExpForLevel(KryCharacter::kMaxLevel));
    h.m_Fountains = -1;
    for (int i = 0; i < 70; ++i) Frame();
    EXPECT_EQ(frame->GetExpertValue("stats_ex_next_level"), Text("stats_ex_level_max"));
    EXPECT_EQ(frame->GetExpertValue("stats_ex_fountain"), "-1");

    // The button again closes it.
    KryGUILowerBar::Get()->ToggleStatsFrame();
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(KryGUIStatsFrame::Get(), nullptr);
}

TEST_F(StatsWindowTest, TheBasicTabShowsRankLevelAndPrices) {
    KryCharacter& h = *m_Hero;
    const struct {
        u8 level;
        const char* nextRankLeft;
        const char* nextRankRight;
        // The row on top: next rank (0), experience (1).
        int top;
    } levels[] = {{9, "wnd_stats_next_rank_lbl", "10", 0},
                  {34, "wnd_stats_next_rank_lbl", "35", 0},
                  {35, nullptr, "", 1},
                  {50, "wnd_stats_max_rank_reached_max_level", "", 1}};
    for (const auto& c : levels) {
        SCOPED_TRACE(int(c.level));
        h.SetExp(KryGameData::ExpForLevel(c.level));
        ASSERT_EQ(h.m_Level, c.level);
        KryGUIStatsFrame* frame = Open();
        ASSERT_NE(frame, nullptr);
        const VekString left = c.nextRankLeft ? Text(c.nextRankLeft) : VekString();
        if (c.nextRankLeft) EXPECT_EQ(Label(Basic(frame, "left_text", "next_rank_lvl")), left);
        EXPECT_EQ(Label(Basic(frame, "right_text", "next_rank_lvl")), c.nextRankRight);
        EXPECT_EQ(Label(Basic(frame, "right_text", "exp")), VekString(std::to_string(h.m_Exp)));
        Vek::GUITextWidget* rank = Basic(frame, "left_text", "next_rank_lvl");
        Vek::GUITextWidget* exp = Basic(frame, "left_text", "exp");
        ASSERT_TRUE(rank && exp);
        EXPECT_EQ(exp->m_Position.m_Y < rank->m_Position.m_Y, c.top == 1);
        EXPECT_EQ(Label(Basic(frame, "right_text", "next_lvl_exp")),
                  c.level < 50 ? VekString(std::to_string(KryGameData::ExpForLevel(c.level + 1))) : VekString());
        KryGUILowerBar::Get()->ToggleStatsFrame();
        for (int i = 0; i < 60; ++i) Frame();
        ASSERT_EQ(KryGUIStatsFrame::Get(), nullptr);
    }

    // An insane hero's next resurrection: 2^3 x 1000, reddish while the gold is short.
    h.m_Difficulty = 2;
    h.m_Deaths = 3;
    h.m_Gold = 7999;
    h.m_CauldronFlag = true;
    h.m_CauldronPrizes = 9;
    KryGUIStatsFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(Label(Deep<Vek::GUITextWidget>(frame, "resurrection_cost")).find("\\^ffa0a08000"), VekString::npos);
    EXPECT_EQ(Label(Deep<Vek::GUITextWidget>(frame, "prizes")), "\\s213") << "9 + 1 + 3";
    EXPECT_NE(Deep(frame, "cauldron_part"), nullptr);

    // The cauldron given up while the window is open: the tab is built again without it.
    h.m_CauldronFlag = false;
    Frame();
    EXPECT_EQ(Deep(frame, "cauldron_part"), nullptr);
    EXPECT_NE(Deep(frame, "no_cauldron_part"), nullptr);
}

// A daredevil's class line ends with the mark and its tooltip tells what it
// means; cards waiting with the corpse are counted on the expert tab.
TEST_F(StatsWindowTest, TheDaredevilIsMarkedAndTheCardsWithTheCorpseAreCounted) {
    KryCharacter& h = *m_Hero;
    for (const u8 daredevil : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(daredevil));
        h.m_ModeFlag = daredevil;
        KryGUIStatsFrame* frame = Open();
        ASSERT_NE(frame, nullptr);
        Vek::GUITextWidget* line = Deep<Vek::GUITextWidget>(frame, "class");
        ASSERT_NE(line, nullptr);
        const VekString mark = VekString(" (\\^FF8080") + Text("wnd_stats_daredevil") + VekString("\\^^)");
        EXPECT_EQ(line->GetLabel().find(mark) != VekString::npos, daredevil != 0) << line->GetLabel().c_str();
        EXPECT_EQ(line->GetTooltipText(), daredevil ? Text("wnd_stats_daredevil_tip") : VekString());
        KryGUILowerBar::Get()->ToggleStatsFrame();
        for (int i = 0; i < 60; ++i) Frame();
        ASSERT_EQ(KryGUIStatsFrame::Get(), nullptr);
    }

    // Two cards lie with the corpse (slots 0 and 3), one is home in the bar.
    const s8 slots[] = {0, 3, -1};
    for (u32 id = 0; id < 3; ++id) {
        auto* card = dynamic_cast<KryCard*>(h.CreateCard(id));
        ASSERT_NE(card, nullptr) << id;
        card->m_PreDeathSlot = slots[id];
    }
    h.m_CrapCollected = 5;
    KryGUIStatsFrame* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->m_Tabs->SelectTab(KryGUIStatsFrame::kTabExpert);
    Vek::GUINotifyEvent tab(KryGUIStatsFrame::kEventTabs, frame->m_Tabs);
    frame->OnEvent(tab);
    EXPECT_EQ(frame->GetExpertValue("stats_ex_cards_corpse"), "2");
    EXPECT_EQ(frame->GetExpertValue("stats_ex_crap_collected"), "5");
}

// The window under a game pad: its stops by the hero's level points, the
// chosen stop kept across frames, and its stops joining the cards window's
// layer while that window is open. PadStops: the names of the layer's stops
// that are the stats window's.
std::string PadStops(const Vek::PadEmuLayer* layer) {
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

TEST_F(StatsWindowTest, TheCloseAndLevelUpButtonsAreStopsAndTheChosenOneStays) {
    m_Hero->m_LevelUpPoints = 2;
    KryGUIStatsFrame* frame = Open();
    ASSERT_TRUE(frame);
    Frame();
    Vek::PadEmuLayer* layer = frame->GetPadLayer();
    ASSERT_TRUE(layer);
    ASSERT_EQ(PadStops(layer), "close_button,lvlup_btn");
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
    EXPECT_EQ(PadStops(frame->GetPadLayer()), "close_button");

    // The cards window brings its layer; the stats window's stops join it.
    KryGUILowerBar::Get()->ToggleCardsFrame();
    Frame();
    Frame();
    ASSERT_TRUE(KryGUICardsFrame::Get());
    EXPECT_FALSE(frame->GetPadLayer());
    EXPECT_EQ(PadStops(KryGUICardsFrame::Get()->m_PadLayer), "close_button");
}

}  // namespace

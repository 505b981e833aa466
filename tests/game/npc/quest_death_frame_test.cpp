// A death in a mastered quest: the run's quest closes, the death screen's key
// opens the quest death frame (once), and the frame leads on one of two
// ways: a retry for the golden keys of the quest's level, with the hero
// healed and the quest laid out anew, or back to the town with the main
// game current again. A frame that goes without a choice still leads to the
// town, so the death screen never holds the player.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/kry_transitions.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/hud/kry_death_screen.h"
#include "game/npc/kry_npc_install.h"
#include "game/npc/kry_quest_death_frame.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a hero holding a main game, plus, through Quest, an open quest game. The tests
// build the quest death frame directly or let the death screen open it, then read the outcome from
// three places: the hero's open game, his golden keys, and which of the two transitions stands in
// the app.
class QuestDeathTest : public KryTest::HudLayerTest {
protected:
    QuestDeathTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        // A copy by value: one test installs the NPC hooks over the global ones, and the
        // destructor writes this copy back so that later tests don't see them.
        m_SavedHooks = KryGetPlayerHooks();
        m_Main = new KryFlexiGame("0_maze", false);
        m_Hero->InsertObject(m_Main.Get(), KryCharacter::kGroupGames, 0);
    }
    ~QuestDeathTest() override {
        for (const char* name : {"KryDeathTownTransition", "KryDungDungTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
        if (KryGuiDeathScreen* screen = KryGuiDeathScreen::Get()) m_Hud->RemoveObject(screen);
        // InHud returns its own list, so removing objects from the HUD here doesn't disturb the
        // walk.
        for (Vek::Object* o : InHud<KryQuestDeathFrame>()) m_Hud->RemoveObject(o);
        KryGetPlayerHooks() = m_SavedHooks;
    }
    // The hero's open quest game of the maze at the quest level, laid out.
    KryFlexiGame* Quest(u8 level) {
        // The local reference ends with this function. The raw pointer handed back relies on the
        // hero's games group keeping the quest alive.
        Vek::RefPtr<KryFlexiGame> quest(new KryFlexiGame("0_maze_quest", false));
        quest->SetTileset(0);
        quest->SetQuestLevel(level);
        // An older game than the main one, as quests stand in the history.
        m_Hero->InsertObject(quest.Get(), KryCharacter::kGroupGames, 1);
        m_Hero->SetCurrentGame(quest.Get());
        quest->SetupQuestGame(1234);
        return quest.Get();
    }
    template <class T>
    std::vector<Vek::Object*> InHud() {
        std::vector<Vek::Object*> found;
        for (Vek::AppObject* o : m_Hud->m_Objects.Members())
            if (Vek::VekCast<T>(o)) found.push_back(o);
        return found;
    }
    // Gives null when no child of that name and type is found, so callers assert the result before
    // using it.
    template <class T>
    static T* Child(Vek::GUIWidget* parent, const char* name) {
        return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
    }
    // Sends the notification straight to the frame, without a click on the button, and expects the
    // frame to claim it.
    static void Choose(KryQuestDeathFrame* frame, s32 id) {
        Vek::GUINotifyEvent event(id, nullptr);
        EXPECT_TRUE(frame->OnEvent(event));
    }

    KryPlayerHooks m_SavedHooks;
    Vek::RefPtr<KryFlexiGame> m_Main;
};

TEST_F(QuestDeathTest, TheRetryCostsTheKeysOfTheQuestLevel) {
    struct Case {
        u8 m_Level;
        u16 m_Keys;
        u32 m_Price;
        bool m_Affordable;
    };
    // Level 2 costs 1 key, level 3 costs 3, level 4 costs 5, and levels 5 and 9 still cost 5.
    // Level 3 with 2 keys and level 5 with 4 are each one key short, the nearest miss; the other
    // affordable cases but the last ones included hold exactly the price.
    for (const Case c : {Case{2, 1, 1, true}, Case{3, 3, 3, true}, Case{3, 2, 3, false}, Case{4, 5, 5, true},
                         Case{5, 4, 5, false}, Case{9, 5, 5, true}}) {
        SCOPED_TRACE(int(c.m_Level));
        Quest(c.m_Level);
        // Set before the frame is built, because the button and labels are checked right after
        // construction with no update in between.
        m_Hero->m_GoldenKeys = c.m_Keys;
        EXPECT_EQ(KryQuestDeathFrame::RetryPrice(), c.m_Price);
        Vek::RefPtr<KryQuestDeathFrame> frame(new KryQuestDeathFrame());
        EXPECT_EQ(frame->GetName(), "Death Frame");
        EXPECT_FALSE(frame->m_CloseOnEscape);
        auto* retry = Child<Vek::GUIButton>(frame.Get(), "btn_retry");
        ASSERT_TRUE(retry);
        EXPECT_EQ(retry->m_Enabled, c.m_Affordable);
        auto* params = Child<KryGUIButtonParam>(retry, "params");
        ASSERT_TRUE(params);
        EXPECT_EQ(params->m_Active, c.m_Affordable);
        auto* price = Child<Vek::GUITextWidget>(retry, "txt_price");
        ASSERT_TRUE(price);
        EXPECT_EQ(price->GetLabel(), VekString(std::to_string(c.m_Price).c_str()));
        auto* left = Child<Vek::GUITextWidget>(frame.Get(), "txt_keys_left");
        ASSERT_TRUE(left);
        // Looks for the number inside the label, so the wording around it is free to change.
        EXPECT_NE(std::string(left->GetLabel().c_str()).find(std::to_string(c.m_Keys)), std::string::npos);
        // Compares two flags: an affordable retry must have no tooltip, and one that is too dear
        // must have one, which then names the price.
        EXPECT_EQ(retry->GetTooltipText().empty(), c.m_Affordable);
        if (!c.m_Affordable) {
            EXPECT_NE(std::string(retry->GetTooltipText().c_str()).find(std::to_string(c.m_Price)), std::string::npos);
        }
        // Gone without a choice it pays nothing.
        frame = nullptr;
        EXPECT_EQ(m_Hero->m_GoldenKeys, c.m_Keys);
        EXPECT_EQ(m_Hero->GetOpenGame(), m_Main.Get());
    }
    // Quest levels 0 and 1 have no price, in line with the close hook, which leaves a level 1
    // quest open.
    EXPECT_EQ(KryFlexiGame::GetQuestKeyPrice(0), 0u);
    EXPECT_EQ(KryFlexiGame::GetQuestKeyPrice(1), 0u);
    // Dropping a frame that no death screen opened makes the main game current but starts no way
    // to the town.
    EXPECT_TRUE(InApp("KryDeathTownTransition").empty());
}

TEST_F(QuestDeathTest, ARetryPaysHealsAndLaysTheQuestOutAnew) {
    KryFlexiGame* quest = Quest(3);
    m_Hero->m_GoldenKeys = 3;
    m_Hero->m_HitPoints = 1;
    m_Hero->m_Mana = 0;
    m_Hero->SetPoisonTime(20.0f);
    // Read before the retry, since the same game object is laid out again and its seed replaced.
    const u32 seed = quest->m_RandomSeed;
    Vek::RefPtr<KryQuestDeathFrame> frame(new KryQuestDeathFrame());
    // Set by hand to show that the retry passes the value on to the transition.
    frame->m_DaredevilLost = 1;
    Choose(frame.Get(), KryQuestDeathFrame::kRetry);
    // The frame's end after a choice must not also take the way to the town; the checks on the
    // open game and the town transition below depend on that.
    frame = nullptr;
    EXPECT_EQ(m_Hero->m_GoldenKeys, 0);
    EXPECT_EQ(m_Hero->m_HitPoints, m_Hero->GetEffectiveMaxHitPoints());
    EXPECT_EQ(m_Hero->m_Mana, m_Hero->GetEffectiveMaxMana());
    EXPECT_LE(m_Hero->m_PoisonTimer, 0.01f);
    EXPECT_EQ(m_Hero->GetOpenGame(), quest);
    // One level means the old layout was replaced, not added to.
    EXPECT_EQ(quest->GetLevelCount(), 1u);
    EXPECT_EQ(m_Hero->GetCurrentLevel(), quest->GetLevels().front());
    EXPECT_NE(quest->m_RandomSeed, seed);
    EXPECT_EQ(m_Hero->m_LevelState, 1);
    ASSERT_NE(KryDungDungTransition::Get(), nullptr);
    EXPECT_EQ(KryDungDungTransition::Get()->m_DaredevilLost, 1);
    EXPECT_EQ(KryDeathTownTransition::Get(), nullptr);
}

TEST_F(QuestDeathTest, BackLeadsToTheTownWithTheMainGameCurrent) {
    Quest(4);
    // More than the 5 keys a level 4 retry costs, so an unwanted payment would show as 4 left.
    m_Hero->m_GoldenKeys = 9;
    Vek::RefPtr<KryQuestDeathFrame> frame(new KryQuestDeathFrame());
    Choose(frame.Get(), KryQuestDeathFrame::kBack);
    // Other notifications are not the frame's.
    Vek::GUINotifyEvent other(7, nullptr);
    EXPECT_FALSE(frame->OnEvent(other));
    frame = nullptr;
    EXPECT_EQ(m_Hero->m_GoldenKeys, 9);
    EXPECT_EQ(m_Hero->GetOpenGame(), m_Main.Get());
    EXPECT_EQ(m_Hero->GetCurrentLevel(), nullptr);
    ASSERT_NE(KryDeathTownTransition::Get(), nullptr);
    EXPECT_EQ(KryDungDungTransition::Get(), nullptr);
}

TEST_F(QuestDeathTest, OnlyADeathInAMasteredQuestClosesIt) {
    KryInstallNpc();
    // Fetched after the install, which is what puts the hook in place.
    const auto close = KryGetPlayerHooks().m_CloseGameOnDeath;
    ASSERT_TRUE(close);
    m_Main->SetAsCurrent();
    EXPECT_FALSE(close());
    KryFlexiGame* first = Quest(1);
    EXPECT_FALSE(close());
    EXPECT_EQ(first->GetLevelCount(), 1u);
    for (const u8 level : {u8(2), u8(5)}) {
        KryFlexiGame* quest = Quest(level);
        // The cast makes a failure print the level as a number; a u8 would be streamed as a
        // character.
        EXPECT_TRUE(close()) << int(level);
        EXPECT_EQ(quest->GetLevelCount(), 0u);
        EXPECT_EQ(quest->GetQuestLevel(), level) << "a lost quest keeps its tier";
    }
}

TEST_F(QuestDeathTest, TheDeathScreenOpensTheFrameOnceAndNeverHoldsThePlayer) {
    Quest(3);
    m_Hero->m_GoldenKeys = 3;
    m_Hero->m_ModeFlag = 1;
    Vek::RefPtr<KryGuiDeathScreen> screen(new KryGuiDeathScreen("Death Screen", VekString("Hellhound"), true));
    m_Hud->InsertObject(screen.Get(), KryGUILayer::kGroupObjects, 0);
    screen->m_Timer = 1.5f;
    Press('A');
    std::vector<Vek::Object*> frames = InHud<KryQuestDeathFrame>();
    ASSERT_EQ(frames.size(), 1u);
    auto* frame = Vek::VekCast<KryQuestDeathFrame>(frames[0]);
    EXPECT_EQ(frame->m_DaredevilLost, 0) << "a normal daredevil hero loses the mark";
    // Updated before the screen that takes the input away.
    EXPECT_EQ(m_Hud->m_Objects.Members().front(), frame);
    // With the frame open, another key press must neither stack a second frame nor start the way
    // to the town.
    Press('A');
    EXPECT_EQ(InHud<KryQuestDeathFrame>().size(), 1u);
    EXPECT_EQ(KryDeathTownTransition::Get(), nullptr);
    // Taken away without a choice: the way on is the town.
    m_Hud->RemoveObject(frame);
    // The screen needs a frame to run before the transition is there. The frame pointer above is
    // not used again after its removal.
    Frame();
    EXPECT_NE(KryDeathTownTransition::Get(), nullptr);
    EXPECT_EQ(m_Hero->GetOpenGame(), m_Main.Get());
}

}  // namespace

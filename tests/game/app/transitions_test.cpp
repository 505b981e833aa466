// The scene transitions on a scripted clock: each swaps its scenes in the
// one update in which its clock crosses 0, when the screen is fully dark,
// and goes once the clock reaches 1.

#include "game/app/kry_transitions.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/decoded_files.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/gui/dialogs/kry_congratulations_frame.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "game/screens/kry_game_screens.h"
#include "game/screens/kry_select_screen.h"
#include "game/town/kry_town.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Fixture for the tests below. It holds a game with one current hero, a HUD in the app, a tutorial
// and a package with a saved town. A test builds a transition and hands it to RunThroughTheSwitch
// with a predicate that turns true once the scenes are swapped, then looks at what the swap left
// behind.
class TransitionTest : public KryTest::GameTest {
protected:
    TransitionTest() {
        // "data\town.vek": a town saved through the object writer.
        Vek::RefPtr<KryTownClassic> saved(new KryTownClassic("town"));
        Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
        Vek::BasicSerializator writer(file.Get(), false);
        EXPECT_TRUE(writer.SaveHierarchy(saved.Get()));
        AddFile("data\\town.vek", VekTest::BytesOf(file.Get()));
        // Drops the fixture's own reference to the saved town, so a town that a test finds later
        // came from AddTown or from a transition, not from here.
        saved = nullptr;

        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        // No level can be read here: the hero's first level is kept only
        // where a test enters a level that fails.
        m_FirstLevel = m_Hero->GetCurrentLevel();
        // With no current level the transitions change only the scenes around the hero. A test
        // that wants the level entry to be tried puts m_FirstLevel back first.
        m_Hero->SetCurrentLevel(nullptr);
        m_Hud = new KryGUILayer("KryGUI");
        m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
        m_Tutorial = new KryTutorial("KryTutorial");
    }
    // Scenes that a transition put into the app outlive that transition, so towns and crosscuts
    // are looked up by class name and taken out here. The body uses only m_App and m_Hud, which
    // lets a test drop m_Game and m_Hero before it ends.
    ~TransitionTest() override {
        m_App->RemoveObject(m_Hud.Get());
        for (Vek::Object* town : InApp("KryTownClassic")) m_App->RemoveObject(town);
        for (Vek::Object* crosscut : InApp("KryCrosscutScreen")) m_App->RemoveObject(crosscut);
    }

    // The HUD cauldron takes in the drops: it slides in, its padlocks break.
    void TakeInTheHudCauldron() {
        ASSERT_TRUE(KryGUICauldronMgr::Get());
        // At most 60 frames of a quarter second, 15 s in all: a cauldron that stays busy fails the
        // check below instead of hanging the test.
        for (int step = 0; step < 60 && KryGUICauldronMgr::Get()->IsBusy(); ++step) Frame(0.25f);
        EXPECT_FALSE(KryGUICauldronMgr::Get()->IsBusy());
    }

    // Steps of a quarter second until the clock crosses 0; before that
    // update nothing may have changed; after it the change must be there.
    void RunThroughTheSwitch(KryTransitionBase* transition, const std::function<bool()>& switched) {
        // The transition comes in as a raw pointer and belongs to the app once inserted. It
        // destroys itself at its end, so from then on only this weak pointer may be asked about
        // it.
        Vek::WeakPtr<Vek::Object> watch(transition);
        m_App->InsertObject(transition, VEK_GROUP_DEFAULT, 0);
        EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked) << "input waits for the whole change";
        // The clock starts at -1, so these three frames bring it to -0.75, -0.5 and -0.25.
        // Quarters are exact in binary, so the fourth frame lands on 0 itself; a step such as 0.1
        // could round to just short of it and move the swap by a frame.
        for (int step = 0; step < 3; ++step) {
            Frame(0.25f);
            EXPECT_FALSE(switched()) << "switched before the screen was dark (step " << step << ")";
        }
        Frame(0.25f);
        // Stops the helper before the clock is read through a pointer that may be dead.
        ASSERT_TRUE(watch.Get());
        EXPECT_FLOAT_EQ(transition->m_Clock, 0.0f);
        EXPECT_EQ(KryTransitionBase::BlackFadeAlpha(transition->m_Clock), 255u);
        EXPECT_FLOAT_EQ(KryTransitionBase::BlurFadeAmount(transition->m_Clock), 1.0f);
        EXPECT_TRUE(switched());
        // Four frames take the clock from 0 to 1. The fifth is for a transition that reaches 1 in
        // one update and goes only in the next, as the one from the select screen to the level
        // does.
        for (int step = 0; step < 5 && watch.Get(); ++step) Frame(0.25f);
        EXPECT_EQ(watch.Get(), nullptr) << "gone once the clock reached 1";
        EXPECT_FALSE(Vek::Root::Get()->GetInput().m_InputBlocked);
    }

    KryTownClassic* Town() const { return KryTownClassic::Get(); }
    // Only the app holds the town after the return. A weak pointer to it therefore turns null as
    // soon as a transition takes it out, which the rebuild tests rely on.
    void AddTown() {
        Vek::RefPtr<KryTownClassic> town(new KryTownClassic("town"));
        m_App->InsertObject(town.Get(), VEK_GROUP_DEFAULT, 1);
    }

    // Members are released from the last to the first after the destructor body has run, so the
    // hero's reference goes before the game's.
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    // Weak, so it does not keep the level alive. Tests that use it assert first that it still
    // points to something.
    Vek::WeakPtr<KryFlexiLevel> m_FirstLevel;
    Vek::RefPtr<KryGUILayer> m_Hud;
    Vek::RefPtr<KryTutorial> m_Tutorial;
};

TEST(TransitionFade, TheBlackFadeIsWholeOnlyAtTheSwap) {
    EXPECT_EQ(KryTransitionBase::BlackFadeAlpha(-1.0f), 0u);
    EXPECT_EQ(KryTransitionBase::BlackFadeAlpha(0.0f), 255u);
    // One frame at 60 Hz after the swap the screen is still almost black. A linear fade would
    // already be down to 250 here (255 * 59 / 60 = 250.75), so 254 pins a curve that is flat
    // around 0.
    EXPECT_EQ(KryTransitionBase::BlackFadeAlpha(1.0f / 60.0f), 254u);
    EXPECT_EQ(KryTransitionBase::BlackFadeAlpha(1.0f), 0u);
    // Compared with a tolerance because the blur is a float amount, while the black alpha is a
    // whole number and must match exactly.
    EXPECT_NEAR(KryTransitionBase::BlurFadeAmount(-1.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(KryTransitionBase::BlurFadeAmount(0.5f), 0.5f, 1e-6f);
}

TEST_F(TransitionTest, MenuToSelectScreenRebuildsTheTownAndShowsTheSelectScreen) {
    AddTown();
    // Town() returns a town before and after the switch, so only the old object's death shows that
    // a new one was built.
    Vek::WeakPtr<Vek::Object> oldTown(Town());
    RunThroughTheSwitch(new KryMenuSelectTransition(false), [&] { return KrySelectScreenGUI::Get() != nullptr; });
    EXPECT_EQ(oldTown.Get(), nullptr) << "rebuilt";
    ASSERT_TRUE(Town());
    EXPECT_TRUE(Town()->m_Active);
    // The final death also ends at the select screen and expects the same frame 15. The ways into
    // the town itself expect 8, 9 or 12.
    EXPECT_EQ(Town()->m_CameraFrame, 15);
    EXPECT_TRUE(m_Hud->FindObject("SelectScreen", KrySelectScreenGUI::StaticGetClass()));
    EXPECT_TRUE(m_Hud->m_TownMode);
    EXPECT_FLOAT_EQ(m_Hud->m_ExtendedFade, 1.0f);
    ASSERT_TRUE(KryCrosscutScreen::Get());
    // The crosscut is already in the app after this transition but must not be showing.
    EXPECT_EQ(KryCrosscutScreen::Get()->GetState(), KryCrosscutScreen::kHidden);
}

TEST_F(TransitionTest, MenuToSelectScreenAfterTheCampaignShowsTheCongratulationsOverIt) {
    for (bool congratulate : {false, true}) {
        RunThroughTheSwitch(new KryMenuSelectTransition(congratulate),
                            [&] { return KrySelectScreenGUI::Get() != nullptr; });
        Vek::Object* frame = m_Hud->FindObject("congr", KryGUICongratulationsFrame::StaticGetClass());
        // Checked in both rounds: the frame must be missing without the flag as well as present
        // with it.
        EXPECT_EQ(frame != nullptr, congratulate);
        if (frame) m_Hud->RemoveObject(frame, VEK_GROUP_MULTIPLE);
        // The second round needs a HUD without a select screen. One left over would make the
        // predicate true from the first frame, and the helper would report a switch before the
        // dark.
        m_Hud->RemoveObject(KrySelectScreenGUI::Get(), VEK_GROUP_MULTIPLE);
    }
}

TEST_F(TransitionTest, TheCongratulationsListOnlyWhatIsStillOpen) {
    using Rows = std::vector<std::pair<std::string, s32>>;
    // A quest game of the tileset at the quest level.
    auto quest = [&](s32 tileset, u8 level) {
        // The hero keeps the game after the local reference goes. The lambda reaches the hero
        // through m_Hero, so it adds to whichever hero the current case has put there.
        Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame(VekString("quest"), true));
        m_Hero->InsertObject(game.Get());
        game->SetTileset(tileset);
        game->SetQuestLevel(level);
    };
    struct Case {
        const char* m_What;
        u8 m_Level, m_Slots, m_Freeplay;
        std::vector<std::pair<s32, u8>> m_Quests;
        Rows m_Rows;
    };
    // The counts are what is left up to difficulty 4, level 50 and 10 card slots: the new hero has
    // 4 - 0, 50 - 1 and 10 - 3 open. In the third case tileset 0 at level 1 of 4 leaves 3 and
    // tileset 2 leaves 2, making 5, so its game at level 2 counts and not the one at level 3.
    // Freeplay level 7 is past 4 and gives no row rather than a negative or wrapped count.
    const Case cases[] = {
        {"a new hero",
         1,
         3,
         0,
         {},
         {{"endgame_congrats_challenge_diff", 4},
          {"endgame_congrats_challenge_lvls", 49},
          {"endgame_congrats_challenge_slot", 7}}},
        {"everything done", 50, 10, 4, {}, {}},
        {"two quests taken",
         50,
         10,
         3,
         {{0, 1}, {2, 3}, {2, 2}},
         {{"endgame_congrats_challenge_diff", 1}, {"endgame_congrats_challenge_ques", 5}}},
        {"one quest at its top level", 50, 10, 4, {{1, 4}}, {}},
        {"a freeplay level past the last",
         49,
         9,
         7,
         {},
         {{"endgame_congrats_challenge_lvls", 1}, {"endgame_congrats_challenge_slot", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        // A new hero for each case, because the quest games inserted for one case stay with that
        // hero and would add to the next case's count.
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Hero->m_Level = c.m_Level;
        m_Hero->m_OpenCardSlots = c.m_Slots;
        m_Hero->m_FreeplayLevel = c.m_Freeplay;
        for (auto [tileset, level] : c.m_Quests) quest(tileset, level);
        Rows rows;
        for (const auto& row : KryGUICongratulationsFrame::CollectChallenges(m_Hero.Get()))
            rows.emplace_back(row.m_Key, row.m_Count);
        // Compares keys, counts and order, so the rows must also come out in the sequence written
        // in the table.
        EXPECT_EQ(rows, c.m_Rows);
        Vek::RefPtr<KryGUICongratulationsFrame> frame(new KryGUICongratulationsFrame(VekString("congr")));
        // The frame is given only its name and has to find the hero itself, which is why each case
        // also sets the game's current character.
        EXPECT_EQ(frame->m_Challenges.size(), c.m_Rows.size());
        m_Game->RemoveObject(m_Hero.Get(), VEK_GROUP_MULTIPLE);
    }
    EXPECT_TRUE(KryGUICongratulationsFrame::CollectChallenges(nullptr).empty()) << "without a hero";
}

TEST_F(TransitionTest, LevelToCrosscutShowsTheCrosscutAndLoadsTheTownUnactivated) {
    // The crosscut does not exist before the swap, so the pointer is tested before its state is
    // read.
    RunThroughTheSwitch(new KryDungeonCrosscutTransition(true, true), [&] {
        return KryCrosscutScreen::Get() && KryCrosscutScreen::Get()->GetState() == KryCrosscutScreen::kShown;
    });
    EXPECT_FALSE(m_Hero->GetCurrentLevel()) << "the character did not advance";
    // No AddTown in this test: the town can only have been loaded by the transition.
    ASSERT_TRUE(Town()) << "read from data\\town.vek";
    EXPECT_EQ(Town()->m_CameraFrame, 9);
    EXPECT_FALSE(Town()->m_Active);
}

TEST_F(TransitionTest, SelectScreenToLevelLeavesTheTownAndEndsInALaterUpdate) {
    AddTown();
    // This reference keeps the select screen alive after the HUD has let go of it. Its removal is
    // therefore checked below by searching the HUD, not by asking for the current instance.
    Vek::RefPtr<KrySelectScreenGUI> select(new KrySelectScreenGUI("SelectScreen"));
    m_Hud->InsertObject(select.Get(), VEK_GROUP_DEFAULT, 0);
    m_Hud->m_TownMode = true;
    auto* transition = new KrySelectDungeonTransition;
    Vek::WeakPtr<Vek::Object> watch(transition);
    // The HUD animates its reveal from the values the switch sets: they are
    // read in the update of the switch.
    f32 counterFade = 0, buttonAlpha = 0;
    bool barVisible = false;
    RunThroughTheSwitch(transition, [&] {
        // A town that something still holds but that has no parent is out of the scene, so it
        // counts as left too.
        const bool left = Town() == nullptr || !Town()->GetParentCount();
        // The barVisible latch keeps the first reading. The helper asks the predicate once after
        // the swap, in the same frame, so these are the values before any later frame has moved
        // them.
        if (left && !barVisible && KryGUILowerBar::Get()) {
            counterFade = m_Hud->m_CounterFade;
            buttonAlpha = KryGUILowerBar::Get()->m_LevelUpButtonAlpha;
            barVisible = KryGUILowerBar::Get()->m_Visible;
        }
        return left;
    });
    EXPECT_FALSE(m_Hud->FindObject("SelectScreen", KrySelectScreenGUI::StaticGetClass()));
    EXPECT_FALSE(m_Hud->m_TownMode);
    ASSERT_TRUE(KryGUILowerBar::Get());
    EXPECT_TRUE(barVisible);
    EXPECT_FLOAT_EQ(counterFade, -2.0f);
    EXPECT_FLOAT_EQ(buttonAlpha, -5.0f);

    // A step of 2.5 s swaps at once; the transition goes in the next update.
    auto* quick = new KrySelectDungeonTransition;
    Vek::WeakPtr<Vek::Object> watchQuick(quick);
    m_App->InsertObject(quick, VEK_GROUP_DEFAULT, 0);
    // From -1 a step of 2.5 would bring the clock to 1.5; it is held at 1. The swap and the end of
    // the fade then fall into one update, and the transition must still be there after it.
    Frame(2.5f);
    ASSERT_TRUE(watchQuick.Get());
    EXPECT_FLOAT_EQ(quick->m_Clock, 1.0f);
    Frame(0.01f);
    EXPECT_EQ(watchQuick.Get(), nullptr);
}

// The level's entry begins under the darkening: what it decodes is named
// ahead for the workers as the screen starts to darken, and the decoded
// files are kept until the transition goes.
TEST_F(TransitionTest, SelectScreenToLevelNamesTheLevelsFilesAheadAsTheScreenDarkens) {
    ASSERT_TRUE(m_FirstLevel.Get());
    m_Hero->SetCurrentLevel(m_FirstLevel.Get());
    KryGameHooks& hooks = KryGetGameHooks();
    void (*const sounds)() = hooks.m_PrepareLevelSounds;
    // Static because the hook is a plain function pointer and its lambda cannot capture. It is set
    // to 0 separately, as a static keeps its value when the test is repeated in one process.
    static s32 named;
    named = 0;
    // One number tells two things: a call with the scope open adds 1 and a call without it adds
    // 100. Only a single call into an open scope gives 1; two such calls give 2.
    hooks.m_PrepareLevelSounds = [] { named += Vek::DecodedFiles::IsOpen() ? 1 : 100; };
    ASSERT_FALSE(Vek::DecodedFiles::IsOpen());
    auto* transition = new KrySelectDungeonTransition;
    Vek::WeakPtr<Vek::Object> watch(transition);
    // Checked before the transition is inserted, so the naming has to happen in its constructor
    // and not in its first update.
    EXPECT_EQ(named, 1) << "named once, into an open scope";
    m_App->InsertObject(transition, VEK_GROUP_DEFAULT, 0);
    Frame(0.25f);
    EXPECT_TRUE(Vek::DecodedFiles::IsOpen()) << "kept while the screen darkens";
    for (int step = 0; step < 8 && watch.Get(); ++step) Frame(0.25f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_FALSE(Vek::DecodedFiles::IsOpen());
    hooks.m_PrepareLevelSounds = sounds;
}

// A level that cannot be entered leaves no black screen behind: the game
// hands back to the launcher, whose menu then shows the message.
TEST_F(TransitionTest, ALevelThatCannotBeEnteredHandsBackToTheLauncherWithAMessage) {
    ASSERT_TRUE(m_FirstLevel.Get());
    m_Hero->SetCurrentLevel(m_FirstLevel.Get());
    AddTown();
    auto* transition = new KrySelectDungeonTransition;
    Vek::WeakPtr<Vek::Object> watch(transition);
    m_App->InsertObject(transition, VEK_GROUP_DEFAULT, 0);
    auto message = [&] { return m_App->FindObject("info_box_pending", nullptr, VEK_GROUP_MULTIPLE) != nullptr; };
    // Stepped by hand because RunThroughTheSwitch insists that the transition is still there right
    // after the swap, and here handing back may already have taken it away.
    for (int step = 0; step < 3; ++step) Frame(0.25f);
    EXPECT_FALSE(message());
    Frame(0.25f);
    EXPECT_TRUE(message()) << "the message waits for the launcher's menu";
    for (int step = 0; step < 5 && watch.Get(); ++step) Frame(0.25f);
    EXPECT_EQ(watch.Get(), nullptr) << "the game's scenes went with it";
    EXPECT_FALSE(Vek::Root::Get()->GetInput().m_InputBlocked);
}

TEST_F(TransitionTest, DeathToTownHealsToOneAndKeepsTheCauldronDropsForTheBarmaid) {
    m_Hero->m_HitPoints = 0;
    m_Hero->m_LevelState = 3;
    m_Hero->m_CauldronDrops = 9;
    // The counter is shared by the whole process, so the test compares with the value found here
    // and not with 0.
    const s32 requests = Vek::Graphics::PostProcessRequests.load();
    auto* transition = new KryDeathTownTransition;
    // The request is made by the constructor already, before the app has the transition, and must
    // be given back when the transition goes.
    EXPECT_EQ(Vek::Graphics::PostProcessRequests.load(), requests + 1) << "blurred for its lifetime";
    RunThroughTheSwitch(transition, [&] { return m_Hero->m_HitPoints == 1; });
    EXPECT_EQ(Vek::Graphics::PostProcessRequests.load(), requests);
    EXPECT_EQ(m_Hero->m_LevelState, 1);
    // The HUD cauldron takes them in once it has slid in; the counters stay.
    TakeInTheHudCauldron();
    EXPECT_EQ(m_Hero->m_CauldronDrops, 9u);
    EXPECT_EQ(m_Hero->m_CauldronPrizes, 0u);
    EXPECT_EQ(KryGUICauldronMgr::Get()->GetCauldron()->HeldDrops(), 0u);
    ASSERT_TRUE(Town());
    EXPECT_TRUE(Town()->m_Active);
    EXPECT_EQ(Town()->m_CameraFrame, 8);
    EXPECT_TRUE(m_Tutorial->IsTutorialSeen(131)) << "the death tutorial waits";

    // On casual difficulty it never shows.
    m_Tutorial->m_Requests.clear();
    m_Hero->m_Difficulty = 0;
    // The first death left the hero at one hit point, which is what the predicate waits for. He
    // has to be dead again or it would be true before the swap.
    m_Hero->m_HitPoints = 0;
    RunThroughTheSwitch(new KryDeathTownTransition, [&] { return m_Hero->m_HitPoints == 1; });
    EXPECT_FALSE(m_Tutorial->IsTutorialSeen(131));
}

// Without a town the run goes straight back into the level: the hero does
// not rise at one hit point among his killers but refilled, as a quest's
// retry raises him.
TEST_F(TransitionTest, DeathWithoutATownRaisesTheHeroRefilled) {
    // With the file gone from the package the transition has no town to load.
    m_Package->m_Files.erase("data\\town.vek");
    m_Hero->m_MaxHitPoints = 10;
    m_Hero->m_MaxMana = 5;
    m_Hero->m_HitPoints = 0;
    m_Hero->m_Mana = 1;
    m_Hero->m_LevelState = 3;
    // Waits on the level state, since the hit points go from 0 to 10 here and never stop at 1.
    RunThroughTheSwitch(new KryDeathTownTransition, [&] { return m_Hero->m_LevelState == 1; });
    EXPECT_FALSE(Town());
    EXPECT_EQ(m_Hero->m_HitPoints, 10);
    EXPECT_EQ(m_Hero->m_Mana, 5);
}

TEST_F(TransitionTest, PortalToTownAndBackWithoutALevel) {
    RunThroughTheSwitch(new KryPortalTownTransition(false), [&] { return Town() && Town()->m_Active; });
    EXPECT_EQ(Town()->m_CameraFrame, 12);
    // Back to a level that is not there: only the fades, then it goes.
    m_Hero->m_LevelState = 1;
    m_Hero->SetCurrentLevel(nullptr);
    auto* back = new KryPortalTownTransition(true);
    Vek::WeakPtr<Vek::Object> watch(back);
    m_App->InsertObject(back, VEK_GROUP_DEFAULT, 0);
    // Eight quarters carry the clock from -1 to 1, the whole length of the transition. The helper
    // is not used because there is no swap for it to wait for.
    for (int step = 0; step < 8; ++step) Frame(0.25f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(m_Hero->m_LevelState, 1);
    // With no level to go to, the town has to stay the active scene, otherwise nothing would be
    // left to play in.
    EXPECT_TRUE(Town()->m_Active);
}

TEST_F(TransitionTest, TownToTownRebuildsTheTownInPlace) {
    AddTown();
    Vek::WeakPtr<Vek::Object> oldTown(Town());
    RunThroughTheSwitch(new KryTownTownTransition, [&] { return oldTown.Get() == nullptr; });
    ASSERT_TRUE(Town());
    EXPECT_TRUE(Town()->m_Active);
    EXPECT_EQ(Town()->m_CameraFrame, 8);
}

// With the HUD cauldron a death's drops stay the character's; without it
// the transition converts them: 9 give 9 + 3 + 1, 2 give 2.
TEST_F(TransitionTest, DeathBackIntoTheLevelKeepsTheDropsOrConvertsThemWithoutTheHudCauldron) {
    m_Hero->m_CauldronDrops = 2;
    // The swap is recognised by the HUD cauldron becoming busy, as the drops themselves do not
    // change on this path.
    RunThroughTheSwitch(new KryDungDungTransition, [&] { return KryGUICauldronMgr::Get()->IsBusy(); });
    TakeInTheHudCauldron();
    EXPECT_EQ(m_Hero->m_CauldronDrops, 2u);
    EXPECT_EQ(m_Hero->m_CauldronPrizes, 0u);
    EXPECT_FALSE(Town()) << "the level stays the scene";

    const auto start = KryGetGameHooks().m_StartCauldronConversion;
    // With the hook empty the transition has no HUD cauldron to start and must do the conversion
    // itself. The hook is global, so it is put back at the end.
    KryGetGameHooks().m_StartCauldronConversion = nullptr;
    // The prizes add up over both rounds: 9 drops give 9 + 9 / 3 + 3 / 3 = 13, then 2 drops are
    // too few for an extra and give 13 + 2 = 15.
    for (const auto& [drops, prizes] : {std::pair{9u, 13u}, std::pair{2u, 15u}}) {
        m_Hero->m_CauldronDrops = drops;
        RunThroughTheSwitch(new KryDungDungTransition, [&] { return m_Hero->m_CauldronDrops == 0; });
        EXPECT_EQ(m_Hero->m_CauldronPrizes, prizes) << drops << " drops";
    }
    KryGetGameHooks().m_StartCauldronConversion = start;
}

TEST_F(TransitionTest, FinalDeathToSelectScreenRefreshesIt) {
    auto* transition = new KryPermaDeathSelectTransition;
    // Set before the transition is inserted, so that it is in place when the swap happens.
    transition->m_HallOfFameTab = 2;
    RunThroughTheSwitch(transition, [&] { return KrySelectScreenGUI::Get() != nullptr; });
    EXPECT_EQ(KrySelectScreenGUI::Get()->m_Refreshes, 1);
    ASSERT_TRUE(Town());
    EXPECT_EQ(Town()->m_CameraFrame, 15);
    EXPECT_TRUE(m_Hud->m_TownMode);
}

// The select screen's exit fades to black over a second and hands control
// back to the launcher.
TEST_F(TransitionTest, TheSelectScreenFadeOutEndsTheGame) {
    // The game now holds itself. Once the fixture's references are dropped below, watchGame can
    // turn null only if the end of the fade releases that hold.
    m_Game->m_StartHold = m_Game.Get();
    Vek::WeakPtr<Vek::Object> watchGame(m_Game.Get());
    m_Game = nullptr;
    m_Hero = nullptr;
    auto* fade = new KrySelectScreenFadeOut;
    Vek::WeakPtr<Vek::Object> watch(fade);
    m_App->InsertObject(fade, VEK_GROUP_DEFAULT, 0);
    for (int step = 0; step < 3; ++step) Frame(0.25f);
    EXPECT_EQ(s_Returns, 0);
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked);
    Frame(0.25f);
    EXPECT_EQ(s_Returns, 1);
    // There is no second half here: the fade goes in the same update in which it ends the game.
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(watchGame.Get(), nullptr);
    EXPECT_FALSE(Vek::Root::Get()->GetInput().m_InputBlocked);
}

}  // namespace

// The game root: its registration and that of the game classes with it,
// the hosted-game hooks, the character slots, the action key table and the
// achievements it recomputes.

#include "game/app/kryvane_game.h"

#include "engine/animation/hier_mover.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_loader_layer.h"
#include "game/hud/kry_gui_layer.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_package_loader.h"
#include "tests/game/app/game_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using KryTest::GameTest;

// A game root that neither saves nor releases anything when it goes.
Vek::RefPtr<KryvaneGame> MakeGame() {
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    game->SetPacksComplete(false);
    return game;
}

TEST(GameClasses, EveryClassOfTheGameRootAndItsNeighboursRegisters) {
    VekTest::ExpectClassesRegistered({
        {"KryvaneGame", {"Object", "IExportable", "IImportable", "LumGameBase", "ITask"}, false},
        {"KryvaneGameBase", {"LumGameBase"}, true},
        {"KryLoaderLayer", {"AppLoaderLayer"}, true},
        {"KryEmptyGameScene", {"AppObject"}, true},
        {"KryMenuSelectTransition", {"AppObject"}, true},
        {"KryDungeonCrosscutTransition", {"AppObject"}, true},
        {"KrySelectDungeonTransition", {"AppObject"}, true},
        {"KryDeathTownTransition", {"AppObject"}, true},
        {"KryPortalTownTransition", {"AppObject"}, true},
        {"KryTownTownTransition", {"AppObject"}, true},
        {"KryDungDungTransition", {"AppObject"}, true},
        {"KryPermaDeathSelectTransition", {"AppObject"}, true},
        {"KryCharacter", {"Object"}, false},
        {"KryGUIDrawerBase", {"IGUIDrawer"}, true},
        {"KryGUIDrawer", {"KryGUIDrawerBase"}, true},
        {"KryGUILayer", {"AppObject"}, false},
        {"KryGUILowerBar", {"AppObject"}, false},
        {"KryTutorial", {"AppObject"}, false},
        {"KryCrosscutScreen", {"AppObject"}, false},
        {"KrySelectScreenGUI", {"AppObject"}, false},
        {"KryTown", {"AppObject"}, true},
        {"KryTownClassic", {"KryTown"}, false},
    });
    // Scenes made by name carry the name; the game root casts to its parts.
    Vek::RefPtr<Vek::Object> hud(LumCreateByClassName("KryGUILayer", "KryGUI"));
    // Creation by name gives null for a failure, and the next line would then dereference it.
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->GetName(), "KryGUI");
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    // The game has several bases, and each may lie at another address inside the object. The
    // expected side is therefore cast to the same base before the pointers are compared.
    EXPECT_EQ(game->CastTo(Vek::ITask::StaticGetClass()), static_cast<Vek::ITask*>(game.Get()));
    EXPECT_EQ(game->CastTo(LumGameBase::StaticGetClass()), static_cast<LumGameBase*>(game.Get()));
    EXPECT_FALSE(static_cast<Vek::ITask*>(game.Get())->IsOwnedByQueue()) << "the loading layer never deletes it";
}

// The balancer file is an object file with the game root as its root: a
// game root written through the object writer reads back into another one.
TEST(GameClasses, TheGameRootReadsBackFromAnObjectFile) {
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator writer(file.Get(), false);
    ASSERT_TRUE(writer.SaveHierarchy(game.Get()));
    // A living game holds the singleton, so the first one goes before the second is made.
    game = nullptr;
    Vek::RefPtr<KryvaneGame> again = MakeGame();
    // Writing left the position at the end of the file; without the rewind the reader would find
    // nothing.
    file->Seek(0, 0);
    Vek::BasicSerializator reader(file.Get(), false);
    // The object passed in comes back as the root, so the file is read into the existing game and
    // not into a new one.
    EXPECT_EQ(reader.LoadHierarchy(again.Get(), false, false), again.Get());
    EXPECT_EQ(again->GetName(), "Kryvane Game");
}

TEST_F(GameTest, TheHostedGameIsGameOneAndItsOwnSingleton) {
    EXPECT_EQ(LumGetFrontEndHooks().m_StartGame, &KryvaneGame::StartKryvaneGame);
    EXPECT_EQ(LumGetFrontEndHooks().m_PrepareGameStart, &KryvaneGame::PrepareStart);
    {
        // The block ends the game's life, so the checks after it can show that all three singleton
        // pointers are cleared.
        Vek::RefPtr<KryvaneGame> game = MakeGame();
        EXPECT_EQ(KryvaneGame::Get(), game.Get());
        EXPECT_EQ(LumGameBase::Get(), static_cast<LumGameBase*>(game.Get()));
        EXPECT_EQ(KryvaneGameBase::GetGameBase(), static_cast<KryvaneGameBase*>(game.Get()));
        EXPECT_EQ(game->GetGameObject(), game.Get());
        EXPECT_EQ(game->m_GameId, 1);
        // The same four groups as in the property table: characters, tilesets, populator presets
        // and daredevils.
        EXPECT_EQ(game->GetGroupCount(), 4u);
        EXPECT_EQ(game->GetCursorSprite(), 102);
        EXPECT_EQ(Vek::HierMover::GroundBob().m_X, -1.0f) << "the shadow direction is the game's";
        EXPECT_EQ(Vek::HierMover::GroundBob().m_Y, -0.4f);
        std::map<VekString, VekString> fields;
        game->GetFeedbackFields(fields);
        EXPECT_TRUE(fields.empty()) << "no current character";
        Vek::RefPtr<KryCharacter> hero(new KryCharacter("rogue", 1));
        hero->m_Difficulty = 2;
        game->m_CurrentCharacter = hero.Get();
        game->GetFeedbackFields(fields);
        // The mode field carries the character's difficulty as text.
        EXPECT_EQ(fields["mode"], "2");
        game->m_CurrentCharacter = nullptr;
    }
    EXPECT_EQ(KryvaneGame::Get(), nullptr);
    EXPECT_EQ(LumGameBase::Get(), nullptr);
    EXPECT_EQ(KryvaneGameBase::GetGameBase(), nullptr);
}

// A second start leaves the running game alone and says so once; the game
// keeps itself until the root holds it or the launcher takes over.
TEST_F(GameTest, StartingTwiceLeavesTheFirstGameAlone) {
    VekTest::LogCapture log;
    KryvaneGame::StartKryvaneGame(nullptr);
    KryvaneGame* first = KryvaneGame::Get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(log.Contains("BogusFrameRenderer -> Started")) << "started without the launcher's picture";
    // The start puts one package loader into the app; the second start below must not add another.
    ASSERT_EQ(InApp("LumPackageLoader").size(), 1u);
    KryvaneGame::StartKryvaneGame(nullptr);
    EXPECT_EQ(KryvaneGame::Get(), first);
    EXPECT_EQ(log.Count("KryvaneGame::StartKryvaneGame() -> Kryvane game already started..."), 1);
    EXPECT_EQ(InApp("LumPackageLoader").size(), 1u);
    // ReturnToLauncher ends the game, so first must not be used after it. The weak pointer is the
    // way to see that the object is gone.
    Vek::WeakPtr<Vek::Object> watch(first);
    // With the packs marked incomplete, the game saves nothing on its way out.
    first->SetPacksComplete(false);
    first->ReturnToLauncher();
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_EQ(s_Returns, 1);
}

TEST_F(GameTest, ACharacterWithoutASlotGetsTheSmallestFreeOneAndAFullGameRefusesIt) {
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    std::vector<Vek::RefPtr<KryCharacter>> heroes;
    // Slots run from 1 to 10, and 0 means none. Taking 2, 3 and 5 leaves a gap below and one
    // between them, so the smallest free slot can be told from the next one after the last.
    for (u8 slot : {2, 3, 5}) {
        heroes.emplace_back(new KryCharacter("hero", 0));
        heroes.back()->m_SlotNumber = slot;
        game->InsertObject(heroes.back().Get());
    }
    EXPECT_EQ(game->FindFreeCharacterSlot(), 1);
    heroes.emplace_back(new KryCharacter("hero", 0));
    // Any value other than 1 will do here; it shows that being given a slot also resets the
    // character.
    heroes.back()->m_LevelState = 3;
    EXPECT_EQ(game->InsertObject(heroes.back().Get()), VekGroup(kKryGroupCharacters));
    EXPECT_EQ(heroes.back()->m_SlotNumber, 1);
    EXPECT_EQ(heroes.back()->m_LevelState, 1) << "reset";
    // Index 2 is the third hero of the first loop, the one with slot 5.
    EXPECT_EQ(game->FindCharacterBySlot(5), heroes[2].Get());
    // Fills the slots that are left. Slot 5 has its character already, and 1 went to the one
    // without a slot, so ten are taken afterwards.
    for (u8 slot = 4; slot <= 10; ++slot) {
        if (slot == 5) continue;
        heroes.emplace_back(new KryCharacter("hero", 0));
        heroes.back()->m_SlotNumber = slot;
        game->InsertObject(heroes.back().Get());
    }
    EXPECT_EQ(game->FindFreeCharacterSlot(), 0);
    // Opened only now, so the log holds nothing from the earlier inserts, which may clear slots.
    VekTest::LogCapture log;
    Vek::RefPtr<KryCharacter> extra(new KryCharacter("extra", 0));
    EXPECT_EQ(game->InsertObject(extra.Get()), VEK_GROUP_NONE);
    // A refused character keeps slot 0, so it can still be offered to a game with room.
    EXPECT_EQ(extra->m_SlotNumber, 0);
    EXPECT_TRUE(log.Contains("Can not insert character - no empty slots"));
    EXPECT_EQ(log.Count("ClearSlot"), 0) << "nothing cleared";
    Vek::RefPtr<Vek::Object> other(new Vek::Object("other"));
    EXPECT_EQ(game->InsertObject(other.Get()), VEK_GROUP_NONE) << "no group takes a plain object";
}

TEST_F(GameTest, TheActionKeyTableAndItsKeys) {
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    // The index is the action and the value a key code. 255 marks an action without a key, here
    // action 28.
    const u8 defaults[kKryActionCount] = {0x01, 0xB1, 0x02, 0xB2, 'W', 'A', 'S',  'D', 0x10, 0x12,
                                          0x14, '1',  '2',  '3',  '4', '5', '6',  '7', '8',  '9',
                                          '0',  'U',  'I',  'X',  'C', ' ', 0x1B, 'Q', 255,  0x09};
    for (u32 i = 0; i < kKryActionCount; ++i) EXPECT_EQ(game->m_KeyTable[i], defaults[i]) << i;
    // A reset covers more than the keys: mouse walking goes back on and mouse emulation off.
    game->m_KeyTable[4] = 'Z';
    game->m_MouseWalk = 0;
    game->m_MouseEmulation = 1;
    game->ResetKeyTable();
    EXPECT_EQ(game->m_KeyTable[4], 'W');
    EXPECT_EQ(game->m_MouseWalk, 1);
    EXPECT_EQ(game->m_MouseEmulation, 0);

    // Letters and digits name themselves. Other codes look for a text kry_key_ plus the code, so
    // the space bar, code 32, is "Space"; without one the generic text gets the code in place of
    // \1, so action 8 with 0x10 becomes "Key 16".
    AddStrings("kry_key_32 = \"Space\"\nkry_generic_key = \"Key \\1\"\n");
    struct Case {
        u32 m_Action;
        const char* m_Name;
    } cases[] = {{5, "A"}, {15, "5"}, {25, "Space"}, {8, "Key 16"}, {28, "Key 255"}};
    for (const Case& c : cases) EXPECT_EQ(game->GetActionKeyName(c.m_Action), c.m_Name) << c.m_Action;

    // Held, pressed and released through the table; nothing while input is
    // blocked or for an unbound action.
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Pressed and released are true only in the frame of the change, while held lasts as long as
    // the key is down. No frame ends between these checks, so the press is still new.
    input.PressKey('W');
    EXPECT_TRUE(game->IsActionHeld(4));
    EXPECT_TRUE(game->IsActionPressed(4));
    EXPECT_FALSE(game->IsActionReleased(4));
    EXPECT_FALSE(game->IsActionHeld(28));
    // Blocking hides the key without releasing it: W is still down, yet the action reads as not
    // held.
    input.m_InputBlocked = 1;
    EXPECT_FALSE(game->IsActionHeld(4));
    input.m_InputBlocked = 0;
    input.ReleaseKey('W');
    EXPECT_TRUE(game->IsActionReleased(4));
    VekTest::EndFrame();
}

TEST_F(GameTest, TheHoldPositionLatchAndTheHighlightFlipOnTheirKeys) {
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // One full key stroke. Update has to run between the press and the end of the frame, since the
    // game flips its switches on the new press; ending the frame lets the next stroke count as new
    // again.
    auto press = [&](u8 key) {
        input.PressKey(key);
        game->Update(0.01f);
        input.ReleaseKey(key);
        VekTest::EndFrame();
    };
    // Q belongs to action 27, the neighbour of the unbound 28, so the latch must stay as it is.
    press('Q');
    EXPECT_FALSE(game->m_HoldPositionLatch) << "action 28 is unbound";
    EXPECT_FALSE(game->IsHoldPositionActive());
    // The table is read at every update, so a new key works at once. Each stroke flips the latch,
    // on with the first and off with the second.
    game->m_KeyTable[28] = 'H';
    press('H');
    EXPECT_TRUE(game->m_HoldPositionLatch);
    EXPECT_TRUE(game->IsHoldPositionActive());
    press('H');
    EXPECT_FALSE(game->m_HoldPositionLatch);
    // Holding action 8 is the other way to hold position. The latch is off at this point, so the
    // result comes from the key alone and ends with it.
    input.PressKey(0x10);
    EXPECT_TRUE(game->IsHoldPositionActive()) << "action 8 held";
    input.ReleaseKey(0x10);
    VekTest::EndFrame();
    // 0x14 is the key of action 10 in the default table.
    press(0x14);
    EXPECT_TRUE(game->m_HighlightToggle);
    game->m_VoiceCooldown = 1.0f;
    // The cooldown falls by the time step that Update is given.
    game->Update(0.25f);
    EXPECT_FLOAT_EQ(game->m_VoiceCooldown, 0.75f);
}

TEST_F(GameTest, TheSeenTutorialsAndThePadControlMode) {
    Vek::RefPtr<KryvaneGame> game = MakeGame();
    game->SetTutorialSeen(0, true);
    game->SetTutorialSeen(229, true);
    // Valid numbers are 0 to 229. Number 230 is ignored, and the count of two ones below proves
    // that it did not land on another bit.
    game->SetTutorialSeen(230, true);
    // One character for each tutorial, so tutorial 229 is the first character and tutorial 0 the
    // last.
    const VekString text = game->GetSeenTutorialsText();
    ASSERT_EQ(text.size(), 230u);
    EXPECT_EQ(text.front(), '1') << "highest bit first";
    EXPECT_EQ(text.back(), '1');
    EXPECT_EQ(std::count(text.begin(), text.end(), '1'), 2);
    game->SetTutorialSeen(0, false);
    EXPECT_EQ(game->GetSeenTutorialsText().back(), '0');

    Vek::InputState& input = Vek::Root::Get()->GetInput();
    EXPECT_EQ(game->GetPadControlMode(), 0);
    // Pad input alone changes the mode, even when no pad is counted.
    input.m_PadInput = 1;
    EXPECT_EQ(game->GetPadControlMode(), 2) << "no pad counted";
    input.m_PadInput = 0;
    // Two places change together: the game's own mouse emulation and the navigation flag in the
    // shared input state.
    game->SetPadNavigation(true);
    EXPECT_EQ(game->m_MouseEmulation, 1);
    EXPECT_EQ(input.m_PadNavigation, 1);
}

TEST(GameAchievements, TheCollectorCountsTheOthersLevels) {
    // Four achievements (none of them the collector), levels 1 and 2 defined
    // for all, level 3 for the first three.
    auto defined = [](u32 n, u32 level) { return level <= 2 || n <= 3; };
    struct Case {
        std::vector<u32> m_Levels;
        u32 m_Level;
        s32 m_Progress;
    } cases[] = {
        {{0, 0, 0, 0}, 0, 0}, {{1, 1, 0, 1}, 0, 3}, {{1, 1, 1, 1}, 1, 0},
        {{2, 2, 2, 1}, 1, 3}, {{3, 2, 2, 2}, 2, 1}, {{3, 3, 3, 0}, 3, 3},
    };
    // The level is the highest one that every achievement defining it has reached, and progress
    // counts those that have reached the next. {2, 2, 2, 1} stays at level 1 with three at level
    // 2. In {3, 3, 3, 0} the fourth has no level 3 and so does not hold the last level back.
    for (const Case& c : cases) {
        const KryvaneGame::AchievementStep step = KryvaneGame::ComputeCollectorAchievement(c.m_Levels, defined);
        EXPECT_EQ(step.m_Level, c.m_Level) << c.m_Levels[0] << c.m_Levels[1] << c.m_Levels[2] << c.m_Levels[3];
        EXPECT_EQ(step.m_Progress, c.m_Progress);
    }
}

TEST(GameAchievements, TheCollectorsLastLevelWaitsOnlyForDefinedAchievements) {
    // 48 records, the last the collector's; texts for 1..3 and a last level for 10.
    auto defined = [](u32 n, u32 level) { return n <= 3 || (n == 10 && level == 3); };
    // Achievement numbers start at 1 and the vector at 0, so number 10 is levels[9]. Achievements
    // without a defined text, which are most of the 48, must not block a level although they stand
    // at 0.
    std::vector<u32> levels(48, 0);
    levels[0] = levels[1] = levels[2] = 3;
    KryvaneGame::AchievementStep step = KryvaneGame::ComputeCollectorAchievement(levels, defined);
    EXPECT_EQ(step.m_Level, 2u) << "10 is still to do";
    EXPECT_EQ(step.m_Progress, 3);
    // Number 10 was the only one still short of a last level, so this one change completes the
    // collector.
    levels[9] = 3;
    step = KryvaneGame::ComputeCollectorAchievement(levels, defined);
    EXPECT_EQ(step.m_Level, 3u);
    EXPECT_EQ(step.m_Progress, 4) << "the achievements with a last level";
}

TEST(GameAchievements, TheGameRankIsTheLowestFamilysBest) {
    // Packed state c: family c mod 16 (0..2), rank c / 16 - 2, from c >= 32.
    EXPECT_EQ(KryvaneGame::ComputeGameRankAchievement({}).m_Level, 0u);
    // 0x30 is family 0 with rank 1, 0x41 family 1 with rank 2, and 0x52 and 0x62 are family 2 with
    // ranks 3 and 4, of which 4 counts. 0x23 would be family 3, which is outside the three. The
    // lowest best rank is 1, and the progress of 2 matches families 1 and 2, which are past it.
    const KryvaneGame::AchievementStep step = KryvaneGame::ComputeGameRankAchievement({0x30, 0x41, 0x52, 0x62, 0x23});
    EXPECT_EQ(step.m_Level, 1u) << "families 0, 1, 2 best ranks 1, 2, 4";
    EXPECT_EQ(step.m_Progress, 2);
    // The number is made of the digits at the start of the name; a name that starts with a letter
    // gives 0.
    EXPECT_EQ(KryvaneGame::GameNumberOfName("12_maze"), 12);
    EXPECT_EQ(KryvaneGame::GameNumberOfName("7"), 7);
    EXPECT_EQ(KryvaneGame::GameNumberOfName("maze"), 0);
}

}  // namespace

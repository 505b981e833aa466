// The character slots and the game's save: slot rules, loading and creating
// characters, and a save that replaces the last one whole or not at all.

#include "engine/core/files/replacing_file.h"
#include "game/app/character/kry_character_name.h"
#include "game/app/levels/kry_flexi_level.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_save_manager.h"
#include "tests/game/app/character_fixture.h"
#include "tests/support/forked_child.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include <unistd.h>

namespace {

using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;
namespace fs = std::filesystem;

using SaveGameTest = KryTest::CharacterTest;

TEST_F(SaveGameTest, SlotsAreOneToNine) {
    for (u8 slot = 1; slot <= 9; ++slot) AddCharacter(slot);
    EXPECT_EQ(m_Game->FindFreeCharacterSlot(), 0) << "never 10";
    WriteBytes(SlotFile(10, "char.vek"), "kept");
    LogCapture log;
    Vek::RefPtr<KryCharacter> tenth(new KryCharacter("tenth", 0));
    EXPECT_EQ(m_Game->InsertObject(tenth.Get()), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Can not insert character - no empty slots"));
    EXPECT_EQ(ReadBytes(SlotFile(10, "char.vek")), "kept");
    EXPECT_EQ(m_Game->LoadCreateCharacters(0), nullptr);
    EXPECT_EQ(m_Game->LoadCreateCharacters(10), nullptr);

    // A new character takes the first free slot, whose files in the game's
    // folder go.
    m_Game->RemoveObject(m_Game->FindCharacterBySlot(5));
    WriteBytes(SlotFile(5, "char.vek"), "an old hero");
    WriteBytes(SlotFile(5, "dung/0_maze_0.dung"), "an old level");
    Vek::RefPtr<KryCharacter> fresh(new KryCharacter("fresh", 1));
    EXPECT_EQ(m_Game->InsertObject(fresh.Get()), VekGroup(kKryGroupCharacters));
    EXPECT_EQ(fresh->m_SlotNumber, 5);
    EXPECT_FALSE(fs::exists(SlotFile(5, "char.vek")));
    EXPECT_FALSE(fs::exists(SlotFile(5, "dung")));
}

TEST_F(SaveGameTest, CharactersAreLoadedOrMadeFresh) {
    // Missing: a fresh character of the slot's class.
    Vek::RefPtr<KryCharacter> mage(m_Game->LoadCreateCharacters(6));
    mage->Release();
    EXPECT_EQ(mage->m_Class, 2);
    EXPECT_EQ(mage->m_SlotNumber, 6);
    EXPECT_EQ(mage->GetName(), "mage");
    EXPECT_EQ(mage->GetGames().size(), 1u);

    // Unnamed: made again, the slot cleared.
    KryCharacter* unnamed = AddCharacter(2);
    ASSERT_TRUE(unnamed->Save());
    {
        LogCapture log;
        Vek::RefPtr<KryCharacter> again(m_Game->LoadCreateCharacters(2));
        again->Release();
        EXPECT_TRUE(log.Contains("character unnamed - recreating"));
        EXPECT_FALSE(fs::exists(SlotFile(2, "char.vek")));
    }

    // Another class or a damaged file: refused, kept aside, a fresh character.
    KryCharacter* named = Named(3, "Ilse");
    ASSERT_TRUE(named->Save());
    const std::string good = ReadBytes(SlotFile(3, "char.vek"));
    std::string other = good;
    other.replace(other.find("KryCharacter"), 12, "KryFlexiGame");
    for (const std::string& bytes : {other, good.substr(0, good.size() / 2)}) {
        WriteBytes(SlotFile(3, "char.vek"), bytes);
        LogCapture log;
        Vek::RefPtr<KryCharacter> loaded(m_Game->LoadCreateCharacters(3));
        loaded->Release();
        EXPECT_EQ(loaded->GetName(), "mage");
        EXPECT_TRUE(log.Contains("could not be used; it is kept as char.vek_failed"));
        EXPECT_EQ(ReadBytes(SlotFile(3, "char.vek_failed")), bytes);
        EXPECT_TRUE(fs::exists(SlotFile(3, "cards.dat_failed")));
        fs::remove(SlotFile(3, "char.vek_failed"));
    }

    // Reloading a character of its class from a damaged file leaves it fresh, not half read.
    WriteBytes(SlotFile(3, "char.vek"), good.substr(0, good.size() - 5));
    named->SetExp(4500);
    m_Game->ReloadCharacterFromSlot(3, named);
    EXPECT_EQ(named->m_Level, 1);
    EXPECT_EQ(named->m_SlotNumber, 3);
    EXPECT_TRUE(fs::exists(SlotFile(3, "char.vek_failed")));
    WriteBytes(SlotFile(3, "char.vek"), good);
    m_Game->ReloadCharacterFromSlot(3, named);
    EXPECT_EQ(named->GetName(), "Ilse");
}

TEST_F(SaveGameTest, SelectingAndClearingSlots) {
    KryCharacter* warrior = Named(1, "Brann");
    warrior->SetExp(600);
    m_Game->SetCurrentCharacter(warrior);
    LogCapture log;
    m_Game->SelectSlot(1);
    EXPECT_TRUE(log.Contains("Character from that slot already loaded"));
    m_Game->SelectSlot(4);
    EXPECT_EQ(warrior->m_SlotNumber, 4);
    EXPECT_EQ(m_Game->m_CurrentSlot[0], 4);
    EXPECT_EQ(warrior->GetName(), "Brann") << "a fresh character keeps the object";
    EXPECT_EQ(warrior->m_Level, 1);
    EXPECT_EQ(m_Game->m_SlotSummary[0][0].m_Name, "Brann") << "what slot 1 holds";
    EXPECT_EQ(m_Game->m_SlotSummary[0][0].m_Level, 4u);
    EXPECT_TRUE(fs::exists(SlotFile(1, "char.vek")));
    m_Game->SelectSlot(1);
    EXPECT_EQ(warrior->m_Level, 4) << "back from its file";

    // Clearing slot 4 while slot 1 plays removes slot 4's files and its entry.
    WriteBytes(SlotFile(4, "char.vek"), "x");
    m_Game->m_SlotSummary[0][1].m_Name = "Old";
    m_Game->ClearCharacterSlot(4);
    EXPECT_FALSE(fs::exists(SlotFile(4, "char.vek")));
    EXPECT_EQ(m_Game->m_SlotSummary[0][1].m_Name, "");
    EXPECT_EQ(m_Game->m_SlotSummary[0][1].m_Difficulty, 1u);
    EXPECT_EQ(warrior->m_Level, 4);

    // The only character goes: a new warrior of slot 1 plays.
    m_Game->RemoveObject(warrior);
    ASSERT_TRUE(m_Game->m_CurrentCharacter);
    EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 1);
    EXPECT_EQ(m_Game->m_CurrentCharacter->GetName(), "warrior");
}

// The hero saved as the slots switch is saved with the whole game: a save
// that fails asks as every failed save does, and the hero stays until a save
// goes through.
TEST_F(SaveGameTest, ASwitchOfSlotsWhoseSaveFailsAsksAndKeepsTheHero) {
    KryCharacter* warrior = Named(1, "Brann");
    m_Game->SetCurrentCharacter(warrior);
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    warrior->SetExp(600);
    const fs::path slot = SlotFile(1, "").parent_path();
    fs::remove_all(slot);
    WriteBytes(slot, "a file in the slot folder's place");
    m_Game->SelectSlot(4);
    EXPECT_TRUE(m_Game->IsSavePromptOpen()) << "the player is asked";
    EXPECT_EQ(warrior->m_SlotNumber, 1);
    EXPECT_EQ(m_Game->m_CurrentSlot[0], 1);
    EXPECT_EQ(warrior->m_Level, 4) << "not reloaded from another slot";
    fs::remove(slot);
    m_Game->AnswerSavePrompt(kLumMessageBoxOk);
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    m_Game->SelectSlot(4);
    EXPECT_EQ(warrior->m_SlotNumber, 4);
    m_Game->SelectSlot(1);
    EXPECT_EQ(warrior->m_Level, 4) << "saved before the switch";
}

TEST_F(SaveGameTest, TheTableTaskLoadsTheCharactersOfTheSavedSlots) {
    // The game's own cards table: every card of it is made.
    SetTable(KryGameData::kCards, ReadBytes(fs::path(VEK_CONTENT_DIR) / "kry_demo" / "data" / "kryvane_cards.csv"));
    {
        LogCapture log;
        Named(1, "Brann");
        Named(2, "Ilse")->SetExp(600);
        Named(3, "Oda");
        Named(6, "Vela")->SetExp(1000);
        m_Game->m_CurrentSlot[2] = 6;
        m_Game->SetCurrentCharacter(m_Game->FindCharacterBySlot(2));
        m_Game->RemoveObject(m_Game->FindCharacterBySlot(3));
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        EXPECT_FALSE(log.Contains("Failed to create card"));
        EXPECT_EQ(m_Game->FindCharacterBySlot(1)->GetCardCount(), 45u) << "the cards of the warrior's class";
    }
    // A new game root: the steps of its table task.
    m_Game = new KryvaneGame("Kryvane Game");
    UseTables(m_Game.Get());
    LogCapture log;
    m_Game->LoadCurrentCharacters();
    EXPECT_TRUE(m_Game->SerializeGameData(true));
    EXPECT_EQ(m_Game->m_CurrentSlot[2], 6);
    ASSERT_TRUE(m_Game->FindCharacterByClass(2));
    EXPECT_EQ(m_Game->FindCharacterByClass(2)->GetName(), "Vela") << "the mage of the saved slot";
    EXPECT_EQ(m_Game->FindCharacterByClass(2)->m_Level, 5);
    ASSERT_TRUE(m_Game->m_CurrentCharacter);
    EXPECT_EQ(m_Game->m_CurrentCharacter->GetName(), "Ilse");
    EXPECT_EQ(m_Game->m_CurrentCharacter->m_Level, 4);
    EXPECT_EQ(m_Game->FindCharacterBySlot(1)->GetName(), "Brann");
    EXPECT_FALSE(log.Contains("could not be used"));
}

TEST_F(SaveGameTest, AFreshProfilePlaysTheWarriorOfSlotOne) {
    // Each character made on the way becomes current as it is reset; without
    // "kryvane.save" (or with a damaged one) slot 1's warrior plays.
    for (const char* bytes : {"", "\x12"}) {
        m_Game = new KryvaneGame("Kryvane Game");
        UseTables(m_Game.Get());
        // The game root that went has saved its data.
        fs::remove(SlotFile(0, "kryvane.save"));
        if (*bytes) WriteBytes(SlotFile(0, "kryvane.save"), bytes);
        m_Game->LoadCurrentCharacters();
        EXPECT_FALSE(m_Game->SerializeGameData(true));
        ASSERT_TRUE(m_Game->m_CurrentCharacter);
        EXPECT_EQ(m_Game->m_CurrentCharacter->m_SlotNumber, 1) << (*bytes ? "damaged" : "missing");
        EXPECT_EQ(m_Game->m_CurrentCharacter->m_Class, 0);
    }
}

TEST_F(SaveGameTest, ClearingASlotChecksItFirstAndResetsTheHeroThatHoldsIt) {
    m_Game->LoadCurrentCharacters();
    KryCharacter* rogue = m_Game->FindCharacterBySlot(2);
    ASSERT_TRUE(rogue);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(rogue, "Vessa", 2));
    rogue->SetExp(600);
    m_Game->SetCurrentCharacter(m_Game->FindCharacterBySlot(1));
    ASSERT_TRUE(fs::exists(SlotFile(2, "char.vek")));

    // Out of range: nothing is touched, whatever the current hero holds.
    m_Game->FindCharacterBySlot(1)->m_SlotNumber = 0;
    LogCapture log;
    for (u8 wrong : {0, 10, 255}) m_Game->ClearCharacterSlot(wrong);
    EXPECT_TRUE(log.Contains("ClearCharacterSlot:: Slot out of range: 0"));
    EXPECT_TRUE(log.Contains("ClearCharacterSlot:: Slot out of range: 10"));
    m_Game->m_CurrentCharacter->m_SlotNumber = 1;
    EXPECT_TRUE(fs::exists(SlotFile(2, "char.vek")));
    EXPECT_EQ(rogue->GetName(), "Vessa");

    // The rogue's slot while the warrior plays: its files, the loaded rogue
    // and the rogue's summary cell (not the warrior's) go.
    m_Game->m_SlotSummary[0][0].m_Name = "Brann";
    m_Game->ClearCharacterSlot(2);
    EXPECT_FALSE(fs::exists(SlotFile(2, "char.vek")));
    EXPECT_FALSE(rogue->IsNamed());
    EXPECT_EQ(rogue->GetName(), "rogue");
    EXPECT_EQ(rogue->m_Level, 1);
    EXPECT_EQ(rogue->m_SlotNumber, 2);
    EXPECT_EQ(m_Game->m_SlotSummary[1][0].m_Name, "");
    EXPECT_EQ(m_Game->m_SlotSummary[0][0].m_Name, "Brann");
}

TEST_F(SaveGameTest, ANewHeroIsNamedOnlyWithANameTheFontsDraw) {
    m_Game->LoadCurrentCharacters();
    KryCharacter* mage = m_Game->FindCharacterBySlot(3);
    ASSERT_TRUE(mage);
    const char* refused[] = {"", " Ann", "Ann ", "An\n", "..\\..\\x", "a\tb", "\x01x", "Twenty-one characters",
                             "\xC3", "\xC0\x80", "\xE2\x98\x83"};
    for (const char* name : refused) {
        EXPECT_FALSE(m_Game->CreateNamedCharacter(mage, name, 1)) << name;
        EXPECT_FALSE(mage->IsNamed());
    }
    EXPECT_FALSE(m_Game->CreateNamedCharacter(mage, "Ann", 3)) << "no such difficulty";
    for (const char* name : {"A", "Ærwen Þórsdóttir", "Σοφία", "Людмила", "Twenty characters ok", "../x"})
        EXPECT_TRUE(KryIsValidCharacterName(name)) << name;

    ASSERT_TRUE(m_Game->CreateNamedCharacter(mage, "Ærwen", 0));
    EXPECT_TRUE(mage->IsNamed());
    EXPECT_EQ(mage->GetName(), "Ærwen");
    EXPECT_EQ(mage->m_Difficulty, 0);
    EXPECT_EQ(mage->m_ModeFlag, 0) << "casual";
    EXPECT_EQ(m_Game->m_SlotSummary[2][0].m_Name, "Ærwen");
    EXPECT_EQ(m_Game->m_SlotSummary[2][0].m_ModeFlag, 0);
    EXPECT_GE(mage->m_CreationDate.m_Year, 2024);
    // Saved in the slot's file, whose path the name has no part in.
    EXPECT_TRUE(fs::exists(SlotFile(3, "char.vek")));
    Vek::RefPtr<KryCharacter> back(m_Game->LoadCreateCharacters(3));
    back->Release();
    EXPECT_EQ(back->GetName(), "Ærwen");

    KryCharacter* rogue = m_Game->FindCharacterBySlot(2);
    ASSERT_TRUE(m_Game->CreateNamedCharacter(rogue, "Kestrel", 2));
    EXPECT_EQ(rogue->m_ModeFlag, 1) << "insane";
    EXPECT_EQ(m_Game->m_SlotSummary[1][0].m_ModeFlag, 1);
}

TEST_F(SaveGameTest, ASaveThatFailsKeepsTheLastOneWhole) {
    Named(1, "Brann")->m_Gold = 10;
    Named(2, "Ilse")->m_Gold = 20;
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    const std::string first = ReadBytes(SlotFile(1, "char.vek")), data = ReadBytes(SlotFile(0, "kryvane.save"));
    EXPECT_TRUE(fs::exists(Area() / "alice.profile"));

    // Slot 2 cannot be written: nothing of this save takes the place of the last.
    m_Game->FindCharacterBySlot(1)->m_Gold = 11;
    m_Game->m_ProgressFlags = 3;
    fs::remove_all(SlotFile(2, ""));
    WriteBytes(SlotFile(2, "").parent_path(), "a file in the slot folder's place");
    {
        LogCapture log;
        EXPECT_FALSE(m_Game->SaveGame(true, false));
        EXPECT_TRUE(log.Contains("character Ilse (slot 2) was not saved"));
        EXPECT_TRUE(log.Contains("the last complete save stays"));
        EXPECT_FALSE(log.Contains("Game data saved"));
    }
    EXPECT_EQ(ReadBytes(SlotFile(1, "char.vek")), first);
    EXPECT_EQ(ReadBytes(SlotFile(0, "kryvane.save")), data);
    EXPECT_EQ(Temporaries(), std::vector<std::string>{});

    // With the save system off nothing is written unless the save overrides it.
    fs::remove(SlotFile(2, "").parent_path());
    LumSetSaveSystemEnabled(false);
    {
        LogCapture log;
        EXPECT_TRUE(m_Game->SaveGame(false, false));
        EXPECT_TRUE(log.Contains("Game data NOT saved (save system disabled)"));
    }
    EXPECT_EQ(ReadBytes(SlotFile(1, "char.vek")), first);
    EXPECT_TRUE(m_Game->SaveGame(true, true));
    LumSetSaveSystemEnabled(true);
    EXPECT_NE(ReadBytes(SlotFile(1, "char.vek")), first);
    EXPECT_TRUE(fs::exists(Area() / "alice.files.backup" / "game_kry_v2" / "slot_1" / "char.vek"))
        << "the profile was backed up first";
}

// A failed save says what failed: what the disk refused, with the file's
// name, or, where the disk refused nothing, the part of the save the game
// could not write.
TEST_F(SaveGameTest, AFailedSaveSaysWhatFailed) {
    AddStrings(
        "kry_save_fault_in_the_way = \"in the way (\\1)\"\n"
        "kry_save_fault_game = \"the game's own (\\1)\"\n");
    Named(1, "Brann");
    Named(2, "Ilse");
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    KrySaveHooks& hooks = KryGetSaveHooks();
    const KrySaveHooks kept = hooks;
    const struct {
        const char* m_Name;
        bool m_SlotInTheWay;
        bool m_LevelFails;
        const char* m_Told;
    } cases[] = {{"a file in a slot folder's place", true, false, "in the way (slot_2)"},
                 {"a level the game cannot write", false, true, "the game's own (dung)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Name);
        if (c.m_SlotInTheWay) {
            fs::remove_all(SlotFile(2, ""));
            WriteBytes(SlotFile(2, "").parent_path(), "a file in the slot folder's place");
        }
        if (c.m_LevelFails) {
            hooks.m_HasCurrentLevel = [] { return true; };
            hooks.m_SaveCurrentLevel = [] { return false; };
        }
        EXPECT_FALSE(m_Game->SaveGame(true, false));
        EXPECT_FALSE(m_Game->m_LastSaveKept);
        EXPECT_EQ(m_Game->m_LastSaveFault, c.m_Told);
        hooks = kept;
        if (c.m_SlotInTheWay) fs::remove(SlotFile(2, "").parent_path());
        ASSERT_TRUE(m_Game->SaveGame(true, false));
        EXPECT_TRUE(m_Game->m_LastSaveFault.empty());
    }
}

TEST_F(SaveGameTest, LevelFilesKeepToTheSlotFolder) {
    VekString name;
    EXPECT_TRUE(KryLevelSaveFileName("0_maze", "3", name));
    EXPECT_EQ(name, "dung\\0_maze_3.dung");
    LogCapture log;
    for (const char* level : {"..\\..\\evil", "a/b", "", "x y", "\xC3\xA9"})
        EXPECT_FALSE(KryLevelSaveFileName("0_maze", level, name)) << level;
    EXPECT_FALSE(KryLevelSaveFileName("..", "1", name));
    EXPECT_EQ(log.Count("KryLevelSaveFileName -> refused"), 6);

    WriteBytes(SlotFile(1, "dung/0_maze_3.dung"), "broken");
    EXPECT_TRUE(KryKeepFailedLevelFile(1, "dung\\0_maze_3.dung"));
    EXPECT_EQ(ReadBytes(SlotFile(1, "dung/0_maze_3.dung_failed")), "broken");
    EXPECT_FALSE(KryKeepFailedLevelFile(1, "dung\\..\\..\\..\\alice.profile"));
    EXPECT_FALSE(KryKeepFailedLevelFile(1, "char.vek"));
    EXPECT_TRUE(log.Contains("KryKeepFailedLevelFile -> refused the file name"));
}

// --- saves cut off by the end of the process ----------------------------------------------------

// Each round writes its number into every file of the save: the gold of the
// characters, the blocked-slot mask of their cards and the progress bytes of
// the game data.
void MarkRound(KryvaneGame* game, u32 round) {
    for (u8 slot = 1; slot <= 3; ++slot) {
        KryCharacter* c = game->FindCharacterBySlot(slot);
        c->m_Gold = round;
        c->m_BlockedSlots = u16(round);
    }
    game->m_ProgressFlags = u8(round);
    game->m_LastSeenScopeSize = u8(round >> 8);
}

VekTest::ForkedChild StartSaving(KryvaneGame* game, u32 firstRound) {
    return VekTest::ForkedChild::Start([game, firstRound](const VekTest::ForkedChild::Report& report) {
        for (u32 round = firstRound;; ++round) {
            MarkRound(game, round);
            report(game->SaveGame(true, false) ? 1 : 0);
        }
    });
}

// The kills end processes, not the machine: a save area in memory, where
// syncing costs nothing, keeps the hundred rounds quick.
using SaveKillTest = KryTest::InMemoryCharacterTest;

TEST_F(SaveKillTest, KilledWhileSavingTheSlotsHoldTheOldOrTheNewSave) {
    Named(1, "Brann");
    Named(2, "Ilse");
    Named(3, "Oda");
    MarkRound(m_Game.Get(), 1);
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 3; ++n) ASSERT_TRUE(m_Game->SaveGame(true, false));
    const auto perSave =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start) / 3;
    RecordProperty("save_microseconds", int(perSave.count()));

    std::minstd_rand moments(42);
    u32 last = 1;
    int finished = 0, finishedSets = 0, cutSets = 0;
    for (int kill = 0; kill < 100; ++kill) {
        SCOPED_TRACE(kill);
        const u32 first = u32(kill + 1) * 600;
        VekTest::ForkedChild saver = StartSaving(m_Game.Get(), first);
        char saved = 0;
        ASSERT_TRUE(saver.WaitForReport(&saved));
        EXPECT_EQ(saved, 1) << "the child's save succeeded";
        // A moment somewhere in the next save or two.
        ::usleep(useconds_t(moments() % u32(std::max<s64>(1, perSave.count() * 2))));
        saver.Kill();

        // The next start: the save area, then the slots are set up.
        {
            LogCapture log;
            m_Saves->LoadEverything(false);
            ASSERT_TRUE(LumSaveManager::Get()->Reset(""));
            finishedSets += log.Contains("finishing the last save of game kry_v2");
            cutSets += log.Contains("the last save of game kry_v2, slot");
        }
        EXPECT_EQ(Temporaries(), std::vector<std::string>{});
        const std::string data = ReadBytes(SlotFile(0, "kryvane.save"));
        ASSERT_GE(data.size(), 4u);
        const u32 round = u8(data[2]) | u32(u8(data[3])) << 8;
        EXPECT_GE(round, first & 0xFFFF) << "at least the round the child reported";
        for (u8 slot = 1; slot <= 3; ++slot) {
            Vek::RefPtr<KryCharacter> c(m_Game->LoadCreateCharacters(slot));
            c->Release();
            ASSERT_TRUE(c->IsNamed()) << int(slot);
            EXPECT_EQ(c->m_Gold & 0xFFFF, round) << "char.vek of slot " << int(slot);
            EXPECT_EQ(c->m_BlockedSlots, u16(round)) << "cards.dat of slot " << int(slot);
        }
        finished += round > (first & 0xFFFF);
        last = round;
    }
    RecordProperty("kills_after_a_later_round", finished);
    // Kills between the game's mark and the last rename, and before the mark.
    RecordProperty("sets_finished_at_start", finishedSets);
    RecordProperty("sets_removed_at_start", cutSets);
    EXPECT_GT(cutSets, 0) << "some kills fell inside a save";
    EXPECT_GT(last, 1u);
}

}  // namespace

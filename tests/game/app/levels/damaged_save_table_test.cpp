// A played hero's save with one file damaged as a player's machine may leave
// it (cut to half, 16 bytes flipped, zeroed, a folder in its place,
// unreadable), each of char.vek, cards.dat, kryvane.save and the current
// level's file in turn, and the game started again as the program starts
// it: the characters, the game data, the loader's word to the player, the
// current level. The player is told in a box that names the file, the
// damaged file is kept aside as it was, the save's other files stay as they
// were, and the next save leaves a save that the start after reads whole.

#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/dungeon/kry_dungeon.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "program/game_libraries.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/game/app/levels/run_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using KryTest::ReadBytes;
using KryTest::WriteBytes;
using VekTest::LogCapture;

enum class Damage { kHalf, kFlipped, kZeros, kFolder, kUnreadable };

class DamagedSaveTable : public KryTest::RunTest {
protected:
    DamagedSaveTable() {
        delete Vek::TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        KryFlexiLevel::s_DungeonClassName = "KryDungeon";
        KryInstallGameLibraries();
        AddStrings("kry_msg_save_problem = \"Some saved files could not be read (\\1).\"\n");
    }
    ~DamagedSaveTable() override {
        End();
        m_App->Release();
    }

    void Frame() {
        Vek::RefPtr<LumApp> hold(m_App);
        m_App->m_ActiveLayers.Update(0.25f);
        VekTest::EndFrame();
    }
    // The level leaves the application (saving as it goes), the boxes close
    // and the game root ends.
    void End() {
        if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) m_App->RemoveObject(d, VEK_GROUP_MULTIPLE);
        for (LumMessageBox2* box : Boxes()) m_App->RemoveObject(box, VEK_GROUP_MULTIPLE);
        m_Game = nullptr;
    }
    // A start as the program's: the characters of the classes' slots, the
    // game data, the loader's word on files not read, the current level.
    void Start() {
        Load();
        Enter();
    }
    void Load() {
        m_Game = new KryvaneGame("Kryvane Game");
        UseRunData(m_Game.Get());
        m_Game->LoadCurrentCharacters();
        m_Game->SerializeGameData(true);
        m_Game->TellSaveProblems();
    }
    // The level entry saves the game as it goes.
    void Enter() {
        ASSERT_TRUE(m_Game->EnterCurrentLevel());
        Frame();
    }
    std::vector<LumMessageBox2*> Boxes() const {
        std::vector<Vek::Object*> all;
        m_App->EnumObjects(VEK_GROUP_MULTIPLE, all);
        std::vector<LumMessageBox2*> boxes;
        for (Vek::Object* o : all)
            if (auto* box = Vek::VekCast<LumMessageBox2>(o)) boxes.push_back(box);
        return boxes;
    }
    fs::path Game() const { return Files() / "game_kry_v2"; }
    // Every file of the game's save, by its path below the game's folder.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(Game()))
            if (e.is_regular_file()) files[fs::relative(e.path(), Game()).string()] = ReadBytes(e.path());
        return files;
    }
    static std::string Damaged(const std::string& bytes, Damage damage, u32 seed) {
        if (damage == Damage::kHalf) return bytes.substr(0, bytes.size() / 2);
        if (damage == Damage::kZeros) return std::string(bytes.size(), '\0');
        std::string flipped = bytes;
        std::minstd_rand random(seed);
        for (int n = 0; n < 16; ++n) flipped[random() % flipped.size()] ^= char(1 + random() % 255);
        return flipped;
    }

    LumApp* m_App = nullptr;
};

TEST_F(DamagedSaveTable, EachDamagedFileIsToldKeptAsideAndLosesNothingElse) {
    // The first game: the hero named, in its level, leaves with a save.
    KryCharacter* hero = AddCharacter(1, "Brann");
    hero->m_StateFlags[1] = true;
    hero->SetExp(300);
    hero->m_Gold = 77;
    hero->GetOpenGame()->m_LevelsOpen = s8(hero->GetOpenGame()->GetLevelCount());
    m_Game->SetCurrentCharacter(hero);
    ASSERT_TRUE(m_Game->EnterCurrentLevel());
    Frame();
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    End();
    const std::map<std::string, std::string> saved = Snapshot();
    std::string level;
    for (const auto& [name, bytes] : saved)
        if (name.rfind("slot_1/dung/", 0) == 0) level = name;
    ASSERT_FALSE(level.empty()) << "the level was saved";
    // The start before any damage reads it all.
    {
        LogCapture log;
        Start();
        EXPECT_FALSE(log.Contains("the player is told"));
        End();
    }

    // A refused hero takes its cards and levels aside with it.
    const struct {
        std::string m_File;
        std::vector<std::string> m_GoesAlong;
    } files[] = {{"slot_1/char.vek", {"slot_1/cards.dat", level}},
                 {"slot_1/cards.dat", {}},
                 {"slot_0/kryvane.save", {}},
                 {level, {}}};
    const struct {
        Damage m_Damage;
        const char* m_Name;
    } damages[] = {{Damage::kHalf, "cut to half"},
                   {Damage::kFlipped, "16 bytes flipped"},
                   {Damage::kZeros, "zeroed"},
                   {Damage::kFolder, "a folder"},
                   {Damage::kUnreadable, "unreadable"}};
    u32 seed = 1;
    for (const auto& f : files)
        for (const auto& d : damages) {
            ++seed;
            // Root reads any file.
            if (d.m_Damage == Damage::kUnreadable && ::geteuid() == 0) continue;
            SCOPED_TRACE(f.m_File + ", " + d.m_Name);
            fs::remove_all(Game());
            for (const auto& [name, bytes] : saved) WriteBytes(Game() / name, bytes);
            const fs::path file = Game() / f.m_File;
            const std::string name = file.filename().string();
            std::string damaged = saved.at(f.m_File);
            if (d.m_Damage == Damage::kFolder) {
                fs::remove(file);
                fs::create_directories(file / "inside");
            } else if (d.m_Damage == Damage::kUnreadable) {
                fs::permissions(file, fs::perms::none);
            } else {
                damaged = Damaged(damaged, d.m_Damage, seed);
                WriteBytes(file, damaged);
            }

            LogCapture log;
            Load();
            // The rest of the save as it was when read.
            for (const auto& [other, bytes] : saved) {
                if (other == f.m_File ||
                    std::find(f.m_GoesAlong.begin(), f.m_GoesAlong.end(), other) != f.m_GoesAlong.end())
                    continue;
                EXPECT_TRUE(ReadBytes(Game() / other) == bytes) << other << " unchanged";
            }
            Enter();
            // Told, in a box that names the file.
            EXPECT_TRUE(log.Contains("the player is told of saved files not read: " + name));
            const std::vector<LumMessageBox2*> boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes.front()->GetMessage().find(name), std::string::npos) << boxes.front()->GetMessage();
            // Kept aside as it was, and what goes with it kept whole.
            const auto aside = [&](const std::string& path) {
                const fs::path p = Game() / path;
                return f.m_File == "slot_1/char.vek" && path == level
                           ? p.parent_path().parent_path() / "dung_failed" / p.filename()
                           : fs::path(p.string() + "_failed");
            };
            if (d.m_Damage == Damage::kFolder) {
                EXPECT_FALSE(fs::is_directory(file)) << "out of the save's way";
                EXPECT_TRUE(fs::is_directory(aside(f.m_File) / "inside"));
            } else {
                fs::permissions(aside(f.m_File), fs::perms::owner_read | fs::perms::owner_write);
                EXPECT_TRUE(ReadBytes(aside(f.m_File)) == damaged) << "kept as it was";
            }
            for (const std::string& along : f.m_GoesAlong)
                EXPECT_TRUE(ReadBytes(aside(along)) == saved.at(along)) << along << " kept whole";
            KryCharacter* current = m_Game->m_CurrentCharacter;
            ASSERT_TRUE(current);
            EXPECT_EQ(current->m_SlotNumber, 1);
            EXPECT_EQ(current->IsNamed(), f.m_File != "slot_1/char.vek");
            if (current->IsNamed()) {
                EXPECT_EQ(current->m_Gold, 77u);
            }
            ASSERT_TRUE(KryDungeon::Get()) << "a level plays";
            if (f.m_File != level && f.m_GoesAlong.empty()) {
                EXPECT_FALSE(log.Contains("CREATING NEW DUNGEON")) << "the saved level plays";
            }

            // The next save is whole: the start after reads it without a word.
            EXPECT_TRUE(m_Game->SaveGame(true, false));
            End();
            log.Clear();
            Start();
            EXPECT_FALSE(log.Contains("the player is told")) << "the saved files read whole";
            End();
            // And what was kept aside is there still.
            if (d.m_Damage == Damage::kFolder) {
                EXPECT_TRUE(fs::is_directory(aside(f.m_File) / "inside"));
            } else {
                EXPECT_TRUE(ReadBytes(aside(f.m_File)) == damaged);
            }
            for (const std::string& along : f.m_GoesAlong) EXPECT_TRUE(ReadBytes(aside(along)) == saved.at(along));
        }
}

// Files the game could not read and files of another hero or another
// profile are told in one box, each as what it is.
TEST_F(DamagedSaveTable, FilesOfOthersAreToldAsSuch) {
    AddStrings("kry_msg_save_others = \"Another's (\\1).\"\n");
    const struct {
        std::vector<std::pair<const char*, bool>> m_Noted;
        const char* m_Told;
    } cases[] = {{{{"cards.dat", true}}, "Another's (cards.dat)."},
                 {{{"kryvane.save", false}, {"char.vek", true}, {"0_maze_0.dung", true}},
                  "Some saved files could not be read (kryvane.save).\n\nAnother's (char.vek, 0_maze_0.dung)."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.m_Told);
        for (const auto& [file, anothers] : c.m_Noted) m_Game->NoteSaveProblem(file, anothers);
        m_Game->TellSaveProblems();
        const std::vector<LumMessageBox2*> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes.front()->GetMessage(), c.m_Told);
        m_App->RemoveObject(boxes.front(), VEK_GROUP_MULTIPLE);
        EXPECT_TRUE(m_Game->m_SaveProblems.empty() && m_Game->m_OthersSaves.empty());
    }
}

// A save that fails where play goes on (a level's entry, a level left by
// its stairs or a death) asks as leaving with a save does: the box says what
// failed, the level stands still, "Try again" plays on once a save goes
// through, and "Leave unsaved" hands back with the last complete save as it
// was.
TEST_F(DamagedSaveTable, EveryFailedSaveAsksToTryAgainOrToLeave) {
    AddStrings(
        "kry_msg_save_failed = \"Not saved: \\1\"\n"
        "kry_save_fault_in_the_way = \"something stands in the way (\\1).\"\n");
    KryCharacter* hero = AddCharacter(1, "Brann");
    hero->m_StateFlags[1] = true;
    m_Game->SetCurrentCharacter(hero);
    ASSERT_TRUE(m_Game->SaveGame(true, false));
    // The game data's folder cannot be made: a file stands in its place.
    const fs::path blocked = Game() / "slot_0";
    const std::string gameData = ReadBytes(blocked / "kryvane.save");
    auto block = [&] {
        fs::remove_all(blocked);
        WriteBytes(blocked, "in the way");
    };
    auto unblock = [&] {
        fs::remove(blocked);
        WriteBytes(blocked / "kryvane.save", gameData);
    };
    // The player's answer, as the box gives it.
    auto answer = [&](s32 choice) {
        for (LumMessageBox2* box : Boxes()) m_App->RemoveObject(box, VEK_GROUP_MULTIPLE);
        m_Game->AnswerSavePrompt(choice);
    };
    auto asked = [&] {
        const std::vector<LumMessageBox2*> boxes = Boxes();
        return m_Game->IsSavePromptOpen() && boxes.size() == 1 &&
               boxes.front()->GetMessage() == "Not saved: something stands in the way (slot_0).";
    };

    block();
    Enter();
    EXPECT_TRUE(asked()) << "at the level's entry";
    ASSERT_TRUE(KryDungeon::Get());
    EXPECT_EQ(m_Game->GetLevelSpeed(), 0.0f) << "the level stands still";
    answer(kLumMessageBoxOk);
    EXPECT_TRUE(asked()) << "still in the way: asked again";
    unblock();
    answer(kLumMessageBoxOk);
    EXPECT_FALSE(m_Game->IsSavePromptOpen());
    EXPECT_FALSE(m_Game->IsHandingBack()) << "play goes on";
    EXPECT_TRUE(fs::is_directory(Game() / "slot_1" / "dung") && !fs::is_empty(Game() / "slot_1" / "dung"))
        << "saved with the level";
    const std::map<std::string, std::string> complete = Snapshot();

    block();
    m_App->RemoveObject(KryDungeon::Get(), VEK_GROUP_MULTIPLE);
    EXPECT_TRUE(asked()) << "the level left";
    answer(kLumMessageBoxCancel);
    EXPECT_TRUE(m_Game->IsHandingBack()) << "left unsaved";
    fs::remove(blocked);
    WriteBytes(blocked / "kryvane.save", complete.at("slot_0/kryvane.save"));
    EXPECT_EQ(Snapshot(), complete) << "the last complete save as it was";
}

}  // namespace

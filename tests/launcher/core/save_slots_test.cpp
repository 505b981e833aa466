/*
 * Checks how LumSaveManager keeps slot files and their .dirty markers on disk, step by step and
 * then with a process killed while saving. The tests write through OpenSlotFile, drop the handle
 * to finish the write, and read files, markers and log lines from the profile folder. Reset plays
 * the next start: a test lays out what an interrupted save would leave, calls it, and looks at
 * what was kept, placed or removed. AddProfile has to come first, since slots belong to the
 * current profile. The last test stamps its files with a round number, so a mix of two rounds can
 * be told from a whole file.
 */
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_avatar_manager.h"
#include "launcher/core/lum_save_manager.h"
#include "tests/launcher/core/launcher_fixture.h"
#include "tests/support/forked_child.h"

#include "engine/core/files/replacing_file.h"
#include "engine/core/root/root.h"

#include <gtest/gtest.h>

#include <random>
#include <cstring>

#include <unistd.h>

namespace {

using namespace Vek;
using VekTest::LogCapture;
using VekTest::ReadFileBytes;
namespace fs = std::filesystem;

const std::string kZeros(12, '\0');

struct SaveSlotsTest : LumTest::LauncherTest {
    LumSaveManager* Slots() { return LumSaveManager::Get(); }

    // Writes a slot file through the manager and closes it.
    bool WriteSlotFile(const VekString& name, const std::string& bytes, const VekString& code = "kry_v2",
                       s32 slot = 0) {
        // The result is worked out while the file is still open; the handle goes when the function
        // returns, and only then does a "wbc" file take its place. True therefore means that the
        // bytes were accepted, not that the old file was replaced.
        RefPtr<DiskFile> file(Slots()->OpenSlotFile(name, "wbc", code, slot));
        return file && file->Write(bytes.data(), u32(bytes.size())) == s32(bytes.size());
    }

    // A marker with fewer than four bytes gives -1, which no check for 0 or 1 accepts. The bytes
    // are taken in the machine's order: 01 00 00 00 reads as 1 on a little-endian one.
    s32 MarkerValue(const fs::path& marker) {
        const std::string bytes = ReadFileBytes(marker);
        s32 value = -1;
        if (bytes.size() >= 4) std::memcpy(&value, bytes.data(), 4);
        return value;
    }

    std::vector<std::string> TemporaryFiles() {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(Files()))
            if (ReplacingFile::IsTemporaryName(e.path().filename().string())) found.push_back(e.path().string());
        return found;
    }
};

TEST_F(SaveSlotsTest, ANewProfileGetsAMarkerForEveryGameAndSlot) {
    EXPECT_FALSE(Slots()->Reset("")) << "no current profile";
    AddProfile("alice");
    // One marker for each game and one for each slot: general has slot 0 only, kry_v2 has slots 0
    // to 10, which makes 2 + 1 + 11 = 14. A slot's marker lies beside its folder, not in it, so
    // ClearSlot can empty the folder and leave the marker.
    std::vector<std::string> markers = {"game_general.dirty", "game_general/slot_0.dirty", "game_kry_v2.dirty"};
    for (int n = 0; n <= 10; ++n) markers.push_back("game_kry_v2/slot_" + std::to_string(n) + ".dirty");
    ASSERT_EQ(markers.size(), 14u);
    size_t found = 0;
    for (const auto& e : fs::recursive_directory_iterator(Files()))
        if (e.path().extension() == ".dirty") ++found;
    EXPECT_EQ(found, 14u);
    for (const std::string& m : markers) EXPECT_EQ(ReadFileBytes(Files() / m), kZeros) << m;

    // Existing markers stay as they are.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2.dirty", std::string("\x07\0\0\0", 4));
    EXPECT_TRUE(Slots()->Reset("My Computer"));
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2.dirty"), std::string("\x07\0\0\0", 4));
    EXPECT_EQ(Slots()->m_GameRecords.size(), 2u);
    EXPECT_EQ(Slots()->m_GameRecords.back().m_Values[0], 7) << "read into the game's record, the rest 0";
    EXPECT_EQ(Slots()->m_SlotRecords.size(), 12u);
    EXPECT_EQ(Slots()->m_SlotRecords.back().m_Folder, (Files() / "game_kry_v2/slot_10").string());
}

TEST_F(SaveSlotsTest, ResetReportsAMarkerThatCannotBeMade) {
    AddProfile("alice");
    // With a plain file under the folder's name, slot_0.dirty has no folder to go into. The game's
    // own marker lies one level up, so the log names the slot's marker.
    fs::remove_all(Files() / "game_kry_v2");
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2", "a file where the game folder belongs");
    LogCapture log;
    EXPECT_FALSE(Slots()->Reset(""));
    EXPECT_TRUE(log.Contains("Error creating file game_kry_v2\\slot_0.dirty"));
}

TEST_F(SaveSlotsTest, SlotFilesLiveInTheirSlotFolder) {
    LogCapture log;
    EXPECT_EQ(Slots()->OpenSlotFile("cards.dat", "wbc", "kry_v2", 3), nullptr) << "no current profile";
    EXPECT_FALSE(fs::exists(Area() / "alice.files"));
    AddProfile("alice");

    static int shown = 0;
    const RootHooks saved = GetRootHooks();
    GetRootHooks().m_ShowSystemMessageBox = [](const VekString&, const VekString&, s32, s32) {
        ++shown;
        return s32(kSystemBoxAnswerOk);
    };
    fs::remove_all(Files() / "game_kry_v2/slot_3");
    ASSERT_TRUE(WriteSlotFile("cards.dat", "cards", "kry_v2", 3));
    EXPECT_TRUE(log.Contains("game=kry_v2, slot-3, val=1"));
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_3/cards.dat"), "cards");
    EXPECT_EQ(Slots()->OpenSlotFile("none.dat", "rb", "kry_v2", 3), nullptr);
    GetRootHooks() = saved;
    EXPECT_EQ(shown, 0);

    RefPtr<DiskFile> in(Slots()->OpenSlotFile("cards.dat", "rb", "kry_v2", 3));
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadToEnd(), "cards");
    in = nullptr;
    RefPtr<DiskFile> append(Slots()->OpenSlotFile("cards.dat", "ab", "kry_v2", 3));
    ASSERT_TRUE(append);
    append->Write("+more", 5);
    append = nullptr;
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_3/cards.dat"), "cards+more");

    ASSERT_TRUE(Slots()->RenameSlotFile("kry_v2", 3, "cards.dat", "old.dat"));
    EXPECT_FALSE(Slots()->RenameSlotFile("kry_v2", 3, "cards.dat", "x.dat"));
    EXPECT_EQ(Slots()->ListSlotEntries("kry_v2", 3), std::list<VekString>{"old.dat"});
    EXPECT_EQ(MarkerValue(Files() / "game_kry_v2/slot_3.dirty"), 0);
}

TEST_F(SaveSlotsTest, ClearingASlotKeepsItsFolderAndMarker) {
    AddProfile("alice");
    ASSERT_TRUE(WriteSlotFile("a", "A", "kry_v2", 2));
    ASSERT_TRUE(WriteSlotFile("b", "B", "kry_v2", 2));
    // The backslash separates folders: the file ends up in dung, and the listing goes one level
    // deep, so it shows "dung" and not the level file.
    ASSERT_TRUE(WriteSlotFile("dung\\level_1.dung", "L", "kry_v2", 2));
    std::list<VekString> entries = Slots()->ListSlotEntries("kry_v2", 2);
    entries.sort();
    EXPECT_EQ(entries, (std::list<VekString>{"a", "b", "dung"}));
    EXPECT_TRUE(Slots()->ClearSlot("kry_v2", 2));
    EXPECT_TRUE(fs::is_directory(Files() / "game_kry_v2/slot_2"));
    EXPECT_TRUE(fs::is_empty(Files() / "game_kry_v2/slot_2"));
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_2.dirty"), kZeros);
    EXPECT_TRUE(Slots()->ClearSlot("kry_v2", 7)) << "an empty slot";

    ASSERT_TRUE(WriteSlotFile("dung\\level_1.dung", "L", "kry_v2", 2));
    EXPECT_TRUE(Slots()->RemoveSlotFileOrDirectory("kry_v2", 2, "dung"));
    EXPECT_TRUE(fs::is_empty(Files() / "game_kry_v2/slot_2"));

    // What was kept aside stays: it was never the slot's save.
    for (const char* name : {"char.vek", "char.vek", "cards.dat"}) {
        // char.vek is set aside twice. The first copy becomes char.vek_failed; that name is then
        // taken, so the second becomes char.vek_failed.2 and the first is not overwritten.
        ASSERT_TRUE(WriteSlotFile(name, "D", "kry_v2", 2));
        EXPECT_FALSE(Slots()->KeepSlotEntryAside("kry_v2", 2, name).empty());
    }
    // This name has _failed in the middle, not at the end, so it counts as an ordinary save file
    // and ClearSlot must remove it.
    ASSERT_TRUE(WriteSlotFile("a_failed_b", "A", "kry_v2", 2));
    EXPECT_TRUE(Slots()->ClearSlot("kry_v2", 2));
    entries = Slots()->ListSlotEntries("kry_v2", 2);
    entries.sort();
    EXPECT_EQ(entries, (std::list<VekString>{"cards.dat_failed", "char.vek_failed", "char.vek_failed.2"}));
}

TEST_F(SaveSlotsTest, TheMarkerTellsOfASaveThatDidNotFinish) {
    AddProfile("alice");
    ASSERT_TRUE(WriteSlotFile("cards.dat", "old"));
    const fs::path marker = Files() / "game_kry_v2/slot_0.dirty";

    // Two files of one save are open together, and the marker follows both. It stays 0 while bytes
    // are only being written, goes to 1 as the first file takes its place, and returns to 0 once
    // the second is closed too. Between the two closes the slot can hold old and new files side by
    // side, which is what the 1 warns of.
    RefPtr<DiskFile> first(Slots()->OpenSlotFile("cards.dat", "wbc", "kry_v2", 0));
    RefPtr<DiskFile> second(Slots()->OpenSlotFile("hero.vek", "wbc", "kry_v2", 0));
    ASSERT_TRUE(first && second);
    first->Write("new", 3);
    EXPECT_EQ(MarkerValue(marker), 0) << "nothing has taken its place yet";
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_0/cards.dat"), "old") << "replaced only when closed";
    first = nullptr;
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_0/cards.dat"), "new");
    EXPECT_EQ(MarkerValue(marker), 1) << "another file of the save is still open";
    second = nullptr;
    EXPECT_EQ(MarkerValue(marker), 0);
    EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 0));

    // Saved with the bytes it holds, a file leaves the slot and its marker
    // as they are; one cut short before it took its place leaves the slot
    // whole, and its new version goes at the next set-up.
    const unsigned long markerInode = VekTest::InodeOf(marker);
    // A replaced file gets a new inode even when its bytes are the same, so an unchanged number
    // shows that the marker was left alone. Comparing bytes could not show it, since 0 would be
    // written over 0.
    ASSERT_NE(markerInode, 0u);
    ASSERT_TRUE(WriteSlotFile("cards.dat", "new"));
    EXPECT_EQ(VekTest::InodeOf(marker), markerInode) << "the marker was not written";
    // Both leftovers lie under markers that read 0, so no old file had been replaced yet. Set-up
    // removes them, in subfolders too, without reporting the slots.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_0/cards.dat.tmp.Zz99Yy", "never");
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_3/dung/x.dung.tmp.Zz99Yy", "never");
    EXPECT_TRUE(Slots()->Reset(""));
    EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 0));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_0/cards.dat"), "new");
    EXPECT_EQ(MarkerValue(marker), 0);

    // A save cut short: the marker stays 1 and the next set-up reports it and
    // removes what the cut-short write left behind.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_0.dirty",
                 std::string("\x01\0\0\0\0\0\0\0\0\0\0\0", 12));
    // The slot is marked but the game's own marker is 0, so this is not a save set that reached
    // its commit: the half-written file is removed, not put in place. The second leftover belongs
    // to slot 1's marker file and must not get slot 1 reported.
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_0/cards.dat.tmp.Ab12Cd", "half");
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_1.dirty.tmp.Ab12Cd", "half");
    LogCapture log;
    EXPECT_TRUE(Slots()->Reset(""));
    EXPECT_TRUE(Slots()->IsSlotSaveInterrupted("kry_v2", 0));
    EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 1));
    EXPECT_TRUE(log.Contains("the last save of game kry_v2, slot 0 did not finish"));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(Files() / "game_kry_v2/slot_0/cards.dat"), "new");

    // The next complete save clears the report.
    ASSERT_TRUE(WriteSlotFile("cards.dat", "newer"));
    EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 0));
    EXPECT_EQ(MarkerValue(marker), 0);
}

TEST_F(SaveSlotsTest, ASaveSetReplacesTheFilesOfItsSlotsTogether) {
    AddProfile("alice");
    ASSERT_TRUE(WriteSlotFile("a.dat", "old a", "kry_v2", 1));
    ASSERT_TRUE(WriteSlotFile("b.dat", "old b", "kry_v2", 2));
    const fs::path a = Files() / "game_kry_v2/slot_1/a.dat", b = Files() / "game_kry_v2/slot_2/b.dat";
    const fs::path level = Files() / "game_kry_v2/slot_2/dung/x.dung";
    const fs::path gameMarker = Files() / "game_kry_v2.dirty";
    // Leaves the set open: the caller goes on with CommitSaveSet or AbandonSaveSet, and a new set
    // cannot begin before that. The tag tells the sets apart, so writeSet("1") puts "new 1" into
    // a.dat and b.dat once it is committed.
    auto writeSet = [&](const std::string& tag) {
        const std::string before = ReadFileBytes(a);
        EXPECT_TRUE(Slots()->BeginSaveSet("kry_v2"));
        EXPECT_TRUE(WriteSlotFile("a.dat", "first " + tag, "kry_v2", 1));
        EXPECT_TRUE(WriteSlotFile("a.dat", "new " + tag, "kry_v2", 1)) << "written twice: the later counts";
        EXPECT_TRUE(WriteSlotFile("b.dat", "new " + tag, "kry_v2", 2));
        EXPECT_TRUE(WriteSlotFile("dung\\x.dung", "level " + tag, "kry_v2", 2));
        EXPECT_EQ(ReadFileBytes(a), before) << "closed files wait for the commit";
        EXPECT_EQ(MarkerValue(Files() / "game_kry_v2/slot_1.dirty"), 0) << "marked as the set is committed";
    };

    writeSet("1");
    EXPECT_FALSE(Slots()->BeginSaveSet("kry_v2")) << "one set at a time";
    ASSERT_TRUE(Slots()->CommitSaveSet());
    EXPECT_EQ(ReadFileBytes(a), "new 1");
    EXPECT_EQ(ReadFileBytes(b), "new 1");
    EXPECT_EQ(ReadFileBytes(level), "level 1");
    EXPECT_EQ(MarkerValue(gameMarker), 0);
    EXPECT_EQ(MarkerValue(Files() / "game_kry_v2/slot_2.dirty"), 0);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // A set that changes no file marks nothing.
    const unsigned long gameInode = VekTest::InodeOf(gameMarker),
                        slotInode = VekTest::InodeOf(Files() / "game_kry_v2/slot_2.dirty");
    ASSERT_TRUE(Slots()->BeginSaveSet("kry_v2"));
    EXPECT_TRUE(WriteSlotFile("b.dat", "new 1", "kry_v2", 2));
    EXPECT_TRUE(WriteSlotFile("dung\\x.dung", "level 1", "kry_v2", 2));
    ASSERT_TRUE(Slots()->CommitSaveSet());
    EXPECT_EQ(VekTest::InodeOf(gameMarker), gameInode);
    EXPECT_EQ(VekTest::InodeOf(Files() / "game_kry_v2/slot_2.dirty"), slotInode);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // Abandoned, or with a file that cannot be opened: every old file stays.
    writeSet("2");
    Slots()->AbandonSaveSet();
    EXPECT_EQ(ReadFileBytes(a), "new 1");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(MarkerValue(Files() / "game_kry_v2/slot_1.dirty"), 0);
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2/slot_3", "a file in the folder's place");
    writeSet("3");
    {
        LogCapture log;
        // slot_3 is now a plain file, so c.dat has no folder to go into. One failed open spoils
        // the whole set: CommitSaveSet refuses although the other files were written, because
        // replacing just those would mix two saves.
        EXPECT_FALSE(WriteSlotFile("c.dat", "new 3", "kry_v2", 3));
        EXPECT_FALSE(Slots()->CommitSaveSet());
        EXPECT_TRUE(log.Contains("the save of game kry_v2 is not kept"));
    }
    EXPECT_EQ(ReadFileBytes(b), "new 1");
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});

    // Cut off after the game was marked: the next set-up puts the waiting
    // files in place; cut off before: it removes them.
    const std::string marked("\x01\0\0\0\0\0\0\0\0\0\0\0", 12);
    const std::string base = "data/Lumhaven_NOV47/alice.files/game_kry_v2/";
    // Lays out a commit that stopped half-way: the game and both slots are marked, b.dat has no
    // waiting version left, a.dat and x.dung still have theirs. With the game's marker at 1 the
    // new files count as complete, so Reset moves them into place instead of removing them.
    m_Temp.Write(base + "slot_1.dirty", marked);
    m_Temp.Write(base + "slot_2.dirty", marked);
    m_Temp.Write(base + "slot_1/a.dat.tmp.Ab12Cd", "new 4");
    m_Temp.Write(base + "slot_2/dung/x.dung.tmp.Ab12Cd", "level 4");
    m_Temp.Write("data/Lumhaven_NOV47/alice.files/game_kry_v2.dirty", marked);
    ASSERT_TRUE(Slots()->Reset(""));
    EXPECT_EQ(ReadFileBytes(a), "new 4");
    EXPECT_EQ(ReadFileBytes(b), "new 1") << "already in place before the cut";
    EXPECT_EQ(ReadFileBytes(level), "level 4");
    EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 1));
    EXPECT_EQ(MarkerValue(gameMarker), 0);
    EXPECT_EQ(MarkerValue(Files() / "game_kry_v2/slot_1.dirty"), 0);

    // The same kind of leftover without the game's mark: slot 2 reads 1 but the game reads 0.
    // Set-up removes the waiting version, keeps "level 4" and reports the slot.
    m_Temp.Write(base + "slot_2.dirty", marked);
    m_Temp.Write(base + "slot_2/dung/x.dung.tmp.Ab12Cd", "level 5");
    ASSERT_TRUE(Slots()->Reset(""));
    EXPECT_EQ(ReadFileBytes(level), "level 4");
    EXPECT_TRUE(Slots()->IsSlotSaveInterrupted("kry_v2", 2));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

// --- Saves cut short by the end of the process ----------------------------------------------

// The patterns the child writes in round r: every file says r throughout.
std::string CardsOfRound(u32 r) {
    // The letter comes round again after 26 rounds, 8 and 34 both giving 'i', so the round number
    // itself is also put into the first and the last four bytes.
    std::string bytes(256 * 1024, char('a' + r % 26));
    std::memcpy(bytes.data(), &r, 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &r, 4);
    return bytes;
}

// Reads the round from the first four bytes and builds that round's full file again. A file cut at
// half its length fails on the size; one that starts in round 8 and ends in round 9 fails on the
// comparison.
bool IsWholeCards(const std::string& bytes) {
    if (bytes.empty()) return true;  // not written yet
    if (bytes.size() != 256 * 1024) return false;
    u32 r = 0;
    std::memcpy(&r, bytes.data(), 4);
    return bytes == CardsOfRound(r);
}

// A process that saves the achievements, the avatars and a slot file in
// rounds, reporting with a byte each finished file and the middle of the
// slot file. With pauseInCards it stops for good in the middle of its first
// slot file.
VekTest::ForkedChild StartSaving(LumAchievManager* achievements, LumAvatarManager* avatars, u32 firstRound,
                                 bool pauseInCards) {
    return VekTest::ForkedChild::Start([=](const VekTest::ForkedChild::Report& report) {
        // The loop has no end condition; it runs until the parent kills the process. A forked
        // child has its own copy of both managers, so its numbers reach the parent only through
        // the files and a Load. Each full round sends four reports: achievements, avatars, half
        // the slot file, slot file closed.
        for (u32 r = firstRound;; ++r) {
            for (LumAchievManager::Record& record : achievements->m_Records[0]) record.m_Progress = s32(r);
            achievements->m_Counters[0][0] = s32(r);
            achievements->Save();
            report(1);
            avatars->m_ExperiencePoints = r;
            avatars->Save();
            report(1);
            const std::string cards = CardsOfRound(r);
            RefPtr<DiskFile> file(LumSaveManager::Get()->OpenSlotFile("cards.dat", "wbc", "kry_v2", 0));
            const u32 half = u32(cards.size() / 2);
            file->Write(cards.data(), half);
            // Hands the first half from the stdio buffer to the system before the report. Without
            // this the bytes could still be in the child's memory and would vanish with the kill.
            std::fflush(file->m_File.Handle());
            report(1);
            if (pauseInCards)
                for (;;) ::pause();
            file->Write(cards.data() + half, u32(cards.size()) - half);
            file = nullptr;
            report(1);
        }
    });
}

// Waits for n bytes from the child; false when it ended or took too long.
bool WaitForRounds(const VekTest::ForkedChild& child, int n) {
    for (int got = 0; got < n; ++got)
        if (!child.WaitForReport()) return false;
    return true;
}

TEST_F(SaveSlotsTest, KilledWhileSavingEveryFileIsWholeOldOrNew) {
    AddProfile("alice");
    RefPtr<LumAchievManager> achievements(new LumAchievManager);
    RefPtr<LumAvatarManager> avatars(new LumAvatarManager);
    const fs::path cards = Files() / "game_kry_v2/slot_0/cards.dat";

    // Stopped for good half-way through the slot file: the old file stays
    // whole, so the slot is not reported, and the cut-short write goes.
    ASSERT_TRUE(WriteSlotFile("cards.dat", CardsOfRound(7)));
    VekTest::ForkedChild paused = StartSaving(achievements.Get(), avatars.Get(), 8, true);
    // Three reports are the achievements, the avatars and half the slot file of round 8, so the
    // child will not get as far as closing that file.
    ASSERT_TRUE(WaitForRounds(paused, 3));
    paused.Kill();
    EXPECT_EQ(ReadFileBytes(cards), CardsOfRound(7));
    EXPECT_FALSE(TemporaryFiles().empty()) << "the cut-short write is there";
    {
        LogCapture log;
        EXPECT_TRUE(Slots()->Reset(""));
        EXPECT_FALSE(Slots()->IsSlotSaveInterrupted("kry_v2", 0));
        EXPECT_FALSE(log.Contains("the last save of game kry_v2, slot 0 did not finish"));
    }
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
    ASSERT_TRUE(achievements->Load());
    EXPECT_EQ(achievements->m_Records[0][69].m_Progress, 8) << "the round's earlier files were finished";

    // Killed at whatever point the saves have reached, many times.
    int interrupted = 0;
    std::minstd_rand jitter(28);
    ASSERT_TRUE(avatars->Load());
    u32 experience = avatars->m_ExperiencePoints;
    EXPECT_EQ(experience, 8u);
    for (int kill = 0; kill < 40; ++kill) {
        // Each child starts from a number of its own, 100 for the first and 4000 for the last, so
        // a stored number tells whether this child or an earlier one wrote it.
        const u32 first = u32(100 * (kill + 1));
        VekTest::ForkedChild child = StartSaving(achievements.Get(), avatars.Get(), first, false);
        // Waits for 1 to 9 reports. With four to a round, 9 is two rounds and the achievements of
        // a third. At least one is needed: the check that the achievements hold a number from this
        // child rests on its first save being finished.
        ASSERT_TRUE(WaitForRounds(child, 1 + kill % 9)) << kill;
        // Not a wait for the child: it moves the moment of the kill around the round.
        ::usleep(useconds_t(jitter() % 2000));
        child.Kill();

        // A kill in the middle of a save leaves a new version not yet in place, or a marked slot.
        const bool cutShort = !TemporaryFiles().empty();
        ASSERT_TRUE(Slots()->Reset("")) << kill;
        interrupted += cutShort || Slots()->IsSlotSaveInterrupted("kry_v2", 0) ||
                       Slots()->IsSlotSaveInterrupted("general", 0);
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{}) << kill;
        EXPECT_TRUE(IsWholeCards(ReadFileBytes(cards))) << kill;
        ASSERT_TRUE(achievements->Load()) << kill;
        const s32 round = achievements->m_Counters[0][0];
        EXPECT_GE(round, s32(first)) << kill;
        for (const LumAchievManager::Record& record : achievements->m_Records[0])
            ASSERT_EQ(record.m_Progress, round) << kill;
        ASSERT_TRUE(avatars->Load()) << kill;
        // After a single report the child may have died before its avatars were saved. Then the
        // value from the kill before is still there, or 8 at the first kill.
        EXPECT_TRUE(avatars->m_ExperiencePoints == experience || avatars->m_ExperiencePoints >= first) << kill;
        experience = avatars->m_ExperiencePoints;
    }
    RecordProperty("saves_cut_short", interrupted);
    EXPECT_GT(interrupted, 0) << "some kills fell in the middle of a save";
}

}  // namespace

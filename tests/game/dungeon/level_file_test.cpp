// The level's ".dung" file: a level saved and read again equals the original
// object by object (also after moves and removals); the record's version;
// the tombstone and the portal of another level dropped; the player placed
// when the file has none; the timer calls; the snapshot of a cinematic; and
// the guarded read of the slot file.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/log.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_web_trap_objs.h"
#include "launcher/core/lum_save_manager.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/launcher/core/launcher_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

using namespace KryTest;

// Returns null when the read fails, which the tests for refused files count on. The bytes are
// copied into a memory file, so the caller's string is left as it was and can be loaded again.
Vek::RefPtr<KryDungeon> LoadFile(const std::string& bytes) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(file.Get(), false);
    Vek::Object* root = ser.LoadHierarchyOfClass(KryDungeon::StaticGetClass(), true, false);
    Vek::RefPtr<KryDungeon> d(Vek::VekCast<KryDungeon>(root));
    // The RefPtr has taken a reference of its own, so the one that came with the root is given
    // back here. This also frees a root that turned out to be no KryDungeon.
    if (root) root->Release();
    return d;
}

// Every object of every cell with its own record, in a stable order.
std::vector<std::string> Dump(KryDungeon& d) {
    std::vector<std::string> lines;
    for (u32 y = 0; y < d.m_GridHeight; ++y)
        for (u32 x = 0; x < d.m_GridWidth; ++x)
            for (KryDungObj* o = d.Cell(x, y).m_Head; o; o = o->m_Next) {
                // Objects without the flag stay out of the comparison, so a difference in them
                // does not fail a round trip.
                if (!(o->m_Flags & kDungObjSerializable)) continue;
                VekTest::RecordSerializator ser(false);
                o->Serialize(&ser, &d);
                char head[64];
                // The cell goes in front of the record, so an object filed under another cell
                // gives another line even if its own bytes are equal.
                std::snprintf(head, sizeof(head), "%u,%u ", x, y);
                lines.push_back(head + o->GetClass()->GetName() + " " +
                                std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end()));
            }
    // Sorting takes out the order of objects within a cell's list. The lines added below come
    // after the sort and are compared in the level's own order.
    std::sort(lines.begin(), lines.end());
    char level[128];
    std::snprintf(level, sizeof(level), "retraced %d exit %d clock %.3f calls %zu", d.m_PathRetraced,
                  d.m_ExitDiscovered, d.m_LevelClock, d.m_TimerCalls.size());
    lines.push_back(level);
    // The monster is printed by class name, since its address differs between the saved and the
    // loaded level.
    for (const KryTimerCall& c : d.m_TimerCalls) {
        std::snprintf(level, sizeof(level), "call %d %.3f %s", c.m_Id, c.m_Seconds,
                      c.m_Monster.Get() ? c.m_Monster->GetClass()->GetName().c_str() : "none");
        lines.push_back(level);
    }
    for (const KryPathNode& n : d.m_PathNodes)
        for (const KryPathLink& l : n.m_Links) lines.push_back("trodden " + std::to_string(l.Trodden()));
    return lines;
}

// The bases are built in the order written: the launcher's part first, then LevelSetup with the
// fake game. Teardown runs the other way round.
class LevelFile : public LumTest::LauncherTest, public LevelSetup {
protected:
    LevelFile() { AddProfile("alice"); }
    // A level as generation leaves it: one tile record of the fixture room.
    Vek::RefPtr<KryDungeon> Generated() {
        Vek::RefPtr<KryDungeon> d = MakeLevel();
        d->m_MapGenParams.m_TilesetName = "tilesets\\test_cat.vek";
        d->m_MapGenParams.m_RuleSetName = "default";
        d->m_Templates = {{"room", 0, 0, 1}};
        d->SetTileset(m_Hooks.m_Tileset.Get());
        // Set so that the round trip can check that the flag comes back from the file.
        d->m_SaveOnExit = true;
        return d;
    }
    // The folder slot_1 follows from FakeGame::GetSaveSlot(), which answers 1. The level's own
    // file names start with "dung\", which is the dung folder here.
    std::filesystem::path SlotFile(const std::string& name) const {
        return Files() / "game_kry_v2" / "slot_1" / "dung" / name;
    }
    // As a member of the derived class it is built after LevelSetup has copied the hooks and
    // destroyed before LevelSetup puts them back.
    GenerationHooks m_Hooks;
};

TEST_F(LevelFile, RoundTripObjectByObject) {
    Vek::RefPtr<KryDungeon> a = Generated();
    TestMonster* imp = AddMonster(*a, 500, 300);
    // Flags and hearts differ from the values a new TestMonster has (0 and 3), so a field lost on
    // the way shows up in the dump.
    imp->m_MonsterFlags = 0x8000;
    imp->m_Hearts = 2;
    TestMonster* ogre = AddMonster(*a, 900, 600);
    // Written straight to the field. The state also tells this monster from the first one, which
    // stays DMS_IDLE, when they are looked up after loading.
    ogre->m_State = DMS_STONESKIN;
    Vek::RefPtr<KryFountainObj> fountain(new KryFountainObj(true));
    fountain->SetPos(300, 600);
    fountain->m_Kind = 11;
    a->AddObject(fountain.Get(), false);
    Vek::RefPtr<KrySpiderWebObj> web(new KrySpiderWebObj());
    web->Init(0.5f, true, 700, 400);
    web->m_LifeTime = 8.0f;
    a->AddObject(web.Get(), false);
    Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
    trap->Setup(1, 0x8, 4, 600, 450);
    trap->m_Fuse = 0.5f;
    a->AddObject(trap.Get(), false);
    // With the timer call below, these values give the dump line "retraced 1 exit 1 clock 42.500
    // calls 1".
    a->m_PathRetraced = true;
    a->m_ExitDiscovered = true;
    a->m_LevelClock = 42.5f;
    a->m_PathNodes[0].m_Links[0].SetTrodden(640);
    a->ScheduleMonsterTimerCall(imp, 2.5f, 9);
    const std::string bytes = SaveFile(a.Get());
    ASSERT_FALSE(bytes.empty());
    // The version byte lies 29 bytes after the start of the first "KryDungeon": 10 for the name
    // itself and 19 for what stands between. A change to the layout ahead of it changes this sum,
    // here and in the version test.
    EXPECT_EQ(u8(bytes[bytes.find("KryDungeon") + 10 + 4 + 4 + 7 + 4]), KryDungeon::kRecordVersion);
    Vek::RefPtr<KryDungeon> b = LoadFile(bytes);
    ASSERT_TRUE(b);
    EXPECT_EQ(Dump(*b), Dump(*a));
    EXPECT_TRUE(b->m_SaveOnExit);
    ASSERT_TRUE(b->m_Player);
    EXPECT_EQ(b->m_CameraTarget.Get(), b->m_Player.Get());
    EXPECT_EQ(KryAs<KryIEntrance>(b->m_Entrance.Get())->GetEntranceKind(), 1);
    ASSERT_EQ(b->m_TimerCalls.size(), 1u);
    // The call must point at a monster again after loading, so the link between the two has to
    // survive the file.
    EXPECT_TRUE(KryAs<KryIMonster>(b->m_TimerCalls[0].m_Monster.Get()));
    EXPECT_EQ(b->m_TimerCalls[0].m_Seconds, 2.5f);
    // The trail was laid again without counting as the hero's new steps.
    EXPECT_EQ(m_Game.m_Footprints, 0u);

    // Moved across cells and some removed: still equal after the next trip.
    auto find = [](KryDungeon& d, u8 state) {
        TestMonster* found = nullptr;
        d.ForEachObject([&](KryDungObj* o) {
            // With several matches the last one visited wins, and without a match the result stays
            // null. The tests therefore give each monster its own state.
            if (auto* m = dynamic_cast<TestMonster*>(o); m && m->m_State == state) found = m;
        });
        return found;
    };
    TestMonster* movedImp = find(*b, DMS_IDLE);
    ASSERT_TRUE(movedImp);
    // The arguments are an offset, not a place: from 500, 300 the way leads towards 900, 550.
    b->MoveObject(movedImp, 400, 250);
    b->RemoveObject(find(*b, DMS_STONESKIN), 0);
    const std::string again = SaveFile(b.Get());
    Vek::RefPtr<KryDungeon> c = LoadFile(again);
    ASSERT_TRUE(c);
    EXPECT_EQ(Dump(*c), Dump(*b));
    EXPECT_EQ(find(*c, DMS_STONESKIN), nullptr);
    // The call belongs to the monster that was moved, so removing the other one must leave it in
    // place.
    EXPECT_EQ(c->m_TimerCalls.size(), 1u);
}

// The versions on both sides of the current one are refused. Whether tombstone and portal stay is
// decided at loading, so the same bytes are read twice with different answers from the game.
TEST_F(LevelFile, RecordVersionAndDroppedObjects) {
    Vek::RefPtr<KryDungeon> a = Generated();
    Vek::RefPtr<KryPlayerTombstoneObj> tomb(new KryPlayerTombstoneObj);
    tomb->Init(700, 300);
    Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
    portal->SetPos(800, 300);
    a->AddObject(tomb.Get(), false);
    a->AddObject(portal.Get(), false);
    const std::string bytes = SaveFile(a.Get());
    const size_t at = bytes.find("KryDungeon") + 10 + 4 + 4 + 7 + 4;
    // Makes sure the offset hits the version byte before it is patched. A new record version needs
    // this number and the pair below changed together.
    ASSERT_EQ(u8(bytes[at]), 60);
    for (u8 version : {u8(59), u8(61)}) {
        std::string bad = bytes;
        bad[at] = char(version);
        // A new capture for each version, so the message of the first pass cannot stand for the
        // second.
        VekTest::LogCapture log;
        EXPECT_FALSE(LoadFile(bad));
        EXPECT_TRUE(log.Contains("record version"));
    }
    {
        VekTest::LogCapture log;
        Vek::RefPtr<KryDungeon> b = LoadFile(bytes);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->FindTombstone(), nullptr);
        EXPECT_EQ(b->m_TownPortal, nullptr);
        EXPECT_TRUE(log.Contains("Removing tomstone object (delayed corpse consolidation)"));
        EXPECT_TRUE(log.Contains("Removing portal object (portal should not be opened on this level)"));
    }
    // Now the game says that both the corpse and the portal belong to this level, so the objects
    // dropped above are kept.
    m_Game.m_CorpseHere = true;
    m_Game.m_PortalHere = true;
    Vek::RefPtr<KryDungeon> b = LoadFile(bytes);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->FindTombstone());
    EXPECT_TRUE(KryIsExactly(b->m_TownPortal, "KryTownPortalObj"));
}

// A file without a player places one at the entrance; without an entrance
// either the read fails.
TEST_F(LevelFile, PlayerPlacedWhenMissing) {
    Vek::RefPtr<KryDungeon> a = Generated();
    a->RemoveObject(a->m_Player.Get(), 0);
    // The level's own pointer is cleared as well as the entry in the cell, so the player is gone
    // by both ways.
    a->m_Player = nullptr;
    Vek::RefPtr<KryDungeon> b = LoadFile(SaveFile(a.Get()));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->m_Player);
    EXPECT_EQ(dynamic_cast<TestPlayer*>(b->m_Player.Get())->m_Start, 0.0f);
    // 200 is the x of the main entrance and its path node; the other stairs would give 1000.
    EXPECT_EQ(b->m_Player->m_X, 200);
    // Both pointers are fetched into the list before the loop removes the first, so the lookup
    // still sees a complete level.
    for (KryDungObj* e : {a->FindMainEntrance(), a->m_SecondEntrance.Get()}) a->RemoveObject(e, 0);
    VekTest::LogCapture log;
    EXPECT_FALSE(LoadFile(SaveFile(a.Get())));
    EXPECT_TRUE(log.Contains("No player obj found and entry object after load"));
}

// The level's slot file: written under its name (the snapshot's bytes
// during a cinematic), read back, and a refused file set aside.
TEST_F(LevelFile, SlotFileSaveAndGuardedRead) {
    Vek::RefPtr<KryDungeon> a = Generated();
    TestMonster* imp = AddMonster(*a, 500, 300);
    // The mode is switched on before the move. The snapshot therefore has the monster at 500,
    // while the live level moves it by 300 afterwards.
    a->SetCinematicMode(true, 0);
    a->MoveObject(imp, 300, 0);
    a->SaveLevel();
    // Put together from the fake game's name "2_maze" and level name "lvl_a".
    const std::string name = "2_maze_lvl_a.dung";
    ASSERT_TRUE(std::filesystem::exists(SlotFile(name)));
    EXPECT_EQ(VekTest::ReadFileBytes(SlotFile(name)),
              std::string(a->m_Snapshot->m_Data.begin(), a->m_Snapshot->m_Data.end()));
    Vek::RefPtr<KryDungeon> loaded(KryDungeon::LoadLevelFile("dung\\" + name));
    ASSERT_TRUE(loaded);
    // LoadLevelFile hands over a reference and the RefPtr added another, so one is released. The
    // assertion above stops the test first if nothing was loaded.
    loaded->Release();
    bool atStart = false;
    loaded->ForEachObject([&](KryDungObj* o) {
        if (dynamic_cast<TestMonster*>(o)) atStart = o->m_X == 500;
    });
    EXPECT_TRUE(atStart);
    loaded = nullptr;

    // A file of another root class is refused and renamed; the next read
    // finds nothing.
    std::ofstream(SlotFile(name), std::ios::binary | std::ios::trunc) << "vEk";
    VekTest::LogCapture log;
    EXPECT_EQ(KryDungeon::LoadLevelFile("dung\\" + name), nullptr);
    // The suffix goes after the extension, giving "2_maze_lvl_a.dung_failed", and the plain name
    // is free again.
    EXPECT_TRUE(std::filesystem::exists(SlotFile(name + "_failed")));
    EXPECT_FALSE(std::filesystem::exists(SlotFile(name)));
    EXPECT_EQ(KryDungeon::LoadLevelFile("dung\\" + name), nullptr);
    // Too large: skipped and set aside.
    {
        std::ofstream big(SlotFile(name), std::ios::binary);
        // Seeking to the limit and writing one byte makes the file exactly one byte too long
        // without filling it. The block closes the stream before the read.
        big.seekp(std::streamoff(KryDungeon::kMaxFileSize));
        big << 'x';
    }
    EXPECT_EQ(KryDungeon::LoadLevelFile("dung\\" + name), nullptr);
    EXPECT_TRUE(log.Contains("Skipping corrupt dung save file..."));
    // Names from outside the slot's plain names are refused.
    EXPECT_EQ(KryDungeon::LoadLevelFile("dung\\..\\x.dung"), nullptr);
    // Saving checks the name as reading does. This one mixes both kinds of slash and climbs out of
    // the folder.
    a->m_LevelFileName = "dung\\../../evil.dung";
    a->SaveLevel();
    EXPECT_TRUE(log.Contains("is not a level file name"));
}

}  // namespace

/*
 * Checks the level class away from its grid: its named properties, the map generation steps, its
 * construction values, and its clocks and cinematic mode. The generation tests seed their own
 * random engine, and the finalize test swaps in hooks that log their calls to g_Steps. Hooks, the
 * current dungeon and the input state are global, so tests that change the hooks or the input put
 * them back before they end.
 */
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "launcher/core/lum_globals.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

// The generator's placed tile, opaque to the dungeon.
struct KryPlacedTile {
    // The test creates a vector of these, which needs a complete type; the value itself is not
    // read here.
    s32 m_Unused = 0;
};

namespace {

using KryTest::TestDungeon;

// Looks a property up by its display name in the class's table. Most callers use the result
// without a null check, so the name must match an entry exactly.
Vek::ValueProperty* Find(const char* name) {
    return KryDungeonBase::StaticGetClass()->FindValueProperty(VekString(name));
}

TEST(DungeonProperties, TableReadsAndWritesMembers) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    // The order follows the index in m_LayerEnabled: Shadows is entry 5 here and flag 5 below.
    const char* layers[] = {"Pre-Floor", "Floor", "Floor Ov.", "Path", "Path Ov.", "Shadows", "Walls back",
                            "Walls front_sort", "Walls back_sort"};
    for (u32 i = 0; i < 9; ++i) {
        Vek::ValueProperty* p = Find(layers[i]);
        ASSERT_NE(p, nullptr) << layers[i];
        EXPECT_EQ(p->m_GroupPath, "Layers");
        EXPECT_EQ(p->GetValueString(d.Get()), "1");
    }
    Vek::ValueProperty* shadows = Find("Shadows");
    EXPECT_TRUE(shadows->SetValueString(d.Get(), "0"));
    EXPECT_FALSE(d->m_LayerEnabled[5]);
    // The layer is off at this point, so the write shows that a value other than 1 also turns it
    // on.
    EXPECT_TRUE(shadows->SetValueString(d.Get(), "2"));
    EXPECT_TRUE(d->m_LayerEnabled[5]);
    // Floats are printed with three decimals, so 1.25 reads back as 1.250.
    d->m_Loudness = 1.25f;
    EXPECT_EQ(Find("Noise counter")->GetValueString(d.Get()), "1.250");
    EXPECT_TRUE(Find("Noise counter")->m_ReadOnly);
    EXPECT_EQ(Find("Ambient Color")->GetValueString(d.Get()), "16, 16, 16, 255");
    EXPECT_TRUE(Find("RT Size X")->SetValueString(d.Get(), "512"));
    EXPECT_EQ(d->m_LightLayer.m_RTSizeX, 512);
    // Writing the X size must leave the Y size at its initial 128.
    EXPECT_EQ(Find("RT Size Y")->GetValueString(d.Get()), "128");
    EXPECT_TRUE(Find("GameSpeedFactor")->SetValueString(d.Get(), "0.5"));
    EXPECT_EQ(d->m_GameSpeedFactor, 0.5f);
    // A set on an object of another class fails and is logged.
    Vek::RefPtr<Vek::Object> other(new Vek::Object("other"));
    VekTest::LogCapture log;
    EXPECT_FALSE(shadows->SetValueString(other.Get(), "0"));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
}

// The special tiles: the exit between half and nine tenths of the path,
// then the counted kinds 5, 8, 6, 7, 11, 12, 13, 14 between a fifth and four
// fifths, appended to what the list holds; the same engine state repeats.
TEST(DungeonProperties, MapGenDrawsSpecialTiles) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    // With a length of 1000 the exit must fall in 500 to 900 and the counted kinds in 200 to 800.
    d->m_MapGenParams.m_RequestedPathLength = 1000;
    d->m_MapGenParams.m_ExitFunction = 9;
    std::vector<KrySpecialTileRequest> list;
    Vek::RandomEngine random(42);
    d->MapGen_DrawRandomLists(list, random);
    // The counts are still at their initial values, so the exit is the only entry drawn.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Function, 9);
    EXPECT_GE(list[0].m_Distance, 500);
    EXPECT_LE(list[0].m_Distance, 900);
    KryMapGenParams& p = d->m_MapGenParams;
    p.m_SarcophagusCount = 2;
    p.m_FinalLevel = 1;
    p.m_StandCountA = 1;
    p.m_StandCountB = 3;
    p.m_SpecialTile = 1;
    p.m_EventTile = 1;
    p.m_ExtraKinds[0] = 1;
    p.m_ExtraKinds[1] = 2;
    // The same seed is used as for the first list. The exit is drawn before the counted kinds, so
    // raising the counts must not change its distance.
    Vek::RandomEngine again(42);
    // This entry stands for earlier content: it must stay in front, which moves the exit to index
    // 1.
    std::vector<KrySpecialTileRequest> second = {{1, 1}};
    d->MapGen_DrawRandomLists(second, again);
    // Each count repeats its kind: 2 gives 5, 5 and 3 gives 7, 7, 7. With the existing entry and
    // the exit that makes 14 entries.
    const u8 order[] = {1, 9, 5, 5, 8, 6, 7, 7, 7, 11, 12, 13, 14, 14};
    ASSERT_EQ(second.size(), std::size(order));
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].m_Function, order[i]);
        if (i >= 2) {
            EXPECT_GE(second[i].m_Distance, 200);
            EXPECT_LE(second[i].m_Distance, 800);
        }
    }
    EXPECT_EQ(second[1].m_Distance, list[0].m_Distance);
    EXPECT_TRUE(d->MapGen_IsPathLengthAccepted(1.0f, 0));
    EXPECT_TRUE(d->MapGen_IsPathLengthAccepted(1e9f, 7));
}

// Shared by the two hooks below, which are free functions and have no state of their own. A test
// must clear it before use.
std::vector<std::string> g_Steps;

// Stands in for the geometry step. The temporary wall lies in cell (1, 0), whose m_TempWallCount
// the test reads after finalizing.
void InitGeometry(Vek::Object*, KryDungeonBase* d, std::vector<KryPlacedTile>&, bool skip) {
    g_Steps.push_back(skip ? "geometry skip" : "geometry");
    KryTest::BuildFixtureRoom(*d);
    d->AddWallSegment(-1, -1, kKryWallTemporary, 500, 300, 700, 300);
}

// Logs the length as a whole number, which shows that the value given to MapGen_FinalizeMap
// arrives here.
void Populate(Vek::Object*, KryDungeonBase*, Vek::RandomEngine&, f32 length) {
    g_Steps.push_back("populate " + std::to_string(s32(length)));
}

// Finishing a map builds the geometry, populates, removes the temporary
// walls and notes the version in the generation text.
TEST(DungeonProperties, FinalizeMapRunsTheSteps) {
    // The hooks are global, so the full set is copied first and restored at the end. The checks in
    // between are EXPECT, which do not leave the test early, so the restore is reached after a
    // failed check too.
    KryDungeonHooks saved = KryGetDungeonHooks();
    KryGetDungeonHooks().m_InitGeometry = &InitGeometry;
    KryGetDungeonHooks().m_PopulateDungeon = &Populate;
    g_Steps.clear();
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->m_GenerationInfo = "seed 1";
    std::vector<KryPlacedTile> tiles(2);
    Vek::RandomEngine random(1);
    EXPECT_EQ(d->MapGen_FinalizeMap(tiles, random, 4321, nullptr, false), d.Get());
    EXPECT_EQ(g_Steps, (std::vector<std::string>{"geometry", "populate 4321"}));
    EXPECT_EQ(d->Cell(1, 0).m_TempWallCount, 0);
    EXPECT_EQ(d->m_GenerationInfo, "seed 1(" + LumGetVersion() + ")");
    KryGetDungeonHooks() = saved;
}

// Tileset kinds by name, construction values, and the current dungeon.
TEST(DungeonBase, ConstructionTilesetAndCurrent) {
    KryTest::GenerationHooks hooks;
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    EXPECT_EQ(KryDungeonBase::GetCurrent(), d.Get());
    EXPECT_EQ(d->m_LightLayer.m_AmbientColor.m_Value, 0xff101010u);
    EXPECT_EQ(d->m_WindowMargin, 300);
    EXPECT_EQ(d->m_WindowCountdown, -1.0f);
    EXPECT_EQ(d->m_ActiveWindow[2], -1);
    EXPECT_EQ(d->m_Zoom1 * d->m_Zoom2, 1.0f);
    ASSERT_TRUE(d->m_MarkerSprites);
    ASSERT_EQ(d->m_MarkerSprites->m_Count, 3u);
    EXPECT_EQ(d->m_MarkerSprites->m_Entries[1].m_Sprite, 802u);
    EXPECT_EQ(d->m_MarkerSprites->m_Entries[0].m_Scale, 0.7f);
    EXPECT_EQ(d->m_MarkerSprites->m_Entries[2].m_OffsetY, 10.0f);
    EXPECT_EQ(d->m_MarkerSprites->m_Entries[2].m_Alpha, -1.0f);
    EXPECT_EQ(d->GetGroupCount(), 1u);
    EXPECT_EQ(d->GetGroup(0), &d->m_Effects);
    struct Case {
        const char* m_Name;
        s32 m_Kind;
    };
    // The match needs the full file name, with or without the folder: at.vek falls back to kind 0
    // although it is the tail of cat.vek.
    for (const Case& c : {Case{"tilesets\\maze.vek", 0}, Case{"tilesets\\cat.vek", 1}, Case{"hell.vek", 2},
                          Case{"cat.vek", 1}, Case{"at.vek", 0}, Case{"tilesets\\hell.vek", 2}}) {
        Vek::RefPtr<Vek::Object> t(new Vek::Object(c.m_Name));
        d->SetTileset(t.Get());
        EXPECT_EQ(d->m_TilesetKind, c.m_Kind) << c.m_Name;
    }
    // Both values differ from their defaults, so a null tileset that reset either of them would be
    // noticed.
    d->m_TilesetKind = 2;
    d->m_LightLayer.m_AmbientColor = Vek::Color(1u);
    d->SetTileset(nullptr);
    EXPECT_EQ(d->m_TilesetKind, 2);
    EXPECT_EQ(d->m_LightLayer.m_AmbientColor.m_Value, 1u);
    // A dungeon that is not the current one still leaves none behind.
    Vek::RefPtr<TestDungeon> other(new TestDungeon);
    EXPECT_EQ(KryDungeonBase::GetCurrent(), other.Get());
    d = nullptr;
    EXPECT_EQ(KryDungeonBase::GetCurrent(), nullptr);
}

// The level clock rebases at 1,000,000 together with the cell stamps; the
// wrap clock restarts at 0; cinematic mode keeps the clock and snapshots once.
TEST(DungeonBase, TimersAndCinematicMode) {
    Vek::RefPtr<TestDungeon> d(new TestDungeon);
    d->CreateGrid(12, 12);
    const f32 view[4] = {0, 0, 1280, 720};
    std::copy(view, view + 4, d->m_ViewRect);
    // With cells 400 wide this one starts at 4000, far outside the 1280 by 720 view, so the update
    // does not stamp it afresh.
    d->Cell(10, 10).m_ActiveStamp = 999990;
    d->m_LevelClock = 999999.5f;
    d->m_WrapClock = 99999.9f;
    // The clock reaches 1000000.5 and drops to 0.5. The far cell's stamp drops by the same million
    // to -10, so its age stays 10.5, while the visible cell (0, 0) takes the new clock value. The
    // wrap clock restarts at exactly 0 and does not carry the excess over.
    d->Update(1.0f);
    EXPECT_EQ(d->m_LevelClock, 0.5f);
    EXPECT_EQ(d->m_WrapClock, 0);
    EXPECT_EQ(d->Cell(0, 0).m_ActiveStamp, 0.5f);
    EXPECT_EQ(d->Cell(10, 10).m_ActiveStamp, -10);
    VekTest::LogCapture log;
    d->SetCinematicMode(true);
    ASSERT_TRUE(d->m_Snapshot);
    const size_t snapshot = d->m_Snapshot->m_Data.size();
    EXPECT_GT(snapshot, 0u);
    // The repeated call is logged but must not take a second snapshot, which would replace the
    // state saved on entry.
    d->SetCinematicMode(true);
    EXPECT_EQ(log.Count("KryDungeon::SaveSnapshot()"), 1);
    const f32 clock = d->m_LevelClock;
    d->Update(1.0f);
    EXPECT_EQ(d->m_LevelClock, clock);
    EXPECT_TRUE(Vek::Root::Get()->GetInput().m_InputBlocked);
    // The input object belongs to the root and outlives this level, so the block is lifted by hand
    // for later tests.
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    d->SetCinematicMode(false);
    EXPECT_FALSE(d->m_Snapshot);
    // The two calls with true are counted; the one with false does not match this text.
    EXPECT_EQ(log.Count("KryDungeonBase::SetCinematicMode(1)"), 2);
}

}  // namespace

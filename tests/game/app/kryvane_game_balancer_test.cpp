/*
 * Checks that a game root's balance settings, its tilesets, curves and numbers, survive an export
 * to a file in memory and an import into a game root, and that gold and upgrade budgets follow
 * from the curves. FillBalancer gives a game known content, Export writes it and rewinds the file,
 * and Bytes makes two exports comparable. Records of other versions are made by patching the bytes
 * of a fresh export, so those offsets depend on what FillBalancer puts in.
 */
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "tests/game/app/game_tables_fixture.h"

#include <cstring>

namespace {

using VekTest::GameTablesTest;

std::string Bytes(Vek::VectorFile* file) { return std::string(file->m_Data.begin(), file->m_Data.end()); }

Vek::RefPtr<Vek::VectorFile> Export(KryvaneGame* game) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    // EXPECT is used because ASSERT cannot leave a function that returns a value. The rewind below
    // lets the caller import the file at once.
    EXPECT_TRUE(game->ExportBalancer(false, file.Get()));
    file->Seek(0, 0);
    return file;
}

// A balancer with one tileset of one path and entry, and values of its own.
void FillBalancer(KryvaneGame* game) {
    Vek::RefPtr<KryBalansTileset> tileset(new KryBalansTileset("maze"));
    tileset->m_ModWeight = 2.0f;
    tileset->m_TilesetResource = "tilesets\\maze.vek";
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("path 0"));
    Vek::RefPtr<KryBalansMonster> monster(new KryBalansMonster("skeleton"));
    monster->m_Type = 401;
    monster->m_SpawnCurve = {{0.0f, 1.0f}, {1.0f, 0.5f}};
    path->InsertObject(monster.Get(), 0, 1);
    tileset->InsertObject(path.Get(), KryBalansTileset::kPathsGroup, 1);
    game->InsertObject(tileset.Get(), kKryGroupBalanceTilesets, 1);
    // The numbers of points, 2, 3, 2 and 2, are built into the offsets of the version 1 test; a
    // curve that gains or loses a point moves what follows it.
    game->m_GoldCurve = {{0.0f, 0.01f}, {1.0f, 1.0f}};
    game->m_CardsCurve = {{0.0f, 0.0f}, {0.5f, 0.75f}, {1.0f, 1.0f}};
    game->m_UpgradeCurve = {{0.0f, 0.0f}, {1.0f, 0.5f}};
    game->m_BossCurve = {{0.0f, 0.1f}, {1.0f, 0.3f}};
    game->m_GoldMax = 80000;
    game->m_GoldPerModFP[2] = 2500;
    game->m_CardsEndMod = 100.0f;
    game->m_UpgradeCardsAtEndMod = 40;
    game->m_FPUpgradeCardsPerMod = 0.5f;
    game->m_FPExpPerMod[1] = 900.0f;
    game->m_BossPointsPerModFP[3] = 30.0f;
    game->m_BossMax = 90.0f;
}

TEST_F(GameTablesTest, TheBalancerExportsAndImportsByteForByte) {
    FillBalancer(m_Game.Get());
    Vek::RefPtr<Vek::VectorFile> first = Export(m_Game.Get());

    Vek::RefPtr<KryvaneGame> other = OtherGame("other");
    ASSERT_TRUE(other->ImportBalancer(false, first.Get()));
    EXPECT_EQ(other->GetName(), "Kryvane Game") << "the root takes the file's name";
    ASSERT_EQ(other->m_BalanceTilesets.Size(), 1u);
    KryBalansTileset* t = other->GetBalanceTilesets()[0];
    EXPECT_EQ(t->m_TilesetResource, "tilesets\\maze.vek");
    ASSERT_EQ(t->m_Paths.Size(), 1u);
    EXPECT_EQ(t->m_Paths.Members()[0]->m_Monsters.Size(), 1u);
    EXPECT_EQ(other->m_CardsCurve, m_Game->m_CardsCurve);
    EXPECT_EQ(other->m_GoldMax, 80000u);
    EXPECT_EQ(other->m_GoldPerModFP[2], 2500u);
    EXPECT_EQ(other->m_UpgradeCardsAtEndMod, 40u);
    EXPECT_EQ(other->m_FPExpPerMod[1], 900.0f);
    EXPECT_EQ(other->m_BossPointsPerModFP[3], 30.0f);
    EXPECT_EQ(other->m_BossMax, 90.0f);
    // Equal bytes cover the fields not compared above, and the name too, as it is part of the
    // root's record.
    EXPECT_EQ(Bytes(Export(other.Get()).Get()), Bytes(first.Get()));

    EXPECT_FALSE(other->ExportBalancer(true, first.Get()));
    EXPECT_FALSE(other->ImportBalancer(false, nullptr));
    EXPECT_EQ(other->GetExportCaption(0), "Kry balanser definition");
    EXPECT_EQ(other->GetImportExtension(0), ".kry");
}

TEST_F(GameTablesTest, ImportReplacesTheTilesetsHeldBefore) {
    FillBalancer(m_Game.Get());
    Vek::RefPtr<Vek::VectorFile> file = Export(m_Game.Get());
    Vek::RefPtr<KryBalansTileset> before(new KryBalansTileset("before"));
    // Added after the export, so the file knows nothing of it. The import drops both held
    // tilesets, and this one, kept alive by the test's own pointer, ends without a parent.
    m_Game->InsertObject(before.Get(), kKryGroupBalanceTilesets, 1);
    ASSERT_EQ(m_Game->m_BalanceTilesets.Size(), 2u);
    ASSERT_TRUE(m_Game->ImportBalancer(false, file.Get()));
    ASSERT_EQ(m_Game->m_BalanceTilesets.Size(), 1u) << "the loaded tileset only";
    EXPECT_EQ(m_Game->GetBalanceTilesets()[0]->GetName(), "maze");
    EXPECT_EQ(before->GetParentCount(), 0);
}

TEST_F(GameTablesTest, VersionOneRecordsAndUnknownVersions) {
    FillBalancer(m_Game.Get());
    std::string bytes = Bytes(Export(m_Game.Get()).Get());
    // The root record: class, id, name, block size, then the version byte.
    const std::string cls = "KryvaneGame";
    // The four bytes after the class name are the id. With the class name at p and a stored name
    // length of 12, record is p + 15, block p + 31 and version p + 35.
    const size_t record = bytes.find(cls) + cls.size() + 4;
    u32 nameLength = 0;
    std::memcpy(&nameLength, bytes.data() + record, 4);
    const size_t block = record + 4 + nameLength;
    const size_t version = block + 4;
    ASSERT_EQ(bytes[version], 2);
    // Version 1 ends the counts and factors after the upgrade cards at end mod.
    std::string v1 = bytes;
    v1[version] = 1;
    // A curve takes a four-byte count and eight bytes a point, so the four curves take 20 + 28 +
    // 20 + 20 = 88 bytes. With the version byte and 24 bytes of single values, the upgrade count
    // lies 113 bytes after version. The 20 bytes behind it are cut out.
    const size_t upgradeAtEnd = version + 1 + (4 + 2 * 8) + (4 + 3 * 8) + (4 + 2 * 8) + (4 + 2 * 8) + 4 + 16 + 4;
    v1.erase(upgradeAtEnd + 4, 4 + 16);
    u32 size = 0;
    std::memcpy(&size, v1.data() + block, 4);
    // The stored block size must shrink by the same 20 bytes, or it would no longer match the data
    // that is left.
    size -= 20;
    std::memcpy(v1.data() + block, &size, 4);

    Vek::RefPtr<KryvaneGame> other = OtherGame("other");
    // A value other than zero shows that a version 1 import clears the field rather than leaving
    // it alone.
    other->m_FPExpPerMod[0] = 5.0f;
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(v1.begin(), v1.end());
    ASSERT_TRUE(other->ImportBalancer(false, file.Get()));
    EXPECT_EQ(other->m_UpgradeCardsAtEndMod, 64u) << "whatever was stored";
    EXPECT_EQ(other->m_FPUpgradeCardsPerMod, 0.0f);
    EXPECT_EQ(other->m_FPExpPerMod[0], 0.0f);
    EXPECT_EQ(other->m_BossMax, 90.0f);
    EXPECT_EQ(other->m_BalanceTilesets.Size(), 1u);

    VekTest::LogCapture log;
    std::string v3 = bytes;
    v3[version] = 3;
    file->m_Data.assign(v3.begin(), v3.end());
    // The same file object was read by the import above, so its position has to go back to the
    // start.
    file->Seek(0, 0);
    EXPECT_FALSE(other->ImportBalancer(false, file.Get()));
    EXPECT_TRUE(log.Contains("KryvaneGame::Serialize -> Unknown balancer version 3"));
}

TEST_F(GameTablesTest, DefaultsFillOnlyTheCurvesTheFileLeftEmpty) {
    m_Game->m_GoldCurve = {{0.0f, 0.1f}, {1.0f, 0.9f}};
    m_Game->m_GoldMax = 5000;
    // The gold curve holds points, so its maximum of 5000 stays as well; the cards and upgrade
    // numbers are filled in along with the empty curves.
    m_Game->FillBalancerDefaults();
    EXPECT_EQ(m_Game->m_GoldCurve.size(), 2u) << "a loaded gold curve stays";
    EXPECT_EQ(m_Game->m_GoldMax, 5000u);
    EXPECT_EQ(m_Game->m_CardsCurve, (Kry::PointCurve{{0.0f, 0.0f}, {1.0f, 1.0f}}));
    EXPECT_EQ(m_Game->m_BossCurve, (Kry::PointCurve{{0.0f, 0.2f}, {1.0f, 0.2f}}));
    EXPECT_EQ(m_Game->m_CardsEndMod, 120.0f);
    EXPECT_EQ(m_Game->m_UpgradeCardsAtEndMod, 60u);
}

TEST_F(GameTablesTest, BudgetsOfGoldCardsAndUpgradesFollowTheCurves) {
    m_Game->FillBalancerDefaults();
    // 57.5 is half of 115, so half of the maximum of 100000 gold is given, and 30 of the 60
    // upgrade cards. A mod of 230 is cut to 115 and gives the full amount.
    EXPECT_EQ(m_Game->GetGoldForMod(57.5f), 50000u);
    EXPECT_EQ(m_Game->GetGoldForMod(230.0f), 100000u);
    EXPECT_EQ(m_Game->GetGoldForMod(0.0f), 0u);
    EXPECT_EQ(m_Game->GetUpgradesForMod(57.5f), 30u);
    EXPECT_EQ(m_Game->GetUpgradesForMod(500.0f), 60u) << "mods above 115 count as 115";
    m_Game->m_GoldCurve.resize(1);
    EXPECT_EQ(m_Game->GetGoldForMod(57.5f), 0u) << "fewer than two points";

    // "Balanser\Starting Gold" is the first point's share of the maximum.
    m_Game->m_GoldCurve = {{0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}};
    Vek::ValueProperty* start = KryvaneGame::StaticGetClass()->FindValueProperty("Starting Gold");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetValueString(m_Game.Get()), "0");
    // Setting 1000 stores 1000 / 100000 = 0.01 in the first point, from which GetStartingGold gets
    // back to 1000.
    EXPECT_TRUE(start->SetValueString(m_Game.Get(), "1000"));
    EXPECT_FLOAT_EQ(m_Game->m_GoldCurve.front().m_Y, 0.01f);
    EXPECT_EQ(m_Game->GetStartingGold(), 1000u);
    Vek::ValueProperty* fp2 = KryvaneGame::StaticGetClass()->FindValueProperty("FP2 - Gold per Mod");
    ASSERT_NE(fp2, nullptr);
    EXPECT_EQ(fp2->m_GroupPath, "Balanser");
    EXPECT_EQ(fp2->GetValueString(m_Game.Get()), "3000");
}

}  // namespace

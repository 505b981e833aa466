// Random tiles, tile groups and rule sets: weights, the connector table and
// the channel values a level draws.

#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_random_tile.h"
#include "tests/game/generation/tileset_fixtures.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Vek::RefPtr;

TEST(RandomTileGroup, ModeZeroScalesAndOtherModesNormaliseTheWeights) {
    RefPtr<KryTileTemplate> a(new KryTileTemplate("a")), b(new KryTileTemplate("b"));
    RefPtr<KryRandomTileGroup> group(new KryRandomTileGroup("g"));
    for (auto [tile, weight] : {std::pair<KryTileTemplate*, f32>{a.Get(), 1.0f}, {b.Get(), 3.0f}}) {
        auto* r = new KryRandomTile("r");
        r->SetTileTemplate(tile);
        r->m_Weight = weight;
        group->InsertObject(r, 0, 1);
    }
    group->m_WeightMod = 2.0f;
    for (auto [mode, wa, wb] : {std::tuple<u8, f32, f32>{0, 2.0f, 6.0f}, {1, 0.5f, 1.5f}}) {
        group->m_Mode = mode;
        SimpleTileReceiver out;
        group->ProvideTiles(&out);
        ASSERT_EQ(out.m_Tiles.size(), 2u);
        EXPECT_EQ(out.m_Tiles[0].first, a.Get());
        EXPECT_FLOAT_EQ(out.m_Tiles[0].second, wa);
        EXPECT_FLOAT_EQ(out.m_Tiles[1].second, wb);
    }
    EXPECT_TRUE(group->FindTile(b.Get()));
    EXPECT_FALSE(group->FindTile(nullptr));
}

const KryConnectorLink* LinkOf(const KryTileEntry& e, const KryConnector* c) {
    for (const KryConnectorLink& l : e.m_Links)
        if (l.m_Connector == c) return &l;
    return nullptr;
}

TEST(RebuildConnectors, ConnectorsPairOnlyWithTheirNamedPartner) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    KryConnector* north = VekTest::AddConnector(t.Get(), "north");
    KryConnector* south = VekTest::AddConnector(t.Get(), "south");
    KryConnector* east = VekTest::AddConnector(t.Get(), "east");
    KryConnector* stranger = VekTest::AddConnector(t.Get(), "stranger");
    VekTest::PairConnectors(north, south);
    east->m_RefPoint = Vek::Point2D_s32(0, 5);
    // east names south as its side; south does not name east.
    east->SetOtherSideConnector(south);
    KryTileTemplate* corridor = VekTest::AddTemplate(t.Get(), "corridor", 100, 200);
    VekTest::AddConnectorInstance(corridor, north, 50, 0);
    VekTest::AddConnectorInstance(corridor, south, 50, 200);
    KryTileTemplate* twin = VekTest::AddTemplate(t.Get(), "twin", 200, 100);
    VekTest::AddConnectorInstance(twin, north, 50, 0);
    VekTest::AddConnectorInstance(twin, north, 150, 0);
    KryTileTemplate* side = VekTest::AddTemplate(t.Get(), "side", 100, 100);
    VekTest::AddConnectorInstance(side, east, 100, 50);
    VekTest::AddConnectorInstance(side, stranger, 0, 50);
    KryTileTemplate* big = VekTest::AddTemplate(t.Get(), "big_end", 300, 300);
    VekTest::AddConnectorInstance(big, south, 150, 300);
    KryTileTemplate* small = VekTest::AddTemplate(t.Get(), "small_end", 100, 100);
    VekTest::AddConnectorInstance(small, south, 50, 100);
    KryRandomRuleSet* rules = VekTest::AddRuleSet(
        t.Get(), "r", {{corridor, 1.0f}, {twin, 1.0f}, {side, 1.0f}, {big, 1.0f}, {small, 1.0f}});
    rules->RebuildConnectors();
    ASSERT_EQ(rules->m_TileTable.size(), 5u);
    const KryTileEntry& eCorridor = rules->m_TileTable[0];
    const KryTileEntry& eTwin = rules->m_TileTable[1];
    const KryTileEntry& eSide = rules->m_TileTable[2];

    // A tile with a north and a south opening fits itself under each, once.
    const KryConnectorLink* up = LinkOf(eCorridor, north);
    ASSERT_TRUE(up);
    ASSERT_EQ(up->m_Candidates.size(), 3u);
    // The smallest dead end is moved first.
    EXPECT_EQ(up->m_Candidates[0].m_Entry->m_Template, small);
    // Below the corridor: the tiles whose connector names south as its other
    // side, the twin (a dead end: both its instances share one link) first.
    const KryConnectorLink* down = LinkOf(eCorridor, south);
    ASSERT_TRUE(down);
    std::vector<std::string> below;
    for (const KryTileCandidate& c : down->m_Candidates) below.push_back(c.m_Entry->m_Template->GetName());
    EXPECT_EQ(below, (std::vector<std::string>{"twin", "corridor", "twin", "side"}));
    // The corridor above the corridor: joining points on the same spot.
    for (const KryTileCandidate& c : up->m_Candidates)
        if (c.m_Entry == &eCorridor) {
            EXPECT_EQ(c.m_Dx, 0);
            EXPECT_EQ(c.m_Dy, -200);
            EXPECT_EQ(c.m_JoinConnector, south);
        }
    // Two instances of one connector share a link with both their candidates.
    ASSERT_EQ(eTwin.m_Links.size(), 1u);
    std::vector<s32> dx;
    for (const KryTileCandidate& c : eTwin.m_Links[0].m_Candidates)
        if (c.m_Entry == &eCorridor) dx.push_back(c.m_Dx);
    std::sort(dx.begin(), dx.end());
    EXPECT_EQ(dx, (std::vector<s32>{0, 100}));
    // east names south, south names north: the side tile joins the corridor
    // from below through its east connector (the joining points meet) and
    // nothing else; the stranger fits nothing and its link stays empty.
    ASSERT_EQ(eSide.m_Links.size(), 2u);
    const KryConnectorLink* eastLink = LinkOf(eSide, east);
    ASSERT_TRUE(eastLink);
    ASSERT_EQ(eastLink->m_Candidates.size(), 1u);
    EXPECT_EQ(eastLink->m_Candidates[0].m_Entry, &eCorridor);
    EXPECT_EQ(eastLink->m_Candidates[0].m_Dx, 100 - 50);
    EXPECT_EQ(eastLink->m_Candidates[0].m_Dy, 5 + 50 - 200);
    EXPECT_TRUE(LinkOf(eSide, stranger)->m_Candidates.empty());
    for (const KryTileCandidate& c : up->m_Candidates) EXPECT_NE(c.m_Entry, &eSide);
    EXPECT_FLOAT_EQ(eCorridor.m_Weight, 1.0f);
    EXPECT_FALSE(rules->HasFunction11Tile());
}

TEST(RebuildConnectors, AnInstanceOfAPlainPrefabIsLoggedAndLeftOut) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    KryTileTemplate* tile = VekTest::AddTemplate(t.Get(), "tile", 100, 100, 11);
    auto* plain = new KryPrefab("plain");
    t->InsertObject(plain, KryTileset::kPrefabsMiscGroup, 1);
    auto* inst = new KryPrefabInstElement("inst");
    inst->SetPrefab(plain);
    tile->InsertObject(inst, KryTileTemplate::kConnectorsGroup, 1);
    KryRandomRuleSet* rules = VekTest::AddRuleSet(t.Get(), "r", {{tile, 2.0f}});
    VekTest::LogCapture log;
    EXPECT_TRUE(rules->HasFunction11Tile());
    EXPECT_TRUE(log.Contains("Bad connector object in tile tile"));
    EXPECT_TRUE(log.Contains("KryRandomRuleSet r - Rebuilding connectors..."));
    ASSERT_EQ(rules->m_TileTable.size(), 1u);
    EXPECT_TRUE(rules->m_TileTable[0].m_Links.empty());
    // Without a tileset the table has entries and no links.
    RefPtr<KryRandomRuleSet> alone(new KryRandomRuleSet("alone"));
    auto* r = new KryRandomTile("r");
    r->SetTileTemplate(VekTest::MakeGridTileset("g")->FindTemplate("room_ns"));
    alone->InsertObject(r, KryRandomRuleSet::kTilesGroup, 1);
    alone->RebuildConnectors();
    ASSERT_EQ(alone->m_TileTable.size(), 1u);
    EXPECT_TRUE(alone->m_TileTable[0].m_Links.empty());
}

TEST(RuleSet, RecordVersionsNormsAndChannelValues) {
    RefPtr<KryRandomRuleSet> rules(new KryRandomRuleSet("r"));
    rules->m_VersionLists[1] = {7, 8, 9};
    rules->m_SarcophagusMultiplier = 3.0f;
    std::string record = VekTest::SaveBlock(rules.Get());
    ASSERT_FALSE(record.empty());
    RefPtr<KryRandomRuleSet> back(new KryRandomRuleSet("b"));
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), record));
    EXPECT_EQ(back->m_VersionLists[1], (std::vector<u8>{7, 8, 9}));
    EXPECT_FLOAT_EQ(back->m_SarcophagusMultiplier, 3.0f);
    // Version 3 has no sarcophagus factor.
    record[0] = 3;
    record.resize(record.size() - 4);
    ASSERT_TRUE(VekTest::LoadBlock(back.Get(), record));
    EXPECT_FLOAT_EQ(back->m_SarcophagusMultiplier, 1.0f);
    record[0] = 5;
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), record));
    // A list longer than the record.
    record[0] = 4;
    record[1] = '\xFF';
    EXPECT_FALSE(VekTest::LoadBlock(back.Get(), record));

    rules->SetStartModNorm(0.5f);
    rules->SetEndModNorm(1.2f);
    EXPECT_EQ(rules->m_StartModNorm, 100);
    EXPECT_EQ(rules->m_EndModNorm, 200);

    RefPtr<KryTileset> t(new KryTileset("t"));
    Vek::RandomEngine random(7);
    {
        VekTest::LogCapture log;
        t->m_ChannelValues[2] = 9;
        t->DrawChannelValues(random, nullptr);
        EXPECT_TRUE(log.Contains("Current Ruleset is empty in tileset"));
        EXPECT_EQ(t->m_ChannelValues[2], 0);
    }
    Vek::RandomEngine expected(7);
    t->DrawChannelValues(random, rules.Get());
    EXPECT_EQ(t->GetCurrentRuleSet(), rules.Get());
    EXPECT_EQ(t->m_ChannelValues[1], rules->m_VersionLists[1][expected.Next() % 3]);
    // Empty lists give 0 and take no draw.
    EXPECT_EQ(t->m_ChannelValues[4], 0);
    EXPECT_EQ(random.Next(), expected.Next());
}

}  // namespace

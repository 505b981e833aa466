/*
 * Checks how monster entries turn into spawn shares, how tilesets divide the mod scale, and how
 * both are stored. An entry's share is the area under its spawn curve within the queried interval,
 * times its scale and the length of its window; a path sums these shares by monster and draws from
 * the caller's random engine for groups. Records are tested one object at a time through a
 * serializator that writes references as zero, so links between objects are tested apart, by
 * saving and loading a whole tree. The tests that need game tables or the game's tileset group run
 * on a fixture, the others on objects they build themselves.
 */
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "tests/game/app/game_tables_fixture.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

namespace {

using VekTest::GameTablesTest;

// Writes the window straight into the fields, so the clamping and ordering done by the "Start/End
// Mod" property do not run; callers pass a start and end already in order.
Vek::RefPtr<KryBalansMonster> Monster(f32 start, f32 end, Kry::PointCurve curve, f32 scale = 100.0f) {
    Vek::RefPtr<KryBalansMonster> m(new KryBalansMonster("m"));
    m->m_StartMod = start;
    m->m_EndMod = end;
    m->m_SpawnCurve = std::move(curve);
    m->m_MonstersScale = scale;
    return m;
}

// Record blocks with room for object references (written as id 0).
class ReferenceRecords : public VekTest::RecordSerializator {
public:
    using RecordSerializator::RecordSerializator;
    // The return value is the number of bytes written, as for a plain field, so a reference takes
    // four bytes whatever it points to.
    u32 WriteU32(Vek::Object*) override {
        const u32 none = 0;
        return u32(m_File->Write(&none, 4));
    }
    // The four bytes must be consumed although the id is dropped: fields stored after a reference,
    // such as the stair factor and the curve, would otherwise be read from the wrong offset.
    bool SerializeObjectPointer(void** slot, const Vek::Class*) override {
        u32 id = 0;
        *slot = nullptr;
        m_File->Read(&id, 4);
        return false;
    }
};

// A failed Serialize gives an empty string, which cannot be mistaken for a record because a record
// has at least its version byte.
std::string Save(Vek::Object* obj) {
    ReferenceRecords ser(false);
    if (!obj->Serialize(&ser)) return std::string();
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

// Succeeds only if the object also consumed the block to its last byte, so a reader that skips a
// trailing field fails here instead of passing unnoticed.
bool Load(Vek::Object* obj, const std::string& bytes) {
    ReferenceRecords ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    return obj->Serialize(&ser) && ser.m_File->m_Position == s32(bytes.size());
}

// The height is 2x, so the area from a to b is b² - a²: 1 over the whole window, 0.75 over its
// second half.
const Kry::PointCurve kRamp = {{0.0f, 0.0f}, {1.0f, 2.0f}};
// The area equals the width, so a share is simply width x scale x window length.
const Kry::PointCurve kFlat = {{0.0f, 1.0f}, {1.0f, 1.0f}};

TEST(BalanceData, ClassesRegisterWithTheirBases) {
    VekTest::ExpectClassesRegistered({
        {"KryBalansMonsterBase", {"Object", "IDuplicatable"}, true},
        {"KryBalansMonster", {"KryBalansMonsterBase"}, false},
        {"KryBalansMonstRndGroup", {"KryBalansMonsterBase"}, false},
        {"KryBalansPath", {"Object", "IDuplicatable"}, false},
        {"KryBalansTileset", {"Object", "IDuplicatable"}, false},
    });
}

TEST(BalanceData, SharesIntegrateTheSpawnCurveOverTheWindow) {
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("path"));
    Vek::RefPtr<KryBalansMonster> ramp = Monster(0.1f, 0.3f, kRamp);
    Vek::RefPtr<KryBalansMonster> flat = Monster(0.0f, 1.0f, kFlat, 10.0f);
    path->InsertObject(ramp.Get(), 0, 1);
    path->InsertObject(flat.Get(), 0, 1);
    Vek::RandomEngine rng(1);

    // 0.2..0.5 is 0.5..1.0 of the window 0.1..0.3: the ramp's area there is
    // 0.75, times the scale 100 and the window's length 0.2.
    KryBalansShares shares;
    path->AccumulateMonsterShares(0.2f, 0.5f, rng, shares);
    EXPECT_FLOAT_EQ(shares.Get(ramp.Get()), 0.75f * 100.0f * 0.2f);
    // The window 0..1 leaves the interval as it is: 0.3 x 10 = 3. Both shares lie above the
    // minimum of 1, so the raise does not show here.
    EXPECT_FLOAT_EQ(shares.Get(flat.Get()), 0.3f * 10.0f * 1.0f);
    ASSERT_EQ(shares.Size(), 2u);
    EXPECT_EQ(shares.m_Entries[0].first, ramp.Get()) << "in the order the entries were added";

    // An interval before the window adds nothing; the flat entry's 0.5 is raised to 1.
    KryBalansShares early;
    path->AccumulateMonsterShares(0.0f, 0.05f, rng, early);
    EXPECT_EQ(early.Get(ramp.Get()), 0.0f);
    // The ramp has no entry at all, so Get answers 0 for an absent monster, and the minimum of 1
    // is not given to monsters without a share.
    EXPECT_EQ(early.Size(), 1u);
    EXPECT_EQ(early.Get(flat.Get()), 1.0f);

    // A second path adds to the same map; values already there are raised too.
    KryBalansShares sum;
    sum.Add(flat.Get(), 0.25f);
    path->AccumulateMonsterShares(0.1f, 0.2f, rng, sum);
    // The minimum applies to the sum: 0.25 + 0.1 x 10 = 1.25. Raising the stored 0.25 to 1 before
    // adding would give 2.
    EXPECT_FLOAT_EQ(sum.Get(flat.Get()), 1.25f);
    // 0.1..0.2 is the first half of the ramp's window, with area 0.25, which makes 5.
    EXPECT_FLOAT_EQ(sum.Get(ramp.Get()), 0.25f * 100.0f * 0.2f);
}

TEST(BalanceData, EntriesWithoutShareAndRandomGroups) {
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("path"));
    Vek::RefPtr<KryBalansMonster> single = Monster(0.0f, 1.0f, {{0.5f, 3.0f}});
    Vek::RefPtr<KryBalansMonstRndGroup> empty(new KryBalansMonstRndGroup("empty"));
    Vek::RefPtr<KryBalansMonstRndGroup> group(new KryBalansMonstRndGroup("group"));
    Vek::RefPtr<KryBalansMonster> a = Monster(0.0f, 1.0f, kFlat, 1.0f), b = Monster(0.0f, 1.0f, kFlat, 1.0f);
    group->InsertObject(a.Get(), 0, 1);
    path->InsertObject(single.Get(), 0, 1);
    path->InsertObject(empty.Get(), 0, 1);
    path->InsertObject(group.Get(), 0, 1);

    // Equal seeds keep the two engines in step, so the mirror shows how many words the path
    // consumed.
    Vek::RandomEngine rng(7), mirror(7);
    KryBalansShares shares;
    path->AccumulateMonsterShares(0.0f, 0.1f, rng, shares);
    EXPECT_EQ(shares.Get(single.Get()), 0.0f) << "a one-point curve has no area";
    EXPECT_EQ(shares.Get(a.Get()), 1.0f) << "0.1 is raised to 1";
    EXPECT_EQ(shares.Size(), 1u);
    mirror.Next();  // the group of one member still drew a word
    // One word in total: neither the single entry nor the empty group draws. A change in the
    // number of draws would shift every later roll from the same engine.
    EXPECT_EQ(rng.Next(), mirror.Next());

    group->InsertObject(b.Get(), 0, 1);
    Vek::RandomEngine pick(11), expected(11);
    // The pick is the drawn word modulo the number of members, in insertion order: an even word
    // takes the first, an odd one the second.
    for (s32 i = 0; i < 8; ++i) EXPECT_EQ(group->PickMonster(pick), expected.Next() % 2 == 0 ? a.Get() : b.Get());
    EXPECT_EQ(empty->PickMonster(pick), nullptr);
}

TEST(BalanceData, StartEndModTextIsParsedAndKeptInOrder) {
    Vek::RefPtr<KryBalansMonster> m(new KryBalansMonster("m"));
    Vek::ValueProperty* prop = KryBalansMonster::StaticGetClass()->FindValueProperty("Start/End Mod");
    ASSERT_NE(prop, nullptr);
    // The default window, printed with two decimals.
    EXPECT_EQ(prop->GetValueString(m.Get()), "0.10, 0.30");
    struct Case {
        const char* m_Text;
        f32 m_Start, m_End;
    };
    // A reversed pair is not swapped: the start is pulled down to the end, so "0.6,0.4" leaves an
    // empty window at 0.4. Values outside 0..1 are clamped, and a space after the comma is
    // accepted, so text the property prints can be set again.
    for (Case c : {Case{"0.6,0.4", 0.4f, 0.4f}, Case{"-1,2", 0.0f, 1.0f}, Case{"0.25, 0.75", 0.25f, 0.75f}}) {
        EXPECT_TRUE(prop->SetValueString(m.Get(), c.m_Text));
        EXPECT_FLOAT_EQ(m->m_StartMod, c.m_Start) << c.m_Text;
        EXPECT_FLOAT_EQ(m->m_EndMod, c.m_End) << c.m_Text;
    }
    // A set on an object of another class fails with the engine's message.
    VekTest::LogCapture log;
    Vek::RefPtr<KryBalansPath> other(new KryBalansPath("p"));
    EXPECT_FALSE(prop->SetValueString(other.Get(), "0,1"));
    EXPECT_TRUE(log.Contains("GetSetMemberProp -> SetValue failed"));
}

TEST_F(GameTablesTest, SettingTheTypeNamesTheEntryAfterTheMonsterTable) {
    Use(&KryvaneGame::m_MonstersTable,
        "type;ID;LID;LSID;name;\r\n"
        "17;17;17;17;bat;\r\n"
        "401;401;401;401;skeleton;\r\n");
    Vek::RefPtr<KryBalansMonster> m(new KryBalansMonster("m"));
    Vek::ValueProperty* type = KryBalansMonster::StaticGetClass()->FindValueProperty("Type");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->SetValueString(m.Get(), "17"));
    EXPECT_EQ(m->m_Type, 17u);
    EXPECT_EQ(m->GetName(), "bat");
    // A name the table does not hold shows whether the setter looked it up again; with "bat" still
    // in place a second lookup would go unseen.
    m->SetName("renamed");
    type->SetValueString(m.Get(), "17");
    EXPECT_EQ(m->GetName(), "renamed") << "the same type changes nothing";
    type->SetValueString(m.Get(), "401");
    EXPECT_EQ(m->GetName(), "skeleton");
    EXPECT_EQ(type->GetValueString(m.Get()), "401");
}

TEST_F(GameTablesTest, TilesetsShareTheModScaleByWeight) {
    Vek::RefPtr<KryBalansTileset> maze(new KryBalansTileset("maze")), crypt(new KryBalansTileset("crypt"));
    maze->m_ModWeight = 1.0f;
    crypt->m_ModWeight = 3.0f;
    m_Game->InsertObject(maze.Get(), kKryGroupBalanceTilesets, 1);
    m_Game->InsertObject(crypt.Get(), kKryGroupBalanceTilesets, 1);
    EXPECT_EQ(m_Game->GetTotalTilesetWeight(), 4.0f);
    // Ranges follow insertion order on a scale of 115: weight 1 of 4 gives 28.75, and the next
    // tileset starts where this one ends.
    EXPECT_EQ(m_Game->GetTilesetModRange(maze.Get()), std::make_pair(0.0f, 28.75f));
    EXPECT_EQ(m_Game->GetTilesetModRange(crypt.Get()), std::make_pair(28.75f, 115.0f));
    EXPECT_EQ(m_Game->FindTilesetIndex(crypt.Get()), 1);
    // A tileset that is not found gives the count, here 2, so the result must be compared with the
    // count before it is used as an index.
    EXPECT_EQ(m_Game->FindTilesetIndex(nullptr), 2);
    EXPECT_FLOAT_EQ(crypt->GetModLength(), 86.25f);
    // Half of the length 86.25 past the start gives 0.5; positions before or after the range clamp
    // to 0 and 1.
    EXPECT_FLOAT_EQ(crypt->GetProgress(28.75f + 43.125f), 0.5f);
    EXPECT_EQ(crypt->GetProgress(0.0f), 0.0f);
    EXPECT_EQ(crypt->GetProgress(500.0f), 1.0f);

    // Weights of 0: an error and empty ranges, no division by zero.
    VekTest::LogCapture log;
    maze->m_ModWeight = 0.0f;
    crypt->m_ModWeight = 0.0f;
    EXPECT_EQ(m_Game->GetTilesetModRange(crypt.Get()), std::make_pair(0.0f, 0.0f));
    EXPECT_TRUE(log.Contains("KryvaneGame::GetTilesetModRange -> No balance tileset has a mod weight"));
    EXPECT_EQ(crypt->GetModLength(), 0.0f);
    EXPECT_EQ(crypt->GetProgress(50.0f), 0.0f);
}

TEST(BalanceData, RecordsReadBackWhatTheyWrote) {
    Vek::RefPtr<KryBalansMonster> m = Monster(0.2f, 0.6f, kRamp, 42.0f);
    m->m_Type = 401;
    m->m_StairDistMult = 2.5f;
    m->m_AvailableForRandomSpawns = true;
    // 46 bytes in all. The curve takes the last 20: four ahead of the points, then two points of
    // two floats.
    const std::string block = Save(m.Get());
    // version, type, window, scale, flag, variant id, stair factor, curve.
    ASSERT_EQ(block.size(), 1u + 4 + 8 + 4 + 1 + 4 + 4 + 4 + 16);
    EXPECT_EQ(block[0], 2);
    Vek::RefPtr<KryBalansMonster> back(new KryBalansMonster("b"));
    ASSERT_TRUE(Load(back.Get(), block));
    EXPECT_EQ(back->m_Type, 401u);
    EXPECT_EQ(back->m_StartMod, 0.2f);
    EXPECT_EQ(back->m_EndMod, 0.6f);
    EXPECT_EQ(back->m_MonstersScale, 42.0f);
    EXPECT_TRUE(back->m_AvailableForRandomSpawns);
    EXPECT_EQ(back->m_StairDistMult, 2.5f);
    EXPECT_EQ(back->m_SpawnCurve, kRamp);

    // Version 1 has no stair factor and keeps 1.0; version 3 fails at once.
    std::string v1 = block;
    v1[0] = 1;
    // Removes bytes 22 to 25, the stair factor, so that the curve directly follows the variant id.
    v1.erase(1 + 4 + 8 + 4 + 1 + 4, 4);
    // Neither the default nor the saved value, so the 1.0 below can only come from the load
    // itself.
    back->m_StairDistMult = 7.0f;
    ASSERT_TRUE(Load(back.Get(), v1));
    EXPECT_EQ(back->m_StairDistMult, 1.0f);
    EXPECT_EQ(back->m_SpawnCurve, kRamp);
    std::string v3 = block;
    v3[0] = 3;
    // A marker: the version is checked before the type is read, so a rejected record leaves the
    // type as it was.
    back->m_Type = 5;
    EXPECT_FALSE(Load(back.Get(), v3));
    EXPECT_EQ(back->m_Type, 5u);

    Vek::RefPtr<KryBalansTileset> t(new KryBalansTileset("t"));
    t->m_ModWeight = 2.0f;
    t->m_TilesetResource = "tilesets\\maze.vek";
    t->m_Color = Vek::Color(0xFF102030u);
    t->m_PathLengthMult = 1.25f;
    Vek::RefPtr<KryBalansTileset> tb(new KryBalansTileset("tb"));
    ASSERT_TRUE(Load(tb.Get(), Save(t.Get())));
    EXPECT_EQ(tb->m_ModWeight, 2.0f);
    EXPECT_EQ(tb->m_TilesetResource, "tilesets\\maze.vek");
    EXPECT_EQ(tb->m_Color, Vek::Color(0xFF102030u));
    EXPECT_EQ(tb->m_PathLengthMult, 1.25f);
    Vek::RefPtr<KryBalansPath> p(new KryBalansPath("p"));
    for (Vek::Object* o : {static_cast<Vek::Object*>(t.Get()), static_cast<Vek::Object*>(p.Get())}) {
        std::string wrong = Save(o);
        // Version 2 is valid for a monster entry but not for these two classes; each record type
        // counts its versions separately.
        wrong[0] = 2;
        EXPECT_FALSE(Load(o, wrong)) << o->GetClassName();
    }
}

}  // namespace

namespace {

TEST(BalanceData, AnEntryKeepsItsVariantAcrossTheObjectFile) {
    Vek::RefPtr<KryBalansTileset> tileset(new KryBalansTileset("maze"));
    Vek::RefPtr<KryBalansPath> path(new KryBalansPath("path 0"));
    Vek::RefPtr<KryBalansMonster> archer = Monster(0.0f, 0.5f, kFlat), fiery = Monster(0.5f, 1.0f, kRamp);
    archer->SetName("archer");
    fiery->SetName("fiery archer");
    // Never inserted into the tree, so the file holds no object for this reference to find.
    Vek::RefPtr<KryBalansMonster> outside(new KryBalansMonster("outside"));
    // Refers forward to an entry that comes later in the path, so the link can only be set once
    // both entries are loaded.
    archer->m_Variant.Reset(fiery.Get());
    fiery->m_Variant.Reset(outside.Get());
    path->InsertObject(archer.Get(), 0, 1);
    path->InsertObject(fiery.Get(), 0, 1);
    tileset->InsertObject(path.Get(), KryBalansTileset::kPathsGroup, 1);

    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator out(file.Get(), false);
    ASSERT_TRUE(out.SaveHierarchy(tileset.Get()));
    // Writing leaves the position at the end; without the rewind the load would find nothing to
    // read.
    file->Seek(0, 0);
    Vek::BasicSerializator in(file.Get(), false);
    Vek::RefPtr<Vek::Object> loaded(in.LoadHierarchy(nullptr, false, false));
    // The reference to the object outside the tree does not count as a load error; it just becomes
    // null.
    ASSERT_FALSE(in.HadLoadErrors());
    auto* t = Vek::VekCast<KryBalansTileset>(loaded.Get());
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->m_Paths.Size(), 1u);
    auto& monsters = t->m_Paths.Members()[0]->m_Monsters.Members();
    ASSERT_EQ(monsters.size(), 2u);
    auto* a = Vek::VekCast<KryBalansMonster>(monsters.front());
    auto* b = Vek::VekCast<KryBalansMonster>(monsters.back());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetName(), "archer");
    // Compared with the loaded entry, not with fiery: loading creates new objects, and a link to
    // the old one would be wrong even though the names match.
    EXPECT_EQ(a->m_Variant.Get(), b) << "the reference is to the loaded entry";
    EXPECT_EQ(a->GetVariantName(), "fiery archer");
    EXPECT_EQ(b->m_Variant.Get(), nullptr) << "an object outside the file loads as none";
    EXPECT_EQ(b->GetVariantName(), "");
    EXPECT_EQ(b->m_SpawnCurve, kRamp);
}

}  // namespace

// Tilesets: their classes, their file records, the insertion rules of their
// groups and the manager that shares them.

#include "engine/core/files/decoded_files.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_geom_element.h"
#include "game/generation/kry_group_element.h"
#include "game/generation/kry_prefab_inst_element.h"
#include "game/generation/kry_prop_elements.h"
#include "game/generation/kry_random_tile.h"
#include "game/generation/kry_ref_point_element.h"
#include "game/generation/kry_sprite_element.h"
#include "game/generation/kry_tileset_manager.h"
#include "tests/game/generation/tileset_fixtures.h"
#include "tests/support/memory_package.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Vek::Point2D_s32;
using Vek::RefPtr;
using VekTest::LogCapture;

// Each row gives a registered name, the bases expected of it and a flag. A new generation class is
// covered only once it has a row here.
TEST(GenerationClasses, EveryClassRegisters) {
    VekTest::ExpectClassesRegistered({
        {"KryTileset", {"Object", "IDuplicatable"}, false},
        {"KryTilesetManager", {"ResourceManagerBase"}, true},
        {"KryPrefab", {"Object", "IDuplicatable"}, false},
        {"KryConnector", {"KryPrefab"}, false},
        {"KryTileTemplate", {"KryPrefab"}, false},
        {"KryTilesetElement", {"Object", "IDuplicatable"}, true},
        {"KrySpriteElement", {"KryTilesetElement"}, false},
        {"KryPrefabInstElement", {"KryTilesetElement"}, false},
        {"KryPrefabPainterElement", {"KryPrefabInstElement"}, false},
        {"KryGroupElement", {"KryTilesetElement"}, false},
        {"KryElementRandomizer", {"KryGroupElement"}, false},
        {"KryVersionsElement", {"KryGroupElement"}, false},
        {"KryElementClipper", {"KryGroupElement"}, false},
        {"KryGeomElement", {"KryTilesetElement"}, false},
        {"KryRefPointElement", {"KryTilesetElement"}, false},
        {"KryTileFunction", {"KryGroupElement"}, false},
        {"KryIRandomTileProvider", {"Object"}, true},
        {"KryRandomTile", {"KryIRandomTileProvider"}, false},
        {"KryRandomTileGroup", {"KryIRandomTileProvider", "IDuplicatable"}, false},
        {"KryRandomRuleSet", {"Object", "IDuplicatable"}, false},
        {"KryIDungPopulator", {"Object"}, true},
        {"KryCustomElementProvider", {"KryTilesetElement"}, true},
        {"KryStaticObj", {"KryDungObj"}, false},
        {"KryPlanDungeon", {"KryDungeonBase"}, false},
    });
    // The way through the class and the way through GetInstance must lead to one and the same
    // manager.
    EXPECT_EQ(Vek::Class::FindClass("KryTileset")->GetResourceManager(), KryTilesetManager::GetInstance());
    RefPtr<Vek::RefObj> unnamed(Vek::Class::FindClass("KryTileTemplate")->CreateObjectUnnamed());
    EXPECT_EQ(Vek::VekCast<Vek::Object>(unnamed.Get())->GetName(), "unnamed");
}

// A texture of that name in the texture manager, held by the caller.
RefPtr<Vek::Texture> ManagedTexture(const char* name) {
    // The manager's entry adds no reference: a later test finds a count of 1 on such a texture
    // while it holds the pointer itself. The caller must therefore keep the RefPtr for as long as
    // the texture has to be found by name.
    RefPtr<Vek::Texture> t(new Vek::Texture(name));
    Vek::TextureManager::Get()->InsertObject(t.Get());
    return t;
}

// The source tileset dies with the inner block, before the load, so nothing in the loaded one can
// look right by still reaching the old objects. The textures are made outside the block because
// the loaded tileset has to find them again in the texture manager.
TEST(TilesetFile, AWrittenTilesetReadsBackWithItsGroupsFieldsAndReferences) {
    RefPtr<Vek::Texture> floor = ManagedTexture("textures\\fixture_floor.tex");
    RefPtr<Vek::Texture> back = ManagedTexture("textures\\fixture_back.tex");
    std::string bytes;
    {
        RefPtr<KryTileset> t = VekTest::MakeGridTileset("tilesets\\grid.vek");
        t->m_SubTileStride = Point2D_s32(30, 10);
        // Four different channels, so that swapped ones would show.
        t->m_AmbientLight = Vek::Color(1, 2, 3, 4);
        t->SetLayerTexture(1, floor.Get());
        t->SetBackgroundTexture(back.Get());
        auto* wall = new KryPrefab("wall");
        auto* wallMirror = new KryPrefab("wall_mirror");
        // wall points at wall_mirror, which is inserted after it, so the link leads forward to an
        // object later in the same group.
        wall->SetMirrorPrefab(wallMirror);
        // The negative coordinate checks that the sign survives.
        wall->m_RefPointFront = Point2D_s32(5, -7);
        wall->m_SkipPrefabRecord = true;
        t->InsertObject(wall, KryTileset::kPrefabsWallsGroup, 1);
        t->InsertObject(wallMirror, KryTileset::kPrefabsWallsGroup, 1);
        auto* painter = new KryPrefabPainterElement("painter");
        painter->SetPrefab(wall);
        // Two cells wide and one high. Only cell (1, 0) gets a prefab, so the loaded painter must
        // also keep (0, 0) empty.
        painter->SetRepeat(2, 1);
        painter->SetCell(1, 0, wallMirror);
        t->FindTemplate("room_ns")->InsertObject(painter, KryPrefab::kElementsGroup, 1);
        KryRandomRuleSet* rules = t->FindRuleSet("default");
        rules->m_VersionLists[3] = {4, 5};
        rules->m_SarcophagusMultiplier = 2.5f;
        bytes = VekTest::SaveObjectFile(t.Get());
    }
    ASSERT_FALSE(bytes.empty());
    RefPtr<Vek::Object> loaded = VekTest::LoadObjectFile(bytes);
    auto* t = Vek::VekCast<KryTileset>(loaded.Get());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->m_SubTileStride, Point2D_s32(30, 10));
    EXPECT_EQ(t->m_AmbientLight, Vek::Color(1, 2, 3, 4));
    // It must be the very texture held above, not a second one of the same name; layer 0 was never
    // set and has to stay null.
    EXPECT_EQ(t->GetLayerTexture(1), floor.Get());
    EXPECT_EQ(t->GetLayerTexture(0), nullptr);
    EXPECT_EQ(t->GetBackgroundTexture(), back.Get());
    // 15 rooms, one start and four exits.
    EXPECT_EQ(t->GetTemplates().size(), 20u);
    auto* wall = Vek::VekCast<KryPrefab>(t->FindObject("wall", nullptr, KryTileset::kPrefabsWallsGroup));
    auto* wallMirror = Vek::VekCast<KryPrefab>(t->FindObject("wall_mirror", nullptr, KryTileset::kPrefabsWallsGroup));
    ASSERT_TRUE(wall && wallMirror);
    EXPECT_EQ(wall->GetMirrorPrefab(), wallMirror);
    EXPECT_EQ(wall->m_RefPointFront, Point2D_s32(5, -7));
    EXPECT_TRUE(wall->m_SkipPrefabRecord);
    KryTileTemplate* room = t->FindTemplate("room_ns");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->GetConnectors().size(), 2u);
    // AddRoom places instances in the order n, e, s, w, so the first one in "room_ns" is the north
    // one and its partner is south.
    auto* n = Vek::VekCast<KryConnector>(room->GetConnectors()[0]->GetPrefab());
    ASSERT_TRUE(n);
    EXPECT_EQ(n->GetName(), "conn_n");
    EXPECT_EQ(n->GetOtherSideConnector()->GetName(), "conn_s");
    auto* painter = Vek::VekCast<KryPrefabPainterElement>(room->FindObject("painter"));
    ASSERT_TRUE(painter);
    // The painter sits in a template and its prefabs in the walls group, so these links cross from
    // one group of the loaded tree to another.
    EXPECT_EQ(painter->GetPrefab(), wall);
    EXPECT_EQ(painter->GetCell(0, 0), nullptr);
    EXPECT_EQ(painter->GetCell(1, 0), wallMirror);
    KryRandomRuleSet* rules = t->FindRuleSet("default");
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->m_VersionLists[3], (std::vector<u8>{4, 5}));
    EXPECT_FLOAT_EQ(rules->m_SarcophagusMultiplier, 2.5f);
    ASSERT_FALSE(rules->GetTileProviders().empty());
    auto* first = Vek::VekCast<KryRandomTile>(rules->GetTileProviders()[0]);
    ASSERT_TRUE(first);
    // The first combination built has only the north bit set, so the first provider belongs to
    // "room_n".
    EXPECT_EQ(first->GetTileTemplate(), t->FindTemplate("room_n"));
    // The copy holds what the stored form holds.
    RefPtr<Vek::Object> copy(t->Duplicate("copy"));
    ASSERT_TRUE(Vek::VekCast<KryTileset>(copy.Get()));
    EXPECT_EQ(Vek::VekCast<KryTileset>(copy.Get())->GetTemplates().size(), 20u);
}

// Writes fields of a record by hand.
class RecordWriter {
public:
    // False opens the serializer for writing; the reader in LoadRecord passes true. The methods
    // below append a field and return the writer, so a record can be written as one chain in file
    // order.
    RecordWriter() : m_Ser(false), m_IO(&m_Ser) {}
    RecordWriter& U8(u8 v) { return m_IO.U8(v), *this; }
    RecordWriter& U16(u16 v) { return m_IO.U16(v), *this; }
    RecordWriter& U32(u32 v) { return m_IO.U32(v), *this; }
    RecordWriter& S32(s32 v) { return m_IO.S32(v), *this; }
    RecordWriter& F32(f32 v) { return m_IO.F32(v), *this; }
    RecordWriter& Str(VekString s) { return m_IO.String(s), *this; }
    // Filler for skipped stretches; no test looks at its value.
    RecordWriter& Bytes(u32 n) {
        for (u32 i = 0; i < n; ++i) U8(0xAB);
        return *this;
    }
    // The element base record: version 2, weight, window.
    RecordWriter& ElementBase() { return U8(2).F32(1.0f).U8(0).U8(200); }
    std::string Get() const { return std::string(m_Ser.m_File->m_Data.begin(), m_Ser.m_File->m_Data.end()); }

private:
    // Must stay declared before m_IO, which is built on its address: members are constructed in
    // the order of their declaration.
    VekTest::RecordSerializator m_Ser;
    Vek::BlockIO m_IO;
};

// Reads a record alone, as LoadBlock does, with object pointers read as
// identities that resolve to nothing.
bool LoadRecord(Vek::Object* obj, const std::string& bytes) {
    struct Reader : VekTest::RecordSerializator {
        Reader() : RecordSerializator(true) {}
        bool SerializeObjectPointer(void** slot, const Vek::Class*) override {
            *slot = nullptr;
            u32 id = 0;
            // The four bytes are read although the answer is always false; otherwise the fields
            // after the pointer would be read from the wrong place.
            return SerializeBytes(&id, 4) == 4 && false;
        }
    } ser;
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    // Bytes left over count as failure too, so a loader that stops early does not pass. False can
    // thus mean a refused record or one not read to its end.
    return obj->Serialize(&ser) && ser.m_File->m_Position == s32(bytes.size());
}

// A tileset record: version, stride, the layers' texture flags (named
// layers get a path), no background, then the colours the version has.
std::string TilesetRecord(u8 version, u8 layers, const std::vector<const char*>& paths) {
    // A version 3 record with nine unnamed layers has 32 bytes: 10 for the head, 9 flags, 1 for
    // the background and 12 for three colours.
    RecordWriter w;
    w.U8(version).S32(20).S32(10).U8(layers);
    for (u8 i = 0; i < layers; ++i) {
        // A list shorter than the layer count is filled up with unnamed layers, so an empty list
        // gives flags of 0 throughout.
        const char* p = i < paths.size() ? paths[i] : nullptr;
        w.U8(p ? 1 : 0);
        if (p) w.Str(p);
    }
    w.U8(0);
    // From version 2 there are two colours, the first of them m_FootstepColorDark; version 3 puts
    // m_AmbientLight after them. All three values differ, so a mix-up would show.
    if (version >= 2) w.U32(0xFF010203u).U32(0x80040506u);
    if (version >= 3) w.U32(0xFF070809u);
    return w.Get();
}

// A layer count other than nine is logged but still loads, while a version outside 1 to 3 or a
// stride without height is refused.
TEST(TilesetFile, LayerCountsAndVersionsAreReadAsTheFileGivesThem) {
    RefPtr<Vek::Texture> a = ManagedTexture("textures\\fixture_a.tex");
    RefPtr<Vek::Texture> b = ManagedTexture("textures\\fixture_b.tex");
    {
        // Eight layers: the ninth stays empty.
        LogCapture log;
        RefPtr<KryTileset> t(new KryTileset("t"));
        std::vector<const char*> paths(8, nullptr);
        // The path goes on the last of the eight layers, so reading one layer too few would lose
        // it.
        paths[7] = "textures\\fixture_a.tex";
        EXPECT_TRUE(VekTest::LoadBlock(t.Get(), TilesetRecord(3, 8, paths)));
        EXPECT_TRUE(log.Contains("KryTileset::Load -> Layer count mismatch: 9 vs 8 in file"));
        EXPECT_EQ(t->GetLayerTexture(7), a.Get());
        EXPECT_EQ(t->GetLayerTexture(8), nullptr);
    }
    {
        // Ten layers: the tenth path is read and dropped.
        RefPtr<KryTileset> t(new KryTileset("t"));
        std::vector<const char*> paths(10, nullptr);
        paths[8] = "textures\\fixture_a.tex";
        // Index 8 is the tileset's last slot and index 9 has none. Its path must still be read,
        // because the background flag and the colours come after it.
        paths[9] = "textures\\fixture_b.tex";
        EXPECT_TRUE(VekTest::LoadBlock(t.Get(), TilesetRecord(3, 10, paths)));
        EXPECT_EQ(t->GetLayerTexture(8), a.Get());
        // Only the test's own pointer counts, so the dropped path has left no reference behind.
        EXPECT_EQ(b->GetRefCount(), 1);
    }
    // A file version and what loading it must give; the colours mean nothing where m_Loads is
    // false.
    struct Case {
        u8 m_Version;
        bool m_Loads;
        Vek::Color m_Dark, m_Ambient;
    };
    // 0 and 4 lie just outside the accepted versions. Version 1 has neither colour, so both
    // defaults are expected; version 2 has the dark one, and only the ambient light falls back to
    // its default.
    const Case cases[] = {
        {0, false, {}, {}},
        {1, true, Vek::Color(32, 32, 32, 255), Vek::Color(16, 16, 16, 255)},
        {2, true, Vek::Color(0xFF010203u), Vek::Color(16, 16, 16, 255)},
        {3, true, Vek::Color(0xFF010203u), Vek::Color(0xFF070809u)},
        {4, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.m_Version));
        RefPtr<KryTileset> t(new KryTileset("t"));
        // Set to a value that no case expects, so a default counts only if the load really writes
        // it.
        t->m_FootstepColorDark = t->m_AmbientLight = Vek::Color(0x12345678u);
        ASSERT_EQ(VekTest::LoadBlock(t.Get(), TilesetRecord(c.m_Version, 9, {})), c.m_Loads);
        if (!c.m_Loads) continue;
        EXPECT_EQ(t->m_FootstepColorDark, c.m_Dark);
        EXPECT_EQ(t->m_AmbientLight, c.m_Ambient);
    }
    // A stride without height would divide by zero later.
    RecordWriter w;
    // Complete for version 3, with no layers and no background; the height of 0 is the reason the
    // load must fail.
    w.U8(3).S32(20).S32(0).U8(0).U8(0).U32(0).U32(0).U32(0);
    RefPtr<KryTileset> t(new KryTileset("t"));
    LogCapture log;
    EXPECT_FALSE(VekTest::LoadBlock(t.Get(), w.Get()));
    EXPECT_TRUE(log.Contains("Bad sub-tile stride (20, 0)"));
}

// Most records here promise more than they hold and must be refused instead of being read past
// their end. A whole one comes first and loads, which shows that the layout written by hand is
// right.
TEST(TilesetFile, CountsAndSkipsAreCheckedAgainstTheBytesLeft) {
    // The head is the version, four zero bytes and two points, of which the second, (3, 4), ends
    // up in m_RefPointFront.
    auto prefabHead = [](RecordWriter& w, u8 version) { w.U8(version).U32(0).S32(1).S32(2).S32(3).S32(4); };
    {
        // A version-2 prefab has no skip flag; 12 skipped bytes are passed over.
        RecordWriter w;
        prefabHead(w, 2);
        // The count is followed by exactly that many bytes, so the record ends where the skip
        // does, as LoadRecord demands.
        w.U32(12).Bytes(12);
        RefPtr<KryPrefab> p(new KryPrefab("p"));
        // Starts out true, so the load has to clear the flag for a version that does not store it.
        p->m_SkipPrefabRecord = true;
        EXPECT_TRUE(LoadRecord(p.Get(), w.Get()));
        EXPECT_FALSE(p->m_SkipPrefabRecord);
        EXPECT_EQ(p->m_RefPointFront, Point2D_s32(3, 4));
    }
    // m_Object is borrowed: the RefPtrs made below keep the objects for as long as the list is
    // used.
    struct Case {
        const char* m_What;
        Vek::Object* m_Object;
        std::string m_Record;
    };
    auto skipPastEnd = [&] {
        RecordWriter w;
        prefabHead(w, 3);
        // One byte more than there is, the smallest count that must fail.
        w.U32(13).Bytes(12);
        return w.Get();
    };
    auto outlinePastEnd = [&] {
        RecordWriter w;
        prefabHead(w, 3);
        // 0x10000000 points of 8 bytes would need 2^31 bytes, one more than an s32 can hold, so a
        // size worked out in 32 signed bits would turn negative. The record has a single point.
        w.U32(0).U8(0).U8(2).U8(0).U32(0x10000000u).S32(0).S32(0);
        return w.Get();
    };
    auto geomPastEnd = [] {
        RecordWriter w;
        // The count says three points, 24 bytes, but only two follow.
        w.ElementBase().U8(1).U8(0).U8(1).U16(3).S32(0).S32(0).S32(5).S32(5);
        return w.Get();
    };
    auto painterPastEnd = [] {
        // 1000 x 1000 cells, stored 1000 times, in a record of a few bytes.
        RecordWriter w;
        w.ElementBase().U8(2).S32(0).S32(0).S32(1000).S32(1000).U32(0).U8(0).U8(0).U8(1);
        return w.Get();
    };
    auto coordinateOutOfRange = [] {
        RecordWriter w;
        // The one point is there in full, so the length gives no reason to refuse it; x, the
        // largest s32, has to fail on its range.
        w.ElementBase().U8(1).U8(0).U8(1).U16(1).S32(0x7FFFFFFF).S32(0);
        return w.Get();
    };
    RefPtr<KryPrefab> prefab(new KryPrefab("p"));
    RefPtr<KryTileTemplate> tile(new KryTileTemplate("t"));
    RefPtr<KryGeomElement> geom(new KryGeomElement("g"));
    // A second element, so the coordinate case does not start from whatever the refused geometry
    // record left in the first.
    RefPtr<KryGeomElement> geom2(new KryGeomElement("g"));
    RefPtr<KryPrefabPainterElement> painter(new KryPrefabPainterElement("p"));
    const Case cases[] = {
        {"prefab skip", prefab.Get(), skipPastEnd()},
        {"outline points", tile.Get(), outlinePastEnd()},
        {"geometry points", geom.Get(), geomPastEnd()},
        {"painter grid", painter.Get(), painterPastEnd()},
        {"coordinate", geom2.Get(), coordinateOutOfRange()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_What);
        EXPECT_FALSE(LoadRecord(c.m_Object, c.m_Record));
    }
    // The grid still has 25 cells and not the 1,000,000 the record asked for, so it was refused
    // before the cells were made.
    EXPECT_EQ(painter->m_Cells.size(), 25u);
}

// The floor and walls groups refuse classes derived from KryPrefab, not just unrelated ones:
// templates and connectors are both turned away.
TEST(TilesetGroups, PrefabGroupsTakeOnlyPlainPrefabs) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    LogCapture log;
    // Held by RefPtrs because the insertions below are refused, so the tileset never becomes their
    // holder.
    RefPtr<KryTileTemplate> tile(new KryTileTemplate("x"));
    RefPtr<KryConnector> connector(new KryConnector("c"));
    EXPECT_EQ(t->InsertObject(tile.Get(), KryTileset::kPrefabsFloorGroup, 1), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Can't insert anything else than Prefabs into Perfab groups"));
    EXPECT_EQ(t->InsertObject(connector.Get(), KryTileset::kPrefabsWallsGroup, 1), VEK_GROUP_NONE);
    // The work group is the exception and takes a template as well.
    EXPECT_EQ(t->InsertObject(new KryTileTemplate("y"), KryTileset::kPrefabsWorkGroup, 1),
              KryTileset::kPrefabsWorkGroup);
    EXPECT_EQ(t->InsertObject(new KryPrefab("z"), KryTileset::kPrefabsFloorGroup, 1), KryTileset::kPrefabsFloorGroup);
    // Null gets the same answer as an object of the wrong class.
    EXPECT_EQ(t->InsertObject(nullptr, KryTileset::kPrefabsWorkGroup, 1), VEK_GROUP_NONE);
}

// The steps build on each other: a comes to hold b, then b holds a group, and each later insertion
// is judged by the links made so far. Moving a step changes what the following ones should return.
TEST(TilesetGroups, PrefabsDroppedIntoPrefabsBecomeInstancesWithoutCircles) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    KryTileTemplate* tile = VekTest::AddTemplate(t.Get(), "tile", 100, 100);
    KryConnector* c = VekTest::AddConnector(t.Get(), "door");
    LogCapture log;
    // With the default group the inserted class decides: a connector goes to the template's
    // connectors. What is stored there is a new instance, while c stays in the tileset.
    EXPECT_EQ(tile->InsertObject(c, VEK_GROUP_DEFAULT, 1), KryTileTemplate::kConnectorsGroup);
    ASSERT_EQ(tile->GetConnectors().size(), 1u);
    EXPECT_EQ(tile->GetConnectors()[0]->GetName(), "door_inst");
    EXPECT_EQ(tile->GetConnectors()[0]->GetPrefab(), c);
    EXPECT_TRUE(log.Contains("Prefab converted to PrefabInstance on the fly"));

    auto* a = new KryPrefab("a");
    auto* b = new KryPrefab("b");
    t->InsertObject(a, KryTileset::kPrefabsMiscGroup, 1);
    t->InsertObject(b, KryTileset::kPrefabsMiscGroup, 1);
    // The group is returned as usual, although what goes in is an instance of b and not b itself.
    EXPECT_EQ(a->InsertObject(b, KryPrefab::kElementsGroup, 1), KryPrefab::kElementsGroup);
    EXPECT_TRUE(a->References(b));
    // b inside a, so a inside b would make a circle; a inside itself too.
    EXPECT_EQ(b->InsertObject(a, KryPrefab::kElementsGroup, 1), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Can't create circular instances with prefab instances"));
    // The refusal must leave nothing behind, not even an instance without a prefab.
    EXPECT_TRUE(b->GetElements().empty());
    auto* group = new KryGroupElement("group");
    b->InsertObject(group, KryPrefab::kElementsGroup, 1);
    // b holds the group, so an instance of b in it would make b contain itself. The check has to
    // look upwards through the group to see this, and it has a message of its own.
    EXPECT_EQ(group->InsertObject(b, KryGroupElement::kElementsGroup, 1), VEK_GROUP_NONE);
    EXPECT_TRUE(log.Contains("Can't instance parent"));
    // An instance with a refused prefab stays in a group without it.
    auto* inst = new KryPrefabInstElement("inst");
    // A loose instance accepts a, as it has no place yet. The circle from b to a and back to b
    // arises only when it enters b's group; then the instance is kept and just its prefab is
    // cleared, unlike the dropped prefabs above.
    inst->SetPrefab(a);
    EXPECT_EQ(group->InsertObject(inst, KryGroupElement::kElementsGroup, 1), KryGroupElement::kElementsGroup);
    EXPECT_EQ(inst->GetPrefab(), nullptr);
    EXPECT_TRUE(log.Contains("Prefab set to NULL to avoid circular prefab references"));
    EXPECT_FALSE(b->References(a));
    EXPECT_EQ(b->InsertObject(b, KryPrefab::kElementsGroup, 1), VEK_GROUP_NONE);

    // A painter dropped without a prefab takes the tileset's "floor".
    auto* floor = new KryPrefab("floor");
    t->InsertObject(floor, KryTileset::kPrefabsFloorGroup, 1);
    auto* painter = new KryPrefabPainterElement("painter");
    // The "floor" prefab must already be in the tileset, and a must belong to that tileset,
    // because the painter gets its prefab during this insertion.
    a->InsertObject(painter, KryPrefab::kElementsGroup, 1);
    EXPECT_EQ(painter->GetPrefab(), floor);
}

TEST(TilesetFile, ACircleOfInstancesInAFileIsBrokenOnLoading) {
    RefPtr<KryTileset> t(new KryTileset("t"));
    auto* a = new KryPrefab("a");
    auto* b = new KryPrefab("b");
    t->InsertObject(a, KryTileset::kPrefabsMiscGroup, 1);
    t->InsertObject(b, KryTileset::kPrefabsMiscGroup, 1);
    a->InsertObject(b, KryPrefab::kElementsGroup, 1);
    // b needs one instance whose link can be bent; it starts out on c, which is not part of any
    // circle.
    b->InsertObject(new KryPrefab("c"), KryPrefab::kElementsGroup, 1);
    // Made a circle behind the checks, as a damaged file can hold it.
    auto* inB = Vek::VekCast<KryPrefabInstElement>(b->GetElements()[0]);
    // Written straight into the field, since inserting an instance of a into b would be refused
    // while a holds one of b.
    inB->m_Prefab = a;
    const std::string bytes = VekTest::SaveObjectFile(t.Get());
    // Undone as soon as the bytes are taken, so the source tree goes back to having no circle and
    // only the loaded one has to deal with it.
    inB->m_Prefab = nullptr;
    LogCapture log;
    RefPtr<Vek::Object> loaded = VekTest::LoadObjectFile(bytes);
    auto* lt = Vek::VekCast<KryTileset>(loaded.Get());
    ASSERT_TRUE(lt);
    auto* la = Vek::VekCast<KryPrefab>(lt->FindObject("a"));
    auto* lb = Vek::VekCast<KryPrefab>(lt->FindObject("b"));
    ASSERT_TRUE(la && lb);
    EXPECT_TRUE(log.Contains("Can't create circular instances with prefab instances"));
    // Either link may be the one that is cut; what matters is that the two do not both remain.
    EXPECT_FALSE(la->References(lb) && lb->References(la));
}

// Puts an empty package under the root for each test, from which the manager reads files by name.
// The root holds it, so m_Package is borrowed and good only until TearDown.
class TilesetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Package = new VekTest::MemoryPackage;
        Vek::Root::Get()->InsertObject(m_Package, Vek::kRootPackages, 0);
    }
    // Without this the next test would still find the files of this one.
    void TearDown() override { Vek::Root::Get()->RemoveObject(m_Package, Vek::kRootPackages); }
    VekTest::MemoryPackage* m_Package = nullptr;
};

// The counts show who holds the shared tileset: a request with true adds a reference for the
// caller, one with false adds none, and the manager's own entry is not counted.
TEST_F(TilesetManagerTest, OneFileGivesOneSharedTilesetAndDamagedFilesGiveNone) {
    // The temporary tileset lives to the end of this statement, long enough to be saved. Its name
    // is "grid", but the loaded one must be named after its file path.
    const std::string bytes = VekTest::SaveObjectFile(VekTest::MakeGridTileset("grid").Get());
    m_Package->Add("tilesets\\shared.vek", bytes);
    KryTilesetManager* manager = KryTilesetManager::GetInstance();
    KryTileset* first = manager->GetTileset("tilesets\\shared.vek", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetName(), "tilesets\\shared.vek");
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(manager->GetTileset("tilesets\\shared.vek", false), first);
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(manager->GetResource("tilesets\\shared.vek", true), first);
    EXPECT_EQ(first->GetRefCount(), 2);
    {
        LogCapture log;
        // A loaded tileset can't be reloaded: the answer is false with a message, and the
        // references held on it stay as they are.
        EXPECT_FALSE(manager->ReloadResource(first));
        EXPECT_TRUE(log.Contains("Reload resource failed for KryTileset tilesets\\shared.vek"));
    }
    // Gives back the two requests made with true, from 2 to 0, so first must not be used after
    // this.
    first->Release();
    first->Release();

    LogCapture log;
    EXPECT_EQ(manager->GetTileset("tilesets\\missing.vek", true), nullptr);
    EXPECT_TRUE(log.Contains("Resource <tilesets\\missing.vek> not found..."));
    // A template whose outline count runs past its record: the whole file is refused.
    RefPtr<KryTileset> broken = VekTest::MakeGridTileset("broken");
    // 1234 serves as a marker: stored as a little-endian u32 it is D2 04 00 00, which can be
    // searched for in the saved bytes.
    broken->FindTemplate("room_n")->m_Outline.resize(1234);
    std::string damaged = VekTest::SaveObjectFile(broken.Get());
    // The length of 4 is given because the marker has zero bytes in it, where a plain C string
    // would end.
    const size_t at = damaged.find(std::string("\xD2\x04\x00\x00", 4));
    // replace throws on npos, so the test has to stop here if the marker is not found.
    ASSERT_NE(at, std::string::npos);
    // 0x0FFFFFFF points of 8 bytes come to 2147483640 bytes, just inside an s32 but far more than
    // the file has. Four bytes replace four, so everything else in the file keeps its place.
    damaged.replace(at, 4, std::string("\xFF\xFF\xFF\x0F", 4));
    m_Package->Add("tilesets\\damaged.vek", damaged);
    EXPECT_EQ(manager->GetTileset("tilesets\\damaged.vek", true), nullptr);
    EXPECT_TRUE(log.Contains("Tileset <tilesets\\damaged.vek> is damaged"));
    EXPECT_TRUE(log.Contains("Could not load resource <tilesets\\damaged.vek>..."));
    // The refused tileset must not stay listed under its name, or a later request could be given a
    // half-read object.
    EXPECT_EQ(manager->FindObject("tilesets\\damaged.vek"), nullptr);
    // A file of another class.
    m_Package->Add("tilesets\\prefab.vek", VekTest::SaveObjectFile(RefPtr<KryPrefab>(new KryPrefab("p")).Get()));
    // This file is whole, but its root is a KryPrefab, so the load has to fail on the class alone.
    EXPECT_EQ(manager->GetTileset("tilesets\\prefab.vek", true), nullptr);
    EXPECT_TRUE(log.Contains("Could not load resource <tilesets\\prefab.vek>..."));
}

TEST_F(TilesetManagerTest, ReleasingTheManagerFreesNoTilesetThatIsStillHeld) {
    m_Package->Add("tilesets\\held.vek", VekTest::SaveObjectFile(VekTest::MakeGridTileset("a").Get()));
    m_Package->Add("tilesets\\loose.vek", VekTest::SaveObjectFile(VekTest::MakeGridTileset("b").Get()));
    KryTilesetManager* manager = KryTilesetManager::GetInstance();
    // Requests with false add no reference, so the RefPtr's is the only one on this tileset. The
    // WeakPtr below adds none, which leaves the other tileset with no holder but the manager.
    RefPtr<KryTileset> held(manager->GetTileset("tilesets\\held.vek", false));
    Vek::WeakPtr<KryTileset> loose(manager->GetTileset("tilesets\\loose.vek", false));
    ASSERT_TRUE(held && loose);
    {
        LogCapture log;
        // This empties the manager and takes it out of service, but the same pointer is used again
        // below.
        manager->DeleteThis();
        EXPECT_TRUE(log.Contains("Releasing resource manager for class: KryTileset"));
        // Only the tileset something holds is named.
        EXPECT_TRUE(log.Contains(" - 1 resources still referenced: tilesets\\held.vek"));
    }
    // Goes back under the root so that tests run after this one still have a manager there.
    Vek::Root::Get()->InsertObject(manager, Vek::kRootResourceManagers, 0);
    // The cleared weak pointer shows that the tileset nobody held was freed.
    EXPECT_FALSE(loose);
    // The holder's tileset is whole: its templates are still there.
    EXPECT_EQ(held->GetTemplates().size(), 20u);
    // The manager has let go of the held tileset as well; from here on only its RefPtr keeps it.
    EXPECT_EQ(manager->GetResourceCount(), 0u);
}

}  // namespace

namespace {

// A memory package that notes the names asked of it.
class NotingPackage : public VekTest::MemoryPackage {
public:
    Vek::File* OpenFile(const VekString& name) override {
        // Noted before the lookup, so names the package does not hold are recorded too. Repeated
        // requests for a name leave one entry.
        m_Asked.insert(name);
        return MemoryPackage::OpenFile(name);
    }
    std::set<std::string> m_Asked;
};

// The parent may be a template, a function, a prefab or a group, and the caller passes the group
// number that belongs to its class.
KrySoundElement* AddSound(Vek::Object* parent, VekGroup group, const char* sound) {
    auto* e = new KrySoundElement("sound");
    e->m_Sound = sound;
    parent->InsertObject(e, group, 1);
    return e;
}

// The type decides which files the prop needs: here 0 and 3 share the maze's sheet, 11 uses the
// one of the catacombs, and 30 brings the torch sound.
KryObjPropElement* AddProp(Vek::Object* parent, VekGroup group, u16 type) {
    auto* e = new KryObjPropElement("prop");
    e->m_Type = type;
    parent->InsertObject(e, group, 1);
    return e;
}

}  // namespace

// The level's entry names a tileset's pictures and sounds ahead: the sheets
// of its containers and the sounds of its sound elements and burning lights,
// in templates, their functions, prefabs and groups; what names none (a light
// that does not burn, a shrine) asks for nothing, and nothing is read without
// a decoded-files scope.
TEST(TilesetFiles, ATilesetNamesAheadTheSheetsAndSoundsItsPiecesLoad) {
    Vek::RefPtr<NotingPackage> package(new NotingPackage);
    package->Add("textures\\maze.tex", "c:textures\\maze.png\n");
    package->Add("textures\\cat.tex", "c:textures\\cat.png\n");
    for (const char* name : {"textures\\maze.png", "textures\\cat.png", "sound_kry\\dung_torch_loop.ogg",
                             "sound_kry\\drips.ogg", "sound_kry\\wind.ogg", "sound_kry\\hum.ogg"})
        package->Add(name, std::string("bytes of ") + name);
    // Has to come before PrepareFiles, whose requests reach the package through the root.
    Vek::Root::Get()->InsertObject(package.Get(), Vek::kRootPackages, 0);

    Vek::RefPtr<KryTileset> tileset(new KryTileset("tilesets\\named.vek"));
    auto* tile = new KryTileTemplate("tile");
    tileset->InsertObject(tile, KryTileset::kTemplatesGroup, 1);
    AddSound(tile, KryPrefab::kElementsGroup, "sound_kry\\drips.ogg");
    AddProp(tile, KryPrefab::kElementsGroup, 0);    // a barrel of the maze
    AddProp(tile, KryPrefab::kElementsGroup, 31);   // a light that does not burn
    AddProp(tile, KryPrefab::kElementsGroup, 100);  // a prize stand: none
    // The function lies inside the template, and further down a group lies inside a prefab, so
    // what they contain is found only by a search that goes down through the levels.
    auto* function = new KryTileFunction("function");
    tile->InsertObject(function, KryTileTemplate::kFunctionsGroup, 1);
    AddSound(function, KryGroupElement::kElementsGroup, "sound_kry\\wind.ogg");
    auto* prefab = new KryPrefab("misc");
    tileset->InsertObject(prefab, KryTileset::kPrefabsMiscGroup, 1);
    auto* group = new KryGroupElement("group");
    prefab->InsertObject(group, KryPrefab::kElementsGroup, 1);
    AddProp(group, KryGroupElement::kElementsGroup, 11);  // a chest of the catacombs
    AddProp(group, KryGroupElement::kElementsGroup, 30);  // a burning light
    AddSound(group, KryGroupElement::kElementsGroup, "sound_kry\\hum.ogg");
    AddProp(prefab, KryPrefab::kElementsGroup, 3);  // the maze's sheet again

    // All pieces and files are in place by now, so the missing scope is the only reason for
    // nothing being asked; the same call inside the scope below shows the difference.
    tileset->PrepareFiles();
    EXPECT_TRUE(package->m_Asked.empty()) << "nothing is read without a scope";
    {
        // Lasts until the end of this block, so the file count has to be read inside it.
        const Vek::DecodedFiles::Scope scope;
        tileset->PrepareFiles();
        // A .tex and a .png for each of the two sheets, and four sounds: three named by sound
        // elements and the torch loop that comes with the burning light.
        const std::set<std::string> expected{
            "textures\\maze.tex",   "textures\\maze.png",  "textures\\cat.tex",  "textures\\cat.png",
            "sound_kry\\drips.ogg", "sound_kry\\wind.ogg", "sound_kry\\hum.ogg", "sound_kry\\dung_torch_loop.ogg"};
        // Names with "_a" or "_ex" anywhere in them are left out, so the files expected above must
        // contain neither.
        std::set<std::string> asked;
        // A picture's alpha image and a sound's parameter file are looked for beside it.
        for (const std::string& name : package->m_Asked)
            if (name.find("_a") == std::string::npos && name.find("_ex") == std::string::npos) asked.insert(name);
        EXPECT_EQ(asked, expected);
        // Each sound once, whichever pieces name it (the pictures wait for a device).
        EXPECT_EQ(Vek::DecodedFiles::GetFileCount(), 4u);
    }
    // Taken out so that later tests do not read from this package; the RefPtr lets go of it when
    // the test returns.
    Vek::Root::Get()->RemoveObject(package.Get(), Vek::kRootPackages);
}

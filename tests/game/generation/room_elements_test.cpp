// The special rooms' elements: what each places and where, the points
// they hand on, and their records across versions.

#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_room_elements.h"
#include "game/generation/kry_tileset.h"
#include "game/hud/kry_level_triggers.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_quest_objects.h"
#include "game/spells/kry_hell_objects.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/generation/level_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using Vek::RefPtr;
using VekTest::GenerationTest;

// Checks the elements of the special rooms in three stages: their classes are registered,
// instantiating them yields the right object at the right place, and their binary records load and
// save. The fixture's Make carries the middle stage, going from a class name to an element,
// through Instantiate, to the object the builder has listed. Record writes the expected bytes by
// hand, to be fed to the loader or compared with what is saved. The last test applies the same
// round trip to a sarcophagus object instead of an element.
TEST(RoomElementClasses, EveryClassRegisters) {
    std::vector<VekTest::ExpectedClass> classes;
    // Classes are found by these strings, and Make looks elements up by the same names. Three of
    // them, such as ArchdemonSarcoCtrlElement, carry no Kry prefix.
    for (const char* e :
         {"KryErectusElement", "KryCookPotElement", "KryTutorialElement", "KryDialogueElement",
          "KryCookQuestCtrlElement", "KryCookDoorCtrlElement", "KryCookLockdownCtrlElement", "KryPopeIntroCtrlElement",
          "KryArchdemonIntroCtrlElement", "ArchdemonSarcoCtrlElement", "ArchdemonSarcoUndeadCtrlElement",
          "ArchdemonObeliskCtrlElement", "KryHellWallElement", "KryHellWall2Element", "KryPopeWallElement",
          "KryHellWallRockElement", "KryHellWallColumnElement", "KryHellDoorFxElement"})
        classes.push_back({e, {"KryTilesetElement"}, false});
    for (const char* o :
         {"KrySoundObj", "KryColumnObj", "KryPopeWallObj", "KryPopeIntroCtrlObj", "KryHellWallRockObj",
          "KryHellDoorFxObj", "KryCookDoorCtrlObj", "KryCookLockdownCtrlObj", "KryArchdemonIntroCtrlObj",
          "KryArchdemonSarcoCtrlObj", "KryArchdemonUndeadHeroCtrlObj", "KryTutorialObj", "KryDialogueTriggerObj"})
        classes.push_back({o, {"KryDungObj"}, false});
    classes.push_back({"KryArchUrnObj", {"KryDungObj"}, false});
    classes.push_back({"KryLightPropObj", {"KryVisualBaseObj"}, false});
    classes.push_back({"KryCookPot", {"KryVisualBaseObj"}, false});
    classes.push_back({"KryHellWallObj", {"KryHellGateBase"}, false});
    classes.push_back({"KryHellWall2Obj", {"KryHellGateBase"}, false});
    classes.push_back({"KryHellWallColumnObj", {"KryDungObj"}, false});
    VekTest::ExpectClassesRegistered(classes);
}

class RoomElements : public GenerationTest {
protected:
    // A builder on a tileset of vertical scale 2 at tile offset (0, 0).
    RoomElements()
        : m_Tileset(new KryTileset("tilesets\\fixture.vek")),
          m_Context(&m_Random, false, false, false, m_Tileset.Get()) {}

    // The one object the element of that class, at (100, 40), makes.
    template <class O>
    O* Make(const char* elementClass, const std::function<void(KryTilesetElement*)>& set = nullptr) {
        // The builder's list grows with each call in a test, so the count is compared with the
        // earlier size rather than with 1.
        const size_t before = m_Context.m_ElementObjects.size();
        Vek::Class* cls = Vek::Class::FindClass(elementClass);
        EXPECT_TRUE(cls) << elementClass;
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // pointer. Failures here are recorded with EXPECT and end in nullptr, which callers must
        // test before they read fields.
        if (!cls) return nullptr;
        // The fixture holds a reference to each element, so it stays alive until the test ends.
        m_Elements.emplace_back(static_cast<KryTilesetElement*>(cls->CreateObjectUnnamed()));
        KryTilesetElement* e = m_Elements.back().Get();
        // Setting the position as text through the class's property works for any element class,
        // with no cast to the type that declares it.
        Vek::ValueProperty* position = cls->FindValueProperty("Position");
        EXPECT_TRUE(position && position->SetValueString(e, "100, 40")) << elementClass;
        // The callback has to run before Instantiate, because the object takes its values from the
        // element at that moment.
        if (set) set(e);
        e->Instantiate(&m_Context);
        EXPECT_EQ(m_Context.m_ElementObjects.size(), before + 1) << elementClass;
        if (m_Context.m_ElementObjects.size() != before + 1) return nullptr;
        KryDungObj* o = m_Context.m_ElementObjects.back().first;
        EXPECT_FLOAT_EQ(o->m_X, 100.0f) << elementClass;
        // World y is the element's y times the vertical scale: 40 x 2 = 80. x is not scaled.
        EXPECT_FLOAT_EQ(o->m_Y, 80.0f) << elementClass;
        // An object of another class fails the test with its real class name in the message, and
        // the caller gets nullptr.
        auto* made = dynamic_cast<O*>(o);
        EXPECT_TRUE(made) << elementClass << " made " << o->GetClass()->GetName().c_str();
        return made;
    }

    // Members are built in the order they are declared. The builder takes pointers to the random
    // engine and the tileset, so both must stand before it.
    Vek::RandomEngine m_Random{4};
    RefPtr<KryTileset> m_Tileset;
    KryLevelGeometryBuilder m_Context;
    std::vector<RefPtr<KryTilesetElement>> m_Elements;
};

TEST_F(RoomElements, EachPlacesItsObjectWithThePointsInWorldCoordinates) {
    EXPECT_TRUE(Make<KryCookLockdownCtrlObj>("KryCookLockdownCtrlElement"));
    EXPECT_TRUE(Make<KryPopeIntroCtrlObj>("KryPopeIntroCtrlElement"));
    EXPECT_TRUE(Make<KryHellWallRockObj>("KryHellWallRockElement"));

    // Relative points: (100 + 20, (40 + 10) x 2).
    auto* intro = Make<KryArchdemonIntroCtrlObj>("KryArchdemonIntroCtrlElement", [](KryTilesetElement* e) {
        auto* a = static_cast<KryArchdemonIntroCtrlElement*>(e);
        a->m_TriggerPos = {20, 10};
        a->m_Type = 7;
    });
    ASSERT_TRUE(intro);
    EXPECT_FLOAT_EQ(intro->m_Trigger.m_X, 120.0f);
    EXPECT_FLOAT_EQ(intro->m_Trigger.m_Y, 100.0f);
    EXPECT_EQ(intro->m_Type, 7);

    auto* sarco = Make<KryArchdemonSarcoCtrlObj>("ArchdemonSarcoCtrlElement", [](KryTilesetElement* e) {
        // Relative to (100, 40) this is (70, 45), and the scale turns y into 90.
        static_cast<ArchdemonSarcoCtrlElement*>(e)->m_DoorPos = {-30, 5};
    });
    ASSERT_TRUE(sarco);
    EXPECT_FLOAT_EQ(sarco->m_Door.m_X, 70.0f);
    EXPECT_FLOAT_EQ(sarco->m_Door.m_Y, 90.0f);

    auto* obelisk = Make<KryArchdemonObeliskCtrlObj>("ArchdemonObeliskCtrlElement", [](KryTilesetElement* e) {
        auto* o = static_cast<ArchdemonObeliskCtrlElement*>(e);
        o->m_DoorPos = {0, -20};
        o->m_Type = 2;
    });
    ASSERT_TRUE(obelisk);
    EXPECT_EQ(obelisk->m_Variant, 2);
    EXPECT_FLOAT_EQ(obelisk->m_DoorPoint.m_Y, 40.0f);

    // Nothing but the position is set, so the search point's y is the element's own: 40 x 2 = 80.
    auto* undead = Make<KryArchdemonUndeadHeroCtrlObj>("ArchdemonSarcoUndeadCtrlElement");
    ASSERT_TRUE(undead);
    EXPECT_FLOAT_EQ(undead->m_SarcoSearch.m_Y, 80.0f);

    // Absolute points only take the offset and the scale.
    auto* cook = Make<KryCookQuestCtrlObj>("KryCookQuestCtrlElement", [](KryTilesetElement* e) {
        auto* c = static_cast<KryCookQuestCtrlElement*>(e);
        // Read as a relative point this would give y (40 + 5) x 2 = 90; as an absolute one it
        // gives 5 x 2 = 10.
        c->m_Staircase = {30, 5};
        c->m_Angel = {-4, 8};
    });
    ASSERT_TRUE(cook);
    EXPECT_FLOAT_EQ(cook->m_StaircasePos.m_Y, 10.0f);
    EXPECT_FLOAT_EQ(cook->m_AngelPos.m_X, -4.0f);
    EXPECT_FLOAT_EQ(cook->m_AngelPos.m_Y, 16.0f);

    auto* fx = Make<KryHellDoorFxObj>("KryHellDoorFxElement", [](KryTilesetElement* e) {
        auto* f = static_cast<KryHellDoorFxElement*>(e);
        f->m_DoorPosition = {10, 0};
        f->m_FX = "effects\\hell_door.vek";
    });
    ASSERT_TRUE(fx);
    EXPECT_FLOAT_EQ(fx->m_Door.m_X, 110.0f);
    EXPECT_EQ(fx->m_Effect, "effects\\hell_door.vek");

    auto* column = Make<KryHellWallColumnObj>("KryHellWallColumnElement", [](KryTilesetElement* e) {
        static_cast<KryHellWallColumnElement*>(e)->m_Sprite = 12;
    });
    ASSERT_TRUE(column);
    EXPECT_EQ(column->m_Sprite, 12);

    auto* pot = Make<KryCookPot>("KryCookPotElement");
    ASSERT_TRUE(pot);
    // The callback is absent, so this radius is what a pot gets without any setting.
    EXPECT_FLOAT_EQ(pot->m_Radius, 150.0f);

    auto* tutorial = Make<KryTutorialObj>(
        "KryTutorialElement", [](KryTilesetElement* e) { static_cast<KryTutorialElement*>(e)->m_TutorialId = 116; });
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->m_Id, 116);
    auto* line = Make<KryDialogueTriggerObj>("KryDialogueElement", [](KryTilesetElement* e) {
        auto* d = static_cast<KryDialogueElement*>(e);
        // The lines for the classes end up in arrays: the mage's text in slot 2, the archer's
        // audio in slot 1. Changing that order would play one class's line for another.
        d->m_TextMage = "mage line";
        d->m_AudioArcher = "rogue audio";
    });
    ASSERT_TRUE(line);
    EXPECT_EQ(line->m_Text[2], "mage line");
    EXPECT_EQ(line->m_Audio[1], "rogue audio");

    // The portal statue is the level's way on whatever its tileset.
    auto* erectus = Make<KryErectusObj>("KryErectusElement", [](KryTilesetElement* e) {
        auto* s = static_cast<KryErectusElement*>(e);
        s->m_Type = 2;
        s->m_StartingDir = 5;
        // The polygon is relative to the element, so the first point's y becomes -10 + 40 = 30.
        // With the vertical scale applied it would be 60.
        s->m_Polygon = {{-10, -10}, {10, -10}, {10, 10}};
    });
    ASSERT_TRUE(erectus);
    EXPECT_EQ(erectus->GetEntranceKind(), 0);
    EXPECT_EQ(erectus->m_Type, 2);
    EXPECT_EQ(erectus->GetEntranceDirection(), 5);
    EXPECT_EQ(erectus->m_HitPolygon.m_Points[0].m_Y, 30) << "the outline is not scaled";
}

TEST_F(RoomElements, WallsTakeTheirOutlineUnscaledAndScaleItThemselves) {
    // Vertical scale 1.1: the node at y (40 - 21) x 1.1 = 20.9.
    m_Tileset->m_SubTileStride = {11, 10};
    auto setWall = [](KryTilesetElement* e) {
        auto* w = static_cast<KryArenaWallElement*>(e);
        w->m_Polygon = {{0, 5}, {10, -40}};
        w->m_Left = true;
        // The other wall elements have no node to set; the cast yields null for them and the step
        // is skipped.
        if (auto* h = dynamic_cast<KryHellWallElement*>(e)) h->m_NodePos = {-90, -21};
    };
    // The first point is (100, 40 + 5), and 45 x 1.1 = 49.5 is cut to 49. The second is (110, 40 -
    // 40), which stays at 0.
    const std::vector<Vek::Point2D_s32> outline = {{100, 49}, {110, 0}};
    for (const char* cls : {"KryHellWallElement", "KryHellWall2Element"}) {
        RefPtr<KryTilesetElement> e(static_cast<KryTilesetElement*>(Vek::Class::FindClass(cls)->CreateObjectUnnamed()));
        static_cast<KryPointElement*>(e.Get())->m_Position = {100, 40};
        setWall(e.Get());
        e->Instantiate(&m_Context);
        ASSERT_FALSE(m_Context.m_ElementObjects.empty()) << cls;
        auto* wall = dynamic_cast<KryHellGateBase*>(m_Context.m_ElementObjects.back().first);
        ASSERT_TRUE(wall) << cls;
        EXPECT_EQ(wall->m_Outline, outline) << cls;
        // The older wall keeps its node as floats, yet the value is already cut to a whole number:
        // 20, not 20.9.
        if (auto* older = dynamic_cast<KryHellWallObj*>(wall))
            EXPECT_EQ(older->m_Node, (Vek::Point2D_f32{10, 20})) << cls;
        else
            EXPECT_EQ(dynamic_cast<KryHellWall2Obj*>(wall)->m_Node, (Vek::Point2D_s32{10, 20})) << cls;
        EXPECT_TRUE(wall->m_Left);
    }
    RefPtr<KryPopeWallElement> pope(new KryPopeWallElement());
    pope->m_Position = {100, 40};
    setWall(pope.Get());
    pope->Instantiate(&m_Context);
    auto* wall = dynamic_cast<KryPopeWallObj*>(m_Context.m_ElementObjects.back().first);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->m_Polygon, outline);

    RefPtr<KryCookDoorCtrlElement> door(new KryCookDoorCtrlElement());
    door->m_Position = {100, 40};
    // The door receives the same two points as the walls and must arrive at the same outline, cut
    // to whole numbers in the same way.
    door->m_Polygon = {{0, 5}, {10, -40}};
    door->Instantiate(&m_Context);
    auto* cookDoor = dynamic_cast<KryCookDoorCtrlObj*>(m_Context.m_ElementObjects.back().first);
    ASSERT_TRUE(cookDoor);
    EXPECT_EQ(cookDoor->m_Polygon, outline);
}

TEST(RoomElementMoves, OnlyTheDoorEffectMirrorsAndTheStaircaseTravels) {
    KryHellDoorFxElement fx;
    fx.m_Position = {10, 4};
    fx.m_DoorPosition = {-3, 2};
    // The door point is an offset from the position, so negating x in both keeps the door on the
    // matching side of the effect.
    fx.Mirror();
    EXPECT_EQ(fx.m_Position, (Vek::Point2D_s32{-10, 4}));
    EXPECT_EQ(fx.m_DoorPosition, (Vek::Point2D_s32{3, 2}));
    KryHellWallElement wall;
    wall.m_Position = {10, 4};
    wall.m_NodePos = {5, 5};
    // The hell wall's position and node both stay where they were.
    wall.Mirror();
    EXPECT_EQ(wall.m_Position, (Vek::Point2D_s32{10, 4}));
    EXPECT_EQ(wall.m_NodePos, (Vek::Point2D_s32{5, 5}));

    KryCookQuestCtrlElement cook;
    cook.m_Staircase = {1, 1};
    cook.m_Angel = {2, 2};
    // Translate shifts the position and the staircase by (5, 0) and leaves the angel point at (2,
    // 2).
    cook.Translate(5, 0);
    EXPECT_EQ(cook.m_Position, (Vek::Point2D_s32{5, 0}));
    EXPECT_EQ(cook.m_Staircase, (Vek::Point2D_s32{6, 1}));
    EXPECT_EQ(cook.m_Angel, (Vek::Point2D_s32{2, 2}));
}

// ---- records -----------------------------------------------------------------------

// Writes a record by hand: the element base block, then the given fields.
class Record {
public:
    // Each record opens with the same four base fields, so a test writes its own version byte and
    // fields straight after them.
    Record() : m_IO(&m_Ser) { U8(2).F32(1.0f).U8(0).U8(200); }
    // The writers return the record itself, so fields can be chained in the order they lie in the
    // bytes.
    Record& U8(u8 v) { return m_IO.U8(v), *this; }
    Record& F32(f32 v) { return m_IO.F32(v), *this; }
    Record& U32(u32 v) { return m_IO.U32(v), *this; }
    Record& S32(s32 v) { return m_IO.S32(v), *this; }
    Record& Str(VekString s) { return m_IO.String(s), *this; }
    // Returns a copy of the bytes, which stays valid when the record was a temporary at the head
    // of a chain.
    std::string Get() const { return std::string(m_Ser.m_File->m_Data.begin(), m_Ser.m_File->m_Data.end()); }

private:
    // Must be declared before m_IO, which is constructed with its address. The flag is false for
    // writing; LoadObject below passes true to read.
    VekTest::RecordSerializator m_Ser{false};
    Vek::BlockIO m_IO;
};

TEST(RoomElementRecords, OlderVersionsReadTheirFieldsAndSaveTheNewestForm) {
    // A version 1 hell wall: position, a two-point polygon, five legacy
    // pairs, NodePos, Left.
    Record v1;
    v1.U8(1).S32(7).S32(8).U32(2).S32(1).S32(2).S32(3).S32(4);
    // The ten values of 99 fill the five legacy pairs. If the loader skipped too few or too many,
    // NodePos and Left would come out wrong.
    for (int i = 0; i < 10; ++i) v1.S32(99);
    v1.S32(-5).S32(6).U8(1);
    KryHellWallElement wall;
    ASSERT_TRUE(VekTest::LoadBlock(&wall, v1.Get()));
    EXPECT_EQ(wall.m_Polygon, (std::vector<Vek::Point2D_s32>{{1, 2}, {3, 4}}));
    EXPECT_EQ(wall.m_NodePos, (Vek::Point2D_s32{-5, 6}));
    EXPECT_TRUE(wall.m_Left);
    Record v2;
    // The same wall in version 2: equal fields without the legacy pairs. Saving what was loaded
    // from version 1 must give exactly these bytes.
    v2.U8(2).S32(7).S32(8).U32(2).S32(1).S32(2).S32(3).S32(4).S32(-5).S32(6).U8(1);
    EXPECT_EQ(VekTest::SaveBlock(&wall), v2.Get());

    KryCookQuestCtrlElement cook;
    // Set beforehand so the test can tell a field left alone from one reset to zero.
    cook.m_Angel = {9, 9};
    ASSERT_TRUE(VekTest::LoadBlock(&cook, Record().U8(1).S32(1).S32(2).S32(3).S32(4).Get()));
    EXPECT_EQ(cook.m_Staircase, (Vek::Point2D_s32{3, 4}));
    EXPECT_EQ(cook.m_Angel, (Vek::Point2D_s32{9, 9})) << "no angel in version 1";

    KryDialogueElement line;
    // Version 1 stores the audio before the text, and has none of the lines for single classes.
    ASSERT_TRUE(VekTest::LoadBlock(&line, Record().U8(1).S32(0).S32(0).Str("voice").Str("text").Get()));
    EXPECT_EQ(line.m_Audio, "voice");
    EXPECT_EQ(line.m_Text, "text");
    EXPECT_TRUE(line.m_TextMage.empty() && line.m_AudioArcher.empty());
    line.m_TextArcher = "rogue";
    // A field that version 1 lacks has to survive saving and loading in the newest form.
    KryDialogueElement copy;
    ASSERT_TRUE(VekTest::LoadBlock(&copy, VekTest::SaveBlock(&line)));
    EXPECT_EQ(copy.m_TextArcher, "rogue");

    // Only the type's low byte counts.
    ArchdemonObeliskCtrlElement obelisk;
    // The type takes four bytes in the record although one is kept: 0x1234 becomes 0x34. All four
    // must be read, or the door point after them would be shifted.
    ASSERT_TRUE(VekTest::LoadBlock(&obelisk, Record().U8(1).S32(0).S32(0).U32(0x1234).S32(5).S32(6).Get()));
    EXPECT_EQ(obelisk.m_Type, 0x34);
    EXPECT_EQ(obelisk.m_DoorPos, (Vek::Point2D_s32{5, 6}));

    KryErectusElement erectus;
    // Version 1 ends with the type and the direction and holds no polygon, so the polygon is
    // tested separately through a save and a load.
    ASSERT_TRUE(VekTest::LoadBlock(&erectus, Record().U8(1).S32(1).S32(2).S32(3).S32(4).U8(2).U8(9).Get()));
    EXPECT_EQ(erectus.m_Type, 2);
    EXPECT_EQ(erectus.m_StartingDir, 9);
    KryErectusElement erectusCopy;
    erectus.m_Polygon = {{1, 1}, {2, 2}, {3, 1}};
    ASSERT_TRUE(VekTest::LoadBlock(&erectusCopy, VekTest::SaveBlock(&erectus)));
    EXPECT_EQ(erectusCopy.m_Polygon, erectus.m_Polygon);

    // Versions outside the ranges are refused.
    KryHellWallElement tooNew;
    // The body has the shape of a version 2 record, so the version byte 3 is what gets it refused.
    EXPECT_FALSE(VekTest::LoadBlock(&tooNew, Record().U8(3).S32(0).S32(0).U32(0).S32(0).S32(0).U8(0).Get()));
    KryCookDoorCtrlElement door;
    EXPECT_FALSE(VekTest::LoadBlock(&door, Record().U8(0).S32(0).S32(0).U32(0).Get()));
}

// A sarcophagus keeps its curse, its drops and its state through its record;
// a record of a tileset or curse state that does not exist is refused.
std::string SaveObject(KryDungObj* obj) {
    VekTest::RecordSerializator ser(false);
    // A failed save gives an empty string, which the caller must check before using the bytes.
    if (!obj->Serialize(&ser, nullptr)) return std::string();
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

bool LoadObject(KryDungObj* obj, const std::string& bytes) {
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    // Loading counts as successful only if the record was read to its exact end; bytes left over
    // are a failure too.
    return obj->Serialize(&ser, nullptr) && ser.m_File->m_Position == s32(bytes.size());
}

TEST(PropRecords, SarcophagusKeepsItsCurseAndDrops) {
    KrySarcophagusObj a;
    Vek::RandomEngine random(1);
    a.Setup(2, random, 5, true, 100, 200);
    EXPECT_FALSE(a.m_Flags & kDungObjHoverable) << "an opened one is not picked";
    EXPECT_EQ(a.GetSlotCount(), 6u);
    // The drop slot is added before the curse. MakeCursed brings GetSlotCount down to 0, but the
    // drop slot stays and must still be in the record.
    a.AddDropSlot(250);
    a.MakeCursed();
    EXPECT_EQ(a.GetSlotCount(), 0u);
    // These fields get distinct values after Setup and MakeCursed have run, so a field missing
    // from the record shows up in the copy.
    a.m_PrizeIndex = 3;
    a.m_Seen = true;
    a.m_CurseState = 2;
    a.m_StateTime = 1.5f;
    const std::string bytes = SaveObject(&a);
    ASSERT_FALSE(bytes.empty());
    KrySarcophagusObj b;
    ASSERT_TRUE(LoadObject(&b, bytes));
    EXPECT_TRUE(b.m_Cursed);
    EXPECT_EQ(b.m_Kind, 2);
    EXPECT_EQ(b.m_Mirrored, a.m_Mirrored);
    EXPECT_EQ(b.m_PrizeIndex, 3);
    EXPECT_TRUE(b.m_Seen);
    EXPECT_EQ(b.m_CurseState, 2);
    EXPECT_EQ(b.m_StateTime, 1.5f);
    EXPECT_EQ(b.m_Flags, a.m_Flags);
    ASSERT_EQ(b.GetDropSlotCount(), 1u);
    EXPECT_EQ(b.GetDropSlot(0), 250u);
    // Saving the copy again compares the whole record, including fields not checked one by one
    // above.
    EXPECT_EQ(SaveObject(&b), bytes);

    // The record closes with tileset, mirrored, cursed, prize, seen, curse
    // state (one byte each) and the state time.
    for (size_t fromEnd : {10u, 5u}) {
        std::string bad = bytes;
        // The state time fills the last 4 bytes, so the curse state is 5 from the end and the
        // tileset, five bytes earlier, is 10 from the end. The value 9 is out of range for both.
        bad[bad.size() - fromEnd] = 9;
        // A new object for each damaged record, so nothing loaded in one pass carries over to the
        // next.
        KrySarcophagusObj c;
        EXPECT_FALSE(LoadObject(&c, bad)) << fromEnd;
    }
}

}  // namespace

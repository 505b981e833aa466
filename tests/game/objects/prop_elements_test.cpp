// Hierarchy props and the furniture elements of tile templates: the way a
// prop faces for each direction count (a random facing is even over the
// directions), a missing hierarchy, the prop's level record; each
// element's record (older versions, refused ones), mirror and placement on
// a fixture tile.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_prop_elements.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_art.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/objects/kry_sound_obj.h"
#include "game/objects/kry_static_obj.h"
#include "tests/engine/particles/particle_fixture.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace KryTest {
namespace {

// A one-part body of n directions in the hierarchy manager while it lives.
struct Body {
    // Builds the hierarchy and registers it under its name, since a prop's Init is given only the
    // name. The direction count, the inserted direction objects and the sprite part's directions
    // all come from the same number and have to agree; otherwise the facings the tests read back
    // would not match the body.
    Body(const char* name, u32 directions) : m_H(new Vek::HierHierarchy(name)) {
        m_H->m_DirectionCount = s32(directions);
        for (u32 d = 0; d < directions; ++d)
            m_H->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
        VekTest::AddSpritePart(m_H.Get(), "body", 1, 0, [](u32) { return Vek::Point2D_s32(0, 0); }, directions);
        Vek::HierarchyManager::Get()->InsertObject(m_H.Get());
    }
    // Unregisters the body at the end of its scope, so a loop can put another body under the same
    // name in the next round. The member reference keeps the hierarchy alive until the removal has
    // returned.
    ~Body() { Vek::HierarchyManager::Get()->RemoveObject(m_H.Get()); }
    Vek::RefPtr<Vek::HierHierarchy> m_H;
};

using HierProps = ObjectsTest;

// Each round registers a fresh body under the same file name and gives a new prop the case's
// direction byte. Two directions follow a range and not a modulo: 11 faces 0, though 11 % 2 is 1.
// With three directions, 5 gives 5 % 3 = 2 and 6 gives 0.
TEST_F(HierProps, APropFacesByItsHierarchysDirectionCount) {
    struct Case {
        u32 m_Count;
        s8 m_Direction;
        u8 m_Facing;
    };
    // One way; two ways (3..10 the second); more: the byte modulo the count.
    const Case cases[] = {{1, 7, 0},  {1, -1, 0}, {2, 2, 0},   {2, 3, 1},   {2, 10, 1},
                          {2, 11, 0}, {3, 2, 2},  {3, 5, 2},   {3, 6, 0},   {16, 0, 0},
                          {16, 9, 9}, {16, 15, 15}};
    for (const Case& c : cases) {
        // The body has to be registered before Init runs, because Init finds its hierarchy by this
        // name.
        Body body("props\\fixture_prop.vek", c.m_Count);
        Vek::RandomEngine random(5);
        Vek::RefPtr<KryHierPropObj> prop(new KryHierPropObj());
        prop->Init(12, "props\\fixture_prop.vek", random, c.m_Direction, 0x8, 300, 200);
        ASSERT_TRUE(prop->m_HierInst) << c.m_Count;
        EXPECT_EQ(prop->m_HierInst->GetCurrentDir(), c.m_Facing) << c.m_Count << " dirs, direction " << int(c.m_Direction);
        // Init adds bits of its own to the flags it is given: 0x8 | 0x1010 = 0x1018.
        EXPECT_EQ(prop->m_Flags, 0x1018u);
        EXPECT_FLOAT_EQ(prop->m_Radius, 12.0f);
        EXPECT_FLOAT_EQ(prop->m_X, 300.0f);
    }
}

// A random facing draws every direction about as often: direction 0 is not
// drawn twice as often as the others (a draw modulo count + 1 folded the
// value 16 onto it).
TEST_F(HierProps, ARandomFacingIsEvenOverTheDirections) {
    // Each direction is expected 1000 times whatever the count, and the bounds below allow 15
    // percent either way, about five standard deviations. A doubled direction 0 would stand far
    // outside: 3000 draws modulo 4 give it about 1500, and 16000 draws modulo 17 about 1880. The
    // fixed seed makes each run the same.
    for (u32 n : {3u, 16u}) {
        Vek::RandomEngine random(7);
        // Sixteen counters serve both counts. With three directions, entries 3 to 15 have to stay
        // at zero, which shows that no facing beyond the count is drawn.
        std::vector<u32> seen(16, 0);
        const u32 draws = 1000 * n;
        for (u32 i = 0; i < draws; ++i) ++seen[KryHierPropObj::Facing(s32(n), -1, random)];
        for (u32 d = 0; d < 16; ++d) {
            if (d >= n) {
                EXPECT_EQ(seen[d], 0u) << n << " dirs, direction " << d;
                continue;
            }
            EXPECT_GT(seen[d], 850u) << n << " dirs, direction " << d;
            EXPECT_LT(seen[d], 1150u) << n << " dirs, direction " << d;
        }
    }
    // More directions than the instance can hold face one of its sixteen.
    Vek::RandomEngine random(7);
    for (int i = 0; i < 200; ++i) EXPECT_LT(KryHierPropObj::Facing(40, -1, random), 16u);
    // A fixed direction is folded at sixteen too: 33 lies below the count of 40, yet it faces 33 %
    // 16 = 1.
    EXPECT_EQ(KryHierPropObj::Facing(40, 33, random), 1u);
}

TEST_F(HierProps, AMissingHierarchyIsLoggedAndTheRecordReadsBack) {
    {
        VekTest::LogCapture log;
        Vek::RefPtr<KryHierPropObj> lost(new KryHierPropObj());
        lost->Init(10, "props\\no_such_prop.vek", Vek::GetRandomEngine(), 0, 0x108, 100, 100);
        EXPECT_TRUE(log.Contains("KryHierPropObj::Init -> Could not load hierarchy: props\\no_such_prop.vek"));
        EXPECT_FALSE(lost->m_HierInst);
        // The flags are set even though the hierarchy is missing: 0x108 | 0x1010 = 0x1118. The
        // prop stays a valid object without an instance, and KryObjectArtProblem can still report
        // it.
        EXPECT_EQ(lost->m_Flags, 0x1118u);
        // The content builder fails a tileset whose levels hold it.
        EXPECT_EQ(KryObjectArtProblem(lost.Get()), "a hierarchy prop: no hierarchy");
    }
    // Has to outlive the copy and the reloaded level below, as both find their hierarchy again
    // through the manager.
    Body body("props\\fixture_prop.vek", 16);
    Vek::RandomEngine random(5);
    // The prop is added to the fixture's level, because the second half of the test saves and
    // reloads that level. The record copy in between tests the prop's own serialization alone.
    KryHierPropObj* prop = Add(new KryHierPropObj());
    prop->Init(15, "props\\fixture_prop.vek", random, 6, kDungObjRenderMain | kDungObjSerializable, 520, 410);
    Vek::RefPtr<KryHierPropObj> copy = CopyByRecord(prop);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->m_HierInst);
    // The same pointer, not an equal body: the record leads back to the registered hierarchy
    // instead of bringing one of its own.
    EXPECT_EQ(copy->m_HierInst->GetHierarchy(), body.m_H.Get());
    EXPECT_EQ(copy->m_HierInst->GetCurrentDir(), 6u);
    EXPECT_FLOAT_EQ(copy->m_Radius, 15.0f);
    EXPECT_EQ(KryObjectArtProblem(copy.Get()), "");
    // Saved with the level, loaded as a prop of its class.
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    std::vector<KryHierPropObj*> props = All<KryHierPropObj>(loaded.Get());
    ASSERT_EQ(props.size(), 1u);
    ASSERT_TRUE(props[0]->m_HierInst);
    EXPECT_EQ(props[0]->m_HierInst->GetCurrentDir(), 6u);
    EXPECT_FLOAT_EQ(props[0]->m_X, 520.0f);
    loaded->ClearAllObjects();
}

// A builder on a fixture tileset of vertical scale 2 at a tile offset.
struct ElementContext {
    // The builder receives the random engine and the tileset here, so both are declared before it:
    // members are constructed in declaration order, and moving m_Context up would hand it members
    // that do not exist yet.
    ElementContext() : m_Context(&m_Random, false, false, false, m_Tileset.Get()) {
        // The vertical scale is 20 / 10 = 2. An element at (100, 50) therefore lands at x = 100 +
        // 10 = 110 and y = (50 + 20) * 2 = 140, the numbers the placement tests below expect.
        m_Tileset->m_SubTileStride = Vek::Point2D_s32(20, 10);
        m_Context.m_OffsetX = 10;
        m_Context.m_OffsetY = 20;
    }
    Vek::RandomEngine m_Random{4};
    Vek::RefPtr<KryTileset> m_Tileset{new KryTileset("tilesets\\fixture.vek")};
    KryLevelGeometryBuilder m_Context;
};

// Instantiates one element several times, each time into a new context, so that the list of placed
// objects holds the result of a single placement. The element itself is shared, and its changes
// add up from step to step.
TEST_F(HierProps, TheElementPlacesALitPropInTheNormalPass) {
    Body body("props\\fixture_prop.vek", 16);
    KryHierPropElement e;
    e.SetHierarchy(body.m_H.Get());
    e.m_Position = {100, 50};
    e.m_Radius = 22;
    e.m_Direction = 9;
    e.m_ObjectFlags = kDungObjSolid | kDungObjSerializable;
    e.m_LightSize = 5;
    e.m_LightColor = Vek::Color(0xFFFF8020u);
    e.m_FlickerStyle = 2;
    {
        ElementContext ctx;
        e.Instantiate(&ctx.m_Context);
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
        auto* prop = dynamic_cast<KryHierPropObj*>(ctx.m_Context.m_ElementObjects[0].first);
        ASSERT_TRUE(prop);
        // Each placed object is listed together with the element that made it. The effect test
        // below relies on the same link when it passes an element to MapGenNotify.
        EXPECT_EQ(ctx.m_Context.m_ElementObjects[0].second, &e);
        EXPECT_FLOAT_EQ(prop->m_X, 110.0f);
        EXPECT_FLOAT_EQ(prop->m_Y, 140.0f);
        EXPECT_FLOAT_EQ(prop->m_Radius, 22.0f);
        // The element's own flags gain the main render pass, which this element did not ask for,
        // and the 0x1010 that Init adds to every prop.
        EXPECT_EQ(prop->m_Flags, u32(kDungObjSolid | kDungObjSerializable | kDungObjRenderMain | 0x1010));
        ASSERT_TRUE(prop->m_HierInst);
        EXPECT_EQ(prop->m_HierInst->GetCurrentDir(), 9u);
        ASSERT_TRUE(prop->m_Light);
        EXPECT_FLOAT_EQ(prop->m_Light->m_Radius, 5.0f);
        EXPECT_EQ(prop->m_Light->m_Color, Vek::Color(0xFFFF8020u));
        EXPECT_EQ(prop->m_Light->m_Flicker, 2);
    }
    // Unlit without a light size; nothing without a hierarchy or outside
    // the build-mod window.
    e.m_LightSize = 0;
    // The order matters because the steps change the same element: the unlit step still needs the
    // hierarchy and an open window, the window step then sets an end that stays set, and the last
    // step takes the hierarchy away.
    for (const char* step : {"unlit", "window", "none"}) {
        ElementContext ctx;
        // Held as a std::string so that the comparisons below compare the text and not the
        // pointers.
        const std::string s = step;
        if (s == "window") {
            ctx.m_Tileset->SetBuildMod(0.9f);
            e.m_EndModNorm = 150;
        }
        if (s == "none") e.SetHierarchy(nullptr);
        e.Instantiate(&ctx.m_Context);
        if (s == "unlit") {
            ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
            EXPECT_FALSE(ctx.m_Context.m_ElementObjects[0].first->m_Light);
        } else {
            EXPECT_TRUE(ctx.m_Context.m_ElementObjects.empty()) << step;
        }
    }
}

// Saves one element and reads it into a fresh one, then derives the refused records from the same
// bytes, so each bad record differs from a good one in a single respect.
TEST_F(HierProps, TheElementsRecordReadsBackAndABadOneKeepsTheFields) {
    Body body("props\\fixture_prop.vek", 16);
    KryHierPropElement e;
    e.SetHierarchy(body.m_H.Get());
    e.m_Position = {-40, 75};
    e.m_Radius = 9.5f;
    // A negative value checks that the direction keeps its sign through the record; read back as
    // an unsigned byte it would be 255 and no longer mean a random facing.
    e.m_Direction = -1;
    e.m_ObjectFlags = 0x4103;
    e.m_LightSize = 3;
    e.m_LightColor = Vek::Color(0xFF112233u);
    e.m_FlickerStyle = 1;
    const std::string bytes = VekTest::SaveBlock(&e);
    ASSERT_FALSE(bytes.empty());
    KryHierPropElement copy;
    ASSERT_TRUE(VekTest::LoadBlock(&copy, bytes));
    EXPECT_EQ(copy.GetHierarchy(), body.m_H.Get());
    EXPECT_EQ(copy.m_Position, e.m_Position);
    EXPECT_FLOAT_EQ(copy.m_Radius, 9.5f);
    EXPECT_EQ(copy.m_Direction, -1);
    EXPECT_EQ(copy.m_ObjectFlags, 0x4103u);
    EXPECT_FLOAT_EQ(copy.m_LightSize, 3.0f);
    EXPECT_EQ(copy.m_LightColor, Vek::Color(0xFF112233u));
    EXPECT_EQ(copy.m_FlickerStyle, 1);
    // The flag properties are the bits of the object flags.
    auto text = [&](const char* name) {
        // A property that does not exist yields "none", so a renamed one fails the comparison with
        // a readable text instead of dereferencing null.
        Vek::ValueProperty* p = copy.GetClass()->FindValueProperty(name);
        return p ? std::string(p->GetValueString(&copy).c_str()) : std::string("none");
    };
    EXPECT_EQ(text("Collide with walls"), "1");
    EXPECT_EQ(text("Collide with objects"), "1");
    EXPECT_EQ(text("Skip floor test"), "0");
    EXPECT_EQ(text("Don't collide missiles"), "1");
    // Setting the property changes its one bit and leaves the others alone: 0x4103 | 0x40 =
    // 0x4143.
    ASSERT_TRUE(copy.GetClass()->FindValueProperty("Skip floor test")->SetValueString(&copy, "1"));
    EXPECT_EQ(copy.m_ObjectFlags, 0x4143u);

    // Another version, a record cut short and a name outside the packages
    // are refused and leave the fields as they were.
    std::string version = bytes;
    // Byte 7 is the version byte, the first one after the seven bytes of the base record.
    version[7] = 2;
    std::string cut = bytes.substr(0, bytes.size() - 4);
    KryHierPropElement other;
    // This hierarchy is never put into the manager. The element saves its name without complaint,
    // and it is the load that refuses a name leading out through "..".
    Vek::RefPtr<Vek::HierHierarchy> outsider(new Vek::HierHierarchy(VekString("..\\x.vek")));
    other.SetHierarchy(outsider.Get());
    const std::string outside = VekTest::SaveBlock(&other);
    const std::string* bads[] = {&version, &cut, &outside};
    VekTest::LogCapture log;
    for (const std::string* bad : bads) {
        // The fields hold values other than those in the record. The cut record still carries a
        // good hierarchy name at this point, so the null hierarchy below shows that nothing is
        // taken over before the whole record has been read.
        KryHierPropElement kept;
        kept.m_Radius = 1;
        kept.m_Direction = 4;
        EXPECT_FALSE(VekTest::LoadBlock(&kept, *bad));
        EXPECT_FLOAT_EQ(kept.m_Radius, 1.0f);
        EXPECT_EQ(kept.m_Direction, 4);
        EXPECT_FALSE(kept.GetHierarchy());
    }
    EXPECT_TRUE(log.Contains("bad hierarchy name"));
}

// The expected pairs follow (20 - d) modulo 16: 5 gives 15, 0 gives 20 % 16 = 4, while 2 and 10
// map onto themselves. A random facing of -1 has no direction to turn and stays -1. The position
// is not reset between the cases, so x changes sign with each of them and ends negative after an
// odd number.
TEST(HierPropElement, MirroringNegatesXAndTurnsAFixedDirection) {
    KryHierPropElement e;
    e.m_Position = {30, 7};
    for (auto [from, to] : {std::pair<s8, s8>{5, 15}, {0, 4}, {2, 2}, {10, 10}, {-1, -1}}) {
        e.m_Direction = from;
        e.Mirror();
        EXPECT_EQ(e.m_Direction, to) << int(from);
    }
    // Five mirrors.
    EXPECT_EQ(e.m_Position.m_X, -30);
    // Mirroring left y at 7, so the move gives (-30 + 5, 7 - 3) = (-25, 4).
    e.Translate(5, -3);
    EXPECT_EQ(e.m_Position, Vek::Point2D_s32(-25, 4));
}

// The base record is seven bytes; the element's version byte follows.
constexpr size_t kVersionByte = 7;

// The element keeps its effect by name and looks it up when it is placed, which is why the effect
// is named before it enters the manager and why changing the name alone is enough to make a later
// placement fail.
TEST_F(HierProps, AnEffectElementPlacesItsEffectLitOrNothingWithoutIt) {
    Vek::RefPtr<Vek::ParticleEffect> effect = VekTest::MakeEffect();
    effect->SetName("effects\\fixture_glow.vek");
    Vek::EffectManager::Get()->InsertObject(effect.Get());
    KryPartFxElement e;
    ASSERT_TRUE(e.GetClass()->FindValueProperty("Effect"));
    e.SetEffect(effect.Get());
    EXPECT_EQ(e.m_EffectName, "effects\\fixture_glow.vek");
    EXPECT_EQ(e.GetEffect(), effect.Get());
    e.m_Position = {100, 50};
    e.m_EmitterOffset = {3, -9};
    e.m_Radius = 7;
    e.m_ObjectFlags = kDungObjNoFloorTest | kDungObjRenderMain;
    e.m_LightSize = 4;
    e.m_LightColor = Vek::Color(0xFF2040FFu);
    e.m_StartUpdates = 6;
    {
        ElementContext ctx;
        e.Instantiate(&ctx.m_Context);
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
        auto* fx = dynamic_cast<KryPartFXObj*>(ctx.m_Context.m_ElementObjects[0].first);
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->m_Instance);
        EXPECT_FLOAT_EQ(fx->m_X, 110.0f);
        EXPECT_FLOAT_EQ(fx->m_Y, 140.0f);
        EXPECT_FLOAT_EQ(fx->m_OffsetX, 3.0f);
        EXPECT_FLOAT_EQ(fx->m_Radius, 7.0f);
        ASSERT_TRUE(fx->m_Light);
        EXPECT_EQ(fx->m_Light->m_Color, Vek::Color(0xFF2040FFu));
        // Told by the level that its element made it, the effect has run its
        // six warm-up steps; another element's notice does nothing.
        KryHierPropElement other;
        // The wrong element goes first, while the time is still zero; after the right one has run
        // the warm-up, an ignored notice could not be told apart so plainly. The 0.6 seconds
        // expected afterwards are six steps of 0.1.
        fx->MapGenNotify(&other, nullptr, -1);
        EXPECT_FLOAT_EQ(fx->m_Instance->m_TotalTime, 0.0f);
        fx->MapGenNotify(&e, nullptr, -1);
        EXPECT_NEAR(fx->m_Instance->m_TotalTime, 0.6f, 1e-4f);
    }
    KryPartFxElement copy;
    ASSERT_TRUE(VekTest::LoadBlock(&copy, VekTest::SaveBlock(&e)));
    EXPECT_EQ(copy.m_EffectName, e.m_EffectName);
    EXPECT_EQ(copy.m_EmitterOffset.m_Y, -9.0f);
    EXPECT_EQ(copy.m_ObjectFlags, e.m_ObjectFlags);
    EXPECT_EQ(copy.m_StartUpdates, 6);
    Vek::EffectManager::Get()->RemoveObject(effect.Get());
    // An effect that cannot be had makes nothing; an empty name neither.
    for (const char* name : {"effects\\no_such_glow.vek", ""}) {
        ElementContext ctx;
        e.m_EffectName = name;
        e.Instantiate(&ctx.m_Context);
        EXPECT_TRUE(ctx.m_Context.m_ElementObjects.empty()) << name;
    }
    // Clearing the effect clears the stored name as well, so no old name is left to be saved or
    // looked up.
    e.SetEffect(nullptr);
    EXPECT_EQ(e.m_EffectName, "");
    std::string other = VekTest::SaveBlock(&e);
    other[kVersionByte] = 2;
    EXPECT_FALSE(VekTest::LoadBlock(&copy, other));
    EXPECT_EQ(copy.m_StartUpdates, 6);
}

// m_Serializable decides what is placed: a KryStaticSpriteObj that keeps a sprite number when set,
// otherwise a KryStaticObj with finished quads. Both ways are run on the same element.
TEST_F(HierProps, ASpritePropDrawsOneOfItsSpritesAsASavedSpriteOrAsQuads) {
    Vek::RefPtr<Vek::Texture> sheet = SpriteSheet("textures\\fixture_props.tex", 12, {3u, 5u}, 40, 20);
    Vek::TextureManager::Get()->InsertObject(sheet.Get());
    KrySpritePropElement e;
    e.SetTexture(sheet.Get());
    e.m_Position = {100, 50};
    e.m_Offset = {4, 6};
    e.m_Scale = {2, 2};
    e.m_ObjRadius = 10;
    e.m_ObjCollisions = true;
    e.m_Layer = kDungObjRenderFront;
    // A sprite beyond the sheet's count shows sprite 0.
    for (auto [sprites, expect] : {std::pair<std::vector<u32>, u32>{{5}, 5}, {{40}, 0}}) {
        // A list of one entry leaves the random choice no room, so the sprite is known: 5 exists
        // on the sheet of 12 and stays, 40 does not and becomes 0.
        e.m_Sprites = sprites;
        e.m_Serializable = true;
        ElementContext ctx;
        e.Instantiate(&ctx.m_Context);
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
        auto* s = dynamic_cast<KryStaticSpriteObj*>(ctx.m_Context.m_ElementObjects[0].first);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->m_Sprite, expect);
        EXPECT_FLOAT_EQ(s->m_Scale, 2.0f);
        EXPECT_FLOAT_EQ(s->m_Radius, 10.0f);
        EXPECT_EQ(s->m_Flags, u32(kDungObjRenderFront | kDungObjSolid | kDungObjNoFloorTest | kDungObjSerializable |
                                  kDungObjNeverTarget));
    }
    // Unsaved: quads at the tile's point and offset, y not scaled; the scale
    // varies within its range per placement.
    e.m_Sprites = {3};
    e.m_Serializable = false;
    e.m_ScaleVariation = 0.5f;
    ElementContext ctx;
    e.Instantiate(&ctx.m_Context);
    ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
    auto* q = dynamic_cast<KryStaticObj*>(ctx.m_Context.m_ElementObjects[0].first);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->m_Vertices.size(), 4u);
    // The random factor is not stored on the object, but the radius is scaled by it too. Dividing
    // by the element's radius of 10 gives it back, and the corners can be checked exactly. A
    // variation of 0.5 spreads half to each side: 0.75 to 1.25.
    const f32 f = q->m_Radius / 10.0f;
    EXPECT_GE(f, 0.75f);
    EXPECT_LE(f, 1.25f);
    const Vek::SpriteEntry* entry = sheet->GetSprite(3);
    // The corner's base is x = 100 + 10 + 4 = 114 and y = 50 + 20 + 6 = 76, from position, tile
    // offset and sprite offset. The hot spot is subtracted at the scale of 2 times the factor. The
    // object's own y below is scaled and so is 140.
    EXPECT_NEAR(q->m_Vertices[0].m_X, 114.0f - f32(entry->m_HotX) * 2 * f, 1e-3);
    EXPECT_NEAR(q->m_Vertices[0].m_Y, 76.0f - f32(entry->m_HotY) * 2 * f, 1e-3);
    // The sprite is 40 wide, drawn at scale 2: 80 times the factor.
    EXPECT_NEAR(q->m_Vertices[2].m_X - q->m_Vertices[0].m_X, 80.0f * f, 1e-3);
    EXPECT_FLOAT_EQ(q->m_Y, 140.0f);
    EXPECT_FALSE(q->m_Flags & kDungObjRenderMain);
    EXPECT_TRUE(q->m_Flags & kDungObjRenderFront);
    // No texture or no sprites: nothing.
    for (int step = 0; step < 2; ++step) {
        KrySpritePropElement none;
        // The first round has neither texture nor sprites; the second has a texture but an empty
        // sprite list, so each condition is seen to stop the placement.
        if (step) none.SetTexture(sheet.Get());
        ElementContext empty;
        none.Instantiate(&empty.m_Context);
        EXPECT_TRUE(empty.m_Context.m_ElementObjects.empty());
    }
    Vek::TextureManager::Get()->RemoveObject(sheet.Get());
}

// A version 7 record reads back; older ones take the defaults of the
// fields they lack (version 5 skips a word after the offset; version 1 has
// layer 8, no missile collisions and is not saved); a sprite count beyond
// the record is refused.
TEST_F(HierProps, SpritePropRecordsOfEveryVersionRead) {
    Vek::RefPtr<Vek::Texture> sheet = SpriteSheet("textures\\fixture_props.tex", 12, {3u}, 40, 20);
    Vek::TextureManager::Get()->InsertObject(sheet.Get());
    KrySpritePropElement e;
    e.SetTexture(sheet.Get());
    e.m_Position = {-8, 9};
    e.m_Offset = {4, 6};
    // The two axes differ on purpose: records before version 6 hold one scale for both, and only
    // unequal values show which form was read.
    e.m_Scale = {1.5f, 2.5f};
    e.m_ScaleVariation = 0.25f;
    e.m_ObjRadius = 11;
    e.m_Sprites = {3, 7, 1};
    e.m_Layer = 0x20;
    e.m_FloorTest = true;
    e.m_NoMissileCollisions = false;
    e.m_Serializable = true;
    const std::string v7 = VekTest::SaveBlock(&e);
    KrySpritePropElement copy;
    ASSERT_TRUE(VekTest::LoadBlock(&copy, v7));
    EXPECT_EQ(copy.GetTexture(), sheet.Get());
    EXPECT_EQ(copy.m_Sprites, e.m_Sprites);
    EXPECT_EQ(copy.m_Scale.m_Y, 2.5f);
    EXPECT_EQ(copy.m_Offset, e.m_Offset);
    EXPECT_EQ(copy.m_Layer, 0x20u);
    EXPECT_TRUE(copy.m_FloorTest && copy.m_Serializable && !copy.m_NoMissileCollisions);

    // The older records, built from the fields by hand.
    const std::string head = v7.substr(0, kVersionByte);
    // The texture's flag and name: what comes before the 55 bytes of the
    // other fields of this record.
    const std::string texture = v7.substr(kVersionByte + 1, v7.size() - kVersionByte - 1 - 55);
    // Writes a record with one sprite in the layout of the given version. The 55 bytes cut off
    // above are position 8, scale 8, variation and radius 8, five flag bytes, offset 8, sprite
    // count 2, three sprites 12 and layer 4. That sum depends on the three sprites saved in v7 and
    // has to change with them.
    auto older = [&](u8 version) {
        std::string b = head + char(version) + texture;
        b += VekTest::Word(u32(-8)) + VekTest::Word(9);
        b += version < 6 ? VekTest::Bytes({1.5f}) : VekTest::Bytes({1.5f, 2.5f});
        b += VekTest::Bytes({0.25f, 11.0f}) + std::string{char(1), char(0), char(0)};
        if (version > 2) b += char(0);
        if (version > 3) b += char(1);
        if (version > 4) b += VekTest::Word(4) + VekTest::Word(6);
        // Version 6 carries the skipped word too. It sits right before the sprite count, so a
        // reader that failed to skip it would take its bytes for a huge count.
        if (version == 5 || version == 6) b += VekTest::Word(0xDEADBEEF);
        b += std::string{char(1), char(0)} + VekTest::Word(3);
        if (version > 1) b += VekTest::Word(0x20);
        return b;
    };
    KrySpritePropElement v5;
    ASSERT_TRUE(VekTest::LoadBlock(&v5, older(5)));
    EXPECT_EQ(v5.m_Offset, Vek::Point2D_s32(4, 6));
    // The single scale of 1.5 in a version 5 record serves both axes.
    EXPECT_EQ(v5.m_Scale.m_Y, 1.5f);
    EXPECT_EQ(v5.m_Sprites, std::vector<u32>{3});
    EXPECT_EQ(v5.m_Layer, 0x20u);
    KrySpritePropElement v1;
    ASSERT_TRUE(VekTest::LoadBlock(&v1, older(1)));
    EXPECT_EQ(v1.m_Layer, 8u);
    EXPECT_TRUE(v1.m_NoMissileCollisions);
    EXPECT_FALSE(v1.m_Serializable);
    EXPECT_EQ(v1.m_Offset, Vek::Point2D_s32(0, 0));
    EXPECT_EQ(v1.GetTexture(), sheet.Get());

    // A count of sprites the record does not hold, and version 8.
    std::string huge = older(7);
    // The record ends with the count (2 bytes), one sprite (4) and the layer (4), so the count
    // starts ten bytes from the end. It now claims 65535 sprites where one follows.
    huge.replace(huge.size() - 10, 2, std::string{char(0xFF), char(0xFF)});
    std::string v8 = v7;
    v8[kVersionByte] = 8;
    for (const std::string* bad : {&huge, &v8}) {
        KrySpritePropElement kept;
        // A value set beforehand shows that a refused record leaves the element untouched, even
        // when the fault comes as late as the sprite count.
        kept.m_ObjRadius = 3;
        EXPECT_FALSE(VekTest::LoadBlock(&kept, *bad));
        EXPECT_FLOAT_EQ(kept.m_ObjRadius, 3.0f);
        EXPECT_TRUE(kept.m_Sprites.empty());
    }
    Vek::TextureManager::Get()->RemoveObject(sheet.Get());
}

TEST_F(HierProps, SoundAndDropColliderElementsPlaceTheirObjects) {
    KrySoundElement sound;
    Vek::ValueProperty* volume = sound.GetClass()->FindValueProperty("Volume");
    Vek::ValueProperty* interval = sound.GetClass()->FindValueProperty("Interval");
    ASSERT_TRUE(volume && interval);
    // A value out of range is not rejected: the setter reports success and clamps, 150 to 100 and
    // -5 to 0. The interval has a lower bound of zero in the same way.
    EXPECT_TRUE(volume->SetValueString(&sound, "150"));
    EXPECT_EQ(sound.m_Volume, 100);
    EXPECT_TRUE(volume->SetValueString(&sound, "-5"));
    EXPECT_EQ(sound.m_Volume, 0);
    EXPECT_TRUE(interval->SetValueString(&sound, "-2"));
    EXPECT_FLOAT_EQ(sound.m_Interval, 0.0f);
    sound.m_Sound = "sound_kry\\fixture_drip.ogg";
    sound.m_Position = {100, 50};
    sound.m_Volume = 40;
    sound.m_Interval = 3;
    sound.m_DistanceMultiplier = 2;
    sound.m_Shared = false;
    {
        ElementContext ctx;
        sound.Instantiate(&ctx.m_Context);
        ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
        auto* o = dynamic_cast<KrySoundObj*>(ctx.m_Context.m_ElementObjects[0].first);
        ASSERT_TRUE(o);
        // The element holds the volume in percent, the object as a fraction: 40 becomes 0.4.
        EXPECT_FLOAT_EQ(o->m_Volume, 0.4f);
        EXPECT_FLOAT_EQ(o->m_Interval, 3.0f);
        EXPECT_FLOAT_EQ(o->m_DistanceMultiplier, 2.0f);
        EXPECT_FLOAT_EQ(o->m_Pitch, 1.0f);
        EXPECT_FLOAT_EQ(o->m_Y, 140.0f);
    }
    const std::string v2 = VekTest::SaveBlock(&sound);
    KrySoundElement copy;
    ASSERT_TRUE(VekTest::LoadBlock(&copy, v2));
    EXPECT_EQ(copy.m_Sound, sound.m_Sound);
    EXPECT_EQ(copy.m_Volume, 40);
    EXPECT_FLOAT_EQ(copy.m_DistanceMultiplier, 2.0f);
    // Version 1 has no distance multiplier; version 3 is refused.
    std::string v1 = v2.substr(0, v2.size() - 4);
    // The distance multiplier is the last field of the record, so dropping four bytes and lowering
    // the version byte gives a complete version 1 record.
    v1[kVersionByte] = 1;
    KrySoundElement older;
    // Preset to a value unlike the saved 2, to show that reading a version 1 record leaves the
    // multiplier as it was instead of resetting it.
    older.m_DistanceMultiplier = 5;
    ASSERT_TRUE(VekTest::LoadBlock(&older, v1));
    EXPECT_FLOAT_EQ(older.m_DistanceMultiplier, 5.0f);
    EXPECT_FLOAT_EQ(older.m_Interval, 3.0f);
    std::string v3 = v2;
    v3[kVersionByte] = 3;
    EXPECT_FALSE(VekTest::LoadBlock(&older, v3));
    // An element naming no sound is refused as it loads and places nothing.
    KrySoundElement silent;
    silent.m_Position = {100, 50};
    // Saving an element without a sound works; the check is made on loading and again on placing.
    // Each logs its message once, which makes the count of two below.
    const std::string unnamed = VekTest::SaveBlock(&silent);
    {
        VekTest::LogCapture log;
        EXPECT_FALSE(VekTest::LoadBlock(&older, unnamed));
        EXPECT_EQ(older.m_Sound, sound.m_Sound);
        ElementContext ctx;
        silent.Instantiate(&ctx.m_Context);
        EXPECT_TRUE(ctx.m_Context.m_ElementObjects.empty());
        EXPECT_EQ(log.Count("names no sound"), 2);
    }

    KryDropColliderElement collider;
    EXPECT_EQ(collider.m_Size, Vek::Point2D_f32(100.0f, 100.0f));
    collider.m_Position = {100, 50};
    collider.m_Size = {60, 30};
    ElementContext ctx;
    collider.Instantiate(&ctx.m_Context);
    ASSERT_EQ(ctx.m_Context.m_ElementObjects.size(), 1u);
    auto* c = dynamic_cast<KryDropColliderObj*>(ctx.m_Context.m_ElementObjects[0].first);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->m_Width, 60.0f);
    // The size is taken over as it is: the height stays 30, while the vertical scale of 2 applies
    // to the position alone.
    EXPECT_FLOAT_EQ(c->m_Height, 30.0f);
    EXPECT_FLOAT_EQ(c->m_Y, 140.0f);
    KryDropColliderElement back;
    ASSERT_TRUE(VekTest::LoadBlock(&back, VekTest::SaveBlock(&collider)));
    EXPECT_EQ(back.m_Size, collider.m_Size);
    EXPECT_EQ(back.m_Position, collider.m_Position);
}

}  // namespace
}  // namespace KryTest

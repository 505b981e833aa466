// Hierarchy props and their tileset element: the way a prop faces for each
// direction count (a random facing is even over the directions), a missing
// hierarchy, the prop's level record, and the element's record, mirror and
// placement on a fixture tile.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/random.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/generation/kry_prop_elements.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_furniture_objs.h"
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
    Body(const char* name, u32 directions) : m_H(new Vek::HierHierarchy(name)) {
        m_H->m_DirectionCount = s32(directions);
        for (u32 d = 0; d < directions; ++d)
            m_H->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
        VekTest::AddSpritePart(m_H.Get(), "body", 1, 0, [](u32) { return Vek::Point2D_s32(0, 0); }, directions);
        Vek::HierarchyManager::Get()->InsertObject(m_H.Get());
    }
    ~Body() { Vek::HierarchyManager::Get()->RemoveObject(m_H.Get()); }
    Vek::RefPtr<Vek::HierHierarchy> m_H;
};

using HierProps = ObjectsTest;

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
        Body body("props\\fixture_prop.vek", c.m_Count);
        Vek::RandomEngine random(5);
        Vek::RefPtr<KryHierPropObj> prop(new KryHierPropObj());
        prop->Init(12, "props\\fixture_prop.vek", random, c.m_Direction, 0x8, 300, 200);
        ASSERT_TRUE(prop->m_HierInst) << c.m_Count;
        EXPECT_EQ(prop->m_HierInst->GetCurrentDir(), c.m_Facing) << c.m_Count << " dirs, direction " << int(c.m_Direction);
        EXPECT_EQ(prop->m_Flags, 0x1018u);
        EXPECT_FLOAT_EQ(prop->m_Radius, 12.0f);
        EXPECT_FLOAT_EQ(prop->m_X, 300.0f);
    }
}

// A random facing draws every direction about as often: direction 0 is not
// drawn twice as often as the others (a draw modulo count + 1 folded the
// value 16 onto it).
TEST_F(HierProps, ARandomFacingIsEvenOverTheDirections) {
    for (u32 n : {3u, 16u}) {
        Vek::RandomEngine random(7);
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
    EXPECT_EQ(KryHierPropObj::Facing(40, 33, random), 1u);
}

TEST_F(HierProps, AMissingHierarchyIsLoggedAndTheRecordReadsBack) {
    {
        VekTest::LogCapture log;
        Vek::RefPtr<KryHierPropObj> lost(new KryHierPropObj());
        lost->Init(10, "props\\no_such_prop.vek", Vek::GetRandomEngine(), 0, 0x108, 100, 100);
        EXPECT_TRUE(log.Contains("KryHierPropObj::Init -> Could not load hierarchy: props\\no_such_prop.vek"));
        EXPECT_FALSE(lost->m_HierInst);
        EXPECT_EQ(lost->m_Flags, 0x1118u);
    }
    Body body("props\\fixture_prop.vek", 16);
    Vek::RandomEngine random(5);
    KryHierPropObj* prop = Add(new KryHierPropObj());
    prop->Init(15, "props\\fixture_prop.vek", random, 6, kDungObjRenderMain | kDungObjSerializable, 520, 410);
    Vek::RefPtr<KryHierPropObj> copy = CopyByRecord(prop);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->m_HierInst);
    EXPECT_EQ(copy->m_HierInst->GetHierarchy(), body.m_H.Get());
    EXPECT_EQ(copy->m_HierInst->GetCurrentDir(), 6u);
    EXPECT_FLOAT_EQ(copy->m_Radius, 15.0f);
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
    ElementContext() : m_Context(&m_Random, false, false, false, m_Tileset.Get()) {
        m_Tileset->m_SubTileStride = Vek::Point2D_s32(20, 10);
        m_Context.m_OffsetX = 10;
        m_Context.m_OffsetY = 20;
    }
    Vek::RandomEngine m_Random{4};
    Vek::RefPtr<KryTileset> m_Tileset{new KryTileset("tilesets\\fixture.vek")};
    KryLevelGeometryBuilder m_Context;
};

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
        EXPECT_EQ(ctx.m_Context.m_ElementObjects[0].second, &e);
        EXPECT_FLOAT_EQ(prop->m_X, 110.0f);
        EXPECT_FLOAT_EQ(prop->m_Y, 140.0f);
        EXPECT_FLOAT_EQ(prop->m_Radius, 22.0f);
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
    for (const char* step : {"unlit", "window", "none"}) {
        ElementContext ctx;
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

TEST_F(HierProps, TheElementsRecordReadsBackAndABadOneKeepsTheFields) {
    Body body("props\\fixture_prop.vek", 16);
    KryHierPropElement e;
    e.SetHierarchy(body.m_H.Get());
    e.m_Position = {-40, 75};
    e.m_Radius = 9.5f;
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
        Vek::ValueProperty* p = copy.GetClass()->FindValueProperty(name);
        return p ? std::string(p->GetValueString(&copy).c_str()) : std::string("none");
    };
    EXPECT_EQ(text("Collide with walls"), "1");
    EXPECT_EQ(text("Collide with objects"), "1");
    EXPECT_EQ(text("Skip floor test"), "0");
    EXPECT_EQ(text("Don't collide missiles"), "1");
    ASSERT_TRUE(copy.GetClass()->FindValueProperty("Skip floor test")->SetValueString(&copy, "1"));
    EXPECT_EQ(copy.m_ObjectFlags, 0x4143u);

    // Another version, a record cut short and a name outside the packages
    // are refused and leave the fields as they were.
    std::string version = bytes;
    version[7] = 2;
    std::string cut = bytes.substr(0, bytes.size() - 4);
    KryHierPropElement other;
    Vek::RefPtr<Vek::HierHierarchy> outsider(new Vek::HierHierarchy(VekString("..\\x.vek")));
    other.SetHierarchy(outsider.Get());
    const std::string outside = VekTest::SaveBlock(&other);
    const std::string* bads[] = {&version, &cut, &outside};
    VekTest::LogCapture log;
    for (const std::string* bad : bads) {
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
    e.Translate(5, -3);
    EXPECT_EQ(e.m_Position, Vek::Point2D_s32(-25, 4));
}

}  // namespace
}  // namespace KryTest

// Columns and light props on the game level: three hits topple a column
// (a fourth does nothing), it spreads rubble on the free floor as it falls
// and loads fallen when saved falling; under the cursor its shaft turns
// see-through; light props carry their flickering light and refuse an
// unknown kind; a volume light runs its phases, stops following a hidden
// object and reads back from its record.

#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

class Furniture : public ObjectsTest {
protected:
    // A maze column at the point, its stump and shaft 40 wide and 200 high.
    KryColumnObj* Column(f32 x, f32 y) {
        auto* column = new KryColumnObj();
        Vek::RandomEngine random(1);
        column->Init(0, random, x, y);
        column->m_Texture = SpriteSheet("column.tex", 950, {935u, 936u, 937u}, 40, 200);
        return Add(column);
    }
    void Hit(KryColumnObj* column) {
        KryDamageRecord hit;
        hit.m_Amount = 1;
        column->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0);
    }
};

TEST_F(Furniture, ThreeHitsToppleAColumnThatLeavesRubbleAndLoadsFallen) {
    KryColumnObj* column = Column(m_Obj->m_X + 300, m_Obj->m_Y);
    ASSERT_TRUE(column);
    EXPECT_EQ(column->m_Flags, 0x1314Au);
    Hit(column);
    Hit(column);
    EXPECT_EQ(column->m_HitsLeft, 1);
    EXPECT_FLOAT_EQ(column->m_FallTimer, KryColumnObj::kStanding);
    Hit(column);
    EXPECT_EQ(column->m_HitsLeft, 0);
    EXPECT_FLOAT_EQ(column->m_FallTimer, KryColumnObj::kToppled);
    EXPECT_TRUE(column->m_Flags & kDungObjMissilesPass);
    EXPECT_FALSE(column->IsDamageable());
    Hit(column);
    EXPECT_EQ(column->m_HitsLeft, 0);
    EXPECT_FLOAT_EQ(column->m_FallTimer, KryColumnObj::kToppled);

    // Saved half a second into the fall it comes back fallen.
    Step(column, 0.25f, 2);
    EXPECT_TRUE(All<KryStaticSpriteObj>().empty());
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    const auto columns = All<KryColumnObj>(loaded.Get());
    ASSERT_EQ(columns.size(), 1u);
    EXPECT_FLOAT_EQ(columns[0]->m_FallTimer, 0.0f);
    EXPECT_EQ(columns[0]->m_HitsLeft, 0);
    EXPECT_TRUE(columns[0]->m_Texture);
    loaded->ClearAllObjects();

    // Rubble falls as the timer passes 0.7: apart, on the floor, of the
    // maze's sprites and the column's texture.
    Step(column, 0.1f, 1);
    const auto rubble = All<KryStaticSpriteObj>();
    ASSERT_FALSE(rubble.empty());
    for (size_t i = 0; i < rubble.size(); ++i) {
        EXPECT_EQ(rubble[i]->m_Texture.Get(), column->m_Texture.Get());
        EXPECT_EQ(rubble[i]->m_Flags, 0x908u);
        EXPECT_TRUE(m_Dungeon->IsPointOnFloor(rubble[i]->m_X, rubble[i]->m_Y));
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(rubble[i]->m_X - rubble[j]->m_X, rubble[i]->m_Y - rubble[j]->m_Y), 20.0f);
    }
    const size_t spread = rubble.size();
    Step(column, 0.1f, 20);
    EXPECT_FLOAT_EQ(column->m_FallTimer, 0.0f);
    EXPECT_EQ(All<KryStaticSpriteObj>().size(), spread);
}

TEST_F(Furniture, TheShaftTurnsSeeThroughUnderTheCursor) {
    m_Dungeon->m_VerticalScale = 1.0f;
    KryColumnObj* column = Column(m_Obj->m_X + 300, m_Obj->m_Y);
    ASSERT_TRUE(column);
    Step(column, 0.05f, 10);
    EXPECT_FLOAT_EQ(column->m_Highlight, 0.0f);
    EXPECT_FLOAT_EQ(column->Alpha(), 255.0f);
    PointAt(column->m_X, column->m_Y - 100);
    Step(column, 0.05f, 8);
    EXPECT_TRUE(column->m_Hovered);
    EXPECT_FLOAT_EQ(column->m_Highlight, 1.0f);
    EXPECT_NEAR(column->Alpha(), 81.6f, 0.5f);
    PointAt(column->m_X + 400, column->m_Y - 100);
    Step(column, 0.05f, 10);
    EXPECT_FALSE(column->m_Hovered);
    EXPECT_LT(column->m_Highlight, 1.0f);
}

TEST_F(Furniture, LightPropsCarryAFlickeringLightAndAnUnknownKindIsRefused) {
    Vek::RandomEngine random(3);
    Vek::RefPtr<KryLightPropObj> torch(new KryLightPropObj);
    torch->Init(3, random, 5, false, 400, 300);
    ASSERT_TRUE(torch->m_Light);
    EXPECT_EQ(torch->m_Light->m_Flicker, 1);
    EXPECT_FLOAT_EQ(torch->m_Radius, 10.0f);
    EXPECT_FALSE(torch->m_Flags & kDungObjSolid);
    VekTest::LogCapture log;
    Vek::RefPtr<KryLightPropObj> odd(new KryLightPropObj);
    odd->Init(9, random, 0, false, 400, 300);
    EXPECT_TRUE(log.Contains("Unknown light prop type (9)"));
    EXPECT_FALSE(odd->GetHierInst());
    // A record reads back its kind and variant; one of no kind is refused.
    torch->m_Variant = true;
    Vek::RefPtr<KryLightPropObj> copy = CopyByRecord(torch.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Kind, 3);
    EXPECT_TRUE(copy->m_Variant);
    torch->m_Kind = 12;
    EXPECT_FALSE(CopyByRecord(torch.Get()));
    EXPECT_TRUE(log.Contains("Unknown light prop type (12)"));
}

TEST_F(Furniture, AVolumeLightRunsItsPhasesAndReadsBack) {
    Vek::RefPtr<KryLightFXObj> flash(new KryLightFXObj);
    flash->Init(0, 0, 0, 1.0f, Vek::Color(0xFFFFFFFFu));
    EXPECT_EQ(flash->m_Flags, KryLightFXObj::kFlags);
    ASSERT_TRUE(Add(flash.Get()));
    Frame(0.05f);
    EXPECT_FALSE(flash->IsInGrid());

    // Endless on the hero: it stays with him until he hides, then stays put.
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj);
    light->Init(0.5f, -1.0f, 0.5f, 2.0f, Vek::Color(185, 225, 255, 128));
    light->AttachToObj(m_Obj.Get(), true);
    ASSERT_TRUE(Add(light.Get()));
    Frames(0.1f, 3);
    EXPECT_NEAR(light->Brightness(), 0.6f, 1e-4f);
    Frames(0.1f, 3);
    EXPECT_FLOAT_EQ(light->Brightness(), 1.0f);
    ASSERT_TRUE(light->m_Light);
    EXPECT_FLOAT_EQ(light->m_Light->m_Radius, 4.0f);
    light->m_Timer = 0.25f;
    Vek::RefPtr<KryLightFXObj> copy = CopyByRecord(light.Get());
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Timer, 0.25f);
    EXPECT_FLOAT_EQ(copy->m_Keep, -1.0f);
    EXPECT_FLOAT_EQ(copy->m_Size, 2.0f);
    EXPECT_EQ(copy->m_Color.m_Value, light->m_Color.m_Value);
    EXPECT_TRUE(copy->m_Follow);
    m_Obj->m_Flags |= 0x20000;
    Frame(0.1f);
    m_Obj->m_Flags &= ~0x20000u;
    EXPECT_FALSE(light->m_Follow);
    EXPECT_FALSE(light->m_Target.Get());
    const f32 x = light->m_X;
    m_Dungeon->MoveObject(m_Obj.Get(), 50, 0);
    Frames(0.1f, 3);
    EXPECT_FLOAT_EQ(light->m_X, x);
    EXPECT_TRUE(light->IsInGrid());
    light->SetDuration(0);
    Frames(0.1f, 6);
    EXPECT_FALSE(light->IsInGrid());
}

}  // namespace
}  // namespace KryTest

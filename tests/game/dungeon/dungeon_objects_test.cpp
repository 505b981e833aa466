#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KryTest::TestObj;

// Reads or writes one object's record through a serializator over bytes.
bool SaveRecord(KryDungObj* obj, std::string& out) {
    VekTest::RecordSerializator ser(false);
    if (!obj->Serialize(&ser, nullptr)) return false;
    out.assign(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
    return true;
}

bool LoadRecord(KryDungObj* obj, const std::string& bytes) {
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    return obj->Serialize(&ser, nullptr) && ser.m_File->m_Position == s32(bytes.size());
}

TEST(DungeonObjects, ClassesRegisterAbstractWithTheirBases) {
    VekTest::ExpectClassesRegistered({
        {"KryDungObj", {"RefObj"}, true},
        {"KryVisualBaseObj", {"KryDungObj"}, true},
        {"KryVisualBaseSmoothedObj", {"KryVisualBaseObj"}, true},
        {"KryDungeonBase", {"AppObject"}, false},
    });
}

// An interface is found by the object's dynamic type: the types that lack
// it (more of them than the lookup remembers) never hide it from a type that
// has it, nor from one derived from a type that lacks it.
struct Burning {
    virtual ~Burning() = default;
};
template <int N>
struct Plain : TestObj {};
struct Lit : TestObj, Burning {};
struct LitPlain : Plain<0>, Burning {};

TEST(DungeonObjects, InterfaceFollowsTheDynamicType) {
    Plain<0> a;
    Plain<1> b;
    Plain<2> c;
    Plain<3> d;
    Plain<4> e;
    Lit lit;
    LitPlain litPlain;
    for (int round = 0; round < 3; ++round) {
        for (KryDungObj* o : {static_cast<KryDungObj*>(&a), static_cast<KryDungObj*>(&b),
                              static_cast<KryDungObj*>(&c), static_cast<KryDungObj*>(&d),
                              static_cast<KryDungObj*>(&e)}) {
            EXPECT_EQ(KryAs<Burning>(o), nullptr) << round;
            EXPECT_EQ(KryAs<Burning>(&lit), static_cast<Burning*>(&lit)) << round;
        }
        EXPECT_EQ(KryAs<Burning>(&a), nullptr);
        EXPECT_EQ(KryAs<Burning>(&litPlain), static_cast<Burning*>(&litPlain)) << round;
    }
    EXPECT_EQ(KryAs<Burning>(nullptr), nullptr);
}

TEST(DungeonObjects, ConstructionDefaultsAndOutlineColours) {
    TestObj o;
    EXPECT_EQ(o.m_Radius, 20.0f);
    EXPECT_EQ(o.m_CellX, -1);
    EXPECT_EQ(o.m_Light, nullptr);
    EXPECT_EQ(o.m_OutlineColor, 0);
    const u32 expected[5] = {0xffffe1b9u, 0xffff1919u, 0xff19ff40u, 0xff80e180u, 0xff1980ffu};
    for (u32 i = 0; i < 5; ++i) EXPECT_EQ(KryDungObj::kOutlineColors[i].m_Value, expected[i]);
    o.SetSerializationEnabled(true);
    EXPECT_TRUE(o.IsSerializationEnabled());
    EXPECT_EQ(o.m_Flags, u32(kDungObjSerializable));
    o.SetSerializationEnabled(false);
    EXPECT_EQ(o.m_Flags, 0u);
}

// Switching a light on and off: a new light starts at fade 0 and a random
// time in [-20000, -19000); radius 0 fades a light that is fading in from -f,
// one created this frame to -0.001; without a light nothing happens.
TEST(DungeonObjects, LightParamsSwitchOnAndFadeOut) {
    TestObj o;
    o.SetLightParams(0, Vek::Color(0xffffffffu), 0, false, false);
    EXPECT_FALSE(o.HasLight());
    o.SetLightParams(150, Vek::Color(0xff102030u), 2, true, true);
    ASSERT_TRUE(o.HasLight());
    EXPECT_EQ(o.m_Light->m_Color.m_Value, 0xff102030u);
    EXPECT_EQ(o.m_Light->m_Radius, 150);
    EXPECT_EQ(o.m_Light->m_Sprite, 5u);
    EXPECT_EQ(o.m_Light->m_Flicker, 2);
    EXPECT_EQ(o.m_Light->m_Flags, 1);
    EXPECT_EQ(o.m_Light->m_Fade, 0);
    EXPECT_GE(o.m_Light->m_Time, -20000.0f);
    EXPECT_LT(o.m_Light->m_Time, -19000.0f);
    o.SetLightParams(0, Vek::Color(), 0, false, false);
    EXPECT_EQ(o.m_Light->m_Fade, -0.001f);
    o.SetLightParams(80, Vek::Color(0xffffffffu), 0, false, false);
    EXPECT_EQ(o.m_Light->m_Sprite, 6u);
    EXPECT_EQ(o.m_Light->m_Flags, 0);
    o.m_Light->m_Fade = 0.4f;
    o.SetLightParams(-1, Vek::Color(), 0, false, false);
    EXPECT_EQ(o.m_Light->m_Fade, -0.4f);
    o.SetLight(nullptr);
    EXPECT_FALSE(o.HasLight());
}

// The base record carries no version byte: position, radius, flags, colour
// index, the light flag and the light record.
TEST(DungeonObjects, BaseRecordRoundTripsWithAndWithoutLight) {
    TestObj a(12.5f, -40, 33, 0x108);
    a.m_OutlineColor = 3;
    std::string bytes;
    ASSERT_TRUE(SaveRecord(&a, bytes));
    EXPECT_EQ(bytes.size(), 18u);
    a.SetLightParams(90, Vek::Color(0x80112233u), 1, false, true);
    a.m_Light->m_Fade = 0.5f;
    ASSERT_TRUE(SaveRecord(&a, bytes));
    EXPECT_EQ(bytes.size(), 18u + 22u);
    TestObj b;
    ASSERT_TRUE(LoadRecord(&b, bytes));
    EXPECT_EQ(b.m_X, 12.5f);
    EXPECT_EQ(b.m_Y, -40);
    EXPECT_EQ(b.m_Radius, 33);
    EXPECT_EQ(b.m_Flags, 0x108u);
    EXPECT_EQ(b.m_OutlineColor, 3);
    ASSERT_TRUE(b.HasLight());
    EXPECT_EQ(b.m_Light->m_Color.m_Value, 0x80112233u);
    EXPECT_EQ(b.m_Light->m_Radius, 90);
    EXPECT_EQ(b.m_Light->m_Time, a.m_Light->m_Time);
    EXPECT_EQ(b.m_Light->m_Fade, 0.5f);
    EXPECT_EQ(b.m_Light->m_Flicker, 1);
    EXPECT_EQ(b.m_Light->m_Flags, 1);
    // A record cut short fails.
    TestObj c;
    EXPECT_FALSE(LoadRecord(&c, bytes.substr(0, 25)));
}

class SmoothedObj : public KryVisualBaseSmoothedObj {
public:
    SmoothedObj() { m_Flags = kDungObjRenderMain; }
};

// The spring with smoothTime 0.1 and a 1/60 s step: w = 20, k = 1/3,
// e = 1 / (1 + 1/3 + 0.48/9 + 0.235/27).
TEST(DungeonObjects, SmoothMoveIsACriticallyDampedSpring) {
    SmoothedObj o;
    o.SetPos(100, 50);
    EXPECT_EQ(o.m_DrawnX, 100);
    EXPECT_EQ(o.m_VelX, 0);
    o.m_X = 160;
    const f32 dt = 1.0f / 60.0f;
    o.SmoothMove(dt, 0.1f, nullptr, true, false);
    const f32 w = 20, k = w * dt, e = 1.0f / (1 + k + 0.48f * k * k + 0.235f * k * k * k);
    const f32 c = 100 - 160.0f, t = (0 + w * c) * dt;
    EXPECT_FLOAT_EQ(o.m_VelX, (0 - w * t) * e);
    EXPECT_FLOAT_EQ(o.m_DrawnX, 160 + (c + t) * e);
    EXPECT_EQ(o.m_PrevDrawnX, 100);
    EXPECT_EQ(o.m_DrawnY, 50);
    EXPECT_NEAR(e, 1.0 / (1 + 1.0 / 3 + 0.48 / 9 + 0.235 / 27), 1e-6);
    // Frozen: nothing moves.
    const f32 drawn = o.m_DrawnX;
    o.SmoothMove(dt, 0.1f, nullptr, true, true);
    EXPECT_EQ(o.m_DrawnX, drawn);
    // MoveBy snaps the drawn position and keeps the velocity; SetPos zeroes it.
    const f32 vel = o.m_VelX;
    o.MoveBy(10, 5);
    EXPECT_EQ(o.m_X, 170);
    EXPECT_EQ(o.m_DrawnX, 170);
    EXPECT_EQ(o.m_PrevDrawnY, 55);
    EXPECT_EQ(o.m_VelX, vel);
    o.SetPos(0, 0);
    EXPECT_EQ(o.m_VelX, 0);
    EXPECT_EQ(o.GetAimPos(), Vek::Point2D_f32(0, 0));
}

// Without an instance a visual object hits everywhere, draws nothing and
// saves an empty hierarchy name, which loads back without an instance.
TEST(DungeonObjects, VisualObjectWithoutInstance) {
    SmoothedObj a;
    a.SetPos(5, 6);
    a.m_DrawnX = 7;
    a.m_VelY = 2;
    EXPECT_TRUE(a.HitTest(nullptr, -1000, 1000, true, true));
    a.Render(0.1f, nullptr);
    std::string bytes;
    ASSERT_TRUE(SaveRecord(&a, bytes));
    EXPECT_EQ(bytes.size(), 18u + 4u + 24u);
    SmoothedObj b;
    ASSERT_TRUE(LoadRecord(&b, bytes));
    EXPECT_EQ(b.GetHierInst(), nullptr);
    EXPECT_EQ(b.m_DrawnX, 7);
    EXPECT_EQ(b.m_VelY, 2);
    // A hierarchy that cannot be found fails the load.
    EXPECT_FALSE(b.SetHierarchy("chars\\missing.hie", 0));
}

TEST(DungeonObjects, EaseByteAndDirectionSectors) {
    for (auto [t, byte] : {std::pair{0.0f, 128}, {1.0f, 255}, {0.5f, 191}}) EXPECT_EQ(Kry::EaseInOutQuadByte(&t), byte);
    // Straight down is sector 10 of 16; the sectors turn by 2 pi / 16.
    EXPECT_EQ(Kry::GetDirectionSector16FromDelta(0, 1), 10);
    EXPECT_EQ(Kry::GetDirectionSector16FromDelta(1, 0), 6);
    EXPECT_EQ(Kry::GetDirectionSector16FromDelta(0, -1), 2);
    EXPECT_EQ(Kry::GetDirectionSector16FromDelta(-1, 0), 14);
}

}  // namespace

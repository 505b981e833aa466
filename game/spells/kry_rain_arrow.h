#pragma once
// One arrow of the arrow rain: it falls steeply from 1000 units above its
// point at 4000 units a second, strikes the nearest monster there with a
// melee hit (gone at once) or sticks in the floor, knocking a barrel near
// by, and fades out over 2 seconds. Typed arrows carry a light and a trail.

#include "engine/core/object/ref_obj.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryRainArrowObj : public KryDungObj, public KryIRainArrow {
    VEK_DECLARE_CLASS(KryRainArrowObj)
public:
    static constexpr u32 kPoolChunk = 32;
    static constexpr f32 kSpeed = 4000.0f, kHeight = 1000.0f;
    enum Type : u8 { kPlain = 0, kFire = 1, kIce = 2, kPoison = 3, kEpic = 4 };
    KryRainArrowObj();
    ~KryRainArrowObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init(u8 kind, f32 x, f32 y) override { Launch(kind, x, y); }
    void Launch(u8 type, f32 x, f32 y);
    // The arrow's angle from its velocity, with the two bands that read badly snapped.
    void ComputeAngle();
    void Land(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { DrawArrow(dungeon, false); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { DrawArrow(dungeon, false); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void DrawArrow(KryDungeonBase* dungeon, bool glowOnly);

    Vek::WeakPtr<KryDungObj> m_Trail;
    Vek::Point2D_f32 m_Velocity;
    f32 m_Duration = 0;
    f32 m_FlightTime = 0;
    f32 m_FallDistance = 0;
    f32 m_Tilt = -1.0f;
    f32 m_Fade = -1.0f;
    f32 m_Angle = 0;
    bool m_LandedHit = false;
    bool m_HeavyHit = false;
    u8 m_HitDamage = 1;
    u8 m_Type = kPlain;
};

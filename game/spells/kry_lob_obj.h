#pragma once
// Everything thrown in a high arc onto a point: the monsters' spears, spore
// sacks, bombs, webs, icicles, the hero's frozen spear, thrown props and the
// trap seeds. A lob flies from its start to its end in the time its kind's
// speed gives, drawn with its shadow along a parabola, and does its work
// where it lands.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryMonsterTypeData;

namespace Vek {
class Texture;
}

class KryLobObj final : public KryDungObj, public KryILob {
    VEK_DECLARE_CLASS(KryLobObj)
public:
    enum Kind : u8 {
        kSpear = 0,
        kFireSpear = 1,
        kIceSpear = 2,
        kPoisonSpear = 3,
        kSporeSack = 4,
        kFireBomb = 5,
        kIceBomb = 6,
        kPoisonBomb = 7,
        kIcicle = 8,
        kWebLob = 9,
        kIceBlast = 10,
        kFrozenSpear = 11,
        kThrownProp = 12,
        kElectricTrapSeed = 13,
        kElementalTrapSeed = 14,
    };
    static constexpr u8 kKindCount = 15;

    // What a kind is: its speed (0: a globals row), body effect, throw and
    // landing sound categories, floor effect, element and whether its landing
    // may leave fire on the floor.
    struct KindInfo {
        f32 m_Speed;
        const char* m_SpeedRow;
        const char* m_Effect;
        s32 m_ThrowSound;
        s32 m_LandSound;
        const char* m_FloorEffect;
        u8 m_Element;
        bool m_FloorFire;
    };
    static const KindInfo& Info(u8 kind);

    KryLobObj();
    ~KryLobObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // ---- KryILob
    u8 GetLobKind() const override { return m_Kind; }
    KryDungObj* GetOwner() const override { return m_Thrower.Get(); }
    void ThrowFromMonster(KryDungObj* thrower, u8 kind, u8 damage, bool isPlayer, KryDungObj* space,
                          Vek::Point2D_f32 aimOffset, Vek::Point2D_f32 end) override;
    void ThrowToPosition(u8 kind, u8 damage, bool isPlayer, KryDungObj* space, bool silent, Vek::Point2D_f32 start,
                         Vek::Point2D_f32 end) override;
    void SetMarked(bool marked) override { m_Marked = marked; }
    void SetTag(u8 tag) override { m_Extra = tag; }

    void Launch(u8 kind, u8 damage, bool isPlayer, bool silent, Vek::Point2D_f32 start, Vek::Point2D_f32 direction);
    bool IsTrapSeed() const { return m_Kind == kElectricTrapSeed || m_Kind == kElementalTrapSeed; }
    f32 GetSpeed() const;

    // ---- KryDungObj
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { DrawBody(dungeon); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { DrawBody(dungeon); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The landings.
    void HitLogic(KryDungeonBase* dungeon);
    void Explode(KryDungeonBase* dungeon);
    void FrozenSpearHitLogic(KryDungeonBase* dungeon);
    // The frozen spear pushes the monsters in its way aside.
    void ShoveMonsters(KryDungeonBase* dungeon);
    void DrawBody(KryDungeonBase* dungeon);
    // The pair of tilted sprites of spears and props.
    void DrawTilted(KryDungeonBase* dungeon, Vek::Texture* tex, u32 a, u32 b, f32 h);
    // Elapsed time against flight time, 0..1.
    f32 Progress() const { return m_FlightTime > 0 ? m_Elapsed / m_FlightTime : 1.0f; }

    Vek::RefPtr<KryMonsterTypeData> m_ThrowerType;
    Vek::WeakPtr<KryDungObj> m_Space;
    Vek::WeakPtr<KryDungObj> m_Thrower;
    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::RefPtr<Vek::Texture> m_SpriteSheet;
    Vek::WeakPtr<KryDungObj> m_BodyEffect;
    Vek::Point2D_f32 m_Velocity;
    Vek::Point2D_f32 m_LastDrawn;
    f32 m_ArcHeight = 0;
    f32 m_Scale = 1.0f;
    f32 m_FlightTime = 0;
    f32 m_Elapsed = 0;
    f32 m_Distance = 0;
    f32 m_ArcSin = 0, m_ArcCos = 1.0f;
    f32 m_Fade = -1.0f;
    f32 m_Angle = 0;
    u8 m_Damage = 0;
    u8 m_Kind = 0;
    u8 m_Extra = 0;
    // The hatching spore's monster is marked as passed on by a spore.
    bool m_Marked = false;
    // The landing ran (the fade may still be -1 for one frame).
    bool m_Landed = false;
};

// Throws lobs onto points around a centre, spread over a time; each first
// reserves its landing spot so that throws land on free floor.
class KryLobObjThrowCtrl : public KryDungObj {
    VEK_DECLARE_CLASS(KryLobObjThrowCtrl)
public:
    struct Params {
        u32 m_Kind = 0;
        Vek::Point2D_f32 m_Start;
        Vek::WeakPtr<KryDungObj> m_StartObject;
        u8 m_Damage = 0;
        bool m_IsPlayer = false;
        bool m_Silent = false;
    };
    KryLobObjThrowCtrl();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // False when no spot could be reserved in ten tries.
    bool ThrowOne(KryDungeonBase* dungeon, bool evenAngles);

    Params m_Params;
    s32 m_Total = 1;
    s32 m_Thrown = 0;
    Vek::WeakPtr<KryDungObj> m_CenterObject;
    Vek::Point2D_f32 m_Center;
    f32 m_Duration = 0;
    f32 m_Elapsed = 0;
    f32 m_MinRadius = 0, m_MaxRadius = 300.0f;
    s32 m_EvenAngles = 0;
    bool m_RemoveWhenDone = false;
};

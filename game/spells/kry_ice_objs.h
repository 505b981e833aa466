#pragma once
// Ice: the icicle that stands on the floor as an obstacle (three hits or one
// of fire shatter it, a melt timer can end it, the hero breaks it with the
// attack action), the ice wall that raises an arc of icicles toward the
// hero's target within a second, and the ice blast's cone that runs from the
// hero for half a second, leaves a fan of icicles and freezes or slows what
// it reaches.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

class KryIcicleObj : public KryVisualBaseObj, public KryIIcicle {
    VEK_DECLARE_CLASS(KryIcicleObj)
    static constexpr const char* kHierarchy = "props\\icicle.vek";
    static constexpr const char* kCrushEffect = "effects\\icicle_crush.vek";
    static constexpr f32 kNoTimer = -5.0f;

    KryIcicleObj();
    ~KryIcicleObj() override;

    // One of six shapes at the point, growing in with a bounce.
    void Init(f32 x, f32 y);
    void Setup(f32 x, f32 y) override { Init(x, y); }
    u8 GetDirection() const override { return m_Shape; }
    void AddDecal(KryDungObj* decal) override { m_Decals.emplace_back(decal); }
    // A hit with its offset: cracks, and the third shatters it.
    void Crack(KryDungeonBase* dungeon, f32 dx, f32 dy);
    // Shatters by itself once the time has run out (unless it was hit).
    void SetMeltTimer(f32 seconds) { m_MeltTimer = seconds; }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return true; }
    bool IsDead() override { return m_Hits > 2; }
    bool IsPickable() override { return m_Hits < 3; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<Vek::WeakPtr<KryDungObj>> m_Decals;
    bool m_Acting = false;
    f32 m_Highlight = 0;
    f32 m_RemovalTimer = kNoTimer;
    f32 m_MeltTimer = kNoTimer;
    u8 m_Hits = 0;
    u8 m_Spare[2] = {};
    u8 m_Shape = 0;

private:
    void Shatter(KryDungeonBase* dungeon);
    void Act(KryDungeonBase* dungeon);
};

class KryIcewallCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryIcewallCtrlObj)
    explicit KryIcewallCtrlObj(s32 level = 1, f32 originX = 0, f32 originY = 0, f32 aimX = 0, f32 aimY = 0);
    // Rides along with the hero.
    void SetFollowObject(KryDungObj* obj);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<KryDungObj*> m_Hits;
    Vek::Point2D_f32 m_Centre;
    Vek::Point2D_f32 m_Direction;
    Vek::WeakPtr<KryDungObj> m_Followed;
    s32 m_Level = 1;
    f32 m_Time = 0;
    f32 m_Step = -0.1f;
    f32 m_BaseDistance = 0;
};

class KryIceBlastCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryIceBlastCtrlObj)
    explicit KryIceBlastCtrlObj(f32 radius = 300.0f, s32 damage = 0, f32 freezeChance = 0, f32 originX = 0,
                                f32 originY = 0, f32 aimX = 0, f32 aimY = 0);
    // Rides along with the hero; targets outside its cone are dropped.
    void SetFollowObject(KryDungObj* obj);
    // Throws the monster away from the controller; true when a throw was set up.
    bool KnockBack(KryDungeonBase* dungeon, KryDungObj* monster, s32 damage);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    Vek::Point2D_f32 m_Origin;
    Vek::Point2D_f32 m_Direction;
    Vek::WeakPtr<KryDungObj> m_Followed;
    f32 m_Progress = 0;
    f32 m_Spare = -0.1f;
    f32 m_BaseDistance = 30.0f;
    f32 m_BlastRadius = 300.0f;
    s32 m_Damage = 0;
    f32 m_FreezeChance = 0;
};

// The ice wall the card raises: level = card level (1..3), from the hero
// toward its target.
KryIcewallCtrlObj* KryCastIceWall(KryDungeonBase* dungeon, s32 level, KryDungObj* player, KryDungObj* target);
// The ice blast: level = card level (1..3), freeze chance from the card.
KryIceBlastCtrlObj* KryCastIceBlast(KryDungeonBase* dungeon, s32 level, f32 freezeChance, KryDungObj* player,
                                    KryDungObj* target);

#pragma once
// The trap card's layer of traps: it follows the hero and lobs its traps one
// after the other in a fan towards the aimed point; and the fading copy of a
// body (the collected tombstone's figure) that fades in and out.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryTrapsCtrlObj : public KryDungObj, public KryITrapLayer {
    VEK_DECLARE_CLASS(KryTrapsCtrlObj)
    // Lob kind 13 electric traps, 14 elemental ones.
    KryTrapsCtrlObj(s32 lobKind = 13, s32 count = 0, f32 dirX = 0, f32 dirY = 1, f32 minDistance = 180,
                    f32 maxDistance = 190, f32 layTime = 0.5f, u32 effectFlags = 0);
    u32 GetTrapEffectFlags() const override { return m_EffectFlags; }

    // The followed hero.
    void SetTarget(KryDungObj* target);
    bool IsTargetLost() const { return !m_Target.Get(); }
    void OnTargetLost() { m_EndTimer = 0; }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The fan's slot of trap i of n (the traps go out over 90 degrees).
    static s32 TrapSlot(s32 i, s32 n);
    // A landing point along the direction (8 tries between the distances,
    // then 12 a little wider); false when none fits.
    bool FindTrapPoint(KryDungeonBase* dungeon, Vek::Point2D_f32 dir, Vek::Point2D_f32& out) const;
    void LayTrap(KryDungeonBase* dungeon, s32 i);

    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_EndTimer = -1.0f;
    s32 m_LobKind = 13;
    s32 m_Count = 0;
    Vek::Point2D_f32 m_Direction{0, 1};
    f32 m_MinDistance = 180, m_MaxDistance = 190, m_LayTime = 0.5f;
    u32 m_EffectFlags = 0;
    s32 m_TrapsLeft = 0;
    f32 m_LayTimer = 0;
};

class KryVisualFadeObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryVisualFadeObj)
    KryVisualFadeObj();
    // Takes over the body, fades it in between the first two times and out
    // between the third and the end.
    void Init(Vek::HierHierarchyInstance* body, f32 fadeInStart, f32 fadeInEnd, f32 fadeOutStart, f32 end, f32 x,
              f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    f32 Alpha() const;

    f32 m_Time = 0;
    f32 m_FadeInStart = 0, m_FadeInEnd = 0, m_FadeOutStart = 0, m_End = 1.0f;
    Vek::Color m_Color = Vek::Color(0xFFFFFFFFu);
};

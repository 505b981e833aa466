#pragma once
// The bomb card's volley: a controller that rides along with the hero and,
// at growing intervals, lobs one bomb at a time at a scattered point round a
// monster (the hero's target first, then the monsters on screen from the
// farthest), or at a free spot near the hero, always outside the hero's own
// blast.

#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryBombCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryBombCtrlObj)
    KryBombCtrlObj(f32 cardValue = 0, f32 range = 0, s32 bombs = 0, u32 lobKind = 5, f32 scatter = 200.0f);

    void AttachTo(KryDungObj* obj);
    void RefreshTargets(KryDungeonBase* dungeon);
    // One bomb at a point scattered round the target, away from the hero.
    void ThrowBomb(KryDungeonBase* dungeon, f32 scatter, KryDungObj* target, Vek::Point2D_f32 origin);
    // The gaps between throws grow by this: 1.6 / (bombs - 2), 1.6 for fewer
    // than three bombs.
    static f32 StepFor(s32 bombs);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    Vek::WeakPtr<KryDungObj> m_Followed;
    u32 m_LobKind;
    s32 m_BombsLeft;
    s32 m_Thrown = 0;
    f32 m_CardValue;
    f32 m_Range;
    f32 m_Timer = 0;
    s32 m_Index = 0;
    f32 m_Step;
    f32 m_Scatter;
    f32 m_RefreshTimer = 1.0f;
};

// The bomb card's volley from the hero.
KryBombCtrlObj* KryThrowBombVolley(KryDungeonBase* dungeon, KryDungObj* player, f32 cardValue, f32 range, s32 bombs,
                                   u32 lobKind, f32 scatter);

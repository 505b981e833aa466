#pragma once
// A translucent figure of a hero that glides to its logical position. It is
// made by its class name (from a saved level); nothing else sets its state.

#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryRemotePlayerObj : public KryVisualBaseSmoothedObj {
    VEK_DECLARE_CLASS(KryRemotePlayerObj)
    static constexpr s16 kDead = 4, kTeleporting = 6;
    static constexpr u32 kColor = 0x60FFFFFF;
    KryRemotePlayerObj() = default;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool IsDead() override { return m_ActionState == kDead; }
    // Where the figure is drawn now; false when it is not drawn.
    bool GetDrawPos(KryDungeonBase* dungeon, Vek::Point2D_f32& out);

    s16 m_ActionState = 0;
    s16 m_MotionState = 0;
    Vek::WeakPtr<KryDungObj> m_Followed;
    f32 m_TimerA = 0, m_TimerB = 0;
    // The position of the last draw outside a teleport, each figure its own.
    Vek::Point2D_f32 m_LastDrawPos{0, 0};
};

/*
 * Runs two countdowns and the smoothed movement in Update, then draws the figure where GetDrawPos
 * puts it, or not at all when that returns false.
 */
#include "game/objects/kry_remote_player.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/object/class.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(KryRemotePlayerObj, "KryRemotePlayerObj",
                    Vek::ClassSpec<KryRemotePlayerObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())

void KryRemotePlayerObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    // Both timers stop at exactly 0, which GetDrawPos relies on when it compares them.
    if (m_TimerA > 0) m_TimerA = std::max(0.0f, m_TimerA - dt);
    if (m_TimerB > 0) m_TimerB = std::max(0.0f, m_TimerB - dt);
    SmoothMove(dt, 0.1f, dungeon, true, false);
}

bool KryRemotePlayerObj::GetDrawPos(KryDungeonBase* dungeon, Vek::Point2D_f32& out) {
    if (!m_HierInst || IsDead() || !dungeon) return false;
    const bool teleporting = m_MotionState == kTeleporting;
    if (teleporting && m_TimerA > 0 && m_TimerB <= 0) {
        // Shown only while its teleport mover plays.
        static const Vek::Class* teleport = Vek::Class::FindClassQuietly("KryTeleportMover");
        // If the class isn't registered, the figure stays hidden for this stretch of the teleport.
        if (!teleport || !m_HierInst->FindMoverByClass(teleport)) return false;
    }
    // During a teleport the stored position is kept, so the figure stays where it was last drawn
    // while the object itself moves on.
    if (!teleporting) m_LastDrawPos = {m_DrawnX, m_DrawnY / dungeon->m_VerticalScale};
    out = m_LastDrawPos;
    return true;
}

void KryRemotePlayerObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    Vek::Point2D_f32 p;
    if (!GetDrawPos(dungeon, p)) return;
    for (s32 layer = 0; layer < 2; ++layer)
        m_HierInst->Render(f32(dt), layer, Vek::Color(kColor), false, 1, p.m_X, p.m_Y);
}

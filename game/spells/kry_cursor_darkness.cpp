/*
 * Moves the mouse pointer over a short time and dims the level for a while, with a controller
 * object for each. A pointer move asked for while another is in the level waits in the chain
 * behind it, and Update starts it when its turn comes. The darkness stays at the camera and works
 * its remaining time, a noise value and a flash into m_LightFactor, where 1 means no dimming.
 * Starting it again prolongs the one in the level. Both kinds remove themselves when they are
 * done.
 */
#include "game/spells/kry_cursor_darkness.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/app/window_system.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryCursorCtrlObj, "KryCursorCtrlObj",
                    Vek::ClassSpec<KryCursorCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDarknessControlObj, "KryDarknessControlObj",
                    Vek::ClassSpec<KryDarknessControlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryDarknessControlObj, KryDarknessControlObj::kPoolChunk>& DarknessPool() {
    // Built on first use, so the pool does not depend on the order in which static objects are set
    // up.
    static Vek::Allocator<KryDarknessControlObj, KryDarknessControlObj::kPoolChunk> pool;
    return pool;
}

Vek::Point2D_f32 MousePos() {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    return {f32(input.m_CursorX), f32(input.m_CursorY)};
}

// The cards or the stats window is open.
bool HudFrameOpen() {
    KryHudWindow window;
    KryDungeonGame& game = KryDungeonGame::Get();
    return game.GetCardsWindow(window) || game.GetStatsWindow(window);
}

// A new controller: the first is added to the level; a later one waits in
// the chain of the one there.
void StartCursorMove(KryDungeonBase* dungeon, f32 time, f32 x, f32 y, Vek::Point2D_f32 at) {
    if (!dungeon) return;
    // Read before the new controller is made, since making one changes which is the current one.
    KryCursorCtrlObj* running = KryCursorCtrlObj::Get();
    Vek::RefPtr<KryCursorCtrlObj> ctrl(new KryCursorCtrlObj(time, x, y));
    ctrl->SetPos(at.m_X, at.m_Y);
    if (running && running->IsInGrid())
        KryCursorCtrlObj::AppendToChain(running, ctrl.Get());
    else
        dungeon->AddObject(ctrl.Get(), false);
}

}  // namespace

// ---- cursor -----------------------------------------------------------------------

KryCursorCtrlObj::KryCursorCtrlObj(f32 moveTime, f32 targetX, f32 targetY) : m_TargetX(targetX), m_TargetY(targetY) {
    m_Radius = 20.0f;
    m_Flags = 0x840;
    // A move without a duration starts out finished, which also avoids dividing by zero; its first
    // Update goes straight to the hand-over and removal.
    if (moveTime <= 0) {
        m_StartX = targetX;
        m_StartY = targetY;
        m_Rate = 1.0f;
        m_Progress = 1.0f;
        return;
    }
    m_Rate = 1.0f / moveTime;
    m_Progress = 0;
    const Vek::Point2D_f32 m = MousePos();
    m_StartX = m.m_X;
    m_StartY = m.m_Y;
}

KryCursorCtrlObj::~KryCursorCtrlObj() = default;

void KryCursorCtrlObj::AppendToChain(KryCursorCtrlObj* first, KryCursorCtrlObj* added) {
    if (!first || !added) return;
    KryCursorCtrlObj* last = first;
    for (;;) {
        // Repeated at each step, so the added controller ends up at the place of the last one in
        // the chain.
        added->SetPos(last->m_X, last->m_Y);
        if (!last->m_Next) break;
        last = last->m_Next.Get();
    }
    // From here the chain keeps the waiting controller alive; the caller's own reference ends with
    // StartCursorMove.
    last->m_Next = added;
}

Vek::Point2D_f32 KryCursorCtrlObj::PositionAt(f32 progress) const {
    if (progress >= 1.0f) return {m_TargetX, m_TargetY};
    const f32 u = progress - 1.0f;
    // Eases out with an overshoot: e is 0 at progress 0, about 1.09 at 0.5 and 1 at the end, so
    // the pointer runs past the target and comes back.
    const f32 e = u * u * (2.70158f * u + 1.70158f) + 1.0f;
    return {m_StartX + (m_TargetX - m_StartX) * e, m_StartY + (m_TargetY - m_StartY) * e};
}

void KryCursorCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_Progress >= 1.0f) {
        // Keeps this object alive to the end of the branch, even if the level drops the last
        // reference to it.
        Vek::RefPtr<KryDungObj> hold(this);
        if (KryCursorCtrlObj* next = m_Next.Get()) {
            const Vek::Point2D_f32 m = MousePos();
            // The waiting move keeps its length but starts from where the pointer is now: made at
            // 400 with target 500, it aims at 550 if the pointer is at 450. The targets must be
            // shifted before the old start is overwritten.
            next->m_TargetX += m.m_X - next->m_StartX;
            next->m_TargetY += m.m_Y - next->m_StartY;
            next->m_StartX = m.m_X;
            next->m_StartY = m.m_Y;
            dungeon->AddObject(next, false);
            m_Next = nullptr;
        }
        dungeon->RemoveObject(this, 0);
        return;
    }
    m_Progress = std::min(1.0f, m_Progress + dungeon->m_LastScaledDt * m_Rate);
    const Vek::Point2D_f32 p = PositionAt(m_Progress);
    // The pointer moves only while the window has the focus and the pointer
    // is over it, and no cards or stats window is open.
    if (!Vek::IsWindowFocused() || !Vek::IsCursorOverWindow() || HudFrameOpen()) {
        // The move is given up, not paused; the next Update hands over to the one waiting.
        m_Progress = 1.0f;
        return;
    }
    Vek::SetCursorToClientPoint(s32(p.m_X), s32(p.m_Y));
}

void KryKnockCursor(KryDungeonBase* dungeon, KryDungObj* hero, f32 dirX, f32 dirY) {
    if (!hero) return;
    const Vek::Point2D_f32 m = MousePos();
    StartCursorMove(dungeon, 0.33f, m.m_X + 100.0f * dirX, m.m_Y + 100.0f * dirY, hero->GetPos());
}

Vek::Point2D_f32 KryJerkCursor(KryDungeonBase* dungeon) {
    if (!dungeon) return {0, 0};
    const f32 a = Vek::RandFloat(0, kTwoPi);
    const Vek::Point2D_f32 m = MousePos();
    // A point 120 away from the pointer in a random direction; an angle of 0 gives straight down
    // the window.
    const Vek::Point2D_f32 to{m.m_X - 120.0f * std::sin(a), m.m_Y + 120.0f * std::cos(a)};
    StartCursorMove(dungeon, 0.25f, to.m_X, to.m_Y, {f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)});
    return to;
}

// ---- darkness -----------------------------------------------------------------------

KryDarknessControlObj::KryDarknessControlObj(f32 x, f32 y) {
    m_Radius = 20.0f;
    m_Flags = 0x948;
    m_Time = Vek::GetRandomEngine().NextFloat01() * 100.0f;
    SetPos(x, y);
}

KryDarknessControlObj::~KryDarknessControlObj() = default;

// The requested size is ignored because the pool's slots are made for exactly this class; a larger
// derived class would need its own operator new.
void* KryDarknessControlObj::operator new(size_t) { return DarknessPool().Allocate(); }

void KryDarknessControlObj::operator delete(void* p) { DarknessPool().Free(p); }

void KryDarknessControlObj::Start(f32 duration, KryDungeonBase* dungeon) {
    if (dungeon && IsInGrid()) dungeon->MoveObject(this, f32(dungeon->m_CameraX) - m_X, f32(dungeon->m_CameraY) - m_Y);
    // Times do not add up: a start of 12 s with 5 s left gives 12, and a shorter one never cuts
    // the time left.
    m_Remaining = std::max(duration, m_Remaining);
    // Drops whole hours, 7300 becoming 100, since a large float would lose the small steps that
    // the noise needs.
    if (m_Time > 3600.0f) m_Time -= 3600.0f * std::trunc(m_Time / 3600.0f);
    if (dungeon) dungeon->AddForcedActiveObj(this);
}

bool KryDarknessControlObj::Flash() {
    // A new flash is refused until the last has run out, which at 4 a second takes 0.3 s from 1.2.
    if (m_Flash > 0) return false;
    m_Flash = 1.2f;
    return true;
}

void KryDarknessControlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (IsInGrid()) dungeon->MoveObject(this, f32(dungeon->m_CameraX) - m_X, f32(dungeon->m_CameraY) - m_Y);
    m_Flash -= 4.0f * dt;
    m_Time += dt;
    m_Remaining -= dt;
    // Builds up in half a second and fades over the last second of the time left.
    m_Intensity = std::clamp(m_Remaining < 1.0f ? m_Intensity - dt : m_Intensity + 2.0f * dt, 0.0f, 1.0f);
    const f32 n = 0.75f * (Vek::PerlinNoise3D(0.33f * m_Time, -m_Time, 0.7f) + 1.0f) / 2.0f;
    // Stays 0 while the flash is at 1 or above, then rises to 2 as it falls to 0.
    const f32 s = 2.0f * (1.0f - std::clamp(m_Flash, 0.0f, 1.0f));
    const f32 g = EaseInOut2(s);
    // The noise takes away part of the dimming, which makes it waver. At intensity 1, n 0.25 and g
    // 1 the factor is 0.625.
    m_LightFactor = 1.0f - (m_Intensity - m_Intensity * n) * g * 0.5f;
    if (m_Remaining <= 0) {
        // Takes back the entry made by Start or by a load, so the level's forced list does not
        // keep an object that has left.
        dungeon->RemoveForcedActiveObj(this);
        dungeon->RemoveObject(this, 0);
    }
}

bool KryDarknessControlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Remaining).F32(m_Intensity).F32(m_Time).F32(m_Flash);
    if (!io.Ok()) return false;
    // The darkness lasts 12 s from its last start and then lifts.
    if (!KrySavedRange(io.Loading(), "KryDarknessControlObj::Serialize")
             .Real("time left", m_Remaining, -1.0e6f, 60.0f)
             .Real("intensity", m_Intensity, 0, 1.0f)
             .Real("time", m_Time, -1.0e6f, 1.0e6f)
             .Real("flash", m_Flash, -1.0e6f, 1.2f)
             .Ok())
        return false;
    // A loaded darkness does not go through Start, so it has to be forced active here. The light
    // factor is not stored; the next Update works it out.
    if (io.Loading() && dungeon) dungeon->AddForcedActiveObj(this);
    return true;
}

KryDarknessControlObj* KryStartDarkness(KryDungeonBase* dungeon) {
    if (!dungeon) return nullptr;
    KryDarknessControlObj* darkness = KryDarknessControlObj::Get();
    // A controller can exist without being in the level; it would not be updated there, so a new
    // one is made.
    if (!darkness || !darkness->IsInGrid()) {
        Vek::RefPtr<KryDarknessControlObj> made(
            new KryDarknessControlObj(f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)));
        if (!dungeon->AddObject(made.Get(), false)) return nullptr;
        darkness = made.Get();
    }
    darkness->Start(12.0f, dungeon);
    return darkness;
}

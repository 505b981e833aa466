#pragma once
// What the quest items' flights share: the spring step of the flying item
// and of the camera point, the item's burst at its goal and the end of the
// cutscene.

#include "engine/core/root/point.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "launcher/core/lum_app.h"

#include <cmath>

namespace KryFlightKit {

inline f32 Length(Vek::Point2D_f32 v) { return std::sqrt(v.m_X * v.m_X + v.m_Y * v.m_Y); }

inline f32 DistanceSq(Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
    const f32 dx = a.m_X - b.m_X, dy = a.m_Y - b.m_Y;
    return dx * dx + dy * dy;
}

// A spring step toward the goal: a non-zero step at least 1 unit, at most
// maxStep long.
inline Vek::Point2D_f32 SpringStep(Vek::Point2D_f32 from, Vek::Point2D_f32 goal, Vek::Point2D_f32& velocity, f32 dt,
                                   f32 smoothTime, f32 maxStep) {
    const Vek::Point2D_f32 p = Kry::SmoothDamp2D(from, goal, velocity, dt, smoothTime);
    Vek::Point2D_f32 step{p.m_X - from.m_X, p.m_Y - from.m_Y};
    const f32 len = Length(step);
    if (len > 0 && len < 1.0f) step = {step.m_X / len, step.m_Y / len};
    if (len > maxStep && len > 0) step = {step.m_X * maxStep / len, step.m_Y * maxStep / len};
    return step;
}

// The application's cutscene mode: the pointer hidden.
inline void SetCutsceneMode(bool on) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(on);
}

// The flying item (a particle-effect object, or none) finishes and its
// light fades out over 5 s.
inline void FinishItem(KryDungObj* item, KryDungeonBase* dungeon) {
    auto* fx = Vek::VekCast<KryPartFXObj>(item);
    if (!fx) return;
    fx->Kill();
    if (!fx->m_Light || !dungeon) return;
    Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(5.0f, fx));
    dungeon->AddObject(fade.Get(), false);
}

// The arrival's burst attached to the flight, drawn 80 units lower, with a
// white light.
inline void AddBurst(const char* effect, KryDungObj* flight, KryDungeonBase* dungeon) {
    KryDungObj* fx = dungeon ? dungeon->AddFxToObj(effect, flight, false, false) : nullptr;
    if (!fx) return;
    fx->m_Flags |= kDungObjPlayerStep;
    if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
        part->m_OffsetX = 0;
        part->m_OffsetY = 80.0f;
        part->m_SplitRange = 200.0f;
        part->m_AutoRelease = true;
    }
    fx->SetLightParams(5.0f, Vek::Color(0xFFFFFFFFu), 0, false, false);
}

// Cinematic mode off, the camera on the hero, the pointer back, the flight gone.
inline void EndFlight(KryDungObj* flight, KryDungeonBase* dungeon) {
    dungeon->SetCinematicMode(false, 0);
    dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    SetCutsceneMode(false);
    dungeon->RemoveObject(flight, 0);
}

}  // namespace KryFlightKit

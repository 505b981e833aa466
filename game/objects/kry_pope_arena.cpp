/*
 * Runs the pope wall from standing to gone. While it stands it throws bolts and shocks the hero on
 * contact; OnCardReturned counts the locks down and at the last one adds a
 * KryPopeWallUnlockCtrlObj for the camera to follow. That flight calls the wall's Open on arrival,
 * waits, flies back to the hero and removes itself, while the wall's own Update times the opening
 * and ends in Finish. The flight holds the wall by a weak handle, since the wall may leave the
 * level first.
 */
#include "game/objects/kry_pope_arena.h"

#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_comment_obj.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_small_objects.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

// #Type makes the registered name the class's own spelling, so renaming a class here renames its
// registration too.
#define KRY_POPE_CLASS(Type) VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<KryDungObj>())
KRY_POPE_CLASS(KryPopeWallObj)
KRY_POPE_CLASS(KryPopeReervationObj)
KRY_POPE_CLASS(KryPopeWallUnlockCtrlObj)

namespace {

constexpr const char* kLightningSound = "sound_kry\\magic_lightning.ogg";

f32 R(f32 a, f32 b) { return Vek::RandFloat(a, b); }

// The level's frame time, the update's own outside a level.
f32 FrameTime(KryDungeonBase* dungeon, VekTime dt) { return KryObj::Level(dungeon) ? dungeon->m_LastScaledDt : f32(dt); }

// Callers divide y by this, so a missing dungeon or a scale of 0 or less becomes 1 and leaves y as
// it is. With a scale of 0.5, y 300 is drawn at 600.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// The pointer stays hidden while the flight runs and no window is open.
void SetCursorHidden(bool hidden) {
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(hidden);
}

}  // namespace

// ---- the wall -------------------------------------------------------------------------

KryPopeWallObj::KryPopeWallObj() {
    m_Radius = 100.0f;
    m_Flags = 0x94A;
}

KryPopeWallObj::~KryPopeWallObj() = default;

void KryPopeWallObj::Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context,
                           bool mirrored, f32 x, f32 y, Vek::Point2D_f32 base) {
    SetPos(x, y);
    m_Polygon = KryWorldPolygon(polygon, context, base);
    m_Left = mirrored;
}

// m_Left picks the file, so it must be set before this runs. Clearing kFinished lets the effect
// run until Open sets the flag again.
void KryPopeWallObj::StartEffect() {
    m_Effect = KryObj::MakeEffect(m_Left ? "effects\\pope_wall.vek" : "effects\\pope_wall_r.vek");
    if (m_Effect) m_Effect->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
}

// A loaded wall already got its effect in Serialize, so only a wall without one starts it here.
void KryPopeWallObj::NotifyStartGame(KryDungeonBase*) {
    if (!m_Effect && !m_Finished) StartEffect();
    SetLightParams(5.0f, Vek::Color(255, 0, 150, 255), 2, false, false);
}

// (mx, my) is the point the bolt bends through. Setup takes the end point ahead of the start
// point.
void KryPopeWallObj::Bolt(KryDungeonBase* dungeon, f32 sx, f32 sy, f32 ex, f32 ey, f32 mx, f32 my) {
    Vek::RefPtr<KryLighningObj> bolt(new KryLighningObj);
    bolt->m_Flags = (bolt->m_Flags & ~u32(kDungObjRenderMain)) + 0x1010;
    bolt->Setup(this, VekString("Antipope"), ex, ey, sx, sy, mx, my);
    dungeon->AddObject(bolt.Get(), false);
}

void KryPopeWallObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_Finished) {
        Finish(dungeon);
        return;
    }
    const f32 dt = FrameTime(dungeon, vdt);
    if (m_State == kStanding) {
        m_ShockCooldown = std::max(0.0f, m_ShockCooldown - dt);
        m_LightningTimer -= dt;
        if (m_LightningTimer <= 0) {
            m_LightningTimer = 0.3f;
            // Without the jitter, a wall at (1000, 1000) with m_Left set sends its bolt from
            // (1150, 1150) to (850, 850). The middle is raised by 100 to 300 units, to y 900 down
            // to 700, which gives the arc. Without m_Left the bolt takes the other diagonal.
            const f32 a1 = R(-30, 30), b1 = R(-50, 50), a2 = R(-30, 30), b2 = R(-50, 50);
            const f32 side = m_Left ? 1.0f : -1.0f;
            const f32 sx = m_X + side * 150 + a2, sy = m_Y + 150 + b2;
            const f32 ex = m_X - side * 150 + a1, ey = m_Y - 150 + b1;
            Bolt(dungeon, sx, sy, ex, ey, (sx + ex) / 2, (sy + ey) / 2 - 100 - R(0, 200));
        }
    } else {
        m_LightningTimer -= dt;
        // Bolts come only in the first second of the two that the opening lasts, at uneven gaps of
        // 0.1 to 0.3 s.
        if (m_LightningTimer <= 0 && m_OpeningTime < 1.0f) {
            m_LightningTimer = R(0.1f, 0.3f);
            const f32 sx = m_X + R(-60, 60), sy = m_Y - 150 + R(-60, 60);
            const f32 ex = m_X + R(-50, 50), ey = m_Y + R(-50, 50);
            Bolt(dungeon, sx, sy, ex, ey, (sx + ex) / 2 + R(-200, 200), (sy + ey) / 2 - 100 - R(0, 200));
        }
        m_OpeningTime += dt;
        if (m_OpeningTime > kOpeningTime) {
            if (HasLight()) {
                // The fade object takes the wall itself, so it is made and added before Finish
                // removes the wall.
                Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(5.0f, this));
                dungeon->AddObject(fade.Get(), false);
            }
            Finish(dungeon);
            return;
        }
    }
    KryObj::StepEffect(m_Effect.get(), dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryPopeWallObj::Render(VekTime, KryDungeonBase* dungeon) {
    if (!m_Effect) return;
    m_Effect->FlushPendingUpdate(0, m_X, m_Y / VerticalScale(dungeon), 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
}

// The state changes even without a current dungeon, so Update still runs the opening to its end;
// only the extra effect is left out.
void KryPopeWallObj::Open() {
    m_State = kOpening;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        if (KryDungObj* fx =
                dungeon->AddFxOnPos(m_Left ? "effects\\pope_wall_open.vek" : "effects\\pope_wall_open_r.vek", GetPos()))
            fx->m_Flags |= kDungObjPlayerStep;
    if (m_Effect) m_Effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

void KryPopeWallObj::OnCardReturned() {
    // With three locks, the first two returns leave 2 and 1 and stop here; the third leaves 0 and
    // starts the flight.
    if (--m_LockCount > 0) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    Vek::RefPtr<KryPopeWallUnlockCtrlObj> flight(new KryPopeWallUnlockCtrlObj(this));
    // The camera moves to the flight only if the level took it. A refused flight dies with this
    // reference, and its destructor shows the cursor again.
    if (dungeon->AddObject(flight.Get(), false)) dungeon->m_CameraTarget.Reset(flight.Get());
}

void KryPopeWallObj::Finish(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // RemoveObject may drop the level's reference to the wall; this one keeps the object alive
    // until the function returns.
    Vek::RefPtr<KryPopeWallObj> hold(this);
    Vek::RefPtr<KryCommentObj> comment(new KryCommentObj(s32(kCommentLine)));
    comment->SetPos(m_X, m_Y);
    dungeon->RemoveObject(this, 0);
    dungeon->AddObject(comment.Get(), false);
}

s32 KryPopeWallObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // Every path returns 1, so the wall blocks whatever touches it; the cooldown and the player
    // test only decide whether a shock goes with it.
    if (!dungeon || !KryAs<KryIPlayer>(other) || m_ShockCooldown > 0) return 1;
    m_ShockCooldown = kShockCooldown;
    const Vek::Point2D_f32 p = other->GetPos();
    const f32 side = m_Left ? 1.0f : -1.0f;
    // These are the ends of the diagonal the standing bolts run along, so the shock seems to leap
    // from the wall's two ends to the hero.
    const f32 corners[2][2] = {{m_X - 150, m_Y - side * 150}, {m_X + 150, m_Y + side * 150}};
    for (int pair = 0; pair < 2; ++pair) {
        for (const auto& c : corners)
            Bolt(dungeon, c[0], c[1], p.m_X, p.m_Y, (c[0] + p.m_X) / 2, (c[1] + p.m_Y) / 2 - 100 - R(0, 200));
        KryObj::PlaySound(kLightningSound);
    }
    const KryCharacter* character = KryObj::Character();
    KryDamageRecord shock;
    // A hero with 2 hit points loses one; at 1 the amount is 0, so the wall alone can't kill him,
    // though Damage is still called.
    shock.m_Amount = character && character->m_HitPoints > 1 ? 1 : 0;
    other->Damage(this, shock, dungeon, 0, 0);
    return 1;
}

bool KryPopeWallObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 n = u32(m_Polygon.size());
    // Each point takes two 32-bit values, 8 bytes. Checking that n of them fit comes before the
    // resize, so a damaged count can't ask for a huge outline.
    if (!io.Bool(m_Finished).U32(n).Ok() || !io.Fits(n, 8)) return false;
    if (io.Loading()) m_Polygon.resize(n);
    for (Vek::Point2D_s32& p : m_Polygon) io.S32(p.m_X).S32(p.m_Y);
    if (!io.S32(m_LockCount).Bool(m_Left).Ok()) return false;
    // Must come after m_Left is read, because StartEffect picks the file by it.
    if (io.Loading() && !m_Finished) StartEffect();
    return true;
}

// ---- the markers ----------------------------------------------------------------------

void KryPopeReervationObj::Update(VekTime, KryDungeonBase*) {
    // Polled on each update, so the marker stops blocking by itself once no wall exists and the
    // wall needs no list of its markers.
    if (!KryPopeWallObj::Exists()) m_Flags &= ~u32(kDungObjSolid);
}

// ---- the flight that opens the wall ------------------------------------------------------

KryPopeWallUnlockCtrlObj::KryPopeWallUnlockCtrlObj(KryPopeWallObj* wall) {
    m_Flags = 0x840;
    if (KryDungObj* hero = KryObj::Hero(KryDungeonBase::GetCurrent())) {
        const Vek::Point2D_f32 p = hero->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
    m_From = GetPos();
    m_Wall.Reset(wall);
    if (wall) m_Target = wall->GetPos();
    SetCursorHidden(true);
}

// Undoes the constructor's hiding however the flight ends, even when it is removed before it gets
// back to the hero.
KryPopeWallUnlockCtrlObj::~KryPopeWallUnlockCtrlObj() { SetCursorHidden(false); }

void KryPopeWallUnlockCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    Vek::RefPtr<KryPopeWallUnlockCtrlObj> hold(this);
    const f32 dt = FrameTime(dungeon, vdt);
    // Decided anew on each update, so opening the game menu in mid-flight brings the pointer back
    // and closing it hides it again.
    SetCursorHidden(!KryDungeonGame::Get().IsInGameMenuOpen());
    if (!dungeon->m_CinematicMode) dungeon->SetCinematicMode(true, 0);
    m_Elapsed += dt;
    if (m_State == kAtWall) {
        m_Wait -= dt;
        if (m_Wait >= 0) return;
        m_From = GetPos();
        // The return starts from rest: speed left over from the way out would carry the first
        // steps the wrong way. Without a hero the target stays at the wall and the flight ends
        // almost at once.
        m_Velocity = {0, 0};
        m_Elapsed = 0;
        if (KryDungObj* hero = KryObj::Hero(dungeon)) m_Target = hero->GetPos();
        m_State = kBack;
        return;
    }
    const Vek::Point2D_f32 pos = GetPos();
    // The smoothing time is 2 / kRate, about 0.3 s.
    const Vek::Point2D_f32 next = Kry::SmoothDamp2D(pos, m_Target, m_Velocity, dt, 2.0f / kRate);
    Vek::Point2D_f32 step{next.m_X - pos.m_X, next.m_Y - pos.m_Y};
    const f32 len = std::sqrt(step.m_X * step.m_X + step.m_Y * step.m_Y);
    // Smoothing slows down near the target, so a shorter step is stretched to one unit to keep the
    // flight from creeping: (0.3, 0.4) becomes (0.6, 0.8). The cap below keeps a long frame from
    // jumping more than 400 units.
    if (len > 0 && len < 1.0f) step = {step.m_X / len, step.m_Y / len};
    if (len > 400.0f) step = {step.m_X * 400.0f / len, step.m_Y * 400.0f / len};
    if (step.m_X * step.m_X + step.m_Y * step.m_Y > 0.01f) dungeon->MoveObject(this, step.m_X, step.m_Y);
    const f32 dx = m_X - m_Target.m_X, dy = m_Y - m_Target.m_Y;
    // The limit is a squared distance: the flight has arrived within about 2.2 units, more than
    // the one-unit smallest step.
    if (dx * dx + dy * dy >= kArrivedSq) return;
    if (m_State == kToWall) {
        m_Elapsed = 0;
        // The cast gives null when the wall has already gone; the wait and the flight back run all
        // the same.
        if (auto* wall = Vek::VekCast<KryPopeWallObj>(m_Wall.Get())) wall->Open();
        m_State = kAtWall;
        return;
    }
    dungeon->SetCinematicMode(false, 0);
    // The camera goes back to the player before the flight leaves the level, so it isn't left
    // following a removed object.
    dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    SetCursorHidden(false);
    dungeon->RemoveObject(this, 0);
}

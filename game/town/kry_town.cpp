/*
 * Runs the town scene: a camera that glides between named frames, billboards and effects drawn by
 * depth, and the persons, houses and steps of the first visit. MoveToCameraFrame fills a queue of
 * legs, Update steps the front leg and lets the eye trail behind it, and the end of the last leg
 * calls OnCameraArrived, where the town's logic goes on. PostLoad has to run before the scene is
 * used, since it ties the billboards to the town, sets the starting frame and brings the persons
 * in line with the character. The character's state flags and gossip states decide who stands in
 * the town, and the tutorial step decides what can be clicked. KryInstallTown connects all this to
 * the rest of the game through hooks.
 */
#include "game/town/kry_town.h"
#include "game/town/kry_town_sky.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/dialogs/kry_gui_shortcuts.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_effect.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

using Vek::Root;

namespace {

void RegisterFrameProps(Vek::CppClass* c) {
    c->AddValueProperty(
        new Vek::MemberProp<Vek::Point3D_f32>("Position", Vek::MemberOffset(&KryTownCameraFrame::m_Position)));
}

// Exposes the two groups and the two switches as properties. The group indices and classes here
// have to agree with those the KryTown constructor binds to m_Billboards and m_Frames.
void RegisterTownProps(Vek::CppClass* c) {
    c->AddGroupProperty(
        new Vek::GroupProperty("Billboards", 0, KryTown::kBillboards, KrYTownBillboard::StaticGetClass()));
    c->AddGroupProperty(
        new Vek::GroupProperty("Camera Frames", 0, KryTown::kCameraFrames, KryTownCameraFrame::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<bool>("Enable town", Vek::MemberOffset(&KryTown::m_Enabled)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Clipping", Vek::MemberOffset(&KryTown::m_Clipping)));
}

// The vertical field of view of the town's camera, in radians.
constexpr f32 kFovY = 0.45781732f;
// The rate at which the drawn eye chases the camera position. With KryTownSmooth's spring the eye
// trails a steadily moving camera by about 2 / 6.667 = 0.3 s.
constexpr f32 kEyeOmega = 6.6666665f;

// Falls back to 16:9 when the window has no height, so the division can't give an infinite aspect
// to the projection.
f32 WindowAspect() {
    Root* root = Root::Get();
    const s32 w = root->GetScreenWidth(), h = root->GetScreenHeight();
    return h > 0 ? f32(w) / f32(h) : 16.0f / 9.0f;
}

// The character's state flags the town reads.
constexpr int kRageChargedFlag = 0, kTownVisitedFlag = 2, kGypsyTriggeredFlag = 4, kHealerTriggeredFlag = 5;

void PlayTownSound(const char* name) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(name));
}

// Null without a game or a current character, so each caller tests the result.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// The NPC window (made by name) among the HUD layer's children.
bool IsNpcWindowOpen() {
    // The window's class is looked up by name, which spares this code its header. An unknown
    // class, an unset hook or a missing layer all count as closed, and OnCameraArrived then sends
    // the view back to the middle of the town.
    Vek::Class* cls = Vek::Class::FindClassQuietly("KryGUINPCFrame");
    auto layer = KryGetGameHooks().m_HudLayer;
    Vek::AppObject* hud = layer ? layer() : nullptr;
    return cls && hud && hud->FindObject(VekString(), cls, VEK_GROUP_MULTIPLE);
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    KryTownCameraFrame, "KryTownCameraFrame",
    Vek::ClassSpec<KryTownCameraFrame>().ByName().Stored().Props(&RegisterFrameProps).Base<Vek::Object>())
VEK_IMPLEMENT_CLASS(KryTown, "KryTown", Vek::ClassSpec<KryTown>().Props(&RegisterTownProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryTownClassic, "KryTownClassic",
                    Vek::ClassSpec<KryTownClassic>().ByName().Stored().Base<KryTown>())

// ---- smoothing ------------------------------------------------------------------

void KryTownSmooth(f32& value, f32& velocity, f32 target, f32 omega, f32 dt) {
    // One step of a critically damped spring. k approximates exp(-x) with a polynomial, so a long
    // frame stays stable and a value starting at rest does not overshoot. Example: value 0,
    // velocity 0, target 100, omega 6.667 and dt 0.1 give x = 0.667 and k = 0.513; the value
    // becomes about 14.5 and the velocity about 228.
    const f32 x = omega * dt;
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 c = value - target;
    // Taken from the old velocity, so it has to be computed before the next statement overwrites
    // it; the new value needs it as well.
    const f32 tmp = (velocity + omega * c) * dt;
    velocity = (velocity - omega * tmp) * k;
    value = target + (c + tmp) * k;
}

// Smooths the axes independently. The caller keeps the velocity next to the value from frame to
// frame; clearing it in between would make the motion start from rest again.
void KryTownSmooth(Vek::Point3D_f32& value, Vek::Point3D_f32& velocity, const Vek::Point3D_f32& target, f32 omega,
                   f32 dt) {
    KryTownSmooth(value.m_X, velocity.m_X, target.m_X, omega, dt);
    KryTownSmooth(value.m_Y, velocity.m_Y, target.m_Y, omega, dt);
    KryTownSmooth(value.m_Z, velocity.m_Z, target.m_Z, omega, dt);
}

// ---- camera frame --------------------------------------------------------------------

KryTownCameraFrame::KryTownCameraFrame(const VekString& name) : Vek::Object(name) {}

// One path for loading and saving: BlockIO moves the data in the direction of the serializer, so
// the order of the calls is the stored format.
bool KryTownCameraFrame::Serialize(Vek::ObjectSerializator* ser) {
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) {
        Vek::Log(Vek::kLogError, "KryTownCameraFrame::Serialize -> wrong version");
        return false;
    }
    io.Point(m_Position);
    // Tested on loading only. A position that is not a number would pass through the interpolation
    // into m_Eye, and the smoothing could not get rid of it because each step builds on the
    // previous value.
    if (io.Ok() && io.Loading() &&
        !(std::isfinite(m_Position.m_X) && std::isfinite(m_Position.m_Y) && std::isfinite(m_Position.m_Z))) {
        Vek::Log(Vek::kLogError, "KryTownCameraFrame::Serialize -> the position of %s is not a number",
                 GetName().c_str());
        return false;
    }
    return io.Ok();
}

// ---- town ------------------------------------------------------------------------------

KryTown::KryTown(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(4);
    SetGroup(kBillboards, &m_Billboards);
    SetGroup(kCameraFrames, &m_Frames);
    m_Billboards.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_Frames.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    InitAtmosphere();
}

// Eases the fade in and out quadratically and maps it to a volume from 1 down to 0.25. Examples: a
// fade of 0.25 gives eased 0.125 and volume 0.906; 0.5 gives 0.625; 1 gives 0.25. The fade has to
// be within [0, 1].
f32 KryTown::DuckedMusicVolume(f32 talkFade) {
    const f32 x = 2 * talkFade;
    const f32 eased = x < 1 ? 0.5f * x * x : -0.5f * ((x - 1) * (x - 3) - 1);
    return 1.0f - 0.75f * eased;
}

// The town music only: another piece playing in the town keeps its volume.
static Vek::SoundStream* TownMusic() {
    // The name is the same path that OnCameraArrived hands to PlayMusic. Change both together, or
    // the ducking no longer finds its stream.
    LumApp* app = LumApp::Get();
    return app && app->m_Music && app->m_MusicFile == "music\\town.ogg" ? app->m_Music : nullptr;
}

// Moves the fade by 2 per second, so the music takes half a second to sink or to come back, and a
// talk that ends midway turns around from the level it had reached.
void KryTown::DuckMusic(bool talking, f32 dt) {
    const f32 before = m_TalkFade;
    m_TalkFade = talking ? std::min(m_TalkFade + 2 * dt, 1.0f) : std::max(m_TalkFade - 2 * dt, 0.0f);
    // At rest the volume is left alone. The step that brings the fade back to 0 still gets past
    // this test, because before is above 0 then, and so the music ends at exactly full volume.
    if (before == 0 && m_TalkFade == 0) return;
    if (Vek::SoundStream* music = TownMusic()) music->SetVolume(DuckedMusicVolume(m_TalkFade));
}

// False when the person has no billboard in the town or when Talk gives nothing back.
bool KryTown::NPCTalk(s32 person, const VekString& path) {
    KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    return b && b->Talk(path) != nullptr;
}

KryTown::~KryTown() {
    // Another town may have taken the haze object over in AttachVolumetric, so the back pointer is
    // cleared only while it still names this town.
    if (m_Volumetric && m_Volumetric->m_Town == this) m_Volumetric->m_Town = nullptr;
    // The stream belongs to the application and plays on after the town, so a town destroyed in
    // the middle of a talk must not leave it ducked.
    if (m_TalkFade > 0)
        if (Vek::SoundStream* music = TownMusic()) music->SetVolume(1.0f);
    m_Moves.clear();
    // A billboard held elsewhere outlives the town: it forgets it.
    for (KrYTownBillboard* b : GetBillboards()) b->AttachToTown(nullptr);
    for (KryTownCrow*& c : m_TownCrows) c = nullptr;
    ReleaseAmbient();
    ReleasePadLayer();
}

bool KryTown::Serialize(Vek::ObjectSerializator* ser) {
    // The groups come first and the versioned block with the fog colour after them. Loading reads
    // in the same order, so swapping them would break stored towns.
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) {
        Vek::Log(Vek::kLogError, "KryTown::Serialize -> wrong version");
        return false;
    }
    io.U32(m_FogColor);
    return io.Ok();
}

// Null for a name the scene lacks. QueueCameraMove and SetCameraFrames ignore null frames, so a
// missing frame costs a leg of the journey and nothing more.
KryTownCameraFrame* KryTown::FindCameraFrame(const char* name) {
    return static_cast<KryTownCameraFrame*>(m_Frames.FindObject(VekString(name), nullptr));
}

// During a leg m_Current is the frame the leg started from. On the way from "Town Mid" to "Healer"
// this stays true for "Town Mid" until the camera arrives.
bool KryTown::IsAtFrame(const char* name) const { return m_Current && m_Current->GetName() == name; }

// Appends a leg; one without both ends is dropped. A negative duration is a pace in seconds per
// 1000 units: -1 over a distance of 2500 becomes 2.5 s. Zero gives a leg that ends with the next
// step of the camera.
void KryTown::QueueCameraMove(KryTownCameraFrame* from, KryTownCameraFrame* to, f32 elapsed, f32 duration) {
    if (!from || !to) return;
    if (duration < 0) {
        const f32 dx = to->m_Position.m_X - from->m_Position.m_X, dy = to->m_Position.m_Y - from->m_Position.m_Y,
                  dz = to->m_Position.m_Z - from->m_Position.m_Z;
        duration = -duration * std::sqrt(dx * dx + dy * dy + dz * dz) / 1000.0f;
    }
    m_Moves.push_back({from, to, elapsed, duration});
}

// Makes the front leg the current one; the queue must not be empty. The leg stays in the queue
// until StepCameraMove has finished it. m_Fraction has to be set before SetCameraFrames, which
// places the camera by it.
void KryTown::LoadMove(bool snap) {
    const Move& m = m_Moves.front();
    m_Elapsed = m.m_Elapsed;
    m_Duration = m.m_Duration;
    m_Fraction = m_Duration > 0 ? m_Elapsed / m_Duration : 0.0f;
    SetCameraFrames(m.m_From, m.m_To, snap, m_Fraction);
}

void KryTown::StartMoves(bool snap) {
    // Reached when the destination is unknown or its frames are missing. The view then counts as
    // standing at its last target, and OnCameraArrived is not called.
    if (m_Moves.empty()) {
        m_Current = m_Target;
        m_Moving = false;
        return;
    }
    m_Moving = true;
    LoadMove(snap);
}

// Throws away the legs still waiting and queues those of the destination. Moves that begin at a
// named frame snap the eye there; moves that begin at the present target leave the eye to glide.
void KryTown::MoveToCameraFrame(u8 destination) {
    m_CameraFrame = destination;
    m_Moves.clear();
    auto f = [this](const char* name) { return FindCameraFrame(name); };
    // The end of the running leg, even if the camera has not reached it yet. An interrupted move
    // therefore starts its next leg from there, and with snap off the smoothed eye hides the jump
    // of the camera position.
    KryTownCameraFrame* target = m_Target;
    bool snap = true;
    switch (destination) {
        case kForestToTownMid:
            QueueCameraMove(f("Hero"), f("Forest"), 0, 0.36f);
            QueueCameraMove(f("Forest"), f("Town Mid"), 0, 0.44f);
            break;
        case kToHealer: QueueCameraMove(target, f("Healer"), 0, 0.5f), snap = false; break;
        case kToBarmaid: QueueCameraMove(target, f("Barmaid"), 0, 0.5f), snap = false; break;
        case kToSage: QueueCameraMove(target, f("Sage"), 0, 0.5f), snap = false; break;
        case kToPortal: QueueCameraMove(target, f("Portal"), 0, 0.5f), snap = false; break;
        case kToGypsy: QueueCameraMove(target, f("Gypsy"), 0, 0.5f), snap = false; break;
        case kToTownMid: QueueCameraMove(target, f("Town Mid"), 0, 0.4f), snap = false; break;
        // A leg from a frame to itself with no duration. It still goes through the queue, so the
        // next update ends it and OnCameraArrived runs as after a real journey.
        case kSnapHero: QueueCameraMove(f("Hero"), f("Hero"), 0, 0); break;
        case kSnapTownMid: QueueCameraMove(f("Town Mid"), f("Town Mid"), 0, 0); break;
        case kSnapCrossCut: QueueCameraMove(f("CrossCut"), f("CrossCut"), 0, 0); break;
        case kCathedralToCrossCut: QueueCameraMove(f("CathCloseup3"), f("CrossCut"), 0, 0.17f); break;
        // The legs add up to 1 s: 0.33 + 0.25 + 0.25 + 0.17. The arrival at "CrossCut" then hands
        // over to the level-select screen.
        case kTownToCrossCut:
            QueueCameraMove(target, f("CathCloseup1"), 0, 0.33f);
            QueueCameraMove(f("CathCloseup1"), f("CathCloseup2"), 0, 0.25f);
            QueueCameraMove(f("CathCloseup2"), f("CathCloseup3"), 0, 0.25f);
            QueueCameraMove(f("CathCloseup3"), f("CrossCut"), 0, 0.17f);
            snap = false;
            break;
        case kPortalToTownMid: QueueCameraMove(f("Portal"), f("Town Mid"), 0, 0.7f); break;
        // The slow journey takes 12 s: 6 s from the heroes to the middle of the town and 6 s more
        // through the cathedral's frames.
        case kHeroToCrossCut:
            QueueCameraMove(f("Hero"), f("Forest"), 0, 2.7f);
            QueueCameraMove(f("Forest"), f("Town Mid"), 0, 3.3f);
            QueueCameraMove(f("Town Mid"), f("CathCloseup1"), 0, 1.98f);
            QueueCameraMove(f("CathCloseup1"), f("CathCloseup2"), 0, 1.5f);
            QueueCameraMove(f("CathCloseup2"), f("CathCloseup3"), 0, 1.5f);
            QueueCameraMove(f("CathCloseup3"), f("CrossCut"), 0, 1.02f);
            break;
        case kCrossCutToHero:
            QueueCameraMove(f("CrossCut"), f("CathCloseup3"), 0, -1.0f);
            QueueCameraMove(f("CathCloseup3"), f("CathCloseup2"), 0, -1.0f);
            // Both ends are the same frame, so this leg is a pause of one second. It needs a
            // positive duration, because a pace over a distance of 0 would give 0 s. The negative
            // legs around it share one speed.
            QueueCameraMove(f("CathCloseup2"), f("CathCloseup2"), 0, 1.0f);
            QueueCameraMove(f("CathCloseup2"), f("CathCloseup1"), 0, -1.0f);
            QueueCameraMove(f("CathCloseup1"), f("Town Mid"), 0, -1.0f);
            QueueCameraMove(f("Town Mid"), f("Forest"), 0, -1.0f);
            QueueCameraMove(f("Forest"), f("Hero"), 0, 3.0f);
            break;
        case kPreHeroToHero: QueueCameraMove(f("PreHero"), f("Hero"), 0, 0.6f); break;
        default: break;
    }
    StartMoves(snap);
}

// Makes a leg current and places the camera on it. The position comes from m_Fraction while the
// billboards get t, so callers set m_Fraction first and pass the same value. A null end leaves the
// earlier leg in place.
void KryTown::SetCameraFrames(KryTownCameraFrame* from, KryTownCameraFrame* to, bool snap, f32 t) {
    if (!from || !to) return;
    m_Current = from;
    m_Target = to;
    const Vek::Point3D_f32 &a = from->m_Position, &b = to->m_Position;
    m_CameraPos = Vek::Point3D_f32(a.m_X + (b.m_X - a.m_X) * m_Fraction, a.m_Y + (b.m_Y - a.m_Y) * m_Fraction,
                                   a.m_Z + (b.m_Z - a.m_Z) * m_Fraction);
    // The velocity is cleared together with the jump; otherwise the speed of the previous move
    // would carry the eye past its new place.
    if (snap) {
        m_Eye = m_CameraPos;
        m_EyeVelocity = Vek::Point3D_f32();
    }
    for (KrYTownBillboard* b : GetBillboards()) b->SetCameraFrames(from, to, snap, t);
}

// Advances the running leg. Time beyond its end is not carried into the next one, so a journey of
// several legs may last up to a frame longer per leg than its durations add up to.
void KryTown::StepCameraMove(f32 dt) {
    m_Elapsed += dt;
    if (m_Duration < m_Elapsed) {
        // Puts the camera exactly on the target, since the last interpolated position fell short
        // of it. The billboards get a fraction of 1 for the same reason.
        if (m_Target) m_CameraPos = m_Target->m_Position;
        m_Fraction = 1.0f;
        for (KrYTownBillboard* b : GetBillboards()) b->SetCameraFrames(m_Current, m_Target, false, 1.0f);
        if (!m_Moves.empty()) m_Moves.pop_front();
        if (!m_Moves.empty()) {
            LoadMove(false);
            return;
        }
        // Both are set before OnCameraArrived because that method asks IsAtFrame, and because it
        // may start another move. Clearing m_Moving afterwards would stop that move at once.
        m_Current = m_Target;
        m_Moving = false;
        OnCameraArrived();
        return;
    }
    // A leg of zero length gets here only when no time has passed; the test avoids 0 / 0.
    m_Fraction = m_Duration > 0 ? m_Elapsed / m_Duration : 0.0f;
    if (!m_Current || !m_Target) return;
    const Vek::Point3D_f32 &a = m_Current->m_Position, &b = m_Target->m_Position;
    m_CameraPos = Vek::Point3D_f32(a.m_X + (b.m_X - a.m_X) * m_Fraction, a.m_Y + (b.m_Y - a.m_Y) * m_Fraction,
                                   a.m_Z + (b.m_Z - a.m_Z) * m_Fraction);
}

namespace {

// A projected place as a whole pixel for the log: a point beside the eye
// projects far past any screen (or to no number at all).
s32 LoggedPixel(f32 v) { return std::isfinite(v) ? s32(std::clamp(v, -1e9f, 1e9f)) : 0; }

}  // namespace

// A perspective projection by hand that matches Render's camera without its shake: same field of
// view, looking along +z, with y turned over for the screen. Example: f is about 4.29, so a point
// 1000 above the eye and 10000 ahead lies at ny = 0.429, which is row 308 of 1080.
Vek::Point2D_f32 KryTown::ProjectFrom(const Vek::Point3D_f32& eye, const Vek::Point3D_f32& p) const {
    Root* root = Root::Get();
    const f32 w = f32(root->GetScreenWidth()), h = f32(root->GetScreenHeight());
    // Points beside or behind the eye are treated as being at the near plane's distance. This
    // avoids a division by zero, but their coordinates can lie far outside the screen.
    const f32 dz = std::max(p.m_Z - eye.m_Z, 0.01f);
    const f32 f = 1.0f / std::tan(kFovY * 0.5f);
    const f32 aspect = h > 0 ? w / h : 16.0f / 9.0f;
    const f32 nx = (p.m_X - eye.m_X) * f / (aspect * dz), ny = (p.m_Y - eye.m_Y) * f / dz;
    return Vek::Point2D_f32((nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h);
}

// The projected middle of the anchor's lower edge, half a height below its position. Without an
// anchor it is the screen's origin.
Vek::Point2D_f32 KryTown::GetSelectAnchorPoint() const {
    if (!m_Anchor) return Vek::Point2D_f32();
    const Vek::Point3D_f32& p = m_Anchor->GetPosition();
    return Project({p.m_X, p.m_Y - m_Anchor->m_Height * 0.5f, p.m_Z});
}

// The anchor's present width on the screen relative to the width Render measured at first: 150
// pixels now against 100 then give 1.5. It is 0 until that measurement exists.
f32 KryTown::GetSelectAnchorScale() const {
    if (!m_Anchor || m_AnchorWidth <= 0) return 0;
    const Vek::Point3D_f32& p = m_Anchor->GetPosition();
    const f32 half = m_Anchor->m_Width * 0.5f;
    const f32 width = Project({p.m_X + half, p.m_Y, p.m_Z}).m_X - Project({p.m_X - half, p.m_Y, p.m_Z}).m_X;
    return width / m_AnchorWidth;
}

// False during the whole leg that starts at "Hero" or "PreHero", because m_Current names a leg's
// start. On later legs it turns true once the anchor has passed the left edge, and at rest it is
// true at once.
bool KryTown::HasLeftTheHeroes() const {
    if (!m_Current || IsAtFrame("Hero") || IsAtFrame("PreHero")) return false;
    // The heroes stand left of the anchor.
    return !m_Moving || !m_Anchor || GetSelectAnchorPoint().m_X < 0;
}

bool KryTown::IsFirstActionPressed() {
    KryvaneGame* game = KryvaneGame::Get();
    return game && !Root::Get()->GetInput().m_InputBlocked && game->IsActionPressed(0);
}

// ---- persons ----------------------------------------------------------------------------

void KryTown::ShowCharacter(s32 person, bool show, bool silent) {
    // A shown person needs an open house, so it is opened first and without effect. Hiding a
    // person leaves the house as it is. The portal has no house.
    if (show && person != kTownPortal && !IsHouseOpened(person)) SetHouseOpened(person, true, false);
    if (KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person)) {
        b->m_Shown = show;
        if (show) b->Hello(silent);
    } else if (person == kTownPortal) {
        m_Portal = show;
    }
}

// Refuses to close the house of a person who is shown, so callers hide the person first and close
// the house afterwards. The sage has no house state, and withEffect matters for the cathedral
// alone.
void KryTown::SetHouseOpened(s32 person, bool open, bool withEffect) {
    if (!open && IsCharacterShown(person)) return;
    if (person == kTownCathedral) {
        if (KrYTownCathedralBillboard* c = KrYTownCathedralBillboard::Get()) c->SetOpened(open, withEffect);
        return;
    }
    if (person == kTownSage) return;
    if (KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person)) b->m_HouseOpened = open;
}

// Brings a person out in the way that suits them: the healer through the opening door, the fortune
// teller after a short timer, the others at once. It does nothing for a person without a
// billboard.
void KryTown::RevealNPC(bool withSound, s32 person) {
    KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    if (!b) return;
    if (person == kTownHealer) {
        if (auto* healer = KrYTownHealerBillboard::Get()) healer->OpenDoor();
        return;
    }
    if (person == kTownGypsy) {
        // OnCameraArrived asks for her on each return to the middle of the town once her gossip is
        // known, so a person already standing there must not start over.
        if (b->m_Shown) return;
        b->m_Reveal = 0.5f;
        b->m_HouseOpened = true;
        // Clicks are off while she comes out; TriggerNPC turns them on again.
        m_Interaction = false;
        return;
    }
    b->m_Shown = true;
    if (person == kTownBarmaid) b->m_HouseOpened = true;
    b->Hello(!withSound);
}

bool KryTown::IsCharacterShown(s32 person) const {
    if (person == kTownPortal) return m_Portal;
    const KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    return b && b->m_Shown;
}

// The sage never counts as having an open house, and neither does a house whose billboard is
// missing.
bool KryTown::IsHouseOpened(s32 person) const {
    if (person == kTownCathedral) {
        const KrYTownCathedralBillboard* c = KrYTownCathedralBillboard::Get();
        return c && c->m_Opened;
    }
    if (person == kTownSage) return false;
    const KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    return b && b->m_HouseOpened;
}

void KryTown::PlayNod(s32 person) {
    if (KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person)) b->Nod();
}

void KryTown::ResetCathedralPortal() {
    if (KrYTownCathedralBillboard* c = KrYTownCathedralBillboard::Get()) c->ResetDoor();
}

// ---- scene ---------------------------------------------------------------------------------

void KryTown::PostLoad() {
    // The billboards are attached before anything else touches them. The camera then starts on the
    // heroes without a queued move, so OnCameraArrived does not run for it. The persons are
    // refreshed last, as that works on the loaded billboards.
    Vek::AppObject::PostLoad();
    for (KrYTownBillboard* b : GetBillboards()) b->AttachToTown(this);
    m_Anchor = static_cast<KrYTownBillboard*>(m_Billboards.FindObject(VekString("chsel_bill_8"), nullptr));
    if (KryTownCameraFrame* hero = FindCameraFrame("Hero")) {
        m_Moves.clear();
        m_Fraction = 0;
        SetCameraFrames(hero, hero, true, 0);
    }
    RefreshFromCharacter();
}

// Advances a frame in a fixed order: the camera first, then the billboards that depend on its
// fraction, then sound, atmosphere, effects and lights. A disabled or inactive town still updates
// the pad navigation.
bool KryTown::Update(VekTime dt) {
    UpdatePadNavigation();
    if (!m_Enabled || !m_Active) return true;
    // A click handled further down may release the town, so this reference keeps it alive until
    // the method returns.
    Vek::RefPtr<KryTown> self(this);
    if (m_Moving) StepCameraMove(dt);
    KryTownSmooth(m_Eye, m_EyeVelocity, m_CameraPos, kEyeOmega, dt);
    // The walk holds each billboard: a click may change the scene.
    std::vector<Vek::RefPtr<KrYTownBillboard>> held(GetBillboards().begin(), GetBillboards().end());
    bool talking = false;
    for (auto& b : held) {
        b->Update(dt, m_Fraction);
        if (auto* c = Vek::VekCast<KrYTownCharacterBillboard>(b.Get()); c && c->IsTalking()) talking = true;
    }
    // Comes after the walk, because a single talking person is enough to duck the music and all of
    // them must have been asked.
    DuckMusic(talking, dt);
    UpdateAtmosphere(dt);
    // The effects may leave their group in their own update.
    std::vector<Vek::RefPtr<Vek::EffectInstObj>> effects(m_Effects.Members().begin(), m_Effects.Members().end());
    effects.insert(effects.end(), m_ScreenEffects.Members().begin(), m_ScreenEffects.Members().end());
    for (auto& e : effects) e->Update(dt);
    // Markers show only in the middle of the town.
    if (!IsAtFrame("Town Mid"))
        for (s32 person = kTownHealer; person <= kTownGypsy; ++person) {
            SetGossipMarker(false, person);
            SetServiceMarker(false, person);
        }
    if (m_Volumetric) m_Volumetric->Update(dt);
    UpdateHouseLightFades(dt);
    m_Clock += dt;
    // A timer at or below 0 is off. On running out it stays there unless the new step sets it
    // again, so a step that waits for the player does not move on by itself.
    if (m_StepTimer > 0 && (m_StepTimer -= dt) <= 0) SetTutorialStep(m_TutorialStep + 1);
    // Runs after the fades and the clock have moved, since it reads both.
    UpdateHouseLightFlicker();
    return true;
}

namespace {

// Turning a marker on goes through ShowNotification, while turning it off just clears its flag. A
// person the town lacks is ignored.
void SetMarker(int marker, bool on, s32 person) {
    KrYTownCharacterBillboard* b = KrYTownCharacterBillboard::ForPerson(person);
    if (!b) return;
    if (on)
        b->ShowNotification(marker);
    else
        b->m_NotifyShown[marker] = false;
}

}  // namespace

void KryTown::SetGossipMarker(bool on, s32 person) { SetMarker(KrYTownCharacterBillboard::kGossipMarker, on, person); }

void KryTown::SetServiceMarker(bool on, s32 person) {
    SetMarker(KrYTownCharacterBillboard::kServiceMarker, on, person);
}

// A house lights up over one second but goes dark at once. The order of healer, gypsy, tavern and
// cathedral is also that of m_HouseFlicker and of the light numbers in GlowAlpha. A house without
// a billboard keeps its value.
void KryTown::UpdateHouseLightFades(f32 dt) {
    const KrYTownCharacterBillboard* healer = KrYTownHealerBillboard::Get();
    const KrYTownCharacterBillboard* gypsy = KrYTownGypsyBillboard::Get();
    const KrYTownCharacterBillboard* tavern = KrYTownCharacterBillboard::ForPerson(kTownBarmaid);
    const KrYTownCathedralBillboard* cathedral = KrYTownCathedralBillboard::Get();
    const bool known[4] = {healer != nullptr, gypsy != nullptr, tavern != nullptr, cathedral != nullptr};
    const bool lit[4] = {healer && healer->m_HouseOpened, gypsy && gypsy->m_HouseOpened,
                         tavern && tavern->m_HouseOpened, cathedral && cathedral->m_Opened};
    for (int i = 0; i < 4; ++i)
        if (known[i]) m_HouseFade[i] = lit[i] ? std::min(m_HouseFade[i] + dt, 1.0f) : 0.0f;
}

// Maps noise of about -1 to 1 onto 0 to 1 and scales it by the fade, so a dark house does not
// flicker. Each house reads the noise at its own place and speed, which keeps them from pulsing
// together.
void KryTown::UpdateHouseLightFlicker() {
    const f32 t = m_Clock;
    const f32 noise[4] = {Vek::PerlinNoise3D(0.1f, 0.1f, 0.5f * t), Vek::PerlinNoise3D(0.2f, 0.1f, t),
                          Vek::PerlinNoise3D(0.1f, 0.2f, 1.5f * t), Vek::PerlinNoise3D(0.2f, 0.2f, 0.75f * t)};
    for (int i = 0; i < 4; ++i) m_HouseFlicker[i] = (noise[i] + 1.0f) * m_HouseFade[i] * 0.5f;
}

// Light 0 is always opaque. Lights from 1 up go round the four houses, so 1 and 5 share the first
// one. A fully lit house stays between 170 and 255: flicker 0.5 and fade 1 give 212.
u8 KryTown::GlowAlpha(u8 light) const {
    if (light == 0) return 255;
    const int i = (light - 1) % 4;
    return u8(std::clamp(m_HouseFlicker[i] * 85.0f + m_HouseFade[i] * 170.0f, 0.0f, 255.0f));
}

// Draws the 3D scene from far to near, then restores the 2D state and lays the atmosphere and the
// haze over it. The shake timer runs down here and not in Update, so it advances with drawn
// frames.
bool KryTown::Render(VekTime dt) {
    if (!m_Enabled || !m_Active) return true;
    namespace G = Vek::Graphics;
    Root* root = Root::Get();
    // The developer's report ("KRY_DEV_REPORT=1"): the town's drawn frames
    // so far, once a second, for the bench's frame figure.
    static const bool report = std::getenv("KRY_DEV_REPORT") != nullptr;
    if (report) {
        ++m_FramesDrawn;
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_NextFrameReport) {
            m_NextFrameReport = now + std::chrono::seconds(1);
            root->Log(Vek::kLogInfo, "KryDev -> town frames drawn %llu",
                      static_cast<unsigned long long>(m_FramesDrawn));
        }
    }
    G::SetRenderMode(3);
    G::SetAlphaTest(true, 5);
    Vek::Camera3D camera;
    camera.m_FovY = kFovY;
    camera.m_Aspect = WindowAspect();
    camera.m_Near = 0.01f;
    camera.m_Far = 240000.0f;
    G::SetProjection3D(camera);
    f32 sx = 0, sy = 0;
    if (m_ShakeTimer > 0) {
        m_ShakeTimer -= dt;
        if (m_ShakeTimer < 0) {
            m_ShakeTimer = -1;
        } else if (m_RollShake) {
            // The roll grows as its time runs out: nothing with 3 s or more left, an amplitude of
            // 2 with 1 s left and nearly 3 at the end. The sine turns it back and forth 50 times a
            // second.
            const f32 t = m_ShakeTimer;
            sx = (3.0f - std::min(t, 3.0f)) * std::sin(100.0f * 3.1415927f * t);
        } else {
            const f32 t = m_ShakeTimer;
            // Noise gives a wandering offset, cut to whole units: strength 20 and noise 0.37 move
            // the eye by 7. The strength stays the same until the timer ends.
            sx = std::trunc(m_ShakeStrength * Vek::PerlinNoise3D(17 * t, 4 * t, t / 10));
            sy = std::trunc(m_ShakeStrength * Vek::PerlinNoise3D(20 * t, -8 * t, t));
        }
    }
    const f32 ex = m_RollShake ? m_Eye.m_X : m_Eye.m_X + sx, ey = m_RollShake ? m_Eye.m_Y : m_Eye.m_Y + sy;
    GfxVector3 up{0, 1, 0};
    // Rolling tilts the up vector instead of moving the eye. The vector (sx / 200, 1) is brought
    // to length 1, so sx = 2 tilts the picture by about 0.57 degrees.
    if (m_RollShake && sx != 0) {
        const f32 len = std::sqrt(sx * sx / 40000.0f + 1.0f);
        up = GfxVector3{sx / 200.0f / len, 1.0f / len, 0};
    }
    G::SetView3D(GfxVector3{ex, ey, m_Eye.m_Z}, GfxVector3{ex, ey, m_Eye.m_Z + 1.0f}, up);
    // Measured once, at the first drawing with an anchor, and then kept as the reference for
    // GetSelectAnchorScale. A negative width means not measured yet.
    if (m_AnchorWidth < 0 && m_Anchor) {
        const Vek::Point3D_f32& p = m_Anchor->GetPosition();
        const f32 half = m_Anchor->m_Width * 0.5f;
        m_AnchorWidth = Project({p.m_X + half, p.m_Y, p.m_Z}).m_X - Project({p.m_X - half, p.m_Y, p.m_Z}).m_X;
    }
    G::SetTextureCombineMode(2);
    // Sorted nearest first, since the camera looks along +z, and drawn from the back of the list.
    // The stable sort keeps the group's order at equal depth; of two such billboards the earlier
    // one is drawn later and lies on top.
    m_DrawList.assign(GetBillboards().begin(), GetBillboards().end());
    std::stable_sort(m_DrawList.begin(), m_DrawList.end(), [](const KrYTownBillboard* a, const KrYTownBillboard* b) {
        return a->GetPosition().m_Z < b->GetPosition().m_Z;
    });
    // The effects of the town's space stand among the billboards by depth.
    std::vector<Vek::RefPtr<KryTownEffectObj>> effects(m_Effects.Members().begin(), m_Effects.Members().end());
    // Farthest first, the opposite of the billboards' order, so that one forward pass can merge
    // the effects into the reversed walk below.
    std::stable_sort(effects.begin(), effects.end(),
                     [](const auto& a, const auto& b) { return a->m_Position.m_Z > b->m_Position.m_Z; });
    // A nearer billboard that covers the view below a row with opaque
    // texels hides what is drawn before it there: each billboard is cut to
    // above the highest such row of the billboards drawn after it (not
    // while the camera rolls).
    const f32 screenH = f32(root->GetScreenHeight());
    m_CoverRows.assign(m_DrawList.size(), screenH);
    if (!(m_RollShake && sx != 0)) {
        const Vek::Point3D_f32 eye(ex, ey, m_Eye.m_Z);
        f32 cover = screenH;
        // Walks from near to far and gives each billboard the smallest row found so far. Opaque
        // tops at 900, 700 and 800 on a 1080 screen give the rows 1080, 900 and 700.
        for (size_t i = 0; i < m_DrawList.size(); ++i) {
            m_CoverRows[i] = cover;
            cover = std::min(cover, m_DrawList[i]->OpaqueViewTop(eye));
        }
    }
    auto next = effects.begin();
    for (auto it = m_DrawList.rbegin(); it != m_DrawList.rend(); ++it) {
        // Draws the effects that lie behind this billboard. One at exactly the same depth waits
        // and appears in front of it.
        for (; next != effects.end() && (*next)->m_Position.m_Z > (*it)->GetPosition().m_Z; ++next) (*next)->Render(dt);
        // The reverse iterator turned back into an index: the first step of the walk gives the
        // last entry, the farthest billboard.
        const f32 cover = m_CoverRows[size_t(m_DrawList.rend() - it) - 1];
        if (cover < screenH) {
            // The 3D clip rectangle is in the viewport's pixels.
            const Vek::ScreenRect vp = G::GetViewport();
            // Scales the row from the screen to the viewport and adds one row against rounding
            // gaps: row 700 of 1080 in a viewport 720 high gives 467 + 1 = 468.
            const f32 rows = std::ceil(cover * f32(vp.m_Bottom - vp.m_Top) / screenH) + 1;
            const Vek::ClipRect above{f32(vp.m_Left), f32(vp.m_Top), f32(vp.m_Right),
                                      f32(vp.m_Top) + std::max(rows, 1.0f)};
            G::SetClipRect(&above);
        }
        (*it)->Render(dt);
        // Lifted again after each billboard, because the effects drawn next must not inherit its
        // cut.
        if (cover < screenH) G::SetClipRect(nullptr);
    }
    // What is left stands in front of the nearest billboard.
    for (; next != effects.end(); ++next) (*next)->Render(dt);
    // From here on the state is that of flat drawing. Leaving out a reset would carry the scene's
    // alpha test, depth or projection into the atmosphere and whatever the screen draws after it.
    G::SetTextureCombineMode(1);
    G::SetRenderMode(1);
    G::SetAlphaTest(false, 5);
    G::ResetDepthState();
    G::SetScreenProjection(Vek::ScreenRect{0, 0, root->GetScreenWidth(), root->GetScreenHeight()}, 0.5f);
    G::ResetTransform();
    G::FlushBatch(false);
    G::SetClipRect(nullptr);
    RenderAtmosphere();
    if (m_Volumetric) m_Volumetric->Render(dt);
    G::FlushBatch(false);
    // The select screen's heroes stand in the picture.
    UpdateSelectScreenAnchor(dt);
    return true;
}

// ---- town logic -------------------------------------------------------------------------------

KryTownClassic::KryTownClassic(const VekString& name) : KryTown(name) {
    if (KryCharacter* ch = Character()) m_Portal = ch->GetPortalLevel() != nullptr;
    LoadTownSong();
    RegisterHotkeys();
}

// Registers the key under the code of its first character and returns the entry's id. Without the
// shortcuts object or a key it returns -1, which UnregisterHotkeys skips.
s32 KryTownClassic::AddHotkey(const char* key, const char* description, std::function<void()> action) {
    auto* shortcuts = Vek::VekCast<KryGUIShortcuts>(KryFindInApp(KryClassNames::kShortcuts));
    if (!shortcuts || !key || !key[0]) return -1;
    return s32(shortcuts->AddShortcut(
        KryShortcut(u32(u8(key[0])), 0, 0, VekString(key), VekString(description), std::move(action))));
}

void KryTownClassic::RegisterHotkeys() {
    const auto layer = KryGetGameHooks().m_HudLayer;
    if (!layer || !layer()) return;
    // The action captures nothing, so it does not depend on this town still being alive when the
    // key is pressed.
    m_HotkeyIds.push_back(AddHotkey("J", "Open \"Jump to a further part of the game\" window", [] {
        LumApp* app = LumApp::Get();
        Vek::Class* cls = LumFindClass("KryGUIJumpToModDialog");
        // One dialog at a time: the key also reaches the shortcuts while it is open.
        if (!app || !cls || app->FindObject(VekString("Jump to mod dialog"), cls, VEK_GROUP_MULTIPLE)) return;
        Vek::RefPtr<Vek::Object> dialog(LumCreateByClassName("KryGUIJumpToModDialog", VekString("Jump to mod dialog")));
        if (dialog) app->InsertObject(dialog.Get(), VEK_GROUP_DEFAULT, 0);
    }));
}

// Removes just the entries this town added, by their ids. The ids are forgotten even if the
// shortcuts object is already gone.
void KryTownClassic::UnregisterHotkeys() {
    auto* shortcuts = Vek::VekCast<KryGUIShortcuts>(KryFindInApp(KryClassNames::kShortcuts));
    for (s32 id : m_HotkeyIds)
        if (id != -1 && shortcuts)
            shortcuts->m_Entries.remove_if([id](const auto& entry) { return entry.first == u32(id); });
    m_HotkeyIds.clear();
}

void KryTownClassic::PostLoad() {
    KryTown::PostLoad();
    AttachVolumetric();
}

// Takes over a haze object that already exists and makes one only if there is none, then points it
// at this town. The depths come from camera frames, so this has to run after the scene is loaded;
// a missing frame leaves its depth unchanged.
void KryTown::AttachVolumetric() {
    if (!m_Volumetric)
        m_Volumetric = KryTownVolumetric::Get() ? KryTownVolumetric::Get() : new KryTownVolumetric("Town hazes");
    m_Volumetric->m_Town = this;
    if (KryTownCameraFrame* mid = FindCameraFrame("Town Mid")) m_Volumetric->m_TownDepth = mid->m_Position.m_Z;
    if (KryTownCameraFrame* cath = FindCameraFrame("CathCloseup3"))
        m_Volumetric->m_CathedralDepth = cath->m_Position.m_Z;
}

// Sets persons, houses, portal and step from the character, without sounds or effects. It runs
// after loading and each time the town is made active. No character at all is treated like a first
// visit.
void KryTownClassic::RefreshFromCharacter() {
    KryCharacter* ch = Character();
    if (!ch || !ch->m_StateFlags[kTownVisitedFlag]) {
        // The first visit: the barmaid and the sage come out one after the
        // other, each with a gossip, and then the cathedral opens.
        if (ch) {
            ch->SetGossipState(0, 0);
            ch->SetGossipState(1, 0);
        }
        ShowCharacter(kTownSage, false, true);
        // Hidden before the house is closed, as SetHouseOpened refuses to close on a person who is
        // shown.
        ShowCharacter(kTownBarmaid, false, true);
        SetHouseOpened(kTownBarmaid, false, false);
        SetHouseOpened(kTownCathedral, false, false);
        // Stops a timer left from an earlier visit. Step 0 sets none, so without this an old one
        // could push the first visit forward before the camera has arrived.
        m_StepTimer = -1.0f;
        SetTutorialStep(0);
    } else {
        ShowCharacter(kTownSage, true, true);
        SetHouseOpened(kTownBarmaid, true, false);
        ShowCharacter(kTownBarmaid, true, true);
        SetHouseOpened(kTownCathedral, true, false);
        SetTutorialStep(9);
        m_StepTimer = -1.0f;
    }
    // The healer and the fortune teller stand once they were met.
    const bool met[2] = {ch && ch->m_StateFlags[kHealerTriggeredFlag], ch && ch->m_StateFlags[kGypsyTriggeredFlag]};
    for (s32 i = 0; i < 2; ++i) {
        const s32 person = i == 0 ? kTownHealer : kTownGypsy;
        if (met[i]) {
            SetHouseOpened(person, true, false);
            ShowCharacter(person, true, true);
        } else {
            ShowCharacter(person, false, true);
            SetHouseOpened(person, false, false);
        }
    }
    ResetCathedralPortal();
    m_Portal = ch && ch->GetPortalLevel() != nullptr;
}

// Steps 1 to 3 run on timers and bring out the barmaid after 3 s; step 4 waits until her gossip
// was heard. Steps 5 and 6 do the same for the sage and step 7 waits for his. Step 8 opens the
// cathedral and waits for a click on it, and 9 is the normal state. OnCameraArrived makes the
// moves out of 0, 4 and 7.
void KryTownClassic::SetTutorialStep(s32 step) {
    // The step timer of a step that ends with the next update.
    constexpr f32 kAtOnce = 1e-6f;
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> tutorial step %d", step);
    KryCharacter* ch = Character();
    // The pad's stops read the step.
    m_TutorialStep = step;
    switch (step) {
        case 1: m_StepTimer = 1.5f; break;
        case 2:
            SetHouseOpened(kTownBarmaid, true, false);
            if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists();
                sounds && KrYTownCharacterBillboard::ForPerson(kTownBarmaid)) {
                sounds->PlaySound(VekString("sound_kry\\town_door.ogg"));
                sounds->PlaySound(VekString("sound_kry\\town_char_appear.ogg"), 1.0f, 0, 1.0f, 0, 1.5f);
            }
            m_StepTimer = 1.5f;
            break;
        case 3:
            if (ch) ch->SetGossipState(0, 1);
            if (!IsHouseOpened(kTownBarmaid)) SetHouseOpened(kTownBarmaid, true, false);
            ShowCharacter(kTownBarmaid, true, false);
            m_StepTimer = 2.0f;
            break;
        // A step that waits for a person the town lacks goes on at once.
        case 4:
            SetGossipMarker(true, kTownBarmaid);
            LogPersonAt(kTownBarmaid);
            BuildPadNavigation();
            if (!KrYTownCharacterBillboard::ForPerson(kTownBarmaid)) m_StepTimer = kAtOnce;
            break;
        case 5: m_StepTimer = 1.2f; break;
        case 6:
            if (ch) ch->SetGossipState(1, 1);
            ShowCharacter(kTownSage, true, false);
            PlayTownSound("sound_kry\\town_char_appear.ogg");
            m_StepTimer = 2.0f;
            break;
        case 7:
            SetGossipMarker(true, kTownSage);
            LogPersonAt(kTownSage);
            BuildPadNavigation();
            if (!KrYTownCharacterBillboard::ForPerson(kTownSage)) m_StepTimer = kAtOnce;
            break;
        case 8:
            SetHouseOpened(kTownCathedral, true, true);
            BuildPadNavigation();
            break;
        case 9:
            // Marks the first visit as done, so RefreshFromCharacter takes its other branch from
            // now on.
            if (ch) ch->m_StateFlags[kTownVisitedFlag] = true;
            m_StepTimer = 0;
            // This step is also set while the scene loads with the camera on the heroes, when the
            // middle of the town has no stops to build yet.
            if (IsAtFrame("Town Mid")) BuildPadNavigation();
            break;
        default: break;
    }
    m_TutorialStep = step;
}

// Looks for a gossip of the person in state 1, which is waiting to be heard, or also in state 2,
// which was heard, when alsoRead is set. False without a game or a character.
bool KryTownHasGossipOf(s32 person, bool alsoRead) {
    KryvaneGame* game = KryvaneGame::Get();
    const KryCharacter* ch = Character();
    if (!game || !ch) return false;
    for (s32 g = 0; g < game->GetGossipCount(); ++g) {
        if (game->GetGossipCharId(g) != person) continue;
        const u8 state = ch->GetGossipState(u32(g));
        if (state == 1 || (alsoRead && state == 2)) return true;
    }
    return false;
}

// Apart from the case of a song or no character, this only turns markers on. Update clears them
// while the view is away from the middle of the town, so each arrival starts with none.
void KryTownClassic::UpdateNPCMarkers() {
    KryCharacter* ch = Character();
    for (s32 person = kTownHealer; person <= kTownGypsy; ++person) {
        if (IsTownSongPlaying() || !ch) {
            SetGossipMarker(false, person);
            SetServiceMarker(false, person);
            continue;
        }
        if (KryTownHasGossipOf(person, false)) SetGossipMarker(true, person);
        bool service = false;
        const u32 gold = ch->m_Gold;
        switch (person) {
            case kTownHealer:
                service =
                    ch->m_Level >= 50 && !ch->m_StateFlags[kRageChargedFlag] && ch->GetDeathRageChargeCost() <= gold;
                break;
            case kTownBarmaid:
                service = ch->m_CauldronFlag &&
                          u32(ch->m_CauldronLifePoints) + ch->m_CauldronManaPoints + ch->m_CauldronDrops != 0 &&
                          ch->GetCauldronPrice() <= gold;
                break;
            case kTownSage: {
                const s32 identify = ch->GetIdentifyCost();
                // A cost of 0 means there is nothing to identify. Without that test 0 <= gold
                // would hold for everyone and the marker would stay on.
                service = ch->CanBuyNextCardSlot() || (identify != 0 && u32(identify) <= gold);
                break;
            }
            case kTownGypsy: {
                u16 upgrades = 0;
                for (u16 n : ch->m_UpgradeCounters) upgrades = u16(upgrades + n);
                u32 upgradable = 0;
                service = (upgrades != 0 && ch->CountCards(0, 3, -1) == 0) ||
                          ch->CountAffordableVariantUpgrades() > 0 || ch->CountAffordableLevelUpgrades(upgradable) > 0;
                break;
            }
            default: break;
        }
        if (service) SetServiceMarker(true, person);
    }
}

void KryTownClassic::LogPersonAt(s32 person) {
    Vek::Point2D_f32 p;
    if (!PersonPoint(person, p)) return;
    Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> at Town Mid, person %d at %d %d", person, LoggedPixel(p.m_X),
                     LoggedPixel(p.m_Y));
}

void KryTownClassic::RefreshVials(bool mana) {
    if (KryCharacter* ch = Character()) ch->RefreshVials(mana);
}

// Index 0 is the health vial and 1 the mana vial. A vial is taken away once its value is full, and
// both go when the healer is hidden or the town song plays.
void KryTownClassic::UpdateHealerVials() {
    KrYTownHealerBillboard* healer = KrYTownHealerBillboard::Get();
    if (!healer) return;
    const KryCharacter* ch = Character();
    if (!ch || !healer->m_Shown || IsTownSongPlaying()) {
        healer->TakeVial(1, false);
        healer->TakeVial(0, false);
        return;
    }
    const bool hpLow = ch->m_HitPoints < ch->GetEffectiveMaxHitPoints();
    const bool manaLow = ch->m_Mana < ch->GetEffectiveMaxMana();
    if (!manaLow) healer->TakeVial(1, false);
    if (!hpLow) healer->TakeVial(0, false);
    // The mana vial goes first because the start time of the health vial depends on the timer of
    // this one.
    if (manaLow && !healer->m_VialShown[1]) healer->ShowVial(1, -0.8f);
    // The health vial follows a mana vial still coming.
    if (hpLow && !healer->m_VialShown[0]) healer->ShowVial(0, healer->m_VialTimer[1] < 0 ? -1.1f : -0.8f);
}

// The barmaid and the sage can be clicked at any step, since the first visit waits for their
// gossip. The cathedral joins at step 8 and everything else at step 9.
bool KryTownClassic::IsTargetEnabled(s32 person) {
    if (!m_Interaction) return false;
    if (person == kTownHealer || person == kTownGypsy || person == kTownPortal) return m_TutorialStep == 9;
    if (person == kTownCathedral) return m_TutorialStep == 8 || m_TutorialStep == 9;
    return true;
}

void KryTownClassic::OnTargetClicked(s32 person) {
    Vek::InputState& input = Root::Get()->GetInput();
    switch (person) {
        case kTownPortal:
            Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> through the portal");
            MoveToCameraFrame(kToPortal);
            if (LumApp* app = LumApp::Get())
                app->InsertObject(Vek::RefPtr<Vek::Object>(new KryPortalTownTransition(true)).Get(), VEK_GROUP_DEFAULT,
                                  0);
            // Input is blocked for the rest of this frame, so the click that entered the portal is
            // not handled by anything else as well.
            input.m_InputBlocked = 1;
            input.m_UnblockAtEndOfFrame = 1;
            m_Interaction = false;
            PlayTownSound("sound_kry\\pl_portal_enter.ogg");
            break;
        case kTownCathedral:
            Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> through the cathedral");
            MoveToCameraFrame(kTownToCrossCut);
            // Leaving through the cathedral is what the last step of the first visit waits for, so
            // it is completed here.
            if (m_TutorialStep == 8) {
                ResetCathedralPortal();
                SetTutorialStep(9);
            }
            m_Interaction = false;
            PlayTownSound("sound_kry\\other_click.ogg");
            break;
        case kTownHealer:
        case kTownBarmaid:
        case kTownSage:
        case kTownGypsy: {
            // Indexed by person, so the four ids have to be 0 to 3 in the order healer, barmaid,
            // sage, gypsy.
            static constexpr u8 kMoves[4] = {kToHealer, kToBarmaid, kToSage, kToGypsy};
            MoveToCameraFrame(kMoves[person]);
            Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> person %d clicked", person);
            KryOpenNPCWindow(person, 0, 0);
            break;
        }
        default: break;
    }
}

// Tells the select screen where its heroes stand and how large they are. Once the view has left
// them, -1 is passed in place of the scale. False when no select screen has set the hook.
bool KryTownClassic::UpdateSelectScreenAnchor(VekTime dt) {
    const KryGameHooks& hooks = KryGetGameHooks();
    if (!hooks.m_SelectScreenAnchor) return false;
    const Vek::Point2D_f32 at = GetSelectAnchorPoint();
    return hooks.m_SelectScreenAnchor(at.m_X, at.m_Y, dt, HasLeftTheHeroes() ? -1.0f : GetSelectAnchorScale());
}

// Only the healer and the fortune teller come out by a click on their house; the other two appear
// through the steps of the first visit.
void KryTownClassic::OnHouseClicked(s32 person) {
    if (person == kTownHealer || person == kTownGypsy) RevealNPC(false, person);
}

// Completes the first meeting: makes the person's gossip available, records the meeting so that
// the next refresh shows them, and turns clicks back on after RevealNPC had turned them off.
void KryTownClassic::TriggerNPC(s32 person) {
    if (person != kTownHealer && person != kTownGypsy) return;
    if (KryCharacter* ch = Character()) {
        ch->SetGossipState(person == kTownHealer ? 2 : 3, 1);
        ch->m_StateFlags[person == kTownHealer ? kHealerTriggeredFlag : kGypsyTriggeredFlag] = true;
    }
    SetGossipMarker(true, person);
    m_Interaction = true;
    LogPersonAt(person);
    // The person who came out is a stop of the pad from now on.
    if (IsAtFrame("Town Mid")) BuildPadNavigation();
}

// Called when the last leg has ended, with m_Current already on the frame reached. Other frames
// than "Town Mid" return early; in the middle of the town the persons, sounds, markers and pad
// stops are brought up to date.
void KryTownClassic::OnCameraArrived() {
    m_Interaction = true;
    if (IsAtFrame("CrossCut")) {
        // Through the cathedral: the level-select screen takes over.
        m_Interaction = false;
        // An inactive town neither updates nor draws. The m_SetTownActive hook wakes it again and
        // refreshes it from the character.
        m_Active = false;
        KryShowCrosscutFromTown();
        return;
    }
    // The heroes' frame lies under the select screen: nothing to click there.
    if (IsAtFrame("Hero") || IsAtFrame("PreHero")) m_Interaction = false;
    if (!IsAtFrame("Town Mid")) {
        // A person's view goes back to the middle of the town, unless the
        // person's window is open (closing it sends the view back).
        if ((IsAtFrame("Healer") || IsAtFrame("Barmaid") || IsAtFrame("Sage") || IsAtFrame("Gypsy")) &&
            !IsNpcWindowOpen())
            MoveToCameraFrame(kToTownMid);
        return;
    }
    KryCharacter* ch = Character();
    // Read again on each arrival, before the pad's stops are built, because the character may have
    // gained or lost the portal's level meanwhile.
    m_Portal = ch && ch->GetPortalLevel() != nullptr;
    BuildPadNavigation();
    // No boss holds a card in the town.
    if (ch) ch->EnableAllCards();
    // The first visit goes on once the gossip it waits for was heard.
    if (m_TutorialStep == 0)
        SetTutorialStep(1);
    else if (m_TutorialStep == 4 && ch && ch->GetGossipState(0) == 2)
        SetTutorialStep(5);
    else if (m_TutorialStep == 7 && ch && ch->GetGossipState(1) == 2)
        SetTutorialStep(8);
    else if (m_TutorialStep == 9 && ch) {
        KryDungeonGame::Get().LowerBarCheckLevelUp(false);
        if (ch->CountCards(1, 4, -1) > 0 && ch->GetGossipState(6) == 0) ch->SetGossipState(6, 1);
        // Gossip already heard counts too, so a person once met comes out again on each arrival.
        if (KryTownHasGossipOf(kTownHealer, true)) RevealNPC(false, kTownHealer);
        if (KryTownHasGossipOf(kTownGypsy, true)) RevealNPC(false, kTownGypsy);
    }
    // The healer refills the vials.
    if (ch && (ch->m_HitPoints < ch->GetEffectiveMaxHitPoints() || ch->m_Mana < ch->GetEffectiveMaxMana()))
        RevealNPC(false, kTownHealer);
    // After the calls that may bring the healer out, because vials are shown only beside a healer
    // who is shown.
    UpdateHealerVials();
    if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\town.ogg", 0, nullptr, false, 0.0f, 0.5f);
    SetAmbient(true, true);
    ApplyDevWeather();
    // Where the ways out lie on the screen once the eye has settled.
    if (Vek::Point2D_f32 door; CathedralDoorPoint(door)) {
        Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> at Town Mid, the cathedral's door at %d %d",
                         LoggedPixel(door.m_X), LoggedPixel(door.m_Y));
    }
    for (s32 person = kTownHealer; person <= kTownGypsy; ++person) LogPersonAt(person);
    // The houses of the persons not met yet, whose click brings them out.
    auto house = [&](s32 person, const KrYTownCharacterBillboard* b, Vek::Point2D_f32 middle) {
        if (!b || b->m_Shown) return;
        const Vek::Point3D_f32 at = b->GetPosition();
        // Projected from the camera's final position and not from m_Eye, which is still gliding
        // there when the camera arrives.
        const Vek::Point2D_f32 p = ProjectFrom(m_CameraPos, {at.m_X + middle.m_X, at.m_Y + middle.m_Y, at.m_Z});
        Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> at Town Mid, the house of person %d at %d %d", person,
                         LoggedPixel(p.m_X), LoggedPixel(p.m_Y));
    };
    if (const KrYTownHealerBillboard* healer = KrYTownHealerBillboard::Get())
        house(kTownHealer, healer,
              {(healer->m_DoorTopLeft.m_X + healer->m_DoorBottomRight.m_X) * 0.5f,
               (healer->m_DoorTopLeft.m_Y + healer->m_DoorBottomRight.m_Y) * 0.5f});
    house(kTownGypsy, KrYTownGypsyBillboard::Get(), KrYTownGypsyBillboard::kWagonMiddle);
    UpdateNPCMarkers();
    if (Vek::Point2D_f32 at; m_Portal && PortalPoint(at)) {
        Root::Get()->Log(Vek::kLogInfo, "KryTownClassic -> at Town Mid, the portal at %d %d", LoggedPixel(at.m_X),
                         LoggedPixel(at.m_Y));
    }
}

// Without the window's hook the person merely nods, and the view returns from the arrival handler
// because no window is open.
void KryOpenNPCWindow(s32 person, s32 a, s32 b) {
    auto open = KryGetGameHooks().m_OpenNpcWindow;
    if (!open) {
        Root::Get()->Log(Vek::kLogError, "KryOpenNPCWindow -> the NPC window is not there: person %d only nods",
                         person);
        if (KryTownClassic* town = KryTownClassic::Get()) town->PlayNod(person);
        return;
    }
    open(person, a, b != 0);
}

// ---- start-up ----------------------------------------------------------------------------------

void KryInstallTown() {
    // The hooks let the rest of the game reach the town without knowing its type. Those for the
    // classic town look it up on each call and keep no pointer, so they do nothing or return a
    // default while there is no town.
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_TownMoveToCameraFrame = [](Vek::Object* town, s32 frame) {
        if (auto* t = Vek::VekCast<KryTown>(town)) t->MoveToCameraFrame(u8(frame));
    };
    hooks.m_SetTownActive = [](Vek::Object* town, bool active) {
        if (auto* t = Vek::VekCast<KryTown>(town)) {
            t->m_Active = active;
            if (active) {
                // Going through the cathedral or the portal had turned clicks off, so a town shown
                // again has to allow them before it is refreshed.
                t->m_Interaction = true;
                t->RefreshFromCharacter();
            }
        }
    };
    hooks.m_TownIsCharacterShown = [](s32 person) {
        KryTownClassic* town = KryTownClassic::Get();
        // Without a town the person counts as shown.
        return !town || town->IsCharacterShown(person);
    };
    hooks.m_ShakeTownCamera = [](f32 duration, f32 amplitude) {
        if (KryTownClassic* town = KryTownClassic::Get()) {
            // A new shake replaces one still running. Clearing m_RollShake selects the noise shake
            // in Render, which is the one that uses the strength.
            town->m_ShakeTimer = duration;
            town->m_ShakeStrength = amplitude;
            town->m_RollShake = false;
        }
    };
    hooks.m_PlayTownSong = [] {
        if (KryTownClassic* town = KryTownClassic::Get()) town->PlayTownSong();
    };
    hooks.m_RegisterTownScriptInterface = &KryRegisterTownScriptFunctions;
    hooks.m_DrawTownOverlay = [] {
        if (KryTownClassic* town = KryTownClassic::Get()) town->DrawOverlay();
    };
    hooks.m_TownCelebrateQuest = [](u8 tileset) {
        if (KryTownClassic* town = KryTownClassic::Get()) town->CelebrateQuest(tileset);
    };
    hooks.m_TownNPCTalk = [](s32 person, const char* path) {
        KryTownClassic* town = KryTownClassic::Get();
        return town && town->NPCTalk(person, VekString(path));
    };
    hooks.m_StartScreensReady = true;
}

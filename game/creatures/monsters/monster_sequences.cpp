// How a monster shows its arrival and departure: the appear and disappear
// movers and renderers on its body, the teleport flashes, the death movers
// and the small hops and hit flashes, each guarded to its states.

#include "engine/animation/hier_crumble_renderer.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/particles/particle_effect.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/hier_floor_appear_renderer.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_small_objects.h"

#include <cstring>
#include <type_traits>

// Puts the movers and renderers on a monster's body that show it arriving, leaving, falling,
// hopping or being hit. Most methods first compare m_State with the states they allow, and on a
// mismatch they log an error and leave the body alone. The teleport effects build a mover and hand
// it to AppearCustom or DisappearCustom, which make that check and set m_DecisionTimer, while the
// light and the particle effect are added whatever the outcome. Movers for leaving and dying are
// also remembered in m_CustomMover, and whole-body renderers in m_EffectRenderer.
static_assert(sizeof(GenericEffectParams) == sizeof(Vek::GenericEffectParams), "the two parameter blocks differ");
// GenericEffect fills one block from the other with memcpy, which the language allows only for a
// trivially copyable type. The copy goes by bytes, so a field added, moved or resized in one
// struct needs the same change in the other.
static_assert(std::is_trivially_copyable_v<Vek::GenericEffectParams>);

namespace {

// True as soon as one listed state matches. The error is logged only after all of them have
// failed, so a caller just returns on false.
bool Guard(const KryMonsterObj* m, std::initializer_list<u8> states, const char* text) {
    for (u8 s : states)
        if (m->m_State == s) return true;
    // The text goes through "%s", so a percent sign in a message is not read as a format.
    Vek::Log(Vek::kLogError, "%s", text);
    return false;
}

// A fading light left at a point.
void LeaveLight(KryDungeonBase* dungeon, const KryMonsterObj* m, u32 color) {
    if (!dungeon) return;
    Vek::RefPtr<KryLightFadeObj> light(new KryLightFadeObj(0.5f, nullptr));
    light->SetPos(m->m_X, m->m_Y);
    light->SetLightParams(1.25f, Vek::Color(color), 0, true, false);
    // Read after SetLightParams, so the start radius equals the radius the light has been given by
    // then.
    if (light->m_Light) light->m_StartRadius = light->m_Light->m_Radius;
    dungeon->AddObject(light.Get(), false);
}

void EffectAt(KryDungeonBase* dungeon, const KryMonsterObj* m, const char* effect) {
    if (!dungeon) return;
    // AddFxOnPos may give back null, and the flag is set only on an effect that was really made.
    if (KryDungObj* fx = dungeon->AddFxOnPos(effect, {m->m_X, m->m_Y})) fx->m_Flags |= 0x1000;
}

}  // namespace

void KryMonsterObj::BounceAppear(f32) {
    if (!Guard(this, {DMS_APPEAR}, "BounceAppear called no during APPEAR")) return;
    // Without a body the call ends silently, with no log, since the state itself was right.
    if (m_HierInst) m_HierInst->InsertMover(new KryAppearBounceMover(130.0f, 1.0f));
}

void KryMonsterObj::BounceScaleAppear() {
    if (!Guard(this, {DMS_APPEAR}, "BounceScaleAppear called no during APPEAR")) return;
    if (m_HierInst) m_HierInst->InsertMover(new KryAppearScaleMover());
}

void KryMonsterObj::ElasticAppear() {
    if (!Guard(this, {DMS_APPEAR}, "AppearElastic called no during APPEAR")) return;
    if (m_HierInst) m_HierInst->InsertMover(new KryAppearElasticMover(200.0f, 0.4f));
}

// Builds a renderer, gives it its effect name, initialises it from the hierarchy and only then
// installs it on the body. Without a body or hierarchy nothing changes, not even the timer.
void KryMonsterObj::AppearFromGround(const char* effect, f32 speed, bool flag) {
    if (!Guard(this, {DMS_APPEAR}, "AppearFromGround called no during APPEAR")) return;
    if (!m_HierInst || !m_HierInst->GetHierarchy()) return;
    Vek::RefPtr<HierFloorAppearRenderer> renderer(new HierFloorAppearRenderer(flag));
    renderer->SetEffect(VekString(effect ? effect : ""));
    m_HierInst->GetHierarchy()->InitRenderer(m_HierInst, renderer.Get());
    m_HierInst->SetRenderer(renderer.Get());
    m_EffectRenderer = renderer.Get();
    // The speed becomes a time: 4 gives 0.25 and 0.5 gives 2. Zero or a negative speed gives 1,
    // which also avoids a division by zero.
    m_DecisionTimer = speed > 0 ? 1.0f / speed : 1.0f;
}

void KryMonsterObj::AppearCustom(Vek::HierMover* mover, f32 delay) {
    // Takes a reference before any test, so a mover that nobody else holds is freed when the state
    // is wrong or there is no body.
    Vek::RefPtr<Vek::HierMover> hold(mover);
    if (!Guard(this, {DMS_APPEAR}, "AppearCustom called not during DAPPEAR ")) return;
    if (mover && m_HierInst) m_HierInst->InsertMover(mover);
    // Set even with a null mover or no body, so a caller can use the method for the delay alone.
    m_DecisionTimer = delay;
}

void KryMonsterObj::DisappearCustom(Vek::HierMover* mover, f32 delay) {
    Vek::RefPtr<Vek::HierMover> hold(mover);
    if (!Guard(this, {DMS_DISAPPEAR, DMS_DEAD}, "DisappearCustomMover called not during DISAPPEAR ")) return;
    if (mover && m_HierInst) m_HierInst->InsertMover(mover);
    m_DecisionTimer = delay;
    // Remembers the mover only if it really went onto the body; otherwise the field is cleared, so
    // no earlier mover stays behind in it.
    m_CustomMover = mover && m_HierInst ? mover : nullptr;
}

void KryMonsterObj::GenericEffect(const GenericEffectParams& params) {
    // Tests the states itself instead of calling Guard because the message reports the state
    // number.
    if (m_State != DMS_APPEAR && m_State != DMS_DISAPPEAR && m_State != DMS_DEAD) {
        Vek::Log(Vek::kLogError, "GenericEffect called during bad state (%d)", s32(m_State));
        return;
    }
    if (!m_HierInst || !m_HierInst->GetHierarchy()) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // The scale is a divisor below, so a missing dungeon or a scale of 0 counts as 1. With a scale
    // of 0.75 a drawn Y of 300 becomes 400.
    const f32 vs = dungeon && dungeon->m_VerticalScale != 0 ? dungeon->m_VerticalScale : 1.0f;
    Vek::GenericEffectParams engineParams;
    std::memcpy(static_cast<void*>(&engineParams), &params, sizeof(engineParams));
    Vek::RefPtr<Vek::HierCrumbleRenderer> renderer(new Vek::HierCrumbleRenderer());
    renderer->m_SetupRange[0] = params.m_SpanMin;
    renderer->m_SetupRange[1] = params.m_SpanMax;
    renderer->m_Origin = Vek::Point2D_f32(m_DrawnX, m_DrawnY / vs);
    renderer->m_SpinRange[0] = params.m_AngSpeedMin;
    renderer->m_SpinRange[1] = params.m_AngSpeedMax;
    renderer->m_FadeDelay = params.m_ColorizeFadeTime;
    // Moves the body to the same point as m_Origin before InitRenderer runs on it, so the renderer
    // and the body start from one place.
    m_HierInst->Update(0, m_DrawnX, m_DrawnY / vs);
    m_HierInst->GetHierarchy()->InitRenderer(m_HierInst, renderer.Get());
    // Needs the ranges, the origin and InitRenderer first; the body switches to the renderer only
    // after this start.
    renderer->StartCrumble(engineParams);
    m_HierInst->SetRenderer(renderer.Get());
    m_DecisionTimer = 1.0f;
    m_EffectRenderer = renderer.Get();
}

// In a wrong state only the mover and the timer are left out; the sound, the light and the effect
// still come. The timer becomes 1 when appearing and 0 when disappearing.
void KryMonsterObj::TeleportEffect(bool appear) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    Vek::RefPtr<Vek::HierMover> mover(new KryTeleportMover(1.0f, appear, false, m_X, m_Y));
    if (dungeon)
        dungeon->PlayDungSoundByName(appear ? "sound_kry\\teleport_app.ogg" : "sound_kry\\teleport_dis.ogg", 0, m_X,
                                     m_Y, 1.0f, 1.0f);
    if (appear)
        AppearCustom(mover.Get(), 1.0f);
    else
        DisappearCustom(mover.Get(), 0);
    LeaveLight(dungeon, this, 0xFFFF80FFu);
    EffectAt(dungeon, this, appear ? "effects\\teleport_appear.vek" : "effects\\teleport_disappear.vek");
}

void KryMonsterObj::ElementalTeleportEffect(bool appear, u8 kind) {
    struct Look {
        const char* m_Appear;
        const char* m_Disappear;
        u32 m_Mover;
        u32 m_Light;
    };
    static const Look kLooks[3] = {
        {"effects\\teleport_appear_blaze.vek", "effects\\teleport_disappear_blaze.vek", 0xFFFF8000u, 0xFFFF8080u},
        {"effects\\teleport_appear_freeze.vek", "effects\\teleport_disappear_freeze.vek", 0xFF3232FFu, 0xFF8080FFu},
        {"effects\\teleport_appear_poison.vek", "effects\\teleport_disappear_poison.vek", 0xFF32FF32u, 0xFF80FF80u},
    };
    // Kinds 3, 4 and 5 select rows 0, 1 and 2, so kind 4 takes the freeze row. For other kinds the
    // method returns before anything is shown.
    if (kind < 3 || kind > 5) return;
    const Look& look = kLooks[kind - 3];
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    EffectAt(dungeon, this, appear ? look.m_Appear : look.m_Disappear);
    Vek::RefPtr<Vek::HierMover> mover(new KryTeleportBoltMover(appear, Vek::Color(look.m_Mover), m_X, m_Y));
    if (appear)
        AppearCustom(mover.Get(), 1.0f);
    else
        DisappearCustom(mover.Get(), 0);
    LeaveLight(dungeon, this, look.m_Light);
}

// Gives null in a wrong state, the mover already remembered when there is no body, and otherwise
// the new mover, which replaces the remembered one.
Vek::HierMover* KryMonsterObj::InsertFallDownMover(f32 height, bool keelRight, f32 duration) {
    if (!Guard(this, {DMS_DEAD, DMS_DEAD_PRE_EXP}, "InsertGoatDeathMover called no during DEAD")) return nullptr;
    if (!m_HierInst) return m_CustomMover.Get();
    auto* mover = new KryFallDownMover(height, duration, keelRight, 0);
    m_HierInst->InsertMover(mover);
    m_CustomMover = mover;
    return mover;
}

// Has the same three outcomes as InsertFallDownMover and shares m_CustomMover with it, so the
// later of the two calls is the one remembered.
Vek::HierMover* KryMonsterObj::InsertAccelMover(f32 ax, f32 ay, f32 duration) {
    if (!Guard(this, {DMS_DEAD, DMS_DEAD_PRE_EXP}, "InsertGoatDeathMover called no during DEAD")) return nullptr;
    if (!m_HierInst) return m_CustomMover.Get();
    auto* mover = new KryAccelMover(duration, 0, ax, ay);
    m_HierInst->InsertMover(mover);
    m_CustomMover = mover;
    return mover;
}

// Works in any state and leaves m_CustomMover alone; the returned pointer is the caller's only
// handle on the hop.
Vek::HierMover* KryMonsterObj::InsertJumpMover(f32 height, f32 duration) {
    if (!m_HierInst) return nullptr;
    auto* mover = new KryJumpMover(height, duration, true);
    m_HierInst->InsertMover(mover);
    return mover;
}

Vek::HierMover* KryMonsterObj::InsertKangarooJumpMover(f32 height, f32 duration) {
    if (!m_HierInst) return nullptr;
    auto* mover = new KryKangarooJumpMover(height, duration);
    m_HierInst->InsertMover(mover);
    // Raised after the mover is on the body, so a handler of the event already finds the hop in
    // place.
    if (m_TypeData) m_TypeData->CallOnEvent(this, BME_KANGAROO_HOP);
    return mover;
}

void KryMonsterObj::InsertHitMover(f32 a, f32 b) {
    if (m_HierInst) m_HierInst->InsertMover(new KryHitMover(a, b, Vek::Color(0xFFFF0000u)));
}

void KryMonsterObj::Say(const char* key, const char*, u32 icon, bool highPriority) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    Vek::Root* root = Vek::Root::Get();
    // The key is looked up in the string table, so a null key, like a missing dungeon or root,
    // means no dialog.
    if (!dungeon || !root || !key) return;
    const VekString text = root->GetString(VekString(key));
    dungeon->AddDialog(text.c_str(), "", icon, highPriority, 1.0f);
}

bool KryMonsterObj::IsCastingNonDisp() const {
    KryDungObj* casting = m_CastingObj.Get();
    auto nonDisp = KryGetMonsterHooks().m_CastingNonDispellable;
    // False when nothing is being cast and also when the hook is not installed.
    return casting && nonDisp && nonDisp(casting);
}

/*
 * Moves the angel through landing, hovering and take-off, and draws it. Init builds the body and
 * has to come first; EnterState then sets up a phase, and Update carries it on by changing the
 * height, alpha and bob that the render passes read. A landing turns into hovering by itself,
 * while take-off has to be requested and ends with the angel removing itself from the level. The
 * lights it adds are held weakly, so each use first checks whether they still exist.
 */
#include "game/quests/kry_angel.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryAngelObj, "KryAngelObj", Vek::ClassSpec<KryAngelObj>().UnnamedOnly().Base<KryVisualBaseObj>())

namespace {

// An endless or short light on the angel, not saved with the level.
KryLightFXObj* AddLight(KryDungeonBase* dungeon, KryDungObj* angel, f32 keep, Vek::Color color) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KryLightFXObj> light(new KryLightFXObj());
    light->Init(0.3f, keep, 1.0f, 1.0f, color);
    light->m_Flags = (light->m_Flags & ~u32(kDungObjSerializable)) | kDungObjPlayerStep;
    light->AttachToObj(angel, true);
    // The pointer is handed out only once the level has accepted the light, because the local
    // reference ends with this call.
    return dungeon->AddObject(light.Get(), false) ? light.Get() : nullptr;
}

}  // namespace

KryAngelObj::KryAngelObj() = default;

KryAngelObj::~KryAngelObj() = default;

// Gives the angel a fresh light record. If none can be allocated the present one stays, possibly
// none at all, which is why users of m_Light test it.
void KryAngelObj::SetLightRecord(Vek::Color color, f32 size, u8 flags) {
    KryDungObjLight* light = KryDungObjLight::Alloc();
    if (!light) return;
    light->m_Color = color;
    light->m_Radius = size;
    light->m_Flicker = 6;
    light->m_Time = Vek::RandFloat(-20000.0f, -19000.0f);
    light->m_Fade = 0;
    light->m_Flags = flags;
    SetLight(light);
}

void KryAngelObj::Wings(bool open, f32 fade) {
    if (m_HierInst) m_HierInst->SetState(VekString(open ? "wings_open" : "wings_close"), fade);
}

void KryAngelObj::Wobble(bool on) {
    if (!m_HierInst) return;
    m_HierInst->SetWobbleEnabled(on);
    if (!on) return;
    m_HierInst->SetWobbleSpeed(m_WobbleSpeed);
    m_HierInst->SetWobblePower(m_WobblePower);
}

void KryAngelObj::Init(f32 x, f32 y) {
    m_Flags = 0x5068;
    // Has to precede the facing code below, which works on the body instance.
    SetHierarchy("char\\angel.vek", 0);
    m_Radius = 75.0f;
    SetLightRecord(Vek::Color(0xE45454FFu), 4.0f, 0);
    m_IdleEffect = KryObj::MakeEffect("effects\\angelic_idle_fx.vek");
    SetPos(x, y);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    // Turns the angel towards the hero, or to the camera when they are less than 100 apart
    // sideways. With the hero at 500 and the angel at 650 the side is 2, which is direction 14 in
    // a body of sixteen.
    if (player && m_HierInst)
        m_HierInst->SetCurrentDir(
            FacingDirection(std::fabs(player->m_X - x) < 100.0f ? 1
                            : x > player->m_X                   ? 2
                                                                : 0,
                            m_HierInst->GetHierarchy() ? m_HierInst->GetHierarchy()->m_DirectionCount : 3));
    // Set directly, not through EnterState, so a new angel keeps its wing timer of 0 and beats its
    // wings until EnterState changes that.
    m_State = kHover;
}

u8 KryAngelObj::FacingDirection(s32 side, s32 directionCount) {
    side = std::clamp(side, 0, 2);
    // Sixteen directions count from the back clockwise: right is 6, front 10, left 14.
    return u8(directionCount == 16 ? 6 + 4 * side : side);
}

void KryAngelObj::FlashLight(u8 alpha) {
    // One flash at a time: a call made while the last one still lives changes nothing.
    if (m_FlashLight.Get()) return;
    m_FlashLight.Reset(AddLight(KryDungeonBase::GetCurrent(), this, 0.3f, Vek::Color((u32(alpha) << 24) | 0xE1E1E1u)));
}

// Sets a phase's starting values and its one-time lights, effects and sounds; Update does the
// rest. An unknown state is merely stored, and Update then leaves height and alpha alone.
void KryAngelObj::EnterState(s32 state) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    switch (state) {
        case kLanding:
            m_WingsOpen = 1;
            m_Alpha = 0;
            m_StateTime = 0;
            // A negative timer switches off the wing beat in Update, so the wings stay open
            // through the landing.
            m_WingTimer = -1.0f;
            // The size equals the 2.5 that Update adds to 12 times the state time, so the radius
            // grows without a jump.
            SetLightRecord(Vek::Color(0xFF7D7DFFu), 2.5f, 2);
            if (dungeon) {
                struct Fx {
                    const char* m_Name;
                    bool m_Front, m_Marked;
                };
                for (const Fx fx : {Fx{"effects\\angelic_landing_f.vek", true, false},
                                    Fx{"effects\\angelic_landing_b.vek", false, false},
                                    Fx{"effects\\angelic_idle_floor.vek", true, true}})
                    if (KryDungObj* made = dungeon->AddFxToObj(fx.m_Name, this, true, fx.m_Front, 0.0f, fx.m_Marked))
                        made->m_Flags |= kDungObjPlayerStep;
            }
            FlashLight(255);
            Wobble(true);
            Wings(true, 0.3f);
            // Made only when there is none, so that landing again doesn't stack a second lasting
            // light.
            if (!m_HoverLight.Get()) m_HoverLight.Reset(AddLight(dungeon, this, -1.0f, Vek::Color(0x647D7D7Du)));
            if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\boss\\angel_land.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            break;
        case kTakeOff:
            if (m_Light && dungeon) {
                Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(0.25f, this));
                dungeon->AddObject(fade.Get(), false);
            }
            m_Alpha = 1.0f;
            m_StateTime = 0;
            FlashLight(200);
            // This light has no end of its own, so it gets a short duration and is cut loose,
            // going out in place while the angel rises.
            if (auto* hover = Vek::VekCast<KryLightFXObj>(m_HoverLight.Get())) {
                hover->SetDuration(0.2f);
                hover->m_Target.Reset(nullptr);
                hover->m_Follow = false;
            }
            Wobble(true);
            Wings(true, 0.3f);
            m_WingTimer = 0;
            m_WingsOpen = 1;
            if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\boss\\angel_takeoff.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            break;
        case kHover:
            m_WingsOpen = 0;
            m_WingTimer = -1.0f;
            Wobble(false);
            Wings(false, 0.3f);
            m_Height = 0;
            m_Alpha = 1.0f;
            m_StateTime = 0;
            break;
        default: break;
    }
    m_State = state;
}

void KryAngelObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 dt = f32(vdt);
    // Takes a fifth of a second from 0 to 1 or back; RenderGround turns it into brightness.
    m_Open = std::clamp(m_Open + (dungeon->IsInActivationRange(this) ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    const f32 vs = VerticalScale(dungeon);
    // The body and the idle effect advance by the level's last scaled step, whereas the state
    // times below use the step passed in.
    const f32 step = dungeon->m_LastScaledDt;
    // Without its body the angel still lands and leaves (unseen), so it
    // never stays behind in the level.
    if (m_HierInst) m_HierInst->Update(step, m_X, m_Y / vs);
    if (m_IdleEffect) m_IdleEffect->Update(step, 0, m_X, m_Y / vs, 0, 1.0f);
    switch (m_State) {
        case kLanding: {
            const f32 t = m_StateTime;
            m_Alpha = std::min(1.0f, m_Alpha + 2.0f * dt);
            // Drops fast and slows near the floor: 50 at the start, 12.5 at 0.5 seconds, 2 at 0.8.
            // Entering kHover clears the remainder.
            m_Height = std::max(0.0f, 50.0f - 50.0f * t * (2.0f - t));
            m_StateTime += dt;
            if (m_Light) m_Light->m_Radius = m_StateTime * 12.0f + 2.5f;
            // Landed: the hover's settings.
            if (m_StateTime >= kLandingTime) EnterState(kHover);
            break;
        }
        case kTakeOff: {
            m_StateTime += 0.7f * dt;
            const f32 u = 1.0f - m_StateTime;
            // Works out as 50 times the square of the state time, a slow start: 0.5 gives 12.5.
            m_Height = (1.0f - u * (2.0f - u)) * 50.0f;
            // Shrinks by a tenth per call instead of being cleared, so the body doesn't jump when
            // it leaves the hover.
            m_Bob *= 0.9f;
            if (m_IdleEffect) m_IdleEffect->m_Flags |= Vek::EffectInstanceBase::kFinished;
            m_Alpha = std::max(0.0f, m_Alpha - dt);
            if (m_Alpha <= 0) {
                // Alpha falls by 1 per second, so this comes about a second after take-off began.
                // The return keeps the wing code below from running for a removed angel.
                dungeon->RemoveObject(this, 1.0f);
                return;
            }
            break;
        }
        case kHover:
            m_Alpha = 1.0f;
            m_StateTime += dt;
            // Starts at 0, since the cosine of minus pi is -1, reaches 3 after one second and is
            // back at 0 after two.
            m_Bob = (std::cos(kPi * m_StateTime - kPi) + 1.0f) * 0.5f * 3.0f;
            break;
        default: break;
    }
    if (m_WingTimer >= 0) {
        m_WingTimer += dt;
        if (m_WingTimer > 0.3f) {
            m_WingTimer = 0;
            // m_WingsOpen holds the pose to send next. Take-off has already opened the wings and
            // leaves it at 1, so the first beat sends open again and the second closes them.
            Wings(m_WingsOpen != 0, 0.1f);
            m_WingsOpen = m_WingsOpen ? 0 : 1;
        }
    }
}

void KryAngelObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 e = EaseInOut2(2.0f * m_Open);
    // An e of 0 gives -128, which becomes 128 as u8, and an e of 1 gives 255, so the ground pass
    // goes from mid grey to white.
    const u8 g = u8(s32(e * 127.0f) - 128);
    const u32 a = u32(m_Alpha * 255.0f);
    m_HierInst->Render(f32(dt), 0, Vek::Color((a << 24) | (u32(g) << 16) | (u32(g) << 8) | g), false, 1, m_X,
                       m_Y / VerticalScale(dungeon));
}

void KryAngelObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || !dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    const u32 a = u32(m_Alpha * 255.0f);
    // Height and bob lift this pass alone; the idle effect and the ground pass stay at floor
    // level.
    m_HierInst->Render(f32(dt), 1, Vek::Color((a << 24) | 0xFFFFFFu), false, 1, m_X, y - m_Height - m_Bob);
    if (m_IdleEffect) m_IdleEffect->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
}

/*
 * Flies one arrow down to a floor point and settles what it does there. Launch picks a slanted
 * path and starts the arrow so far back along it that the path ends on the point. Update moves it
 * until the flight time is used up and then calls Land, which either strikes a monster and removes
 * the arrow or leaves it stuck. m_Fade links these steps with the drawing: -1 means in flight, 0
 * to 1 means stuck and fading out.
 */
#include "game/spells/kry_rain_arrow.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryRainArrowObj, "KryRainArrowObj", Vek::ClassSpec<KryRainArrowObj>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpells;

namespace {

Vek::Allocator<KryRainArrowObj, KryRainArrowObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryRainArrowObj, KryRainArrowObj::kPoolChunk> pool;
    return pool;
}

// m_Shaft and m_Head are the sprites in flight. A stuck arrow adds kStuckOffset to both, so the
// plain 241 and 242 become 532 and 533. m_Tint holds red, green and blue in its low 24 bits.
struct TypeLook {
    u32 m_Light;
    const char* m_Trail;
    const char* m_FloorHit;
    u32 m_Tint;
    u32 m_Shaft, m_Head;
};
// By type: plain, fire, ice, poison, epic.
constexpr TypeLook kLooks[5] = {
    {0, nullptr, "effects\\spear_floor_hit.vek", 0x808080, 241, 242},
    {0xffff8020u, "effects\\arrow_fire.vek", "effects\\spear_fire_floor_hit.vek", 0xff8020, 241, 247},
    {0xff2080ffu, "effects\\arrow_ice.vek", "effects\\spear_ice_floor_hit.vek", 0x2080ff, 241, 246},
    {0xff20ff40u, "effects\\arrow_poison.vek", "effects\\spear_poison_floor_hit.vek", 0x20ff40, 241, 245},
    {0xffffc880u, "effects\\arrow_epic.vek", "effects\\spear_floor_hit.vek", 0xffc880, 243, 244},
};
// The stuck arrows' sprites lie this far on.
constexpr u32 kStuckOffset = 291;

void FinishTrail(KryDungObj* trail) {
    if (auto* fx = Vek::VekCast<KryPartFXObj>(trail); fx && fx->m_Instance)
        fx->m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

}  // namespace

void* KryRainArrowObj::operator new(size_t) { return Pool().Allocate(); }
void KryRainArrowObj::operator delete(void* p) { Pool().Free(p); }

KryRainArrowObj::KryRainArrowObj() {
    m_Radius = 20.0f;
    m_Flags = 0x1c110;
}

KryRainArrowObj::~KryRainArrowObj() = default;

// Straight down, atan2 gives 0 and the angle is pi. The angle is not saved, so Serialize works it
// out again from the loaded velocity.
void KryRainArrowObj::ComputeAngle() {
    m_Angle = std::atan2(-m_Velocity.m_X, m_Velocity.m_Y) + KrySpellKit::kPi;
    if (m_Angle > 5.0f && m_Angle < 5.6f) m_Angle = 5.0f;
    if (m_Angle > 0.5f && m_Angle < 1.1f) m_Angle = 0.5f;
}

// The random offset r slants the path without moving its end. With r = 200 the path is about
// 1019.8 long and takes about 0.255 seconds; the velocity of about (784, 3922) over that time
// covers (200, 1000), just what the start was set back by.
void KryRainArrowObj::Launch(u8 type, f32 x, f32 y) {
    m_LandedHit = m_HeavyHit = false;
    const f32 r = Vek::RandFloat(-200.0f, 200.0f);
    m_Type = type;
    const f32 len = std::sqrt(r * r + kHeight * kHeight);
    m_FallDistance = len;
    m_Duration = len / kSpeed;
    m_FlightTime = 0;
    m_Fade = -1.0f;
    SetPos(x - r, y - kHeight);
    m_Velocity = {r / len * kSpeed, kHeight / len * kSpeed};
    ComputeAngle();
    m_HitDamage = 1;
    m_Radius = 1.0f;
    m_OutlineColor = 2;
    // Plain arrows end here, without light or trail, and a type past the table does not reach the
    // lookup.
    if (type < 1 || type > 4) return;
    const TypeLook& look = kLooks[type];
    SetLightParams(2.5f, Vek::Color(look.m_Light), 6, false, true);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    if (KryDungObj* fx = dungeon->AddFxToObj(look.m_Trail, this, true, false, 0, false)) {
        if (auto* part = Vek::VekCast<KryPartFXObj>(fx)) {
            part->m_OffsetX = part->m_OffsetY = 0;
            part->m_SplitRange = 200.0f;
        }
        // Serialize writes a reference to the trail, so the effect is marked to be saved as well.
        fx->m_Flags |= kDungObjSerializable;
        m_Trail.Reset(fx);
    }
}

void KryRainArrowObj::Land(KryDungeonBase* dungeon) {
    m_Fade = 0;
    m_Flags = (m_Flags & ~u32(kDungObjRenderFront)) | kDungObjRenderMain;
    if (!dungeon) return;
    const Vek::Point2D_f32 at = GetPos();
    const f32 reach = DungeonValue("spear_rng") + 20.0f;
    std::vector<KryDungObj*> containers = IntactContainersWithin(dungeon, at, reach);
    if (Values().m_RainShockwaveChance > Rand(0, 1))
        Shockwave(dungeon, u8(RandBelow(4)), 3, 0, 1, 2, 0.15f, 0, 0, at);
    KryDungObj* monster = NearestMonster(dungeon, at, 50.0f, true);
    FinishTrail(m_Trail.Get());
    // A monster takes the whole hit: the floor effect, the container knock and the wall sound
    // below are skipped. The fade of 1 marks the arrow as spent, so Update would only remove it
    // again if it were still in the grid.
    if (monster) {
        KryMissileObj::IntuitionHit(dungeon, monster);
        SwingOver(dungeon, monster, 5, m_HeavyHit ? 0x400u : 0u, m_HitDamage, 0, f32(m_Type));
        m_LandedHit = true;
        m_Fade = 1.0f;
        dungeon->RemoveObject(this, 0);
        return;
    }
    FxAt(dungeon, kLooks[m_Type <= 4 ? m_Type : 0].m_FloorHit, at);
    if (!containers.empty()) {
        KryDungObj* nearest = *std::min_element(containers.begin(), containers.end(), [&](KryDungObj* a, KryDungObj* b) {
            return DistSq(a->GetPos(), at) < DistSq(b->GetPos(), at);
        });
        KryDamageRecord knock{1, 0};
        nearest->Damage(nullptr, knock, dungeon, 0, 0);
    } else {
        PlayAt(dungeon, "sound_kry\\missile_arrow_wall.ogg", at);
    }
}

void KryRainArrowObj::Update(VekTime dtIn, KryDungeonBase* dungeon) {
    const f32 dt = f32(dtIn);
    if (!dungeon) return;
    // The last step is cut to the time left, so the arrow lands on its point.
    const f32 step = std::min(m_FlightTime + dt, m_Duration) - m_FlightTime;
    // With a duration of 0.25, a flight time of 0.24 and a frame of 0.016, the step is 0.01. Once
    // landed, the step is 0 and the arrow stays put.
    m_FlightTime += step;
    if (step > 0) dungeon->MoveObject(this, m_Velocity.m_X * step, m_Velocity.m_Y * step);
    // Land sets m_Fade to 0 or more, so this test lets it run once per launch.
    if (m_FlightTime >= m_Duration && m_Fade < 0) {
        Land(dungeon);
        if (!IsInGrid()) return;
    }
    if (m_Fade > -1.0f) m_Fade += 0.5f * dt;
    if (m_Fade >= 1.0f) {
        dungeon->RemoveObject(this, 0.5f);
        return;
    }
    if (m_Fade > 0) FinishTrail(m_Trail.Get());
}

void KryRainArrowObj::DrawArrow(KryDungeonBase* dungeon, bool glowOnly) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex || m_Type > 4) return;
    const TypeLook& look = kLooks[glowOnly ? 0 : m_Type];
    const f32 vs = VerticalScale(dungeon);
    // The stuck arrow shrinks to nothing in its last half second.
    f32 s = 1.0f;
    if (m_Fade > 0.75f) {
        const f32 t = (m_Fade - 0.75f) * 4.0f;
        // t = 0.5 gives about 1.09 and t = 1 gives 0, so the arrow swells a little before it
        // vanishes. The max keeps rounding from making the size negative.
        s = std::max(0.0f, 1.0f + t * t * (1.70158f - 2.70158f * t));
    }
    const bool stuck = m_Fade >= 0;
    const u32 shaft = look.m_Shaft + (stuck ? kStuckOffset : 0), head = look.m_Head + (stuck ? kStuckOffset : 0);
    const f32 x = m_X, y = m_Y / vs;
    // The arrow leans back by the tilt: its shaft looks shorter seen from above.
    const f32 lean = std::cos(-m_Tilt);
    const f32 extent = 72.0f * lean * std::fabs(std::cos(m_Angle));
    // The longer the arrow looks on screen, the darker it is drawn. Pointing straight down with
    // the tilt of -1, the extent is about 38.9 and the grey 205. The clamp holds the result
    // between 128 and 255.
    const u8 grey = u8(255 - 127 * std::clamp(extent / 100.0f, 0.0f, 1.0f));
    if (glowOnly) Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(x, y, shaft, m_Angle, s, s * lean, 0, Vek::Color(grey, grey, grey, 255));
    // This runs from 1 at launch to 0 on landing, so the head's tint dies out over the flight:
    // halfway its alpha is 97.
    const f32 left = m_Duration > 0 ? std::min(1.0f, (m_Duration - m_FlightTime) / m_Duration) : 0.0f;
    const u32 tint = look.m_Tint;
    tex->DrawSprite(x, y - 1.5f, head, m_Angle, s, s * lean, 0,
                    Vek::Color(u8(tint >> 16), u8(tint >> 8), u8(tint), u8(std::max(0.0f, left) * 195.0f)));
    if (!glowOnly && m_Type >= 1) {
        Vek::Graphics::SetBlendMode(2);
        tex->DrawSprite(x, y, 249, Vek::RandFloat(-3.0f, 3.0f), 2.5f, 2.5f, 0,
                        Vek::Color(0xff, 0x80, 0x20, u8(s * 128.0f)));
    }
    Vek::Graphics::SetBlendMode(1);
}

void KryRainArrowObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    if (m_Fade <= 0) DrawArrow(dungeon, true);
}

bool KryRainArrowObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.Point(m_Velocity).F32(m_FlightTime).F32(m_FallDistance).F32(m_Duration).F32(m_Fade).U8(m_Type).U8(m_HitDamage);
    io.Bool(m_LandedHit).Bool(m_HeavyHit);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // A NaN would pass the size test, since comparing it gives false, so isfinite has to catch
        // it.
        for (f32 v : {m_Velocity.m_X, m_Velocity.m_Y, m_FlightTime, m_FallDistance, m_Duration, m_Fade})
            if (!std::isfinite(v) || std::fabs(v) > 1e6f) return false;
        if (m_Type > 4) return false;
        ComputeAngle();
    }
    return KrySpellKit::SerializeRef(dungeon, ser, m_Trail);
}

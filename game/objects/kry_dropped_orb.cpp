/*
 * Carries a small orb from launch to collection: Launch throws it, Update moves it while it
 * bounces and afterwards lets it rest, be pulled by a monster, expire or be collected. HitTest
 * leaves its answer in m_Hovered, which the next Update reads and clears, so the mouse collects an
 * orb only if a hit test ran in between. m_Time stops growing once the fall is over, while a
 * positive m_Lifetime counts down from the launch on; Render derives lift, shadow and fading from
 * these two. Collect gives the point, bumps a static counter shared by all orbs and removes the
 * orb.
 */
#include "game/objects/kry_dropped_orb.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_swist_obj.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryDroppedOrbObj, "KryDroppedOrbObj",
                    Vek::ClassSpec<KryDroppedOrbObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr u32 kOrbCollectorCard = 24;
constexpr u32 kOrbCollectorParam = 94;
constexpr u32 kHealthAchievement = 24, kManaAchievement = 25;

// The monster states in which a monster keeps pulling an orb.
bool PullsInState(KryMonsterState s) { return s == DMS_IDLE || s == DMS_MOVE_TO_DEST || s == DMS_ATTACK || s == DMS_CASTING; }

}  // namespace

KryDroppedOrbObj::KryDroppedOrbObj() {
    m_BounceVolume = 0;
    m_Flags = 0x89;
    m_Radius = 10.0f;
}

void KryDroppedOrbObj::Launch(bool health, f32 extraSpeed, f32 x, f32 y, f32 lifetime, f32 bounceHeight) {
    m_Radius = 10.0f;
    m_Flags = 0x89;
    SetPos(x, y);
    m_Lifetime = lifetime;
    m_BounceHeight = bounceHeight;
    m_Time = 0;
    m_BounceVolume = 1.0f;
    m_Health = health;
    m_Hovered = false;
    const f32 v = extraSpeed + Vek::RandFloat(50.0f, 100.0f);
    const f32 a = Vek::RandFloat(-2.0f, 2.0f);
    // The angle is measured from straight down, with y growing downwards: 0 gives (0, v), while 2
    // gives about (-0.91v, -0.42v), sideways and a little up.
    m_Velocity = {-v * std::sin(a), v * std::cos(a)};
}

// Share of the bounce height left at time t, from 1 at launch to 0 when landed. The clamp keeps
// the curve flat outside 0..1, so Update may probe one step before and after the current time.
f32 KryDroppedOrbObj::Height(f32 t) const { return 1.0f - Vek::EaseOutBounce(std::clamp(t, 0.0f, 1.0f)); }

bool KryDroppedOrbObj::AttractTo(KryDungObj* monster) { return Attract(KryDungeonBase::GetCurrent(), monster); }

bool KryDroppedOrbObj::Attract(KryDungeonBase* dungeon, KryDungObj* monster) {
    if (!monster || m_Attractor.Get() || m_Time < kFallTime) return false;
    m_Attractor.Reset(monster);
    // A lifetime of 12 becomes 1, 0.4 stays 0.4, and an orb without expiry (0 or below) gets 1 as
    // well, so a pulled orb does run out.
    m_Lifetime = m_Lifetime > 0 ? std::min(m_Lifetime, 1.0f) : 1.0f;
    if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\orb_attract.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    return true;
}

bool KryDroppedOrbObj::IsAutoCollected(KryDungeonBase* dungeon) const {
    if (m_Time < kFallTime) return false;
    IKryCard* card = KryObj::Card(kOrbCollectorCard);
    // The readiness test comes first because it guards the call on the card behind it.
    if (!KryObj::IsCardReady(card) || card->FindVariantParam(kOrbCollectorParam) < 0) return false;
    return KryObj::HeroWithin(dungeon, m_X, m_Y, 40000.0f);
}

void KryDroppedOrbObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    if (!dungeon) return;
    if (m_Time < kFallTime) {
        // The launch speed eases off during the fall, from the full value at time 0 to half of it
        // at 1 second.
        const f32 k = 0.5f + 0.5f * (1.0f - m_Time);
        if (IsInGrid())
            dungeon->MoveObject(this, m_Velocity.m_X * dt * k, m_Velocity.m_Y * dt * k);
        else
            SetPos(m_X + m_Velocity.m_X * dt * k, m_Y + m_Velocity.m_Y * dt * k);
        m_Time += dt;
        // A touch of the floor: the height curve has a local minimum here.
        if (Height(m_Time - dt) > Height(m_Time) && Height(m_Time + dt) > Height(m_Time)) {
            dungeon->PlayDungSoundByName(m_Health ? "sound_kry\\orb_hp_bounce.ogg" : "sound_kry\\orb_mana_bounce.ogg", 0,
                                         m_X, m_Y, m_BounceVolume, 1.0f);
            // Each touch sounds at two thirds of the one before: 1, 0.67, 0.45. The final landing
            // is silent, since from time 1 on the clamped heights are equal and the strict
            // comparison above fails.
            m_BounceVolume *= 0.67f;
        }
    }
    bool near = false;
    if (KryDungObj* puller = m_Attractor.Get()) {
        const KryIMonster* monster = KryAs<KryIMonster>(puller);
        if (monster && PullsInState(monster->GetState())) {
            const f32 dx = puller->m_X - m_X, dy = puller->m_Y - m_Y, d2 = dx * dx + dy * dy;
            // Compares squared distances, so near means within about 4.5 units. The pull below
            // therefore runs only at a larger distance and its division by d cannot hit zero.
            near = d2 < 20.0f;
            if (!near) {
                const f32 d = std::sqrt(d2);
                dungeon->MoveObject(this, dx / d * 300.0f * dt, dy / d * 300.0f * dt);
            }
        } else {
            // The monster is gone from a pulling state, so the orb lies free and another may
            // attract it. Its shortened lifetime is not given back.
            m_Attractor.Reset();
        }
    }
    // Tested before expiry and without regard to m_Time, so an orb can be collected by hovering
    // while it still bounces.
    const bool hovered = m_Hovered && dungeon->GetHoveredObject();
    if (hovered || KryObj::IsPadSelected(dungeon, this) || IsAutoCollected(dungeon)) {
        Collect(dungeon);
        return;
    }
    m_Hovered = false;
    if (m_Lifetime > 0) {
        // An orb that has reached its puller ages four times as fast: with a full second left it
        // is swallowed after a quarter of a second.
        m_Lifetime -= near ? 4.0f * dt : dt;
        if (m_Lifetime <= 0) {
            if (m_Attractor.Get()) dungeon->PlayDungSoundByName("sound_kry\\orb_swallow.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            dungeon->RemoveObject(this, 0);
        }
    }
}

void KryDroppedOrbObj::Collect(KryDungeonBase* dungeon) {
    // Keeps the orb alive until the function returns, whatever references RemoveObject drops.
    Vek::RefPtr<KryDroppedOrbObj> hold(this);
    KryCharacter* c = KryObj::Character();
    KryvaneGame* game = KryObj::Game();
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (m_Health) {
        if (c && c->m_HitPoints < c->GetEffectiveMaxHitPoints()) {
            ++c->m_HitPoints;
            // Noted for the running game only when a point was really restored; an orb taken at
            // full health leaves the mark alone.
            if (KryFlexiGame* open = c->GetOpenGame(); open && open->IsInProgress()) open->m_OrbHealed = true;
            if (hero) dungeon->AddFxToObj("effects\\dung_char_heal_small_fx.vek", hero, true, true, 0.2f);
        }
        // The achievement counts the orb even if the hero had no room for the point.
        KryGameData::AddAchievementProgress(kHealthAchievement, 1);
    } else {
        if (c && c->m_Mana < c->GetEffectiveMaxMana()) {
            ++c->m_Mana;
            if (hero) dungeon->AddFxToObj("effects\\dung_char_mana_small_fx.vek", hero, true, true, 0.2f);
        }
        KryGameData::AddAchievementProgress(kManaAchievement, 1);
    }
    if (KryDungObj* fx = dungeon->AddFxOnPos(m_Health ? "effects\\dung_orb_hp.vek" : "effects\\dung_orb_mana.vek",
                                             {m_X, m_Y + 1.0f}))
        fx->m_Flags |= m_Flags & kDungObjPlayerStep;
    u32& counter = m_Health ? s_HealthCollected : s_ManaCollected;
    // The counter is read before it is raised, so the first orb plays at pitch 1, the second at
    // 1.06, the fifth at 1.26, and the sixth starts over at 1. Health and mana climb separately.
    const f32 pitch = std::pow(2.0f, f32(counter % 5) / 12.0f);
    ++counter;
    dungeon->PlayDungSoundByName(m_Health ? "sound_kry\\orb_hp_pickup.ogg" : "sound_kry\\orb_mana_pickup.ogg", 0, m_X,
                                 m_Y, 1.0f, pitch);
    (void)game;
    dungeon->RemoveObject(this, 0);
}

bool KryDroppedOrbObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool, bool) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    const Vek::SpriteEntry* e = tex ? tex->GetSprite(m_Health ? 188 : 190) : nullptr;
    // Sprite heights are in drawing units, while y is in dungeon units; Render divides by this
    // scale, so the box here multiplies by it. Without the sprite a box 20 wide stands in.
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    f32 left = m_X - 10.0f, right = m_X + 10.0f, top = m_Y - 20.0f * vs, bottom = m_Y;
    if (e) {
        left = m_X - f32(e->m_HotX);
        right = left + f32(e->Width());
        top = m_Y - f32(e->m_HotY) * vs;
        bottom = top + f32(e->Height()) * vs;
    }
    // The margin makes the orb easy to catch: 15 units at the sides and below, 30 above. The box
    // stays at the floor point and does not follow the bounce.
    m_Hovered = x >= left - 15.0f && x <= right + 15.0f && y >= top - 30.0f && y <= bottom + 15.0f;
    return m_Hovered;
}

void KryDroppedOrbObj::Render(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    const f32 y = m_Y / vs;
    const f32 b = Vek::EaseOutBounce(std::clamp(m_Time, 0.0f, 1.0f));
    // Fades in over the first quarter second. In the last second of life the remaining time itself
    // is the opacity, and it replaces the fade-in.
    f32 c = m_Time < 0.25f ? 4.0f * m_Time : 1.0f;
    if (m_Lifetime > 0 && m_Lifetime < 1.0f) c = m_Lifetime;
    c = std::clamp(c, 0.0f, 1.0f);
    // The shadow stays at the floor point and darkens as the orb comes down, up to half opacity.
    tex->DrawSprite(m_X - 1.0f, y + 1.0f, 192, 0, 2.0f, 2.0f, 0, Vek::Color(0, 0, 0, u8(128.0f * b * c)));
    const f32 lift = (1.0f - b) * m_BounceHeight;
    tex->DrawSprite(m_X, y - lift, m_Health ? 188 : 190, 0, 1.0f, 1.0f, 0, Vek::Color(255, 255, 255, u8(255.0f * c)));
    Vek::Graphics::SetBlendMode(2);
    // The noise is sampled along the lifetime, so the glow wavers between about half and full
    // strength as the lifetime runs down.
    const f32 glow = 0.75f + 0.25f * Vek::PerlinNoise3D(m_X, m_Y, 10.0f * m_Lifetime);
    tex->DrawSprite(m_X, y - lift, m_Health ? 189 : 191, 0, 2.0f, 2.0f, 0,
                    Vek::Color(255, 255, 255, u8(std::clamp(255.0f * c * glow, 0.0f, 255.0f))));
    Vek::Graphics::SetBlendMode(1);
}

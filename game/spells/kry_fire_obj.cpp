/*
 * A fire is made by Init or loaded by Serialize, and from then on Update drives it: it counts down
 * the ticks, fades the disc, places flames and calls Tick for the damage. VisibleRadius ties the
 * parts together, since flames, damage reach and the drawn disc are all measured from it. The
 * fires share a live count and a flame rate, so a level with many fires at a low frame rate places
 * fewer flames. KryInstallFire gives the player's hooks the test for standing in fire.
 */
#include "game/spells/kry_fire_obj.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryFireObj, "KryFireObj", Vek::ClassSpec<KryFireObj>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpells;

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
constexpr s32 kBurnSound = 7;
// A saved fire's flame interval and its timers.
constexpr f32 kLongestInterval = 1000.0f, kLongestTick = 60.0f, kLongestFlameDelay = 5.0f;

Vek::Allocator<KryFireObj, 32>& FirePool() {
    static Vek::Allocator<KryFireObj, 32> pool;
    return pool;
}

// m_PlayerHpPercent is in percent, so the fallback 0.1 means a thousandth of the hero's hit points
// per tick.
struct FireValues {
    f32 m_Radius, m_TickTime, m_PlayerHpPercent;
};

FireValues Globals() {
    return {CachedDungeonValue("fire_radius", 60.0f), CachedDungeonValue("fire_tick_time", 0.5f),
            CachedDungeonValue("fire_player_hp_perc", 0.1f)};
}

// The ticks list of the damage tick, reused.
std::vector<KryDungObj*>& TickList() {
    // One list serves every fire's Tick, so its contents hold only until the next Tick clears it.
    static std::vector<KryDungObj*> list;
    return list;
}

// The hero's Boots card (2) with its effect running keeps fire off her.
bool BootsProtect() { return KryHero::IsCardActive(2); }

// The level's frame rate from its last frame step.
f32 FrameRate(KryDungeonBase* dungeon) {
    // Without a measured step the rate reads as 60, which is above the limit of 33 in Update and
    // so never slows the flames. A step of 0.04 s gives 25.
    const f32 step = dungeon ? dungeon->m_LastScaledDt : 0.0f;
    return step > 0 ? 1.0f / step : 60.0f;
}

}  // namespace

KryFireObj::KryFireObj() {
    m_Radius = 20.0f;
    m_Flags = 0x920;
}

KryFireObj::~KryFireObj() {
    // The same test as in Init and Serialize decides whether this fire was counted. A burnt-out
    // fire has no ticks left but keeps its interval above 0, so it is counted until it is
    // destroyed.
    if (m_TicksLeft > 0 || m_SpawnInterval > 0) --s_LiveCount;
}

// The size can be ignored because the class is final: each request is for exactly one KryFireObj.
void* KryFireObj::operator new(size_t) { return FirePool().Allocate(); }

void KryFireObj::operator delete(void* p) { FirePool().Free(p); }

void KryFireObj::Init(s32 ticks, f32 size, f32 x, f32 y) {
    // Taken before the fields below change, so a second Init on the same fire does not count it
    // twice.
    const bool counted = m_TicksLeft > 0 || m_SpawnInterval > 0;
    SetPos(x, y);
    m_Flags = 0x920;
    // The first damage tick comes after 0.6 s, whatever the tick time of the later ones.
    m_TickTimer = 0.6f;
    m_Radius = std::max(1.0f, std::min(size, 2.0f) * Globals().m_Radius);
    m_TicksLeft = u16(std::clamp(ticks + 1, 1, 65535));
    m_SpawnCountdown = 0;
    m_Fade = 0;
    // The flame rate grows with the area, which keeps the density even. Radius 60 gives 300 / 3600
    // = 0.083 s between flames, radius 120 gives 0.021 s.
    m_SpawnInterval = 300.0f / (m_Radius * m_Radius);
    SetLightParams(m_Radius / 25.0f, Vek::Color(0xFFFFA540u), 6, false, true);
    std::fill(std::begin(m_FloorFactors), std::end(m_FloorFactors), 1.0f);
    m_FlameCycle = 3;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        dungeon->PlayDungSoundByName("sound_kry\\fire.ogg", 0, x, y, 1.0f, 1.0f);
    if (!counted) ++s_LiveCount;
    m_FeedClock = 0;
    m_Growth = 0;
}

bool KryFireObj::Grow(f32 radiusIncrease, s32 ticksIncrease) {
    if (m_FeedClock < 0.5f) return false;
    // A growth runs for about 0.67 s but another is accepted after 0.5 s. The starting radius is
    // kept only when no growth is running, so an overlapping one goes on from the first start
    // instead of restarting the swell.
    if (m_Growth <= 0) {
        m_Growth = 1.0f;
        m_RadiusBeforeGrowth = m_Radius;
    }
    m_Radius += radiusIncrease;
    m_TicksLeft = u16(std::clamp(s32(m_TicksLeft) + ticksIncrease, 0, 65535));
    m_FeedClock = 0;
    return true;
}

f32 KryFireObj::DrawnRadius() const {
    if (m_Growth <= 0) return m_Radius;
    // The swell is 0 at both ends of a growth and 15 in its middle. Growing from 60 to 70, at
    // m_Growth 0.5 the eased part gives 65 and the swell makes it 80.
    const f32 swell = 15.0f * (1.0f + std::cos(2.0f * kPi * m_Growth - kPi)) / 2.0f;
    return m_RadiusBeforeGrowth + (m_Radius - m_RadiusBeforeGrowth) * EaseInOutQuad(1.0f - m_Growth) + swell;
}

f32 KryFireObj::VisibleRadius() const { return EaseInOutQuad(std::clamp(m_Fade, 0.0f, 1.0f)) * DrawnRadius(); }

bool KryFireObj::TouchesAnyFire(KryDungObj* obj) {
    if (!obj) return false;
    for (auto* entry : Vek::AutoInstanceList<KryFireObj>::Instances()) {
        const KryFireObj* fire = Vek::AutoInstanceList<KryFireObj>::Of(entry);
        if (fire == obj || !fire->IsInGrid()) continue;
        const f32 dx = fire->m_X - obj->m_X, dy = fire->m_Y - obj->m_Y;
        // Squared radii are added, so the reach is shorter than the sum of the radii: 60 and 10
        // touch up to about 60.8 apart, not 70.
        if (fire->m_Radius * fire->m_Radius + obj->m_Radius * obj->m_Radius >= dx * dx + dy * dy) return true;
    }
    return false;
}

void KryFireObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_FeedClock += dt;
    // The last tick leaves the count at 0 and the fire goes on the following Update, so Tick never
    // removes its own fire.
    if (m_TicksLeft == 0) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    const f32 tickTime = std::max(0.01f, Globals().m_TickTime);
    // The fire fades in over one second and fades out during its last tick interval, reaching 0
    // about when the last tick falls.
    if (m_TicksLeft >= 2)
        m_Fade = std::min(1.0f, m_Fade + dt);
    else
        m_Fade = std::max(0.0f, m_Fade - dt / tickTime);
    if (m_Growth > 0) m_Growth = std::max(0.0f, m_Growth - 1.5f * dt);
    const f32 u = VisibleRadius();
    if (m_Light) m_Light->m_Color = Vek::Color(0xFF000000u).Lerp(Vek::Color(0xFFFFA540u), m_Fade);
    // With one tick left the gate stays 0, so no new flame appears while the disc fades out.
    f32 gate = 0;
    if (m_TicksLeft >= 3)
        gate = u;
    else if (m_TicksLeft == 2)
        gate = m_Radius * EaseInOutQuad(std::clamp(m_SpawnCountdown / tickTime, 0.0f, 1.0f));
    // The shared flame rate drops while the frame rate is low with many fires.
    s_SpawnRate = std::min(1.0f, s_SpawnRate + 0.5f * dt);
    // Every fire's Update adds to the shared rate, so it recovers faster the more fires burn: 12
    // fires bring it from 0.4 back to 1 in about 0.1 s once the frame rate is good again.
    if (FrameRate(dungeon) < 33.0f) {
        if (s_LiveCount > 15)
            s_SpawnRate = 0.4f;
        else if (s_LiveCount > 10)
            s_SpawnRate = 0.6f;
        else if (s_LiveCount > 6)
            s_SpawnRate = 0.8f;
    }
    m_SpawnCountdown -= s_SpawnRate * dt;
    // Several flames can fall due in one frame, so the loop needs an interval above 0 to end. A
    // point outside the circle or off the floor places nothing but still uses up its interval.
    while (m_SpawnCountdown <= 0 && gate > 0) {
        const f32 oy = Rand(-u, u), ox = Rand(-u, u);
        const Vek::Point2D_f32 p{m_X + ox, m_Y + oy};
        if (ox * ox + oy * oy < u * u && dungeon->IsPointOnFloor(p.m_X, p.m_Y)) {
            const char* name = "effects\\fire.vek";
            // A new fire starts at 3 and plays the burst once, then two simple flames, one full
            // flame, two simple ones and so on. A loaded fire starts at 0, with a full flame and
            // no burst.
            if (m_FlameCycle == 3) {
                name = "effects\\fire_exp_fx.vek";
                m_FlameCycle = 2;
            } else if (m_FlameCycle > 0) {
                name = "effects\\fire_simple.vek";
                --m_FlameCycle;
            } else {
                m_FlameCycle = 2;
            }
            dungeon->AddFxOnPos(name, p, 0.0f, false);
        }
        m_SpawnCountdown += m_SpawnInterval;
    }
    m_TickTimer -= dt;
    if (m_TickTimer <= 0) {
        --m_TicksLeft;
        // The timer is set anew rather than added to, so a long frame burns one tick at most.
        m_TickTimer = tickTime;
        Tick(dungeon);
    }
}

void KryFireObj::Tick(KryDungeonBase* dungeon) {
    KryDungeon* level = Level(dungeon);
    if (!level) return;
    // Damage dealt below may lead to this fire's removal, so it is held until the loop ends.
    Vek::RefPtr<KryDungObj> hold(this);
    const u16 monsterDamage = KryHero::IsCardReady(13) && KryHero::CardState(13) >= 3 ? 2 : 1;
    std::vector<KryDungObj*>& list = TickList();
    list.clear();
    // The reach follows the fade. A radius of 60 at fade 0.6 shows 40.8 and so reaches 55.8, while
    // the last tick reaches little more than the 15 of margin.
    level->CollectObjectsInRadius(VisibleRadius() + 15.0f, list, kDungObjNeverTarget, m_X, m_Y);
    // The list holds bare pointers, and hurting one object may remove another that comes later in
    // it. These references keep them all alive through the loop.
    std::vector<Vek::RefPtr<KryDungObj>> held(list.begin(), list.end());
    auto burn = [&](KryDungObj* o) { PlayCategory(dungeon, kBurnSound, o->GetPos()); };
    for (KryDungObj* o : list) {
        if (auto* player = Vek::VekCast<KryPlayerObj>(o)) {
            if (BootsProtect()) {
                KryHero::FlashCard(2);
            } else {
                KryCharacter* ch = KryHero::Character();
                const f32 hp = ch ? f32(ch->m_HitPoints) : 0.0f;
                // At least 1 point is dealt. With the fallback of 0.1 percent, 2500 hit points
                // give 2.5, cut to 2.
                KryDamageRecord hit{u16(std::max(1, s32(hp * Globals().m_PlayerHpPercent / 100.0f))), 1};
                player->Damage(this, hit, dungeon, 0, 0);
            }
            burn(o);
        } else if (KryIsKindOf(o, "KryGolemObj") || KryIsKindOf(o, "KryAvalangeObj")) {
            continue;
        } else if (auto* monster = Vek::VekCast<KryMonsterObj>(o)) {
            const bool ring = KryHero::IsCardReady(13);
            // With card 13 ready, an active shield that is not magic takes the hit in place of the
            // monster.
            if (ring && monster->HasActiveShield() && monster->m_Shield && !monster->m_Shield->IsMagic()) {
                monster->HitActiveShield(false, -1);
            } else if (!monster->IsFireMonster() && !(monster->m_TypeData && monster->m_TypeData->m_Family == 7)) {
                KryDamageRecord hit{monsterDamage, 1};
                const s32 r = monster->Damage(this, hit, dungeon, 0, 0);
                // The second test keeps a chance of 0 from passing when the roll is itself 0.
                if ((r == 1 || r == 2) && Rand(0, 1) <= Values().m_FireKillOrbChance && Values().m_FireKillOrbChance > 0)
                    level->DropOrbs(1, 1, 10.0f, monster->GetPos(), 40.0f, 100.0f);
            }
            burn(o);
        } else if (o != this && o->IsDamageable()) {
            KryDamageRecord hit{1, 1};
            o->Damage(this, hit, dungeon, 0, 0);
            if (KryAs<KryIIcicle>(o)) burn(o);
        }
    }
}

void KryFireObj::RenderGround(VekTime dt, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    const Vek::SpriteEntry* e = tex ? tex->GetSprite(238) : nullptr;
    if (!e) return;
    const f32 vs = VerticalScale(dungeon);
    const f32 u = VisibleRadius();
    Vek::Color glow = BootsProtect() ? Vek::Color(0xFF40FF80u) : Vek::Color(0xFFFF8040u);
    glow = glow.ScaleAlpha(m_Fade * 205.0f / 255.0f);
    if (m_Growth > 0) {
        const f32 t = (1.0f + std::cos(2.0f * kPi * m_Growth - kPi)) / 2.0f;
        glow = glow.Lerp(Vek::Color(0xFFFFFF80u).ScaleAlpha(m_Fade), t);
    }
    // The texture's middle lies at the disc's centre and one sprite corner at every rim point, so
    // the sprite is spread as a gradient from the centre outwards.
    const f32 cu = (e->m_LeftU + e->m_RightU) * 0.5f, cv = (e->m_TopV + e->m_BottomV) * 0.5f;
    Vek::Point2D_f32 rim[kRimPoints];
    u32 colors[kRimPoints];
    for (u32 i = 0; i < kRimPoints; ++i) {
        // Twelve points at 30 degrees close the circle; this step must change together with
        // kRimPoints.
        const f32 a = f32(i) * kPi / 6.0f;
        const f32 sx = -std::sin(a), sy = -std::cos(a);
        const bool floor = dungeon->IsPointOnFloor(m_X + sx * u, m_Y + sy * u);
        f32& f = m_FloorFactors[i];
        // A rim point off the floor fades out in 0.1 s and returns in 0.2 s, so the glow does not
        // spread over walls and does not flicker at their edges.
        f = floor ? std::min(1.0f, f + 5.0f * dt) : std::max(0.0f, f - 10.0f * dt);
        rim[i] = {m_X + sx * 0.9f * u, (m_Y + sy * 0.9f * u) / vs};
        colors[i] = glow.ScaleAlpha(f).m_Value;
    }
    Vek::Graphics::SetTexture(tex->GetDeviceTexture());
    Vek::Graphics::SetBlendMode(2);
    for (u32 i = 0; i < kRimPoints; ++i) {
        const u32 j = (i + 1) % kRimPoints;
        Vek::BasicVertex tri[3] = {{m_X, m_Y / vs, 0, glow.m_Value, cu, cv},
                                   {rim[i].m_X, rim[i].m_Y, 0, colors[i], e->m_LeftU, e->m_TopV},
                                   {rim[j].m_X, rim[j].m_Y, 0, colors[j], e->m_LeftU, e->m_TopV}};
        Vek::Graphics::AddTriangle(tri);
    }
    Vek::Graphics::SetBlendMode(1);
}

bool KryFireObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    // Read before the saved values replace the fields, for the same reason as in Init.
    const bool counted = m_TicksLeft > 0 || m_SpawnInterval > 0;
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_SpawnInterval).F32(m_SpawnCountdown).F32(m_Fade).F32(m_TickTimer).U16(m_TicksLeft);
    // Flames are placed until the countdown passes 0 again, a tick is
    // burned when the tick timer runs out.
    if (io.Ok() && !KrySavedRange(io.Loading(), "KryFireObj::Serialize")
                        .Real("flame countdown", m_SpawnCountdown, -kLongestFlameDelay, kLongestInterval)
                        .Real("tick timer", m_TickTimer, -kLongestTick, kLongestTick)
                        .Ok())
        return false;
    if (io.Loading() && io.Ok()) {
        if (!counted) ++s_LiveCount;
        std::fill(std::begin(m_FloorFactors), std::end(m_FloorFactors), 0.0f);
        m_Growth = 0;
        m_FeedClock = 0;
        m_FlameCycle = 0;
        m_Fade = std::clamp(m_Fade, 0.0f, 1.0f);
        // Written as a negated test so that a NaN is replaced too.
        if (!(m_SpawnInterval > 0) || m_SpawnInterval > 1000.0f) m_SpawnInterval = 300.0f / (m_Radius * m_Radius);
        // No fire of the game is larger than twice the table's radius.
        const f32 largest = std::max(1.0f, 2.0f * Globals().m_Radius);
        // With the radius value at 60 the shortest interval is 300 / 14400 = 0.021 s. Together
        // with the limit of 5 s on the overdue countdown, a loaded fire owes about 240 flames at
        // most in its first frame.
        m_SpawnInterval = std::clamp(m_SpawnInterval, 300.0f / (largest * largest), kLongestInterval);
    }
    return io.Ok();
}

namespace {

bool TouchesAnyFire(KryDungObj* obj) { return KryFireObj::TouchesAnyFire(obj); }

}  // namespace

void KryInstallFire() {
    Vek::SetHookIfEmpty(KryGetPlayerHooks().m_TouchesAnyFire, &TouchesAnyFire);
}

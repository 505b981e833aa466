// The hero's cards that act through the monsters: orbs and rings on hits,
// lightning, icicles and elemental bursts, the ice trap of a boss cast and
// the rogue's swing; with the electric discharge and the walking speed the
// cards change.

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

namespace {

// Each card effect starts from a fresh snapshot that KryMonsterCardOf fetches by number; the
// method then tests its flags and level, usually rolls a chance, and spawns something at the
// monster's position. Hooks and the cards table may be absent, and the null checks then skip the
// call or use 0 as the value. Two things persist on the monster between calls: the kMnstCardMark
// bit and m_CardSwingTimer. KryMonsterObj::Damage calls several of these methods while it works
// through a hit, a boss stage or a death.
constexpr f32 kPi = 3.14159265358979f;

f32 CardTableValue(const char* row, const char* column) {
    Vek::DataMatrix* cards = KryMonsterValues::CardsTable();
    return cards ? cards->GetFloatByLabel(row, column) : 0.0f;
}

void StopEffect(u32 id) {
    if (auto stop = KryGetMonsterHooks().m_StopTriggeredEffect) stop(id);
}

// The value is clamped to 0..255 before the cast because converting an out-of-range float to u8 is
// undefined. The local reference owns the wave until the dungeon has been given it. The monster
// must not be null, unlike the dungeon.
void Shockwave(KryDungeonBase* d, KryMonsterObj* m, u8 element, u8 size, f32 value, u8 ring) {
    if (!d) return;
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    wave->Setup(d, element, size, 0, u8(std::clamp(value, 0.0f, 255.0f)), ring, 0, 0, 0, -1.0f, m->m_X, m->m_Y);
    wave->AddTrackedObj(m);
    d->AddObject(wave.Get(), false);
}

}  // namespace

// Without the hook the caller gets a default-built card, so callers test the card's flags before
// acting on it.
KryMonsterCard KryMonsterCardOf(u32 id) {
    KryMonsterCard card;
    if (auto get = KryGetMonsterHooks().m_GetCard) get(id, card);
    return card;
}

void KryMonsterObj::TryCardOrbDrop(KryDungeonBase* dungeon) {
    const KryMonsterCard card = KryMonsterCardOf(24);
    if (!card.m_Usable || !card.m_Ready) return;
    // Levels up to 2 read var0, level 3 reads var1 and higher levels read var2. A missing table
    // gives a chance of 0, which the strict comparison below never passes.
    const char* column = card.m_Level > 3 ? "var2" : card.m_Level == 3 ? "var1" : "var0";
    const f32 chance = CardTableValue("24", column);
    if (m_MaxHearts == 0 || !(Vek::GetRandomEngine().NextFloat01() < chance)) return;
    DropOrbs(dungeon, 1, m_MaxHearts);
    DropOrbs(dungeon, 0, m_MaxHearts);
    StopEffect(24);
}

// The status bit limits a monster to one ring for as long as it stays set. It is set only after a
// successful roll, so a failed roll leaves the next hit free to try again.
void KryMonsterObj::TryBurningAxeRing(KryDungeonBase* dungeon, KryDungObj* attacker) {
    if (m_Status & kMnstCardMark) return;
    KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
    if (!player) return;
    // A missile counts as the player's hit when the player shot it.
    const bool byPlayer = attacker == player || KryMonsterLevel::MissileShooter(attacker) == player;
    if (!byPlayer) return;
    const KryMonsterCard card = KryMonsterCardOf(54);
    if (!card.m_Usable || !card.m_OfClass || card.m_Level < 3) return;
    auto value = KryGetMonsterHooks().m_GetCardValue;
    const f32 chance = value ? value(54, card.m_Level == 3 ? 2 : 3) : 0.0f;
    if (!(Vek::GetRandomEngine().NextFloat01() < chance)) return;
    Shockwave(dungeon, this, 1, 2, 1.0f, 2);
    m_Status |= kMnstCardMark;
}

void KryMonsterObj::TryLightningBolts(KryDungeonBase* dungeon, KryDungObj* attacker) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    static KryClassRef bolt("KryElectricBoltObj");
    // An electric bolt without a source starts no further bolts, which keeps such bolts from
    // chaining from hit to hit.
    if (KryMonsterLevel::IsOfClass(attacker, bolt) && !KryMonsterLevel::BoltSource(attacker)) return;
    const KryMonsterCard card = KryMonsterCardOf(32);
    if (!card.m_Usable || !card.m_OfClass || !hooks.m_RollBoltCount) return;
    const u32 n = hooks.m_RollBoltCount();
    if (n) KryMonsterLevel::ThrowElectricBolts(dungeon, this, 1, s32(n), m_X, m_Y, attacker);
}

void KryMonsterObj::TryIcicleOnHit(KryDungeonBase* dungeon, KryDungObj* attacker) {
    const KryMonsterCard card = KryMonsterCardOf(12);
    if (!card.m_Usable || card.m_Level < 2) return;
    // The chance per maximum heart is 3% at level 2 and grows by 1% per level: level 3 with 5
    // maximum hearts gives 0.04 * 5 = 0.2. Levels below 2 have already returned.
    const f32 chance = (f32(card.m_Level - 2) * 0.01f + 0.03f) * f32(m_MaxHearts);
    if (!(Vek::GetRandomEngine().NextFloat01() < chance)) return;
    static KryClassRef shockwave("KryShockwave2Obj");
    KryMonsterLevel::SpawnIcicle(dungeon, 10, 10.0f, m_X, m_Y,
                                 KryMonsterLevel::IsOfClass(attacker, shockwave) ? attacker : nullptr);
}

void KryMonsterObj::TryElementalBurst(KryDungeonBase* dungeon) {
    s32 element = -1;
    // The first match wins, so a poison-immune monster that also has the fire tag bursts as
    // element 3, not 1.
    if (HasTag(kTagPoison) || (m_Status & kMnstPoisonImmune))
        element = 3;
    else if (HasTag(kTagFire))
        element = 1;
    else if (HasTag(kTagIce))
        element = 2;
    else if (HasTag(kTagStone))
        element = 0;
    if (element < 0 || !KryMonsterValues::GameSwitches().m_ElementalBurst) return;
    const KryMonsterCard card = KryMonsterCardOf(65);
    if (!card.m_OfClass || card.m_Activity != 1) return;
    // The card's level travels as the shockwave's value, the argument that Shockwave clamps to a
    // byte.
    Shockwave(dungeon, this, u8(element), 3, f32(card.m_Level), 2);
}

void KryMonsterObj::TrapInIce(KryDungeonBase* dungeon) {
    const KryMonsterCard card = KryMonsterCardOf(12);
    u8 level = 0;
    auto param = KryGetMonsterHooks().m_FindVariantParam;
    // The hook both reports whether the parameter exists and fills in level, which is why level is
    // read only after this test.
    if (!card.m_Usable || !param || !param(12, 84, level)) return;
    // Level 2 gives 0.2 and level 3 gives 0.3. The signed cast lets lower levels go below 2
    // without wrapping: level 0 gives 0, so no trap.
    const f32 chance = f32(s32(level) - 2) * 0.1f + 0.2f;
    if (!(Vek::GetRandomEngine().NextFloat01() < chance)) return;
    KryMonsterLevel::SpawnIcicleRing(dungeon, 5, m_X, m_Y, 100.0f);
    if (card.m_Ready) StopEffect(12);
    Vek::Log(Vek::kLogInfo, "monster trapped in ice");
}

void KryMonsterObj::UpdateCardSwing(f32 step, f32 distSq, KryDungeonBase* dungeon) {
    KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
    if (!player || KryMonsterValues::HeroClass() != 1 || !CanBeTargeted()) return;
    const KryMonsterCard card = KryMonsterCardOf(31);
    if (!card.m_Usable) return;
    // The limit is a squared distance, so 40000 means 200 units.
    if (m_CardSwingTimer <= 0.001f && distSq <= 40000.0f && m_State != DMS_JUMP) {
        // The timer runs down only in the last line of this method, while the monster is farther
        // than 200 units away. One that stays close is therefore not swung at again; it has to
        // spend 1.6 of step time outside the range first.
        m_CardSwingTimer = 1.6f;
        u32 flags = 0x1000;
        auto& rng = Vek::GetRandomEngine();
        if (card.m_Level == 3 && rng.NextFloat01() <= 0.25f) flags = 0x9000;
        // At level 4 about 65% of swings keep 0x1000, and the remaining 35% split evenly between
        // 0x9000 and 0x9002, 17.5% each.
        if (card.m_Level == 4 && rng.NextFloat01() <= 0.35f) {
            flags = 0x9000;
            if (rng.NextFloat01() <= 0.5f) flags = 0x9002;
        }
        u8 damageFlags = 0;
        const KryMonsterValues::Switches& sw = KryMonsterValues::GameSwitches();
        // Chill takes precedence: the burn chance is looked at only when the chill chance is zero
        // or less. The damage flag is set even if the roll fails; the roll decides just the extra
        // swing flag.
        if (sw.m_ChillSwingChance > 0) {
            damageFlags = 2;
            if (rng.NextFloat01() < sw.m_ChillSwingChance) flags |= 8;
        } else if (sw.m_BurnSwingChance > 0) {
            damageFlags = 1;
            if (rng.NextFloat01() < sw.m_BurnSwingChance) flags |= 4;
        }
        KryMonsterLevel::AddSwistOverEnemy(dungeon, this, 7, flags, card.m_Level, damageFlags);
        return;
    }
    if (distSq > 40000.0f) m_CardSwingTimer = std::max(0.0f, m_CardSwingTimer - step);
}

void KryMonsterObj::EmitElectricBolts(KryDungeonBase* dungeon, u32 n) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!player) return;
    f32 ux = player->m_X - m_X, uy = player->m_Y - m_Y;
    const f32 len = std::sqrt(ux * ux + uy * uy);
    // When monster and player stand on the same spot there is no direction to normalise, so a zero
    // vector is used in place of a division by zero.
    if (len > 0) {
        ux /= len;
        uy /= len;
    } else {
        ux = uy = 0;
    }
    f32 delay = 0;
    // At least one bolt is launched, even for n = 0. The first flies straight at the player
    // without delay.
    for (u32 i = 0; i < std::max<u32>(n, 1); ++i) {
        f32 dx = ux, dy = uy;
        if (i > 0) {
            // Delays add up, so bolts leave one after another: each waits 0.125 to 0.33 longer
            // than the one before, and the third starts after 0.25 to 0.66. Each later bolt is
            // also turned by up to 30 degrees either way from the straight line.
            delay += 0.125f + Vek::RandFloat(0.0f, 0.205f);
            const f32 a = Vek::RandFloat(-kPi / 6, kPi / 6), c = std::cos(a), s = std::sin(a);
            dx = ux * c - uy * s;
            dy = ux * s + uy * c;
        }
        const u32 look = 1 + Vek::GetRandomEngine().NextBelow(3);
        KryMonsterLevel::LaunchElectricBolt(dungeon, this, 4.0f, look, 1.0f, m_X + dx * 10.0f, m_Y + dy * 10.0f, dx, dy,
                                            delay);
        if (dungeon)
            dungeon->PlayDungSoundByName(
                Vek::GetRandomEngine().NextBool() ? "sound_kry\\missile_elec1.ogg" : "sound_kry\\missile_elec2.ogg", 0,
                m_X, m_Y, 1.0f, 1.0f);
    }
}

// The fire penalty is subtracted first and the fan's factor then scales what is left: a penalty of
// 0.2 and a factor of 0.5 give (1 - 0.2) * 0.5 = 0.4.
f32 KryMonsterObj::GetMoveSpeedFactor() {
    f32 f = 1.0f;
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    const KryMonsterCard ring = KryMonsterCardOf(13);
    if (ring.m_Usable && KryMonsterLevel::TouchesAnyFire(this)) f -= CardTableValue("13", "var1");
    const KryMonsterCard fan = KryMonsterCardOf(74);
    if (KryMonsterValues::HeroClass() == 1 && fan.m_Usable && fan.m_OfClass && hooks.m_FanMonsterSpeedFactor)
        return f * hooks.m_FanMonsterSpeedFactor(KryDungeonBase::GetCurrent(), this);
    return f;
}

// What monsters leave when they burst, appear or die: the spore logic,
// thrown spores, the corrupted arachnod, and the call with which a monster
// wakes its neighbours; and the monster's speed factor.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

// Gives bursting or dying monsters their after-effects and lets a monster set off others around
// it. A weighted draw picks between a poison explosion, a new monster, thrown spores and a ring of
// missiles, falling back to another draw when the picked effect can't happen. Calls between
// monsters travel as soundwave objects: one method adds the wave to the dungeon, and the hooks set
// up by KryInstallSoundwaves decide whom it addresses and what a hit does. A toxic hit calls
// CallExplodePoison again with a smaller count, so the chain runs out. Haste and slowing are
// combined separately into a speed factor.
void KryMonsterObj::RunSporeLogic(KryDungeonBase* dungeon, bool noSpawn) {
    for (u32 attempt = 0; attempt < 3; ++attempt) {
        const f32 wExp = KryMonsterValues::Global("spore_poision_exp_chance");
        const f32 wCorpse = KryMonsterValues::Global("spore_corpse_chance");
        const f32 wHog = KryMonsterValues::Global("spore_hog_chance");
        const f32 wTriple = KryMonsterValues::Global("spore_triple_chance");
        const f32 wBolts = KryMonsterValues::Global("spore_poision_bolts_chance");
        // With noSpawn the two monster weights leave the total, so the draw is spread over the
        // rest. Example with weights exp 1, corpse 2, hog 1, triple 3, bolts 3: a roll of 3.5 out
        // of 10 falls in the hog band (3 to 4); with noSpawn the total is 7 and the same 3.5 falls
        // in triple (1 to 4).
        const f32 total = wExp + wTriple + wBolts + (noSpawn ? 0.0f : wCorpse + wHog);
        const f32 r = total > 0 ? Vek::GetRandomEngine().NextFloat01() * total : 0.0f;
        f32 at = wExp;
        // Also the outcome when all weights are zero: r is then 0 and passes this test.
        if (r <= at) {
            PoisonExplosion(3);
            return;
        }
        if (!noSpawn) {
            if (r <= (at += wCorpse)) {
                if (SpawnSporeMonster(601, dungeon)) return;
                // A failed spawn rules out both monster types for the remaining attempts, not just
                // the one tried.
                noSpawn = true;
                continue;
            }
            if (r <= (at += wHog)) {
                if (SpawnSporeMonster(602, dungeon)) return;
                noSpawn = true;
                continue;
            }
        }
        if (r <= (at += wTriple)) {
            const f32 mod = KryMonsterValues::CurrentGame().m_CurrentMod;
            // The cap on spores grows with the current mod, cut to a whole number: a mod of 50
            // gives 2 + 10, so spores are thrown only while fewer than 12 exist.
            if (KryMonsterLevel::SporeCount(dungeon) < s32(mod / 20.0f) + 10) {
                KryMonsterLevel::ThrowSpores(dungeon, this, 3, m_Status & kMnstPassedOn, m_X, m_Y, 0, 0);
                return;
            }
            noSpawn = true;
            continue;
        }
        if (r <= (at += wBolts) && total > 0) {
            const u16 damage = m_TypeData ? m_TypeData->m_PoisonDmg : 0;
            // Steps of about an eighth of a turn; each missile is aimed at a point one unit from
            // the monster.
            for (f32 a = 0; a < 6.28f; a += 0.785f)
                KryMonsterLevel::ShootMissile(dungeon, this, 8, damage, 100.0f, 1.0f, m_X + std::cos(a),
                                              m_Y + std::sin(a));
            return;
        }
        // Reachable through rounding, since total and the running sum add the weights in different
        // orders.
        Vek::Log(Vek::kLogWarning, "Spore logic fault, no effect was randomed");
        return;
    }
}

// Returns false without a dungeon or when AddObject refuses the monster; RunSporeLogic then draws
// again.
bool KryMonsterObj::SpawnSporeMonster(s32 type, KryDungeonBase* dungeon) {
    if (!dungeon) return false;
    Vek::RefPtr<KryMonsterObj> made(new KryMonsterObj());
    made->Init(type, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_IDLE, true, 0, -100, false,
               m_X, m_Y);
    if (made->m_HierInst) made->m_HierInst->InsertMover(new KryAppearScaleMover());
    // The newcomer stands on this monster's exact position, so this one stops being solid before
    // the add. The flag stays cleared even if the add fails.
    m_Flags &= ~u32(kDungObjSolid);
    return dungeon->AddObject(made.Get(), true);
}

void KryMonsterObj::ThrowSlimySpores(KryDungeonBase* dungeon) {
    // Difficulty 2 gives 5 spores, or 8 for types 612 and 614.
    s32 count = KryMonsterValues::CurrentGame().m_Difficulty + 3;
    if (m_TypeData && (m_TypeData->m_TypeId == 612 || m_TypeData->m_TypeId == 614)) count += 3;
    KryMonsterLevel::ThrowSpores(dungeon, this, count, m_Status & kMnstPassedOn, m_X, m_Y, 0, 0);
}

void KryMonsterObj::SpawnCorruptedArachnod() {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    m_Flags &= ~u32(kDungObjSolid);
    if (!dungeon) return;
    KryMonsterTypeData::Get(507, 0, -100);
    Vek::RefPtr<KryMonsterObj> made(new KryMonsterObj());
    made->Init(507, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, 0, -100, false,
               m_X, m_Y);
    if (!dungeon->AddObject(made.Get(), false)) return;
    // Does nothing when the new monster has no hierarchy instance.
    auto tint = [&](u8 id, u32 multiply, u32 add, const char* state) {
        if (made->m_HierInst) {
            auto* t = new KryColorizeMover(-1.0f, Vek::Color(multiply), Vek::Color(add), 0.1f, 0.0f);
            t->SetUserID(id);
            made->m_HierInst->InsertMover(t);
            if (made->m_HierInst->GetHierarchy())
                made->m_HierInst->GetHierarchy()->ApplyState(made->m_HierInst, state, 1.0f);
        }
    };
    // Frozen is tested before slowed, so a monster that is both passes on only the ice look and
    // the incapacitated state. Both cases hand over the remaining m_SlowedTimer.
    if (IsFrozen()) {
        made->m_SlowedTimer = m_SlowedTimer;
        tint(124, 0xFF4080C4u, 0xFF004080u, "ice_on");
        made->EnterState(DMS_INCAPACITATED, false, 1);
    } else if (IsSlowed()) {
        made->m_SlowedTimer = m_SlowedTimer;
        tint(123, 0xFFB9E1FFu, 0xFF002040u, "slow_on");
    }
}

// True when an untriggered monster is within radius and the danger here is still below a limit
// that rises with difficulty. With a multiplier of 1 the limit is 150 by default and 300 at
// difficulty 4. The dungeon must not be null; CallMonsters checks that first.
bool KryMonsterObj::CanCallMonsters(KryDungeonBase* dungeon, f32 radius) {
    static std::vector<KryMonsterObj*> scratch;
    scratch.clear();
    std::vector<KryMonsterObj*> all;
    KryMonsterLevel::CollectMonstersInRadius(dungeon, all, m_X, m_Y, radius);
    for (KryMonsterObj* m : all)
        if (!m->IsTriggered()) scratch.push_back(m);
    if (scratch.empty()) return false;
    f32 base = 6.0f;
    switch (KryMonsterValues::CurrentGame().m_Difficulty) {
        case 1: base = 7.2f; break;
        case 2: base = 8.4f; break;
        case 3: base = 9.6f; break;
        case 4: base = 12.0f; break;
        default: break;
    }
    return KryMonsterLevel::GetDangerAt(dungeon, m_X, m_Y) <
           KryMonsterValues::Multiplier(KryMonsterValues::kMultMasakraThresh) * 25.0f * base;
}

void KryMonsterObj::CallMonsters(KryDungeonBase* dungeon) {
    if (!dungeon || !CanCallMonsters(dungeon, 400.0f)) return;
    dungeon->PlayDungSoundByName("sound_kry\\gen_monster_call.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj());
    // Waking happens later, when the wave reaches a monster and the m_Hit hook triggers it.
    if (wave->Setup(400.0f, 500.0f, 0.3f, this, KrySoundwaveObj::kWake, m_X, m_Y)) dungeon->AddObject(wave.Get(), false);
}

// The count is how many further generations the chain may have. With 2, this monster's wave
// carries 2, those it hits explode with 1 and send their own wave, and the next ones explode with
// 0 and send none.
void KryMonsterObj::CallExplodePoison(KryDungeonBase* dungeon, s32 count, f32 speed, f32 delay, f32 reach) {
    if (!dungeon) return;
    if (count > 0) {
        Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj());
        if (wave->Setup(reach, 520.0f, speed, this, KrySoundwaveObj::kToxic, m_X, m_Y)) {
            wave->m_Generations = f32(count);
            wave->AddHitObj(this);
            dungeon->AddObject(wave.Get(), false);
        }
    }
    Vek::RefPtr<KryShockwave2Obj> shock(new KryShockwave2Obj());
    // Clamped before the narrowing to u8: a poison damage of 300 becomes 255 instead of wrapping
    // to 44.
    shock->Setup(dungeon, 5, 5, 0, u8(m_TypeData ? std::clamp<s32>(s32(m_TypeData->m_PoisonDmg), 0, 255) : 0), 1, delay, 0,
                 0, -1.0f, m_X, m_Y);
    shock->AddTrackedObj(this);
    dungeon->AddObject(shock.Get(), false);
    dungeon->AddFxToObj("effects\\toxic_boom.vek", this, true, true, delay);
    // While this timer is above zero CanToxicBoom refuses the monster, so neighbours' waves can't
    // set it off again at once.
    m_StepTimer = 5.0f;
    dungeon->PlayDungSoundByName("sound_kry\\gen_monster_call.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
}

namespace {

// Not casting, not cooling down from a boom, no boss, of the toxic family.
bool CanToxicBoom(KryMonsterObj* monster) {
    return monster && !monster->m_CastingObj.Get() && !(monster->m_StepTimer > 0) && !monster->IsBoss() &&
           monster->m_TypeData && monster->m_TypeData->m_Family == 6;
}

}  // namespace

void KryInstallSoundwaves() {
    KrySoundwaveHooks& hooks = KryGetSoundwaveHooks();
    hooks.m_Addresses = [](KryDungObj* obj, KryDungObj* source, s32 type) {
        auto* m = Vek::VekCast<KryMonsterObj>(obj);
        if (!m || m->m_State == DMS_HIDDEN) return false;
        if (type == KrySoundwaveObj::kWake) return m != source && !m->IsTriggered();
        if (type == KrySoundwaveObj::kToxic) return m != source && CanToxicBoom(m);
        // Other wave types address every monster that isn't hidden, the source included.
        return true;
    };
    hooks.m_Hit = [](KryDungObj* obj, KrySoundwaveObj* wave, KryDungeonBase* dungeon) {
        auto* m = Vek::VekCast<KryMonsterObj>(obj);
        if (!m) return;
        if (wave->m_Type == KrySoundwaveObj::kWake) {
            // The state is tested again because the monster may have died or been triggered since
            // it was addressed; without a player object nobody wakes.
            if (dungeon->GetPlayerObj() && !m->IsDead() && !m->IsTriggered()) m->Trigger(0, wave, true);
        } else if (wave->m_Type == KrySoundwaveObj::kToxic && CanToxicBoom(m)) {
            // Passes the wave's radius on unchanged, while the generation count drops by one.
            m->CallExplodePoison(dungeon, s32(wave->m_Generations) - 1, 0.1f, 0.2f, wave->m_MaxRadius);
        }
    };
}

// An anger controller or death overrides both effects and gives 1. Otherwise they multiply: slowed
// with a haste multiplier of 1.5 gives 0.75.
f32 KryMonsterObj::GetSpeedFactor() const {
    if (m_AngerController.Get() || const_cast<KryMonsterObj*>(this)->IsDead()) return 1.0f;
    f32 f = const_cast<KryMonsterObj*>(this)->IsSlowed() ? 0.5f : 1.0f;
    if (m_HasteTimer > 0) f *= KryMonsterValues::Global("haste_multiplier");
    return f;
}

// The monster's state machine: the state switch with each state's entry
// actions, the idle decisions (target, attack, jump, cast, flee, wander),
// the updates of the states that are not walking or attacking, and the
// death explosions.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "game/app/kry_generic_effect_params.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

constexpr u8 kSlowTintId = 123;
// Id under which EnterState looks up the freeze tint mover when a monster thaws, so whatever
// inserts that tint has to use the same number.
constexpr u8 kFreezeTintId = 124;

// Scales the elapsed time, not the timer: at a multiplier of 2 a 3 second decision timer runs out
// in 1.5 seconds.
f32 DecisionSpeed() { return KryMonsterValues::Multiplier(KryMonsterValues::kMultDecisionSpeed); }

// Types 5 to 26 except 18 and 19 need a clear line to the target before they attack; for the rest
// UpdateState_Idle skips that test.
bool IsRangedAttack(u8 attack) { return attack >= 5 && attack <= 26 && attack != 18 && attack != 19; }

// Quest bosses use two separate id blocks. Ids -11 to -9 lie between them and get their own kill
// sounds in EnterState.
bool IsQuestBossId(s32 id) { return (id >= -3 && id <= -1) || (id >= -21 && id <= -12); }

// Returns the square to avoid a root, so callers compare it with squared radii.
f32 DistSq(const KryDungObj* a, const KryDungObj* b) {
    const f32 dx = a->m_X - b->m_X, dy = a->m_Y - b->m_Y;
    return dx * dx + dy * dy;
}

void ApplyHierState(KryMonsterObj* m, const char* state, f32 fade) {
    if (m->m_HierInst && m->m_HierInst->GetHierarchy())
        m->m_HierInst->GetHierarchy()->ApplyState(m->m_HierInst, state, fade);
}

}  // namespace

// ---- the switch -----------------------------------------------------------------

void KryMonsterObj::EnterState(u8 s, bool resetDecision, s8 param) {
    // Runs the entry actions for s. Throughout, o is the old state and s the requested one, while
    // m_State can end up different: a request for DMS_DEAD may be parked in DMS_DEAD_PRE_EXP.
    // Tests on s and tests on m_State below are therefore not interchangeable.
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // This and the hover flag come before the same-state return, so asking for the current state
    // still rolls a new decision timer and can make a living monster hoverable again.
    if (resetDecision) ResetDecisionTimer();
    if (s == DMS_IDLE && !(m_Flags & kDungObjHoverable) && !(m_Status & kMnstIgnoresDamage) && m_Hearts != 0)
        m_Flags |= kDungObjHoverable;
    if (s == m_State) return;
    const u8 o = m_State;
    // Set before any entry action, so that the hooks and the type script called below already see
    // the new state.
    m_State = s;
    if (s != DMS_MOVE_TO_DEST && !IsEscaping()) m_Flags &= ~u32(kDungObjIgnoreGameSpeed);
    // Leaving death is only logged; the switch still goes ahead.
    const bool deadBefore = o == DMS_DEAD || o == DMS_DEAD_PRE_EXP;
    if (deadBefore && s != DMS_DEAD && s != DMS_DEAD_PRE_EXP)
        Vek::Log(Vek::kLogError, "KryMonsterObj::EnterState -> dead logic error");

    if (s == DMS_DEAD) {
        // The old-state test keeps the ice sound to the first step into death, so it does not
        // sound again when the monster moves on from DMS_DEAD_PRE_EXP.
        if (IsFrozen() && o != DMS_DEAD_PRE_EXP && dungeon)
            dungeon->PlayDungSoundByName("sound_kry\\ice_crush.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        if (HasTag(kTagSlimySpore) && dungeon)
            dungeon->AddFxToObj("effects\\monst_zombie_exp_small.vek", this, true, true);
    }
    if (s == DMS_DEAD || s == DMS_DEAD_PRE_EXP) {
        if (m_Shield && m_Shield->IsMagic() && m_Shield->IsUp()) HitShield(0, true, false, -1);
        // Cuts a stun short on death: 3 seconds left becomes 0.5, 0.2 stays as it is, and a
        // negative value is also replaced by 0.5.
        if (auto* stun = Vek::VekCast<KryStunObj>(m_StunObj.Get()))
            if (stun->m_Remaining > 0.5f || stun->m_Remaining < 0) stun->m_Remaining = 0.5f;
    }
    // Relies on the order of the state enum: each state after DMS_CASTING drops the player's
    // target, except a jump that is not a throw. Inserting a new state into the enum can change
    // this result.
    const bool untargetable =
        (s > DMS_CASTING && !(s == DMS_JUMP && !(m_Status & kMnstThrown))) || (m_Status & kMnstIgnoresDamage);
    if (untargetable)
        if (KryPlayerObj* player = KryMonsterLevel::Player(dungeon))
            if (player->m_Target.Get() == this) player->m_Target = nullptr;

    // The number handed to the type script for a death: the death effect id on the first entry, or
    // the caller's param when coming from DMS_DEAD_PRE_EXP. It stays -1 for other states.
    s32 value = -1;
    if (s == DMS_DEAD) {
        m_Flags &= ~u32(kDungObjSolid);
        if (o != DMS_DEAD_PRE_EXP) {
            // Death takes one or two steps. A result of 0 or more, or a quest boss id, parks the
            // monster in DMS_DEAD_PRE_EXP, and UpdateState_Dead later asks for DMS_DEAD again.
            // With -1 on an ordinary monster, m_State stays DMS_DEAD at once.
            const s32 k = StartDeathEffects();
            if (k >= 0 || (m_BossData &&
                           (m_BossData->m_BossId == -1 || m_BossData->m_BossId == -2 || m_BossData->m_BossId == -3 ||
                            (m_BossData->m_BossId >= -21 && m_BossData->m_BossId <= -12))))
                m_State = DMS_DEAD_PRE_EXP;
            param = s8(k);
            value = k;
            if (m_BossData) {
                KryvaneGame* game = KryMonsterValues::Game();
                const s32 id = m_BossData->m_BossId;
                // The kill sound depends on the fight time per stage. With 4 stages, a kill in
                // under 20 seconds plays 32, one up to and including 100 seconds plays 30, and a
                // slower one plays 31.
                const f32 stages = f32(m_BossData->m_Stages.size());
                if (game) {
                    if (id == -9)
                        game->PlayCharacterSound(47);
                    else if (id == -11)
                        game->PlayCharacterSound(48);
                    else if (id == -10)
                        game->PlayCharacterSound(49);
                    else if (!IsQuestBossId(id))
                        game->PlayCharacterSound(m_ActiveTime < 5.0f * stages     ? 32
                                                 : m_ActiveTime <= 25.0f * stages ? 30
                                                                                  : 31);
                }
                if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\exp_charge_boss.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            }
        } else {
            // Second step of a death: the effects were started on the first, so only the id passed
            // by UpdateState_Dead is forwarded.
            value = param;
        }
    }
    // Chooses the fallback effects further down. They run when the type script did not handle the
    // entry, and also when a cast produced no casting object, even if the script did handle it.
    bool builtIn = false;
    if (s == DMS_CASTING) {
        // UpdateState_Casting polls this object to learn when the cast is over. Without one there
        // is nothing to be busy, so the state can end on its next update.
        KryDungObj* casting = hooks.m_CreateCastingObj ? hooks.m_CreateCastingObj(dungeon, this, param) : nullptr;
        m_CastingObj = casting;
        if (casting && m_HierInst) {
            // Stays on the hierarchy instance until UpdateState_Casting finds it by class and
            // kills it.
            auto* cast = new KryMonsterCastMover();
            cast->m_Height = 30.0f;
            m_HierInst->InsertMover(cast);
        }
        // Only casts with an explicit skill number count here. The idle decision passes -1 and
        // skips this block; the quest intro passes the type's trigger skill. A m_CastByte of 255
        // is turned into 0 before the hook runs.
        if (m_BossData && param >= 0) {
            if (m_BossData->m_CastByte == 255) m_BossData->m_CastByte = 0;
            if (hooks.m_BossCastStarted) hooks.m_BossCastStarted(this);
            if (casting && hooks.m_SetCastingBossFlag) hooks.m_SetCastingBossFlag(casting);
        }
        builtIn = !casting;
    }
    if (s == DMS_APPEAR) {
        KryMonsterLevel::NotifyMonsterAppears(dungeon, this);
        if (HasTag(kTagSpawnSlimyOnAppear)) ThrowSlimySpores(dungeon);
    }
    const s32 scriptValue = (s == DMS_APPEAR || s == DMS_DISAPPEAR) ? param : value;
    // The script is given the old state as its argument; the new one can be read from m_State.
    const bool handled = m_TypeData && m_TypeData->CallOnEnterState(this, o, scriptValue);
    if (!handled) builtIn = true;

    if (builtIn) {
        if (s == DMS_APPEAR) {
            // 1 selects the teleport and 3 to 5 an elemental teleport with that number as the
            // element. Anything else, including the usual -1, gives the bounce. Disappearing reads
            // param the same way, with the spider style mover as its default.
            if (param == 1)
                TeleportEffect(true);
            else if (param >= 3 && param <= 5)
                ElementalTeleportEffect(true, u8(param));
            else
                BounceAppear(125.0f);
        } else if (s == DMS_DISAPPEAR) {
            if (param == 1)
                TeleportEffect(false);
            else if (param >= 3 && param <= 5)
                ElementalTeleportEffect(false, u8(param));
            else
                DisappearCustom(new KryDisappearSpiderStyleMover(200.0f, 1.0f), 0);
        } else if (s == DMS_DEAD && m_State == DMS_DEAD) {
            // The test on m_State keeps a monster parked in DMS_DEAD_PRE_EXP from fading out
            // before its explosion. The effect is played only if that state came first.
            if (o == DMS_DEAD_PRE_EXP) PlayDeathExplosionEffect();
            GenericEffectParams params;
            params.Preset(kHgepDefaultDisappear);
            GenericEffect(params);
        } else if (s == DMS_INCAPACITATED && param == 1) {
            ApplyHierState(this, "ice_on", 0.3f);
            // UpdateState_Incapacitated thaws the monster once m_SlowedTimer has fallen to
            // GetStatusDuration(), so the difference is the frozen time left and the decals
            // outlast it by 2.25 seconds. With a timer of 6 and a duration of 2 they last 6.25
            // seconds.
            const f32 t = m_SlowedTimer - GetStatusDuration() + 2.25f;
            if (dungeon) {
                dungeon->AddDecalOnPos({m_X, m_Y}, DECAL_ICE_BIG, t, 0.0f, true, false);
                dungeon->AddDecalOnPos({m_X - 17, m_Y - 4}, 7, t, 0.2f, false, true);
                dungeon->AddDecalOnPos({m_X, m_Y + 10}, 7, t, 0.0f, false, true);
                dungeon->AddDecalOnPos({m_X + 20, m_Y + 1}, 7, t, 0.1f, false, true);
            }
        }
        // Thawing is tied to leaving the state, whatever state follows. The timer test limits it
        // to monsters with slowed time left, so the end of a plain stun does not play it.
        if (o == DMS_INCAPACITATED && m_SlowedTimer > 0) {
            ApplyHierState(this, "ice_off", 1.0f);
            if (m_HierInst)
                if (Vek::HierMover* tint = m_HierInst->FindMover(kFreezeTintId, KryColorizeMover::StaticGetClass()))
                    tint->Kill(0.2f);
        }
    }
    if (s == DMS_QUEST_INTRO && m_BossData) {
        const s32 id = m_BossData->m_BossId;
        // Default for the quest bosses that match neither test below, namely -3 and -21 to -18.
        const char* voice = "voices\\archdemon_intro.ogg";
        const char* subtitle = "archdemon_intro";
        if (id == -1 || (id >= -14 && id <= -12)) {
            voice = "voices\\cook_intro.ogg";
            subtitle = "cook_intro";
        } else if (id == -2 || (id >= -17 && id <= -15)) {
            voice = "voices\\antipope_taunt_normal.ogg";
            subtitle = "antipope_taunt_normal";
        }
        // Cleared first, so that a missing sound manager or a resource that is not a stream leaves
        // it null. UpdateState_QuestIntro then goes straight on to the cast.
        m_BossData->m_IntroVoice = nullptr;
        if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
            m_BossData->m_IntroVoice = Vek::VekCast<Vek::SoundStream>(sounds->GetResource(VekString(voice), false));
        if (hooks.m_PlaySubtitles) hooks.m_PlaySubtitles(subtitle);
        if (m_BossData->m_IntroVoice) m_BossData->m_IntroVoice->Play(false, 1, false);
    }
    if (s == DMS_MOVE_TO_DEST && GetMoveStyle() == kMoveGhost && m_MoveData) {
        auto* g = static_cast<KryGhostMoveData*>(m_MoveData);
        KryPlayerObj* player = KryMonsterLevel::VisiblePlayer(dungeon);
        f32 ux = 0, uy = 0;
        if (player) {
            const f32 dx = player->m_X - m_X, dy = player->m_Y - m_Y, len = std::sqrt(dx * dx + dy * dy);
            if (len > 0) {
                ux = dx / len;
                uy = dy / len;
            }
        }
        // Restarts the ghost's path from its present position when the direction to the player has
        // turned by more than about 53 degrees from the stored one (cosine 0.6), after an attack,
        // or when the stored stretch is used up or not begun. Otherwise the old anchor and timer
        // carry on, so a short stop does not disturb the movement.
        if ((player && ux * g->m_DirX + uy * g->m_DirY < 0.6f) || o == DMS_ATTACK || g->m_Second || !g->m_First) {
            g->m_AnchorX = m_X;
            g->m_AnchorY = m_Y;
            g->m_Timer = 0;
            g->m_First = g->m_Second = false;
        }
        // Updated only after the comparison above, which needs the direction from the previous
        // entry. With no visible player the old direction is kept.
        if (player) {
            g->m_DirX = ux;
            g->m_DirY = uy;
        }
    }
    if (s == DMS_DEAD) {
        // Tested on s, so this runs at the moment of the kill even if the monster is parked in
        // DMS_DEAD_PRE_EXP, and again when UpdateState_Dead asks for DMS_DEAD. A m_HandleDeath
        // hook has to allow for both calls.
        HandleDeath();
        if (HasTag(kTagSpawnSlimyOnDeath)) ThrowSlimySpores(dungeon);
    } else if (s == DMS_STONESKIN) {
        // Replaces any timer rolled at the top of this method, so callers that want a fixed time
        // in stone must set it after EnterState, as UpdateState_Idle does.
        m_DecisionTimer = Vek::RandFloat(KryMonsterValues::Global("mnst_min_stoneskin_dec_time"),
                                         KryMonsterValues::Global("mnst_max_stoneskin_dec_time"));
        // While in stone the skill cooldown doubles as the healing interval. UpdateState_Stoneskin
        // rolls a real skill cooldown again on waking.
        m_SkillCooldown = KryMonsterValues::Global("mnst_stoneskin_heal_rate");
        if (m_Shield && m_Shield->IsMagic()) {
            KryMonsterShield::Free(m_Shield);
            // Free leaves this raw pointer dangling, so it must be cleared at once; later code
            // tests m_Shield for null.
            m_Shield = nullptr;
        }
    } else if (s == DMS_MOVE_TO_DEST && GetMoveStyle() == kMovePathWalker && m_MoveData) {
        static_cast<KryPathWalkMoveData*>(m_MoveData)->ChooseSegment(this, dungeon, false);
    }
}

s32 KryMonsterObj::StartDeathEffects() {
    // Without a hook the answer is -1, meaning no delayed effect, and only quest bosses then pass
    // through DMS_DEAD_PRE_EXP.
    auto start = KryGetMonsterHooks().m_StartDeathEffects;
    return start ? start(this) : -1;
}

void KryMonsterObj::HandleDeath() {
    if (auto handle = KryGetMonsterHooks().m_HandleDeath) handle(this);
}

void KryMonsterObj::PlayDeathExplosionEffect() {
    if (!m_TypeData) return;
    const char* effect = nullptr;
    // Several ids share an effect, and ids not listed show nothing. The id comes from the type
    // data, whereas UpdateState_Dead goes by the id stored in the explosion mover.
    switch (m_TypeData->m_DeathEvent) {
        case 0: effect = "effects\\toxic_boom_s.vek"; break;
        case 1: effect = "effects\\toxic_boom.vek"; break;
        case 11:
        case 12:
        case 20: effect = "effects\\fire_boom.vek"; break;
        case 2:
        case 18: effect = "effects\\ice_boom_s.vek"; break;
        case 3: effect = "effects\\ice_boom.vek"; break;
        case 14: effect = "effects\\elemental_boom_s.vek"; break;
        case 15: effect = "effects\\elemental_boom.vek"; break;
        default: return;
    }
    if (KryDungeonBase* d = KryDungeonBase::GetCurrent()) d->AddFxToObj(effect, this, true, true);
}

namespace {

void Explode(KryMonsterObj* m, u8 element, u8 size, f32 value) {
    KryDungeonBase* d = KryDungeonBase::GetCurrent();
    if (!d) return;
    // The reference is held only until the function returns; after that the wave lives as long as
    // the dungeon keeps it.
    Vek::RefPtr<KryShockwave2Obj> wave(new KryShockwave2Obj());
    // The clamp comes before the cast because converting a float outside 0 to 255 to u8 is
    // undefined. The callers pass 1 for fire, 2 for ice and 3 for poison as the element.
    wave->Setup(d, element, size, 0, u8(std::clamp(value, 0.0f, 255.0f)), 1, 0, 0, 0, -1.0f, m->m_X, m->m_Y);
    wave->AddTrackedObj(m);
    d->AddObject(wave.Get(), false);
}

}  // namespace

void KryMonsterObj::PoisonExplosion(u8 size) { Explode(this, 3, size, m_TypeData ? m_TypeData->m_PoisonDmg : 0); }

void KryMonsterObj::IceExplosion(u8 size) { Explode(this, 2, size, 0); }

void KryMonsterObj::FireExplosion(u8 size) {
    Explode(this, 1, size, 0);
    KryDungeonBase* d = KryDungeonBase::GetCurrent();
    if (!d) return;
    d->AddDecalOnPos({m_X, m_Y}, DECAL_CRATER, 10.0f);
    // Size 2 burns for a single tick. Other sizes roll between the two settings, both included: 3
    // and 5 give NextBelow(3), so 3, 4 or 5. Raising hi to at least lo keeps the argument at 1 or
    // more when the settings are reversed.
    s32 ticks = 1;
    if (size != 2) {
        const s32 lo = s32(KryMonsterValues::Global("fire_ticks_min"));
        const s32 hi = std::max(lo, s32(KryMonsterValues::Global("fire_ticks_max")));
        ticks = lo + s32(Vek::GetRandomEngine().NextBelow(u32(hi - lo + 1)));
    }
    KryMonsterLevel::AddFireOnPos(d, m_X, m_Y, ticks, false, true);
}

// ---- targets, wander, type change ----------------------------------------------------

KryDungObj* KryMonsterObj::FindTarget(KryDungeonBase* dungeon, f32& distSq, f32& range) {
    // The hero (range 500) and the nearest of the rogue's decoys (750); the
    // nearer wins, the hero on a tie.
    KryDungObj* best = nullptr;
    // The outputs are written only when a target is found, so callers must preset them, as
    // UpdateState_Idle does. The range is merely reported: a target farther away than that is
    // still returned.
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (player && !player->m_HiddenByDecoy) {
        best = player;
        distSq = DistSq(this, player);
        range = 500.0f;
    }
    if (auto decoys = KryGetDungeonHooks().m_GetDecoys) {
        std::vector<KryDungObj*> list;
        decoys(list);
        KryDungObj* nearest = nullptr;
        f32 nearestSq = 0;
        for (KryDungObj* d : list) {
            const f32 dd = DistSq(this, d);
            if (!nearest || dd < nearestSq) nearest = d, nearestSq = dd;
        }
        if (nearest && (!best || nearestSq < distSq)) {
            best = nearest;
            distSq = nearestSq;
            range = 750.0f;
        }
    }
    return best;
}

bool KryMonsterObj::TryWander() {
    if (!m_TypeData) return false;
    // The chance is a percentage. The comparison is written so that a chance of 0 fails for each
    // roll.
    if (!(Vek::GetRandomEngine().NextFloat01() * 100.0f < m_TypeData->m_WanderChance)) return false;
    const f32 r = KryMonsterValues::Global("mnst_wander_radius");
    const f32 dx = Vek::RandFloat(-r, r), dy = Vek::RandFloat(-r, r);
    // Rejects a step too short to matter: offsets of 0.2 and 0.2 give 0.08 and fail, while 0.3 and
    // 0.2 give 0.13 and pass. The roll covers a square, so a corner lies about 1.4 times the
    // radius away.
    if (dx * dx + dy * dy <= 0.1f) return false;
    SetDestination(m_X + dx, m_Y + dy);
    EnterState(DMS_MOVE_TO_DEST, false, -1);
    ResetDecisionTimer();
    return true;
}

void KryMonsterObj::ChangeType() {
    if (!m_TypeData) return;
    const s32 id = m_TypeData->GetTypeChangeTarget();
    // 0 means the type has nothing to change into.
    if (id == 0) return;
    // The new type data is fetched for the boss's present number of stages, capped to fit the
    // byte; ordinary monsters pass 0.
    const u8 stages = m_BossData ? u8(std::min<size_t>(m_BossData->m_Stages.size(), 255)) : 0;
    m_TypeData = KryMonsterTypeData::Get(s16(id), stages, -100);
    OnTypeDataChanged();
}

// ---- idle decisions ------------------------------------------------------------------

void KryMonsterObj::UpdateState_Idle(KryDungeonBase* dungeon, f32 dt) {
    // Upkeep comes first on each update: death, the timer and type changes. Once the timer has run
    // out, the decisions are tried in a fixed order, and the first that acts normally returns, so
    // moving a block changes the monster's priorities.
    KryMonsterTypeData* td = m_TypeData.Get();
    if (!td) return;
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // Catches a monster that is out of hearts but still idle. It goes on only if Kill() reports
    // false and the monster ignores damage. Slimy spores are left out because their own fuse below
    // ends them.
    if (IsUnpacked() && m_Hearts == 0 && !td->HasTag(kTagSlimySpore)) {
        if (Kill() || !(m_Status & kMnstIgnoresDamage)) return;
    }
    const bool cinematic = KryMonsterLevel::IsCinematic(dungeon);
    // During a cinematic the timer stands still and no decision is made, but the type change below
    // is still checked.
    if (!cinematic) m_DecisionTimer -= dt * DecisionSpeed();
    f32 d2 = FLT_MAX, range = 0;
    KryDungObj* t = FindTarget(dungeon, d2, range);
    if (t && td->m_TypeChange != kChangeNone) {
        const u8 c = td->m_TypeChange;
        // The limits are squared distances: 200, 300, 500 and 540 units. The gap between under 200
        // and over 300 keeps two types that change into each other from flickering when the target
        // stays near one limit.
        if ((c == kChangeShortDist && d2 < 40000.0f) || (c == kChangeFarDist && d2 > 90000.0f) ||
            (c == kChangeLongMeleeDist && d2 < 250000.0f) || (c == kChangeVeryFarDist && d2 > 291600.0f)) {
            ChangeType();
            // ChangeType replaced m_TypeData, so the old raw pointer may no longer be valid.
            td = m_TypeData.Get();
        }
    }
    if (td->HasTag(kTagGoat) && m_HierInst) m_HierInst->TurnBodyPart(0, m_HierInst->GetCurrentDir());
    if (m_DecisionTimer > 0 || cinematic) return;

    // A spore gets none of the decisions below. Its first decision unpacks it and starts the
    // explosion mover; later updates only wait for that mover to charge.
    if (td->HasTag(kTagSlimySpore)) {
        if (!IsUnpacked()) {
            Unpack(false);
            if (m_HierInst) {
                auto* exp = new KryMonsterExpMover(2.0f, 4.0f, 0.3f, Vek::Color(0xFF208010u), td->m_DeathEvent);
                exp->m_Owner = this;
                m_HierInst->InsertMover(exp);
                m_DeathExpMover = exp;
            }
            if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\zombie\\slimy_charge.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
            return;
        }
        auto* exp = Vek::VekCast<KryMonsterExpMover>(m_DeathExpMover.Get());
        // Without a hierarchy instance there is no mover to wait for, so the spore counts as
        // charged. With an instance but no mover it does not.
        const bool charged = !m_HierInst || (exp && exp->m_T >= 1.0f);
        if (IsTriggered() && charged) {
            // A spore destroyed by a hit still dies here, but without running its spore logic.
            if (!(m_Status & kMnstKilledByHit)) RunSporeLogic(dungeon, false);
            KryMonsterLevel::LeaveBlindSpot(dungeon, this, exp ? exp->m_Duration : 0.0f);
            EnterState(DMS_DEAD, false, s8(exp ? exp->m_OnDeathId : td->m_DeathEvent));
            if (exp) exp->Kill(0.2f);
            // The death effects may have attached a new explosion.
            if (m_DeathExpMover.Get() == exp) m_DeathExpMover = nullptr;
        }
        return;
    }
    if (hooks.m_LinkedCtrlExists && hooks.m_LinkedCtrlExists() && hooks.m_LinkedAnchor && !IsDead() &&
        CanBeTargeted() && !IsInMoveController()) {
        KryDungObj* anchor = hooks.m_LinkedAnchor(this);
        // Linked monsters more than 800 units from their anchor are teleported back to it. There
        // is no return, so the decisions below still run in this update.
        if (anchor && DistSq(this, anchor) > 640000.0f) {
            CancelAttack();
            auto* teleport = new KryAITeleport(Vek::RandFloat(1.0f, 1.5f));
            teleport->m_Target = anchor;
            PushAIController(teleport);
        }
    }
    // Spiders pull the dropped orbs near them in and eat them, one at a time.
    if (td->HasTag(kTagSpider)) {
        std::vector<KryDroppedOrbObj*> orbs;
        CollectDroppedOrbs(dungeon, 200.0f, orbs, m_X, m_Y);
        for (KryDroppedOrbObj* orb : orbs)
            if (orb->m_Attractable && orb->AttractTo(this)) break;
    }
    const f32 trig = GetTriggerRadius();
    if (!IsTriggered()) {
        // A target within the radius triggers the monster only once the game has started. A target
        // outside it leaves the timer expired, so the distance is tested again on the next update;
        // wandering is tried only when there is no target at all.
        if (t && d2 <= trig * trig) {
            if (KryMonsterLevel::GameStarted(dungeon)) Trigger(0, t, true);
            return;
        }
        if (!t) {
            if (!TryWander()) {
                ResetDecisionTimer();
                td->CallOnEnterState(this, DMS_IDLE, 0);
            }
        }
        return;
    }
    if (!t) {
        if (!TryWander()) {
            ResetDecisionTimer();
            td->CallOnEnterState(this, DMS_IDLE, 0);
        }
        return;
    }
    // Fetched apart from t, which may be a decoy.
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    const f32 detrig = GetDetriggerRadius();
    if (d2 > detrig * detrig && !(m_DisengageHoldTimer > 0)) {
        Untrigger();
        if (td->HasTag(kTagGargoyle) && !(hooks.m_LinkedCtrlHolds && hooks.m_LinkedCtrlHolds(this))) {
            EnterState(DMS_STONESKIN, false, -1);
            // Has to follow EnterState, whose stoneskin entry rolls its own timer.
            m_DecisionTimer = 3.5f;
        } else {
            ResetDecisionTimer();
            m_DecisionTimer = 1.5f;
        }
        return;
    }
    if (td->HasTag(kTagKeepDistance) && player && range > 0) {
        // The chance falls with distance. At 250 of 500 units the ratio is 0.25, the factor 0.875,
        // and a setting of 0.4 gives 0.35. It drops towards half the setting at the range limit,
        // and beyond that the monster does not flee.
        const f32 ratio = d2 / (range * range);
        if (ratio < 1.0f && Vek::GetRandomEngine().NextFloat01() <=
                                (1.0f - ratio * 0.5f) * KryMonsterValues::Global("tag_keep_distance_chance")) {
            EnterState(DMS_MOVE_TO_DEST, false, -1);
            m_DecisionTimer = 0;
            PushAIController(
                new KryAIEscape(t, Vek::RandFloat(KryMonsterValues::Global("tag_keep_dist_duration_min"),
                                                  KryMonsterValues::Global("tag_keep_dist_duration_max"))));
            td->CallOnScare(this);
            return;
        }
    }
    if (td->HasTag(kTagGoat) &&
        s32(Vek::GetRandomEngine().NextBelow(100)) <= s32(KryMonsterValues::Global("goat_bleat_chance"))) {
        // Mover id 201 marks a bleat in progress, which blocks another. A goat that passed the
        // roll but may not bleat also skips the cast test, which hangs on the else.
        const bool bleating = m_HierInst && m_HierInst->FindMover(201, nullptr);
        const KryMonsterCard nine = KryMonsterCardOf(9);
        u8 level = 0;
        auto param = hooks.m_FindVariantParam;
        const bool forbidden = nine.m_Ready && param && param(9, 47, level);
        if (!bleating && !forbidden) {
            // Fire and ice goats heal on every second bleat: one bleat adds a heart and sets the
            // delay to 3, the next only clears the delay. Other goats gain a heart on each bleat
            // until they are full.
            const bool quarters = IsFireMonster() || IsIceMonster();
            if (quarters && m_RegenDelay != 0) {
                m_RegenDelay = 0;
            } else if (m_Hearts < m_MaxHearts) {
                ++m_Hearts;
                if (quarters) m_RegenDelay = 3;
            }
            if (dungeon) dungeon->AddFxToObj("effects\\dung_char_heal_small_fx.vek", this, true, true);
            m_HeartbeatTimer = 1.0f;
            if (m_HierInst) {
                auto* bleat = new KryBleatMover();
                bleat->SetUserID(201);
                m_HierInst->InsertMover(bleat);
            }
            m_DecisionTimer = 1.5f;
            // The value 666 lets the script tell a bleat from the other idle calls, which pass 0.
            td->CallOnEnterState(this, DMS_IDLE, 666);
            return;
        }
    } else if ((m_Status & kMnstHasSkills) && m_SkillCooldown <= 0.01f &&
               Vek::RandFloat(0.0f, 100.0f) < td->m_SkillChance && (!(m_InitialCastDelay > 0) || m_BossData) &&
               (m_BossData || m_ShieldBytes[0] == 0) && player &&
               !(hooks.m_CursedMonstersVetoCast && hooks.m_CursedMonstersVetoCast(this))) {
        // The skill chance is a percentage. The initial cast delay and a non-zero first shield
        // byte hold back ordinary monsters but not bosses.
        EnterState(DMS_CASTING, false, -1);
        return;
    }
    // From here on a visible player is required even when the target is a decoy.
    if (!KryMonsterLevel::VisiblePlayer(dungeon)) return;
    const f32 att = f32(td->m_AttRad);
    const KryMonsterValues::Switches& sw = KryMonsterValues::GameSwitches();
    if (td->m_AttackType >= 1 && td->m_AttackType <= 4 && !(m_ReloadTimer > 0) && sw.m_InfightingChance > 0 &&
        Vek::GetRandomEngine().NextFloat01() <= sw.m_InfightingChance) {
        std::vector<KryMonsterObj*> near;
        KryMonsterLevel::CollectMonstersInRadius(dungeon, near, m_X, m_Y, att);
        near.erase(std::remove_if(near.begin(), near.end(),
                                  [&](KryMonsterObj* m) {
                                      return m == this || (m->m_Flags & kDungObjNeverTarget) || !m->CanBeTargeted();
                                  }),
                   near.end());
        if (!near.empty()) {
            // Takes the last monster in the list, which need not be the nearest.
            StartAttack(near.back(), dungeon);
            return;
        }
    }
    if (m_BossData && (m_Link.m_Count != 0 || m_Link.m_CtrlByte != 0) && t == player && dungeon) {
        const Vek::Point2D_f32 p = dungeon->GetNearestPointOnPath(m_X, m_Y);
        const f32 px = m_X - p.m_X, py = m_Y - p.m_Y, pd = std::sqrt(px * px + py * py);
        // Acts only within half the boss's radius plus 50 units of the path.
        if (pd < m_Radius * 0.5f + 50.0f) {
            f32 ux = pd > 0 ? px / pd : 0.0f, uy = pd > 0 ? py / pd : 0.0f;
            const f32 tx = t->m_X - m_X, ty = t->m_Y - m_Y, td2 = std::sqrt(tx * tx + ty * ty);
            f32 vx = td2 > 0 ? tx / td2 : 0.0f, vy = td2 > 0 ? ty / td2 : 0.0f;
            if (IsMelee()) {
                vx = -vx;
                vy = -vy;
            }
            // Adds the unit vector away from the path to the one towards the target, reversed for
            // melee, and walks 400 units along the sum. For a ranged boss pushed along +x with its
            // target along +y, that is about 283 units on each axis. A boss exactly on the path
            // uses the target direction alone.
            ux += vx;
            uy += vy;
            const f32 ul = std::sqrt(ux * ux + uy * uy);
            if (ul > 0) SetDestination(m_X + 400.0f * ux / ul, m_Y + 400.0f * uy / ul);
            EnterState(DMS_MOVE_TO_DEST, false, -1);
            m_DecisionTimer = 1.0f;
            return;
        }
    }
    const bool ranged = IsRangedAttack(td->m_AttackType);
    const bool clear = !ranged || KryMonsterLevel::IsLineClear(dungeon, m_X, m_Y, t->m_X, t->m_Y);
    if (d2 < att * att && clear) {
        StartAttack(t, dungeon);
        return;
    }
    struct Jump {
        u32 m_Tag;
        f32 m_Chance;
        u32 m_Kind;
    };
    const Jump jumps[] = {{kTagArchJump, 0.3f, 6},
                          {kTagJumpAtt, KryMonsterValues::Global("tag_jump_att_chance"), 1},
                          {kTagFireJump, KryMonsterValues::Global("tag_fire_jump_chance"), 2},
                          {kTagShockJump, KryMonsterValues::Global("tag_fire_jump_chance"), 5}};
    // Each tag the type carries gets its own roll, in table order. A roll that succeeds but whose
    // JumpAt returns false falls through to the next entry.
    for (const Jump& j : jumps)
        if (td->HasTag(j.m_Tag) && Vek::GetRandomEngine().NextFloat01() <= j.m_Chance && JumpAt(dungeon, t, j.m_Kind))
            return;
    if (td->HasTag(kTagSpiderChase) && Vek::GetRandomEngine().NextFloat01() < 0.5f &&
        d2 > std::max(62500.0f, att * att * 2.25f)) {
        EnterState(DMS_DISAPPEAR, false, -1);
        m_DecisionTimer = 0;
        PushAIController(new KryAISpiderChase(Vek::RandFloat(1.0f, 5.0f), this, t));
        return;
    }
    if (ranged && !clear) {
        if (d2 >= (0.75f * att) * (0.75f * att)) return;
        const f32 dx = t->m_X - m_X, dy = t->m_Y - m_Y, len = std::sqrt(dx * dx + dy * dy);
        const f32 ux = len > 0 ? dx / len : 0.0f, uy = len > 0 ? dy / len : 0.0f;
        const Vek::Point2D_f32 p = dungeon ? dungeon->GetNearestPointOnPath(m_X, m_Y) : Vek::Point2D_f32(m_X, m_Y);
        // The sign tells on which side of the line to the target the path lies, and the sidestep
        // goes to the other side. With the target along +x and the path point 100 units towards
        // +y, cross is 100, s is 1 and the step is 400 units towards -y. If the path lies almost
        // on the line, the side is random.
        const f32 cross = ux * (p.m_Y - m_Y) - uy * (p.m_X - m_X);
        const f32 s =
            std::fabs(cross) <= 0.1f ? (Vek::GetRandomEngine().NextBool() ? 1.0f : -1.0f) : (cross > 0 ? 1.0f : -1.0f);
        SetDestination(m_X + s * uy * 400.0f, m_Y - s * ux * 400.0f);
        m_Status |= kMnstFleeMark;
        EnterState(DMS_MOVE_TO_DEST, true, -1);
        return;
    }
    SetDestination(t->m_X, t->m_Y);
    EnterState(DMS_MOVE_TO_DEST, false, -1);
    m_DecisionTimer = Vek::RandFloat(1.0f, 5.0f);
}

// ---- the other states -----------------------------------------------------------------

void KryMonsterObj::UpdateState_Stoneskin(KryDungeonBase* dungeon, f32 dt) {
    // The wake-up timer follows the decision speed, while the healing interval runs on plain time.
    m_DecisionTimer -= dt * DecisionSpeed();
    m_SkillCooldown -= dt;
    if (m_SkillCooldown < 0) {
        m_SkillCooldown = KryMonsterValues::Global("mnst_stoneskin_heal_rate");
        if (m_Hearts < m_MaxHearts || m_RegenDelay != 0) {
            bool effect = false;
            // A pending m_RegenDelay is worked off first, one per interval, before hearts are
            // healed.
            if (m_RegenDelay != 0) {
                --m_RegenDelay;
                effect = true;
            } else {
                // Remembered so that the healing effect appears only if Heal really changed
                // something.
                const u8 before = m_Hearts, quarters = m_QuarterDamage;
                Heal(1);
                effect = m_Hearts != before || m_QuarterDamage != quarters;
            }
            if (effect && dungeon) dungeon->AddFxToObj("effects\\dung_char_heal_small_fx.vek", this, true, true);
            // A healing step uses up the update, so waking is tested on a later one.
            return;
        }
    }
    const f32 trig = GetTriggerRadius();
    if (m_DecisionTimer <= 0 && KryMonsterLevel::DistanceSqToPlayer(dungeon, this) < trig * trig) {
        EnterState(DMS_IDLE, false, -1);
        Trigger(0.4f, KryMonsterLevel::VisiblePlayer(dungeon), false);
        // Set after EnterState and Trigger so that neither can overwrite the pause before the
        // first decision.
        m_DecisionTimer = 1.0f;
        if (m_TypeData) m_SkillCooldown = Vek::RandFloat(m_TypeData->m_SkillCdMin, m_TypeData->m_SkillCdMax);
    }
}

void KryMonsterObj::UpdateState_Casting(KryDungeonBase*, f32) {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    KryDungObj* casting = m_CastingObj.Get();
    // The casting object, not a timer, decides how long the state lasts. If it is gone or the hook
    // is absent, the cast counts as over.
    if (casting && hooks.m_CastingBusy && hooks.m_CastingBusy(casting)) return;
    // In a linked stage the boss goes on casting until its second shield byte is 0.
    if (m_BossData && m_BossData->m_StageKind == kBossStageLinked && m_ShieldBytes[1] != 0) return;
    if (m_HierInst)
        if (Vek::HierMover* cast = m_HierInst->FindMoverByClass(KryMonsterCastMover::StaticGetClass()))
            cast->Kill(0.2f);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (m_BossData && casting && hooks.m_CastingBossFlag && hooks.m_CastingBossFlag(casting)) {
        if (m_BossData->m_StageKind == kBossStageLinked) {
            m_MaxHearts = u8(std::min(255, s32(m_ShieldBytes[0]) + s32(m_ShieldBytes[1])));
            if (dungeon) dungeon->PlayDungSoundByName("sound_kry\\boss\\boss_state_2.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        } else if (m_BossData->m_StageKind == kBossStageTimed && dungeon) {
            dungeon->PlayDungSoundByName("sound_kry\\boss\\boss_state_1.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
        }
        TrapInIce(dungeon);
    }
    EnterState(DMS_IDLE, true, -1);
    if (m_TypeData) m_SkillCooldown = Vek::RandFloat(m_TypeData->m_SkillCdMin, m_TypeData->m_SkillCdMax);
    // A boss still packed at this point is unpacked by the end of its cast.
    if (m_BossData && !IsUnpacked()) Unpack(false);
}

void KryMonsterObj::UpdateState_QuestIntro(KryDungeonBase* dungeon, f32) {
    // Reached at once if no voice could be loaded, otherwise on the update after the voice was
    // dropped below. Both ways lead to the type's trigger skill.
    if (!m_BossData || !m_BossData->m_IntroVoice) {
        EnterState(DMS_CASTING, true, m_TypeData ? s8(m_TypeData->m_TriggerSkill) : s8(-1));
        return;
    }
    Vek::SoundStream* voice = m_BossData->m_IntroVoice.Get();
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (voice->IsPlaying() && KryMonsterLevel::CinematicSkipLevel(dungeon) < 5.0f) {
        const bool menu = hooks.m_GameMenuOpen && hooks.m_GameMenuOpen();
        if (menu && !m_BossData->m_IntroVoicePaused) {
            voice->Pause();
            m_BossData->m_IntroVoicePaused = true;
        } else if (!menu && m_BossData->m_IntroVoicePaused) {
            voice->Resume();
            m_BossData->m_IntroVoicePaused = false;
        }
        return;
    }
    if (m_BossData->m_IntroVoicePaused) return;
    voice->Pause();
    // Dropping the voice is the signal for the next update to start the cast.
    m_BossData->m_IntroVoice = nullptr;
}

void KryMonsterObj::UpdateState_Appear(KryDungeonBase*, f32 dt) {
    m_DecisionTimer -= dt * DecisionSpeed();
    // Both the timer and the appear effect must be finished, whichever takes longer.
    if (m_DecisionTimer > 0 || m_EffectRenderer.Get()) return;
    m_Flags |= kDungObjHoverable;
    EnterState(DMS_IDLE, false, -1);
    // Plants become solid only now, when they are fully out.
    if (HasTag(kTagPlant)) m_Flags |= kDungObjSolid;
    m_DecisionTimer = Vek::RandFloat(0.1f, 0.6f);
}

void KryMonsterObj::UpdateState_Disappear(KryDungeonBase*, f32 dt) {
    m_DecisionTimer -= dt * DecisionSpeed();
    if (m_DecisionTimer > 0 || m_EffectRenderer.Get() || m_CustomMover.Get()) return;
    EnterState(DMS_HIDDEN, false, -1);
    // Cleared after the switch, so that a hidden monster neither blocks nor can be hovered over;
    // appearing sets the flags again.
    m_Flags &= ~u32(kDungObjSolid | kDungObjHoverable);
    ResetDecisionTimer();
}

void KryMonsterObj::UpdateState_Hidden(KryDungeonBase* dungeon, f32 dt) {
    // Other hidden monsters do not come back through this update.
    if (!HasTag(kTagSpiderSpawn)) return;
    auto appear = [&] {
        m_Flags |= kDungObjSolid;
        EnterState(DMS_APPEAR, false, -1);
        Trigger(0, KryMonsterLevel::VisiblePlayer(dungeon), true);
        const s16 id = m_TypeData ? m_TypeData->m_TypeId : 0;
        // For most types the timer is 0, so only the effect delays UpdateState_Appear; these two
        // types also wait a second.
        m_DecisionTimer = id == 404 || id == 410 ? 1.0f : 0.0f;
    };
    const bool plant = HasTag(kTagPlant);
    // Once a plant's delay is running it appears when the time is up, even if the player has moved
    // away.
    if (plant && m_ReappearTimer > 0) {
        m_ReappearTimer -= dt;
        if (m_ReappearTimer <= 0) appear();
        return;
    }
    const f32 trig = GetTriggerRadius();
    if (KryMonsterLevel::DistanceSqToPlayer(dungeon, this) < trig * trig) {
        // A value below -1 means that no delay has been rolled yet. The first approach rolls one
        // and waits; from -1 to 0 the plant appears straight away.
        if (plant && m_ReappearTimer < -1.0f) {
            m_ReappearTimer = Vek::RandFloat(0.5f, 2.5f);
            return;
        }
        appear();
    }
}

void KryMonsterObj::UpdateState_Incapacitated(KryDungeonBase*, f32 dt) {
    // Ends the freeze or stun early and returns to idle, where UpdateState_Idle makes the kill.
    if (IsUnpacked() && m_Hearts == 0 && !HasTag(kTagSlimySpore)) {
        if (IsFrozen()) {
            SetFrozen(nullptr, false);
        } else if (auto* stun = Vek::VekCast<KryStunObj>(m_StunObj.Get())) {
            if (stun->m_Remaining > 0.5f || stun->m_Remaining < 0) stun->m_Remaining = 0.5f;
        }
        EnterState(DMS_IDLE, true, -1);
        return;
    }
    if (IsFrozen()) {
        m_SlowedTimer -= dt;
        // The freeze ends when the timer reaches the status duration, not 0: a timer of 6 with a
        // duration of 2 freezes for 4 seconds and leaves 2 on the timer.
        if (!(m_SlowedTimer > GetStatusDuration())) SetFrozen(nullptr, false);
        return;
    }
    if (m_StunObj.Get()) return;
    EnterState(DMS_IDLE, true, -1);
}

s32 KryMonsterObj::UpdateState_Dead(KryDungeonBase* dungeon) {
    // Returns 1 once the monster has been handed over for removal and 0 while it must still be
    // updated. No explosion mover, or a kill by a hit, means plain removal as soon as the
    // remaining movers and effects are done.
    auto* exp = Vek::VekCast<KryMonsterExpMover>(m_DeathExpMover.Get());
    if (!exp || (m_Status & kMnstKilledByHit)) {
        if (m_CustomMover.Get()) return 0;
        if (m_State == DMS_DEAD_PRE_EXP)
            Vek::Log(Vek::kLogError, "KryMonsterObj::UpdateState_Dead -> monster should not be in DMS_DEAD_PRE_EXP");
        if (m_AttackMover.Get() || m_PowerAttackMover.Get() || m_EffectRenderer.Get()) return 0;
        if (dungeon) dungeon->RemoveObject(this, 0.5f);
        return 1;
    }
    if (m_State != DMS_DEAD_PRE_EXP)
        Vek::Log(Vek::kLogError, "KryMonsterObj::UpdateState_Dead -> monster is not in DMS_DEAD_PRE_EXP");
    if (exp->m_T < 1.0f) return 0;
    // Raises the shake to at least 1 without weakening a stronger one.
    if (m_BossData && dungeon) dungeon->m_ShakeStrength = std::max(dungeon->m_ShakeStrength, 1.0f);
    const u8 kind = exp->m_OnDeathId;
    // The id picks the explosion. Size 3 is used for the lower id of each poison, ice and fire
    // pair and size 4 for the higher; 20 is the fire blast of size 2, which burns for one tick.
    switch (kind) {
        case 0:
        case 1: PoisonExplosion(kind == 0 ? 3 : 4); break;
        case 19:
            PoisonExplosion(4);
            KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, 602, 4, 0, m_Radius * 4, -100, 0, m_X, m_Y);
            break;
        case 2:
        case 3: IceExplosion(kind == 2 ? 3 : 4); break;
        case 11:
        case 12:
        case 20: FireExplosion(kind == 11 ? 3 : kind == 12 ? 4 : 2); break;
        case 13:
            FireExplosion(3);
            KryMonsterLevel::SpawnMonstersAroundPointJump(
                dungeon, 102, KryMonsterValues::CurrentGame().m_Difficulty + 3, 1, m_Radius * 4, -100, 0, m_X, m_Y);
            break;
        case 14:
        case 15: {
            // One number drives the spores, the icicles and the spawned monsters: 2 for id 14 and
            // 3 for id 15.
            const s32 n = kind == 14 ? 2 : 3;
            KryMonsterLevel::ThrowSpores(dungeon, this, n, m_Status & kMnstPassedOn, m_X, m_Y, 0, 0);
            KryMonsterLevel::ThrowIcicles(dungeon, n, m_X, m_Y);
            KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, 102, n, 0, m_Radius * 4, -100, 0, m_X, m_Y);
            break;
        }
        case 18: KryMonsterLevel::ThrowIcicles(dungeon, 2, m_X, m_Y); break;
        default: break;
    }
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    const bool held = m_BossData && IsQuestBossId(m_BossData->m_BossId) && hooks.m_QuestHoldsAfterDeath &&
                      hooks.m_QuestHoldsAfterDeath(this);
    if (!held) {
        // Coming from DMS_DEAD_PRE_EXP, this does not start the death effects again and passes the
        // id on to the script.
        EnterState(DMS_DEAD, false, s8(kind));
        exp->Kill(0.2f);
        // With the mover gone, the next update takes the removal branch at the top.
        m_DeathExpMover = nullptr;
    }
    return 0;
}

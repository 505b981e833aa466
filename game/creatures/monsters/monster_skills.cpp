// The monster skills: whether a skill may be chosen, the dispatcher run when
// a bubble completes, the summoning steps most skills share and the skills
// with a longer procedure.

#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/lightning_fx.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_spawn_monster_control.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_furniture_objs.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace {

// Decides whether a monster skill may be chosen and carries it out. CanCastSkill weighs distances,
// danger and living summons; ExecuteSkill stores the bubble's offset, works out start directions
// and passes on to a scatter, a ring or one of the longer procedures. SparkSummon and the rings
// send sparks that bring their monsters, while SummonInCircle puts monsters into the level itself.
// Numbers come from the skills table, where skill n reads row n + 1, and from the game's levels
// gathered by Inputs. Several filters appear both in CanCastSkill and in the procedure for the
// same skill and have to be changed together.
constexpr f32 kPi = std::numbers::pi_v<f32>;

// A cell of the skill's row of the skills table; 0 when missing.
f32 SkillVar(u32 row, u32 k) {
    KryvaneGame* game = KryMonsterValues::Game();
    Vek::DataMatrix* table = game ? game->m_SkillsTable.Get() : nullptr;
    // Columns stop at "var3": an index of 5 reads the same cell as 3.
    const std::string col = "var" + std::to_string(std::min<u32>(k, 3));
    const s32 c = table ? table->GetCol(col) : -1;
    // A missing table leaves c at -1, so the first test ends the function before the table is
    // touched. The row is checked because callers compute it from the skill number.
    if (c < 0 || s32(row) >= table->GetRowCount()) return 0.0f;
    // "0.25" also reads as the integer 0: the float first.
    if (table->IsCellOfType(s32(row), c, Vek::DataMatrix::kCellFloat)) return table->GetFloat(s32(row), c);
    if (table->IsCellOfType(s32(row), c, Vek::DataMatrix::kCellInt)) return f32(table->GetInt(s32(row), c));
    return 0.0f;
}
// "var0" of the skill's own row.
f32 Var0(u8 skill) { return SkillVar(u32(skill) + 1, 0); }

// The game's levels as the skills need them, filled once per cast by Inputs. The defaults stand
// for a game without any of them.
struct SkillInputs {
    u8 m_S = 0;   // freeplay level
    u8 m_D = 0;   // quest level
    s32 m_G = 1;  // player level on start
    // The character's stage, at most 3 and 0 without a character. It picks the var column for
    // skills 17, 65 and 40 and raises the number of targets for skill 33.
    u32 m_KC = 0;
    // The quest level minus 2, held within 0 to 3: quest level 1 gives 0, 4 gives 2 and 6 gives 3.
    // It stays in the range of the var columns.
    u32 m_KD = 0;
    s32 m_L = 0;  // summon level
};

SkillInputs Inputs() {
    const KryMonsterValues::GameContext g = KryMonsterValues::CurrentGame();
    SkillInputs in;
    in.m_S = g.m_FreeplayLevel;
    in.m_D = g.m_QuestLevel;
    in.m_G = g.m_PlayerLevelOnStart;
    const KryCharacter* character = KryMonsterValues::Character();
    in.m_KC = character ? std::min<u32>(character->GetStage(), 3) : 0;
    in.m_KD = u32(std::clamp(s32(in.m_D) - 2, 0, 3));
    // Player level 30 on quest level 3 gives 27, which is capped to 23.
    in.m_L = std::min(in.m_G - s32(in.m_D), 23);
    // From quest level 2 on, the distance to the recommended level is added. With player level 30,
    // quest level 3 and a recommended 28, the 23 from above becomes 25. The cap comes before this
    // sum, so the result may pass 23.
    if (in.m_D >= 2) {
        KryvaneGame* game = KryMonsterValues::Game();
        Vek::DataMatrix* quests = game ? game->m_QuestsTable.Get() : nullptr;
        const s32 row = quests ? quests->GetRow("1_min_recomend_lvl", true) : -1;
        // Quest levels above 4 share the column "4".
        const s32 col = row >= 0 ? quests->GetCol(std::to_string(std::min<u8>(in.m_D, 4))) : -1;
        s32 recommended = 0;
        if (col >= 0 && quests->IsCellOfType(row, col, Vek::DataMatrix::kCellInt))
            recommended = quests->GetInt(row, col);
        in.m_L += in.m_G - recommended;
    }
    return in;
}

// The threat limit for the freeplay level: the base factor outside 1..4.
f32 ThreatLimit(f32 base, f32 t1, f32 t2, f32 t3, f32 t4) {
    // With a multiplier of 1, a base of 10 gives 250 at freeplay level 0; at level 2 a factor of
    // 14 gives 350.
    const u8 s = KryMonsterValues::CurrentGame().m_FreeplayLevel;
    const f32 f = s == 1 ? t1 : s == 2 ? t2 : s == 3 ? t3 : s == 4 ? t4 : base;
    return KryMonsterValues::Multiplier(KryMonsterValues::kMultMasakraThresh) * 25.0f * f;
}

// Dead summons may still be in the list, so being listed is not enough. Entries that are gone or
// are no monsters are passed over.
bool HasLiveSummons(const KryMonsterObj* caster) {
    for (const auto& s : caster->m_SkillSummons) {
        auto* m = Vek::VekCast<KryMonsterObj>(s.Get());
        if (m && !m->IsDead()) return true;
    }
    return false;
}

// Walks the whole chain of controllers, as a teleport may sit below others. Skill 31 uses it both
// when being chosen and when cast, so a monster already teleporting is neither counted nor sent
// off again.
bool HasTeleportController(const KryMonsterObj* m) {
    for (KryMonsterAIControllerBase* c = m->m_AIHead.Get(); c; c = c->m_Next.Get())
        if (Vek::VekCast<KryAITeleport>(c) || Vek::VekCast<KryAISpiderChase>(c) || Vek::VekCast<KryAITeleportBolt>(c))
            return true;
    return false;
}

bool IsTargetable(KryMonsterObj* m) { return m->CanBeTargeted() && !(m->m_Flags & kDungObjNeverTarget); }

// The other monsters within the radius of the caster that pass the test.
template <class Test>
std::vector<KryMonsterObj*> Others(KryDungeonBase* dungeon, KryMonsterObj* caster, f32 radius, Test test) {
    std::vector<KryMonsterObj*> near, out;
    // The search is centred on the caster and can return it too, which is why the filter below
    // drops it by pointer.
    KryMonsterLevel::CollectMonstersInRadius(dungeon, near, caster->m_X, caster->m_Y, radius);
    for (KryMonsterObj* m : near)
        if (m != caster && test(m)) out.push_back(m);
    return out;
}

bool MayReceiveBoneShield(KryMonsterObj* m) { return m->CanReceiveShield() && !m->IsDead(); }

// Either the tag or the status bit makes a monster poisonous. With m_UniversalStatus on, that
// holds only for monsters with boss data, so an ordinary poison monster then remains a target for
// skill 33.
bool CountsAsPoisonous(KryMonsterObj* m) {
    const bool poison = m->HasTag(kTagPoison) || (m->m_Status & kMnstPoisonImmune);
    return poison && (!KryMonsterValues::GameSwitches().m_UniversalStatus || m->m_BossData);
}

// Each position from the back swaps with a random one at or before it, itself included, which
// makes all orders equally likely for an even generator. Lists of none or one are left as they
// are.
void Shuffle(std::vector<KryMonsterObj*>& list) {
    for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[Vek::GetRandomEngine().NextBelow(u32(i))]);
}

// Two equal points give a zero vector instead of a division by zero; ExecuteSkill relies on that
// zero to fall back to the caster's facing.
Vek::Point2D_f32 Unit(f32 x, f32 y) {
    const f32 len = std::sqrt(x * x + y * y);
    return len > 0 ? Vek::Point2D_f32{x / len, y / len} : Vek::Point2D_f32{0, 0};
}

// The unit vector of a facing sector (the inverse of the sector of a delta).
Vek::Point2D_f32 FacingVector(u8 sector) {
    // The two lines reduce to an angle of (10 - sector) times 22.5 degrees. Sector 10 gives (0,
    // 1), sector 6 gives (1, 0) and sector 2 gives (0, -1).
    const f32 a = (f32(sector) - 9.5f) * 2.0f * kPi / 16.0f;
    const f32 theta = kPi / 16.0f - a;
    return {std::sin(theta), std::cos(theta)};
}

// A quarter turn takes (1, 0) to (0, 1). A zero vector stays zero at any angle.
Vek::Point2D_f32 Rotate(Vek::Point2D_f32 v, f32 a) {
    const f32 c = std::cos(a), s = std::sin(a);
    return {v.m_X * c - v.m_Y * s, v.m_X * s + v.m_Y * c};
}

Vek::Point2D_f32 CameraPoint(KryDungeonBase* dungeon) { return {f32(dungeon->m_CameraX), f32(dungeon->m_CameraY)}; }

// A new summon appearing at the point, not yet in the level.
Vek::RefPtr<KryMonsterObj> MakeSummon(s32 type, s32 rescale, f32 x, f32 y, u32 linkBit) {
    Vek::RefPtr<KryMonsterObj> made(new KryMonsterObj());
    made->Init(type, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, 0, rescale,
               false, x, y);
    // Added after Init and with OR, so the status bits Init has set stay as they are.
    made->m_Status |= linkBit;
    return made;
}

// Brings a summon into the level at once.
void BringIn(KryDungeonBase* dungeon, s32 type, s32 rescale, f32 x, f32 y, u32 linkBit) {
    // The temporary reference lives until the end of this statement, so the pointer stays valid
    // throughout AddObject.
    dungeon->AddObject(MakeSummon(type, rescale, x, y, linkBit).Get(), false);
}

// A falling rock set up on the point, with its marker; both unplaced.
struct Rock {
    Vek::RefPtr<KryDungObj> m_Rock, m_Marker;
};
Rock MakeRock(const char* label) {
    // Either object may come back null, so callers test both before placing anything.
    Rock r{KryCreateDungObj(KryClassName::kAvalanche), KryCreateDungObj(KryClassName::kReservedSpace)};
    if (KryIReservedSpace* space = KryAs<KryIReservedSpace>(r.m_Marker.Get())) space->Setup(40.0f, 1.0f, label, 0x4803);
    return r;
}
void SetupRock(const Rock& r, f32 delay, u8 deluxe, u8 damage, u8 kind, Vek::Point2D_f32 at, KryPlayerObj* movement) {
    KryIAvalanche* rock = KryAs<KryIAvalanche>(r.m_Rock.Get());
    if (!rock) return;
    // Touches only the rock; placing the marker is left to the caller.
    rock->Setup(delay, deluxe, damage, kind, 0, at);
    // A null player means a rock without movement values. Otherwise the walk point and speed are
    // copied as they are now, and later changes to the player do not reach the array.
    if (movement) {
        const f32 values[3] = {movement->m_WalkPoint[0], movement->m_WalkPoint[1], movement->m_Speed};
        rock->SetMovementValues(values);
    }
}
// One rock and its marker on the point, added without tests.
void DropRock(KryDungeonBase* dungeon, f32 delay, u8 deluxe, u8 damage, u8 kind, Vek::Point2D_f32 at, const char* label,
              KryPlayerObj* movement) {
    const Rock r = MakeRock(label);
    // A rock never goes in without its marker: if one of them is missing, neither is added.
    if (!r.m_Rock || !r.m_Marker) return;
    SetupRock(r, delay, deluxe, damage, kind, at, movement);
    r.m_Marker->SetPos(at.m_X, at.m_Y);
    dungeon->AddObject(r.m_Rock.Get(), false);
    dungeon->AddObject(r.m_Marker.Get(), false);
}
u8 CritDamage(const KryMonsterObj* caster) { return caster->m_TypeData ? caster->m_TypeData->m_CritDmg : 0; }
// A point at a signed distance along the player's path from where it stands.
Vek::Point2D_f32 PathPointNear(KryDungeonBase* dungeon, KryPlayerObj* player, f32 distance) {
    s32 from = -1, to = -1;
    f32 fraction = 0;
    player->GetPathPlace(from, to, fraction);
    // With no place on the path there is nothing to walk along, and the player's own position is
    // used.
    if (from < 0) return player->GetPos();
    // Walking backwards is walking forwards with the ends exchanged. At 0.3 of the way from A to
    // B, the same spot is 0.7 of the way from B to A. Only the size of the distance is passed on
    // below.
    if (distance < 0 && to >= 0) {
        std::swap(from, to);
        fraction = 1.0f - fraction;
    }
    return dungeon->AdvanceAlongPath(from, to, fraction, std::fabs(distance), -1, nullptr, nullptr, nullptr, nullptr,
                                     false, 0, 0);
}

// The registered cook pots not yet used, in a level.
std::vector<KryCookPot*> FreeCookPots() {
    std::vector<KryCookPot*> out;
    for (auto* entry : Vek::AutoInstanceList<KryCookPot>::Instances()) {
        KryCookPot* pot = Vek::AutoInstanceList<KryCookPot>::Of(entry);
        if (!pot->m_Consumed && pot->IsInGrid()) out.push_back(pot);
    }
    // Sorting by position makes the order independent of how the pots were registered. Carrot
    // takes the first of equally near pots, so this order also settles ties.
    std::sort(out.begin(), out.end(), [](const KryCookPot* a, const KryCookPot* b) {
        return a->m_X != b->m_X ? a->m_X < b->m_X : a->m_Y < b->m_Y;
    });
    return out;
}

// A summoning spark from the source (its effect drawn at the offset) to the
// point; the monster it brings is one of the owner's summons and carries the
// link bit.
bool SparkIn(KryDungeonBase* dungeon, s32 type, s32 rescale, f32 x, f32 y, KryMonsterObj* owner, u32 linkBit,
             Vek::Point2D_f32 source, Vek::Point2D_f32 offset, f32 radius) {
    KrySparkSummonObj* spark =
        KrySparkSummonObj::SendTo(dungeon, type, nullptr, rescale, 0, 0, source, offset, {x, y}, radius, 0);
    // False lets SummonRingList count the try as failed and look for another point.
    if (!spark) return false;
    // A null owner leaves the summon out of anyone's list, so it does not hold back a later cast
    // through HasLiveSummons.
    spark->m_Summoner = owner;
    spark->m_StatusBits = linkBit;
    return true;
}

}  // namespace

// ---- whether a skill may be chosen ------------------------------------------------------

bool KryMonsterCastingObj::CanCastSkill(u8 skill, KryDungeonBase* dungeon, KryMonsterObj* caster) {
    // Stands before the other tests because the carrot depends on the pots alone and can be thrown
    // without a caster.
    if (skill == BMS_CARROT_COOK) return !FreeCookPots().empty();
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!dungeon || !caster || !player || player->IsDead()) return false;
    // Distances stay squared, so every radius below is squared as well and no root is needed.
    const f32 dist2 = KryMonsterLevel::DistanceSqToPlayer(dungeon, caster);
    const f32 trig = caster->GetTriggerRadius();
    const f32 att = caster->m_TypeData ? f32(caster->m_TypeData->m_AttRad) : 0.0f;
    const f32 threatHere = KryMonsterLevel::GetDangerAt(dungeon, caster->m_X, caster->m_Y);
    const f32 threatPlayer = KryMonsterLevel::GetDangerAt(dungeon, player->m_X, player->m_Y);
    // At freeplay level 0 with a multiplier of 1 the three limits are 250, 200 and 150. The
    // heavier the summon group, the lower the limit it is tested against.
    const f32 tHigh = ThreatLimit(10, 12, 14, 16, 20), tMid = ThreatLimit(8, 9.6f, 11.2f, 12.8f, 16),
              tLow = ThreatLimit(6, 7.2f, 8.4f, 9.6f, 12);
    const f32 v0 = Var0(skill);
    switch (skill) {
        case 10:
        case 11:
        case 12:
            // Needs at least one other hurt monster within 500; the caster's own wounds do not
            // count. HealSkill uses the same filter.
            return !Others(dungeon, caster, 500.0f, [](KryMonsterObj* m) {
                        return m->m_Hearts < m->m_MaxHearts && m->IsUnpacked() && IsTargetable(m);
                    }).empty();
        case 6: return dist2 <= v0 * v0;
        case 9:
            // The same filter as in BoneShield, so a skill chosen here had a target at that
            // moment. Monsters with fewer than 2 hearts are left out.
            return !Others(dungeon, caster, v0, [](KryMonsterObj* m) {
                        return MayReceiveBoneShield(m) && m->m_Hearts >= 2 && IsTargetable(m);
                    }).empty();
        case 31:
            // At least two monsters must be there to send away, picked by the tests that
            // TeleportOthers repeats.
            return Others(dungeon, caster, v0, [](KryMonsterObj* m) {
                       return !m->IsDead() && IsTargetable(m) && !HasTeleportController(m);
                   }).size() >= 2;
        case 8: return Others(dungeon, caster, v0, [](KryMonsterObj* m) { return m->IsThrowable(); }).size() >= 2;
        // A caster that has the bone skin, by tag or by status bit, does not ask for it again.
        case 5: return !caster->HasTag(kTagBoneskin) && !(caster->m_Status & kMnstBoneSkin) && dist2 <= trig * trig;
        case 33:
            // Two monsters that are not yet poisonous make the cast worthwhile.
            // TurnOthersPoisonous filters in the same way.
            return dist2 <= trig * trig && Others(dungeon, caster, v0, [](KryMonsterObj* m) {
                                               return !CountsAsPoisonous(m) &&
                                                      !(m->m_TypeData && m->m_TypeData->m_Family == 7);
                                           }).size() >= 2;
        case 2:
        case 3:
        // 0.64 is 0.8 squared, so the player must be within 80 percent of the trigger radius: 400
        // for a radius of 500.
        case 4: return caster->GetMoveStyle() != kMovePathWalker && dist2 <= 0.64f * trig * trig;
        // With an attack radius of 100 and a trigger radius of 500, a player at 50 or at 600
        // always allows it. At 300 the danger around the player decides.
        case 17: return dist2 <= att * att || dist2 > trig * trig || threatPlayer < tHigh;
        // Only the band between the two radii counts: with 100 and 500, a player at 300 fits, one
        // at 50 or 600 does not.
        case 65: return dist2 > att * att && dist2 <= trig * trig;
        case 18:
        case 19:
        case 20:
        case 23:
        case 24:
        case 25:
        case 47:
        case 63:
        case 70:
        case 74: return threatHere < tHigh;
        case 26:
        case 27:
        case 67:
        case 28:
        case 34:
        case 35:
        case 60:
        case 64: return threatHere < tMid;
        case 29:
        case 66: return threatHere < tLow;
        case 48:
        case 49:
        case 50:
        case 52:
        case 53:
        case 54:
        case 55:
        case 56:
        case 57:
        case 58:
        case 59:
        case 62:
        case 36:
        case 68:
        case 69:
        // These skills give their summons an owner, so a new group waits until the last one is
        // dead, even where the danger is low.
        case 73: return !HasLiveSummons(caster) && threatHere < tMid;
        case 21:
        case 22:
        case 61:
        case 51: return !HasLiveSummons(caster) && threatHere < tLow;
        // Measured at the player, as this ring is set around the player and not around the caster.
        case 37: return !HasLiveSummons(caster) && threatPlayer < tMid;
        // Skills without a rule of their own need only a dungeon, a caster and a living player.
        default: return true;
    }
}

// ---- the summoning steps ----------------------------------------------------------------

void KryMonsterCastingObj::SparkSummon(s32 type, f32 spread, u32 count, KryMonsterObj* owner, s32 rescale,
                                       Vek::Point2D_f32 centre) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryMonsterObj* caster = GetCaster();
    if (!dungeon) return;
    // The caster's kMnstPassedOn bit is handed down to what it summons; without a caster the
    // summons get none.
    const u32 linkBit = caster ? (caster->m_Status & kMnstPassedOn) : 0;
    KryMonsterTypeData* td = KryMonsterTypeData::Get(s16(type), 0, rescale);
    // An unknown type is still tried, with a radius of 20 for the space test.
    const f32 radius = td ? td->m_Radius : 20.0f;
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    // Each summon gets 20 tries. If none finds room it is dropped, so count is an upper limit.
    constexpr u32 kAttempts = 20;
    for (u32 n = 0; n < count; ++n) {
        for (u32 a = 0; a < kAttempts; ++a) {
            // Both axes are drawn separately, so the points fill a square of side 2 * spread and
            // not a circle.
            const f32 x = centre.m_X + Vek::RandFloat(-spread, spread);
            const f32 y = centre.m_Y + Vek::RandFloat(-spread, spread);
            // The first ten tries also keep clear of the player: a radius of 20 rejects points
            // closer than 46. The last ten give that up, so a crowded place can still be filled.
            if (a < kAttempts / 2 && player) {
                const f32 dx = x - player->m_X, dy = y - player->m_Y, keep = radius + 26.0f;
                if (dx * dx + dy * dy < keep * keep) continue;
            }
            if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, radius)) continue;
            SparkIn(dungeon, type, rescale, x, y, owner, linkBit, {m_X, m_Y}, {m_SourceDx, m_SourceDy}, radius);
            break;
        }
    }
}

// A ring of one type is a list with that type repeated; a count of 0 gives an empty list, and
// nothing is summoned.
void KryMonsterCastingObj::SummonRing(s32 type, u32 count, f32 radius, KryMonsterObj* owner, s32 rescale, u32 linkFlag,
                                      Vek::Point2D_f32 centre, Vek::Point2D_f32 direction) {
    SummonRingList(std::vector<s32>(count, type), radius, owner, rescale, linkFlag, centre, direction);
}

void KryMonsterCastingObj::SummonRingList(const std::vector<s32>& types, f32 radius, KryMonsterObj* owner, s32 rescale,
                                          u32 linkFlag, Vek::Point2D_f32 centre, Vek::Point2D_f32 direction) {
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    const u32 n = u32(types.size());
    // Has to come before the division by n.
    if (n == 0 || !dungeon) return;
    const f32 step = 2.0f * kPi / f32(n);
    // An even ring is turned by half a step, so two monsters stand to either side of the
    // direction; with four they are at 45, 135, 225 and 315 degrees. An odd ring starts right on
    // it. A zero direction would gather all of them around the centre.
    Vek::Point2D_f32 dir = n % 2 == 0 ? Rotate(direction, step / 2.0f) : direction;
    for (s32 type : types) {
        KryMonsterTypeData* td = KryMonsterTypeData::Get(s16(type), 0, rescale);
        const f32 r = td ? td->m_Radius : 20.0f;
        // Up to eleven rounds of four tries, each round looser than the last. Round 0 stays within
        // 1 unit of the ideal point, round 3 within 61 and round 10 within 201, while the ring
        // itself widens by 1 each round.
        for (u32 t = 0; t <= 10; ++t) {
            const f32 spread = 1.0f + 20.0f * f32(t);
            const f32 cx = centre.m_X + dir.m_X * (radius + f32(t)), cy = centre.m_Y + dir.m_Y * (radius + f32(t));
            bool placed = false;
            for (u32 a = 0; a < 4 && !placed; ++a) {
                const f32 x = cx + Vek::RandFloat(-spread, spread), y = cy + Vek::RandFloat(-spread, spread);
                if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, r)) continue;
                placed = SparkIn(dungeon, type, rescale, x, y, owner, linkFlag, {m_X, m_Y}, {m_SourceDx, m_SourceDy}, r);
            }
            if (placed) break;
        }
        // Turns on even when nothing was placed: a blocked spot leaves a gap and the others keep
        // their angles.
        dir = Rotate(dir, step);
    }
}

// Adds finished monsters to the level directly, with no spark and no owner passed on. Each one
// stands in the level before the next spot is tested, so they do not land on each other.
void KryMonsterCastingObj::SummonInCircle(KryDungeonBase* dungeon, s32 type, s32 rescale, f32 minRadius, f32 maxRadius,
                                          u32 count, Vek::Point2D_f32 centre, u32 linkBit) {
    if (count == 0 || !dungeon) return;
    KryMonsterTypeData* td = KryMonsterTypeData::Get(s16(type), 0, rescale);
    // The radius for the space test comes from the type, and here an unknown type ends the call
    // instead of falling back to 20.
    if (!td) {
        Vek::Log(Vek::kLogWarning, "SummonInCircle: Monster definition for type <%d> not found", type);
        return;
    }
    Vek::Point2D_f32 dir{1.0f, 0.0f};
    const f32 step = 2.0f * kPi / f32(count);
    for (u32 i = 0; i < count; ++i) {
        // The angle stays the same for all three tries and only the distance is drawn again. After
        // three blocked spots this place in the circle remains empty.
        for (u32 tryNo = 0; tryNo < 3; ++tryNo) {
            // With limits of 800 and 900, a draw of 0.25 gives 825.
            const f32 d = minRadius + Vek::GetRandomEngine().NextFloat01() * (maxRadius - minRadius);
            const f32 x = centre.m_X + dir.m_X * d, y = centre.m_Y + dir.m_Y * d;
            if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, td->m_Radius)) continue;
            BringIn(dungeon, type, rescale, x, y, linkBit);
            break;
        }
        dir = Rotate(dir, step);
    }
}

// ---- the dispatcher ---------------------------------------------------------------------

const std::vector<s32>& KryMonsterCastingObj::SummonedTypes(u8 skill) {
    // Static, because a reference to it is returned. The lists below repeat types written in
    // ExecuteSkill and the wave procedures, so a type changed there must be changed here as well.
    static const std::vector<s32> kNone;
    static const std::map<u8, std::vector<s32>> kTypes = {
        {18, {102}},
        {19, {102}},
        {20, {602}},
        {21, {412}},
        {22, {106}},
        {23, {401}},
        {24, {401}},
        {25, {601, 602}},
        {26, {601, 602}},
        {27, {604}},
        {28, {604}},
        {29, {604}},
        {39, {704, 102, 401}},
        {40, {104, 401}},
        {41, {308, 309, 406, 401}},
        {42, {304, 401}},
        {43, {104, 601, 401}},
        {44, {608, 401}},
        {47, {701}},
        {48, {701}},
        {49, {601}},
        {50, {610}},
        {51, {305}},
        {52, {304, 303}},
        {53, {201, 205, 206, 207}},
        {54, {703}},
        {55, {610}},
        {56, {404}},
        {57, {606}},
        {58, {413}},
        {59, {502}},
        {60, {403}},
        {61, {409}},
        {62, {406}},
        {63, {601}},
        {64, {301}},
        {66, {406}},
        {67, {403, 406}},
        {68, {111}},
        {69, {705}},
        {70, {613, 109}},
        {73, {706}},
        {74, {413, 102}},
        {75, {102, 705, 701, 401, 204}},
        {76, {209, 704, 101, 102, 110}},
        {77, {301, 705, 405, 302, 306, 308}},
        {78, {602, 604, 502, 501, 601, 610}},
    };
    const auto it = kTypes.find(skill);
    // Skills missing from the table share the empty list. Among them are 34 to 37, whose types are
    // drawn at random during the cast.
    return it == kTypes.end() ? kNone : it->second;
}

// Returns before any effect when the dungeon or the player is missing, so the procedures called
// from here may use the player without a test. Most cases also need the caster; with none, only
// the cast sound is heard.
void KryMonsterCastingObj::ExecuteSkill(u8 skill, KryDungeonBase* dungeon, f32 dx, f32 dy) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!dungeon || !player) return;
    // Stored before the switch, since SparkSummon and the rings read these members for the place
    // where a spark is drawn.
    m_SourceDx = dx;
    m_SourceDy = dy;
    dungeon->PlayDungSoundByName("sound_kry\\cast_cast.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    KryMonsterObj* caster = GetCaster();
    const u32 link = caster ? (caster->m_Status & kMnstPassedOn) : 0;
    const SkillInputs in = Inputs();
    const Vek::Point2D_f32 casterPos = caster ? caster->GetPos() : GetPos();
    const Vek::Point2D_f32 playerPos = player->GetPos();
    // Start directions of the rings; from a point to itself the caster's facing.
    auto direction = [&](Vek::Point2D_f32 from, Vek::Point2D_f32 to) {
        // Player and caster on one spot give a zero vector, which could not spread a ring. The
        // caster's facing replaces it if there is a body.
        Vek::Point2D_f32 d = Unit(to.m_X - from.m_X, to.m_Y - from.m_Y);
        if (d.m_X == 0 && d.m_Y == 0 && caster && caster->m_HierInst)
            d = FacingVector(caster->m_HierInst->GetCurrentDir());
        return d;
    };
    // "away" starts a ring on the caster's far side from the player, "toward" on the side facing
    // the player.
    const Vek::Point2D_f32 away = direction(playerPos, casterPos), toward = direction(casterPos, playerPos);
    // The skills that pass true for owned are ones that CanCastSkill holds back while summons
    // live. Turning that value around here needs the matching change in the list there.
    auto ring = [&](s32 type, u32 count, f32 radius, bool owned, Vek::Point2D_f32 centre, Vek::Point2D_f32 dir,
                    s32 rescale = -100) {
        SummonRing(type, count, radius, owned ? caster : nullptr, rescale, link, centre, dir);
    };
    auto ringList = [&](const std::vector<s32>& types, f32 radius, s32 rescale, Vek::Point2D_f32 dir) {
        SummonRingList(types, radius, nullptr, rescale, link, casterPos, dir);
    };
    auto needs = [&] { return caster != nullptr; };
    switch (skill) {
        case 0:
            if (caster) caster->PushAIController(new KryAIStationaryAttack(1));
            break;
        case 1:
            if (caster) caster->PushAIController(new KryAIStationaryAttack(0));
            break;
        case 46:
            if (caster) caster->PushAIController(new KryAIStationaryAttack(2));
            break;
        case 2:
        case 3:
        case 4:
            // Skills 2, 3 and 4 become elements 1, 2 and 3, the numbers ElementWave uses too.
            if (needs()) ElementTeleport(caster, u8(skill - 1));
            break;
        case 5:
        case 9:
            if (needs()) BoneShield(dungeon, caster, skill == 9);
            break;
        case 6:
            if (needs() && caster->m_HierInst) {
                caster->CallExplodePoison(dungeon, 3, 0.1f, 0.2f, Var0(6));
                // The mover may already be gone, so it is fetched and tested before it is ended.
                if (Vek::HierMover* scatter = m_ScatterMover.Get()) scatter->Kill(0.3f);
            }
            break;
        case 7:
            if (needs()) {
                caster->PushAIController(new KryAICharge());
                dungeon->PlayRandomSoundOfType(9, 0, m_X, m_Y, 1.0f, 1.0f);
            }
            break;
        case 8:
            if (needs()) {
                Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj());
                // Setup can refuse; then neither the wave nor its sound appears.
                if (wave->Setup(Var0(8), 400.0f, 1.0f, caster, 1, caster->m_X, caster->m_Y)) {
                    dungeon->AddObject(wave.Get(), false);
                    dungeon->PlayDungSoundByName("sound_kry\\gen_monster_call.ogg", 0, caster->m_X, caster->m_Y, 1.0f,
                                                 1.0f);
                }
            }
            break;
        case 10:
        case 11:
        case 12:
            if (needs()) HealSkill(dungeon, caster, skill);
            break;
        case 17:
        case 65:
            // The stage picks the column: at stage 2, skill 17 reads var2 of row 18, and the cast
            // drops any fraction.
            if (needs()) caster->PushAIController(new KryAISpiderSpit(5.0f, s32(SkillVar(skill + 1u, in.m_KC))));
            break;
        case 18:
            if (needs()) SparkSummon(102, 150, 4, nullptr, -100, casterPos);
            break;
        case 19:
            if (needs()) PimpRain(dungeon);
            break;
        case 20:
            if (needs()) SparkSummon(602, 150, 4, nullptr, -100, casterPos);
            break;
        case 21:
            if (needs()) ring(412, 1, 160, true, casterPos, toward);
            break;
        case 61:
            if (needs()) ring(409, 1, 160, true, casterPos, toward);
            break;
        case 22:
            if (needs()) ring(106, in.m_S == 4 ? 4 : 2, 200, true, casterPos, away);
            break;
        case 23:
            if (needs()) ring(401, 4, 200, false, casterPos, away);
            break;
        case 24:
            // Scattered around the player, unlike the other SparkSummon cases. The clearance from
            // the player in the first ten tries matters most here.
            if (needs()) SparkSummon(401, 200, 4, nullptr, -100, playerPos);
            break;
        case 25:
        case 26:
            if (needs())
                KryMonsterLevel::ThrowSpores(dungeon, caster, skill == 25 ? 3 : 6, 0, caster->m_X + dx,
                                             caster->m_Y + dy, 0, link);
            break;
        case 27:
            if (needs()) ring(604, 4, 150, false, casterPos, toward);
            break;
        case 28:
            if (needs()) SparkSummon(604, 300, 1, nullptr, -100, casterPos);
            break;
        case 29:
            if (needs()) SparkSummon(604, 300, 2, nullptr, -100, casterPos);
            break;
        case 30:
            if (caster) caster->PushAIController(new KryAITeleport(1.0f));
            break;
        case 31:
            if (needs()) TeleportOthers(dungeon, caster, dx, dy);
            break;
        case 33:
            if (needs()) TurnOthersPoisonous(dungeon, caster);
            break;
        case 39:
        case 40:
        case 41:
        case 42:
        case 43:
        case 44:
            if (needs()) ElementWave(dungeon, caster, skill);
            break;
        case 34:
        case 35:
        case 36:
        case 37:
            if (needs()) {
                std::vector<u32> picked;
                KryMonsterLevel::PickRandomTypes(dungeon, 4.0f, 3, true, picked);
                const std::vector<s32> types(picked.begin(), picked.end());
                // 35 and 37 surround the player, 34 and 36 the caster. 36 and 37 also record the
                // caster as owner, and those two are held back in CanCastSkill while their summons
                // live.
                const bool onPlayer = skill == 35 || skill == 37;
                const Vek::Point2D_f32 centre = onPlayer ? playerPos : casterPos;
                // Around the player the start direction is measured from the player itself.
                const Vek::Point2D_f32 dir = onPlayer ? direction(playerPos, playerPos) : away;
                SummonRingList(types, 250.0f, skill >= 36 ? caster : nullptr, -100, link, centre, dir);
            }
            break;
        case 47:
            if (needs()) SparkSummon(701, 300, 4, nullptr, -100, casterPos);
            break;
        case 48:
            if (needs()) ring(701, 5, 300, true, casterPos, toward);
            break;
        case 49:
            if (needs()) ring(601, 4, 200, true, playerPos, toward);
            break;
        case 50:
            if (needs()) ring(610, 2, 200, true, casterPos, toward);
            break;
        case 51:
            if (needs()) ring(305, 2, 200, true, casterPos, toward);
            break;
        case 52:
            if (needs()) {
                // A ring of two is turned by 90 degrees, so this pair stands to the sides of the
                // line to the player. The second call starts a quarter turn further, which puts
                // its pair on that line, before and behind the caster.
                ring(304, 2, 200, true, casterPos, toward);
                ring(303, 2, 200, true, casterPos, {-toward.m_Y, toward.m_X});
            }
            break;
        case 53:
            if (needs()) {
                ring(201, 2, 200, true, casterPos, toward);
                // One type of 205, 206 and 207 is drawn for both monsters of the pair.
                ring(205 + s32(Vek::GetRandomEngine().NextBelow(3)), 2, 200, true, casterPos,
                     {-toward.m_Y, toward.m_X});
            }
            break;
        case 54:
            if (needs()) ring(703, 2, 200, true, casterPos, toward);
            break;
        case 55:
            if (needs()) ring(610, 3, 200, true, casterPos, toward);
            break;
        case 56:
            if (needs()) ring(404, 3, 200, true, casterPos, toward);
            break;
        case 57:
            if (needs()) ring(606, 4, 200, true, casterPos, toward);
            break;
        case 58:
            if (needs()) ring(413, 3, 200, true, casterPos, toward);
            break;
        case 59:
            if (needs()) ring(502, 4, 300, true, playerPos, toward);
            break;
        case 60:
            if (needs()) ring(403, 4, 200, false, casterPos, away);
            break;
        case 62:
            if (needs()) ring(406, in.m_S == 4 ? 4 : 2, 200, true, casterPos, away);
            break;
        case 63:
            if (needs()) ring(601, 2, 250, false, casterPos, toward);
            break;
        case 64:
            if (needs()) SparkSummon(301, 150, 3, nullptr, -100, casterPos);
            break;
        case 66:
            // The ring grows with the freeplay level, from 2 at level 0 to 6 at level 4.
            if (needs()) ring(406, u32(in.m_S) + 2, 200, false, casterPos, away);
            break;
        case 67:
            // The order matters: starting from "away" with half a step, the first and last entry
            // stand on the far side from the player and the two in the middle on the near side.
            if (needs()) ringList({403, 406, 406, 403}, 200, 12, away);
            break;
        case 68:
            if (needs()) ring(111, 3, 200, true, casterPos, away);
            break;
        case 69:
            if (needs()) ring(705, 3, 200, true, casterPos, away);
            break;
        case 70:
            if (needs()) ringList({613, 613, 109, 109}, 300, -100, away);
            break;
        // Listed so that the skill ends quietly instead of reaching the error log below.
        case 71: break;
        case 73:
            if (needs()) ring(706, 1, 300, true, casterPos, toward);
            break;
        case 74:
            if (needs()) ringList({413, 102, 102, 413}, 200, 26, away);
            break;
        case 75:
        case 76:
        case 77:
        case 78:
            if (needs()) ArchdemonWave(dungeon, caster, skill, dx, dy);
            break;
        case 13:
        case 45:
        case 80:
            if (needs()) FallingRock(dungeon, caster, skill);
            break;
        // The only procedure called with a caster that may be null; it then starts from the
        // casting object.
        case 38: Carrot(dungeon, caster); break;
        case 72:
            if (needs()) ManaBurn(dungeon, dx, dy);
            break;
        case 79:
            if (needs()) Cleansweep(dungeon, caster);
            break;
        case 14:
        case 15:
        case 16:
            if (needs()) RockSlide(dungeon, caster, skill);
            break;
        default: Vek::Log(Vek::kLogError, "Skill %d logic not implemented", s32(skill)); break;
    }
}

// ---- the longer procedures --------------------------------------------------------------

void KryMonsterCastingObj::ElementTeleport(KryMonsterObj* caster, u8 element) {
    // The check comes first because the visuals belong to the attack state, which the new
    // controller may end.
    if (caster->m_State == DMS_ATTACK) caster->CancelCastVisuals();
    caster->PushAIController(new KryAITeleportBolt(element, 2.5f));
}

// Shields either the caster alone or a random choice of its neighbours. The neighbours' radius and
// number come from row 10, the row of skill 9.
void KryMonsterCastingObj::BoneShield(KryDungeonBase* dungeon, KryMonsterObj* caster, bool others) {
    std::vector<KryMonsterObj*> targets;
    if (others) {
        targets = Others(dungeon, caster, SkillVar(10, 0), [](KryMonsterObj* m) {
            return MayReceiveBoneShield(m) && m->m_Hearts >= 2 && IsTargetable(m);
        });
        Shuffle(targets);
        // Cutting a shuffled list is what makes the choice random: with 8 candidates and a var1 of
        // 3, any three may be left. A negative cell is raised to 0, since as a size it would be
        // huge.
        targets.resize(std::min<size_t>(targets.size(), size_t(std::max(0.0f, SkillVar(10, 1)))));
    } else {
        targets.push_back(caster);
    }
    for (KryMonsterObj* m : targets) {
        m->m_Status |= kMnstBoneSkin;
        // A golden glow on the shielded monster for two seconds.
        Vek::RefPtr<KryLightFXObj> glow(new KryLightFXObj());
        glow->Init(1.0f, 0.0f, 1.0f, 1.0f, Vek::Color(255, 215, 44, 255));
        glow->m_Flags &= ~u32(kDungObjSerializable);
        glow->AttachToObj(m, true);
        dungeon->AddObject(glow.Get(), false);
        dungeon->AddFxToObj("effects\\give_bone_shield_mechanic_sparkles.vek", m, true, true, others ? 0.2f : 0.0f);
        // One effect per heart, each a little later: the third starts at 0.2 on a neighbour and at
        // 0.25 on the caster itself.
        for (u32 i = 0; i < m->m_Hearts; ++i)
            dungeon->AddFxToObj("effects\\give_bone_shield_mechanic.vek", m, true, true,
                                f32(i) * (others ? 0.1f : 0.125f));
        dungeon->PlayDungSoundByName("sound_kry\\boner.ogg", 0, caster->m_X, caster->m_Y, 1.0f, 1.0f);
    }
}

void KryMonsterCastingObj::HealSkill(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill) {
    const u32 row = u32(skill) + 1;
    // Clamped while still a float, because converting a float outside the range of u8 is
    // undefined. A cell of 300 heals 255.
    const s32 amount = s32(u8(std::clamp(SkillVar(row, 1), 0.0f, 255.0f)));
    const u8 others = u8(std::clamp(SkillVar(row, 0), 0.0f, 255.0f));
    auto heal = [&](KryMonsterObj* m) {
        // The healing is done by a control object in the level, so hearts do not change within
        // this method.
        Vek::RefPtr<KryHealCtrlObj> ctrl(new KryHealCtrlObj(amount));
        ctrl->SetTarget(m);
        dungeon->AddObject(ctrl.Get(), false);
    };
    // The caster is healed on its own, as Others leaves it out of the candidates.
    heal(caster);
    std::vector<KryMonsterObj*> candidates = Others(dungeon, caster, 500.0f, [](KryMonsterObj* m) {
        return m->m_Hearts < m->m_MaxHearts && m->IsUnpacked() && IsTargetable(m);
    });
    if (others == 0) return;
    while (!candidates.empty()) {
        // The loop condition keeps the list from being empty, so the range for the draw is at
        // least 1.
        const u32 i = Vek::GetRandomEngine().NextBelow(u32(candidates.size()));
        heal(candidates[i]);
        candidates.erase(candidates.begin() + std::ptrdiff_t(i));
    }
}

void KryMonsterCastingObj::TeleportOthers(KryDungeonBase* dungeon, KryMonsterObj* caster, f32 dx, f32 dy) {
    std::vector<KryMonsterObj*> near;
    KryMonsterLevel::CollectMonstersInRadius(dungeon, near, caster->m_X, caster->m_Y, SkillVar(32, 0));
    // The bolts start at the bubble (its offset is in screen units).
    const f32 sx = caster->m_X + dx, sy = caster->m_Y + dy * dungeon->m_VerticalScale;
    bool any = false;
    // Runs from the last entry to the first. The decrement sits in the test because i is unsigned
    // and could not go below 0.
    for (size_t i = near.size(); i-- > 0;) {
        KryMonsterObj* m = near[i];
        if (m->IsDead() || m == caster || !IsTargetable(m) || HasTeleportController(m)) continue;
        // Ends the visuals of the monster's own cast before it is sent away in the middle of it.
        if (m->m_State == DMS_ATTACK) m->CancelCastVisuals();
        // Each monster draws its own value, so a group does not move in step.
        m->PushAIController(new KryAITeleport(Vek::RandFloat(1.0f, 1.7f)));
        Vek::RefPtr<KryLighningObj> bolt(new KryLighningObj());
        // The bolt ends 50 above the monster and bends through the middle of its two ends, shifted
        // by 200.
        bolt->Setup(caster, "Teleport Others", m->m_X, m->m_Y - 50.0f, sx, sy, (sx + m->m_X) * 0.5f,
                    (sy + m->m_Y) * 0.5f - 200.0f);
        dungeon->AddObject(bolt.Get(), false);
        any = true;
    }
    // One sound however many bolts there are, and none if every monster was passed over.
    if (any) KryDungeonBase::PlaySoundFile("sound_kry\\magic_lightning.ogg");
}

void KryMonsterCastingObj::TurnOthersPoisonous(KryDungeonBase* dungeon, KryMonsterObj* caster) {
    std::vector<KryMonsterObj*> candidates = Others(dungeon, caster, SkillVar(34, 0), [](KryMonsterObj* m) {
        return !CountsAsPoisonous(m) && !(m->m_TypeData && m->m_TypeData->m_Family == 7);
    });
    // With a var1 of 2, a var2 of 1 and stage 3 the limit is 5. Stage 0 leaves var1 alone.
    const s32 n = s32(SkillVar(34, 2)) * s32(Inputs().m_KC) + s32(SkillVar(34, 1));
    // When the limit covers everyone, no choice is needed and the order does not matter.
    if (n < s32(candidates.size())) {
        // Monsters with hearts come first, and each part is shuffled on its own. With 3 that have
        // hearts, 4 that have none and a limit of 5, all 3 are taken and 2 of the others at
        // random.
        auto mid = std::stable_partition(candidates.begin(), candidates.end(),
                                         [](KryMonsterObj* m) { return m->m_Hearts > 0; });
        // Both parts are copied out before candidates is replaced, since mid points into the old
        // list.
        std::vector<KryMonsterObj*> with(candidates.begin(), mid), without(mid, candidates.end());
        Shuffle(with);
        Shuffle(without);
        with.insert(with.end(), without.begin(), without.end());
        candidates = std::move(with);
        // A negative limit from the table means nobody, not a huge size.
        candidates.resize(size_t(std::max(0, n)));
    }
    for (KryMonsterObj* m : candidates) {
        // Without m_UniversalStatus this bit makes CountsAsPoisonous true, so the same monster is
        // not picked again by a later cast.
        m->m_Status |= kMnstPoisonImmune;
        dungeon->AddFxToObj("effects\\turn_poison_fx.vek", m, true, true);
    }
    if (!candidates.empty())
        dungeon->PlayDungSoundByName("sound_kry\\boner.ogg", 0, caster->m_X, caster->m_Y, 1.0f, 1.0f);
}

void KryMonsterCastingObj::FallingRock(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill) {
    // Used without a test because ExecuteSkill has already returned if there is no player.
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    const u8 damage = CritDamage(caster);
    if (skill == BMS_METEOR) {
        DropRock(dungeon, 1.0f, 1, damage, 1, player->GetPos(), "KryMonsterCastingObj::ExecuteSkill BMS_METEOR",
                 nullptr);
    } else {
        // BMS_ARCHMETEOR drops one rock; otherwise var2 gives the number, and a negative cell
        // gives none.
        const u32 n = skill == BMS_ARCHMETEOR ? 1u : u32(std::max(0.0f, SkillVar(u32(skill) + 1, 2)));
        for (u32 i = 0; i < n; ++i) {
            // All rocks are set up at once and only the delay separates them: three of them get 0,
            // 1.5 and 3. They share the player's position and movement at the moment of the cast.
            const f32 delay = skill == BMS_ARCHMETEOR ? 1.0f : f32(i) * 1.5f;
            DropRock(dungeon, delay, 1, damage, 4, player->GetPos(),
                     "KryMonsterCastingObj::ExecuteSkill BMS_ARCHMETEOR", player);
        }
    }
    const Vek::Point2D_f32 camera = CameraPoint(dungeon);
    dungeon->PlayDungSoundByName("sound_kry\\dung_thunder.ogg", 0, camera.m_X, camera.m_Y, 1.0f, 1.0f);
}

void KryMonsterCastingObj::RockSlide(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    const u32 rocks = skill == BMS_AVAL_SIMP ? 1 : 3;
    const u8 deluxe = skill == BMS_AVAL_DELUXE ? 1 : 0, damage = CritDamage(caster);
    const char* label = "KryMonsterCastingObj::ExecuteSkill BMS_AVAL";
    // Remembers one flag of the player and clears it while rocks are placed. It is put back at the
    // end with OR, so a flag that was clear stays clear. An early return in between would leave it
    // cleared for good.
    const u32 playerFlag = player->m_Flags & 0x2;
    player->m_Flags &= ~u32(0x2);
    // Each call draws a new point, up to 300 before or behind the player along the path.
    auto along = [&] { return PathPointNear(dungeon, player, Vek::RandFloat(-300.0f, 300.0f)); };
    for (u32 i = 0; i < rocks; ++i) {
        const Rock r = MakeRock(label);
        // Leaves the loop and not the method, so that the player's flag is still restored.
        if (!r.m_Rock || !r.m_Marker) break;
        bool placed = false;
        for (u32 tryNo = 0; tryNo < 30 && !placed; ++tryNo) {
            const Vek::Point2D_f32 at = along();
            r.m_Marker->SetPos(at.m_X, at.m_Y);
            // The marker goes in first with the placement test on, and its refusal means the point
            // is taken. The rock is set up only on a point the marker could enter.
            if (!dungeon->AddObject(r.m_Marker.Get(), true)) continue;
            SetupRock(r, 1.0f, deluxe, damage, 2, at, nullptr);
            dungeon->AddObject(r.m_Rock.Get(), false);
            dungeon->RemoveObject(r.m_Marker.Get(), 0);
            placed = true;
        }
        if (placed) continue;
        // After 30 refusals one more point is taken without a test, so the rock falls even in a
        // crowded place.
        const Vek::Point2D_f32 at = along();
        SetupRock(r, 1.0f, deluxe, damage, 2, at, nullptr);
        r.m_Marker->SetPos(at.m_X, at.m_Y);
        dungeon->AddObject(r.m_Marker.Get(), false);
        dungeon->AddObject(r.m_Rock.Get(), false);
    }
    player->m_Flags |= playerFlag;
}

void KryMonsterCastingObj::Carrot(KryDungeonBase* dungeon, KryMonsterObj* caster) {
    const std::vector<KryCookPot*> pots = FreeCookPots();
    // Tested again at the throw, because min_element on an empty list returns the end, which must
    // not be read.
    if (pots.empty()) {
        Vek::Log(Vek::kLogWarning, "Carrot controller failed to locate pots");
        return;
    }
    const Vek::Point2D_f32 player = KryMonsterLevel::Player(dungeon)->GetPos();
    auto dist2 = [](Vek::Point2D_f32 a, Vek::Point2D_f32 b) {
        return (a.m_X - b.m_X) * (a.m_X - b.m_X) + (a.m_Y - b.m_Y) * (a.m_Y - b.m_Y);
    };
    // The nearest pot is measured from the player, though the carrot starts at the caster.
    KryCookPot* pot = *std::min_element(pots.begin(), pots.end(), [&](KryCookPot* a, KryCookPot* b) {
        return dist2(a->GetPos(), player) < dist2(b->GetPos(), player);
    });
    const Vek::Point2D_f32 start = caster ? Vek::Point2D_f32{caster->m_X, caster->m_Y - 50.0f} : GetPos();
    const s32 entries = caster && caster->m_BossData ? caster->GetBossEntryCount() : 0;
    const f32 d = std::sqrt(dist2(start, pot->GetPos()));
    Vek::RefPtr<KryDungObj> carrot = KryCreateDungObj(KryClassName::kCookCarrot);
    KryICookCarrot* flight = KryAs<KryICookCarrot>(carrot.Get());
    if (!flight) return;
    // For 600 units between the start and the pot, the last two values are 360 and 2.
    flight->Setup(pot, start, u8(entries - s32(pots.size()) - 2), d * 0.6f, d / 300.0f);
    dungeon->AddObject(carrot.Get(), false);
}

// Draws a bolt from the bubble to the mana orb and takes a share of the character's mana. The
// picture needs two hooks, but the loss of mana does not depend on them.
void KryMonsterCastingObj::ManaBurn(KryDungeonBase* dungeon, f32 dx, f32 dy) {
    const KryGameHooks& hooks = KryGetGameHooks();
    Vek::Point2D_f32 p = dungeon->WorldToScreen(m_X, m_Y);
    // The offset is added after the conversion because it is in screen units, as is the layer the
    // bolt is put into.
    p = {p.m_X + dx, p.m_Y + dy};
    f32 mx = 0, my = 0;
    // An orb that is not installed or gives no position counts as missing, and mx and my are then
    // not used.
    const bool orb = hooks.m_GetManaOrbPos && hooks.m_GetManaOrbPos(mx, my);
    Vek::AppObject* layer = hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
    if (orb && layer) {
        Vek::RefPtr<Vek::VekLightningFX> bolt(new Vek::VekLightningFX(
            "mana_burn_lightning", "Mana Burn", p.m_X, p.m_Y, (mx + p.m_X) / 2, (my + p.m_Y) / 2 - 200.0f, mx, my));
        bolt->m_RemoveWhenFaded = true;
        layer->InsertObject(bolt.Get());
        // Kept with the offset so that the bolt can be found again after this call.
        m_AttachedEffect = bolt.Get();
        m_AttachOffset = {dx, dy};
    }
    dungeon->PlayDungSoundByName("sound_kry\\magic_lightning.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    if (KryCharacter* character = KryMonsterValues::Character()) {
        const f32 f = SkillVar(u32(BMS_MANA_BURN) + 1, 0);
        // The share is taken from the maximum, not from what is left: a maximum of 200 and a var0
        // of 0.25 burn 50.
        const u32 v = u32(std::max(0.0f, f32(character->GetEffectiveMaxMana()) * f));
        // Burning more than is there would wrap the unsigned value round; with 30 left and 50 to
        // burn, 30 are taken and 0 remain.
        character->m_Mana = u16(character->m_Mana - std::min<u32>(v, character->m_Mana));
    }
    if (hooks.m_FlashManaOrb) hooks.m_FlashManaOrb(1.0f);
    if (orb && layer) {
        Vek::RefPtr<Vek::EffectInstObj> fx(Vek::EffectManager::Get()->CreateObjInstance(
            "effects\\mana_burn_fx.vek", "mana_burn_fx", mx, my, 0, true, false));
        if (fx) layer->InsertObject(fx.Get());
    }
}

void KryMonsterCastingObj::Cleansweep(KryDungeonBase* dungeon, KryMonsterObj* caster) {
    Vek::Log(Vek::kLogTemporary, "BMS_ARCH_CLEANSWEEP");
    Vek::RefPtr<KryDungObj> sweep = KryCreateDungObj(KryClassName::kCleansweepCtrl);
    if (KryICleansweepCtrl* ctrl = KryAs<KryICleansweepCtrl>(sweep.Get())) {
        // Caster and reach are set before the object enters the level, so it is complete once
        // there.
        ctrl->Bind(caster);
        ctrl->SetReach(4000.0f);
        dungeon->AddObject(sweep.Get(), false);
    }
    if (caster->m_State == DMS_ATTACK) caster->CancelCastVisuals();
}

void KryMonsterCastingObj::PimpRain(KryDungeonBase* dungeon) {
    const Vek::Point2D_f32 camera = CameraPoint(dungeon);
    Vek::RefPtr<KrySpawnMonsterControlObj> rain(new KrySpawnMonsterControlObj());
    rain->Setup(600.0f, 10.0f, camera, 102, 1, 20);
    // The target is set before the control object is added, for the same reason as its setup
    // values.
    rain->m_Target = KryMonsterLevel::Player(dungeon);
    dungeon->AddObject(rain.Get(), false);
    // The darkness is optional: without the hook the rain comes all the same.
    if (auto darken = KryGetMonsterHooks().m_StartDarkness) darken(dungeon);
    dungeon->PlayDungSoundByName("sound_kry\\dung_thunder.ogg", 0, camera.m_X, camera.m_Y, 1.0f, 1.0f);
}

void KryMonsterCastingObj::ElementWave(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill) {
    static const char* const kLabels[] = {"BMS_FIRE_ELM_LNK", "BMS_FIRE_ELM",       "BMS_ICE_ELM_LNK",
                                          "BMS_ICE_ELM",      "BMS_POISON_ELM_LNK", "BMS_POISON_ELM"};
    // The labels follow the skill numbers from BMS_FIRE_ELM_LNK on, and the skill is used as an
    // index without a test. ExecuteSkill passes only 39 to 44, and a new skill needs a label at
    // its place.
    Vek::Log(Vek::kLogTemporary, "%s", kLabels[skill - BMS_FIRE_ELM_LNK]);
    const SkillInputs in = Inputs();
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    // The ring is set around the player or, failing that, the camera, while the wide circles below
    // lie around the casting object.
    const Vek::Point2D_f32 centre = player ? player->GetPos() : CameraPoint(dungeon);
    const Vek::Point2D_f32 dir = Unit(centre.m_X - caster->m_X, centre.m_Y - caster->m_Y);
    auto ringOf = [&](s32 type, f32 count) {
        // The count comes from the table as a float and loses its fraction, so 3.7 gives 3. Zero
        // and below are stopped first, since a negative float has no valid unsigned value. The
        // summons belong to the caster.
        if (count > 0) SummonRing(type, u32(count), 200.0f, caster, in.m_L, 0, centre, dir);
    };
    const Vek::Point2D_f32 here = GetPos();
    // Runs from 60 in steps of 20: quest level 4 gives 100, and 120 is the most.
    const u32 skeletons = in.m_KD * 20 + 60;
    u8 element = 1;
    switch (skill) {
        case 40:
            if (player) {
                // At most ten rocks, whatever the table says; a value of 0 or less gives none.
                const s32 n = std::min(s32(SkillVar(41, in.m_KC)), 10);
                for (s32 i = 0; i < n; ++i)
                    DropRock(dungeon, 1.0f, 0, CritDamage(caster), 1, player->GetPos(),
                             "KryMonsterCastingObj::ExecuteSkill BMS_FIRE_ELM", player);
            }
            SummonInCircle(dungeon, 104, in.m_L, 800, 900, 10, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, in.m_KC * 20 + 60, here, 0);
            break;
        case 42:
            SummonInCircle(dungeon, 304, in.m_L, 800, 900, in.m_KD + 6, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, skeletons, here, 0);
            element = 2;
            break;
        case 44:
            SummonInCircle(dungeon, 608, in.m_L, 800, 900, 6, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, skeletons, here, 0);
            element = 3;
            break;
        case 39:
            ringOf(704, SkillVar(40, in.m_KD));
            SummonInCircle(dungeon, 102, std::min(in.m_G - s32(in.m_D), 23), 800, 900, 10, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, skeletons, here, 0);
            break;
        case 41:
            // One type, 308 or 309, is drawn for the whole ring.
            ringOf(308 + s32(Vek::GetRandomEngine().NextBelow(2)), SkillVar(42, in.m_KD));
            SummonInCircle(dungeon, 406, in.m_L, 800, 900, 6, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, skeletons, here, 0);
            element = 2;
            break;
        default:
            ringOf(104, SkillVar(44, in.m_KD));
            SummonInCircle(dungeon, 601, in.m_L, 800, 900, in.m_KD + 6, here, 0);
            SummonInCircle(dungeon, 401, -100, 800, 900, skeletons, here, 0);
            element = 3;
            break;
    }
    // After the summoning the caster itself leaves with a bolt of the wave's element: 1 for skills
    // 39 and 40, 2 for 41 and 42, 3 for 43 and 44.
    if (caster->m_State == DMS_ATTACK) caster->CancelCastVisuals();
    caster->PushAIController(new KryAITeleportBolt(element, 2.5f));
}

void KryMonsterCastingObj::ArchdemonWave(KryDungeonBase* dungeon, KryMonsterObj* caster, u8 skill, f32 dx, f32 dy) {
    // One call of SummonInCircle as data: type, rescale value, nearest and farthest distance,
    // number.
    struct Circle {
        s32 m_Type, m_Rescale;
        f32 m_Min, m_Max;
        s32 m_Count;
    };
    const SkillInputs in = Inputs();
    const s32 v = s32(SkillVar(u32(skill) + 1, 0));
    std::vector<Circle> circles;
    // Additions that depend on the quest level; outside levels 2 to 5 the list stays empty.
    std::vector<Circle> extra;
    switch (skill) {
        case 75:
            // The last circle is the only one whose number comes from the table, through v.
            circles = {{102, 1, 700, 800, 10}, {705, 30, 700, 800, 4}, {701, 30, 700, 800, 10}, {401, 10, 600, 700, v}};
            if (in.m_D == 3)
                extra = {{204, 13, 700, 800, 4}};
            else if (in.m_D >= 2 && in.m_D <= 5)
                extra = {{204, 13, 700, 800, 3}};
            break;
        case 76:
            circles = {{209, 30, 670, 680, 2}, {704, 12, 670, 680, 4}, {101, 21, 670, 680, 5}, {102, 20, 670, 680, 7}};
            if (in.m_D == 2) extra = {{101, 20, 650, 680, 6}};
            if (in.m_D == 3) extra = {{101, 20, 650, 680, 8}};
            if (in.m_D == 4) extra = {{101, 20, 650, 680, 8}, {110, 35, 650, 680, 2}};
            if (in.m_D == 5) extra = {{101, 20, 650, 680, 8}, {110, 35, 650, 680, 4}};
            break;
        case 77:
            circles = {{301, 2, 650, 651, 4},  {705, 32, 650, 651, 4}, {405, 9, 550, 551, 8},
                       {302, 13, 650, 651, 8}, {306, 23, 650, 651, 4}, {405, 13, 650, 651, 4}};
            if (in.m_D == 2) extra = {{405, 13, 650, 651, 4}};
            if (in.m_D == 3) extra = {{405, 13, 650, 651, 6}};
            if (in.m_D == 4) extra = {{405, 13, 650, 651, 6}, {308, 24, 640, 641, 3}};
            if (in.m_D == 5) extra = {{405, 13, 650, 651, 6}, {308, 24, 640, 641, 4}};
            break;
        default:
            circles = {{602, 5, 800, 800, 10}, {604, 5, 750, 800, 2}, {502, 15, 750, 700, 6}, {501, 2, 750, 800, 10}};
            if (in.m_D == 2) extra = {{601, 3, 750, 800, 4}};
            if (in.m_D == 3) extra = {{601, 3, 750, 800, 6}};
            if (in.m_D == 4) extra = {{601, 3, 750, 800, 6}, {610, 19, 750, 800, 5}};
            if (in.m_D == 5) extra = {{601, 3, 750, 800, 6}, {610, 17, 750, 800, 5}};
            break;
    }
    const Vek::Point2D_f32 here = GetPos();
    // The number may come from the table, and a negative one would turn into a huge unsigned
    // count, so it is raised to 0. The numbers in extra are all written here and need no such
    // care.
    for (const Circle& c : circles)
        SummonInCircle(dungeon, c.m_Type, c.m_Rescale, c.m_Min, c.m_Max, u32(std::max(0, c.m_Count)), here, 0);
    // Only skill 78 throws spores, and only while the caster lives; their number is read from its
    // own row, 79.
    if (skill == 78 && !caster->IsDead())
        KryMonsterLevel::ThrowSpores(dungeon, caster, s32(SkillVar(79, 0)), 0, caster->m_X + dx, caster->m_Y + dy, 0,
                                     0);
    // Comes after the main circles, which therefore get the free spots first.
    for (const Circle& c : extra)
        SummonInCircle(dungeon, c.m_Type, c.m_Rescale, c.m_Min, c.m_Max, u32(c.m_Count), here, 0);
    // Ends only the visuals; unlike ElementWave, no teleport follows and the caster stays.
    if (caster->m_State == DMS_ATTACK) caster->CancelCastVisuals();
}

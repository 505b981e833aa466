// A monster's death: the effects of its type's on-death event, the corpse
// copy, the freed boss cards, the reactions of nearby cowards, the kill
// notice, the Claymore orbs and the drops of its slots.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "engine/core/root/root_hooks.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"

#include <algorithm>

namespace {

// Status bits read at death.
constexpr u32 kStatusAura = 0x4;
// Only read for types tagged kTagSlimySpore. It is tested after the type-id and kStatusExplodes
// cases, so a spore with kStatusExplodes set still explodes.
constexpr u32 kStatusNoSporeExplosion = 0x80;
// Forces the explosion of kind 0, whatever on-death id the type carries.
constexpr u32 kStatusExplodes = 0x4000;
// Object flag: the drops were made.
constexpr u32 kFlagDropsMade = 0x100000;
// The sound category of a charging explosion.
constexpr s32 kSoundExpCharge = 9;
// Slot types with a branch of their own below. Any other value goes to KryDropObj::InitOtherType,
// which may refuse it.
constexpr u16 kSlotGold = 0, kSlotCard = 6, kSlotIngredient = 12, kSlotIngredients = 17, kSlotStar = 16;

// One row per on-death id. The row number is the id, so rows must not be moved or removed.
struct ExpEvent {
    f32 m_Duration;
    u32 m_Color;
};

// The explosion movers of the on-death ids; a duration of 0 is no mover.
constexpr ExpEvent kExpEvents[] = {
    {1.25f, 0xFF208010u},
    {1.75f, 0xFF208010u},
    {1.25f, 0xFF201080u},
    {1.75f, 0xFF201080u},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {0, 0},
    {1.0f, 0xFF802010u},
    {1.0f, 0xFF802010u},
    {1.75f, 0xFF802010u},
    {1.25f, 0xFF80204Cu},
    {1.75f, 0xFF80204Cu},
    {0, 0},
    {0, 0},
    {1.25f, 0xFF201080u},
    {1.75f, 0xFF208010u},
    {1.0f, 0xFF802010u},
    {0, 0},
};

// Id 13 has a row with a duration but is kept out here, because its branch must not lengthen the
// corpse time. The bounds test comes first, so a negative id never indexes the table.
bool IsExpMoverId(s32 id) { return id >= 0 && id < 21 && id != 13 && kExpEvents[id].m_Duration > 0; }

// a + word mod (b - a + 1).
s32 UniformInt(s32 a, s32 b) { return a + s32(Vek::GetRandomEngine().Next() % u32(b - a + 1)); }

// Null for a null level or one that is not a KryDungeon; callers test the result.
KryDungeon* GameLevel(KryDungeonBase* dungeon) { return Vek::VekCast<KryDungeon>(dungeon); }

// The counterpart of AddClearCount. DropStuff calls it once for the monster itself, after its
// drops have been counted.
void DecClearCount(KryDungeonBase* dungeon) {
    if (KryDungeon* level = GameLevel(dungeon)) level->DecLevelClearCount();
}

void AddClearCount(KryDungeonBase* dungeon) { KryMonsterLevel::AddLevelClearCount(dungeon, 1); }

// Ends a drop that no one holds yet: one reference is taken and given back, so the count returns
// to nothing and the object goes.
void Discard(KryDungObj* drop) {
    drop->AddRef();
    drop->Release();
}

// A scattered point is taken when it lies near the path, on the floor and
// far enough from the monster; the drop is then added with the level's
// placement tests.
bool TryPlaceDrop(KryDungeonBase* dungeon, KryDungObj* drop, KryMonsterObj* monster, f32 x, f32 y, f32 minDistSq) {
    // Offsets from the monster's centre; they are compared squared, so no root is needed.
    const f32 dx = x - monster->m_X, dy = y - monster->m_Y;
    // The comparisons are written as negated "less" and "greater" so that a distance that is not a
    // number also refuses the point.
    if (!(dungeon->GetNearestPathPoint(x, y) < KryMonsterValues::Global("click_dist_sqr")) ||
        !dungeon->IsPointOnFloor(x, y) || !(dx * dx + dy * dy > minDistSq))
        return false;
    // The position must be set before AddObject, which tests the place. After a refusal the drop
    // keeps this position until the next try overwrites it.
    drop->SetPos(x, y);
    return dungeon->AddObject(drop, true);
}

// A drop that found no place is released; a placed one counts as a thing to
// clear.
void FinishPlacement(KryDungeonBase* dungeon, KryDungObj* drop, bool added) {
    // A drop that was added but stands in no grid cell is logged and not counted, yet not
    // discarded either, since the level has already accepted it.
    if (!added || !drop->IsInGrid()) {
        Vek::Log(Vek::kLogError, "KryDropHolderObj::DropStuff -> Could not place drop");
        if (!added) Discard(drop);
        return;
    }
    AddClearCount(dungeon);
}

// Null before the game exists or while no character is chosen.
KryCharacter* CurrentCharacter() { return KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr; }

// Clears the boss block of the listed cards the character owns.
void UnblockCards(const std::vector<u32>& cards) {
    // The list holds card indices; those beyond the character's card count or without an entry are
    // skipped.
    KryCharacter* c = CurrentCharacter();
    if (!c) return;
    for (u32 index : cards)
        if (index < c->GetCardCount())
            if (IKryCard* card = c->GetCard(index)) card->SetBossBlocked(false);
}

// A card for a card drop (a variant card on difficulty 2); null when none is
// left.
Vek::Object* PickCardDrop() {
    KryCharacter* c = CurrentCharacter();
    if (!c) return nullptr;
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    IKryCard* card = c->m_Difficulty == 2 ? c->PickRandomVariantCard(rng) : c->PickRandomCardDrop(rng);
    return card ? card->GetCardObject() : nullptr;
}

// One list shared by all collections, to spare an allocation per call. The next collection clears
// it, so a result must be copied if it has to outlive that.
std::vector<KryMonsterObj*>& Scratch() {
    static std::vector<KryMonsterObj*> list;
    return list;
}

}  // namespace

// Picks one effect by a chain of cases in which the first match wins, and returns the explosion
// kind, or -1 when no explosion was started. The order matters: type ids above 999 and
// kStatusExplodes outrank the type's own id, and the spore tag outranks the ids tested after it.
s32 KryMonsterObj::RunDeathEffects(KryDungeonBase* dungeon) {
    m_Flags &= ~u32(kDungObjHoverable);
    // The list is emptied after the cards are freed, so a second run neither frees them nor plays
    // the sound again.
    if (m_BossData && !m_BossData->m_BlockedCards.empty()) {
        UnblockCards(m_BossData->m_BlockedCards);
        m_BossData->m_BlockedCards.clear();
        if (KryMonsterLevel::HasSounds(dungeon))
            dungeon->PlayDungSoundByName("sound_kry\\crd_un_cursed.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    }
    // Must come before attach, or the new explosion mover would be among those killed.
    if (m_HierInst) m_HierInst->KillAllMovers(0.2f);

    // Time handed to LeaveBlindSpot at the end. An explosion adds its duration: id 0 gives 0.4 +
    // 1.25 = 1.65.
    f32 corpse = 0.4f;
    // Starts an explosion. Without a hier instance there is no mover, but the sound and the longer
    // corpse time still apply.
    auto attach = [&](f32 duration, f32 scale, u32 color, u8 id, bool extend) {
        if (m_HierInst) {
            auto* exp = new KryMonsterExpMover(duration, 4.0f, scale, Vek::Color(color), id);
            exp->m_Owner = this;
            m_HierInst->InsertMover(exp);
            m_DeathExpMover = exp;
        }
        if (KryMonsterLevel::HasSounds(dungeon))
            dungeon->PlayRandomSoundOfType(kSoundExpCharge, 0, m_X, m_Y, 1.0f, 1.0f);
        if (extend) corpse += duration;
    };
    const KryMonsterTypeData* td = m_TypeData.Get();
    const u8 deathByte = td ? td->m_DeathEvent : 255;
    // Read as a signed byte, so 255 becomes -1 and means no event. All bytes from 128 up turn
    // negative and match none of the id cases.
    const s32 id = s8(deathByte);
    s32 result = -1;
    if (td && td->m_TypeId > 999) {
        attach(1.75f, 0, 0, deathByte, true);
        result = 0;
    } else if (m_Status & kStatusExplodes) {
        attach(1.25f, 0.3f, 0xFF208010u, 0, true);
        result = 0;
    } else if (td && td->HasTag(kTagSlimySpore) && (m_Status & kStatusNoSporeExplosion)) {
        // A spore killed by a hit goes without bursting.
    } else if (IsExpMoverId(id)) {
        // Duration and color come from the id's row; id 11, for example, runs for 1.0 and leaves
        // the corpse time at 1.4.
        attach(kExpEvents[id].m_Duration, 0.3f, kExpEvents[id].m_Color, u8(id), true);
        result = id;
    } else if (id >= 4 && id <= 6) {
        // Indexed by id - 4: id 5 spawns three monsters of type 502 on a ring of six times the
        // radius, so 120 for a radius of 20.
        static const s32 kTypes[] = {501, 502, 503}, kCounts[] = {4, 3, 2};
        static const f32 kRings[] = {4.0f, 6.0f, 8.0f};
        KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, kTypes[id - 4], kCounts[id - 4], 0,
                                                      m_Radius * kRings[id - 4], -100, 0, m_X, m_Y);
    } else if (id == 21) {
        // Two summoning sparks of type 204 in a free spot near the monster.
        for (int i = 0; i < 2; ++i)
            KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, 204, 1, m_Status & kMnstPassedOn, 150.0f, -100, 0,
                                                          m_X, m_Y);
    } else if (id == 9) {
        SpawnCorruptedArachnod();
    } else if (td && td->HasTag(kTagSlimySpore) && !(m_Status & kStatusNoSporeExplosion)) {
        // A spore whose id was not taken by a case above bursts with fixed values instead of a
        // table row.
        attach(1.75f, 0.3f, 0xFF208010u, deathByte, true);
        result = id;
    } else if (id == 16 || id == 17) {
        // Each web gets up to 100 tries to find a point on the floor; one that finds none is left
        // out without a message.
        const int lobs = id == 17 ? 6 : 3;
        for (int i = 0; i < lobs; ++i)
            for (int tries = 0; tries < 100; ++tries) {
                // The point lies in a square reaching 400 to each side of the monster: a draw of 0
                // gives +400, a draw of 600 gives -200.
                const f32 r1 = Vek::GetRandomEngine().NextFloat01() * 800.0f;
                const f32 r2 = Vek::GetRandomEngine().NextFloat01() * 800.0f;
                const f32 x = m_X + 400.0f - r1, y = m_Y + 400.0f - r2;
                if (!dungeon || !dungeon->IsPointOnFloor(x, y)) continue;
                LobWebTowards(dungeon, x, y);
                break;
            }
    } else if (id == 13) {
        // The last argument is false, so the corpse time stays at 0.4 for this id.
        attach(kExpEvents[13].m_Duration, 0.3f, kExpEvents[13].m_Color, 13, false);
        result = 13;
    } else if (id == 10) {
        KryMonsterLevel::ThrowSpores(dungeon, this, 3, m_Status & kMnstPassedOn, m_X, m_Y, 0, 0);
    } else if (id == 7 || id == 8) {
        if (dungeon) dungeon->AddFxOnPos("effects\\arachnoleton_bones_death.vek", GetPos());
        KryMonsterLevel::SpawnMonstersAroundPointJump(dungeon, id == 7 ? 403 : 413, 1, 0, m_Radius * 4.0f, -100, 0, m_X,
                                                      m_Y);
    } else if (id >= 0) {
        // Ids 0 to 21 are all handled above, so this reports 22 and up.
        Vek::Log(Vek::kLogWarning, "On death not implemented... (%d)", id);
    }
    // Runs for every outcome, also when no effect was chosen.
    KryMonsterLevel::LeaveBlindSpot(dungeon, this, corpse);
    return result;
}

// Damage is drawn evenly from the type's range, both ends included. The hi > lo test keeps
// UniformInt's modulus above zero; with 5 and 9 it is 5, giving 5 to 9. Without type data the web
// does no damage.
void KryMonsterObj::LobWebTowards(KryDungeonBase* dungeon, f32 x, f32 y) {
    const u8 lo = m_TypeData ? m_TypeData->m_DmgMin : 0, hi = m_TypeData ? m_TypeData->m_DmgMax : 0;
    const u16 damage = u16(hi > lo ? UniformInt(lo, hi) : lo);
    KryMonsterLevel::ThrowLob(dungeon, this, 9, damage, x, y);
}

void KryMonsterObj::RunHandleDeath(KryDungeonBase* dungeon) {
    // Only once the state settled: a monster held for its explosion comes
    // here again when it plays.
    if (m_State != DMS_DEAD) return;
    m_Status &= ~kStatusAura;
    // 255 stands for no prize. Setting it afterwards makes sure the prize state is sent once.
    if (m_BossData && m_BossData->m_PrizeIndex != 255) {
        KryMonsterLevel::SetPrizeState(dungeon, m_BossData->m_PrizeIndex, 2);
        m_BossData->m_PrizeIndex = 255;
    }
    if (m_Light) m_Light->FadeOut();
    // A boss's drops start later and lie further apart than those of other monsters.
    if (m_BossData)
        DropStuff(dungeon, 1.25f, 0.5f, true);
    else
        DropStuff(dungeon, 0.5f, 0.2f, false);
    if (m_ClaymoreMark > 0 && KryMonsterValues::GameSwitches().m_ClaymoreOrbs) {
        // The cast cuts the fraction, so a draw of 3.9 makes 3 orbs.
        const u32 health = u32(Vek::RandFloat(2.0f, 6.0f)), mana = u32(Vek::RandFloat(2.0f, 6.0f));
        DropOrbs(dungeon, 1, health);
        DropOrbs(dungeon, 0, mana);
    }
    TryCardOrbDrop(dungeon);

    // May be null; then no coward jumps, though the random draws are still made.
    KryDungObj* player = KryMonsterLevel::Player(dungeon);
    for (KryMonsterObj* m : CollectFleeCandidates(this, KryMonsterValues::Global("tag_coward_jump_dead_dist_max"),
                                                  dungeon, kTagCowardJump, m_X, m_Y)) {
        if (m->m_State >= 4) continue;
        const f32 r = Vek::GetRandomEngine().NextFloat01();
        // Hearts divide the chance: a base of 0.6 gives 0.2 at three hearts. The floor of 1
        // prevents a division by zero.
        const f32 chance = KryMonsterValues::Global("tag_coward_jump_dead_chance") / f32(std::max<u8>(m->m_Hearts, 1));
        if (chance > r && player) m->JumpAt(dungeon, player, 3);
    }
    // A copy of the shared list, so a collection made while scaring cannot change it under the
    // loop.
    std::vector<KryMonsterObj*> cowards =
        CollectTaggedMonsters(this, KryMonsterValues::Global("tag_coward_range"), dungeon, kTagCoward, m_X, m_Y);
    for (KryMonsterObj* m : cowards) {
        // Chargers are left out by hand here, as CollectTaggedMonsters does not filter them the
        // way CollectFleeCandidates does.
        if (m->TopControllerIs<KryAICharge>() || m->m_State >= 4) continue;
        const f32 t = Vek::RandFloat(KryMonsterValues::Global("tag_coward_duration_min"),
                                     KryMonsterValues::Global("tag_coward_duration_max"));
        m->Scare(t, true, false, 0, false, false);
    }

    // From here on only the character's notice is left, so returning early loses nothing else.
    KryCharacter* character = CurrentCharacter();
    if (!character || !character->m_CurrentLevel.Get()) return;
    KryKilledMonster kill;
    if (m_TypeData) {
        kill.m_TypeId = u32(u16(m_TypeData->m_TypeId));
        kill.m_HeartCount = m_TypeData->m_Hearts;
        kill.m_ExpWeight = m_TypeData->m_ExpFactor;
    }
    // Copied after the aura bit was cleared at the top, so the notice never shows it.
    kill.m_Flags = m_Status;
    if (m_BossData) {
        kill.m_IsBoss = true;
        kill.m_BossId = s16(m_BossData->m_BossId);
        // A boss counts one heart per stage.
        kill.m_BossHearts = u32(m_BossData->m_Stages.size());
    }
    character->MonsterKilledNotify(kill);
}

// Returns the shared scratch list of living monsters in the radius, without self, that carry at
// least one bit of tagMask.
std::vector<KryMonsterObj*>& KryMonsterObj::CollectTaggedMonsters(KryMonsterObj* self, f32 radius,
                                                                  KryDungeonBase* dungeon, u32 tagMask, f32 x, f32 y) {
    std::vector<KryMonsterObj*>& list = Scratch();
    list.clear();
    KryMonsterLevel::CollectMonstersInRadius(dungeon, list, x, y, radius);
    // Runs backwards so that an erase only shifts entries that were already checked.
    for (size_t i = list.size(); i-- > 0;) {
        KryMonsterObj* m = list[i];
        if (m == self || m->IsDead() || !m->m_TypeData || !(m->m_TypeData->m_Tags & tagMask))
            list.erase(list.begin() + std::ptrdiff_t(i));
    }
    return list;
}

// The same shared list, less the monsters whose top controller is a charge.
std::vector<KryMonsterObj*>& KryMonsterObj::CollectFleeCandidates(KryMonsterObj* self, f32 radius,
                                                                  KryDungeonBase* dungeon, u32 tagMask, f32 x, f32 y) {
    std::vector<KryMonsterObj*>& list = CollectTaggedMonsters(self, radius, dungeon, tagMask, x, y);
    std::erase_if(list, [](KryMonsterObj* m) { return m->TopControllerIs<KryAICharge>(); });
    return list;
}

// Makes the drop but does not place it; the caller must add or discard it. Null for an index past
// the end, a star, or a type that InitOtherType refuses. DropStuff casts the result to KryDropObj,
// so no other class may be returned.
KryDungObj* KryMonsterObj::CreateDropFromSlot(u32 index) {
    if (index >= m_DropSlots.size()) return nullptr;
    KryDropSlot& slot = m_DropSlots[index];
    if (slot.m_Type == kSlotStar) {
        Vek::Log(Vek::kLogError, "CreateDromFromSlot used to drop star");
        return nullptr;
    }
    auto* drop = new KryDropObj();
    if (slot.m_Type == kSlotCard) {
        // With no card left to give, the slot still yields one gold.
        if (Vek::Object* card = PickCardDrop()) {
            drop->InitCardDrop(card, false);
        } else {
            Vek::Log(Vek::kLogWarning, "Could not create card drop. Dropping dropping instead...");
            drop->SetGoldAmount(1);
        }
    } else if (slot.m_Type == kSlotGold) {
        drop->SetGoldAmount(slot.m_Value);
    } else {
        // Changes the stored slot, not a copy, so the slot keeps the new type.
        if (slot.m_Type == kSlotIngredient && m_BossData) slot.m_Type = kSlotIngredients;
        if (!drop->InitOtherType(u8(slot.m_Type))) {
            // A slot of no drop kind: nothing rather than a drop that cannot be drawn or taken.
            drop->AddRef();
            drop->Release();
            return nullptr;
        }
    }
    return drop;
}

// Turns the slots into drops, once per monster. The last slot is placed first at a free position,
// the rest are scattered. Each drop that reaches the grid adds one to the clear count, and the
// monster's own one is taken off last.
void KryMonsterObj::DropStuff(KryDungeonBase* dungeon, f32 firstDelay, f32 interval, bool isBoss) {
    if (m_Flags & kFlagDropsMade) {
        Vek::Log(Vek::kLogError, "Drop stuff called multiple times! Class = %s", GetClass()->GetName().c_str());
        return;
    }
    m_Flags |= kFlagDropsMade;
    // Nothing to leave: only the monster itself comes off the clear count.
    if (m_DropSlots.empty()) {
        DecClearCount(dungeon);
        return;
    }
    // A tenth of the largest pile, cut to a whole number: 255 gives 25.
    const u16 goldBase = u16(f32(KryDropObj::LargestGoldPile()) * 0.1f);
    // A boss leaves no single coins; they become kind 1 with the value above.
    auto bossRule = [&](KryDropObj* drop) {
        if (isBoss && drop->m_Kind == KryDropObj::kGoldCoin) {
            drop->m_Kind = 1;
            drop->m_Value = goldBase;
        }
    };
    // Boss drops get -3.125, -4.375 and so on; others get -1.25, -1.75 and so on.
    f32 delay = firstDelay * -2.5f;
    // The handled slot is popped so the loop below does not make it twice. If no drop came of it,
    // it stays and the loop skips it.
    if (m_DropSlots.back().m_Type == kSlotStar) {
        DropStar(dungeon);
        m_DropSlots.pop_back();
    } else if (KryDungObj* made = CreateDropFromSlot(u32(m_DropSlots.size() - 1))) {
        auto* drop = static_cast<KryDropObj*>(made);
        bossRule(drop);
        drop->m_Appear = delay;
        const Vek::Point2D_f32 p = dungeon ? dungeon->GetFreeDropPos(m_X, m_Y) : GetPos();
        drop->SetPos(p.m_X, p.m_Y);
        // Added without the placement tests, since the position was already looked up as free.
        if (dungeon && dungeon->AddObject(drop, false)) {
            if (drop->IsInGrid()) AddClearCount(dungeon);
        } else {
            Discard(drop);
        }
        delay -= interval * 2.5f;
        m_DropSlots.pop_back();
    }
    const s32 reach = s32(m_Radius) + 20;
    // Keeps scattered drops off the body: a radius of 40 asks for a squared distance above 480,
    // about 22.
    const f32 minDistSq = m_Radius * m_Radius * 0.3f;
    for (u32 i = 0; i < m_DropSlots.size(); ++i) {
        if (m_DropSlots[i].m_Type == kSlotStar) {
            DropStar(dungeon);
            continue;
        }
        auto* drop = static_cast<KryDropObj*>(CreateDropFromSlot(i));
        if (!drop) continue;
        bossRule(drop);
        drop->m_Appear = delay;
        delay -= interval * 2.5f;
        bool added = false;
        // The area grows with each failed try. With a radius of 40, the first try spans -60 to 60
        // across and 0 to 60 down; the eleventh spans -70 to 70 and -10 to 70.
        for (s32 k = 0; k < 30 && dungeon && !added; ++k) {
            f32 x = m_X + f32(UniformInt(-(reach + k), reach + k));
            f32 y = m_Y + f32(UniformInt(-k, reach + k));
            // A point inside a collider is pushed out, and TryPlaceDrop then tests the moved
            // point.
            if (KryDungObj* collider = dungeon->FindDropColliderAt(x, y)) {
                const Vek::Point2D_f32 p = dungeon->PushOutOfDropCollider(collider, 50, x, y);
                x = p.m_X;
                y = p.m_Y;
            }
            added = TryPlaceDrop(dungeon, drop, this, x, y, minDistSq);
        }
        FinishPlacement(dungeon, drop, added);
    }
    // Comes after the drops were counted, so the level's count does not dip while they are still
    // to be added.
    DecClearCount(dungeon);
    m_DropSlots.clear();
}

// Scatters a ready-made drop more widely than DropStuff, at least about 1.1 radii away. It takes
// the drop over: one that finds no place is discarded.
void KryMonsterObj::PlaceDropNearby(KryDungeonBase* dungeon, KryDungObj* drop) {
    if (!drop) return;
    bool added = false;
    for (s32 c = 0; c < 30 && dungeon && !added; ++c) {
        const s32 n = -150 - c;
        const f32 x = m_X + f32(UniformInt(n, -n));
        // A coin flip picks the row to start from, so the first try reaches from 50 above the
        // monster to 150 below it.
        const bool below = Vek::GetRandomEngine().Next() & 1;
        const f32 y = (below ? m_Y : m_Y - 50.0f) + f32(UniformInt(0, 150 + c));
        added = TryPlaceDrop(dungeon, drop, this, x, y, m_Radius * m_Radius * 1.2f);
    }
    FinishPlacement(dungeon, drop, added);
}

// Fills the hook slots with this code. The escape loot is only set if its slot is empty; the other
// three replace what was there. Until this has run, those operations do nothing.
void KryInstallMonsterDeath() {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    // What a monster leaves when it gets away: one coin.
    Vek::SetHookIfEmpty(hooks.m_DropEscapeLoot, +[](KryDungeonBase* dungeon, KryMonsterObj* monster) {
        if (!dungeon || !monster) return;
        // The pointer holds the coin, so one that the level refuses is released on return.
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        drop->SetGoldAmount(1);
        drop->SetPos(monster->m_X, monster->m_Y);
        dungeon->AddObject(drop.Get(), false);
    });
    // The hook carries no level, so the current one is used; it may be null, which the effects
    // test for where they need it.
    hooks.m_StartDeathEffects = [](KryMonsterObj* m) { return m->RunDeathEffects(KryDungeonBase::GetCurrent()); };
    hooks.m_HandleDeath = [](KryMonsterObj* m) { m->RunHandleDeath(KryDungeonBase::GetCurrent()); };
    hooks.m_DropOrbs = [](KryDungeonBase* dungeon, KryMonsterObj* m, u8 kind, u32 count) {
        if (!dungeon) return;
        // Each orb is launched from the monster's position before it is added to the level.
        for (u32 i = 0; i < count; ++i) {
            Vek::RefPtr<KryDroppedOrbObj> orb(new KryDroppedOrbObj());
            orb->m_Radius = 20.0f;
            orb->Launch(kind, 0, m->GetPos(), 10.0f, 45.0f);
            dungeon->AddObject(orb.Get(), false);
        }
    };
}

/*
 * Turns the drop slots of a monster or container into objects on the floor around it, and reads
 * and writes those slots. DropStuff runs once per holder: it takes the slots in order, has
 * CreateDropFromSlot build each drop and PlaceDrop find it a spot, and keeps the level's clear
 * count in step. Stars bypass both helpers. Random choices draw on shared generators, so adding or
 * removing a draw shifts the results that follow.
 */
#include "game/objects/kry_drop_holder.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/app/character/kry_character.h"
#include "game/objects/kry_combat_objects.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_object_services.h"

#include <algorithm>

namespace KryDropHolder {

namespace {

constexpr u32 kSkeletonBeltCard = 55;

// A uniform integer of [lo, hi] from one word of the shared generator.
s32 UniformInt(s32 lo, s32 hi) { return hi <= lo ? lo : lo + s32(KryObj::Draw() % u32(hi - lo + 1)); }

// One of the hero's item cards that a gold slot may turn into a charge for,
// or null: each card that can take a charge is tested with its drop chance.
IKryCard* PickChargeCard() {
    KryCharacter* c = KryObj::Character();
    if (!c) return nullptr;
    std::vector<IKryCard*> candidates;
    for (u32 i = 0; i < c->GetCardCount(); ++i) {
        IKryCard* card = c->GetCard(i);
        if (!card || card->GetCardKind() != kKryItemCard) continue;
        const s32 v = card->GetCurrentVariantIndex();
        if (v < 0) continue;
        const KryCardVariantInfo info = card->GetVariantInfo(u32(v));
        if (info.m_Level < 2 || card->GetCharges() >= card->GetChargeCap()) continue;
        // Variant kinds 1 and 2 raise the level needed: a card with requirement 10 and kind 2
        // needs a hero of level 15.
        const u32 required = u32(card->GetReq()) + (info.m_Kind == 1 ? 3u : info.m_Kind == 2 ? 5u : 0u);
        if (required > c->m_Level) continue;
        // The chance is scaled to a byte and compared with a roll of 0 to 255: a Drop of 0.5 gives
        // 127, which passes on 128 of 256 rolls. The halving below makes it 63, or 64 rolls.
        u32 chance = u32(std::clamp(KryObj::CardCell(card, "Drop") * 255.0f, 0.0f, 255.0f));
        const u8 id = card->GetCardId();
        if (c->m_ModeFlag == 2 && (id == 0 || id == 1 || id == 7 || id == 10)) chance /= 2;
        const u32 d = KryObj::Draw() & 0xFFu;
        if (d <= chance) {
            candidates.push_back(card);
        } else if (card->GetSlot() >= 0) {
            constexpr f32 kBonus = 0.0f;
            if (kBonus + 1.0f > 1.0f && f32(chance) * (kBonus + 1.0f) >= f32(d)) {
                candidates.push_back(card);
                KryObj::FlashCard(KryObj::Card(kSkeletonBeltCard));
            }
        }
    }
    // The empty case must return first, as the pick below takes a remainder by the list's size.
    if (candidates.empty()) return nullptr;
    return candidates[KryObj::Draw() % u32(candidates.size())];
}

}  // namespace

// Returns null for a slot that makes no drop; otherwise the caller owns one reference and must
// release it. The slot is not const because its type may be rewritten.
KryDropObj* CreateDropFromSlot(KryDropSlot& slot, bool upgradesIngredients) {
    const u16 type = slot.m_Type;
    if (type == KryDropObj::kStar) {
        Vek::Log(Vek::kLogError, "CreateDromFromSlot used to drop star");
        return nullptr;
    }
    if ((type >= 1 && type <= 5) || type == KryDropObj::kCardCharge || type > KryDropObj::kLegendaryCard) {
        // Not a slot type: no drop rather than one that cannot be drawn or taken.
        Vek::Log(Vek::kLogError, "KryDropHolder::CreateDropFromSlot - bad slot type (%d)", s32(type));
        return nullptr;
    }
    Vek::RefPtr<KryDropObj> drop(new KryDropObj());
    if (type == KryDropObj::kGoldCoin) {
        // Only piles of at least a tenth of the largest may become a card charge: with a largest
        // pile of 500, that is 50 gold or more. Smaller ones skip the card rolls entirely.
        IKryCard* card = slot.m_Value >= u16(f32(KryDropObj::LargestGoldPile()) * 0.1f) ? PickChargeCard() : nullptr;
        if (card) {
            drop->InitCardDrop(card->GetCardObject(), true);
            drop->m_Value = slot.m_Value;
        } else {
            drop->SetGoldAmount(slot.m_Value);
        }
    } else if (type == KryDropObj::kCard) {
        KryCharacter* c = KryObj::Character();
        IKryCard* card = c ? (c->m_ModeFlag == 2 ? c->PickRandomVariantCard(Vek::GetRandomEngine())
                                                 : c->PickRandomCardDrop(Vek::GetRandomEngine()))
                           : nullptr;
        if (card) {
            drop->InitCardDrop(card->GetCardObject(), false);
        } else {
            // With no character or no card to give, the slot still yields a single gold coin.
            Vek::Log(Vek::kLogWarning, "Could not create card drop. Dropping dropping instead...");
            drop->SetGoldAmount(1);
        }
    } else if (type == KryDropObj::kCardUpgrade && (slot.m_Value & kFixedUpgrade)) {
        // The flag bit shares the field with the value, so it is masked off before the comparison.
        // Upgrade slots without the flag take the general branch below.
        const u16 value = u16(slot.m_Value & ~kFixedUpgrade);
        drop->InitCardUpgrade(value > 1);
        if (value <= 1) drop->m_Value = value;
    } else {
        if (type == KryDropObj::kIngredient && upgradesIngredients) slot.m_Type = KryDropObj::kIngredients;
        if (!drop->InitOtherType(u8(slot.m_Type))) return nullptr;
    }
    // This extra reference outlives the local pointer, whose own one goes at the return.
    drop->AddRef();
    return drop.Get();
}

bool PlaceDrop(KryDungeonBase* dungeon, KryDropObj* drop, f32 x, f32 y, s32 reach, f32 minDistSq, bool squareY) {
    if (!dungeon || !drop) return false;
    const f32 clickDistSq = KryDungeonGame::Get().GetConstant("click_dist_sqr");
    for (s32 k = 0; k < 30; ++k) {
        // The search area grows with each of the 30 tries. With reach 40 the first try spans x -40
        // to 40 and y 0 to 40, the last x -69 to 69 and y -29 to 69, so drops favour larger y
        // unless squareY is set.
        f32 px = x + f32(UniformInt(-(reach + k), reach + k));
        f32 py = y + f32(squareY ? UniformInt(-(reach + k), reach + k) : UniformInt(-k, reach + k));
        if (KryDungObj* collider = dungeon->FindDropColliderAt(px, py)) {
            // The push can move the point, so the distance, path and floor tests below all use the
            // pushed position.
            const Vek::Point2D_f32 p = dungeon->PushOutOfDropCollider(collider, 50, px, py);
            px = p.m_X;
            py = p.m_Y;
        }
        const f32 dx = px - x, dy = py - y;
        // A drop must lie within click distance of a path point; a constant of zero or less turns
        // this test off.
        if (clickDistSq > 0 && dungeon->GetNearestPathPoint(px, py) >= clickDistSq) continue;
        if (!dungeon->IsPointOnFloor(px, py) || dx * dx + dy * dy <= minDistSq) continue;
        drop->SetPos(px, py);
        if (dungeon->AddObject(drop, true)) return true;
    }
    return false;
}

void DropStuff(KryDungObj* holder, std::vector<KryDropSlot>& slots, KryDungeonBase* dungeon, f32 firstDelay, f32 step,
               bool voice, bool upgradesIngredients) {
    if (!holder) return;
    if (holder->m_Flags & kDungObjDropsReleased) {
        Vek::Log(Vek::kLogError, "Drop stuff called multiple times! Class = %s", holder->GetClass()->GetName().c_str());
        return;
    }
    // The flag is set before the empty check, so a holder without slots is also marked as done.
    holder->m_Flags |= kDungObjDropsReleased;
    KryDungeon* level = KryObj::Level(dungeon);
    if (slots.empty()) {
        if (level) level->DecLevelClearCount();
        return;
    }
    // Each drop starts further below zero than the last: a firstDelay of 0.2 and a step of 0.1
    // give -0.5, -0.75, -1.0.
    f32 appear = -2.5f * firstDelay;
    u32 line = 25;
    const s32 reach = s32(holder->m_Radius) + 20;
    // Radius 20 gives 480, so a drop lands more than about 21.9 from the centre, just outside the
    // holder, within a first reach of 40.
    const f32 minDistSq = 1.2f * holder->m_Radius * holder->m_Radius;
    for (KryDropSlot& slot : slots) {
        if (slot.m_Type == KryDropObj::kStar) {
            if (KryIMonster* monster = KryAs<KryIMonster>(holder))
                monster->DropCollectedStar(dungeon);
            else if (!KryStarObj::Drop(dungeon, holder->m_X, holder->m_Y))
                if (KryCharacter* c = KryObj::Character()) ++c->m_Stars;
            continue;
        }
        Vek::RefPtr<KryDropObj> drop(CreateDropFromSlot(slot, upgradesIngredients));
        // The smart pointer holds its own reference by now, so the one handed over by
        // CreateDropFromSlot is given back. A drop that finds no place is then freed at the end of
        // the pass.
        if (drop) drop->Release();
        if (!drop) continue;
        drop->m_Appear = appear;
        appear -= 2.5f * step;
        if (drop->m_Kind == KryDropObj::kGoldCoin) line = 40;
        if (PlaceDrop(dungeon, drop.Get(), holder->m_X, holder->m_Y, reach, minDistSq, false)) {
            if (level) level->AddLevelClearCount(1);
        } else {
            Vek::Log(Vek::kLogError, "KryDropHolderObj::DropStuff -> Could not place drop");
        }
    }
    // The holder's own count goes only after its drops are added, so the total does not dip in
    // between: two placed drops make +2, then -1.
    if (level) level->DecLevelClearCount();
    slots.clear();
    if (voice) KryDungeonGame::Get().PlayCharacterSound(line);
}

bool SerializeSlots(Vek::BlockIO& io, std::vector<KryDropSlot>& slots, bool byteCount) {
    u32 count = u32(slots.size());
    if (byteCount) {
        // The byte form writes at most kMaxSlots slots; the resize further down then trims the
        // live list to the count written.
        u8 n = u8(std::min<u32>(count, kMaxSlots));
        if (!io.U8(n).Ok()) return false;
        count = n;
    } else if (!io.U32(count).Ok()) {
        return false;
    }
    if (io.Loading()) {
        // The count is checked before the list is sized. Each slot takes 4 bytes, two 16-bit
        // fields, so 3 slots need 12 bytes left in the record.
        if (count > kMaxSlots || !io.Fits(count, 4)) {
            Vek::Log(Vek::kLogError, "KryDropHolder::SerializeSlots -> %u drop slots do not fit the record", count);
            return false;
        }
        slots.assign(count, KryDropSlot());
    } else if (slots.size() > count) {
        slots.resize(count);
    }
    for (KryDropSlot& s : slots) io.U16(s.m_Value).U16(s.m_Type);
    return io.Ok();
}

}  // namespace KryDropHolder

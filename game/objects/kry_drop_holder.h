#pragma once
// A dungeon object that holds treasure: a list of drop slots {value, type}
// that the level's population fills and that the holder releases once, as
// drop objects scattered around it, when it is opened, broken or used. The
// slot types are the drop kinds; a gold slot may become a charge for one of
// the hero's item cards.

#include "engine/core/files/object_serializator.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

class KryDropObj;

struct KryDropSlot {
    u16 m_Value = 0;
    u16 m_Type = 0;
};

// The object flag that tells that a holder's drops were released.
constexpr u32 kDungObjDropsReleased = 0x100000;

namespace KryDropHolder {
// The most slots a holder's record may hold.
constexpr u32 kMaxSlots = 255;
// An upgrade slot's value 0 lets its drop roll a rune or an unidentified
// card; kFixedUpgrade | v fixes it (v 0 the sun rune, 1 the moon rune, above
// 1 an unidentified card), as the developer's props ask.
constexpr u16 kFixedUpgrade = 0x8000;
// The drop of a slot: gold (or a charge for an item card), a card, an
// upgrade, a scroll, an ingredient (three when upgraded), keys, a stone or
// a rare card; null for a star or a type that makes no drop (logged).
KryDropObj* CreateDropFromSlot(KryDropSlot& slot, bool upgradesIngredients);
// Releases the slots around the holder: each drop waits first delay + i x
// step before it appears, lands where the hero can reach it off the
// holder's body, and counts as a thing to clear; the holder itself is no
// longer one. voice: the hero comments (line 25, or 40 with a single coin).
// upgradesIngredients: an ingredient slot gives three ingredients.
void DropStuff(KryDungObj* holder, std::vector<KryDropSlot>& slots, KryDungeonBase* dungeon, f32 firstDelay, f32 step,
               bool voice, bool upgradesIngredients);
// Places a released drop around the point: 30 tries in a square that grows
// with each (leaning towards larger y), pushed out of drop colliders, near
// the path, on the floor and beyond the minimum squared distance.
bool PlaceDrop(KryDungeonBase* dungeon, KryDropObj* drop, f32 x, f32 y, s32 reach, f32 minDistSq, bool squareY);
// The slots of a record: a count (u8, or u32 for the older records of
// monsters and cursed chests) and the pairs; a count beyond the record or
// the limit fails.
bool SerializeSlots(Vek::BlockIO& io, std::vector<KryDropSlot>& slots, bool byteCount);
}  // namespace KryDropHolder

template <class Base>
class KryDropHolderHelper : public Base {
public:
    u32 GetDropSlotCount() override { return u32(m_DropSlots.size()); }
    // The slot word: value in the low 16 bits, type in the high 16 bits.
    void AddDropSlot(u32 slot) override { m_DropSlots.push_back({u16(slot & 0xFFFFu), u16(slot >> 16)}); }
    u32 GetDropSlot(u32 index) override {
        if (index >= m_DropSlots.size()) return 0;
        return u32(m_DropSlots[index].m_Value) | (u32(m_DropSlots[index].m_Type) << 16);
    }
    // An ingredient slot gives three ingredients.
    virtual bool UpgradesIngredients() { return false; }

    KryDropObj* CreateDropFromSlot(u32 index) {
        return index < m_DropSlots.size() ? KryDropHolder::CreateDropFromSlot(m_DropSlots[index], UpgradesIngredients())
                                          : nullptr;
    }
    void DropStuff(KryDungeonBase* dungeon, f32 firstDelay, f32 step, bool voice) {
        KryDropHolder::DropStuff(this, m_DropSlots, dungeon, firstDelay, step, voice, UpgradesIngredients());
    }
    bool DropsReleased() const { return (this->m_Flags & kDungObjDropsReleased) != 0; }

    // The older records of monsters and cursed chests: a u32 count.
    bool SerializeDropSlots(Vek::ObjectSerializator* ser) {
        Vek::BlockIO io(ser);
        return KryDropHolder::SerializeSlots(io, m_DropSlots, false);
    }
    // The holder record of containers, stands and sarcophagi: a u8 count.
    bool SerializeHolderSlots(Vek::ObjectSerializator* ser) {
        Vek::BlockIO io(ser);
        return KryDropHolder::SerializeSlots(io, m_DropSlots, true);
    }

    std::vector<KryDropSlot> m_DropSlots;
};

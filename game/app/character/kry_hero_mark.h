#pragma once
// The mark of a hero as its slot's files carry it: class, slot, the seed
// drawn when the hero was named and the six fields of its creation date.
// A hero not named yet has seed 0 and marks nothing.

#include "engine/core/types.h"

class KryCharacter;
class KryRecord;

struct KryHeroMark {
    static constexpr u32 kBytes = 1 + 1 + 2 + 6 * 4;

    u8 m_Class = 0;
    u8 m_Slot = 0;
    u16 m_Seed = 0;
    s32 m_Date[6] = {};

    static KryHeroMark Of(const KryCharacter& hero);
    void Serialize(KryRecord& r);
    bool IsSet() const { return m_Seed != 0; }
    // The same hero: class, slot, seed and date agree. A mark made before
    // the hero was named (seed 0) passes to the hero of its class and slot.
    bool Fits(const KryHeroMark& hero) const;
};

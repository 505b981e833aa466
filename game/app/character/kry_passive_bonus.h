#pragma once
// The frame's passive bonuses of the slotted cards: 89 words of the game
// object that the character clears every frame and the parameters of the
// slotted, enabled cards refill (KryCharacter::UpdateCards). Readers see the
// sums of the current frame only. Words 0 to 54 hold floats, 55 to 88 whole
// numbers.

#include "engine/core/types.h"

#include <cstring>

struct KryPassiveBonusRecord {
    static constexpr u32 kWordCount = 89;
    enum Word : u32 {
        kCooldownBonus = 0,
        kPotionBonus = 1,
        kDodgeChance = 2,
        kDropBonus = 3,
        // Seven monster families each: demon, goat, ghost, skeleton, spider, zombie, gargoyle.
        kFamilyDamageReduction = 4,
        kFamilyDamageBonus = 11,
        kPoisonSpeedBonus = 34,
        kShockSizeBonus = 35,
        kFirstIntWord = 55,
        kMaxHealthBonus = 55,
        kMaxManaBonus = 56,
        // Lower-bar slots 0 to 9 that the boss's card block skips.
        kSecuredSlots = 57,
        // Counters the card classes keep (the disenchant: its hold and its look).
        kCardCounterA = 83,
        kCardCounterB = 84,
    };

    static bool IsIntWord(u32 word) { return word >= kFirstIntWord; }

    f32 Float(u32 word) const {
        f32 v = 0;
        if (word < kWordCount) std::memcpy(&v, &m_Words[word], 4);
        return v;
    }
    s32 Int(u32 word) const { return word < kWordCount ? s32(m_Words[word]) : 0; }
    // Either kind of word as a float.
    f32 Value(u32 word) const { return IsIntWord(word) ? f32(Int(word)) : Float(word); }
    void SetFloat(u32 word, f32 v) {
        if (word < kWordCount) std::memcpy(&m_Words[word], &v, 4);
    }
    void AddFloat(u32 word, f32 v) { SetFloat(word, Float(word) + v); }
    void AddInt(u32 word, s32 v) {
        if (word < kWordCount) m_Words[word] = u32(s32(m_Words[word]) + v);
    }
    void Clear() {
        std::memset(m_Words, 0, sizeof m_Words);
        m_ChargeKeepChance = 0;
        m_PotionParamBonus = 0;
    }
    // The potions' strength bonus: what the cards add to word 1, and the
    // largest potion parameter of the slotted cards.
    f32 PotionBonus() const { return Float(kPotionBonus) + m_PotionParamBonus; }

    // The word that sums a legend's chances (floats), or the one that counts
    // its slotted parameters (whole numbers); -1 when the legend has none.
    static s32 LegendChanceWord(u32 legend);
    static s32 LegendCounterWord(u32 legend);

    u32 m_Words[kWordCount] = {};
    // The chance that an item's use keeps its charge: a value of the same
    // frame beside the words, raised by the legends that grant it.
    f32 m_ChargeKeepChance = 0;
    // The potion parameters do not add up: the largest one counts, whatever
    // order the cards are applied in, beside what word 1 sums.
    f32 m_PotionParamBonus = 0;
};

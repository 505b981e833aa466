#pragma once
// The last population step of a new level: what the level's allocation
// still owes goes into the free drop slots of its objects. Items go to
// bosses first, then to slots chosen at random with a weight per kind of
// object; bonus gold follows in double-chalice piles and the remaining
// gold in piles of random size; bosses and golden chests with free slots
// are topped up at the end. Gold is neither lost nor made: every unit the
// allocation holds ends in a slot while any object can take it.

#include "engine/core/root/random.h"

#include <vector>

class KryDungeonBase;
class KryDungObj;

// What the allocation still owes; the item counts by drop type.
struct KryStuffAllocation {
    s64 m_Gold = 0;
    s64 m_BonusGold = 0;
    u8 m_Cards = 0;           // 6
    u8 m_CardUpgrades = 0;    // 8
    u8 m_HPScrolls = 0;       // 9
    u8 m_ManaScrolls = 0;     // 10
    u8 m_ExpScrolls = 0;      // 11
    u8 m_Kind12 = 0;          // 12
    u8 m_Kind13 = 0;          // 13
    u8 m_MagicCards = 0;      // 18
    u8 m_LegendaryCards = 0;  // 19
};

// The balance values the distribution reads.
struct KryStuffParams {
    f32 m_BossSlotWeight = 1.0f;
    f32 m_ChestSlotWeight = 1.0f;
    f32 m_BarrelSlotWeight = 1.0f;
    f32 m_RewardToBossChance = 0.0f;
    f32 m_DropCrapChance = 0.0f;
    f32 m_DropChaliceChance = 0.0f;
    f32 m_MaxCrapPerMod = 0.0f;
    f32 m_LevelModLength = 1.0f;
    // The character's total mod.
    f32 m_TotalMod = 0.0f;
    // The game's largest gold pile and its chalice amount.
    u32 m_MaxGoldPile = 100;
    u32 m_ChaliceGold = 500;
};

// A weight and one entry per free drop slot of an object.
struct KrySlotBucket {
    f32 m_Weight = 1.0f;
    std::vector<KryDungObj*> m_Slots;
};

class KryStuffDistribution {
public:
    // A drop slot holds a value of 16 bits.
    static constexpr u32 kMaxSlotValue = 0xFFFF;

    KryStuffDistribution(KryDungeonBase* dungeon, KryStuffAllocation& allocation, const KryStuffParams& params,
                         Vek::RandomEngine& random);

    // The whole step, logged as it goes.
    void MapGen_DistributeStuff();

    // The last boss of the list takes the slot (and leaves the list) while
    // a draw is within the chance; one draw per item.
    void GiveRewardsToBosses(u32 slot, u8& remaining, std::vector<KryDungObj*>& bosses);
    // A bucket by weight among the non-empty ones (the last when none).
    size_t PickSlotBucket();
    // No bucket holds a slot of anything but a boss.
    bool OnlyBossSlotsLeft() const;
    // count slots into buckets chosen by weight; false when one was empty.
    bool DistributeToSlotBuckets(u32 slot, u32 count);
    // The monsters with boss data of all cells but the last row and column.
    void CollectBosses(std::vector<KryDungObj*>& out) const;
    // The weight of an object's slots.
    f32 SlotWeightOf(KryDungObj* obj) const;

    // The gold drop slots placed, summed (for the checks of the step).
    static s64 SumGoldSlots(KryDungeonBase* dungeon);

    std::vector<KrySlotBucket> m_Buckets;
    f64 m_TotalWeight = 0;
    u32 m_MinPile = 0, m_MaxPile = 0;

private:
    // A gold pile drawn between the smallest and largest pile, never more
    // than is left (0 when nothing is).
    u32 DrawTopUp();
    void GiveGold(KryDungObj* obj, u32 amount);
    // Puts gold that no slot took into gold slots already placed.
    void MergeLeftover();

    KryDungeonBase* m_Dungeon;
    KryStuffAllocation& m_Alloc;
    KryStuffParams m_Params;
    Vek::RandomEngine& m_Random;
};

// The slot word of a value and a type.
inline u32 KryMakeDropSlot(u32 value, u32 type) { return (value & 0xFFFFu) | (type << 16); }

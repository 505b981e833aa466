/*
 * Spreads a level's allocated rewards and gold over the drop slots of its monsters, chests and
 * other holders. Bosses get the first chance at rewards; then every free slot goes into a bucket
 * by weight, and the remaining rewards, bonus gold and gold piles are drawn from those buckets.
 * Gold that is left tops up bosses and special chests, and finally swells gold slots that already
 * exist. The allocation is lowered along the way, and m_Buckets and m_TotalWeight must change
 * together, since the weighted draw relies on both.
 */
#include "game/generation/kry_stuff_distribution.h"

#include "engine/core/root/log.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_quest_objects.h"

#include <algorithm>

namespace {

constexpr u32 kGold = 0;

// The slot list of the objects that hold drops, or null.
std::vector<KryDropSlot>* DropSlotsOf(KryDungObj* obj) {
    if (auto* m = dynamic_cast<KryMonsterObj*>(obj)) return &m->m_DropSlots;
    if (auto* c = dynamic_cast<KryContainerObj*>(obj)) return &c->m_DropSlots;
    if (auto* p = dynamic_cast<KryPrizeStandObj*>(obj)) return &p->m_DropSlots;
    if (auto* s = dynamic_cast<KrySarcophagusObj*>(obj)) return &s->m_DropSlots;
    if (auto* c = dynamic_cast<KryCursedChestObj*>(obj)) return &c->m_DropSlots;
    return nullptr;
}

bool IsBossMonster(KryDungObj* obj) {
    auto* m = dynamic_cast<KryMonsterObj*>(obj);
    return m && m->IsBoss();
}

bool HasFreeSlot(KryDungObj* obj) { return obj->GetDropSlotCount() < obj->GetSlotCount(); }

}  // namespace

KryStuffDistribution::KryStuffDistribution(KryDungeonBase* dungeon, KryStuffAllocation& allocation,
                                           const KryStuffParams& params, Vek::RandomEngine& random)
    : m_Dungeon(dungeon), m_Alloc(allocation), m_Params(params), m_Random(random) {}

// The golden chest is tested before the kind ranges because it has a weight of its own. Other
// containers split at kind 10, and objects matching no case here, such as monsters, supply their
// own weight.
f32 KryStuffDistribution::SlotWeightOf(KryDungObj* obj) const {
    if (auto* c = dynamic_cast<KryContainerObj*>(obj)) {
        if (c->m_Kind == KryContainerObj::kGoldenChest) return m_Params.m_BossSlotWeight;
        return c->m_Kind < 10 ? m_Params.m_BarrelSlotWeight : m_Params.m_ChestSlotWeight;
    }
    if (dynamic_cast<KrySarcophagusObj*>(obj)) return m_Params.m_BarrelSlotWeight;
    if (dynamic_cast<KryCursedChestObj*>(obj)) return 5.0f * m_Params.m_BossSlotWeight;
    return obj->GetSlotWeight();
}

// Makes one try per reward, using a copy of the starting count. A miss leaves the reward in
// remaining for the buckets, and a hit removes the boss, so no boss gets two here. With 3 rewards
// and hit, miss, hit, two bosses are served and remaining ends at 1.
void KryStuffDistribution::GiveRewardsToBosses(u32 slot, u8& remaining, std::vector<KryDungObj*>& bosses) {
    for (u32 n = remaining; n != 0 && !bosses.empty(); --n) {
        if (!(m_Random.NextFloat01() <= m_Params.m_RewardToBossChance)) continue;
        bosses.back()->AddDropSlot(slot);
        bosses.pop_back();
        --remaining;
    }
}

// Picks a bucket with a chance of weight times free slots. With 4 slots of weight 1 and 2 slots of
// weight 3 the total is 10; a draw of 5.5 passes the first bucket's 4, and the remaining 1.5 falls
// within the second's 6.
size_t KryStuffDistribution::PickSlotBucket() {
    f64 r = Vek::WordToFloat(m_Random.Next(), 0.0f, 1.0f) * m_TotalWeight;
    for (size_t i = 0; i < m_Buckets.size(); ++i) {
        const KrySlotBucket& b = m_Buckets[i];
        if (b.m_Slots.empty()) continue;
        const f64 w = f64(b.m_Weight) * f64(b.m_Slots.size());
        if (r <= w) return i;
        r -= w;
    }
    // Reached when rounding carries the draw past the end or when no slots are left. The result
    // can be an empty bucket, so callers test m_Slots before using back(). m_Buckets itself must
    // hold at least one entry.
    return m_Buckets.size() - 1;
}

bool KryStuffDistribution::DistributeToSlotBuckets(u32 slot, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        KrySlotBucket& b = m_Buckets[PickSlotBucket()];
        if (b.m_Slots.empty()) {
            Vek::Log(Vek::kLogError, "Not enough slots!");
            return false;
        }
        // The lists are shuffled beforehand, so taking the last entry is a random choice that
        // costs no erase. The entry stands for one slot, and its weight leaves the total with it.
        b.m_Slots.back()->AddDropSlot(slot);
        b.m_Slots.pop_back();
        m_TotalWeight -= b.m_Weight;
    }
    return true;
}

// Also true when all buckets are empty.
bool KryStuffDistribution::OnlyBossSlotsLeft() const {
    for (const KrySlotBucket& b : m_Buckets)
        if (std::any_of(b.m_Slots.begin(), b.m_Slots.end(), [](KryDungObj* o) { return !IsBossMonster(o); }))
            return false;
    return true;
}

// Walks the object list of each cell row by row, leaving out the last row and column of the grid.
void KryStuffDistribution::CollectBosses(std::vector<KryDungObj*>& out) const {
    if (m_Dungeon->m_GridWidth < 2 || m_Dungeon->m_GridHeight < 2) return;
    for (u32 y = 0; y + 1 < m_Dungeon->m_GridHeight; ++y)
        for (u32 x = 0; x + 1 < m_Dungeon->m_GridWidth; ++x)
            for (KryDungObj* o = m_Dungeon->Cell(x, y).m_Head; o; o = o->m_Next)
                if (IsBossMonster(o)) out.push_back(o);
}

s64 KryStuffDistribution::SumGoldSlots(KryDungeonBase* dungeon) {
    s64 sum = 0;
    dungeon->ForEachObject([&](KryDungObj* o) {
        for (u32 i = 0; i < o->GetDropSlotCount(); ++i) {
            const u32 slot = o->GetDropSlot(i);
            // A packed slot has its type in the upper 16 bits and its value in the lower 16, so
            // 0x0000012C is type 0 with 300 gold.
            if ((slot >> 16) == kGold) sum += slot & 0xFFFFu;
        }
    });
    return sum;
}

// Books the slot and the allocation together. Callers make sure that the object has a free slot
// and that the amount is no more than the gold left.
void KryStuffDistribution::GiveGold(KryDungObj* obj, u32 amount) {
    obj->AddDropSlot(KryMakeDropSlot(amount, kGold));
    m_Alloc.m_Gold -= amount;
}

u32 KryStuffDistribution::DrawTopUp() {
    if (m_Alloc.m_Gold <= 0) return 0;
    // The range includes both ends: with piles from 5 to 9 the modulus is 5 and the result 5 to 9.
    // It needs m_MinPile <= m_MaxPile.
    const u32 drawn = m_MinPile + m_Random.Next() % (m_MaxPile - m_MinPile + 1u);
    // The last pile may be smaller than m_MinPile, so that the gold can run out exactly; 0 tells
    // the caller to stop.
    return u32(std::min<s64>(drawn, m_Alloc.m_Gold));
}

// Last resort once slots are used up: fills existing gold slots to kMaxSlotValue and adds none. If
// there are no gold slots, or all are full, the rest stays in the allocation.
void KryStuffDistribution::MergeLeftover() {
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (m_Alloc.m_Gold <= 0) return;
        std::vector<KryDropSlot>* slots = DropSlotsOf(o);
        if (!slots) return;
        for (KryDropSlot& s : *slots) {
            if (s.m_Type != kGold || m_Alloc.m_Gold <= 0) continue;
            const u32 add = u32(std::min<s64>(kMaxSlotValue - s.m_Value, m_Alloc.m_Gold));
            s.m_Value = u16(s.m_Value + add);
            m_Alloc.m_Gold -= add;
        }
    });
}

void KryStuffDistribution::MapGen_DistributeStuff() {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::MapGen_DistributeStuff");
    const KryStuffParams& p = m_Params;
    // Rebuilt on each run, with the usual weights in place before any object is sorted in, so
    // PickSlotBucket has a bucket to return even in a level without free slots.
    m_Buckets = {{1.0f, {}}, {p.m_BossSlotWeight, {}}, {p.m_ChestSlotWeight, {}}, {p.m_BarrelSlotWeight, {}}};
    m_TotalWeight = 0;

    std::vector<KryDungObj*> bosses;
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (IsBossMonster(o)) bosses.push_back(o);
    });

    KryStuffAllocation& a = m_Alloc;
    // Pairs each slot type with a pointer to its counter, so rewards given to bosses are already
    // deducted when the second pass reads it. The order is also the priority, as each hit uses up
    // a boss.
    const std::pair<u32, u8*> kinds[] = {{6, &a.m_Cards},        {8, &a.m_CardUpgrades}, {9, &a.m_HPScrolls},
                                         {10, &a.m_ManaScrolls}, {11, &a.m_ExpScrolls},  {13, &a.m_Kind13},
                                         {12, &a.m_Kind12},      {18, &a.m_MagicCards},  {19, &a.m_LegendaryCards}};
    for (auto [type, count] : kinds) GiveRewardsToBosses(KryMakeDropSlot(0, type), *count, bosses);

    // A chalice for each boss that got nothing; never more than is left.
    const u32 chalice = std::min<u32>(p.m_ChaliceGold, kMaxSlotValue);
    for (KryDungObj* boss : bosses) {
        const u32 amount = u32(std::min<s64>(chalice, std::max<s64>(a.m_Gold, 0)));
        if (boss->GetDropSlotCount() == 0 && amount > 0) GiveGold(boss, amount);
    }

    u32 emptyOnStart = 0;
    // Has to follow the boss rewards and chalices, because slots filled by them must not be
    // offered again.
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (!HasFreeSlot(o)) return;
        const u32 free = o->GetSlotCount() - o->GetDropSlotCount();
        const f32 w = SlotWeightOf(o);
        // Exact comparison of floats works here because equal weights come from the same
        // parameters; a weight not seen before gets a new bucket.
        auto it =
            std::find_if(m_Buckets.begin(), m_Buckets.end(), [w](const KrySlotBucket& b) { return b.m_Weight == w; });
        if (it == m_Buckets.end()) it = m_Buckets.insert(m_Buckets.end(), KrySlotBucket{w, {}});
        // An object is listed once for each free slot, so one with three free slots has three
        // entries and three times the chance.
        it->m_Slots.insert(it->m_Slots.end(), free, o);
        emptyOnStart += free;
    });
    for (size_t k = 0; k < m_Buckets.size(); ++k) {
        std::vector<KryDungObj*>& s = m_Buckets[k].m_Slots;
        const u32 n = u32(s.size());
        for (u32 i = 0; i < n; ++i) {
            const u32 j = m_Random.Next() % n;
            if (j != i) std::swap(s[i], s[j]);
        }
        m_TotalWeight += f64(m_Buckets[k].m_Weight) * n;
        Vek::Log(Vek::kLogInfo, "Allocated slot bucket %d (weight = %1.3f, slot_count = %d)", s32(k),
                 f64(m_Buckets[k].m_Weight), s32(n));
    }

    for (auto [type, count] : kinds) DistributeToSlotBuckets(KryMakeDropSlot(0, type), *count);
    // Double chalices of bonus gold; what they leave joins the gold.
    const u32 bonusPile = std::min<u32>(2u * p.m_ChaliceGold, kMaxSlotValue);
    if (bonusPile > 0 && a.m_BonusGold > 0) {
        // With double chalices of 200 and 950 bonus gold, four piles are placed and 150 joins the
        // ordinary gold. If slots run out early, the unplaced piles stay in m_BonusGold and join
        // it too.
        const u32 piles = u32(a.m_BonusGold / bonusPile);
        for (u32 i = 0; i < piles; ++i) {
            if (!DistributeToSlotBuckets(KryMakeDropSlot(bonusPile, kGold), 1)) break;
            a.m_BonusGold -= bonusPile;
        }
    }
    if (a.m_BonusGold > 0) a.m_Gold += a.m_BonusGold;
    a.m_BonusGold = 0;

    const u32 pile = p.m_MaxGoldPile;
    // Pile sizes grow with m_TotalMod until it reaches 115. For an m_MaxGoldPile of 1000, the
    // range is 100 to 580 at 0 and 325 to 1000 from 115 on.
    const f32 t = std::min(1.0f, p.m_TotalMod / 115.0f);
    const u16 lo = u16(std::min(f32(pile) * 0.4f, 65535.0f)), base = u16(std::min(f32(pile) * 0.1f, 65535.0f));
    m_MinPile = u32(f32(lo - base) * t * 0.75f + f32(base));
    m_MaxPile = u32(f32(s64(pile) - lo) * (0.7f * t + 0.3f) + f32(lo));
    // Piles of at least one coin that fit a slot.
    m_MaxPile = std::clamp<u32>(m_MaxPile, 1, kMaxSlotValue);
    // The maximum must be clamped first, as it is the upper bound here. Together they keep every
    // modulus built from the range at 1 or more.
    m_MinPile = std::clamp<u32>(m_MinPile, 1, m_MaxPile);
    const u32 crapLimit = u32(std::max(0.0f, p.m_LevelModLength * p.m_MaxCrapPerMod));
    u32 crap = 0;
    Vek::Log(Vek::kLogInfo, "GOLD - Gold to distribute: %d", s32(a.m_Gold));
    Vek::Log(Vek::kLogInfo, "GOLD - Min pile: %d (vs. real = %d)", s32(m_MinPile), s32(base));
    Vek::Log(Vek::kLogInfo, "GOLD - Max pile: %d (vs. real = %d)", s32(m_MaxPile), s32(pile));

    while (a.m_Gold > 0) {
        KrySlotBucket& b = m_Buckets[PickSlotBucket()];
        if (b.m_Slots.empty()) {
            Vek::Log(Vek::kLogError, "Not enough slots to distribute gold!");
            break;
        }
        u32 amount = 0;
        // The random number is drawn only if a chalice can be paid for, so reordering these tests
        // would change the sequence of draws for a given seed.
        if (chalice > 0 && a.m_Gold >= chalice && m_Random.NextFloat01() <= p.m_DropChaliceChance) {
            amount = chalice;
        } else if (crap < crapLimit && m_Random.NextFloat01() <= p.m_DropCrapChance) {
            amount = 1;
            ++crap;
        } else if (a.m_Gold >= m_MinPile) {
            // The branch condition guarantees hi >= m_MinPile, so the subtraction can't wrap. With
            // 7 gold left and piles of 5 to 9, the draw is 5 to 7.
            const u32 hi = u32(std::min<s64>(m_MaxPile, a.m_Gold));
            amount = m_MinPile + m_Random.Next() % (hi - m_MinPile + 1u);
        } else if (crap < crapLimit) {
            amount = 1;
            ++crap;
        } else {
            // What is left is below m_MinPile and the single coins are used up, so the top-up
            // below takes over.
            break;
        }
        // A boss takes no single coin: the last entry of the bucket that is
        // no boss takes it, or it stays to be given later. Once only bosses'
        // slots are left and no draw can give more than one coin, the rest
        // waits for the bosses' top-up.
        if (amount == 1) {
            auto it =
                std::find_if(b.m_Slots.rbegin(), b.m_Slots.rend(), [](KryDungObj* o) { return !IsBossMonster(o); });
            if (it == b.m_Slots.rend()) {
                const bool chalicePossible = chalice > 1 && a.m_Gold >= chalice && p.m_DropChaliceChance > 0;
                const bool pilePossible = a.m_Gold >= m_MinPile && std::min<s64>(m_MaxPile, a.m_Gold) > 1;
                if (OnlyBossSlotsLeft() && !chalicePossible && !pilePossible) break;
                continue;
            }
            // Moves the chosen object to the end, so that GiveGold and pop_back act on the same
            // entry.
            std::swap(*it, b.m_Slots.back());
        }
        GiveGold(b.m_Slots.back(), amount);
        b.m_Slots.pop_back();
        m_TotalWeight -= b.m_Weight;
    }

    // Collected afresh, because the earlier list lost the bosses that received a reward and they
    // may still have free slots.
    std::vector<KryDungObj*> topUp;
    CollectBosses(topUp);
    for (KryDungObj* boss : topUp) {
        while (HasFreeSlot(boss)) {
            const u32 amount = DrawTopUp();
            if (amount == 0) break;
            GiveGold(boss, amount);
        }
        // Mixes gold with rewards, which would otherwise keep the order in which they were added.
        // Each entry swaps with one at or before its own index.
        if (std::vector<KryDropSlot>* slots = DropSlotsOf(boss))
            for (size_t i = 1; i < slots->size(); ++i) std::swap((*slots)[i], (*slots)[m_Random.Next() % (i + 1)]);
    }
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        // Takes containers that report IsBoss and cursed chests; they come after the bosses and
        // share what gold those left.
        const bool chest = (dynamic_cast<KryContainerObj*>(o) && o->IsBoss()) || dynamic_cast<KryCursedChestObj*>(o);
        if (!chest) return;
        while (HasFreeSlot(o)) {
            const u32 amount = DrawTopUp();
            if (amount == 0) break;
            GiveGold(o, amount);
        }
    });
    // Must run last, since it enlarges existing piles and would otherwise take gold meant for free
    // slots.
    MergeLeftover();

    u32 emptyOnEnd = 0;
    for (const KrySlotBucket& b : m_Buckets) emptyOnEnd += u32(b.m_Slots.size());
    Vek::Log(Vek::kLogInfo, "Stuff distribution complete!");
    Vek::Log(Vek::kLogInfo, " > Undistributed gold: %d", s32(std::max<s64>(a.m_Gold, 0)));
    Vek::Log(Vek::kLogInfo, " > EMPTY SLOTS ON START: %d", s32(emptyOnStart));
    Vek::Log(Vek::kLogInfo, " > EMPTY SLOTS ON END:   %d", s32(emptyOnEnd));
}

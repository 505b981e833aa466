/*
 * Fills a generated dungeon by spending a level's allocation on the objects placed in it. The
 * constructor splits the allocation into a loose part, which the steps draw down, and a part
 * reserved for prize stands. Run then calls the steps in a fixed order over the shared remaining
 * amounts: a step that cannot place something credits it back, so a later step can spend it. What
 * is left after the final distribution is written back to the allocation. Draws come from the
 * shared level generator, apart from monster trials, which seed engines of their own, so the order
 * of steps and of draws decides what a given seed produces.
 */
#include "game/generation/kry_level_population.h"

#include "engine/core/root/log.h"
#include "engine/core/resources/data_matrix.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/generation/kry_custom_element_provider.h"
#include "game/generation/kry_dev_props.h"
#include "game/generation/kry_dung_populator.h"
#include "game/generation/kry_game_elements.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_populator_kinds.h"
#include "game/generation/kry_tileset.h"
#include "game/objects/kry_level_objects.h"
#include "game/quests/kry_quest_objects.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

// A drop slot carries its kind in the upper 16 bits and its amount in the lower 16.
// PlaceGoldenChests takes slots apart again on that layout.
constexpr u32 kGold = 0;

// Compares filled slots with capacity, so an object that has no slots at all counts as full.
bool HasFreeSlot(KryDungObj* o) { return o->GetDropSlotCount() != o->GetSlotCount(); }

// The remaining count of a drop type, or null for another type.
u8* CountOf(KryStuffAllocation& a, u32 type) {
    // The pointer leads into the allocation passed in, so callers change the count through it.
    // Callers that pass fixed kinds dereference the result without a check; a kind added to their
    // lists needs a case here first.
    switch (type) {
        case 6: return &a.m_Cards;
        case 8: return &a.m_CardUpgrades;
        case 9: return &a.m_HPScrolls;
        case 10: return &a.m_ManaScrolls;
        case 11: return &a.m_ExpScrolls;
        case 12: return &a.m_Kind12;
        case 13: return &a.m_Kind13;
        case 18: return &a.m_MagicCards;
        case 19: return &a.m_LegendaryCards;
        default: return nullptr;
    }
}

// Clamped because the counts are unsigned bytes: 5 allocated with 2 remaining gives 3, while 2
// allocated with 5 remaining gives 0 instead of wrapping round to 253.
u8 Given(u8 allocated, u8 remaining) { return allocated > remaining ? u8(allocated - remaining) : 0; }

// A reference-point populator as the level's own steps use it.
Vek::RefPtr<KryRefPointPopulator> MakeStepPopulator(u16 minPath, u16 maxPath, f32 minObjDistance) {
    // Built afresh for each step, so elements that one step inserts are not placed again by the
    // next.
    Vek::RefPtr<KryRefPointPopulator> p(new KryRefPointPopulator("sfd"));
    p->m_PlaceRandWhenNoRefPoints = true;
    p->m_FillPercentRefPoints = -1.0f;
    p->m_CapPathDistance = true;
    p->m_MinPathDistance = minPath;
    p->m_MaxPathDistance = maxPath;
    p->m_MinObjDistance = minObjDistance;
    return p;
}

}  // namespace

// Without a level, or with one that has no allocation, both amount sets keep their defaults and
// m_HasAllocation stays false, which is what the allocation-driven steps test before they
// dereference m_Alloc.
KryLevelPopulation::KryLevelPopulation(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength,
                                       KryFlexiLevel* level)
    : m_Dungeon(dungeon), m_Random(random), m_PathLength(pathLength), m_Level(level) {
    if (m_Level) {
        m_Game = m_Level->GetGame();
        m_Character = m_Level->GetCharacter();
        m_LevelModLength = m_Level->m_ModLength;
    }
    if (m_Level && m_Level->m_Alloc) {
        const KryLevelAlloc& a = *m_Level->m_Alloc;
        m_HasAllocation = true;
        KryStuffAllocation& r = m_Remaining;
        r.m_Gold = a.m_GeneratedGold;
        r.m_BonusGold = a.m_GeneratedBonusGold;
        r.m_Cards = a.m_LooseCards;
        r.m_CardUpgrades = a.m_LooseUpgradeCards;
        r.m_HPScrolls = a.m_LooseHPScrolls;
        r.m_ManaScrolls = a.m_LooseManaScrolls;
        r.m_ExpScrolls = a.m_LooseExpScrolls;
        r.m_Kind12 = a.m_GeneratedComponents;
        r.m_Kind13 = a.m_GeneratedGoldenKeys;
        r.m_MagicCards = a.m_LooseMagicCards;
        r.m_LegendaryCards = a.m_LooseLegendaryCards;
        KryStuffAllocation& s = m_OnStands;
        // The allocation holds totals and loose counts; the difference went to stands. A total of
        // 5 cards with 2 loose leaves 3 for stands. Gold and kinds 12 and 13 get no stand share
        // here.
        s.m_Cards = Given(a.m_Cards, r.m_Cards);
        s.m_CardUpgrades = Given(a.m_UpgradeCards, r.m_CardUpgrades);
        s.m_HPScrolls = Given(a.m_HPScrolls, r.m_HPScrolls);
        s.m_ManaScrolls = Given(a.m_ManaScrolls, r.m_ManaScrolls);
        s.m_ExpScrolls = Given(a.m_ExpScrolls, r.m_ExpScrolls);
        s.m_MagicCards = Given(a.m_MagicCards, r.m_MagicCards);
        s.m_LegendaryCards = Given(a.m_LegendaryCards, r.m_LegendaryCards);
    }
    if (KryvaneGame::Get()) {
        m_RewardToChestChance = KryGameData::GlobalFloat("reward_to_chest_chance");
        m_RewardDensity = KryGameData::GlobalFloat("reward_density");
        KryStuffParams& p = m_StuffParams;
        p.m_BossSlotWeight = KryGameData::GlobalFloat("boss_slot_weight");
        p.m_ChestSlotWeight = KryGameData::GlobalFloat("chest_slot_weight");
        p.m_BarrelSlotWeight = KryGameData::GlobalFloat("barrel_slot_weight");
        p.m_RewardToBossChance = KryGameData::GlobalFloat("reward_to_boss_chance");
        p.m_DropCrapChance = KryGameData::GlobalFloat("drop_crap_chance");
        p.m_DropChaliceChance = KryGameData::GlobalFloat("drop_chalice_chance");
        p.m_MaxCrapPerMod = KryGameData::GlobalFloat("max_crap_per_mod");
        // A pile size of zero leaves both the pile and the chalice amount at their defaults.
        if (const u32 pile = KryvaneGame::Get()->m_MaxGoldPile) {
            p.m_MaxGoldPile = pile;
            // Five piles, rounded up to a multiple of 250.
            p.m_ChaliceGold = (5 * pile + 249) / 250 * 250;
        }
    }
    // Copied once at construction: the length of 3.0 that Run sets for a special level changes
    // m_LevelModLength but not this copy.
    m_StuffParams.m_LevelModLength = m_LevelModLength;
    if (m_Character) m_StuffParams.m_TotalMod = m_Character->GetTotalMod();
}

KryTileset* KryLevelPopulation::Tileset() const { return Vek::VekCast<KryTileset>(m_Dungeon->m_Tileset.Get()); }

// The counterpart of the constructor's reads, so a kind added to one has to be added to the other.
// Both gold amounts are signed and are clamped at zero first, as a negative value would turn into
// a huge unsigned one.
void KryLevelPopulation::WriteBack() {
    if (!m_HasAllocation) return;
    KryLevelAlloc& a = *m_Level->m_Alloc;
    const KryStuffAllocation& r = m_Remaining;
    a.m_GeneratedGold = u32(std::max<s64>(r.m_Gold, 0));
    a.m_GeneratedBonusGold = u32(std::max<s64>(r.m_BonusGold, 0));
    a.m_LooseCards = r.m_Cards;
    a.m_LooseUpgradeCards = r.m_CardUpgrades;
    a.m_LooseHPScrolls = r.m_HPScrolls;
    a.m_LooseManaScrolls = r.m_ManaScrolls;
    a.m_LooseExpScrolls = r.m_ExpScrolls;
    a.m_GeneratedComponents = r.m_Kind12;
    a.m_GeneratedGoldenKeys = r.m_Kind13;
    a.m_LooseMagicCards = r.m_MagicCards;
    a.m_LooseLegendaryCards = r.m_LegendaryCards;
}

// The order matters. Stands come first because prizes without a stand return to the remaining
// amounts, cursed chests take their extras before golden chests draw on the same cards, and the
// second chest pass counts the bosses placed before it. Distribution comes after the placing steps
// so that it finds their objects on the map, and the write-back follows it.
void KryLevelPopulation::Run(KryRandomRuleSet* rules, bool singleTile) {
    // PopulateMonsters makes the same call, but a single-tile level never gets there, so its
    // counters are cleared here.
    if (singleTile && m_Level) m_Level->ClearMonsterCounters(true, false);
    const u8 type = m_Game ? m_Game->m_TilesetByte : 0;
    // The upper four bits mark a special level and the lower four select its variant. 0x21 is
    // special with variant 1 and gets fountains; 0x01 is an ordinary level. Without a game the
    // byte is 0, hence ordinary.
    const bool special = (type >> 4) != 0;
    if (special) {
        if ((type & 0x0F) == 1 && m_Level) {
            KryFlexiLevel::ModLengthOverride length(m_Level, 3.0f);
            // PopulateFountains scales its counts by this member and not by the level's own
            // length, so the member has to be set as well.
            m_LevelModLength = 3.0f;
            PopulateFountains();
            m_LevelModLength = m_Level->m_ModLength;
        }
    } else if (!singleTile) {
        DistributePrizeStandPrizes();
        if (m_Dungeon->m_MapGenParams.m_SpecialTile > 0) MapGen_DistributeExtrastoCursedChests();
        MapGen_PopulateGoldenChests(false);
        PopulateBosses();
        PopulateFountains();
        MapGen_PopulateGoldenChests(true);
        // The cluster path takes one word from the level generator as its seed and runs its trials
        // on separate engines, so the trials do not advance the level generator themselves.
        if (m_Character && m_Character->GetModAtCurrentLevel() > 10.0f) {
            Vek::Log(Vek::kLogInfo, "Populating dungeon with monsters... (cluster logic)");
            MapGen_PopulateMonstersWithClusterLogic(m_Random.Next());
        } else {
            Vek::Log(Vek::kLogInfo, "Populating dungeon with monsters...");
            PopulateMonsters(m_Random);
        }
    }
    if (special && m_Level) m_Level->ClearMonsterCounters(true, true);
    // Runs for special and single-tile levels too, unlike the steps above.
    if (rules) rules->PopulateDungeon(m_PathLength, m_Dungeon, m_Random);
    // Groups of which no monster was added since their counters were zeroed.
    if (m_Level) m_Level->ClearMonsterCounters(false, true);

    if (m_Level && m_Level->m_SpecialSarcophagus) {
        std::vector<KryDungObj*> sarcophagi;
        CollectSarcophagi(sarcophagi);
        // A level that should hold the cursed sarcophagus but has none hands the request on to the
        // next level; when there is no next level, the request ends here.
        if (sarcophagi.empty()) {
            m_Level->m_SpecialSarcophagus = false;
            if (KryFlexiLevel* next = m_Level->GetNextLevel()) next->m_SpecialSarcophagus = true;
        } else {
            // The cast needs no check because CollectSarcophagi keeps just the objects that pass
            // the checked cast.
            static_cast<KrySarcophagusObj*>(sarcophagi[m_Random.NextBelow(u32(sarcophagi.size()))])->MakeCursed();
        }
    }
    MapGen_DistributeStuff();
    WriteBack();
    // The developer's cards before the level's first frame (a quest's
    // intro takes them as it starts).
    if (KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr)
        KryApplyDevCards(game->m_CurrentCharacter);
    if (!special && !singleTile) {
        KryDevPlaceProps(m_Dungeon, Tileset());
        KryDevPlaceMonsters(m_Dungeon);
        KryDevStealCards(m_Dungeon);
        KryDevDropRocks(m_Dungeon);
    }
}

// Gives one drop to each prize stand that has slots. Stands of kind 2 or lower draw from a bag of
// cards, higher kinds take a scroll. The bag and the scroll counts are local; what is left in them
// afterwards is added to the remaining amounts.
void KryLevelPopulation::DistributePrizeStandPrizes() {
    Vek::LogScope scope(Vek::kLogInfo, "KryRandomRuleSet::DistributePrizeStandPrizes");
    std::vector<u16> prizes;
    const std::pair<u16, u8> cards[] = {
        {6, m_OnStands.m_Cards}, {18, m_OnStands.m_MagicCards}, {19, m_OnStands.m_LegendaryCards},
        {8, m_OnStands.m_CardUpgrades}};
    // Each kind enters the bag as often as its count, which weights the draw: 2 cards and 1
    // legendary card give {6, 6, 19}, so a card is twice as likely to come out first.
    for (auto [kind, count] : cards) prizes.insert(prizes.end(), count, kind);
    s32 scrolls[3] = {m_OnStands.m_HPScrolls, m_OnStands.m_ManaScrolls, m_OnStands.m_ExpScrolls};
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        auto* stand = o->GetSlotCount() != 0 ? Vek::VekCast<KryPrizeStandObj>(o) : nullptr;
        if (!stand) return;
        // One gold is the fallback, so a stand is still filled when its sort of prize has run out.
        u32 slot = KryMakeDropSlot(1, kGold);
        if (stand->m_Kind > 2) {
            if (scrolls[0] > 0 || scrolls[1] > 0 || scrolls[2] > 0) {
                // Starts at a random scroll type and steps round to the next one in stock: with
                // counts {0, 0, 2} and a start at 0, it moves over 1 to 2. The test above
                // guarantees that some count is positive; without it the loop would never end.
                u32 i = m_Random.Next() % 3;
                while (scrolls[i] < 1) i = (i + 1) % 3;
                --scrolls[i];
                // Indexes 0, 1 and 2 become kinds 9, 10 and 11, the order in which the scrolls
                // array was filled.
                slot = KryMakeDropSlot(0, 9 + i);
            } else {
                Vek::Log(Vek::kLogError, "No scrolls for shrine!");
            }
        } else if (prizes.empty()) {
            Vek::Log(Vek::kLogError, "No cards for bookcase!");
        } else {
            const size_t k = m_Random.Next() % prizes.size();
            slot = KryMakeDropSlot(0, prizes[k]);
            // The last entry fills the gap, which saves shifting the rest. The bag's order may
            // change freely because entries are picked by a random index.
            prizes[k] = prizes.back();
            prizes.pop_back();
        }
        stand->AddDropSlot(slot);
    });
    // Fewer stands than the allocation gave prizes to (the generator gives
    // stands up when no layout holds them all, a tileset may have none):
    // those prizes go back to the level for its chests and drop slots.
    if (prizes.empty() && scrolls[0] == 0 && scrolls[1] == 0 && scrolls[2] == 0) return;
    Vek::Log(Vek::kLogInfo, "Prizes without a stand go back to the level: %d cards, scrolls (%d, %d, %d)",
             s32(prizes.size()), scrolls[0], scrolls[1], scrolls[2]);
    // CountOf cannot return null here: the bag holds kinds 6, 8, 18 and 19, and the scrolls are
    // kinds 9 to 11.
    for (u16 p : prizes) ++*CountOf(m_Remaining, p);
    for (u32 i = 0; i < 3; ++i) *CountOf(m_Remaining, 9 + i) += u8(scrolls[i]);
}

// Hands out at most one magic card and one upgrade card per cursed chest, in object order and
// without random draws. With 1 magic card, 3 upgrades and two roomy chests, the first gets one of
// each, the second an upgrade, and one upgrade stays in the remaining amounts.
void KryLevelPopulation::MapGen_DistributeExtrastoCursedChests() {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::MapGen_DistributeExtrastoCursedChests");
    if (!m_HasAllocation) return;
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (!Vek::VekCast<KryCursedChestObj>(o)) return;
        if (m_Remaining.m_MagicCards != 0 && HasFreeSlot(o)) {
            o->AddDropSlot(KryMakeDropSlot(0, 18));
            --m_Remaining.m_MagicCards;
        }
        // The free slot is tested anew because the magic card may just have taken the last one.
        if (m_Remaining.m_CardUpgrades != 0 && HasFreeSlot(o)) {
            o->AddDropSlot(KryMakeDropSlot(0, 8));
            --m_Remaining.m_CardUpgrades;
        }
    });
}

Vek::RefPtr<KryDungObj> KryLevelPopulation::MakeGoldenChest(Vek::RandomEngine& random) {
    Vek::RefPtr<KryContainerObj> chest(new KryContainerObj());
    chest->Setup(KryContainerObj::kGoldenChest, random, -1, false, 0.0f, 0.0f);
    return Vek::RefPtr<KryDungObj>(chest.Get());
}

void KryLevelPopulation::MakeGoldenChestsForKind(u32 slot, u8& remaining,
                                                 std::vector<Vek::RefPtr<KryDungObj>>& chests) {
    // The count is copied because the loop lowers remaining with each chest. Testing the live
    // value would end the loop before every item had its draw.
    const u32 offered = remaining;
    for (u32 i = 0; i < offered; ++i) {
        if (m_Random.NextFloat01() > m_RewardToChestChance) continue;
        Vek::RefPtr<KryDungObj> chest = MakeGoldenChest(m_Random);
        chest->AddDropSlot(slot);
        chests.push_back(chest);
        --remaining;
    }
}

// The first pass may wrap single items in chests of their own; the second makes gold chests until
// the level has enough rewards. Chests of a pass are collected first and placed together at the
// end.
void KryLevelPopulation::MapGen_PopulateGoldenChests(bool secondPass) {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::MapGen_PopulateGoldenChests");
    if (!m_HasAllocation) return;
    std::vector<Vek::RefPtr<KryDungObj>> chests;
    if (!secondPass) {
        // Each offered item costs a draw, so changing the order of kinds changes what a seed
        // produces. Kind 12 is not offered here.
        for (u32 kind : {6u, 8u, 11u, 10u, 9u, 13u, 18u, 19u})
            MakeGoldenChestsForKind(KryMakeDropSlot(0, kind), *CountOf(m_Remaining, kind), chests);
    } else {
        // Counts rewards: the bosses on the map now, then each chest made below. Chests from the
        // first pass are not included.
        u32 n = 0;
        m_Dungeon->ForEachObject([&](KryDungObj* o) { n += o->IsBoss() ? 1 : 0; });
        const s64 g = m_StuffParams.m_ChaliceGold;
        s64& gold = m_Remaining.m_Gold;
        s64& bonus = m_Remaining.m_BonusGold;
        for (;;) {
            // With a density of 0.5, a length of 4 and no boss, the first chest is forced because
            // n is 0. At n = 1, 0.25 is below 0.5 and a second follows if the gold covers a full
            // chest; at n = 2, 0.5 is not below 0.5 and the loop ends. The length test guards the
            // division.
            const bool dense = m_LevelModLength > 0 && m_RewardDensity > f32(n) / m_LevelModLength;
            if (!((dense && bonus + gold >= g) || n == 0)) break;
            // Never more than is left: the chest of a level without any takes what there is.
            const s64 pay = std::min<s64>(g, std::max<s64>(bonus, 0) + std::max<s64>(gold, 0));
            Vek::RefPtr<KryDungObj> chest = MakeGoldenChest(m_Random);
            if (pay > 0) chest->AddDropSlot(KryMakeDropSlot(u32(pay), kGold));
            chests.push_back(chest);
            ++n;
            // Bonus gold is spent first. Paying 750 from 500 bonus and 1000 gold leaves 0 bonus
            // and 750 gold.
            const s64 fromBonus = std::min<s64>(std::max<s64>(bonus, 0), pay);
            bonus -= fromBonus;
            gold -= pay - fromBonus;
        }
    }
    Vek::Log(Vek::kLogInfo, "Number of chests to populate: %d", s32(chests.size()));
    PlaceGoldenChests(chests);
}

void KryLevelPopulation::PlaceGoldenChests(std::vector<Vek::RefPtr<KryDungObj>> chests) {
    if (chests.empty()) return;
    // This second list of references keeps every chest alive for the check after placing, whatever
    // the provider does with the list it is given by pointer.
    const std::vector<Vek::RefPtr<KryDungObj>> made = chests;
    Vek::RefPtr<KryRefPointPopulator> populator = MakeStepPopulator(100, 425, 1000.0f);
    populator->InsertObject(new KryCustomElementProvider(&chests, "custom"), KryPopulatorBase::kElementsGroup);
    populator->PopulateDungeon(m_Dungeon, m_Random, Tileset(), m_PathLength, s32(made.size()), 2.0f);
    // What a chest that found no place holds is still owed.
    u32 unplaced = 0;
    for (const Vek::RefPtr<KryDungObj>& chest : made) {
        if (chest->IsInGrid()) continue;
        ++unplaced;
        for (u32 i = 0; i < chest->GetDropSlotCount(); ++i) {
            const u32 slot = chest->GetDropSlot(i);
            // Gold returns to m_Gold by its amount, whichever of the two pools paid for it. Other
            // kinds count one item per slot.
            if ((slot >> 16) == kGold)
                m_Remaining.m_Gold += slot & 0xFFFFu;
            else if (u8* count = CountOf(m_Remaining, slot >> 16))
                ++*count;
        }
    }
    if (unplaced > 0)
        Vek::Log(Vek::kLogWarning, "%u golden chests found no place; what they hold goes back to the level", unplaced);
}

// For each boss entry, picks a type, looks up its radius and samples random points for a spot well
// away from the entrance and from bosses placed earlier. A boss that lacks a radius or finds no
// spot is logged and skipped, and the rest still get their turn.
void KryLevelPopulation::PopulateBosses() {
    if (!m_HasAllocation) return;
    const std::vector<s16>& bosses = m_Level->m_Alloc->m_BossEntries;
    Vek::Log(Vek::kLogTemporary, "Populate %d boss(es)", s32(bosses.size()));
    Vek::DataMatrix* table = KryMonsterValues::BossesTable();
    const s32 bidCol = table ? table->GetCol("BID") : -1;
    const s32 radiusCol = table ? table->GetCol("radius") : -1;
    struct Candidate {
        f32 m_Dist, m_X, m_Y;
    };
    std::vector<Vek::Point2D_f32> placed;
    const f32 width = f32(m_Dungeon->m_GridWidth) * 400.0f, height = f32(m_Dungeon->m_GridHeight) * 400.0f;
    for (size_t index = 0; index < bosses.size(); ++index) {
        // The sign of an entry plays no part here: -12 and 12 both give level 12.
        const u8 level = u8(std::abs(s32(bosses[index])) & 0xFF);
        s32 id = 0;
        const std::vector<s32> none;
        const std::vector<s32>& list = m_Character ? m_Character->m_BossIdList : none;
        // Offers ever shorter tails of the character's list until one yields an id: {3, 7, 9},
        // then {7, 9}, then {9}. If none does, the call below picks without a list.
        for (size_t j = 0; j < list.size() && id == 0; ++j)
            id = KryPickBossType(level, m_Random, list.data() + j, u32(list.size() - j), false);
        if (id == 0) id = KryPickBossType(level, m_Random, nullptr, 0, true);
        f32 radius = -1.0f;
        // The radius stays at -1 when no row carries the id, and the check below then skips the
        // boss. The cell may hold a float or an integer, so its type decides how it is read.
        if (table && bidCol >= 0 && radiusCol >= 0)
            for (s32 r = 1; r < table->GetRowCount(); ++r)
                if (table->IsCellOfType(r, bidCol, Vek::DataMatrix::kCellInt) && table->GetInt(r, bidCol) == id)
                    radius = table->IsCellOfType(r, radiusCol, Vek::DataMatrix::kCellFloat)
                                 ? table->GetFloat(r, radiusCol)
                                 : f32(table->GetInt(r, radiusCol));
        if (!table || table->GetRowCount() <= 1 || radius < 0) {
            Vek::Log(Vek::kLogError, "Boss skipped (incorrect states): %d", id);
            continue;
        }
        KryDungObj* entrance = m_Dungeon->GetEntrance();
        std::vector<Candidate> candidates;
        u32 tries = 0, chosenAfter = 250;
        for (; tries < 250; ++tries) {
            // The order of these two draws is part of what a seed means; swapping them would move
            // the bosses.
            const f32 y = m_Random.NextFloat01() * height;
            const f32 x = m_Random.NextFloat01() * width;
            if (entrance) {
                const f32 dx = x - entrance->m_X, dy = y - entrance->m_Y;
                // 2250000 is 1500 squared, which avoids a square root. A point nearer than 1500 to
                // the entrance is dropped outright and is not kept even as a fallback.
                if (dx * dx + dy * dy < 2250000.0f) continue;
            }
            if (!m_Dungeon->IsPointOnFloor(x, y) || m_Dungeon->TestWallsInRadius(x, y, radius) ||
                m_Dungeon->FindObjectInRadius(0, x, y, radius))
                continue;
            // Starts just above the limit, so while no boss has been placed the first valid point
            // is accepted at once.
            f32 o = 2250001.0f;
            for (const Vek::Point2D_f32& b : placed)
                o = std::min(o, (x - b.m_X) * (x - b.m_X) + (y - b.m_Y) * (y - b.m_Y));
            if (o >= 2250000.0f) {
                // Replaces the fallbacks collected so far, so the choice below finds this point
                // alone.
                candidates.assign(1, {o, x, y});
                chosenAfter = tries;
                break;
            }
            // Too close to another boss but otherwise valid, say 1000 away with a squared distance
            // of 1000000: kept in case no try does better.
            candidates.push_back({o, x, y});
        }
        if (candidates.empty()) {
            Vek::Log(Vek::kLogError, "Could not place boss id %d. Boss number on level %d!", id, s32(index));
            continue;
        }
        Candidate best = candidates.front();
        if (candidates.size() == 1) {
            Vek::Log(Vek::kLogTemporary, "Boss inserted with optimal distance after %d tries.", s32(chosenAfter));
        } else {
            // Among the fallbacks, the point whose nearest boss is farthest away wins.
            for (const Candidate& c : candidates)
                if (c.m_Dist > best.m_Dist) best = c;
            Vek::Log(Vek::kLogTemporary, "Boss inserted with non-optimal dist = %f", f64(best.m_Dist));
        }
        Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
        monster->Init(id, u8(m_Random.Next() & 0x0F), m_Random, 0, false, level, -100, false, best.m_X, best.m_Y);
        m_Dungeon->AddObject(monster.Get(), false);
        monster->MapGenNotify(nullptr, m_Dungeon, -1);
        // Recorded once the boss is on the map, so skipped entries do not keep later bosses at a
        // distance.
        placed.push_back({best.m_X, best.m_Y});
    }
}

// Derives a count for each fountain kind from its frequency, the level length and a random factor
// around 1, then places them. Nothing is placed without a game, a character or a current path with
// its tileset.
void KryLevelPopulation::PopulateFountains() {
    KryvaneGame* root = KryvaneGame::Get();
    KryBalansTileset* balance = nullptr;
    if (!root || !m_Character || !m_Character->GetCurrentPath(&balance) || !balance) return;
    const s32 t = root->FindTilesetIndex(balance);
    const f32 m = m_Character->GetTotalMod();
    const std::pair<f32, f32> range = root->GetTilesetModRange(balance);
    const char* const freqs[3] = {"fountain_hp_freq", "fountain_mana_freq", "fountain_rejuv_freq"};
    s32 counts[3] = {};
    for (s32 k = 0; k < 3; ++k) {
        // Drawn for each kind, even one zeroed below, so the number of draws stays the same. A
        // draw of 0.5 gives factor 1; with frequency 0.8 and length 3 that is 2.4, which rounds to
        // 2.
        f32 f = (m_Random.NextFloat01() + 0.5f) * KryGameData::GlobalFloat(freqs[k]) * m_LevelModLength;
        // Later tilesets unlock more kinds. At tileset index 0, kind 0 keeps its full count, kind
        // 1 gets none in the lower half of the tileset's mod range and half its count above, and
        // kind 2 gets none.
        if (k == t + 1) f = m < 0.5f * (range.first + range.second) ? 0.0f : f * 0.5f;
        if (k > t + 1) f = 0.0f;
        counts[k] = s32(f + 0.5f);
    }
    Vek::Log(Vek::kLogInfo, "Populating fountains (%d, %d, %d) ...", counts[0], counts[1], counts[2]);
    for (s32 k = 0; k < 3; ++k) PlaceFountains(k, t, counts[k]);
}

void KryLevelPopulation::PlaceFountains(s32 kind, s32 tilesetIndex, s32 count) {
    if (count <= 0) return;
    Vek::RefPtr<KryRefPointPopulator> populator = MakeStepPopulator(180, 450, 1200.0f);
    auto* fountain = new KryObjPropElement("fnt");
    // Kind 1 in tileset 2 gives 250 + 10 + 2 = 262. A negative index, for a tileset that was not
    // found, falls back to 0.
    fountain->m_Type = u16(250 + 10 * kind + std::max(tilesetIndex, 0));
    fountain->m_Direction = -1;
    fountain->m_OpenConsumed = false;
    fountain->m_CollideWithWalls = true;
    populator->InsertObject(fountain, KryPopulatorBase::kElementsGroup);
    populator->PopulateDungeon(m_Dungeon, m_Random, Tileset(), m_PathLength, count, 1.0f);
}

// Places the monster records of the allocation through their populators. The engine is a parameter
// so that cluster trials can run on their own seeds, and the counters are cleared at the start so
// that repeated calls do not add up.
void KryLevelPopulation::PopulateMonsters(Vek::RandomEngine& random) {
    Vek::LogScope scope(Vek::kLogInfo, "KryRandomRuleSet::PopulateMonsters");
    if (m_Level) m_Level->ClearMonsterCounters(true, false);
    KryvaneGame* root = KryvaneGame::Get();
    KryBalansTileset* balance = nullptr;
    if (!root || !m_Character || !m_Level || !m_Level->m_Alloc || !m_Character->GetCurrentPath(&balance) || !balance) {
        Vek::Log(Vek::kLogError, "Could not populate monsters -> level or path not set");
        return;
    }
    const std::pair<f32, f32> range = root->GetTilesetModRange(balance);
    const f32 start = m_Level->GetModBefore(), end = start + m_Level->m_ModLength;
    // Used for the two log lines alone; an empty range maps to 0 instead of dividing by zero.
    auto norm = [&](f32 mod) {
        return range.second > range.first ? std::clamp((mod - range.first) / (range.second - range.first), 0.0f, 1.0f)
                                          : 0.0f;
    };
    Vek::Log(Vek::kLogInfo, "GEN LEVEL START MOD = %1.3f (normalized)", f64(norm(start)));
    Vek::Log(Vek::kLogInfo, "GEN LEVEL END MOD = %1.3f (normalized)", f64(norm(end)));

    // One element serves all records: it gets the record's type, goes into the populator, and is
    // taken out after the run.
    Vek::RefPtr<KryMonsterElement> element(new KryMonsterElement("monster"));
    element->m_Direction = -1;
    element->m_BossLevel = -1;
    element->m_RescaleLevelRef = -100;
    auto presetOf = [&](const VekString& name) -> KryIDungPopulator* {
        for (Vek::Object* o : root->m_PopulatorPresets.Members())
            if (o && o->GetName() == name) return Vek::VekCast<KryIDungPopulator>(o);
        return nullptr;
    };
    Vek::RefPtr<KryIDungPopulator> plain;
    for (s32 pass = 0; pass < 3; ++pass) {
        for (auto& [lid, group] : m_Level->m_Alloc->m_Monsters) {
            const bool family3 = root->GetMonsterFamilyByLID(lid) == 3;
            for (const KryLevelMonsterRecord& entry : group.m_Records) {
                if (entry.m_Count == 0) continue;
                // An entry that names no preset is placed by a plain populator.
                if (entry.m_VariantName.empty() && !plain) plain = new KryAdvancedPopulator("monsters");
                KryIDungPopulator* populator =
                    entry.m_VariantName.empty() ? plain.Get() : presetOf(entry.m_VariantName);
                const bool social = Vek::VekCast<KrySocialPopulator>(populator) != nullptr;
                // Pass 0 takes records that are neither of family 3 nor on a social populator,
                // pass 1 those on a social populator, pass 2 those of family 3.
                if ((pass == 0 && (family3 || social)) || (pass == 1 && !social) || (pass == 2 && !family3))
                    continue;
                if (!populator) {
                    Vek::Log(Vek::kLogError, "KryRandomRuleSet::PopulateMonsters -> Monster %s has no populator set",
                             entry.m_VariantName.c_str());
                    continue;
                }
                element->m_Type = entry.m_TypeId;
                populator->InsertObject(element.Get(), VEK_GROUP_DEFAULT);
                populator->PopulateDungeon(m_Dungeon, random, Tileset(), m_PathLength, entry.m_Count, 1.0f);
                // Presets belong to the game and outlive this call. An element left inside would
                // be placed again the next time the preset runs.
                populator->RemoveObject(element.Get(), VEK_GROUP_MULTIPLE);
            }
        }
    }
}

void KryLevelPopulation::MapGen_PopulateMonstersWithClusterLogic(u32 seed) {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::MapGen_PopulateMonstersWithClusterLogic");
    // A trial is undone by taking out every object it added: the objects
    // there before keep their cells and their order.
    std::unordered_set<KryDungObj*> before;
    m_Dungeon->ForEachObject([&](KryDungObj* o) { before.insert(o); });
    struct Trial {
        u32 m_Seed;
        f32 m_Score;
    };
    std::vector<Trial> trials;
    for (u32 i = 0; i < 10; ++i, seed += 666) {
        Vek::RandomEngine random(seed);
        PopulateMonsters(random);
        trials.push_back({seed, MaxPathDanger()});
        Vek::Log(Vek::kLogInfo, "Cluster trial %u: seed %u, path danger %1.2f", i, seed, f64(trials.back().m_Score));
        // Collected first and removed afterwards, because removing objects during the walk would
        // change the lists being walked.
        std::vector<KryDungObj*> added;
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (!before.count(o)) added.push_back(o);
        });
        for (KryDungObj* o : added) m_Dungeon->RemoveObject(o, 0.0f);
    }
    std::stable_sort(trials.begin(), trials.end(),
                     [](const Trial& a, const Trial& b) { return a.m_Score < b.m_Score; });
    // A fresh engine with the winning seed repeats that trial's draws on the restored map. With
    // seeds 100, 766 and 1432 scoring 4.0, 2.5 and 2.5, the sort puts 766 first. This relies on
    // PopulateMonsters drawing from the engine it is given.
    Vek::RandomEngine random(trials.front().m_Seed);
    PopulateMonsters(random);
}

// On a dungeon of another class every trial ties at 0, so the first seed is the one that stays.
f32 KryLevelPopulation::MaxPathDanger() const {
    auto* level = Vek::VekCast<KryDungeon>(m_Dungeon);
    return level ? level->GetPathThreat() : 0.0f;
}

void KryLevelPopulation::CollectSarcophagi(std::vector<KryDungObj*>& out) {
    // The last row and column are not scanned: a grid 10 wide covers x from 0 to 8. Adding 1 on
    // the left instead of subtracting on the right keeps a size of 0 from wrapping. The scan order
    // fixes which sarcophagus a drawn index means.
    for (u32 y = 0; y + 1 < m_Dungeon->m_GridHeight; ++y)
        for (u32 x = 0; x + 1 < m_Dungeon->m_GridWidth; ++x)
            for (KryDungObj* o = m_Dungeon->Cell(x, y).m_Head; o; o = o->m_Next)
                if (Vek::VekCast<KrySarcophagusObj>(o)) out.push_back(o);
}

void KryLevelPopulation::MapGen_DistributeStuff() {
    KryStuffDistribution(m_Dungeon, m_Remaining, m_StuffParams, m_Random).MapGen_DistributeStuff();
}

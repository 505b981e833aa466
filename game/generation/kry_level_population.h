#pragma once
// The steps that fill a newly generated level from its allocation: prizes
// on the stands, extras in cursed chests, golden chests, bosses, fountains
// and monsters, the rule set's populators, the cursed sarcophagus and the
// distribution of what is still owed. Every draw comes from the level
// generator unless noted; the level, its game and character may be absent,
// and each step that needs them then does nothing.

#include "engine/core/object/object.h"
#include "engine/core/root/random.h"
#include "game/generation/kry_stuff_distribution.h"

#include <vector>

class KryCharacter;
class KryDungeonBase;
class KryDungObj;
class KryFlexiGame;
class KryFlexiLevel;
class KryRandomRuleSet;
class KryTileset;

class KryLevelPopulation {
public:
    // The level's remaining amounts are read from its allocation (when it has one).
    KryLevelPopulation(KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength, KryFlexiLevel* level);

    // Every step in order, the rule set's populators among them; writes the
    // remaining amounts back to the allocation.
    void Run(KryRandomRuleSet* rules, bool singleTile);

    void DistributePrizeStandPrizes();
    void MapGen_DistributeExtrastoCursedChests();
    void MapGen_PopulateGoldenChests(bool secondPass);
    // Places the chests by the level's reference points (or else anywhere on
    // the floor, off the path); what an unplaced one holds goes back to the
    // remaining amounts.
    void PlaceGoldenChests(std::vector<Vek::RefPtr<KryDungObj>> chests);
    void MakeGoldenChestsForKind(u32 slot, u8& remaining, std::vector<Vek::RefPtr<KryDungObj>>& chests);
    void PopulateBosses();
    void PopulateFountains();
    // Count fountains of a kind (0 health, 1 mana, 2 rejuvenation) in the
    // art of the tileset of that index, by the level's reference points.
    void PlaceFountains(s32 kind, s32 tilesetIndex, s32 count);
    void PopulateMonsters(Vek::RandomEngine& random);
    // Ten trials with the seeds seed, seed + 666, ..., each undone; the one
    // whose largest danger on the path is lowest (the first of equals) is
    // run again and stays.
    void MapGen_PopulateMonstersWithClusterLogic(u32 seed);
    void CollectSarcophagi(std::vector<KryDungObj*>& out);
    void MapGen_DistributeStuff();

    // A golden chest off the map (kind 20, radius 35, direction from one word).
    static Vek::RefPtr<KryDungObj> MakeGoldenChest(Vek::RandomEngine& random);

    // The remaining amounts the steps spend.
    KryStuffAllocation m_Remaining;
    // The items that got stands: the allocation's counts less the remaining ones.
    KryStuffAllocation m_OnStands;
    bool m_HasAllocation = false;
    // Balance values (the globals when a game root is there).
    f32 m_RewardToChestChance = 0.0f;
    f32 m_RewardDensity = 0.0f;
    f32 m_LevelModLength = 1.0f;
    KryStuffParams m_StuffParams;

private:
    KryTileset* Tileset() const;
    // The largest danger on the level's path; 0 on a dungeon that is no game level.
    f32 MaxPathDanger() const;
    void WriteBack();

    KryDungeonBase* m_Dungeon;
    Vek::RandomEngine& m_Random;
    f32 m_PathLength;
    KryFlexiLevel* m_Level;
    KryFlexiGame* m_Game = nullptr;
    KryCharacter* m_Character = nullptr;
};

#pragma once
// One level of a generated run: its length on the mod scale, the allocation
// record of what the generator must place in it, its place in its game and
// the way into its dungeon (loaded from the slot's ".dung" file or
// generated). Levels are children of their game and are saved with it in
// the character's file.

#include "engine/core/object/class.h"
#include "engine/core/root/random.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class KryBalansPath;
class KryBalansTileset;
class KryCharacter;
class KryFlexiGame;

// The save file of a level in its character's slot, "dung\<game>_<level>.dung"
// from the object names of the game and the level. Only names of letters,
// digits, "_" and "-" make a file name: any other is refused (false, logged).
bool KryLevelSaveFileName(const VekString& game, const VekString& level, VekString& out);
// Moves a level file of the slot that could not be read out of the saves' way
// (LumSaveManager::KeepSlotEntryAside); a name that is no level file name is
// refused (false, logged).
bool KryKeepFailedLevelFile(u8 slot, const VekString& fileName);

struct KryLevelMonsterRecord {
    u16 m_TypeId = 0;
    u16 m_Count = 0;
    VekString m_VariantName;
};

struct KryLevelMonsterAlloc {
    u16 m_Total = 0;
    Vek::RefPtr<Vek::Object> m_Reference;
    // At most 255 (the saved count is one byte).
    std::vector<KryLevelMonsterRecord> m_Records;
};

// What the generator must put into a level.
struct KryLevelAlloc {
    // One value per boss (its size in points); 0 or less counts as none.
    std::vector<s16> m_BossEntries;
    // By the monster table's LID.
    std::map<u16, KryLevelMonsterAlloc> m_Monsters;
    u32 m_Gold = 0;
    u32 m_BonusGold = 0;
    s32 m_CleanSweepCounter = 0;
    u8 m_Cards = 0;
    u8 m_UpgradeCards = 0;
    u8 m_Components = 0;
    u8 m_GoldenKeys = 0;
    u8 m_HPScrolls = 0;
    u8 m_ManaScrolls = 0;
    u8 m_ExpScrolls = 0;
    u8 m_MagicCards = 0;
    u8 m_LegendaryCards = 0;
    u32 m_Spare = 0;
    // Taken when the level's dungeon is generated (SnapshotAllocation), not
    // saved: what the population of the new dungeon reads. The loose counts
    // are lowered by the items that went onto reward stands and shrines.
    u32 m_GeneratedGold = 0;
    u32 m_GeneratedBonusGold = 0;
    u8 m_LooseCards = 0;
    u8 m_LooseUpgradeCards = 0;
    u8 m_LooseHPScrolls = 0;
    u8 m_LooseManaScrolls = 0;
    u8 m_LooseExpScrolls = 0;
    u8 m_GeneratedComponents = 0;
    u8 m_GeneratedGoldenKeys = 0;
    u8 m_LooseMagicCards = 0;
    u8 m_LooseLegendaryCards = 0;
    // The working weight of the reward distribution; not saved.
    f32 m_Weight = 0;
};

class KryFlexiLevel : public Vek::Object {
    VEK_DECLARE_CLASS(KryFlexiLevel)

    static constexpr u8 kRecordVersion = 4;
    // A saved dungeon of this size or more is not read.
    static constexpr u64 kCorruptFileSize = 5000000;

    explicit KryFlexiLevel(const VekString& name = VekString("unnamed"));
    ~KryFlexiLevel() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;

    // ---- place in the game
    // The owning game (the first parent), or null.
    KryFlexiGame* GetGame() const;
    // The game's character (the game's first parent of that class), or null.
    KryCharacter* GetCharacter() const;
    bool IsOpen() const;
    bool IsVisited() const;
    bool IsPassed() const;
    bool IsFirstLevel() const;
    // The level after this one in its game's play order, or null.
    KryFlexiLevel* GetNextLevel() const;
    // The game's seed XOR the 1-based number; its complement when the game
    // does not list the level.
    u32 GetLevelSeed() const;
    // The mods of the character's games before this level's game plus those
    // of the levels before it in its game.
    f32 GetModBefore() const;
    // Makes the level its character's current level when it is open.
    void SetAsCurrent();
    s32 SetAsCurrentProp() {
        SetAsCurrent();
        return 0;
    }

    // ---- allocation record
    // A new zero-filled record; clear also sets the clean-sweep counter to -1.
    void ResetAllocation(bool clear);
    // Copies gold, bonus gold and the item counts into the generated and
    // loose fields.
    void SnapshotAllocation();

    // Sets the level's mod length for as long as it lives; the length it had
    // comes back when it ends.
    class ModLengthOverride {
    public:
        ModLengthOverride(KryFlexiLevel* level, f32 modLength);
        ~ModLengthOverride();
        ModLengthOverride(const ModLengthOverride&) = delete;
        ModLengthOverride& operator=(const ModLengthOverride&) = delete;

    private:
        KryFlexiLevel* m_Level;
        f32 m_Saved;
    };

    // ---- allocations: monsters, reward stands and shrines, experience
    // Rebuilds the monster map for the share [from, to] (0..1) of the
    // tileset's range from the balance path.
    void AllocateMonsters(f32 from, f32 to, KryBalansPath* path);
    void ScaleMonsterCounts(f32 factor);
    void ClearMonsterCounters(bool zeroTotals, bool eraseEmpty);
    // A monster of the type joined the level: its LID's group counts it
    // (made when missing). Type ids from 1000 on (bosses) are not counted.
    void CountMonsterAdded(u32 typeId);
    // 2..8 by the level's length and the character's earlier games; 0 when
    // the globals give the shortest and the longest level the same length.
    s8 GetDifficultyTier();
    // The number of monster types the level may hold.
    u32 GetMaxMonsterTypes() { return u32(std::max<s32>(GetDifficultyTier(), 0)); }
    // The experience the allocated monsters and bosses are worth.
    f32 ComputeMonsterXP() const;
    // How many of the level's items stand on reward stands and shrines.
    void ComputeNumBooksAndShrines(u8& rewardStands, u8& shrines, Vek::RandomEngine& random, bool specialTile);

    // ---- entering
    // Loads the level's saved dungeon or generates it, and hands it to the
    // application; true when a dungeon was entered.
    bool EnterGame();
    // Names ahead what the entry decodes first (the pictures and sounds of
    // the game's tileset, while a decoded-files scope is open); the tileset,
    // held, or null.
    Vek::RefPtr<Vek::Object> PrepareEntryFiles();
    s32 EnterGameProp() {
        EnterGame();
        return 0;
    }
    bool IsMazeTutorialLevel() const;
    bool IsTilesetFinalLevel(KryBalansTileset* tileset) const;
    bool HasSpecialTile(Vek::Object* ruleSet, const VekString& ruleSetName) const;
    // The level's mod range [start, start + length) holds a multiple of 16.
    bool SpansSixteenModMark() const;
    bool HasEventTile() const;
    u32 ComputeSarcophagusCount(f32 sarcophagusMultiplier) const;

    std::unique_ptr<KryLevelAlloc> m_Alloc;
    f32 m_ModLength = 0;
    u8 m_Reserved = 0;
    // GetDifficultyTier's result; -1 until computed; not saved.
    s8 m_DifficultyTier = -1;
    bool m_SpecialSarcophagus = false;
    // The seed the level's dungeon was made with, when known: a level file
    // made with another is another level's or another hero's.
    bool m_DungeonSeedKnown = false;
    u32 m_DungeonSeed = 0;

    // The class of the dungeons that level entry makes and accepts from a
    // saved file.
    static inline const char* s_DungeonClassName = "KryDungeon";
    // The base of every level class: a level file holds one, its root.
    static inline const char* s_DungeonBaseClassName = "KryDungeonBase";
};

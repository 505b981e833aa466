#pragma once
// One level of a generated run: its length on the mod scale, the allocation
// record of what the generator must place in it, and the way to its game.
// For now the record, its file form and the level's place in its game; the
// allocation passes and level entry come with the games.

#include "engine/core/object/class.h"

#include <map>
#include <memory>
#include <vector>

class KryFlexiGame;

// The save file of a level in its character's slot, "dung\<game>_<level>.dung"
// from the object names of the game and the level. Only names of letters,
// digits, "_" and "-" make a file name: any other is refused (false, logged).
bool KryLevelSaveFileName(const VekString& game, const VekString& level, VekString& out);
// Moves a level file of the slot that could not be read to its name followed
// by "_failed"; a name that is no level file name is refused (false, logged).
bool KryKeepFailedLevelFile(u8 slot, const VekString& fileName);

struct KryLevelMonsterRecord {
    u16 m_TypeId = 0;
    u16 m_Count = 0;
    VekString m_VariantName;
};

struct KryLevelMonsterAlloc {
    u16 m_Total = 0;
    Vek::RefPtr<Vek::Object> m_Reference;
    std::vector<KryLevelMonsterRecord> m_Records;
};

// What the generator must put into a level.
struct KryLevelAlloc {
    std::vector<s16> m_BossEntries;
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
};

class KryFlexiLevel : public Vek::Object {
    VEK_DECLARE_CLASS(KryFlexiLevel)

    static constexpr u8 kRecordVersion = 3;

    explicit KryFlexiLevel(const VekString& name = VekString("unnamed"));
    ~KryFlexiLevel() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;

    // The owning game (the first parent), or null.
    KryFlexiGame* GetGame() const;
    bool IsOpen() const;
    // The level after this one in its game's play order, or null.
    KryFlexiLevel* GetNextLevel() const;
    bool IsFirstLevel() const;
    // Makes the level its character's current level when it is open.
    void SetAsCurrent();
    // A new zero-filled record; clear also zeroes the counts and sets the
    // clean-sweep counter to -1.
    void ResetAllocation(bool clear);

    std::unique_ptr<KryLevelAlloc> m_Alloc;
    f32 m_ModLength = 0;
    u8 m_Reserved = 0;
    s8 m_DifficultyTier = -1;
    bool m_SpecialSarcophagus = false;
};

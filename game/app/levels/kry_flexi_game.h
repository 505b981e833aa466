#pragma once
// One generated run of a character: a stretch of the mod scale cut into
// levels, with what each level yields (the rewards of the whole game spread
// over the levels' allocation records), the rule set its dungeons are made
// with, its place in freeplay, the single level of a quest game and the
// questions the screens, the character and the dungeon ask of it.

#include "engine/core/object/class.h"
#include "engine/core/root/slot_list.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/app/levels/kry_level_generation_hooks.h"

#include <string>
#include <vector>

class KryBalansTileset;
class KryCharacter;

struct KryBossPick {
    s32 m_Type = 0;
    u8 m_Level = 0;
};

// The creatures' boss choice among the bosses table's bosses that fit the
// level; the creatures library fills it. Empty: no boss type (0).
struct KryFlexiGameHooks {
    s32 (*m_PickBossType)(u8 bossLevel, Vek::RandomEngine& random) = nullptr;
};
KryFlexiGameHooks& KryGetFlexiGameHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryFlexiGameHookSlots[] = {
    VEK_SLOT(KryFlexiGameHooks, m_PickBossType),
};
VEK_SLOT_LIST_COVERS(KryFlexiGameHooks, kKryFlexiGameHookSlots);

class KryFlexiGame : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(KryFlexiGame)

    static constexpr u8 kRecordVersion = 4;
    // The levels-open counter holds the level count + 1 in a signed byte.
    static constexpr u32 kMaxLevels = 126;
    // The story part of the mod scale.
    static constexpr f32 kCampaignMods = 115.0f;
    // The name of a character's first game.
    static constexpr const char* kFirstGameName = "0_maze";

    // With newGame the seed is drawn and the length is the shortest game;
    // the factory makes games for loading, whose fields the file gives.
    explicit KryFlexiGame(const VekString& name = VekString("unnamed"), bool newGame = false);
    ~KryFlexiGame() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;

    // ---- levels
    // The levels in play order (the group holds them newest first).
    std::vector<KryFlexiLevel*> GetLevels() const;
    u32 GetLevelCount() const;
    // The 0-based place of the level in play order, -1 when absent.
    s32 GetLevelIndex(const KryFlexiLevel* level) const;
    void ClearLevels();

    // ---- structure and rewards
    // Cuts the game's length into levels and prepares their records.
    void RegenerateGameStructure(f32 levelModMin, f32 levelModMax);
    // A game of that length laid out as the program does it: its levels cut
    // by the globals' level lengths, its first level made current, its
    // rewards spread.
    void LayOut(f32 modLength);
    bool AllocateLevelStructures(f32 levelStartMod, KryCharacter* character);
    // Spreads the game's gold, cards, upgrades, components, keys and boss
    // points over the levels (kry_flexi_game_rewards.cpp).
    void ComputeLevelAllocations();
    // A readable account of the structure and the allocations, one line per
    // item (kry_flexi_game_dump.cpp).
    std::string DumpStructure() const;

    // ---- kinds and set-up
    // A random default rule set of the game's tileset whose window holds the
    // game's progress; m_RuleSet null when there is none.
    KryRuleSetInfo SelectRandomRuleset();
    // Places a freeplay game at a random point of its tileset's range.
    f32 SetRandomFRModRef();
    void SetupQuestGame(u32 seed);
    void Close(bool countAsFinished);
    f32 ComputePerHeartXP(u32 exp) const;
    KryBossPick PickBoss();
    // The quest's reward drops (drawn anew on every call for stage 5).
    u32 GetQuestDropCount();
    // The golden keys a quest's tier (its quest level) costs: to take it, to
    // master it and to retry it after a death.
    static u32 GetQuestKeyPrice(u32 tier);

    // ---- mods and the tileset
    f32 GetStartMod();
    f32 GetCurrentMod();
    // Stores the index and renames the game after the tileset.
    void SetTileset(s32 index);
    s8 GetTileset() const;
    u8 GetQuestLevel() const { return u8(m_TilesetByte >> 4); }
    void SetQuestLevel(u8 level) { m_TilesetByte = u8((m_TilesetByte & 0x0F) | ((level & 0x0F) << 4)); }
    // The game root's balance tileset at the Tileset index, or null.
    KryBalansTileset* GetBalanceTileset() const;
    bool IsFirstGame() const { return GetName() == kFirstGameName; }
    bool IsQuestGame() const { return GetQuestLevel() != 0; }
    static f32 GetGameModMin();
    static f32 GetGameModMax();

    // ---- state
    KryCharacter* GetCharacter() const;
    void SetAsCurrent();
    bool IsOpenGame() const;
    bool IsClosed() const;
    // The last level was passed: the levels-open magnitude exceeds the level
    // count with the sign clear.
    bool IsCompleted() const;
    u32 GetLevelsOpen() const { return u32(m_LevelsOpen < 0 ? -s32(m_LevelsOpen) : s32(m_LevelsOpen)); }
    bool IsLastLevelVisited() const { return m_LevelsOpen < 0; }
    // The run goes on: it has levels and, unless it is a quest game, its
    // last level was not passed and visited.
    bool IsInProgress() const {
        if (GetLevelCount() == 0) return false;
        return IsQuestGame() || !(GetLevelsOpen() > GetLevelCount() && IsLastLevelVisited());
    }
    // Set by healing while the run goes on; read by the no-heal achievement.
    bool IsHealed() const { return m_HealedFlag; }
    void SetHealed() { m_HealedFlag = true; }
    // Set by a card put into a slot in a dungeon.
    void SetCardsChanged() { m_Flags[1] = true; }
    // The quest's boss fell (cleared by the quest's set-up, saved with the game).
    bool IsQuestBossDefeated() const { return m_Flags[0]; }
    void SetQuestBossDefeated() { m_Flags[0] = true; }
    bool IsLevelOpen(const KryFlexiLevel* level) const;
    // 1-based, -1 when absent.
    s32 GetLevelNumber(const KryFlexiLevel* level) const;
    // Passed or visited: by the levels-open counter.
    bool GetLevelState(const KryFlexiLevel* level) const;
    f32 GetLevelStartOffset(const KryFlexiLevel* level) const;
    // HP and mana scrolls allocated to the levels (byte counters).
    void CountAllocatedScrolls(u8& hp, u8& mana) const;
    bool HasNoCleanSweepPending() const;
    bool IsFullyCleared() const;

    // Property helpers.
    s32 RegenerateProp();
    s32 ComputeAllocationsProp() {
        ComputeLevelAllocations();
        return 0;
    }
    s32 SetAsCurrentProp() {
        SetAsCurrent();
        return 0;
    }
    s32 CloseProp() {
        Close(true);
        return 0;
    }

    Vek::StdListDynGroup<KryFlexiLevel> m_Levels;
    f32 m_GameTime = 0;
    u32 m_RandomSeed = 0;
    f32 m_ModLength = 0;
    f32 m_FreeplayModRef = 0;
    // Low four bits the signed tileset index, high four bits the quest level.
    u8 m_TilesetByte = 0x0F;
    // Magnitude: levels open; negative: the last open level was visited.
    s8 m_LevelsOpen = 0;
    u8 m_PlayerLevelOnStart = 0;
    u8 m_FreeplayLevel = 0;
    u8 m_ColorScheme = 0;
    // GetStartMod's result, -1 until computed; not saved.
    f32 m_StartModCache = -1;
    // Where the next special sarcophagus level is due, -1 until computed; not saved.
    f32 m_NextSpecialSarcophagus = -1;
    // Kept for the playing side: the quest boss's defeat (SetupQuestGame
    // clears it), cards changed, wide boss picking.
    bool m_Flags[3] = {};
    // Healed during the run; saved from record version 4 (before, the first
    // flag held it together with the quest boss's defeat).
    bool m_HealedFlag = false;
    // Set by the dungeon while the game is in progress: a dropped orb gave
    // health, a fountain healed the hero; not saved.
    bool m_OrbHealed = false;
    bool m_Healed = false;

private:
    // The levels of the lengths, named "0", "1", ..., with their
    // special-sarcophagus flags from the private generator.
    void CreateLevels(const std::vector<f32>& lengths, Vek::RandomEngine& random);
    f32 DrawSpecialSarcophagusInterval(Vek::RandomEngine& random) const;
    f32 GetLastSpecialSarcophagusMod() const;
};

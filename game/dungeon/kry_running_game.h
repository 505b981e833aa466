#pragma once
// The game as the level sees it while the game runs: the game root, its
// current character, the character's open game and current level. Every
// query answers "absent" when the game root or the part it reads is not
// there. The tutorials and the game's GUI drawer are asked through the game
// root's slots; the HUD's other, the cards' and the screens' queries keep
// their absent answers here; the libraries that hold those parts derive
// from this class and install their own.

#include "game/dungeon/kry_dungeon_game.h"

class KryCharacter;
class KryFlexiGame;
class KryFlexiLevel;
class KryvaneGame;

class KryRunningGame : public KryDungeonGame {
public:
    // The one the dungeon library installs at its start-up.
    static KryRunningGame& Instance();

    // ---- game root
    f32 GetGameSpeed() override;
    bool IsGreenScreen() override;
    bool IsBossOverride() override;
    f32 GetConstant(const char* name) override;
    f32 GetTriggerRangeMultiplier() override;
    u32 GetMonsterLID(u16 type) override;
    bool IsActionHeld(u32 action) override;
    bool IsActionPressed(u32 action) override;
    bool IsHoldPositionActive() override;
    void SaveGame(bool overrideSaveSystem, bool deleteDungeonSaves) override;
    void PlayCharacterSound(u32 line) override;

    // ---- current character
    bool HasCharacter() override;
    u8 GetCharacterClass() override;
    u32 GetCharacterLevel() override;
    s32 GetSaveSlot() override;
    u8 GetLevelState() override;
    void SetLevelState(u8 state) override;
    u32 GetGameCount() override;
    u8 GetGossipState(u32 id) override;
    void SetGossipState(u32 id, u8 state) override;
    s32 GetCurrentPathIndex() override;
    bool GetCurrentPathModRange(f32& start, f32& end) override;
    f32 GetTotalMod() override;
    void AddFootprints(u32 count) override;
    u8 GetFreeplayLevel() override;
    bool IsFirstGameOfTileset() override;
    bool IsFirstGameOfFreeplayLevel(u8 level) override;
    void TombstoneFoundNotify() override;
    bool IsCurrentLevelAlive() override;
    bool IsCorpseLevelCurrent() override;
    bool IsPortalLevelCurrent() override;
    void ClearPortalLevel() override;
    u32 GetLevelPrizeCount(s32 level) override;
    u8 GetLevelPrize(s32 level, u32 index) override;
    void SetLevelPrize(s32 level, u32 index, u8 code) override;
    void ClearLevelPrizes(s32 level) override;
    s32 AddLevelPrize(s32 level, u8 code) override;
    bool IsCardSlotted(u32 cardId, const char* className) override;

    // ---- open game
    bool HasOpenGame() override;
    u8 GetGameTilesetByte() override;
    u8 GetColorScheme() override;
    u32 GetRandomSeed() override;
    VekString GetGameName() override;
    s32 GetLevelCount() override;
    s32 GetCurrentLevelNumber() override;
    VekString GetCurrentLevelName() override;
    void AddGameTime(f32 seconds) override;
    void SetSlottedCardsFlag(bool on) override;
    s32 GetLevelsOpenCounter() override;
    u8 GetUnlockedDifficulty() override;
    void ClearFirstGameFlag() override;
    f32 GetCurrentMod() override;
    bool GetGameModRange(f32& lo, f32& hi) override;
    void AccumulateSpawnShares(f32 lower, f32 upper, Vek::RandomEngine& random,
                               std::vector<KrySpawnShare>& out) override;

    // ---- current level
    bool HasAllocation() override;
    s32 GetCleanSweepCounter() override;
    void SetCleanSweepCounter(s32 value) override;
    bool FindMonsterCount(u32 lid, s32& count) override;
    void SetMonsterCount(u32 lid, s32 count) override;

    // ---- HUD and the game's look (through the game root's slots)
    bool IsTutorialSeen(u32 id) override;
    void ShowTutorial(u32 id, f32 delay) override;
    Vek::IGUIDrawer* GetGameDrawer() override;

    // ---- front end and screens
    bool IsFeedbackWindowOpen() override;
    void NotifyBotLevelStart(KryDungeonBase* dungeon) override;
    void NotifyBotLevelExit() override;
    void AddSwipeEffect(Vek::Color color) override;
    void StartCrosscutTransition(bool advance) override;

    // Which of the open game's three saved flags the level start sets.
    static constexpr u32 kSlottedCardsFlag = 1;

protected:
    static KryvaneGame* Root();
    static KryCharacter* Character();
    static KryFlexiGame* OpenGame();
    // The current level while it is alive.
    static KryFlexiLevel* CurrentLevel();
};

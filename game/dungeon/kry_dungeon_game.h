#pragma once
// The game as the level sees it: the game root, the current character with
// its open game and current level, the cards, and the HUD, screens and
// front-end windows around the level. One object answers for all of them;
// the game installs it, and without one every query answers "absent" (no
// character, no windows), which the level handles as the Parts of a level
// without a game describe.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/core/types.h"

#include <vector>

namespace Vek {
class AppObject;
class IGUIDrawer;
class Object;
class SpriteInfoArray;
}  // namespace Vek

class KryDungeonBase;
class KryDungObj;

// A window of the HUD as the level reads it.
struct KryHudWindow {
    // Frame state 2: disappearing.
    bool m_Disappearing = false;
    f32 m_X = 0, m_Y = 0, m_Width = 0;
    // Appearance progress 0..1.
    f32 m_Appearance = 0;
    // Cards window: the largest timer / 3 over its card widgets with a card.
    f32 m_CardProgress = 0;
    // Cards window: while above 0 the game time stands.
    f32 m_CloseCountdown = 0;
};

// One of the hero's item cards as the card choice of a drop reads it.
struct KryItemCardInfo {
    Vek::Object* m_Card = nullptr;
    u8 m_Charges = 0;
    u8 m_RequiredLevel = 0;
    bool m_HasVariant = false;
    u8 m_State = 0;
    u8 m_Rarity = 0;
    // Sum of the extra charges of the variant's parameters.
    u32 m_ExtraCharges = 0;
};

// A monster balance entry's accumulated share for random spawns.
struct KrySpawnShare {
    u32 m_TypeId = 0;
    f32 m_Weight = 0;
    bool m_AvailableForRandomSpawns = true;
};

class KryDungeonGame {
public:
    virtual ~KryDungeonGame() = default;

    // The installed game, or the one that answers "absent".
    static KryDungeonGame& Get();
    // Null goes back to the absent one; the caller keeps ownership.
    static void Install(KryDungeonGame* game);
    static bool IsInstalled();

    // ---- game root
    virtual f32 GetGameSpeed() { return 1.0f; }
    virtual bool IsGreenScreen() { return false; }
    // Bosses without a controller count as ordinary monsters.
    virtual bool IsBossOverride() { return false; }
    // A dungeon constant (column "Value"): "click_dist_sqr", "fire_radius", ...
    virtual f32 GetConstant(const char* name) { return 0.0f; }
    // "mult_monster_trigger_range_%d" of the character's difficulty.
    virtual f32 GetTriggerRangeMultiplier() { return 1.0f; }
    virtual u32 GetMonsterLID(u16 type) { return type; }
    virtual bool IsActionHeld(u32 action) { return false; }
    virtual bool IsActionPressed(u32 action) { return false; }
    // The hero holds position (action 8 held, or the game's latch).
    virtual bool IsHoldPositionActive() { return IsActionHeld(8); }
    // Saves the game where play goes on; a failed save asks the player.
    virtual void SaveGame(bool overrideSaveSystem, bool deleteDungeonSaves) {}
    virtual void PlayCharacterSound(u32 line) {}

    // ---- current character
    virtual bool HasCharacter() { return false; }
    // 0 warrior, 1 rogue, 2 mage.
    virtual u8 GetCharacterClass() { return 0; }
    virtual u32 GetCharacterLevel() { return 0; }
    virtual s32 GetSaveSlot() { return 0; }
    virtual u8 GetLevelState() { return 0; }
    virtual void SetLevelState(u8 state) {}
    virtual u32 GetGameCount() { return 0; }
    virtual u8 GetGossipState(u32 id) { return 0; }
    virtual void SetGossipState(u32 id, u8 state) {}
    // The current balance path's index among the game root's balance
    // tilesets, -1 when it is none of them; the path's mod range.
    virtual s32 GetCurrentPathIndex() { return -1; }
    virtual bool GetCurrentPathModRange(f32& start, f32& end) { return false; }
    virtual f32 GetTotalMod() { return 0.0f; }
    virtual void AddFootprints(u32 count) {}
    virtual u8 GetFreeplayLevel() { return 0; }
    virtual bool IsFirstGameOfTileset() { return false; }
    virtual bool IsFirstGameOfFreeplayLevel(u8 level) { return false; }
    virtual void TombstoneFoundNotify() {}
    // The character's level handles compared with its current level.
    virtual bool IsCurrentLevelAlive() { return false; }
    virtual bool IsCorpseLevelCurrent() { return false; }
    virtual bool IsPortalLevelCurrent() { return false; }
    virtual void ClearPortalLevel() {}
    // The prize codes of the level at an index of the prize table.
    virtual u32 GetLevelPrizeCount(s32 level) { return 0; }
    virtual u8 GetLevelPrize(s32 level, u32 index) { return 0; }
    virtual void SetLevelPrize(s32 level, u32 index, u8 code) {}
    // Appends a prize of the code to the level's prizes; its index, -1 when
    // there is no such level.
    virtual s32 AddLevelPrize(s32 level, u8 code) { return -1; }
    // Forgets the prizes of the level at that index (a new dungeon for it).
    virtual void ClearLevelPrizes(s32 level) {}
    // Cards.
    virtual void LockCard(u32 cardId) {}
    // The card of the id exists, is of the class (or derived) and is slotted.
    virtual bool IsCardSlotted(u32 cardId, const char* className) { return false; }
    virtual bool AnyOpenSlotHoldsUnlockedCard() { return false; }
    virtual void DeactivateActiveCards() {}
    // The rogue's jump being aimed: its landing point and whether it lands.
    virtual bool GetJumpLanding(KryDungeonBase* dungeon, KryDungObj* player, Vek::Point2D_f32& point, bool& lands) {
        return false;
    }
    // The hero's item cards in card-id order.
    virtual void GetItemCards(std::vector<KryItemCardInfo>& out) {}

    // ---- open game
    virtual bool HasOpenGame() { return false; }
    // Low four bits the tileset (signed), high four bits the quest level.
    virtual u8 GetGameTilesetByte() { return 0; }
    virtual u8 GetColorScheme() { return 0; }
    virtual u32 GetRandomSeed() { return 0; }
    virtual VekString GetGameName() { return VekString(); }
    virtual s32 GetLevelCount() { return 0; }
    // The current level's 1-based place in the game's list (reverse play
    // order); -1 when it is not there.
    virtual s32 GetCurrentLevelNumber() { return -1; }
    virtual VekString GetCurrentLevelName() { return VekString(); }
    virtual void AddGameTime(f32 seconds) {}
    virtual void SetSlottedCardsFlag(bool on) {}
    // The signed levels-open counter.
    virtual s32 GetLevelsOpenCounter() { return 0; }
    virtual u8 GetUnlockedDifficulty() { return 0; }
    // Clears the open game's first-game-of-its-tileset flag.
    virtual void ClearFirstGameFlag() {}
    virtual f32 GetCurrentMod() { return 0.0f; }
    virtual bool GetGameModRange(f32& lo, f32& hi) { return false; }
    // Each balance path of the game's tileset adds its monster shares for
    // the interval, in the balance data's order.
    virtual void AccumulateSpawnShares(f32 lower, f32 upper, Vek::RandomEngine& random,
                                       std::vector<KrySpawnShare>& out) {}

    // ---- current level
    virtual bool HasAllocation() { return false; }
    virtual s32 GetCleanSweepCounter() { return 0; }
    virtual void SetCleanSweepCounter(s32 value) {}
    // The allocation's count of a monster LID; false when it has none.
    virtual bool FindMonsterCount(u32 lid, s32& count) { return false; }
    virtual void SetMonsterCount(u32 lid, s32 count) {}

    // ---- HUD
    virtual bool GetCardsWindow(KryHudWindow& out) { return false; }
    virtual bool GetStatsWindow(KryHudWindow& out) { return false; }
    virtual void CloseCardsWindow() {}
    virtual void CloseStatsWindow() {}
    // Opens the cards window (closing the level-up and stats windows).
    virtual void OpenCardsWindow() {}
    // The town NPC window; false while none is open.
    virtual bool GetNpcWindow(KryHudWindow& out) { return false; }
    // The hint that a key skips the animation (its three-second envelope).
    virtual void ShowSkipHint() {}
    // The lower bar's shown fraction; false without the bar.
    virtual bool GetLowerBarShown(f32& fraction) { return false; }
    // The alpha of the lower bar's level-up button (it rises towards 1 while
    // points wait, from -5 after the bar is shown); false without the bar.
    virtual bool GetLowerBarAnimation(f32& value) { return false; }
    virtual void LowerBarHide(f32 seconds) {}
    // Shown flag, fraction 1, level-up check with reset, timer -5.
    virtual void LowerBarRestore() {}
    virtual void LowerBarCheckLevelUp(bool reset) {}
    virtual void LowerBarCapCooldowns(f32 seconds) {}
    virtual bool GetStunValue(f32& value) { return false; }
    virtual void StopStunStars() {}
    virtual void RemoveStunLayer() {}
    virtual bool HasHudLayer() { return false; }
    virtual void UpdateHudLayout() {}
    virtual void StopSubtitles() {}
    virtual void CloseHudFrames(bool keepNpcFrame) {}
    virtual bool IsInGameMenuOpen() { return false; }
    virtual void OpenInGameMenu() {}
    // The screen-edge polyline (closed).
    virtual void GetScreenEdge(std::vector<Vek::Point2D_f32>& out) {}
    // Inserts an effect object into the HUD layer; false without it.
    virtual bool InsertHudObject(Vek::AppObject* obj) { return false; }
    virtual bool IsTutorialSeen(u32 id) { return true; }
    virtual void ShowTutorial(u32 id, f32 delay) {}
    // Queues the "lvl_clear" notice; false without the notifications widget.
    virtual bool AddLevelClearNotification() { return false; }
    virtual bool HasBossBarManager() { return false; }
    virtual bool HasBossBar(KryDungObj* monster) { return false; }
    // The boss bar's live monster, or null.
    virtual KryDungObj* GetBossBarMonster() { return nullptr; }
    // The game-pad pointer: position, fade and the pointer object.
    virtual bool GetPadPointer(Vek::Point2D_f32& pos, f32& fade, KryDungObj*& obj) { return false; }
    // Starts closing the town NPC window when one is open.
    virtual void CloseNpcFrame() {}
    // The game's GUI drawer (fonts 1, 7 and 8, colour 20) and its tooltip icon.
    virtual Vek::IGUIDrawer* GetGameDrawer() { return nullptr; }
    virtual Vek::SpriteInfoArray* GetTooltipIcon() { return nullptr; }

    // ---- front end, screens, chat bot, peripherals
    virtual bool IsFeedbackWindowOpen() { return false; }
    virtual void NotifyBotLevelStart(KryDungeonBase* dungeon) {}
    virtual void NotifyBotLevelExit() {}
    virtual void AddSwipeEffect(Vek::Color color) {}
    // The crosscut transition out of the level.
    virtual void StartCrosscutTransition(bool advance) {}
};

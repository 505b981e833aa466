#pragma once
// The game root ("Kryvane Game"): one per process, created when the launcher
// starts the game, hosted by it as game 1. Every game subsystem reaches the
// data tables, the characters and the current character, the balance data,
// the action key table and the game-wide options through it. Its task part
// loads the data tables on the loading layer's thread; its groups hold the
// characters, the balance tilesets, the populator presets and the death
// records.

#include "engine/core/object/class.h"
#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "game/app/kry_class_group.h"
#include "game/app/kryvane_game_base.h"

#include <bitset>
#include <map>
#include <vector>

namespace Vek {
class DataMatrix;
class File;
class Texture;
}  // namespace Vek

class KryCharacter;
class KryLoaderLayer;

// The game root's child groups.
enum KryGameGroup : VekGroup {
    kKryGroupCharacters = 0,
    kKryGroupBalanceTilesets = 1,
    kKryGroupPopulatorPresets = 2,
    kKryGroupDaredevils = 3,
};

// Game input actions of the key table; 255 is an unbound key.
constexpr u32 kKryActionCount = 30;
constexpr u8 kKryUnboundKey = 255;
constexpr u32 kKryTutorialCount = 230;
constexpr u32 kKryDataTableCount = 16;

// Asks the game root to save even while the application's save system is off.
extern const Vek::EventKind kKrySaveGameOverrideEvent;

// The saved slots' summary, per class and char mode.
struct KrySlotSummary {
    VekString m_Name;
    u32 m_Level = 0;
    f32 m_TotalMod = 0;
    u8 m_ModeFlag = 0;
    u32 m_Difficulty = 1;
};

// ==== Save data and character slots (kryvane_game_save.cpp) ====

// What the slotted cards add during a run; cleared by a character's reset.
struct KryRunCardEffects {
    u16 m_HitPointBonus = 0;
    u16 m_ManaBonus = 0;
    f32 m_ManaOnPoisonChance = 0;
    u32 m_StartGold = 0;
    f32 m_GoldMultiplier = 0;
};

// Seams of the layers above the game root, filled by them at start.
struct KrySaveHooks {
    // Saves the current level into the character's slot; null while no
    // level exists (or no layer saves levels). False when it failed.
    bool (*m_SaveCurrentLevel)() = nullptr;
    // Whether a level is being played (its save is part of the game's save).
    bool (*m_HasCurrentLevel)() = nullptr;
};
KrySaveHooks& KryGetSaveHooks();

// ==== end of the save data block ====

class KryvaneGame : public Vek::DynGroupHelper<Vek::Object>,
                    public Vek::SingletonEx<KryvaneGame>,
                    public Vek::IExportable,
                    public Vek::IImportable,
                    public KryvaneGameBase,
                    public Vek::ITask {
    VEK_DECLARE_CLASS(KryvaneGame)

    explicit KryvaneGame(const VekString& name = VekString("unnamed"));
    ~KryvaneGame() override;

    // The game root, or null (the hosted-game base has a Get of its own).
    static KryvaneGame* Get() { return Vek::SingletonEx<KryvaneGame>::Get(); }
    static bool Exists() { return Vek::SingletonEx<KryvaneGame>::Exists(); }

    // Starts the game with the launcher's intro picture (null when the
    // start-up logic starts it directly); a second start only logs.
    static void StartKryvaneGame(Vek::Object* picture);

    // ---- object part
    bool Update(VekTime dt) override;
    // A character without a slot gets the smallest free one first.
    VekGroup InsertObject(Vek::Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          Vek::RefObj* param = nullptr) override;
    bool OnEvent(Vek::Event& event) override;

    // ---- hosted-game hooks (the launcher calls them)
    // The number of the current character's open game (its name up to "_").
    s32 GetAchievementValue() override;
    void OnAchievementUnlocked(s32 achievement, s32 level) override;
    // The default cursor's sprite in the application's GUI texture.
    s32 GetCursorSprite() override;
    void ReloadLanguage() override;
    // "mode": the current character's difficulty.
    void GetFeedbackFields(std::map<VekString, VekString>& fields) override;
    AnchorPoint GetNotificationAnchor() override;
    void StartLoader(Vek::Texture* picture) override;
    void AddPackageTasks(LumPackageLoader* loader) override;

    // ---- task part: the data tables, on the loading layer's thread
    bool Execute() override;
    // The loading layer holds the game root's task but never deletes it.
    bool IsOwnedByQueue() override { return false; }

    // ---- loader
    // The loading layer is done: builds the scenes (or hands back when the
    // game's data is incomplete).
    bool OnLoaderComplete(Vek::Event& event);

    // ---- characters
    // The smallest slot 1..9 no character holds; 0 when all are taken.
    u8 FindFreeCharacterSlot();

    // ---- input
    bool IsActionHeld(u32 action) const;
    bool IsActionPressed(u32 action) const;
    bool IsActionReleased(u32 action) const;
    bool IsHoldPositionActive() const;
    // 0 mouse and keyboard; with a pad, 1 when it emulates the mouse, else 2.
    s32 GetPadControlMode() const;
    void SetPadNavigation(bool on);
    VekString GetActionKeyName(u32 action) const;
    void ResetKeyTable();

    // ---- tutorials
    void SetTutorialSeen(u32 id, bool seen);
    // The 230 bits as '1' and '0', highest first.
    VekString GetSeenTutorialsText() const;

    // ---- achievements
    void UpdateCollectorAchievement();
    void UpdateGameRankAchievement();

    // ==== Save data and character slots (kryvane_game_save.cpp) ====
    // The saved state of the game (characters, game data, the current level),
    // replaced as one set; false, logged, when any part failed (the last
    // complete save then stays).
    bool SaveGame(bool overrideSaveSystem, bool clearDungeonSaves);
    KryCharacter* FindCharacterBySlot(u8 slot);
    KryCharacter* FindCharacterByClass(u8 characterClass);
    void SetCurrentCharacter(KryCharacter* character);
    // Called by a character's destructor.
    void OnCharacterDestroyed(KryCharacter* character);
    // The character of the slot, loaded or created fresh; null outside 1..9.
    KryCharacter* LoadCreateCharacters(u8 slot);
    KryCharacter* ReloadCharacterFromSlot(u8 slot, KryCharacter* character);
    void LoadCurrentCharacters();
    void SelectSlot(u8 slot);
    void ClearCharacterSlot(u8 slot);
    f32 GetMaxCharacterProgress();
    u8 UpdateLastSeenScope();
    // Reads or writes "kryvane.save"; false when it was not read or written whole.
    bool SerializeGameData(bool load);
    // The same on an open file; a file that is refused changes nothing.
    bool ReadGameData(Vek::File* file);
    bool WriteGameData(Vek::File* file);
    void SetSlotCharModeValue(u32 characterClass, u32 mode, u8 value);
    void SetSlotLevel(u32 characterClass, u32 mode, u32 level);
    // A saved file the game could not use, for telling the player; the
    // loader's completion shows them once.
    void TellSaveProblems();

    static constexpr u8 kGameDataVersion = 18;
    static constexpr u8 kMaxSlot = 9;
    KryRunCardEffects m_CardEffects;
    // A "kryvane.save" of a newer version: kept, never written over.
    bool m_GameDataRefused = false;
    std::vector<VekString> m_SaveProblems;
    // ==== end of the save data block ====

    // ---- data model, in declaration order
    u8 m_CurrentSlot[3] = {1, 2, 3};
    Vek::DataMatrix* m_DataTables[kKryDataTableCount] = {};
    KryNamedListGroup m_Characters{"KryCharacter"};
    KryCharacter* m_CurrentCharacter = nullptr;
    KryNamedVectorGroup m_BalanceTilesets{"KryBalansTileset"};
    KryNamedVectorGroup m_PopulatorPresets{"KryIDungPopulator"};
    KryNamedListGroup m_Daredevils{"KryDaredevil"};
    KrySlotSummary m_SlotSummary[3][3];
    u8 m_ClassFlags[3] = {};
    std::vector<Vek::Point2D_f32> m_ModTimeCurves[5];
    u8 m_KeyTable[kKryActionCount] = {};
    // Option bytes; the four after the key table are the control options.
    u8 m_MouseWalk = 1;
    u8 m_MouseSwap = 0;
    u8 m_SmartWalk = 0;
    u8 m_MouseEmulation = 0;
    u8 m_EyeTrackingGold = 1;
    u8 m_EyeTrackingLook = 1;
    u8 m_EyeTrackingMaster = 0;
    u8 m_VoiceControl = 0;
    u8 m_ProgressFlags = 0;
    u8 m_LastSeenScopeSize = 0;
    u8 m_LowHealthStartWarning = 1;
    u8 m_NoResurrectionStartWarning = 1;
    u8 m_CrosscutKeyLock = 1;
    u8 m_DungeonVisited = 0;
    u8 m_ReviewWindowStatus = 0;
    u8 m_ShowTips = 1;
    u8 m_ShowClock = 0;
    u8 m_HighlightToggle = 0;
    u8 m_HoldPositionLatch = 0;
    std::bitset<kKryTutorialCount> m_SeenTutorials;
    f32 m_GameSpeed = 1.0f;
    u8 m_DevSwitches[4] = {};
    f32 m_VoiceCooldown = 0;

    // The default cursor's sprite index.
    static constexpr s32 kDefaultCursorSprite = 102;

private:
    // The key of the action has the key-state bit (and input is not blocked).
    bool TestActionKey(u32 action, u8 bit) const;
};

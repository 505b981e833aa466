#pragma once
// The game root ("Kryvane Game"): one per process, created when the launcher
// starts the game, hosted by it as game 1. Every game subsystem reaches the
// data tables, the characters and the current character, the balance data,
// the action key table and the game-wide options through it. Its task part
// loads the data tables on the loading layer's thread; its groups hold the
// characters, the balance tilesets, the populator presets and the death
// records.

#include "engine/core/files/decoded_files.h"
#include "engine/core/object/class.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/core/root/singleton.h"
#include "engine/core/root/slot_list.h"
#include "engine/core/script/angel_script.h"
#include "engine/platform/online/steam_api.h"
#include "game/app/character/kry_hero_mark.h"
#include "game/app/character/kry_passive_bonus.h"
#include "game/app/character/point_curve.h"
#include "game/app/kry_class_group.h"
#include "game/app/kry_voice_line_hooks.h"
#include "game/app/kryvane_cached_cells.h"
#include "game/app/kryvane_game_base.h"

#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Vek {
class File;
class Texture;
}  // namespace Vek

class KryBalansTileset;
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

// The game root's start-up call: the launcher starts this game.
void KryInstallApp();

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

// What the slotted cards add during a run; back to these values at a
// character's reset and before the cards add theirs each frame.
struct KryRunCardEffects {
    f32 m_ManaOnPoisonChance = 0;
    // The factor of the starting gold.
    f32 m_GoldMultiplier = 1.0f;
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

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKrySaveHookSlots[] = {
    VEK_SLOT(KrySaveHooks, m_SaveCurrentLevel),
    VEK_SLOT(KrySaveHooks, m_HasCurrentLevel),
};
VEK_SLOT_LIST_COVERS(KrySaveHooks, kKrySaveHookSlots);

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
    // While the launcher hands over to the game: the files the loading
    // layer reads first (the look's and the resource lists') decode ahead,
    // read from the game's packages before they are mounted; the scope keeps
    // them until the game's own start takes them over.
    static std::unique_ptr<Vek::DecodedFiles::Scope> PrepareStart();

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
    // The game's resource lists in the order they are loaded, or released.
    static std::vector<VekString> GetResourceLists(bool demo, bool releaseOrder);
    // The game's packages in the order they are mounted.
    static std::vector<VekString> GetPackageNames(bool demo);
    // Starts decoding the look's files and the lists' pictures and sounds
    // (while decoded files are open).
    static void PrepareLoaderFiles(const std::vector<VekString>& lists);
    // Whether the game starts inside the current character's level rather
    // than in the town: until the town and the character select screen are
    // there, and when "Skip to Dungeon" asks for it.
    bool UsesDirectLevelStart() const;
    // Enters the current character's current level while it is alive;
    // false when there is none to enter.
    bool EnterCurrentLevel();
    // A level that could not be entered: the game saves, hands control back
    // to the launcher's menu and tells the player ("msg_level_failed"); the
    // reason is logged.
    static void LeaveForLauncher(const char* reason);
    // Where the game starts in its level: the current character's (the
    // character of slot 1 when none is current) enters it, or the empty game
    // scene stands in while characters have no levels yet.
    void EnterFirstLevel();
    // A ".tmp.files" copy of the current profile left by a save that did not
    // finish is set aside and the player told.
    void CheckInterruptedSave();

    // ---- characters
    // The smallest slot 1..9 no character holds; 0 when all are taken.
    u8 FindFreeCharacterSlot();
    KryCharacter* FindCharacterBySlot(u8 slot);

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
    // Takes the whole table unless one key would trigger two actions: such a
    // clash is refused (logged) and the table stays as it was.
    bool SetKeyBindings(const u8 (&keys)[kKryActionCount]);
    // The mouse-walk option, or any of the movement actions 4 to 7 held.
    bool IsMouseWalkEnabled() const;

    // ---- tutorials
    void SetTutorialSeen(u32 id, bool seen);
    // The 230 bits as '1' and '0', highest first.
    VekString GetSeenTutorialsText() const;

    // ---- achievements
    static constexpr u32 kCollectorAchievement = 48;
    static constexpr u32 kGameRankAchievement = 29;
    struct AchievementStep {
        u32 m_Level;
        s32 m_Progress;
    };
    // Achievement 48 from the levels reached in achievements 1..M: its first
    // two levels when every three-level achievement reached them, its last
    // when every achievement with a last level reached it.
    static AchievementStep ComputeCollectorAchievement(const std::vector<u32>& levels,
                                                       const std::function<bool(u32, u32)>& defined);
    // Achievement 29 from the packed state bytes of the characters' games.
    static AchievementStep ComputeGameRankAchievement(const std::vector<u8>& gameStates);
    void UpdateCollectorAchievement();
    void UpdateGameRankAchievement();
    // A game's number: the leading digits of its name.
    static s32 GameNumberOfName(const VekString& name);

    // The game's script interface, registered once per process.
    static void RegisterScriptInterface(AngelScript::asIScriptEngine* engine);

    // ==== Save data and character slots (kryvane_game_save.cpp) ====
    // The saved state of the game (characters, game data, the current level),
    // replaced as one set; false, logged, when any part failed (the last
    // complete save then stays).
    bool SaveGame(bool overrideSaveSystem, bool clearDungeonSaves);
    KryCharacter* FindCharacterByClass(u8 characterClass);
    void SetCurrentCharacter(KryCharacter* character);
    // Called by a character's destructor.
    void OnCharacterDestroyed(KryCharacter* character);
    // The character of the slot, loaded or created fresh; null outside 1..9.
    KryCharacter* LoadCreateCharacters(u8 slot);
    // A character file of the slot read from the open file into the given
    // character, else into a new one with a reference for the caller. Null,
    // logged, unless it is read whole: its check (a file written before the
    // check carries none), its tree to the end, values the game can reach,
    // and a hero of the slot's class and of no other slot.
    static KryCharacter* ReadCharacter(Vek::File* file, u8 slot, KryCharacter* into, bool* anothers = nullptr);
    KryCharacter* ReloadCharacterFromSlot(u8 slot, KryCharacter* character);
    void LoadCurrentCharacters();
    void SelectSlot(u8 slot);
    // Empties a slot 1..9 (anything else is refused and logged before
    // anything is removed): its files go, a loaded hero that holds it
    // becomes a fresh one of its class, and the slot's summary is cleared.
    void ClearCharacterSlot(u8 slot);
    // The new-character window's creation: the hero gets the name (refused,
    // false, unless KryIsValidCharacterName) and the difficulty, counts as
    // named, and its slot's summary records it; the hero and the game's data
    // are saved.
    bool CreateNamedCharacter(KryCharacter* hero, const VekString& name, u8 difficulty);
    f32 GetMaxCharacterProgress();
    u8 UpdateLastSeenScope();
    // Reads or writes "kryvane.save"; false when it was not read or written whole.
    bool SerializeGameData(bool load);
    // The same on an open file; a file that is refused changes nothing.
    // False for a file not taken; anothers, when given, tells whether it is
    // another profile's (its heroes' marks are not the slots').
    bool ReadGameData(Vek::File* file, bool* anothers = nullptr);
    bool WriteGameData(Vek::File* file);
    void SetSlotCharModeValue(u32 characterClass, u32 mode, u8 value);
    void SetSlotLevel(u32 characterClass, u32 mode, u32 level);
    // The saved files the game could not use, told to the player in one box;
    // the loader's completion and a level entry show them.
    void TellSaveProblems();
    // A saved file the game could not use (kept aside or left unread): the
    // player is told, and the save area's backup, which may hold an intact
    // copy of it, stays as it is until the next start reads the saves whole.
    // A file of another hero or another profile is told as such.
    void NoteSaveProblem(const VekString& file, bool anothers = false);
    // Saves the game and hands control back to the launcher. When the save
    // fails the player is asked to try again or to leave without saving (the
    // last complete save stays); the level stands still meanwhile, and a
    // second call while the question is open does nothing. True when control
    // went back to the launcher.
    bool SaveAndLeave();
    // A save where play goes on (a level's entry, a level left, the game's
    // save events): when it fails the player is asked as SaveAndLeave asks,
    // and "Try again" plays on once a save goes through. Nothing is asked
    // while the game hands back to the launcher, nor a second time while
    // the question is open. SaveGame's result.
    bool SaveOrAsk(bool overrideSaveSystem, bool clearDungeonSaves);
    bool IsSavePromptOpen() const { return m_SavePrompt.Get() != nullptr; }
    // The game's speed as the level takes it: nothing moves while the save
    // question is open.
    f32 GetLevelSpeed() const { return IsSavePromptOpen() ? 0.0f : m_GameSpeed; }
    // The player's answer to the save question (kLumMessageBoxOk: try again).
    void AnswerSavePrompt(s32 answer);
    // Opens the save question on the last save's failure.
    void AskAfterFailedSave(bool leaving, bool overrideSaveSystem);

    static constexpr u8 kGameDataVersion = 20;
    // From this version on "kryvane.save" ends with its check.
    static constexpr u8 kFirstCheckedGameDataVersion = 20;
    static constexpr u8 kMaxSlot = 9;
    // The marks of the slots' heroes as "kryvane.save" last recorded them
    // (index slot - 1); a loaded hero's own mark counts over its slot's.
    KryHeroMark m_SlotMarks[kMaxSlot];
    // The mark the slot's hero has now: the loaded named hero's, else the recorded one.
    KryHeroMark GetSlotMark(u8 slot);
    // Records the mark of a hero that leaves its slot for another.
    void KeepSlotMark(KryCharacter* hero);
    // The slots whose recorded marks name heroes other than those on disk
    // (a slot without a named hero included, unless its hero's file could
    // not be read), with none naming a hero that is there: another
    // profile's marks.
    bool MarksOfOtherHeroes(const KryHeroMark (&marks)[kMaxSlot]);
    // The slots whose hero's file was kept aside in this session.
    bool m_RefusedSlots[kMaxSlot] = {};
    KryRunCardEffects m_CardEffects;
    // The level draws a plain green screen; bosses without a controller
    // count as ordinary monsters. Off unless a developer sets them.
    bool m_GreenScreen = false;
    bool m_BossOverride = false;
    // The slotted cards' bonuses of the frame (not saved).
    KryPassiveBonusRecord m_PassiveBonus;
    // A "kryvane.save" of a newer version: kept, never written over.
    bool m_GameDataRefused = false;
    std::vector<VekString> m_SaveProblems;
    // Those of them that are another hero's or another profile's.
    std::vector<VekString> m_OthersSaves;
    // A saved file was refused in this session (see NoteSaveProblem).
    bool m_KeepBackup = false;
    // The last SaveGame put every file of the game in its place; when it did
    // not, why, as the save question tells the player.
    bool m_LastSaveKept = true;
    VekString m_LastSaveFault;
    Vek::RefPtr<Vek::Object> m_SavePrompt;
    // What the open save question was asked for: leaving, and a save that
    // overrides the save system.
    bool m_SavePromptLeaves = false;
    bool m_SavePromptOverride = false;
    // ==== end of the save data block ====

    // ---- data model, in declaration order
    u8 m_CurrentSlot[3] = {1, 2, 3};
    // The 16 data tables, in the block of the data tables below.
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
    // Set around KryCharacter::NotifyUpgrade by callers that credit runes
    // without the upgrade notice (they restore the old value).
    bool m_SuppressNotifications = false;

    // The default cursor's sprite index.
    static constexpr s32 kDefaultCursorSprite = 102;
    // The editor's "Skip to Dungeon": the game starts in the current level.
    static inline bool s_SkipToDungeon = false;
    // Read by the creature and hierarchy movers.
    static inline f32 s_SharedMoverParams[2] = {};

    // ---- Data tables, balance lookups, balancer, voice lines and leaderboards
    // (kryvane_game_tables.cpp, kryvane_game_balancer.cpp,
    // kryvane_game_voices.cpp, kryvane_game_leaderboard.cpp) ----------------

    // The table task (Execute, above) runs on the loading layer's thread: the
    // memory string package, the 16 tables, the cached cells, the balancer
    // file with its defaults, the play-time curves and the difficulty
    // multipliers. False (with "Not all packs loaded") when a package of the
    // game is missing.
    //
    // The tables of kTableFiles from the data-matrix manager, each replacing
    // (and releasing) the one held before, then what is derived from them.
    void LoadTables();
    // After the tables changed: forgets the columns and values read once, and
    // caches the cells, the play-time curves and the difficulty multipliers anew.
    void OnTablesChanged();
    void LoadDifficultyMultipliers();

    struct TableFile {
        const char* m_Path;
        Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*m_Member;
    };
    static constexpr u32 kTableCount = 16;
    // In load order.
    static const TableFile kTableFiles[kTableCount];

    // Monsters: rows scanned from 1 in order, the first match taken.
    s32 GetMonsterLIDById(s32 family);
    s32 CountFamilyMonsterTypes(s32 family);
    s32 GetMonsterFamilyByLID(s32 lid);
    s32 FindMonsterRowByLID(s32 lid);
    // A type's row in the monsters' table, or the bosses' for a boss.
    s32 GetMonsterLID(u32 typeId);
    s32 GetMonsterIcon(u32 typeId);
    // The "name" of the type's row; empty without a monster table.
    VekString GetMonsterName(u32 typeId);
    Vek::DataMatrix* MonsterTypeTable(u32 typeId);

    // Gossips: gossip n is row n + 1; a missing or empty table has none.
    s32 GetGossipCount();
    s32 GetGossipbyMonsterFamilyID(s32 family);
    s32 CountKnownFamilyGossips();
    s32 GetGossipCharId(s32 gossip);

    // The experience at which a level begins: 0 for level 1 and below,
    // UINT32_MAX for a level the table does not hold (the level rule of the
    // character reads it, so a short table can neither lower a level below 1
    // nor raise it past the table).
    u32 GetLevelExp(s32 level);
    u32 GetExpAtMod(f32 mod);
    s32 GetLevelForMod(f32 mod);
    f32 GetFreeplayMods(s32 n);
    // Seconds a game of the length band (0..4) is expected to take at the mod.
    f32 GetExpectedGameTime(f32 band, f32 mod, u8 column);

    // Balance tilesets: a total weight of 0 logs an error and gives empty ranges.
    std::vector<KryBalansTileset*> GetBalanceTilesets();
    f32 GetTotalTilesetWeight();
    std::pair<f32, f32> GetTilesetModRange(KryBalansTileset* tileset);
    s32 FindTilesetIndex(KryBalansTileset* tileset);

    // Prices and costs.
    f32 GetBossSlotWeight();
    f32 GetBarrelSlotWeight();
    f32 GetChestSlotWeight();
    s32 GetCardSlotPrice(s32 slot);
    s32 GetIdentifyCost(bool legendary);
    s32 GetRuneSellPrice1();
    s32 GetRuneSellPrice2();
    // By a card variant's kind byte (1 magic, 2 legendary, else normal) and level byte.
    s32 GetCardUpgradeCost(u8 kind, u8 level);
    s32 GetCardDowngradeCost(u8 kind, u8 level);
    // The variant's kind, level and twelve socket bytes.
    s32 CountRuneSockets(u8 kind, u8 level, const u8 sockets[12]);
    void UpdateMaxGoldPile();

    // Random choices.
    u8 PickDowngradeRank(s32 type);
    bool RandomBool();
    bool IsRunicLevel2Card(Vek::RandomEngine& rng);
    s32 PickScrollDropKind(Vek::RandomEngine& rng, bool secondPair);
    // The rules of the two above over explicit counters.
    static bool RollRunicLevel2Card(u16 frequency, u8& counter, Vek::RandomEngine& rng);
    static s32 ChooseScrollDropKind(u16 first, u16 second, bool secondPair, Vek::RandomEngine& rng);
    bool CanShowReview();
    // Freeplay runs deal no imposed hand: the settings' "kry_impose" is off
    // and the current character is no daredevil.
    bool IsCardImposingOff() const;

    // Balancer (the object's serialized form) and its budgets.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool ExportBalancer(bool flag, Vek::File* file);
    bool ImportBalancer(bool flag, Vek::File* file);
    u32 GetExportFormatCount() override { return 1; }
    bool GetExportFlag(bool& flag) override;
    VekString GetExportCaption(u32 format) override;
    VekString GetExportExtension(u32 format) override;
    bool Export(u32 format, const VekString& path) override;
    u32 GetImportFormatCount() override { return 1; }
    VekString GetImportCaption(u32 format) override;
    VekString GetImportExtension(u32 format) override;
    bool Import(u32 format, const VekString& path) override;
    // Imports the file when a package holds it, then fills what it left empty.
    void LoadBalancerFile(const VekString& path);
    void FillBalancerDefaults();
    u32 GetGoldForMod(f32 mod);
    u32 GetCardsForMod(f32 mod);
    u32 GetUpgradesForMod(f32 mod);
    u32 GetStartingGold();
    bool SetStartingGold(u32 gold);
    // The class's property table; its "Balanser\..." values are the balancer's.
    static void RegisterProperties(Vek::CppClass* c);
    static void RegisterBalancerProperties(Vek::CppClass* c);
    // ">> Reset Tutorials": clears every seen-tutorial bit.
    s32 ResetTutorials();

    // Voice lines (ids of the hero's lines) of the current character's class.
    void PlayCharacterSound(u32 id);
    void PlayClassSound(u8 heroClass, u32 id);
    void PlayVoiceLine(u32 speakerKind, u32 flag, const VekString& lineName, f32 fadeTime);
    static const char* GetClassVoiceWord(u8 heroClass);
    static KryVoiceLineHooks& GetVoiceLineHooks();

    // Leaderboards.
    struct LeaderboardResult {
        u8 m_Class = 0;
        u8 m_Level = 1;
        u8 m_Difficulty = 0;
        bool m_ModeFlag = false;
        bool m_UploadExcluded = false;
        u16 m_Seed = 0;
        f32 m_ReachedMod = 0.0f;
    };
    struct LeaderboardUpload {
        VekString m_Board;
        s32 m_Score = 0;
        s32 m_Details[Vek::kLeaderboardDetails] = {};
    };
    void UploadLeaderboardScores(KryCharacter* character, bool final);
    static VekString GetSeasonRankingName(u8 heroClass, u8 difficulty, bool final, s32 year, s32 month);
    static VekString GetAllTimeRankingName(u8 heroClass, u8 difficulty, bool final);
    static s32 GetLeaderboardScore(f32 reachedMod, bool final);
    // The boards a result goes to, in upload order, for the date.
    static std::vector<LeaderboardUpload> PlanLeaderboardUploads(const LeaderboardResult& result, bool final, s32 year,
                                                                 s32 month);
    static void SendLeaderboardUploads(const std::vector<LeaderboardUpload>& uploads);

    // The 16 tables, held in this order (the freeplay globals after the globals).
    Vek::RefPtr<Vek::DataMatrix> m_GlobalsTable;
    Vek::RefPtr<Vek::DataMatrix> m_FreeplayGlobalsTable;
    Vek::RefPtr<Vek::DataMatrix> m_DungeonGlobalsTable;
    Vek::RefPtr<Vek::DataMatrix> m_CostsTable;
    Vek::RefPtr<Vek::DataMatrix> m_MonstersTable;
    Vek::RefPtr<Vek::DataMatrix> m_ScrollsTable;
    Vek::RefPtr<Vek::DataMatrix> m_ExpTable;
    Vek::RefPtr<Vek::DataMatrix> m_GossipTable;
    Vek::RefPtr<Vek::DataMatrix> m_CardsTable;
    Vek::RefPtr<Vek::DataMatrix> m_SkillsTable;
    Vek::RefPtr<Vek::DataMatrix> m_BossesTable;
    Vek::RefPtr<Vek::DataMatrix> m_QuestsTable;
    Vek::RefPtr<Vek::DataMatrix> m_ModTimesTable;
    Vek::RefPtr<Vek::DataMatrix> m_LegendsTable;
    Vek::RefPtr<Vek::DataMatrix> m_BasicCommandsTable;
    Vek::RefPtr<Vek::DataMatrix> m_SpecialCommandsTable;

    KryCachedCells m_Cells;
    // [row][difficulty 0..3], rows in the order of kDifficultyMultiplierRows.
    static constexpr u32 kDifficultyMultiplierCount = 12;
    static const char* const kDifficultyMultiplierRows[kDifficultyMultiplierCount];
    f32 m_DifficultyMultipliers[kDifficultyMultiplierCount][4] = {};
    // The play-time curves (m_ModTimeCurves, above) per length band 0..4:
    // x = mod / 115, y = minutes.
    static constexpr u32 kModTimeBands = 5;

    // Balancer values.
    Kry::PointCurve m_GoldCurve;
    u32 m_GoldMax = 100000;
    u32 m_GoldPerModFP[4] = {1000, 1500, 3000, 4000};
    u16 m_MaxGoldPile = 0;
    u16 m_LargeGoldPile = 0;
    Kry::PointCurve m_CardsCurve;
    Kry::PointCurve m_UpgradeCurve;
    f32 m_CardsEndMod = 120.0f;
    u32 m_UpgradeCardsAtEndMod = 60;
    f32 m_FPUpgradeCardsPerMod = 0.0f;
    f32 m_FPExpPerMod[4] = {};
    Kry::PointCurve m_BossCurve;
    f32 m_BossPointsPerModFP[4] = {10.0f, 15.0f, 20.0f, 25.0f};
    f32 m_BossMax = 100.0f;

    // The number of monster type records held in memory (property "Stored
    // Monster Types"); the creatures library fills it in.
    static inline u32 (*s_StoredMonsterTypesHook)() = nullptr;

private:
    static constexpr s32 kColumnUnknown = -2;
    struct CachedValue {
        f32 m_Value = 0.0f;
        bool m_Read = false;
    };
    // Columns and values the lookups read once per loaded set of tables.
    struct LookupCache {
        s32 m_IdCol = kColumnUnknown;
        s32 m_LidCol = kColumnUnknown;
        s32 m_LsidCol = kColumnUnknown;
        s32 m_MstFamilyCol = kColumnUnknown;
        s32 m_GossipIdCol = kColumnUnknown;
        s32 m_CharIdCol = kColumnUnknown;
        CachedValue m_BossSlotWeight;
        CachedValue m_BarrelSlotWeight;
        CachedValue m_ChestSlotWeight;
        s32 m_RuneSell1 = -1;
        s32 m_RuneSell2 = -1;
        s32 m_UpgradeCosts[3][2] = {};
        s32 m_DowngradeCosts[3][2] = {};
        bool m_HaveUpgradeCosts[3] = {};
        bool m_HaveDowngradeCosts[3] = {};
    };
    bool LoadMemoryStringPackage();
    void SetTable(Vek::RefPtr<Vek::DataMatrix> KryvaneGame::*member, Vek::DataMatrix* table);
    void CacheCells();
    void BuildModTimeCurves();
    s32 MonsterColumn(s32& cached, const char* label);
    s32 MonsterInt(s32 row, s32& cachedCol, const char* label);
    s32 GossipInt(s32 gossip, s32& cachedCol, const char* label);
    f32 GlobalsValue(const char* label);
    // The globals value, read on the first call for the loaded tables.
    f32 GlobalsValueOnce(CachedValue& cache, const char* label);
    s32 CostsValue(const VekString& label);
    // What the lookups read of the current character (kryvane_game_character_values.cpp).
    u8 GetCurrentHeroClass();
    u32 GetCurrentCardCount();
    u8 GetCurrentGossipState(s32 id);
    static LeaderboardResult GetLeaderboardResult(KryCharacter* character);

    LookupCache m_Lookups;

public:
    // ---- end of the block of the data tables ----------------------------------

private:
    // A refused "char.vek": it, its cards and its saved levels are kept aside
    // and the player is told.
    void KeepCharacterFilesAside(u8 slot, bool anothers = false);
    void RunInRoot();
    void StartInLevel(KryLoaderLayer* layer);
    void StartInTown(KryLoaderLayer* layer);
    // The character select screen over the HUD layer, without the town.
    void StartAtSelectScreen(KryLoaderLayer* layer);
    // The select screen into the HUD layer, the game into the root, the
    // fade in, and the loading layer drawn last while it fades out.
    void ShowSelectScreen(Vek::Object* hud, Vek::Object* select, KryLoaderLayer* layer);
    Vek::RefPtr<Vek::Object> LoadTown();

    static inline bool s_ScriptInterfaceRegistered = false;
    // The resource lists the loader queued: the game releases them.
    std::vector<VekString> m_QueuedResourceLists;
    // Open from the game's start until its loader takes it: what was decoded
    // ahead of the start stays for the loader.
    std::unique_ptr<Vek::DecodedFiles::Scope> m_LoadingFiles;

    // The key of the action has the key-state bit (and input is not blocked).
    bool TestActionKey(u32 action, u8 bit) const;
};

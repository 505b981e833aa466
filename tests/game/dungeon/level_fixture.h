/*
 * Lets a test drive a level by hand and look at both sides of the conversation. The test sets
 * fields on the fakes, steps the level, and the level's calls either read those fields or leave
 * counts and lists behind for the test to compare. Fields are read at the moment of the call, so a
 * change takes effect the next time the level asks. The trace pointers of game, monster and player
 * are null until a test points them at one vector of its own, which then has to outlive their use.
 * LevelSetup ties the parts together, and LevelTest makes a test fixture of it.
 */
#pragma once
// The game level in the tests: a game that answers from fields (character,
// open game, current level, HUD windows, actions) and records what the level
// asks of it, a monster and a player that implement the level's interfaces
// under the class names the level makes them by, and a fixture level.

#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace KryTest {

// Some setters write the field that the matching getter reads, so the level sees its own changes;
// others just leave a record. Nothing is reset between steps, so a test that wants an action
// pressed for one step clears m_Pressed itself.
class FakeGame : public KryDungeonGame {
public:
    f32 GetGameSpeed() override { return m_GameSpeed; }
    bool IsGreenScreen() override { return m_GreenScreen; }
    f32 GetConstant(const char* name) override;
    f32 GetTriggerRangeMultiplier() override { return m_TriggerMultiplier; }
    // Held and pressed are separate sets. For the first step of a drag a test puts the action into
    // both, afterwards only into the held one.
    bool IsActionHeld(u32 action) override { return m_Held.count(action) != 0; }
    bool IsActionPressed(u32 action) override { return m_Pressed.count(action) != 0; }
    void SaveGame(bool overrideSaveSystem, bool deleteDungeonSaves) override;
    void PlayCharacterSound(u32 line) override { m_VoiceLines.push_back(line); }

    bool HasCharacter() override { return m_HasCharacter; }
    u8 GetCharacterClass() override { return m_Class; }
    u32 GetCharacterLevel() override { return m_CharacterLevel; }
    // The slot number also decides the folder that the level's files go to, slot_1.
    s32 GetSaveSlot() override { return 1; }
    u8 GetLevelState() override { return m_LevelState; }
    void SetLevelState(u8 state) override { m_LevelState = state; }
    u32 GetGameCount() override { return m_GameCount; }
    // Asking for an unknown id adds it to the map with state 0. To see what the level has raised,
    // look at m_GossipRaised instead.
    u8 GetGossipState(u32 id) override { return m_Gossip[id]; }
    void SetGossipState(u32 id, u8 state) override;
    s32 GetCurrentPathIndex() override { return m_PathIndex; }
    bool GetCurrentPathModRange(f32& start, f32& end) override;
    f32 GetTotalMod() override { return m_TotalMod; }
    // Adds up over the whole test; the file test expects it to stay 0 when a loaded level lays its
    // trail again.
    void AddFootprints(u32 count) override { m_Footprints += count; }
    bool IsCurrentLevelAlive() override { return m_LevelAlive; }
    bool IsCorpseLevelCurrent() override { return m_CorpseHere; }
    bool IsPortalLevelCurrent() override { return m_PortalHere; }
    void ClearPortalLevel() override;
    void TombstoneFoundNotify() override { ++m_TombstoneFound; }
    u32 GetLevelPrizeCount(s32 level) override;
    u8 GetLevelPrize(s32 level, u32 index) override;
    void SetLevelPrize(s32 level, u32 index, u8 code) override;
    s32 AddLevelPrize(s32 level, u8 code) override;
    void LockCard(u32 cardId) override { m_LockedCards.push_back(cardId); }
    // Goes by the card id alone; the class name is ignored.
    bool IsCardSlotted(u32 cardId, const char* className) override { return m_SlottedCards.count(cardId) != 0; }
    void DeactivateActiveCards() override { ++m_CardsDeactivated; }
    void GetItemCards(std::vector<KryItemCardInfo>& out) override { out = m_ItemCards; }

    bool HasOpenGame() override { return m_HasOpenGame; }
    u8 GetGameTilesetByte() override { return m_TilesetByte; }
    u8 GetColorScheme() override { return m_ColorScheme; }
    // A fixed seed, so whatever is drawn from it repeats from run to run.
    u32 GetRandomSeed() override { return 77; }
    // This name and the level name make up the name of the level's file.
    VekString GetGameName() override { return m_GameName; }
    s32 GetLevelCount() override { return m_LevelCount; }
    s32 GetCurrentLevelNumber() override { return m_LevelNumber; }
    VekString GetCurrentLevelName() override { return m_LevelName; }
    void AddGameTime(f32 seconds) override;
    bool HasAllocation() override { return m_HasAllocation; }
    s32 GetCleanSweepCounter() override { return m_CleanSweep; }
    void SetCleanSweepCounter(s32 value) override { m_CleanSweep = value; }
    bool FindMonsterCount(u32 lid, s32& count) override;
    void SetMonsterCount(u32 lid, s32 count) override { m_MonsterCounts[lid] = count; }

    bool GetCardsWindow(KryHudWindow& out) override;
    bool GetStatsWindow(KryHudWindow& out) override;
    bool GetLowerBarShown(f32& fraction) override;
    // Records the time but leaves m_LowerBar alone, so GetLowerBarShown() goes on answering what
    // the test has set.
    void LowerBarHide(f32 seconds) override { m_LowerBarHides.push_back(seconds); }
    void LowerBarRestore() override { ++m_LowerBarRestores; }
    bool GetStunValue(f32& value) override;
    bool HasHudLayer() override { return true; }
    // Stays false even after OpenInGameMenu(), which only counts.
    bool IsInGameMenuOpen() override { return false; }
    void OpenInGameMenu() override { ++m_MenusOpened; }
    void StopSubtitles() override { ++m_SubtitlesStopped; }
    void CloseHudFrames(bool) override { ++m_FramesClosed; }
    // Showing a tutorial does not mark it as seen. Until a test adds the id to m_SeenTutorials,
    // repeated requests give repeated entries in m_Tutorials.
    bool IsTutorialSeen(u32 id) override { return m_SeenTutorials.count(id) != 0; }
    void ShowTutorial(u32 id, f32 delay) override { m_Tutorials.push_back({id, delay}); }
    bool AddLevelClearNotification() override;
    bool GetPadPointer(Vek::Point2D_f32& pos, f32& fade, KryDungObj*& obj) override;
    bool IsFeedbackWindowOpen() override { return m_FeedbackOpen; }
    void StartCrosscutTransition(bool advance) override { m_Crosscuts.push_back(advance); }

    // What the level reads.
    bool m_HasCharacter = true, m_HasOpenGame = true, m_LevelAlive = true, m_HasAllocation = true;
    bool m_GreenScreen = false, m_FeedbackOpen = false, m_CorpseHere = false, m_PortalHere = false;
    bool m_HasNotifications = true;
    f32 m_GameSpeed = 1.0f, m_TriggerMultiplier = 1.0f, m_TotalMod = 0;
    u8 m_Class = 0, m_LevelState = 3, m_TilesetByte = 0, m_ColorScheme = 0;
    u32 m_CharacterLevel = 10, m_GameCount = 1;
    // Level numbers run against the order of play: with three levels, number 3 is titled "level 1
    // of 3" and number 1 "level 3 of 3".
    s32 m_LevelCount = 3, m_LevelNumber = 3, m_PathIndex = -1, m_CleanSweep = 0;
    // Equal bounds mean that there is no range.
    f32 m_PathModStart = 0, m_PathModEnd = 0;
    VekString m_GameName = "2_maze", m_LevelName = "lvl_a";
    // Empty at the start, so each constant reads as 0 until a test sets it.
    std::map<std::string, f32> m_Constants;
    std::map<u32, u8> m_Gossip;
    std::map<u32, s32> m_MonsterCounts;
    std::map<s32, std::vector<u8>> m_Prizes;
    std::set<u32> m_Held, m_Pressed, m_SlottedCards, m_SeenTutorials;
    // An empty optional stands for a window that is not open; its getter then returns false.
    std::optional<KryHudWindow> m_Cards, m_Stats;
    std::optional<f32> m_LowerBar, m_Stun;
    std::optional<Vek::Point2D_f32> m_PadPointer;
    f32 m_PadPointerFade = 0;
    std::vector<KryItemCardInfo> m_ItemCards;

    // What the level did.
    std::vector<std::string>* m_Trace = nullptr;
    // Each pair holds the arguments of SaveGame in their order: override first, then the deletion
    // of the dungeon saves.
    std::vector<std::pair<bool, bool>> m_Saves;
    std::vector<std::pair<u32, u8>> m_GossipRaised;
    std::vector<std::pair<u32, f32>> m_Tutorials;
    std::vector<u32> m_LockedCards, m_VoiceLines;
    std::vector<bool> m_Crosscuts;
    std::vector<f32> m_LowerBarHides;
    f32 m_GameTime = 0;
    u32 m_Footprints = 0;
    s32 m_MenusOpened = 0, m_SubtitlesStopped = 0, m_FramesClosed = 0, m_Notifications = 0;
    s32 m_PortalCleared = 0, m_TombstoneFound = 0, m_CardsDeactivated = 0, m_LowerBarRestores = 0;
};

// A monster as the level sees it, made as "KryMonsterObj".
class TestMonster : public KryVisualBaseSmoothedObj, public KryIMonster {
    // The constructor's default arguments let a monster be made without a place; Init or the saved
    // record supplies it later.
    VEK_DECLARE_CLASS(TestMonster)
    TestMonster(f32 x = 0, f32 y = 0);

    KryMonsterState GetState() const override { return m_State; }
    void EnterState(KryMonsterState state, f32, s32) override;
    f32 GetStateTime() const override { return m_StateTime; }
    void SetStateTime(f32 seconds) override { m_StateTime = seconds; }
    u32 GetMonsterFlags() const override { return m_MonsterFlags; }
    void SetMonsterFlags(u32 flags) override { m_MonsterFlags = flags; }
    u8 GetHearts() const override { return m_Hearts; }
    u8 GetFullHearts() const override { return m_FullHearts; }
    void SetHearts(u8 hearts, u8 fullHearts) override;
    // Refuses damage in DMS_DEAD whatever the flag says. IsDead() is wider and counts
    // DMS_DEAD_PRE_EXP as well.
    bool IsAcceptingDamage(bool) override { return m_AcceptsDamage && m_State != DMS_DEAD; }
    bool GetTypeInfo(KryMonsterTypeInfo& out) const override;
    u8 GetMonsterKind() const override { return m_Kind; }
    s32 GetBossEntryCount() const override { return m_BossEntries; }
    const std::vector<u32>& GetCardLocks() const override { return m_CardLocks; }
    bool GetSpiderSpawnPlace(s32& node, s32& link, f32& fraction) const override;
    VekString GetName() const override { return m_Name; }
    f32 GetTimeFactor() const override { return m_TimeFactor; }
    void CallOnTimer(s32 id) override;
    bool CallOnTrigger(KryDungObj*, bool on) override;
    void Init(u16 type, u8 direction, Vek::RandomEngine&, KryMonsterState state, bool jumped, s32 level, s32, bool,
              f32 x, f32 y) override;
    void AddFadeInMover(f32, f32, f32) override { ++m_FadeMovers; }
    bool IsDead() override { return m_State == DMS_DEAD || m_State == DMS_DEAD_PRE_EXP; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    KryMonsterState m_State = DMS_IDLE;
    f32 m_StateTime = 0, m_TimeFactor = 1.0f;
    u32 m_MonsterFlags = 0;
    u8 m_Hearts = 3, m_FullHearts = 3, m_Kind = 0;
    bool m_AcceptsDamage = true, m_HasType = true;
    KryMonsterTypeInfo m_Type;
    s32 m_BossEntries = -1;
    std::vector<u32> m_CardLocks;
    // Node, link and fraction in this order; while it is empty GetSpiderSpawnPlace() returns false
    // and leaves its outputs alone.
    std::optional<std::tuple<s32, s32, f32>> m_SpiderPlace;
    VekString m_Name = "imp";
    // Ids of the timer calls in the order they arrived, repeats included.
    std::vector<s32> m_Timers;
    s32 m_Triggers = 0, m_FadeMovers = 0;
    std::vector<std::string>* m_Trace = nullptr;
    // States passed to EnterState, oldest first. The state set by Init or read from a file does
    // not appear.
    std::vector<KryMonsterState> m_Entered;
};

// The hero as the level sees it, made as "KryPlayerObj"; saved with the level.
class TestPlayer : public KryVisualBaseSmoothedObj, public KryIPlayer {
    VEK_DECLARE_CLASS(TestPlayer)
    TestPlayer();

    void Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 start) override;
    void PlayerUpdate(VekTime dt, KryDungeonBase* dungeon) override;
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override;
    void SetPathPlace(s32 from, s32 to, f32 fraction) override;
    KryDungObj* GetTarget() const override { return m_Target.Get(); }
    u16 GetPlayerState() const override { return m_State; }
    f32 GetBowCountdown() const override { return 0; }
    f32 GetRunningTime() const override { return m_RunningTime; }
    bool IsRecovering() override { return m_Recovering; }
    // Returns false without writing either output, so a caller must not use them.
    bool GetLinkedProgress(f32& a, f32& b) const override { return false; }
    void ChooseAttackLook() override { ++m_AttackLooks; }
    // Only notes the request and does not change m_ActionObj, so GetActionObject() answers
    // whatever the test has put there. The noted pointers hold no reference: compare them, but do
    // not follow them once the object may be gone.
    void ActOnObject(KryDungObj* obj) override { m_ActedOn.push_back(obj); }
    KryDungObj* GetActionObject() const override { return m_ActionObj.Get(); }
    Vek::Point2D_f32 GetAimPos() override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // -1 in m_To is also what Init leaves, as a player that has just been placed has only its
    // starting node.
    s32 m_From = 0, m_To = -1;
    f32 m_Fraction = 0, m_Start = 0, m_RunningTime = 0;
    u8 m_Direction = 0;
    u16 m_State = 0;
    bool m_Recovering = false;
    Vek::WeakPtr<KryDungObj> m_Target;
    // What it was asked to act on, and what it acts on now.
    std::vector<KryDungObj*> m_ActedOn;
    Vek::WeakPtr<KryDungObj> m_ActionObj;
    s32 m_Inits = 0, m_AttackLooks = 0, m_Updates = 0;
    // Starts at -1, so an update with a step of 0 can be told from no update at all.
    f32 m_LastStep = -1;
    // Moves by this much in each update.
    f32 m_StepX = 0;
    std::vector<std::string>* m_Trace = nullptr;
};

// The spell objects that the level makes by their class names, as the level
// sees them (the spells stand above the creatures, which the fakes above
// stand for).
class TestFire : public KryDungObj, public KryIFire {
    VEK_DECLARE_CLASS(TestFire)
    TestFire() { m_Flags = kDungObjNeverTarget; }
    // The radius is the constant "fire_radius" times the size.
    void Init(s32 ticks, f32 size, f32 x, f32 y) override;
    s32 GetStackCount() const override { return m_Stacks; }
    f32 GetFireRadius() const override { return m_Radius; }
    bool Grow(f32 growth, s32 n) override;
    // Only runs the growth clock. Stacks do not burn down here and the fire does not remove
    // itself, so a test has to do both if it needs them.
    void Update(VekTime dt, KryDungeonBase*) override { m_SinceGrowth += dt; }

    s32 m_Stacks = 1;
    // Starts at 0, so a new fire needs 0.5 s of updates before Grow() accepts anything.
    f32 m_SinceGrowth = 0;
};

// Solid, unlike the other spell fakes here. The direction is fixed at 0 and decals are ignored, so
// its place and presence are what a test can check.
class TestIcicle : public KryDungObj, public KryIIcicle {
    VEK_DECLARE_CLASS(TestIcicle)
    TestIcicle() { m_Flags = kDungObjSolid | kDungObjNeverTarget; }
    void Setup(f32 x, f32 y) override { SetPos(x, y); }
    u8 GetDirection() const override { return 0; }
    void AddDecal(KryDungObj*) override {}
};

// Remembers who shot it, its kind and its target, and adds no flight of its own. Most of the other
// settings are accepted and dropped, so a test cannot read them back.
class TestMissile : public KryDungObj, public KryIMissile {
    VEK_DECLARE_CLASS(TestMissile)
    TestMissile() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
    void Launch(KryDungObj* shooter, u8 kind, s8, bool, u8, u8, f32, bool, Vek::Point2D_f32 start,
                Vek::Point2D_f32) override;
    void ShootFrom(KryDungObj* shooter, u8 kind, s8, bool, u8, u8, f32, Vek::Point2D_f32) override;
    void SetSeekPoint(f32, Vek::Point2D_f32) override {}
    void SetTargetObj(KryDungObj* target) override { m_Target.Reset(target); }
    void SetExcludedObj(KryDungObj*) override {}
    void SetHitChance(f32) override {}
    void SetSpecialAttackSlot(u8) override {}
    void SetMissileFlags(u16, u16) override {}
    void SetSpiralScale(f32) override {}
    KryDungObj* GetSource() const override { return m_Shooter.Get(); }
    u8 GetMissileKind() const override { return m_Kind; }
    // Answers -1 whatever it is given, and the player is not touched.
    s32 HitPlayer(KryDungObj*, KryDungeonBase*) override { return -1; }
    void Deflect(KryDungObj*, KryDungeonBase*) override {}

    // Weak, so a missile does not keep its shooter or target alive after the level has let go of
    // them.
    Vek::WeakPtr<KryDungObj> m_Shooter, m_Target;
    u8 m_Kind = 0;
};

class TestBossCamera : public KryDungObj, public KryICamCtrlBossFight {
    VEK_DECLARE_CLASS(TestBossCamera)
    TestBossCamera() { m_Flags = kDungObjNeverTarget | kDungObjNoFloorTest; }
    void Init(KryDungObj* boss, f32 x, f32 y) override;
    // Adds to the end without looking for duplicates, so the list shows each queueing in order.
    void QueueBoss(KryDungObj* boss) override { m_Bosses.emplace_back(boss); }

    std::vector<Vek::WeakPtr<KryDungObj>> m_Bosses;
};

// Every level test: the fake game installed, the objects' slots filled, a
// 1280 x 720 screen, fresh input.
class LevelSetup {
public:
    LevelSetup();
    ~LevelSetup();
    // Not copyable, because the address of m_Game is installed globally and a second destructor
    // would take the game out while the first object still needs it.
    LevelSetup(const LevelSetup&) = delete;
    LevelSetup& operator=(const LevelSetup&) = delete;
    // A level of the fixture room with the main entrance at its first path
    // node (200, 400) and the other stairs at the last (1000, 400).
    Vek::RefPtr<KryDungeon> MakeLevel(bool withPlayer = true);
    // Writes the global logical size and nothing else; the destructor sets it back to 0 x 0.
    static void SetScreen(s32 w, s32 h);
    TestMonster* AddMonster(KryDungeon& d, f32 x, f32 y);

    // Built before the constructor's body runs, which is where its address is handed out.
    FakeGame m_Game;
    KryDungeonHooks m_SavedHooks;
};

// A new fixture object is made for each test, so counts, lists and fields begin with their
// defaults every time.
class LevelTest : public ::testing::Test, public LevelSetup {};

}  // namespace KryTest

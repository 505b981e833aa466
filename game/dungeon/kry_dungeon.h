#pragma once
// The game's dungeon level: the dungeon base with the player, the level's
// entrances, its place in the character's open game, its prizes and their
// HUD, the things left to clear, the music, the time scale, the hold-to-skip
// of cinematics, the camera that follows the player, target picking, spawns
// and hazards, boss triggers, the level file and the automap. One exists
// while a level is shown; it is reached through KryDungeon::Get().

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_automap.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <map>

class KryDungeonGame;

// A scheduled monster script timer.
struct KryTimerCall {
    Vek::WeakPtr<KryDungObj> m_Monster;
    f32 m_Seconds = 0;
    s32 m_Id = 0;
};

// A candidate of the target searches.
struct KryTargetCandidate {
    Vek::WeakPtr<KryDungObj> m_Object;
    f32 m_DistanceSq = 0;
};

// The filter of the monster target search.
struct KryMonsterSearch {
    u32 m_Kind = 0;
    KryDungObj* m_Excluded = nullptr;
    f32 m_X = 0, m_Y = 0;
};

class KryDungeon : public KryDungeonBase, public Vek::SingletonEx<KryDungeon> {
    VEK_DECLARE_CLASS(KryDungeon)

    static constexpr u8 kRecordVersion = 60;
    // A saved level of this size or larger is not read.
    static constexpr u64 kMaxFileSize = 5000000;
    static constexpr const char* kGameFolder = "kry_v2";
    // Nearest-monster distances when there is none within 500 units.
    static constexpr f32 kNoMonster = 10000000.0f;

    explicit KryDungeon(const VekString& name = VekString("unnamed"));
    ~KryDungeon() override;

    // The level, or null.
    static KryDungeon* Get() { return Vek::SingletonEx<KryDungeon>::Get(); }

    // ---- overrides of the base (level object) ------------------------------
    bool Update(VekTime dt) override;
    bool OnEvent(Vek::Event& event) override { return false; }
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool Render(VekTime dt) override;
    void NotifyStartGame(bool loaded) override;
    KryDungObj* GetEntrance() override { return m_Entrance.Get(); }
    const char* GetMusicName() override;
    void UpdateMusic() override;
    // Null while the player is invisible.
    KryDungObj* GetPlayer() override { return m_PlayerInvisible ? nullptr : m_Player.Get(); }
    KryDungObj* GetPlayerObj() override { return m_Player.Get(); }
    void SetCinematicMode(bool on, u32 instant = 0) override;
    f32 GetTimeScale() override;
    void GetCursorWorldPos(Vek::Point2D_f32& out) override;
    bool IsInActivationRange(KryDungObj* obj) override;
    void UpdateViewRect() override;
    void RenderOverlayPass(u32 pass) override;
    void OnLevelEvent(u32 event, s32 x0, s32 y0, s32 x1, s32 y1, f32 step) override;
    f32 GetRandomMusicStartTime() override;
    f32 GetMusicVolumeFactor() override;
    bool IsInBattle() override;
    bool IsArchVariant() override;
    void GetLightTint(Vek::Color& out) override;
    KryLoadedDungObj LoadDungObj(Vek::ObjectSerializator* ser) override;
    bool SerializeObjectsFinalize(Vek::ObjectSerializator* ser) override;
    // The open game's "Color Scheme"; 0 without one.
    u32 GetColorVariant() override;
    void SetupUnfoldEffect() override;
    void CleanupUnfoldEffect(bool finished) override;
    void UpdateCamera(f32 dt) override;
    s32 PlaceFootprints(u32 node, u32 link, u8 growth, f32 timer) override;
    bool CheckNodeCompletion(u32 node) override;

    // ---- map generation (dungeon_mapgen.cpp) ----------------------------------
    // The end function first, then the special tiles the parameters ask for.
    void MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) override;
    // The accepted window around the requested length widens with the attempt.
    bool MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) override;
    // Geometry, entrance, population (through the generation's slot) and the
    // closing steps of a new level; answers the dungeon to go on with.
    KryDungeonBase* MapGen_FinalizeMap(std::vector<KryPlacedTile>& tiles, Vek::RandomEngine& random, f32 pathLength,
                                       Vek::Object* ruleSet, bool singleTile) override;
    // The first entrance of the grid walk of that type, or null.
    KryDungObj* FindEntrance(u8 type);

    // ---- level object --------------------------------------------------------
    // The open game's colour for the peripheral lighting (white without one).
    Vek::Color GetSchemeColor();
    KryDungObj* FindMainEntrance();
    void CollectFountains(std::vector<Vek::WeakPtr<KryDungObj>>& out);
    // A texture stretched from a to b (d the unit direction from b to a, w
    // the width vector), faded over the last 10 units of each end.
    static void DrawTexturedBeam(Vek::Texture* texture, Vek::Color color, f32 verticalScale, Vek::Point2D_f32 a,
                                 Vek::Point2D_f32 b, Vek::Point2D_f32 d, Vek::Point2D_f32 w, f32 offset);
    void MarkRegenerated();

    // ---- per-frame update, time scale, cinematic mode, music ---------------
    f32 UpdateIdleTimer(f32 step);
    void UpdateTargetHighlight(f32 step);
    bool AnyObeliskActive();
    Vek::SoundStream* GetBattleMusicStream(s32 tileset);
    void ScheduleMonsterTimerCall(KryDungObj* monster, f32 seconds, s32 id);
    void FadeLevelMusic(f32 volume, f32 seconds);
    void RandomColorTextures();
    // x < 0.1: E(10 x); x > 0.9: 1 - E(10 (x - 0.9)); else 1.
    static f32 WindowRamp(f32 x);

    // ---- prizes and the level-clear HUD --------------------------------------
    void AllocatePrizesTimers(bool newLevel);
    void SetPrizeState(u8 index, u8 state);
    void UpdatePrizes(f32 step);
    void RenderHudOverlay();
    void ShowPrizeTooltip(u8 code, f32 x, f32 y);
    void RefreshClearHints();
    // The level's prize count (0 without a valid level index).
    u32 GetPrizeCount();
    // The HUD row: the x of prize i and of the level-clear icon, their y.
    f32 GetPrizeIconX(u32 index, u32 count) const;
    f32 GetClearIconX(u32 count) const;
    f32 GetPrizeRowY() const { return m_ViewRect[1] + 28.0f; }

    // ---- level file ------------------------------------------------------------
    // The file name under "dung\" of the level's save slot.
    VekString GetLevelFileName();
    // Writes the level into its file of the slot (in the slot's save set
    // while one is open); true also when there is nothing to save yet.
    bool SaveLevel();
    // Reads a saved level of the current character's slot: null (after
    // renaming the file with "_failed" in the slot) when it is refused, or
    // when it is missing. One reference for the caller.
    static KryDungeon* LoadLevelFile(const VekString& fileName);

    // ---- camera, view and overlays ------------------------------------------
    void DrawTargetMarker();
    void DrawJumpMarker();

    // ---- picking and player-path services -------------------------------------
    void UpdateNearestMonster(KryDungObj* player);
    void UpdatePadHover();
    void UpdatePadSelection();
    void SetPadSelection(KryDungObj* obj);
    void ClearPadSelection() { m_PadSelection.Reset(); }
    KryDungObj* GetPadSelectedObject() const override { return m_PadSelection.Get(); }
    s32 CollectObjectsInRadius(f32 r, std::vector<KryDungObj*>& out, u32 excludeFlags, f32 x, f32 y);
    KryDungObj* FindNearestMonsterTo(KryDungObj* obj);
    bool FindNearestTarget(Vek::WeakPtr<KryDungObj>& out, bool skipPointed, u32 kind, KryDungObj* excluded,
                           bool monsters, f32 x, f32 y, f32 radius);
    static KryTargetCandidate MakeTargetCandidate(KryDungObj* obj, f32 x, f32 y);
    void AddMonsterCandidate(const KryMonsterSearch& search, KryDungObj* obj);
    static bool IsContainerOrStaticSprite(KryDungObj* obj);
    bool IsBossBarActive();
    Vek::Point2D_f32 GetPointAlongPlayerPath(f32 d, s32* outFrom, s32* outTo, f32* outOffset);
    // The first casting object of the grid whose cast value is above 0.
    KryDungObj* FindActiveCastingObj();

    // ---- spawns, summons and thrown hazards ----------------------------------
    void PickSpawnMonsterTypes(f32 window, std::vector<u32>& out, u32 count, bool weighted);
    // The level value is the monsters' rescale reference (-100: none).
    s32 SpawnMonstersAroundPointJump(f32 radius, u16 type, s32 count, bool jump, s32 level, f32 x, f32 y);
    void ThrowSpores(KryDungObj* thrower, s32 count, bool mark, f32 x, f32 y, f32 offsetX, f32 offsetY);
    void ThrowIcicles(s32 count, f32 x, f32 y);
    KryDungObj* SpawnIcicle(f32 spread, f32 minDecalLife, s32 tries, f32 maxDecalLife, f32 x, f32 y);
    s32 SpawnIcicleRing(f32 radius, s32 count, f32 x, f32 y);
    KryDungObj* AddFireOnPos(s32 amount, bool testFloor, bool forceNew, f32 x, f32 y, f32 size);
    KryDungObj* FindFireAt(f32 x, f32 y);
    void ThrowElectricBolts(KryDungObj* source, bool aimAtMonsters, s32 count, Vek::Point2D_f32 point, bool flag);
    void LaunchMissileRing(KryDungObj* source, u32 arrowType, s32 count);
    void LaunchMissilesAtNearbyMonsters(KryDungObj* source, u8 kind, s32 count);
    bool ThrowExpBomb(u8 lobKind, u8 tag, f32 x, f32 y, f32 maxDistance);
    void DropOrbs(u8 kind, s32 count, f32 height, Vek::Point2D_f32 point, f32 a, f32 b);
    KryDungObj* AddTargetMarker(f32 size, f32 duration, f32 delay, u8 style, f32 x, f32 y);
    // A ring shockwave (knock distance the default) added at the point.
    KryDungObj* AddShockwave(u8 kind, s32 sizeIndex, u32 ringFlags, u8 damage, s32 side, f32 delay, f32 radiusAdd,
                             f32 speedAdd, f32 x, f32 y);
    // The rings within 2000 units whose front has passed the object leave it alone.
    void MarkPassedByRings(KryDungObj* monster);
    KryDungObj* AddLightFxToObj(KryDungObj* obj, f32 a = 1.0f, f32 b = 1.0f, f32 c = 1.0f, f32 d = 1.0f,
                                Vek::Color color = Vek::Color(255, 225, 185, 255));
    void AddSpiderThreadToObj(KryDungObj* obj, Vek::Point2D_f32 anchor);
    KryDungObj* AddSwistOverEnemy(f32 value, KryDungObj* monster, const f32 values[5]);

    // ---- entering and leaving --------------------------------------------------
    // The largest f32 without a player.
    f32 DistanceSqToPlayer(KryDungObj* obj);
    void PlayerEnterLevel(KryDungObj* entrance, KryDungObj* portal, bool first);
    void ExitPlayer(KryDungObj* exit);
    KryDungObj* FindTombstone();

    // ---- monster hearts and boss triggers ------------------------------------
    void MonsterHeartsUpdated(s32 n);
    void UntriggerBosses();
    KryDungObj* StartBossFightCamera(KryDungObj* boss);

    // ---- things left to clear --------------------------------------------------
    // names null: counting mode (the counter becomes the total).
    void CollectThingsToClear(std::vector<VekString>* names, std::vector<Vek::Point2D_f32>* points);
    void DecLevelClearCount();
    s32 AddLevelClearCount(s32 n);

    // ---- threat and level queries ----------------------------------------------
    f32 GetThreatAt(f32 x, f32 y);
    f32 GetPathThreat();
    s32 CountDropsOfKind(u8 kind);
    void CollectDroppedCardIds(std::vector<Vek::Object*>& out);
    Vek::Object* PickCardToSteal();
    void AdvanceAchievementSequence(s32 kind);
    void PlayLevelEntryVoice();
    // Bookkeeping of a new level's objects for the crosscut screen's hints
    // (a new level passes two zeros).
    void ScanCrosscutKinds(u32, u32);

    // ---- members, in declared order ------------------------------------------
    f32 m_CameraOffsetX = 0;
    f32 m_CameraOffsetVelocity = 0;
    Vek::RefPtr<KryDungObj> m_Entrance;
    Vek::RefPtr<KryDungObj> m_SecondEntrance;
    // The current level's place in the open game's play order; -1 without
    // an open game, -2 when the level is not in it.
    s32 m_LevelID = -1;
    f32 m_ClearIconFade = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_PrizeObjects;
    std::vector<VekString> m_ClearHintNames;
    std::vector<Vek::Point2D_f32> m_ClearHintPoints;
    f32 m_ClearHintTimer = 0;
    f32 m_IdleTime = 0;
    f32 m_SkipTimer = -10.0f;
    f32 m_NearestMonsterDist = 1000000.0f;
    f32 m_NearestLiveMonsterDist = 1000000.0f;
    f32 m_NearestNonBossDist = 1000000.0f;
    bool m_PathRetraced = false;
    bool m_ExitDiscovered = false;
    KryAutomap m_Automap;
    Vek::WeakPtr<KryDungObj> m_PadSelection;
    f32 m_PadSelectionX = 0, m_PadSelectionY = 0;
    Vek::RefPtr<KryDungObj> m_Player;
    Vek::WeakPtr<KryDungObj> m_NearestMonster;
    KryDungObj* m_TownPortal = nullptr;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Doors;
    f32 m_TargetHighlight = 0;
    Vek::WeakPtr<KryDungObj> m_HighlightedTarget;
    VekString m_LevelFileName;
    std::vector<KryTimerCall> m_TimerCalls;
    // Allocated by AllocatePrizesTimers.
    std::vector<f32> m_PrizeTimers;
    bool m_HasPrizeTimers = false;
    f32 m_ContainerBreakBudget = 0;
    bool m_SaveOnExit = false;
    bool m_DeleteDungeonSaves = false;
    // The level logs its first drawn frame once, and at its next draw that
    // the frame is on the screen.
    bool m_FirstFrameDrawn = false;
    bool m_FirstFramePresented = false;
    bool m_PurgeMonsterTypes = true;
    bool m_PlayerInvisible = false;
    bool m_PlayerInvisibleBlinking = false;
    f32 m_BlinkTimer = 0;
    bool m_Regenerated = false;
    // Paused: the hero's state changes wait. The slow-motion amount (0 when
    // none runs): the hero does not advance while it is above 0.
    bool m_Paused = false;
    f32 m_SlowMotion = 0;

    // Counters the monsters' updates use, 0 at the start of each update.
    static inline s32 s_FrameCounters[2] = {};
    // Counters of monsters, containers and dispel effects.
    static inline s32 s_Counters[2] = {};
    // Set by the hero when it starts to walk, act or move; cleared when a
    // level starts; read by the monsters.
    static inline bool s_PlayerMoved = false;
    // Tells the player object whether its level was loaded.
    static inline bool s_LevelWasLoaded = false;
    // The hidden achievement sequence's step.
    static inline s32 s_AchievementStep = 0;

private:
    // Set while the level's record is read: the footprints laid again then
    // are not the hero's new steps.
    bool m_ReadingRecord = false;

    KryDungeonGame& Game() const;
    // The cell window that the camera shows, widened by the margins.
    void CameraCellRange(f32 margin, f32 bottomMargin, s32& x0, s32& x1, s32& y0, s32& y1) const;
    // Whether the level-clear icon shows (no record, or fewer than 6 left).
    bool IsClearIconShown();
    void FadeOutTarget(KryDungObj* target);
    bool IsBossMonster(KryDungObj* obj, KryIMonster* monster);
    // Switches the object's body to a state of its hierarchy.
    static void ApplyHierState(KryDungObj* obj, const char* state, f32 blend);
    // Raises a gossip from 0 to 1; true when it did.
    bool RaiseGossip(u32 id);
};

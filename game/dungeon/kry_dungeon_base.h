#pragma once
// The live dungeon level: the cell grid of dungeon objects with the wall
// segments and floor flags, the path graph with its footprint trail, the
// level's textures and render layers, the camera, the positional sounds,
// the effects list and the per-level state saved with the level. The game's
// level (KryDungeon) derives from it.

#include "engine/core/files/vector_file.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/platform/media/sound.h"
#include "game/app/levels/kry_map_gen_params.h"
#include "game/dungeon/dungeon_types.h"
#include "game/dungeon/kry_ground_cache.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <algorithm>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vek {
class HierMover;
class ObjectSerializator;
class Sound;
class SoundStream;
class SpriteInfoArray;
class Texture;
}  // namespace Vek

class KryDungeonBase;
// A tile placed by the generator (generation).
struct KryPlacedTile;

enum KryDungSoundPriority : u8 {
    KDSP_LOW = 0,
    KDSP_MEDIUM = 1,
    KDSP_HIGH = 2,
};

enum KryDungSoundType : s32 {
    KDST_HIT_PAW = 0,
    KDST_HIT_CRUST = 1,
    KDST_HIT_WET = 2,
    KDST_HIT_PLAYER = 3,
    KDST_HIT_HARD = 4,
    KDST_HIT_ARMOR = 5,
    KDST_HIT_FROZEN = 6,
    KDST_HIT_FIRE = 7,
    KDST_BLOODSPLAT = 8,
    KDST_EXP_CHARGE = 9,
    KDST_BARREL_CRASH = 10,
    KDST_BARREL_EXP = 11,
    KDST_DEBRIS = 12,
    KDST_FOOTSTEP_SILENT = 13,
    KDST_FOOTSTEP_PLAYER = 14,
    KDST_FOOTSTEP_SKELETON = 15,
    KDST_FOOTSTEP_ARMORED = 16,
    KDST_FOOTSTEP_HOOF = 17,
    KDST_FOOTSTEP_SNAKE = 18,
    KDST_FOOTSTEP_SPIDER = 19,
    KDST_FOOTSTEP_ZOMBIE = 20,
    KDST_FOOTSTEP_BOSS = 21,
};

enum KryDecalPreset : s32 {
    DECAL_BLOOD = 0,
    DECAL_POISON = 1,
    DECAL_CRATER = 2,
    DECAL_CRATER_BIG = 3,
    DECAL_ICE = 4,
    DECAL_ICE_BIG = 5,
    DECAL_MUD_SMALL = 9,
};

// The light map: the lights of the objects around the view drawn into a
// small shared render target; what the scene draws after it into the same
// target is multiplied by it with the ambient colour added.
struct KryDungeonLightLayer {
    KryDungeonLightLayer() = default;
    // Frees the shared light-map target's texture (the next pass makes it again).
    ~KryDungeonLightLayer();
    KryDungeonLightLayer(const KryDungeonLightLayer&) = delete;
    KryDungeonLightLayer& operator=(const KryDungeonLightLayer&) = delete;

    // Draws the map and lights the scene with it under the current
    // transform (the view's); false when there is no map (the scene unlit).
    bool Render(VekTime dt, KryDungeonBase* dungeon);
    void DrawLight(KryDungObj* obj, KryDungObjLight* light, KryDungeonBase* dungeon, VekTime dt, Vek::Color tint);

    Vek::Color m_AmbientColor = Vek::Color(0xff101010u);
    s32 m_RTSizeX = 256;
    s32 m_RTSizeY = 128;
    Vek::RefPtr<Vek::Texture> m_LightTexture;
};

// A diamond tile of the unfold effect.
struct KryUnfoldTile {
    f32 m_X = 0, m_Y = 0;
    // Below 0 waiting, 0..1 unfolding, 1 or more finished.
    f32 m_Progress = 0;
    f32 m_HingeX = 0, m_HingeY = 0;
    s8 m_Column = 0, m_Row = 0;
    // 0 below-left of the parent, 1 above-right, 2 above-left, 3 below-right.
    u32 m_HingeKind = 0;
    f32 m_Speed = 1.0f;
};

// The blended camera sway.
struct KryCameraSway {
    f32 m_AmpFromX = 0, m_AmpFromY = 0;
    f32 m_AmpToX = 0, m_AmpToY = 0;
    f32 m_SpeedFrom = 0, m_SpeedTo = 0;
    f32 m_BlendRate = 0;
    f32 m_Blend = 1.0f;
    f32 m_Phase = 0;
};

// A reference read from a saved level, resolved once every object is read.
struct KryPendingObjRef {
    void* m_Slot = nullptr;
    u32 m_Id = 0;
    // 0 plain pointer cleared before reading, 1 plain pointer, 2 weak handle.
    u8 m_Mode = 0;
    bool m_AddRef = false;
};

// A sound of the level's set.
struct KryDungSoundEntry {
    Vek::RefPtr<Vek::Sound> m_Sound;
    u8 m_Priority = KDSP_LOW;
};

// The requests for one sound in one frame, merged.
struct KryPendingSound {
    Vek::RefPtr<Vek::Sound> m_Sound;
    f32 m_Volume = 0;
    f32 m_Pan = 0;
    f32 m_Pitch = 1.0f;
    u16 m_Priority = 0;
    u16 m_Count = 0;
};

// Volume, pitch and pan of a sound at a world point.
struct KrySoundAttenuation {
    f32 m_Volume = 0;
    f32 m_Pitch = 1.0f;
    f32 m_Pan = 0;
};

// The result of reading one object record: the object (one reference), or
// none; consumed tells a record read whole (its object dropped on purpose)
// from one that could not be read.
struct KryLoadedDungObj {
    KryDungObj* m_Object = nullptr;
    bool m_Consumed = false;
};

// The cell rectangle and colours with which footprints are drawn.
struct KryFootprintDrawSettings {
    s32 m_X0 = 0, m_Y0 = 0, m_X1 = -1, m_Y1 = -1;
    Vek::Color m_BaseColor = Vek::Color(0xff232323u);
    Vek::Color m_HighlightColor = Vek::Color(0x80daa520u);
    f32 m_Size = 1.0f;
    f32 m_Alpha = 1.0f;
    f32 m_SizeSway = 0;
    f32 m_AlphaSway = 0;
    // Prints the ground cache holds, copied with the ground: those of its
    // build m_Ground are left out (0: none is).
    u32 m_Ground = 0;
    // Drawing into the ground cache as it is built (the build m_Ground):
    // only the prints that no longer change are drawn, and marked as held.
    bool m_IntoGround = false;
};

class KryDungeonBase : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryDungeonBase)

    // 11: followers keep their whole end timer, static sprites their texture
    // and scale, target markers their elapsed time before their duration;
    // urns and the quest finale keep their state. 12: the cards held by id
    // (drops, stolen cards, the knock's and the potion's effects, a boss's
    // blocked cards) stand at the ids the knock spell, the invisibility potion
    // and the quickening bracer moved to. 13: tutorial pickups keep their
    // glow and light, and they and the dialogue triggers write their fields
    // in their present order. 14: the town portal keeps the hero's gold when
    // he went through it.
    static constexpr u8 kRecordVersion = 14;
    static constexpr u8 kPortalGoldVersion = 14;
    static constexpr u8 kTriggerOrderVersion = 13;
    static constexpr u8 kMovedCardIdsVersion = 12;
    static constexpr u8 kWholeEndTimerVersion = 11;
    static constexpr u8 kSpriteTextureVersion = 11;
    static constexpr u8 kMarkerOrderVersion = 11;
    static constexpr u32 kMaxGridSide = 4096;
    // The most cells a level has: some 40 times those of the largest level
    // the generator makes (a grid of 50 x 34 for the longest path asked).
    static constexpr u32 kMaxGridCells = 256 * 256;
    // Saved tile places lie within the largest grid.
    static constexpr s32 kMaxTileCoordinate = s32(kMaxGridSide) * 400;

    explicit KryDungeonBase(const VekString& name = VekString("unnamed"));
    ~KryDungeonBase() override;

    // The live level, or null.
    static KryDungeonBase* GetCurrent();
    static void SetCurrent(KryDungeonBase* dungeon);

    bool Update(VekTime dt) override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool Render(VekTime dt) override;

    // ---- level virtual operations, in slot order ---------------------------
    virtual void NotifyStartGame(bool loaded);
    virtual KryDungObj* GetEntrance() { return nullptr; }
    // Appends the special tiles to place along the path.
    virtual void MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random);
    virtual bool MapGen_IsPathLengthAccepted(f32 pathLength, s32 attempt) { return true; }
    // Builds the geometry, populates the level and finishes it; answers this.
    virtual KryDungeonBase* MapGen_FinalizeMap(std::vector<KryPlacedTile>& tiles, Vek::RandomEngine& random,
                                               f32 pathLength, Vek::Object* ruleSet, bool singleTile);
    virtual const char* GetMusicName() { return "music\\maze.ogg"; }
    virtual void UpdateMusic();
    virtual KryDungObj* GetPlayer();
    virtual KryDungObj* GetPlayerObj() { return GetPlayer(); }
    // The second argument has no effect.
    virtual void SetCinematicMode(bool on, u32 unused = 0);
    virtual f32 GetTimeScale() { return 1.0f; }
    // Keeps a reference to the tileset; takes its ambient colour and kind.
    virtual void SetTileset(Vek::Object* tileset);
    virtual void GetCursorWorldPos(Vek::Point2D_f32& out);
    virtual bool IsInActivationRange(KryDungObj* obj) { return true; }
    virtual void UpdateViewRect();
    virtual void RenderOverlayPass(u32 pass) {}
    virtual void OnLevelEvent(u32 event, s32 x0, s32 y0, s32 x1, s32 y1, f32 dt) {}
    virtual void LoadSounds();
    // Every file of the level's sound set ("sound_kry\...ogg") with its
    // category and priority, in the order LoadSounds takes them.
    static void ForEachSoundFile(const std::function<void(s32 category, u8 priority, const VekString& path)>& fn);
    // Starts decoding the files of the sound set (while decoded files are open).
    static void PrepareSoundFiles();
    virtual f32 GetRandomMusicStartTime();
    virtual f32 GetMusicVolumeFactor() { return 1.0f; }
    virtual bool IsInBattle() { return false; }
    virtual bool IsArchVariant() { return false; }
    virtual void GetLightTint(Vek::Color& out) { out = Vek::Color(0xffffffffu); }
    virtual KryLoadedDungObj LoadDungObj(Vek::ObjectSerializator* ser);
    virtual bool SerializeObjectsFinalize(Vek::ObjectSerializator* ser);
    // 0 to 7.
    virtual u32 GetColorVariant() { return Vek::GetRandomEngine().Next() & 7; }
    // Starts the unfold effect for the current screen.
    virtual void SetupUnfoldEffect();
    // Frees every tile; the argument tells whether the effect finished.
    virtual void CleanupUnfoldEffect(bool finished);
    virtual void UpdateCamera(f32 dt);
    // Lays the footprints still missing on a link; how many were laid.
    virtual s32 PlaceFootprints(u32 node, u32 link, u8 growth, f32 timer);
    // Tests a node the hero reached and lights up what became complete.
    virtual bool CheckNodeCompletion(u32 node);

    // ---- grid (dungeon_grid.cpp) -------------------------------------------
    // Builds an empty grid of w x h cells (each side 1..kMaxGridSide, at
    // most kMaxGridCells in all); a grid that was there is freed first.
    // False, logged, for a bad size.
    bool CreateGrid(u32 w, u32 h);
    bool HasGrid() const { return m_Cells != nullptr; }
    KryDungCell& Cell(u32 x, u32 y) { return m_Cells[x][y]; }
    const KryDungCell& Cell(u32 x, u32 y) const { return m_Cells[x][y]; }
    // The clamped cell of a point.
    s32 CellXOf(f32 x) const;
    s32 CellYOf(f32 y) const;
    bool AddObject(KryDungObj* obj, bool test);
    void RemoveObject(KryDungObj* obj, f32 lightFade);
    bool MoveObject(KryDungObj* obj, f32 dx, f32 dy);
    void ClearAllObjects();
    bool IsCellActive(s32 cx, s32 cy) const;
    bool IsPointOnFloor(f32 x, f32 y) const;
    bool IsPointOnFloorInCell(f32 x, f32 y, s32 cx, s32 cy) const;
    bool TestWallsInRadius(f32 x, f32 y, f32 r) const;
    // A wall comes closer than r to the segment from a to b.
    bool TestWallsAlongSegment(const Vek::Point2D_f32& a, const Vek::Point2D_f32& b, f32 r) const;
    bool FindObjectInRadius(u32 excludeFlags, f32 x, f32 y, f32 r) const;
    static f32 SegmentDistanceSq(const Vek::Point2D_f32& a0, const Vek::Point2D_f32& a1, const Vek::Point2D_f32& b0,
                                 const Vek::Point2D_f32& b1);
    // Unlinks every object and frees the cells, the layer and background textures.
    void FreeLevelGeometry();

    // ---- walls and floor flags (dungeon_walls.cpp) --------------------------
    void AddWallSegment(s32 cx, s32 cy, u8 kind, f32 x0, f32 y0, f32 x1, f32 y1);
    void RemoveTempWallColliders();
    void FixCellFloorFlags();
    void FixCellGeomCenter(s32 cx, s32 cy);
    KryDungObj* FindDropColliderAt(f32 x, f32 y) const;
    Vek::Point2D_f32 GetFreeDropPos(f32 x, f32 y) const;
    Vek::Point2D_f32 PushOutOfDropCollider(KryDungObj* collider, s32 depth, f32 x, f32 y) const;

    // ---- path graph (dungeon_path.cpp) --------------------------------------
    void AddPathSegment(s32 x0, s32 y0, s32 x1, s32 y1);
    s32 GetPathNodeFromPoint(s32 x, s32 y) const;
    f32 GetNearestPathPoint(f32 x, f32 y) const;
    Vek::Point2D_f32 GetNearestPointOnPath(f32 x, f32 y) const;
    // (0, 0) on a level without links.
    Vek::Point2D_f32 GetRandomPathPoint() const;
    Vek::Point2D_f32 RandomWalkFromNode(f32 distance, s32 node, s32* outFrom, s32* outTo, f32* outDistance) const;
    Vek::Point2D_f32 AdvanceAlongPath(s32 from, s32 to, f32 fraction, f32 distance, s32 excluded, s32* outFrom,
                                      s32* outTo, f32* outFraction, f32* outTravelled, bool usePairs, f32 targetX,
                                      f32 targetY) const;
    f32 GetPathDistance(s32 start, s32 target) const;
    std::vector<s32> GetNodeNeighbours(s32 node) const;
    s32 FindLinkIndex(s32 node, s32 target) const;

    // ---- decals and shrapnel (dungeon_decals.cpp) ---------------------------
    KryDungObj* AddDecalOnPos(Vek::Point2D_f32 pos, s32 preset, f32 lifetime = 10.0f, f32 delay = 0.0f,
                              bool checkFloor = true, bool flag = false);
    void AddShrapnelsOnPos(Vek::Point2D_f32 pos, f32 spread, f32 value, u32 lo, u32 hi, s32 preset,
                           const char* effect, f32 f0, f32 f1, s32 count, f32 h0, f32 h1, bool flag, f32 o0 = 0.0f,
                           f32 o1 = 0.0f);

    // ---- sounds, effects, dialogues (dungeon_sounds.cpp) --------------------
    // The sound and priority of one entry of a category, with a reference
    // for the caller; null for a category without entries.
    KryDungSoundEntry GetRandomSound(s32 category);
    void PlayRandomSoundOfType(s32 category, f32 delay, f32 x, f32 y, f32 volume, f32 pitch);
    void PlayDungSound(Vek::Sound* sound, Vek::Point2D_f32 pos, f32 volume = 1.0f, f32 pitch = 1.0f,
                       f32 delay = 0.0f, u8 priority = KDSP_MEDIUM);
    void PlayDungSoundByName(const char* name, f32 delay, f32 x, f32 y, f32 volume, f32 pitch);
    KrySoundAttenuation ComputeSoundAttenuation(f32 distanceScale, f32 x, f32 y) const;
    void FlushDungSounds(f32 dt);
    KryDungObj* AddFxToObj(const char* effect, KryDungObj* obj, bool attach, bool inFront, f32 start = 0.0f,
                           bool marked = false);
    KryDungObj* AddFxOnPos(const char* effect, Vek::Point2D_f32 pos, f32 start = 0.0f, bool marked = false);
    void AddDialog(const char* text, const char* voice, u32 speakerKind, bool flag, f32 fadeTime);

    // ---- level record (dungeon_record.cpp) ----------------------------------
    // Every reference an object keeps to another; false only when the id
    // cannot be read or written.
    bool SerializeObjectRef(KryDungObj** slot, Vek::ObjectSerializator* ser, u8 mode, bool addRef);
    bool SerializeObjectRef(Vek::WeakPtr<KryDungObj>* slot, Vek::ObjectSerializator* ser);
    void ScheduleObjSerialize(KryDungObj* obj);
    // The identity under which an object is written in this save.
    u32 GetSaveId(const void* obj);
    // A mover of a hierarchy instance's saved state, entered under its id.
    void RegisterStateObject(u32 id, Vek::HierMover* mover);
    Vek::HierMover* FindStateObject(u32 id) const;

    // ---- active window, picking, camera (dungeon_window.cpp) ---------------
    void ComputeActiveWindow(s32& x0, s32& x1, s32& y0, s32& y1);
    void UpdateGridObjects(f32 dt);
    void UpdateHoveredObject();
    Vek::Point2D_f32 ScreenToWorld(f32 sx, f32 sy) const;
    Vek::Point2D_f32 WorldToScreen(f32 wx, f32 wy) const;
    Vek::Point2D_f32 GetMouseWorldPos() const;
    void AddForcedActiveObj(KryDungObj* obj);
    void RemoveForcedActiveObj(KryDungObj* obj);
    bool IsForcedActiveObj(KryDungObj* obj) const;
    KryDungObj* GetHoveredObject() const { return m_Hovered.Get(); }
    KryDungObj* GetHoveredInRangeObject() const { return m_HoveredInRange.Get(); }
    // The object the pad has selected near the player; none in a level without pad selection.
    virtual KryDungObj* GetPadSelectedObject() const { return nullptr; }
    // A filled disc of eight triangles on the floor, from one sprite of the
    // level's sprite sheet.
    void DrawFloorDisc(f32 x, f32 y, f32 radius, u32 sprite, Vek::Color color, f32 alphaFactor);
    f32 GetViewZoom() const { return m_Zoom1 * m_Zoom2; }

    // ---- footprints (dungeon_footprints.cpp) -------------------------------
    // Draws the prints of the cells the settings name, and returns how many
    // it drew.
    u32 DrawFootprints(const KryFootprintDrawSettings& settings, f32 dt);
    // What the prints of the cells (x0, y0, x1, y1) that the ground cache's
    // build `ground` holds look like, in the trail's look of this frame.
    u64 GroundFootprintsHash(const s32* cells, u32 ground) const;
    static Vek::Color GetFootprintColor(const KryFootprintDrawSettings& settings, const KryFootprint& fp);
    bool IsLinkComplete(u32 node, u32 link, std::vector<u32>& visited) const;
    bool IsNodeComplete(u32 node) const;
    void CompleteLink(f32& timer, u32 node, u32 link);
    // One link of the spreading completion: the links it spreads to are
    // appended in order.
    void CompleteLinkStep(f32& timer, u32 node, u32 link, std::vector<std::pair<u32, u32>>& next);
    void CompleteLinkIfSole(u32 node, u32 link);
    void SyncFootprintSpacing(u32 from, u32 to);
    bool CompleteReverseLink(u32 node, s32 a, s32 b, f32 fraction, s32 depth, s32 exclude);
    bool AdvanceTrail(f32 distance, s32 from, u32 node, std::vector<std::pair<u32, u32>>& out);
    void MarkNodesVisited(bool flag, const std::vector<std::pair<u32, u32>>& list);
    // The node's loop in order, or empty.
    std::vector<u32> FindLoop(u32 start) const;
    bool IsLoopComplete(const std::vector<u32>& loop, std::vector<std::pair<u32, u32>>* leaving) const;
    // While a completion runs, the answer of IsLinkComplete for every node
    // (1 complete, 0 not; trodden values do not change during it), made in
    // one pass over the graph; empty outside.
    void BuildTrailCompleteness();
    mutable std::vector<u8> m_TrailComplete;
    // The loops spread over in that completion: each its number and size,
    // and per node the number of the first such loop it lies on.
    std::vector<std::pair<u32, size_t>> m_TrailLoopsDone;
    std::vector<u32> m_TrailLoopOf;
    bool IsLoopDone(const std::vector<u32>& loop);

    // ---- monsters of the grid (dungeon_grid.cpp) -----------------------------
    // Weak handles to the monsters whose centre lies within the radius and
    // whose flags share no bit with the mask; the count appended.
    s32 CollectMonsterRefsInRadius(f32 x, f32 y, f32 radius, u32 excludeMask,
                                   std::vector<Vek::WeakPtr<KryDungObj>>& out);
    // Weak handles to the doors whose centre lies within the radius; the count appended.
    s32 CollectDoorsInRadius(f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x, f32 y);
    // Weak handles to the objects of the cells the circle touches whose
    // centre lies within it and that pass the test; the count appended.
    template <class Test>
    s32 CollectRefsInRadius(f32 x, f32 y, f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out, Test&& test);
    // The monsters without flag 0x800 with x in [x0, x1] and y in [y0, y1).
    s32 CollectMonstersInRect(f32 x0, f32 y0, f32 x1, f32 y1, std::vector<KryDungObj*>* out);

    // ---- unfold effect (dungeon_unfold.cpp) ----------------------------------
    void UpdateUnfold(VekTime dt);
    void RenderUnfold();

    // ---- camera, earthshake, music, colours (dungeon_camera.cpp) -------------
    void StartCameraBlend(f32 speed, f32 time, f32 ampX, f32 ampY);
    void AddEarthshake(f32 amount);
    void SetEarthshake(f32 strength);
    void PlayShakeSound(f32 strength);
    // Moves the camera point by the quake and the earthshake.
    void ApplyCameraShake(Vek::Point2D_f32& p);
    // The pad rumbles for a time (a hit on the hero), unless a shake drives it.
    void RumbleHit(f32 seconds) { m_HitRumble = std::max(m_HitRumble, seconds); }
    static constexpr f32 kHitRumbleMotor = 0.5f;
    // The camera at a point: shaken, then swayed by the blended sway.
    void PlaceCamera(Vek::Point2D_f32 p, f32 dt);
    void UpdateAmbientFire(f32 dt);
    void SpawnFxAt(bool arch, u32 flags, const char* name, f32 x, f32 y);
    void UpdateBattleMusic(VekTime dt);
    static void RenderDialogSubtitles();
    // Plays a sound file once through the sound manager (when there is sound).
    static void PlaySoundFile(const char* name, f32 volume = 1.0f, f32 pitch = 1.0f);

    // ---- small base operations ---------------------------------------------
    // Walks every object of the grid, rows outer, columns inner, list order.
    template <class F>
    void ForEachObject(F&& fn);
    void SaveSnapshot();
    void ClearSnapshot();
    // The sprites queued for one frame.
    struct QueuedSprite {
        f32 m_X, m_Y;
        u32 m_Sprite;
        f32 m_Scale;
        u32 m_Color;
    };
    static std::vector<QueuedSprite>& GetSpriteQueue();
    static void QueueSpriteDraw(f32 x, f32 y, u32 sprite, f32 scale, u32 color);
    // Object A is drawn before B: smaller y first, then lower address.
    static bool DrawOrderLess(const KryDungObj* a, const KryDungObj* b);

    // ---- members, in declared order ----------------------------------------
    std::vector<KryPendingObjRef> m_PendingObjRefs;
    std::map<u32, KryDungObj*> m_ObjectsById;
    // The map-generation parameters with the tileset's and rule set's names.
    KryMapGenParams m_MapGenParams;
    Vek::RefPtr<Vek::Object> m_Tileset;
    s32 m_TilesetKind = 0;
    Vek::RefPtr<Vek::Texture> m_LayerTextures[kKryLayerCount];
    Vek::RefPtr<Vek::Texture> m_BackgroundTexture;
    f32 m_LevelClock = 0;
    f32 m_WrapClock = 0;
    f32 m_ShakeEffectTimer = 0;
    f32 m_GameSpeedFactor = 1.0f;
    // World units per screen unit along y.
    f32 m_VerticalScale = 1.0f;
    KryCameraSway m_CameraSway;
    f32 m_ShakeStrength = 0;
    f32 m_QuakeTimer = 0;
    f32 m_ShakeKickTimer = 0;
    f32 m_AmbientFireTimer = 0;
    // x0, y0, x1, y1; x1 < 0: not computed yet.
    s32 m_ActiveWindow[4] = {-1, -1, -1, -1};
    // Column arrays; null: no level built.
    KryDungCell** m_Cells = nullptr;
    u16 m_GridWidth = 0;
    u16 m_GridHeight = 0;
    std::vector<KryPathNode> m_PathNodes;
    Vek::RefPtr<Vek::SpriteInfoArray> m_MarkerSprites;
    // left, top, right, bottom in screen units.
    f32 m_ViewRect[4] = {0, 0, 0, 0};
    Vek::WeakPtr<KryDungObj> m_CameraTarget;
    s32 m_CameraX = 0, m_CameraY = 0;
    f32 m_Zoom1 = 1.0f, m_Zoom2 = 1.0f;
    Vek::RefPtr<Vek::Texture> m_DungeonTexture;
    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    KryDungeonLightLayer m_LightLayer;
    KryGroundCache m_GroundCache;
    // The trail's look this frame, and the prints it drew over the ground.
    KryFootprintDrawSettings m_TrailLook;
    u32 m_FootprintsDrawn = 0;
    Vek::WeakPtr<KryDungObj> m_Hovered;
    Vek::WeakPtr<KryDungObj> m_HoveredInRange;
    s32 m_HoverValues[2] = {0, 0};
    std::vector<Vek::WeakPtr<KryDungObj>> m_ScheduledSerialize;
    std::vector<KryRefPoint> m_RefPoints;
    std::vector<Vek::WeakPtr<KryDungObj>> m_ForcedActive;
    Vek::StdListDynGroup<Vek::EffectInstObj> m_Effects;
    std::vector<KryTileRecord> m_Templates;
    // While a level file is read: the objects its geometry made again in
    // place of those the file holds. Kept until the file's own are made, so
    // that these share their pictures instead of decoding them once more.
    std::vector<Vek::RefPtr<KryDungObj>> m_RebuiltObjects;
    // Countdown and margin that widen the active window.
    f32 m_WindowCountdown = -1.0f;
    s32 m_WindowMargin = 300;
    Vek::WeakPtr<Vek::SoundStream> m_BattleMusic;
    f32 m_LastScaledDt = 0;
    VekString m_GenerationInfo;
    Vek::RefPtr<Vek::VectorFile> m_Snapshot;
    bool m_CinematicMode = false;
    f32 m_SoundVolumeFactor = 1.0f;
    f32 m_SoundPitchFactor = 1.0f;
    u8 m_UnfoldColumns = 0;
    u8 m_UnfoldRows = 0;
    u8 m_UnfoldActive = 0;
    f32 m_UnfoldSpeed = 1.0f;
    // Kept sorted by row.
    std::vector<KryUnfoldTile> m_UnfoldTiles;
    // Per column, per row: 1 for a tile that exists.
    std::vector<std::vector<u8>> m_UnfoldMarks;
    // By category, each category's entries in registration order.
    std::unordered_map<s32, std::vector<KryDungSoundEntry>> m_Sounds;
    std::map<Vek::Sound*, KryPendingSound> m_PlayingSounds;
    // "Noise counter": the accumulated volume of recent sounds.
    f32 m_Loudness = 0;
    std::vector<Vek::RefPtr<KryDungObj>> m_DeferredRelease;
    bool m_Releasing = false;
    bool m_LayerEnabled[kKryLayerCount] = {true, true, true, true, true, true, true, true, true};
    // 0 tiled background, 1 lava.
    u8 m_BackgroundMode = 0;
    // The version of the level record being read, against which the objects'
    // records test their conditional fields; the current one otherwise.
    u8 m_RecordVersion = kRecordVersion;
    // Seconds of pad rumble left from a hit.
    f32 m_HitRumble = 0;

protected:
    // Plays one sound instance: the handle, or -1 when nothing started.
    virtual s32 PlaySoundInstance(Vek::Sound* sound, f32 volume, f32 pan, f32 pitch, f32 delay, bool force);
    void UpdateTimers(f32 s);
    // Releases the objects removed during the frame.
    void ReleaseDeferred();
    // Registers one sound of the set; a file that cannot be had is left out.
    void AddSound(s32 category, const char* file, u8 priority);

private:
    void LinkIntoCell(KryDungObj* obj, s32 cx, s32 cy);
    void UnlinkFromCell(KryDungObj* obj);
    void FreeCells();
    bool SerializeLevelRecord(Vek::ObjectSerializator* ser);

    // Identities of the objects written by the running save.
    std::unordered_map<const void*, u32> m_SaveIds;
    // Movers of loaded hierarchy states by their saved ids.
    std::map<u32, Vek::HierMover*> m_StateObjects;
    // Reused per frame.
    std::vector<KryDungObj*> m_UpdateList;
    std::vector<KryDungObj*> m_HoverList;
};

template <class Test>
s32 KryDungeonBase::CollectRefsInRadius(f32 x, f32 y, f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out,
                                        Test&& test) {
    if (!m_Cells) return 0;
    const s32 x0 = CellXOf(x - radius), x1 = CellXOf(x + radius), y0 = CellYOf(y - radius), y1 = CellYOf(y + radius);
    s32 n = 0;
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = m_Cells[cx][cy].m_Head; o; o = o->m_Next) {
                const f32 dx = o->m_X - x, dy = o->m_Y - y;
                if (dx * dx + dy * dy > radius * radius || !test(o)) continue;
                out.emplace_back(o);
                ++n;
            }
    return n;
}

template <class F>
void KryDungeonBase::ForEachObject(F&& fn) {
    if (!m_Cells) return;
    for (u32 y = 0; y < m_GridHeight; ++y)
        for (u32 x = 0; x < m_GridWidth; ++x)
            for (KryDungObj* o = m_Cells[x][y].m_Head; o; o = o->m_Next) fn(o);
}

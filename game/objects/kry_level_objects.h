#pragma once
// The dungeon objects the level reads and makes, as far as the level needs
// them for now: entrances, doors, fountains, containers, prize stands,
// sarcophagi, drops, stolen cards and summoning sparks (the things to clear),
// the tombstone and the town portal, static sprites, and the small combat
// objects (target markers and their fade-outs, dropped orbs, shockwaves,
// light effects, spider threads, swings and throw controls).

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_drop_holder.h"
#include "game/objects/kry_drop_obj.h"

// An object whose body is a hierarchy drawn in the main pass; picking goes
// through the body.
class KryLevelPropObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryLevelPropObj)
    KryLevelPropObj();
    bool IsPickable() override { return (m_Flags & kDungObjHoverable) != 0; }
};

// A texture of the manager with one reference held by the handle; null when missing.
Vek::RefPtr<Vek::Texture> KryLoadPropTexture(const VekString& name);

// The outline of an entrance's or a door's hit test, in tileset units.
struct KryHitPolygon {
    // The points moved by the base.
    void Set(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // The point within the outline, its y divided by the level's vertical
    // scale; false for an outline of fewer than three points.
    bool Contains(const KryDungeonBase* dungeon, f32 x, f32 y) const;
    bool IsUsable() const { return m_Points.size() >= 3; }
    bool Serialize(Vek::BlockIO& io);

    std::vector<Vek::Point2D_s32> m_Points;
};

// Keeps the floor at a path node free (radius 37.5) for the level's life.
void KryReserveNodeSpace(KryDungeonBase* dungeon, s32 node, const char* label);

class KryEntranceObj : public KryLevelPropObj, public KryIEntrance {
    VEK_DECLARE_CLASS(KryEntranceObj)
    KryEntranceObj();
    u8 GetEntranceKind() const override { return m_Kind; }
    s32 GetPathNode() const override { return m_PathNode; }
    u8 GetEntranceDirection() const override { return m_Direction; }
    // The values of a tileset's entrance at (x, y); the sprite points are
    // relative to it. A lock state above 0 starts locked.
    void Setup(u8 type, u8 startingDir, u32 sprite, Vek::Texture* texture, Vek::Color color, f32 lockState, f32 x,
               f32 y, f32 scaleX, f32 scaleY, s32 spriteX, s32 spriteY, s32 lockX, s32 lockY);
    // The outline of the hit test: the points moved by the base.
    void SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // The entry node is the path node nearest to the node offset; the other
    // stairs (type 0) tell the level who they are.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    // The other stairs are discovered once the visible player comes near.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // The sprite, when one is set; else the body.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Within the hit polygon (the tested y divided by the vertical scale).
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u8 m_Kind = 1;
    s32 m_PathNode = 0;
    u8 m_Direction = 0;
    // Set by the element: where the entry node is looked for, relative.
    Vek::Point2D_s32 m_NodeOffset;
    u32 m_Sprite = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Color m_Color{255, 255, 255, 255};
    Vek::Point2D_f32 m_SpriteScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_SpritePos, m_LockOffset;
    f32 m_LockState = 0;
    KryHitPolygon m_HitPolygon;
};

// The path nodes nearest to two points relative to an object (y scaled by
// the level's vertical scale); -1 without a path.
void KryNearestNodesAt(KryDungeonBase* dungeon, const KryDungObj* obj, const Vek::Point2D_s32 offsets[2],
                       s32 out[2]);
// Links two path nodes both ways (a link already there stays).
void KryLinkPathNodes(KryDungeonBase* dungeon, s32 a, s32 b);

class KryDoorObj : public KryLevelPropObj, public KryIDoor {
    VEK_DECLARE_CLASS(KryDoorObj)
    KryDoorObj();
    s32 GetDoorNode(u32 i) const override { return i < 2 ? m_Nodes[i] : -1; }
    // The values of a tileset's door at (x, y); the sprite points are
    // relative to it. Closed door sprites 642 and 644 make an open passage.
    void Setup(u8 doorDir, u8 passageDir, u32 highlightSprite, Vek::Texture* texture, Vek::Color highlightColor,
               u32 closedSprite, bool startsOpen, bool flipArrow, f32 lockState, f32 x, f32 y, f32 scaleX, f32 scaleY,
               s32 highlightX, s32 highlightY, s32 closedX, s32 closedY, s32 arrowX, s32 arrowY, s32 lockX, s32 lockY);
    // The outline of the hit test: the points moved by the base.
    void SetHitPolygon(const std::vector<Vek::Point2D_s32>& points, s32 baseX, s32 baseY);
    // Each side's node is the one nearest to its offset; space is kept free
    // at both. The two nodes are joined only through the door: an unlocked
    // door (lock state below 0) writes each node's index into the other's
    // door link, a locked one the cut link -(index) - 100. The level's path
    // runs up to the door on either side, so the hero's walk stops there.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;
    // Under the cursor (in reach) or pad-selected: an unlocked door shows its
    // highlight and, clicked, opens and sends the hero through; a locked one
    // has the hero say so. The lock state's animation runs to open.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // The closed door's sprite while it is closed, then its highlight; in a
    // hell game nothing.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Within the hit polygon (the tested y divided by the vertical scale);
    // never while the hero is busy with an action.
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_Nodes[2] = {-1, -1};
    // Set by the element: the door side's and the passage side's points.
    Vek::Point2D_s32 m_NodeOffsets[2];
    u8 m_DoorDir = 0, m_PassageDir = 0;
    u32 m_HighlightSprite = 0, m_ClosedSprite = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Color m_HighlightColor{255, 255, 255, 255};
    bool m_Open = false;
    bool m_FlipArrow = false;
    f32 m_LockState = 0;
    // 0..1, raised while the door is under the cursor.
    f32 m_HighlightFade = 0;
    f32 m_LockedVoiceCooldown = 0;
    bool m_VoicePlayed = false;
    // The hero's line at the first click, -1 none.
    s32 m_VoiceLine = -1;
    Vek::Point2D_f32 m_HighlightScale{1.0f, 1.0f};
    Vek::Point2D_s32 m_HighlightPos, m_ClosedPos, m_ArrowPos, m_LockOffset;
    KryHitPolygon m_HitPolygon;
};

// Floor that the population keeps free in the hell and pope arenas.
class KryHellReervationObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellReervationObj)
    KryHellReervationObj() = default;
};
class KryPopeReervationObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryPopeReervationObj)
    KryPopeReervationObj() = default;
};

// The mark of a level's last room; it is placed and saved, nothing more yet.
class KryTerminatorObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryTerminatorObj)
    KryTerminatorObj() { m_Flags = kDungObjSerializable; }
};

// A door without sprites: it only links the path nodes on its two sides.
class KryMagicalDoorObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMagicalDoorObj)
    KryMagicalDoorObj() { m_Flags = 0; }
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;

    Vek::Point2D_s32 m_NodeOffsets[2];
    s32 m_Nodes[2] = {-1, -1};
};

class KryFountainObj : public KryLevelPropObj, public KryIFountain {
    VEK_DECLARE_CLASS(KryFountainObj)
    explicit KryFountainObj(bool empty = false);
    u8 GetFountainKind() const override { return m_Kind; }
    bool IsDiscovered() const override { return m_Discovered; }
    bool IsEmpty() const override { return m_Empty; }
    // Discovered for good once the visible player came within 900 units.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    void Setup(u8 kind, bool consumed, f32 x, f32 y);

    u8 m_Kind = 0;
    bool m_Discovered = false;
    bool m_Empty = false;
};

// The facing of a prop set up by a tileset: a negative direction draws
// one bit, directions 3 to 10 face one way and the others the other.
bool KryPropFacesLeft(s8 direction, Vek::RandomEngine& random);

class KryContainerObj : public KryDropHolderHelper<KryLevelPropObj>, public KryIContainer {
    VEK_DECLARE_CLASS(KryContainerObj)
    static constexpr u8 kGoldenChest = 20;
    KryContainerObj();
    // A golden chest holds three drops, the others one.
    u32 GetSlotCount() override { return m_Kind == kGoldenChest ? 3 : 1; }
    bool IsBoss() override { return m_Kind == kGoldenChest; }
    u8 GetContainerKind() const override { return m_Kind; }
    bool IsOpened() const override { return m_Opened; }
    // A container holding a prize puts itself at its prize index.
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Kinds 4 to 9 are refused (logged).
    void Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool opened, f32 x, f32 y);

    u8 m_Kind = 0;
    bool m_Opened = false;
    bool m_Mirrored = false;
    // -1: no prize.
    s32 m_PrizeIndex = -1;
};

class KryPrizeStandObj : public KryDropHolderHelper<KryLevelPropObj>, public KryIPrizeStand {
    VEK_DECLARE_CLASS(KryPrizeStandObj)
    KryPrizeStandObj();
    u32 GetSlotCount() override { return 1; }
    u8 GetStandKind() const override { return m_Kind; }
    bool IsConsumed() const override { return m_Consumed; }
    bool IsBoss() override { return true; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool consumed, f32 x, f32 y);

    u8 m_Kind = 0;
    bool m_Consumed = false;
    bool m_Mirrored = false;
};

class KrySarcophagusObj : public KryDropHolderHelper<KryLevelPropObj>, public KryIClearThing {
    VEK_DECLARE_CLASS(KrySarcophagusObj)
    KrySarcophagusObj();
    Kind GetClearKind() const override { return kSarcophagus; }
    // Six drops; none for the cursed one, nor in the special games of hell.
    u32 GetSlotCount() override;
    // An opened one is no longer pickable.
    void Setup(u8 kind, Vek::RandomEngine& random, s8 direction, bool opened, f32 x, f32 y);
    // The level's cursed sarcophagus.
    void MakeCursed() { m_Cursed = true; }
    // The holder's record, then tileset, mirrored, cursed, prize index,
    // seen, curse state and state time.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The tileset: 0 maze, 1 catacombs, 2 hell.
    u8 m_Kind = 0;
    bool m_Mirrored = false;
    bool m_Cursed = false;
    // The entry in the level's prize list; 255 none.
    u8 m_PrizeIndex = 255;
    bool m_Seen = false;
    u8 m_CurseState = 0;
    f32 m_StateTime = 0;
};

class KryStolenCardObj : public KryDungObj, public KryIClearThing {
    VEK_DECLARE_CLASS(KryStolenCardObj)
    KryStolenCardObj();
    Kind GetClearKind() const override { return kStolenCard; }
};

// A summoning spark: it waits its delay, flies in an arc from its start to
// its landing point (kept free meanwhile) and there brings its monster into
// the level. It draws "effects\summon_spark.vek".
class KrySparkSummonObj : public KryDungObj, public KryIClearThing {
    VEK_DECLARE_CLASS(KrySparkSummonObj)
    static constexpr f32 kFlightTime = 0.7f, kArcHeight = 90.0f;
    KrySparkSummonObj();
    Kind GetClearKind() const override { return kSparkSummon; }
    // startHeight lifts the start above the floor (the bubble's height).
    void Launch(KryDungeonBase* dungeon, KryDungObj* monster, Vek::Point2D_f32 start, f32 startHeight,
                Vek::Point2D_f32 target, f32 delay);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetRenderPos() override;
    void OnRemoveFromDungeon(KryDungeonBase* dungeon) override;

    Vek::RefPtr<KryDungObj> m_Monster;
    Vek::WeakPtr<KryDungObj> m_Marker, m_Effect;
    Vek::Point2D_f32 m_Start, m_Target;
    f32 m_StartHeight = 0, m_Height = 0, m_Delay = 0, m_Time = 0;
};

class KryPlayerTombstoneObj : public KryLevelPropObj {
    VEK_DECLARE_CLASS(KryPlayerTombstoneObj)
    KryPlayerTombstoneObj() = default;
};

class KryTownPortalObj : public KryLevelPropObj, public KryITownPortal {
    VEK_DECLARE_CLASS(KryTownPortalObj)
    KryTownPortalObj() = default;
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override;
    void OnPlayerArrived(KryDungObj* player) override { ++m_Arrivals; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_From = 0, m_To = 0;
    f32 m_Fraction = 0;
    s32 m_Arrivals = 0;
};

// A prop drawn as one sprite of the level's sprite sheet.
class KryStaticSpriteObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStaticSpriteObj)
    KryStaticSpriteObj();
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    u32 m_Sprite = 0;
};

// ---- combat objects --------------------------------------------------------------

// The marker of a target that lost the highlight, shrinking away.
class KryTargetFadeOutObj final : public KryDungObj, public KryITargetFadeOut {
    VEK_DECLARE_CLASS(KryTargetFadeOutObj)
    KryTargetFadeOutObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Setup(f32 fade, Vek::Texture* texture, f32 x, f32 y) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Fade = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
};

class KryTargetMarkerObj final : public KryDungObj, public KryITargetMarker {
    VEK_DECLARE_CLASS(KryTargetMarkerObj)
    KryTargetMarkerObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void Setup(f32 size, f32 duration, f32 elapsed, u8 style) override;
    // Removes itself when its elapsed time reaches its duration.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_Size = 1.0f, m_Duration = 1.0f, m_Elapsed = 0;
    u8 m_Style = 0;
};

class KryDroppedOrbObj : public KryDungObj, public KryIDroppedOrb {
    VEK_DECLARE_CLASS(KryDroppedOrbObj)
    static constexpr f32 kFallTime = 0.6f;
    KryDroppedOrbObj();
    // A glowing orb (red for health, blue for mana) falling onto the point,
    // where it stays until taken.
    void Launch(u8 kind, f32 height, Vek::Point2D_f32 point, f32 a, f32 b) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // A monster pulls the orb to itself and swallows it within a second;
    // refused while the orb falls or another monster pulls it.
    bool AttractTo(KryDungObj* monster);

    u8 m_Kind = 0;
    f32 m_Height = 0, m_Time = 0;
    // Monsters may pull it.
    bool m_Attractable = true;
    Vek::WeakPtr<KryDungObj> m_Attractor;
    // Seconds left; at or below 0 the orb stays.
    f32 m_Lifetime = 0;
};

// A ring growing from its point: values 0 and 1 place it, 2 is its size and
// 3 its duration in seconds; the others are the spell's. The monsters' form
// of the set-up gives the kind, element, size, shape, value, ring kind, delay
// and rotation of the wave and its point; such a ring waits out its delay,
// then grows for half a second.
class KryShockwave2Obj : public KryDungObj, public KryIShockwave {
    VEK_DECLARE_CLASS(KryShockwave2Obj)
    static constexpr f32 kMonsterWaveTime = 0.5f;
    KryShockwave2Obj();
    void Setup(const KryShockwaveSetup& setup) override;
    void Setup(KryDungeonBase* dungeon, u8 kind, u8 element, u8 size, u8 shape, f32 value, u8 ringKind, f32 delay,
               f32 rotation, f32 x, f32 y);
    f32 GetRingRadius() const override { return m_Size * m_Progress; }
    void ExcludeObject(KryDungObj* obj) override { m_Excluded.emplace_back(obj); }
    bool IsExcluded(KryDungObj* obj) const;
    void AddTrackedObj(KryDungObj* obj) { m_Tracked.emplace_back(obj); }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    KryShockwaveSetup m_Setup;
    f32 m_Size = 0, m_Duration = 1.0f, m_Progress = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Excluded;
    u8 m_Kind = 0, m_Element = 0, m_Shape = 0, m_RingKind = 0;
    f32 m_Value = 0, m_Delay = 0, m_Rotation = -1.0f;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Tracked;
};

// A soft light on the floor and in the level's light pass, in one colour:
// it fades in, stays for its keep time (below 0: until its owner ends it or
// the object it follows is gone), fades out and goes.
class KryLightFXObj : public KryDungObj, public KryILightFx {
    VEK_DECLARE_CLASS(KryLightFXObj)
    KryLightFXObj();
    // Seconds of fade-in, keep and fade-out; size scales the spot (and twice
    // it the light).
    void Init(f32 fadeIn, f32 keep, f32 fadeOut, f32 size, Vek::Color color) override;
    void AttachToObj(KryDungObj* obj, bool follow) override;
    // A keep of 0 given to an endless light past its fade-in starts the fade-out.
    void SetDuration(f32 keep) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // 0..1: rising while fading in, 1 while kept, falling while fading out.
    f32 Brightness() const;

    Vek::WeakPtr<KryDungObj> m_Target;
    bool m_Follow = false;
    f32 m_Timer = 0, m_FadeIn = 0, m_Keep = 0, m_FadeOut = 0, m_Size = 0;
    Vek::Color m_Color;
};

class KrySpiderThreadObj : public KryDungObj, public KryISpiderThread {
    VEK_DECLARE_CLASS(KrySpiderThreadObj)
    KrySpiderThreadObj();
    void Setup(KryDungObj* obj, Vek::Point2D_f32 anchor) override;
    // Follows the object; goes with it.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Object;
    Vek::Point2D_f32 m_Anchor;
};

// The swing over a monster: its blow (the set-up's hits and hit flags) lands
// on the monster from the hero on the first frame; it lasts kSwingTime.
class KrySwistObj final : public KryDungObj, public KryISwist {
    VEK_DECLARE_CLASS(KrySwistObj)
    static constexpr f32 kSwingTime = 0.3f;
    KrySwistObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);
    void SetupSwistOverEnemy(KryDungObj* monster, const f32 values[5]) override;
    // Told of every blow that lands, with the swing's flags (the cards count them).
    static inline void (*s_OnBlowLanded)(KryDungObj* monster, u32 flags) = nullptr;
    void SetSwingValue(f32 value) override { m_Value = value; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Monster;
    f32 m_Values[5] = {};
    f32 m_Value = 0, m_Time = 0;
};

// Throws a monster from where it stands onto a point of the floor: the
// plain throw control. The level's set-up passes the style flags, the speed
// and height factors and the landing point; the floor is always tested.
class KryThrowControlObj : public KryThrowControlBaseObj, public KryIThrowControl {
    VEK_DECLARE_CLASS(KryThrowControlObj)
    KryThrowControlObj();
    using KryThrowControlBaseObj::TrySetupThrow;
    bool TrySetupThrow(KryDungObj* monster, KryDungeonBase* dungeon, s32 style, f32 speedFactor, f32 heightFactor,
                       u8 damage, s32 floorTest, Vek::Point2D_f32 target) override;
};

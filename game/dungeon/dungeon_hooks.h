#pragma once
// Slots through which the dungeon reaches the libraries above it: the level
// generation (tilesets, rule sets, the geometry of placed tiles, population)
// and the dungeon objects that the level creates (decals, shrapnel, fading
// lights, particle effects, dialogues, drop colliders). Each library fills
// its own slots from its start-up call, only while they are empty; an empty
// slot makes the operation that needs it answer "nothing".

#include "engine/core/object/object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/core/root/slot_list.h"

#include <vector>

class KryDungeonBase;
class KryDungObj;
struct KryPlacedTile;

namespace Vek {
class Texture;
}

// The colours of a tileset that the level reads.
struct KryTilesetColors {
    Vek::Color m_Ambient = Vek::Color(0xff101010u);
    Vek::Color m_Footstep = Vek::Color(0xff232323u);
    Vek::Color m_FootstepGold = Vek::Color(0x80daa520u);
};

// Quest controllers whose existence the level tests.
enum class KryQuestController : u8 {
    kErectusCutscene,
    kDeathrageWarrior,
    kDeathrageRogue,
    kDeathrageMage,
    kCookQuest,
};

// An archdemon obelisk: state 1 active, 2 finished (its fade rising to 1).
struct KryObeliskState {
    u8 m_State = 0;
    f32 m_Fade = 0;
};

struct KryDungeonHooks {
    // ---- generation ----------------------------------------------------------
    // The tileset of that file, loaded on first use; no reference for the caller.
    Vek::Object* (*m_FindTileset)(const VekString& name) = nullptr;
    // The tileset's ambient and footprint colours; false for another object.
    bool (*m_GetTilesetColors)(Vek::Object* tileset, KryTilesetColors& out) = nullptr;
    // The tileset's two dimension values (their ratio is the vertical scale).
    bool (*m_GetTilesetDimensions)(Vek::Object* tileset, s32& x, s32& y) = nullptr;
    // A saved level's geometry built again from its tile records, its rule
    // set and its tileset (set on the dungeon); false (logged) on failure.
    bool (*m_RebuildLevelGeometry)(KryDungeonBase* dungeon) = nullptr;
    // The geometry of freshly placed tiles (skip flag clear).
    void (*m_InitGeometry)(Vek::Object* ruleSet, KryDungeonBase* dungeon, std::vector<KryPlacedTile>& tiles,
                           bool skipSerialized) = nullptr;
    // Runs the rule set's populators on the dungeon.
    void (*m_PopulateDungeon)(Vek::Object* ruleSet, KryDungeonBase* dungeon, Vek::RandomEngine& random,
                              f32 pathLength) = nullptr;
    // Populates a new level from the current level's allocation, the rule
    // set's populators among the steps (single tile: only those that a
    // level of one tile takes).
    void (*m_PopulateLevel)(Vek::Object* ruleSet, KryDungeonBase* dungeon, Vek::RandomEngine& random, f32 pathLength,
                            bool singleTile) = nullptr;

    // ---- dungeon objects -----------------------------------------------------
    // A decal set up with its values, one reference for the caller.
    KryDungObj* (*m_MakeDecal)(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 mode, bool flag, f32 delay, f32 x,
                               f32 y) = nullptr;
    // A shrapnel piece set up with its values, one reference for the caller.
    KryDungObj* (*m_MakeShrapnel)(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a, bool flag,
                                  f32 startX, f32 startY, f32 landX, f32 landY, f32 value) = nullptr;
    // A light that takes over the object's light and fades it out.
    KryDungObj* (*m_MakeLightFade)(f32 fadeTime, KryDungObj* obj) = nullptr;
    // A particle-effect object playing the effect from the start value;
    // null when the effect cannot be made. One reference for the caller.
    KryDungObj* (*m_MakePartFx)(const char* effect, f32 start) = nullptr;
    // Makes the effect object follow obj, drawn in front of it or behind.
    void (*m_AttachPartFx)(KryDungObj* fx, KryDungObj* obj, bool inFront) = nullptr;
    // Sets the effect object's mark byte.
    void (*m_MarkPartFx)(KryDungObj* fx) = nullptr;
    // A dialogue object, one reference for the caller.
    KryDungObj* (*m_MakeDialog)(const char* text, const char* voice, u32 speaker, Vek::Color color, f32 fadeTime,
                                bool flag) = nullptr;
    // The rectangle (left, top, right, bottom) of a drop collider; false for
    // objects that are none.
    bool (*m_GetDropColliderRect)(KryDungObj* obj, f32 rect[4]) = nullptr;

    // Draws the subtitle panels of the live dialogue objects, in order.
    void (*m_RenderDialogSubtitles)() = nullptr;

    // ---- creatures -----------------------------------------------------------
    // The radius of a monster type's record (made and cached on a miss).
    f32 (*m_GetMonsterTypeRadius)(u16 type) = nullptr;
    // Drops the cached monster type data.
    void (*m_PurgeMonsterTypes)() = nullptr;
    // Whether the monster belongs to the linked controller's group.
    bool (*m_IsLinkedMonster)(KryDungObj* monster) = nullptr;
    // A casting monster's bubbles broken by a sweeping ring.
    void (*m_DispelCasting)(KryDungObj* monster, KryDungeonBase* dungeon) = nullptr;
    // A dispelling ring on a live monster with skills whose ordinary cast
    // runs: a dispel bolt to each bubble, then the bubbles broken; the
    // number of bolts (0 for any other object).
    u32 (*m_DispelCastingByBolts)(KryDungObj* monster, KryDungeonBase* dungeon) = nullptr;

    // ---- spells --------------------------------------------------------------
    // The process-wide portal statue, the companion golem, the live decoys.
    KryDungObj* (*m_GetErectus)() = nullptr;
    // The statue's awakening flight from the camera; false when none began.
    bool (*m_StartErectusAwakening)(KryDungeonBase* dungeon) = nullptr;
    KryDungObj* (*m_GetGolem)() = nullptr;
    // The owner of the last link that ends at the monster; none without links.
    KryDungObj* (*m_FindLinkSource)(KryDungObj* monster) = nullptr;
    // The monsters linked to the owner slowed, or frozen when already slowed.
    void (*m_SlowLinkedTargets)(KryDungObj* owner, KryDungObj* source) = nullptr;
    void (*m_GetDecoys)(std::vector<KryDungObj*>& out) = nullptr;
    // A missile starts to evaporate with its timer at the value (it goes when
    // the timer passes 1); false for anything else.
    bool (*m_StartEvaporating)(KryDungObj* missile, f32 timer) = nullptr;
    // A trap's electric field at the point.
    void (*m_StartElectricField)(KryDungeonBase* dungeon, f32 x, f32 y) = nullptr;
    // The golden shower of a gold pile of size 4 or 5 picked up at the point.
    void (*m_StartGoldenShower)(KryDungeonBase* dungeon, u8 size, u16 amount, f32 x, f32 y) = nullptr;

    // ---- quests --------------------------------------------------------------
    // Whether a controller of the kind exists.
    bool (*m_QuestControllerExists)(KryQuestController kind) = nullptr;
    // The cook quest's tracked object and its tint (strength below 0: off);
    // false without the controller.
    bool (*m_GetCookQuest)(KryDungObj*& tracked, Vek::Color& tint, f32& strength) = nullptr;
    // The archdemon obelisks in registry order.
    void (*m_GetObelisks)(std::vector<KryObeliskState>& out) = nullptr;
    // The cook-door controller whose door area holds the point (null when
    // none), its door polygon, the outcome kind of a quest barrel broken in
    // it (-1 outside every area: it lowers the controller's barrel count, 1
    // the quest drop, else 2..10), and its two barrel counters raised.
    KryDungObj* (*m_FindCookDoorArea)(f32 x, f32 y) = nullptr;
    bool (*m_GetCookDoorPolygon)(KryDungObj* controller, std::vector<Vek::Point2D_s32>& out) = nullptr;
    s32 (*m_RollCookBarrelOutcome)(KryDungObj* barrel) = nullptr;
    void (*m_AddCookBarrels)(KryDungObj* controller, s32 n) = nullptr;
    // An urn broken by another hand, without its monster: its remains, added
    // to the level; null for anything else.
    KryDungObj* (*m_CrashUrn)(KryDungObj* urn, KryDungeonBase* dungeon) = nullptr;

    // ---- launcher front end --------------------------------------------------
    // The feedback button fades away (hide) or may come back (release).
    void (*m_FeedbackButtonHide)(bool hide) = nullptr;
};

KryDungeonHooks& KryGetDungeonHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryDungeonHookSlots[] = {
    VEK_SLOT(KryDungeonHooks, m_FindTileset),
    VEK_SLOT(KryDungeonHooks, m_GetTilesetColors),
    VEK_SLOT(KryDungeonHooks, m_GetTilesetDimensions),
    VEK_SLOT(KryDungeonHooks, m_RebuildLevelGeometry),
    VEK_SLOT(KryDungeonHooks, m_InitGeometry),
    VEK_SLOT(KryDungeonHooks, m_PopulateDungeon),
    VEK_SLOT(KryDungeonHooks, m_PopulateLevel),
    VEK_SLOT(KryDungeonHooks, m_MakeDecal),
    VEK_SLOT(KryDungeonHooks, m_MakeShrapnel),
    VEK_SLOT(KryDungeonHooks, m_MakeLightFade),
    VEK_SLOT(KryDungeonHooks, m_MakePartFx),
    VEK_SLOT(KryDungeonHooks, m_AttachPartFx),
    VEK_SLOT(KryDungeonHooks, m_MarkPartFx),
    VEK_SLOT(KryDungeonHooks, m_MakeDialog),
    VEK_SLOT(KryDungeonHooks, m_GetDropColliderRect),
    VEK_SLOT(KryDungeonHooks, m_RenderDialogSubtitles),
    VEK_SLOT(KryDungeonHooks, m_GetMonsterTypeRadius),
    VEK_SLOT(KryDungeonHooks, m_PurgeMonsterTypes),
    VEK_SLOT(KryDungeonHooks, m_IsLinkedMonster),
    VEK_SLOT(KryDungeonHooks, m_DispelCasting),
    VEK_SLOT(KryDungeonHooks, m_DispelCastingByBolts),
    VEK_SLOT(KryDungeonHooks, m_GetErectus),
    VEK_SLOT(KryDungeonHooks, m_StartErectusAwakening),
    VEK_SLOT(KryDungeonHooks, m_GetGolem),
    VEK_SLOT(KryDungeonHooks, m_FindLinkSource),
    VEK_SLOT(KryDungeonHooks, m_SlowLinkedTargets),
    VEK_SLOT(KryDungeonHooks, m_GetDecoys),
    VEK_SLOT(KryDungeonHooks, m_StartEvaporating),
    VEK_SLOT(KryDungeonHooks, m_StartElectricField),
    VEK_SLOT(KryDungeonHooks, m_StartGoldenShower),
    VEK_SLOT(KryDungeonHooks, m_QuestControllerExists),
    VEK_SLOT(KryDungeonHooks, m_GetCookQuest),
    VEK_SLOT(KryDungeonHooks, m_GetObelisks),
    VEK_SLOT(KryDungeonHooks, m_FindCookDoorArea),
    VEK_SLOT(KryDungeonHooks, m_GetCookDoorPolygon),
    VEK_SLOT(KryDungeonHooks, m_RollCookBarrelOutcome),
    VEK_SLOT(KryDungeonHooks, m_AddCookBarrels),
    VEK_SLOT(KryDungeonHooks, m_CrashUrn),
    VEK_SLOT(KryDungeonHooks, m_FeedbackButtonHide),
};
VEK_SLOT_LIST_COVERS(KryDungeonHooks, kKryDungeonHookSlots);

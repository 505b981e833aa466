#pragma once
// Slots through which the dungeon reaches the libraries above it: the level
// generation (tilesets, rule sets, the geometry of placed tiles, population)
// and the dungeon objects that the level creates (decals, shrapnel, fading
// lights, particle effects, dialogues, drop colliders). Each library fills
// its own slots from its start-up call, only while they are empty; an empty
// slot makes the operation that needs it answer "nothing".

#include "engine/core/object/object.h"
#include "engine/core/root/color.h"
#include "engine/core/root/random.h"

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

    // ---- dungeon objects -----------------------------------------------------
    // A decal set up with its values, one reference for the caller.
    KryDungObj* (*m_MakeDecal)(f32 scale, f32 rotation, u32 sprite, f32 lifetime, u8 mode, bool flag, f32 delay, f32 x,
                               f32 y) = nullptr;
    // A shrapnel piece set up with its values, one reference for the caller.
    KryDungObj* (*m_MakeShrapnel)(s32 n, Vek::Texture* texture, s32 preset, const char* effect, f32 b, f32 a,
                                  bool flag, f32 startX, f32 startY, f32 landX, f32 landY, f32 value) = nullptr;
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

    // ---- launcher front end --------------------------------------------------
    // The feedback button fades away (hide) or may come back (release).
    void (*m_FeedbackButtonHide)(bool hide) = nullptr;
};

KryDungeonHooks& KryGetDungeonHooks();

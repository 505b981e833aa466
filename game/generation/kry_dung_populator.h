#pragma once
// What a rule set runs over a finished map: a populator scatters copies of
// its tileset elements over the level.

#include "engine/core/object/class.h"
#include "engine/core/root/random.h"

class KryDungeonBase;
class KryDungObj;
class KryTileset;

class KryIDungPopulator : public Vek::Object {
    VEK_DECLARE_CLASS(KryIDungPopulator)
    explicit KryIDungPopulator(const VekString& name = VekString("unnamed")) : Vek::Object(name) {}

    // A count of -1 lets the populator compute it; the multiplier scales the
    // squared entrance distance.
    virtual void PopulateDungeon(KryDungeonBase* dungeon, Vek::RandomEngine& random, KryTileset* tileset,
                                 f32 pathLength, s32 count, f32 multiplier) = 0;
    // Called after each object that a placement added.
    virtual void OnObjectPlaced(KryDungeonBase* dungeon, KryDungObj* object) {}
};

#pragma once
// Levels built in the tests: a dungeon whose sound plays are recorded, a
// fixture room of walls, test objects with scripted collision answers, and
// the level-generation hooks that rebuild a saved level's fixture geometry.

#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/kry_level_geometry_builder.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace KryTest {

// A sound play as the level asked for it.
struct PlayedSound {
    Vek::Sound* m_Sound;
    f32 m_Volume, m_Pan, m_Pitch, m_Delay;
    bool m_Force;
};

class TestDungeon : public KryDungeonBase {
    VEK_DECLARE_CLASS(TestDungeon)
    explicit TestDungeon(const VekString& name = VekString("test_dungeon")) : KryDungeonBase(name) {}
    bool IsInActivationRange(KryDungObj* obj) override;
    void OnLevelEvent(u32 event, s32 x0, s32 y0, s32 x1, s32 y1, f32 dt) override { ++m_LevelEvents; }

    std::vector<PlayedSound> m_Played;
    // Answered by PlaySoundInstance.
    s32 m_PlayResult = 0;
    // Objects not in activation range.
    std::vector<KryDungObj*> m_OutOfRange;
    s32 m_LevelEvents = 0;

protected:
    s32 PlaySoundInstance(Vek::Sound* sound, f32 volume, f32 pan, f32 pitch, f32 delay, bool force) override;
};

// A dungeon object whose answers and calls the test sees.
class TestObj : public KryDungObj {
    VEK_DECLARE_CLASS(TestObj)
    TestObj(f32 x = 0, f32 y = 0, f32 radius = 20.0f, u32 flags = 0);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void OnActiveAreaChange(bool active, bool byWindow) override;
    void OnAddToDungeon(KryDungeonBase*) override { ++m_Added; }
    void OnRemoveFromDungeon(KryDungeonBase*) override { ++m_Removed; }
    s32 OnWallCollision(KryDungeonBase*, f32 nx, f32 ny, bool isLowWall) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase*) override;
    bool HitTest(KryDungeonBase*, f32 x, f32 y, bool bounds, bool pixel) override;
    void OnLoaded(KryDungeonBase*) override { ++m_Loaded; }

    s32 m_WallAnswer = 1, m_ObjectAnswer = 1;
    s32 m_WallHits = 0, m_ObjectHits = 0, m_LowWallHits = 0;
    s32 m_Added = 0, m_Removed = 0, m_Loaded = 0;
    s32 m_Activated = 0, m_Deactivated = 0;
    s32 m_Updates = 0;
    f32 m_LastStep = -1;
    bool m_HitBounds = true, m_HitPixel = true;
    // Called by Update (once).
    std::function<void(KryDungeonBase*)> m_OnUpdate;
};

// The fixture room: walls around (100, 100)-(1100, 700) facing inwards, in
// a grid of 4 x 3 cells whose centre flags say which centres lie inside.
void BuildFixtureRoom(KryDungeonBase& d, s32 ox = 0, s32 oy = 0);
// Quads of a layer, gathered by the builder under a clip rectangle and
// moved into the cells that hold their centres, as the map builder does.
void AddLayerQuads(KryDungeonBase& d, u8 layer, const std::vector<std::array<f32, 4>>& rects, KryClipRect clip);
// The rectangle's walls, normals facing inwards.
void AddRoomWalls(KryDungeonBase& d, f32 x0, f32 y0, f32 x1, f32 y1, u8 kind = 0);

// Fills the generation hooks: tilesets are found by any name, and a saved
// level's tile records named "room" rebuild the fixture room at their place
// (with a path along its middle); any other name fails the rebuild.
class GenerationHooks {
public:
    GenerationHooks();
    ~GenerationHooks();
    Vek::RefPtr<Vek::Object> m_Tileset;

private:
    KryDungeonHooks m_Saved;
};

// A dungeon saved as an object file, and such a file read into a dungeon
// (false when the read fails or reports errors).
std::string SaveFile(KryDungeonBase* d);
bool LoadFile(KryDungeonBase* into, const std::string& bytes);

}  // namespace KryTest

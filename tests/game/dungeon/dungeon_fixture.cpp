/*
 * Supplies the doubles and builders that the dungeon tests share. The test dungeon and object
 * record the calls they get and answer with values the test has set, while the free functions
 * build a walled room or sort quads into grid cells. GenerationHooks swaps the global dungeon
 * hooks for ones that build that same room, for as long as it lives. The save and load helpers
 * pass a dungeon through a file held in memory.
 */
#include "tests/game/dungeon/dungeon_fixture.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/root/log.h"

#include <algorithm>

namespace KryTest {

VEK_IMPLEMENT_CLASS(TestDungeon, "KryTestDungeon", Vek::ClassSpec<TestDungeon>().ByName().Stored().Base<KryDungeonBase>())
VEK_IMPLEMENT_CLASS(TestObj, "KryTestObj", Vek::ClassSpec<TestObj>().UnnamedOnly().Base<KryDungObj>())

bool TestDungeon::IsInActivationRange(KryDungObj* obj) {
    // Objects count as in range unless the test has listed them as out of it.
    return std::find(m_OutOfRange.begin(), m_OutOfRange.end(), obj) == m_OutOfRange.end();
}

s32 TestDungeon::PlaySoundInstance(Vek::Sound* sound, f32 volume, f32 pan, f32 pitch, f32 delay, bool force) {
    m_Played.push_back({sound, volume, pan, pitch, delay, force});
    return m_PlayResult;
}

TestObj::TestObj(f32 x, f32 y, f32 radius, u32 flags) {
    m_X = x;
    m_Y = y;
    m_Radius = radius;
    m_Flags = flags;
}

void TestObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    ++m_Updates;
    m_LastStep = dt;
    if (m_OnUpdate) {
        // The callback is moved out and the member cleared before the call, so it runs once and
        // may set a new m_OnUpdate for the next step. Clearing afterwards would wipe that new one.
        auto fn = std::move(m_OnUpdate);
        m_OnUpdate = nullptr;
        fn(dungeon);
    }
}

void TestObj::OnActiveAreaChange(bool active, bool) { ++(active ? m_Activated : m_Deactivated); }

s32 TestObj::OnWallCollision(KryDungeonBase*, f32, f32, bool isLowWall) {
    ++m_WallHits;
    // A low wall counts in both totals, so m_WallHits minus m_LowWallHits gives the other walls.
    if (isLowWall) ++m_LowWallHits;
    return m_WallAnswer;
}

s32 TestObj::OnObjectCollision(KryDungObj*, KryDungeonBase*) {
    ++m_ObjectHits;
    return m_ObjectAnswer;
}

bool TestObj::HitTest(KryDungeonBase*, f32, f32, bool bounds, bool pixel) {
    // A test that isn't asked for passes: with bounds alone the answer is m_HitBounds, and with
    // neither it is true.
    return (!bounds || m_HitBounds) && (!pixel || m_HitPixel);
}

void AddRoomWalls(KryDungeonBase& d, f32 x0, f32 y0, f32 x1, f32 y1, u8 kind) {
    // The four walls form a closed loop, each starting where the one before ended: top right, top
    // left, bottom left, bottom right and back.
    d.AddWallSegment(-1, -1, kind, x1, y0, x0, y0);
    d.AddWallSegment(-1, -1, kind, x0, y0, x0, y1);
    d.AddWallSegment(-1, -1, kind, x0, y1, x1, y1);
    d.AddWallSegment(-1, -1, kind, x1, y1, x1, y0);
}

void AddLayerQuads(KryDungeonBase& d, u8 layer, const std::vector<std::array<f32, 4>>& rects, KryClipRect clip) {
    KryLevelGeometryBuilder b(nullptr, false, false, true, nullptr);
    b.ClipTo(clip);
    for (const auto& r : rects) {
        Vek::BasicVertex q[4] = {{r[0], r[1], 0, 0xffffffffu, 0, 0},
                                 {r[2], r[1], 0, 0xffffffffu, 1, 0},
                                 {r[2], r[3], 0, 0xffffffffu, 1, 1},
                                 {r[0], r[3], 0, 0xffffffffu, 0, 1}};
        b.AddQuad(layer, q);
    }
    const std::vector<Vek::BasicVertex>& v = b.m_LayerVertices[layer];
    for (size_t i = 0; i + 4 <= v.size(); i += 4) {
        // Vertices 0 and 2 are opposite corners, so their mean is the centre of the clipped quad.
        // The whole quad goes to the cell under that centre, even where it reaches into a
        // neighbour.
        const f32 cx = (v[i].m_X + v[i + 2].m_X) / 2, cy = (v[i].m_Y + v[i + 2].m_Y) / 2;
        std::vector<Vek::BasicVertex>& cell = d.Cell(u32(d.CellXOf(cx)), u32(d.CellYOf(cy))).m_Layers[layer];
        cell.insert(cell.end(), v.begin() + std::ptrdiff_t(i), v.begin() + std::ptrdiff_t(i + 4));
    }
}

void BuildFixtureRoom(KryDungeonBase& d, s32 ox, s32 oy) {
    d.CreateGrid(4, 3);
    const f32 x0 = f32(100 + ox), y0 = f32(100 + oy), x1 = f32(1100 + ox), y1 = f32(700 + oy);
    AddRoomWalls(d, x0, y0, x1, y1);
    for (u32 x = 0; x < 4; ++x)
        for (u32 y = 0; y < 3; ++y) {
            // Cell centres lie at 200, 600, 1000 and 1400 across and at 200, 600 and 1000 down.
            // Without an offset the room covers three by two of them. The offset moves walls and
            // paths but not the grid: with ox = 200 only the columns at 600 and 1000 remain.
            const f32 cx = (f32(x) + 0.5f) * 400, cy = (f32(y) + 0.5f) * 400;
            KryDungCell& c = d.Cell(x, y);
            c.m_CenterOnFloor = c.m_SavedCenter = cx > x0 && cx < x1 && cy > y0 && cy < y1;
        }
    // Both segments share the point (600, 400), which joins them into one path.
    d.AddPathSegment(200 + ox, 400 + oy, 600 + ox, 400 + oy);
    d.AddPathSegment(600 + ox, 400 + oy, 1000 + ox, 400 + oy);
}

namespace {

// The hooks are plain function pointers and carry no state, so the tileset they hand out is kept
// here. This pointer doesn't own it; GenerationHooks does.
Vek::Object* g_Tileset = nullptr;

Vek::Object* FindTileset(const VekString&) { return g_Tileset; }

bool RebuildGeometry(KryDungeonBase* d) {
    for (const KryTileRecord& t : d->m_Templates) {
        // Only "room" is known. Another name logs an error and fails the rebuild, though rooms
        // from earlier records have been built by then.
        if (t.m_TemplateName != "room") {
            Vek::Log(Vek::kLogError, "Could not find %s template in %s", t.m_TemplateName.c_str(),
                     d->m_Tileset ? d->m_Tileset->GetName().c_str() : "");
            return false;
        }
        BuildFixtureRoom(*d, t.m_X, t.m_Y);
    }
    return true;
}

bool TilesetColors(Vek::Object*, KryTilesetColors& out) {
    out.m_Ambient = Vek::Color(0xff203040u);
    return true;
}

}  // namespace

// The hooks are saved in the initialiser, before the body replaces three of them; the others stay
// as they were.
GenerationHooks::GenerationHooks() : m_Saved(KryGetDungeonHooks()) {
    m_Tileset = new Vek::Object("tilesets\\test_cat.vek");
    g_Tileset = m_Tileset.Get();
    KryDungeonHooks& h = KryGetDungeonHooks();
    h.m_FindTileset = &FindTileset;
    h.m_RebuildLevelGeometry = &RebuildGeometry;
    h.m_GetTilesetColors = &TilesetColors;
}

GenerationHooks::~GenerationHooks() {
    KryGetDungeonHooks() = m_Saved;
    g_Tileset = nullptr;
}

std::string SaveFile(KryDungeonBase* d) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    Vek::BasicSerializator ser(file.Get(), false);
    // An empty string tells the caller that saving failed.
    if (!ser.SaveHierarchy(d)) return {};
    return std::string(file->m_Data.begin(), file->m_Data.end());
}

bool LoadFile(KryDungeonBase* into, const std::string& bytes) {
    Vek::RefPtr<Vek::VectorFile> file(new Vek::VectorFile);
    file->m_Data.assign(bytes.begin(), bytes.end());
    Vek::BasicSerializator ser(file.Get(), false);
    // Success needs both: the root that comes back is the object passed in, and no error was
    // noted. The error check comes second because it is about the load just made.
    return ser.LoadHierarchy(into, false, false) == into && !ser.HadLoadErrors();
}

}  // namespace KryTest

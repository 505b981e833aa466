/*
 * Drives level objects through scripted input and updates, and passes them through their saved
 * form. Set-up builds on the hero level and installs the running game when none is there;
 * tear-down undoes this in reverse. Frames runs whole level frames, while Step updates one object
 * directly. Reload sends the whole level through a file, CopyRecord a single object through
 * memory.
 */
#include "tests/game/objects/objects_fixture.h"

#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/kry_running_game.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_entrance_obj.h"
#include "game/objects/kry_small_objects.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"

namespace KryTest {

void ObjectsTest::SetUp() {
    HeroLevelTest::SetUp();
    KryInstallObjects();
    // Remembers whether this fixture did the installing, so TearDown leaves a game that was
    // already installed in place.
    m_InstalledGame = !KryDungeonGame::IsInstalled();
    if (m_InstalledGame) KryDungeonGame::Install(&KryRunningGame::Instance());
}

void ObjectsTest::TearDown() {
    m_Dungeon->m_HoveredInRange.Reset();
    if (m_InstalledGame) KryDungeonGame::Install(nullptr);
    HeroLevelTest::TearDown();
}

void ObjectsTest::Frames(f32 dt, int n) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

void ObjectsTest::ClickOn(KryDungObj* obj, f32 dt) {
    PointAt(obj->m_X, obj->m_Y);
    // Sets the hovered object directly, so the click reaches obj whatever else lies under the
    // cursor. The frame must run between press and release to see the button down.
    m_Dungeon->m_HoveredInRange.Reset(obj);
    Vek::Root::Get()->GetInput().m_InputBlocked = 0;
    Press(kLeftMouse);
    Frame(dt);
    Release(kLeftMouse);
    m_Dungeon->m_HoveredInRange.Reset();
}

void ObjectsTest::Step(KryDungObj* obj, f32 dt, int n) {
    // An update may take the object out of the level; this reference keeps it alive for the
    // IsInGrid check that ends the loop early.
    Vek::RefPtr<KryDungObj> hold(obj);
    for (int i = 0; i < n && obj->IsInGrid(); ++i) obj->Update(dt, m_Dungeon.Get());
}

void ObjectsTest::OnlyHero() {
    m_Dungeon->ClearAllObjects();
    // Clearing took the hero out too, so he is put back.
    m_Dungeon->AddObject(m_Obj.Get(), false);
}

void ObjectsTest::Remove(KryDungObj* obj) {
    m_Dungeon->RemoveObject(obj, 0);
    m_Dungeon->m_DeferredRelease.clear();
}

std::vector<std::string> ObjectsTest::Texts() {
    std::vector<std::string> out;
    for (KryTextObj* t : All<KryTextObj>()) out.push_back(t->m_Text.c_str());
    return out;
}

Vek::RefPtr<KryDungeon> ObjectsTest::Reload() {
    // A level file needs its way in: both kinds of stairs at the path's start.
    if (All<KryEntranceObj>().empty())
        for (u8 kind : {u8(0), u8(1)}) {
            // These stairs stay in the live level, so a second Reload finds them and adds none.
            auto* e = new KryEntranceObj();
            e->Setup(kind, 4, 0, nullptr, Vek::Color(0xffffffffu), 0.0f, 200, 400, 1, 1, 0, 0, 0, 0);
            e->SetHitPolygon({{-60, -80}, {60, -80}, {60, 20}, {-60, 20}}, 200, 400);
            Add(e);
        }
    // The fixture's tileset rebuilds the level's one room on load.
    GenerationHooks tileset;
    m_Dungeon->m_Templates = {{"room", 0, 0, 1}};
    const std::string bytes = SaveFile(m_Dungeon.Get());
    if (bytes.empty()) return nullptr;
    Vek::RefPtr<KryDungeon> loaded(new KryDungeon("loaded"));
    if (!LoadFile(loaded.Get(), bytes)) return nullptr;
    return loaded;
}

Vek::RefPtr<Vek::Texture> ObjectsTest::SpriteSheet(const char* name, u32 count, std::initializer_list<u32> sprites,
                                                   u16 w, u16 h) {
    Vek::RefPtr<Vek::Texture> tex(new Vek::Texture(VekString(name)));
    tex->Sprites().resize(count);
    for (u32 n : sprites) {
        // Each listed number must be below count: sprites 291 and 292 need a count of at least
        // 293. A 100 x 200 sprite gets its hot spot at (50, 200).
        Vek::SpriteEntry& e = tex->Sprites()[n];
        e.m_Width = w;
        e.m_Height = h;
        e.m_HotX = s16(w / 2);
        e.m_HotY = s16(h);
    }
    return tex;
}

bool ObjectsTest::CopyRecord(KryDungObj* from, KryDungObj* to) {
    VekTest::RecordSerializator out(false);
    if (!from->Serialize(&out, m_Dungeon.Get())) return false;
    VekTest::RecordSerializator in(true);
    // The reader starts from exactly the bytes the writer produced.
    in.m_File->m_Data = out.m_File->m_Data;
    return to->Serialize(&in, m_Dungeon.Get());
}

void ObjectsTest::UseGlobals(const std::map<std::string, f32>& values) {
    UseTable(&KryvaneGame::m_GlobalsTable, GlobalsTable(values));
    UseTable(&KryvaneGame::m_DungeonGlobalsTable, GlobalsTable(values));
}

}  // namespace KryTest

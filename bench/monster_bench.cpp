// One frame of a dungeon level with 200 active monsters chasing the hero, on
// the recording device: the figure is the CPU side of the monsters' update
// (activation, the state machine's decisions, walking with wall and object
// collisions, attacks with their movers, the bodies' hierarchy instances)
// and of the level's draw of them.

#include "bench/bench_package.h"
#include "bench/bench_hunted_level.h"
#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_element.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_spell_objects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using namespace Vek;

constexpr int kMonsters = 200;
// Cells of the level; the code below takes them as 400 units a side, so the level is 4800 by 4000
// units.
constexpr u32 kGridW = 12, kGridH = 10;

using Hero = VekBench::CirclingHero;
using BenchLevel = VekBench::HuntedLevel;

// Builds a table from text in memory: the text becomes the content of a VectorFile, which the
// table then loads like any file. The caller takes over the returned table; the constructor of
// Level wraps it in a RefPtr at once.
DataMatrix* Table(const std::string& text) {
    auto* table = new DataMatrix("data\\bench.csv");
    RefPtr<VectorFile> file(new VectorFile);
    file->m_Data.assign(text.begin(), text.end());
    table->Load(file.Get());
    return table;
}

// A figure of a body, legs and a shadow in eight directions.
RefPtr<HierHierarchy> Figure() {
    RefPtr<HierHierarchy> h(new HierHierarchy("bench_figure"));
    h->SetTexturePath("bench_sprites");
    h->m_DirectionCount = 8;
    // The directions go in before the parts, because the loop below looks each one up by index to
    // add its elements.
    for (u32 d = 0; d < 8; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    for (const char* name : {"body", "legs", "shadow"}) {
        auto* part = new HierBodyPart(name);
        // Tells the shadow from the other two by its first letter and puts it on layer 0, below
        // the body and the legs on layer 1. Another part whose name starts with an s would land
        // there too.
        part->m_Layer = name[0] == 's' ? 0 : 1;
        h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
        for (u32 d = 0; d < 8; ++d) {
            // One element for each pair of part and direction, 24 in all, named like "legs_3".
            // Each is entered twice, in its part and in its direction, so both groupings reach the
            // same object.
            auto* e = new HierElementSprite(VekString(name) + "_" + std::to_string(d));
            // Sprite 0 is the one sprite that Level adds to the texture, so all elements show the
            // same picture.
            e->m_SpriteId = 0;
            part->InsertObject(e, HierBodyPart::kElementsGroup, 1);
            h->Directions()[d]->InsertObject(e, HierDirection::kElementsGroup, 1);
        }
    }
    return h;
}

struct Level {
    // The order matters: the texture and the figure are registered by name first, then the tables
    // naming the figure are loaded, and the monsters, which depend on all of these, come last.
    Level() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_Texture = new Texture("bench_sprites");
        m_Texture->CreateEmpty(64, 64);
        m_Texture->AddSprite(0, 0, 32, 32, 16, 28);
        TextureManager::Get()->InsertObject(m_Texture.Get());
        m_Figure = Figure();
        HierarchyManager::Get()->InsertObject(m_Figure.Get());

        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        std::string globals = "Label;Value;\r\nmnst_min_def_dec_time;0.6;\r\nmnst_max_def_dec_time;1.6;\r\n";
        for (const char* row : KryvaneGame::kDifficultyMultiplierRows)
            for (int d = 0; d < 4; ++d) {
                // Each row is a printf pattern taking the difficulty, 0 to 3. Every multiplier is
                // set to 1, so the values in the monster table apply unscaled.
                char label[80];
                std::snprintf(label, sizeof(label), row, d);
                globals += std::string(label) + ";1;\r\n";
            }
        m_Game->m_GlobalsTable = RefPtr<DataMatrix>(Table(globals));
        m_Game->m_DungeonGlobalsTable = RefPtr<DataMatrix>(Table(globals));
        // Two kinds that differ in speed and in the way they walk, simple and zigzag. The
        // detrigger radius of 8000 is larger than the level's diagonal of about 6250, so distance
        // alone does not end a chase.
        m_Game->m_MonstersTable = RefPtr<DataMatrix>(Table(
            "monster;LID;hier;hp;HP_S;radius;att_rad;trig_rad;detrig_rad;speed;att_time;att_rest_min;att_rest_max;"
            "dmg_min;dmg_max;hit_ch;move;attack;\r\n"
            "101;101;bench_figure;4;4;18;60;5000;8000;150;0.5;0.8;1.2;1;1;75;simple;melee;\r\n"
            "102;102;bench_figure;4;4;18;60;5000;8000;130;0.5;0.8;1.2;1;1;75;zigzag;melee;\r\n"));
        // Called once all three tables are in place, and before any monster is made from them.
        m_Game->OnTablesChanged();
        KryInstallCreatures();
        KryInstallSpells();

        m_Dungeon = new BenchLevel();
        KryDungeonBase& d = *m_Dungeon;
        KryDungeonBase::SetCurrent(&d);
        d.m_DungeonTexture = m_Texture;
        d.m_GuiTexture = m_Texture;
        for (auto& t : d.m_LayerTextures) t = m_Texture;
        const f32 w = kGridW * 400.0f, h = kGridH * 400.0f;
        m_Hero = new Hero();
        m_Dungeon->Lay(kGridW, kGridH, m_Hero.Get());
        // A fixed seed gives the same places and the same monsters in each run, which keeps the
        // figures comparable.
        RandomEngine random(23);
        // Counts only the monsters the level accepts: a refused one is dropped and another place
        // is drawn. The level must therefore have room for all 200, or the loop does not end.
        while (m_Placed < kMonsters) {
            // Keeps 100 units clear of the outer edges: x runs from 100 to 4699 and y from 100 to
            // 3899.
            const f32 x = 100 + f32(random.NextBelow(u32(w) - 200)), y = 100 + f32(random.NextBelow(u32(h) - 200));
            RefPtr<KryMonsterObj> m(new KryMonsterObj());
            // The kind follows the number already placed, so a refused try is repeated with the
            // same kind and the split comes out at 100 each.
            m->Init(m_Placed % 2 ? 102 : 101, u8(random.NextBelow(16)), random, DMS_IDLE, false, 0, -100, false, x, y);
            // Set on the hero before the first frame, so the monsters need not notice him first
            // and the chase is on from the start.
            m->Trigger(0, m_Hero.Get(), true);
            if (d.AddObject(m.Get(), true)) ++m_Placed;
        }
        d.m_CameraX = s32(w / 2);
        d.m_CameraY = s32(h / 2);
        d.m_Zoom1 = 0.15f;  // the whole level in view
    }
    ~Level() {
        // Everything is let go by hand, users before what they use: the objects before the
        // dungeon, the monsters' type data before the game, the figure before its texture. The
        // device stops last, as the texture was created on it. Left to the members' own
        // destruction, these releases would come after the device had stopped.
        KryDungeonBase::SetCurrent(nullptr);
        KryMonsterLevel::Forget(m_Dungeon.Get());
        m_Dungeon->ClearAllObjects();
        m_Dungeon = nullptr;
        m_Hero = nullptr;
        KryMonsterTypeData::Purge();
        m_Game = nullptr;
        HierarchyManager::Get()->RemoveObject(m_Figure.Get());
        TextureManager::Get()->RemoveObject(m_Texture.Get());
        m_Figure = nullptr;
        m_Texture = nullptr;
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    int m_Placed = 0;
    RefPtr<Texture> m_Texture;
    RefPtr<HierHierarchy> m_Figure;
    RefPtr<KryvaneGame> m_Game;
    RefPtr<BenchLevel> m_Dungeon;
    RefPtr<Hero> m_Hero;
};

void BM_Level200MonstersChasing(benchmark::State& state) {
    // A local, not a static: each call by the library starts from a freshly laid level instead of
    // one already played, and building it stays outside the timed frames.
    Level level;
    if (!level.m_Ok) {
        state.SkipWithError("no device");
        return;
    }
    VekBench::TimeHuntedFrames(state, *level.m_Dungeon);
    int hunting = 0, alive = 0;
    // Walks the object list of each cell after the timing. The cast yields null for objects of
    // other kinds, which are skipped.
    for (u32 y = 0; y < kGridH; ++y)
        for (u32 x = 0; x < kGridW; ++x)
            for (KryDungObj* o = level.m_Dungeon->Cell(x, y).m_Head; o; o = o->m_Next)
                if (auto* m = VekCast<KryMonsterObj>(o)) {
                    ++alive;
                    // Adds 1 for a monster that is triggered and walking or attacking; one in any
                    // other state counts only as alive.
                    hunting += m->IsTriggered() && (m->m_State == DMS_MOVE_TO_DEST || m->m_State == DMS_ATTACK);
                }
    // These two show whether the load was the intended one: well below 200 monsters, or few of
    // them hunting, means that the time is for a lighter frame than the name says.
    state.counters["monsters"] = alive;
    state.counters["walking_or_attacking"] = hunting;
}
BENCHMARK(BM_Level200MonstersChasing)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The creatures' readers: the saved state of a creature's hierarchy instance
// with its movers (the records saved levels carry), loaded into an instance
// of a small figure, which is then stepped and drawn; and a saved level with
// monsters (their records with bosses, shields, anger, walking records and
// AI stacks), read over a game root with small monster tables, then updated
// and drawn.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/core/object/class.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/kry_creatures.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_spawn_monster_control.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_drop_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/support/record_serializator.h"

#include <cstring>
#include <memory>

namespace VekFuzz {

using namespace Vek;

namespace {

// The saved state's format version that the readers take.
constexpr u8 kStateVersion = 6;

// A figure of a leg and its shadow, in four directions.
RefPtr<HierHierarchy> Figure() {
    // Both the feed and its seeds build their instance from this figure. A saved state is
    // therefore read into the same parts it was written from, and a change here changes what the
    // seeds hold.
    Environment::Get();
    RefPtr<HierHierarchy> h(new HierHierarchy("figure"));
    h->SetTexturePath("chars\\fuzz_figure.png");
    h->m_DirectionCount = 4;
    for (u32 d = 0; d < 4; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    for (const char* name : {"leg_0", "shadow"}) {
        auto* part = new HierBodyPart(name);
        // The name's first letter decides: shadow goes to layer 0 and leg_0 to layer 1, the two
        // layers FeedCreatureMovers draws.
        part->m_Layer = name[0] == 's' ? 0 : 1;
        h->InsertObject(part, HierHierarchy::kBodyPartsGroup, 1);
        for (u32 d = 0; d < 4; ++d) {
            auto* e = new HierElementSprite(VekString(name) + "_" + std::to_string(d));
            part->InsertObject(e, HierBodyPart::kElementsGroup, 1);
            h->Directions()[d]->InsertObject(e, HierDirection::kElementsGroup, 1);
        }
    }
    return h;
}

void FeedCreatureMovers(const uint8_t* data, size_t size) {
    RefPtr<HierHierarchy> figure = Figure();
    // Declared after the figure, so it is destroyed before the hierarchy it was made from.
    std::unique_ptr<HierHierarchyInstance> instance(figure->CreateInstance());
    // True makes a reader and false, as in the seeds, a writer. The input is put straight into its
    // file.
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(data, data + size);
    HierSerializeContext ctx{&ser, kStateVersion};
    // A state that does not read through ends here, before anything is stepped or drawn.
    if (!instance->Serialize(ctx)) return;
    DrawFrame drawing;
    for (f32 dt : {0.0f, 0.04f, 0.5f, 3.0f}) {
        instance->Update(dt, 100, 80);
        for (s32 layer : {0, 1}) instance->Render(dt, layer, Color(0xFFFFFFFFu), false, 1, 100, 80);
    }
}

std::vector<std::string> CreatureMoverSeeds() {
    RefPtr<HierHierarchy> figure = Figure();
    std::unique_ptr<HierHierarchyInstance> instance(figure->CreateInstance());
    auto* fly = new KryFlyingMover(1);
    fly->m_TargetHover = 20;
    auto* ghost = new KryTransparentMover(0.3f, 0.5f, 0);
    ghost->m_Saved = true;
    auto* steer = new KryControllMover;
    steer->m_Dy = -40;
    // The list's type is spelled out because the movers are of different classes, from which no
    // common type could be deduced.
    for (HierMover* m : std::initializer_list<HierMover*>{
             new KryTeleportMover(1, true, true, 0, 0), fly,
             new KryColorizeMover(-1, Color(0xFF8080FFu), Color(0x80FF0000u), 0.1f, 0), ghost, new KryMonsterShakeMover,
             new KryMonsterExpMover(2, 4, 0.3f, Color(0xFF208010u), 3), new KryMonsterScatterMover, new KryLaughMover,
             new KryMonsterCastMover, steer, new HierMoverBossIdle(1), new KryLegStompMover})
        instance->InsertMover(m, true);
    // Moves time on by 0.3 before saving, so the state is written with the movers under way and
    // not as they were constructed.
    instance->Update(0.3f, 100, 80);
    VekTest::RecordSerializator ser(false);
    HierSerializeContext ctx{&ser, kStateVersion};
    if (!instance->Serialize(ctx)) return {};
    return {std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end())};
}

// ---- saved levels with monsters ------------------------------------------------

// A monster table of a few kinds and a boss of three ordered stages.
const char* const kFuzzMonsters =
    "monster;LID;hp;radius;att_rad;trig_rad;detrig_rad;speed;att_time;att_rest_min;att_rest_max;dmg_min;dmg_max;"
    "hit_ch;shield;slots;tags;move;attack;\r\n"
    "101;101;4;20;90;400;1000;200;0.5;0.8;0.8;1;1;100;0;1;;zigzag;melee;\r\n"
    "102;102;3;20;90;400;1000;200;0.5;0.8;0.8;1;1;100;3;1;angry;ghost;melee;\r\n"
    "103;103;2;20;400;400;1000;100;0.5;0.8;0.8;1;1;100;1;1;fire;path_walker;mis_arrow;\r\n"
    "104;104;1;20;90;400;1000;200;0.5;0.8;0.8;1;1;100;0;1;slimy_spore;simple;melee;\r\n";
// The three rows share BID 9, the number MonsterLevelSeeds passes to Init for its boss, and their
// order runs 0, 1, 2. Each row needs a field for each of the 18 columns of the heading.
const char* const kFuzzBosses =
    "stage;BID;type;mod_min;mod_max;stw;order;family;hp;radius;att_rad;trig_rad;detrig_rad;speed;att_time;"
    "on_trigger;move;attack;\r\n"
    "9001;9;0;0;100;1;0;4;3;40;110;700;1600;140;0.6;do_nothing;simple;melee;\r\n"
    "9002;9;1;0;100;1;1;4;3;40;110;700;1600;140;0.6;do_nothing;simple;melee;\r\n"
    "9003;9;2;0;100;1;2;4;3;40;110;700;1600;140;0.6;do_nothing;simple;melee;\r\n";

// Returns a new table that the caller has to take into a RefPtr, as FuzzGame does. The text is
// copied without its terminating zero.
DataMatrix* FuzzTable(const char* text) {
    auto* table = new DataMatrix("data\\fuzz.csv");
    RefPtr<VectorFile> file(new VectorFile);
    file->m_Data.assign(text, text + std::strlen(text));
    table->Load(file.Get());
    return table;
}

// A game root of its own for one reading (other readers make theirs).
class FuzzGame {
public:
    FuzzGame() {
        Environment::Get();
        // The creature, spell and dungeon hooks are installed before the game root is made, and so
        // before any level is read or built.
        KryInstallCreatures();
        KryInstallSpells();
        InstallDungeonFuzzHooks();
        m_Game = new KryvaneGame("Kryvane Game");
        m_Game->SetPacksComplete(false);
        m_Game->m_MonstersTable = RefPtr<DataMatrix>(FuzzTable(kFuzzMonsters));
        m_Game->m_BossesTable = RefPtr<DataMatrix>(FuzzTable(kFuzzBosses));
        // Called once both tables are in place, so that what the game derives from them sees the
        // monsters and the bosses together.
        m_Game->OnTablesChanged();
    }
    ~FuzzGame() {
        // The type data is kept statically and would outlive this game. It is purged while the
        // tables still exist, so the next FuzzGame starts without data from this one.
        KryMonsterTypeData::Purge();
        m_Game = nullptr;
    }

private:
    RefPtr<KryvaneGame> m_Game;
};

void FeedMonsterLevel(const uint8_t* data, size_t size) {
    // Declared first and so destroyed last, after the level, which needs the game's tables while
    // it lives.
    FuzzGame game;
    RefPtr<File> file = Environment::MemoryFile(data, size, "dung\\monsters.dung");
    BasicSerializator ser(file.Get(), false);
    RefPtr<Object> root(ser.LoadHierarchyOfClass(KryDungeonBase::StaticGetClass(), true, false));
    if (!root) return;
    root->Release();
    auto* dungeon = VekCast<KryDungeonBase>(root.Get());
    if (!dungeon) return;
    // The current dungeon is a global setting. It is set for the updates and drawing and taken
    // back below, so that it does not point at this level once root lets it go.
    KryDungeonBase::SetCurrent(dungeon);
    {
        DrawFrame drawing;
        for (VekTime dt : {0.0f, 0.05f, 0.5f, 2.0f}) {
            dungeon->Update(dt);
            dungeon->Render(dt);
        }
    }
    // The frame has ended by now. The level is taken out of the shared state first and emptied
    // last, while root still holds it; MonsterLevelSeeds takes its levels down in the same order.
    KryDungeonBase::SetCurrent(nullptr);
    KryMonsterLevel::Forget(dungeon);
    dungeon->ClearAllObjects();
}

std::vector<std::string> MonsterLevelSeeds() {
    FuzzGame game;
    std::vector<std::string> seeds;
    // Variant 0 saves monsters as Init leaves them. Variant 1 saves them unpacked, triggered and
    // angered with a stack of AI controllers, and adds a gold drop and a spawn control.
    for (u32 variant = 0; variant < 2; ++variant) {
        RefPtr<KryDungeonBase> d(new KryDungeonBase("dungeon"));
        KryDungeonBase::SetCurrent(d.Get());
        d->m_MapGenParams.m_TilesetName = "tilesets\\fuzz_cat.vek";
        d->m_MapGenParams.m_RuleSetName = "default";
        d->m_Templates = {{"room", 0, 0, 0}, {"room", 400, 0, 0}, {"room", 800, 0, 0}};
        BuildFuzzRooms(d.Get());
        // A fixed seed for each variant, 1 and 2, so a run does not depend on the clock for its
        // random choices.
        RandomEngine rng(variant + 1);
        // These have to be kinds listed in kFuzzMonsters.
        const s32 types[] = {101, 102, 103, 104};
        for (u32 i = 0; i < 4; ++i) {
            RefPtr<KryMonsterObj> m(new KryMonsterObj());
            // The monsters stand 250 apart at x = 100, 350, 600 and 850, spread over the rooms
            // placed at 0, 400 and 800. The boss follows at 1000.
            m->Init(types[i], u8(i), rng, DMS_IDLE, variant == 1, 0, -100, false, 100.0f + 250.0f * f32(i), 200.0f);
            if (variant) {
                m->Unpack(false);
                m->Trigger(0, nullptr, false);
                m->AddAnger(1);
                // Four controllers are pushed on one monster, so its record carries a stack
                // several deep.
                m->PushAIController(new KryAITeleport(1.0f));
                m->PushAIController(new KryAIEscape(nullptr, 2.0f));
                m->PushAIController(new KryAIStationaryAttack(0));
                m->PushAIController(new KryAICharge());
                m->AddDropSlot(25);
            }
            d->AddObject(m.Get(), false);
        }
        RefPtr<KryMonsterObj> boss(new KryMonsterObj());
        boss->Init(9, 0, rng, DMS_IDLE, false, 3, -100, false, 1000.0f, 200.0f);
        // Moves the boss one stage on, so that the second seed holds a boss past its first stage.
        // The data is checked because it may be null.
        if (variant && boss->m_BossData) boss->m_BossData->AdvanceStage(boss.Get());
        d->AddObject(boss.Get(), false);
        if (variant) {
            RefPtr<KryDropObj> drop(new KryDropObj());
            drop->SetGoldAmount(30);
            drop->SetPos(300.0f, 260.0f);
            d->AddObject(drop.Get(), false);
            RefPtr<KrySpawnMonsterControlObj> spawns(new KrySpawnMonsterControlObj());
            spawns->Setup(100.0f, 4.0f, {600.0f, 200.0f}, 101, 1, 5);
            d->AddObject(spawns.Get(), false);
        }
        RefPtr<VectorFile> out(new VectorFile);
        BasicSerializator writer(out.Get(), false);
        if (writer.SaveHierarchy(d.Get())) seeds.emplace_back(out->m_Data.begin(), out->m_Data.end());
        KryDungeonBase::SetCurrent(nullptr);
        KryMonsterLevel::Forget(d.Get());
        d->ClearAllObjects();
    }
    // The game's level with one object of every class a level file names,
    // its monsters among them, and a monster with each AI controller.
    {
        RefPtr<KryDungeon> d = EveryObjectLevel();
        RandomEngine rng(3);
        u32 i = 0;
        // Walks the registered classes, so a new controller class gets its monster without a
        // change here. Abstract ones are passed over, as no object can be made of them.
        for (Vek::Class* c : Vek::Class::AllClasses()) {
            if (!c->IsKindOf(KryMonsterAIControllerBase::StaticGetClass()) || c->IsAbstract()) continue;
            RefPtr<Vek::RefObj> made(c->CreateObjectUnnamed());
            auto* controller = Vek::VekCast<KryMonsterAIControllerBase>(made.Get());
            if (!controller) continue;
            RefPtr<KryMonsterObj> m(new KryMonsterObj());
            // Places the monsters in rows of eight, 80 apart: i = 9 gives column 1 of row 1, at
            // 180, 380.
            m->Init(101, 0, rng, DMS_IDLE, true, 0, -100, false, 100.0f + 80.0f * f32(i % 8),
                    300.0f + 80.0f * f32(i / 8));
            // Counted before the record is checked, so a monster left out below leaves a gap in
            // the grid.
            ++i;
            m->PushAIController(controller);
            // A monster whose record does not read back is left out, so that one controller does
            // not spoil the seed for the others.
            if (RecordReadsBack(m.Get(), d.Get())) d->AddObject(m.Get(), false);
        }
        // The level is saved before it is taken down, as ClearAllObjects would leave nothing to
        // write.
        seeds.push_back(SavedLevel(d.Get()));
        KryDungeonBase::SetCurrent(nullptr);
        KryMonsterLevel::Forget(d.Get());
        d->ClearAllObjects();
    }
    // The levels of a game played in the program, with its monsters.
    for (std::string& level : PlayedSaveFiles(".dung")) seeds.push_back(std::move(level));
    return seeds;
}

}  // namespace

std::vector<Reader> CreatureReaders() {
    return {{"creature_movers", &FeedCreatureMovers, &CreatureMoverSeeds},
            {"monster_level", &FeedMonsterLevel, &MonsterLevelSeeds}};
}

}  // namespace VekFuzz

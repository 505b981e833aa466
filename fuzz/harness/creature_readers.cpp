// The creatures' reader: the saved state of a creature's hierarchy instance
// with its movers (the records saved levels carry), loaded into an instance
// of a small figure, which is then stepped and drawn.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "tests/support/record_serializator.h"

#include <memory>

namespace VekFuzz {

using namespace Vek;

namespace {

// The saved state's format version that the readers take.
constexpr u8 kStateVersion = 6;

// A figure of a leg and its shadow, in four directions.
RefPtr<HierHierarchy> Figure() {
    Environment::Get();
    RefPtr<HierHierarchy> h(new HierHierarchy("figure"));
    h->SetTexturePath("chars\\fuzz_figure.png");
    h->m_DirectionCount = 4;
    for (u32 d = 0; d < 4; ++d) h->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    for (const char* name : {"leg_0", "shadow"}) {
        auto* part = new HierBodyPart(name);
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
    std::unique_ptr<HierHierarchyInstance> instance(figure->CreateInstance());
    VekTest::RecordSerializator ser(true);
    ser.m_File->m_Data.assign(data, data + size);
    HierSerializeContext ctx{&ser, kStateVersion};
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
    for (HierMover* m : std::initializer_list<HierMover*>{
             new KryTeleportMover(1, true, true, 0, 0), fly,
             new KryColorizeMover(-1, Color(0xFF8080FFu), Color(0x80FF0000u), 0.1f, 0), ghost, new KryMonsterShakeMover,
             new KryMonsterExpMover(2, 4, 0.3f, Color(0xFF208010u), 3), new KryMonsterScatterMover, new KryLaughMover,
             new KryMonsterCastMover, steer, new HierMoverBossIdle(1), new KryLegStompMover})
        instance->InsertMover(m, true);
    instance->Update(0.3f, 100, 80);
    VekTest::RecordSerializator ser(false);
    HierSerializeContext ctx{&ser, kStateVersion};
    if (!instance->Serialize(ctx)) return {};
    return {std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end())};
}

}  // namespace

std::vector<Reader> CreatureReaders() { return {{"creature_movers", &FeedCreatureMovers, &CreatureMoverSeeds}}; }

}  // namespace VekFuzz

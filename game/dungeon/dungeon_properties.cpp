// The dungeon base's run-time class and property table, the map-generation
// hooks, the hook slots to the libraries above and the library's start-up.

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "launcher/core/lum_globals.h"

namespace {

using Dungeon = KryDungeonBase;

// The layer index is a template argument, so the lambdas can use it without capturing anything,
// and each layer gets its own pair of accessors.
template <u32 Layer>
Vek::ValueProperty* LayerProperty(const char* name) {
    return new Vek::GetSetMemberProp<Dungeon, bool>(
        name, [](Dungeon* d) { return d->m_LayerEnabled[Layer]; },
        [](Dungeon* d, const bool& on) {
            d->m_LayerEnabled[Layer] = on;
            return true;
        },
        false, nullptr);
}

void RegisterDungeonProperties(Vek::CppClass* c) {
    // This property has no setter, so it can be read but not changed through the table.
    c->AddValueProperty(new Vek::GetSetMemberProp<Dungeon, f32>(
        "Noise counter", [](Dungeon* d) { return d->m_Loudness; }, nullptr, true, nullptr));
    // The number selects the slot in m_LayerEnabled and the string is just its label, so a change
    // to the order of the layers has to be repeated here.
    c->AddValueProperty(LayerProperty<0>("Layers\\Pre-Floor"));
    c->AddValueProperty(LayerProperty<1>("Layers\\Floor"));
    c->AddValueProperty(LayerProperty<2>("Layers\\Floor Ov."));
    c->AddValueProperty(LayerProperty<3>("Layers\\Path"));
    c->AddValueProperty(LayerProperty<4>("Layers\\Path Ov."));
    c->AddValueProperty(LayerProperty<5>("Layers\\Shadows"));
    c->AddValueProperty(LayerProperty<6>("Layers\\Walls back"));
    c->AddValueProperty(LayerProperty<7>("Layers\\Walls front_sort"));
    c->AddValueProperty(LayerProperty<8>("Layers\\Walls back_sort"));
    c->AddValueProperty(new Vek::GetSetMemberProp<Dungeon, Vek::Color>(
        "Ambient Color", [](Dungeon* d) { return d->m_LightLayer.m_AmbientColor; },
        [](Dungeon* d, const Vek::Color& v) {
            d->m_LightLayer.m_AmbientColor = v;
            return true;
        },
        false, nullptr));
    // The setters of the two sizes store the number and do nothing else; nothing that depends on
    // the size is rebuilt here.
    c->AddValueProperty(new Vek::GetSetMemberProp<Dungeon, s32>(
        "RT Size X", [](Dungeon* d) { return d->m_LightLayer.m_RTSizeX; },
        [](Dungeon* d, const s32& v) {
            d->m_LightLayer.m_RTSizeX = v;
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<Dungeon, s32>(
        "RT Size Y", [](Dungeon* d) { return d->m_LightLayer.m_RTSizeY; },
        [](Dungeon* d, const s32& v) {
            d->m_LightLayer.m_RTSizeY = v;
            return true;
        },
        false, nullptr));
    c->AddGroupProperty(new Vek::GroupProperty("Effects", 0, 0, Vek::Object::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&Dungeon::m_GameSpeedFactor>("GameSpeedFactor"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryDungeonBase, "KryDungeonBase",
                    Vek::ClassSpec<KryDungeonBase>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterDungeonProperties)
                        .Base<Vek::AppObject>())

KryDungeonHooks& KryGetDungeonHooks() {
    // The table is created on the first call, so start-up code can fill it in whatever order it
    // runs. All callers share this one instance and write to it through the reference.
    static KryDungeonHooks hooks;
    return hooks;
}

// Appends one request per special tile, each with a wanted distance along the path. The numbers
// come from the given engine in call order, so moving a line or changing a count shifts all later
// draws and gives another map for the same seed.
void KryDungeonBase::MapGen_DrawRandomLists(std::vector<KrySpecialTileRequest>& requests, Vek::RandomEngine& random) {
    const KryMapGenParams& p = m_MapGenParams;
    const f32 length = p.m_RequestedPathLength;
    // Scales a number from 0 to 1 into the range a to b. With a path length of 100 the range for
    // ordinary tiles is 20 to 80, and a draw of 0.25 gives 20 + 15 = 35.
    auto draw = [&random](f32 a, f32 b) { return a + random.NextFloat01() * (b - a); };
    auto add = [&](u8 function, u32 count) {
        for (u32 i = 0; i < count; ++i) requests.push_back({function, draw(0.2f * length, 0.8f * length)});
    };
    // There is exactly one exit request, drawn first and placed in the later part of the path:
    // between 50 and 90 for a length of 100.
    requests.push_back({p.m_ExitFunction, draw(0.5f * length, 0.9f * length)});
    add(5, p.m_SarcophagusCount);
    // The value serves as a count like the others, so 0 adds no request and draws no number.
    add(8, p.m_FinalLevel);
    add(6, p.m_StandCountA);
    add(7, p.m_StandCountB);
    add(11, p.m_SpecialTile);
    add(12, p.m_EventTile);
    add(13, p.m_ExtraKinds[0]);
    add(14, p.m_ExtraKinds[1]);
}

// Runs the last steps of generation in a fixed order: geometry, population, then clean-up. A
// missing geometry hook is logged and the remaining steps still run, while a missing population
// hook is skipped silently. The result is this same object.
KryDungeonBase* KryDungeonBase::MapGen_FinalizeMap(std::vector<KryPlacedTile>& tiles, Vek::RandomEngine& random,
                                                   f32 pathLength, Vek::Object* ruleSet, bool) {
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    if (hooks.m_InitGeometry)
        hooks.m_InitGeometry(ruleSet, this, tiles, false);
    else
        Vek::Log(Vek::kLogError, "KryDungeonBase::MapGen_FinalizeMap -> no level geometry builder");
    if (hooks.m_PopulateDungeon) hooks.m_PopulateDungeon(ruleSet, this, random, pathLength);
    // The temporary wall colliders are still in place while the population hook runs, and go away
    // after it.
    RemoveTempWallColliders();
    SetupUnfoldEffect();
    // The version is appended to the existing text, so a second call would add it again.
    m_GenerationInfo += "(" + LumGetVersion() + ")";
    return this;
}

/*
 * Holds a tileset's paths and its weight, and translates between the game's overall mod scale and
 * the tileset's own part of it. The weight is stored, while length and progress are computed on
 * demand from totals and ranges that the running game supplies. Without a game both come out as 0.
 */
#include "game/app/levels/kry_balans_tileset.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "game/app/kryvane_game.h"

#include <algorithm>

namespace {

void RegisterTilesetProps(Vek::CppClass* c) {
    using T = KryBalansTileset;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_ModWeight>("Mod Weight"));
    // Registered with a getter alone, since the length follows from the weights and has no member
    // to write to.
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetModLength>("Mod Length"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_TilesetResource>("Tileset Resource"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_PathLengthMult>("Path Length Mult."));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_Color>("Color"));
    c->AddGroupProperty(new Vek::GroupProperty("Paths", 0, T::kPathsGroup, KryBalansPath::StaticGetClass()));
    c->AddGroupProperty(
        new Vek::GroupProperty("Paths Backup", 0, T::kPathsBackupGroup, KryBalansPath::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryBalansTileset, "KryBalansTileset",
                    Vek::ClassSpec<KryBalansTileset>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterTilesetProps)
                        .Base<Vek::Object>()
                        .Base<Vek::IDuplicatable>())

KryBalansTileset::KryBalansTileset(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    // The group indices used here are the same constants the properties above refer to, so a group
    // that moves must move in both places.
    SetGroupCount(2);
    SetGroup(kPathsGroup, &m_Paths);
    SetGroup(kPathsBackupGroup, &m_PathsBackup);
    m_Paths.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
    m_PathsBackup.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

bool KryBalansTileset::Serialize(Vek::ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || (ser->IsLoading() && version != 1)) return false;
    Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
    // The fields carry no tags, so their order is the format: groups, weight, resource, colour,
    // path length multiplier. Reordering them or adding one needs a new version number, and the
    // load test above accepts only 1.
    if (ser->Serialize32(&m_ModWeight, 1) != 1 || !ser->SerializeString(m_TilesetResource)) return false;
    return ser->Serialize32(&m_Color.m_Value, 1) == 1 && ser->Serialize32(&m_PathLengthMult, 1) == 1;
}

// Maps a mod to 0..1 within this tileset's range. With a range of 20 to 50, mod 35 gives 0.5; 10
// gives 0 and 60 gives 1.
f32 KryBalansTileset::GetProgress(f32 mod) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return 0.0f;
    const auto [start, end] = game->GetTilesetModRange(this);
    // An empty or reversed range counts as no progress, which also keeps the division below from
    // dividing by zero.
    if (!(end > start)) return 0.0f;
    return std::clamp((mod - start) / (end - start), 0.0f, 1.0f);
}

f32 KryBalansTileset::GetModLength() {
    KryvaneGame* game = KryvaneGame::Get();
    const f32 total = game ? game->GetTotalTilesetWeight() : 0.0f;
    // The tileset's portion of the total weight, scaled to 115: a weight of 2 out of 8 gives
    // 28.75. A total of zero yields 0 instead of a division by zero.
    return total > 0.0f ? m_ModWeight / total * 115.0f : 0.0f;
}

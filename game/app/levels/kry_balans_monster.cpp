/*
 * Stores, loads and edits the monster entries of the balance data and answers which entry a path
 * gets for one draw. A single entry answers with itself, while a random group draws one of its
 * members. Loading an entry takes two steps: Serialize reads the plain values and leaves the
 * referenced object as a raw pointer, then PostLoad turns that into the weak reference. Edits of
 * type and window pass through setters that keep the name and the window's order in step.
 */
#include "game/app/levels/kry_balans_monster.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "game/app/kryvane_game.h"

#include <algorithm>

namespace {

// Type and Start/End Mod go through their setters, so an edit also renames the entry or clamps the
// window. The remaining properties write their members directly, with no range check.
void RegisterMonsterProps(Vek::CppClass* c) {
    using M = KryBalansMonster;
    c->AddValueProperty(new Vek::GetSetMemberProp<M, u32>(
        "Type", [](M* m) { return m->m_Type; },
        [](M* m, const u32& v) {
            m->SetType(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(new Vek::GetSetMemberProp<M, Vek::Point2D<f32>>(
        "Start/End Mod", [](M* m) { return Vek::Point2D<f32>(m->m_StartMod, m->m_EndMod); },
        [](M* m, const Vek::Point2D<f32>& v) {
            m->SetStartEndMod(v);
            return true;
        },
        false, nullptr));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&M::m_MonstersScale>("Monsters Scale"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&M::m_AvailableForRandomSpawns>("Available For Random Spawns"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&M::m_StairDistMult>("(DISABLED!) Stair Dist Mult"));
}

void RegisterRndGroupProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Monsters", 0, 0, KryBalansMonster::StaticGetClass()));
}

// Saving puts out the written version and passes the last test at once. Loading replaces it with
// the stored byte and accepts only lowest to written, so a file from a newer format is refused
// before its fields are misread.
bool Version(Vek::ObjectSerializator* ser, u8 written, u8 lowest, u8& version) {
    version = written;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    return !ser->IsLoading() || (version >= lowest && version <= written);
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryBalansMonsterBase, "KryBalansMonsterBase",
                    Vek::ClassSpec<KryBalansMonsterBase>().Base<Vek::Object>().Base<Vek::IDuplicatable>())
VEK_IMPLEMENT_CLASS(
    KryBalansMonster, "KryBalansMonster",
    Vek::ClassSpec<KryBalansMonster>().ByName().Stored().Props(&RegisterMonsterProps).Base<KryBalansMonsterBase>())
VEK_IMPLEMENT_CLASS(KryBalansMonstRndGroup, "KryBalansMonstRndGroup",
                    Vek::ClassSpec<KryBalansMonstRndGroup>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterRndGroupProps)
                        .Base<KryBalansMonsterBase>())

KryBalansMonster::KryBalansMonster(const VekString& name) : KryBalansMonsterBase(name) {}

bool KryBalansMonster::Serialize(Vek::ObjectSerializator* ser) {
    u8 version = 0;
    if (!Version(ser, 2, 1, version)) return false;
    if (ser->Serialize32(&m_Type, 1) != 1) return false;
    f32 values[3] = {m_StartMod, m_EndMod, m_MonstersScale};
    if (ser->Serialize32(values, 3) != 3) return false;
    m_StartMod = values[0];
    m_EndMod = values[1];
    m_MonstersScale = values[2];
    if (ser->SerializeBools(&m_AvailableForRandomSpawns, 1) != 1) return false;
    if (ser->IsLoading()) {
        // The old reference is dropped at once, and m_Variant stays empty until PostLoad. The
        // address of m_LoadedVariant is handed over here, so the entry must stay where it is until
        // the pointer has been filled in.
        m_Variant.Reset(nullptr);
        ser->SerializeObjectPointer(reinterpret_cast<void**>(&m_LoadedVariant), Vek::Object::StaticGetClass());
    } else if (ser->WriteU32(m_Variant.Get()) != 4) {
        return false;
    }
    // Version 1 data has no stair multiplier. Reading one anyway would swallow the first bytes of
    // the spawn curve that follows, so the neutral 1.0 is set instead.
    if (version >= 2) {
        if (ser->Serialize32(&m_StairDistMult, 1) != 1) return false;
    } else {
        m_StairDistMult = 1.0f;
    }
    return Kry::SerializePointCurve(m_SpawnCurve, ser);
}

void KryBalansMonster::PostLoad() {
    KryBalansMonsterBase::PostLoad();
    m_Variant.Reset(m_LoadedVariant);
    // Cleared so that no raw pointer outlives the load; from here only the weak reference is used.
    m_LoadedVariant = nullptr;
}

void KryBalansMonster::SetType(u32 type) {
    // Because of this test, giving a new entry type 0 leaves it named "unnamed", as 0 is already
    // its type.
    if (type == m_Type) return;
    m_Type = type;
    // Without a running game the type still changes, but the entry keeps its former name.
    if (KryvaneGame* game = KryvaneGame::Get()) SetName(game->GetMonsterName(type));
}

// The order of the steps matters: both ends are limited first, then the start gives way to the
// end. (-0.2, 1.4) becomes (0, 1), and (0.8, 0.3) becomes (0.3, 0.3), a window without width that
// AccumulateMonsterShares skips.
void KryBalansMonster::SetStartEndMod(Vek::Point2D<f32> window) {
    window.m_X = std::max(window.m_X, 0.0f);
    window.m_Y = std::min(window.m_Y, 1.0f);
    if (window.m_X > window.m_Y) window.m_X = window.m_Y;
    m_StartMod = window.m_X;
    m_EndMod = window.m_Y;
}

VekString KryBalansMonster::GetVariantName() const {
    Vek::Object* variant = m_Variant.Get();
    return variant ? variant->GetName() : VekString();
}

KryBalansMonstRndGroup::KryBalansMonstRndGroup(const VekString& name)
    : Vek::DynGroupHelper<KryBalansMonsterBase>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Monsters);
    m_Monsters.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

bool KryBalansMonstRndGroup::Serialize(Vek::ObjectSerializator* ser) {
    u8 version = 0;
    if (!Version(ser, 1, 1, version)) return false;
    return Vek::DynGroupHelper<KryBalansMonsterBase>::Serialize(ser);
}

KryBalansMonster* KryBalansMonstRndGroup::PickMonster(Vek::RandomEngine& rng) {
    const auto& members = m_Monsters.Members();
    // Tested before the draw because the draw needs a range of at least one; an empty group
    // therefore uses up no random word.
    if (members.empty()) return nullptr;
    return members[rng.NextBelow(u32(members.size()))];
}

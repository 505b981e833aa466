/*
 * Works out how much of each monster a stretch of a level gets. A path asks each member for an
 * entry, cuts the requested interval to that entry's window, integrates the spawn curve over the
 * overlap and adds the result to a share list supplied by the caller. The list can be passed
 * through several calls, and shares of the same entry add up.
 */
#include "game/app/levels/kry_balans_path.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"

#include <algorithm>

namespace {

void RegisterPathProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Monsters", 0, 0, KryBalansMonsterBase::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryBalansPath, "KryBalansPath",
                    Vek::ClassSpec<KryBalansPath>()
                        .ByName()
                        .Stored()
                        .Props(&RegisterPathProps)
                        .Base<Vek::Object>()
                        .Base<Vek::IDuplicatable>())

void KryBalansShares::Add(KryBalansMonster* monster, f32 share) {
    // Entries are matched by address, so two entries of the same monster type keep separate
    // shares. The linear search keeps them in first-added order.
    auto it = std::find_if(m_Entries.begin(), m_Entries.end(), [monster](const auto& e) { return e.first == monster; });
    if (it == m_Entries.end()) it = m_Entries.insert(m_Entries.end(), {monster, 0.0f});
    it->second += share;
}

f32 KryBalansShares::Get(const KryBalansMonster* monster) const {
    for (const auto& [m, share] : m_Entries)
        if (m == monster) return share;
    return 0.0f;
}

void KryBalansShares::RaiseToOne() {
    for (auto& entry : m_Entries) entry.second = std::max(entry.second, 1.0f);
}

KryBalansPath::KryBalansPath(const VekString& name) : Vek::DynGroupHelper<Vek::Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Monsters);
    m_Monsters.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

bool KryBalansPath::Serialize(Vek::ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || (ser->IsLoading() && version != 1)) return false;
    return Vek::DynGroupHelper<Vek::Object>::Serialize(ser);
}

void KryBalansPath::AccumulateMonsterShares(f32 from, f32 to, Vek::RandomEngine& rng, KryBalansShares& shares) {
    for (KryBalansMonsterBase* member : m_Monsters) {
        // A random group draws afresh on each call, even if the window of the chosen entry then
        // misses the interval.
        KryBalansMonster* m = member->PickMonster(rng);
        if (!m) continue;
        const f32 len = m->m_EndMod - m->m_StartMod;
        // A window without width holds no interval.
        if (!(len > 0.0f)) continue;
        // The interval is rescaled to the window's own 0 to 1. For a window of 0.2 to 0.6 and an
        // interval of 0.3 to 0.5, len is 0.4, e is 0.25 and f is 0.75. If the curve integrates to
        // 0.5 there, a scale of 100 gives a share of 20.
        f32 e = (from - m->m_StartMod) / len;
        if (!(e > 0.0f)) e = 0.0f;
        f32 f = (to - m->m_StartMod) / len;
        if (!(f < 1.0f)) f = 1.0f;
        // True when interval and window do not overlap: 0.7 to 0.9 against that same window gives
        // e = 1.25 and f = 1.
        if (!(f > e)) continue;
        const f32 share = Kry::IntegratePointCurve(m->m_SpawnCurve, e, f) * m->m_MonstersScale * len;
        // A zero share must not enter the list, or RaiseToOne would turn it into 1.
        if (share == 0.0f) continue;
        shares.Add(m, share);
    }
    // Runs after all members are added, so shares of 0.4 and 0.4 for one entry become 0.8 and then
    // 1. It covers the whole list, including what earlier calls left in it.
    shares.RaiseToOne();
}

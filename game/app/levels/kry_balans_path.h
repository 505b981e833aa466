#pragma once
// A balance path: the monsters and random groups that appear along one way
// through a tileset, and the shares of them that a level interval gets.

#include "game/app/levels/kry_balans_monster.h"

#include <utility>
#include <vector>

// Shares per balance monster entry, in the order the entries were first added.
class KryBalansShares {
public:
    // Adds to the entry's share; a new entry starts at 0.
    void Add(KryBalansMonster* monster, f32 share);
    // The entry's share, 0 when it has none.
    f32 Get(const KryBalansMonster* monster) const;
    // Raises every share below 1 to 1.
    void RaiseToOne();
    size_t Size() const { return m_Entries.size(); }
    auto begin() const { return m_Entries.begin(); }
    auto end() const { return m_Entries.end(); }

    std::vector<std::pair<KryBalansMonster*, f32>> m_Entries;
};

class KryBalansPath : public Vek::DynGroupHelper<Vek::Object>, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(KryBalansPath)
    explicit KryBalansPath(const VekString& name = VekString("unnamed"));

    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Adds the shares of the path's entries for the interval [from, to] of
    // their windows (0..1 of the tileset's share), each at least 1.
    void AccumulateMonsterShares(f32 from, f32 to, Vek::RandomEngine& rng, KryBalansShares& shares);

    Vek::StdListDynGroup<KryBalansMonsterBase> m_Monsters;
};

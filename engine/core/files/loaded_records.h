#pragma once
// The records of one object-file load by identity, each with its object
// (null for a record that did not load): the records in the order they came,
// found through their indices. Counters from 1, as files of this program
// number their objects, index a plain array; other identities (the addresses
// that older files hold) go through an open-addressing table.

#include "engine/core/types.h"

#include <utility>
#include <vector>

namespace Vek {

class Object;

class LoadedRecords {
public:
    // The record's object slot; null when the identity has not come yet.
    Object** Find(u32 id);
    bool Contains(u32 id) { return Find(id) != nullptr; }
    // The record's slot, added (holding null) when the identity is new. Slots
    // move when records are added.
    Object*& operator[](u32 id);
    size_t Size() const { return m_Records.size(); }
    // Room for this many records, counters among them.
    void Reserve(size_t records);
    // Calls fn(id, object&) for every record in ascending order of identity.
    template <class Fn>
    void ForEachAscending(Fn fn) {
        if (!m_InOrder) {
            SortAscending();
            for (u32 i : m_Ascending) fn(m_Records[i].first, m_Records[i].second);
            return;
        }
        for (auto& [id, obj] : m_Records) fn(id, obj);
    }

private:
    // Index + 1 of the identity's record, 0 when it has not come yet.
    u32 IndexOf(u32 id) const;
    // Where id's index lies in m_Table, or the free cell where it would go.
    size_t Cell(u32 id) const;
    void Grow();
    void SortAscending();

    std::vector<std::pair<u32, Object*>> m_Records;
    // Index + 1 into m_Records per identity, 0 for none.
    std::vector<u32> m_Direct;
    // Index + 1 into m_Records per cell, 0 when free; a power of two long.
    std::vector<u32> m_Table;
    u32 m_Shift = 32;
    size_t m_Hashed = 0;
    // Indices of m_Records by ascending identity, made when they came out of order.
    std::vector<u32> m_Ascending;
    bool m_InOrder = true;
};

}  // namespace Vek

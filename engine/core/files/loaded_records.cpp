#include "engine/core/files/loaded_records.h"

#include <algorithm>

namespace Vek {

namespace {

// Identities below this plus twice the records so far count as counters.
constexpr u32 kDirectSlack = 1024;

}  // namespace

size_t LoadedRecords::Cell(u32 id) const {
    // Fibonacci hashing spreads aligned addresses over the table.
    const size_t mask = m_Table.size() - 1;
    for (size_t cell = size_t(u32(id * 2654435769u) >> m_Shift);; cell = (cell + 1) & mask) {
        const u32 index = m_Table[cell];
        if (index == 0 || m_Records[index - 1].first == id) return cell;
    }
}

void LoadedRecords::Grow() {
    const size_t cells = m_Table.empty() ? 64 : m_Table.size() * 2;
    m_Table.assign(cells, 0);
    m_Shift = 32 - u32(__builtin_ctzll(cells));
    for (size_t i = 0; i < m_Records.size(); ++i) {
        const u32 id = m_Records[i].first;
        if (id >= m_Direct.size() || m_Direct[id] != i + 1) m_Table[Cell(id)] = u32(i + 1);
    }
}

u32 LoadedRecords::IndexOf(u32 id) const {
    if (id < m_Direct.size() && m_Direct[id]) return m_Direct[id];
    return m_Table.empty() ? 0 : m_Table[Cell(id)];
}

Object** LoadedRecords::Find(u32 id) {
    const u32 index = IndexOf(id);
    return index ? &m_Records[index - 1].second : nullptr;
}

Object*& LoadedRecords::operator[](u32 id) {
    if (Object** known = Find(id)) return *known;
    if (!m_Records.empty() && id < m_Records.back().first) m_InOrder = false;
    m_Records.emplace_back(id, nullptr);
    const u32 index = u32(m_Records.size());
    // The array stays within a few times the number of records.
    if (u64(id) < kDirectSlack + 2 * u64(m_Records.size())) {
        if (id >= m_Direct.size()) m_Direct.resize(std::max<size_t>(size_t(id) + 1, 2 * m_Direct.size()), 0);
        m_Direct[id] = index;
    } else {
        // At most half full, so probes stay short and a free cell always exists.
        if ((m_Hashed + 1) * 2 > m_Table.size()) Grow();
        m_Table[Cell(id)] = index;
        ++m_Hashed;
    }
    return m_Records.back().second;
}

void LoadedRecords::Reserve(size_t records) {
    m_Records.reserve(records);
    m_Direct.reserve(kDirectSlack + 2 * records);
}

void LoadedRecords::SortAscending() {
    if (m_Ascending.size() == m_Records.size()) return;
    m_Ascending.resize(m_Records.size());
    for (u32 i = 0; i < m_Ascending.size(); ++i) m_Ascending[i] = i;
    std::sort(m_Ascending.begin(), m_Ascending.end(),
              [this](u32 a, u32 b) { return m_Records[a].first < m_Records[b].first; });
}

}  // namespace Vek

#pragma once
// A list of the members of a slot table (a struct of function pointers and
// flags that upper libraries fill at start), kept beside the struct so that
// a check can walk every slot. VEK_SLOT_LIST_COVERS fails the build when a
// member of the struct is missing from its list or the list is out of
// declaration order.

#include <cstddef>

namespace Vek {

struct SlotEntry {
    const char* m_Name;
    size_t m_Offset;
    size_t m_Size;
    size_t m_Align;
};

#define VEK_SLOT(Table, member) \
    ::Vek::SlotEntry { #member, offsetof(Table, member), sizeof(Table::member), alignof(decltype(Table::member)) }

// True when the entries, in order, lay out every byte of T: each begins
// where the one before ends (rounded up to its alignment) and the last ends
// where T does (rounded up to T's alignment). A member small enough to sit
// in the padding before the next one (a flag after a flag) is not seen.
template <class T, size_t N>
constexpr bool SlotListCovers(const SlotEntry (&entries)[N]) {
    size_t end = 0;
    for (const SlotEntry& e : entries) {
        const size_t start = (end + e.m_Align - 1) / e.m_Align * e.m_Align;
        if (e.m_Offset != start) return false;
        end = start + e.m_Size;
    }
    return (end + alignof(T) - 1) / alignof(T) * alignof(T) == sizeof(T);
}

#define VEK_SLOT_LIST_COVERS(Table, list) \
    static_assert(::Vek::SlotListCovers<Table>(list), "every member of " #Table " is in " #list ", in order")

// Whether the slot of the table holds anything (a function, a set flag).
inline bool IsSlotFilled(const void* table, const SlotEntry& entry) {
    const unsigned char* p = static_cast<const unsigned char*>(table) + entry.m_Offset;
    for (size_t i = 0; i < entry.m_Size; ++i)
        if (p[i]) return true;
    return false;
}

}  // namespace Vek

#pragma once
// A dungeon object that holds drops: a list of drop slots {value, type}
// filled while the level is populated and dropped when the object dies or
// opens. The slots are saved with the object's record.

#include "engine/core/files/object_serializator.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

struct KryDropSlot {
    u16 m_Value = 0;
    u16 m_Type = 0;
};

template <class Base>
class KryDropHolderHelper : public Base {
public:
    // The slots saved with the record: a u32 count, then value and type (u16
    // each) per slot.
    static constexpr u32 kSlotBytes = 4;

    u32 GetDropSlotCount() override { return u32(m_DropSlots.size()); }
    // The slot word: value in the low 16 bits, type in the high 16 bits.
    void AddDropSlot(u32 slot) override { m_DropSlots.push_back({u16(slot & 0xFFFFu), u16(slot >> 16)}); }
    u32 GetDropSlot(u32 index) override {
        if (index >= m_DropSlots.size()) return 0;
        return u32(m_DropSlots[index].m_Value) | (u32(m_DropSlots[index].m_Type) << 16);
    }

    bool SerializeDropSlots(Vek::ObjectSerializator* ser) {
        Vek::BlockIO io(ser);
        u32 count = u32(m_DropSlots.size());
        if (!io.U32(count).Ok()) return false;
        if (io.Loading()) {
            if (!io.Fits(count, kSlotBytes)) return false;
            m_DropSlots.assign(count, KryDropSlot());
        }
        for (KryDropSlot& s : m_DropSlots) io.U16(s.m_Value).U16(s.m_Type);
        return io.Ok();
    }

    std::vector<KryDropSlot> m_DropSlots;
};

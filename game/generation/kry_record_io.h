#pragma once
// Record helpers shared by the tileset classes, on top of the engine's block
// reader: object pointers, skipped bytes, point lists and the build-mod norms.

#include "engine/core/files/file.h"
#include "engine/particles/particle_io.h"

#include <vector>

namespace KryRecordIO {

// Writes the object's identity, or reads one into the slot (filled in after
// the whole file is read, so the slot must outlive the load). A pointer cut
// short fails the block.
template <class T>
void Pointer(Vek::BlockIO& io, T*& slot) {
    if (!io.Ok()) return;
    Vek::ObjectSerializator* ser = io.Serializator();
    if (io.Loading()) {
        slot = nullptr;
        if (io.Fits(1, 4)) ser->SerializeObjectPointer(&slot);
    } else if (ser->WriteU32(slot) != 4) {
        io.Fail();
    }
}

// A pointer field: written from saved, read into loadSlot (which must
// outlive the load: the identity is resolved after the whole file).
template <class T>
void Pointer(Vek::BlockIO& io, T* saved, T*& loadSlot) {
    if (io.Loading()) {
        Pointer(io, loadSlot);
    } else {
        T* p = saved;
        Pointer(io, p);
    }
}

// Passes over count bytes of the stream; false (and the block fails) when
// they are not there.
bool Skip(Vek::BlockIO& io, u32 count);

// A count of s32 points (two values each) written as count, then the
// values; the count is checked against what is left before anything is made.
void Points(Vek::BlockIO& io, std::vector<Vek::Point2D_s32>& points, bool count16);

// Tileset coordinates read from a file lie within +-kMaxCoordinate (far
// beyond any level), so that sums and differences of them stay in range.
constexpr s32 kMaxCoordinate = 1 << 20;
// On reading, fails the block when a value lies outside that range.
void CheckCoordinate(Vek::BlockIO& io, s32 v);
inline void CheckPoint(Vek::BlockIO& io, const Vek::Point2D_s32& p) {
    CheckCoordinate(io, p.m_X);
    CheckCoordinate(io, p.m_Y);
}
// A point read (or written) and checked.
inline void Point(Vek::BlockIO& io, Vek::Point2D_s32& p) {
    io.S32(p.m_X).S32(p.m_Y);
    CheckPoint(io, p);
}
// On reading: false (and the block fails) unless bytes more bytes are left.
bool FitsBytes(Vek::BlockIO& io, u64 bytes);

// The build-mod norms: a byte of 0..200 shown as byte / 200. The setter
// stores value x 200 truncated towards zero, within 0..200.
inline f32 NormFromByte(u8 v) { return f32(v) / 200.0f; }
inline u8 NormToByte(f32 v) {
    if (!(v > 0.0f)) return 0;
    const f32 scaled = v * 200.0f;
    return scaled >= 200.0f ? u8(200) : u8(scaled);
}

}  // namespace KryRecordIO

/*
 * Checks sizes and coordinates against the block being read and reports trouble through the
 * block's own failed state.
 */
#include "game/generation/kry_record_io.h"

namespace KryRecordIO {

bool Skip(Vek::BlockIO& io, u32 count) {
    if (!io.Ok() || !io.Loading() || count == 0) return io.Ok();
    if (!io.Fits(count, 1)) return false;
    io.Serializator()->GetStream()->Seek(s32(count), 1);
    return true;
}

void CheckCoordinate(Vek::BlockIO& io, s32 v) {
    if (io.Loading() && (v < -kMaxCoordinate || v > kMaxCoordinate)) io.Fail();
}

bool FitsBytes(Vek::BlockIO& io, u64 bytes) {
    if (!io.Ok() || !io.Loading()) return io.Ok();
    // Tested in 64 bits because the cast below would wrap: 0x100000001 bytes would pass as 1.
    if (bytes > 0xFFFFFFFFull) {
        io.Fail();
        return false;
    }
    return io.Fits(u32(bytes), 1);
}

void Points(Vek::BlockIO& io, std::vector<Vek::Point2D_s32>& points, bool count16) {
    u32 n = u32(points.size());
    if (count16) {
        u16 n16 = u16(n);
        io.U16(n16);
        n = n16;
    } else {
        io.U32(n);
    }
    if (!io.Ok()) return;
    if (io.Loading()) {
        // Each point takes two s32 values, 8 bytes, so 3 points need 24.
        if (!io.Fits(n, 8)) return;
        points.assign(n, Vek::Point2D_s32());
    }
    for (Vek::Point2D_s32& p : points) Point(io, p);
}

}  // namespace KryRecordIO

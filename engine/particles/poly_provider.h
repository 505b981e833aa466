#pragma once
// The polygon a running effect instance offers to polygon-shape emitters:
// references into data the provider keeps up to date, read within one
// update.

#include "engine/core/object/class.h"
#include "engine/core/root/point.h"

#include <vector>

namespace Vek {

class IPolyProvider {
    VEK_DECLARE_INTERFACE(IPolyProvider)
    // Emit modes, as the emitter's "Emit type".
    static constexpr u32 kInside = 0;
    static constexpr u32 kClosedOutline = 1;
    static constexpr u32 kOpenOutline = 2;

    // Corners in order, in the frame of the emit position.
    virtual const std::vector<Point2D_f32>& GetPolyPoints() = 0;
    // The outline's length; in mode 2 without the closing edge.
    virtual const f32& GetPolyLength() = 0;
    virtual const Point2D_f32& GetPolyMin() = 0;
    virtual const Point2D_f32& GetPolyMax() = 0;
    virtual const u32& GetPolyMode() = 0;
};

// Bounds and outline length of a polygon: minimum and maximum per component
// ((-1, -1) both without corners), the distances corner to corner and back
// to the first, less the closing distance in mode 2.
void MeasurePolygon(const std::vector<Point2D_f32>& corners, u32 mode, Point2D_f32& min, Point2D_f32& max,
                    f32& length);

}  // namespace Vek

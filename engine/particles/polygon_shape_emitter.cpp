/*
 * Spreads new particles inside a polygon or along its outline. MeasurePolygon derives bounds and
 * outline length from the corners, and these feed both the sampling and the scaling of the emit
 * count. Serialize and SetPolygon fill the emitter's own corners and refresh those values through
 * UpdateDerived. StepInstance hands the emitter to the shared StepEmitting; Emit picks the
 * polygon, asks for a count, samples points and turns both point and velocity with the placement.
 */
#include "engine/particles/polygon_shape_emitter.h"

#include "engine/core/object/property.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"
#include "engine/particles/rect_emitter.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

// The corners have no property here; they come in through Serialize or SetPolygon.
void RegisterPolygonProps(CppClass* c) {
    using E = PolygonShapeEmitter;
    c->AddValueProperty(new MemberProp<Point2D_f32>("Speed", MemberOffset(&E::m_Speed)));
    c->AddValueProperty(new MemberProp<Point2D_f32>("Speed Variation", MemberOffset(&E::m_SpeedVariation)));
    c->AddValueProperty(new MemberProp<bool>("Expect PolyProvider", MemberOffset(&E::m_ExpectProvider)));
    RegisterEmitterGroupProps(c);
    c->AddValueProperty(new MemberProp<u32>("Emit type", MemberOffset(&E::m_EmitType)));
}

f32 Distance(const Point2D_f32& a, const Point2D_f32& b) {
    const f32 dx = b.m_X - a.m_X, dy = b.m_Y - a.m_Y;
    return std::sqrt(dx * dx + dy * dy);
}

f32 BoxArea(const Point2D_f32& min, const Point2D_f32& max) {
    return std::fabs(max.m_Y - min.m_Y) * std::fabs(max.m_X - min.m_X);
}

}  // namespace

VEK_IMPLEMENT_CLASS(IPolyProvider, "IPolyProvider", ClassSpec<IPolyProvider>())
VEK_IMPLEMENT_CLASS(PolygonShapeEmitter, "PolygonShapeEmitter",
                    ClassSpec<PolygonShapeEmitter>().ByName().Stored().Props(&RegisterPolygonProps).Base<ParticleEmitter>())

void MeasurePolygon(const std::vector<Point2D_f32>& corners, u32 mode, Point2D_f32& min, Point2D_f32& max,
                    f32& length) {
    length = 0;
    if (corners.empty()) {
        min = max = Point2D_f32(-1, -1);
        return;
    }
    max = min = corners[0];
    for (const Point2D_f32& c : corners) {
        max = Point2D_f32(std::max(max.m_X, c.m_X), std::max(max.m_Y, c.m_Y));
        min = Point2D_f32(std::min(min.m_X, c.m_X), std::min(min.m_Y, c.m_Y));
    }
    // The index wraps, so the closing edge is included: a 10 by 10 square gives 40. Mode 2 then
    // takes that edge off again, which leaves 30.
    for (size_t k = 0; k < corners.size(); ++k) length += Distance(corners[k], corners[(k + 1) % corners.size()]);
    if (mode == IPolyProvider::kOpenOutline) length -= Distance(corners.back(), corners.front());
}

void PolygonShapeEmitter::SetPolygon(const std::vector<Point2D_f32>& corners) {
    m_Polygon = corners;
    UpdateDerived();
}

// The length depends on m_EmitType as well as on the corners, so Serialize calls this once both
// are read.
void PolygonShapeEmitter::UpdateDerived() {
    MeasurePolygon(m_Polygon, m_EmitType, m_BoundsMin, m_BoundsMax, m_OutlineLength);
}

bool PolygonShapeEmitter::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    if (io.Loading()) m_Polygon.clear();
    io.Point(m_Speed).Point(m_SpeedVariation).Bool(m_ExpectProvider).U32(m_EmitType);
    u32 count = u32(m_Polygon.size());
    io.U32(count);
    // The count is checked before the list is sized by it, so a bad count ends the load instead of
    // reserving memory.
    if (!io.Fits(count, 8)) return false;
    if (io.Loading()) m_Polygon.assign(count, Point2D_f32());
    for (Point2D_f32& c : m_Polygon) io.Point(c);
    if (!io.Ok()) return false;
    if (io.Loading()) UpdateDerived();
    return ParticleEmitter::Serialize(ser);
}

bool PolygonShapeEmitter::IsPointInPolygon(f32 x, f32 y, const std::vector<Point2D_f32>& corners) {
    if (corners.size() < 3) return true;
    u32 crossings = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        // Corners are cut towards zero, so (10.9, -3.7) counts as (10, -3), while the tested point
        // keeps its fraction.
        const Point2D_f32 a(std::trunc(corners[i].m_X), std::trunc(corners[i].m_Y));
        const Point2D_f32& next = corners[(i + 1) % corners.size()];
        const Point2D_f32 b(std::trunc(next.m_X), std::trunc(next.m_Y));
        if (x > a.m_X && x > b.m_X) continue;
        if ((y < a.m_Y && y < b.m_Y) || (y > a.m_Y && y > b.m_Y)) continue;
        // An edge doesn't count at its lower end, so a ray through a corner between two edges that
        // both climb counts once, not twice. Level edges drop out here too, which keeps the
        // division below from dividing by zero.
        if (y == std::min(a.m_Y, b.m_Y)) continue;
        // An edge wholly to the right is a sure hit; otherwise the hit's x is worked out at height
        // y. For the edge (0, 0) to (10, 10) and the point (4, 6) it is 6, not left of 4, so it
        // counts.
        if ((x < a.m_X && x < b.m_X) || (y - a.m_Y) / (b.m_Y - a.m_Y) * (b.m_X - a.m_X) + a.m_X >= x) ++crossings;
    }
    return (crossings & 1) != 0;
}

bool PolygonShapeEmitter::SampleOutline(const std::vector<Point2D_f32>& corners, f32 length, f32 u,
                                        Point2D_f32& sample) {
    // h is the distance still to walk. On the square (0, 0), (10, 0), (10, 10), (0, 10) with
    // length 40, u = 0.6 gives 24; two edges use up 20, and the last 4 lead to (6, 10).
    f32 h = u * length;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Point2D_f32& a = corners[k];
        const Point2D_f32& b = corners[(k + 1) % corners.size()];
        const f32 l = Distance(a, b);
        if (h <= l) {
            // An edge of no length holds only its corner.
            const f32 f = l > 0 ? h / l : 0.0f;
            sample = Point2D_f32(a.m_X + (b.m_X - a.m_X) * f, a.m_Y + (b.m_Y - a.m_Y) * f);
            return true;
        }
        h -= l;
    }
    return false;
}

s32 PolygonShapeEmitter::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                      EffectInstanceBase* instance) {
    return StepEmitting(this, dt, x, y, z, rotation, alpha, render, data, instance);
}

s32 PolygonShapeEmitter::Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance,
                              const EffectPlacement& placement) {
    using namespace ParticleRandom;
    const std::vector<Point2D_f32>* points = &m_Polygon;
    f32 length = m_OutlineLength;
    Point2D_f32 min = m_BoundsMin, max = m_BoundsMax;
    f32 factor = 1.0f;
    if (m_ExpectProvider) {
        if (IPolyProvider* provider = VekCast<IPolyProvider>(instance)) {
            points = &provider->GetPolyPoints();
            length = provider->GetPolyLength();
            min = provider->GetPolyMin();
            max = provider->GetPolyMax();
            // The own polygon is the measure for the provider's: outline lengths are compared in
            // the outline modes, areas of the bounding boxes inside. Without a provider the factor
            // stays 1.
            factor = m_EmitType != IPolyProvider::kInside ? ExtentFactor(m_OutlineLength, length)
                                                          : ExtentFactor(BoxArea(m_BoundsMin, m_BoundsMax), BoxArea(min, max));
        }
    }
    const s32 n = GetEmitCount(dt, record, instance, factor);
    if (n <= 0) return 0;
    const f32 r = placement.m_Rotation;
    const f32 s = r == 0 ? 0.0f : std::sin(r), c = r == 0 ? 1.0f : std::cos(r);
    const f32 te = instance->GetEffectTime();
    Point2D_f32 sample;
    s32 made = 0;
    for (s32 i = 0; i < n; ++i) {
        if (m_EmitType != IPolyProvider::kInside) {
            SampleOutline(*points, length, Unit(), sample);
        } else {
            sample.m_X = Between(min.m_X, max.m_X);
            sample.m_Y = Between(min.m_Y, max.m_Y);
            // A miss is dropped, not drawn again, so fewer than n particles may come out. For the
            // triangle (0, 0), (10, 0), (0, 10), which fills half its box, 20 tries leave about
            // 10. The test comes before NewParticle, so a miss creates nothing.
            if (!IsPointInPolygon(sample.m_X, sample.m_Y, *points)) continue;
        }
        Particle* p = NewParticle(te, u32(i));
        const f32 lx = m_Position.m_X + sample.m_X, ly = m_Position.m_Y + sample.m_Y;
        p->m_X = placement.m_X + lx * c - ly * s;
        p->m_Y = placement.m_Y + lx * s + ly * c;
        const f32 vy = m_Speed.m_Y + Signed() * m_SpeedVariation.m_Y;
        const f32 vx = m_Speed.m_X + Signed() * m_SpeedVariation.m_X;
        p->m_VX = vx * c - vy * s;
        p->m_VY = vx * s + vy * c;
        p->m_Angle += r;
        AddParticle(record, p);
        ++made;
    }
    return made;
}

}  // namespace Vek

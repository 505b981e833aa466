/*
 * Draws, hit-tests and saves objects whose body is a hierarchy instance. The base class works at
 * the logical position, while the smoothed class keeps a separate drawn position that SmoothMove
 * pulls after it each update, and uses that for drawing, aiming and hit tests. Both divide y by
 * the vertical scale before handing it to the instance. Code that places a smoothed object must go
 * through SetPos or MoveBy, or the body will glide to the new place instead of jumping.
 */
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/log.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"

VEK_IMPLEMENT_CLASS(KryVisualBaseObj, "KryVisualBaseObj", Vek::ClassSpec<KryVisualBaseObj>().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryVisualBaseSmoothedObj, "KryVisualBaseSmoothedObj",
                    Vek::ClassSpec<KryVisualBaseSmoothedObj>().Base<KryVisualBaseObj>())

namespace {

// The format of the hierarchy instance's saved state.
constexpr u8 kHierStateVersion = 6;

f32 VerticalScale(KryDungeonBase* dungeon) { return dungeon ? dungeon->m_VerticalScale : 1.0f; }

// Saving and loading share this path and version. Movers met on the way are reported to
// RegisterStateRef.
bool SerializeInstanceState(Vek::HierHierarchyInstance* instance, Vek::ObjectSerializator* ser) {
    Vek::HierSerializeContext ctx{ser, kHierStateVersion};
    return instance->Serialize(ctx, &KryVisualBaseObj::RegisterStateRef);
}

}  // namespace

// ---- KryVisualBaseObj ---------------------------------------------------------

KryVisualBaseObj::~KryVisualBaseObj() {
    delete m_HierInst;
    m_HierInst = nullptr;
}

void KryVisualBaseObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // The instance works in unsquashed space: y 100 at scale 0.5 becomes 200.
    if (m_HierInst) m_HierInst->Update(dt, m_X, m_Y / VerticalScale(dungeon));
}

void KryVisualBaseObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    // The index is a loaded byte with no range check, so the modulo keeps it inside the table: 7
    // picks entry 2.
    DrawHierarchy(dungeon, Vek::Color(0xffffffffu), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X,
                  m_Y / VerticalScale(dungeon), dt);
}

void KryVisualBaseObj::RenderPreview(VekTime dt, const Vek::Point2D_s32& target) {
    if (!m_HierInst || target.m_Y == 0) return;
    // The target's aspect ratio stands in for the vertical scale; a zero height was ruled out
    // above because it divides here.
    const f32 s = f32(target.m_X) / f32(target.m_Y);
    for (s32 layer = 0; layer < 2; ++layer)
        m_HierInst->Render(dt, layer, Vek::Color(0xffffffffu), false, 1, m_X, m_Y / s);
}

bool KryVisualBaseObj::SetHierarchy(const char* name, u8 direction) {
    // The old instance goes first, so a failed lookup leaves none rather than the previous body.
    delete m_HierInst;
    m_HierInst = nullptr;
    Vek::HierHierarchy* hierarchy = Vek::HierarchyManager::Get()->GetHierarchy(VekString(name ? name : ""), false);
    if (hierarchy) m_HierInst = hierarchy->CreateInstance();
    if (!m_HierInst) return false;
    SetInstanceDirection(direction);
    return true;
}

void KryVisualBaseObj::SetInstanceDirection(u8 direction) {
    // Only the low four bits are compared, so a request for 18 leaves an instance at 2 untouched.
    if (m_HierInst && m_HierInst->GetCurrentDir() != (direction & 0x0F)) m_HierInst->SetCurrentDir(direction);
}

void KryVisualBaseObj::DrawHierarchy(KryDungeonBase* dungeon, Vek::Color color, Vek::Color outline, f32 x, f32 screenY,
                                     f32 dt) {
    if (!m_HierInst) return;
    // Layer 0 is always drawn white; the caller's colour tints layer 1 only.
    m_HierInst->Render(dt, 0, Vek::Color(0xffffffffu), false, 1, x, screenY);
    // Four copies shifted diagonally by one unit are drawn in the outline colour. The body drawn
    // over them afterwards leaves just a rim visible.
    if (dungeon && dungeon->GetHoveredObject() == this) {
        Vek::Graphics::SetTextureCombineMode(2);
        Vek::Graphics::SetTextureConstantColor(outline.m_Value);
        const f32 offsets[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        for (const auto& o : offsets)
            m_HierInst->Render(dt, 1, Vek::Color(0xff000000u), true, 1, x + o[0], screenY + o[1]);
        // The combine mode is global render state and must be back before the body is drawn, or it
        // would take the outline treatment too.
        Vek::Graphics::SetTextureCombineMode(1);
    }
    m_HierInst->Render(dt, 1, color, false, 1, x, screenY);
}

bool KryVisualBaseObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    return HitTestAt(dungeon, m_X, m_Y, x, y, boundsTest, pixelTest);
}

bool KryVisualBaseObj::HitTestAt(KryDungeonBase* dungeon, f32 ox, f32 oy, f32 px, f32 py, bool boundsTest,
                                 bool pixelTest) {
    if (!m_HierInst) return true;
    Vek::HierHierarchy* h = m_HierInst->GetHierarchy();
    if (!h) return true;
    const f32 s = VerticalScale(dungeon);
    const f32 sx = ox, sy = oy / s, qy = py / s;
    if (boundsTest && !h->IsPointInBounds(m_HierInst, Vek::Point2D_f32(px, qy), sx, sy)) return false;
    if (!pixelTest) return true;
    // The point itself is not probed, only its four diagonal neighbours, which gives thin parts a
    // little tolerance: (50, 80) tries (49, 79), (51, 79), (49, 81) and (51, 81).
    const f32 probes[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Asked for at most once, on the first probe, and only if the bounds test did not run before
    // it; the pose does not change between probes.
    bool rebuild = !boundsTest;
    for (const auto& p : probes) {
        if (h->HitTest(m_HierInst, rebuild, sx, sy, Vek::Point2D_f32(px + p[0], qy + p[1]))) return true;
        rebuild = false;
    }
    return false;
}

bool KryVisualBaseObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (io.Loading()) {
        VekString name;
        if (!io.String(name).Ok()) return false;
        // An empty name stands for no body, and no instance state follows it in the record.
        if (name.empty()) {
            delete m_HierInst;
            m_HierInst = nullptr;
            return true;
        }
        // The instance must exist first, since the saved state is read into it.
        if (!SetHierarchy(name.c_str(), 0)) return false;
        if (!SerializeInstanceState(m_HierInst, ser)) {
            Vek::Log(Vek::kLogWarning, "failed to load hierarchy inst state: %s", name.c_str());
            return false;
        }
        return true;
    }
    Vek::HierHierarchy* h = m_HierInst ? m_HierInst->GetHierarchy() : nullptr;
    VekString name = h ? h->GetName() : VekString();
    if (!io.String(name).Ok()) return false;
    // State is written only after a non-empty hierarchy, matching the loader. An instance without
    // a hierarchy is saved as an empty name and loads as none.
    if (h && !SerializeInstanceState(m_HierInst, ser)) {
        Vek::Log(Vek::kLogWarning, "failed to save hierarchy inst state: %s", name.c_str());
        return false;
    }
    return true;
}

void KryVisualBaseObj::RegisterStateRef(u32 id, Vek::HierMover* mover) {
    // With no current level the reference is dropped, so the level must be current before its
    // objects load.
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent()) dungeon->RegisterStateObject(id, mover);
}

// ---- KryVisualBaseSmoothedObj -------------------------------------------------

void KryVisualBaseSmoothedObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    SmoothMove(dt, 0.1f, dungeon, true, false);
}

void KryVisualBaseSmoothedObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    DrawHierarchy(dungeon, Vek::Color(0xffffffffu), kOutlineColors[m_OutlineColor % kOutlineColorCount], m_DrawnX,
                  m_DrawnY / VerticalScale(dungeon), dt);
}

void KryVisualBaseSmoothedObj::SetPos(f32 x, f32 y) {
    m_X = x;
    m_Y = y;
    // The previous position moves too, so a frozen SmoothMove, which does not refresh it, sees no
    // motion and does not turn the body.
    m_DrawnX = m_PrevDrawnX = x;
    m_DrawnY = m_PrevDrawnY = y;
    m_VelX = m_VelY = 0;
}

void KryVisualBaseSmoothedObj::MoveBy(f32 dx, f32 dy) {
    m_X += dx;
    m_Y += dy;
    m_DrawnX = m_PrevDrawnX = m_X;
    m_DrawnY = m_PrevDrawnY = m_Y;
}

bool KryVisualBaseSmoothedObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // These follow the base record, so the order here is part of the save format. Velocities are
    // held to the same limit as places.
    io.F32(m_DrawnX).F32(m_DrawnY).F32(m_PrevDrawnX).F32(m_PrevDrawnY).F32(m_VelX).F32(m_VelY);
    if (io.Loading() && io.Ok())
        for (f32 v : {m_DrawnX, m_DrawnY, m_PrevDrawnX, m_PrevDrawnY, m_VelX, m_VelY})
            if (!KryIsSavedPlace(v)) {
                Vek::Log(Vek::kLogError, "KryVisualBaseSmoothedObj::Serialize -> a place or size outside any level: %g",
                         v);
                return false;
            }
    return io.Ok();
}

bool KryVisualBaseSmoothedObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    // Tests the body where the player sees it, which can trail the logical position.
    return HitTestAt(dungeon, m_DrawnX, m_DrawnY, x, y, boundsTest, pixelTest);
}

void KryVisualBaseSmoothedObj::SmoothMove(f32 dt, f32 smoothTime, KryDungeonBase* dungeon, bool updateDirection,
                                          bool freeze) {
    if (!freeze) {
        m_PrevDrawnX = m_DrawnX;
        m_PrevDrawnY = m_DrawnY;
        // The same spring as Kry::SmoothDamp2D, but smoothTime is not clamped here and must be
        // above zero. With smoothTime 0.1 and dt 0.01, e is about 0.819; a resting body 10 behind
        // moves about 0.17 and gains speed 32.8.
        const f32 w = 2.0f / smoothTime;
        const f32 k = w * dt;
        const f32 e = 1.0f / (1.0f + k + 0.48f * k * k + 0.235f * k * k * k);
        auto axis = [&](f32& drawn, f32& vel, f32 logical) {
            const f32 c = drawn - logical;
            const f32 t = (vel + w * c) * dt;
            vel = (vel - w * t) * e;
            drawn = logical + (c + t) * e;
        };
        axis(m_DrawnX, m_VelX, m_X);
        axis(m_DrawnY, m_VelY, m_Y);
    }
    if (!m_HierInst) return;
    // Runs even when frozen, so the body still animates in place.
    m_HierInst->Update(dt, m_DrawnX, m_DrawnY / VerticalScale(dungeon));
    if (updateDirection) {
        const f32 dx = m_DrawnX - m_PrevDrawnX, dy = m_DrawnY - m_PrevDrawnY;
        // The limit is on squared length, so steps under about 0.032 units keep the old facing and
        // a settling body does not jitter between directions.
        if (dx * dx + dy * dy > 0.001f) SetInstanceDirection(Kry::GetDirectionSector16FromDelta(dx, dy));
    }
}

bool KryVisualBaseSmoothedObj::TryPlaceAtSmoothedPos(KryDungeonBase* dungeon) {
    if (!dungeon) return false;
    // The level may hold the last reference, and removal would then destroy the object in
    // mid-call.
    Vek::RefPtr<KryVisualBaseSmoothedObj> hold(this);
    dungeon->RemoveObject(this, 0.0f);
    const f32 x = m_X, y = m_Y;
    const f32 drawnX = m_DrawnX, drawnY = m_DrawnY;
    // The logical position must change before AddObject, and while the object is out of the grid.
    SetPos(drawnX, drawnY);
    if (dungeon->AddObject(this, true)) return true;
    SetPos(x, y);
    // SetPos has just snapped the body to the logical place, so the drawn position is put back to
    // avoid a visible jump. The velocity stays zero.
    m_DrawnX = drawnX;
    m_DrawnY = drawnY;
    dungeon->AddObject(this, false);
    return false;
}

/*
 * Draws a rising figure cut off at the floor line and feeds a dust effect with the polygon where
 * its outline crosses that line. Render records the instance and the draw position, and Update
 * builds the cross-section from them, so there is none before the first draw. The points live in
 * the renderer, and the effect instance reads them through a pointer. Once the mover is gone and
 * the dust has died out, Leave detaches the renderer.
 */
#include "game/creatures/movers/hier_floor_appear_renderer.h"

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"

#include <algorithm>

using namespace Vek;

VEK_IMPLEMENT_CLASS(CustomRendererEffectInstance, "CustomRendererEffectInstance",
                    ClassSpec<CustomRendererEffectInstance>().Base<EffectInstanceBase>().Base<IPolyProvider>())
VEK_IMPLEMENT_CLASS(HierFloorAppearRenderer, "HierFloorAppearRenderer",
                    ClassSpec<HierFloorAppearRenderer>().Base<HierRenderer>())

const std::vector<Point2D_f32>& CustomRendererEffectInstance::GetPolyPoints() {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::vector<Point2D_f32> none;
    return m_Points ? *m_Points : none;
}

// Defined here, where ParticleEffect is a complete type; the header only declares it.
HierFloorAppearRenderer::~HierFloorAppearRenderer() = default;

void HierFloorAppearRenderer::SetEffect(const VekString& path) {
    // The instance goes first, as it was set up with the effect that is dropped next.
    m_EffectInstance.reset();
    m_Effect = nullptr;
    if (path.empty()) return;
    m_Effect = EffectManager::Get()->GetEffect(path, false);
    if (!m_Effect) return;
    m_EffectInstance = std::make_unique<CustomRendererEffectInstance>();
    m_EffectInstance->SetEffect(m_Effect.Get());
    // Points at the member itself, so a rebuilt cross-section needs no further call, but the
    // renderer must stay at its address.
    m_EffectInstance->m_Points = &m_CrossSection;
}

void HierFloorAppearRenderer::Attach(HierHierarchyInstance* instance) {
    if (!instance) return;
    m_Attached = instance;
    const HierRect bounds = instance->GetBounds();
    const f32 height = bounds.m_Bottom - bounds.m_Top;
    KryFloorAppearMover* mover = m_Jump ? new KryFloorAppearMoverJump(height, 1) : new KryFloorAppearMover(height, 10);
    // A weak reference: it does not keep the mover alive, so later uses go through LiveMover.
    m_Mover.Reset(mover);
    instance->InsertMover(mover);
}

bool HierFloorAppearRenderer::Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance,
                                     Texture* texture, s32 layer, f32 x, f32 y) {
    m_Instance = instance;
    if (entries.empty()) return true;
    m_DrawX = x;
    m_DrawY = y;
    ClipRect saved;
    const bool hadClip = Graphics::GetClipRect(&saved);
    const bool clipping = Graphics::IsClipInScreenSpace();
    if (clipping) {
        // Flushes before the clip changes, so that sprites already queued are drawn under the clip
        // they were queued with.
        Graphics::FlushBatch(false);
        Graphics::SetClipInScreenSpace(false);
    }
    // Below the floor line nothing shows; in the last fifth of the rise the
    // cut moves down to 30 units below it.
    const KryFloorAppearMover* mover = LiveMover();
    const f32 p = mover ? mover->m_Remaining : 0.0f;
    // At p = 0.1 the cut lies 15 units below the floor line. Without a live mover p is 0 and the
    // full 30 apply.
    const f32 extra = p < 0.2f ? (0.2f - p) * 150 : 0.0f;
    Graphics::FlushBatch(false);
    const ClipRect cut{x - 300, y - 400, x + 300, y + extra};
    Graphics::SetClipRect(&cut);
    for (const HierDrawEntry& e : entries) e.m_Element->Draw(frame, texture, instance, e);
    // The figure has to be drawn out before the cut is lifted; the dust after it is not clipped to
    // the floor.
    Graphics::FlushBatch(false);
    Graphics::SetClipRect(nullptr);
    if (m_EffectInstance && m_EffectInstance->GetEffect()) {
        const Point2D_f32& at = instance->GetDrawOffset();
        StepDust([&] { m_EffectInstance->FlushPendingUpdate(0, at.m_X, at.m_Y, 0, 1); });
    }
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    // The mode returns before the saved rectangle, which was read while that mode was on.
    if (clipping) Graphics::SetClipInScreenSpace(true);
    if (hadClip) Graphics::SetClipRect(&saved);
    return true;
}

KryFloorAppearMover* HierFloorAppearRenderer::LiveMover() const {
    KryFloorAppearMover* mover = m_Mover.Get();
    return mover && !mover->IsFinished() && mover->GetInstance() ? mover : nullptr;
}

void HierFloorAppearRenderer::Update(f32 dt) {
    if (m_Left) return;
    if (!LiveMover()) {
        if (!m_EffectInstance) return Leave();
        // No more dust; gone with the last particle.
        m_EffectInstance->m_Flags |= EffectInstanceBase::kFinished;
        if (m_EffectInstance->GetParticleCount() == 0) return Leave();
    }
    if (!m_EffectInstance) return;
    // The old points go before the step, so StepDust holds the emitters back here. The points
    // built below serve the flush in the next Render.
    m_CrossSection.clear();
    // The emitters take the cross-section's points as they are.
    StepDust([&] { m_EffectInstance->Update(dt, 0, 0, 0, 0, 1); });
    if (!m_Instance) return;
    BuildCrossSection();
}

template <class Step>
void HierFloorAppearRenderer::StepDust(Step&& step) {
    // Where the figure does not cross the floor there is nothing to emit
    // along: the emitters would take the empty polygon's bounds.
    EffectInstanceBase& fx = *m_EffectInstance;
    // An effect already finished is not held, so the flag that Update sets at the end of the rise
    // is not cleared again below.
    const bool hold = m_CrossSection.empty() && !fx.IsFinished();
    if (hold) fx.m_Flags |= EffectInstanceBase::kFinished;
    step();
    // If the last pass ended during the step, the flag stays set and the effect remains finished.
    if (hold && fx.GetRemainingLoops() != EffectInstanceBase::kLastPassEnded)
        fx.m_Flags &= u8(~EffectInstanceBase::kFinished);
}

void HierFloorAppearRenderer::BuildCrossSection() {
    std::vector<Point2D_f32> outline;
    HierHierarchy* h = m_Instance->GetHierarchy();
    if (h) h->BuildPolygon(m_Instance, kEffectsGroup, outline, m_DrawX, m_DrawY);
    const f32 y = m_DrawY;
    if (!outline.empty()) {
        // Repeating the first point closes the outline, so the edge from last to first is tested
        // too.
        outline.push_back(outline.front());
        for (size_t i = 0; i + 1 < outline.size(); ++i) {
            const Point2D_f32& a = outline[i];
            const Point2D_f32& b = outline[i + 1];
            if (y < std::min(a.m_Y, b.m_Y) || y > std::max(a.m_Y, b.m_Y)) continue;
            const f32 m = b.m_X == a.m_X ? 0.0f : (b.m_Y - a.m_Y) / (b.m_X - a.m_X);
            if (m == 0) {
                m_CrossSection.push_back(a);
                m_CrossSection.push_back(b);
            } else {
                // For an edge from (0, 90) to (20, 110) and a floor line at 100, m is 1 and the
                // crossing lies at x = 10.
                m_CrossSection.push_back(Point2D_f32((y - (a.m_Y - m * a.m_X)) / m, y));
            }
        }
    }
    const size_t count = m_CrossSection.size();
    // Crossings pair up into stretches only when their count is even; otherwise the points stay as
    // found.
    if (count > 0 && count % 2 == 0) {
        std::sort(m_CrossSection.begin(), m_CrossSection.end(),
                  [](const Point2D_f32& a, const Point2D_f32& b) { return a.m_X < b.m_X; });
        // Each stretch where the figure crosses the floor becomes a strip 5
        // units deep.
        const f32 below = y + 5;
        std::vector<Point2D_f32>& c = m_CrossSection;
        // Works from the back so that the inserts do not shift the indices still to come.
        // Crossings x0 to x3 end up as x0 below, x0, x1, x1 below, x2 below, x2, x3, x3 below.
        // With two crossings the loop does not run and the two inserts after it make the single
        // strip.
        for (size_t i = count - 2; i > 0; i -= 2) {
            c.insert(c.begin() + std::ptrdiff_t(i), Point2D_f32(c[i].m_X, below));
            c.insert(c.begin() + std::ptrdiff_t(i), Point2D_f32(c[i - 1].m_X, below));
        }
        c.insert(c.begin(), Point2D_f32(c.front().m_X, below));
        c.push_back(Point2D_f32(c.back().m_X, below));
    }
    // Also runs for an empty section, so the bounds and length belong to the current points. Needs
    // an effect instance, which Update has checked.
    MeasurePolygon(m_CrossSection, IPolyProvider::kInside, m_EffectInstance->m_Min, m_EffectInstance->m_Max,
                   m_EffectInstance->m_Length);
}

void HierFloorAppearRenderer::Leave() {
    m_Left = true;
    if (m_Instance) m_Instance->UpdatePolygonContainers();
    // The instance's reference goes; its update holds one across this call.
    if (m_Attached && m_Attached->GetRenderer() == this) m_Attached->SetRenderer(nullptr);
}

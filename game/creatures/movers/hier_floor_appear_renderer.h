#pragma once
// The renderer of a creature that rises out of the floor: it pairs with the
// floor-appear mover it makes itself, hides everything below the floor line
// while the figure rises (in the last fifth of the rise the cut moves 30
// units down so the feet and shadow show), and plays a dust effect along the
// line where the figure breaks through the floor. When the mover is done
// and the last particle has died, the renderer leaves its instance, which
// then draws normally again.
//
// Installing one: construct, Attach (instance), SetEffect (path), set the
// mover's speed (the rise lasts 1 / speed seconds), then
// HierHierarchyInstance::SetRenderer, whose reference is the one the
// renderer gives up when it leaves.

#include "engine/animation/hier_renderer.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/poly_provider.h"
#include "game/creatures/movers/floor_appear_movers.h"

#include <memory>
#include <vector>

namespace Vek {
class ParticleEffect;
}

// The dust effect's instance, which also gives its emitters the polygon
// where the figure crosses the floor.
class CustomRendererEffectInstance : public Vek::EffectInstanceBase, public Vek::IPolyProvider {
    VEK_DECLARE_CLASS(CustomRendererEffectInstance)
    CustomRendererEffectInstance() = default;

    const std::vector<Vek::Point2D_f32>& GetPolyPoints() override;
    const f32& GetPolyLength() override { return m_Length; }
    const Vek::Point2D_f32& GetPolyMin() override { return m_Min; }
    const Vek::Point2D_f32& GetPolyMax() override { return m_Max; }
    // 0: the points form a closed polygon.
    const u32& GetPolyMode() override { return m_OpenFlag; }

    Vek::Point2D_f32 m_Max{-1, -1};
    Vek::Point2D_f32 m_Min{-1, -1};
    f32 m_Length = 0;
    // The renderer's cross-section; none until it sets its effect.
    const std::vector<Vek::Point2D_f32>* m_Points = nullptr;
    u32 m_OpenFlag = 0;
};

class HierFloorAppearRenderer : public Vek::HierRenderer {
    VEK_DECLARE_CLASS(HierFloorAppearRenderer)
    // The polygon group whose outline the dust follows.
    static constexpr const char* kEffectsGroup = "Effects";

    // With jump the rise is a leap out of the floor (KryFloorAppearMoverJump).
    explicit HierFloorAppearRenderer(bool jump = false) : m_Jump(jump) {}
    ~HierFloorAppearRenderer() override;

    // Draws the entries clipped to the floor line, then the dust.
    bool Render(f32 frame, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance, Vek::Texture* texture,
                s32 layer, f32 x, f32 y) override;
    // Follows the figure with the dust; leaves the instance once the rise is
    // over and no particle is left.
    void Update(f32 dt) override;
    // Makes the rise's mover, as high as the figure, at the head of the
    // instance's movers.
    void Attach(Vek::HierHierarchyInstance* instance) override;
    void InitEx(Vek::HierDrawList&, Vek::HierHierarchyInstance*) override {}
    bool UsesInitEx() override { return false; }

    // The dust effect of the path; an empty path (or one that names no
    // effect) leaves none.
    void SetEffect(const VekString& path);
    // The rise's mover while it lives.
    KryFloorAppearMover* GetMover() const { return m_Mover.Get(); }
    CustomRendererEffectInstance* GetEffectInstance() const { return m_EffectInstance.get(); }
    const std::vector<Vek::Point2D_f32>& GetCrossSection() const { return m_CrossSection; }

    // Where the instance was drawn last; drawY is the floor line.
    f32 m_DrawX = 0;
    f32 m_DrawY = 0;

private:
    // The points where the "Effects" outline crosses the floor line, made
    // into strips 5 units deep, and the provider's bounds and length.
    void BuildCrossSection();
    // Runs a step of the dust; while there is no cross-section it emits nothing.
    template <class Step>
    void StepDust(Step&& step);
    void Leave();
    // The mover while it plays in an instance's list; a finished or removed
    // one is gone.
    KryFloorAppearMover* LiveMover() const;

    Vek::RefPtr<Vek::ParticleEffect> m_Effect;
    Vek::WeakPtr<KryFloorAppearMover> m_Mover;
    std::unique_ptr<CustomRendererEffectInstance> m_EffectInstance;
    std::vector<Vek::Point2D_f32> m_CrossSection;
    // The instance drawn last (not owned); null until the first draw.
    Vek::HierHierarchyInstance* m_Instance = nullptr;
    // The instance attached to, whose reference the renderer gives up.
    Vek::HierHierarchyInstance* m_Attached = nullptr;
    bool m_Jump;
    bool m_Left = false;
};

#pragma once
// An electric bolt between a start and an end point: a ribbon of textured
// quads along a curve with a wandering middle, jittering kinks, a flickering
// width, tapered ends, a reveal and a fade-out, looked up by preset name. A
// preset may attach a particle effect, which sees the bolt's outline as a
// polygon.

#include "engine/core/root/color.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/poly_provider.h"
#include "engine/core/object/app_object.h"

#include <memory>
#include <vector>

namespace Vek {

struct LightningPreset {
    // Takes the beam texture "textures\beam.tex" from the texture manager.
    LightningPreset();

    f32 m_JitterAmplitude = 15.0f;
    f32 m_JitterIntervalMin = 0.0f;
    f32 m_JitterIntervalMax = 0.1f;
    u32 m_JitterChance = 60;
    f32 m_EndTaper = 0.1f;
    f32 m_StartTaper = 0.1f;
    s32 m_Segments = 8;
    f32 m_EndWidth = 30.0f;
    f32 m_StartWidth = 30.0f;
    f32 m_TextureRepeat = 0.005f;
    f32 m_TextureScrollSpeed = 3.0f;
    f32 m_WidthNoiseAmount = 1.0f;
    f32 m_WidthNoiseFrequency = 10.0f;
    f32 m_WidthNoiseSpeed = 5.0f;
    f32 m_WobbleAmplitude = 120.0f;
    f32 m_WobbleSpeed = 1.0f;
    f32 m_InitialReveal = 0.0f;
    f32 m_Life = -1.0f;
    f32 m_AlphaMultiplier = 1.0f;
    s32 m_KinkCount = 5;
    Color m_Color{0xFFFFFFFFu};
    RefPtr<Texture> m_Texture;
    VekString m_EffectPath;
    u8 m_RemoveWhenFaded = 0;
    u8 m_BuildOutline = 0;
};

class VekLightningFX;

// The effect instance of a bolt; its polygon is the bolt's outline.
class VekLightningParticleInstance : public EffectInstanceBase, public IPolyProvider {
    VEK_DECLARE_CLASS(VekLightningParticleInstance)
    explicit VekLightningParticleInstance(VekLightningFX* bolt) : m_Bolt(bolt) {}
    const std::vector<Point2D_f32>& GetPolyPoints() override;
    const f32& GetPolyLength() override;
    const Point2D_f32& GetPolyMin() override;
    const Point2D_f32& GetPolyMax() override;
    const u32& GetPolyMode() override;

    VekLightningFX* m_Bolt;
};

class VekLightningFX : public AppObject {
    VEK_DECLARE_CLASS(VekLightningFX)
    explicit VekLightningFX(const VekString& name = VekString("unnamed"), const VekString& preset = "default",
                            f32 startX = 100, f32 startY = 100, f32 midX = 1000, f32 midY = 100, f32 endX = 512,
                            f32 endY = 700);
    ~VekLightningFX() override;

    // Copies the preset into the process-wide table under the name.
    static void AddPreset(const LightningPreset& preset, const VekString& name);
    static void ErasePreset(const VekString& name);
    static std::shared_ptr<const LightningPreset> FindPreset(const VekString& name);
    static u32 GetPresetCount();

    bool Update(VekTime dt) override;
    bool Render(VekTime frame) override;

    // The curve through the three points at t in [0, 1], without kinks.
    Point2D_f32 CurveAt(f32 t) const;
    // The kink offset at t; 0 at both ends.
    Point2D_f32 KinkAt(f32 t) const;
    // Half-width and colour of the ribbon at t.
    f32 WidthAt(f32 t) const;
    Color ColorAt(f32 t) const;

    Point2D_f32 m_Start, m_Middle, m_End;
    Point2D_f32 m_Velocity;
    std::shared_ptr<const LightningPreset> m_Preset;
    // Grows to 1 at 3.5 per second.
    f32 m_Reveal = 0.5f;
    // -1 while not fading; 0 starts the fade; 1 is fully faded.
    f32 m_FadeOut = -1.0f;
    f32 m_AlphaMultiplier = 1.0f;
    f32 m_Life = -1.0f;
    bool m_RemoveWhenFaded = false;
    std::vector<Point2D_f32> m_Kinks;
    f32 m_JitterTimer = 0.0f;
    f32 m_TexturePhase = 0.0f;
    f32 m_WobblePhase = 0.0f;
    f32 m_WidthNoisePhase = 0.0f;
    // 2 x segments + 2 corners: from the end along one side to the start and
    // back along the other.
    std::vector<Point2D_f32> m_Outline;
    Point2D_f32 m_OutlineMin, m_OutlineMax;
    f32 m_OutlineLength = 0.0f;
    u32 m_OutlineMode = IPolyProvider::kInside;
    std::unique_ptr<VekLightningParticleInstance> m_Particles;

private:
    void DrawKinks();
    // Leaves every parent while a reference of its own keeps it alive.
    void LeaveScene();
};

}  // namespace Vek

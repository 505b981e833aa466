#pragma once
// The base of the HUD's life and mana orbs: what both share and the pieces
// they draw and animate from their own update and render: the "+N" gain
// popup, a random shake offset, the heartbeat pulse and the textured disc of
// the orb's liquid, drawn for both orbs into one target. The orbs decide
// when the pulse, the shake and the popup start. Both orbs have the same
// four effects of their demon (the gain, the eyes, the back and the front),
// loaded by the orb's kind.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/widgets/kry_hud_effect.h"

#include <span>

namespace Vek {
class EffectInstanceBase;
}

class LumSharedRenderTargetBase;

class KryGUIBall : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryGUIBall)
    explicit KryGUIBall(const VekString& name = VekString("unnamed"));
    ~KryGUIBall() override;

    // The popup with the transform at the orb's centre, then the gain effect.
    void DrawGainPopup();
    // This frame's random offset (whole steps of the shake strength in
    // -20..20 on each axis); (0, 0) without a shake.
    void GetShakeOffset(Vek::Point2D_f32& out) const;
    // Advances the heartbeat: a small shrink, a swell to +0.4, a plateau of
    // 2 seconds (or while held), the fall back and a second small shrink.
    void UpdatePulse(VekTime dt);
    // Both orbs' liquids share one render target, of squares of this size
    // (in units) side by side: each orb draws its liquid into its own square
    // (its m_LiquidSquare), whose middle 160 units its disc shows.
    static constexpr s32 kLiquidSquare = 256;
    static constexpr s32 kLiquidSquares = 2;
    // The target is the level's (KryLevelTarget), the squares its liquid part.
    static LumSharedRenderTargetBase& LiquidTarget();
    // The target's part for squares of `square` texels.
    static Vek::ScreenRect LiquidPart(s32 square);
    // Draws the liquid of each orb into its square, all in one pass over the
    // target, each moved by the shake offset it takes for its frame then:
    // the orb's next Render draws its disc from there with that offset. An
    // orb rendered without such a pass draws its liquid alone first. The
    // target holds as many texels a unit as the screen has pixels a unit
    // (at most one), so that the disc samples about a texel a pixel.
    static void DrawLiquids(std::span<KryGUIBall* const> orbs);
    // Texels a unit of the liquid the target holds: its part's squares over
    // kLiquidSquare (1 before any).
    static f32 LiquidTexelsPerUnit(const LumSharedRenderTargetBase& target);
    // The part of a liquid texture of width x height (texture coordinates)
    // that the disc of a square shows, for squares of texelsPerUnit texels
    // a unit from texel (left, top) on; empty without a texture.
    static Vek::ClipRect LiquidUv(u32 square, u32 width, u32 height, f32 texelsPerUnit = 1, s32 left = 0, s32 top = 0);
    // The same in the target's part as its last pass drew it.
    static Vek::ClipRect LiquidUv(u32 square, const LumSharedRenderTargetBase& target);
    // A disc of 32 segments with the bound texture, its bounding square
    // showing the part uv of it.
    static void DrawTexturedDisc(f32 cx, f32 cy, f32 radius, const Vek::ClipRect& uv);
    // A square about the centre that lies wholly inside that disc (of 32
    // segments), with a little to spare.
    static Vek::ClipRect DiscInterior(f32 radius);
    // The texels of a texture of width x height that a disc showing the
    // part uv of it samples, widened by two against the filtering: the rest
    // of it never shows.
    static Vek::ClipRect DiscTexels(const Vek::ClipRect& uv, u32 width, u32 height);
    // The current and the highest value on the number plate under the orb,
    // each centred in its half beside the separator at x 0; a value that
    // would reach the separator so (from two digits on) is set a few units
    // off it instead, as the separator would cover its inner digit.
    static void DrawPlateNumbers(Vek::Font* font, const char* current, Vek::Color currentColor, const char* highest,
                                 Vek::Color highestColor);

    // A gained point: the popup counts one more, the pulse holds and the
    // wings rise (with their sound when no pulse ran), the gain effect plays.
    void AddExtraPoint();
    // The hold of the gained points ends; the add effect stops.
    void CommitPoints() {
        m_PulseHold = false;
        m_Add.Stop();
    }
    // The back, front and eyes effects play again from their start.
    void RestartPulseEffects() {
        m_Back.Reset(false);
        m_Front.Reset(false);
        m_Eyes.Reset(false);
    }
    void RestartWingEffects() { RestartPulseEffects(); }
    s32 AddExtraPointProp() {
        AddExtraPoint();
        return 0;
    }
    s32 CommitPointsProp() {
        CommitPoints();
        return 0;
    }
    // The wings rise: the pulse starts when none runs and the back, front
    // and eyes effects play; the orbs add the sound and their own parts.
    virtual void RaiseWings(bool playSound);

    // The popup's font (the orbs take the drawer's font 9).
    Vek::RefPtr<Vek::Font> m_Font;
    // Played with the popup; stopped when the pulse ends; stopped as the
    // pulse enters its last dip (both).
    Vek::EffectInstanceBase* m_GainEffect = nullptr;
    Vek::EffectInstanceBase* m_PulseEndEffect = nullptr;
    Vek::EffectInstanceBase* m_PulseEffectA = nullptr;
    Vek::EffectInstanceBase* m_PulseEffectB = nullptr;
    // -1 while no pulse runs.
    f32 m_PulsePhase = -1;
    // The orbs' own phase (-1 at rest); the base does not use it.
    f32 m_CrestPhase = -1;
    // Added by the orbs to their scale.
    f32 m_PulseScale = 0;
    // Above 0 while the popup shows; above 1 it is leaving.
    f32 m_PopupTimer = -1;
    f32 m_ShakeStrength = 0;
    bool m_PulseHold = false;
    u8 m_PopupAmount = 0;
    // The orb's square of the liquid target.
    u32 m_LiquidSquare = 0;
    // The shake offset of the frame, taken with the liquid.
    Vek::Point2D_f32 m_FrameShake;
    // The frame's liquid is drawn; the orb's Render takes it.
    bool m_LiquidDrawn = false;

    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Texture> m_EffectsTexture;
    Vek::RefPtr<Vek::Font> m_NumberFont;
    KryHudEffect m_Add, m_Eyes, m_Back, m_Front;

protected:
    // Loads "effects\<kind>_demon_add_fx.vek" and the endless eyes and back
    // and the front effect of that kind, stopped, and points the pulse and
    // the popup at them.
    void SetUpOrbEffects(const char* kind);
    // The orb's liquid, drawn into the liquid target with the transform at
    // its square's top left, only inside `shown` (target units).
    virtual void DrawLiquid(const Vek::ClipRect& shown) { (void)shown; }
    // Starts the orb's Render: the frame's liquid, drawn alone unless a pass
    // drew it, and the transform moved by the frame's shake offset.
    void TakeFrameLiquid();
};

#pragma once
// The game-length slider: a vertical track over the hero's mod scale. Every
// track position stands for an absolute mod; the game's length is that mod
// less what the hero has already played. The knob sticks to the top, the
// three quarter marks and the bottom; it cannot leave the lower and upper
// limits; a game ends either at the quest entrance (the boss position) or at
// least one shortest game before it.

#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"
#include "game/gui/widgets/kry_flying_sprite.h"

// Where the scale stands: the mod played so far and the shortest and longest
// game.
struct KryFlexiScale {
    f32 m_Played = 0, m_MinLength = 0, m_MaxLength = 0;

    // The share of the track a mod value lies at, and back.
    f32 Fraction(f32 mod) const;
    f32 ModAt(f32 fraction) const;
    // The hero's scale now (its total mod, the globals' shortest and longest game).
    static KryFlexiScale Current();
};

namespace KryFlexiTrack {
// Value share to track share, each mark owning the band +-snap around it.
f32 ToTrack(f32 fraction, f32 snap);
// Track share to value share: snapped to a mark within its band, then mapped back.
f32 ToValue(f32 track, f32 snap);
}  // namespace KryFlexiTrack

// The walkthrough (KryFlexiFrameController) drives it through its base.
class KryFlexiSlider : public KryFlexiSliderBase {
    VEK_DECLARE_CLASS(KryFlexiSlider)
    explicit KryFlexiSlider(const VekString& name = VekString("unnamed"));

    void ComputeLimits();
    void ComputeLimits(const KryFlexiScale& scale);
    void ClampValue();
    void ClampValue(const KryFlexiScale& scale);
    f32 SetValueImmediate(f32 value);
    f32 GetBossFraction() const { return KryFlexiScale::Current().Fraction(m_Boss); }
    f32 GetUpperFraction() const { return KryFlexiScale::Current().Fraction(m_Upper); }
    // The knob's y from the widget's top for a mod value.
    f32 KnobY(const KryFlexiScale& scale, f32 mod) const;
    // The wheel, the drag of the knob and the glide of the shown knob.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // The track (played, planned, reachable, locked), the markers and the knob.
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    void EndDrag() { m_Dragging = false; }
    void ApplyValue() override { ClampValue(); }
    f32 GetHandleOffset() const override;
    // Over the quest entrance's marker the tooltip names it.
    void ShowBossTooltip(const KryFlexiScale& scale, f32 left, f32 top, f32 mx, f32 my);

    // Property setters: each keeps the limits and the value in step.
    void SetEnabled(bool enabled);
    void SetValue(f32 value);
    void SetBoss(f32 boss);
    bool GetEnabled() const { return m_Enabled; }
    f32 GetValue() const { return m_Value; }
    f32 GetBoss() const { return m_Boss; }
    f32 GetBottomMargin() const { return m_Size.m_Y - m_TrackEnd; }
    void SetBottomMargin(f32 margin) { m_TrackEnd = m_Size.m_Y - margin; }

    // Sprites of the interface sheet.
    enum : u32 { kKnobGlow = 333, kKnob = 334, kBossMarker = 335, kKeyMarker = 336, kTrack = 337 };
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_TopMargin = 30, m_TrackEnd = 0;
    f32 m_KnobSnapping = 15;
    f32 m_Lower = 0, m_Upper = 0;
    f32 m_Boss = 0, m_Key = 0;
    f32 m_Displayed = 0, m_Velocity = 0, m_SmoothTime = 0.05f;
    f32 m_UnlockedShare = 0;
    f32 m_DragGlow = 0, m_HoverGlow = 0, m_GrabOffset = 0, m_AppearFade = 1;
    bool m_Dragging = false, m_Enabled = true, m_Highlighted = false;
};

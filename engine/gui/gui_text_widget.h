#pragma once
// The static text label: the widget label (a string id when the table flag
// is set) in a rectangle with a font, colour, layout flags (alignment, wrap,
// clip), an optional drop shadow and an optional typewriter reveal driven
// by Progress (0 nothing, 1 all; the last `progress chars` characters fade
// in ahead). Colour alpha 0 hides the text and its shadow.
//
// Record (after the widget's): u8 version 3 (1..3), u8 has-font and the
// font's name, u32 colour, u32 layout flags, f32 shadow offset x, y, f32
// shadow alpha, f32 line spacing; v2: f32 progress, u32 progress chars; v3:
// u8 unscaled, f32 font scale. Values are stored raw.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUITextWidget : public GUIWidget {
    VEK_DECLARE_CLASS(GUITextWidget)
    // Without a font path the drawer's checkbox font (kind 1).
    explicit GUITextWidget(const VekString& name = VekString("unnamed"), const VekString& text = VekString("text"),
                           bool translate = false, const char* fontPath = nullptr, f32 x = 0, f32 y = 0, f32 z = 0,
                           Color color = Color(0xFFFFFFFFu), u32 layoutFlags = kTextWrap, f32 width = 200,
                           f32 height = 200);

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    // Reference counted: the new font gains a reference before the old one loses its.
    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }
    // 0 left, 1 justified, 2 centred, 3 right.
    s32 GetHorizontalAlign() const;
    void SetHorizontalAlign(s32 align);
    // 0 top, 1 centre, 2 bottom.
    s32 GetVerticalAlign() const;
    void SetVerticalAlign(s32 align);
    bool GetAutoWrap() const { return (m_Flags & kTextWrap) != 0; }
    void SetAutoWrap(bool on) { SetFlag(kTextWrap, on); }
    bool GetClip() const { return (m_Flags & kTextClip) != 0; }
    void SetClip(bool on) { SetFlag(kTextClip, on); }
    f32 GetFontScale() const { return m_FontScale; }
    void SetFontScale(f32 scale);
    f32 GetShadowAlpha() const { return m_ShadowAlpha; }
    // Clamped to 0..1.
    void SetShadowAlpha(f32 alpha);
    f32 GetProgress() const { return m_Progress; }
    // Clamped to 0..1.
    void SetProgress(f32 progress);

    RefPtr<Font> m_Font;
    Color m_Color;
    u32 m_Flags;
    Point2D_f32 m_ShadowOffset = Point2D_f32(-2, 2);
    // Relative to the text's alpha; 0 draws no shadow.
    f32 m_ShadowAlpha = 0;
    f32 m_LineSpacing = 1.0f;
    f32 m_FontScale = 1.0f;
    f32 m_Progress = 1.0f;
    // Characters over which the reveal fades in.
    u32 m_ProgressChars = 3;
    // Set by the scale setter for a scale of 1; stored, drawing reads the scale.
    bool m_Unscaled = false;

private:
    void SetFlag(u32 flag, bool on) { m_Flags = on ? m_Flags | flag : m_Flags & ~flag; }
};

}  // namespace Vek

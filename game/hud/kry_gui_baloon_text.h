#pragma once
// A short-lived line of text: it fades in, floats upwards (or stays inside a
// tooltip-style box), fades out after its time to live and then lets go of
// itself. Its position is the point the text is centred on.

#include "engine/graphics/text/font.h"
#include "engine/gui/gui_widget.h"

class KryGUIBaloonText : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIBaloonText)
    // Without icons or a font, the game drawer's inline icons and its font 8.
    explicit KryGUIBaloonText(const VekString& name = VekString("unnamed"), f32 x = 100, f32 y = 100, f32 z = 0,
                              Vek::SpriteInfoArray* icons = nullptr, bool tooltipLike = false,
                              Vek::Font* font = nullptr, Vek::Color color = Vek::Color(0xFFFFFFFFu),
                              f32 timeToLive = 1.5f, f32 speed = 100.0f, const VekString& content = VekString());

    // Stores the text (looked up when the table flag is set), measures it and
    // moves the position left and up by half its size.
    void SetContent(const VekString& text);
    const VekString& GetContent() const { return m_Content; }
    void SetFont(Vek::Font* font) { m_Font = font; }
    Vek::Font* GetFont() const { return m_Font.Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    static constexpr f32 kFadeTime = 0.25f;
    static constexpr f32 kTextScale = 1.2f;

    VekString m_Content;
    Vek::RefPtr<Vek::Font> m_Font;
    Vek::Color m_Color;
    f32 m_Speed = 100.0f;
    f32 m_TimeToLive = 1.5f;
    f32 m_Age = 0;
    f32 m_Fade = 0;
    Vek::TextRect m_TextRect{};
    bool m_TooltipLike = false;
    // Let go of once: the widget's own reference.
    bool m_Released = false;
};

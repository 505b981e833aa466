#pragma once
// A separator line, horizontal or vertical, with an optional label. Its size
// is (length, thickness) in both orientations.
//
// Record (after the widget's): u8 version 2, u8 vertical, u32 filter
// colour, v2: font.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUISeparator : public GUIWidget {
    VEK_DECLARE_CLASS(GUISeparator)
    explicit GUISeparator(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                          bool vertical = true, f32 width = 150, f32 height = 15);

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }

    Color m_FilterColor;
    bool m_Vertical;
    RefPtr<Font> m_Font;
};

}  // namespace Vek

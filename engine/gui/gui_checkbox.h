#pragma once
// The checkbox: each press of the left button over it toggles it at once
// (no release needed), notifies the parents and stops the walk of its
// siblings for this frame.
//
// Record (after the widget's): u8 version 1, font, u32 filter colour, u8
// enabled, u8 checked.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUICheckbox : public GUIWidget {
    VEK_DECLARE_CLASS(GUICheckbox)
    explicit GUICheckbox(const VekString& name = VekString("unnamed"), f32 x = 50, f32 y = 10, f32 z = 0,
                         f32 width = 200, f32 height = 15);

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    f32 GetHighlight() override { return m_Hover; }

    void SetFont(Font* font) { m_Font = font; }
    Font* GetFont() const { return m_Font.Get(); }

    RefPtr<Font> m_Font;
    Color m_FilterColor;
    f32 m_Hover = 0;
    bool m_Checked = false;
    bool m_Enabled = true;
};

}  // namespace Vek

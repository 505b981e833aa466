#pragma once
// A panel drawn by the drawer (an outline in its colour in the default look)
// around its children.
//
// Record (after the widget's): u8 version 1, u32 colour.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUIInnerFrame : public GUIWidget {
    VEK_DECLARE_CLASS(GUIInnerFrame)
    explicit GUIInnerFrame(const VekString& name = VekString("unnamed"));

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    Color m_Color = Color(0xFFFFFFFFu);
};

// The version-1 block of a single colour that the inner frame and the
// rectangle widget write after the widget's.
bool SerializeColorBlock(GUIWidget* widget, ObjectSerializator* ser, Color& color);

}  // namespace Vek

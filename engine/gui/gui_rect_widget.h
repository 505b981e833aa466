#pragma once
// A plain rectangle in its colour, drawn by itself (untextured, at its own
// depth, without the parents' depth) under its children.
//
// Record (after the widget's): u8 version 1, u32 colour.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUIRectWidget : public GUIWidget {
    VEK_DECLARE_CLASS(GUIRectWidget)
    explicit GUIRectWidget(const VekString& name = VekString("unnamed"));

    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    Color m_Color = Color(0xFFFFFFFFu);
};

}  // namespace Vek

#pragma once
// A group that draws its children under a transform of its own: about its
// own position it translates, scales, rotates (around its middle), skews
// and tapers.
//
// Record (after the widget's): u8 version 1; f32 translation x, y; scale x,
// y; skew x, y; taper y; rotation (radians); u8 taper right.

#include "engine/gui/gui_widget.h"

namespace Vek {

class GUITransformWidget : public GUIWidget {
    VEK_DECLARE_CLASS(GUITransformWidget)
    explicit GUITransformWidget(const VekString& name = VekString("unnamed"));

    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;

    Point2D_f32 m_Translation;
    Point2D_f32 m_Scale = Point2D_f32(1, 1);
    Point2D_f32 m_Skew;
    f32 m_TaperY = 1.0f;
    f32 m_Rotation = 0;
    bool m_TaperRight = false;
};

}  // namespace Vek

#pragma once
// A widget that only carries parameters for the launcher's look: added to a
// button as a child (usually named "style"), its "Button type" picks the
// button look that LumGUIDrawer draws (3 when a button has none).

#include "engine/gui/gui_widget.h"

class LumGUIParamObject : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumGUIParamObject)
    explicit LumGUIParamObject(const VekString& name = VekString("unnamed"));

    s32 m_ButtonType = 3;
};

// The "Button type" of the first parameter object among the widget's
// children, 3 when it has none.
s32 LumGetButtonType(Vek::GUIWidget* widget);

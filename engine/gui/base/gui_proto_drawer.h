#pragma once
// The engine's own drawer: the look of every widget while no other drawer is current.

#include "engine/core/root/singleton.h"
#include "engine/gui/base/gui_drawer.h"

namespace Vek {

class GUIProtoDrawer : public IGUIDrawer, public SingletonEx<GUIProtoDrawer> {
    VEK_DECLARE_CLASS(GUIProtoDrawer)
    GUIProtoDrawer() = default;

    void PrepareInlineIcons(s32 kind) override {}

    f32 m_TooltipDelay = 0.5f;
};

}  // namespace Vek

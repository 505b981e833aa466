#pragma once
// The one tooltip shown over everything else.

#include "engine/core/root/singleton.h"
#include "engine/core/types.h"

namespace Vek {

class TooltipSystem : public SingletonEx<TooltipSystem> {
public:
    TooltipSystem() = default;
    ~TooltipSystem() override = default;

    // Draws the tooltip's lines inside its box.
    virtual void RenderContent() {}
    // Draws the tooltip while one is shown.
    void Render();
    bool IsVisible() const { return m_Visible && !m_Suppressed; }

    bool m_Visible = false;
    bool m_Suppressed = false;
};

}  // namespace Vek

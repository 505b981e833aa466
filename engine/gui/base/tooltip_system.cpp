#include "engine/gui/base/tooltip_system.h"

namespace Vek {

void TooltipSystem::Render() {
    if (IsVisible()) RenderContent();
}

}  // namespace Vek

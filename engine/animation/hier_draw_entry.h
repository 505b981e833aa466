#pragma once
// One element of a hierarchy instance as it is drawn or tested this time,
// and the process-wide lists that the hierarchy's instance operations fill.
// The lists are reused (main thread only), so a frame allocates nothing once
// they have grown.

#include "engine/core/root/color.h"

#include <vector>

namespace Vek {

class HierElementInstance;
class HierHierarchyInstance;

struct HierDrawEntry {
    f32 m_X = 0, m_Y = 0;
    f32 m_ScaleX = 1.0f, m_ScaleY = 1.0f;
    // Radians.
    f32 m_Rotation = 0;
    Color m_Color{0xFFFFFFFFu};
    // Added to the sprite when its alpha byte is not 0.
    Color m_AddColor{0u};
    HierElementInstance* m_Element = nullptr;
};

typedef std::vector<HierDrawEntry> HierDrawList;

// Left, top, right, bottom.
struct HierRect {
    f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0;
};

namespace HierLists {
// Filled by every update and render of an instance.
HierDrawList& RenderList();
// Filled by the queries; every render of layer 1 copies its list here.
HierDrawList& QueryList();
// The instance whose layer-1 render the query list holds, or null.
HierHierarchyInstance* LastRendered();
void SetLastRendered(HierHierarchyInstance* instance);
// Empties the query list and clears the mark: its entries point into
// element tables that are about to go.
void ForgetQueries();
}  // namespace HierLists

}  // namespace Vek

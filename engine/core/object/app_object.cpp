#include "engine/core/object/app_object.h"

#include <vector>

namespace Vek {

VEK_IMPLEMENT_CLASS(AppObject, "AppObject", ClassSpec<AppObject>().Base<Object>())

bool AppObjectGroup::RenderAll(VekTime dt) {
    // A snapshot: drawing may change the group.
    std::vector<AppObject*> members(m_Members.rbegin(), m_Members.rend());
    for (AppObject* m : members) m->Render(dt);
    return true;
}

}  // namespace Vek

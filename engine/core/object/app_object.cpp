/*
 * Draws the members of a group from a held copy of its list, with RenderAll fixing the order to
 * last first.
 */
#include "engine/core/object/app_object.h"

#include "engine/core/object/ref_obj.h"

#include <vector>

namespace Vek {

VEK_IMPLEMENT_CLASS(AppObject, "AppObject", ClassSpec<AppObject>().Base<Object>())

void RenderMembers(const std::list<AppObject*>& members, VekTime dt, bool lastFirst) {
    std::vector<RefPtr<AppObject>> held;
    held.reserve(members.size());
    if (lastFirst)
        held.assign(members.rbegin(), members.rend());
    else
        held.assign(members.begin(), members.end());
    // A member taken out by an earlier Render is still drawn in this pass; one added waits for the
    // next.
    for (const RefPtr<AppObject>& m : held) m->Render(dt);
}

bool AppObjectGroup::RenderAll(VekTime dt) {
    RenderMembers(m_Members, dt, true);
    return true;
}

}  // namespace Vek

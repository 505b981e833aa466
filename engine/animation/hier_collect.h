#pragma once
// The element collection shared by the hierarchy's instance operations: an
// unturned instance gathers its applied direction's table in order; a turned
// one gathers part by part, each part from the table of the direction it
// faces. Internal to the animation library.

#include "engine/animation/hier_element_instance.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"

namespace Vek {

// accept(datum, element instance) decides on each element of a part datum.
template <class Filter>
void HierHierarchy::Collect(HierHierarchyInstance* instance, HierDrawList& out, const HierDrawEntry& entry,
                            Filter&& accept) {
    HierDrawEntry e = entry;
    if (!instance->IsTurned()) {
        const std::vector<HierElementInstance*>* table = GetElementTable(instance->GetAppliedDir());
        if (!table) return;
        for (HierElementInstance* element : *table) {
            HierIBodyPartInstance* datum = instance->GetPartData(element->m_PartIndex);
            if (!datum || !accept(datum, element)) continue;
            e.m_Element = element;
            out.push_back(e);
        }
        return;
    }
    for (u32 k = 0; k < instance->GetPartCount(); ++k) {
        HierIBodyPartInstance* datum = instance->GetPartData(k);
        const std::vector<HierElementInstance*>* table = GetElementTable(FacingOf(instance, datum->m_Part));
        if (!table) continue;
        for (HierElementInstance* element : *table) {
            HierIBodyPartInstance* owner = instance->GetPartData(element->m_PartIndex);
            if (!owner || owner->m_Part != datum->m_Part || !accept(datum, element)) continue;
            e.m_Element = element;
            out.push_back(e);
        }
    }
}

// A part takes part in a query when it is on layer 1 and shown.
inline bool HierQueryVisible(const HierIBodyPartInstance* datum) {
    return datum->m_Part->m_Layer == 1 && datum->m_Visible && datum->m_Alpha != 0;
}

}  // namespace Vek

/*
 * Serializes the base layer of an effect element: child groups first, then one version byte that
 * must be 1.
 */
#include "engine/particles/effect_element.h"

#include "engine/core/files/object_serializator.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(EffectElement, "EffectElement",
                    ClassSpec<EffectElement>().Base<Object>().Base<IDuplicatable>())

bool EffectElement::Serialize(ObjectSerializator* ser) {
    // Loading overwrites this value, hence the comparison after the call.
    u8 version = 1;
    return ser->SerializeBytes(&version, 1) == 1 && version == 1;
}

template <>
bool DynGroupHelper<EffectElement>::Serialize(ObjectSerializator* ser) {
    DynGroups::SerializeAll(m_Groups, m_GroupCount, ser);
    return EffectElement::Serialize(ser);
}

}  // namespace Vek

/*
 * Registers Resource with the class system, gives it an Unload that does nothing and makes its
 * "Name" property read-only.
 */
#include "engine/core/resources/resource.h"

#include "engine/core/object/class.h"
#include "engine/core/object/property.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(Resource, "Resource", ClassSpec<Resource>().Base<Object>())

void Resource::Unload() {}

bool Resource::IsPropertyReadOnly(bool readOnly, ValueProperty* prop) {
    return readOnly || (prop && prop->GetName() == "Name");
}

}  // namespace Vek

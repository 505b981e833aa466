#include "engine/core/files/object_serializator.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ObjectSerializator, "ObjectSerializator", ClassSpec<ObjectSerializator>().Base<RefObj>())

}  // namespace Vek

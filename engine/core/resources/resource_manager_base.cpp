#include "engine/core/resources/resource_manager_base.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ResourceManagerBase, "ResourceManagerBase", ClassSpec<ResourceManagerBase>().Base<Object>())

}  // namespace Vek

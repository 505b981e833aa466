#include "engine/core/resources/resource_manager_base.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ResourceManagerBase, "ResourceManagerBase", ClassSpec<ResourceManagerBase>().Base<Object>())

void ResourceManagerBase::InsertIntoRoot() { Root::Get()->InsertObject(this, kRootResourceManagers, 0); }

}  // namespace Vek

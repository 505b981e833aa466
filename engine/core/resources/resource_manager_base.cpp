#include "engine/core/resources/resource_manager_base.h"

#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ResourceManagerBase, "ResourceManagerBase", ClassSpec<ResourceManagerBase>().Base<Object>())

void ResourceManagerBase::InsertIntoRoot() { Root::Get()->InsertObject(this, kRootResourceManagers, 0); }

bool ResourceManagerBase::RefuseRename(const Object* resource, const VekString& newName) {
    Root::Get()->Log(kLogError, "Resource <%s> cannot be renamed to <%s>: the name is already managed in %s",
                     resource->GetName().c_str(), newName.c_str(), GetName().c_str());
    return false;
}

}  // namespace Vek

#pragma once
// The base of the resource managers that sit in the root's manager group.

#include "engine/core/object/object.h"

namespace Vek {

class ResourceManagerBase : public Object {
    VEK_DECLARE_CLASS(ResourceManagerBase)
    ResourceManagerBase() : Object("resmgr") {}
    explicit ResourceManagerBase(const VekString& name) : Object(name) {}

    virtual Object* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) = 0;
    virtual bool ReloadResource(Object* resource) = 0;
    // Managers with higher ranks are released first at shutdown.
    virtual s32 GetReleaseOrder() = 0;
    virtual Object* GetDefaultResource() = 0;
};

}  // namespace Vek

#pragma once
// The base of the resource managers that sit in the root's manager group.

#include "engine/core/object/object.h"

#include <map>
#include <mutex>
#include <vector>

namespace Vek {

class ResourceManagerBase : public Object {
    VEK_DECLARE_CLASS(ResourceManagerBase)
    ResourceManagerBase() : Object("resmgr") {}
    explicit ResourceManagerBase(const VekString& name) : Object(name) {}

    // The resource of the path, loaded on a miss; the manager's default when
    // it cannot be loaded. The class matters only to managers that hand out
    // more than one kind.
    virtual Object* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) = 0;
    // Loads the resource again in place.
    virtual bool ReloadResource(Object* resource) = 0;
    // Managers with higher ranks are released first at shutdown.
    virtual s32 GetReleaseOrder() = 0;
    // The substitute for resources that cannot be loaded, or null.
    virtual Object* GetDefaultResource() = 0;

    // The reference a resource list's load took on a resource this manager
    // keeps: it belongs to the list, which lasts until a release list gives
    // it back or the manager is released at shutdown.
    void AddListReference(Object* resource);
    // A release list gives one reference back (released whether or not a
    // list took it).
    void ReleaseListReference(Object* resource);

protected:
    // At shutdown, before the resources still held are named: the lists'
    // references go (a resource they alone held is deleted).
    void ReleaseListReferences();
    // A resource that leaves the manager is no list's any more.
    void ForgetListReferences(Object* resource);
    // Puts the manager into the root's resource-manager group; the
    // constructors of the singleton managers call it.
    void InsertIntoRoot();
    // Logs that the resource cannot take a name the manager already has;
    // false, the answer that refuses the rename.
    bool RefuseRename(const Object* resource, const VekString& newName);
    // At shutdown: a warning that names the resources something still holds
    // (nothing when none is).
    static void LogStillReferenced(const std::vector<VekString>& names);

private:
    // Per resource, the references lists hold on it; load tasks run on
    // loader threads.
    std::map<Object*, s32> m_ListReferences;
    std::mutex m_ListMutex;
};

}  // namespace Vek

#pragma once
// The owner of loaded hierarchies by path: each path is loaded once and
// shared by every instance made from it, and can be reloaded in place.

#include "engine/animation/hier_hierarchy.h"
#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"

namespace Vek {

class HierarchyManager : public ResourceManager<HierHierarchy>, public Singleton<HierarchyManager> {
    VEK_DECLARE_CLASS(HierarchyManager)
    HierarchyManager();
    static HierarchyManager* Get() { return Singleton<HierarchyManager>::Get(); }

    // The hierarchy of the path, loaded on a miss; null when the file is
    // missing, holds no hierarchy or is damaged.
    HierHierarchy* GetHierarchy(const VekString& path, bool addRef);
    HierHierarchy* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override {
        return GetHierarchy(path, addRef);
    }
    // Loads the file again into the same object; true in every case.
    bool ReloadResource(Object* resource) override;
    // Released before the texture and effect managers, whose resources
    // hierarchies hold.
    s32 GetReleaseOrder() override { return 2; }

private:
    // Loads the tree of an open file into the hierarchy, or into a new one
    // when it is null; null when the file holds no intact hierarchy.
    HierHierarchy* LoadInto(File* file, HierHierarchy* hierarchy, const VekString& path);
};

ResourceManagerBase* HierarchyManagerGetter();

}  // namespace Vek

#pragma once
// The owner of loaded animation objects by path, and the factory of the
// instances that play them.

#include "engine/animation/anim_obj.h"
#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"

namespace Vek {

class AnimObjManager : public ResourceManager<AnimObj>, public Singleton<AnimObjManager> {
    VEK_DECLARE_CLASS(AnimObjManager)
    AnimObjManager();
    static AnimObjManager* Get() { return Singleton<AnimObjManager>::Get(); }

    // The animation object of the path, loaded from its object file on a
    // miss; null when the file is missing, damaged or holds no animation object.
    AnimObj* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override;
    // Animation objects are not reloaded: always false.
    bool ReloadResource(Object* resource) override;
    s32 GetReleaseOrder() override { return 2; }

    // A new instance (owned by the caller, not playing) of the object of the
    // path at the position, showing its default animation; null when the
    // object cannot be loaded.
    AnimObjInstance* CreateInstance(const VekString& path, const VekString& name, const Point3D_f32& position);
};

ResourceManagerBase* AnimObjManagerGetter();

}  // namespace Vek

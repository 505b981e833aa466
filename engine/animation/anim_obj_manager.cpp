/*
 * Loads animation objects from their files, keeps them registered by path and makes instances of
 * them. GetResource answers from the registered objects first; on a miss it opens the file, builds
 * the object tree, names the root after the path and registers it. CreateInstance goes through the
 * same lookup, so instances of one path can share one loaded object. Each failure is logged as a
 * warning and ends in null or false.
 */
#include "engine/animation/anim_obj_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"

namespace Vek {

namespace {

void RegisterManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("AnimObjs", 0, 0, AnimObj::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimObjManager, "AnimObjManager",
                    ClassSpec<AnimObjManager>().Props(&RegisterManagerProps).Base<ResourceManagerBase>())

ResourceManagerBase* AnimObjManagerGetter() { return AnimObjManager::Get(); }

AnimObjManager::AnimObjManager() { InsertIntoRoot(); }

AnimObj* AnimObjManager::GetResource(const VekString& path, bool addRef, Class*) {
    if (AnimObj* found = Lookup(path, addRef)) return found;
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return LogFailure(kLogWarning, "AnimObj Resource <%s> not found...", path.c_str());
    file->SetName(path);
    AnimObj* obj = nullptr;
    {
        // The inner scope ends the serializator before the file it reads from is released.
        BasicSerializator ser(file, false);
        Class* cls = ser.GetLoadHierarchyRootClass();
        // The root's class is checked before the tree is built, so a file with another kind of
        // root is turned down without loading its objects.
        if (cls && cls->IsKindOf(AnimObj::StaticGetClass())) {
            Object* root = ser.LoadHierarchy(nullptr, false, false);
            obj = VekCast<AnimObj>(root);
            // A record that failed inside the tree leaves it incomplete.
            if (root && (!obj || ser.HadLoadErrors())) {
                // Taking and dropping a reference lets the count dispose of a rejected root that
                // nobody else holds.
                root->AddRef();
                root->Release();
                obj = nullptr;
            }
        }
    }
    file->Release();
    if (!obj) return LogFailure(kLogWarning, "Could not load resource <%s>...", path.c_str());
    obj->SetName(path);
    // Registering the object and taking the caller's reference happen under one lock, so no other
    // holder of the mutex comes between them.
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    Register(obj);
    if (addRef) obj->AddRef();
    return obj;
}

bool AnimObjManager::ReloadResource(Object*) {
    return LogFailure(kLogWarning, "Resource reload not supported on AnimObj objects...");
}

AnimObjInstance* AnimObjManager::CreateInstance(const VekString& path, const VekString& name,
                                                const Point3D_f32& position) {
    AnimObj* obj = GetResource(path, false);
    if (!obj) return LogFailure(kLogWarning, "AnimObjManager::CreateInstance -> Could not load resource: %s", path.c_str());
    auto* instance = new AnimObjInstance(name);
    instance->SetPosition(position);
    instance->SetAnimObj(obj);
    return instance;
}

}  // namespace Vek

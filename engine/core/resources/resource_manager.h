#pragma once
// The manager of one resource class: a map from path to resource, loading on
// a miss, reloading in place and a default for what cannot be loaded.
//
// The manager holds no reference on its resources; it is a parent (group 0,
// no reference) of each, and a resource leaves the map when it is deleted.
// The map keys are the manager's own copies of the names; a resource that is
// renamed is re-keyed, or keeps its name when the new one is taken. The map
// is guarded for loader threads; loading itself runs unlocked.

#include "engine/core/files/file.h"
#include "engine/core/object/class.h"
#include "engine/core/resources/resource.h"
#include "engine/core/resources/resource_manager_base.h"
#include "engine/core/root/root.h"

#include <map>
#include <mutex>
#include <type_traits>
#include <vector>

namespace Vek {

// R is what GetResource hands out: T itself, or a common base for a manager
// whose GetResource also gives out objects of another class.
template <class T, class R = T>
class ResourceManager : public ResourceManagerBase {
public:
    // Named after the managed class: "<class>Manager".
    ResourceManager() { SetName(ClassName() + "Manager"); }
    ~ResourceManager() override {
        // Deleted directly (at exit) rather than released: no release on the
        // way out may delete the manager a second time.
        m_RefCount = kRefCountDeleting;
        RemoveFromParents();
        ReleaseLeftResources(false);
    }

    R* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override {
        if (T* found = Lookup(path, addRef)) return found;
        File* file = Root::Get()->OpenFile(path, true);
        if (!file) {
            Root::Get()->Log(kLogWarning, "Resource <%s> not found...", path.c_str());
            return GetDefaultResource();
        }
        file->SetName(path);
        T* resource = nullptr;
        if constexpr (kLoadable) {
            resource = new T(path);
            if (!resource->Load(file)) {
                Destroy(resource);
                resource = nullptr;
            }
        }
        file->Release();
        if (!resource) {
            Root::Get()->Log(kLogWarning, "Could not load resource <%s>...", path.c_str());
            return GetDefaultResource();
        }
        {
            std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
            auto it = m_Resources.find(path);
            if (it == m_Resources.end()) {
                Register(resource);
            } else {
                // Another thread loaded it meanwhile: share that one.
                Destroy(resource);
                resource = it->second;
            }
            if (addRef) resource->AddRef();
        }
        return resource;
    }

    bool ReloadResource(Object* object) override {
        T* resource = VekCast<T>(object);
        if (!resource) return false;
        const VekString& name = AsObject(resource)->GetName();
        File* file = Root::Get()->OpenFile(name, true);
        if (!file) {
            Root::Get()->Log(kLogWarning, "Reload resource failed for %s %s (file not found)", ClassName().c_str(),
                             name.c_str());
            return false;
        }
        file->SetName(name);
        bool ok = false;
        if constexpr (kLoadable) ok = resource->Load(file);
        file->Release();
        if (!ok) Root::Get()->Log(kLogWarning, "Reload resource failed for %s %s", ClassName().c_str(), name.c_str());
        return ok;
    }

    T* GetDefaultResource() override { return nullptr; }

    // Adopts a resource built elsewhere.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override {
        T* resource = VekCast<T>(obj);
        if (!resource) {
            Root::Get()->Log(kLogWarning, "Bad resource class (%s, %s)", obj ? obj->GetName().c_str() : "null",
                             GetName().c_str());
            return VEK_GROUP_NONE;
        }
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        if (m_Resources.count(AsObject(resource)->GetName())) {
            Root::Get()->Log(kLogWarning, "Resource <%s> is already managed in %s", obj->GetName().c_str(),
                             GetName().c_str());
            return VEK_GROUP_NONE;
        }
        Register(resource);
        return 0;
    }

    // Takes the resource out of the map; one without references is deleted.
    // The entry is found by address (a resource in its destructor no longer
    // casts to its class), so a refused namesake never takes it with it.
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override {
        if (!obj) return 0;
        T* resource = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
            auto it = FindEntry(obj);
            if (it == m_Resources.end()) return 0;
            resource = it->second;
            m_Resources.erase(it);
            UnlinkChild(obj, 0);
        }
        ForgetListReferences(obj);
        if (obj->GetRefCount() == 0) Destroy(resource);
        return 1;
    }

    // Re-keys a renamed resource; a name that is already managed is refused.
    bool RenameChild(Object* child, const VekString& newName) override {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        auto it = FindEntry(child);
        if (it == m_Resources.end()) return true;
        if (m_Resources.count(newName)) return RefuseRename(child, newName);
        T* resource = it->second;
        m_Resources.erase(it);
        m_Resources.emplace(newName, resource);
        return true;
    }

    // An exact lookup: no loading, no reference.
    Object* FindObject(const VekString& name, const Class* cls = nullptr,
                       VekGroup group = VEK_GROUP_MULTIPLE) override {
        if (name.empty()) {
            Root::Get()->Log(kLogWarning, "Resources can only be found by name...");
            return nullptr;
        }
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        auto it = m_Resources.find(name);
        return it == m_Resources.end() ? nullptr : AsObject(it->second);
    }

    // Every resource in name order.
    u32 EnumObjects(VekGroup group, std::vector<Object*>& out) override { return Enum(out); }
    u32 EnumObjects(VekGroup group, std::list<Object*>& out) override { return Enum(out); }

    bool HoldsChild(Object* obj, VekGroup group) override { return false; }

    // Released by the root at shutdown. The object itself belongs to its
    // singleton and goes at exit.
    void DeleteThis() override {
        Root::Get()->Log(kLogInfo, "Releasing resource manager for class: %s", ClassName().c_str());
        ReleaseListReferences();
        ReleaseLeftResources(true);
        RemoveFromParents();
    }

    u32 GetResourceCount() {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        return u32(m_Resources.size());
    }

protected:
    static constexpr bool kLoadable = std::is_base_of_v<Resource, T> && !std::is_abstract_v<T>;

    static VekString ClassName() { return T::StaticGetClass()->GetName(); }
    static Object* AsObject(T* resource) { return static_cast<Object*>(resource); }

    // Deletes a resource that has no holder, whatever its count says.
    static void Destroy(T* resource) {
        Object* obj = AsObject(resource);
        obj->m_RefCount = kRefCountDeleting;
        obj->DeleteThis();
    }

    T* Lookup(const VekString& path, bool addRef) {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        auto it = m_Resources.find(path);
        if (it == m_Resources.end()) return nullptr;
        if (addRef) it->second->AddRef();
        return it->second;
    }

    void Register(T* resource) {
        Object* obj = AsObject(resource);
        m_Resources.emplace(obj->GetName(), resource);
        LinkChild(obj, 0, false);
    }

    // The entry of the object: under its name, else (its name was changed
    // behind the manager's back) wherever it is.
    auto FindEntry(Object* obj) {
        auto it = m_Resources.find(obj->GetName());
        if (it != m_Resources.end() && AsObject(it->second) == obj) return it;
        for (it = m_Resources.begin(); it != m_Resources.end(); ++it)
            if (AsObject(it->second) == obj) break;
        return it;
    }

    // Runs load while the resource is out of the map (a load into the same
    // object gives it its stored name for a while, and that name must never
    // take an entry of its own), then maps it again under its name.
    template <class F>
    bool ReloadUnmapped(T* resource, F&& load) {
        const VekString path = AsObject(resource)->GetName();
        bool mapped = false;
        {
            std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
            auto it = m_Resources.find(path);
            if (it != m_Resources.end() && it->second == resource) {
                m_Resources.erase(it);
                mapped = true;
            }
        }
        const bool ok = load();
        if (mapped) {
            std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
            m_Resources.emplace(AsObject(resource)->GetName(), resource);
        }
        return ok;
    }

    template <class C>
    u32 Enum(C& out) {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        for (auto& entry : m_Resources) out.push_back(AsObject(entry.second));
        return u32(m_Resources.size());
    }

    // Resources nobody holds are deleted; the others leave the manager and
    // belong to their holders alone, so no holder is left with freed memory.
    // Those still held are logged by name (cached ones nobody holds are not).
    void ReleaseLeftResources(bool log) {
        std::vector<T*> left;
        {
            std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
            if (m_Resources.empty()) return;
            if (log) {
                std::vector<VekString> held;
                for (auto& entry : m_Resources)
                    if (AsObject(entry.second)->GetRefCount() > 0) held.push_back(entry.first);
                LogStillReferenced(held);
            }
            for (auto& entry : m_Resources) left.push_back(entry.second);
            m_Resources.clear();
            for (T* resource : left) {
                UnlinkChild(AsObject(resource), 0);
                ForgetListReferences(AsObject(resource));
            }
        }
        for (T* resource : left)
            if (AsObject(resource)->GetRefCount() == 0) Destroy(resource);
    }

    std::map<VekString, T*, std::less<>> m_Resources;
    std::recursive_mutex m_MapMutex;
};

}  // namespace Vek

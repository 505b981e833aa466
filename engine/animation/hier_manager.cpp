/*
 * Loads hierarchy files and keeps one registered object per path. GetHierarchy looks the path up,
 * reads the file through LoadInto on a miss and registers the result. ReloadResource runs the same
 * LoadInto on an object that already exists, so holders of that object keep a valid address. A
 * null hierarchy argument tells LoadInto to make a new object.
 */
#include "engine/animation/hier_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("HierHierarchys", 0, 0, HierHierarchy::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(HierarchyManager, "HierarchyManager",
                    ClassSpec<HierarchyManager>().Props(&RegisterManagerProps).Base<ResourceManagerBase>())

ResourceManagerBase* HierarchyManagerGetter() { return HierarchyManager::Get(); }

HierarchyManager::HierarchyManager() { InsertIntoRoot(); }

HierHierarchy* HierarchyManager::LoadInto(File* file, HierHierarchy* hierarchy, const VekString& path) {
    BasicSerializator ser(file, false);
    Class* cls = ser.GetLoadHierarchyRootClass();
    // The root class is checked before Reset, so a file with another kind of root leaves a
    // reloaded hierarchy as it was.
    if (!cls || !cls->IsKindOf(HierHierarchy::StaticGetClass())) return nullptr;
    if (hierarchy) hierarchy->Reset();
    Object* loaded = ser.LoadHierarchy(hierarchy, false, false);
    HierHierarchy* result = hierarchy ? hierarchy : VekCast<HierHierarchy>(loaded);
    bool ok = loaded && result && !ser.HadLoadErrors();
    if (ok && result->BodyParts().size() > HierHierarchy::kMaxBodyParts) {
        Log(kLogError, "HierarchyManager -> Hierarchy <%s> has %u body parts, at most %u are allowed", path.c_str(),
            u32(result->BodyParts().size()), HierHierarchy::kMaxBodyParts);
        ok = false;
    }
    if (!ok) {
        if (loaded) Log(kLogError, "HierarchyManager -> Hierarchy <%s> is damaged", path.c_str());
        // Only an object that the load itself made is released; a reload target still belongs to
        // its holders.
        if (loaded && loaded != hierarchy) loaded->Release();
        // A damaged reload leaves the hierarchy empty rather than half loaded.
        if (hierarchy) hierarchy->Reset();
        result = nullptr;
    }
    // The reload target is named after a failed load too, because ReloadResource takes the path to
    // open from the name.
    if (hierarchy) hierarchy->SetName(path);
    if (result) result->SetName(path);
    return result;
}

HierHierarchy* HierarchyManager::GetHierarchy(const VekString& path, bool addRef) {
    if (HierHierarchy* found = Lookup(path, addRef)) return found;
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) {
        Log(kLogWarning, "Hierarchy Resource <%s> not found...", path.c_str());
        return nullptr;
    }
    file->SetName(path);
    HierHierarchy* hierarchy = LoadInto(file, nullptr, path);
    file->Release();
    if (!hierarchy) {
        Log(kLogWarning, "Could not load resource <%s>...", path.c_str());
        return nullptr;
    }
    // The file was read before this lock was taken, so another thread may have registered the path
    // meanwhile. The registered object then wins and the fresh copy is destroyed.
    std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
    auto it = m_Resources.find(path);
    if (it != m_Resources.end()) {
        Destroy(hierarchy);
        hierarchy = it->second;
    } else {
        Register(hierarchy);
    }
    if (addRef) hierarchy->AddRef();
    return hierarchy;
}

bool HierarchyManager::ReloadResource(Object* resource) {
    HierHierarchy* hierarchy = VekCast<HierHierarchy>(resource);
    if (!hierarchy) return true;
    VekString path = hierarchy->GetName();
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return true;
    file->SetName(path);
    ReloadUnmapped(hierarchy, [&] { return LoadInto(file, hierarchy, path) != nullptr; });
    file->Release();
    return true;
}

}  // namespace Vek

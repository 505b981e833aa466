/*
 * Loads particle effects by path, shares each loaded one through the resource map and builds scene
 * objects that play them. GetEffect looks in the map first, then reads the file through LoadInto
 * and registers the result; ReloadResource uses the same LoadInto on an existing effect so that
 * its users keep their pointer. Both mark the path in m_Loading while they read, which stops an
 * effect that nests itself from loading without end.
 */
#include "engine/particles/effect_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterManagerProps(CppClass* c) {
    using M = EffectManager;
    c->AddGroupProperty(new GroupProperty("ParticleEffects", 0, 0, ParticleEffect::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&M::GetKeepEffects, &M::SetKeepEffects>("Keep Effects"));
    c->AddValueProperty(
        MakeGetSetProp<&M::GetDetailMultiplierProp, &M::SetDetailMultiplierProp>("Particle Detail Multi."));
}

}  // namespace

VEK_IMPLEMENT_CLASS(EffectManager, "EffectManager",
                    ClassSpec<EffectManager>().Props(&RegisterManagerProps).Base<ResourceManagerBase>())

ResourceManagerBase* EffectManagerGetter() { return EffectManager::Get(); }

EffectManager::EffectManager() { InsertIntoRoot(); }

EffectManager::~EffectManager() { ReleaseKeptEffects(); }

void EffectManager::DeleteThis() {
    // The kept references go before the base class deletes the manager; the destructor's second
    // call then finds an empty list.
    ReleaseKeptEffects();
    ResourceManager<ParticleEffect>::DeleteThis();
}

void EffectManager::ReleaseKeptEffects() {
    std::vector<ParticleEffect*> kept;
    // The list is emptied before the first Release, so code run by a dying effect does not meet
    // half-released entries.
    kept.swap(m_Kept);
    for (ParticleEffect* e : kept) e->Release();
}

void EffectManager::SetDetailMultiplier(f32 multiplier) {
    if (multiplier >= 0) s_DetailMultiplier = multiplier;
}

ParticleEffect* EffectManager::LoadInto(File* file, ParticleEffect* effect, const VekString& path) {
    Root* root = Root::Get();
    BasicSerializator ser(file, false);
    Class* cls = ser.GetLoadHierarchyRootClass();
    // Checked before anything is changed: a file of another class answers null and leaves a given
    // effect as it was.
    if (!cls || !cls->IsKindOf(ParticleEffect::StaticGetClass())) return nullptr;
    // Old elements go first, or the loaded ones would be added to them.
    if (effect) effect->ResetGroups();
    Object* loaded = ser.LoadHierarchy(effect, false, false);
    ParticleEffect* result = effect ? effect : VekCast<ParticleEffect>(loaded);
    if (!loaded || ser.HadLoadErrors()) {
        root->Log(kLogError, "EffectManager -> Effect <%s> is damaged, it stays empty", path.c_str());
        if (loaded && loaded != effect) loaded->Release();
        // A damaged file still yields an effect, so GetEffect registers the empty one and later
        // requests can find it without reading the file again.
        if (!effect) result = new ParticleEffect(path);
        result->ResetGroups();
    }
    // The name doubles as the path: a reload opens the file by it, and instances save it to find
    // their effect again.
    result->SetName(path);
    return result;
}

ParticleEffect* EffectManager::GetEffect(const VekString& path, bool addRef) {
    if (ParticleEffect* found = Lookup(path, addRef)) return found;
    Root* root = Root::Get();
    // An effect is registered only after its tree is read, so a nested request for it misses the
    // lookup and arrives here. If A holds B and B holds A, the inner request for A gets null.
    if (m_Loading.count(path)) {
        root->Log(kLogError, "EffectManager::GetEffect -> Effect <%s> contains itself", path.c_str());
        return nullptr;
    }
    File* file = root->OpenFile(path, true);
    if (!file) {
        root->Log(kLogWarning, "Effect Resource <%s> not found...", path.c_str());
        return nullptr;
    }
    file->SetName(path);
    m_Loading.insert(path);
    ParticleEffect* effect = LoadInto(file, nullptr, path);
    m_Loading.erase(path);
    file->Release();
    if (!effect) {
        root->Log(kLogWarning, "Could not load resource <%s>...", path.c_str());
        return nullptr;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        auto it = m_Resources.find(path);
        // The path may have been registered since the lookup above. The mapped effect wins and the
        // new one is destroyed, so callers share one object per path.
        if (it != m_Resources.end()) {
            Destroy(effect);
            effect = it->second;
        } else {
            Register(effect);
            if (m_KeepEffects) {
                // This extra reference keeps the effect loaded when its last user lets go, until
                // ReleaseKeptEffects.
                effect->AddRef();
                m_Kept.push_back(effect);
            }
        }
        if (addRef) effect->AddRef();
    }
    return effect;
}

bool EffectManager::ReloadResource(Object* resource) {
    ParticleEffect* effect = VekCast<ParticleEffect>(resource);
    if (!effect) return false;
    VekString path = effect->GetName();
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return false;
    file->SetName(path);
    // Instances the reload unlinks must not take the effect with them; the
    // hold ends without deleting, so an effect nothing held stays mapped.
    effect->AddRef();
    // Marked as in GetEffect, so a nested request for this path that misses the lookup is refused
    // and does not start a second load.
    m_Loading.insert(path);
    bool ok = ReloadUnmapped(effect, [&] { return LoadInto(file, effect, path) != nullptr; });
    m_Loading.erase(path);
    --effect->m_RefCount;
    file->Release();
    return ok;
}

EffectInstObj* EffectManager::CreateObjInstance(const VekString& path, const VekString& name, f32 x, f32 y, f32 z,
                                                bool removeWhenFinished, bool registerWithEffect) {
    ParticleEffect* effect = GetEffect(path, true);
    if (!effect) {
        Root::Get()->Log(kLogWarning, "EffectManager::CreateObjInstance -> Could not load effect: %s", path.c_str());
        return nullptr;
    }
    auto* obj = new EffectInstObj(name, x, y, z);
    obj->SetEffect(effect);
    if (removeWhenFinished)
        obj->m_Flags |= EffectInstanceBase::kRemoveWhenFinished;
    else
        obj->m_Flags &= u8(~EffectInstanceBase::kRemoveWhenFinished);
    if (registerWithEffect) effect->InsertObject(obj, VEK_GROUP_DEFAULT);
    // The reference from GetEffect held the effect while the object was set up; from here the
    // object's own reference, taken in SetEffect, keeps it.
    effect->Release();
    return obj;
}

}  // namespace Vek

#pragma once
// The owner of loaded particle effects by path, the global particle detail
// setting, reloading in place and ready-made effect instance objects.

#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "engine/particles/particle_effect.h"

#include <set>
#include <vector>

namespace Vek {

class EffectManager : public ResourceManager<ParticleEffect>, public Singleton<EffectManager> {
    VEK_DECLARE_CLASS(EffectManager)
    EffectManager();
    ~EffectManager() override;
    static EffectManager* Get() { return Singleton<EffectManager>::Get(); }

    // The effect of the path, loaded on a miss; null when the file is missing
    // or holds no effect. A damaged effect file gives an empty effect.
    ParticleEffect* GetEffect(const VekString& path, bool addRef);
    ParticleEffect* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override {
        return GetEffect(path, addRef);
    }
    // Loads the effect's file into the same object; every instance playing
    // it rebuilds its records for the new elements.
    bool ReloadResource(Object* resource) override;
    s32 GetReleaseOrder() override { return 1; }
    void DeleteThis() override;

    // A new instance object (owned by the caller) playing the effect at
    // (x, y, z), or null when the effect cannot be loaded.
    EffectInstObj* CreateObjInstance(const VekString& path, const VekString& name, f32 x, f32 y, f32 z,
                                     bool removeWhenFinished, bool registerWithEffect);

    bool GetKeepEffects() const { return m_KeepEffects; }
    void SetKeepEffects(const bool& keep) { m_KeepEffects = keep; }
    // Negative values are ignored.
    static f32 GetDetailMultiplier() { return s_DetailMultiplier; }
    static void SetDetailMultiplier(f32 multiplier);
    f32 GetDetailMultiplierProp() const { return s_DetailMultiplier; }
    void SetDetailMultiplierProp(const f32& multiplier) { SetDetailMultiplier(multiplier); }

private:
    // Loads the tree of an open file into the effect, or into a new one when
    // effect is null; a damaged tree leaves the effect empty.
    ParticleEffect* LoadInto(File* file, ParticleEffect* effect, const VekString& path);
    void ReleaseKeptEffects();

    bool m_KeepEffects = false;
    // The extra references of "Keep Effects".
    std::vector<ParticleEffect*> m_Kept;
    // Paths being loaded: an effect that nests itself is refused.
    std::set<VekString> m_Loading;
    static inline f32 s_DetailMultiplier = 1.0f;
};

ResourceManagerBase* EffectManagerGetter();

}  // namespace Vek

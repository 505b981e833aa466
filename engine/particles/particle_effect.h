#pragma once
// A particle effect: a shared, read-only description made of elements
// (emitters, nested effects, attached sprites) and a time line. Everything
// that changes while it plays belongs to its instances.

#include "engine/particles/effect_element.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/core/object/app_object.h"

namespace Vek {

class ParticleEffect : public AppObject, public IDuplicatable {
    VEK_DECLARE_CLASS(ParticleEffect)
    static constexpr VekGroup kElementsGroup = 0;
    static constexpr VekGroup kInstancesGroup = 1;

    explicit ParticleEffect(const VekString& name = VekString("unnamed"));
    ~ParticleEffect() override;

    // Elements change only with every player's records dropped first and
    // made again after. An instance object that plays no effect yet is
    // given this one when it is inserted.
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    bool Serialize(ObjectSerializator* ser) override;
    bool Render(VekTime frame) override { return true; }

    const std::vector<EffectElement*>& Elements() const { return m_Elements.Members(); }
    u32 GetElementCount() const { return m_Elements.Size(); }
    // Empties both groups and sets them up again (a reload in place).
    void ResetGroups();
    // Every instance that plays the effect drops or rebuilds its records.
    void DropPlayerRecords();
    void RebuildPlayerRecords();
    u32 GetPlayerCount() const;

    void AddPlayer(EffectInstanceBase* instance);
    void RemovePlayer(EffectInstanceBase* instance);

    StdVectorDynGroup<EffectElement> m_Elements;
    StdListDynGroup<EffectInstObj> m_Instances;
    f32 m_EffectTime = 1.0f;
    f32 m_ResetTime = 0.0f;
    f32 m_SpeedMultiplier = 1.0f;
    f32 m_RotationOffset = 0.0f;
    // Repeats after the first pass; negative repeats without end.
    s16 m_Loops = -1;

private:
    void SetUpGroups();
    EffectInstanceBase* m_FirstPlayer = nullptr;
};

}  // namespace Vek

#pragma once
// The figures of an introductory scene: the wanderer's and the warrior's
// looping animations with their layer cross-fades, and a small phase
// counter that runs on its clock once something starts it.

#include "engine/animation/anim_obj_instance.h"
#include "engine/core/object/app_object.h"
#include "engine/core/object/dyn_group.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"

class KryIntroWanderer : public Vek::AppObject, public Vek::SingletonEx<KryIntroWanderer> {
    VEK_DECLARE_CLASS(KryIntroWanderer)
    explicit KryIntroWanderer(const VekString& name = VekString("unnamed"));
    ~KryIntroWanderer() override;

    bool Update(VekTime dt) override;
    static void RegisterProperties(Vek::CppClass* c);

    Vek::StdListDynGroup<Vek::AppObject> m_Figures;
    f32 m_PhaseTime = 0;
    Vek::RefPtr<Vek::AnimObjInstance> m_Wanderer;
    Vek::RefPtr<Vek::AnimObjInstance> m_Warrior;
    Vek::Point2D_f32 m_Position{-510.0f, 56.0f};
    u32 m_Spare = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    // 0 idle, 1 to 3 running, 4 finished.
    s32 m_Phase = 0;
};

/*
 * Puts two animated figures at one shared spot into the object's only group and starts a layer
 * fade on each. Besides the base update, Update just advances a phase clock, which rests until
 * other code sets m_Phase to 1; the figures are not tied to it.
 */
#include "game/spells/kry_intro_wanderer.h"

#include "engine/animation/anim_obj_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/textures/texture_manager.h"

VEK_IMPLEMENT_CLASS(
    KryIntroWanderer, "KryIntroWanderer",
    Vek::ClassSpec<KryIntroWanderer>().ByName().Props(&KryIntroWanderer::RegisterProperties).Base<Vek::AppObject>())

namespace {

Vek::RefPtr<Vek::AnimObjInstance> MakeFigure(const char* path, const char* name, Vek::Point2D_f32 at) {
    Vek::RefPtr<Vek::AnimObjInstance> figure(Vek::AnimObjManager::Get()->CreateInstance(
        VekString(path), VekString(name), Vek::Point3D_f32(at.m_X, at.m_Y, 0)));
    // The RefPtr takes a reference of its own, so the one that came with the creation is given
    // back. A failed creation stays null and the constructor skips that figure.
    if (figure) {
        figure->Release();
        figure->Play(1);
    }
    return figure;
}

}  // namespace

void KryIntroWanderer::RegisterProperties(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("3dstuff", 0, 0, Vek::AppObject::StaticGetClass()));
}

KryIntroWanderer::KryIntroWanderer(const VekString& name) : Vek::AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Figures);
    m_Figures.m_Flags = Vek::kGroupUpdated | Vek::kGroupHoldsRefs;
    // Held so that the texture stays resident.
    m_Texture = Vek::TextureManager::Get()->GetResource(VekString("textures\\heroes\\wanderer.tex"), true);
    if (m_Texture) m_Texture->Release();
    // The instance names are crossed so.
    m_Wanderer = MakeFigure("animations\\wanderer.vek", "warrior", m_Position);
    m_Warrior = MakeFigure("animations\\warrior_anim_1.vek", "wanderer", m_Position);
    if (m_Wanderer) {
        InsertObject(m_Wanderer.Get(), 0);
        m_Wanderer->SetLayerEnabled(0, true, 0);
        m_Wanderer->SetLayerEnabled(0, false, 1.0f / 2.0f);
    }
    if (m_Warrior) {
        InsertObject(m_Warrior.Get(), 0);
        m_Warrior->SetLayerEnabled(2, false, 0);
        m_Warrior->SetLayerEnabled(2, true, 1.0f / 4.0f);
    }
}

KryIntroWanderer::~KryIntroWanderer() {
    Vek::LogScope scope(Vek::kLogInfo, "Destroying KryIntroWanderer ...");
    m_Texture = nullptr;
    // The base object points at m_Figures, a member destroyed before the base, so the group is
    // released while it still exists.
    ReleaseGroups(false);
    m_Wanderer = nullptr;
    m_Warrior = nullptr;
}

bool KryIntroWanderer::Update(VekTime dt) {
    Vek::AppObject::Update(dt);
    if (m_Phase == 1 || m_Phase == 3) m_PhaseTime += dt;
    // Phase 2 counts to 4.0 at 2.6666667 times the clock, so it lasts 1.5 seconds; phases 1 and 3
    // take 1 and 2 seconds.
    if (m_Phase == 2) m_PhaseTime += dt * 2.6666667f;
    static const f32 kEnds[4] = {0, 1.0f, 4.0f, 2.0f};
    if (m_Phase >= 1 && m_Phase <= 3 && m_PhaseTime >= kEnds[m_Phase]) {
        ++m_Phase;
        m_PhaseTime = 0;
    }
    return true;
}

/*
 * Makes the key frames of an animation its group 0, held by reference and serialized with it.
 * There is no Serialize override here, so the record has no version byte of its own at this level.
 */
#include "engine/graphics/meshes/mesh_animation.h"

#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterAnimationProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Frames", 0, 0, MeshFrame::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(MeshAnimation, "MeshAnimation",
                    ClassSpec<MeshAnimation>().ByName().Stored().Props(&RegisterAnimationProps).Base<Object>())

MeshAnimation::MeshAnimation(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Frames);
    m_Frames.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

}  // namespace Vek

/*
 * Stores an animated mesh as a version byte, the fade-out start and then whatever the base class
 * writes, which load and save run through in the same order. The constructor hands m_Animations to
 * the object system as group 0, so the animations are reached and serialized as a member group.
 * Deletion is refused for the placeholder.
 */
#include "engine/graphics/meshes/animated_mesh.h"

#include "engine/core/object/property.h"
#include "engine/graphics/meshes/mesh_manager.h"
#include "engine/graphics/meshes/mesh_vertices.h"
#include "engine/graphics/placeholder.h"

#include <cmath>

namespace Vek {

namespace {

void RegisterAnimatedMeshProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Animations", 0, 0, MeshAnimation::StaticGetClass()));
    c->AddValueProperty(
        MakeGetSetProp<&AnimatedMesh::GetFadeOutStart, &AnimatedMesh::SetFadeOutStart>("Fade Out start"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(AnimatedMesh, "AnimatedMesh",
                    ClassSpec<AnimatedMesh>().ByName().Stored()
                        .Manager(&MeshManagerGetter).Props(&RegisterAnimatedMeshProps)
                        .Base<Mesh>())

AnimatedMesh::AnimatedMesh(const VekString& name) : DynGroupHelper<Mesh>(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Animations);
    m_Animations.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

bool AnimatedMesh::Serialize(ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    if (ser->Serialize32(&m_FadeOutStart, 1) != 1) return false;
    // A start that is not finite becomes -1, meaning no fade-out; MeshValueInRange alone would
    // turn it into 0, a fade over the whole animation.
    if (ser->IsLoading()) m_FadeOutStart = std::isfinite(m_FadeOutStart) ? MeshValueInRange(m_FadeOutStart) : -1.0f;
    return DynGroupHelper<Mesh>::Serialize(ser);
}

void AnimatedMesh::DeleteThis() {
    if (!Placeholder<AnimatedMesh>::Keep(this)) DynGroupHelper<Mesh>::DeleteThis();
}

AnimatedMesh* AnimatedMesh::GetNullAnimatedMesh() { return Placeholder<AnimatedMesh>::Get("null_AnimatedMesh"); }

}  // namespace Vek

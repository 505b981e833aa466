#pragma once
// A mesh whose vertices move between key frames: named animations, each a
// list of frames. Record: u8 version 1, f32 fade-out start, the animations.

#include "engine/graphics/meshes/mesh.h"
#include "engine/graphics/meshes/mesh_animation.h"

namespace Vek {

class AnimatedMesh : public DynGroupHelper<Mesh> {
    VEK_DECLARE_CLASS(AnimatedMesh)
    explicit AnimatedMesh(const VekString& name = VekString("unnamed"));

    bool Serialize(ObjectSerializator* ser) override;
    void DeleteThis() override;

    // Its own never-deleted placeholder "null_AnimatedMesh".
    static AnimatedMesh* GetNullAnimatedMesh();

    f32 GetFadeOutStart() const { return m_FadeOutStart; }
    void SetFadeOutStart(const f32& t) { m_FadeOutStart = t; }

    StdVectorDynGroup<MeshAnimation> m_Animations;
    // Seconds; negative: no fade-out.
    f32 m_FadeOutStart = 0;
};

}  // namespace Vek

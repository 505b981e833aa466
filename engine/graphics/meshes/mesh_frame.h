#pragma once
// One key frame of a mesh animation: a complete vertex array and its time.
// Record: u8 version 1, the vertices, f32 time.

#include "engine/graphics/meshes/mesh_vertices.h"
#include "engine/graphics/meshes/previewable.h"

namespace Vek {

class MeshFrame : public DynGroupHelper<Object>, public CPreviewable {
    VEK_DECLARE_CLASS(MeshFrame)
    explicit MeshFrame(const VekString& name = VekString("unnamed")) : DynGroupHelper<Object>(name) {}

    // Saving a frame without vertices fails with a warning.
    bool Serialize(ObjectSerializator* ser) override;

    f32 GetTime() const { return m_Time; }
    // Only the time: the frame keeps its place in its animation.
    void SetTime(const f32& t) { m_Time = t; }

    std::vector<MeshVertex> m_Vertices;
    f32 m_Time = 0;
};

}  // namespace Vek

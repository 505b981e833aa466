#pragma once
// A mesh with one fixed vertex array. Record: u8 version 1, the vertices.

#include "engine/graphics/meshes/mesh.h"

namespace Vek {

class SimpleMesh : public DynGroupHelper<Mesh> {
    VEK_DECLARE_CLASS(SimpleMesh)
    explicit SimpleMesh(const VekString& name = VekString("unnamed")) : DynGroupHelper<Mesh>(name) {}

    // Saving an empty mesh fails with a warning.
    bool Serialize(ObjectSerializator* ser) override;
    void DeleteThis() override;

    // Its own never-deleted placeholder, also named "null_Mesh".
    static SimpleMesh* GetNullSimpleMesh();

    std::vector<MeshVertex> m_Vertices;
};

}  // namespace Vek

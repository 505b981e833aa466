#pragma once
// Meshes: triangle lists of coloured, textured vertices carried by object
// files. Mesh is the abstract resource (an empty one is what the manager
// makes for a file of a name nobody registered); SimpleMesh holds one vertex
// array; AnimatedMesh holds key-framed arrays.

#include "engine/core/resources/resource.h"
#include "engine/graphics/meshes/mesh_vertices.h"
#include "engine/graphics/meshes/previewable.h"

namespace Vek {

class Mesh : public Resource, public CPreviewable {
    VEK_DECLARE_CLASS(Mesh)
    explicit Mesh(const VekString& name = VekString("unnamed")) : Resource(name) {}

    // A mesh file carries nothing that loading reads here.
    bool Load(File* file) override { return true; }
    void Unload() override {}
    // The placeholder stays.
    void DeleteThis() override;

    // The shared "null_Mesh", one reference added per call.
    static Mesh* GetNullMesh();
};

}  // namespace Vek

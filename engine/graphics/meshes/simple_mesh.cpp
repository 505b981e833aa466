/*
 * Stores a mesh as a version byte and its vertex array, leaving the array to
 * SerializeMeshVertices. Unlike AnimatedMesh, it does not call the base class Serialize, so the
 * record ends with the vertices.
 */
#include "engine/graphics/meshes/simple_mesh.h"

#include "engine/core/root/log.h"
#include "engine/graphics/meshes/mesh_manager.h"
#include "engine/graphics/placeholder.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(SimpleMesh, "SimpleMesh",
                    ClassSpec<SimpleMesh>().ByName().Stored()
                        .Manager(&MeshManagerGetter).Base<Mesh>())

bool SimpleMesh::Serialize(ObjectSerializator* ser) {
    // Applies to saving only; loading starts from an empty array, and a stored count of 0 is
    // accepted.
    if (!ser->IsLoading() && m_Vertices.empty())
        return LogFailure(kLogWarning, "SimpleMesh::SaveMesh() -> The SimpleMesh is not initialized!!!");
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    return SerializeMeshVertices(ser, m_Vertices, "SimpleMesh::Serialize");
}

void SimpleMesh::DeleteThis() {
    if (!Placeholder<SimpleMesh>::Keep(this)) DynGroupHelper<Mesh>::DeleteThis();
}

SimpleMesh* SimpleMesh::GetNullSimpleMesh() { return Placeholder<SimpleMesh>::Get("null_Mesh"); }

}  // namespace Vek

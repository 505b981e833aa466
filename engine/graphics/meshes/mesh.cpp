/*
 * Registers the mesh base class and its manager, which enters itself into the root when
 * constructed. Mesh::DeleteThis asks the placeholder first and goes on to the resource's own
 * deletion only if it is not kept.
 */
#include "engine/graphics/meshes/mesh.h"

#include "engine/core/object/property.h"
#include "engine/graphics/meshes/mesh_manager.h"
#include "engine/graphics/placeholder.h"

namespace Vek {

namespace {

void RegisterMeshManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Meshs", 0, 0, Mesh::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(Mesh, "Mesh", ClassSpec<Mesh>().Manager(&MeshManagerGetter).Base<Resource>())
VEK_IMPLEMENT_CLASS(MeshManager, "MeshManager",
                    ClassSpec<MeshManager>().Props(&RegisterMeshManagerProps).Base<ResourceManagerBase>())

void Mesh::DeleteThis() {
    if (!Placeholder<Mesh>::Keep(this)) Resource::DeleteThis();
}

Mesh* Mesh::GetNullMesh() { return Placeholder<Mesh>::Get("null_Mesh"); }

MeshManager::MeshManager() { InsertIntoRoot(); }

// Class registration takes the address of this function, so the manager is looked up when it is
// called.
ResourceManagerBase* MeshManagerGetter() { return MeshManager::Get(); }

}  // namespace Vek

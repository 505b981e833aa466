#pragma once
// The manager of meshes, in the root's resource-manager group.

#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/meshes/mesh.h"

namespace Vek {

class MeshManager : public ResourceManager<Mesh>, public Singleton<MeshManager> {
    VEK_DECLARE_CLASS(MeshManager)
    MeshManager();
    static MeshManager* Get() { return Singleton<MeshManager>::Get(); }

    s32 GetReleaseOrder() override { return 0; }
    Mesh* GetDefaultResource() override { return Mesh::GetNullMesh(); }
};

// The manager getter that the mesh classes register.
ResourceManagerBase* MeshManagerGetter();

}  // namespace Vek

/*
 * Reads or writes a vertex array as a count and one raw block, then cleans up the floats after
 * loading.
 */
#include "engine/graphics/meshes/mesh_vertices.h"

#include "engine/core/files/file.h"
#include "engine/core/root/log.h"

#include <algorithm>
#include <cmath>

namespace Vek {

bool SerializeMeshVertices(ObjectSerializator* ser, std::vector<MeshVertex>& vertices, const char* owner) {
    u32 count = u32(vertices.size());
    if (ser->Serialize32(&count, 1) != 1) return false;
    if (ser->IsLoading()) {
        File* stream = ser->GetStream();
        // Without a stream nothing is left to read, so only a count of 0 passes.
        s64 left = stream ? s64(stream->GetSize()) - s64(stream->Tell()) : 0;
        // The product is taken in 64 bits: 200000000 vertices of 24 bytes exceed 32 bits and would
        // wrap to a small size that might pass.
        if (u64(count) * sizeof(MeshVertex) > u64(std::max<s64>(left, 0)))
            return LogFailure(kLogError, "%s -> Vertex count %u does not fit in the file", owner, count);
        vertices.assign(count, MeshVertex());
    }
    u32 bytes = u32(vertices.size() * sizeof(MeshVertex));
    if (bytes != 0 && ser->SerializeBytes(vertices.data(), bytes) != bytes) return false;
    if (ser->IsLoading())
        for (MeshVertex& v : vertices)
            for (f32* c : {&v.m_X, &v.m_Y, &v.m_Z, &v.m_U, &v.m_V}) *c = MeshValueInRange(*c);
    return true;
}

// The finite test comes first, so infinity becomes 0 rather than the limit.
f32 MeshValueInRange(f32 v) { return std::isfinite(v) ? std::clamp(v, -kMaxMeshValue, kMaxMeshValue) : 0.0f; }

}  // namespace Vek

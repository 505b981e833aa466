#pragma once
// The vertex of meshes (the renderer's batch vertex) and the vertex arrays
// of mesh records: u32 count, then count x 24 bytes.

#include "engine/core/files/object_serializator.h"
#include "engine/graphics/graphics_types.h"

#include <vector>

namespace Vek {

using MeshVertex = BasicVertex;

// Reads or writes the count and the vertices. A count that the rest of the
// stream cannot hold fails before anything is allocated, logged with the owner.
// Coordinates read that are not finite become 0, the rest stay within
// ±kMaxMeshValue, so that interpolating them stays finite.
bool SerializeMeshVertices(ObjectSerializator* ser, std::vector<MeshVertex>& vertices, const char* owner);

// Key times, vertex coordinates and texture coordinates read from files.
constexpr f32 kMaxMeshValue = 1.0e6f;
f32 MeshValueInRange(f32 v);

}  // namespace Vek

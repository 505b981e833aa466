#pragma once
// The town ("data\town.vek") and its pictures:
//
//   town ENTRY
//
// The builder cuts the town's pictures from the free art (houses, trees,
// fences and lamps of the outdoor tileset, the townspeople's sprites, the
// parallax backgrounds for the sky, the moon and the mountains) into the
// polygon textures under "textures\town_poly\" and the sky texture
// "textures\town\sky.tex" (each polygon's triangles cut to the parts of its
// picture that show something, but for the clouds, whose shape the moon's
// cover is tested against), lays out the camera frames and the billboards,
// writes the town through the engine's object writer and reads it back.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

namespace VekContent {

bool BuildTown(Context& ctx, const VekString& entry);

}  // namespace VekContent

#pragma once
// The image files a texture reads, named ahead of its load.

#include "engine/core/types.h"

namespace Vek {

// Queues the decoding of the image files the texture of the path (a ".tex"
// descriptor or an image) would load, while a decoded-files scope is open;
// nothing for a texture already loaded.
void PrepareTextureFiles(const VekString& path);

}  // namespace Vek

/*
 * Ties the generic resource manager to PolygonTexture and offers the manager through the
 * singleton's Get().
 */
#pragma once
// The manager of polygon textures, in the root's resource-manager group.

#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/polygon_texture.h"

namespace Vek {

class PolygonTextureManager : public ResourceManager<PolygonTexture>, public Singleton<PolygonTextureManager> {
    VEK_DECLARE_CLASS(PolygonTextureManager)
    PolygonTextureManager();
    static PolygonTextureManager* Get() { return Singleton<PolygonTextureManager>::Get(); }

    s32 GetReleaseOrder() override { return 1; }
    // Each call adds one reference to the shared null polygon texture, which has no texture and no
    // polygons.
    PolygonTexture* GetDefaultResource() override { return PolygonTexture::GetNullPolygonTexture(); }
};

}  // namespace Vek

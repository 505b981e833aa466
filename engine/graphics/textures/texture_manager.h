#pragma once
// The single owner of every loaded texture, in the root's resource-manager
// group; a texture that cannot be found or loaded is answered with the
// placeholder "null_texture".

#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"

namespace Vek {

class TextureManager : public ResourceManager<Texture>, public Singleton<TextureManager> {
    VEK_DECLARE_CLASS(TextureManager)
    TextureManager();
    static TextureManager* Get() { return Singleton<TextureManager>::Get(); }

    s32 GetReleaseOrder() override { return 0; }
    // The placeholder, one reference added.
    Texture* GetDefaultResource() override { return Texture::GetNullTexture(); }
};

// The manager getter of the class "Texture".
ResourceManagerBase* TextureManagerGetter();

}  // namespace Vek

/*
 * Registers the TextureManager class with a "Textures" property group over Texture and exposes the
 * singleton through its base type; constructing the manager inserts it into the root.
 */
#include "engine/graphics/textures/texture_manager.h"

#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterTextureManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Textures", 0, 0, Texture::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(TextureManager, "TextureManager",
                    ClassSpec<TextureManager>().Props(&RegisterTextureManagerProps).Base<ResourceManagerBase>())

TextureManager::TextureManager() { InsertIntoRoot(); }

ResourceManagerBase* TextureManagerGetter() { return TextureManager::Get(); }

}  // namespace Vek

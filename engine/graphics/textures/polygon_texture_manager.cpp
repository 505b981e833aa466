/*
 * Registers the polygon texture manager with the class system, giving its class a group property
 * for PolygonTexture, and makes each constructed manager insert itself into the root.
 */
#include "engine/graphics/textures/polygon_texture_manager.h"

#include "engine/core/object/property.h"

namespace Vek {

namespace {

void RegisterManagerProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("PolygonTextures", 0, 0, PolygonTexture::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(PolygonTextureManager, "PolygonTextureManager",
                    ClassSpec<PolygonTextureManager>().Props(&RegisterManagerProps).Base<ResourceManagerBase>())

PolygonTextureManager::PolygonTextureManager() { InsertIntoRoot(); }

}  // namespace Vek

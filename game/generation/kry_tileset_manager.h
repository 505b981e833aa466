#pragma once
// The owner of the loaded tilesets by path: each file is read once and the
// same tileset handed to every caller. A damaged file is refused whole.
// Tilesets are never reloaded; at exit the manager destroys those that
// nobody holds and leaves the held ones to their holders.

#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/singleton.h"
#include "game/generation/kry_tileset.h"

class KryTilesetManager : public Vek::ResourceManager<KryTileset>, public Vek::Singleton<KryTilesetManager> {
    VEK_DECLARE_CLASS(KryTilesetManager)
    KryTilesetManager();

    static KryTilesetManager* GetInstance() { return Vek::Singleton<KryTilesetManager>::Get(); }

    // The tileset stored in the file at the path, or null (logged).
    KryTileset* GetTileset(const VekString& path, bool addRef);
    KryTileset* GetResource(const VekString& path, bool addRef, Vek::Class* cls = nullptr) override {
        return GetTileset(path, addRef);
    }
    bool ReloadResource(Vek::Object* resource) override;
    s32 GetReleaseOrder() override { return 1; }
};

Vek::ResourceManagerBase* KryTilesetManagerGetter();

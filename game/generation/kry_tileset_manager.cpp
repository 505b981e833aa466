/*
 * Loads tilesets on first request and hands out the registered one afterwards. GetTileset looks
 * the path up, reads the file if needed, rejects a damaged result, and registers the tileset under
 * its path.
 */
#include "game/generation/kry_tileset_manager.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/root/log.h"

VEK_IMPLEMENT_CLASS(KryTilesetManager, "KryTilesetManager",
                    Vek::ClassSpec<KryTilesetManager>().Base<Vek::ResourceManagerBase>())

Vek::ResourceManagerBase* KryTilesetManagerGetter() { return KryTilesetManager::GetInstance(); }

KryTilesetManager::KryTilesetManager() { InsertIntoRoot(); }

// With addRef the caller gets a counted reference whether the tileset was found or freshly loaded.
// A failed load registers nothing, so the next request tries the file again.
KryTileset* KryTilesetManager::GetTileset(const VekString& path, bool addRef) {
    if (KryTileset* found = Lookup(path, addRef)) return found;
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) {
        Vek::Log(Vek::kLogWarning, "Resource <%s> not found...", path.c_str());
        return nullptr;
    }
    file->SetName(path);
    Vek::BasicSerializator ser(file, false);
    KryTileset* tileset = nullptr;
    // The root class is checked before loading, so a file that holds some other kind of object
    // leaves tileset null and ends in the warning below.
    if (Vek::Class* cls = ser.GetLoadHierarchyRootClass(); cls && cls->IsKindOf(KryTileset::StaticGetClass()))
        tileset = Vek::VekCast<KryTileset>(ser.LoadHierarchyOfClass(KryTileset::StaticGetClass(), false, false));
    // No level is made from a tileset of which a part could not be read.
    if (tileset && ser.HadLoadErrors()) {
        Vek::Log(Vek::kLogError, "KryTilesetManager::GetTileset -> Tileset <%s> is damaged", path.c_str());
        Destroy(tileset);
        tileset = nullptr;
    }
    file->Release();
    if (!tileset) {
        Vek::Log(Vek::kLogWarning, "Could not load resource <%s>...", path.c_str());
        return nullptr;
    }
    // The path becomes the name before registration; ReloadResource later uses that name as the
    // path to open.
    tileset->SetName(path);
    {
        // One hold of the lock spans registration and the reference, so no thread taking this lock
        // sees the tileset registered but not yet counted for this caller.
        std::lock_guard<std::recursive_mutex> lock(m_MapMutex);
        Register(tileset);
        if (addRef) tileset->AddRef();
    }
    return tileset;
}

// Returns false on every path and leaves the tileset untouched; opening the file only decides
// which warning is logged.
bool KryTilesetManager::ReloadResource(Vek::Object* resource) {
    KryTileset* tileset = Vek::VekCast<KryTileset>(resource);
    if (!tileset) return false;
    const VekString& path = tileset->GetName();
    Vek::File* file = Vek::Root::Get()->OpenFile(path, true);
    if (!file) {
        Vek::Log(Vek::kLogWarning, "Reload resource failed for %s %s (file not found)", ClassName().c_str(),
                 path.c_str());
        return false;
    }
    file->Release();
    Vek::Log(Vek::kLogWarning, "Reload resource failed for %s %s", ClassName().c_str(), path.c_str());
    return false;
}

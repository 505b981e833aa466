#pragma once
// The hosted game's loading layer: each task mounts one package on the
// worker thread while the screen shows the backdrop's last video picture in
// a 16:9 band, blurred and tinted where shaders allow. When every task is
// done it tells the game that made it and removes itself.

#include "engine/core/object/class.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/app/app_loader_layer.h"

namespace Vek {
class Package;
}

// Sent to the owner when the loading has ended (sender: the loader).
extern const Vek::EventKind kLumPackagesLoadedEvent;

class LumPackageLoadingTask : public Vek::ITask {
    VEK_DECLARE_CLASS(LumPackageLoadingTask)

    LumPackageLoadingTask(const VekString& name, bool intoMemory, bool archiveFirst)
        : m_PackageName(name), m_IntoMemory(intoMemory), m_ArchiveFirst(archiveFirst) {}
    ~LumPackageLoadingTask() override;

    // Mounts the package; true also when none was found (the result is then null).
    bool Execute() override;

    VekString m_PackageName;
    u8 m_IntoMemory = 0;
    u8 m_ArchiveFirst = 0;
    // The package mounted, one reference held; null when none was found.
    Vek::Package* m_Result = nullptr;
};

class LumPackageLoader : public Vek::AppLoaderLayer, public Vek::SingletonEx<LumPackageLoader> {
    VEK_DECLARE_CLASS(LumPackageLoader)

    // Named "PackageLoader"; owner: the game object, held weakly.
    explicit LumPackageLoader(Vek::Object* owner);
    ~LumPackageLoader() override;

    // The film whose picture shows while loading (or the picture itself),
    // one reference; or null.
    void SetBackdrop(Vek::Object* backdrop);
    // The tasks queued, in order.
    std::vector<LumPackageLoadingTask*> GetPackageTasks() const;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnLoadingFinished() override;

    // The loaders that exist now.
    static s32 GetLiveCount();

    Vek::RefPtr<Vek::Object> m_Backdrop;
    Vek::WeakPtr<Vek::Object> m_Owner;

private:
    // The loader asked for a post-processed picture.
    bool m_PostProcess = false;
};

// The 16:9 band of the loading screen: its height and top on a screen.
void LumLoadingBand(f32 width, f32 height, f32& bandHeight, f32& top);

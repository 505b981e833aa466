#pragma once
// The launcher's loading layer: runs a resource list on its worker thread
// while a progress widget (or black) shows; on the way back from a game it
// opens the main menu and the GUI layer when it is done. A failed task ends
// the loading at once, with a logged error and a message to the player.

#include "engine/platform/app/app_loader_layer.h"

class LumLoadingProgress;

class LumLoader : public Vek::AppLoaderLayer {
    VEK_DECLARE_CLASS(LumLoader)

    explicit LumLoader(const VekString& name);
    // Drops the progress widget's reference.
    ~LumLoader() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    bool OnLoadingFinished() override;

    // Never goes back to false.
    u8 m_Finished = 0;
    // Shown while loading, one reference held; goes to the app at the end,
    // where it fades out and leaves.
    LumLoadingProgress* m_Progress = nullptr;
    // Finishing opens the main menu "MainMenu" and the GUI layer.
    u8 m_MenuOnFinish = 0;
};

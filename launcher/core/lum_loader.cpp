/*
 * Steps the loading tasks from the application's update and hands over to the launcher when they
 * end. Each Update compares the done count with the total; on a match or a failure it joins a
 * running worker, gives the progress widget to the app and calls OnLoadingFinished, which switches
 * the controller's action set and may open the menu and GUI layer. Until the loader is removed,
 * Render paints the screen black with any progress widget on top.
 */
#include "launcher/core/lum_loader.h"

#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/input/steam_input_source.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_loading_progress.h"
#include "launcher/core/lum_utils.h"

VEK_IMPLEMENT_CLASS(LumLoader, "LumLoader", Vek::ClassSpec<LumLoader>().ByName().Base<Vek::AppLoaderLayer>())

LumLoader::LumLoader(const VekString& name) : Vek::AppLoaderLayer(name) {}

LumLoader::~LumLoader() {
    if (m_Progress) m_Progress->Release();
    m_Progress = nullptr;
}

bool LumLoader::Update(VekTime dt) {
    StepTask();
    if (m_Finished) return true;
    if (m_Progress) m_Progress->Update(dt);
    const u32 tasks = GetTaskCount(), done = GetDoneCount();
    // A failed task stops the worker: the done count never reaches the
    // task count, so the loading ends here instead of waiting for it.
    const bool failed = HasError() && done != tasks;
    // An empty task list ends on the first update, as both counts are 0.
    if (done != tasks && !failed) return true;
    if (m_SystemThread && m_Running.load()) Join();
    // Set before the message box and the hand-over, so a later Update stops at the check above and
    // the ending runs once.
    m_Finished = 1;
    if (failed) {
        Vek::Root::Get()->Log(Vek::kLogError, "LumLoader::Update(%s) -> loading failed after %u of %u tasks",
                              GetName().c_str(), done, tasks);
        LumShowMessageBox("Error", "Some of the launcher's data could not be loaded.", 0, 2);
    }
    if (m_Progress) {
        LumLoadingProgress* progress = m_Progress;
        // The loader's reference moves to the local pointer and is released after the app has been
        // given the widget. With the member null, the destructor cannot release it again.
        m_Progress = nullptr;
        // A fade already under way keeps its alpha; restarting it at 1 would make the widget
        // flash.
        if (!progress->m_FadingOut) {
            progress->m_FadingOut = true;
            progress->m_Alpha = 1;
        }
        if (LumApp* app = LumApp::Get()) app->InsertObject(progress, VEK_GROUP_DEFAULT, 0);
        progress->Release();
    }
    OnLoadingFinished();
    return true;
}

bool LumLoader::Render(VekTime dt) {
    Vek::Graphics::SetTexture(nullptr);
    Vek::Root* root = Vek::Root::Get();
    Vek::Graphics::DrawRect(0, 0, f32(root->GetScreenWidth()), f32(root->GetScreenHeight()), 0, 0xFF000000u);
    if (m_Progress) m_Progress->Render(dt);
    return true;
}

bool LumLoader::OnLoadingFinished() {
    if (Vek::SteamInputSource* pads = Vek::SteamInputSource::Get()) pads->ActivateActionSet("Launcher");
    // Without m_MenuOnFinish the loader is not removed here and stays with its parents.
    if (!m_MenuOnFinish) return true;
    LumApp* app = LumApp::Get();
    const LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (app && hooks.m_CreateMainMenu) {
        Vek::RefPtr<Vek::AppObject> menu(hooks.m_CreateMainMenu("MainMenu", true, false));
        if (menu) {
            if (hooks.m_PrepareReturnFromGame) hooks.m_PrepareReturnFromGame(menu.Get());
            app->InsertObject(menu.Get(), VEK_GROUP_DEFAULT, 0);
        }
        // Inserted after the menu, and also when the factory returned no menu.
        app->InsertObject(new LumGUILayer("GUILayer"), VEK_GROUP_DEFAULT, 0);
        if (LumGUILayer::Exists()) app->SetCursorHidden(true);
    }
    // Done: the loader leaves the app. The walk that updates it holds it
    // across this step and frees it afterwards.
    RemoveFromParents();
    return true;
}

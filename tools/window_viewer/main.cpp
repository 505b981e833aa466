// lumwindow: starts the launcher as the program does and, once it has
// reached its main menu, opens the launcher window that LUMWINDOW names
// ("options", "profiles", "languages" or a window class) in its GUI layer,
// so that a window can be looked at before a menu button leads to it.
// Built next to the program, whose packages it uses.

#include "compat/window/process.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_frame.h"
#include "engine/platform/app/app_main.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_startup.h"
#include "launcher/core/lum_startup_logic.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_window_languages.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_options.h"

#include <cstdlib>

namespace {

Vek::GUIFrame* MakeWindow(const VekString& what) {
    if (what == "options") return LumWindowOptions::Create();
    if (what == "profiles") return LumWindowManageProfiles::Create();
    if (what == "languages") return LumWindowLanguages::Create();
    return Vek::VekCast<Vek::GUIFrame>(LumCreateByClassName(what.c_str(), what));
}

// Waits for the main menu, opens the window and leaves.
class WindowOpener : public Vek::AppObject {
public:
    explicit WindowOpener(const VekString& what) : Vek::AppObject("window opener"), m_What(what) {}
    bool Update(VekTime) override {
        LumApp* app = LumApp::Get();
        LumGUILayer* layer = LumGUILayer::Get();
        if (!app || !layer || !app->FindObject(VekString(), LumMainMenu::StaticGetClass(), VEK_GROUP_MULTIPLE) ||
            app->FindObject(VekString(), LumStartupLogic::StaticGetClass(), VEK_GROUP_MULTIPLE))
            return true;
        Vek::RefPtr<Vek::GUIFrame> window(MakeWindow(m_What));
        if (window)
            layer->InsertObject(window.Get(), VEK_GROUP_DEFAULT, 0);
        else
            Vek::Root::Get()->Log(Vek::kLogError, "lumwindow -> no window \"%s\"", m_What.c_str());
        Vek::RefPtr<WindowOpener> self(this);
        RemoveFromParents();
        return true;
    }

private:
    VekString m_What;
};

void Body() {
    LumLauncherMain();
    const char* what = std::getenv("LUMWINDOW");
    if (LumApp* app = LumApp::Get(); app && what && *what) app->InsertObject(new WindowOpener(what), VEK_GROUP_DEFAULT, 1);
}

}  // namespace

int main(int argc, char** argv) {
    SetProcessArguments(argc, argv);
    if (LumPreInit()) return -1;
    return Vek::AppMain(&Body, &LumClaimLog);
}

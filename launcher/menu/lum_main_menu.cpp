#include "launcher/menu/lum_main_menu.h"

#include "engine/core/root/root.h"
#include "engine/platform/input/steam_input_source.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_loader.h"

namespace {

Vek::AppObject* CreateMainMenu(const VekString& name, bool fromGame, bool showChangelog) {
    return new LumMainMenu(name, fromGame, showChangelog);
}

void PrepareReturn(Vek::AppObject* menu) {
    if (auto* main = Vek::VekCast<LumMainMenu>(menu)) main->PrepareReturnFromGame();
}

const bool g_HooksInstalled = [] {
    LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (!hooks.m_CreateMainMenu) hooks.m_CreateMainMenu = &CreateMainMenu;
    if (!hooks.m_PrepareReturnFromGame) hooks.m_PrepareReturnFromGame = &PrepareReturn;
    return true;
}();

}  // namespace

VEK_IMPLEMENT_CLASS(LumMainMenu, "LumMainMenu", Vek::ClassSpec<LumMainMenu>().ByName().Base<Vek::AppObject>())

LumMainMenu::LumMainMenu(const VekString& name, bool fromGame, bool showChangelog)
    : Vek::AppObject(name), m_FromGame(fromGame ? 1 : 0), m_ShowChangelog(showChangelog ? 1 : 0) {
    Vek::Root::Get()->Log(Vek::kLogInfo, "LumMainMenu -> %s (from game %d, changelog %d)", name.c_str(), fromGame,
                          showChangelog);
    LumGameBase::s_ReturnHook = &LumMainMenu::GainControl;
    if (Vek::SteamInputSource* pads = Vek::SteamInputSource::Get()) pads->ActivateActionSet("Launcher");
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    ++input.m_PadCursorCounter;
    input.m_PadEmulationSuspended = 0;
}

LumMainMenu::~LumMainMenu() { --Vek::Root::Get()->GetInput().m_PadCursorCounter; }

void LumMainMenu::PrepareReturnFromGame() {
    m_ReturnFromGame = 1;
    m_ReturnPending = 1;
}

void LumMainMenu::GainControl(Vek::Object* game) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<LumLoader> loader(new LumLoader("LumLoader"));
    loader->m_MenuOnFinish = 1;
    loader->LoadResourceList("launcher.res");
    loader->StartLoading(true);
    app->InsertObject(loader.Get(), VEK_GROUP_DEFAULT, 0);
}

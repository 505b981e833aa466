#include "game/app/kryvane_game.h"

#include "engine/core/root/log.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"

VEK_IMPLEMENT_CLASS(KryvaneGame, "KryvaneGame",
                    Vek::ClassSpec<KryvaneGame>().ByName().Base<Vek::AppObject>().Base<LumGameBase>())

namespace {

const bool g_StartInstalled = [] {
    LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    if (!hooks.m_StartGame) hooks.m_StartGame = &KryvaneGame::StartKryvaneGame;
    return true;
}();

}  // namespace

KryvaneGame::KryvaneGame(const VekString& name) : Vek::AppObject(name) { m_GameId = 1; }

KryvaneGame::~KryvaneGame() = default;

void KryvaneGame::StartKryvaneGame(Vek::Object* videoTexture) {
    if (KryvaneGame::Exists()) {
        Vek::Log(Vek::kLogWarning, "KryvaneGame::StartKryvaneGame() -> Kryvane game already started...");
        return;
    }
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
    app->InsertObject(game.Get(), VEK_GROUP_DEFAULT, 0);
    game->StartLoading(videoTexture);
}

void KryvaneGame::StartLoading(Vek::Object*) {
    m_Started = 1;
    Vek::Log(Vek::kLogInfo, "KryvaneGame -> started; the game hands back to the launcher");
}

bool KryvaneGame::Update(VekTime) {
    if (m_Started && !m_HandedBack) {
        m_HandedBack = 1;
        // The walk that updates the game holds it across this step.
        ReturnToLauncher();
    }
    return true;
}

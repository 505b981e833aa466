/*
 * Shows a black screen with the loader logo until Escape makes the game save and leave. Update
 * polls the key through KryLeaveGameOnEscape, and Render draws independently of it.
 */
#include "game/app/kry_empty_game_scene.h"

#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/app/kryvane_game.h"

VEK_IMPLEMENT_CLASS(KryEmptyGameScene, "KryEmptyGameScene", Vek::ClassSpec<KryEmptyGameScene>().Base<Vek::AppObject>())

namespace {
constexpr u32 kEscapeAction = 26;
}

KryEmptyGameScene::KryEmptyGameScene(const VekString& name) : Vek::AppObject(name) {
    // Paired with the destructor, so s_Shown is the number of scenes alive.
    ++s_Shown;
    if (Vek::Texture* logo = Vek::TextureManager::Get()->GetResource("textures\\loader_logo.tex", true)) {
        m_Logo = logo;
        // Released only after m_Logo has taken the texture.
        logo->Release();
    }
}

KryEmptyGameScene::~KryEmptyGameScene() { --s_Shown; }

bool KryLeaveGameOnEscape(const char* who) {
    KryvaneGame* game = KryvaneGame::Get();
    // Escape is ignored while the save prompt is open.
    if (!game || game->IsSavePromptOpen() || !game->IsActionPressed(kEscapeAction)) return false;
    Vek::Root::Get()->Log(Vek::kLogInfo, "%s -> Escape: the game saves and hands back", who);
    return game->SaveAndLeave();
}

// Turns false only when SaveAndLeave reports success; after a failed save the scene goes on.
bool KryEmptyGameScene::Update(VekTime dt) { return !KryLeaveGameOnEscape("KryEmptyGameScene"); }

bool KryEmptyGameScene::Render(VekTime dt) {
    Vek::Graphics::Clear(false, 0.0f, 0xFF000000u);
    Vek::Root* root = Vek::Root::Get();
    if (m_Logo)
        m_Logo->DrawSprite(f32(root->GetScreenWidth()) * 0.5f, f32(root->GetScreenHeight()) * 5.0f / 12.0f, 2, 0, 1, 1,
                           0, Vek::Color(0xFFFFFFFFu));
    // Logs the first frame of this scene only.
    if (!m_Drawn) {
        m_Drawn = true;
        root->Log(Vek::kLogInfo, "KryvaneGame -> first game frame drawn");
    }
    return true;
}

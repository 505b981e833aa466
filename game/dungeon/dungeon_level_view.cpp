// The level's view around the HUD: the camera that keeps the player in the
// part of the screen the cards and stats windows leave free and lifts the
// view while the lower bar shows, the view rectangle above the lower bar,
// the cursor of the game-pad pointer, the light tint, the target and jump
// markers, and the HUD windows closed around the unfold effect.

#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"

namespace {

// 0 while the lower bar is fully shown (or absent), 1 when it is hidden.
f32 LowerBarFactor(KryDungeonGame& game) {
    f32 shown = 1.0f;
    if (!game.GetLowerBarShown(shown) || shown >= 1.0f) return 0;
    // UpdateCamera and UpdateViewRect both use this eased value, so the camera lift and the
    // rectangle's bottom edge move in step.
    return Vek::EaseInOutQuad(1.0f - shown);
}

}  // namespace

void KryDungeon::UpdateCamera(f32 dt) {
    KryDungObj* target = m_CameraTarget.Get();
    if (!target) return;
    KryDungeonGame& game = Game();
    const f32 screenW = f32(Vek::Root::Get()->GetScreenWidth());
    f32 o = 0;
    // Half the width each window covers, which centres the target in the free part: on a 1024 wide
    // screen, cards starting at 724 give 150, and stats ending at 300 take 150 off again. A window
    // already disappearing counts as closed, so the camera starts back early.
    if (KryHudWindow w; game.GetCardsWindow(w) && !w.m_Disappearing) o = (screenW - w.m_X) * 0.5f;
    if (KryHudWindow w; game.GetStatsWindow(w) && !w.m_Disappearing) o -= (w.m_X + w.m_Width) * 0.5f;
    // Critically damped smoothing, angular frequency 20 (0.1 s).
    const f32 x = 20.0f * dt;
    // Approximates exp(-x): x = 1 gives 1 / 2.715 = 0.368. It falls towards 0 as the step grows,
    // so a long frame does not make the spring diverge.
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 d = m_CameraOffsetX - o;
    // Needs the old velocity, so it comes before the update below. From rest at 0 towards 150 with
    // dt 0.05, d and q are both -150, the velocity becomes about 1105 and the offset about 39.5.
    const f32 q = (m_CameraOffsetVelocity + 20.0f * d) * dt;
    m_CameraOffsetVelocity = (m_CameraOffsetVelocity - 20.0f * q) * k;
    m_CameraOffsetX = o + (d + q) * k;
    // 72.5 is half of the 145 by which UpdateViewRect lets the rectangle grow, turned into world
    // units by the vertical scale. The lift is 0 while the bar is fully shown.
    const f32 lift = (m_VerticalScale * 72.5f - 100.0f) * LowerBarFactor(game);
    const Vek::Point2D_f32 aim = target->GetAimPos();
    PlaceCamera({m_CameraOffsetX + aim.m_X, aim.m_Y + lift}, dt);
}

void KryDungeon::UpdateViewRect() {
    Vek::Root* root = Vek::Root::Get();
    m_ViewRect[0] = 0;
    m_ViewRect[1] = 0;
    m_ViewRect[2] = f32(root->GetScreenWidth());
    m_ViewRect[3] = f32(root->GetScreenHeight()) - 145.0f + 145.0f * LowerBarFactor(Game());
}

void KryDungeon::GetCursorWorldPos(Vek::Point2D_f32& out) {
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    Vek::Point2D_f32 pos;
    f32 fade = 0;
    KryDungObj* pointer = nullptr;
    // The pad pointer's position is already in world coordinates and skips ScreenToWorld. When a
    // test fails, whatever the query left in pos is dropped and the mouse decides.
    if (Game().GetPadPointer(pos, fade, pointer) && input.m_PadInput && input.m_PadCursorCounter >= 0) {
        out = pos;
        return;
    }
    out = ScreenToWorld(f32(input.m_CursorX), f32(input.m_CursorY));
}

void KryDungeon::GetLightTint(Vek::Color& out) {
    out = Vek::Color(0xffffffffu);
    const KryDungeonHooks& hooks = KryGetDungeonHooks();
    auto exists = [&hooks](KryQuestController kind) {
        return hooks.m_QuestControllerExists && hooks.m_QuestControllerExists(kind);
    };
    // Later blends work on the result of earlier ones, so their order affects the colour. At a
    // speed factor of 0.4 this one goes 60 percent of the way, and the slow-motion tint then goes
    // 60 percent over that.
    if (exists(KryQuestController::kDeathrageWarrior) || exists(KryQuestController::kDeathrageRogue) ||
        exists(KryQuestController::kDeathrageMage))
        out = out.Lerp(Vek::Color(0xffff6c70u), 1.0f - m_GameSpeedFactor);
    if (m_GameSpeedFactor < 1.0f) out = out.Lerp(Vek::Color(0xff8282ffu), 1.0f - m_GameSpeedFactor);
    KryHudWindow w;
    if (Game().GetCardsWindow(w) || Game().GetStatsWindow(w))
        out = out.Lerp(Vek::Color(0xff828282u), 1.0f - GetTimeScale());
    KryDungObj* tracked = nullptr;
    Vek::Color tint;
    // Starts negative so that a hook which returns true without setting a strength adds no tint.
    f32 strength = -1.0f;
    if (hooks.m_GetCookQuest && hooks.m_GetCookQuest(tracked, tint, strength) && strength >= 0)
        out = out.Lerp(tint, strength);
}

void KryDungeon::RenderOverlayPass(u32 pass) {
    if (pass == 1) DrawTargetMarker();
    if (pass == 2) DrawJumpMarker();
}

void KryDungeon::DrawTargetMarker() {
    KryIPlayer* player = KryAs<KryIPlayer>(m_Player.Get());
    KryDungObj* target = player ? player->GetTarget() : nullptr;
    if (!target || !(m_TargetHighlight > 0.00001f) || !m_DungeonTexture) return;
    const Vek::Point2D_f32 p = target->GetRenderPos();
    const f32 scale = Vek::EaseOutElastic(m_TargetHighlight);
    m_DungeonTexture->DrawSprite(p.m_X, p.m_Y / m_VerticalScale, 41, 0, scale, scale, 0, Vek::Color(0xffffffffu));
}

void KryDungeon::DrawJumpMarker() {
    if (!m_Player || Game().GetCharacterClass() != 1 || !m_DungeonTexture) return;
    Vek::Point2D_f32 p;
    bool lands = false;
    if (!Game().GetJumpLanding(this, m_Player.Get(), p, lands)) return;
    // The light map's Render empties the sprite queue after drawing it, so this glow is queued
    // anew for each frame the marker shows.
    QueueSpriteDraw(p.m_X, (p.m_Y - 15.0f) / m_VerticalScale, 255, 2.0f, 0xff646464u);
    m_DungeonTexture->DrawSprite(p.m_X, p.m_Y / m_VerticalScale, lands ? 457 : 456, 0, 1, 1, 0,
                                 Vek::Color(0xffffffffu));
}

void KryDungeon::SetupUnfoldEffect() {
    Vek::LogScope scope(Vek::kLogInfo, "KryDungeon::SetupUnfoldEffect()");
    KryDungeonGame& game = Game();
    game.CloseStatsWindow();
    game.UpdateHudLayout();
    game.CloseCardsWindow();
    game.CloseNpcFrame();
    game.UpdateHudLayout();
    KryDungeonBase::SetupUnfoldEffect();
}

void KryDungeon::CleanupUnfoldEffect(bool finished) {
    KryDungeonBase::CleanupUnfoldEffect(finished);
    // The base cleanup runs in either case; the message needs both a finished effect and a
    // regenerated level.
    if (!finished || !m_Regenerated) return;
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(VekString("msg_tit_info")));
    box->Setup(this, "msg_dung_recreated", kLumMessageBoxOkButton, 0, true, false);
    app->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
}

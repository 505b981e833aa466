#include "game/screens/kry_summary_frame.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "engine/core/root/string_utils.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_summary_background.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_avatar_manager.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KrySummaryFrame, "KrySummaryFrame",
                    Vek::ClassSpec<KrySummaryFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

u32 AvatarScore() {
    LumAvatarManager* avatars = LumAvatarManager::Get();
    return avatars ? avatars->m_ExperiencePoints : 0;
}

Vek::GUITextWidget* Label(Vek::GUIFrame* frame, const char* name) {
    return Vek::VekCast<Vek::GUITextWidget>(
        frame->FindObject(VekString(name), Vek::GUITextWidget::StaticGetClass(), Vek::kGuiWidgets));
}

void SetText(Vek::GUITextWidget* label, const VekString& text) {
    if (!label) return;
    label->m_Table = false;
    label->SetLabel(text);
}

}  // namespace

KrySummaryFrame::KrySummaryFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Vek::Root::Get()->Log(Vek::kLogInfo, "KrySummaryFrame -> the run's summary opens");
    Import(0, VekString("frames\\summary_frame.proto_frm"));
    SetName(name);
    CenterFrame();
    m_LengthMultiplier = KryGameData::GlobalFloat("mod_score_multiplier");
    KryCharacter* hero = Hero();
    const KryFlexiGame* game = hero ? hero->GetOpenGame() : nullptr;
    if (!game) Vek::Root::Get()->Log(Vek::kLogError, "SummaryFrame::Achievements(): no game");
    m_GameLength = game ? game->m_ModLength : 0;
    m_OpeningScore = AvatarScore();
    m_Target = m_Shown = f32(f64(m_OpeningScore));
    m_Counted = s32(m_OpeningScore);
    m_ScoreLabel = Label(this, "lbl_score_val");
    m_RankLabel = Label(this, "lbl_rank");
    ShowScore();
    if (FindObject(VekString("ok"), Vek::GUIWidget::StaticGetClass(), Vek::kGuiWidgets))
        AddPadNavigationTarget(VekString("ok"), true, 0, 0, 0, 0, 0, 0);
    // No saving while the summary is open: its close writes the run's end.
    m_SaveWasOn = LumIsSaveSystemEnabled();
    LumSetSaveSystemEnabled(false);
}

KrySummaryFrame::~KrySummaryFrame() = default;

u32 KrySummaryFrame::FinalScore(u32 score) const {
    f32 s = f32(f64(score));
    if (m_Phase == kPause) s = std::trunc(m_GameLength * m_LengthMultiplier + s);
    return u32(std::max(0.0f, std::trunc(m_Target - f32(m_Counted) + s)));
}

void KrySummaryFrame::ShowScore() {
    SetText(m_ScoreLabel, VekString(std::to_string(u32(std::max(0.0f, m_Shown))).c_str()));
    if (!m_RankLabel) return;
    LumAvatarManager* avatars = LumAvatarManager::Get();
    const VekString rank = Vek::IntToString(avatars ? avatars->GetLevelFromScore() : 0);
    SetText(m_RankLabel, Vek::Root::Get()->GetString(VekString("wnd_summary_rank")) + " " + rank);
}

void KrySummaryFrame::StepScore(f32 dt) {
    // Critically damped towards the target, smooth time 0.3 s.
    const f32 before = m_Shown;
    Vek::DampedFollow(m_Shown, m_ShownVelocity, m_Target, 6.6666665f, dt);
    if (m_Shown == before && dt > 0 && m_Shown != m_Target) m_Shown = m_Target;
    ShowScore();
}

void KrySummaryFrame::Skip() {
    m_Shown = m_Target;
    m_ShownVelocity = 0;
    m_StepTimer = 0;
    m_Phase = kWaiting;
    ShowScore();
}

bool KrySummaryFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    Vek::RefPtr<KrySummaryFrame> self(this);
    switch (event.m_Param) {
        case kOk:
            if (m_Phase >= kCounting && m_Phase <= kAchievements) {
                Skip();
            } else if (m_Phase == kWaiting || m_Phase == kToDo) {
                // The town's to-do page comes later: the summary leaves to the crosscut.
                m_Shown = m_Target;
                m_Leave = true;
                Close(false);
            }
            return false;
        case kLeave:
            m_Leave = true;
            Close(false);
            return false;
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

bool KrySummaryFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KrySummaryFrame> self(this);
    const f32 step = f32(dt);
    switch (m_Phase) {
        case kPause:
            m_StepTimer -= step;
            if (m_StepTimer <= 0) {
                m_Target += m_GameLength * m_LengthMultiplier;
                m_Phase = kCounting;
            }
            break;
        case kCounting:
            if (f32(m_Counted) >= m_Target || m_Shown >= m_Target) {
                m_Phase = kBadges;
                m_StepTimer = 0.5f;
            }
            break;
        // No badge and no achievement is earned yet: each step takes a frame.
        case kBadges: m_Phase = kAchievements; break;
        case kAchievements: m_Phase = kWaiting; break;
        case kWaiting: m_StepTimer = std::max(0.0f, m_StepTimer - step); break;
        default: break;
    }
    if (m_Phase >= kCounting) StepScore(step);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (m_State != Vek::kFrameDisappearing && !input.m_InputBlocked && input.m_ActiveController &&
        input.m_ActiveController->IsButtonPressed(Vek::kPadA)) {
        Vek::GUINotifyEvent ok(m_Phase == kToDo ? kLeave : kOk, this);
        OnEvent(ok);
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

void KrySummaryFrame::Close(bool force) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString("sound_kry\\summary_frame_close.ogg"), 1.0f);
    Finish();
    Vek::GUIFrame::Close(force);
}

void KrySummaryFrame::Finish() {
    if (m_Finished) return;
    m_Finished = true;
    if (LumAvatarManager* avatars = LumAvatarManager::Get()) {
        avatars->m_ExperiencePoints = FinalScore(avatars->m_ExperiencePoints);
        avatars->Save();
    }
    KryCharacter* hero = Hero();
    if (hero) KryCrosscutScreen::CloseFinishedGame(hero);
    KryCrosscutScreen* screen = KryCrosscutScreen::Get();
    if (screen && m_Leave) screen->OnSummaryClosed(false);
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->SyncWithCrosscut(0.5f);
    if (KrySummaryBackgroundLayer* back = KrySummaryBackgroundLayer::Get()) {
        back->m_Active = false;
        back->m_SummaryRequested = false;
    }
    if (m_SaveWasOn && !LumIsSaveSystemEnabled()) {
        LumSetSaveSystemEnabled(true);
        Vek::Root::Get()->Log(Vek::kLogInfo, "Save system enabled");
    }
    if (KryvaneGame* game = KryvaneGame::Get(); game && hero) game->SaveGame(false, false);
}

/*
 * Plays a game's intro film and then hands over from the launcher to the game. PrepareIntro or
 * PrepareDirectStart must come first, as it sets the game code; Begin then starts the films and
 * the music. Each Update moves films and subtitles on, reads the skip hold and calls StartGame
 * when the film has stopped or there is none. StartGame drops the launcher's packages, calls the
 * front end's start hook and makes the main menu leave.
 */
#include "launcher/menu/lum_game_intro_player.h"
#include "launcher/menu/lum_feedback_button.h"

#include "engine/core/files/package.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_profile.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_background.h"
#include "launcher/menu/lum_menu_common.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(LumGameIntroPlayer, "LumGameIntroPlayer",
                    Vek::ClassSpec<LumGameIntroPlayer>().ByName().Base<Vek::AppObject>())

namespace {

constexpr s32 kHighDefinitionAbove = 768;

void UnloadPackage(const VekString& name) {
    Vek::Root* root = Vek::Root::Get();
    if (Vek::Object* package = root->FindObject(name, nullptr, Vek::kRootPackages))
        root->RemoveObject(package, Vek::kRootPackages);
}

}  // namespace

// The feedback tab stays hidden while the player lives.
LumGameIntroPlayer::LumGameIntroPlayer(const VekString& name) : Vek::AppObject(name) {
    if (LumFeedbackButton* tab = LumFeedbackButton::Get()) tab->RequestHide(false);
}

// Gives back the tab's hide request, the post-process count and the cursor. The count goes down
// only if Update raised it, so requests from elsewhere stay balanced. With the pad in use and
// m_PadCursorCounter at 0 the cursor is left as it is.
LumGameIntroPlayer::~LumGameIntroPlayer() {
    if (LumFeedbackButton* tab = LumFeedbackButton::Get()) tab->ReleaseHide();
    StopVideos();
    m_Subtitles.reset();
    if (m_PostProcessHeld) --Vek::Graphics::PostProcessRequests;
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    if (LumApp* app = LumApp::Get())
        if (!(Vek::VekPadEmulator::IsPadInUse() && input.m_PadCursorCounter == 0)) app->SetCursorHidden(false);
    m_Audio = nullptr;
}

// A bar under 120 is too low for the text, which then lies over the picture's lower edge: at a
// width of 1920, a picture ending at 1080 gives 980 to 1080. A taller bar takes the text itself: a
// bar of 180 and a picture of 1080 on a height of 1440 give 1260 to 1440.
void LumGameIntroPlayer::PlaceSubtitles() {
    if (!m_Subtitles) return;
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    const f32 end = f32(m_BarHeight + m_PictureHeight);
    if (m_BarHeight < 120)
        m_Subtitles->m_Area = Vek::TextRect{0, end - 100 * w / 1920, w, end};
    else
        m_Subtitles->m_Area = Vek::TextRect{0, end, w, h};
}

void LumGameIntroPlayer::PrepareIntro(const VekString& code, const VekString& hdVideoFile, const VekString& videoFile,
                                      const VekString& audioFile, const VekString& subtitlesKey) {
    m_GameCode = code;
    Vek::Root* root = Vek::Root::Get();
    root->LoadPackage(code + "_movies_demo", false, true);
    if (Vek::SoundManager* sounds = Vek::SoundManager::Get())
        m_Audio = sounds->GetStream(audioFile, nullptr, false, false);
    // The real window's height chooses the film, not the reference size.
    if (root->GetSettings().m_WindowHeight <= kHighDefinitionAbove) {
        m_Video = LumOpenFilm(videoFile, false, 25, true);
    } else {
        // Both films are opened so that Update can change over when the large one falls behind.
        // Until then the standby keeps m_NoUpload set and a priority of 0.7; the change clears the
        // one and raises the other to 1.
        m_HdChosen = true;
        m_Video = LumOpenFilm(hdVideoFile, false, 25, false);
        m_StandbyVideo = LumOpenFilm(videoFile, false, 25, true);
        m_StandbyVideo->m_NoUpload = 1;
        if (m_StandbyVideo->m_Clip) m_StandbyVideo->m_Clip->SetPriority(0.7f);
    }
    if (!m_Video->m_Opened && m_StandbyVideo && m_StandbyVideo->m_Opened) {
        // No high-definition film: the standard one plays.
        m_Video = m_StandbyVideo;
        m_Video->m_NoUpload = 0;
        m_StandbyVideo = nullptr;
    }
    // A film missing from the package is treated as ended: the game starts.
    if (!m_Video->m_Opened) m_Video = nullptr;
    if (m_StandbyVideo && !m_StandbyVideo->m_Opened) m_StandbyVideo = nullptr;
    if (!m_StandbyVideo) m_HdChosen = false;
    // An empty key means no subtitles. A set that fails to load is dropped, so the other methods
    // need only test the pointer.
    if (!subtitlesKey.empty()) {
        m_Subtitles = std::make_unique<Vek::VekSubtitles>();
        if (!m_Subtitles->Load(subtitlesKey)) {
            Vek::Log(Vek::kLogError, "Subtitles init failed %s", subtitlesKey.c_str());
            m_Subtitles.reset();
        } else if (!m_Subtitles->m_Lines.empty()) {
            m_Subtitles->Start();
        }
    }
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(true);
    m_PictureHeight = LumPictureHeight();
    m_BarHeight = LumBarHeight();
    PlaceSubtitles();
}

// Opens no film, so the first Update finds m_Video null and starts the game at once; m_NoIntro
// also turns the skip input off.
void LumGameIntroPlayer::PrepareDirectStart(const VekString& code) {
    m_GameCode = code;
    m_PictureHeight = LumPictureHeight();
    m_BarHeight = LumBarHeight();
    m_NoIntro = true;
    if (auto prepare = LumGetFrontEndHooks().m_PrepareGameStart; prepare && code == "kry")
        m_GameFilesAhead = prepare();
}

void LumGameIntroPlayer::Begin() {
    // Both films start from 0 together, so the standby is at about the same place when it takes
    // over.
    for (Vek::VekVideoPlayer2* player : {m_Video.Get(), m_StandbyVideo.Get()}) {
        if (!player || !player->m_Opened) continue;
        if (player->m_Clip) player->m_Clip->Seek(0);
        player->Play(false);
    }
    if (m_Audio) m_Audio->Play(false, 1);
    Vek::Log(Vek::kLogInfo, "LumGameIntroPlayer -> intro of %s started (%s)", m_GameCode.c_str(),
             m_Video ? "film" : "no film");
}

void LumGameIntroPlayer::StopVideos() {
    m_Video = nullptr;
    m_StandbyVideo = nullptr;
}

// 750 frames at 25 a second with the clock at 28 leave 2 seconds. The large value keeps Update
// from starting the end effect and gives Render a strength of 0.
f32 LumGameIntroPlayer::TimeLeft() const {
    video::Clip* clip = m_Video ? m_Video->m_Clip : nullptr;
    if (!clip || clip->FrameRate() <= 0) return 1e9f;
    return f32(f64(clip->FrameCount()) / clip->FrameRate() - clip->Time());
}

bool LumGameIntroPlayer::Update(VekTime dt) {
    // StartGame can release the last other reference to this player, and members are still used
    // after it.
    Vek::RefPtr<LumGameIntroPlayer> self(this);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    m_PictureHeight = LumPictureHeight();
    m_BarHeight = s32(f32(LumScreenH() - m_PictureHeight) * 0.5f);
    PlaceSubtitles();
    if (m_Video) {
        if (LumApp* app = LumApp::Get()) app->SetCursorHidden(true);
        m_Video->Update(dt);
        if (m_Subtitles) m_Subtitles->Update(dt);
        video::Clip* clip = m_Video->m_Clip;
        // The film is playing and not done, yet has no frame ready: decoding has fallen behind.
        // The change happens once, since it clears both m_HdChosen and m_StandbyVideo.
        if (m_HdChosen && m_StandbyVideo && clip && m_Video->m_Playing && !clip->IsDone() &&
            clip->ReadyFrameCount() == 0) {
            m_HdChosen = false;
            m_Video = m_StandbyVideo;
            m_StandbyVideo = nullptr;
            m_Video->m_NoUpload = 0;
            if (m_Video->m_Clip) m_Video->m_Clip->SetPriority(1.0f);
        }
    }
    if (m_StandbyVideo) m_StandbyVideo->Update(dt);
    // The key test below needs unblocked input; LumBlockInput closes it again right after.
    input.m_InputBlocked = 0;
    if (!m_NoIntro) {
        if (input.IsAnyKeyDown()) {
            // At 2 a second the hold is full after half a second, and letting go drains it at the
            // same rate, so a short tap doesn't skip. The hint shows within an eighth of a second
            // and fades over a full one.
            m_SkipHold = std::min(1.0f, m_SkipHold + 2 * dt);
            m_SkipHint = std::min(1.0f, m_SkipHint + 8 * dt);
            if (m_SkipHold >= 1 && m_Video) StopVideos();
        } else {
            m_SkipHint = std::max(0.0f, m_SkipHint - dt);
            m_SkipHold = std::max(0.0f, m_SkipHold - 2 * dt);
        }
    }
    LumBlockInput();
    // A film that ran out is still held here, so StartGame can pass on its last picture. After a
    // skip m_Video is null, and the next line starts the game without one.
    if (!m_NoIntro && m_Video && !m_Video->m_Playing) StartGame();
    if (!m_Video) StartGame();
    if (m_Video && TimeLeft() < 1 && !m_PostProcessHeld) {
        ++Vek::Graphics::PostProcessRequests;
        m_PostProcessHeld = true;
    }
    m_FadeIn = std::min(1.0f, m_FadeIn + dt);
    return true;
}

void LumGameIntroPlayer::StartGame() {
    if (m_GameStarted) return;
    m_GameStarted = true;
    Vek::Log(Vek::kLogInfo, "LumGameIntroPlayer -> starting %s (%s)", m_GameCode.c_str(),
             m_NoIntro ? "no intro" : "intro over");
    // Held across the step: the menu that goes may hold the last reference.
    Vek::RefPtr<LumGameIntroPlayer> self(this);
    // Each of the launcher's packages as a folder and as an archive (an
    // archive's package is named after its file).
    for (const VekString& name : {m_GameCode + "_movies_demo", VekString("launcher"), VekString("launcher_memstr")}) {
        UnloadPackage(name);
        UnloadPackage(name + ".pac");
    }
    if (m_GameCode == "kry") {
        if (LumProfile* profile = LumProfile::GetCurrent()) {
            profile->m_PlayedThisGame = true;
            profile->m_LastPlayedGame = "kry";
        }
        Vek::Texture* texture = m_Video ? m_Video->GetTexture() : nullptr;
        if (texture && !texture->GetDeviceTexture()) texture = nullptr;
        if (auto start = LumGetFrontEndHooks().m_StartGame)
            start(texture);
        else
            Vek::Log(Vek::kLogError, "LumGameIntroPlayer::StartGame -> no game to start");
        if (m_Video && m_Audio) Vek::SoundManager::Get()->FadeStream(m_Audio.Get(), -1, 1.0f, 10.0f);
    }
    m_GameFilesAhead.reset();
    auto* menu = static_cast<LumMainMenu*>(FindParent(VekString(), LumMainMenu::StaticGetClass()));
    if (!menu) menu = static_cast<LumMainMenu*>(LumFindInApp(LumMainMenu::StaticGetClass()));
    if (menu) {
        // Leave may drop the menu's last reference and with it this player's; held and self keep
        // both until StartGame is done.
        Vek::RefPtr<LumMainMenu> held(menu);
        menu->Leave();
    } else {
        RemoveFromParents();
    }
}

// The corners are screen positions, each turned into the point of the film that the full
// letterboxed picture shows there, so this part lines up with Render's film. With a width of 1920,
// a bar of 60, a picture of 1080 and a frame from 0 to 1, x 480 gives u 0.25 and y 600 gives v
// 0.5.
void LumGameIntroPlayer::RenderInRect(f32 left, f32 top, f32 right, f32 bottom, f32 opacity) {
    Vek::Texture* texture = m_Video ? m_Video->GetTexture() : nullptr;
    const Vek::SpriteEntry* frame = texture && texture->GetDeviceTexture() ? texture->GetSprite(1) : nullptr;
    if (!frame || opacity <= 0) return;
    const f32 w = f32(LumScreenW()), bar = f32(m_BarHeight), pic = f32(std::max(1, m_PictureHeight));
    auto u = [&](f32 x) { return frame->m_LeftU + (frame->m_RightU - frame->m_LeftU) * x / w; };
    auto v = [&](f32 y) { return frame->m_TopV + (frame->m_BottomV - frame->m_TopV) * (y - bar) / pic; };
    Vek::Graphics::SetTexture(texture->GetDeviceTexture());
    Vek::Graphics::DrawRect(left, top, right, bottom, 0, LumWhite(opacity).m_Value, u(left), v(top), u(right),
                            v(bottom));
}

bool LumGameIntroPlayer::Render(VekTime) {
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    const f32 bar = f32(m_BarHeight), end = f32(m_BarHeight + m_PictureHeight);
    if (m_Video) {
        Vek::Graphics::SetTexture(nullptr);
        if (m_BarHeight > 0) {
            Vek::Graphics::DrawRect(0, 0, w, bar, 0, 0xFF000000u);
            Vek::Graphics::DrawRect(0, end, w, h, 0, 0xFF000000u);
        }
        LumDrawFilm(m_Video.Get(), 0, bar, w, end, LumWhite(m_FadeIn));
    }
    if (m_PostProcessHeld) {
        // The film's last second: blurred, desaturated and greyed where the
        // renderer post-processes, else faded to black.
        const f32 a = std::clamp(1 - TimeLeft(), 0.0f, 1.0f);
        // With 0.25 seconds left a is 0.75; past the end the clamp holds it at 1, and without a
        // film it is 0 and neither branch draws.
        if (a > 0 && Vek::Graphics::AreShadersSupported()) {
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, a);
            Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, a);
            Vek::Graphics::SetPostProcessColor(Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF646464u), a).m_Value);
            Vek::Graphics::EndPostProcess();
        } else if (a > 0) {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(0, 0, w, h, 0, LumWithAlpha(0, a).m_Value);
        }
    }
    if (m_Subtitles && m_Subtitles->m_Running) m_Subtitles->Render();
    LumRenderSkipHint(m_SkipHold, m_SkipHint);
    return true;
}

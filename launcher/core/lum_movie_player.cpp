/*
 * Plays a film with separate music and subtitles, fading it in and out over whatever lies behind.
 * Open prepares everything, Start sets it going, and after that Update moves the clocks and Render
 * only draws from them. Two values steer the picture: m_Time, which counts up from Open, and
 * m_FadeOutTimer, which is negative while no closing fade runs. On tall screens two players decode
 * in step, so that Update can swap the second in for the first without a seek.
 */
#include "launcher/core/lum_movie_player.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_app.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(LumMoviePlayer, "LumMoviePlayer", Vek::ClassSpec<LumMoviePlayer>().ByName().Base<Vek::AppObject>())

namespace {

constexpr const char* kMusic = "kry_outro.ogg";
constexpr const char* kSubtitles = "kry_outro_subs";
constexpr s32 kPrecachedFrames = 25;
// Screens taller than this play the high-definition video.
constexpr s32 kHighDefinitionAbove = 768;
constexpr f32 kFallbackPriority = 0.7f;

// Callers pass twice a time in seconds, which runs past 1, so the clamp is what keeps the alpha in
// range.
u32 BlackAlpha(f32 alpha) { return Vek::Color(0xFF000000u).ScaleAlpha(std::clamp(alpha, 0.0f, 1.0f)).m_Value; }

void OpenVideo(Vek::VekVideoPlayer2* player, const VekString& path, bool waitForCache) {
    // The player takes over the file's reference (and logs a missing one).
    player->Open(Vek::Root::Get()->OpenFile(path, true), false, kPrecachedFrames, waitForCache);
}

}  // namespace

LumMoviePlayer::LumMoviePlayer(const VekString& name) : Vek::AppObject(name) {}

LumMoviePlayer::~LumMoviePlayer() {
    m_Subtitles.reset();
    // Undoes the hiding done in Open. The application object may already be gone at shutdown,
    // hence the test.
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(false);
    m_Music = nullptr;
    m_Player = nullptr;
    m_FallbackPlayer = nullptr;
}

void LumMoviePlayer::Open(const VekString& hdPath, const VekString& sdPath) {
    m_Player = new Vek::VekVideoPlayer2("player");
    m_FallbackPlayer = new Vek::VekVideoPlayer2("player_fallback");
    m_Music = Vek::SoundManager::Get()->GetStream(kMusic, nullptr, false, false);
    m_Time = 0;
    // A timer of 0 rather than -1 keeps the player quiet until Start: Render's eased value is 0,
    // so it draws nothing, and Update does not take the idle video for one that has ended.
    m_FadeOutTimer = 0;
    m_Finished = true;

    if (Vek::Root::Get()->m_Settings.m_WindowHeight > kHighDefinitionAbove) {
        m_FallbackPending = true;
        OpenVideo(m_Player.Get(), hdPath, false);
        OpenVideo(m_FallbackPlayer.Get(), sdPath, true);
        // The spare decodes without uploading its pictures and at a lower priority; Update
        // reverses both settings when it takes over.
        m_FallbackPlayer->m_NoUpload = 1;
        if (m_FallbackPlayer->m_Clip) m_FallbackPlayer->m_Clip->SetPriority(kFallbackPriority);
    } else {
        OpenVideo(m_Player.Get(), sdPath, true);
    }

    m_Subtitles = std::make_unique<Vek::VekSubtitles>();
    if (m_Subtitles->Load(kSubtitles)) {
        m_Subtitles->Start();
    } else {
        // Missing subtitles do not stop the movie; the other methods test the pointer.
        Vek::Log(Vek::kLogError, "Subtitles init failed %s", kSubtitles);
        m_Subtitles.reset();
    }
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(true);
    UpdateLayout();
}

void LumMoviePlayer::Start() {
    for (Vek::VekVideoPlayer2* player : {m_Player.Get(), m_FallbackPlayer.Get()})
        if (player && player->m_Opened) player->Play(false);
    m_FadeOutTimer = -1;
    m_Finished = false;
    if (m_Music) m_Music->Play(false, 1);
}

void LumMoviePlayer::UpdateLayout() {
    Vek::Root* root = Vek::Root::Get();
    const s32 width = root->GetScreenWidth(), height = root->GetScreenHeight();
    // Nine sixteenths of the width: 1920 x 1200 gives a picture of 1080 and bars of 60, 2560 x
    // 1080 gives 1440 and -180.
    m_PictureHeight = s32(f32(width * 9) * 0.0625f);
    m_BarHeight = (height - m_PictureHeight) / 2;
    if (!m_Subtitles) return;
    const f32 pictureEnd = f32(m_BarHeight + m_PictureHeight);
    // With bars of at least 120 the text goes into the lower one: 1280 x 1024 has bars of 152, so
    // it gets y 872 to 1024. Otherwise it lies over the picture's last strip, 100 pixels high at a
    // width of 1920 and scaled with the width.
    if (m_BarHeight >= 120)
        m_Subtitles->m_Area = Vek::TextRect{0, pictureEnd, f32(width), f32(height)};
    else
        m_Subtitles->m_Area = Vek::TextRect{0, pictureEnd - 100.0f * f32(width) / 1920.0f, f32(width), pictureEnd};
}

bool LumMoviePlayer::Update(VekTime dt) {
    // The layout is worked out anew each time, so a changed screen size takes effect at once.
    UpdateLayout();
    m_Time += dt;
    if (m_Player) {
        m_Player->Update(dt);
        // The movie ended: the closing fade starts.
        if (!m_Player->m_Playing && m_FadeOutTimer < 0) m_FadeOutTimer = 1;
        if (m_Subtitles) m_Subtitles->Update(dt);
        // The high-definition video fell behind: the other one takes over for good.
        if (m_FallbackPending && m_Player->m_Playing && !m_Player->m_Paused && m_FallbackPlayer && m_Player->m_Clip &&
            m_Player->m_Clip->ReadyFrameCount() == 0) {
            // Clearing the flag makes this a one-time switch. The assignment below drops this
            // object's reference to the first player, and the promoted one must upload again or
            // its picture would not reach the screen.
            m_FallbackPending = false;
            m_Player = m_FallbackPlayer;
            m_FallbackPlayer = nullptr;
            m_Player->m_NoUpload = 0;
            if (m_Player->m_Clip) m_Player->m_Clip->SetPriority(1.0f);
        }
    }
    // After a takeover this pointer is null, so the promoted player is not updated twice in one
    // frame.
    if (m_FallbackPlayer) m_FallbackPlayer->Update(dt);
    if (!m_Finished && m_FadeOutTimer >= 0) {
        m_FadeOutTimer -= dt;
        if (m_FadeOutTimer <= 0) {
            // Once set, this keeps the block from running again, so the music is faded a single
            // time.
            m_Finished = true;
            if (m_Music) Vek::SoundManager::Get()->FadeStream(m_Music.Get(), -1, 0, 0.5f);
        }
    }
    return true;
}

bool LumMoviePlayer::Render(VekTime) {
    // The overall opacity: the first second counted from Open, or the eased rest of the closing
    // fade. It applies to bars, picture and subtitles alike.
    const f32 v = m_FadeOutTimer < 0 ? std::clamp(m_Time, 0.0f, 1.0f) : Vek::EaseInOutQuad(m_FadeOutTimer);
    if (v <= 0) return true;
    Vek::Root* root = Vek::Root::Get();
    const f32 width = f32(root->GetScreenWidth()), height = f32(root->GetScreenHeight());
    if (m_Player) {
        Vek::Graphics::SetTexture(nullptr);
        // The black backing runs at double speed, so it is opaque before the picture is: at 0.25
        // seconds it has alpha 0.5 and the picture 0.25. The closing fade mirrors this.
        if (m_Time < 1)
            Vek::Graphics::FillScreen(false, 0, BlackAlpha(2 * m_Time));
        else if (m_FadeOutTimer >= 0)
            Vek::Graphics::FillScreen(false, 0, BlackAlpha(2 * m_FadeOutTimer));
        const f32 bar = f32(m_BarHeight), pictureEnd = f32(m_BarHeight + m_PictureHeight);
        if (m_BarHeight > 0) {
            Vek::Graphics::DrawRect(0, 0, width, bar, 0, BlackAlpha(v));
            Vek::Graphics::DrawRect(0, pictureEnd, width, height, 0, BlackAlpha(v));
        }
        Vek::Texture* texture = m_Player->GetTexture();
        const Vek::SpriteEntry* frame = texture ? texture->GetSprite(1) : nullptr;
        if (frame) {
            Vek::Graphics::SetTexture(texture->GetDeviceTexture());
            // On a screen wider than 16:9 bar is negative, so the picture's top and bottom fall
            // outside the screen instead of being squeezed.
            Vek::Graphics::DrawRect(0, bar, width, pictureEnd, 0, Vek::Color(0xFFFFFFFFu).ScaleAlpha(v).m_Value,
                                    frame->m_LeftU, frame->m_TopV, frame->m_RightU, frame->m_BottomV);
        }
    }
    if (m_Subtitles) {
        m_Subtitles->m_Color = Vek::Color(0xFFFFFFFFu).ScaleAlpha(v);
        if (m_Subtitles->m_Running) m_Subtitles->Render();
    }
    return true;
}

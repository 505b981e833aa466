/*
 * Plays the launcher's opening and then the looping picture behind the main menu, choosing between
 * high-definition and standard films. Setup opens the films and starts either the opening or the
 * loop; Update then advances them each frame, swaps in the standard intro when decoding falls
 * behind and notices when the intro has ended. The end of the intro, a skip and a return from a
 * game all pass through ShowCorruptSaveMessage, which sets m_bIntroOver. Render draws the intro
 * below the loop film and sets m_bLoopShown, on which Update's later release of the intro depends.
 */
#include "launcher/menu/lum_menu_background.h"

#include "compat/window/process.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/menu/lum_menu_common.h"

VEK_IMPLEMENT_CLASS(LumMenuBackground, "LumMenuBackground",
                    Vek::ClassSpec<LumMenuBackground>().ByName().Base<Vek::AppObject>())

namespace {

// The comparison is strict: a window 768 pixels high gets the standard films, one of 769 the
// high-definition ones.
constexpr s32 kHighDefinitionAbove = 768;

Vek::SoundStream* OpenStream(const char* name) {
    return Vek::SoundManager::Get()->GetStream(name, nullptr, false, false);
}

void Fade(Vek::SoundStream* stream, f32 from, f32 to, f32 seconds) {
    if (stream) Vek::SoundManager::Get()->FadeStream(stream, from, to, seconds);
}

void PlayLooping(Vek::SoundStream* stream) {
    if (stream) stream->Play(true, 1);
}

// One OK box under the application, titled by a key.
void ShowInfoBox(const char* title, const VekString& text, Vek::Object* observer) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(title));
    box->Setup(observer, text, kLumMessageBoxOkButton, 0, false, false);
    app->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
}

}  // namespace

Vek::VekVideoPlayer2* LumOpenFilm(const VekString& path, bool alpha, s32 precachedFrames, bool waitForCache) {
    // The player is returned even when the file is missing, so the result is not null; m_Opened
    // tells whether there is a film in it.
    auto* player = new Vek::VekVideoPlayer2("player");
    if (Vek::File* file = Vek::Root::Get()->OpenFile(path, true))
        player->Open(file, alpha, precachedFrames, waitForCache);
    return player;
}

void LumDrawFilm(Vek::VekVideoPlayer2* player, f32 x1, f32 y1, f32 x2, f32 y2, Vek::Color color) {
    // Without a player, a device texture or sprite 1 nothing is drawn, and whatever was drawn
    // before stays visible.
    Vek::Texture* texture = player ? player->GetTexture() : nullptr;
    const Vek::SpriteEntry* frame = texture && texture->GetDeviceTexture() ? texture->GetSprite(1) : nullptr;
    if (!frame) return;
    Vek::Graphics::SetTexture(texture->GetDeviceTexture());
    Vek::Graphics::DrawRect(x1, y1, x2, y2, 0, color.m_Value, frame->m_LeftU, frame->m_TopV, frame->m_RightU,
                            frame->m_BottomV);
}

bool LumFilmHeldOrMissing(Vek::VekVideoPlayer2* player) {
    return !player || !player->m_Opened || (player->m_Playing && player->m_Paused);
}

LumMenuBackground::LumMenuBackground(const VekString& name) : Vek::AppObject(name) {
    m_pIntroMusic = OpenStream("sound\\intro_music.ogg");
    m_pLoopMusic = OpenStream("sound\\loop_music.ogg");
    m_pNarration = OpenStream("sound\\intro_narration.ogg");
}

LumMenuBackground::~LumMenuBackground() {
    m_pSubtitles.reset();
    ReleaseIntro();
    m_pLoopVideo = nullptr;
}

void LumMenuBackground::ReleaseIntro() {
    // Read before the pointers are cleared, so that memory is returned only when a film was really
    // let go.
    const bool held = m_pIntroVideo || m_pIntroVideoSD;
    m_pIntroVideo = nullptr;
    m_pIntroVideoSD = nullptr;
    // The opening's films and what loading left behind go back to the system.
    if (held) ReturnFreedMemory();
}

void LumMenuBackground::Setup(bool fromGame) {
    m_LoopVideoPath = "movies\\loop.ogv";
    const bool tall = Vek::Root::Get()->GetSettings().m_WindowHeight > kHighDefinitionAbove;
    if (fromGame) {
        m_bHD = tall;
        m_pLoopVideo = LumOpenFilm(tall ? "movies\\loop_hd.ogv" : "movies\\loop.ogv", false, 4, true);
        m_pLoopVideo->Play(true);
        PlayLooping(m_pLoopMusic.Get());
        // Also sets m_bIntroOver, without which Update would not advance the loop film.
        ShowCorruptSaveMessage();
    } else {
        if (tall) {
            m_bHD = true;
            m_pIntroVideo = LumOpenFilm("movies\\intro_hd.ogv", false, 25, true);
            m_pIntroVideoSD = LumOpenFilm("movies\\intro.ogv", false, 25, true);
            // The standard intro is decoded as a standby and not drawn, so m_NoUpload stays set
            // until it becomes m_pIntroVideo; each takeover clears the flag.
            m_pIntroVideoSD->m_NoUpload = 1;
            if (m_pIntroVideoSD->m_Clip) m_pIntroVideoSD->m_Clip->SetPriority(0.7f);
            m_pLoopVideo = LumOpenFilm("movies\\loop_hd.ogv", false, 4, true);
            if (!m_pIntroVideo->m_Opened && m_pIntroVideoSD->m_Opened) {
                // No high-definition films: the standard ones play.
                m_bHD = false;
                m_pIntroVideo = m_pIntroVideoSD;
                m_pIntroVideo->m_NoUpload = 0;
                // Both pointers hold the same player at this point; a fresh, unopened one takes
                // the second place, as Update would otherwise advance the intro twice a frame.
                m_pIntroVideoSD = new Vek::VekVideoPlayer2("player");
                m_pLoopVideo = LumOpenFilm(m_LoopVideoPath, false, 4, true);
            }
        } else {
            m_pIntroVideo = LumOpenFilm("movies\\intro.ogv", false, 25, true);
            m_pIntroVideoSD = new Vek::VekVideoPlayer2("player");
            m_pLoopVideo = LumOpenFilm("movies\\loop.ogv", false, 4, true);
        }
        // The end of the opening is recognised by m_Playing and m_Paused being set together, so
        // the film has to hold on its last frame instead of stopping.
        m_pIntroVideo->m_HoldAtEnd = 1;
        m_pIntroVideoSD->m_HoldAtEnd = 1;
        m_pIntroVideo->Play(false);
        m_pIntroVideoSD->Play(false);
        if (m_pIntroMusic) m_pIntroMusic->Play(false, 1);
        if (m_pNarration) m_pNarration->Play(false, 0);
        m_pSubtitles = std::make_unique<Vek::VekSubtitles>();
        m_pSubtitles->Load("intro");
        m_pSubtitles->Start();
    }
    UpdateLayout();
}

void LumMenuBackground::UpdateLayout() {
    const s32 w = LumScreenW(), h = LumScreenH();
    // At 1600x1200 the film is 900 high with bands of 150, and the subtitles get the lower band,
    // 1050 to 1200. At 1920x1200 the bands are only 60, so the subtitles lie over the film's last
    // 100 pixels, 1040 to 1140.
    m_VideoHeight = w * 9 / 16;
    m_BandTop = (h - m_VideoHeight) / 2;
    if (!m_pSubtitles) return;
    const f32 bottom = f32(m_VideoHeight + m_BandTop);
    if (m_BandTop > 119)
        m_pSubtitles->m_Area = Vek::TextRect{0, bottom, f32(w), f32(h)};
    else
        m_pSubtitles->m_Area = Vek::TextRect{0, bottom - f32(w) / 1920.0f * 100.0f, f32(w), bottom};
}

void LumMenuBackground::EndOpening() {
    if (m_pLoopMusic) {
        m_pLoopMusic->Play(true, 1);
        Fade(m_pLoopMusic.Get(), 0, 1, 0.2f);
    }
    Fade(m_pNarration.Get(), 0, 1, 0.5f);
    if (m_pLoopVideo) {
        if (m_pLoopVideo->m_Clip) m_pLoopVideo->m_Clip->Seek(0);
        m_pLoopVideo->Play(true);
        ShowCorruptSaveMessage();
        if (LumApp* app = LumApp::Get()) app->SetCursorHidden(false);
    }
}

bool LumMenuBackground::Update(VekTime dt) {
    UpdateLayout();
    // The opening's music and narration go, with their buffers and decoders,
    // once the opening is over and they have played out.
    if (m_bIntroOver) {
        bool released = false;
        for (Vek::RefPtr<Vek::SoundStream>* stream : {&m_pIntroMusic, &m_pNarration}) {
            if (!*stream || (*stream)->IsPlaying()) continue;
            *stream = nullptr;
            released = true;
        }
        if (released) ReturnFreedMemory();
    }
    if (m_bLoopShown && m_pIntroVideo) {
        // The held intro frame stays underneath for one more second after the loop film first
        // plays in Render, since a loop film without a picture yet draws nothing.
        m_fIntroReleaseDelay -= dt;
        if (m_fIntroReleaseDelay < 0) ReleaseIntro();
    }
    if (m_bIntroOver && !Vek::Audio::IsAvailable() && !m_bNoAudioWarned) {
        ShowInfoBox("no_audio_wrn_tit", Vek::Root::Get()->GetString("no_audio_wrn_kry"), this);
        m_bNoAudioWarned = true;
    }
    if (m_pIntroVideo || m_bIntroOver) {
        if (m_pIntroVideo) m_pIntroVideo->Update(dt);
        if (m_bIntroOver && m_pLoopVideo) m_pLoopVideo->Update(dt);
        if (m_pSubtitles) m_pSubtitles->Update(dt);
        // An empty frame queue while the high-definition intro is running, not held at its end,
        // triggers the switch. It can happen once, as m_bHD and m_pIntroVideoSD are both cleared.
        if (!m_bIntroOver && m_pLoopVideo && m_bHD && m_pIntroVideo && m_pIntroVideo->m_Playing &&
            !m_pIntroVideo->m_Paused && m_pIntroVideo->m_Clip && m_pIntroVideoSD && m_pIntroVideoSD->m_Opened &&
            m_pIntroVideo->m_Clip->ReadyFrameCount() == 0) {
            // The decoder cannot keep up: the standard films take over.
            m_bHD = false;
            m_pIntroVideo = m_pIntroVideoSD;
            m_pIntroVideoSD = nullptr;
            m_pIntroVideo->m_NoUpload = 0;
            if (m_pIntroVideo->m_Clip) m_pIntroVideo->m_Clip->SetPriority(1.0f);
            m_pLoopVideo = LumOpenFilm(m_LoopVideoPath, false, 25, true);
        }
        // A film that never opened ends the opening as if it had run out.
        if (!m_bIntroOver && LumFilmHeldOrMissing(m_pIntroVideo.Get())) {
            m_bIntroOver = true;
            EndOpening();
        }
    }
    // The standby is advanced every frame beside the visible intro, so that it is at about the
    // same place when it takes over.
    if (m_pIntroVideoSD) m_pIntroVideoSD->Update(dt);
    return true;
}

// A skip drops the films at once and fades the sounds instead of cutting them; when the opening is
// already over, only the cursor is shown. The loop film is not started here; ResumeVideo does
// that.
void LumMenuBackground::SkipIntro() {
    if (!m_bIntroOver) {
        ReleaseIntro();
        if (m_pLoopVideo) {
            Fade(m_pIntroMusic.Get(), -1, 0, 0.5f);
            Fade(m_pNarration.Get(), -1, 0, 0.5f);
            if (m_pLoopMusic) {
                m_pLoopMusic->Play(true, 1);
                Fade(m_pLoopMusic.Get(), 0, 1, 0.5f);
            }
            m_pSubtitles.reset();
            ShowCorruptSaveMessage();
        }
    }
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(false);
}

void LumMenuBackground::ResumeVideo() {
    if (!m_pLoopVideo) return;
    if (m_pLoopVideo->m_Clip) m_pLoopVideo->m_Clip->Seek(0);
    m_pLoopVideo->Play(true);
}

void LumMenuBackground::StopMusic() {
    for (Vek::SoundStream* stream : {m_pIntroMusic.Get(), m_pLoopMusic.Get(), m_pNarration.Get()})
        Fade(stream, -1, 0, 1.5f);
}

void LumMenuBackground::ShowCorruptSaveMessage() {
    // Set before the early return, since callers rely on the flag even when there is no save
    // manager or no failed profile.
    m_bIntroOver = true;
    Vek::SaveManager* saves = Vek::SaveManager::GetIfExists();
    if (!saves || saves->GetFailedProfileCount() < 1) return;
    const VekString text = Vek::FormatText(Vek::Root::Get()->GetString("msg_corrupt_save"), 2, "Lumhaven", "NOV47");
    ShowInfoBox("msg_tit_info", text, nullptr);
}

bool LumMenuBackground::Render(VekTime) {
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    Vek::Graphics::SetTexture(nullptr);
    const f32 top = f32(m_BandTop), bottom = f32(m_BandTop + m_VideoHeight);
    // On screens wider than 16:9 m_BandTop is negative: the film overlaps the screen equally at
    // top and bottom and there are no bars to draw.
    if (m_BandTop > 0) {
        Vek::Graphics::DrawRect(0, 0, w, top, 0, 0xFF000000u);
        Vek::Graphics::DrawRect(0, bottom, w, h, 0, 0xFF000000u);
    }
    LumDrawFilm(m_pIntroVideo.Get(), 0, top, w, bottom, Vek::Color(0xFFFFFFFFu));
    if (m_pLoopVideo && m_pLoopVideo->m_Playing) {
        m_bLoopShown = true;
        LumDrawFilm(m_pLoopVideo.Get(), 0, top, w, bottom, Vek::Color(0xFFFFFFFFu));
    }
    if (m_pSubtitles && m_pSubtitles->m_Running) m_pSubtitles->Render();
    return true;
}

#pragma once
// The launcher's opening and the picture behind the main menu ("main"): a
// full-width 16:9 intro film with its music, a spoken narration and
// subtitles, then a looping film with looping music. Screens taller than 768
// pixels play the high-definition films, with the standard intro decoded
// beside the first and taking over once when it falls behind. The opening
// can be skipped, is not played on the way back from a game, and ends by
// telling the player about profiles that failed to load and, once, about a
// missing audio device.

#include "engine/core/object/app_object.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/media/subtitles.h"
#include "engine/platform/media/video_player.h"

#include <memory>

class LumMenuBackground : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumMenuBackground)
    explicit LumMenuBackground(const VekString& name = VekString("unnamed"));
    ~LumMenuBackground() override;

    // fromGame: only the loop film and music; otherwise the whole opening.
    void Setup(bool fromGame);
    void SkipIntro();
    // Rewinds the loop film and plays it, restarting at its end.
    void ResumeVideo();
    // Fades the three streams to silence over 1.5 s.
    void StopMusic();
    // Marks the opening over and shows the corrupt-profiles message when
    // profiles failed to load.
    void ShowCorruptSaveMessage();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::VekVideoPlayer2> m_pIntroVideo;
    Vek::RefPtr<Vek::VekVideoPlayer2> m_pIntroVideoSD;
    std::unique_ptr<Vek::VekSubtitles> m_pSubtitles;
    s32 m_VideoHeight = 0;
    s32 m_BandTop = 0;
    Vek::RefPtr<Vek::VekVideoPlayer2> m_pLoopVideo;
    VekString m_LoopVideoPath;
    f32 m_fIntroReleaseDelay = 1.0f;
    Vek::RefPtr<Vek::SoundStream> m_pIntroMusic;
    Vek::RefPtr<Vek::SoundStream> m_pLoopMusic;
    Vek::RefPtr<Vek::SoundStream> m_pNarration;
    bool m_bIntroOver = false;
    bool m_bLoopShown = false;
    bool m_bHD = false;
    bool m_bNoAudioWarned = false;

private:
    void UpdateLayout();
    void ReleaseIntro();
    // The opening came to its end (or has no film): loop music and film.
    void EndOpening();
};

// Opens a film of the packages into a new player named "player".
Vek::VekVideoPlayer2* LumOpenFilm(const VekString& path, bool alpha, s32 precachedFrames, bool waitForCache);
// Draws the player's picture over the rectangle when it has a device texture.
void LumDrawFilm(Vek::VekVideoPlayer2* player, f32 x1, f32 y1, f32 x2, f32 y2, Vek::Color color);
// The film has stopped on its last frame, or it never opened.
bool LumFilmHeldOrMissing(Vek::VekVideoPlayer2* player);

#pragma once
// One full-screen movie with its music ("kry_outro.ogg") and subtitles
// ("kry_outro_subs"): a 16:9 picture between black bars that fades in from
// black and out over a one-second closing fade. On screens taller than 768
// pixels the high-definition video plays while the standard-definition one
// decodes beside it; when the first falls behind (no frame ready) the second
// takes over for the rest of the movie. The newest player is the instance.
//
// Open, then Start; the owner calls Update and Render each frame, may set
// m_FadeOutTimer to 1 to close early, and waits for m_Finished.

#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/media/subtitles.h"
#include "engine/platform/media/video_player.h"

#include <memory>

class LumMoviePlayer : public Vek::AppObject, public Vek::SingletonEx<LumMoviePlayer> {
    VEK_DECLARE_CLASS(LumMoviePlayer)
    explicit LumMoviePlayer(const VekString& name = VekString("unnamed"));
    ~LumMoviePlayer() override;

    // Opens both videos (paths through the root's packages), the music and
    // the subtitles; nothing plays yet. Hides the application's cursor.
    void Open(const VekString& hdPath, const VekString& sdPath);
    // Starts the videos and the music.
    void Start();
    // Always true.
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::VekVideoPlayer2> m_Player;
    Vek::RefPtr<Vek::VekVideoPlayer2> m_FallbackPlayer;
    Vek::RefPtr<Vek::SoundStream> m_Music;
    std::unique_ptr<Vek::VekSubtitles> m_Subtitles;
    s32 m_PictureHeight = 0;
    // Negative when the screen is wider than 16:9.
    s32 m_BarHeight = 0;
    f32 m_Time = 0;
    // -1: no closing fade; else the seconds left of it.
    f32 m_FadeOutTimer = -1;
    bool m_Finished = true;
    bool m_FallbackPending = false;

private:
    // The picture and bar heights and the subtitles' place for the screen.
    void UpdateLayout();
};

#pragma once
// The road from the launcher to the game ("intro"): the game's intro film
// letterboxed in a 16:9 picture with its music and subtitles, skipped by
// holding any input for half a second; then the launcher's packages go, the
// profile records the game, the game starts and the main menu leaves.
// Prepared without the film it does the same on its first update, and the
// game's first files decode meanwhile.

#include "engine/core/files/decoded_files.h"
#include "engine/core/object/app_object.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/media/sound_stream.h"
#include "engine/platform/media/subtitles.h"
#include "engine/platform/media/video_player.h"

#include <memory>

class LumGameIntroPlayer : public Vek::AppObject, public Vek::SingletonEx<LumGameIntroPlayer> {
    VEK_DECLARE_CLASS(LumGameIntroPlayer)
    explicit LumGameIntroPlayer(const VekString& name = VekString("unnamed"));
    ~LumGameIntroPlayer() override;

    void PrepareIntro(const VekString& code, const VekString& hdVideoFile, const VekString& videoFile,
                      const VekString& audioFile, const VekString& subtitlesKey);
    void PrepareDirectStart(const VekString& code);
    void Begin();
    void StopVideos();
    void StartGame();
    void RenderInRect(f32 left, f32 top, f32 right, f32 bottom, f32 opacity);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    Vek::RefPtr<Vek::VekVideoPlayer2> m_Video;
    Vek::RefPtr<Vek::VekVideoPlayer2> m_StandbyVideo;
    std::unique_ptr<Vek::VekSubtitles> m_Subtitles;
    s32 m_PictureHeight = 0;
    s32 m_BarHeight = 0;
    f32 m_SkipHold = 0;
    f32 m_SkipHint = 0;
    Vek::RefPtr<Vek::SoundStream> m_Audio;
    f32 m_FadeIn = 0;
    VekString m_GameCode;
    bool m_NoIntro = false;
    bool m_HdChosen = false;
    bool m_PostProcessHeld = false;
    // StartGame has run: it runs once.
    bool m_GameStarted = false;
    // What the game decodes ahead while the hand-over's fade runs: let go
    // once the game has started, or with the player.
    std::unique_ptr<Vek::DecodedFiles::Scope> m_GameFilesAhead;

private:
    void PlaceSubtitles();
    // Seconds left of the film, or a large value without a film clock.
    f32 TimeLeft() const;
};

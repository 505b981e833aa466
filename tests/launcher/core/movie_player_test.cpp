// The movie player on the recording device with Theora clips made by the
// test: the picture's and the subtitles' place on four screens, the switch
// to the standard-definition video, and the fades that finish a movie.

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/video_manager.h"
#include "launcher/core/lum_movie_player.h"
#include "tests/compat/video/theora_writer.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/launcher/core/look_fixture.h"
#include "tests/support/memory_package.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

constexpr float kCacheWait = 60.0f;
// The widths differ so that the width of a player's clip tells which of the two videos it holds.
constexpr int kSdWidth = 64, kHdWidth = 128;

// Eight frames at 8 per second: one second of video.
const std::string& Clip(int width) {
    // Encoding is done once per width and kept for later tests; an empty string marks a width not
    // encoded yet. Map entries do not move, so a returned reference stays valid when the other
    // width is added.
    static std::map<int, std::string> clips;
    std::string& bytes = clips[width];
    if (bytes.empty()) {
        VekTest::TheoraSpec spec;
        spec.m_Width = width;
        // Four to three: 64 x 48 and 128 x 96.
        spec.m_Height = width * 3 / 4;
        spec.m_Frames = 8;
        bytes = VekTest::EncodeTheora(spec);
    }
    return bytes;
}

// Gives each test both videos in a memory package and one subtitle line in the root's string
// table. Tests call Open for a screen size, then Start, then either Frame or the movie's own
// Update and Render.
class MoviePlayer : public VekTest::GuiGraphicsTest {
protected:
    void SetUp() override {
        GuiGraphicsTest::SetUp();
        m_Package = new VekTest::MemoryPackage;
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
        m_Package->Add("videos\\outro_hd.ogv", Clip(kHdWidth));
        m_Package->Add("videos\\outro.ogv", Clip(kSdWidth));
        // One subtitle line, late enough never to be drawn here.
        const std::string strings =
            "kry_outro_subs_0 = \"Farewell\"\nkry_outro_subs_0_in = \"100\"\nkry_outro_subs_0_out = \"101\"\n";
        RefPtr<VectorFile> file(VectorFile::Create());
        file->Write(strings.data(), u32(strings.size()));
        // Writing leaves the position at the end, so the file is rewound before the string table
        // loads from it.
        file->Seek(0, 0);
        Root::Get()->m_StringTable.Load(file.Get());
    }
    void TearDown() override {
        // The movie goes first, while the video manager and the package its clips came from are
        // still there. Deleting the manager's pointer is harmless when none was made, since
        // deleting null does nothing.
        m_Movie = nullptr;
        delete VideoManager::GetIfExists();
        Root::Get()->m_StringTable.Clear();
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        GuiGraphicsTest::TearDown();
    }
    LumMoviePlayer* Open(s32 width, s32 height) {
        // The window size has to be set before the movie is made and opened, because the layout
        // and the choice of video follow from it. The returned pointer is only borrowed: it is
        // good until m_Movie is replaced or cleared.
        Root::Get()->m_Settings.m_WindowWidth = width;
        Root::Get()->m_Settings.m_WindowHeight = height;
        m_Movie = new LumMoviePlayer("outro");
        m_Movie->Open("videos\\outro_hd.ogv", "videos\\outro.ogv");
        return m_Movie.Get();
    }
    int Width(const RefPtr<VekVideoPlayer2>& player) const { return player->m_Clip ? player->m_Clip->Width() : 0; }
    // One frame of the application, the video kit's clock moving on last.
    void Frame(f32 dt) {
        // Waiting for decoded frames first keeps the result independent of how fast the decoder
        // runs; otherwise a slow machine could skip pictures or set off the switch to the other
        // video.
        if (m_Movie->m_Player && m_Movie->m_Player->m_Clip) m_Movie->m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
        m_Movie->Update(dt);
        VideoManager::Get()->Update(dt);
    }
    VekTest::MemoryPackage* m_Package = nullptr;
    RefPtr<LumMoviePlayer> m_Movie;
};

TEST_F(MoviePlayer, PictureBarsAndSubtitlesFitFourScreens) {
    // The picture is 16:9 over the full width and the rest is split into two bars: 1920 x 1200
    // gives 1920 * 9 / 16 = 1080, and (1200 - 1080) / 2 = 60. Subtitles end at the picture's lower
    // edge, 60 + 1080 = 1140, and are 100 high at width 1920. With the 150 high bars of 1600 x
    // 1200 they fill the lower bar instead, from 1050 to 1200.
    struct Case {
        s32 m_Width, m_Height, m_Picture, m_Bar;
        f32 m_SubTop, m_SubBottom;
        bool m_HighDefinition;
    } cases[] = {
        {1280, 720, 720, 0, 720 - 100 * 1280 / 1920.0f, 720, false},
        {1920, 1080, 1080, 0, 980, 1080, true},
        {1920, 1200, 1080, 60, 1040, 1140, true},
        {1600, 1200, 900, 150, 1050, 1200, true},
    };
    for (const Case& c : cases) {
        // The trace number packs both sizes, so 1920 x 1080 shows as 19201080.
        SCOPED_TRACE(c.m_Width * 10000 + c.m_Height);
        LumMoviePlayer* movie = Open(c.m_Width, c.m_Height);
        EXPECT_TRUE(movie->m_Finished) << "nothing plays before Start";
        EXPECT_EQ(movie->m_PictureHeight, c.m_Picture);
        EXPECT_EQ(movie->m_BarHeight, c.m_Bar);
        ASSERT_TRUE(movie->m_Subtitles);
        EXPECT_FLOAT_EQ(movie->m_Subtitles->m_Area.m_Top, c.m_SubTop);
        EXPECT_FLOAT_EQ(movie->m_Subtitles->m_Area.m_Bottom, c.m_SubBottom);
        EXPECT_FLOAT_EQ(movie->m_Subtitles->m_Area.m_Right, f32(c.m_Width));
        // Taller than 768: the high-definition video plays, the other one waits beside it.
        EXPECT_EQ(movie->m_FallbackPending, c.m_HighDefinition);
        EXPECT_EQ(Width(movie->m_Player), c.m_HighDefinition ? kHdWidth : kSdWidth);
        // On the low screen the standard video is already in m_Player; the fallback player exists
        // there but stays unopened.
        EXPECT_EQ(movie->m_FallbackPlayer->m_Opened, c.m_HighDefinition ? 1 : 0);
        if (c.m_HighDefinition) {
            EXPECT_EQ(movie->m_FallbackPlayer->m_NoUpload, 1);
        }

        // Past the fade-in: the bars (when there are any) and the picture, opaque.
        movie->Start();
        // Setting the time directly skips the fade-in without running any updates.
        movie->m_Time = 1.5f;
        movie->Render(0);
        const std::vector<LumTest::Quad> q = LumTest::Quads(Drawn());
        // Two bars and the picture, or the picture alone. The bars come first and the picture
        // last, which the indices below rely on.
        ASSERT_EQ(q.size(), c.m_Bar > 0 ? 3u : 1u);
        if (c.m_Bar > 0) {
            EXPECT_FLOAT_EQ(q[0].m_Y2, f32(c.m_Bar));
            EXPECT_FLOAT_EQ(q[1].m_Y1, f32(c.m_Bar + c.m_Picture));
            EXPECT_EQ(q[0].m_Color, 0xFF000000u);
        }
        const LumTest::Quad& picture = q.back();
        EXPECT_FLOAT_EQ(picture.m_Y1, f32(c.m_Bar));
        EXPECT_FLOAT_EQ(picture.m_Y2, f32(c.m_Bar + c.m_Picture));
        EXPECT_FLOAT_EQ(picture.m_X2, f32(c.m_Width));
        EXPECT_EQ(picture.m_Color, 0xFFFFFFFFu);
        // Let go here so that the next round's movie is not built while this one still exists.
        m_Movie = nullptr;
    }
}

TEST_F(MoviePlayer, TheStandardVideoTakesOverOnceWhenTheOtherFallsBehind) {
    LumMoviePlayer* movie = Open(1920, 1080);
    ASSERT_EQ(Width(movie->m_Player), kHdWidth);
    movie->Start();
    // Frames ready: no switch.
    movie->m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
    // A time step of zero leaves only the supply of frames to decide about the switch.
    movie->Update(0);
    EXPECT_TRUE(movie->m_FallbackPending);
    EXPECT_EQ(Width(movie->m_Player), kHdWidth);

    // The high-definition clip stops decoding and seeks: no frame is ready.
    movie->m_Player->m_Clip->SetPriority(0);
    // The priority was lowered first so that decoding does not refill the cache after the seek.
    // The assertion that follows makes sure the player really has run dry before the update.
    movie->m_Player->m_Clip->Seek(0);
    ASSERT_EQ(movie->m_Player->m_Clip->ReadyFrameCount(), 0);
    movie->Update(0);
    EXPECT_FALSE(movie->m_FallbackPending);
    EXPECT_FALSE(movie->m_FallbackPlayer);
    // The waiting player has moved into m_Player and the fallback pointer is empty, so the swap
    // hands the player over and opens nothing new.
    ASSERT_EQ(Width(movie->m_Player), kSdWidth);
    EXPECT_EQ(movie->m_Player->m_NoUpload, 0) << "the new picture is uploaded";
    EXPECT_FLOAT_EQ(movie->m_Player->m_Clip->Priority(), 1.0f);
    // One way only: nothing is left to switch to.
    VekVideoPlayer2* sd = movie->m_Player.Get();
    movie->Update(0);
    EXPECT_EQ(movie->m_Player.Get(), sd);
}

TEST_F(MoviePlayer, AClipPlaysToItsEndAndTheMovieFinishesAfterTheClosingFade) {
    LumMoviePlayer* movie = Open(1280, 720);
    movie->Start();
    EXPECT_FALSE(movie->m_Finished);
    int frames = 0, fadeStart = -1;
    u64 lastFrame = 0;
    int uploads = 0;
    // The cap of 200 steps, 25 seconds of movie time, turns a movie that never finishes into a
    // failed assertion and not a hanging test.
    while (!movie->m_Finished && frames < 200) {
        // An eighth of a second is exactly one picture of the clip at 8 per second.
        Frame(0.125f);
        ++frames;
        if (movie->m_Player->m_LastFrame != lastFrame) {
            lastFrame = movie->m_Player->m_LastFrame;
            ++uploads;
        }
        // The timer is negative while no closing fade runs. Only the first step that finds it at
        // zero or above is noted.
        if (fadeStart < 0 && movie->m_FadeOutTimer >= 0) fadeStart = frames;
    }
    ASSERT_TRUE(movie->m_Finished);
    EXPECT_GE(uploads, 7) << "the clip's frames were shown";
    EXPECT_GE(fadeStart, 8) << "the fade started when the clip ended";
    // One second is 8 steps of 0.125. The step that starts the fade already counts as the first,
    // so 7 more follow: a fade begun in step 9 ends in step 16.
    EXPECT_EQ(frames - fadeStart, 7) << "one second of fade, counted from the update that started it";
    // Faded out: nothing is drawn any more.
    Drawn();
    // The Drawn call just before discards what earlier steps recorded, so the check sees this
    // Render alone.
    movie->Render(0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(MoviePlayer, TheOwnerClosesEarlyWithAOneSecondFade) {
    LumMoviePlayer* movie = Open(1280, 720);
    movie->Start();
    movie->m_Player->m_Clip->WaitForCache(1.0f, kCacheWait);
    // Together with the next update this passes 1.25 seconds, enough to leave the fade-in behind,
    // so the strength measured below comes from the closing fade alone.
    movie->Update(0.5f);
    movie->Update(0.75f);
    // The owner closes a movie by setting the timer to the seconds left. Update counts it down,
    // and the movie finishes when it runs out.
    movie->m_FadeOutTimer = 1;
    movie->Update(0.5f);
    // Halfway: the picture at half strength over a black backdrop.
    movie->Render(0);
    const std::vector<LumTest::Quad> q = LumTest::Quads(Drawn());
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].m_Color, 0xFF000000u);
    // Half a second of the one-second fade is left: 0.5 * 255 = 127.5, cut to 0x7F in the alpha
    // byte. The colour itself stays white.
    EXPECT_EQ(q[1].m_Color, 0x7FFFFFFFu);
    EXPECT_FALSE(movie->m_Finished);
    movie->Update(0.5f);
    EXPECT_TRUE(movie->m_Finished);
}

}  // namespace

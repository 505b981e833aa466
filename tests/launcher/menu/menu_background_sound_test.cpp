// The menu background's music and narration, played into the audio loopback
// device.

#include "engine/platform/media/video_manager.h"
#include "launcher/menu/lum_menu_background.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

class MenuBackgroundSounds : public VekTest::AudioTest {
protected:
    void TearDown() override {
        delete VideoManager::GetIfExists();
        AudioTest::TearDown();
    }
};

// Once the opening is over and they have played out, its music and narration
// let go of their streams; the loop music plays on.
TEST_F(MenuBackgroundSounds, TheOpeningsSoundsGoOnceTheyHavePlayedOut) {
    AddFile("sound\\intro_music.ogg", VekTest::EncodeOggTone(2, kRate, 0.2));
    AddFile("sound\\intro_narration.ogg", VekTest::EncodeOggTone(1, kRate, 0.4));
    AddFile("sound\\loop_music.ogg", VekTest::EncodeOggTone(2, kRate, 0.3));
    RefPtr<LumMenuBackground> background(new LumMenuBackground("background"));
    background->Setup(false);
    // No films: the opening ends at the first update, its sounds still play.
    background->Update(0.016f);
    ASSERT_TRUE(background->m_bIntroOver);
    EXPECT_TRUE(background->m_pIntroMusic);
    EXPECT_TRUE(background->m_pNarration);
    EXPECT_EQ(Manager()->m_Streams.size(), 3u);

    // The music is the shorter: the narration never goes while it plays.
    bool narrationFirst = false;
    for (int i = 0; i < 200 && (background->m_pIntroMusic || background->m_pNarration); ++i) {
        Render(0.02);
        for (SoundStream* stream : {background->m_pIntroMusic.Get(), background->m_pNarration.Get()})
            if (stream) stream->WaitForRefill();
        Manager()->Update(0.02f);
        background->Update(0.02f);
        narrationFirst = narrationFirst || (background->m_pIntroMusic && !background->m_pNarration);
    }
    EXPECT_FALSE(background->m_pIntroMusic);
    EXPECT_FALSE(background->m_pNarration);
    EXPECT_FALSE(narrationFirst) << "each goes when it has ended";
    ASSERT_TRUE(background->m_pLoopMusic);
    EXPECT_TRUE(background->m_pLoopMusic->IsPlaying());
    // Past the end of the fades that hold them for a while.
    Manager()->Update(1.0f);
    ASSERT_EQ(Manager()->m_Streams.size(), 1u);
    EXPECT_EQ(Manager()->m_Streams.front().m_Stream, background->m_pLoopMusic.Get());
    // Fading them all out (leaving for a game) still works without them.
    background->StopMusic();
}

}  // namespace

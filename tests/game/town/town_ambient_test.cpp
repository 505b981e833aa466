// The town's ambient sound, played into the audio loopback device: silent
// from the start, faded in on the first call and set at once on the next,
// faded out; without its file the town has none and says so.

#include "engine/platform/media/sound_stream.h"
#include "game/town/kry_town.h"
#include "tests/engine/platform/media/audio_fixture.h"
#include "tests/engine/platform/media/ogg_writer.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

class TownAmbient : public VekTest::AudioTest {
protected:
    // The program's sound manager stands before the town.
    void SetUp() override {
        VekTest::AudioTest::SetUp();
        Manager();
    }
};

TEST_F(TownAmbient, FadesInOnceIsSetAtOnceAfterAndFadesOut) {
    AddFile("music\\town_ambient.ogg", VekTest::EncodeOggTone(2, kRate, 3.0));
    Vek::RefPtr<KryTown> town(new KryTown("town"));
    Vek::SoundStream* ambient = town->GetAmbient();
    ASSERT_NE(ambient, nullptr);
    EXPECT_TRUE(ambient->IsPlaying());
    EXPECT_EQ(ambient->GetVolume(), 0.0f);
    town->SetAmbient(true, false);
    Manager()->Update(0.75f);
    EXPECT_NEAR(ambient->GetVolume(), 0.325f, 0.01f) << "halfway through 1.5 s";
    town->SetAmbient(true, false);
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.65f);
    Manager()->Update(0.5f);
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.65f) << "the fade in is over";
    town->SetAmbient(true, true);
    EXPECT_FLOAT_EQ(ambient->GetVolume(), 0.45f);
    town->SetAmbient(false, false);
    Manager()->Update(0.5f);
    EXPECT_NEAR(ambient->GetVolume(), 0.0f, 1e-3f);
}

TEST_F(TownAmbient, WithoutItsFileTheTownHasNoneAndWarns) {
    VekTest::LogCapture log;
    Vek::RefPtr<KryTown> town(new KryTown("town"));
    EXPECT_EQ(town->GetAmbient(), nullptr);
    EXPECT_TRUE(log.Contains("SoundManager::GetStream() -> Could not load music\\town_ambient.ogg"));
    town->SetAmbient(true, false);
}

}  // namespace

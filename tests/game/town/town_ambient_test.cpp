// The town's ambient sound, played into the audio loopback device: silent
// from the start, faded in on the first call and set at once on the next,
// faded out; without its file the town has none and says so.

#include "engine/platform/media/sound_stream.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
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

// A person talks while the line plays; the town's talk fade, which ducks the
// town music, rises and falls within half a second.
TEST_F(TownAmbient, APersonTalksWhileTheLinePlaysAndTheTownDucksMeanwhile) {
    struct Case {
        f32 fade, volume;
    };
    for (const Case& c : {Case{0, 1}, Case{0.25f, 0.90625f}, Case{0.5f, 0.625f}, Case{1, 0.25f}})
        EXPECT_FLOAT_EQ(KryTown::DuckedMusicVolume(c.fade), c.volume) << c.fade;

    AddFile("voices\\healer_hi.ogg", VekTest::EncodeOggTone(2, kRate, 0.4));
    Vek::RefPtr<KryTown> town(new KryTown("town"));
    town->m_Active = true;
    Vek::RefPtr<KrYTownHealerBillboard> healer(new KrYTownHealerBillboard(VekString("healer")));
    town->InsertObject(healer.Get(), KryTown::kBillboards, 1);
    healer->AttachToTown(town.Get());
    EXPECT_FALSE(town->NPCTalk(kTownSage, "voices\\healer_hi.ogg")) << "no sage stands in this town";
    EXPECT_FALSE(town->NPCTalk(kTownHealer, "voices\\missing.ogg"));
    EXPECT_FALSE(healer->IsTalking());
    ASSERT_TRUE(town->NPCTalk(kTownHealer, "voices\\healer_hi.ogg"));
    for (int i = 0; i < 5; ++i) {
        town->Update(0.05f);
        Render(0.05);
    }
    EXPECT_TRUE(healer->IsTalking());
    EXPECT_NEAR(town->GetTalkFade(), 0.5f, 1e-5f);
    // The line ends by itself: the town music comes back.
    Vek::SoundStream* voice = healer->Talk("voices\\healer_hi.ogg");
    ASSERT_NE(voice, nullptr);
    voice->WaitForRefill();
    Render(0.5);
    voice->Join();
    Render(0.7);
    ASSERT_FALSE(voice->IsPlaying());
    for (int i = 0; i < 5; ++i) town->Update(0.05f);
    EXPECT_FALSE(healer->IsTalking());
    EXPECT_NEAR(town->GetTalkFade(), 0.0f, 1e-5f);
    // An empty line stops the voice at once.
    ASSERT_TRUE(town->NPCTalk(kTownHealer, "voices\\healer_hi.ogg"));
    EXPECT_FALSE(town->NPCTalk(kTownHealer, ""));
    EXPECT_FALSE(healer->IsTalking());
    town->RemoveObject(healer.Get());
}

}  // namespace

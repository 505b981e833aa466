/*
 * Checks that starting the audio device registers the sound types with the script engine, and that
 * a compiled script can load and play sounds through them. What gets registered depends on the
 * feature bits set in the script manager when the device starts, so those are set first. The sound
 * files come from the fixture's package in memory.
 */
#include "engine/core/script/core_script_interface.h"
#include "engine/platform/media/audio_device.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/engine/platform/media/audio_fixture.h"

namespace {

using namespace Vek;
using VekTest::AudioTest;

class SoundScriptTest : public AudioTest {
protected:
    // The base SetUp creates the package that AddFile writes to, so it has to run first.
    void SetUp() override {
        AudioTest::SetUp();
        AddFile("tone.ogg", VekTest::EncodeOggTone(1, kRate, 0.5));
        AddFile("stereo.ogg", VekTest::EncodeOggTone(2, kRate, 0.5));
    }
    void TearDown() override {
        AudioTest::TearDown();
        delete ScriptManager::GetIfExists();
    }
};

TEST_F(SoundScriptTest, TheDeviceRegistersTheInterfaceWhenTheFeatureBitIsSet) {
    ScriptManager* scripts = ScriptManager::Get();
    scripts->m_Features = kCoreScriptFeatures;
    scripts->RegisterCoreFeatures();
    // Without the audio bit the device still starts, but the script engine learns no Sound type.
    ASSERT_TRUE(Audio::Init());
    EXPECT_EQ(scripts->m_Engine->GetTypeInfoByName("Sound"), nullptr);

    scripts->m_Features |= kScriptFeatureAudio;
    // Capturing starts before the registering Init, so the check at the end covers that one and
    // the repeated one.
    VekTest::LogCapture log;
    ASSERT_TRUE(Audio::Init());
    asITypeInfo* sound = scripts->m_Engine->GetTypeInfoByName("Sound");
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->GetUserData(0), Sound::StaticGetClass());
    EXPECT_EQ(sound->GetAccessMask(), asDWORD(kScriptFeatureAudio));
    // A later start registers nothing twice.
    ASSERT_TRUE(Audio::Init());
    EXPECT_FALSE(log.Contains("SCRIPT:"));
}

TEST_F(SoundScriptTest, ScriptsGetAndPlaySounds) {
    VekScriptTest::Manager();
    ScriptManager::Get()->RegisterStageFeatures(kAudioScriptFeatures);
    VekScriptTest::TestModule module("sound_script_test");
    ASSERT_TRUE(module.Build(R"(
        int main() {
            Sound@ s = SoundManager::GetSound("tone.ogg");
            if (s is null) return -10;
            Object@ o = s;
            if (o.GetName() != "tone.ogg") return -20;
            if (SoundManager::GetSound("missing.ogg") !is null) return -30;
            SoundManager::PlaySound("stereo.ogg", 0.8f, 0.0f, 1.0f, 2);
            return s.Play(0.5f, 0.0f, true);
        }
    )"));
    // Each failed step in the script returns its own negative number; 0 is the result of s.Play
    // itself.
    EXPECT_EQ(module.RunInt(), 0);

    // Let go by the script, a sound that nobody else holds keeps playing.
    Sound* tone = VekCast<Sound>(Manager()->FindObject("tone.ogg"));
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->GetRefCount(), 1);
    EXPECT_EQ(tone->m_PlayingCount, 1);
    EXPECT_FLOAT_EQ(tone->GetInstance(0)->m_Gain, 0.5f);
    // These 20 ms are rendered and dropped, so the very start of the sound does not enter the
    // level measured next.
    Render(0.02);
    EXPECT_GT(Render(0.1).Rms(), 1000.0);
    Sound* stereo = VekCast<Sound>(Manager()->FindObject("stereo.ogg"));
    ASSERT_TRUE(stereo);
    // The group and gain are the last and first numbers that the script gave to PlaySound.
    EXPECT_EQ(stereo->GetInstance(0)->m_Group, 2u);
    EXPECT_FLOAT_EQ(stereo->GetInstance(0)->m_Gain, 0.8f);
}

}  // namespace

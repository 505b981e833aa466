/*
 * Checks how audio starts, falls back and behaves when there is no device at all. The two check
 * functions run in child processes with different OpenAL driver lists, and each collects its
 * failures in a string. The child prints that string and exits with 0 only if it is empty, which
 * is what the parent test expects.
 */
#include "engine/core/root/root.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "tests/engine/platform/media/audio_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

using namespace Vek;

// Each device test runs in a child process whose OpenAL reads the driver
// list it is given: the library reads it once per process.
void ExpectInChildWithDrivers(const char* drivers, std::string (*check)()) {
    // The threadsafe style starts the test program afresh for the child. A plain fork could
    // inherit an OpenAL that has already read its driver list.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", drivers, 1);
            const std::string wrong = check();
            std::fprintf(stderr, "%s", wrong.c_str());
            std::_Exit(wrong.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << drivers;
}

// Returns what went wrong.
std::string OpenTheNullDevice() {
    // Failures are gathered as text because a gtest expectation that fails inside the child would
    // not be counted by the parent.
    std::ostringstream wrong;
    const RootHooks& hooks = GetRootHooks();
    if (hooks.m_AudioInit != &Audio::InitForRoot || hooks.m_AudioReInit != &Audio::ReInit || !hooks.m_Pause)
        wrong << "hooks; ";
    // Without an open device ReInit reports success but opens nothing, so audio is still
    // unavailable afterwards.
    if (!Audio::ReInit(InitSettings())) wrong << "ReInit; ";
    if (Audio::IsAvailable()) wrong << "available before Init; ";

    VekTest::LogCapture log;
    // The null driver has no device of that name.
    if (!Audio::Init()) wrong << "Init failed; ";
    if (!Audio::IsAvailable()) wrong << "not available; ";
    const std::vector<std::string> m = log.Messages();
    // The size is tested first, so front, back and m[1] are read only when those messages exist.
    // The rfind call with position 0 tests whether the line starts with the text.
    if (m.size() < 5 || m.front() != "Audio::Init() -> Scope opened" || m.back() != "Audio::Init() -> Scope closed")
        wrong << "scope; ";
    else if (m[1].rfind("AL Device enumeration: ", 0) != 0)
        wrong << "first line " << m[1] << "; ";
    if (!log.Contains("Default audio device: ")) wrong << "default device line; ";
    if (!log.Contains("Failed to open OpenAL Audio device with Generic Software...")) wrong << "fallback line; ";
    // Opening by name has to fail and the default device then has to open, so no error about the
    // default may appear.
    if (log.Contains("with default device")) wrong << "default failed; ";

    // A second start closes what was open first.
    if (!Audio::Init()) wrong << "second Init; ";
    // Shutdown runs first, and only if it succeeds is the device checked to be gone.
    if (!Audio::Shutdown() || Audio::IsAvailable()) wrong << "Shutdown; ";
    if (Audio::RenderLoopback(nullptr, 0)) wrong << "rendered without loopback; ";
    return wrong.str();
}

TEST(AudioDevice, GenericSoftwareFallsBackToTheDefaultDevice) {
    // OpenAL's null driver provides a device that opens but plays nothing, so this needs no sound
    // hardware.
    ExpectInChildWithDrivers("null", &OpenTheNullDevice);
}

// With no device every audio call does nothing and logs nothing. Returns what went wrong.
std::string UseAudioWithoutDevice() {
    std::ostringstream wrong;
    VekTest::LogCapture log;
    // Init itself reports the failure, while the root's start hook below turns it into a success
    // with a warning.
    if (Audio::Init()) wrong << "Init succeeded; ";
    if (!log.Contains("Failed to open OpenAL Audio device with default device...")) wrong << "no error line; ";
    if (Audio::IsAvailable()) wrong << "available; ";
    // The program still starts, without sound.
    if (!GetRootHooks().m_AudioInit()) wrong << "the root's audio start failed; ";
    if (!log.Contains("no sound device, running without sound")) wrong << "no warning; ";
    // The start may log, but nothing after it may, so the log is emptied here and must still be
    // empty at the end.
    log.Clear();

    VekTest::MemoryPackage* files = new VekTest::MemoryPackage;
    Root::Get()->InsertObject(files, kRootPackages, 0);
    // The file holds a real encoded tone, so a failed load comes from the missing device and not
    // from bad data.
    files->Add("tone.ogg", VekTest::EncodeOggTone(1, 22050, 0.2));
    SoundManager* manager = SoundManager::Get();
    if (manager->GetResource("tone.ogg", true)) wrong << "sound loaded; ";
    if (manager->GetResource("tone.ogg", true, SoundStream::StaticGetClass())) wrong << "stream loaded; ";
    if (manager->GetStream("tone.ogg", nullptr, true, true)) wrong << "stream made; ";
    manager->PlaySound("tone.ogg");
    manager->PlayStream(1.0f, "tone.ogg", 1);
    manager->SetGroupVolume(1, 0.5f);
    manager->SetPaused(false);
    manager->SetPaused(true);
    manager->Update(0.1f);

    // These objects are made directly, so their own handling of a missing device is tested without
    // the manager in front of them.
    RefPtr<Sound> sound(new Sound("tone.ogg"));
    RefPtr<File> file(files->OpenFile("tone.ogg"));
    if (sound->Load(file.Get())) wrong << "Sound::Load; ";
    // A sound reports failure to play as -1, a stream as false.
    if (sound->Play() != -1) wrong << "Sound::Play; ";
    RefPtr<SoundStream> stream(new SoundStream("tone.ogg"));
    if (stream->Load(file.Get())) wrong << "SoundStream::Load; ";
    if (stream->Play()) wrong << "SoundStream::Play; ";
    if (stream->Seek(0.1f)) wrong << "Seek; ";
    if (stream->IsPlaying()) wrong << "IsPlaying; ";
    stream->SetVolume(0.5f);
    stream->Pause();
    stream->Resume();
    if (!log.Lines().empty()) wrong << "logged: " << log.Lines().front();
    Root::Get()->RemoveObject(files, kRootPackages);
    return wrong.str();
}

TEST(AudioDevice, WithoutAnyDeviceEveryCallSilentlyDoesNothing) {
    // No OpenAL driver has this name, so unlike with the null driver there is no device to open,
    // not even the default one.
    ExpectInChildWithDrivers("no_such_driver", &UseAudioWithoutDevice);
}

}  // namespace

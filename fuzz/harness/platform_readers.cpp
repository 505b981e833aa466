// The platform's readers: logo definitions, feedback packages, chat lines,
// Ogg Vorbis sound and Ogg Theora video.

#include "compat/store/store_data.h"
#include "compat/video/theora_decoder.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/vorbis_decoder.h"
#include "engine/platform/online/feedback_package.h"
#include "engine/platform/online/irc_line.h"
#include "fuzz/harness/fuzz_environment.h"
#include "fuzz/harness/fuzz_readers.h"
#include "fuzz/harness/fuzz_seeds.h"

#include <algorithm>
#include <memory>

namespace VekFuzz {

using namespace Vek;

namespace {

// Frames of a video decoded at most; larger pictures are not decoded.
constexpr int kVideoFrames = 40;
// This is 16,777,216 pixels; at four bytes each, the picture buffer in FeedTheora takes at most 64
// MiB.
constexpr s64 kVideoPixels = 4096 * 4096;

// The input is registered under a file name and the sequence is made with that same name, so the
// two strings must stay equal.
void FeedLogoDefinition(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    env.SetFile("logo_seq.def", data, size);
    {
        RefPtr<LogoScreenSequence> logos(new LogoScreenSequence("logo_seq.def"));
        DrawFrame drawing;
        // The steps are uneven and add up to 37.7, so the sequence sees both short steps and one
        // very long one.
        for (VekTime dt : {0.1, 0.6, 2.0, 5.0, 30.0}) {
            logos->Update(dt);
            logos->Render(dt);
        }
    }
    env.ClearFiles();
}

// Only the decoding itself is exercised: the result and the text are dropped. The input is copied
// because Decode takes a vector.
void FeedFeedbackPackage(const uint8_t* data, size_t size) {
    Environment::Get();
    VekString text;
    FeedbackPackage::Decode(std::vector<u8>(data, data + size), text);
}

// One chat line per line of the input.
void FeedIrcLines(const uint8_t* data, size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    // The bound is inclusive, so an empty input still gives one empty line, and "a\n" gives "a"
    // and then an empty line. Setting start to end + 1 moves past the size after the last line and
    // ends the loop.
    for (size_t start = 0; start <= all.size();) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        IrcLine line = ParseIrcLine(all.substr(start, end - start));
        VekString value;
        FindIrcTag(line.m_Tags, "display-name", value);
        StripLineBreaks(line.m_Text);
        start = end + 1;
    }
}

// Opens the input as a Vorbis stream, then decodes from the start, after several seeks and after a
// rewind. Decoding begins only once Open and GetInfo have succeeded, since the channel count is
// passed to each Decode call.
void FeedVorbis(const uint8_t* data, size_t size) {
    Environment::Get();
    RefPtr<File> file = Environment::MemoryFile(data, size, "fuzz.ogg");
    VorbisDecoder decoder;
    if (!decoder.Open(file.Get())) return;
    u32 channels = 0, rate = 0;
    if (!decoder.GetInfo(channels, rate)) return;
    decoder.GetTotalTime();
    decoder.GetTotalFrames();
    std::vector<u8> buffer(16384);
    decoder.Decode(buffer.data(), u32(buffer.size()), channels);
    // The targets include one far past the end of ordinary sounds and a negative one. The seek's
    // result is ignored, so decoding is tried after a failed seek too, and the last target checks
    // a plain position after the odd ones.
    for (f64 at : {0.5, 0.0, 1e9, -1.0, 0.25}) {
        decoder.SeekTime(at);
        decoder.Decode(buffer.data(), u32(buffer.size()), channels);
    }
    decoder.Rewind();
    decoder.Decode(buffer.data(), u32(buffer.size()), channels);
}

// A sound effect: the first byte gives the length of its parameter file
// ("<name>_ex", in 16-byte steps), which follows; the rest is the Ogg Vorbis
// file. The sound is played once. The audio device is OpenAL Soft's loopback.
void FeedSound(const uint8_t* data, size_t size) {
    Environment& env = Environment::Get();
    if (size == 0) return;
    // The loopback device is started by the first input that needs it; later inputs find audio
    // available and reuse it.
    if (!Audio::IsAvailable()) Audio::InitLoopback(22050);
    // The length is clamped to what is left after the first byte. With a first byte of 2 and 100
    // bytes in all, 32 go to the parameters and 67 to the sound; with 20 bytes in all, the
    // parameters take 19 and the sound is empty. The check for size 0 above keeps size - 1 from
    // wrapping.
    const size_t params = std::min(size_t(data[0]) * 16, size - 1);
    // The parameter file is registered before the sound is made and loaded, while the sound's own
    // bytes are handed to Load directly.
    env.SetFile("sounds\\fuzz.ogg_ex", data + 1, params);
    RefPtr<File> file = Environment::MemoryFile(data + 1 + params, size - 1 - params, "sounds\\fuzz.ogg");
    {
        RefPtr<Sound> sound(new Sound("sounds\\fuzz.ogg"));
        if (sound->Load(file.Get())) {
            sound->Play(0.5f, 0.25f, false, 1.5f, 1, 0.0f, false, true);
            sound->Play(1.0f, 0.0f, false, 1.0f, 0, 0.0f, false, false);
            // There may be no sound manager, in which case the update is skipped.
            if (SoundManager* manager = SoundManager::GetIfExists()) manager->Update(0.05);
            sound->StopAll();
        }
    }
    env.ClearFiles();
}

// Decodes the first frames in order and then seeks to the middle and back to the start. The source
// gets its own copy of the input.
void FeedTheora(const uint8_t* data, size_t size) {
    Environment::Get();
    video::TheoraDecoder decoder(
        std::make_unique<video::MemorySource>(std::vector<uint8_t>(data, data + size), "fuzz.ogv"));
    if (!decoder.Open()) return;
    // The width is widened first so that the product is computed in 64 bits; a picture of 65536 by
    // 65536 would overflow 32. The range check must come before the buffer is allocated.
    const s64 pixels = s64(decoder.Width()) * decoder.Height();
    if (pixels <= 0 || pixels > kVideoPixels) return;
    std::vector<uint8_t> picture(size_t(pixels) * 4);
    int index = 0;
    // Frames with an even index are decoded without an output picture and odd ones into the
    // buffer. Pending audio is emptied after each frame so it does not pile up.
    for (int i = 0; i < kVideoFrames && decoder.DecodeNext(i % 2 ? picture.data() : nullptr, index); ++i)
        decoder.PendingAudio().clear();
    // A negative frame count would give a negative target, so the middle is held at 0 or above.
    decoder.SeekTo(std::max(decoder.FrameCount() / 2, 0), picture.data(), index);
    decoder.SeekTo(0, picture.data(), index);
}

// The store layer's data file, loaded and saved again.
void FeedStoreData(const uint8_t* data, size_t size) {
    const Environment& env = Environment::Get();
    const std::string path = env.WriteFile("store_data.txt", data, size);
    store::StoreData loaded;
    // Saving goes back to the same path and happens only when the load succeeded.
    if (store::LoadStoreData(path, loaded)) store::SaveStoreData(path, loaded);
    env.Clean();
}

}  // namespace

std::vector<Reader> PlatformReaders() {
    return {
        {"logo", &FeedLogoDefinition, &LogoSeeds},
        {"feedback", &FeedFeedbackPackage, &FeedbackSeeds},
        {"irc", &FeedIrcLines, &IrcSeeds},
        {"vorbis", &FeedVorbis, &VorbisSeeds},
        {"sound", &FeedSound, &SoundSeeds},
        {"theora", &FeedTheora, &TheoraSeeds},
        {"store_data", &FeedStoreData, &StoreDataSeeds},
    };
}

}  // namespace VekFuzz

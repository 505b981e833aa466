/*
 * Runs a test's audio on a loopback device, serves sound files from a package in memory and
 * renders the mix into arrays whose level can be measured. SetUp has to succeed before anything is
 * rendered or loaded. TearDown deletes the sound manager while the package and the device are
 * still there, then removes the package and shuts the device down.
 */
#include "tests/engine/platform/media/audio_fixture.h"

#include "engine/core/files/memory_file.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/audio_device.h"

#include <AL/al.h>

#include <cmath>

namespace VekTest {

namespace {

// Keeps the bytes of one file alive for as long as any file opened on it.
struct Blob : Vek::RefObj {
    explicit Blob(const std::string& bytes) : m_Bytes(bytes) {}
    std::string m_Bytes;
};

}  // namespace

Vek::File* MemoryFileOf(const std::string& bytes, const VekString& name) {
    Vek::RefPtr<Vek::RefObj> blob(new Blob(bytes));
    // The file must read from the blob's copy, not from bytes, which may be a temporary that dies
    // with the caller's statement.
    const std::string& kept = static_cast<Blob*>(blob.Get())->m_Bytes;
    Vek::File* file = Vek::MemoryFile::CreateReadOnly(kept.data(), s32(kept.size()), blob.Get());
    file->SetName(name);
    return file;
}

f64 Samples::Rms(u32 first, u32 count, s32 channel) const {
    f64 sum = 0.0;
    u32 n = 0;
    for (u32 f = first; f < first + count && f < Frames(); ++f) {
        for (s32 c = 0; c < 2; ++c) {
            if (channel >= 0 && c != channel) continue;
            const f64 v = m_Data[2 * f + c];
            sum += v * v;
            ++n;
        }
    }
    // A range that starts past the end, or a count of 0, visits no sample and gives 0 instead of
    // dividing by zero.
    return n ? std::sqrt(sum / n) : 0.0;
}

void AudioTest::SetUp() {
    ASSERT_TRUE(Vek::Audio::InitLoopback(kRate));
    m_Package = new MemoryPackage;
    Vek::Root::Get()->InsertObject(m_Package, Vek::kRootPackages, 0);
}

void AudioTest::TearDown() {
    // The manager goes with everything it still holds, then the device.
    delete Vek::SoundManager::GetIfExists();
    Vek::Root::Get()->RemoveObject(m_Package, Vek::kRootPackages);
    m_Package = nullptr;
    Vek::Audio::Shutdown();
}

Samples AudioTest::Render(u32 frames) {
    Samples s;
    s.m_Data.resize(size_t(frames) * 2);
    EXPECT_TRUE(Vek::Audio::RenderLoopback(s.m_Data.data(), frames));
    return s;
}

// Adding 0.5 rounds to the nearest frame: a product that lands at 881.9999 still gives 882 frames,
// not 881.
Samples AudioTest::Render(f64 seconds) { return Render(u32(seconds * kRate + 0.5)); }

Vek::RefPtr<Vek::Sound> AudioTest::LoadSound(const VekString& name) {
    Vek::RefPtr<Vek::Sound> sound(Vek::VekCast<Vek::Sound>(Manager()->GetResource(name, true)));
    if (sound) sound->Release();  // the RefPtr holds the one reference
    return sound;
}

s32 SourceInt(u32 source, s32 param) {
    // A failed query leaves v untouched, so it reads as 0.
    ALint v = 0;
    alGetSourcei(source, param, &v);
    return v;
}

f32 SourceFloat(u32 source, s32 param) {
    ALfloat v = 0;
    alGetSourcef(source, param, &v);
    return v;
}

}  // namespace VekTest

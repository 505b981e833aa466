#pragma once
// Audio tests play into OpenAL Soft's loopback device and read back what it
// mixes; their Ogg Vorbis files live in a package in memory.

#include "engine/core/files/package.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/sound_stream.h"
#include "tests/engine/platform/media/ogg_writer.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace VekTest {

// Rendered 16-bit stereo.
struct Samples {
    std::vector<s16> m_Data;  // interleaved left, right
    u32 Frames() const { return u32(m_Data.size() / 2); }
    // Root mean square of one channel (0 left, 1 right, -1 both) over frames [first, first + count).
    f64 Rms(u32 first, u32 count, s32 channel = -1) const;
    f64 Rms(s32 channel = -1) const { return Rms(0, Frames(), channel); }
};

// A file read whole into a memory file (the caller releases it).
Vek::File* MemoryFileOf(const std::string& bytes, const VekString& name = "memory.ogg");

class AudioTest : public ::testing::Test {
protected:
    static constexpr u32 kRate = 44100;
    // Loopback output below this RMS counts as silence (dither only).
    static constexpr f64 kSilence = 40.0;

    void SetUp() override;
    void TearDown() override;

    // Adds a file to the package the root reads from.
    void AddFile(const VekString& name, const std::string& bytes) { m_Package->Add(name, bytes); }
    Samples Render(f64 seconds);
    Samples Render(u32 frames);
    // A sound loaded through the manager with one reference.
    Vek::RefPtr<Vek::Sound> LoadSound(const VekString& name);
    static Vek::SoundManager* Manager() { return Vek::SoundManager::Get(); }

    MemoryPackage* m_Package = nullptr;
};

// Reads an OpenAL source value.
s32 SourceInt(u32 source, s32 param);
f32 SourceFloat(u32 source, s32 param);

}  // namespace VekTest

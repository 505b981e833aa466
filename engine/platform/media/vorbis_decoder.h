#pragma once
// Ogg Vorbis decoding over engine files and the 16-bit PCM formats that
// sounds and streams hand to OpenAL.

#include "engine/core/types.h"

struct OggVorbis_File;

namespace Vek {

class File;

// The decoder state, opened over an engine file that stays open (the caller
// keeps it until the decoder is closed).
class VorbisDecoder {
public:
    VorbisDecoder();
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    bool Open(File* file);
    void Close();
    bool IsOpen() const { return m_Open; }

    // Channels and rate of the first logical stream; false without stream information.
    bool GetInfo(u32& channels, u32& rate);
    // Total time of all streams in seconds.
    f64 GetTotalTime();
    // Total PCM frames of all streams; negative when unknown.
    s64 GetTotalFrames();
    // Decodes 16-bit signed little-endian samples until size bytes are
    // written, the stream ends or an error occurs; six channels are reordered
    // to FL, FR, C, LFE, RL, RR. Returns the bytes written.
    u32 Decode(u8* buffer, u32 size, u32 channels);
    // 0 on success, else the decoder's error code.
    s32 SeekTime(f64 seconds);
    // Back to the first byte of the file.
    bool Rewind();

private:
    OggVorbis_File* m_File;
    bool m_Open = false;
};

// The decoder's channel order is FL, C, FR, RL, RR, LFE; OpenAL's 5.1 layout
// is FL, FR, C, LFE, RL, RR.
void ReorderSixChannels(s16* samples, u32 frames);

// The OpenAL 16-bit format for a channel count (1, 2, 4, 6), 0 for any other
// or when the extension format is missing.
s32 GetPcm16Format(u32 channels);
// Whether a file's rate can be played (and its buffers sized) at all.
bool IsPlayableRate(u32 rate);
// Sources of more than one channel play at 0.75 of the gain.
f32 GetChannelGain(u32 channels);
// The same for the channel count of an OpenAL buffer.
f32 GetBufferChannelGain(u32 buffer);

}  // namespace Vek

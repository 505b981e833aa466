/*
 * Loads Ogg Vorbis files into OpenAL buffers and plays them through sources borrowed from
 * SoundManager. Load looks the file's bytes up in two process-wide maps: known bytes share an
 * existing buffer, new ones are decoded and registered. PrepareFile can queue the same decoding
 * ahead of time, and Decode then takes its result. Play places the borrowed source in a slot whose
 * number the other calls use, and Stop empties the slot and returns the source. Sources have to be
 * stopped before their buffer is released.
 */
#include "engine/platform/media/sound.h"

#include "engine/core/files/decoded_files.h"
#include "engine/core/files/file.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/root.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/media/vorbis_decoder.h"

#include <AL/al.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <utility>

namespace Vek {

namespace {

ResourceManagerBase* GetSoundManager() { return SoundManager::Get(); }

// The parameter file holds lines "<key>:<value>"; '#' starts a comment.
constexpr u32 kParameterLineSize = 128;

// No Vorbis packet yields more than 4096 frames and every packet takes at
// least one byte: a frame count above this does not fit the file.
constexpr s64 kMaxFramesPerByte = 4096;

// Sounds whose files hold the same bytes play one decoded buffer: the
// packages give many names to one recording, and its PCM is kept once.
struct SharedBuffer {
    // Leads back to the entry in BuffersByFile, which goes when the last reference does.
    FileKey m_Key;
    u32 m_Refs = 0;
    // Kept so that a sound joining the buffer knows its length without decoding.
    f64 m_Duration = 0.0;
};

// File key to buffer, the inverse of SharedBuffers. Entries are added and erased in both together;
// a buffer left in only one could be found after its deletion or never be shared.
std::map<FileKey, u32>& BuffersByFile() {
    static std::map<FileKey, u32> buffers;
    return buffers;
}

std::map<u32, SharedBuffer>& SharedBuffers() {
    static std::map<u32, SharedBuffer> buffers;
    return buffers;
}

// A file's samples as the buffer takes them, or the line its Load logs.
struct DecodedSound {
    f64 m_Duration = 0.0;
    s32 m_Format = 0;
    u32 m_Rate = 0;
    s64 m_Bytes = 0;
    std::unique_ptr<u8[]> m_Pcm;
    // Empty on success; otherwise Decode logs it and uploads nothing.
    std::string m_Error;
};

std::string Formatted(const char* format, long long frames, s32 size) {
    char line[160];
    std::snprintf(line, sizeof line, format, frames, size);
    return line;
}

// Decodes a whole Ogg Vorbis file; touches nothing but its own state, so it
// runs on any thread.
std::shared_ptr<const void> DecodeSoundFile(const std::vector<u8>& bytes) {
    auto out = std::make_shared<DecodedSound>();
    const s32 size = s32(std::min<size_t>(bytes.size(), 0x7fffffff));
    File* file = MemoryFile::CreateReadOnly(bytes.data(), size, std::shared_ptr<const void>());
    VorbisDecoder decoder;
    if (!decoder.Open(file)) {
        file->Release();
        out->m_Error = "Failed to open ogg file...";
        return out;
    }
    out->m_Duration = decoder.GetTotalTime();
    u32 channels = 0, rate = 0;
    const s32 format = decoder.GetInfo(channels, rate) ? GetPcm16Format(channels) : 0;
    const s64 frames = decoder.GetTotalFrames();
    // Two bytes per sample: one second of 44.1 kHz stereo takes 176400 bytes.
    const s64 bytesOut = frames * channels * 2;
    if (format == 0 || !IsPlayableRate(rate) || frames < 0) {
        // Tested before allocating, as the count comes from the file: 1000 bytes can justify at
        // most 4096000 frames. The byte total must also fit the signed 32-bit size OpenAL takes.
        out->m_Error = "Ogg file -> unrecognized format...";
    } else if (frames > s64(size) * kMaxFramesPerByte || bytesOut > 0x7fffffff) {
        out->m_Error = Formatted("Ogg file -> %lld frames do not fit a file of %d bytes...",
                                 static_cast<long long>(frames), size);
    } else {
        // Only what the stream leaves short is cleared: the rest is written.
        out->m_Pcm.reset(new (std::nothrow) u8[size_t(bytesOut)]);
        if (!out->m_Pcm && bytesOut > 0) {
            out->m_Error = "Not enough memory to decode ogg data...";
        } else {
            const u32 done = decoder.Decode(out->m_Pcm.get(), u32(bytesOut), channels);
            // A stream that ends early is padded with zeros, which are silence in 16-bit samples.
            if (done < bytesOut) std::memset(out->m_Pcm.get() + done, 0, size_t(bytesOut - done));
            out->m_Format = format;
            out->m_Rate = rate;
            out->m_Bytes = bytesOut;
        }
    }
    // The decoder reads from the file, so it closes before the file is released.
    decoder.Close();
    file->Release();
    return out;
}

// Deletes the buffer once no sound plays it.
void ReleaseBuffer(u32 buffer) {
    if (!buffer) return;
    auto& shared = SharedBuffers();
    auto it = shared.find(buffer);
    // A buffer absent from the map belongs to one sound alone, such as one whose Load never
    // succeeded, and is deleted directly.
    if (it != shared.end()) {
        if (--it->second.m_Refs > 0) return;
        // The map entries go even without a device, so a later Load cannot pick up the dead
        // buffer.
        BuffersByFile().erase(it->second.m_Key);
        shared.erase(it);
    }
    if (Audio::IsAvailable()) alDeleteBuffers(1, &buffer);
}

}  // namespace

VEK_IMPLEMENT_CLASS(Sound, "Sound", ClassSpec<Sound>().ByName().Manager(&GetSoundManager).Base<Resource>())

Sound::Sound(const VekString& name) : Resource(name) {
    if (Audio::IsAvailable()) alGenBuffers(1, &m_Buffer);
}

Sound::~Sound() {
    // OpenAL refuses to delete a buffer that a source still holds, so the sources are stopped
    // first.
    StopAll();
    ReleaseBuffer(m_Buffer);
}

bool Sound::Load(File* file) {
    StopAll();
    if (SoundManager* manager = SoundManager::GetIfExists()) {
        // The defaults are set on each Load before the parameter file is read, so its lines
        // override them and values from an earlier file do not linger.
        m_MaxInstances = manager->m_DefaultMaxInstances;
        m_MinReplayInterval = manager->m_DefaultReplayInterval;
    } else {
        m_MaxInstances = 3;
        m_MinReplayInterval = 0.1f;
    }
    if (!Audio::IsAvailable() || !file) return false;
    const std::vector<u8> bytes = ReadWholeFile(file);
    // An empty file is never registered, so empty files do not come to share a buffer.
    const bool keyed = !bytes.empty();
    const FileKey key = KeyOfBytes(bytes.data(), bytes.size());
    auto known = keyed ? BuffersByFile().find(key) : BuffersByFile().end();
    if (known != BuffersByFile().end()) {
        // Reloading the same bytes finds the sound's own buffer and must not count a second
        // reference.
        if (known->second != m_Buffer) {
            // This may erase the old key's map entry. The iterator known points at a different
            // entry and stays valid.
            ReleaseBuffer(m_Buffer);
            m_Buffer = known->second;
            ++SharedBuffers()[m_Buffer].m_Refs;
        }
        m_Duration = SharedBuffers()[m_Buffer].m_Duration;
    } else {
        // A buffer other sounds play stays theirs.
        if (SharedBuffers().count(m_Buffer)) {
            // Writing new samples into a shared buffer would change the other sounds too, so this
            // one gives up its reference and gets a fresh buffer below.
            ReleaseBuffer(m_Buffer);
            m_Buffer = 0;
        }
        if (!m_Buffer) alGenBuffers(1, &m_Buffer);
        // Registration waits for success: after a failure the buffer remains unshared and no other
        // sound can find it.
        if (!Decode(key, bytes)) return false;
        if (keyed) {
            BuffersByFile()[key] = m_Buffer;
            SharedBuffers()[m_Buffer] = SharedBuffer{key, 1, m_Duration};
        }
    }
    ReadParameterFile(file->GetName());
    return true;
}

// Reads the file and queues its decoding, leaving early wherever the work would be wasted. It
// creates no sound and no buffer.
void Sound::PrepareFile(const VekString& path) {
    // A sound already loaded, or a recording another sound plays, is not loaded again.
    if (!DecodedFiles::IsOpen() || SoundManager::Get()->FindObject(path)) return;
    if (!DecodedFiles::ClaimPath(&DecodeSoundFile, path)) return;
    File* file = DecodedFiles::OpenFile(path);
    if (!file) return;
    std::vector<u8> bytes = ReadWholeFile(file);
    file->Release();
    const FileKey key = KeyOfBytes(bytes.data(), bytes.size());
    if (BuffersByFile().count(key)) return;
    // Function and key are the same pair Decode passes to Take, which is how the prepared result
    // is found.
    DecodedFiles::Prepare(&DecodeSoundFile, key, std::move(bytes));
}

bool Sound::Decode(const FileKey& key, const std::vector<u8>& bytes) {
    // Decoded ahead by a worker, or here; the samples go once the buffer has
    // them (another sound of the same bytes shares the buffer).
    const auto sound = std::static_pointer_cast<const DecodedSound>(DecodedFiles::Take(&DecodeSoundFile, key, bytes));
    // Set before the error check, so a failed decode also replaces the old duration.
    m_Duration = sound->m_Duration;
    if (!sound->m_Error.empty()) {
        Root::Get()->Log(kLogError, "%s", sound->m_Error.c_str());
        return false;
    }
    alBufferData(m_Buffer, sound->m_Format, sound->m_Pcm.get(), ALsizei(sound->m_Bytes), ALsizei(sound->m_Rate));
    return true;
}

// Reads the optional file named like the sound plus "_ex". A line "g:0.5" halves the gain and
// "n:4" allows four instances; a repeated key overrides the earlier line, and unknown keys are
// skipped.
void Sound::ReadParameterFile(const VekString& path) {
    File* file = Root::Get()->OpenFile(path + "_ex", false);
    if (!file) return;
    char line[kParameterLineSize];
    for (;;) {
        const s32 before = file->Tell();
        // No characters can mean a blank line as well as the end; only an unmoved position means
        // the end.
        if (file->ReadLine(line, sizeof line) <= 0) {
            if (file->Tell() == before) break;  // nothing left
            continue;
        }
        if (char* comment = std::strchr(line, '#')) *comment = 0;
        // Needs at least one character after the colon, so "n:" keeps the default instead of
        // becoming 0.
        if (std::strlen(line) <= 2 || line[1] != ':') continue;
        const char* value = line + 2;
        switch (line[0]) {
        case 'd': m_DelayOffset = f32(std::atof(value)); break;
        case 'g': m_GainFactor = f32(std::atof(value)); break;
        case 'n': m_MaxInstances = u32(std::atoi(value)); break;
        case 'L': m_MinReplayInterval = f32(std::atof(value)); break;
        default: break;
        }
    }
    file->Release();
}

// Multiplies the buffer's channel gain, the group volume and the instance's own gain: 1 x 0.5 x
// 0.8 gives 0.4.
f32 Sound::SourceGain(const SoundInstance* instance) const {
    const f32 group = SoundManager::Get()->GetGroupVolume(instance->m_Group);
    return GetBufferChannelGain(m_Buffer) * group * instance->m_Gain;
}

// Returns the slot of the new instance, or -1 when nothing plays. force skips the instance limit
// and the replay interval; raw skips the delay and gain of the parameter file.
s32 Sound::Play(f32 gain, f32 pan, bool loop, f32 pitch, u32 group, f32 delay, bool raw, bool force) {
    if (!Audio::IsAvailable()) return -1;
    if (!force && (m_PlayingCount >= s32(m_MaxInstances) || m_ReplayTimer > 0.0f)) return -1;
    SoundManager* manager = SoundManager::Get();
    SoundInstance* instance = manager->AcquireSource(this);
    if (!instance) return -1;
    if (!raw) {
        // A negative offset shortens the requested delay, but not below zero: -0.1 with 0.3 gives
        // 0.2.
        delay = std::max(0.0f, m_DelayOffset + delay);
        gain = m_GainFactor * gain;
    }
    instance->m_Gain = gain;
    instance->m_Group = group;
    instance->m_PauseCount = 0;

    const ALuint source = instance->m_Source;
    alSourcei(source, AL_BUFFER, ALint(m_Buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, SourceGain(instance));
    alSourcef(source, AL_PITCH, pitch);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Without distance attenuation the position sets only the direction, so panning does not fade
    // the sound. Pan 0 lies at (0, 0, 1), 0.5 at (0.5, 0, 0.75) and 1 at (1, 0, 0).
    alDistanceModel(AL_NONE);
    alSource3f(source, AL_POSITION, pan, 0.0f, 1.0f - pan * pan);
    alSourcePlay(source);

    // Empty slots are reused and never removed here, so the slot numbers of playing instances stay
    // valid.
    auto freeSlot = std::find(m_Instances.begin(), m_Instances.end(), nullptr);
    u32 slot = u32(freeSlot - m_Instances.begin());
    if (freeSlot == m_Instances.end())
        m_Instances.push_back(instance);
    else
        *freeSlot = instance;
    ++m_PlayingCount;

    if (delay > 0.0f) {
        // A delayed sound is started and then paused, because PauseInstance ignores a source that
        // is neither playing nor paused. The scheduled resume names it by its slot.
        manager->ScheduleResume(delay, this, slot);
        PauseInstance(slot);
    }
    m_ReplayTimer = m_MinReplayInterval;
    return s32(slot);
}

SoundInstance* Sound::GetInstance(u32 slot) const { return slot < m_Instances.size() ? m_Instances[slot] : nullptr; }

void Sound::Stop(u32 slot) {
    SoundInstance* instance = GetInstance(slot);
    if (!instance) return;
    if (Audio::IsAvailable()) alSourceStop(instance->m_Source);
    // Emptied before the source goes back: OnInstanceStopped could no longer find the instance, so
    // m_PlayingCount cannot drop twice.
    m_Instances[slot] = nullptr;
    --m_PlayingCount;
    SoundManager::Get()->ReleaseSource(instance);
}

void Sound::PauseInstance(u32 slot) {
    SoundInstance* instance = GetInstance(slot);
    if (!instance || !Audio::IsAvailable()) return;
    ALint state = 0;
    alGetSourcei(instance->m_Source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return;
    // Pauses nest: an instance paused twice needs two resumes before it sounds again.
    ++instance->m_PauseCount;
    alSourcePause(instance->m_Source);
}

void Sound::ResumeInstance(u32 slot) {
    SoundInstance* instance = GetInstance(slot);
    if (!instance || !Audio::IsAvailable()) return;
    ALint state = 0;
    alGetSourcei(instance->m_Source, AL_SOURCE_STATE, &state);
    // A source that has finished is left alone, so a late resume does not start it again.
    if (state != AL_PAUSED) return;
    if (--instance->m_PauseCount <= 0) alSourcePlay(instance->m_Source);
}

void Sound::SetInstanceVolume(f32 gain, u32 slot) {
    SoundInstance* instance = GetInstance(slot);
    if (!instance || !Audio::IsAvailable()) return;
    // Remembered without the group volume, so ApplyGroupVolume can work the product out anew.
    instance->m_Gain = gain;
    alSourcef(instance->m_Source, AL_GAIN, SourceGain(instance));
}

void Sound::SetInstancePitchAndPan(f32 pitch, f32 pan, u32 slot) {
    SoundInstance* instance = GetInstance(slot);
    if (!instance || !Audio::IsAvailable()) return;
    alSourcef(instance->m_Source, AL_PITCH, pitch);
    alSource3f(instance->m_Source, AL_POSITION, pan, 0.0f, 1.0f - pan * pan);
}

void Sound::ApplyGroupVolume(s32 group) {
    if (!Audio::IsAvailable()) return;
    // A group number outside the valid range, such as -1, addresses all groups.
    const bool every = group < 0 || group >= s32(SoundManager::kGroupCount);
    for (SoundInstance* instance : m_Instances) {
        if (!instance || (!every && instance->m_Group != u32(group))) continue;
        ALint state = 0;
        alGetSourcei(instance->m_Source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcef(instance->m_Source, AL_GAIN, SourceGain(instance));
    }
}

void Sound::StopAll() {
    // Stop only empties slots, so the list keeps its length during the loop. Clearing it
    // afterwards makes numbering begin at 0 again.
    for (u32 slot = 0; slot < m_Instances.size(); ++slot) Stop(slot);
    m_Instances.clear();
    m_PlayingCount = 0;
}

// Drops an instance from its slot without stopping the source or handing it back, unlike Stop. An
// instance this sound does not hold changes nothing.
void Sound::OnInstanceStopped(SoundInstance* instance) {
    auto it = std::find(m_Instances.begin(), m_Instances.end(), instance);
    if (it == m_Instances.end()) return;
    *it = nullptr;
    --m_PlayingCount;
}

}  // namespace Vek

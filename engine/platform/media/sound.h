#pragma once
// A short sound effect decoded completely into one OpenAL buffer, played as
// any number of instances through sources of their own.

#include "engine/core/files/file_key.h"
#include "engine/core/resources/resource.h"

#include <vector>

namespace Vek {

// One playing instance of a sound (or the source of a stream).
struct SoundInstance {
    u32 m_Source = 0;
    // Volume before the group volume is applied.
    f32 m_Gain = 0.0f;
    u32 m_Group = 0;
    s32 m_PauseCount = 0;
    // One of the pauses is the manager's (SoundManager::SetPaused).
    u8 m_PausedByManager = 0;
};

class Sound : public Resource {
    VEK_DECLARE_CLASS(Sound)
    explicit Sound(const VekString& name = VekString());
    ~Sound() override;

    // Decodes the whole Ogg Vorbis file into the buffer and reads the
    // parameter file "<name>_ex" when there is one.
    bool Load(File* file) override;
    // Queues the decoding of the sound file of the path while a
    // decoded-files scope is open; its Load then takes the samples.
    static void PrepareFile(const VekString& path);

    // The instance slot, or -1 when nothing was started. Raw plays skip the
    // sound's delay offset and gain factor; forced plays skip the instance
    // limit and the replay interval.
    s32 Play(f32 gain = 1.0f, f32 pan = 0.0f, bool loop = false, f32 pitch = 1.0f, u32 group = 0, f32 delay = 0.0f,
             bool raw = false, bool force = false);
    void Stop(u32 slot);
    void PauseInstance(u32 slot);
    // Plays again once every pause has been resumed.
    void ResumeInstance(u32 slot);
    void SetInstanceVolume(f32 gain, u32 slot);
    // The pitch and the stereo place (-1 left .. 1 right) of a playing instance.
    void SetInstancePitchAndPan(f32 pitch, f32 pan, u32 slot);
    // Re-applies the group volume to the playing instances of that group
    // (of every group when group is outside 0..9).
    void ApplyGroupVolume(s32 group);
    void StopAll();

    // The slot of an instance the manager found stopped becomes free.
    void OnInstanceStopped(SoundInstance* instance);
    SoundInstance* GetInstance(u32 slot) const;
    u32 GetSlotCount() const { return u32(m_Instances.size()); }

    f64 m_Duration = 0.0;
    u32 m_Buffer = 0;
    // Null entries are free slots.
    std::vector<SoundInstance*> m_Instances;
    // Parameter file keys d, g, n and L.
    f32 m_DelayOffset = 0.0f;
    f32 m_GainFactor = 1.0f;
    u32 m_MaxInstances = 5;
    f32 m_MinReplayInterval = 0.08f;
    // Seconds until the next play is allowed.
    f32 m_ReplayTimer = 0.0f;
    s32 m_PlayingCount = 0;

private:
    bool Decode(const FileKey& key, const std::vector<u8>& bytes);
    void ReadParameterFile(const VekString& path);
    // Gain of the source: channel factor x group volume x gain.
    f32 SourceGain(const SoundInstance* instance) const;
};

}  // namespace Vek

#pragma once
// The sound manager: resource manager of the sounds (child group 0), owner of
// the list of music streams (group 1), the ten volume groups, the OpenAL
// sources of playing instances and the delayed starts.

#include "engine/core/object/ref_obj.h"
#include "engine/core/resources/resource_manager.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/singleton.h"
#include "engine/platform/media/sound.h"

#include <list>
#include <utility>
#include <vector>

namespace Vek {

class SoundStream;

class SoundManager : public ResourceManager<Sound, Object>, public Singleton<SoundManager> {
    VEK_DECLARE_CLASS(SoundManager)

    static constexpr u32 kGroupCount = 10;
    enum : VekGroup { kGroupSounds = 0, kGroupStreams = 1 };

    // One managed stream.
    struct StreamEntry {
        SoundStream* m_Stream = nullptr;
        // Lets one owner claim a shared stream; null for none.
        void* m_Owner = nullptr;
        // Fraction of the fade still to run; -1 when no fade was ever started.
        f32 m_FadeRemaining = -1.0f;
        f32 m_FadeRate = 0.0f;
        f32 m_FadeStart = 0.0f;
        f32 m_FadeTarget = 0.0f;
        u8 m_ReleaseWhenStopped = 0;
        // One of the stream's pauses is the manager's (SetPaused).
        u8 m_PausedByManager = 0;
    };

    SoundManager();
    ~SoundManager() override;

    static SoundManager* Get() { return Singleton<SoundManager>::Get(); }
    static SoundManager* GetIfExists() { return Singleton<SoundManager>::GetIfExists(); }

    // A sound, or a stream when cls is a stream class; null while audio is unavailable.
    Object* GetResource(const VekString& path, bool addRef, Class* cls = nullptr) override;
    bool ReloadResource(Object* resource) override;
    s32 GetReleaseOrder() override { return 0; }
    // Stops every instance before the sounds go.
    void DeleteThis() override;

    // Plays a sound by name once.
    void PlaySound(const VekString& name, f32 gain = 1.0f, f32 pan = 0.0f, f32 pitch = 1.0f, u32 group = 0,
                   f32 delay = 0.0f, bool force = false);
    // The sound of that name, without a reference for the caller; a sound
    // that nobody holds stays loaded until the manager shuts down (so that
    // what the caller plays is not cut short when it lets go).
    Sound* GetKeptSound(const VekString& name);
    // Groups outside 0..9 are refused.
    void SetGroupVolume(u32 group, f32 volume);
    // 1.0 for groups outside 0..9; 0 while the manager is muted.
    f32 GetGroupVolume(u32 group) const;
    // The volume the group has whether the manager is muted or not.
    f32 GetUnmutedGroupVolume(u32 group) const;
    // While muted every sound and stream plays at volume 0; the group volumes
    // are kept and apply again when the mute ends.
    void SetMuted(bool muted);
    bool IsMuted() const { return m_Muted != 0; }
    // False pauses every instance and stream that plays or is paused (each
    // once, however often it is called); true resumes just what that paused,
    // so pauses of the game's own and delayed starts stay.
    void SetPaused(bool resume);
    s32 ReloadAllSounds();

    // A zeroed record with a new source; with a sound it is listed among the
    // active sources. Null when OpenAL cannot generate a source.
    SoundInstance* AcquireSource(Sound* sound);
    // Deletes the source and returns the record to the pool.
    void ReleaseSource(SoundInstance* instance);
    // Resumes the sound's instance after delay seconds, if the sound still exists.
    void ScheduleResume(f32 delay, Sound* sound, u32 slot);

    bool Update(VekTime dt) override;
    VekGroup InsertObject(Object* obj, VekGroup group = VEK_GROUP_DEFAULT, u32 flags = 0,
                          RefObj* param = nullptr) override;
    s32 RemoveObject(Object* obj, VekGroup group = VEK_GROUP_MULTIPLE) override;
    u32 EnumObjects(VekGroup group, std::vector<Object*>& out) override;
    u32 EnumObjects(VekGroup group, std::list<Object*>& out) override;

    // Streams.
    SoundStream* GetStream(const VekString& path, void* owner, bool alwaysNew, bool addRef);
    SoundStream* FindStream(const VekString& path, void* owner);
    // One-shot playback of a new stream, released when it has stopped.
    void PlayStream(f32 volume, const VekString& path, u32 group);
    bool FadeStream(SoundStream* stream, f32 startVolume, f32 targetVolume, f32 seconds);
    bool SetReleaseWhenStopped(SoundStream* stream, bool release);
    StreamEntry* FindEntry(const SoundStream* stream);
    u32 GetActiveSourceCount() const { return u32(m_ActiveSources.size()); }

    f32 m_GroupVolumes[kGroupCount];
    std::list<StreamEntry> m_Streams;
    // Playing instances of sounds with their sound; stream sources are not listed.
    std::vector<std::pair<SoundInstance*, Sound*>> m_ActiveSources;
    f32 m_DefaultReplayInterval = 0.1f;
    u32 m_DefaultMaxInstances = 3;
    u8 m_Muted = 0;

private:
    struct DelayedStart {
        u32 m_Slot = 0;
        f32 m_SecondsLeft = 0.0f;
        WeakPtr<Sound> m_Sound;
        DelayedStart* m_Next = nullptr;
    };

    template <class C>
    u32 EnumStreams(C& out);
    void StopAllInstances();
    void ReleaseKeptSounds();
    void UpdateStreams(VekTime dt);
    void ReleaseStoppedSources();
    void EndFade(StreamEntry& entry);
    // Applies a group's volume (-1: every group's) to the playing sounds and streams.
    void ApplyGroupVolume(s32 group);

    Allocator<SoundInstance, 32> m_InstancePool;
    Allocator<DelayedStart, 32> m_DelayedPool;
    DelayedStart* m_Delayed = nullptr;
    // Sounds that GetKeptSound loaded for nobody else, with the reference it kept.
    std::vector<Sound*> m_KeptSounds;
    // Reused every frame.
    std::vector<Object*> m_UpdateScratch;
};

}  // namespace Vek

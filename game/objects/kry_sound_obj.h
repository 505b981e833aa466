#pragma once
// A sound source of the level: it plays its sound in a loop or again after
// an interval, with volume, pitch and pan from its distance to the
// listener, fading in as it starts and out when the object it follows is
// gone. Shared sources of one sound sound as one voice: the loudest of the
// group plays for all from their weighted centre.

#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

namespace Vek {
class Sound;
}

class KrySoundObj : public KryDungObj {
    VEK_DECLARE_CLASS(KrySoundObj)
    // Saved, no floor test, left out of searches, kept in cinematic mode.
    static constexpr u32 kFlags = 0x3940;
    static constexpr u32 kPoolChunk = 32;
    // The voice of an object that Init never reached.
    static constexpr s32 kUninitialised = -999;
    // The voice of a loaded record that named no sound (already reported).
    static constexpr s32 kDropped = -998;

    KrySoundObj();
    ~KrySoundObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The pitch stays as it was: callers set it afterwards. Without an audio
    // device the object keeps the sound's name and stays silent.
    void Init(f32 volume, const char* sound, bool shared, bool loop, f32 interval, f32 distanceMultiplier, f32 x,
              f32 y);
    void SetSound(Vek::Sound* sound, bool shared);
    void RegisterShared();
    void UnregisterShared();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The members registered for a sound (null: none).
    static const std::vector<Vek::WeakPtr<KrySoundObj>>* SharedGroup(const Vek::Sound* sound);

    Vek::WeakPtr<KryDungObj> m_Followed;
    Vek::RefPtr<Vek::Sound> m_Sound;
    // The sound's entry: kept (and saved) when no audio device loads it.
    VekString m_SoundName;
    s32 m_Voice = kUninitialised;
    f32 m_Volume = 1.0f;
    f32 m_Pitch = 1.0f;
    f32 m_Interval = 0;
    f32 m_DistanceMultiplier = 1.0f;
    f32 m_Countdown = 0;
    f32 m_FadeIn = 0;
    // Below 0: not fading out; else seconds left.
    f32 m_FadeOut = -1.0f;
    bool m_Loop = false;
    bool m_Shared = false;
    bool m_Follows = false;
    // Another member of the group updated this one this frame.
    bool m_SkipShared = false;
    // What the last frame gave the voice (also without audio).
    f32 m_AppliedVolume = 0, m_AppliedPitch = 1.0f, m_AppliedPan = 0;
    Vek::Point2D_f32 m_AppliedFrom;

private:
    void SharedUpdate(KryDungeonBase* dungeon);
    void Apply(f32 volume, f32 pitch, f32 pan);
    void StopVoice();
};

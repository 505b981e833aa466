/*
 * Plays a sound when its time event fires, and saves the value ranges together with the sound's
 * name. Fire draws pitch and gain anew on each call, so repeats can vary when the bounds differ.
 * Loading looks the sound up by name in the sound manager, and the component then holds its own
 * reference.
 */
#include "engine/animation/sound_component.h"

#include "engine/core/object/property.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "engine/platform/media/sound_manager.h"

namespace Vek {

namespace {

void RegisterSoundProps(CppClass* c) {
    using S = SoundComponent;
    // The sound goes through its setter, which assigns the counted reference; the ranges are plain
    // values edited in place.
    c->AddValueProperty(MakeGetSetProp<&S::GetSound, &S::SetSound>("Sound", Sound::StaticGetClass()));
    c->AddValueProperty(new MemberProp<f32>("Min Gain", MemberOffset(&S::m_MinGain)));
    c->AddValueProperty(new MemberProp<f32>("Max Gain", MemberOffset(&S::m_MaxGain)));
    c->AddValueProperty(new MemberProp<f32>("Min Pitch", MemberOffset(&S::m_MinPitch)));
    c->AddValueProperty(new MemberProp<f32>("Max Pitch", MemberOffset(&S::m_MaxPitch)));
    c->AddValueProperty(new MemberProp<u32>("Volume Group", MemberOffset(&S::m_VolumeGroup)));
}

// The bound when both are equal (no draw), else a draw between them.
f32 Draw(f32 min, f32 max) { return min == max ? min : RandFloat(min, max); }

}  // namespace

VEK_IMPLEMENT_CLASS(SoundComponent, "SoundComponent",
                    ClassSpec<SoundComponent>().ByName().Stored().Props(&RegisterSoundProps).Base<TimeEventComponent>())

SoundComponent::SoundComponent(const VekString& name) : TimeEventComponent(name) { m_EventTime = 0.5f; }

void SoundComponent::Fire() {
    if (!m_Sound) return;
    // Equal bounds take no random number, so fixing the pitch changes which number the gain gets.
    const f32 pitch = Draw(m_MinPitch, m_MaxPitch);
    const f32 gain = Draw(m_MinGain, m_MaxGain);
    m_Sound->Play(gain, 0.0f, false, pitch, m_VolumeGroup, 0.0f, false, false);
}

bool SoundComponent::Serialize(ObjectSerializator* ser) {
    if (!TimeEventComponent::Serialize(ser)) return false;
    BlockIO io(ser);
    if (!io.Version(1, 1, 1)) return false;
    io.F32(m_MinGain).F32(m_MaxGain).F32(m_MinPitch).F32(m_MaxPitch).U32(m_VolumeGroup);
    bool hasSound = bool(m_Sound);
    VekString name = hasSound ? m_Sound->GetName() : VekString();
    io.OptionalString(hasSound, name);
    if (io.Ok() && io.Loading() && hasSound) {
        // The manager's reference becomes the component's.
        m_Sound = nullptr;
        Sound* sound = VekCast<Sound>(SoundManager::Get()->GetResource(name, true));
        m_Sound = sound;
        // The assignment took its own reference, so the one returned by the manager is given back;
        // with no sound found, Fire stays silent.
        if (sound) sound->Release();
    }
    return io.Ok();
}

}  // namespace Vek

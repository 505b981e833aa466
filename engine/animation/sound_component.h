#pragma once
// A time event that plays a sound with a gain and a pitch drawn from their
// ranges.

#include "engine/animation/anim_component.h"
#include "engine/platform/media/sound.h"

namespace Vek {

class SoundComponent : public TimeEventComponent {
    VEK_DECLARE_CLASS(SoundComponent)
    explicit SoundComponent(const VekString& name = VekString("unnamed"));

    bool Serialize(ObjectSerializator* ser) override;
    // Plays the sound once (pitch drawn first, then gain); silent without a sound.
    void Fire() override;

    Sound* GetSound() const { return m_Sound.Get(); }
    void SetSound(Sound* sound) { m_Sound = sound; }

    RefPtr<Sound> m_Sound;
    f32 m_MinGain = 1.0f;
    f32 m_MaxGain = 1.0f;
    f32 m_MinPitch = 1.0f;
    f32 m_MaxPitch = 1.0f;
    // A volume group of the sound manager.
    u32 m_VolumeGroup = 0;
};

}  // namespace Vek

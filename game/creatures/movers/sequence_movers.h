#pragma once
// Movers that play whole sequences: the level-up ceremony in which the
// hero's parts leave one by one and the new rank's parts fly in and land
// with a shake, the hero's walk into the crosscut scene, the stepping bob of
// walking creatures with their footsteps, and the breathing idle of bosses.

#include "game/creatures/movers/kry_mover.h"

#include <vector>

class KryLeveUpMover : public KryMover {
    VEK_DECLARE_CLASS(KryLeveUpMover)
    KRY_POOLED_MOVER(KryLeveUpMover, 4)
    KryLeveUpMover() = default;

    // The part order of the hero class (0 warrior, 1 rogue, 2 mage; another
    // class keeps the list as it is), over duration after the delay.
    void Setup(u8 heroClass, u8 tier, bool incoming, f32 duration, f32 delay);
    // Progress 0..1 after the delay, then seconds; ends a quarter second
    // after the last part, once its shake is over.
    void Update(f32 dt) override;
    // Starts the landing shake when the next part is due.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    // Progress 0..1 (negative: the delay), then seconds after the end.
    f32 m_T = 0;
    f32 m_Speed = -1;
    // The landing shake, 1 to 0; -1 none.
    f32 m_Shake = -1;
    std::vector<VekString> m_PartNames;
    u8 m_HeroClass = 1;
    // Kept for the ceremony's owner.
    u8 m_Tier = 0;
    // false: parts leave; true: parts arrive.
    bool m_Incoming = false;
};

// The hero walks in from an offset fading in from black (or walks away by
// it), bobbing, and turns to its end direction on arrival.
class KryCCEnterMover : public KryMover {
    VEK_DECLARE_CLASS(KryCCEnterMover)
    KryCCEnterMover() = default;
    // Turns the instance to startDir at once and starts the footsteps.
    KryCCEnterMover(Vek::HierHierarchyInstance* instance, u8 startDir, u8 endDir, bool fadeWalk, f32 dx, f32 dy);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Dx = 0;
    f32 m_Dy = 0;
    // Not owned; turned on arrival while the mover is still in its list.
    Vek::HierHierarchyInstance* m_Turned = nullptr;
    u8 m_EndDir = 0;
    bool m_FadeWalk = true;
};

// The stepping bob of a walking creature (the player, its golem, monster
// scripts): the engine's walk, with a footstep sound of its kind on the leg
// beats while its owner lives; it walks until its owner ends it. The walk's
// time is the phase, its speed the walking speed.
class PlayerWalkMover : public Vek::HierMoverWalk {
    VEK_DECLARE_CLASS(PlayerWalkMover)
    // The level's footstep sounds.
    static constexpr s32 kFootstepSounds = 13;
    PlayerWalkMover() = default;
    PlayerWalkMover(s32 footSound, KryDungObj* owner);
    // The script form, which also sets the walking speed.
    PlayerWalkMover(f32 multi, s32 footSound, KryDungObj* owner);

    void Update(f32 dt) override;
    // Takes the step frequency from the first part of slot 2 (the legs).
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    // The sound kind and the owner only in states above version 2.
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_StepAccum = 0;
    // -1 until the legs were seen.
    f32 m_StepFreq = -1;
    f32 m_VolumeMin = 0.7f;
    f32 m_VolumeMax = 1.0f;
    // A sound category of the level.
    s32 m_FootSound = kFootstepSounds;
    Vek::WeakPtr<KryDungObj> m_Owner;
};

// The breathing of a boss: the body bobs while the parts named "leg_left"
// stay planted, tinted by the mover's colours.
class HierMoverBossIdle : public Vek::HierMoverIdle {
    VEK_DECLARE_CLASS(HierMoverBossIdle)
    explicit HierMoverBossIdle(f32 multi = 1.0f) : HierMoverIdle(multi) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    Vek::Color& MultiplyColor() { return m_ColorMask; }
    // The idle's stored word.
    Vek::Color AddColor() const { return Vek::Color(m_StoredValue); }
    void SetAddColor(Vek::Color c) { m_StoredValue = c.m_Value; }
};

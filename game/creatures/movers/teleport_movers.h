#pragma once
// Vanishing in a flash and teleporting: the mage's squash-and-flash vanish
// that its owner can reverse, the shrink into a glowing column (or out of
// it), and the flash of a bolt teleport.

#include "game/creatures/movers/kry_mover.h"

class KryMageElectroDisappear : public KryMover {
    VEK_DECLARE_CLASS(KryMageElectroDisappear)
    KryMageElectroDisappear() = default;

    // No kill step: the vanish runs to its end (p = 1) and stays; set back to
    // bring the figure back, which ends the mover.
    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_P = 0;
    bool m_Back = false;
};

class KryTeleportMover : public KryMover {
    VEK_DECLARE_CLASS(KryTeleportMover)
    KRY_POOLED_MOVER(KryTeleportMover, 4)
    // Made by name (a saved mover) it plays no sound.
    KryTeleportMover() = default;
    // Plays the appear or disappear sound at (x, y) of the current level.
    KryTeleportMover(f32 speed, bool appear, bool saved, f32 x, f32 y);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return m_Saved; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_T = 0;
    // Scales the kill only.
    f32 m_Speed = 1;
    bool m_Appear = false;
    bool m_Saved = false;
};

class KryTeleportBoltMover : public KryMover {
    VEK_DECLARE_CLASS(KryTeleportBoltMover)
    KryTeleportBoltMover() = default;
    // An appearing bolt plays the appear sound at (x, y) of the current level.
    KryTeleportBoltMover(bool appear, Vek::Color color, f32 x, f32 y);

    void Update(f32 dt) override { ProgressStep(m_T, m_Appear ? 3.0f : 5.0f, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_T = 0;
    Vek::Color m_Color{0xFFFFFFFFu};
    bool m_Appear = true;
};

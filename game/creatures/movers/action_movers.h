#pragma once
// Movers of what a creature does: a lunge towards a target that can repeat
// (plain, the spider's lob and the zombie plant's strike), the hover of a
// casting monster, the stomping of a many-legged creature, an offset its
// owner steers, and the slide of named body parts.

#include "game/creatures/movers/kry_mover.h"

#include <vector>

// The state every lunge shares: progress of the current action, the actions
// still to play, the offset and the actions per second.
class KryGenericActionMover : public KryMover {
    VEK_DECLARE_CLASS(KryGenericActionMover)
    KryGenericActionMover() = default;
    // At least one action.
    KryGenericActionMover(f32 speed, f32 dx, f32 dy, s32 numActions)
        : m_ActionsLeft(u8(numActions < 2 ? 1 : std::min(numActions, 255))), m_Dx(dx), m_Dy(dy), m_Speed(speed) {}

    // Each action restarts t at 0; the last one ends the mover.
    void Update(f32 dt) override;
    virtual f32 GetActionDuration() { return 1.0f / m_Speed; }

    f32 m_T = 0;
    u8 m_ActionsLeft = 1;
    f32 m_Dx = 0;
    f32 m_Dy = 0;
    f32 m_Speed = 1;
};

// Lunges out and back while hopping once.
class KryActionMover : public KryGenericActionMover {
    VEK_DECLARE_CLASS(KryActionMover)
    // Shared with the spider's lob.
    KRY_POOLED_MOVER(KryActionMover, 16)
    KryActionMover() = default;
    KryActionMover(f32 speed, f32 dx, f32 dy, s32 numActions) : KryGenericActionMover(speed, dx, dy, numActions) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    // The hop of a part of that bob amplitude.
    virtual f32 LiftForPart(f32 amplitude) { return amplitude; }
};

// The lunge with a higher hop.
class KrySpiderLobAttackMover : public KryActionMover {
    VEK_DECLARE_CLASS(KrySpiderLobAttackMover)
    KrySpiderLobAttackMover() = default;
    KrySpiderLobAttackMover(f32 speed, f32 dx, f32 dy, s32 numActions) : KryActionMover(speed, dx, dy, numActions) {}

    f32 LiftForPart(f32 amplitude) override { return (std::fabs(amplitude) + 10) * 2.5f; }
};

// Only the parts of body-type slot 0 strike out and back.
class KryZombiePlantAttackMover : public KryGenericActionMover {
    VEK_DECLARE_CLASS(KryZombiePlantAttackMover)
    KRY_POOLED_MOVER(KryZombiePlantAttackMover, 16)
    KryZombiePlantAttackMover() = default;
    KryZombiePlantAttackMover(f32 speed, f32 dx, f32 dy, s32 numActions)
        : KryGenericActionMover(speed, dx, dy, numActions) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
};

// The caster floats up and bobs until its owner ends it.
class KryMonsterCastMover : public KryMover {
    VEK_DECLARE_CLASS(KryMonsterCastMover)
    KRY_POOLED_MOVER(KryMonsterCastMover, 4)
    KryMonsterCastMover() = default;

    void Update(f32 dt) override {
        KillStep(dt);
        m_T += dt;
    }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return true; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;
    // The steady part of the lift, by which the monster raises what it draws
    // above the figure.
    f32 GetLift() const;

    f32 m_T = 0;
    f32 m_Height = 32;
};

// Stomps: the body shudders and the parts named "leg_<digit>" lift in turn.
class KryLegStompMover : public KryMover {
    VEK_DECLARE_CLASS(KryLegStompMover)
    KRY_POOLED_MOVER(KryLegStompMover, 4)
    KryLegStompMover() = default;
    KryLegStompMover(s32 numStomps, s32 numLegs, f32 speed, f32 scale = 1.0f)
        : m_T(f32(numStomps)), m_NumLegs(numLegs), m_Speed(speed), m_Scale(scale) {}

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    // The digit k of a part named "leg_<k>...", or -1.
    static s32 LegDigit(const VekString& partName);

    // Counts down; each unit is one stomp.
    f32 m_T = 2;
    s32 m_NumLegs = 8;
    f32 m_Speed = 1;
    f32 m_Scale = 1;
};

// An offset that the owner writes every frame; lifting the figure (dy < 0)
// fades and grows its shadow.
class KryControllMover : public KryMover {
    VEK_DECLARE_CLASS(KryControllMover)
    KryControllMover() = default;

    void Update(f32 dt) override { KillStep(dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return true; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_Reserved = 0;
    f32 m_Dx = 0;
    f32 m_Dy = 0;
};

// Slides named body parts out by their offsets and back over its duration.
class KryHierPartMover : public KryTimedMover {
    VEK_DECLARE_CLASS(KryHierPartMover)
    KRY_POOLED_MOVER(KryHierPartMover, 4)
    KryHierPartMover() : KryTimedMover(0.5f, 0) {}
    explicit KryHierPartMover(f32 duration) : KryTimedMover(duration, 0) {}

    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    // One more part (matched by its exact name; the first match counts).
    void AddPart(const VekString& name, f32 dx, f32 dy) { m_Parts.push_back({name, dx, dy}); }

    struct PartOffset {
        VekString m_Name;
        f32 m_Dx, m_Dy;
    };
    std::vector<PartOffset> m_Parts;
};

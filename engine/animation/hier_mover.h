#pragma once
// Movers: small procedural animations of one hierarchy instance. Each time
// the hierarchy collects the draw entries of the instance (update, every
// drawn layer, hit tests, bounds), every mover of the instance adjusts them
// in place; its weight fades out when it is told to die, and a finished
// mover leaves the instance in the next mover update.

#include "engine/animation/hier_draw_entry.h"
#include "engine/core/object/class.h"
#include "engine/core/root/color.h"

namespace Vek {

struct HierSerializeContext;
class HierBodyPart;

class HierMover : public RefObj {
    VEK_DECLARE_CLASS(HierMover)
    HierMover() = default;
    ~HierMover() override = default;

    // Advances the mover's time and the weight fade.
    virtual void Update(f32 dt) = 0;
    // Adjusts the entries; runs several times a frame, so it never advances.
    virtual void ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) = 0;
    virtual bool IsSerializable() { return true; }
    // time <= 0 finishes the mover at once; otherwise the weight falls by
    // 1 / time per second.
    virtual void Kill(f32 timeToDie);
    // Finished flag, weight, kill speed and user id.
    virtual bool Serialize(HierSerializeContext& ctx);

    bool IsBeingKilled() const { return m_KillSpeed > -1.0f; }
    f32 GetKillSpeed() const { return m_KillSpeed; }
    u8 GetUserID() const { return m_UserId; }
    void SetUserID(u8 id) { m_UserId = id; }
    HierMover* GetNext() const { return m_Next; }
    HierMover* GetPrevious() const { return m_Previous; }
    // The instance whose list holds the mover, or null.
    HierHierarchyInstance* GetInstance() const { return m_Instance; }
    bool IsFinished() const { return m_Finished; }

    // The weight fade of an update: true once the weight has run out.
    void FadeWeight(f32 dt);
    // w (2 - w): the eased weight that scales the motion.
    f32 EasedWeight() const { return m_Weight * (2.0f - m_Weight); }

    // The global ground bob direction along which walking moves the
    // entries of layer 0 parts; the application sets it.
    static Point2D_f32& GroundBob();

    HierMover* m_Next = nullptr;
    HierMover* m_Previous = nullptr;
    f32 m_Weight = 1.0f;
    f32 m_KillSpeed = -1.0f;
    u8 m_UserId = 0;
    bool m_Finished = false;

    // Kept by the instance's list.
    HierHierarchyInstance* m_Instance = nullptr;
    // The number that names the mover in its instance's saved state.
    u32 m_SequenceId = 0;

protected:
    // The body part of an entry, or null.
    static HierBodyPart* PartOf(const HierDrawEntry& entry, HierHierarchyInstance* instance);
};

// Breathing: the body bobs up and down by the movement amplitude of each
// part, relative to the part named "legs".
class HierMoverIdle : public HierMover {
    VEK_DECLARE_CLASS(HierMoverIdle)
    explicit HierMoverIdle(f32 speed = 1.0f) : m_Speed(speed) {}

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) override;
    bool Serialize(HierSerializeContext& ctx) override;

    f32 m_Time = 0;
    f32 m_Speed;
    Color m_ColorMask{0xFFFFFFFFu};
    // Kept in the saved block; nothing reads it.
    u32 m_StoredValue = 0x00FF0000u;
};

// Walking: every part bounces by its amplitude at its speed and phase; the
// parts of layer 0 (shadows) move along the ground bob direction instead.
class HierMoverWalk : public HierMover {
    VEK_DECLARE_CLASS(HierMoverWalk)
    HierMoverWalk() = default;

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) override;
    bool Serialize(HierSerializeContext& ctx) override;

    f32 m_Time = 0;
    f32 m_Speed = 1.0f;
};

// A colour flash: the entries of parts off layer 0 take the multiply colour
// and the add colour at a strength that rises over the first second and falls
// over the last; the mover finishes after its duration.
class HierMoverColorizer : public HierMover {
    VEK_DECLARE_CLASS(HierMoverColorizer)
    explicit HierMoverColorizer(f32 duration = 3.0f);

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, HierDrawList& entries, HierHierarchyInstance* instance) override;
    bool Serialize(HierSerializeContext& ctx) override;
    // min(min(duration - elapsed, 1) x fade-in, 1).
    f32 Strength() const;

    f32 m_FadeIn = 0;
    f32 m_Duration;
    f32 m_Elapsed = 0;
    Color m_MultiplyColor{0xFFFFFFFFu};
    Color m_AddColor{0u};
};

}  // namespace Vek

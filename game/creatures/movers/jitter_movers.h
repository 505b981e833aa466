#pragma once
// Movers that scale the figure or make it jitter: constant scales, the
// growing shake and swell of a monster about to burst or casting a scatter,
// and two small gestures, a bleat and a laugh.

#include "game/creatures/movers/kry_mover.h"

class KryConstantScaleMover : public KryMover {
    VEK_DECLARE_CLASS(KryConstantScaleMover)
    KryConstantScaleMover() = default;
    explicit KryConstantScaleMover(f32 scale) : m_Scale(scale) {}

    void Update(f32 dt) override { KillStep(dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_Scale = 1;
};

class KryXYScaleMover : public KryMover {
    VEK_DECLARE_CLASS(KryXYScaleMover)
    KryXYScaleMover() = default;

    void Update(f32 dt) override { KillStep(dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_ScaleX = 1;
    f32 m_ScaleY = 1;
};

// What the growing shake and swell movers share: progress t over the
// duration, the shake's amount and the swell's scale. Figure sprites keep
// their anchor while they grow; every entry jitters (y upward only).
class KrySwellMover : public KryMover {
public:
    bool IsSerializable() override { return true; }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
    f32 m_Duration = 2;
    f32 m_Amount = 4;
    f32 m_ScaleAmount = 0.3f;

protected:
    KrySwellMover() = default;
    KrySwellMover(f32 duration, f32 amount, f32 scaleAmount)
        : m_Duration(duration), m_Amount(amount), m_ScaleAmount(scaleAmount) {}
    // While t < 1: kill step, t goes towards 1 over the duration.
    void Grow(f32 dt);
    // The base block, then t, duration, scale amount and amount.
    bool SerializeSwell(Vek::HierSerializeContext& ctx, Vek::BlockIO& io);
};

// The swell that ends with its duration.
class KryMonsterShakeMover : public KrySwellMover {
    VEK_DECLARE_CLASS(KryMonsterShakeMover)
    KRY_POOLED_MOVER(KryMonsterShakeMover, 8)
    KryMonsterShakeMover() = default;

    void Update(f32 dt) override { ProgressStep(m_T, 1.0f / m_Duration, dt); }
    bool Serialize(Vek::HierSerializeContext& ctx) override;
};

// The swell of a monster about to burst, glowing in its colour; it holds at
// its height until its owner ends it.
class KryMonsterExpMover : public KrySwellMover {
    VEK_DECLARE_CLASS(KryMonsterExpMover)
    KRY_POOLED_MOVER(KryMonsterExpMover, 8)
    KryMonsterExpMover() = default;
    KryMonsterExpMover(f32 duration, f32 amount, f32 scaleAmount, Vek::Color color, u8 onDeathId)
        : KrySwellMover(duration, amount, scaleAmount), m_Color(color), m_OnDeathId(onDeathId) {}

    void Update(f32 dt) override { Grow(dt); }
    // The glow leaves the monster draw's outline copies alone.
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    Vek::Color m_Color{0xFF208010u};
    // Kept for the owner.
    u8 m_OnDeathId = 0;
    Vek::WeakPtr<KryDungObj> m_Owner;
};

// The swell of a monster casting a scatter, tinted in its colour.
class KryMonsterScatterMover : public KrySwellMover {
    VEK_DECLARE_CLASS(KryMonsterScatterMover)
    KRY_POOLED_MOVER(KryMonsterScatterMover, 8)
    KryMonsterScatterMover() = default;

    // A kill runs at double speed while it swells and still ends it after.
    void Update(f32 dt) override {
        Grow(dt);
        KillStep(dt);
    }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    // The caster that made it; not read by the mover.
    KryDungObj* m_Owner = nullptr;
    Vek::Color m_Color{0xFF208010u};
};

// The head bobs down and up once.
class KryBleatMover : public KryMover {
    VEK_DECLARE_CLASS(KryBleatMover)
    KRY_POOLED_MOVER(KryBleatMover, 4)
    KryBleatMover() = default;

    void Update(f32 dt) override { ProgressStep(m_T, 1.5f, dt); }
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;

    f32 m_T = 0;
};

// The head shakes with laughter, rising and falling over its duration.
class KryLaughMover : public KryMover {
    VEK_DECLARE_CLASS(KryLaughMover)
    KryLaughMover() = default;

    void Update(f32 dt) override;
    void ApplyToElements(f32 value, Vek::HierDrawList& entries, Vek::HierHierarchyInstance* instance) override;
    bool IsSerializable() override { return true; }
    bool Serialize(Vek::HierSerializeContext& ctx) override;

    f32 m_Elapsed = 0;
    f32 m_Duration = 2;
};

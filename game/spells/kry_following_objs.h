#pragma once
// Objects that stick to another: the follower base moves itself onto its
// target every frame, notices when the target is lost and goes a second
// later. The fear aura follows the hero while the fear card is active and
// makes the monsters around flee. The fire walker runs along the level's
// paths and explodes in a ring of fire.

#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryFollowingObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryFollowingObj)
    KryFollowingObj();

    virtual void SetTarget(KryDungObj* obj);
    virtual void OnTargetLost() {}
    virtual bool IsTargetLost();
    // Moves onto the target's drawn position.
    void FollowTarget(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    // -1 while following; from 0 up to 1 after the target was lost.
    f32 m_EndTimer = -1.0f;

protected:
    // The follower's part of an update: the end count, the loss or the following.
    void FollowerStep(VekTime dt, KryDungeonBase* dungeon);
    bool SerializeFollower(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon);
};

// A light that stays on its target and, once the target is lost, fades its
// light out over a second and goes. Its creator gives it the light.
class KryLightObj : public KryFollowingObj {
    VEK_DECLARE_CLASS(KryLightObj)
    KryLightObj() = default;

    // No target, a hidden (teleporting, burrowed) or dead one.
    bool IsTargetLost() override;
    void OnTargetLost() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
};

class KryFearAura : public KryFollowingObj {
    VEK_DECLARE_CLASS(KryFearAura)
    static constexpr u32 kFearCard = 19;
    KryFearAura();

    void SetAuraEffect(KryDungObj* effect);
    void RefreshCandidates(KryDungeonBase* dungeon);
    void ScareCandidates();
    bool ScareOne(KryDungObj* monster, bool critical);
    void UpdateInactive();

    void OnTargetLost() override;
    bool IsTargetLost() override { return m_Inactive; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<Vek::Object> m_Card;
    f32 m_ScareRadius = 100.0f;
    f32 m_FearTime = 1.0f;
    f32 m_FearValue = 0;
    bool m_Upgraded = false;
    bool m_Variant86 = false;
    Vek::WeakPtr<KryDungObj> m_AuraEffect;
    s32 m_Scared = 0;
    f32 m_ScanTimer = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Candidates;
    bool m_Inactive = false;
};

class KryFireWalkerObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryFireWalkerObj)
    static constexpr u32 kPoolChunk = 8;
    static constexpr f32 kSpeed = 150.0f;
    KryFireWalkerObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // From the node toward the other (-1: the same node), the progress along.
    void Init(f32 progress, s32 fromNode, s32 toNode, KryDungeonBase* dungeon);
    void Explode(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_FromNode = 0;
    s32 m_ToNode = 0;
    f32 m_Progress = 0;
    f32 m_Life = 15.0f;
    bool m_Exploded = false;

private:
    Vek::Point2D_f32 PointAt(KryDungeonBase* dungeon) const;
};

// The fear card's aura on the hero, with its effects and the shout in the
// hero's class voice (KryFearVoice).
VekString KryFearVoice(u8 heroClass);
KryFearAura* KryCastFearAura(KryDungeonBase* dungeon, KryDungObj* player);
// Walkers from the node along its links (avalanche impacts).
void KryStartFireWalkers(KryDungeonBase* dungeon, s32 nodeA, s32 nodeB, f32 fraction);

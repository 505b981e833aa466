#pragma once
// Controllers that the skills, the cards and old saves push: standing still,
// the pope's idleness, a delayed stun, a spinning volley attack, spitting
// spiderlings, a straight charge and a teleport away from the target.

#include "game/creatures/ai/kry_ai_controllers.h"

#include <functional>

class KryMonsterObj;

// The monster stands still while it is on top.
class KryAIDoNothing : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIDoNothing)
    KryAIDoNothing() = default;
    s32 Update(f32, KryMonsterObj*, KryDungeonBase*) override { return kSkipState; }
};

// An idle pope takes no decisions of its own; scripted states run.
class KryAIPope : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIPope)
    KryAIPope() = default;
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
};

// Kept for old saves: pops at once.
class KryAIGhost : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIGhost)
    KryAIGhost() = default;
    s32 Update(f32, KryMonsterObj*, KryDungeonBase*) override { return kPop; }
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
};

// Waits until the monster is idle, then stuns it once.
class KryAIDelayedAction : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIDelayedAction)
    KryAIDelayedAction() = default;
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;

    u8 m_Done = 0;
};

// Spins in place and fires a volley every interval: mode 1 one missile in a
// random direction, modes 0 and 2 four in a cross that turns 15 degrees a
// volley.
class KryAIStationaryAttack : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIStationaryAttack)
    static constexpr u8 kAttackState = 3;
    explicit KryAIStationaryAttack(s32 mode = 1);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    void FireVolley(KryMonsterObj* monster, KryDungeonBase* dungeon);

    Vek::WeakPtr<Vek::HierMover> m_SpinMover;
    f32 m_Interval = 0.2f;
    f32 m_Timer = 0;
    s32 m_VolleysLeft = 12;
    s32 m_Mode = 1;
    u8 m_Started = 0;
};

// Spits spiderlings (type 501) next to the player, one an interval.
class KryAISpiderSpit : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAISpiderSpit)
    static constexpr s32 kSpiderling = 501;
    KryAISpiderSpit(f32 rate = 2.0f, s32 spits = 2);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    bool Spit(KryMonsterObj* monster, KryDungeonBase* dungeon);

    std::function<void(KryMonsterObj*)> m_OnSpit;
    f32 m_Timer = -0.25f;
    f32 m_Interval = 0.5f;
    s32 m_SpitsLeft = 2;
};

// Charges in a straight line at six times its speed, over at most 2800
// units; jumps over what it cannot pass, knocks aside what it can.
class KryAICharge : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAICharge)
    static constexpr f32 kSpeedFactor = 6.0f;
    static constexpr f32 kMaxTravel = 2800.0f;
    KryAICharge() = default;
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    void Start(KryMonsterObj* monster, KryDungeonBase* dungeon) override;

    void BeginCharge(KryMonsterObj* monster, KryDungeonBase* dungeon);
    s32 UpdateCharge(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon);
    void UpdateJump(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon);
    void ReleaseLanding(KryMonsterObj* monster, KryDungeonBase* dungeon);
    // A landing spot beyond the obstacle (null: a wall); false without one.
    bool TryJumpOverObstacle(KryMonsterObj* monster, KryDungObj* obstacle, KryDungeonBase* dungeon);
    // The charge hit something it cannot pass.
    void Impact(KryMonsterObj* monster, KryDungeonBase* dungeon);
    void HitPlayer(KryMonsterObj* monster, KryDungObj* player, KryDungeonBase* dungeon);

    Vek::WeakPtr<KryDungObj> m_Dust;
    Vek::WeakPtr<KryDungObj> m_Landing;
    f32 m_Travelled = 0;
    f32 m_DirX = 0, m_DirY = 0;
    u8 m_Started = 0;
};

// Teleports the monster 400 to 500 units away from its target, with a
// shockwave and bolts where it lands.
class KryAITeleportAway : public KryAITeleport {
    VEK_DECLARE_CLASS(KryAITeleportAway)
    KryAITeleportAway(f32 delay = 0, bool shockwave = false, s32 boltCount = 0);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;

    u8 m_Shockwave = 0;
    s32 m_BoltCount = 0;
};

// Carries the hidden monster inside an elemental bolt towards the player
// and lets it appear where the bolt's flight ends.
class KryAITeleportBolt : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAITeleportBolt)
    // element: 1 fire, 2 ice, 3 poison.
    explicit KryAITeleportBolt(u8 element = 1, f32 time = 2.5f);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    void Start(KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool SuppressesGhostBehaviour() override { return true; }
    void Land(KryMonsterObj* monster);

    f32 m_ReservedTimer = 0.05f;
    f32 m_Timer = 0;
    Vek::WeakPtr<KryDungObj> m_Missile;
    u8 m_Element = 1;
};

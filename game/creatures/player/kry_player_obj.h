#pragma once
// The hero as a dungeon object. For now the least of it that the monsters
// read and ask: the state, the action timing and readiness, the current
// attack target, the path segment, and the operations through which a
// monster makes the hero turn, act, strike and suffer. The hero's own
// behaviour (input, walking, attacks, statuses) comes with its own Parts and
// overrides these operations. As the level sees it, it stands on its path
// place and its per-frame update does nothing yet.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryPlayerObj : public KryVisualBaseSmoothedObj, public KryIPlayer {
    VEK_DECLARE_CLASS(KryPlayerObj)
    KryPlayerObj();

    // ---- the level's view
    // Stands on the node (no segment yet) facing the direction.
    void Init(KryDungeonBase* dungeon, s32 node, u8 direction, f32 start) override;
    void PlayerUpdate(VekTime dt, KryDungeonBase* dungeon) override {}
    void GetPathPlace(s32& from, s32& to, f32& fraction) const override;
    void SetPathPlace(s32 from, s32 to, f32 fraction) override;
    KryDungObj* GetTarget() const override { return m_AttackTarget.Get(); }
    u16 GetPlayerState() const override { return m_State; }
    f32 GetBowCountdown() const override { return 0.0f; }
    f32 GetRunningTime() const override { return 0.0f; }
    bool IsRecovering() override { return false; }
    bool GetLinkedProgress(f32&, f32&) const override { return false; }
    void ChooseAttackLook() override {}

    // 4: dead.
    bool IsDead() override { return m_State == kStateDead; }

    // ---- what a monster asks of the hero
    virtual void TurnTowards(KryDungObj* obj) {}
    virtual void ActOnObject(KryDungObj* obj) {}
    // A strike at a monster's shield.
    virtual void StrikeShield(KryDungObj* monster) {}
    virtual void AttackDirectly(KryDungObj* obj) {}
    // The melee statuses of a monster's hit.
    virtual void Chill(KryDungObj* source) {}
    virtual void Burn(KryDungObj* source) {}
    virtual void PoisonFrom(KryDungObj* source, u8 amount) {}
    // -1 stops turning and walking.
    virtual void SetDirection(s32 direction) {}
    virtual void SetState(u16 state, f32 blendTime) { m_State = state; }
    // Forgets the cursor-hover state.
    virtual void ClearHoverState() {}

    enum State : u16 {
        kStateStanding = 0,
        kStateWalking = 1,
        kStateStunned = 2,
        kStateActing = 3,
        kStateDead = 4,
        kStateLevelUp = 5,
        kStateDeathRage = 6,
    };

    u16 m_State = kStateStanding;
    u16 m_Action = 0;
    f32 m_ActionTimer = 0;
    f32 m_ActionTime = 0.5f;
    // 0..1: how far the hero is ready for the next action.
    f32 m_Readiness = 1.0f;
    // The monster the hero attacks, or none.
    Vek::WeakPtr<KryDungObj> m_AttackTarget;
    // The path segment the hero stands on: two node indices and the fraction.
    s32 m_PathFrom = -1, m_PathTo = -1;
    f32 m_PathFraction = 0;
    bool m_Jumping = false;
    // A decoy of its own hides the hero from monsters.
    bool m_HiddenByDecoy = false;
};

#pragma once
// The controllers that the monster's own rules push: flight (scares, keep
// distance, stepping aside), the hidden travel of linked monsters and of
// spider chasers, and the rage of angry monsters with its outbreak.

#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class HierMover;
}
class KryShockwave2Obj;

class KryAIEscape : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIEscape)
    KryAIEscape(KryDungObj* threat = nullptr, f32 duration = 0);

    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    void Start(KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    void Stop(KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    // A new flight point away from the threat; false without one.
    bool PickDestination(KryMonsterObj* monster);

    Vek::WeakPtr<KryDungObj> m_Threat;
    f32 m_DestX = 0, m_DestY = 0;
    f32 m_TimeLeft = 0;
    f32 m_Strength = 0;
    f32 m_LootTimer = 0;
    bool m_React = false;
    bool m_Spread = false;
    bool m_Attack = false;
    bool m_DropsLoot = false;
};

// Disappears, travels hidden to the target and appears near it.
class KryAITeleport : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAITeleport)
    explicit KryAITeleport(f32 delay = 0);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    void Start(KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool SuppressesGhostBehaviour() override { return true; }

    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Delay = 0;
};

class KryAISpiderChase : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAISpiderChase)
    KryAISpiderChase(f32 delay = 0, KryMonsterObj* monster = nullptr, KryDungObj* target = nullptr);
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Timer = 0;
};

class KryAIAnger : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIAnger)
    KryAIAnger() = default;
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;

    u16 m_HeartsBack = 0;
    // 0 waiting, 1 charging up, 2 cooling down, 3 done.
    u8 m_Phase = 0;
    f32 m_Timer = 0;
    Vek::WeakPtr<Vek::HierMover> m_ShakeMover;

private:
    // The family whose outbreak drops a rock of its own kind on the hero, a second later.
    static constexpr s32 kRockFamily = 7;
    static constexpr u8 kRockKind = 3;
    // The family's effect when the anger breaks out.
    static void Outbreak(KryMonsterObj* monster, KryDungeonBase* dungeon);
    // A ring of the monster's element that follows it.
    static KryShockwave2Obj* Shockwave(KryMonsterObj* monster, KryDungeonBase* dungeon);
    static void DropRock(KryDungeonBase* dungeon);
};

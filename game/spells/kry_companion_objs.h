#pragma once
// The hero's companions in the level: the stone golem and the rogue's
// phantom decoys. Both stand on the hero's side: the hero passes through
// them and monsters take them for targets.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryRogueDecoyCtrlObj;

// The companion golem; the last one made is the current one.
class KryGolemObj : public KryVisualBaseSmoothedObj, public Vek::SingletonEx<KryGolemObj> {
    VEK_DECLARE_CLASS(KryGolemObj)
    static constexpr const char* kHierarchy = "char\\golem.vek";
    enum State : u8 { kIdle = 0, kAttack = 1, kMove = 2, kAppearWait = 3, kAppear = 4, kDying = 5, kDead = 6 };
    KryGolemObj();
    // The current golem while it stands (not dying or dead), else null.
    static KryGolemObj* GetStanding();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override { return 0; }
    // The hero, traps and a golem that is going pass through.
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    // 0 ignored, 1 hurt, 2 the blow took the last health: the golem dies.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDead() override { return m_State == kDying || m_State == kDead; }
    bool IsDamageable() override { return !IsDead(); }

    u16 m_MaxHealth = 0, m_Health = 0;
    u8 m_State = kIdle;
    // The level removes it in its next update.
    bool m_Remove = false;
};

// A phantom copy of the hero: it phases in, stands while its controller
// keeps it and phases out when dismissed.
class KryRogueDecoyObj : public KryVisualBaseSmoothedObj {
    VEK_DECLARE_CLASS(KryRogueDecoyObj)
    enum State : s32 { kSeek = 0, kShooting = 1, kWaiting = 2, kAppearing = 3, kDisappearing = 4, kGone = 5 };
    static constexpr f32 kAppearTime = 1.5f, kDisappearTime = 0.75f;
    KryRogueDecoyObj();
    KryRogueDecoyObj(KryRogueDecoyCtrlObj* controller, const char* hierarchy);
    void Reset();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Only the hero passes through.
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    // Hits of the hero's side, and any hit while phasing, have no effect.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;

    Vek::WeakPtr<KryDungObj> m_Controller;
    f32 m_SpecialChance = 0, m_ElementChance = 0;
    s32 m_Element = 0;
    s32 m_Dismissed = 0;
    s32 m_State = kSeek;
    f32 m_Timer = 0;
    f32 m_Scale = 1.0f;
};

// The spells library's start-up part for the companions: the level reaches
// the standing golem through its slot.
void KryInstallCompanions();

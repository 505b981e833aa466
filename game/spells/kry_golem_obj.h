#pragma once
// The stone golem that the golem card summons beside the hero: it follows
// the hero at a little distance, walks to the nearest monster it may attack
// and strikes it, shows its wear, rises out of the floor when summoned,
// sinks into it when sent away, and dies with a crumble, a ring and
// sometimes a meteor. The last one made is the current golem.

#include "engine/animation/hier_renderer.h"
#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryDungeon;

class KryGolemObj : public KryVisualBaseSmoothedObj, public Vek::SingletonEx<KryGolemObj> {
    VEK_DECLARE_CLASS(KryGolemObj)
    static constexpr const char* kHierarchy = "char\\golem.vek";
    static constexpr u32 kGolemCard = 39, kFireBook = 36, kIceBook = 45;
    enum State : u8 {
        kThink = 0,
        kAttack = 1,
        kWalk = 2,
        kAppearDelay = 3,
        kAppearing = 4,
        kDying = 5,
        kDisappearing = 6,
    };
    enum KillOrder : u8 { kNoOrder = 0, kDie = 1, kDisappear = 2 };

    KryGolemObj();
    ~KryGolemObj() override;

    // A new golem near the hero (or the hero's target); an old one sinks
    // away. False while the current golem appears, dies or disappears, and
    // when no place is found.
    static bool Summon(KryDungeon* dungeon, u8 level);
    // The current golem while it stands (not dying, disappearing or removed), else null.
    static KryGolemObj* GetStanding();

    void Init(u8 level, f32 x, f32 y, f32 appearDelay, f32 appearFactor);
    void SetState(u8 state);
    // The nearest monster within the radius the golem may attack, or null.
    KryDungObj* FindNearestTarget(KryDungeonBase* dungeon, f32 radius);
    static bool IsValidTarget(KryDungObj* monster);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    // 0 ignored, 1 hurt, 2 the blow took the last health.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDead() override { return m_State == kDying || m_State == kDisappearing; }
    bool IsDamageable() override { return !IsDead(); }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_AppearFactor = 1.0f;
    f32 m_AttackRange, m_FightDistance, m_FollowDistance, m_WanderDistance, m_MoveSpeed;
    bool m_Remove = false;
    Vek::WeakPtr<KryDungObj> m_Target;
    Vek::WeakPtr<Vek::HierMover> m_WalkMover, m_AttackMover, m_FadeMover, m_BlinkMover;
    Vek::WeakPtr<Vek::HierRenderer> m_Renderer;
    Vek::Point2D_f32 m_Destination;
    f32 m_Timer = 0;
    f32 m_Scale = 1.0f;
    u16 m_MaxHealth = 0, m_Health = 0;
    u8 m_State = kThink;
    u8 m_Look = 0;
    u8 m_Level = 0;
    u8 m_BlowDamage = 0;
    u8 m_KillOrder = kNoOrder;
    bool m_Ready = false;

    // The entries of the appearing, disappearing and dying states; called in
    // another state they log and do nothing.
    void Appear(KryDungeonBase* dungeon);
    void Disappear(KryDungeonBase* dungeon);
    void Die(KryDungeonBase* dungeon);

private:
    void SetupLight();
    void UpdateLook();
    void UpdateSparks();
    void ClearMovers();
    void Think(VekTime dt, KryDungeonBase* dungeon);
    void Walk(VekTime dt, KryDungeonBase* dungeon);
    void Attack(VekTime dt, KryDungeonBase* dungeon);
    void Dying(VekTime dt, KryDungeonBase* dungeon);
    void AttackSwing(KryDungeonBase* dungeon, KryDungObj* monster);
    void SpawnDeathEffects(KryDungeonBase* dungeon);
    void SpawnDeathRing(KryDungeonBase* dungeon);
    void TrySpawnMeteor(KryDungeonBase* dungeon);
    void WalkTo(Vek::Point2D_f32 destination);
    void PlayVoice(KryDungeonBase* dungeon, const char* first, const char* second);
    void ApplyHierState(const char* state);
    // The renderer set up on the body (from its entries or attached), and installed.
    void InstallRenderer(Vek::HierRenderer* renderer, bool install = true);
};

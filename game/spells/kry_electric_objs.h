#pragma once
// Electric magic: the crackling bolt that flies over the floor, bounces off
// walls and wanders when it flies alone; the chain lightning that emits a
// stream of bolts and splits toward two other monsters when one of its bolts
// strikes; and the short storm of slow bolts a trap leaves.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryElectricChainObj;

class KryElectricBoltObj final : public KryDungObj, public KryIElectricBolt {
    VEK_DECLARE_CLASS(KryElectricBoltObj)
    static constexpr u32 kPoolChunk = 32;
    static constexpr const char* kTexture = "textures\\effects.tex";
    static constexpr const char* kHitEffect = "effects\\electric_bolt_hit.vek";
    // The first of the six frames of the ball in the effects texture.
    static constexpr u32 kFirstFrame = 81;

    KryElectricBoltObj();
    ~KryElectricBoltObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // From (x, y) along the (unit) direction at the globals' bolt speed times
    // the factor; it starts to fade once its clock passes the decay start.
    void Launch(f32 decayStart, u8 damage, s32 bounces, KryDungObj* owner, f32 speedFactor, f32 x, f32 y, f32 dx,
                f32 dy);
    // The level's form: decay start, damage, bounces, owner, factor, start, direction.
    void Launch(f32 decayStart, u32 damage, s32 bounces, KryDungObj* owner, f32 speedFactor, Vek::Point2D_f32 from,
                Vek::Point2D_f32 direction) override {
        Launch(decayStart, u8(damage), bounces, owner, speedFactor, from.m_X, from.m_Y, direction.m_X, direction.m_Y);
    }
    void SetRunningTime(f32 seconds) override { m_Clock = seconds; }
    KryDungObj* GetOwner() const override { return m_Owner.Get(); }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void OnActiveAreaChange(bool active, bool byWindow) override;
    s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    bool IsFading() const { return m_Life > -1.0f; }
    // The drawn scale: growing in over half a second, shrinking while fading.
    f32 DrawScale() const;

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_VelX = 0, m_VelY = 0;
    Vek::WeakPtr<KryDungObj> m_Owner;
    Vek::WeakPtr<KryDungObj> m_Chain;
    s32 m_Bounces = 0;
    // Negative: the bolt waits that long.
    f32 m_Clock = 0;
    f32 m_WanderTimer = 0;
    f32 m_Phase = 0;
    // -1 while not fading; 1 down to 0 while fading.
    f32 m_Life = -1.0f;
    f32 m_Rotation = 0;
    f32 m_SpeedFactor = 1.0f;
    f32 m_DecayStart = 4.0f;
    u8 m_Damage = 0;

private:
    void Draw(KryDungeonBase* dungeon);
    void PlayHit(KryDungeonBase* dungeon, bool withEffect);
    void PlayDischarge(KryDungeonBase* dungeon);
    void HitEffect(KryDungeonBase* dungeon);
    void Hurt(KryDungObj* other, KryDungeonBase* dungeon);
    KryElectricChainObj* Chain() const;
};

class KryElectricChainObj final : public KryDungObj {
    VEK_DECLARE_CLASS(KryElectricChainObj)
    static constexpr u32 kPoolChunk = 8;
    // Candidates of a branch lie within this distance of the struck object.
    static constexpr f32 kBranchRadius = 600.0f;

    KryElectricChainObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // The first bolt from (x, y) along the direction; hops more may follow.
    void Start(s32 hops, f32 x, f32 y, f32 dx, f32 dy);
    // A bolt of the chain struck the object: the chain ends and, with hops
    // left, two chains of one hop less set out from it. True when it split.
    bool OnBoltHit(KryDungeonBase* dungeon, KryDungObj* struck);
    // Every bolt that is not fading starts to fade.
    void StopBolts();
    void OnBoltHitWall(f32 x, f32 y);
    bool HasStruck(const KryDungObj* obj) const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<Vek::WeakPtr<KryDungObj>> m_Bolts;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Struck;
    s32 m_Hops = 0;
    s32 m_Emitted = 0;
    f32 m_StartX = 0, m_StartY = 0;
    bool m_Done = false;

    // A bolt of the chain from its start point along the direction, added to the level.
    KryElectricBoltObj* LaunchBolt(KryDungeonBase* dungeon, f32 dx, f32 dy);
};

// For its duration it sparks slow bolts at random floor points of its disc.
class KryElectricField final : public KryDungObj {
    VEK_DECLARE_CLASS(KryElectricField)
    KryElectricField();
    void Setup(f32 radius, f32 duration, f32 interval, f32 firstSpark, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void SpawnSpark(KryDungeonBase* dungeon);

    f32 m_FieldRadius = -1.0f;
    f32 m_Duration = 0;
    f32 m_Interval = 0;
    f32 m_SparkTimer = 0;
    f32 m_Elapsed = 0;
};

// A chain lightning set out by the hero: from the point along the direction,
// the chain object riding with the hero.
KryElectricChainObj* KryStartElectricChain(KryDungeonBase* dungeon, s32 hops, f32 x, f32 y, f32 dx, f32 dy);
// A trap's electric field at the point (radius 250, 3 s, a spark every 0.125 s).
KryElectricField* KryStartElectricField(KryDungeonBase* dungeon, f32 x, f32 y);

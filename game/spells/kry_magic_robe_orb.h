#pragma once
// The magic robe's orbs: glowing orbs that spiral out to circle the hero at
// 200 while the robe sits in a slot. An orb that touches a monster knocks it
// away from the hero, hurts it and bursts; the robe then grows a new one.
// Orbs crack the barrels, icicles and rocks they touch.

#include "game/dungeon/kry_trail.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class IKryCard;

// What the orbs read and change of the robe: orbs per card level, knock
// distance, recharge time, the live-orb count and its recharge timer.
class KryIMagicRobeCard {
public:
    virtual ~KryIMagicRobeCard() = default;
    virtual u8 GetOrbsPerLevel() const = 0;
    virtual f32 GetKnockDistance() const = 0;
    virtual u8 GetLiveOrbs() const = 0;
    virtual void SetLiveOrbs(u8 count) = 0;
    virtual void SetRechargeTimer(f32 timer) = 0;
};

class KryMagicRobeOrbObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMagicRobeOrbObj)
public:
    static constexpr u32 kCardId = 43;
    static constexpr u32 kPoolChunk = 8;
    static constexpr f32 kOrbit = 200.0f;
    KryMagicRobeOrbObj(u8 strength = 0, u8 element = 0);
    ~KryMagicRobeOrbObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // Every live orb, oldest first.
    static const std::vector<KryMagicRobeOrbObj*>& LiveOrbs();

    void SetOwner(KryDungObj* owner);
    // The first free of n slots round the owner, spaced from the others.
    void AssignSlot(s32 n);
    // Spent: one orb less on the robe, which starts its recharge.
    void Detach();
    IKryCard* Card() const;
    KryIMagicRobeCard* CardValues() const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::RefPtr<Vek::Object> m_Card;
    f32 m_Grow = 0;
    KryTrail m_Trail{0.05f};
    s8 m_Slot = -1;
    Vek::WeakPtr<KryDungObj> m_Owner;
    f32 m_Phase = 0;
    u8 m_Strength = 0;
    u8 m_Element = 0;
    bool m_Detached = false;

private:
    void LowerCount();
    s32 CardLevel() const;
};

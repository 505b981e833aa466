#pragma once
// A rock that falls from the sky onto a marked point: glowing rocks crash
// with an impact (damage, a ring, fire, shrapnel, then monsters or fire
// walkers) and are gone; a quiet rock lands and stays as an obstacle that
// the hero breaks with three hits, perhaps setting free a hidden monster.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

namespace Vek {
class HierHierarchyInstance;
}

class KryAvalangeObj : public KryDungObj, public KryIAvalanche {
    VEK_DECLARE_CLASS(KryAvalangeObj)
    static constexpr u32 kPoolChunk = 32;
    static constexpr const char* kHierarchy = "props\\avalange.vek";
    static constexpr u32 kMeteorCard = 42;
    // Kind flags: glowing rock that spawns monsters, quiet rock, larger ring.
    enum Kind : u8 { kSpawner = 1, kQuiet = 2, kBigRing = 4 };
    enum State : s32 { kIncoming = 1, kFalling = 2, kResting = 3, kCracked = 4, kBroken = 5 };

    KryAvalangeObj();
    ~KryAvalangeObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init(f32 fallTime, bool holdsMonster, u8 damage, u8 kindFlags, bool meteor, f32 x, f32 y);
    void SetState(s32 state);
    // The landing; true when the rock is done with (it hit or ended).
    bool Land(KryDungeonBase* dungeon);
    void Impact(KryDungObj* target, KryDungeonBase* dungeon);
    void Hit(KryDungeonBase* dungeon, bool destroy);
    void KnockBack(KryDungeonBase* dungeon, std::vector<KryDungObj*>& objects);
    void ThrowDebris(KryDungeonBase* dungeon);
    void SpawnFireWalkers(KryDungeonBase* dungeon);

    // The level's and the monster skills' form: fall time, holds a monster,
    // damage, kind flags, meteor, the point.
    void Setup(f32 fallDelay, u8 holdsMonster, u8 damage, u8 kind, u8 meteor, Vek::Point2D_f32 target) override {
        Init(fallDelay, holdsMonster != 0, damage, kind, meteor != 0, target.m_X, target.m_Y);
    }
    void SetMovementValues(const f32 values[3]) override {}
    // A rock that holds a monster and counts on the level's clear count.
    bool IsActive() const override { return m_HoldsMonster && m_Counted; }

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return true; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    bool IsPickable() override { return m_State >= kResting; }
    f32 GetLightFactor() override;

    // The height above the landing point at which the falling rock is drawn.
    f32 FallHeight(KryDungeonBase* dungeon) const;

    Vek::HierHierarchyInstance* m_HierInst = nullptr;
    Vek::WeakPtr<KryDungObj> m_Smoke;
    f32 m_Fade = 0;
    s32 m_Sprite = 400;
    f32 m_Clock = 0;
    s32 m_State = kIncoming;
    s32 m_NodeA = 0, m_NodeB = 0;
    f32 m_PathFraction = 0;
    u8 m_Damage = 0;
    bool m_HoldsMonster = false;
    u8 m_KindFlags = 0;
    bool m_AlwaysActive = false;
    bool m_Meteor = false;
    bool m_Highlighted = false;
    bool m_Pressed = false;
    bool m_Added = false;
    bool m_Counted = false;

private:
    bool IsQuiet() const { return (m_KindFlags & kQuiet) != 0; }
    void End(KryDungeonBase* dungeon);
    void DirectHit(KryDungeonBase* dungeon, KryDungObj* player, bool withOffset, f32 h);
    void Crumble(KryDungeonBase* dungeon, f32 offsetY);
    void UpdateGlow();
    void UpdateClicks(KryDungeonBase* dungeon);
    void SetDirection(u8 direction);
};

// The rock broken by the hero: by the boots (destroy) or the charge; true
// when it has gone or was broken further.
bool KryBreakAvalanche(KryDungObj* rock, bool boots);

#pragma once
// A level for the monster benchmarks: the hero walks a circle in its middle
// and takes no harm, and every object counts as within activation range.

#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <cmath>

namespace VekBench {

class CirclingHero : public KryPlayerObj {
public:
    CirclingHero() { m_Flags = kDungObjRenderMain; }
    s32 Damage(KryDungObj*, KryDamageRecord&, KryDungeonBase*, f32, f32) override { return 1; }
    bool IsDamageable() override { return true; }
    void Update(VekTime dt, KryDungeonBase* d) override {
        m_Angle += dt * 0.4f;
        const f32 x = 2400 + std::cos(m_Angle) * 600, y = 2000 + std::sin(m_Angle) * 500;
        d->MoveObject(this, x - m_X, y - m_Y);
    }
    f32 m_Angle = 0;
};

class HuntedLevel : public KryDungeonBase {
public:
    HuntedLevel() : KryDungeonBase("bench") {}
    KryDungObj* GetPlayer() override { return m_Hero.Get(); }
    bool IsInActivationRange(KryDungObj*) override { return true; }
    Vek::WeakPtr<KryDungObj> m_Hero;
};

}  // namespace VekBench

#include "game/spells/kry_projectiles.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/monsters/monster_values.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryMissileObj, "KryMissileObj", Vek::ClassSpec<KryMissileObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryLobObj, "KryLobObj", Vek::ClassSpec<KryLobObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryElectricBoltObj, "KryElectricBoltObj",
                    Vek::ClassSpec<KryElectricBoltObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryBlindSpotObj, "KryBlindSpotObj", Vek::ClassSpec<KryBlindSpotObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryFireObj, "KryFireObj", Vek::ClassSpec<KryFireObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryMissileObj, 32>& MissilePool() {
    static Vek::Allocator<KryMissileObj, 32> pool;
    return pool;
}

Vek::Allocator<KryLobObj, 32>& LobPool() {
    static Vek::Allocator<KryLobObj, 32> pool;
    return pool;
}

// What a projectile of the given side may hit: a monster's shot hits the
// hero, the hero's shot hits monsters.
KryDungObj* FindVictim(KryDungeonBase* d, const KryDungObj* self, bool monsterSide, f32 radius) {
    if (!d || !d->HasGrid()) return nullptr;
    const s32 x0 = d->CellXOf(self->m_X - 400), x1 = d->CellXOf(self->m_X + 400);
    const s32 y0 = d->CellYOf(self->m_Y - 400), y1 = d->CellYOf(self->m_Y + 400);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = d->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                if (o == self || !o->IsDamageable() || o->IsDead()) continue;
                const bool isPlayer = Vek::VekCast<KryPlayerObj>(o) != nullptr;
                if (monsterSide != isPlayer) continue;
                const f32 dx = o->m_X - self->m_X, dy = o->m_Y - self->m_Y, r = radius + o->m_Radius;
                if (dx * dx + dy * dy <= r * r) return o;
            }
    return nullptr;
}

u8 FlagsOfKind(u32 kind) {
    switch (kind) {
        case 1: case 7: case 13: case 17: case 19: return 0x01;
        case 2: case 6: case 12: case 14: case 20: return 0x02;
        case 3: case 8: case 18: case 21: case 22: return 0x08;
        default: return 0;
    }
}

}  // namespace

// ---- missile -------------------------------------------------------------------

KryMissileObj::KryMissileObj() {
    m_Radius = 10.0f;
    m_Flags = kDungObjRenderMain | kDungObjNoFloorTest;
}

void* KryMissileObj::operator new(size_t) { return MissilePool().Allocate(); }

void KryMissileObj::operator delete(void* p) { MissilePool().Free(p); }

void KryMissileObj::ShootFrom(KryDungObj* shooter, u32 kind, u16 damage, f32 speedFactor, f32 aimX, f32 aimY) {
    const f32 dx = aimX - shooter->m_X, dy = aimY - shooter->m_Y, len = std::sqrt(dx * dx + dy * dy);
    const f32 ux = len > 0 ? dx / len : 1.0f, uy = len > 0 ? dy / len : 0.0f;
    Launch(shooter, kind, damage, shooter->m_X + ux * shooter->m_Radius, shooter->m_Y + uy * shooter->m_Radius, ux, uy);
    m_Speed = kSpeed * speedFactor;
    m_AimX = aimX;
    m_AimY = aimY;
}

void KryMissileObj::Launch(KryDungObj* shooter, u32 kind, u16 damage, f32 x, f32 y, f32 dirX, f32 dirY) {
    m_Shooter = shooter;
    m_ShotByMonster = Vek::VekCast<KryMonsterObj>(shooter) != nullptr;
    m_Kind = kind;
    m_DamageAmount = damage;
    SetPos(x, y);
    m_DirX = dirX;
    m_DirY = dirY;
    m_AimX = x + dirX * 2000.0f;
    m_AimY = y + dirY * 2000.0f;
    m_MissileFlags = 0x4;
}

KryDamageRecord KryMissileObj::GetDamage() const { return {m_DamageAmount, FlagsOfKind(m_Kind), 0}; }

void KryMissileObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Age += dt;
    if (m_Turn != 0) {
        const f32 a = m_Turn * dt, c = std::cos(a), s = std::sin(a);
        const f32 x = m_DirX * c - m_DirY * s;
        m_DirY = m_DirX * s + m_DirY * c;
        m_DirX = x;
    }
    f32 step = m_Speed * dt;
    if (!(m_MissileFlags & 0x4)) {
        const f32 ax = m_AimX - m_X, ay = m_AimY - m_Y, left = std::sqrt(ax * ax + ay * ay);
        if (left <= step) step = left;
    }
    dungeon->MoveObject(this, m_DirX * step, m_DirY * step);
    if (KryDungObj* victim = FindVictim(dungeon, this, m_ShotByMonster, m_Radius)) {
        Vek::RefPtr<KryMissileObj> hold(this);
        if (Vek::GetRandomEngine().NextFloat01() * 100.0f < m_HitChance) {
            KryDamageRecord hit = GetDamage();
            victim->Damage(this, hit, dungeon, m_DirX, m_DirY);
            if (auto* m = Vek::VekCast<KryMonsterObj>(victim)) m->m_Status |= kMnstMissileHit;
        }
        dungeon->RemoveObject(this, 0);
        return;
    }
    const f32 ax = m_AimX - m_X, ay = m_AimY - m_Y;
    if (m_Age >= kLifeTime || dungeon->TestWallsInRadius(m_X, m_Y, 1.0f) ||
        (!(m_MissileFlags & 0x4) && ax * ax + ay * ay < 1.0f))
        dungeon->RemoveObject(this, 0);
}

// ---- lob -------------------------------------------------------------------------

KryLobObj::KryLobObj() {
    m_Radius = 10.0f;
    m_Flags = kDungObjRenderMain | kDungObjNoFloorTest;
}

void* KryLobObj::operator new(size_t) { return LobPool().Allocate(); }

void KryLobObj::operator delete(void* p) { LobPool().Free(p); }

void KryLobObj::ThrowFromMonster(KryDungObj* thrower, u32 kind, u16 damage, f32 x, f32 y) {
    m_Owner = thrower;
    m_Kind = kind;
    m_DamageAmount = damage;
    m_StartX = thrower->m_X;
    m_StartY = thrower->m_Y;
    m_EndX = x;
    m_EndY = y;
    SetPos(m_StartX, m_StartY);
}

void KryLobObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Time += dt;
    const f32 t = std::min(m_Time / kFlightTime, 1.0f);
    const f32 x = m_StartX + (m_EndX - m_StartX) * t, y = m_StartY + (m_EndY - m_StartY) * t;
    dungeon->MoveObject(this, x - m_X, y - m_Y);
    if (t < 1.0f) return;
    Vek::RefPtr<KryLobObj> hold(this);
    if (KryDungObj* victim = FindVictim(dungeon, this, true, kHitRadius)) {
        KryDamageRecord hit{m_DamageAmount, FlagsOfKind(m_Kind), 0};
        victim->Damage(this, hit, dungeon, 0, 0);
    }
    dungeon->RemoveObject(this, 0);
}

// ---- electric bolt -------------------------------------------------------------------

KryElectricBoltObj::KryElectricBoltObj() {
    m_Radius = 12.0f;
    m_Flags = kDungObjRenderMain | kDungObjNoFloorTest;
}

void KryElectricBoltObj::Launch(f32 lifeTime, u32 look, KryDungObj* owner, f32 speedFactor, f32 x, f32 y, f32 dirX,
                                f32 dirY) {
    m_LifeTime = lifeTime;
    m_Look = look;
    m_Source = owner;
    const f32 speed = KryMonsterValues::Global("electric_bolt_speed") * speedFactor;
    m_VelX = dirX * speed;
    m_VelY = dirY * speed;
    m_Running = 0;
    SetPos(x, y);
}

void KryElectricBoltObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Running += dt;
    if (m_Running < 0) return;
    dungeon->MoveObject(this, m_VelX * dt, m_VelY * dt);
    Vek::RefPtr<KryElectricBoltObj> hold(this);
    if (KryDungObj* victim = FindVictim(dungeon, this, true, m_Radius)) {
        KryDamageRecord hit{1, 0, 0};
        victim->Damage(this, hit, dungeon, m_VelX, m_VelY);
        dungeon->RemoveObject(this, 0);
        return;
    }
    if (m_Running >= m_LifeTime || dungeon->TestWallsInRadius(m_X, m_Y, 1.0f)) dungeon->RemoveObject(this, 0);
}

// ---- corpse copy and fires -------------------------------------------------------------

void KryBlindSpotObj::Init(f32 time, f32 x, f32 y) {
    m_Time = time;
    SetPos(x, y);
}

void KryBlindSpotObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Time -= dt;
    if (m_Time <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

bool KryFireObj::TouchesAnyFire(KryDungObj* obj) {
    if (!obj) return false;
    for (auto* entry : Instances()) {
        const KryFireObj* fire = Of(entry);
        if (!fire->IsInGrid()) continue;
        const f32 dx = fire->m_X - obj->m_X, dy = fire->m_Y - obj->m_Y, r = fire->m_Radius + obj->m_Radius;
        if (dx * dx + dy * dy < r * r) return true;
    }
    return false;
}

// ---- the monsters' slots -------------------------------------------------------------

void KryInstallSpells() {
    KryMonsterHooks& hooks = KryGetMonsterHooks();
    if (!hooks.m_ShootMissile)
        hooks.m_ShootMissile = [](KryDungeonBase* d, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance,
                                  f32 speedFactor, f32 aimX, f32 aimY, u32 flags) -> KryDungObj* {
            if (!d || !shooter) return nullptr;
            Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
            m->ShootFrom(shooter, kind, damage, speedFactor, aimX, aimY);
            m->m_MissileFlags = flags & 0x4;
            m->m_HitChance = hitChance;
            return d->AddObject(m.Get(), false) ? m.Get() : nullptr;
        };
    if (!hooks.m_LaunchMissile)
        hooks.m_LaunchMissile = [](KryDungeonBase* d, KryDungObj* shooter, u32 kind, u16 damage, f32 hitChance, f32 x,
                                   f32 y, f32 dirX, f32 dirY, f32 turn) -> KryDungObj* {
            if (!d || !shooter) return nullptr;
            Vek::RefPtr<KryMissileObj> m(new KryMissileObj());
            m->Launch(shooter, kind, damage, x, y, dirX, dirY);
            m->m_HitChance = hitChance;
            m->m_Turn = turn * 0.5f;
            return d->AddObject(m.Get(), false) ? m.Get() : nullptr;
        };
    if (!hooks.m_ThrowLob)
        hooks.m_ThrowLob = [](KryDungeonBase* d, KryMonsterObj* thrower, u32 kind, u16 damage, f32 x,
                              f32 y) -> KryDungObj* {
            if (!d || !thrower) return nullptr;
            Vek::RefPtr<KryLobObj> lob(new KryLobObj());
            lob->ThrowFromMonster(thrower, kind, damage, x, y);
            return d->AddObject(lob.Get(), false) ? lob.Get() : nullptr;
        };
    if (!hooks.m_LaunchElectricBolt)
        hooks.m_LaunchElectricBolt = [](KryDungeonBase* d, KryDungObj* owner, f32 lifeTime, u32 look, f32 speedFactor,
                                        f32 x, f32 y, f32 dirX, f32 dirY, f32 delay) -> KryDungObj* {
            if (!d) return nullptr;
            Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj());
            bolt->Launch(lifeTime, look, owner, speedFactor, x, y, dirX, dirY);
            bolt->m_Running = -delay;
            return d->AddObject(bolt.Get(), false) ? bolt.Get() : nullptr;
        };
    if (!hooks.m_LeaveBlindSpot)
        hooks.m_LeaveBlindSpot = [](KryDungeonBase* d, KryMonsterObj* m, f32 time) {
            if (!d || !m) return;
            Vek::RefPtr<KryBlindSpotObj> spot(new KryBlindSpotObj());
            spot->Init(time, m->m_X, m->m_Y);
            d->AddObject(spot.Get(), false);
        };
    if (!hooks.m_TouchesAnyFire) hooks.m_TouchesAnyFire = &KryFireObj::TouchesAnyFire;
    if (!hooks.m_BoltSource)
        hooks.m_BoltSource = [](KryDungObj* bolt) -> KryDungObj* {
            auto* b = Vek::VekCast<KryElectricBoltObj>(bolt);
            return b ? b->m_Source.Get() : nullptr;
        };
    if (!hooks.m_MissileShooter)
        hooks.m_MissileShooter = [](KryDungObj* missile) -> KryDungObj* {
            auto* m = Vek::VekCast<KryMissileObj>(missile);
            return m ? m->m_Shooter.Get() : nullptr;
        };
}

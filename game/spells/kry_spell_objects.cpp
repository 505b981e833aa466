#include "game/spells/kry_spell_objects.h"

#include "engine/animation/hier_instance.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/root_hooks.h"
#include "game/app/kryvane_game.h"
#include "engine/particles/particle_io.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_companion_objs.h"
#include "launcher/core/lum_mod_config.h"

#include <algorithm>
#include <cmath>

#define KRY_SPELL_CLASS(Type, Parent) \
    VEK_IMPLEMENT_CLASS(Type, #Type, Vek::ClassSpec<Type>().UnnamedOnly().Base<Parent>())

KRY_SPELL_CLASS(KryErectusObj, KryEntranceObj)
KRY_SPELL_CLASS(KryReservedSpaceObj, KryDungObj)
KRY_SPELL_CLASS(KryLobObj, KryDungObj)
KRY_SPELL_CLASS(KryMissileObj, KryDungObj)
KRY_SPELL_CLASS(KryElectricBoltObj, KryDungObj)
KRY_SPELL_CLASS(KryBlindSpotObj, KryDungObj)
KRY_SPELL_CLASS(KryFireObj, KryDungObj)
KRY_SPELL_CLASS(KryIcicleObj, KryDungObj)
KRY_SPELL_CLASS(KryCamCtrlBossFight, KryDungObj)
KRY_SPELL_CLASS(KryAvalangeObj, KryDungObj)
KRY_SPELL_CLASS(KryRogueDecoyCtrlObj, KryDungObj)

namespace {

constexpr u32 kFlying = kDungObjNeverTarget | kDungObjNoFloorTest;

template <class T>
Vek::Allocator<T, 32>& Pool() {
    static Vek::Allocator<T, 32> pool;
    return pool;
}

KryErectusObj* g_Erectus = nullptr;

void Step(KryDungeonBase* dungeon, KryDungObj* obj, f32 dx, f32 dy) {
    if (dungeon && obj->IsInGrid())
        dungeon->MoveObject(obj, dx, dy);
    else
        obj->MoveBy(dx, dy);
}

// A value of the game root's globals table; 0 without one.
f32 GlobalsValue(const char* label) {
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* table = game ? game->m_GlobalsTable.Get() : nullptr;
    return table ? table->GetFloatByLabel(label, "Value") : 0.0f;
}

Vek::Point2D_f32 Unit(f32 x, f32 y) {
    const f32 len = std::sqrt(x * x + y * y);
    return len > 0 ? Vek::Point2D_f32{x / len, y / len} : Vek::Point2D_f32{x, y};
}

}  // namespace

// ---- portal statue --------------------------------------------------------------

KryErectusObj::KryErectusObj() {
    g_Erectus = this;
    m_Kind = 0;
}

KryErectusObj::~KryErectusObj() {
    if (g_Erectus == this) g_Erectus = nullptr;
}

KryErectusObj* KryErectusObj::GetInstance() { return g_Erectus; }

void KryErectusObj::Setup(u8 type, u32 sprite, Vek::Texture* texture, f32 x, f32 y, s32 spriteX, s32 spriteY) {
    KryEntranceObj::Setup(0, m_Direction, sprite, texture, m_Color, 0.0f, x, y, 1.0f, 1.0f, spriteX, spriteY, 0, 0);
    m_Type = type;
    static const char* const statues[3] = {"props\\maze_erectus_statue.vek", "props\\cat_erectus_statue.vek",
                                           "props\\hell_erectus_statue.vek"};
    if (type > 2) {
        Vek::Log(Vek::kLogError, "Erectus type not supported");
        return;
    }
    if (SetHierarchy(statues[type], 0)) m_HierInst->AddEffect("effects\\erectus_glow.vek", true, "Effects", -1.0f);
}

void KryErectusObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    KryLevelPropObj::Update(dt, dungeon);
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    KryDungObj* player = level ? level->GetPlayer() : nullptr;
    if (!player || m_Mode <= 1) return;
    const f32 dx = player->m_X - m_X, dy = player->m_Y - m_Y;
    if (dx * dx + dy * dy < 810000.0f) level->m_ExitDiscovered = true;
}

void KryErectusObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (m_HierInst) KryLevelPropObj::Render(dt, dungeon);
    if (m_Texture) KryEntranceObj::Render(dt, dungeon);
}

bool KryErectusObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryEntranceObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Mode).U8(m_Type).Ok();
}

// ---- reserved space -------------------------------------------------------------

void KryReservedSpaceObj::Setup(f32 radius, f32 life, const char* label, u32 flags) {
    m_Radius = radius;
    m_Life = life;
    m_Label = label ? label : "";
    m_Flags = flags;
}

void KryReservedSpaceObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (m_Life < 0) return;
    m_Life -= dt;
    if (m_Life <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- lob ------------------------------------------------------------------------

KryLobObj::KryLobObj() { m_Flags = kFlying; }

void* KryLobObj::operator new(size_t) { return Pool<KryLobObj>().Allocate(); }

void KryLobObj::operator delete(void* p) { Pool<KryLobObj>().Free(p); }

void KryLobObj::ThrowFromMonster(KryDungObj* thrower, u8 kind, s32, s32, KryDungObj* space,
                                 Vek::Point2D_f32 startOffset, Vek::Point2D_f32 target) {
    const Vek::Point2D_f32 start = thrower ? thrower->GetPos() : target;
    ThrowToPosition(kind, 0, 0, nullptr, 0, {start.m_X + startOffset.m_X, start.m_Y + startOffset.m_Y}, target);
    m_Space.Reset(space);
    m_Owner.Reset(thrower);
}

void KryLobObj::ThrowToPosition(u8 kind, s32, s32, KryDungObj*, s32, Vek::Point2D_f32 from, Vek::Point2D_f32 to) {
    m_Kind = kind;
    m_From = from;
    m_To = to;
    m_Time = 0;
    SetPos(from.m_X, from.m_Y);
}

void KryLobObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Time += dt;
    const f32 t = std::min(m_Time / kFlightTime, 1.0f);
    Step(dungeon, this, m_From.m_X + (m_To.m_X - m_From.m_X) * t - m_X, m_From.m_Y + (m_To.m_Y - m_From.m_Y) * t - m_Y);
    if (t < 1.0f) return;
    if (const LumModConfig* config = LumModConfig::GetIfExists(); !config || config->m_DungeonShaking) {
        dungeon->m_QuakeTimer += 0.1f;
        dungeon->m_ShakeKickTimer = 0.2f;
    }
    if (KryDungObj* space = m_Space.Get()) dungeon->RemoveObject(space, 0);
    Land(dungeon);
    dungeon->RemoveObject(this, 0);
}

void KryLobObj::Land(KryDungeonBase* dungeon) {
    if (m_Kind == kWebLob) {
        Vek::RefPtr<KrySpiderWebObj> web(new KrySpiderWebObj());
        web->Init(0, false, m_To.m_X, m_To.m_Y);
        dungeon->AddObject(web.Get(), false);
    } else if (m_Kind == kElectricTrapSeed || m_Kind == kElementalTrapSeed) {
        Vek::RefPtr<KryTrapObj> trap(new KryTrapObj());
        trap->Setup(m_Kind == kElectricTrapSeed ? 0 : 1, 0, s32(Vek::GetRandomEngine().Next() % KryTrapObj::kVariants),
                    m_To.m_X, m_To.m_Y);
        // Landing on something lights a short fuse.
        if (dungeon->FindObjectInRadius(0, m_To.m_X, m_To.m_Y, trap->m_Radius)) trap->m_Fuse = 0.25f;
        dungeon->AddObject(trap.Get(), false);
    }
}

// ---- missile and electric bolt --------------------------------------------------

KryMissileObj::KryMissileObj() {
    m_Flags = kDungObjCollideWalls | kDungObjRenderMain | kFlying;
    m_Radius = 10.0f;
}

void* KryMissileObj::operator new(size_t) { return Pool<KryMissileObj>().Allocate(); }

void KryMissileObj::operator delete(void* p) { Pool<KryMissileObj>().Free(p); }

void KryMissileObj::Launch(KryDungObj* source, u8 kind, s32 damage, u32, f32 factor, Vek::Point2D_f32 start,
                           Vek::Point2D_f32 direction) {
    m_Source.Reset(source);
    m_Kind = kind;
    m_Damage = damage;
    SetPos(start.m_X, start.m_Y);
    const Vek::Point2D_f32 d = Unit(direction.m_X, direction.m_Y);
    m_Velocity = {d.m_X * kSpeed * factor, d.m_Y * kSpeed * factor};
}

void KryMissileObj::ShootFrom(KryDungObj* source, u8 kind, s32 damage, s32, s32, s32, s32, f32 factor, s32,
                              Vek::Point2D_f32 target) {
    const Vek::Point2D_f32 start = source ? source->GetPos() : target;
    Launch(source, kind, damage, 0, factor, start, {target.m_X - start.m_X, target.m_Y - start.m_Y});
}

void KryMissileObj::SetStraightFlight(f32 value, Vek::Point2D_f32 target) {
    m_FlightBits |= 4;
    m_StraightDelay = value;
    m_StraightTarget = target;
}

void KryMissileObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Time += dt;
    if ((m_FlightBits & 4) && m_Time >= m_StraightDelay) {
        const Vek::Point2D_f32 d = Unit(m_StraightTarget.m_X - m_X, m_StraightTarget.m_Y - m_Y);
        const f32 speed = std::sqrt(m_Velocity.m_X * m_Velocity.m_X + m_Velocity.m_Y * m_Velocity.m_Y);
        m_Velocity = {d.m_X * speed, d.m_Y * speed};
    } else if (KryDungObj* target = m_Target.Get(); target && !target->IsDead()) {
        // Homing: the flight turns toward the target by at most kHomingTurn a second.
        const f32 want = std::atan2(target->m_Y - m_Y, target->m_X - m_X);
        const f32 have = std::atan2(m_Velocity.m_Y, m_Velocity.m_X);
        f32 turn = std::remainder(want - have, 6.2831853f);
        turn = std::clamp(turn, -kHomingTurn * dt, kHomingTurn * dt);
        const f32 c = std::cos(turn), sn = std::sin(turn);
        m_Velocity = {m_Velocity.m_X * c - m_Velocity.m_Y * sn, m_Velocity.m_X * sn + m_Velocity.m_Y * c};
    } else if (m_Turn != 0) {
        const f32 a = m_Turn * dt, c = std::cos(a), s = std::sin(a);
        m_Velocity = {m_Velocity.m_X * c - m_Velocity.m_Y * s, m_Velocity.m_X * s + m_Velocity.m_Y * c};
    }
    Step(dungeon, this, m_Velocity.m_X * dt, m_Velocity.m_Y * dt);
    if (!m_Stopped) HitMonsterOfHero(dungeon);
    if (m_Stopped || m_Time >= kLife) dungeon->RemoveObject(this, 0);
}

void KryMissileObj::HitMonsterOfHero(KryDungeonBase* dungeon) {
    KryDungObj* source = m_Source.Get();
    if (!source || source != dungeon->GetPlayer() || !dungeon->HasGrid()) return;
    const s32 x0 = dungeon->CellXOf(m_X - 200.0f), x1 = dungeon->CellXOf(m_X + 200.0f);
    const s32 y0 = dungeon->CellYOf(m_Y - 200.0f), y1 = dungeon->CellYOf(m_Y + 200.0f);
    for (s32 cy = y0; cy <= y1; ++cy)
        for (s32 cx = x0; cx <= x1; ++cx)
            for (KryDungObj* o = dungeon->Cell(u32(cx), u32(cy)).m_Head; o; o = o->m_Next) {
                if (!KryAs<KryIMonster>(o) || o->IsDead() || !o->IsDamageable()) continue;
                const f32 dx = o->m_X - m_X, dy = o->m_Y - m_Y, r = o->m_Radius + m_Radius;
                if (dx * dx + dy * dy > r * r) continue;
                // Fire, ice and poison kinds carry their hit flag.
                KryDamageRecord hit;
                hit.m_Amount = u16(std::max(1, m_Damage));
                hit.m_Flags = (m_Kind == 1 || m_Kind == 7 || m_Kind == 19) ? 1
                              : (m_Kind == 2 || m_Kind == 6 || m_Kind == 20) ? 2
                              : (m_Kind == 3 || m_Kind == 8 || m_Kind == 21 || m_Kind == 22) ? 8
                                                                                               : 0;
                Vek::RefPtr<KryDungObj> hold(this);
                o->Damage(this, hit, dungeon, m_Velocity.m_X, m_Velocity.m_Y);
                m_Stopped = true;
                return;
            }
}

s32 KryMissileObj::OnWallCollision(KryDungeonBase*, f32, f32, bool isLowWall) {
    if (isLowWall) return 1;
    m_Stopped = true;
    return 0;
}

KryElectricBoltObj::KryElectricBoltObj() {
    m_Flags = 0xCD0B;
    m_Radius = 40.0f;
    m_Phases[0] = Vek::GetRandomEngine().NextFloat01() * 5.0f;
    m_Phases[1] = Vek::GetRandomEngine().NextFloat01();
}

void* KryElectricBoltObj::operator new(size_t) { return Pool<KryElectricBoltObj>().Allocate(); }

void KryElectricBoltObj::operator delete(void* p) { Pool<KryElectricBoltObj>().Free(p); }

void KryElectricBoltObj::Launch(f32 lifeTime, u32 look, s32, KryDungObj* owner, f32 speedFactor,
                                Vek::Point2D_f32 from, Vek::Point2D_f32 direction) {
    m_Owner.Reset(owner);
    m_LifeTime = lifeTime;
    m_Look = look;
    m_Time = 0;
    SetPos(from.m_X, from.m_Y);
    const f32 speed = GlobalsValue("electric_bolt_speed") * speedFactor;
    m_Velocity = {direction.m_X * speed, direction.m_Y * speed};
}

void KryElectricBoltObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    m_Time += dt;
    if (m_Time < 0) return;
    Step(dungeon, this, m_Velocity.m_X * dt, m_Velocity.m_Y * dt);
    if (m_Time >= m_LifeTime) dungeon->RemoveObject(this, 0);
}

// ---- corpse copy ------------------------------------------------------------------

KryBlindSpotObj::KryBlindSpotObj() { m_Flags = kFlying; }

void KryBlindSpotObj::Init(f32 time, f32 x, f32 y) {
    m_Time = time;
    SetPos(x, y);
}

void KryBlindSpotObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Time -= dt;
    if (m_Time <= 0 && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- fire -----------------------------------------------------------------------

KryFireObj::KryFireObj() { m_Flags = kDungObjNeverTarget; }

void* KryFireObj::operator new(size_t) { return Pool<KryFireObj>().Allocate(); }

void KryFireObj::operator delete(void* p) { Pool<KryFireObj>().Free(p); }

void KryFireObj::Init(s32 amount, f32 size, f32 x, f32 y) {
    SetPos(x, y);
    m_Stacks = std::max(1, amount);
    m_Radius = std::max(1.0f, KryDungeonGame::Get().GetConstant("fire_radius") * size);
    m_SinceGrowth = 0;
    SetLightParams(m_Radius * 3.0f, Vek::Color(0xffff8020u), 2, false, false);
}

bool KryFireObj::Grow(f32 growth, s32 n) {
    if (m_SinceGrowth < 0.5f) return false;
    m_Radius += growth;
    m_Stacks += n;
    m_SinceGrowth = 0;
    return true;
}

void KryFireObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_SinceGrowth += dt;
    if (m_SinceGrowth >= kBurnTime && dungeon) dungeon->RemoveObject(this, 1.0f);
}

// ---- icicle ---------------------------------------------------------------------

KryIcicleObj::KryIcicleObj() {
    m_Flags = kDungObjCollideWalls | kDungObjSolid | kDungObjRenderMain | kDungObjNeverTarget;
    m_Radius = 30.0f;
}

void KryIcicleObj::Setup(f32 x, f32 y) {
    SetPos(x, y);
    m_Direction = u8(Vek::GetRandomEngine().NextBelow(16));
}

void KryIcicleObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Time += dt;
    if (m_Time >= kLife && dungeon) dungeon->RemoveObject(this, 0);
}

// ---- boss-fight camera ----------------------------------------------------------

KryCamCtrlBossFight::KryCamCtrlBossFight() { m_Flags = kFlying; }

void KryCamCtrlBossFight::Init(KryDungObj* boss, f32 x, f32 y) {
    SetPos(x, y);
    m_Bosses.clear();
    m_Bosses.emplace_back(boss);
}

Vek::Point2D_f32 KryCamCtrlBossFight::GetAimPos() {
    KryDungeon* level = KryDungeon::Get();
    KryDungObj* player = level ? level->GetPlayerObj() : nullptr;
    for (const Vek::WeakPtr<KryDungObj>& h : m_Bosses)
        if (KryDungObj* boss = h.Get(); boss && !boss->IsDead()) {
            if (!player) return boss->GetPos();
            const Vek::Point2D_f32 p = player->GetAimPos();
            return {(p.m_X + boss->m_X) * 0.5f, (p.m_Y + boss->m_Y) * 0.5f};
        }
    return player ? player->GetAimPos() : GetPos();
}

void KryCamCtrlBossFight::Update(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const bool fighting = std::any_of(m_Bosses.begin(), m_Bosses.end(), [](const Vek::WeakPtr<KryDungObj>& h) {
        KryDungObj* boss = h.Get();
        return boss && !boss->IsDead();
    });
    if (fighting) return;
    if (dungeon->m_CameraTarget.Get() == this) dungeon->m_CameraTarget.Reset(dungeon->GetPlayerObj());
    dungeon->RemoveObject(this, 0);
}

// ---- falling rocks, decoys ------------------------------------------------------

KryAvalangeObj::KryAvalangeObj() { m_Flags = kDungObjNeverTarget | kDungObjSerializable; }

void KryAvalangeObj::Setup(f32 fallDelay, u8 deluxe, u8 damage, u8 kind, u8, Vek::Point2D_f32 target) {
    m_Timer = -fallDelay;
    m_Deluxe = deluxe;
    m_Damage = damage;
    m_Kind = kind;
    SetPos(target.m_X, target.m_Y);
}

void KryAvalangeObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || !m_Active) return;
    m_Timer += dt;
    if (m_Timer < 0) return;
    m_Active = 0;
    dungeon->AddEarthshake(m_Deluxe ? 0.4f : 0.25f);
    dungeon->AddFxOnPos("effects\\earthshake_debris.vek", GetPos());
    dungeon->PlayDungSoundByName("sound_kry\\dung_thunder.ogg", 0, m_X, m_Y, 0.6f, 1.0f);
    dungeon->RemoveObject(this, 0);
}

bool KryAvalangeObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    return io.U8(m_Active).U8(m_Deluxe).U8(m_Damage).U8(m_Kind).F32(m_Timer).Ok();
}

KryRogueDecoyCtrlObj::KryRogueDecoyCtrlObj() { m_Flags = kFlying; }

// ---- start-up -------------------------------------------------------------------

namespace {

KryDungObj* GetErectus() { return KryErectusObj::GetInstance(); }

void GetDecoys(std::vector<KryDungObj*>& out) {
    if (KryRogueDecoyCtrlObj* control = KryRogueDecoyCtrlObj::Get())
        for (const Vek::WeakPtr<KryDungObj>& h : control->m_Decoys)
            if (KryDungObj* decoy = h.Get()) out.push_back(decoy);
}

}  // namespace

void KryInstallSpells() {
    KryDungeonHooks& h = KryGetDungeonHooks();
    Vek::SetHookIfEmpty(h.m_GetErectus, &GetErectus);
    Vek::SetHookIfEmpty(h.m_GetDecoys, &GetDecoys);
    KryInstallCompanions();
}

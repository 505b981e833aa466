/*
 * Runs two kinds of floor hazard: webs that block the hero's cards and lapse with time, and traps
 * that sit armed until something collides with them. A web does its card work once, in Init,
 * against the current level's hero; after that its clock drives appearance, fading and removal,
 * while TouchesAnyWeb searches the shared instance list. A trap gets its kind and effect bits from
 * Setup or from a saved level. A collision lights its fuse, Update burns that down, and Explode
 * hits the monsters nearby and removes the trap.
 */
#include "game/objects/kry_web_trap_objs.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_part_fx_obj.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KrySpiderWebObj, "KrySpiderWebObj", Vek::ClassSpec<KrySpiderWebObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryTrapObj, "KryTrapObj", Vek::ClassSpec<KryTrapObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// A function-local static is built on first use, so it doesn't depend on the order in which other
// statics are constructed.
Vek::Allocator<KrySpiderWebObj, 32>& WebPool() {
    static Vek::Allocator<KrySpiderWebObj, 32> pool;
    return pool;
}

Vek::Allocator<KryTrapObj, 8>& TrapPool() {
    static Vek::Allocator<KryTrapObj, 8> pool;
    return pool;
}

// Reads one number from the globals table. Without a game or a loaded table the result is 0, so
// callers have to work with a zero duration or chance.
f32 GlobalsValue(const char* row) {
    KryvaneGame* game = KryvaneGame::Get();
    Vek::DataMatrix* table = game ? game->m_GlobalsTable.Get() : nullptr;
    return table ? table->GetFloatByLabel(row, "Value") : 0.0f;
}

// World y is divided by this to get the drawn y. A scale of zero or less counts as 1, which keeps
// those divisions defined.
f32 VerticalScale(const KryDungeonBase* dungeon) {
    return dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// Measured from the trap's centre, with the victim's radius added on top: a monster of radius 30
// is hit at distances below 130.
constexpr f32 kBlastRadius = 100.0f;

}  // namespace

// ---- spider web -----------------------------------------------------------------

KrySpiderWebObj::KrySpiderWebObj() {
    m_Flags = 0x10900;
    m_Radius = 10.0f;
}

// The size can be ignored because the class is final, so each request is for exactly one web.
void* KrySpiderWebObj::operator new(size_t) { return WebPool().Allocate(); }

void KrySpiderWebObj::operator delete(void* p) { WebPool().Free(p); }

void KrySpiderWebObj::Init(f32 delay, bool big, f32 x, f32 y) {
    SetPos(x, y);
    m_Fresh = big;
    // Starting below zero puts the delay on the same clock: with a delay of 0.5 it passes 0 after
    // half a second, and the life time counts from there.
    m_Clock = -delay;
    m_LifeTime = Vek::RandFloat(GlobalsValue("spiderweb_duration_min"), GlobalsValue("spiderweb_duration_max"));
    // One random bit picks between two neighbouring sprites: 477 or 478 for a big web, 475 or 476
    // for a small one.
    const u32 look = Vek::GetRandomEngine().Next() & 1u;
    m_Radius = big ? 120.0f : 80.0f;
    m_Sprite = (big ? kBigSprite : kSmallSprite) + look;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (KryDungObj* hero = dungeon ? dungeon->GetPlayer() : nullptr) {
        // Circle overlap, tested on squared lengths to avoid a root. It is checked once, at
        // placement, without waiting for the delay.
        const f32 dx = hero->m_X - x, dy = hero->m_Y - y, r = hero->m_Radius + m_Radius;
        if (dx * dx + dy * dy < r * r) WebCards();
    }
}

void KrySpiderWebObj::WebCards() {
    KryCharacter* c = KryvaneGame::Exists() ? KryvaneGame::Get()->m_CurrentCharacter : nullptr;
    if (!c) return;
    const s32 chance = s32(GlobalsValue("spider_web_slot_chance"));
    const f32 webbed = GlobalsValue("card_webbed_time");
    bool any = false;
    for (u32 slot = 0; slot < KryCharacter::kCardSlots + 3; ++slot) {
        // Drawn before the slot is looked at, so the loop itself takes the same count of numbers
        // from the shared engine whichever slots hold cards.
        const u32 word = Vek::GetRandomEngine().Next();
        if (slot >= KryCharacter::kCardSlots || !c->m_CardSlots[slot].Get()) continue;
        // A webbed card is blocked (its slot cools down) for the webbed time.
        if (s32(word % 100) > chance || c->m_SlotCooldowns[slot] > 0) continue;
        // The slot's widget sets the timer, tells the card and plays the sound.
        if (auto web = KryGetGameHooks().m_WebCardSlot) {
            web(slot);
            // Leaves the flag unset, otherwise the sound would be played a second time below.
            continue;
        }
        c->m_SlotCooldowns[slot] = webbed;
        any = true;
    }
    if (any) KryDungeonBase::PlaySoundFile("sound_kry\\crd_webbed.ogg");
}

bool KrySpiderWebObj::TouchesAnyWeb(const KryDungObj* obj) {
    if (!obj) return false;
    for (AutoInstanceList* entry : Instances()) {
        const KrySpiderWebObj* web = Of(entry);
        const f32 dx = web->m_X - obj->m_X, dy = web->m_Y - obj->m_Y;
        // This reaches less far than a plain circle overlap: radii 80 and 60 touch up to a
        // distance of 100, not 140.
        if (web->m_Radius * web->m_Radius + obj->m_Radius * obj->m_Radius >= dx * dx + dy * dy) return true;
    }
    return false;
}

void KrySpiderWebObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Clock += f32(dt);
    m_Fresh = false;
    // The clock began at minus the delay, so a web with delay 1 and life time 8 goes 9 seconds
    // after Init.
    if (m_LifeTime >= 0 && m_Clock >= m_LifeTime && dungeon) dungeon->RemoveObject(this, 0);
}

void KrySpiderWebObj::RenderFloor(VekTime, KryDungeonBase* dungeon) {
    if (m_Clock <= 0 || !dungeon || !dungeon->m_DungeonTexture) return;
    // Growing is tested before fading, so it wins where a very short life makes both apply. With
    // 0.2 seconds left the alpha is 0.4.
    f32 scale = 1.0f, alpha = 1.0f;
    if (m_Clock < 0.5f)
        scale = Vek::EaseOutElastic(2.0f * m_Clock);
    else if (m_LifeTime >= 0 && m_LifeTime - m_Clock < 0.5f)
        alpha = std::max(0.0f, (m_LifeTime - m_Clock) * 2.0f);
    dungeon->m_DungeonTexture->DrawSprite(m_X, m_Y / VerticalScale(dungeon), m_Sprite, 0, scale, scale, 0,
                                          Vek::Color(0xffffffffu).ScaleAlpha(alpha));
}

bool KrySpiderWebObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // Holds a place in the record: 0 is written, and whatever is loaded is dropped. Leaving it out
    // would shift the fields behind it in saved levels.
    u32 reserved = 0;
    return io.U32(m_Sprite).U32(reserved).F32(m_Clock).F32(m_LifeTime).Bool(m_Fresh).Ok();
}

// ---- trap -----------------------------------------------------------------------

KryTrapObj::KryTrapObj() {
    m_Flags = 0x4922;
    m_Radius = 50.0f;
    // Both effects are made here because the kind is known only after Setup or loading; KindEffect
    // then picks the one in use.
    m_ElectricEffect = KryObj::MakeEffect("effects\\electric_trap.vek");
    m_ElementalEffect = KryObj::MakeEffect("effects\\elemental_trap.vek");
}

KryTrapObj::~KryTrapObj() = default;

void* KryTrapObj::operator new(size_t) { return TrapPool().Allocate(); }

void KryTrapObj::operator delete(void* p) { TrapPool().Free(p); }

void KryTrapObj::Setup(s32 kind, u32 effectFlags, s32 variant, f32 x, f32 y) {
    m_Kind = kind;
    m_EffectFlags = effectFlags;
    // Clamped because it is added to the first sprite number: 0 to 8 gives 649 to 657.
    m_Variant = std::clamp(variant, 0, s32(kVariants) - 1);
    SetPos(x, y);
}

Vek::EffectInstanceBase* KryTrapObj::KindEffect() const {
    return (m_Kind == 0 ? m_ElectricEffect : m_ElementalEffect).get();
}

s32 KryTrapObj::OnObjectCollision(KryDungObj*, KryDungeonBase*) {
    // Further touches while the fuse burns must not set it back to a full second.
    if (IsArmed()) m_Fuse = 1.0f;
    return -1;
}

void KryTrapObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Read before the fuse is reduced: a long step can take it from 0.5 to -1.5, which would look
    // armed again, yet the trap still explodes in this call.
    const bool burning = !IsArmed();
    if (Vek::EffectInstanceBase* effect = KindEffect())
        effect->Update(f32(dt) * (burning ? 10.0f : 1.0f), 0, m_X, m_Y / VerticalScale(dungeon), 0, 1.0f);
    if (burning) {
        m_Fuse -= f32(dt);
        if (m_Fuse <= 0) Explode(dungeon);
    }
}

void KryTrapObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const f32 y = m_Y / VerticalScale(dungeon);
    if (dungeon->m_DungeonTexture)
        dungeon->m_DungeonTexture->DrawSprite(m_X, y, kFirstSprite + u32(m_Variant), 0, 1, 1, 0,
                                              Vek::Color(0xffffffffu));
    if (Vek::EffectInstanceBase* effect = KindEffect()) effect->FlushPendingUpdate(0, m_X, y, 0, 1.0f);
}

void KryTrapObj::Explode(KryDungeonBase* dungeon) {
    // The monsters whose circles touch the blast.
    std::vector<KryDungObj*> near;
    // The search square extends 200 beyond the blast on each side to take in large monsters with
    // distant centres; the circle test below decides.
    const f32 reach = kBlastRadius + 200.0f;
    dungeon->CollectMonstersInRect(m_X - reach, m_Y - reach, m_X + reach, m_Y + reach, &near);
    bool caught = false;
    for (KryDungObj* victim : near) {
        const f32 dx = victim->m_X - m_X, dy = victim->m_Y - m_Y;
        const f32 r = std::sqrt(dx * dx + dy * dy);
        if (r >= kBlastRadius + victim->m_Radius) continue;
        caught = true;
        if (m_Kind == 0) {
            // Hurled away from the trap, the nearer the further.
            const f32 ux = r > 0 ? dx / r : 1.0f, uy = r > 0 ? dy / r : 0.0f;
            // At distance 20 the push is 280, at 100 it is 40. A victim exactly on the trap gives
            // no direction and is sent along positive x.
            const f32 push = (kBlastRadius - r) * 3.0f + 40.0f;
            Vek::RefPtr<KryThrowControlObj> thrower(new KryThrowControlObj());
            if (thrower->TrySetupThrow(victim, dungeon, 0x1u, 1.0f, 1.0f, nullptr, true, victim->m_X + ux * push,
                                       victim->m_Y + uy * push))
                dungeon->AddObject(thrower.Get(), false);
        } else {
            victim->SetFrozen(nullptr, true);
            if (auto* level = Vek::VekCast<KryDungeon>(dungeon))
                level->AddFireOnPos(5, false, false, victim->m_X, victim->m_Y, 0.75f);
        }
        ApplyEffects(dungeon, victim);
    }
    Vek::RefPtr<KryPartFXObj> debris(new KryPartFXObj());
    if (debris->SetEffect(0, "effects\\trap_debris.vek", 0, 0)) {
        debris->SetPos(m_X, m_Y);
        dungeon->AddObject(debris.Get(), false);
    }
    // With nobody hit, both a fire and an ice burst are shown, whatever the trap's kind.
    if (!caught) {
        dungeon->AddFxOnPos("effects\\fire_boom_s.vek", GetPos(), 0, true);
        dungeon->AddFxOnPos("effects\\ice_boom_s.vek", GetPos(), 0, true);
    }
    // Comes last because the steps above still read the trap's position and hand the trap itself
    // to the bolts.
    dungeon->RemoveObject(this, 0);
}

// Runs once per victim caught, so results add up: with bit 0x1 set, two victims mean six bolts.
// Bits 0x8, 0x10 and 0x20 share one shockwave whose size follows the highest bit set, so 0x18
// gives size 3.
void KryTrapObj::ApplyEffects(KryDungeonBase* dungeon, KryDungObj* victim) {
    if (m_EffectFlags & 0x1) {
        const f32 dx = victim->m_X - m_X, dy = victim->m_Y - m_Y, l = std::sqrt(dx * dx + dy * dy);
        const Vek::Point2D_f32 dir = l > 0 ? Vek::Point2D_f32{dx / l, dy / l} : Vek::Point2D_f32{1, 0};
        for (s32 i = 0; i < 3; ++i) {
            const f32 u1 = Vek::GetRandomEngine().NextFloat01(), u2 = Vek::GetRandomEngine().NextFloat01();
            Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kElectricBolt);
            KryIElectricBolt* bolt = KryAs<KryIElectricBolt>(made.Get());
            if (!bolt) break;
            bolt->Launch(0.6f + 0.4f * u1, 0, 0, this, 1.25f + 0.5f * u2, GetPos(), dir);
            dungeon->AddObject(made.Get(), false);
        }
    }
    if (m_EffectFlags & 0x2)
        if (auto field = KryGetDungeonHooks().m_StartElectricField) field(dungeon, m_X, m_Y);
    const u8 size = (m_EffectFlags & 0x20) ? 4 : (m_EffectFlags & 0x10) ? 3 : (m_EffectFlags & 0x8) ? 2 : 0;
    if (size) KryObj::AddRingShockwave(dungeon, 0, size, 4, 0, 2, 0.1f, 0, 0, -1.0f, m_X, m_Y, victim);
    if (m_EffectFlags & 0x4) KryObj::AddRingShockwave(dungeon, 2, 2, 0, 0, 2, 0, 0, 0, -1.0f, m_X, m_Y);
}

bool KryTrapObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // A burning trap explodes when its fuse is through.
    return io.F32(m_Fuse).S32(m_Kind).U32(m_EffectFlags).S32(m_Variant).Ok() &&
           KrySavedRange(io.Loading(), "KryTrapObj::Serialize")
               .Real("fuse", m_Fuse, -1.0e6f, 60.0f)
               .Int("kind", m_Kind, 0, 1)
               .Int("variant", m_Variant, 0, s32(kVariants) - 1)
               .Ok();
}

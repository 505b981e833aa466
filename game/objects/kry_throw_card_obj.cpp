/*
 * Carries a blade around an anchored player and measures its progress in turns; that one number
 * decides position, strikes, fading and the end of its life. SetAnchor and CollectTargets have to
 * run before the first Update: without an anchor the object removes itself, and without targets it
 * merely circles. Update advances the sweep, passes each target whose bearing has been reached to
 * Strike, then moves the blade and extends the trail. Targets and anchor are weak references, so
 * they can vanish between updates.
 */
#include "game/objects/kry_throw_card_obj.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_throw_control.h"

#include <algorithm>
#include <cmath>
#include <numbers>

VEK_IMPLEMENT_CLASS(KryThrowCardObj, "KryThrowCardObj", Vek::ClassSpec<KryThrowCardObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
constexpr u32 kThrowCard = 51;
// The blade's legend: its summed chance drops mana orbs where it strikes.
constexpr u32 kBladeOrbLegend = 99;
constexpr u32 kMaxTargets = 256;

f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

}  // namespace

KryThrowCardObj::KryThrowCardObj(f32 radiusValue, f32 strikeRange, u8 damage, u8 levelIndex)
    : m_RadiusValue(radiusValue), m_StrikeRange(strikeRange), m_Damage(damage), m_LevelIndex(levelIndex) {
    m_Flags = 0x948;
}

// Without a dungeon or hero the old list stays as it was. Distances are squared, which is enough
// for ordering, and a reference that has died counts as distance 0.
void KryThrowCardObj::CollectTargets(KryDungeonBase* dungeon) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!dungeon || !hero) return;
    m_Targets.clear();
    dungeon->CollectMonsterRefsInRadius(hero->m_X, hero->m_Y, m_StrikeRange, kDungObjNeverTarget, m_Targets);
    auto distSq = [hero](const Vek::WeakPtr<KryDungObj>& h) {
        const KryDungObj* m = h.Get();
        const f32 dx = m ? m->m_X - hero->m_X : 0, dy = m ? m->m_Y - hero->m_Y : 0;
        return dx * dx + dy * dy;
    };
    std::stable_sort(m_Targets.begin(), m_Targets.end(),
                     [&](const Vek::WeakPtr<KryDungObj>& a, const Vek::WeakPtr<KryDungObj>& b) { return distSq(a) < distSq(b); });
}

void KryThrowCardObj::SetAnchor(KryDungObj* hero) {
    // An object without a player part leaves the anchor empty, so the next Update removes the
    // blade, although radius and position are still taken from it. A null hero only clears the
    // anchor.
    m_Anchor.Reset(KryAs<KryIPlayer>(hero) ? hero : nullptr);
    if (!hero) return;
    m_RadiusValue = hero->m_Radius;
    const Vek::Point2D_f32 p = hero->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
}

void KryThrowCardObj::DropLegendOrbs(KryDungeonBase* dungeon, KryDungObj* target) const {
    KryvaneGame* game = KryObj::Game();
    KryDungeon* level = KryObj::Level(dungeon);
    const f32 chance =
        game ? game->m_PassiveBonus.Float(u32(KryPassiveBonusRecord::LegendChanceWord(kBladeOrbLegend))) : 0.0f;
    // With no bonus the function leaves before a random number is drawn.
    if (!level || chance <= 0.0f || KryObj::Draw01() > chance) return;
    level->DropOrbs(0, s32(m_LevelIndex) + 2, 0.0f, target->GetPos(), 10.0f, 40.0f);
}

// Expects d to be a unit vector from hero to target. The caller has already taken the target off
// the list, so one that matches neither branch below is simply passed over.
void KryThrowCardObj::Strike(KryDungeonBase* dungeon, KryDungObj* hero, KryDungObj* target, Vek::Point2D_f32 d) {
    KryIMonster* monster = KryAs<KryIMonster>(target);
    const f32 vs = VerticalScale(dungeon);
    bool hit = false;
    if (target->IsThrowable()) {
        const f32 l = std::sqrt(d.m_X * d.m_X + (d.m_Y / vs) * (d.m_Y / vs));
        // Dividing y by the vertical scale changes the length, so the direction is normalised
        // again: d = (0.6, 0.8) at scale 2 gives (0.6, 0.4), then about (0.83, 0.55).
        const Vek::Point2D_f32 dd = l > 0 ? Vek::Point2D_f32{d.m_X / l, d.m_Y / vs / l} : d;
        IKryCard* card = KryObj::Card(kThrowCard);
        const u8 state = KryObj::CardState(card);
        u32 flags = KryThrowControlBaseObj::kStartDamage;
        // State 4 always adds the landing stun, state 3 on half of the draws.
        if (state == 4 || (state == 3 && (KryObj::Draw() & 1))) flags |= KryThrowControlBaseObj::kLandStun;
        KryDamageRecord damage{m_Damage, 0, 0};
        for (s32 k = 0; k < 16; ++k) {
            // Tries the farthest landing point first and shortens it by a fifteenth of the range
            // each time, down to the target's own place. With range 150 that is 150, 140, 130 and
            // so on to 0. Each try also draws a new speed between 0.67 and 1.25.
            const f32 e = m_StrikeRange - m_StrikeRange / 15.0f * f32(k);
            Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
            const f32 speed = 0.67f + 0.58f * KryObj::Draw01();
            if (!control->TrySetupThrow(target, dungeon, flags, speed, 1.0f, damage, false, target->m_X + e * dd.m_X,
                                        target->m_Y + e * dd.m_Y))
                continue;
            dungeon->AddObject(control.Get(), false);
            dungeon->AddFxOnPos("effects\\missile_knock_hit_fx.vek", {target->m_X, target->m_Y + 1.0f});
            hit = true;
            break;
        }
        // When no landing point works, the damage is dealt directly and, if the hook is set, a
        // jump mover is added instead of a throw.
        if (!hit && hero) {
            KryDamageRecord record = damage;
            target->Damage(hero, record, dungeon, 0, 0);
            if (KryThrowControlBaseObj::s_AddJumpMover) KryThrowControlBaseObj::s_AddJumpMover(target, 0.1f, 0.5f, false);
            hit = true;
        }
        if (hit) DropLegendOrbs(dungeon, target);
        return;
    }
    if (monster && monster->GetState() < DMS_HIDDEN && !(monster->GetMonsterFlags() & kMonsterUntargetable)) {
        // The immune text refers to the throw only: the monster still takes the damage below.
        KryObj::FloatText(dungeon, target->m_X, target->m_Y, KryObj::Text("dung_immune"), Vek::Color(0xFFC8C8C8u), 120.0f, 1.5f);
        if (hero) {
            KryDamageRecord record{m_Damage, 0, 0};
            target->Damage(hero, record, dungeon, 0, 0);
        }
    }
}

void KryThrowCardObj::StrikeTargets(KryDungeonBase* dungeon, KryDungObj* hero) {
    std::erase_if(m_Targets, [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get(); });
    // Walking backwards lets an entry be erased without shifting those still to be visited. The
    // null check is repeated because an earlier strike in this loop may have destroyed a later
    // target.
    for (size_t i = m_Targets.size(); i-- > 0;) {
        KryDungObj* target = m_Targets[i].Get();
        if (!target) continue;
        const f32 dx = target->m_X - hero->m_X, dy = target->m_Y - hero->m_Y, l = std::sqrt(dx * dx + dy * dy);
        const Vek::Point2D_f32 d = l > 0 ? Vek::Point2D_f32{dx / l, dy / l} : Vek::Point2D_f32{0, 1};
        // The bearing uses the same zero and direction as the blade's position in Update: up is 0,
        // right is a quarter turn, down is half. A target to the right is therefore struck once
        // the sweep exceeds 0.25. No bearing exceeds a full turn, so past sweep 1 whatever is left
        // gets struck. A target exactly on the hero counts as down.
        if (!(m_Sweep * 2.0f * kPi > std::atan2(-d.m_X, d.m_Y) + kPi)) continue;
        // Keeps the target alive through Strike, since the list holds only a weak reference and
        // the damage may remove it from the dungeon. Erasing before the strike ensures one hit per
        // target.
        Vek::RefPtr<KryDungObj> hold(target);
        m_Targets.erase(m_Targets.begin() + s32(i));
        Strike(dungeon, hero, target, d);
    }
}

void KryThrowCardObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    // At 1.84 turns per second the limit of 1.5 turns is reached after about 0.82 seconds.
    m_Sweep += 1.84f * dt;
    if (m_Sweep >= 1.5f) m_Anchor.Reset();
    KryDungObj* hero = m_Anchor.Get();
    if (!hero) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (dungeon) StrikeTargets(dungeon, hero);
    // The circle's radius is 100, 190 or 280 for level index 0, 1 or 2.
    const f32 a = m_Sweep * 2.0f * kPi, r = 100.0f + 90.0f * f32(m_LevelIndex);
    const Vek::Point2D_f32 c = hero->GetRenderPos();
    const f32 x = c.m_X + r * std::sin(a), y = c.m_Y - r * std::cos(a);
    if (dungeon && IsInGrid()) dungeon->MoveObject(this, x - m_X, y - m_Y);
    m_Trail.AddPoint(dt, 0, m_Sweep <= 1.5f, m_X, (m_Y - 50.0f + 30.0f * f32(m_LevelIndex)) / VerticalScale(dungeon));
}

void KryThrowCardObj::Render(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = VerticalScale(dungeon);
    // Size and opacity hold for the first turn, then fall to zero over the last half turn: 0.5 at
    // sweep 1.25.
    const f32 f = m_Sweep > 1.0f ? std::max(0.0f, 1.0f - 2.0f * (m_Sweep - 1.0f)) : 1.0f;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::SetBlendMode(2);
    // Drawn before the transform is scaled, because the trail points were already divided by the
    // vertical scale when added.
    m_Trail.Draw(tex, 7, 1.6f, 0.7f, 0x00FF9E2Cu | (u32(120.0f * f) << 24));
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::ScaleTransform(1.0f, 1.0f / vs);
    const f32 a = m_Sweep * 2.0f * kPi;
    tex->DrawSprite(m_X, m_Y - 30.0f, 255, 0, 4.0f * f, 4.0f * f, 0, Vek::Color(0, 0, 0, u8(128.0f * f)));
    // Multiplying the offset by vs cancels the scaling, so the blade floats at a fixed screen
    // height above its ground point.
    tex->DrawSprite(m_X, m_Y - 28.5f * vs, 377, a, f, f, 0, Vek::Color(255, 255, 255, u8(255.0f * f)));
    tex->DrawSprite(m_X, m_Y - 30.0f * vs, 378, a, f, f, 0, Vek::Color(255, 255, 255, u8(255.0f * f)));
    Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(m_X, m_Y - 30.0f, 255, 0, 3.0f * f, 3.0f * f * vs, 0, Vek::Color(0x00FF9E2Cu | (u32(128.0f * f) << 24)));
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTransform(saved);
}

bool KryThrowCardObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 count = u32(m_Targets.size());
    io.F32(m_Sweep).F32(m_RadiusValue).F32(m_StrikeRange).U8(m_Damage).U32(count);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // The count comes from the saved record, so it is checked against the limit and the
        // remaining data before it sizes the list.
        if (count > kMaxTargets || !io.Fits(count, 4)) {
            Vek::Log(Vek::kLogError, "KryThrowCardObj::Serialize -> %u targets do not fit the record", count);
            return false;
        }
        m_Targets.assign(count, Vek::WeakPtr<KryDungObj>());
    }
    for (Vek::WeakPtr<KryDungObj>& t : m_Targets)
        if (!KryObj::SerializeRef(ser, dungeon, t)) return false;
    if (!KryObj::SerializeRef(ser, dungeon, m_Anchor)) return false;
    // The level index follows the references in the record, so it needs its own block; moving it
    // would break the order in which saves are read.
    Vek::BlockIO tail(ser);
    if (!tail.U8(m_LevelIndex).Ok()) return false;
    // The blade circles until its sweep reaches 1.5; its level sets its
    // reach and the orbs of its legend.
    return KrySavedRange(tail.Loading(), "KryThrowCardObj::Serialize")
        .Real("sweep", m_Sweep, 0, 2.0f)
        .Distance("strike range", m_StrikeRange)
        .Place("radius", m_RadiusValue)
        .Int("level", m_LevelIndex, 0, 2)
        .Ok();
}

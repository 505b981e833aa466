// The hero's shots (the rogue's arrows, the mage's missiles), the action step
// toward a point and the counter-strikes to hits.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"

#include <algorithm>
#include <cmath>

using namespace KryHero;

namespace {

// Turns the hero's attacks and counter-strikes into missiles, bolts and movement. ShootMissile
// takes the arrow path for class 1 and the magic path otherwise, then adds the finished missile to
// the dungeon. Both paths ask SpecialAttackCondition and CurrentChoice whether a special attack
// applies, and pay for it through ConsumeSpecialAttack, which lowers counters kept on the
// character. The choice is an index: 0 to 3 are arrows, 4 and 5 are bolts, and 6 means none. The
// two retaliation methods start from the thing that hit the hero and work back to the monster
// behind it.
constexpr u32 kAttackCards[6] = {16, 21, 26, 29, 33, 40};
// Indexed by attack choices 0 to 3, in step with the first four entries of kAttackCards and with
// kLegendChanceKinds, so the three tables must keep the same order.
constexpr u8 kArrowKinds[4] = {3, 1, 2, 4};
// The legendary parameters whose sums are the arrow legends' chances.
constexpr u32 kLegendChanceKinds[4] = {88, 90, 89, 91};
constexpr u8 kPlainArrow = 0, kMagicMissile = 5, kIceBolt = 6, kFireBolt = 7, kEpicArrow = 4, kPoisonBolt = 22;

// The reference in obj owns the new object and the returned pointer is only a view of it, so obj
// must outlive its use. The result is null when the object does not offer the missile interface.
KryIMissile* NewMissile(Vek::RefPtr<KryDungObj>& obj) {
    obj = Make(KryClassName::kMissile);
    return KryAs<KryIMissile>(obj.Get());
}

// The special attacks are used: action 2 held just now, or the pad's second
// attack button.
bool SpecialAttackCondition(f32 rightHeldAgo) {
    if (rightHeldAgo < 0.1f) return true;
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = input.m_ActiveController;
    return pad && pad->IsButtonDown(Vek::kPadRightTrigger) && !input.m_InputBlocked && input.m_PadCursorCounter == 0;
}

// The attack choice in force: re-chosen when its counter ran out or its card
// cannot be used.
u8 CurrentChoice(bool rogue) {
    KryCharacter* ch = Character();
    if (!ch) return 6;
    const u8 b = ch->m_AttackChoice;
    // SelectAttackCard may change m_AttackChoice, so the return below reads the field again
    // instead of using b. A choice of 6 skips the check, which also keeps the table lookups in
    // range.
    if (b < 6 && (ch->m_AttackChoiceEnabled[b] == 0 || !IsCardReady(kAttackCards[b]))) ch->SelectAttackCard(rogue);
    return ch->m_AttackChoice;
}

// Gives null when the dungeon is not a KryDungeon or nothing lies within the radius. The pointer
// comes from a local weak reference, so callers use it at once or hand it on, and do not store it.
KryDungObj* NearestTarget(KryDungeonBase* dungeon, f32 x, f32 y, f32 radius) {
    auto* level = Vek::VekCast<KryDungeon>(dungeon);
    if (!level) return nullptr;
    Vek::WeakPtr<KryDungObj> out;
    if (!level->FindNearestTarget(out, false, 0, nullptr, true, x, y, radius)) return nullptr;
    return out.Get();
}

// The arrows' damage factor and second bonus from cards 17, 18 and 20.
void ArrowBonus(f32& factor, s32& second) {
    factor = 1.0f;
    // Card 17 in state 2 gives 1.3 and in state 4 gives 1.5; a ready card 20 then adds 0.3, making
    // 1.8 in the latter case.
    if (IsCardActive(17)) factor = 1.3f + 0.1f * f32(s32(CardState(17)) - 2);
    second = IsCardReady(18) ? s32(CardState(18)) - 1 : 0;
    if (IsCardReady(20)) factor += 0.3f;
}

constexpr u8 kFireArrow = 1;

}  // namespace

// A volley arrow has a fixed kind and takes the card bonuses, but it spends no special attack and
// gets no homing target.
void KryPlayerObj::ShootVolleyArrow(KryDungeonBase* dungeon, f32 x, f32 y) {
    if (!dungeon) return;
    f32 factor = 1.0f;
    s32 second = 0;
    ArrowBonus(factor, second);
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* missile = NewMissile(obj);
    if (!missile) return;
    missile->ShootFrom(this, kFireArrow, 1, true, 0, u8(second), factor, {x, y});
    dungeon->AddObject(obj.Get(), false);
}

void KryPlayerObj::StartActionToward(bool enterAction, f32 x, f32 y) {
    m_Action = kActionAttack;
    if (enterAction) SetState(0.2f, kStateActing);
    if (!m_HierInst) return;
    const f32 dx = x - m_X, dy = y - m_Y;
    SetFacing(Kry::GetDirectionSector16FromDelta(dx, dy));
    const Vek::Point2D_f32 u = Unit(dx, dy);
    KryDungeonBase* dungeon = CurrentLevel();
    // The vertical step is divided by the level's vertical scale: at a scale of 0.5 a straight
    // upward step becomes 30 instead of 15. A missing level or a scale of zero or less falls back
    // to 1, which also avoids dividing by zero.
    const f32 vs = dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
    auto* mover = new KryActionMover(1.0f / SlowTimeFactor(), u.m_X * 15.0f, u.m_Y * 15.0f / vs, 1);
    // The mover of an earlier step is killed before its slot is reused; otherwise it could go on
    // pushing the hero alongside the new one.
    if (Vek::HierMover* old = m_ActionMover.Get()) old->Kill(0.2f);
    m_ActionMover.Reset(mover);
    m_HierInst->InsertMover(mover, true);
    m_Moving = true;
}

void KryPlayerObj::ActOnTargetUnderCursor(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    const Vek::Point2D_f32 cs = CursorScreen();
    const Vek::Point2D_f32 c = dungeon->ScreenToWorld(cs.m_X, cs.m_Y);
    KryDungObj* t = NearestTarget(dungeon, c.m_X, c.m_Y, 200.0f);
    // The target must be within 200 of the cursor and also within 500 of the hero, as 250000 is
    // 500 squared.
    if (t && DistSq(t->m_X, t->m_Y, m_X, m_Y) < 250000.0f) ActOnObject(t, dungeon, false, false);
}

void KryPlayerObj::ShootMissile(KryDungeonBase* dungeon, KryDungObj* target, bool aimAtHovered, f32 x, f32 y) {
    if (!dungeon) return;
    Vek::RefPtr<KryDungObj> missile =
        Class() == 1 ? ShootArrow(dungeon, target, aimAtHovered, x, y) : ShootMagicMissile(dungeon, target, x, y);
    if (missile) dungeon->AddObject(missile.Get(), false);
}

Vek::RefPtr<KryDungObj> KryPlayerObj::ShootArrow(KryDungeonBase* dungeon, KryDungObj* target, bool aimAtHovered, f32 x, f32 y) {
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    f32 factor = 1.0f;
    s32 second = 0;
    ArrowBonus(factor, second);
    const s32 freeChance = !IsCardReady(20) ? 0 : CardState(20) > 3 ? 15 : CardState(20) == 3 ? 10 : 0;
    u8 kind = kPlainArrow;
    s32 value = 1, epic = 0;
    // 6 stands for no special attack. Only the branches below lower it to 0 to 3, and the kind,
    // the slot and the payment all depend on it.
    u8 g = 6;
    bool legend = false, freeSpecial = false;
    if (SpecialAttackCondition(m_RightHeldAgo)) {
        const u8 t = CurrentChoice(true);
        if (t < 4) {
            const u32 card = kAttackCards[t];
            if (CardState(card) >= 3) legend = CardState(card) > 3 || rnd.NextBool();
            // Without the hook the chance is 0, and a roll from 0 upward is never below that, so
            // no legend arrows fly.
            auto sum = KryGetPlayerHooks().m_LegendSum;
            const f32 chance = sum ? sum(kLegendChanceKinds[t]) : 0.0f;
            if (rnd.NextFloat01() < chance)
                if (auto legendArrows = KryGetPlayerHooks().m_ArrowLegend) {
                    // A card state of 3 passes 480 and level 2 to the hook; a state of 4 passes
                    // 880 and level 3. These arrows come on top of the ordinary shot.
                    const s32 level = s32(CardState(card));
                    const Vek::Point2D_f32 aim = target ? target->GetPos() : Vek::Point2D_f32{x, y};
                    legendArrows(this, f32((level - 2) * 400 + 80), 4, level - 1, kArrowKinds[t], aim.m_X, aim.m_Y);
                }
            g = t;
        }
    }
    // Card 20 can grant a free special only when none was chosen above, so it never replaces one
    // the player asked for. In state 3 it succeeds on 10 of 100 rolls, above that on 15.
    if (g == 6 && freeChance > 0 && s32(rnd.Next() % 100) < freeChance) {
        g = u8(rnd.Next() % 4);
        freeSpecial = true;
    }
    if (g < 3) {
        kind = kArrowKinds[g];
    } else if (g == 3) {
        kind = kEpicArrow;
        value = s32(CardCell(29, "var2"));
        if (IsCardReady(29)) epic = s32(CardState(29)) - 2;
    }
    // Without a target the aim snaps to the hovered object's position. Doors and entrances are
    // left out, so a shot at them keeps the exact point passed in.
    if (!target && aimAtHovered)
        if (KryDungObj* h = dungeon->GetHoveredObject(); h && !KryAs<KryIDoor>(h) && !KryAs<KryIEntrance>(h)) {
            x = h->m_X;
            y = h->m_Y;
        }
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* missile = NewMissile(obj);
    if (!missile) return nullptr;
    // The clamp keeps the cast to s8 from wrapping; a value of 200 would otherwise turn into -56.
    missile->ShootFrom(this, kind, s8(std::clamp(value, -128, 127)), true, u8(epic), u8(second), factor, {x, y});
    if (g < 4 && !freeSpecial) missile->SetSpecialAttackSlot(g);
    // Only this arrow kind homes. With nothing within 300 of the aim point it seeks a point 1000
    // units from the hero along the aim.
    if (kind == kEpicArrow) {
        KryDungObj* homing = target ? target : NearestTarget(dungeon, x, y, 300.0f);
        if (homing) {
            missile->SetTargetObj(homing);
        } else {
            const Vek::Point2D_f32 u = Unit(x - m_X, y - m_Y);
            missile->SetSeekPoint(0.2f, {m_X + u.m_X * 1000.0f, m_Y + u.m_Y * 1000.0f});
        }
    }
    // A free special flashes card 20 and spends nothing. A chosen one loses a use here, after the
    // missile exists, so a failed creation costs no use.
    if (freeSpecial) {
        FlashCard(20);
    } else if (g <= 3) {
        (void)legend;
        ConsumeSpecialAttack(g);
    }
    return obj;
}

Vek::RefPtr<KryDungObj> KryPlayerObj::ShootMagicMissile(KryDungeonBase* dungeon, KryDungObj* target, f32 x, f32 y) {
    u8 kind = kMagicMissile;
    u32 widgetCard = 0;
    // Standing in fire with legend 54 comes first: the shot becomes a fire bolt and a selected
    // special attack is not spent.
    if (TouchesFire(dungeon, this) && KryGetPlayerHooks().m_LegendCount && KryGetPlayerHooks().m_LegendCount(54) > 0) {
        kind = kFireBolt;
        FlashCard(36);
    } else if (SpecialAttackCondition(m_RightHeldAgo) && CurrentChoice(false) >= 4 && CurrentChoice(false) < 6) {
        // The choice is copied before it is paid for, because ConsumeSpecialAttack may select
        // another card when the last use goes, and the kind must follow the one just spent.
        const u8 choice = CurrentChoice(false);
        ConsumeSpecialAttack(choice);
        kind = choice == 4 ? kFireBolt : kIceBolt;
    } else {
        kind = GetBookMissileKind(target, widgetCard);
        if (widgetCard) FlashCard(widgetCard);
    }
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* missile = NewMissile(obj);
    if (!missile) return nullptr;
    missile->ShootFrom(this, kind, 1, true, 0, 0, 1.0f, {x, y});
    if (KryDungObj* homing = target ? target : NearestTarget(dungeon, x, y, 300.0f)) {
        missile->SetTargetObj(homing);
    } else {
        const Vek::Point2D_f32 u = Unit(x - m_X, y - m_Y);
        missile->SetSeekPoint(0.0f, {m_X + u.m_X * 1000.0f, m_Y + u.m_Y * 1000.0f});
    }
    const f32 d = std::sqrt(DistSq(x, y, m_X, m_Y));
    if (d > 100.0f) {
        f32 a = Vek::RandFloat(-1.5707963f, 1.5707963f);
        // The launch direction is turned by a random angle that grows with distance. At 250 the
        // limit is 90 degrees times 150/300, or 45 either way; from 400 on it is the full 90, and
        // at 100 or less there is no turn.
        if (d - 100.0f < 300.0f) a *= (d - 100.0f) / 300.0f;
        const f32 c = std::cos(a), s = std::sin(a);
        const Vek::Point2D_f32 u = Unit(x - m_X, y - m_Y);
        const Vek::Point2D_f32 turned{u.m_X * c - u.m_Y * s, u.m_X * s + u.m_Y * c};
        missile->Launch(this, kind, 1, true, 0, 0, 1.0f, true, {m_X, m_Y}, turned);
    }
    return obj;
}

// Rolls the two book cards independently. With chances of 0.3 and 0.4, both succeed 12 times in
// 100 and neither 42 times. widgetCard names the card to flash and stays 0 for the plain missile.
u8 KryPlayerObj::GetBookMissileKind(KryDungObj* target, u32& widgetCard) {
    widgetCard = 0;
    Vek::RandomEngine& rnd = Vek::GetRandomEngine();
    auto book = [&](u32 id) {
        if (!IsCardReady(id)) return false;
        return Vek::RandFloat(0.0f, 1.0f) < CardChance(id);
    };
    const bool fire = book(36), ice = book(45);
    // When both books succeed, the monster's own element decides: fire monsters get ice and ice
    // monsters get fire. Anything else is settled by a coin toss.
    if (fire && ice) {
        u8 kind;
        auto* m = Vek::VekCast<KryMonsterObj>(target);
        if (m && m->IsFireMonster())
            kind = kIceBolt;
        else if (m && m->IsIceMonster())
            kind = kFireBolt;
        else
            kind = rnd.NextBool() ? kIceBolt : kFireBolt;
        widgetCard = kind == kFireBolt ? 36 : 45;
        return kind;
    }
    if (fire) {
        widgetCard = 36;
        return kFireBolt;
    }
    if (ice) {
        widgetCard = 45;
        return kIceBolt;
    }
    return kMagicMissile;
}

void KryPlayerObj::ConsumeSpecialAttack(u8 choice) {
    KryCharacter* ch = Character();
    if (!ch || choice >= 6) return;
    if (ch->m_AttackChoiceEnabled[choice] > 0) --ch->m_AttackChoiceEnabled[choice];
    // When the selected attack has no uses left, another is picked at once, so the next shot does
    // not start from an empty choice.
    if (ch->m_AttackChoiceEnabled[choice] == 0 && choice == ch->m_AttackChoice) ch->SelectAttackCard(ch->m_Class == 1);
}

bool KryPlayerObj::TryRetaliateBolt(KryDungObj* hitter) {
    KryIMissile* missile = KryAs<KryIMissile>(hitter);
    KryILob* lob = KryAs<KryILob>(hitter);
    if (!missile && !lob) return false;
    KryDungObj* attacker = missile ? missile->GetSource() : lob->GetOwner();
    if (!KryAs<KryIMonster>(attacker) || !IsCardReady(30)) return false;
    const s32 level = s32(CardState(30));
    // The roll covers 0 to 100. Level 2 succeeds below 20 and level 4 below 50.
    if (s32(Vek::GetRandomEngine().Next() % 101) >= level * 15 - 10) return false;
    KryDungeonBase* dungeon = CurrentLevel();
    if (!dungeon) return false;
    const Vek::Point2D_f32 u = Unit(attacker->m_X - m_X, attacker->m_Y - m_Y);
    Vek::RefPtr<KryDungObj> obj;
    KryIMissile* bolt = NewMissile(obj);
    if (!bolt) return false;
    const s32 value = level + s32(Vek::GetRandomEngine().Next() & 1);
    // The bolt starts on the rim of the hero's radius, on the side facing the attacker, instead of
    // at his centre.
    bolt->Launch(this, kPoisonBolt, s8(value), true, 0, 0, 1.0f, false, {m_X + u.m_X * m_Radius, m_Y + u.m_Y * m_Radius}, u);
    bolt->SetSeekPoint(0.0f, {m_X + u.m_X * 1000.0f, m_Y + u.m_Y * 1000.0f});
    auto* m = Vek::VekCast<KryMonsterObj>(attacker);
    // Poison monsters are not homed on; against them the bolt keeps only the seek point set above.
    if (!(m && m->IsPoisonMonster())) bolt->SetTargetObj(attacker);
    dungeon->AddObject(obj.Get(), false);
    FlashCard(30);
    return true;
}

void KryPlayerObj::TryElectricRetaliation(KryDungeonBase* dungeon, KryDungObj* source) {
    if (!source || source == this) return;
    auto count = KryGetPlayerHooks().m_LegendCount;
    if (!count || count(43) <= 0) return;
    // A lob is traced to its owner and a missile to its source. A missile without a source stands
    // for itself and then fails the monster cast below, so nothing happens.
    KryDungObj* attacker = source;
    if (KryILob* lob = KryAs<KryILob>(source))
        attacker = lob->GetOwner();
    else if (KryIMissile* missile = KryAs<KryIMissile>(source))
        attacker = missile->GetSource() ? missile->GetSource() : source;
    auto* monster = Vek::VekCast<KryMonsterObj>(attacker);
    KryDungeon* level = Level(dungeon);
    if (!monster || !level) return;
    level->ThrowElectricBolts(monster, true, 1, {monster->m_X, monster->m_Y}, false);
    KryDamageRecord hit;
    hit.m_Amount = 1;
    monster->Damage(this, hit, dungeon, 0, 0);
    dungeon->AddFxToObj("effects\\electric_bolt_hit.vek", monster, true, true);
    char name[64];
    std::snprintf(name, sizeof(name), "sound_kry\\missile_elec_h%u.ogg", 1 + Vek::GetRandomEngine().Next() % 4);
    dungeon->PlayDungSoundByName(name, 0, monster->m_X, monster->m_Y, 1.0f, 1.0f);
}

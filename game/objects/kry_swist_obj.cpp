/*
 * Plays one weapon swing over a target: a streak drawn along a curve, and the blow that lands when
 * the streak is halfway. Setup stores look, flags, damage and missile, then rolls the card and
 * arrow effects into m_SwingFlags and m_Damage before it shapes the curve and picks colours and
 * sounds. Update moves m_Progress along the curve and calls ResolveHit once, at 0.5; that call
 * tests for a miss, deals the damage and turns the stored flags into fire, stun, slow, fear,
 * splitting and further strikes. m_SwingFlags is the shared state of the whole path: later steps
 * set, clear or postpone bits in it, so the order of calls matters. The object removes itself when
 * the curve, the trail and the effect are all finished.
 */
#include "game/objects/kry_swist_obj.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_instance.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_throw_control.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

VEK_IMPLEMENT_CLASS(KrySwistObj, "KrySwistObj", Vek::ClassSpec<KrySwistObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
// Bits of the damage record's m_Flags, a different set from the swing flags in m_SwingFlags. Rolls
// set both: a fire arrow sets kFire here, and kBurn in the swing flags only if its draw succeeds.
constexpr u8 kFire = 0x1, kIce = 0x2, kPoisonBit = 0x8, kExtraBit = 0x10;

// Card ids of the cards table the swing reads (named apart from the swing
// flags, which the member functions see first).
enum : u32 {
    kPoisonArrows = 16,
    kFearCard = 19,
    kFireArrows = 21,
    kIceArrows = 26,
    kEpicArrows = 29,
    kFletcherCharm = 18,
    kIceBolt = 40,
    kMightyBlow = 48,
    kShadowSwordCard = 50,
    kBurningAxe = 54,
    kFrozenFlail = 62,
    kExecutionerRing = 63,
    kRelicRage = 76,
    kWhetstone = 77,
};
// The legend whose parameters count for the damage on frozen monsters.
constexpr u32 kFrozenDamageLegend = 79;
// The row of the hero's hit factor ("mult_hit_chance") in the game's
// difficulty multipliers.
constexpr u32 kHitChanceRow = 0;

// A function-local static, so the pool exists from its first use on. Its slots are sized for
// KrySwistObj itself and operator new ignores the size it is asked for, so a larger derived class
// would need its own operators.
Vek::Allocator<KrySwistObj, KrySwistObj::kPoolChunk>& SwistPool() {
    static Vek::Allocator<KrySwistObj, KrySwistObj::kPoolChunk> pool;
    return pool;
}

f32 R(f32 a, f32 b) { return Vek::RandFloat(a, b); }

// Falls back to 1 with no dungeon or a scale of zero or less, so callers can divide by the result
// without a check.
f32 VerticalScale(KryDungeonBase* dungeon) {
    return dungeon && dungeon->m_VerticalScale > 0 ? dungeon->m_VerticalScale : 1.0f;
}

// The drawing values of the looks 0..14 (look 11 is look 1's).
struct Look {
    // Index handed to the trail's Draw; an element tint moves it on by one, so the tinted picture
    // must sit right after the plain one.
    u32 m_Frame;
    u32 m_Color;
    // Zero means the look sets no constant colour, and m_ConstantColor then keeps the value it
    // had.
    u32 m_Constant;
    u32 m_Combine;
    f32 m_WidthA, m_WidthB, m_Lifetime;
    // True lets the damage's element override constant colour, frame, modes and first width.
    bool m_Tint;
};
// Indexed directly by m_Look, so row order is part of the meaning of a look number. A new row
// needs the bound of 15 in ApplyLook raised with it.
constexpr Look kLooks[15] = {
    {11, 0x80FFFFFFu, 0, 1, 1.0f, 0.8f, 0.15f, true},          {18, 0xFFFFFFFFu, 0xFFFFE100u, 2, 2.0f, 0.1f, 0.2f, false},
    {24, 0x80FFFFFFu, 0, 1, 1.0f, 0.8f, 0.15f, false},         {24, 0x80FFFFFFu, 0xFFFF00FFu, 2, 1.3f, 1.0f, 0.15f, false},
    {11, 0x80808080u, 0, 1, 1.0f, 0.8f, 0.15f, true},          {21, 0x80DCDCDCu, 0, 1, 1.0f, 0.1f, 0.15f, true},
    {22, 0x80FFFFFFu, 0xFFFFEB40u, 2, 1.2f, 0.1f, 0.15f, false}, {13, 0x80DCDCDCu, 0, 1, 1.0f, 0.8f, 0.15f, true},
    {23, 0x80FFFF80u, 0, 1, 1.0f, 0.8f, 0.15f, false},         {13, 0x80000000u, 0, 1, 2.5f, 1.0f, 0.2f, true},
    {18, 0xFFFFFFFFu, 0xFFFFE100u, 2, 2.5f, 0.1f, 0.2f, false}, {18, 0xFFFFFFFFu, 0xFFFFE100u, 2, 2.0f, 0.1f, 0.2f, false},
    {24, 0x80FF00FFu, 0, 1, 1.0f, 0.8f, 0.15f, false},         {18, 0xFFFFFFFFu, 0xFF42E6F0u, 2, 2.0f, 0.1f, 0.2f, false},
    {11, 0xC0FFFF00u, 0, 1, 2.0f, 1.2f, 0.15f, false},
};

// A strict comparison, so a chance of 0 fails even on a draw of exactly 0. Some rolls further down
// use <= instead and would pass that draw.
bool Chance(f32 chance) { return KryObj::Draw01() < chance; }

// A zero vector stays zero instead of being divided by its length, so two objects on the same spot
// give no direction and callers must cope with that.
Vek::Point2D_f32 UnitOf(f32 x, f32 y) {
    const f32 l = std::sqrt(x * x + y * y);
    return l > 0 ? Vek::Point2D_f32{x / l, y / l} : Vek::Point2D_f32{0, 0};
}

// The fixed freeze and slow chances of the ice arrows by State.
f32 IceArrowFreeze(u8 state) { return state == 2 ? 0.33f : state == 3 ? 0.5f : state == 4 ? 0.66f : 0.0f; }
f32 IceArrowSlow(u8 state) { return state == 2 ? 0.5f : state == 3 ? 0.66f : state == 4 ? 0.75f : 0.0f; }

// A freeplay global (second column).
f32 FreeplayGlobal(const char* row) {
    KryvaneGame* game = KryObj::Game();
    Vek::DataMatrix* t = game ? game->m_FreeplayGlobalsTable.Get() : nullptr;
    return KryObj::TableCell(t, row, "Value");
}

// The hero's hit factor for the character's difficulty.
f32 DifficultyHitFactor() {
    KryvaneGame* game = KryObj::Game();
    KryCharacter* c = KryObj::Character();
    if (!game || !c) return 1.0f;
    // Difficulties above 3 share the column of difficulty 3, which keeps the index inside the row.
    return game->m_DifficultyMultipliers[kHitChanceRow][std::min<u32>(c->m_Difficulty, 3)];
}

// What the slotted cards add to the hit factor against a monster family
// (1 demon .. 7 gargoyle).
f32 FamilyHitBonus(u8 family) {
    KryvaneGame* game = KryObj::Game();
    if (!game || family < 1 || family > 7) return 0.0f;
    // Families are numbered from 1 and the bonus words from 0, so family 3 reads the word two past
    // kFamilyDamageBonus. The range test above keeps other values from reading unrelated words.
    return game->m_PassiveBonus.Float(KryPassiveBonusRecord::kFamilyDamageBonus + u32(family - 1));
}

// The slotted legendary parameters that multiply the damage on a frozen monster.
s32 FrozenDamageCount() {
    KryvaneGame* game = KryObj::Game();
    const s32 word = KryPassiveBonusRecord::LegendChanceWord(kFrozenDamageLegend);
    // The stored float is cut to a whole number, and a negative word index counts as 0. ResolveHit
    // adds 1 to the result, so 0 leaves the damage as it is.
    return game && word >= 0 ? s32(game->m_PassiveBonus.Float(u32(word))) : 0;
}

}  // namespace

KrySwistObj::KrySwistObj() {
    m_Radius = 25.0f;
    m_Flags = 0x2810;
}

KrySwistObj::~KrySwistObj() = default;

void* KrySwistObj::operator new(size_t) { return SwistPool().Allocate(); }

void KrySwistObj::operator delete(void* p) { SwistPool().Free(p); }

// Creates a swing and puts it in the dungeon. The hit factor has to be set before the setup call,
// because the rolls in there add the family bonus to it. The caller gets a plain pointer without a
// reference of its own, or null when there is no dungeon or the dungeon does not take the object.
KrySwistObj* KrySwistObj::Strike(KryDungeonBase* dungeon, KryDungObj* target, u32 look, u32 flags,
                                 KryDamageRecord damage, KryDungObj* missile, u32 type, f32 hitFactor) {
    if (!dungeon) return nullptr;
    Vek::RefPtr<KrySwistObj> swing(new KrySwistObj());
    swing->m_HitFactor = hitFactor;
    swing->SetupSwistOverEnemy(target, dungeon, look, flags, damage, missile, type);
    return dungeon->AddObject(swing.Get(), false) ? swing.Get() : nullptr;
}

// Unpacks five numbers in the order look, swing flags, damage amount, damage flags, type, and uses
// the current dungeon. Negative values become 0. For example {0, 0, 2, 1, 1} is look 0 with no
// swing flags, 2 damage with the fire bit, rolled as type 1.
void KrySwistObj::SetupSwistOverEnemy(KryDungObj* monster, const f32 values[5]) {
    if (!values) return;
    KryDamageRecord damage;
    damage.m_Amount = u16(std::max(0.0f, values[2]));
    damage.m_Flags = u8(std::max(0.0f, values[3]));
    SetupSwistOverEnemy(monster, KryDungeonBase::GetCurrent(), u32(std::max(0.0f, values[0])),
                        u32(std::max(0.0f, values[1])), damage, nullptr, u32(std::max(0.0f, values[4])));
}

// The order of steps matters: the rolls may replace m_Look and add element bits to m_Damage, and
// the curve, the drawing values and the sounds all read those afterwards. A null target leaves the
// object untouched.
void KrySwistObj::SetupSwistOverEnemy(KryDungObj* target, KryDungeonBase* dungeon, u32 look, u32 flags,
                                      KryDamageRecord damage, KryDungObj* missile, u32 type) {
    if (!target) return;
    KryIMissile* m = KryAs<KryIMissile>(missile);
    // A blow passed as hand-to-hand but carrying a missile takes the missile's kind, so the roll
    // follows the arrow rules and not the hero's weapon.
    if (m && type == kHandToHand) type = m->GetMissileKind();
    m_Look = look;
    m_SwingFlags = flags;
    m_Target.Reset(target);
    m_Damage = damage;
    SetPos(target->m_X, target->m_Y);
    m_Missile = missile;
    KryDungObj* monster = KryAs<KryIMonster>(target) ? target : nullptr;
    // Secondary swings keep exactly the flags, damage and hit factor they were given: no card is
    // rolled and no family bonus is added.
    if (!(m_SwingFlags & kSecondary)) RollHitEffects(dungeon, monster, type);
    if (m_Look == 8 && monster)
        SetupCurveOverShield(dungeon, monster);
    else
        SetupCurve(dungeon);
    m_Progress = 0;
    // Stands only for a look outside the table, where ApplyLook returns early; otherwise the row's
    // lifetime replaces it.
    m_Trail.SetLifetime(0.15f);
    ApplyLook();
    PlaySwingSounds(dungeon);
}

// Copies the row of m_Look into the drawing members. A look of 15 or more is logged and leaves
// them alone, so such a swing still runs and can still hit.
void KrySwistObj::ApplyLook() {
    if (m_Look >= 15) {
        Vek::Log(Vek::kLogError, "KrySwistObj::SetupSwistOverEnemy -> No swist look (%d)", s32(m_Look));
        return;
    }
    const Look& l = kLooks[m_Look];
    m_Frame = l.m_Frame;
    m_Color = Vek::Color(l.m_Color);
    if (l.m_Constant) m_ConstantColor = Vek::Color(l.m_Constant);
    m_CombineMode = l.m_Combine;
    m_WidthA = l.m_WidthA;
    m_WidthB = l.m_WidthB;
    m_Trail.SetLifetime(l.m_Lifetime);
    m_BlendMode = 1;
    if (m_Look == 4) m_Effect = KryObj::MakeEffect("effects\\shadow_sword.vek");
    // Must follow the copying above, because the tint adds to the row's frame and width instead of
    // setting them.
    if (l.m_Tint) ApplyElementTint();
}

// Only one element shows, with fire before ice before poison. Look 0 with the fire bit goes from
// frame 11 to 12 and from width 1.0 to 1.2, and blend and combine mode both become 2; with none of
// the three bits nothing changes.
void KrySwistObj::ApplyElementTint() {
    u32 constant = 0;
    if (m_Damage.m_Flags & kFire)
        constant = 0xFFFF4000u;
    else if (m_Damage.m_Flags & kIce)
        constant = 0xFF0040FFu;
    else if (m_Damage.m_Flags & kPoisonBit)
        constant = 0xFF80FF20u;
    if (!constant) return;
    m_ConstantColor = Vek::Color(constant);
    ++m_Frame;
    m_BlendMode = 2;
    m_CombineMode = 2;
    m_WidthA += 0.2f;
}

void KrySwistObj::PlaySwingSounds(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    char name[32];
    // The draw gives 0 to 4, so the name ends in dung_attack0.ogg to dung_attack4.ogg and fits the
    // 32-byte buffer.
    std::snprintf(name, sizeof name, "sound_kry\\dung_attack%u.ogg", Vek::GetRandomEngine().NextBelow(5));
    dungeon->PlayDungSoundByName(name, 0, m_X, m_Y, 1.0f, 1.0f);
    if (m_Damage.m_Flags & kFire) dungeon->PlayDungSoundByName("sound_kry\\attack_fire.ogg", 0, m_X, m_Y, R(0.9f, 1.1f), 1.0f);
    if (m_Damage.m_Flags & kIce) dungeon->PlayDungSoundByName("sound_kry\\attack_ice.ogg", 0, m_X, m_Y, R(0.9f, 1.1f), 1.0f);
    // The last argument grows by a factor of 2^(1/12), the ratio of one semitone, for each point
    // of damage: 1.0 at 0 points, about 1.12 at 2 and about 2 at 12.
    if (m_Look == 7)
        dungeon->PlayDungSoundByName("sound_kry\\crd_claw_hit.ogg", 0, m_X, m_Y, 1.0f,
                                     std::pow(1.0594631f, f32(m_Damage.m_Amount)));
    if (m_Look == 9) dungeon->PlayDungSoundByName("sound_kry\\crd_claw_hit.ogg", 0, m_X, m_Y, R(0.9f, 1.0f), 1.0f);
}

// Sets the three points of a quadratic curve, as offsets from the target in drawing space, which
// is why y distances are divided by the vertical scale. m_P1 only pulls the curve towards itself;
// the streak does not pass through it. A missile takes precedence over the look, and looks without
// a case of their own get a random slash.
void KrySwistObj::SetupCurve(KryDungeonBase* dungeon) {
    const f32 vs = VerticalScale(dungeon);
    if (KryIMissile* missile = KryAs<KryIMissile>(m_Missile.Get())) {
        const Vek::Point2D_f32 v = missile->GetMissileVelocity();
        m_P1 = {R(-15, 15), R(-65, -35)};
        const f32 ax = R(-10, 10), ay = R(-10, 10);
        // The streak follows the missile's flight: its ends lie 0.07 of the velocity before and
        // after m_P1, each shifted by up to 10. At a speed of 400 along x that is 28 units on
        // either side.
        m_P0 = {m_P1.m_X + ax - 0.07f * v.m_X, m_P1.m_Y + (ay - 0.07f * v.m_Y) / vs};
        const f32 bx = R(-10, 10), by = R(-10, 10);
        m_P2 = {m_P1.m_X + bx + 0.07f * v.m_X, m_P1.m_Y + (by + 0.07f * v.m_Y) / vs};
        return;
    }
    // A straight stroke down onto the target. With a vertical scale of 1 the halfway point lies at
    // (-300 - 2 * 270 + 30) / 4 = -202.5, so the first half covers about 100 units and the second
    // more than 230, which makes the stroke speed up.
    if (m_Look == 1 || m_Look == 7 || m_Look == 10 || m_Look == 11 || m_Look == 13) {
        m_P0 = {R(-5, 5), -300.0f / vs};
        m_P1 = {0, -270.0f / vs};
        m_P2 = {0, 30.0f / vs};
        return;
    }
    if (m_Look == 2 || m_Look == 3) {
        // Used when there is no hero to aim from; its length of about 99 matches the 100 units of
        // the usual case.
        Vek::Point2D_f32 d{70, 70};
        if (KryDungObj* hero = KryObj::Hero(dungeon)) {
            // The cut runs along the line from the hero through the target, 100 units to each side
            // of m_P1. With both on the same spot the direction is zero and only the random shifts
            // separate the ends.
            const Vek::Point2D_f32 u = UnitOf(m_X - hero->m_X, m_Y - hero->m_Y);
            d = {100.0f * u.m_X, 100.0f * u.m_Y};
        }
        m_P1 = {R(-15, 15), R(-65, -35)};
        const f32 ax = R(-10, 10), ay = R(-10, 10);
        m_P0 = {m_P1.m_X + ax - d.m_X, m_P1.m_Y + (ay - d.m_Y) / vs};
        const f32 bx = R(-10, 10), by = R(-10, 10);
        m_P2 = {m_P1.m_X + bx + d.m_X, m_P1.m_Y + (by + d.m_Y) / vs};
        return;
    }
    m_P1 = {R(-15, 15), R(-85, -25)};
    const f32 a = R(0, 2 * kPi);
    const f32 la = R(70, 120);
    m_P0 = {m_P1.m_X - la * std::sin(a), m_P1.m_Y - la * std::cos(a) / vs};
    // Half a turn from the start direction, give or take a quarter turn, so the streak leaves on
    // the side opposite to where it came in and its bend varies from straight to a right angle.
    const f32 b = a - kPi + R(-kPi / 2, kPi / 2);
    const f32 lb = R(70, 120);
    m_P2 = {m_P1.m_X - lb * std::sin(b), m_P1.m_Y - lb * std::cos(b) / vs};
}

// The random slash again, but centred on the monster's shield offset, shorter (60 to 80) and with
// at most an eighth of a turn of bend, so that it stays close to the shield.
void KrySwistObj::SetupCurveOverShield(KryDungeonBase* dungeon, KryDungObj* monster) {
    const f32 vs = VerticalScale(dungeon);
    KryIMonster* part = KryAs<KryIMonster>(monster);
    m_P1 = part ? part->GetShieldOffset() : Vek::Point2D_f32{};
    const f32 a = R(0, 2 * kPi), la = R(60, 80);
    m_P0 = {m_P1.m_X - la * std::sin(a), m_P1.m_Y - la * std::cos(a) / vs};
    const f32 b = a - kPi + R(-kPi / 4, kPi / 4), lb = R(60, 80);
    m_P2 = {m_P1.m_X - lb * std::sin(b), m_P1.m_Y - lb * std::cos(b) / vs};
}

// Quadratic Bezier point as an offset from the target: m_P0 at t = 0, m_P2 at t = 1, and (m_P0 + 2
// * m_P1 + m_P2) / 4 at the moment of the hit. Callers test that the progress is at most 1 before
// asking.
Vek::Point2D_f32 KrySwistObj::CurvePoint(f32 t) const {
    const f32 u = 1.0f - t;
    return {u * u * m_P0.m_X + 2 * t * u * m_P1.m_X + t * t * m_P2.m_X,
            u * u * m_P0.m_Y + 2 * t * u * m_P1.m_Y + t * t * m_P2.m_Y};
}

// Decides at the start of the swing what the blow will do if it lands, and stores it in
// m_SwingFlags, m_Damage, m_Look and m_HitFactor. ResolveHit acts on it later, so a card may flash
// here for a blow that then misses.
void KrySwistObj::RollHitEffects(KryDungeonBase* dungeon, KryDungObj* monster, u32 type) {
    KryIMonster* part = KryAs<KryIMonster>(monster);
    KryCharacter* c = KryObj::Character();
    if (type == kHandToHand) {
        KryIPlayer* hero = KryObj::HeroPart(dungeon);
        if (c && c->m_Class == 0 && hero) {
            // Read before ChooseAttackLook is called, so this swing uses the element as it stood
            // before that call.
            const u8 element = hero->GetAttackElement();
            hero->ChooseAttackLook();
            if (element == 1) {
                m_Damage.m_Flags |= kFire;
                if (IKryCard* axe = KryObj::CardOfClass(kBurningAxe, "KryBurningAxeCard")) {
                    const f32 k = f32(KryObj::CardLevelIndex(axe));
                    // The chance rises in a straight line with the card's level index: with var0
                    // at 0.2 and var1 at 0.1, index 2 gives 0.4.
                    if (Chance(KryObj::CardCell(axe, "var0") + k * KryObj::CardCell(axe, "var1"))) {
                        m_SwingFlags |= kBurn;
                        KryObj::FlashCard(axe);
                    }
                }
            } else if (element == 2) {
                m_Damage.m_Flags |= kIce;
                if (IKryCard* flail = KryObj::CardOfClass(kFrozenFlail, "KryFrozenFlailCard")) {
                    const u32 k = KryObj::CardLevelIndex(flail);
                    bool done = false;
                    if (monster && monster->IsSlowed()) {
                        // Only a monster that is slowed already can be frozen by this card, and at
                        // level index 0 the chance is 0. Index 1 reads var2, higher ones var3.
                        const f32 freeze = k == 0 ? 0.0f : KryObj::CardCell(flail, k == 1 ? "var2" : "var3");
                        if (Chance(freeze)) {
                            m_SwingFlags |= kFreeze;
                            done = true;
                        }
                    }
                    // Rolled only when the freeze did not succeed, so this card adds at most one
                    // of the two flags per blow.
                    if (!done && Chance(KryObj::CardCell(flail, "var0") + f32(k) * KryObj::CardCell(flail, "var1"))) {
                        m_SwingFlags |= kSlow;
                        done = true;
                    }
                    if (done) KryObj::FlashCard(flail);
                }
            }
        }
        IKryCard* ring = KryObj::CardOfClass(kExecutionerRing, "KryArtifactCard");
        if (part && KryObj::IsCardReady(ring)) {
            const u32 k = KryObj::CardLevelIndex(ring);
            const bool wounded = part->GetHearts() < part->GetFullHearts();
            // Applies to a triggered, wounded monster with few hearts left: fewer than 3 at a
            // chance of 0.25 for level index 0, fewer than 5 at 0.45 for index 2. The cheap tests
            // come first, so no draw is spent on monsters that do not qualify.
            if (part->IsMonsterTriggered() && wounded && part->GetHearts() < k + 3 && Chance(0.25f + 0.1f * f32(k)) &&
                part->IsAcceptingDamage(false)) {
                m_SwingFlags |= kCannotMiss;
                // Replaces the rolled damage with the monster's own killing amount, and
                // kCannotMiss skips the hit test. The look changes here too, which works because
                // curve and colours are set up after the rolls.
                m_Damage.m_Amount = part->GetKillingDamage();
                m_Damage.m_Flags |= kFire | kIce;
                m_Look = 2;
                KryObj::FlashCard(ring);
                if (ring->FindVariantParam('P') >= 0) {
                    m_SwingFlags |= kOrbBurst;
                    m_Look = 3;
                }
            }
        }
    } else {
        KryIMissile* missile = KryAs<KryIMissile>(m_Missile.Get());
        // A missile with flag 0x8 sets the fear flag if the fear card is found; against a boss the
        // draw must be at most 0.5.
        if (missile && (missile->GetMissileFlags() & 0x8) && monster && KryObj::CardOfClass(kFearCard, "KryFearCard"))
            if (KryObj::Draw01() <= (monster->IsBoss() ? 0.5f : 1.0f)) m_SwingFlags |= kFear;
        IKryCard* arrow = nullptr;
        if (type == 1) {
            arrow = KryObj::CardOfClass(kFireArrows, "KrySpecialArrowCard");
            const u8 state = KryObj::CardState(arrow);
            f32 chance;
            if (arrow && state >= 2) {
                // Overwrites the caller's amount. State 4 gives 3 damage and a burn chance of var0
                // + 2 * var1; below state 2, or without the card, the damage is 1, and the chance
                // is var0 or the freeplay global.
                m_Damage.m_Amount = u16(state - 1);
                chance = KryObj::CardCell(arrow, "var0") + f32(state - 2) * KryObj::CardCell(arrow, "var1");
            } else {
                m_Damage.m_Amount = 1;
                chance = arrow ? KryObj::CardCell(arrow, "var0") : FreeplayGlobal("melee_arrow_fire_chance");
            }
            m_Damage.m_Flags |= kFire;
            if (KryObj::Draw01() <= chance) m_SwingFlags |= kBurn;
        } else if (type == 2) {
            arrow = KryObj::CardOfClass(kIceArrows, "KrySpecialArrowCard");
            const u8 state = KryObj::CardState(arrow);
            // 1 damage up to state 2, then state - 1: 2 at state 3 and 3 at state 4.
            m_Damage.m_Amount = u16(state < 3 ? 1 : state - 1);
            m_Damage.m_Flags |= kIce;
            if (arrow && monster) {
                // The ice arrow works in two stages: a slowed monster may freeze, one neither
                // slowed nor frozen may be slowed. Both need the card, and its state must be 2 to
                // 4 for a chance above 0.
                if (monster->IsSlowed()) {
                    if (Chance(IceArrowFreeze(state))) m_SwingFlags |= kFreeze;
                } else if (!monster->IsFrozen() && Chance(IceArrowSlow(state))) {
                    m_SwingFlags |= kSlow;
                }
            }
        } else if (type == 3) {
            arrow = KryObj::CardOfClass(kPoisonArrows, "KrySpecialArrowCard");
            const u8 state = KryObj::CardState(arrow);
            // Set without a draw. ResolveHit then uses the amount as the strength of the poison,
            // not as direct damage; state 3 gives 5 to 7.
            m_SwingFlags |= kPoison;
            m_Damage.m_Flags |= kPoisonBit;
            if (!arrow)
                m_Damage.m_Amount = u16(std::max(0.0f, FreeplayGlobal("arcane_poison_bolt")));
            else if (state >= 2)
                m_Damage.m_Amount = u16(2 * state - 1 + Vek::GetRandomEngine().NextBelow(3));
            else
                m_Damage.m_Amount = 3;
        } else if (type == 4) {
            arrow = KryObj::CardOfClass(kEpicArrows, "KrySpecialArrowCard");
            // This kind skips the hit test and wakes a monster that is not triggered yet. The
            // amount stays as the caller passed it.
            m_SwingFlags |= kCannotMiss | kWake;
            m_Look = 6;
            m_Damage.m_Flags |= kFire | kIce;
        } else if (type == 6) {
            IKryCard* bolt = KryObj::CardOfClass(kIceBolt, "KryIceAndFireBoltCard");
            const u8 state = KryObj::CardState(bolt);
            m_Damage.m_Flags |= kIce;
            // Only states 2 to 4 replace the caller's amount.
            if (state >= 2 && state <= 4) m_Damage.m_Amount = u16(state);
            const f32 slowChance = bolt ? (state == 2 ? 0.33f : state == 3 ? 0.5f : state == 4 ? 0.66f : 0.0f) : 0.33f;
            bool skipBurst = false;
            if (monster && monster->IsSlowed()) {
                if (!bolt) {
                    skipBurst = true;
                } else if ((state == 3 && Chance(KryObj::CardCell(bolt, "var2"))) ||
                           (state == 4 && Chance(KryObj::CardCell(bolt, "var3")))) {
                    m_SwingFlags |= kFreeze;
                }
            } else if (monster && !monster->IsFrozen() && KryObj::Draw01() <= slowChance) {
                m_SwingFlags |= kSlow;
            }
            if (bolt && !skipBurst && KryObj::IsCardReady(bolt)) m_SwingFlags |= kBoltBurst;
        }
        // Kept for kinds 1 to 4 only; a hand blow does not reach this line and kind 6 stores null.
        m_ArrowCard = arrow && type >= 1 && type <= 4 ? arrow->GetCardObject() : nullptr;
    }
    // Added, not multiplied, and done for hand blows and missiles alike: a factor of 1.0 with a
    // bonus of 0.2 becomes 1.2 in GetHitChance.
    if (part) m_HitFactor += FamilyHitBonus(part->GetFamily());
}

// Percentage from 0 to 100; a target that is not a monster gives 100. The product is cut to a
// whole number before the card bonus is added: 50 * 1 * 1.5 is 75, and four slotted cards on
// difficulty 0 or 1 raise it to 87.
s32 KrySwistObj::GetHitChance(KryDungObj* monster) const {
    KryIMonster* part = KryAs<KryIMonster>(monster);
    if (!part) return 100;
    KryCharacter* c = KryObj::Character();
    s32 chance = s32(part->GetChanceToBeHit() * DifficultyHitFactor() * m_HitFactor);
    if (c && c->m_Difficulty <= 1) chance += 3 * s32(c->CountSlottedCards());
    return std::clamp(chance, 0, 100);
}

// Adds the current curve point to the trail first and advances afterwards, so the point handed to
// ResolveHit is the one from before this step.
void KrySwistObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    const f32 dt = f32(vdt);
    KryDungObj* target = m_Target.Get();
    if (target && (target->m_Flags & kDungObjPlayerStep)) m_Flags |= kDungObjPlayerStep;
    const Vek::Point2D_f32 b = m_Progress <= 1.0f ? CurvePoint(m_Progress) : Vek::Point2D_f32{0, 0};
    const f32 vs = VerticalScale(dungeon);
    // Keeps being called after the end of the curve, with false as its third argument, because the
    // removal below waits for the trail's point count to fall to 1 or less.
    m_Trail.AddPoint(dt, 0, m_Progress <= 1.0f, m_X + b.m_X, m_Y / vs + b.m_Y);
    if (m_Effect) {
        m_EffectStep = dt * 1.2f;
        KryObj::StepEffect(m_Effect.get(), m_EffectStep, m_X + b.m_X, m_Y / vs + b.m_Y);
    }
    // Progress per unit of dt; a missile overrides the look. The hit comes at 0.5 / speed: after
    // about 0.04 for a missile, 0.083 for an ordinary swing and 0.1 for looks 1, 10 and 11.
    const f32 speed = m_Missile ? 12.0f : (m_Look == 1 || m_Look == 10 || m_Look == 11) ? 5.0f : m_Look == 13 ? 10.0f : 6.0f;
    const f32 before = m_Progress;
    m_Progress += dt * speed;
    // Tests for crossing the middle and not for being near it, so a long step cannot jump over the
    // hit: at speed 6 a dt of 0.2 goes from 0 to 1.2 and still resolves. If the target is gone by
    // then, the swing ends as a mere picture.
    if (before < 0.5f && m_Progress >= 0.5f && !m_Resolved && target && dungeon) {
        m_Resolved = true;
        // ResolveHit calls widely into the dungeon, cards and monsters; this reference keeps the
        // swing alive until it returns, even if one of them drops the dungeon's own.
        Vek::RefPtr<KrySwistObj> hold(this);
        ResolveHit(dungeon, b);
    }
    if (m_Progress > 1.0f && m_Trail.GetPointCount() <= 1 && KryObj::IsEffectDone(m_Effect.get()) && dungeon)
        dungeon->RemoveObject(this, 0);
}

void KrySwistObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    // Look 11 first draws two wide copies of the trail, one red and one blue. The shifts add up,
    // -5 and then +10, so the copies sit 5 to the left and 5 to the right; the saved transform is
    // put back before the main streak.
    if (m_Look == 11) {
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        Vek::Graphics::SetBlendMode(m_BlendMode);
        Vek::Graphics::SetTextureCombineMode(m_CombineMode);
        Vek::Graphics::SetTextureConstantColor(0xFFFF0000u);
        Vek::Graphics::TranslateTransform(-5, 0);
        m_Trail.Draw(tex, s32(m_Frame), 3.0f, 4.0f, 0x9BFFFFFFu);
        Vek::Graphics::SetTextureConstantColor(0xFF0000FFu);
        Vek::Graphics::TranslateTransform(10, 0);
        m_Trail.Draw(tex, s32(m_Frame), 3.0f, 4.0f, 0x9BFFFFFFu);
        Vek::Graphics::SetTransform(saved);
    }
    Vek::Graphics::SetBlendMode(m_BlendMode);
    Vek::Graphics::SetTextureCombineMode(m_CombineMode);
    Vek::Graphics::SetTextureConstantColor(m_ConstantColor.m_Value);
    m_Trail.Draw(tex, s32(m_Frame), m_WidthA, m_WidthB, m_Color.m_Value);
    if (m_Effect) {
        const Vek::Point2D_f32 b = m_Progress <= 1.0f ? CurvePoint(m_Progress) : Vek::Point2D_f32{0, 0};
        m_Effect->FlushPendingUpdate(0, m_X + b.m_X, m_Y / VerticalScale(dungeon) + b.m_Y, 0, 1.0f);
        m_EffectStep = 0;
    }
    // Puts both modes back to 1 for whatever is drawn next; the extra pass of look 9 relies on it
    // as well.
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetTextureCombineMode(1);
    // For look 9 a combine mode other than 1 means the element tint was applied and the frame
    // moved on by one. Taking 1 off again lays the plain streak, frame 13, over the tinted frame
    // 14.
    if (m_Look == 9 && m_CombineMode != 1) m_Trail.Draw(tex, s32(m_Frame) - 1, m_WidthA, m_WidthB, m_Color.m_Value);
}

// Carries out the blow in a fixed order: miss test, damage changes, shield, damage, effects of a
// kill, and last the lasting effects on a survivor. The direction is the curve's offset from the
// target and is passed on to Damage.
void KrySwistObj::ResolveHit(KryDungeonBase* dungeon, Vek::Point2D_f32 direction) {
    KryDungObj* target = m_Target.Get();
    KryIMonster* part = KryAs<KryIMonster>(target);
    // Holds the monster through the whole call, since it may die along the way and is still used
    // afterwards. It stays null for targets that are not monsters.
    Vek::RefPtr<KryDungObj> monster(part ? target : nullptr);
    const u32 word = KryObj::Draw();
    if (part && part->IsMonsterTriggered()) {
        const s32 chance = GetHitChance(target);
        // The remainder runs from 0 to 99, so a chance of 75 hits on 0 to 74, 100 cannot miss and
        // 0 cannot hit. A monster that is not triggered yet skips the test and is hit. On a miss
        // the streak goes on but nothing else happens.
        if (s32(word % 100) >= chance && !(m_SwingFlags & kCannotMiss)) {
            KryObj::FloatText(dungeon, target->m_X, target->m_Y, KryObj::Text("dung_miss"), Vek::Color(0xFFC8C8C8u),
                              120.0f, 1.5f);
            KryGameData::AddAchievementProgress(45, 1);
            return;
        }
    }
    // Fills the colour's top byte, so 0x80FFFFFF becomes 0xFFFFFFFF: from here on a streak that
    // hit is drawn stronger than one that missed.
    m_Color = Vek::Color(m_Color.m_Value | 0xFF000000u);
    if (monster && (m_Look == 1 || m_Look == 10 || m_Look == 11)) {
        if (KryDungObj* fx = dungeon->AddFxToObj(m_Look == 1 ? "effects\\mighty_blow_fx.vek" : "effects\\mighty_blow_2_fx.vek",
                                                 monster.Get(), true, true))
            fx->m_Flags = (fx->m_Flags & ~u32(kDungObjRenderMain)) | kDungObjRenderFloor;
        dungeon->AddEarthshake(0.4f);
        dungeon->PlayDungSoundByName("sound_kry\\land.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    }
    if (m_Look == 2 || m_Look == 3) dungeon->PlayDungSoundByName("sound_kry\\dagger.ogg", 0, m_X, m_Y, 1.0f, 1.0f);
    if (!(m_SwingFlags & kSecondary) && monster) {
        TriggerShadowSwords(dungeon, monster.Get());
        // Each counted parameter adds the base damage once more: 2 damage becomes 4 with one and 6
        // with two. It has to happen before the shield and damage steps that use the amount.
        if (monster->IsFrozen()) m_Damage.m_Amount = u16(s32(m_Damage.m_Amount) * (1 + FrozenDamageCount()));
    }
    // With a knock-back the burn flag is left set, and ApplyKnockBack hands it to the throw.
    // Otherwise the fire is placed now and the flag cleared.
    if ((m_SwingFlags & kBurn) && !(m_SwingFlags & kKnockBack)) {
        if (monster) SetTargetOnFire(dungeon, monster.Get());
        m_SwingFlags &= ~u32(kBurn);
    }
    if (m_SwingFlags & kExtraElement) m_Damage.m_Flags |= kExtraBit;
    KryDungObj* hero = KryObj::Hero(dungeon);
    // Other targets only take the damage; shields, cards and lasting effects below all need a
    // monster.
    if (!monster) {
        KryDamageRecord hit = m_Damage;
        target->Damage(hero, hit, dungeon, direction.m_X, direction.m_Y);
        return;
    }
    // Must be read before any damage, so that striking a monster that was dead already does not
    // count as a kill.
    const bool wasAlive = !monster->IsDead();
    if (!monster->IsFrozen()) part->PlayMonsterHitSound(dungeon);
    // Has to come before the damage, because it sets kAbsorbed, which holds the direct damage
    // back.
    HitMagicShield(monster.Get(), part);
    FeedRelicRage(monster.Get(), part);
    if (m_SwingFlags & kLeap) TryMightyBlowLeap(dungeon, monster.Get());
    // Poison takes the amount as its strength, capped at 255 to fit a byte, and the direct damage
    // is just 1: an amount of 6 poisons with 6 and hits for 1. An absorbed blow loses the 1 but
    // still poisons. With an amount of 0 the ordinary branch runs.
    if ((m_SwingFlags & kPoison) && m_Damage.m_Amount > 0) {
        monster->Poison(hero, u8(std::min<u16>(m_Damage.m_Amount, 255)), dungeon, true);
        if (!(m_SwingFlags & kAbsorbed)) {
            KryDamageRecord one{1, 0, 0};
            monster->Damage(hero, one, dungeon, direction.m_X, direction.m_Y);
        }
    } else if (!(m_SwingFlags & kAbsorbed)) {
        KryDamageRecord hit = m_Damage;
        monster->Damage(hero, hit, dungeon, direction.m_X, direction.m_Y);
    }
    // Comes after the damage, because the number of pieces can depend on whether the target died.
    if (m_Missile && !(m_SwingFlags & kSecondary)) SplitMissile(dungeon, monster.Get());
    const bool killed = wasAlive && monster->IsDead();
    if (m_SwingFlags & kBoltBurst) TryBoltBurst(dungeon, monster.Get(), killed);
    if (m_SwingFlags & kShockwaveKind3) KryObj::AddRingShockwave(dungeon, 3, 2, 0, 1, 2, 0, 0, 0, -1.0f, m_X, m_Y);
    if ((m_SwingFlags & kBoltsOnHit) && KryObj::Level(dungeon))
        KryObj::Level(dungeon)->ThrowElectricBolts(monster.Get(), false, 2, monster->GetPos(), true);
    // Effects that need a kill, followed by a return, so stun, slow, freeze, fear and knock-back
    // are not applied to a dead monster.
    if (killed) {
        if (m_SwingFlags & kShockwaveOnKill) {
            const u8 kind = KryObj::Draw01() <= 0.5f ? 2 : 1;
            if (KryDungObj* wave = KryObj::AddRingShockwave(dungeon, kind, 4, 0, 1, 2, 0.55f, 0, 350.0f, -1.0f,
                                                            monster->m_X, monster->m_Y, monster.Get()))
                if (auto* sw = Vek::VekCast<KryShockwave2Obj>(wave); sw && hero) sw->AddTrackedObj(hero);
        }
        if (m_SwingFlags & kOrbBurst) TryOrbBurst(dungeon, monster.Get());
        if (KryIMissile* missile = KryAs<KryIMissile>(m_Missile.Get())) missile->ChainOnKill(dungeon);
        if ((m_SwingFlags & kBoltsOnKill) && KryObj::Level(dungeon))
            KryObj::Level(dungeon)->ThrowElectricBolts(monster.Get(), false, 4, monster->GetPos(), true);
        return;
    }
    // As with the burn, a stun combined with a knock-back is left for the throw to deliver.
    if ((m_SwingFlags & kStun) && !(m_SwingFlags & kKnockBack)) {
        monster->Stun(hero, 1.0f);
        dungeon->AddFxToObj("effects\\missile_stun_hit_fx.vek", monster.Get(), true, true);
        m_SwingFlags &= ~u32(kStun);
    }
    const bool slow = (m_SwingFlags & kSlow) != 0, freeze = (m_SwingFlags & kFreeze) != 0;
    // Both flags together move the monster one stage on: free to slowed, slowed to frozen, and a
    // frozen one stays as it is. A single flag is applied directly.
    if (slow && freeze) {
        if (!monster->IsFrozen()) {
            if (monster->IsSlowed())
                monster->SetFrozen(hero, true);
            else
                monster->SetSlowed(hero, true);
        }
    } else if (slow) {
        monster->SetSlowed(hero, true);
    } else if (freeze) {
        monster->SetFrozen(hero, true);
    }
    if (m_SwingFlags & kFear)
        if (IKryCard* fear = KryObj::CardOfClass(kFearCard, "KryFearCard")) {
            const u8 state = KryObj::CardState(fear);
            const u32 k = KryObj::CardLevelIndex(fear);
            static const char* const kTimes[3] = {"L1 Effect", "L2 Effect", "L3 Effect"};
            // The level index picks one of three columns and must therefore stay within 0 to 2.
            // Bosses are scared for half the time.
            f32 duration = KryObj::CardCell(fear, kTimes[k]);
            if (monster->IsBoss()) duration *= 0.5f;
            const s32 v = fear->FindVariantParam('V');
            part->ScareFor(duration, state >= 3, state >= 4 ? 0.4f : -1.0f, v >= 0, v > 0, state);
        }
    // Last, because it uses up the stun and burn flags that were left set above.
    if (m_SwingFlags & kKnockBack) ApplyKnockBack(dungeon, monster.Get());
}

// Wakes the monster if asked to, then lets the blow act on a raised shield. Swings without one of
// the three shield flags leave the shield alone and are not marked as absorbed here. kShieldItself
// is tested first, so it wins over the breaker and wake flags.
void KrySwistObj::HitMagicShield(KryDungObj* monster, KryIMonster* part) {
    if ((m_SwingFlags & kWake) && !part->IsMonsterTriggered()) part->TriggerByHit();
    if (!part->IsShieldUp()) return;
    if (m_SwingFlags & kShieldItself) {
        part->StrikeShield();
    } else if (m_SwingFlags & (kShieldBreaker | kWake)) {
        part->StrikeActiveShield((m_SwingFlags & kShieldBreaker) && part->GetShieldState() >= 4 ? 3 : 0);
    } else {
        return;
    }
    if (!(m_SwingFlags & kNeverAbsorbed)) m_SwingFlags |= kAbsorbed;
    (void)monster;
}

// Reports a landed blow through the s_OnBlowLanded hook, if one is set. It runs after
// HitMagicShield, so it sees the shield as that call left it, and it leaves out blows aimed at the
// shield itself.
void KrySwistObj::FeedRelicRage(KryDungObj* monster, KryIMonster* part) {
    if (m_SwingFlags & kShieldItself) return;
    IKryCard* rage = KryObj::CardOfClass(kRelicRage, "KryRelicRageCard");
    if (!rage || part->IsShieldUp() || part->GetState() == DMS_CASTING || part->IsRageImmune() || !KryObj::IsCardReady(rage))
        return;
    if (s_OnBlowLanded) s_OnBlowLanded(monster, m_SwingFlags);
}

void KrySwistObj::TryMightyBlowLeap(KryDungeonBase* dungeon, KryDungObj* monster) {
    if (!KryObj::IsCardReady(KryObj::CardOfClass(kMightyBlow, "KryMightyBlowCard")) || !KryObj::Hero(dungeon)) return;
    std::vector<KryDungObj*> list = KryObj::NearbyMonsters(dungeon, monster->m_X, monster->m_Y, 250.0f, monster);
    if (list.empty() || !s_LeapAt) return;
    // Starts at a random place and walks round the list to the first targetable monster: with
    // three entries and a start of 2 the order is 2, 0, 1. This way each entry is tried once and a
    // leap happens if any of them qualifies.
    const u32 start = Vek::GetRandomEngine().NextBelow(u32(list.size()));
    for (u32 i = 0; i < list.size(); ++i) {
        KryDungObj* m = list[(start + i) % list.size()];
        if (KryIMonster* p = KryAs<KryIMonster>(m); p && p->IsTargetable()) {
            s_LeapAt(m);
            return;
        }
    }
}

// Sends extra sword strikes at monsters near the one hit, within the card's level amount.
void KrySwistObj::TriggerShadowSwords(KryDungeonBase* dungeon, KryDungObj* monster) {
    // A sword strike starts no further swords; without this test one blow could set off an endless
    // chain.
    if (m_SwingFlags & kShadowSword) return;
    IKryCard* card = KryObj::CardOfClass(kShadowSwordCard, "KryShadowSwordCard");
    if (!KryObj::Hero(dungeon) || !KryObj::IsCardReady(card)) return;
    const u8 state = KryObj::CardState(card);
    auto* sword = dynamic_cast<KryIPassiveCard*>(card->GetCardObject());
    const f32 range = sword ? sword->GetLevelAmount() : 0.0f;
    std::vector<KryDungObj*> list = KryObj::NearbyMonsters(dungeon, monster->m_X, monster->m_Y, range, monster);
    std::erase_if(list, [](KryDungObj* m) {
        KryIMonster* p = KryAs<KryIMonster>(m);
        return !p || !p->IsTargetable();
    });
    // Shuffles the whole list evenly, so that taking the first n entries below gives random
    // monsters without repeats.
    for (size_t i = list.size(); i > 1; --i) std::swap(list[i - 1], list[Vek::GetRandomEngine().NextBelow(u32(i))]);
    const size_t n = std::min<size_t>(list.size(), state >= 4 ? 2 : 1);
    const u32 flags = state >= 3 ? 0x80000u : 0x81000u;
    u32 extra = 0;
    KryDamageRecord damage{KryObj::WhetstoneDamage(extra, kShockwaveKind3), 0, 0};
    for (size_t i = 0; i < n; ++i) {
        Strike(dungeon, list[i], 4, flags | extra, damage, nullptr, kHandToHand, 1.0f);
        dungeon->PlayDungSoundByName("sound_kry\\shadow_sword.ogg", 0, list[i]->m_X, list[i]->m_Y, 1.0f, 1.0f);
    }
}

// Launches new missiles from the struck monster. Directions are collected first, towards nearby
// monsters where there are some and along fixed angles otherwise, and then each one becomes a
// missile if its start lies on the floor.
void KrySwistObj::SplitMissile(KryDungeonBase* dungeon, KryDungObj* target) {
    KryIMissile* missile = KryAs<KryIMissile>(m_Missile.Get());
    if (!missile || missile->GetSplitCount() < 1) return;
    const u8 split = missile->GetSplitCount();
    const u8 kind = split > 1 ? missile->GetMissileKind() : 0;
    // Two pieces, or four when the split count is 3 and the target has just died. It is at least
    // 2, which the division by n - 1 below depends on.
    const u32 n = split == 3 && target->IsDead() ? 4 : 2;
    const Vek::Point2D_f32 f = UnitOf(missile->GetMissileVelocity().m_X, missile->GetMissileVelocity().m_Y);
    std::vector<Vek::Point2D_f32> directions;
    auto rotated = [&](f32 a) {
        return Vek::Point2D_f32{f.m_X * std::cos(a) - f.m_Y * std::sin(a), f.m_X * std::sin(a) + f.m_Y * std::cos(a)};
    };
    std::vector<KryDungObj*> near =
        split > 1 ? KryObj::NearbyMonsters(dungeon, target->m_X, target->m_Y, 600.0f, target) : std::vector<KryDungObj*>{};
    if (!near.empty() && near.size() < n) {
        bool used[4] = {};
        for (KryDungObj* m : near) {
            const Vek::Point2D_f32 d = UnitOf(m->m_X - target->m_X, m->m_Y - target->m_Y);
            directions.push_back(d);
            const f32 cr = d.m_Y * f.m_X - d.m_X * f.m_Y, p = d.m_X * f.m_X + d.m_Y * f.m_Y;
            // Sorts the monster's direction into one of four slots around the flight, at -45, -15,
            // 15 and 45 degrees. A value of 0.83 is the cosine of about 34 degrees and parts inner
            // from outer slots: a monster 20 degrees to the positive side marks slot 2.
            used[cr * p < 0 ? (p >= 0.83f ? 1 : 0) : (p >= 0.83f ? 2 : 3)] = true;
        }
        // Both orders try the two inner slots before the outer ones; the random bit only decides
        // which side goes first.
        static const u32 kOrderA[4] = {1, 2, 0, 3}, kOrderB[4] = {2, 1, 3, 0};
        const u32* order = (KryObj::Draw() & 1) == 0 ? kOrderB : kOrderA;
        // Fills up with free slots until there are n directions: slot 2 is 2 * 30 - 45 = 15
        // degrees. Each monster marks at most one of the four slots, so enough are left.
        for (u32 i = 0; i < 4 && directions.size() < n; ++i)
            if (!used[order[i]]) directions.push_back(rotated(f32(order[i]) * kPi / 6.0f - kPi / 4.0f));
    } else if (!near.empty()) {
        for (size_t i = near.size(); i > 1; --i) std::swap(near[i - 1], near[Vek::GetRandomEngine().NextBelow(u32(i))]);
        for (u32 i = 0; i < n; ++i) directions.push_back(UnitOf(near[i]->m_X - target->m_X, near[i]->m_Y - target->m_Y));
    } else {
        // With no monster to aim at, the pieces form an even fan centred on the flight: -22.5 and
        // 22.5 degrees for two, -45, -15, 15 and 45 for four.
        for (u32 i = 0; i < n; ++i)
            directions.push_back(rotated(f32(i) * (f32(n) * kPi / 8.0f) / f32(n - 1) - f32(n) * kPi / 16.0f));
    }
    if (IKryCard* charm = KryObj::Card(kFletcherCharm); KryObj::IsCardSlotted(charm)) KryObj::FlashCard(charm);
    // Only these two flag bits pass to the pieces; 0x8 is the one that lets a missile cause fear
    // in RollHitEffects.
    const u32 keep = missile->GetMissileFlags() & 0xAu;
    for (const Vek::Point2D_f32& d : directions) {
        // Starts each piece 10 units outside the target's radius. Those that would start off the
        // floor are skipped, so fewer than n may fly.
        const f32 reach = target->m_Radius + 10.0f;
        const Vek::Point2D_f32 start{target->m_X + d.m_X * reach, target->m_Y + d.m_Y * reach};
        if (!dungeon->IsPointOnFloor(start.m_X, start.m_Y)) continue;
        Vek::RefPtr<KryDungObj> made = KryCreateDungObj(KryClassName::kMissile);
        KryIMissile* split = KryAs<KryIMissile>(made.Get());
        if (!split) return;
        split->Launch(missile->GetSource(), kind, s8(std::min<s32>(missile->GetMissileDamage(), 127)), true, 0, 0,
                      missile->GetSpeedValue(), false, start, d);
        if (keep) split->SetMissileFlags(u16(keep), 0);
        split->SetLastHit(target);
        if (keep) made->m_Flags |= kDungObjRenderTop;
        if (kind == 4) split->SetSeekPoint(0.2f, {start.m_X + d.m_X * 500.0f, start.m_Y + d.m_Y * 500.0f});
        dungeon->AddObject(made.Get(), false);
    }
}

// The s_UseBoltBurst hook is told whether the blow killed and decides by its result whether the
// missiles fly. Card and hook are both needed.
void KrySwistObj::TryBoltBurst(KryDungeonBase* dungeon, KryDungObj* monster, bool killed) {
    if (!KryObj::CardOfClass(kIceBolt, "KryIceAndFireBoltCard") || !s_UseBoltBurst) return;
    if (s_UseBoltBurst(killed))
        if (KryDungeon* level = KryObj::Level(dungeon)) level->LaunchMissilesAtNearbyMonsters(monster, 6, 2);
}

void KrySwistObj::TryOrbBurst(KryDungeonBase* dungeon, KryDungObj* monster) {
    IKryCard* ring = KryObj::CardOfClass(kExecutionerRing, "KryArtifactCard");
    if (!KryObj::IsCardReady(ring)) return;
    const s32 k = ring->FindVariantParam('P');
    // About 3 draws in 100 pass, and only for a ring with the 'P' parameter.
    if (k < 0 || KryObj::Draw01() > 0.03f) return;
    KryDungeon* level = KryObj::Level(dungeon);
    if (!level) return;
    for (u8 kind : {u8(1), u8(0)}) {
        // Drawn anew for each of the two kinds: a parameter of 0 gives 9, 12 or 15 orbs, a
        // parameter of 1 gives 12, 16 or 20.
        const s32 count = (k + 3) * s32(3 + Vek::GetRandomEngine().NextBelow(3));
        level->DropOrbs(kind, count, 0, monster->GetPos(), 10.0f, 40.0f);
    }
}

// Places the fire at the monster, or further away from the hero if it would reach him there.
void KrySwistObj::SetTargetOnFire(KryDungeonBase* dungeon, KryDungObj* monster) {
    KryDungeon* level = KryObj::Level(dungeon);
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!level || !hero) return;
    const f32 reach = KryObj::DungeonGlobal("fire_radius");
    Vek::Point2D_f32 p = monster->GetPos();
    const Vek::Point2D_f32 d = UnitOf(p.m_X - hero->m_X, p.m_Y - hero->m_Y);
    auto touches = [&] {
        const f32 dx = p.m_X - hero->m_X, dy = p.m_Y - hero->m_Y;
        return dx * dx + dy * dy + hero->m_Radius * hero->m_Radius < reach * reach;
    };
    // Moves the spot away from the hero in steps of 20, at most 200 in all. With a reach of 60 and
    // a hero radius of 25 the distance must be about 54.5 or more, so a monster at 30 gets its
    // fire at 70, after two steps.
    for (s32 i = 0; i < 10 && touches(); ++i) p = {p.m_X + 20.0f * d.m_X, p.m_Y + 20.0f * d.m_Y};
    // Still too close, for instance when both stand on the same spot and there is no direction to
    // move in: no fire is placed.
    if (touches()) return;
    level->AddFireOnPos(KryObj::FireTicks(), true, false, p.m_X, p.m_Y, 1.0f);
}

// Looks for the longest throw away from the hero that the throw control accepts, from 200 down to
// 0 in steps of 20. If none is accepted, the monster is not thrown.
void KrySwistObj::ApplyKnockBack(KryDungeonBase* dungeon, KryDungObj* monster) {
    KryDungObj* hero = KryObj::Hero(dungeon);
    if (!hero) return;
    const f32 vs = VerticalScale(dungeon);
    const Vek::Point2D_f32 d = UnitOf(m_X - hero->m_X, (m_Y - hero->m_Y) / vs);
    // Hands on the stun and burn that ResolveHit held back, as flags of the throw.
    const u32 flags = ((m_SwingFlags & kStun) ? 0x80u : 0u) | ((m_SwingFlags & kBurn) ? 0x41u : 0x01u);
    for (s32 distance = 200; distance >= 0; distance -= 20) {
        // A fresh control for each distance, so a refused try leaves nothing behind for the next
        // one; the reference frees it on the way round the loop.
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (!control->TrySetupThrow(monster, dungeon, flags, 1.0f, 1.0f, KryDamageRecord{}, false,
                                    monster->m_X + d.m_X * f32(distance), monster->m_Y + d.m_Y * f32(distance)))
            continue;
        dungeon->AddObject(control.Get(), false);
        dungeon->AddFxOnPos("effects\\missile_knock_hit_fx.vek", {monster->m_X, monster->m_Y + 1.0f});
        return;
    }
}

/*
 * Sets figures with the hero's looks around him that shoot at monsters by themselves. PlaceDecoys
 * rates the floor around the hero by how many monsters can be seen from each cell and fills the
 * best cells with waiting decoys. Each decoy's Update then leads it from waiting through appearing
 * to a loop of seeking and shooting, and at the end through disappearing to its removal. The
 * controller ends decoys by setting m_Dismissed, and a decoy whose controller is gone sets it for
 * itself. GetSlowTimeFactor sets the pace of the shots and is also offered to the player code as a
 * hook.
 */
#include "game/spells/kry_rogue_decoys.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryRogueDecoyObj, "KryRogueDecoyObj",
                    Vek::ClassSpec<KryRogueDecoyObj>().UnnamedOnly().Base<KryVisualBaseSmoothedObj>())
VEK_IMPLEMENT_CLASS(KryRogueDecoyCtrlObj, "KryRogueDecoyCtrlObj",
                    Vek::ClassSpec<KryRogueDecoyCtrlObj>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpellKit;

namespace {

constexpr u32 kQuickeningCard = 17, kSplitArrowCard = 18, kQuiverCard = 20;

// The hero, or a missile or lob the hero made.
bool FromHero(KryDungObj* source, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!source || !hero) return false;
    if (source == hero) return true;
    // The first interface that fits decides: a missile with another source is refused without
    // being tried as a lob.
    if (KryIMissile* missile = KryAs<KryIMissile>(source)) return missile->GetSource() == hero;
    if (KryILob* lob = KryAs<KryILob>(source)) return lob->GetOwner() == hero;
    return false;
}

bool IsOnHerosSide(KryDungObj* source) { return source && source->m_OutlineColor == KryMissileObj::kPlayerSide; }

// A monster a decoy may shoot at.
bool IsShootable(KryDungeonBase* dungeon, KryDungObj* decoy, KryDungObj* obj) {
    auto* monster = Vek::VekCast<KryMonsterObj>(obj);
    if (!monster || !monster->CanBeTargeted()) return false;
    if (monster->m_BossData && (monster->m_BossData->m_StageKind == 1 || monster->m_BossData->m_StageKind == 2))
        return false;
    if (monster->m_CastingObj.Get()) return false;
    if (monster->GetLinkInfo() && monster->GetLinkInfo()->m_Count != 0) return false;
    // The line test comes last, so it runs just for monsters that passed the others. It is
    // measured from the decoy, which may see a monster that the hero does not.
    return KrySpells::IsSegmentClear(dungeon, decoy->GetPos(), monster->GetPos());
}

}  // namespace

// The result is a duration, so a smaller one means faster actions, and callers that need a rate
// must invert it as Shoot does.
f32 Kry::GetSlowTimeFactor() {
    // Without the globals (no table loaded) the actions take a second.
    const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    const f32 time = game && *game->m_Cells.m_PlayerActionTime > 0 ? *game->m_Cells.m_PlayerActionTime : 1.0f;
    f32 factor = 1.0f;
    IKryCard* card = CardOfClass(kQuickeningCard, nullptr);
    // Card state 2 gives 0.7, state 3 gives 0.6 and state 4 gives 0.5 of the plain time. The
    // signed cast lets a state below 2 count as a negative step: state 1 gives 0.8.
    if (card && card->IsActive() && Counts(card))
        factor = 1.0f - (0.3f + 0.1f * f32(s32(VariantState(card)) - 2));
    return time * factor;
}

// ---- decoy ----------------------------------------------------------------------

KryRogueDecoyObj::KryRogueDecoyObj() { Reset(); }

KryRogueDecoyObj::KryRogueDecoyObj(KryRogueDecoyCtrlObj* controller, const char* hierarchy) {
    m_Controller.Reset(controller);
    Reset();
    SetHierarchy(hierarchy, u8(Vek::GetRandomEngine().Next() % 15));
}

// Both constructors share these starting values. The controller reference is left alone, which is
// why the second constructor may set it first. PlaceDecoys later replaces the seeking state with
// the waiting one.
void KryRogueDecoyObj::Reset() {
    // PickTarget refills this list again and again; the room set aside spares it allocations for
    // up to 32 monsters.
    m_Candidates.reserve(32);
    m_Flags = 0x10b;
    m_Radius = 40.0f;
    m_OutlineColor = 2;
    m_Element = 0;
    m_SpecialChance = m_ElementChance = 0;
    m_Dismissed = 0;
    m_State = kSeek;
    m_Timer = 0;
    m_Scale = 1.0f;
}

namespace {

// A decoy waits at most a second or two for its turn to appear.
constexpr f32 kLongestWait = 60.0f;

}  // namespace

void KryRogueDecoyObj::SetElementLight(s32 element) {
    static const u32 kColors[4] = {0xffb9e1ffu, 0xffffb9a0u, 0xffa0a0ffu, 0xffa0ffa0u};
    // An element outside 1 to 3 takes the first colour, so any value is fit for this lookup.
    const u32 color = kColors[element >= 1 && element <= 3 ? element : 0];
    SetLightParams(5.0f, Vek::Color(color), 6, false, true);
}

// Looks for a monster within 750 units and returns null when none can be shot at. An unshielded
// monster beats a shielded one at any distance, and distance decides only between equals: a
// shielded one at 100 loses to an unshielded one at 700.
KryDungObj* KryRogueDecoyObj::PickTarget(KryDungeonBase* dungeon) {
    m_Candidates.clear();
    if (!dungeon) return nullptr;
    dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 750.0f, kDungObjNeverTarget, m_Candidates);
    KryDungObj* best = nullptr;
    bool bestShielded = true;
    f32 bestDist = 0;
    for (const Vek::WeakPtr<KryDungObj>& ref : m_Candidates) {
        KryDungObj* obj = ref.Get();
        if (!IsShootable(dungeon, this, obj)) continue;
        // The plain cast is allowed because IsShootable has just refused everything that is not a
        // monster.
        const bool shielded = static_cast<KryMonsterObj*>(obj)->HasActiveShield();
        const f32 d = KrySpells::DistSq(GetPos(), obj->GetPos());
        if (!best || (bestShielded && !shielded) || (shielded == bestShielded && d < bestDist)) {
            best = obj;
            bestShielded = shielded;
            bestDist = d;
        }
    }
    return best;
}

void KryRogueDecoyObj::Shoot(KryDungeonBase* dungeon, KryDungObj* target) {
    if (!dungeon || !target) return;
    // Aim: the body turns to the target and makes one shot's motion.
    const f32 dx = target->m_X - m_X, dy = target->m_Y - m_Y;
    // The circle has 16 directions, and pi/16 is half of one, so cutting off the fraction below
    // picks the nearest. A target straight along +y gives pi/16, then 0.5 + 10 = 10.5 and
    // direction 10. One along +x gives 25pi/16 after wrapping, then 22.5 and direction 22 % 16 =
    // 6.
    f32 angle = KrySpellKit::kPi / 16.0f - std::atan2(dx, dy);
    while (angle < 0) angle += KrySpellKit::kTwoPi;
    while (angle >= KrySpellKit::kTwoPi) angle -= KrySpellKit::kTwoPi;
    const u8 dir = u8(s32(angle / KrySpellKit::kTwoPi * 16.0f + 10.0f) % 16);
    const Vek::Point2D_f32 u = KrySpells::Unit({dx, dy});
    if (m_HierInst) {
        SetInstanceDirection(dir);
        // The mover gets a rate, the inverse of the action time: 0.5 seconds gives 2. Its push of
        // 15 units points at the target, with y divided by the vertical scale as in Render.
        auto* mover = new KryActionMover(1.0f / Kry::GetSlowTimeFactor(), u.m_X * 15.0f,
                                         u.m_Y * 15.0f / KrySpells::VerticalScale(dungeon), 1);
        // Update watches this mover to learn when the shot is over and takes an empty reference as
        // finished, so a decoy without a hierarchy does not get stuck in the shooting state.
        m_Action.Reset(mover);
        m_HierInst->InsertMover(mover, true);
    }

    u8 kind = 0, bounces = 0;
    f32 speed = 1.0f;
    // Kind 0 is the plain arrow. The decoy's own element is rolled first, and the quiver below may
    // only change an arrow that is still plain.
    if (m_Element != 0 && Vek::GetRandomEngine().NextFloat01() < m_ElementChance) kind = u8(m_Element);
    // One roll opens both card effects, so a special shot can gain the quiver's speed and the
    // split arrow's bounces together.
    if (m_SpecialChance > 0 && Vek::GetRandomEngine().NextFloat01() <= m_SpecialChance) {
        IKryCard* quiver = CardOfClass(kQuiverCard, nullptr);
        if (Counts(quiver)) {
            speed *= 1.3f;
            const u8 state = VariantState(quiver);
            u32 roll = 0;
            if (kind == 0 && (state == 3 || state == 4) && Kry::RollChance(state == 3 ? 10 : 15, roll)) {
                static const u8 kKinds[4] = {3, 1, 2, 4};
                // The two low bits of the roll choose the kind: a roll of 7 gives index 3 and kind
                // 4, a roll of 4 gives index 0 and kind 3.
                kind = kKinds[roll & 3];
            }
        }
        IKryCard* split = CardOfClass(kSplitArrowCard, nullptr);
        // State 3 gives 2 bounces. The max is needed because state 0 would give -1, which as a
        // byte is 255.
        if (Counts(split)) bounces = u8(std::max(0, s32(VariantState(split)) - 1));
    }
    Vek::RefPtr<KryMissileObj> missile(new KryMissileObj());
    // The arrow starts on the rim of the decoy's circle, 40 units from its middle with the radius
    // set in Reset.
    const Vek::Point2D_f32 start{m_X + u.m_X * m_Radius, m_Y + u.m_Y * m_Radius};
    // The hero's object is handed over here, not the decoy. Kind 4 differs from the rest twice: it
    // is launched with 3 in place of 1 and is the one kind that is given the target.
    missile->Launch(dungeon->GetPlayerObj(), kind, kind == 4 ? 3 : 1, true, 0, bounces, speed, false, start, u);
    missile->SetMissileFlags(0, KryMissileObj::kOrangeMark | KryMissileObj::kMagentaMark);
    if (kind == 4) missile->SetTargetObj(target);
    dungeon->AddObject(missile.Get(), false);
}

void KryRogueDecoyObj::SparksOn(KryDungeonBase* dungeon) {
    if (m_HierInst) {
        m_HierInst->InsertMover(new KryFadeMover(0.75f, 0, true), true);
        static const u32 kMulti[4] = {0, 0xffff805cu, 0xff4080ffu, 0xff5cff5cu};
        static const u32 kAdd[4] = {0, 0xff8000u, 0x0080ffu, 0x00ff00u};
        // Element 0 keeps the figure's own colours, so the first entry of both tables is a filler
        // that is not read.
        if (m_Element >= 1 && m_Element <= 3) {
            auto* tint = new KryColorizeMover(-1.0f, Vek::Color(kMulti[m_Element]), Vek::Color(kAdd[m_Element]), 0.1f, 0);
            m_Tint.Reset(tint);
            m_HierInst->InsertMover(tint, true);
        }
    }
    KrySpells::PlayAt(dungeon, "sound_kry\\decoy_phasing.ogg", GetPos());
}

void KryRogueDecoyObj::SparksOff(KryDungeonBase* dungeon) {
    if (m_HierInst) m_HierInst->InsertMover(new KryFadeMover(0.75f, 0, false), true);
    // The light's fade is given to an object of its own in the level, apart from the figure's
    // fade, which is a mover of the hierarchy.
    if (dungeon && HasLight()) {
        Vek::RefPtr<KryLightFadeObj> fade(new KryLightFadeObj(3.0f, this));
        dungeon->AddObject(fade.Get(), false);
    }
    KrySpells::PlayAt(dungeon, "sound_kry\\decoy_phasing.ogg", GetPos());
}

void KryRogueDecoyObj::Update(VekTime dtIn, KryDungeonBase* dungeon) {
    const f32 dt = f32(dtIn);
    SmoothMove(dt, 0.1f, dungeon, true, false);
    // Without its controller nobody could dismiss the decoy any more, so the loss itself counts as
    // dismissal.
    if (!m_Controller.Get()) m_Dismissed = 1;
    auto wobble = [this](f32 power, f32 speed) {
        if (!m_HierInst) return;
        m_HierInst->SetWobblePower(power);
        m_HierInst->SetWobbleSpeed(speed);
    };
    switch (m_State) {
        case kSeek:
            if (m_Dismissed) {
                SparksOff(dungeon);
                m_State = kDisappearing;
                m_Timer = 0;
                break;
            }
            m_Timer -= dt;
            // States hand over with a timer of 0, so the first search comes at once. After a
            // failed search the next waits 0.0625 seconds, which limits the radius and line tests
            // to about 16 a second.
            if (m_Timer <= 0) {
                if (KryDungObj* target = PickTarget(dungeon)) {
                    Shoot(dungeon, target);
                    m_State = kShooting;
                    m_Timer = 0;
                } else {
                    m_Timer = 0.0625f;
                }
            }
            break;
        case kShooting:
            // A dismissal cuts the shot's motion short; the arrow itself is already in the level
            // by then.
            if (m_Dismissed) {
                SparksOff(dungeon);
                m_State = kDisappearing;
                m_Timer = 0;
            } else if (!m_Action.Get() || m_Action.Get()->IsFinished()) {
                m_State = kSeek;
                m_Timer = 0;
            }
            break;
        // The timer runs down in this state and up in the two phasing states, so each change of
        // state has to set it to 0.
        case kWaiting:
            m_Timer -= dt;
            if (m_Timer <= 0) {
                SparksOn(dungeon);
                m_State = kAppearing;
                m_Timer = 0;
            }
            break;
        case kAppearing: {
            m_Timer += dt;
            const f32 p = std::min(1.0f, m_Timer / kAppearTime);
            // The wobble starts at power 53 and speed 1.5, the values PlaceDecoys sets, so nothing
            // jumps when the decoy comes into view. It settles at 3 and 1.
            wobble((1.0f - p) * 50.0f + 3.0f, (1.0f - p) * 0.5f + 1.0f);
            if (m_Timer / kAppearTime >= 1.0f) {
                m_State = kSeek;
                m_Timer = 0;
            }
            break;
        }
        case kDisappearing: {
            m_Timer += dt;
            // The factor ends at 0.66, not 1: the wobble grows from power 3 to 36 and from speed 1
            // to 1.33, less than at the appearing.
            const f32 c = m_Timer / kDisappearTime * 0.66f;
            wobble(50.0f * c + 3.0f, 0.5f * c + 1.0f);
            if (m_Timer / kDisappearTime >= 1.0f) {
                m_State = kGone;
                m_Timer = 0;
            }
            break;
        }
        // The gone state lasts until the next update, which removes the decoy. Render, the target
        // lists and Damage already pass it over in the meantime.
        default:
            if (dungeon) dungeon->RemoveObject(this, 0);
            break;
    }
}

void KryRogueDecoyObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!m_HierInst || m_State == kWaiting || m_State == kGone) return;
    const f32 x = m_DrawnX, y = m_DrawnY / KrySpells::VerticalScale(dungeon);
    // Passes 0 to 2: see-through, additive, see-through.
    m_HierInst->Render(f32(dt), 0, Vek::Color(0xf0ffffffu), false, 1, x, y);
    m_HierInst->Render(f32(dt), 1, Vek::Color(0xe1ffffffu), false, 2, x, y);
    m_HierInst->Render(f32(dt), 2, Vek::Color(0xffffffffu), false, 1, x, y);
    // The passes set their own blend modes, so mode 1 is put back for whatever is drawn next.
    Vek::Graphics::SetBlendMode(1);
}

s32 KryRogueDecoyObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!other || (hero && other == hero)) return -1;
    return 1;
}

// A hit costs the decoy nothing: the damage record is not read, and the hit only adds a shake with
// a red colour and returns 1. Decoys end by dismissal alone. Hits from the hero's side and hits
// during the phasing return 0.
s32 KryRogueDecoyObj::Damage(KryDungObj* source, KryDamageRecord&, KryDungeonBase* dungeon, f32, f32) {
    if (m_State == kAppearing || m_State == kDisappearing || m_State == kGone) return 0;
    if (IsOnHerosSide(source) || FromHero(source, dungeon)) return 0;
    if (m_HierInst) m_HierInst->InsertMover(new KryHitMover(20.0f, 3.0f, Vek::Color(0xffff0000u)), true);
    return 1;
}

bool KryRogueDecoyObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseSmoothedObj::Serialize(ser, dungeon)) return false;
    if (!SerializeRef(dungeon, ser, m_Controller) || !SerializeRef(dungeon, ser, m_Spare)) return false;
    Vek::BlockIO io(ser);
    // The shot's mover is no level object: its reference is written as none
    // and read past, never kept for the level to fill in later.
    u32 action = 0;
    if (!io.U32(action).Ok()) return false;
    io.S32(m_Element).S32(m_Dismissed).S32(m_State).F32(m_ElementChance).F32(m_SpecialChance).F32(m_Timer).F32(
        m_Scale);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        // Update treats a state past the known ones like the gone state and would remove the
        // decoy, so such a value is refused here.
        if (m_State < kSeek || m_State > kGone || !std::isfinite(m_Timer) || !std::isfinite(m_Scale)) return false;
        // A waiting or appearing decoy heeds no dismissal until its timer is through.
        if (!KrySavedRange(true, "KryRogueDecoyObj::Serialize")
                 .Real("timer", m_Timer, -1.0f, kLongestWait)
                 .Int("element", m_Element, 0, 3)
                 .Ok())
            return false;
        // The shot in flight is not saved: a loaded decoy seeks again.
        if (m_State == kShooting) m_State = kSeek;
        // The light follows from the element, so it is set again from the loaded value.
        SetElementLight(m_Element);
    }
    return true;
}

// ---- controller -----------------------------------------------------------------

KryRogueDecoyCtrlObj::KryRogueDecoyCtrlObj() { m_Flags = 0x940; }

// This only sets a mark, which each decoy acts on in its own Update. The entries stay in the list,
// so old and new decoys can stand in it side by side, and readers have to skip empty references
// and gone decoys.
void KryRogueDecoyCtrlObj::DismissAll() {
    for (const Vek::WeakPtr<KryDungObj>& ref : m_Decoys)
        if (auto* decoy = Vek::VekCast<KryRogueDecoyObj>(ref.Get())) decoy->m_Dismissed = 1;
}

KryDungObj* KryRogueDecoyCtrlObj::FindNearestDecoy(f32 x, f32 y, f32& distSq) const {
    KryDungObj* best = nullptr;
    for (const Vek::WeakPtr<KryDungObj>& ref : m_Decoys) {
        auto* decoy = Vek::VekCast<KryRogueDecoyObj>(ref.Get());
        if (!decoy || !decoy->IsInGrid() || decoy->m_State == KryRogueDecoyObj::kGone) continue;
        const f32 d = KrySpells::DistSq({x, y}, decoy->GetPos());
        // The caller's distSq is not used as a limit: the first decoy overwrites it, whatever it
        // held. When null is returned it is left untouched.
        if (!best || d < distSq) {
            best = decoy;
            distSq = d;
        }
    }
    return best;
}

void KryRogueDecoyCtrlObj::PlaceDecoys(f32 specialChance, KryDungeonBase* dungeon, u32 count) {
    // The old decoys are dismissed before any test, so they go even when no new ones can be
    // placed.
    DismissAll();
    KryDungObj* hero = dungeon ? dungeon->GetPlayerObj() : nullptr;
    KryCharacter* ch = Character();
    if (!hero || !ch) return;
    const VekString file = ch->GetAppearanceFile();
    const f32 elementChance = KrySpells::Values().m_DecoyElementChance;
    std::vector<s32> elements{0};
    if (elementChance > 0) {
        elements = {1, 2, 3};
        // A shuffle from the end, with each swap partner drawn from the part not yet settled,
        // makes all six orders of the three elements possible.
        for (size_t i = elements.size(); i > 1; --i)
            std::swap(elements[i - 1], elements[Vek::GetRandomEngine().NextBelow(u32(i))]);
    }
    // A square of 1700 round the hero in 10 x 10 cells of 170.
    constexpr s32 kCells = 10;
    constexpr f32 kCell = 170.0f, kHalf = 850.0f;
    const f32 x0 = hero->m_X - kHalf, y0 = hero->m_Y - kHalf;
    s32 score[kCells][kCells];
    auto centre = [&](s32 cx, s32 cy) {
        return Vek::Point2D_f32{x0 + (f32(cx) + 0.5f) * kCell, y0 + (f32(cy) + 0.5f) * kCell};
    };
    for (s32 cy = 0; cy < kCells; ++cy)
        for (s32 cx = 0; cx < kCells; ++cx) {
            const Vek::Point2D_f32 c = centre(cx, cy);
            // The limit of 10000 is 100 squared. A cell is usable when its centre lies on the
            // floor, more than 100 units from the path, and clear of walls within 100.
            const bool ok = dungeon->IsPointOnFloor(c.m_X, c.m_Y) && KrySpells::PathDistanceSq(dungeon, c) > 10000.0f &&
                            !dungeon->TestWallsInRadius(c.m_X, c.m_Y, 100.0f) &&
                            KrySpells::DistSq(c, hero->GetPos()) >= 10000.0f;
            // -1 bars a cell for good, while 0 means usable with no monster in view yet. The
            // counting below therefore has to skip negative cells.
            score[cy][cx] = ok ? 0 : -1;
        }
    // Monsters may stand outside the square, so the cell number is clamped. With x0 = 0, an x of
    // 400 gives 2.35 and column 2, while -50 gives -1 and is drawn to column 0.
    auto column = [&](f32 x) { return std::clamp(s32(std::floor((x - x0) / kCell)), 0, kCells - 1); };
    auto row = [&](f32 y) { return std::clamp(s32(std::floor((y - y0) / kCell)), 0, kCells - 1); };
    // Each monster counts for cells up to 500 units away on either axis. One standing 850 + 500 =
    // 1350 from the hero can just reach the edge of the square, so nothing farther matters.
    for (KryDungObj* m : KrySpells::MonstersWithin(dungeon, hero->GetPos(), kHalf + 500.0f)) {
        auto* monster = Vek::VekCast<KryMonsterObj>(m);
        if (!monster || u32(monster->GetState()) >= 11 || (monster->GetMonsterFlags() & kMonsterUntargetable)) continue;
        for (s32 cy = row(m->m_Y - 500.0f); cy <= row(m->m_Y + 500.0f); ++cy)
            for (s32 cx = column(m->m_X - 500.0f); cx <= column(m->m_X + 500.0f); ++cx)
                if (score[cy][cx] >= 0 && KrySpells::IsSegmentClear(dungeon, m->GetPos(), centre(cx, cy)))
                    ++score[cy][cx];
    }
    for (u32 i = 0; i < count; ++i) {
        s32 best = -1;
        std::vector<std::pair<s32, s32>> top;
        for (s32 cy = 0; cy < kCells; ++cy)
            for (s32 cx = 0; cx < kCells; ++cx) {
                if (score[cy][cx] < 0 || score[cy][cx] < best) continue;
                // A higher score throws out the cells gathered so far, while an equal one joins
                // them. Scores of 0, 2, 2 leave the two cells with 2, and the draw below picks
                // between them.
                if (score[cy][cx] > best) top.clear();
                best = score[cy][cx];
                top.push_back({cx, cy});
            }
        // All usable cells are taken, so fewer decoys than asked for may stand; those already
        // placed remain.
        if (top.empty()) {
            Vek::Log(Vek::kLogWarning, "Decoy: could not find position (%u)", count);
            return;
        }
        const auto [cx, cy] = top[Vek::GetRandomEngine().NextBelow(u32(top.size()))];
        // A taken cell is barred, so no two decoys of one placing share it. Its neighbours stay
        // open.
        score[cy][cx] = -1;
        Vek::RefPtr<KryRogueDecoyObj> decoy(new KryRogueDecoyObj(this, file.c_str()));
        decoy->m_SpecialChance = specialChance;
        // The shuffled elements are dealt out in turn: with 2, 3, 1 the fourth decoy gets 2 again.
        decoy->m_Element = elements[i % elements.size()];
        decoy->m_ElementChance = elementChance;
        const Vek::Point2D_f32 c = centre(cx, cy);
        decoy->SetPos(c.m_X, c.m_Y);
        decoy->SetElementLight(decoy->m_Element);
        decoy->m_State = KryRogueDecoyObj::kWaiting;
        // The decoys appear one after another: the first at once, the third 0.25 seconds later.
        decoy->m_Timer = 0.125f * f32(i);
        if (decoy->m_HierInst) {
            decoy->m_HierInst->SetWobbleEnabled(true);
            decoy->m_HierInst->SetWobbleSpeed(1.5f);
            decoy->m_HierInst->SetWobblePower(53.0f);
        }
        dungeon->AddObject(decoy.Get(), false);
        // The list holds weak references, so it does not keep a decoy alive once the level has let
        // it go.
        m_Decoys.push_back(Vek::WeakPtr<KryDungObj>(decoy.Get()));
    }
}

void KryRogueDecoyCtrlObj::Update(VekTime, KryDungeonBase* dungeon) {
    KryDungObj* owner = m_Owner.Get();
    IKryCard* card = CardOfClass(kCardId, nullptr);
    // The controller lasts only while its owner is alive in the level and the card still counts.
    // If one of these fails, it dismisses the decoys and then removes itself.
    if (owner && owner->IsInGrid() && !owner->IsDead() && Counts(card)) {
        KryMoveOnto(this, owner->GetRenderPos(), dungeon, 0.1f);
        return;
    }
    if (!dungeon) return;
    DismissAll();
    dungeon->RemoveObject(this, 0);
}

bool KryRogueDecoyCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    if (!SerializeRef(dungeon, ser, m_Owner)) return false;
    Vek::BlockIO io(ser);
    if (!io.U32(m_Spare).Ok()) return false;
    // The references run both ways: the controller saves its decoys here, and each decoy saves its
    // controller.
    return SerializeRefList(dungeon, io, m_Decoys);
}

// ---- start-up -------------------------------------------------------------------

namespace {

// Adds to the caller's list without clearing it. Decoys that are waiting or disappearing are
// included; only those gone or out of the grid are left out.
void GetDecoys(std::vector<KryDungObj*>& out) {
    KryRogueDecoyCtrlObj* control = KryRogueDecoyCtrlObj::GetInstance();
    if (!control) return;
    for (const Vek::WeakPtr<KryDungObj>& ref : control->m_Decoys) {
        auto* decoy = Vek::VekCast<KryRogueDecoyObj>(ref.Get());
        if (decoy && decoy->IsInGrid() && decoy->m_State != KryRogueDecoyObj::kGone) out.push_back(decoy);
    }
}

}  // namespace

// A hook that is already filled is kept, so whatever was installed earlier wins over these two
// functions.
void KryInstallDecoys() {
    Vek::SetHookIfEmpty(KryGetDungeonHooks().m_GetDecoys, &GetDecoys);
    Vek::SetHookIfEmpty(KryGetPlayerHooks().m_SlowTimeFactor, &Kry::GetSlowTimeFactor);
}

/*
 * Drops a rock onto a marked point and runs it from warning to end on one clock, which is negative
 * while the rock waits, passes 0 when the fall starts and reaches 0.5 at the landing. Init sets
 * clock and kind flags and enters kIncoming; from then on Update drives state, glow, smoke and
 * clicks, and hands over to DirectHit, Impact or Land. A rock without kQuiet crashes in Impact and
 * is removed, while a quiet one comes to rest if there is room and is then worn down by Hit. The
 * rock removes itself through End, which also gives back its clear count and forced activity.
 * Impact and Land share one static monster list.
 */
#include "game/spells/kry_avalanche.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "engine/core/root/allocator.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryAvalangeObj, "KryAvalangeObj", Vek::ClassSpec<KryAvalangeObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// The pool is built on the first call, so allocating a rock does not depend on the order in which
// source files set up their statics.
Vek::Allocator<KryAvalangeObj, KryAvalangeObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryAvalangeObj, KryAvalangeObj::kPoolChunk> pool;
    return pool;
}

// The level's sound categories of the rock.
enum : s32 {
    kSoundBlood = 8,
    kSoundBomb = 29,
    kSoundIncoming = 76,
    kSoundDestroy = 77,
    kSoundCrack = 78,
    kSoundFall = 79,
};

constexpr const char* kHitFx = "effects\\avalange_hit_fx.vek";
constexpr const char* kCrumbleFx = "effects\\avalange_crumble_fx.vek";

// The shared list the rock empties before and after each use.
std::vector<KryDungObj*>& SharedList() {
    static std::vector<KryDungObj*> list;
    return list;
}

// m_Fade runs from 0 to 1, so the easing is fed 0 to 2. Render puts 128 + 127 times the result
// into a u8, so the result has to stay within 0 and 1.
f32 EaseFade(f32 fade) { return EaseInOut2(2.0f * fade); }

}  // namespace

KryAvalangeObj::KryAvalangeObj() {
    m_Radius = 40.0f;
    m_Flags = 0x908;
    // The rock owns the instance and deletes it in the destructor. If the hierarchy is not found
    // the pointer stays null, which is why the other methods test it before use; such a rock still
    // falls and takes hits but is not drawn at rest.
    if (Vek::HierHierarchy* h = Vek::HierarchyManager::Get()->GetHierarchy(VekString(kHierarchy), false)) {
        m_HierInst = h->CreateInstance();
        if (m_HierInst) m_HierInst->SetCurrentDir(0);
    }
}

KryAvalangeObj::~KryAvalangeObj() { delete m_HierInst; }

// The requested size is ignored because the pool hands out slots for a KryAvalangeObj. A derived
// class with more fields would need its own operators.
void* KryAvalangeObj::operator new(size_t) { return Pool().Allocate(); }

void KryAvalangeObj::operator delete(void* p) { Pool().Free(p); }

// The polygon containers are rebuilt only when the direction really changes. Direction 0 is the
// whole rock, 1 the cracked and 2 the broken one.
void KryAvalangeObj::SetDirection(u8 direction) {
    if (m_HierInst && m_HierInst->GetCurrentDir() != direction) {
        m_HierInst->SetCurrentDir(direction);
        m_HierInst->UpdatePolygonContainers();
    }
}

// The clock and the kind flags must be set before SetState at the end, since entering kIncoming
// works out the marker's time from the clock. The flags are added to those already set, not
// replaced.
void KryAvalangeObj::Init(f32 fallTime, bool holdsMonster, u8 damage, u8 kindFlags, bool meteor, f32 x, f32 y) {
    SetPos(x, y);
    // A zero or negative fall time still gives a wait of 0.05 seconds, so the rock starts before
    // the fall and passes through kIncoming.
    m_Clock = fallTime > 0 ? -fallTime : -0.05f;
    m_HoldsMonster = holdsMonster;
    m_Damage = damage;
    m_KindFlags |= kindFlags;
    m_Meteor = meteor;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // The walkers of an impact start on the path node of the landing point.
    if (dungeon && !dungeon->m_PathNodes.empty()) {
        m_NodeA = dungeon->GetPathNodeFromPoint(s32(x), s32(y));
        m_NodeB = -1;
    }
    // m_AlwaysActive keeps a second Init from registering the rock again, and tells End to take
    // the registration back.
    if (!IsQuiet() && !m_AlwaysActive && dungeon) {
        dungeon->AddForcedActiveObj(this);
        m_AlwaysActive = true;
        m_Flags |= kDungObjRenderAdditive;
    }
    SetState(kIncoming);
}

// Only carries out what happens on entering a state. It does not check that the step from the old
// state makes sense, and entering the same state twice repeats its sounds and effects.
void KryAvalangeObj::SetState(s32 state) {
    m_State = state;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    KryDungeon* level = Level(dungeon);
    switch (state) {
        case kFalling:
            if (!IsQuiet() && dungeon)
                m_Smoke.Reset(dungeon->AddFxToObj("effects\\meteoric_smoke.vek", this, true, true));
            break;
        case kIncoming:
            PlayCategoryAt(dungeon, kSoundIncoming, m_X, m_Y);
            // 0.5f - m_Clock is the time left until the landing: a fall time of 2 puts the clock
            // at -2 and gives the marker 2.5 seconds.
            if (level) level->AddTargetMarker(1.0f, 0.5f - m_Clock, 0, m_Meteor ? 1 : 0, m_X, m_Y);
            m_Sprite = 400;
            break;
        case kResting:
            SetDirection(0);
            if (dungeon) {
                dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER_BIG, 10.0f, 0, true, false);
                dungeon->AddEarthshake(0.5f);
                dungeon->AddFxOnPos(kHitFx, {m_X, m_Y + 1.0f});
            }
            m_Flags |= 0x82;
            m_Sprite = 401;
            break;
        case kCracked:
        case kBroken:
            // A cracked rock keeps sprite 401 from kResting. The sprite matters even at rest,
            // because HitTest uses it while Render draws the hierarchy.
            if (state == kBroken) m_Sprite = 403;
            // A shake with an additive grey flash that ends in a quarter second
            // (a negative speed would make it grow for ever and throw the
            // picture off the rock).
            if (m_HierInst) m_HierInst->InsertMover(new KryHitMover(-4.0f, 4.0f, Vek::Color(0xFF808080u)));
            SetDirection(state == kCracked ? 1 : 2);
            if (dungeon) dungeon->AddFxOnPos(kHitFx, {m_X, m_Y + 1.0f});
            break;
        default: break;
    }
}

// The height is the screen y of the landing point, shrinking evenly to 0 as the clock goes from 0
// to 0.5, so the rock starts at the top edge of the screen. With a screen y of 600 it is 600 at
// clock 0, 300 at 0.25 and 0 at 0.5.
f32 KryAvalangeObj::FallHeight(KryDungeonBase* dungeon) const {
    const f32 screenY = dungeon ? dungeon->WorldToScreen(m_X, m_Y).m_Y : m_Y;
    return (1.0f - 2.0f * m_Clock) * screenY;
}

void KryAvalangeObj::UpdateGlow() {
    if (!(m_KindFlags & (kSpawner | kBigRing))) return;
    const f32 k = m_Clock < -0.8f ? 5.0f * (m_Clock + 1.0f) : 1.0f;
    const f32 s = m_Clock < -0.5f ? 0.0f : m_Clock + 0.5f;
    const f32 size = 16.0f - 15.0f * s * k;
    if (size > 0) {
        const u8 r = u8(std::clamp(255.0f * k, 0.0f, 255.0f)), g = u8(std::clamp(128.0f * k, 0.0f, 255.0f));
        SetLightParams(size, Vek::Color(r, g, 0, 255), 2, false, false);
    } else if (m_Light) {
        m_Light->FadeOut();
    }
}

void KryAvalangeObj::End(KryDungeonBase* dungeon) {
    if (!dungeon) return;
    if (m_Counted)
        if (KryDungeon* level = Level(dungeon)) level->DecLevelClearCount();
    // Cleared so that a second End cannot lower the level's count twice.
    m_Counted = false;
    if (m_AlwaysActive) dungeon->RemoveForcedActiveObj(this);
    dungeon->RemoveObject(this, 0);
}

void KryAvalangeObj::Crumble(KryDungeonBase* dungeon, f32 offsetY) {
    if (auto* fx = Vek::VekCast<KryPartFXObj>(dungeon->AddFxOnPos(kCrumbleFx, {m_X, m_Y + 1.0f})))
        fx->m_OffsetY = offsetY;
}

// A quiet rock striking the hero. withOffset means it struck in the air: the crumbling is then
// drawn h above the ground and no crater is left. End comes last because the stun and the damage
// name this rock as their source.
void KryAvalangeObj::DirectHit(KryDungeonBase* dungeon, KryDungObj* player, bool withOffset, f32 h) {
    Crumble(dungeon, withOffset ? -h : 0.0f);
    if (!withOffset) dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER_BIG, 10.0f, 0, true, false);
    for (int i = 0; i < 5; ++i) {
        const f32 dx = Vek::RandFloat(-40.0f, 40.0f), dy = Vek::RandFloat(-40.0f, 40.0f);
        if (auto* decal = Vek::VekCast<KryDecalObj>(
                dungeon->AddDecalOnPos({m_X + dx, m_Y + dy}, DECAL_BLOOD, 10.0f, 0, true, false)))
            decal->m_Rotation = Vek::RandFloat(0, 0.5f);
    }
    PlayCategoryAt(dungeon, kSoundBlood, m_X, m_Y);
    player->Stun(this, 1.0f);
    KryDamageRecord hit;
    hit.m_Amount = m_Damage;
    player->Damage(this, hit, dungeon, 0, 0);
    End(dungeon);
}

// Throws the living, throwable objects straight away from the rock. The list is only read here;
// filling and emptying it is left to the caller.
void KryAvalangeObj::KnockBack(KryDungeonBase* dungeon, std::vector<KryDungObj*>& objects) {
    for (KryDungObj* o : objects) {
        if (!o->IsThrowable() || o->IsDead()) continue;
        const Vek::Point2D_f32 d = Unit(o->m_X - m_X, o->m_Y - m_Y);
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj);
        // Tries the farthest spot first and moves in by 13.33 a step, from about 186.7 at j = 1
        // down to 0 at j = 15. The first throw that can be set up is used; if none can, the object
        // stays where it is.
        for (int j = 1; j <= 15; ++j) {
            const f32 l = 200.0f - 13.333333f * f32(j);
            if (!control->KryThrowControlBaseObj::TrySetupThrow(o, dungeon, 1, 1.5f, 0.3f, nullptr, true,
                                                                o->m_X + d.m_X * l, o->m_Y + d.m_Y * l))
                continue;
            dungeon->AddObject(control.Get(), false);
            break;
        }
    }
}

void KryAvalangeObj::ThrowDebris(KryDungeonBase* dungeon) {
    IKryCard* card = CardOfClass(kMeteorCard, nullptr);
    // The chance is drawn last, so a random number is used up only when the card counts and has
    // the parameter. Debris then flies in about 30 percent of the impacts.
    if (!Counts(card) || !HasParam(card, 59) || Vek::GetRandomEngine().NextFloat01() > 0.3f) return;
    for (int n = 0; n < 3; ++n) {
        const f32 a = Vek::RandFloat(0, kTwoPi);
        f32 distance = Vek::RandFloat(250.0f, 400.0f);
        Vek::Point2D_f32 p{m_X + std::sin(a) * distance, m_Y - std::cos(a) * distance};
        bool found = dungeon->IsPointOnFloor(p.m_X, p.m_Y);
        // The angle is kept and only the distance is drawn again, from a nearer band than the
        // first draw. After 100 misses this piece is dropped and the next one gets a new angle.
        for (int i = 0; i < 100 && !found; ++i) {
            distance = Vek::RandFloat(150.0f, 300.0f);
            p = {m_X + std::sin(a) * distance, m_Y - std::cos(a) * distance};
            found = dungeon->IsPointOnFloor(p.m_X, p.m_Y);
        }
        if (!found) continue;
        Vek::RefPtr<KryDungObj> obj = KryCreateDungObj(KryClassName::kLob);
        if (KryILob* lob = KryAs<KryILob>(obj.Get())) {
            lob->ThrowToPosition(10, 1, 1, nullptr, 0, GetPos(), p);
            dungeon->AddObject(obj.Get(), false);
        }
    }
}

void KryAvalangeObj::SpawnFireWalkers(KryDungeonBase* dungeon) {
    KryStartFireWalkers(dungeon, m_NodeA, m_NodeB, m_PathFraction);
}

// The crash of a rock that is not quiet. target is the hero when he was struck, or null when the
// rock met only the ground. A meteor burns the monsters within 120 but does not use target, so it
// does the hero no direct damage here.
void KryAvalangeObj::Impact(KryDungObj* target, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    Vek::RefPtr<KryDungObj> hold(this);
    std::vector<KryDungObj*>& list = SharedList();
    list.clear();
    CollectMonstersInRadius(dungeon, 120.0f, list, m_X, m_Y);
    if (m_Meteor) {
        IKryCard* meteor = CardOfClass(kMeteorCard, "KryMeteorCard");
        KryDamageRecord fire;
        fire.m_Amount = u16(CardCell(kMeteorCard, "var0"));
        fire.m_Flags = 1;
        for (KryDungObj* o : list) {
            auto* m = Vek::VekCast<KryMonsterObj>(o);
            if (m && m->HasActiveShield()) m->HitActiveShield(true, -1);
            // Damage takes the record by non-const reference and may alter it, so each monster
            // gets a fresh copy of the fire record.
            KryDamageRecord hit = fire;
            o->Damage(this, hit, dungeon, 0, 0);
        }
        const u8 state = VariantState(meteor);
        if (state > 2)
            if (KryShockwave2Obj* ring = AddRing(dungeon, 1, 3, state == 3 ? 32 : 16, 0, 2, 0, m_X, m_Y))
                ring->AddTrackedObj(this);
    }
    KnockBack(dungeon, list);
    list.clear();
    dungeon->AddShrapnelsOnPos(GetPos(), 500.0f, 1.0f, 425, 425, DECAL_CRATER, "effects\\shrapnel_smoke.vek", 0, 0, 5,
                               0, 0, false);
    ThrowDebris(dungeon);
    KryDungeon* level = Level(dungeon);
    dungeon->AddEarthshake(0.8f);
    if (!m_Meteor) {
        if (target) {
            KryDamageRecord hit;
            hit.m_Amount = m_Damage;
            target->Damage(this, hit, dungeon, 0, 0);
        }
        if (m_KindFlags & kSpawner) {
            // Below tier 2 the value passed is 5, from there on tier + 4: tier 2 gives 6 and tier
            // 3 gives 7.
            const u8 tier = OpenGameTier();
            if (level) level->SpawnMonstersAroundPointJump(300.0f, 102, tier >= 2 ? tier + 4 : 5, true, -100, m_X, m_Y);
        } else {
            SpawnFireWalkers(dungeon);
        }
        if (KryShockwave2Obj* ring = AddRing(dungeon, 1, 4, 0, (m_KindFlags & kBigRing) ? 6 : 3, 1, 0, m_X, m_Y)) {
            ring->AddTrackedObj(this);
            if (target) ring->AddTrackedObj(target);
        }
        dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER, 10.0f, 0, true, false);
        if (level) level->AddFireOnPos(DrawFireTicks(), true, false, m_X, m_Y, 1.3f);
        dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER, 10.0f, 0, true, false);
    } else {
        if (KryShockwave2Obj* ring = AddRing(dungeon, 1, 4, 0, u8(CardCell(kMeteorCard, "var1")), 2, 0, m_X, m_Y))
            ring->AddTrackedObj(this);
        if (level) level->AddFireOnPos(DrawFireTicks(), true, false, m_X, m_Y, 1.3f);
        dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER, 10.0f, 0, true, false);
    }
    // The smoke is detached before End, while the rock it hangs on is still in the dungeon. The
    // weak pointer may already be empty, in which case there is nothing to detach.
    if (auto* smoke = Vek::VekCast<KryPartFXObj>(m_Smoke.Get())) smoke->AttachTo(nullptr, false, true);
    End(dungeon);
}

// The result tells Update whether to stop for this frame. It is false both for a rock that came to
// rest at once and for one that crashed without striking the hero; the grid test in Update catches
// the second case.
bool KryAvalangeObj::Land(KryDungeonBase* dungeon) {
    PlayCategoryAt(dungeon, kSoundFall, m_X, m_Y);
    if (!IsQuiet()) PlayCategoryAt(dungeon, kSoundBomb, m_X, m_Y);
    KryDungObj* player = dungeon->GetPlayer();
    // The hero is struck within his own radius plus the "spear_rng" setting. Squared distances are
    // compared, which saves a square root; the same reach applies in the air in Update.
    const f32 reach = player ? player->m_Radius + KryHero::DungeonGlobal("spear_rng") : 0;
    if (player && DistSq(this, player) < reach * reach) {
        if (IsQuiet())
            DirectHit(dungeon, player, false, 0);
        else
            Impact(player, dungeon);
        return true;
    }
    if (!IsQuiet()) {
        Impact(nullptr, dungeon);
        return false;
    }
    m_Flags &= ~u32(kDungObjNeverTarget);
    auto free = [&] {
        return !dungeon->FindObjectInRadius(0, m_X, m_Y, m_Radius) && !dungeon->TestWallsInRadius(m_X, m_Y, m_Radius);
    };
    if (free()) {
        SetState(kResting);
        return false;
    }
    // The place is taken, so monsters within twice the rock's radius, 80 units, are knocked away
    // and the place is tested once more. If it is still taken the rock crumbles, and a monster
    // inside is not set free, since only Hit creates it.
    std::vector<KryDungObj*>& list = SharedList();
    list.clear();
    CollectMonstersInRadius(dungeon, 2.0f * m_Radius, list, m_X, m_Y);
    KnockBack(dungeon, list);
    list.clear();
    if (free()) {
        SetState(kResting);
        return true;
    }
    Crumble(dungeon, 0);
    dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER_BIG, 10.0f, 0, true, false);
    End(dungeon);
    return true;
}

void KryAvalangeObj::UpdateClicks(KryDungeonBase* dungeon) {
    KryDungeonGame& game = KryDungeonGame::Get();
    auto* player = Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj());
    const bool chosen = dungeon->GetHoveredObject() == this || dungeon->GetPadSelectedObject() == this;
    // Runs before the state test below, so a press on a rock that is still coming down counts too.
    // With other input than the mouse the press is only noted here.
    if (chosen && (game.IsActionPressed(0) || game.IsActionPressed(2))) {
        m_Pressed = true;
        if (player && Vek::Root::Get()->IsMouseInputActive()) player->ActOnObject(this);
    } else if (m_Pressed) {
        // While action 0 stays held the order is repeated each frame, even when the pointer has
        // left the rock. A press that came from action 2 alone is dropped on the next frame.
        if (game.IsActionHeld(0)) {
            if (player) player->ActOnObject(this);
        } else {
            m_Pressed = false;
        }
    }
    if (m_State < kResting) return;
    const bool hovered = dungeon->GetHoveredObject() == this;
    if (hovered)
        if (LumApp* app = LumApp::Get()) app->SetCursor(103);
    // The state is applied only when hovering changes, so the 0.1 second blend is not started anew
    // each frame.
    if (hovered != m_Highlighted && m_HierInst) {
        m_Highlighted = hovered;
        if (Vek::HierHierarchy* h = m_HierInst->GetHierarchy())
            h->ApplyState(m_HierInst, hovered ? "highlight" : "default", 0.1f);
    }
}

void KryAvalangeObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // Keeps the rock alive to the end of the frame, because DirectHit, Impact and Land can remove
    // it from the dungeon while this method is still running.
    Vek::RefPtr<KryDungObj> hold(this);
    m_Clock += dt;
    UpdateGlow();
    if (m_Clock >= 0) {
        const f32 h = FallHeight(dungeon);
        if (m_State == kIncoming) SetState(kFalling);
        KryDungObj* player = dungeon->GetPlayer();
        const f32 reach = player ? player->m_Radius + KryHero::DungeonGlobal("spear_rng") : 0;
        // In the last 150 units of the fall the hero can be struck before the landing. With a
        // screen y of 600 that starts just after clock 0.375, as (1 - 0.75) * 600 = 150.
        if (m_State == kFalling && h < 150.0f && player && DistSq(this, player) < reach * reach) {
            if (IsQuiet())
                DirectHit(dungeon, player, true, h);
            else
                Impact(player, dungeon);
            return;
        }
        if (m_State == kFalling)
            if (auto* smoke = Vek::VekCast<KryPartFXObj>(m_Smoke.Get())) {
                // The same slant as in Render: h / 2 to the right and h up, so the trail stays on
                // the rock and closes in on the landing point.
                smoke->m_OffsetX = h / 2;
                smoke->m_OffsetY = -h;
            }
        if (m_State == kFalling && m_Clock >= 0.5f && Land(dungeon)) return;
        // Land may have removed the rock and still returned false, so a rock that is no longer in
        // the grid must stop here, before the animation and the clicks.
        if (!IsInGrid()) return;
    }
    if (m_HierInst) m_HierInst->Update(dt, m_X, m_Y / VerticalScale(dungeon));
    const bool near = dungeon->IsInActivationRange(this);
    // A full fade takes 0.2 seconds. The clamp keeps m_Fade within the range EaseFade is fed with.
    m_Fade = std::clamp(m_Fade + (near ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    UpdateClicks(dungeon);
}

void KryAvalangeObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || m_Clock <= 0) return;
    Vek::Texture* texture = dungeon->m_DungeonTexture.Get();
    const f32 h = FallHeight(dungeon), ys = m_Y / VerticalScale(dungeon);
    const Vek::Color white(0xFFFFFFFFu);
    if (m_State == kFalling) {
        if (!texture) return;
        if (IsQuiet()) {
            texture->DrawSprite(m_X, ys - h, u32(m_Sprite), 0, 1, 1, 0, white);
            return;
        }
        texture->DrawSprite(m_X + h / 2, ys - h, 424, 0, 1, 1, 0, white);
        // b is 1 at both ends of the fall and 0 between clock 0.1 and 0.4, so the glow grows from
        // 0 to 20 in the first tenth of a second and shrinks back in the last.
        const f32 b = m_Clock < 0.1f ? 1.0f - 10.0f * m_Clock : m_Clock < 0.4f ? 0.0f : 10.0f * (m_Clock - 0.4f);
        KryDungeonBase::QueueSpriteDraw(m_X + h / 3, ys - h, 255, 20.0f * (1.0f - b), 0xFFFF8000u);
        // Noise of -1 to 1 becomes a flicker r of 0.3 to 1. At n = 0 r is 0.65, which gives a
        // scale of 5.85 and an alpha of 83.
        const f32 n = Vek::PerlinNoise3D(1.0f - 105.0f * m_Clock, 0, 110.0f * m_Clock);
        const f32 r = 0.3f + 0.7f * (n + 1.0f) / 2.0f;
        Vek::Graphics::SetBlendMode(2);
        texture->DrawSprite(m_X + h / 2, ys - h, 353, 5.0f * m_Clock, 9.0f * r, 9.0f * r, 0,
                            Vek::Color(0x00FF8000u | (u32(128.0f * r) << 24)));
        Vek::Graphics::SetBlendMode(1);
        return;
    }
    if (m_State < kResting || !m_HierInst) return;
    // The second draw goes from half grey to full white as the rock comes into activation range;
    // the first always stays white.
    const u8 g = u8(128 + s32(127.0f * EaseFade(m_Fade)));
    m_HierInst->Render(dt, 0, white, false, 1, m_X, ys);
    m_HierInst->Render(dt, 1, Vek::Color(g, g, g, 255), false, 1, m_X, ys);
    if (dungeon->GetPadSelectedObject() == this) DrawPadGlyph(dungeon, 1, m_X - 30, m_Y - 30);
}

void KryAvalangeObj::RenderAdditive(VekTime, KryDungeonBase* dungeon) {
    if (!dungeon || m_State != kFalling || IsQuiet() || !dungeon->m_DungeonTexture) return;
    const f32 h = FallHeight(dungeon), ys = m_Y / VerticalScale(dungeon);
    // The noise gets the same arguments as in Render, so this flame has the same size and angle at
    // the same clock and lies exactly over the other, at about twice the alpha.
    const f32 n = Vek::PerlinNoise3D(1.0f - 105.0f * m_Clock, 0, 110.0f * m_Clock);
    const f32 r = 0.3f + 0.7f * (n + 1.0f) / 2.0f;
    Vek::Graphics::SetBlendMode(2);
    dungeon->m_DungeonTexture->DrawSprite(m_X + h / 2, ys - h, 353, 5.0f * m_Clock, 9.0f * r, 9.0f * r, 0,
                                          Vek::Color(0x00FF8000u | (u32(255.0f * r) << 24)));
}

// m_Added is saved with the rock, so a loaded rock is not counted again. m_Counted is set only if
// the level accepted the count, and End gives back only what was accepted.
void KryAvalangeObj::OnAddToDungeon(KryDungeonBase* dungeon) {
    if (m_Added) return;
    m_Added = true;
    if (!m_HoldsMonster) return;
    if (KryDungeon* level = Level(dungeon); level && level->AddLevelClearCount(1) > 0) m_Counted = true;
}

// Without destroy, a resting rock cracks, then breaks, and goes on the third hit; a rock still in
// the air only makes the sound. With destroy it goes at once, whatever its state.
void KryAvalangeObj::Hit(KryDungeonBase* dungeon, bool destroy) {
    if (!dungeon) return;
    if (!destroy) {
        PlayCategoryAt(dungeon, kSoundCrack, m_X, m_Y);
        if (m_State == kResting)
            SetState(kCracked);
        else if (m_State == kCracked)
            SetState(kBroken);
        else if (m_State == kBroken)
            destroy = true;
    }
    if (!destroy) return;
    Vek::RefPtr<KryDungObj> hold(this);
    Crumble(dungeon, 0);
    PlayCategoryAt(dungeon, kSoundDestroy, m_X, m_Y);
    if (m_HoldsMonster) {
        // The monster appears on the rock's own point while the rock is still in the dungeon, so
        // the rock stops being solid first.
        m_Flags &= ~u32(kDungObjSolid);
        Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
        monster->Init(703, u8(Vek::GetRandomEngine().NextBelow(16)), Vek::GetRandomEngine(), DMS_APPEAR, true, 0, -100,
                      false, m_X, m_Y);
        dungeon->AddObject(monster.Get(), false);
        Crumble(dungeon, -50.0f);
    }
    End(dungeon);
}

// The record is not looked at: a blow counts as one hit however strong it is.
s32 KryAvalangeObj::Damage(KryDungObj*, KryDamageRecord&, KryDungeonBase* dungeon, f32, f32) {
    Hit(dungeon, false);
    return 1;
}

bool KryAvalangeObj::HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) {
    if (!dungeon || !dungeon->m_DungeonTexture) return false;
    return HitTestSprite(dungeon, boundsTest, pixelTest, dungeon->m_DungeonTexture.Get(), u32(m_Sprite), 10, 1, 1, x,
                         y);
}

// Dims the light to 0.45 for the fall and brings it back by the landing. a rises from 0 to 1
// between clock -1 and 0, holds until 0.3 and drops to 0 at 0.5. At -0.5 the factor is about 0.61;
// at 0.4 a is 0.25 and the factor about 0.79.
f32 KryAvalangeObj::GetLightFactor() {
    if (m_Clock < -1.0f || m_Clock > 0.5f) return 1.0f;
    const f32 a = m_Clock < 0 ? m_Clock + 1.0f : m_Clock < 0.3f ? 1.0f : std::pow(1.0f - 5.0f * (m_Clock - 0.3f), 2.0f);
    return 0.45f + 0.55f * (1.0f - std::sin(a * kPi / 2));
}

bool KryAvalangeObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Sprite).F32(m_Clock).S32(m_State).U8(m_Damage).Bool(m_HoldsMonster).U8(m_KindFlags);
    if (!io.Ok()) return false;
    // The kind flags have just been read, so IsQuiet can be asked here. The forced activity is not
    // saved and has to be registered again.
    if (io.Loading() && !IsQuiet() && dungeon) {
        dungeon->AddForcedActiveObj(this);
        m_AlwaysActive = true;
    }
    io.Bool(m_Meteor).S32(m_NodeA).S32(m_NodeB).F32(m_PathFraction);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Smoke)) return false;
    io.Bool(m_Added).Bool(m_Counted);
    // An unknown state becomes kIncoming; if the clock is already at 0 or more, the next Update
    // moves it on to kFalling. The clock goes on running while a rock rests, hence the high upper
    // limit below.
    if (io.Loading() && (m_State < kIncoming || m_State > kBroken)) m_State = kIncoming;
    // A rock falls once its clock passes 0; the fire walkers it leaves start
    // at the fraction of their path link.
    return io.Ok() && KrySavedRange(io.Loading(), "KryAvalangeObj::Serialize")
                          .Real("clock", m_Clock, -60.0f, 1.0e7f)
                          .Real("path fraction", m_PathFraction, 0, 1.0f)
                          .Ok();
}

bool KryBreakAvalanche(KryDungObj* rock, bool boots) {
    auto* avalanche = Vek::VekCast<KryAvalangeObj>(rock);
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!avalanche || !dungeon) return false;
    // Read before Hit, which changes the state. Three charges on a resting rock find it resting,
    // cracked and broken, so it is the third that returns true on this account; the boots return
    // true at once.
    const bool broken = avalanche->m_State == KryAvalangeObj::kBroken;
    avalanche->Hit(dungeon, boots);
    return boots || broken || !avalanche->IsInGrid();
}

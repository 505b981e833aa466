/*
 * Builds the ice that the hero's cards raise: single icicles that block, crack and break, and two
 * short-lived controllers that spawn them, one in arcs for a wall and one in a spreading front for
 * a blast. An icicle counts its hits in m_Hits; three means broken, after which Update runs down
 * the removal timer. The cast functions create a controller, tie it to the player with
 * SetFollowObject and only then add it to the level, where Update drives it until its time is up.
 * Monsters caught by a controller are slowed or frozen, and the blast also hurts them.
 */
#include "game/spells/kry_ice_objs.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/particles/particle_io.h"
#include "game/app/kryvane_game.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_spell_kit.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryIcicleObj, "KryIcicleObj", Vek::ClassSpec<KryIcicleObj>().UnnamedOnly().Base<KryVisualBaseObj>())
VEK_IMPLEMENT_CLASS(KryIcewallCtrlObj, "KryIcewallCtrlObj",
                    Vek::ClassSpec<KryIcewallCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryIceBlastCtrlObj, "KryIceBlastCtrlObj",
                    Vek::ClassSpec<KryIceBlastCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

constexpr u32 kIcicleFlags = 0x18B;
// The ice wall card's levels are 1 to 3.
constexpr s32 kHighestWallLevel = 3;

// An effect object that follows obj, drawn at the offset, carrying obj's
// flag 0x1000; nothing when the effect cannot be made.
void FollowingEffect(KryDungeonBase* dungeon, const char* effect, KryDungObj* obj, f32 dx, f32 dy) {
    if (!dungeon) return;
    Vek::RefPtr<KryPartFXObj> fx(new KryPartFXObj);
    if (!fx->SetEffect(0, effect, dx, dy)) return;
    fx->SetPos(obj->m_X, obj->m_Y + 1.0f);
    fx->AttachTo(obj, true, true);
    fx->m_Flags = (fx->m_Flags & ~u32(kDungObjPlayerStep)) | (obj->m_Flags & kDungObjPlayerStep);
    dungeon->AddObject(fx.Get(), false);
}

// The knock-back throw: from the point along d, 16 tries closing in; true
// with the throw control added to the level.
bool ThrowAway(KryDungeonBase* dungeon, KryDungObj* monster, Vek::Point2D_f32 d, f32 reach, f32 step, u32 style,
               f32 speed, f32 height, u16 damage) {
    Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj);
    KryDamageRecord hit;
    hit.m_Amount = damage;
    for (int i = 0; i < 16; ++i) {
        // With a reach of 200 and a step of 13.33 the tries go from 200 down to 0, so the last one
        // aims at the monster's own place.
        const f32 l = reach - step * f32(i);
        const f32 tx = monster->m_X + d.m_X * l, ty = monster->m_Y + d.m_Y * l;
        if (!control->KryThrowControlBaseObj::TrySetupThrow(monster, dungeon, style, speed, height, &hit, true, tx, ty))
            continue;
        dungeon->AddObject(control.Get(), false);
        return true;
    }
    return false;
}

bool IsPlayerOrPlayers(KryDungObj* source, KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    if (!source || !player) return false;
    if (source == player) return true;
    KryIMissile* missile = KryAs<KryIMissile>(source);
    return missile && missile->GetSource() == player;
}

KryPlayerObj* Player(KryDungeonBase* dungeon) {
    return dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr;
}

f32 IcicleMissileChance() {
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    return hooks.m_LegendSum ? hooks.m_LegendSum(62) : 0.0f;
}

}  // namespace

// ---- icicle ---------------------------------------------------------------------

KryIcicleObj::KryIcicleObj() {
    m_Flags = kIcicleFlags;
    m_Radius = 30.0f;
}

KryIcicleObj::~KryIcicleObj() = default;

void KryIcicleObj::Init(f32 x, f32 y) {
    m_Flags = kIcicleFlags;
    // The shape doubles as the hierarchy's direction, which is how Serialize finds it again after
    // loading. Shapes 0 and 1 get the wider radius.
    m_Shape = u8(Vek::GetRandomEngine().Next() % 6);
    m_Radius = m_Shape < 2 ? 30.0f : 25.0f;
    if (SetHierarchy(kHierarchy, m_Shape)) m_HierInst->InsertMover(new KryAppearBounceScaleMover(2.0f));
    SetPos(x, y);
    m_Hits = 0;
    m_Acting = false;
    m_RemovalTimer = kNoTimer;
}

// Expects m_Hits to be 3 already, since Update counts m_RemovalTimer down only from then on. The
// object stops being solid at once but stays for 2 seconds, so that the crush effect attached to
// it can play.
void KryIcicleObj::Shatter(KryDungeonBase* dungeon) {
    m_Flags &= ~u32(kDungObjSolid | kDungObjHoverable | kDungObjSerializable);
    if (m_HierInst) {
        m_HierInst->AddEffect(kCrushEffect, true, "Effects", -1.0f);
        m_HierInst->SetState("hide_all", 0);
    }
    m_RemovalTimer = 2.0f;
    for (const Vek::WeakPtr<KryDungObj>& h : m_Decals)
        if (auto* decal = Vek::VekCast<KryDecalObj>(h.Get())) {
            decal->m_QuickFade = true;
            decal->m_Frozen = false;
        }
    m_Decals.clear();
    PlayAt(dungeon, "sound_kry\\ice_crush.ogg", m_X, m_Y);
}

// Callers turn away when m_Hits is 3 or more, and the test for exactly 3 relies on that. The crack
// state is set before Shatter runs, so that hide_all is the last state given.
void KryIcicleObj::Crack(KryDungeonBase* dungeon, f32 dx, f32 dy) {
    ++m_Hits;
    if (m_HierInst) {
        if (m_MeltTimer <= kNoTimer) m_HierInst->InsertMover(new KryHitMover(-6.0f, 5.0f, Vek::Color(0xFF808080u)));
        m_HierInst->SetState(m_Hits == 1 ? "cracks_1" : "cracks_2", 0);
    }
    if (m_Hits == 3)
        Shatter(dungeon);
    else if (dungeon && !dungeon->m_Sounds.empty())
        PlayCategoryAt(dungeon, KDST_HIT_FROZEN, m_X, m_Y, Vek::RandFloat(0.8f, 1.0f), Vek::RandFloat(0.9f, 1.1f));
    // A hit without a usable direction, such as the (0, 0) passed for a monster's touch, shows its
    // effect at the offset (0, -50).
    if (dx * dx + dy * dy < 0.01f) {
        dx = 0;
        dy = -50.0f;
    }
    FollowingEffect(dungeon, "effects\\ice_hit.vek", this, dx, dy);
}

// Needs a player: Update calls it only after canAct has shown that there is one.
void KryIcicleObj::Act(KryDungeonBase* dungeon) {
    KryPlayerObj* player = Player(dungeon);
    m_Acting = true;
    player->SetDirection(Kry::GetDirectionSector16FromDelta(m_X - player->m_X, m_Y - player->m_Y));
    player->ActOnObject(this);
}

void KryIcicleObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    const bool near = dungeon && dungeon->IsInActivationRange(this);
    m_Highlight = std::clamp(m_Highlight + (near ? 5.0f : -5.0f) * dt, 0.0f, 1.0f);
    KryVisualBaseObj::Update(dt, dungeon);
    // The melt works only on an untouched icicle. Once a hit has landed the timer runs out without
    // effect, and the icicle stays until it is broken. With a timer of 0.1 s an unhit one starts
    // to shrink after 0.1 s and is removed about 0.25 s later.
    if (m_MeltTimer > kNoTimer) {
        m_MeltTimer -= dt;
        if (m_MeltTimer <= 0 && m_Hits == 0) {
            m_Flags &= ~u32(kDungObjSolid);
            if (m_HierInst) {
                m_HierInst->InsertMover(new KryDisappearBounceScaleMover(0.25f));
                m_HierInst->AddEffect(kCrushEffect, true, "Effects", -1.0f);
            }
            m_MeltTimer = 0.02f;
            m_RemovalTimer = 0.25f;
            // Marks it broken without Crack or Shatter: the removal branch just below takes over,
            // and collisions and damage are ignored from here on.
            m_Hits = 3;
        }
    }
    if (m_Hits >= 3) {
        m_RemovalTimer -= dt;
        if (m_RemovalTimer <= 0) {
            if (dungeon) dungeon->RemoveObject(this, 0);
            return;
        }
    }
    for (const Vek::WeakPtr<KryDungObj>& h : m_Decals)
        if (auto* decal = Vek::VekCast<KryDecalObj>(h.Get()); decal && decal->m_Age >= 1.0f) decal->m_Frozen = true;
    if (!dungeon) return;
    KryDungeonGame& game = KryDungeonGame::Get();
    const bool chosen = dungeon->GetHoveredObject() == this || dungeon->GetPadSelectedObject() == this;
    KryPlayerObj* player = Player(dungeon);
    const bool canAct = player && !dungeon->m_CinematicMode;
    if (chosen) {
        if (LumApp* app = LumApp::Get()) app->SetCursor(103);
        const Vek::InputState& input = Vek::Root::Get()->GetInput();
        const Vek::VekController* pad = input.m_ActiveController;
        const bool padPress = pad && !input.m_InputBlocked && !input.m_PadCursorCounter && pad->IsButtonPressed(1);
        if ((game.IsActionPressed(0) || game.IsActionPressed(2) || padPress) && canAct) {
            Act(dungeon);
            return;
        }
    }
    // Without the mouse, holding action 0 repeats the order in each update until the third hit,
    // and letting go ends it. With the mouse nothing is repeated here; m_Acting is just cleared
    // once action 0 is no longer held.
    if (m_Hits < 3 && m_Acting && !Vek::Root::Get()->IsMouseInputActive() && canAct) {
        if (game.IsActionHeld(0))
            player->ActOnObject(this);
        else
            m_Acting = false;
    } else if (m_Acting && !game.IsActionHeld(0)) {
        m_Acting = false;
    }
}

void KryIcicleObj::Render(VekTime dt, KryDungeonBase* dungeon) {
    const f32 e = m_Highlight;
    const u8 g = Kry::EaseInOutQuadByte(&e);
    const Vek::Color color(g, g, g, 255);
    DrawHierarchy(dungeon, color, kOutlineColors[m_OutlineColor % kOutlineColorCount], m_X,
                  m_Y / VerticalScale(dungeon), dt);
    if (dungeon && dungeon->GetPadSelectedObject() == this) DrawPadGlyph(dungeon, 1, m_X - 30, (m_Y - 30));
}

// Only a monster's touch cracks the icicle, and each touch is worth one hit. A broken icicle, or a
// monster in an uninterruptible jump, gives -1 and changes nothing; other objects give 1 and
// change nothing either.
s32 KryIcicleObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    if (m_Hits >= 3) return -1;
    auto* monster = Vek::VekCast<KryMonsterObj>(other);
    if (!monster) return 1;
    KryMonsterTypeInfo type;
    if (monster->GetTypeInfo(type) && (type.m_Flags & kMonsterUninterruptibleJump)) return -1;
    bool slow = true;
    // Only the first touch can throw, so this test has to come before Crack raises m_Hits. A
    // thrown monster is spared the slowing; if every try at a throw fails, it is slowed after all.
    if (m_Hits == 0 && IcicleMissileChance() != 0 && dungeon) {
        const Vek::Point2D_f32 d = Unit(monster->m_X - m_X, (monster->m_Y - m_Y) / VerticalScale(dungeon));
        if (ThrowAway(dungeon, monster, d, 200.0f, 13.333333f, 9, 1.0f, 0.5f, 0)) {
            dungeon->AddFxOnPos("effects\\missile_knock_hit_fx.vek", {monster->m_X, monster->m_Y + 1.0f});
            slow = false;
        }
    }
    if (slow) monster->SetSlowed(nullptr, true);
    if (IKryCard* card = CardOfClass(12, nullptr); Counts(card)) {
        const u8 s = VariantState(card);
        // State 3 gives 0.51, about an even chance to freeze, and state 4 gives 1.02, which beats
        // every roll between 0 and 1. Lower states never freeze.
        if (s > 2 && f32(s - 2) * 0.51f >= Vek::GetRandomEngine().NextFloat01()) monster->SetFrozen(nullptr, true);
    }
    Crack(dungeon, 0, 0);
    return 1;
}

s32 KryIcicleObj::Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) {
    if (record.m_Amount == 0 || m_Hits >= 3) return 0;
    // Flag 1 breaks the icicle in one blow: two hits are assumed and Crack adds the third.
    if (record.m_Flags & 1) m_Hits = 2;
    Crack(dungeon, dirX, dirY);
    // Rings and missiles need the player's hit to be the breaking one. Monsters that wear the
    // icicle down by touching it go through Crack directly and release neither.
    if (IsPlayerOrPlayers(source, dungeon) && m_Hits == 3) {
        for (u32 id : {45u, 62u}) {
            IKryCard* card = CardOfClass(id, nullptr);
            if (!card || !KryHero::IsCardReady(id) || VariantState(card) != 4) continue;
            if (KryShockwave2Obj* ring = AddRing(dungeon, 2, 2, 0, 1, 2, 0, m_X, m_Y)) ring->AddTrackedObj(this);
            break;
        }
        if (IcicleMissileChance() >= Vek::GetRandomEngine().NextFloat01())
            if (KryDungeon* level = Level(dungeon)) level->LaunchMissilesAtNearbyMonsters(this, 1, 6);
    }
    return 1;
}

bool KryIcicleObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryVisualBaseObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U8(m_Hits).U8(m_Spare[1]).U8(m_Spare[0]);
    if (!io.Ok() || !SerializeRefList(dungeon, io, m_Decals)) return false;
    // Records up to version 4 have no melt timer, so reading one there would shift everything that
    // follows.
    if (RecordVersion(dungeon) > 4) io.F32(m_MeltTimer);
    // The shape is not stored. The base class has loaded by now, and the hierarchy's direction is
    // the shape that Init chose.
    if (io.Loading() && m_HierInst) m_Shape = m_HierInst->GetCurrentDir() % 6;
    return io.Ok();
}

// ---- ice wall -------------------------------------------------------------------

KryIcewallCtrlObj::KryIcewallCtrlObj(s32 level, f32 originX, f32 originY, f32 aimX, f32 aimY) : m_Level(level) {
    m_Flags = 0x940;
    m_Radius = 20.0f;
    const f32 vx = aimX - originX, vy = aimY - originY;
    // The arc's centre lies as far behind the origin as the aim lies ahead. For an origin of (0,
    // 0) and an aim of (200, 0) it is (-200, 0), and the base distance of 300 puts the middle of
    // the first row at (100, 0), halfway to the aim.
    m_Centre = {originX - vx, originY - vy};
    m_Direction = Unit(vx, vy);
    m_BaseDistance = 1.5f * std::sqrt(vx * vx + vy * vy);
    SetPos(originX, originY);
}

void KryIcewallCtrlObj::SetFollowObject(KryDungObj* obj) {
    m_Followed.Reset(Vek::VekCast<KryPlayerObj>(obj));
    if (KryDungObj* f = m_Followed.Get()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
}

void KryIcewallCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    IKryCard* card = CardOfClass(35, nullptr);
    const bool rings = card && HasParam(card, 53) && Counts(card);
    m_Time += dt;
    if (m_Time >= 1.0f) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    KryDungeon* level = Level(dungeon);
    KryDungObj* player = dungeon ? dungeon->GetPlayerObj() : nullptr;
    // One pass per tenth of a second, so a frame of 0.35 s raises several steps at once instead of
    // leaving gaps in the arc.
    while (level && m_Time - m_Step >= 0.1f) {
        m_Step += 0.1f;
        for (s32 f = 0; f < m_Level; ++f)
            for (const f32 sign : {1.0f, -1.0f}) {
                // The two signs spread the arc both ways from the aimed line. At step 0.5 they
                // stand about 27 degrees to each side of it, and every level adds a row 50 units
                // farther out.
                const f32 angle = sign * m_Step * 0.942f;
                const Vek::Point2D_f32 d = Rotate(m_Direction, angle);
                const f32 l = m_BaseDistance + 50.0f * f32(f);
                const f32 px = m_Centre.m_X + d.m_X * l, py = m_Centre.m_Y + d.m_Y * l;
                if (level->SpawnIcicle(30.0f, 5.0f, 10, 10.0f, px, py)) {
                    if (rings) {
                        const Vek::Point2D_f32 at = sign > 0 && player ? player->GetPos() : Vek::Point2D_f32{px, py};
                        AddRing(dungeon, 6, 3, 1, 0, 2, 0, at.m_X, at.m_Y);
                    }
                    continue;
                }
                // Where no icicle could be placed, the monsters touching the spot are caught
                // instead: slowed by a wall of level 1, frozen by a higher one. m_Hits is only a
                // scratch list, emptied again so that no raw pointer outlives the pass.
                m_Hits.clear();
                CollectMonstersTouchingCircle(dungeon, 30.0f, m_Hits, px, py);
                for (KryDungObj* m : m_Hits) {
                    if (m_Level > 1)
                        m->SetFrozen(player, true);
                    else
                        m->SetSlowed(player, true);
                }
                m_Hits.clear();
            }
    }
    if (KryDungObj* f = m_Followed.Get(); f && IsInGrid()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

bool KryIcewallCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.S32(m_Level).F32(m_Time).F32(m_Step).F32(m_BaseDistance).Point(m_Centre).Point(m_Direction);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Followed)) return false;
    // Each tenth of a second of its one second raises a row of icicles per level.
    return KrySavedRange(io.Loading(), "KryIcewallCtrlObj::Serialize")
        .Int("level", m_Level, 0, kHighestWallLevel)
        .Real("time", m_Time, 0, 1.0f)
        .Real("step", m_Step, -0.1f, 1.0f)
        .Distance("base distance", m_BaseDistance)
        .Place("centre", m_Centre)
        .Direction("direction", m_Direction)
        .Ok();
}

// ---- ice blast ------------------------------------------------------------------

KryIceBlastCtrlObj::KryIceBlastCtrlObj(f32 radius, s32 damage, f32 freezeChance, f32 originX, f32 originY, f32 aimX,
                                       f32 aimY)
    : m_Origin{originX, originY}, m_BlastRadius(radius), m_Damage(damage), m_FreezeChance(freezeChance) {
    m_Flags = 0x940;
    m_Radius = 20.0f;
    m_Direction = Unit(aimX - originX, aimY - originY);
    SetPos(originX, originY);
    // Targets come from the current level, as this object has not been added to one yet. Without a
    // current level the list stays empty.
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    if (!dungeon) return;
    dungeon->CollectMonsterRefsInRadius(originX, originY, radius, kDungObjNeverTarget, m_Targets);
    if (KryDungObj* player = dungeon->GetPlayerObj())
        std::stable_sort(m_Targets.begin(), m_Targets.end(),
                         [player](const Vek::WeakPtr<KryDungObj>& a, const Vek::WeakPtr<KryDungObj>& b) {
                             return DistSq(a.Get(), player) < DistSq(b.Get(), player);
                         });
}

// Also narrows the targets to those ahead, out of the full circle the constructor gathered. When
// obj is not a KryPlayerObj the early return leaves the whole circle in the list.
void KryIceBlastCtrlObj::SetFollowObject(KryDungObj* obj) {
    m_Followed.Reset(Vek::VekCast<KryPlayerObj>(obj));
    KryDungObj* f = m_Followed.Get();
    if (!f) return;
    const Vek::Point2D_f32 p = f->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
    m_Targets.erase(std::remove_if(m_Targets.begin(), m_Targets.end(),
                                   [&](const Vek::WeakPtr<KryDungObj>& h) {
                                       KryDungObj* t = h.Get();
                                       if (!t) return true;
                                       const f32 dx = t->m_X - f->m_X, dy = t->m_Y - f->m_Y;
                                       if (dx == 0 && dy == 0) return true;
                                       const Vek::Point2D_f32 u = Unit(dx, dy);
                                       // Keeps what lies within 60 degrees of the aim, whose
                                       // cosine is 0.5. With an aim of (1, 0), a monster at (100,
                                       // 150) from the player gives 0.55 and stays, while one at
                                       // (100, 200) gives 0.45 and goes.
                                       return u.m_X * m_Direction.m_X + u.m_Y * m_Direction.m_Y < 0.5f;
                                   }),
                    m_Targets.end());
}

// A false result means that nothing was thrown, and Update then falls back to the hop and the
// plain hit.
bool KryIceBlastCtrlObj::KnockBack(KryDungeonBase* dungeon, KryDungObj* monster, s32 damage) {
    if (!dungeon || !monster) return false;
    const Vek::Point2D_f32 d = Unit(monster->m_X - m_X, (monster->m_Y - m_Y) / VerticalScale(dungeon));
    if (!ThrowAway(dungeon, monster, d, m_BlastRadius / 2, 40.0f, 1, 115.0f, 0.05f, u16(damage))) return false;
    Vek::RefPtr<KryPartFXObj> fx(new KryPartFXObj);
    if (fx->SetEffect(0, "effects\\missile_knock_hit_fx.vek", 0, 0)) {
        fx->SetPos(monster->m_X, monster->m_Y + 1.0f);
        dungeon->AddObject(fx.Get(), false);
    }
    return true;
}

void KryIceBlastCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    // At 2 per second the blast lasts half a second. Progress is also the share of the radius
    // reached: with a radius of 500, 0.1 s gives 0.2 and strikes targets up to 100 units out.
    m_Progress += 2.0f * dt;
    if (m_Progress >= 1.0f) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    KryDungeon* level = Level(dungeon);
    if (!level) return;
    // Twelve tries in each update, jittered by up to 0.1 radians, so the number of icicles tried
    // depends on the frame rate.
    for (f32 a = -0.3925f; a < 0.785f; a += 0.1f) {
        const f32 angle = a * 0.785f + Vek::GetRandomEngine().NextFloat01() * 0.2f - 0.1f;
        const Vek::Point2D_f32 d = Rotate(m_Direction, angle);
        const f32 l = m_BlastRadius * m_Progress + m_BaseDistance;
        const f32 px = m_Origin.m_X + d.m_X * l, py = m_Origin.m_Y + d.m_Y * l;
        auto* icicle = Vek::VekCast<KryIcicleObj>(level->SpawnIcicle(30.0f, 1.0f, 10, 2.0f, px, py));
        const bool nearPath = level->GetNearestPathPoint(px, py) < 900.0f;
        if (!icicle) continue;
        // Where the path value is below 900 about 4 percent of the icicles get no melt timer here,
        // and elsewhere about 10 percent. The others vanish in a fraction of a second unless they
        // are hit first.
        if (Vek::GetRandomEngine().NextFloat01() > 0.04f && nearPath)
            icicle->SetMeltTimer(0.1f);
        else if (Vek::GetRandomEngine().NextFloat01() > 0.1f && !nearPath)
            icicle->SetMeltTimer(0.1f);
    }
    // Weak references to objects that are gone come back null. Dropping them and the dead first
    // lets the loop below use t directly.
    for (size_t i = m_Targets.size(); i-- > 0;)
        if (KryDungObj* t = m_Targets[i].Get(); !t || t->IsDead()) m_Targets.erase(m_Targets.begin() + s32(i));
    KryDungObj* player = dungeon->GetPlayerObj();
    if (player && !dungeon->m_CinematicMode) {
        const f32 reach = m_BlastRadius * m_Progress;
        const bool knocks = KryGetPlayerHooks().m_LegendCount && KryGetPlayerHooks().m_LegendCount(117) != 0;
        // Walking from the end lets an entry be erased without shifting those still to be visited.
        // As the list was sorted nearest first, the farther targets in reach are struck before the
        // nearer ones.
        for (size_t i = m_Targets.size(); i-- > 0;) {
            KryDungObj* t = m_Targets[i].Get();
            const f32 dx = t->m_X - m_Origin.m_X, dy = t->m_Y - m_Origin.m_Y;
            if (dx * dx + dy * dy >= reach * reach) continue;
            if (m_FreezeChance > Vek::GetRandomEngine().NextFloat01())
                t->SetFrozen(player, true);
            else
                t->SetSlowed(player, true);
            // Each target is handled once: a knock-back deals its damage with the throw.
            if (!(knocks && KnockBack(dungeon, t, m_Damage))) {
                HopObject(t, 20.0f, 0.25f);
                KryDamageRecord hit;
                hit.m_Amount = u16(m_Damage);
                t->Damage(player, hit, dungeon, 0, 0);
            }
            m_Targets.erase(m_Targets.begin() + s32(i));
        }
    }
    if (KryDungObj* f = m_Followed.Get(); f && IsInGrid()) {
        const Vek::Point2D_f32 p = f->GetRenderPos();
        const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
        if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
    }
}

bool KryIceBlastCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.F32(m_Progress).F32(m_Spare).F32(m_BaseDistance).Point(m_Origin).Point(m_Direction).F32(m_BlastRadius);
    if (!io.Ok() || !SerializeRef(dungeon, ser, m_Followed)) return false;
    io.S32(m_Damage).F32(m_FreezeChance);
    // The target list travels in the record, so a loaded blast goes on with those it has not yet
    // struck.
    if (!io.Ok() || !SerializeRefList(dungeon, io, m_Targets)) return false;
    // The blast ends when its progress reaches 1.
    return KrySavedRange(io.Loading(), "KryIceBlastCtrlObj::Serialize")
        .Real("progress", m_Progress, 0, 1.0f)
        .Distance("base distance", m_BaseDistance)
        .Distance("blast radius", m_BlastRadius)
        .Place("origin", m_Origin)
        .Direction("direction", m_Direction)
        .Ok();
}

// ---- casts ----------------------------------------------------------------------

KryIcewallCtrlObj* KryCastIceWall(KryDungeonBase* dungeon, s32 level, KryDungObj* player, KryDungObj* target) {
    if (!dungeon || !player || !target) return nullptr;
    Vek::RefPtr<KryIcewallCtrlObj> wall(
        new KryIcewallCtrlObj(level, player->m_X, player->m_Y, target->m_X, target->m_Y));
    wall->SetFollowObject(player);
    // The local reference ends on return, so the caller gets a pointer that it does not own, or
    // null when the level refuses the object.
    return dungeon->AddObject(wall.Get(), false) ? wall.Get() : nullptr;
}

KryIceBlastCtrlObj* KryCastIceBlast(KryDungeonBase* dungeon, s32 level, f32 freezeChance, KryDungObj* player,
                                    KryDungObj* target) {
    if (!dungeon || !player) return nullptr;
    const Vek::Point2D_f32 aim = target ? target->GetPos() : player->GetPos();
    // Level 1 gives a radius of 500 and level 3 one of 900. The level is also handed on as the
    // damage.
    Vek::RefPtr<KryIceBlastCtrlObj> blast(new KryIceBlastCtrlObj(200.0f * f32(level) + 300.0f, level, freezeChance,
                                                                 player->m_X, player->m_Y, aim.m_X, aim.m_Y));
    blast->SetFollowObject(player);
    return dungeon->AddObject(blast.Get(), false) ? blast.Get() : nullptr;
}

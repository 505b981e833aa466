/*
 * Holds the chains between protected owners and the monsters summoned for them, ages and breaks
 * them, draws them on the ground and saves them. AddLink makes the controller on demand and
 * appends a KryLink; Update then takes each link from growing through standing and broken to
 * erased, while RenderGround turns the same progress, fade, pulse and visibility into the place
 * and colour of chain and ring. The owner's KryLinkInfo is shared state: AddLink raises its
 * counts, Break lowers the standing one, and OnLoaded rebuilds both. Other systems come in through
 * the hooks that KryInstallLinkedObjects fills, which look the singleton up at the call because it
 * comes and goes with its links.
 */
#include "game/spells/kry_linked_ctrl_obj.h"

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/sprite_entry.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/particle_io.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryLinkedCtrlObj, "KryLinkedCtrlObj",
                    Vek::ClassSpec<KryLinkedCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// An object that is not a monster has no such state and gives false, which matters because a
// link's owner need not be a monster. Passing the same state twice tests for that one alone.
bool InState(KryDungObj* o, u8 a, u8 b) {
    const auto* m = Vek::VekCast<KryMonsterObj>(o);
    return m && (m->m_State == a || m->m_State == b);
}

// A link effect at the point that stays when its particles are gone.
Vek::WeakPtr<KryDungObj> LinkEffect(KryDungeonBase* dungeon, const char* name, f32 x, f32 y) {
    // Without a level fx stays null and the link simply has no travelling effect; Update tests the
    // pointer before it moves or ends one.
    KryDungObj* fx = dungeon ? dungeon->AddFxOnPos(name, {x, y}) : nullptr;
    if (auto* p = Vek::VekCast<KryPartFXObj>(fx)) p->m_AutoRelease = false;
    return Vek::WeakPtr<KryDungObj>(fx);
}

// Clears the pointer as well as killing the particles: Break takes an empty pointer as the sign
// that the outward effect has arrived and a new one is needed for the way back.
void Finish(Vek::WeakPtr<KryDungObj>& effect) {
    if (auto* p = Vek::VekCast<KryPartFXObj>(effect.Get())) p->Kill();
    effect.Reset(nullptr);
}

}  // namespace

KryLinkedCtrlObj::KryLinkedCtrlObj() {
    m_Flags = 0x960;
    Vek::Texture* t = Vek::TextureManager::Get()->GetResource(VekString("textures\\dung_link.tex"), true);
    m_Texture = t;
    // m_Texture holds a reference of its own, so the one that came with GetResource is given back
    // here.
    if (t) t->Release();
}

KryLinkedCtrlObj::~KryLinkedCtrlObj() {
    // The effects are objects of the level with their auto release switched off, so those of links
    // still standing would stay behind if they were not ended here.
    for (KryLink& link : m_Links) Finish(link.m_Effect);
}

// Finds or makes the controller, then appends the link and counts it with the owner. An owner
// without link information and a full list both return quietly, before anything is counted. A
// controller made just before such a return stays without links, and its next Update removes it.
void KryLinkedCtrlObj::AddLink(KryDungObj* monster, KryDungObj* owner, KryDungeonBase* dungeon) {
    KryLinkedCtrlObj* ctrl = Get();
    if (!ctrl && dungeon && dungeon->GetPlayerObj()) {
        Vek::RefPtr<KryLinkedCtrlObj> made(new KryLinkedCtrlObj());
        made->SetPlayer(dungeon->GetPlayerObj());
        // made lets go of its reference at the end of this block, so ctrl is taken from it only
        // when the level has accepted the object.
        if (dungeon->AddObject(made.Get(), false)) ctrl = made.Get();
    }
    if (!ctrl) {
        Vek::Log(Vek::kLogError, "Links ctrl insert failure, terrible stuff. Investigate!");
        return;
    }
    KryLinkInfo* info = owner ? owner->GetLinkInfo() : nullptr;
    // Serialize refuses to load more than kMaxLinks links, so a list that grew past it here would
    // make a save that cannot be read back.
    if (!info || ctrl->m_Links.size() >= kMaxLinks) return;
    KryLink link;
    link.m_Monster.Reset(monster);
    link.m_Owner.Reset(owner);
    link.m_Effect = LinkEffect(dungeon, "effects\\linking.vek", owner->m_X, owner->m_Y + 1.0f);
    ctrl->m_Links.push_back(link);
    // Both counts rise together, but Break lowers m_Count alone: after three links and one break
    // the owner has 2 standing of 3 made.
    ++info->m_Count;
    ++info->m_Max;
    // A monster a cursed chest brought carries a white light while it lives.
    if (!monster || !dungeon || !dynamic_cast<KryICursedChest*>(owner)) return;
    Vek::RefPtr<KryLightObj> light(new KryLightObj());
    light->SetTarget(monster);
    light->SetLightParams(4.0f, Vek::Color(0xffffffffu), 0, false, false);
    dungeon->AddForcedActiveObj(monster);
    dungeon->AddObject(light.Get(), false);
}

// An object that is not the hero clears m_Player and leaves the position as it was; FollowPlayer
// then attaches the controller to the level's hero again.
void KryLinkedCtrlObj::SetPlayer(KryDungObj* object) {
    auto* player = Vek::VekCast<KryPlayerObj>(object);
    m_Player.Reset(player);
    if (!player) return;
    const Vek::Point2D_f32 p = player->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
}

// Hits during a pulse start it again at 0.5 instead of adding up, so it ends a quarter of a second
// after the last hit.
void KryLinkedCtrlObj::OnOwnerDamaged(KryDungObj* monster) {
    for (KryLink& link : m_Links)
        if (link.m_Owner.Get() == monster) link.m_Pulse = 0.5f;
}

// The tones climb evenly from half the total below normal pitch to half above it, counted in
// semitones. With 5 links half is 2: the first break gives e = -2 and a pitch of 2^(-2/12), about
// 0.89, the third gives 0 and 1.0, the fifth 2 and about 1.12.
f32 KryLinkedCtrlObj::LinkTonePitch(s32 broken, s32 total) {
    // At least two, so that the division by total - 1 is defined; a single link sounds like the
    // first of two, with e = -1.
    total = std::max(total, 2);
    const s32 half = total / 2;
    const f32 e = f32(half * 2) / f32(total - 1) * f32(broken - 1) - f32(half);
    return std::pow(2.0f, e / 12.0f);
}

void KryLinkedCtrlObj::PlayLinkBrokenTone(s32 broken, s32 total) {
    PlayAt(KryDungeonBase::GetCurrent(), "sound_kry\\cursed_chest\\link_broken_tone.ogg", m_X, m_Y, 1.0f,
           LinkTonePitch(broken, total));
}

// The null test is needed: a link whose monster or owner is gone holds an empty pointer, which a
// null object would match.
bool KryLinkedCtrlObj::Contains(const KryDungObj* object) const {
    return object && std::any_of(m_Links.begin(), m_Links.end(), [object](const KryLink& l) {
               return l.m_Monster.Get() == object || l.m_Owner.Get() == object;
           });
}

// Broken links are searched too until Update erases them. A null result can mean that no link ends
// at the monster or that the owner of the link found is gone.
KryDungObj* KryLinkedCtrlObj::FindLinkSource(const KryDungObj* monster) const {
    for (size_t i = m_Links.size(); i-- > 0;)
        if (m_Links[i].m_Monster.Get() == monster) return m_Links[i].m_Owner.Get();
    return nullptr;
}

void KryLinkedCtrlObj::SlowLinkedTargets(const KryDungObj* owner, KryDungObj* source) {
    for (size_t i = m_Links.size(); i-- > 0;) {
        KryDungObj* target = m_Links[i].m_Monster.Get();
        if (!target || m_Links[i].m_Owner.Get() != owner) continue;
        if (target->IsSlowed())
            target->SetFrozen(source, true);
        else
            target->SetSlowed(source, true);
    }
}

u32 KryLinkedCtrlObj::CountLinks(const KryDungObj* owner) const {
    return u32(std::count_if(m_Links.begin(), m_Links.end(),
                             [owner](const KryLink& l) { return !l.m_Broken && l.m_Owner.Get() == owner; }));
}

// Keeps the controller at the hero. With no hero held it is taken out of the level and put in
// again at the hero's place; otherwise it is moved by the difference, once that is more than about
// 0.32 units, as 0.1 is a squared distance.
void KryLinkedCtrlObj::FollowPlayer(KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon->GetPlayerObj();
    if (!player) return;
    if (!m_Player.Get()) {
        // The level may hold the last reference, so this one keeps the object alive between
        // RemoveObject and AddObject.
        Vek::RefPtr<KryLinkedCtrlObj> hold(this);
        dungeon->RemoveObject(this, 0);
        const Vek::Point2D_f32 p = player->GetPos();
        SetPos(p.m_X, p.m_Y);
        dungeon->AddObject(this, false);
        SetPlayer(player);
        return;
    }
    const Vek::Point2D_f32 p = m_Player.Get()->GetRenderPos();
    const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
    if (IsInGrid() && dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
}

void KryLinkedCtrlObj::NotifyStartGame(KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->GetPlayerObj()) return;
    // Emptied first to force the branch of FollowPlayer that adds the controller to the level
    // anew, even when a hero was already held.
    m_Player.Reset(nullptr);
    FollowPlayer(dungeon);
}

// Update calls this while m_Broken is still false, so a link is taken off the owner's count once.
// If the owner is gone, the effect and the fade still run, but there is no count to lower and no
// tone to play.
void KryLinkedCtrlObj::Break(KryLink& link, KryDungeonBase* dungeon) {
    link.m_Broken = true;
    // An effect still on its way out is used again for the way back. One that had arrived was
    // cleared by Finish, so a new one starts at the monster's last known point.
    if (!link.m_Effect.Get())
        link.m_Effect = LinkEffect(dungeon, "effects\\linking_break.vek", link.m_LastX, link.m_LastY + 1.0f);
    KryDungObj* owner = link.m_Owner.Get();
    if (!owner) return;
    if (KryLinkInfo* info = owner->GetLinkInfo()) {
        // The first test keeps the count from dropping below zero. The timer is set only while
        // other links stand: going from 3 to 2 sets it, going from 1 to 0 leaves it alone.
        if (info->m_Count > 0) --info->m_Count;
        if (info->m_Count > 0) info->m_Timer = 2.0f;
    }
    owner->PlayLinkBrokenTone(dungeon);
}

void KryLinkedCtrlObj::Update(VekTime vdt, KryDungeonBase* dungeon) {
    if (!dungeon) return;
    // RemoveObject, here or in FollowPlayer, may drop the level's reference while this method is
    // still running; self keeps the object alive until it returns.
    Vek::RefPtr<KryLinkedCtrlObj> self(this);
    if (m_Links.empty()) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    const f32 dt = f32(vdt);
    // From the back, so that erasing link i does not shift the links still to be visited.
    for (size_t i = m_Links.size(); i-- > 0;) {
        KryLink& link = m_Links[i];
        KryDungObj* monster = link.m_Monster.Get();
        KryDungObj* owner = link.m_Owner.Get();
        const bool present = monster && !monster->IsDead();
        // Taken while the monster can still be reached, dead or not: once its pointer is empty,
        // this point is where the break effect starts from.
        if (monster) {
            link.m_LastX = monster->m_X;
            link.m_LastY = monster->m_Y;
        }
        if (!link.m_Broken && (!present || !owner || owner->IsDead())) Break(m_Links[i], dungeon);
        KryLink& l = m_Links[i];
        if (!l.m_Broken) {
            // The chain fades out in a third of a second while its monster is hidden or its owner
            // is vanishing or hidden, and comes back as fast. A broken link keeps the visibility
            // it had.
            const bool hidden = InState(monster, DMS_HIDDEN, DMS_HIDDEN) || InState(owner, DMS_DISAPPEAR, DMS_HIDDEN);
            l.m_Visibility = std::clamp(l.m_Visibility + (hidden ? -3.0f : 3.0f) * dt, 0.0f, 1.0f);
        }
        l.m_Progress += dt;
        l.m_Pulse = std::max(0.0f, l.m_Pulse - 2.0f * dt);
        // The fade starts in the same update as the break. Its effect has to be ended before the
        // link is erased, since the link holds the pointer to it.
        if (l.m_Broken) {
            l.m_BreakFade -= 3.0f * dt;
            if (l.m_BreakFade <= 0) {
                Finish(l.m_Effect);
                m_Links.erase(m_Links.begin() + std::ptrdiff_t(i));
                continue;
            }
        }
        // The travelling effect: out to the monster while the chain grows,
        // back to the owner after a break.
        KryDungObj* fx = l.m_Effect.Get();
        // Stays at this far-off point when no branch below picks a target, as for a broken link
        // whose owner is gone; the effect is then not moved and the floor test is made here.
        Vek::Point2D_f32 target{-1000.0f, -1000.0f};
        // Break has run code of the owner and the level since the first read, so the weak pointers
        // are asked again.
        owner = l.m_Owner.Get();
        monster = l.m_Monster.Get();
        if (fx && !l.m_Broken && owner && monster) {
            if (l.m_Progress < 1.0f) {
                // With the owner at x 100 and the monster at 300, a progress of 0.25 puts the
                // effect at 150. Both ends are read anew, so it follows them as they move.
                target = {owner->m_X + l.m_Progress * (monster->m_X - owner->m_X),
                          owner->m_Y + l.m_Progress * (monster->m_Y - owner->m_Y)};
                dungeon->MoveObject(fx, target.m_X - fx->m_X, target.m_Y - fx->m_Y);
            } else {
                dungeon->AddFxOnPos("effects\\linking_done.vek", {monster->m_X, monster->m_Y + 1.0f});
                Finish(l.m_Effect);
                // The effect has just been ended, so the floor test below must not touch its
                // flags.
                fx = nullptr;
            }
        } else if (fx && l.m_Broken && owner) {
            // k is the share of the way back: at a fade of 0.7 the effect has gone 0.3 of the way
            // from the last point to the owner.
            const f32 k = 1.0f - l.m_BreakFade;
            target = {l.m_LastX + k * (owner->m_X - l.m_LastX), l.m_LastY + k * (owner->m_Y - l.m_LastY)};
            dungeon->MoveObject(fx, target.m_X - fx->m_X, target.m_Y - fx->m_Y);
        }
        // Over a gap in the floor the effect is marked as finished, not killed, so that taking the
        // mark off lets it go on at the other side.
        if (auto* p = Vek::VekCast<KryPartFXObj>(fx); p && p->m_Instance) {
            if (dungeon->IsPointOnFloor(target.m_X, target.m_Y))
                p->m_Instance->m_Flags &= decltype(p->m_Instance->m_Flags)(~Vek::EffectInstanceBase::kFinished);
            else
                p->m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
        }
    }
    FollowPlayer(dungeon);
}

void KryLinkedCtrlObj::RenderGround(VekTime, KryDungeonBase* dungeon) {
    if (m_Links.empty() || !dungeon) return;
    const f32 vs = VerticalScale(dungeon);
    Vek::Graphics::SetTexture(m_Texture ? m_Texture->GetDeviceTexture() : nullptr);
    Vek::Graphics::SetBlendMode(1);
    for (size_t i = m_Links.size(); i-- > 0;) {
        const KryLink& link = m_Links[i];
        KryDungObj* monster = link.m_Monster.Get();
        KryDungObj* owner = link.m_Owner.Get();
        if (!monster || !owner) continue;
        const Vek::Point2D_f32 o = owner->GetPos(), m = monster->GetRenderPos();
        const Vek::Point2D_f32 u = Unit(m.m_X - o.m_X, m.m_Y - o.m_Y);
        Vek::Point2D_f32 near{o.m_X + 10.0f * u.m_X, o.m_Y + 10.0f * u.m_Y};
        // Without a pulse the noise depends on the owner's position alone and the width holds
        // steady; while the pulse falls it jitters around 37.
        const f32 w = 5.0f * Vek::PerlinNoise3D(link.m_Pulse + o.m_Y, link.m_Pulse * 50.5f, o.m_X) + 37.0f;
        // The chain stops short of the monster by half its width and 10 more: with w at 37 that is
        // 28.5 units.
        Vek::Point2D_f32 far{m.m_X - (w / 2 + 10.0f) * u.m_X, m.m_Y - (w / 2 + 10.0f) * u.m_Y};
        const f32 k = link.m_Broken ? link.m_BreakFade : std::min(link.m_Progress, 1.0f);
        // Growth and break both scale the far end from the owner's point: an end 200 units away is
        // drawn 100 away at k = 0.5.
        far = {o.m_X + k * (far.m_X - o.m_X), o.m_Y + k * (far.m_Y - o.m_Y)};
        const Vek::Color color = LinkColor(link);
        if (const f32 p = link.m_Pulse; p > 0) {
            const f32 x = Vek::PerlinNoise3D(p + far.m_Y, 50.5f * p, near.m_X);
            const f32 y = Vek::PerlinNoise3D(0.3f - 40.33f * p, p + 0.2f, 20.5f * p + 0.1f);
            for (Vek::Point2D_f32* q : {&far, &near}) *q = {q->m_X + 5.0f * x, q->m_Y + 2.5f * y};
        }
        // Walked in steps of 50: only the stretches over the floor are drawn.
        const f32 dx = far.m_X - near.m_X, dy = far.m_Y - near.m_Y, length = std::sqrt(dx * dx + dy * dy);
        // A length of 120 gives 3 steps of 40. At least one step, since the positions are divided
        // by the count.
        const s32 steps = std::max(1, s32(std::ceil(length / 50.0f)));
        const Vek::Point2D_f32 side{u.m_Y * w, -u.m_X * w};
        s32 from = -1;
        for (s32 s = 0; s <= steps; ++s) {
            const f32 t = f32(s) / f32(steps);
            const bool floor = dungeon->IsPointOnFloor(near.m_X + t * dx, near.m_Y + t * dy);
            if (floor && from < 0) from = s;
            if ((!floor || s == steps) && from >= 0) {
                // A run that meets a gap ends at the point before it, while one still on the floor
                // at the last step ends there. With 5 steps and floor at points 0 to 2 but not 3,
                // the part from 0 to 0.4 is drawn. A run of a single point has no length and is
                // dropped.
                const s32 to = floor ? s : s - 1;
                if (to > from) {
                    const f32 a = f32(from) / f32(steps), b = f32(to) / f32(steps);
                    KryDungeon::DrawTexturedBeam(m_Texture.Get(), color, vs, {near.m_X + a * dx, near.m_Y + a * dy},
                                                 {near.m_X + b * dx, near.m_Y + b * dy}, u, side, dungeon->m_LevelClock);
                }
                from = -1;
            }
        }
    }
    // A ring round each linked monster.
    for (const KryLink& link : m_Links) {
        KryDungObj* monster = link.m_Monster.Get();
        if (!monster || !link.m_Owner.Get()) continue;
        const Vek::Point2D_f32 m = monster->GetRenderPos();
        const f32 r = 5.0f * Vek::PerlinNoise3D(link.m_Pulse, link.m_Pulse * 50.5f + 430.0f, link.m_Pulse) + 37.0f;
        DrawRing(dungeon, {m.m_X, m.m_Y - 3.0f}, r, r - 8.0f, LinkColor(link));
    }
}

Vek::Color KryLinkedCtrlObj::LinkColor(const KryLink& link) {
    const f32 f = link.m_Broken ? link.m_BreakFade : std::min(link.m_Progress, 1.0f);
    const f32 alpha = std::clamp(link.m_Visibility * f, 0.0f, 1.0f);
    // At a pulse of 0.5 the sine is 1 and green and blue are 0, full red; at 0.25 they are 0.29 of
    // full, or 74; at 0 the link is white.
    const f32 gb = std::clamp(1.0f - std::sin(link.m_Pulse * kPi), 0.0f, 1.0f);
    const u32 c = u32(gb * 255.0f);
    return Vek::Color((u32(alpha * 255.0f) << 24) | 0xFF0000u | (c << 8) | c);
}

std::array<Vek::BasicVertex, 32> KryLinkedCtrlObj::RingQuads(const Vek::SpriteEntry& sprite, Vek::Point2D_f32 centre,
                                                             f32 outer, f32 inner, Vek::Color color, f32 alpha,
                                                             f32 verticalScale) {
    // A vertical scale of 0 counts as 1, so the division in at is defined.
    const f32 vs = verticalScale != 0 ? verticalScale : 1.0f;
    const u32 c = color.ScaleAlpha(std::clamp(alpha, 0.0f, 1.0f)).m_Value;
    auto at = [&](f32 r, f32 a, f32 u, f32 v) {
        return Vek::BasicVertex{centre.m_X + r * std::cos(a), (centre.m_Y + r * std::sin(a)) / vs, 0, c, u, v};
    };
    std::array<Vek::BasicVertex, 32> q;
    for (u32 k = 0; k < 8; ++k) {
        // Each quad covers an eighth of a turn and starts where the last one ended: k = 0 runs
        // from pi/4 to pi/2, and k = 7 from a full turn on to pi/4, which closes the ring. The
        // sprite repeats on each quad.
        const f32 a0 = kPi / 4 * f32(k + 1), a1 = a0 + kPi / 4;
        q[4 * k + 0] = at(outer, a0, sprite.m_LeftU, sprite.m_TopV);
        q[4 * k + 1] = at(outer, a1, sprite.m_RightU, sprite.m_TopV);
        q[4 * k + 2] = at(inner, a1, sprite.m_RightU, sprite.m_BottomV);
        q[4 * k + 3] = at(inner, a0, sprite.m_LeftU, sprite.m_BottomV);
    }
    return q;
}

void KryLinkedCtrlObj::DrawRing(KryDungeonBase* dungeon, Vek::Point2D_f32 centre, f32 outer, f32 inner,
                                Vek::Color color, f32 alpha) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    const Vek::SpriteEntry* e = tex ? tex->GetSprite(238) : nullptr;
    if (!e) return;
    const std::array<Vek::BasicVertex, 32> q = RingQuads(*e, centre, outer, inner, color, alpha, VerticalScale(dungeon));
    Vek::Graphics::SetTexture(tex->GetDeviceTexture());
    Vek::Graphics::AddQuads(q.data(), 8);
}

// Saving and loading share this path, so the order of the calls is the layout of the record.
// Visibility and pulse are not part of it: loaded links start with their defaults of 1 and 0.
bool KryLinkedCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    u32 count = u32(m_Links.size());
    if (!io.U32(count).Ok()) return false;
    if (io.Loading()) {
        // Tested before assign, so that a damaged count cannot ask for a huge list.
        if (count > kMaxLinks) {
            Vek::Log(Vek::kLogError, "KryLinkedCtrlObj::Serialize -> %u links is more than a level holds", count);
            return false;
        }
        m_Links.assign(count, KryLink{});
    }
    for (KryLink& l : m_Links) {
        if (!SerializeRef(dungeon, ser, l.m_Monster) || !SerializeRef(dungeon, ser, l.m_Owner) ||
            !SerializeRef(dungeon, ser, l.m_Effect))
            return false;
        if (!io.F32(l.m_BreakFade).F32(l.m_Progress).Bool(l.m_Broken).F32(l.m_LastX).F32(l.m_LastY).Ok())
            return false;
        if (io.Loading() && !(std::isfinite(l.m_BreakFade) && std::isfinite(l.m_Progress) &&
                              std::isfinite(l.m_LastX) && std::isfinite(l.m_LastY))) {
            Vek::Log(Vek::kLogError, "KryLinkedCtrlObj::Serialize -> a link holds a value that is not a number");
            return false;
        }
        // The chain is drawn in steps of 50 units over the share of its
        // length that the fade or the progress gives.
        if (!KrySavedRange(io.Loading(), "KryLinkedCtrlObj::Serialize")
                 .Real("break fade", l.m_BreakFade, -1.0f, 1.0f)
                 .Real("progress", l.m_Progress, 0, 1.0e6f)
                 .Place("last x", l.m_LastX)
                 .Place("last y", l.m_LastY)
                 .Ok())
            return false;
    }
    return SerializeRef(dungeon, ser, m_Player);
}

void KryLinkedCtrlObj::OnLoaded(KryDungeonBase*) {
    // Two passes, because links can share an owner: resetting and counting in one would wipe out
    // what earlier links had added. Broken links are left out of both counts, so an owner with two
    // standing links and one breaking gets 2 and 2.
    for (KryLink& l : m_Links)
        if (KryLinkInfo* info = l.m_Owner.Get() ? l.m_Owner.Get()->GetLinkInfo() : nullptr) info->m_Count = info->m_Max = 0;
    for (KryLink& l : m_Links)
        if (KryLinkInfo* info = !l.m_Broken && l.m_Owner.Get() ? l.m_Owner.Get()->GetLinkInfo() : nullptr) {
            info->m_Count = u8(std::min(255, info->m_Count + 1));
            info->m_Max = u8(std::min(255, info->m_Max + 1));
        }
}

// The hooks are plain function pointers, hence the lambdas without captures. A slot that already
// holds a function is left as it is.
void KryInstallLinkedObjects() {
    KrySparkHooks& d = KryGetSparkHooks();
    Vek::SetHookIfEmpty(d.m_CountSparkOnTheWay, +[](KryDungObj* owner, s32 change) {
        // Added as s32 and clamped because the counter is a byte: 0 with a change of -1 stays 0
        // and does not wrap round to 255.
        if (KryLinkInfo* info = owner ? owner->GetLinkInfo() : nullptr)
            info->m_CtrlByte = u8(std::clamp(s32(info->m_CtrlByte) + change, 0, 255));
    });
    Vek::SetHookIfEmpty(d.m_LinkToOwner, +[](KryDungObj* monster, KryDungObj* owner, KryDungeonBase* dungeon) {
        KryLinkedCtrlObj::AddLink(monster, owner, dungeon);
    });
    KryDungeonHooks& dh = KryGetDungeonHooks();
    // The group of the level's one linked controller: its monsters and owners.
    Vek::SetHookIfEmpty(dh.m_IsLinkedMonster, +[](KryDungObj* monster) {
        KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get();
        return c && c->Contains(monster);
    });
    Vek::SetHookIfEmpty(dh.m_FindLinkSource, +[](KryDungObj* monster) {
        KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get();
        return c ? c->FindLinkSource(monster) : nullptr;
    });
    Vek::SetHookIfEmpty(dh.m_SlowLinkedTargets, +[](KryDungObj* owner, KryDungObj* source) {
        if (KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get()) c->SlowLinkedTargets(owner, source);
    });
    KryMonsterHooks& h = KryGetMonsterHooks();
    Vek::SetHookIfEmpty(h.m_LinkedCtrlExists, +[] { return KryLinkedCtrlObj::Exists(); });
    Vek::SetHookIfEmpty(h.m_LinkedCtrlHolds, +[](KryMonsterObj* monster) {
        KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get();
        return c && c->Contains(monster);
    });
    Vek::SetHookIfEmpty(h.m_LinkedCtrlHit, +[](KryMonsterObj* monster) {
        if (KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get()) c->OnOwnerDamaged(monster);
    });
    Vek::SetHookIfEmpty(h.m_LinkedCtrlTone, +[](u32 broken, u32 total) {
        if (KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get()) c->PlayLinkBrokenTone(s32(broken), s32(total));
    });
    Vek::SetHookIfEmpty(h.m_LinkedAnchor, +[](KryMonsterObj* monster) {
        KryLinkedCtrlObj* c = KryLinkedCtrlObj::Get();
        return c ? c->FindLinkSource(monster) : nullptr;
    });
}

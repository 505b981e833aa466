/*
 * Objects that stay with another object or run along the level's path nodes. A follower copies its
 * target's position each frame until the target is lost, then lives one more second on its end
 * timer before it is removed; the light and the fear aura build on that step and add their own
 * reaction to the loss. The aura also keeps a list of nearby monsters and scares those in reach.
 * Fire walkers are separate: they run from node to node and explode on a collision, at the end of
 * their life or when their nodes are not valid.
 */
#include "game/spells/kry_following_objs.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_game_data.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/creatures/player/player_game.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryFollowingObj, "KryFollowingObj",
                    Vek::ClassSpec<KryFollowingObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryLightObj, "KryLightObj", Vek::ClassSpec<KryLightObj>().UnnamedOnly().Base<KryFollowingObj>())
VEK_IMPLEMENT_CLASS(KryFearAura, "KryFearAura", Vek::ClassSpec<KryFearAura>().UnnamedOnly().Base<KryFollowingObj>())
VEK_IMPLEMENT_CLASS(KryFireWalkerObj, "KryFireWalkerObj",
                    Vek::ClassSpec<KryFireWalkerObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryFireWalkerObj, KryFireWalkerObj::kPoolChunk>& WalkerPool() {
    static Vek::Allocator<KryFireWalkerObj, KryFireWalkerObj::kPoolChunk> pool;
    return pool;
}

}  // namespace

// ---- follower -------------------------------------------------------------------

KryFollowingObj::KryFollowingObj() {
    m_Radius = 20.0f;
    m_Flags = 0x940;
}

// The follower jumps to its target at once, so it can be added to the level in the right place. A
// null target leaves the position as it was.
void KryFollowingObj::SetTarget(KryDungObj* obj) {
    m_Target.Reset(obj);
    if (obj) {
        const Vek::Point2D_f32 p = obj->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
}

bool KryFollowingObj::IsTargetLost() {
    KryDungObj* t = m_Target.Get();
    return !t || (t->m_Flags & 0x20000);
}

void KryFollowingObj::FollowTarget(KryDungeonBase* dungeon) {
    KryDungObj* t = m_Target.Get();
    if (!t || !dungeon || !IsInGrid()) return;
    const Vek::Point2D_f32 p = t->GetRenderPos();
    const f32 dx = p.m_X - m_X, dy = p.m_Y - m_Y;
    // Offsets up to about 0.32 units (0.1 squared) are left alone, which spares the level a move
    // for each tiny shift.
    if (dx * dx + dy * dy > 0.1f) dungeon->MoveObject(this, dx, dy);
}

void KryFollowingObj::FollowerStep(VekTime dt, KryDungeonBase* dungeon) {
    // A negative end timer means the follower is still following. From 0 on it counts the seconds
    // since the target was lost, and the target is not looked at again.
    if (m_EndTimer >= 0) {
        m_EndTimer += dt;
        if (m_EndTimer >= 1.0f && dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (IsTargetLost()) {
        // Called once, in the frame of the loss, because the timer set next sends later steps into
        // the branch above. A follower loaded with a running timer does not get this call again.
        OnTargetLost();
        m_EndTimer = 0;
        return;
    }
    FollowTarget(dungeon);
}

void KryFollowingObj::Update(VekTime dt, KryDungeonBase* dungeon) { FollowerStep(dt, dungeon); }

bool KryFollowingObj::SerializeFollower(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!SerializeRef(dungeon, ser, m_Target)) return false;
    Vek::BlockIO io(ser);
    // Without a dungeon there is no record version to ask, so the whole timer is used.
    if (!dungeon || dungeon->m_RecordVersion >= KryDungeonBase::kWholeEndTimerVersion) {
        if (!io.F32(m_EndTimer).Ok()) return false;
    } else {
        // Older records kept one byte of the timer, which says nothing of it:
        // a follower that was fading starts its fade again.
        u8 low = 0;
        if (!io.U8(low).Ok()) return false;
        // The low byte of -1.0f is 0, so a nonzero byte can only come from a timer that was
        // running.
        m_EndTimer = low == 0 ? -1.0f : 0.0f;
    }
    // A NaN fails both the test for a running timer and the one for a waiting timer, and an
    // infinite timer would remove the follower at once; both go back to following.
    if (io.Loading() && !std::isfinite(m_EndTimer)) m_EndTimer = -1.0f;
    return true;
}

bool KryFollowingObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    return KryDungObj::Serialize(ser, dungeon) && SerializeFollower(ser, dungeon);
}

// ---- following light --------------------------------------------------------------

bool KryLightObj::IsTargetLost() { return KryFollowingObj::IsTargetLost() || m_Target.Get()->IsDead(); }

// A dead target counts as lost here too. The light goes out at once, while the object itself stays
// for the second of its end timer.
void KryLightObj::OnTargetLost() {
    if (HasLight()) SetLightParams(0, Vek::Color(0u), 0, false, false);
}

void KryLightObj::Update(VekTime dt, KryDungeonBase* dungeon) { FollowerStep(dt, dungeon); }

// ---- fear aura --------------------------------------------------------------------

KryFearAura::KryFearAura() {
    m_Radius = 20.0f;
    m_Flags = 0x2940;
    IKryCard* card = CardOfClass(kFearCard, "KryFearCard");
    // Without the card m_Card stays empty, so Update never finds it ready and the aura scares
    // nobody.
    if (!card) return;
    Vek::Object* obj = card->GetCardObject();
    m_Card.Reset(obj);
    // The card's reach; a card that gives none keeps the reach of no card.
    if (auto* range = dynamic_cast<KryICardRange*>(obj); range && range->GetRange(nullptr) > 0)
        m_ScareRadius = range->GetRange(nullptr);
    // The card's state works in steps: above 2 sets m_Upgraded, and from 4 on the fear value is
    // 0.4 instead of -1.
    const u8 state = VariantState(card);
    m_FearTime = KryHero::CardLevelValue(kFearCard, "var0", "var1");
    m_FearValue = state < 4 ? -1.0f : 0.4f;
    m_Upgraded = state > 2;
    m_Variant86 = HasParam(card, 86);
}

void KryFearAura::SetAuraEffect(KryDungObj* effect) {
    // Clearing kFinished lets the effect go on playing for as long as the aura holds it.
    m_AuraEffect.Reset();
    if (auto* fx = Vek::VekCast<KryPartFXObj>(effect); fx && fx->m_Instance)
        fx->m_Instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    m_AuraEffect.Reset(effect);
}

// Renewed at the start of every Update. A dead or lost hero, or a card that is out of its slot or
// not active, is enough to make the aura inactive.
void KryFearAura::UpdateInactive() {
    KryDungObj* hero = m_Target.Get();
    IKryCard* card = KryAsCard(m_Card.Get());
    const bool heroOk = hero && !(hero->m_Flags & 0x20000) && !hero->IsDead();
    const bool cardOk = card && card->GetSlot() >= 0 && card->IsActive();
    m_Inactive = !(heroOk && cardOk);
}

void KryFearAura::RefreshCandidates(KryDungeonBase* dungeon) {
    m_Candidates.clear();
    std::vector<Vek::WeakPtr<KryDungObj>> found;
    // Collected well beyond the scare radius, because the list is renewed only once a second: a
    // monster that walks into reach between two scans is already on it. With a reach of 100,
    // monsters up to 250 away are listed.
    if (dungeon) dungeon->CollectMonsterRefsInRadius(m_X, m_Y, 2.5f * m_ScareRadius, kDungObjNeverTarget, found);
    for (const Vek::WeakPtr<KryDungObj>& h : found) {
        KryDungObj* m = h.Get();
        // A boss is left out of about half the scans, which makes it harder to scare.
        if (m && m->IsBoss() && Vek::GetRandomEngine().NextFloat01() > 0.5f) continue;
        m_Candidates.push_back(h);
    }
}

bool KryFearAura::ScareOne(KryDungObj* monster, bool critical) {
    auto* m = Vek::VekCast<KryMonsterObj>(monster);
    if (!m) return false;
    const f32 time = m->IsBoss() ? m_FearTime * 0.5f : m_FearTime;
    // This roll comes on top of the one for the whole pass, so a monster meets a critical scare in
    // about 9.75 percent of attempts (1 - 0.95 * 0.95).
    if (!critical && Vek::GetRandomEngine().Next() % 100 < 5) critical = true;
    return m->Scare(time, true, m_Upgraded, m_FearValue, m_Variant86, critical);
}

void KryFearAura::ScareCandidates() {
    // Rolled once per pass: when it succeeds, every monster tried in this pass is scared
    // critically.
    const bool critical = Vek::GetRandomEngine().Next() % 100 < 5;
    m_Candidates.erase(std::remove_if(m_Candidates.begin(), m_Candidates.end(),
                                      [](const Vek::WeakPtr<KryDungObj>& h) { return !h.Get() || h.Get()->IsDead(); }),
                       m_Candidates.end());
    for (Vek::WeakPtr<KryDungObj>& h : m_Candidates) {
        KryDungObj* m = h.Get();
        if (!m || DistSq(this, m) > m_ScareRadius * m_ScareRadius) continue;
        if (ScareOne(m, critical)) {
            ++m_Scared;
            // Emptied rather than erased, so the loop stays valid; the next pass drops the entry.
            // The monster is not tried again until a later scan lists it, and it may then be
            // counted a second time.
            h.Reset();
        }
    }
}

void KryFearAura::OnTargetLost() {
    m_Candidates.clear();
    // Below 10 scares nothing is raised. 10 to 49 give tier 1, 50 to 74 tier 2, and 75 or more
    // tier 3.
    if (m_Scared > 9) KryGameData::RaiseAchievement(55, m_Scared >= 75 ? 3 : m_Scared >= 50 ? 2 : 1);
    if (auto* fx = Vek::VekCast<KryPartFXObj>(m_AuraEffect.Get())) fx->Kill();
}

void KryFearAura::Update(VekTime dt, KryDungeonBase* dungeon) {
    UpdateInactive();
    IKryCard* card = KryAsCard(m_Card.Get());
    const bool ready = card && !card->IsDisabled();
    if (!m_Inactive)
        if (auto* fx = Vek::VekCast<KryPartFXObj>(m_AuraEffect.Get()); fx && fx->m_Instance) {
            // A disabled card lets the effect run out without removing it, and clearing the flag
            // brings it back once the card is ready again.
            if (ready)
                fx->m_Instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
            else
                fx->m_Instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
        }
    if (m_EndTimer < 0) {
        m_ScanTimer -= dt;
        if (m_ScanTimer <= 0) {
            RefreshCandidates(dungeon);
            m_ScanTimer = 1.0f;
        }
        if (ready) ScareCandidates();
    }
    // Comes last because this step may remove the aura from the level.
    FollowerStep(dt, dungeon);
}

bool KryFearAura::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon) || !SerializeFollower(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The card and the candidates are not saved: the constructor looks up the card and the next
    // scan fills the list. The order of the fields is the record's format and has to stay the same
    // for saving and loading.
    return io.S32(m_Scared).Ok() && SerializeRef(dungeon, ser, m_AuraEffect);
}

VekString KryFearVoice(u8 heroClass) {
    return VekString("voices\\") + KryvaneGame::GetClassVoiceWord(heroClass) + "_fear.ogg";
}

KryFearAura* KryCastFearAura(KryDungeonBase* dungeon, KryDungObj* player) {
    auto* hero = Vek::VekCast<KryPlayerObj>(player);
    if (!dungeon || !hero) return nullptr;
    hero->StopWalk();
    dungeon->AddFxToObj("effects\\fear_fx.vek", hero, true, true);
    KryDungObj* aura = dungeon->AddFxToObj("effects\\fear_aura.vek", hero, true, false);
    // The aura saves a reference to this effect, so the effect has to be saved with the level as
    // well.
    if (aura) aura->SetSerializationEnabled(true);
    PlayAt(dungeon, KryFearVoice(KryHero::Class()).c_str(), hero->m_X, hero->m_Y);
    Vek::RefPtr<KryFearAura> fear(new KryFearAura);
    fear->SetTarget(hero);
    fear->SetAuraEffect(aura);
    // The local reference ends here, so the caller gets a pointer it does not own, or null when
    // the level refused the aura.
    return dungeon->AddObject(fear.Get(), false) ? fear.Get() : nullptr;
}

// ---- fire walker --------------------------------------------------------------------

KryFireWalkerObj::KryFireWalkerObj() {
    m_Radius = 10.0f;
    m_Flags = 0x902;
}

void* KryFireWalkerObj::operator new(size_t) { return WalkerPool().Allocate(); }

void KryFireWalkerObj::operator delete(void* p) { WalkerPool().Free(p); }

// The step along the link is cut to whole units: from 100 to 125 at progress 0.5 gives 112, and
// from 125 to 100 gives 113. Callers must have checked both nodes, as nothing is checked here.
Vek::Point2D_f32 KryFireWalkerObj::PointAt(KryDungeonBase* dungeon) const {
    const std::vector<KryPathNode>& nodes = dungeon->m_PathNodes;
    const KryPathNode& a = nodes[size_t(m_FromNode)];
    const KryPathNode& b = nodes[size_t(m_ToNode)];
    return {f32(a.m_X + s32(f32(b.m_X - a.m_X) * m_Progress)), f32(a.m_Y + s32(f32(b.m_Y - a.m_Y) * m_Progress))};
}

void KryFireWalkerObj::Init(f32 progress, s32 fromNode, s32 toNode, KryDungeonBase* dungeon) {
    m_FromNode = fromNode;
    // Without a second node the walker stands on its first one, and its first Update picks a link
    // from there.
    m_ToNode = toNode < 0 ? fromNode : toNode;
    m_Progress = progress;
    const s32 n = dungeon ? s32(dungeon->m_PathNodes.size()) : 0;
    // A walker with a bad node gets no position, effect or light, and its first Update with a
    // dungeon makes it explode.
    if (m_FromNode < 0 || m_FromNode >= n || m_ToNode >= n) return;
    const Vek::Point2D_f32 p = PointAt(dungeon);
    SetPos(p.m_X, p.m_Y);
    if (KryDungObj* fx = dungeon->AddFxToObj("effects\\firewalker.vek", this, true, true))
        fx->SetSerializationEnabled(true);
    SetLightParams(4.0f, Vek::Color(255, 128, 0, 255), 2, false, false);
}

void KryFireWalkerObj::Explode(KryDungeonBase* dungeon) {
    // Collision, the end of life and bad nodes all lead here, so the flag makes sure that only the
    // first of them sets off the blast.
    if (m_Exploded || !dungeon) return;
    m_Exploded = true;
    // The tier adds to the base value: var0 10 and var1 5 at tier 2 make 20. The sum is passed on
    // as a u8, so the table's values must keep it at 255 or less.
    const s32 damage = s32(SkillCell("45", "var0")) + s32(OpenGameTier()) * s32(SkillCell("45", "var1"));
    if (KryShockwave2Obj* ring = AddRing(dungeon, 10, 4, 0, u8(damage), 1, 0, m_X, m_Y)) ring->AddTrackedObj(this);
    dungeon->AddDecalOnPos(GetPos(), DECAL_CRATER, 10.0f, 0, true, false);
    if (KryDungeon* level = Level(dungeon)) level->AddFireOnPos(DrawFireTicks(), true, false, m_X, m_Y, 1.3f);
    // Removal comes last, since the calls above still use the walker and its position.
    dungeon->RemoveObject(this, 0);
}

void KryFireWalkerObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Life -= dt;
    if (m_Life < 0) {
        Explode(dungeon);
        return;
    }
    if (!dungeon) return;
    const std::vector<KryPathNode>& nodes = dungeon->m_PathNodes;
    const s32 n = s32(nodes.size());
    // Checked every frame before the nodes are read, which also covers indexes that came from a
    // saved level.
    if (m_FromNode < 0 || m_FromNode >= n || m_ToNode < 0 || m_ToNode >= n) {
        Explode(dungeon);
        return;
    }
    const f32 dx = f32(nodes[size_t(m_ToNode)].m_X - nodes[size_t(m_FromNode)].m_X);
    const f32 dy = f32(nodes[size_t(m_ToNode)].m_Y - nodes[size_t(m_FromNode)].m_Y);
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // Dividing by the length gives the same speed on short and long links. A link of length 0
    // counts as finished at once, which avoids a division by zero.
    m_Progress = length > 0 ? m_Progress + dt * kSpeed / length : 1.0f;
    if (m_Progress >= 1.0f) {
        const s32 previous = m_FromNode;
        m_FromNode = m_ToNode;
        m_Progress = 0;
        const std::vector<KryPathLink>& links = nodes[size_t(m_FromNode)].m_Links;
        if (!links.empty()) {
            u32 i = Vek::GetRandomEngine().NextBelow(u32(links.size()));
            // A walker avoids turning back by taking the next link instead. At a dead end with one
            // link, (0 + 1) % 1 is 0 again, so it does turn back. A node without links keeps it
            // standing there until its life ends.
            if (links[i].m_Target == previous) i = (i + 1) % u32(links.size());
            m_ToNode = links[i].m_Target;
        }
    }
    const Vek::Point2D_f32 p = PointAt(dungeon);
    // The move may end in a collision that removes the walker, so it is held until the call
    // returns.
    Vek::RefPtr<KryDungObj> hold(this);
    if (IsInGrid()) dungeon->MoveObject(this, p.m_X - m_X, p.m_Y - m_Y);
}

s32 KryFireWalkerObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    // Walkers pass through each other. They are started in pairs at one place, so otherwise they
    // would set each other off at once.
    if (Vek::VekCast<KryFireWalkerObj>(other)) return -1;
    Explode(dungeon);
    return 0;
}

bool KryFireWalkerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The walker explodes when its life runs out; its progress along a path
    // link places it by whole units.
    return io.S32(m_FromNode).S32(m_ToNode).F32(m_Life).F32(m_Progress).Ok() &&
           KrySavedRange(io.Loading(), "KryFireWalkerObj::Serialize")
               .Real("life", m_Life, -1.0e6f, 600.0f)
               .Real("progress", m_Progress, 0, 1.0f)
               .Ok();
}

// Two walkers set out in different directions, either from a node or from a point on the link
// between two nodes. A single node with one link starts one walker, and one without links starts
// none.
void KryStartFireWalkers(KryDungeonBase* dungeon, s32 nodeA, s32 nodeB, f32 fraction) {
    if (!dungeon || nodeA < 0 || nodeA >= s32(dungeon->m_PathNodes.size())) return;
    auto walker = [&](f32 progress, s32 from, s32 to) {
        Vek::RefPtr<KryFireWalkerObj> w(new KryFireWalkerObj);
        w->Init(progress, from, to, dungeon);
        dungeon->AddObject(w.Get(), false);
    };
    if (nodeA == nodeB || nodeB < 0 || nodeB >= s32(dungeon->m_PathNodes.size())) {
        const std::vector<KryPathLink>& links = dungeon->m_PathNodes[size_t(nodeA)].m_Links;
        if (links.size() >= 2) {
            const u32 i = Vek::GetRandomEngine().NextBelow(u32(links.size()));
            walker(0, nodeA, links[i].m_Target);
            // The neighbouring link is a different one whenever there are two or more, so the pair
            // splits up.
            walker(0, nodeA, links[(i + 1) % links.size()].m_Target);
        } else if (links.size() == 1) {
            walker(0, nodeA, links[0].m_Target);
        }
        return;
    }
    walker(fraction, nodeA, nodeB);
    // Seen from the other end the same point lies at the remaining fraction: at 0.25 from A to B,
    // the second walker starts at 0.75 from B to A.
    walker(1.0f - fraction, nodeB, nodeA);
}

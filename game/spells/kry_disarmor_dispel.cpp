/*
 * Runs two card spells through controller objects that live in the dungeon beside the monsters.
 * KryCastDisarmor makes one controller for each suitable monster; its Update strikes the shield
 * again and again, calls Finish when no active shield is left, and stays on until the bolt has
 * faded too. KryCastMassDispel makes a controller that follows the hero and asks DispelOne for one
 * cancelled bubble at a time, until the card stops being active. Both hold their targets by weak
 * reference, so a monster or hero that goes leaves an empty target and no stale pointer.
 */
#include "game/spells/kry_disarmor_dispel.h"

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/core/object/class.h"
#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_game_data.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/spells/kry_spell_kit.h"

#include <algorithm>

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryDisarmorCtrlObj, "KryDisarmorCtrlObj",
                    Vek::ClassSpec<KryDisarmorCtrlObj>().UnnamedOnly().Base<KryDungObj>())
VEK_IMPLEMENT_CLASS(KryDispelCtrlObj, "KryDispelCtrlObj",
                    Vek::ClassSpec<KryDispelCtrlObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Does nothing when the object is no visual one or has no hierarchy to put in the state, so
// callers need no checks of their own.
void ApplyHeroState(KryDungObj* player, const char* state) {
    auto* visual = dynamic_cast<KryVisualBaseObj*>(player);
    Vek::HierHierarchyInstance* inst = visual ? visual->m_HierInst : nullptr;
    if (Vek::HierHierarchy* h = inst ? inst->GetHierarchy() : nullptr) h->ApplyState(inst, state, 0.3f);
}

// minSq is a squared distance: 0.1 lets a controller lag by about 0.32 units before it moves,
// while 0 skips only a move of no length.
void MoveOnto(KryDungObj* self, KryDungObj* target, KryDungeonBase* dungeon, f32 minSq) {
    if (!target || !dungeon || !self->IsInGrid()) return;
    const Vek::Point2D_f32 p = target->GetRenderPos();
    const f32 dx = p.m_X - self->m_X, dy = p.m_Y - self->m_Y;
    if (dx * dx + dy * dy > minSq) dungeon->MoveObject(self, dx, dy);
}

}  // namespace

// ---- disarmor -----------------------------------------------------------------------

KryDisarmorCtrlObj::KryDisarmorCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0xD50;
}

KryDisarmorCtrlObj::~KryDisarmorCtrlObj() = default;

// An object that is no monster leaves the target empty, and the next Update of a fresh controller
// then removes it. A monster that can't be targeted gets no bolt, yet its shield is still worn
// down.
void KryDisarmorCtrlObj::SetTarget(KryDungeonBase* dungeon, KryDungObj* monster) {
    auto* m = Vek::VekCast<KryMonsterObj>(monster);
    m_Target.Reset(m);
    if (!m) return;
    const Vek::Point2D_f32 p = m->GetRenderPos();
    SetPos(p.m_X, p.m_Y);
    if (!m->CanBeTargeted()) return;
    // The bolt is placed in screen space, so the floor y is divided by the vertical scale; the
    // casts drop the fractions.
    f32 hx = f32(s32(m->m_X)), hy = f32(s32(m->m_Y / VerticalScale(dungeon)));
    if (m->HasActiveShield()) {
        hx = f32(s32(hx + m->m_Shield->m_OffsetX));
        hy = f32(s32(hy + m->m_Shield->m_OffsetY));
        if (dungeon)
            if (auto* fx =
                    Vek::VekCast<KryPartFXObj>(dungeon->AddFxToObj("effects\\disarmor_shield_fx.vek", m, true, true))) {
                fx->m_OffsetX = m->m_Shield->m_OffsetX;
                fx->m_OffsetY = m->m_Shield->m_OffsetY;
            }
    } else {
        hy = f32(s32(hy - m->m_HeartsHeight / 2));
    }
    // The bolt starts 400 to 600 units above its end and bends at half height, up to 10 units to
    // either side. With hy at 500 and a draw of 100, topY is 0 and midY is 250.
    const f32 topY = f32(s32(hy - f32(400 + Vek::GetRandomEngine().Next() % 201)));
    const f32 midX = f32(s32(hx + f32(Vek::GetRandomEngine().Next() % 21) - 10.0f));
    const f32 midY = f32(s32((topY + hy) / 2));
    m_Lightning = new Vek::VekLightningFX("lfx", "Disarmor", hx, topY, midX, midY, hx, hy);
    m_Lightning->m_RemoveWhenFaded = true;
}

// Dropping the target makes this run once per strike: later updates find no monster and only wait
// for the bolt to fade. The random number is drawn last, after the target, the parameter and the
// card have passed.
void KryDisarmorCtrlObj::Finish(KryDungeonBase* dungeon) {
    IKryCard* card = CardOfClass(kDisarmorCard, nullptr);
    const KryPlayerHooks& hooks = KryGetPlayerHooks();
    const f32 chance = hooks.m_LegendSum ? hooks.m_LegendSum(76) : 0.0f;
    if (KryDungObj* target = m_Target.Get();
        target && HasParam(card, 76) && Counts(card) && Vek::GetRandomEngine().NextFloat01() <= chance)
        target->Stun(dungeon ? dungeon->GetPlayerObj() : nullptr, 1.0f);
    m_Target.Reset();
}

void KryDisarmorCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    auto* m = Vek::VekCast<KryMonsterObj>(m_Target.Get());
    if (m && m_Timer < 0.5f && m_Timer + dt >= 0.5f) HopObject(m, 20.0f, 0.3f);
    m_Timer += dt;
    // The bolt is let go whether or not the shield still stands, which is why the render methods
    // test it for null.
    if (m_Lightning && (!m_Lightning->Update(dt) || m_Lightning->m_FadeOut >= 1.0f)) m_Lightning = nullptr;
    if (m) {
        if (m->HasActiveShield()) {
            // The timer goes back to 0 with each hit, so a long frame gives one hit and not
            // several.
            if (m_Timer > 0.05f) {
                m->HitShield(1.0f, !m->CanBeTargeted(), false, -1);
                m_Timer = 0;
            }
        } else {
            Finish(dungeon);
        }
    }
    // Target and bolt may end in either order, and the controller has to outlast both. Finish may
    // just have cleared the target, so the reference is read again here in place of m.
    if (!m_Target.Get() && !m_Lightning) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    MoveOnto(this, m_Target.Get(), dungeon, 0);
}

void KryDisarmorCtrlObj::RenderFront(VekTime, KryDungeonBase*) {
    if (m_Lightning) m_Lightning->Render(0);
}

void KryDisarmorCtrlObj::RenderAdditive(VekTime, KryDungeonBase*) {
    if (!m_Lightning) return;
    m_Lightning->Render(0);
    // Set after the bolt has drawn itself, so what is drawn next starts from mode 2 whatever the
    // bolt left.
    Vek::Graphics::SetBlendMode(2);
}

// The bolt isn't saved: a loaded controller goes on hitting the shield without lightning.
// m_Reserved does nothing else in this class, but its byte has a place in the record, and dropping
// it would shift the target reference behind it.
bool KryDisarmorCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The timer paces the hits on the target's shield, one per 0.05 s.
    return io.F32(m_Timer).U8(m_Reserved).Ok() && SerializeRef(dungeon, ser, m_Target) &&
           KrySavedRange(io.Loading(), "KryDisarmorCtrlObj::Serialize").Real("timer", m_Timer, 0, 60.0f).Ok();
}

s32 KryCastDisarmor(KryDungeonBase* dungeon, KryDungObj* player) {
    if (!dungeon || !player) return 0;
    std::vector<Vek::WeakPtr<KryDungObj>> found;
    CollectScreenMonsters(dungeon, player->m_X, player->m_Y, found);
    IKryCard* card = CardOfClass(KryDisarmorCtrlObj::kDisarmorCard, nullptr);
    const u8 state = VariantState(card);
    s32 made = 0;
    for (const Vek::WeakPtr<KryDungObj>& h : found) {
        auto* m = Vek::VekCast<KryMonsterObj>(h.Get());
        // Takes monsters with a shield and those not yet triggered, shield or not; a triggered one
        // without a shield is passed over.
        if (!m || !(m->m_Shield || !m->IsTriggered())) continue;
        // Comes before SetTarget, which reads the monster's shield and whether it can be targeted,
        // and so must see the state the trigger leaves.
        if (!m->IsTriggered()) m->Trigger(0, player, false);
        Vek::RefPtr<KryDisarmorCtrlObj> ctrl(new KryDisarmorCtrlObj);
        ctrl->SetTarget(dungeon, m);
        if (dungeon->AddObject(ctrl.Get(), false)) ++made;
        if (state > 2 && !m->IsDead())
            if (KryShockwave2Obj* ring = AddRing(dungeon, 8, state == 3 ? 2 : 3, 0, 1, 2, 0.15f, m->m_X, m->m_Y)) {
                ring->m_Flags |= kDungObjIgnoreGameSpeed;
                ring->AddTrackedObj(m);
            }
    }
    if (made) KryDungeonBase::PlaySoundFile("sound_kry\\magic_lightning.ogg");
    return made;
}

// ---- dispel -------------------------------------------------------------------------

std::vector<Vek::WeakPtr<KryDungObj>>& KryDispelCtrlObj::Candidates() {
    static std::vector<Vek::WeakPtr<KryDungObj>> list;
    return list;
}

KryDispelCtrlObj::KryDispelCtrlObj() {
    m_Radius = 20.0f;
    m_Flags = 0x940;
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent(); dungeon && dungeon->GetPlayer()) Candidates().clear();
}

// The achievement's step follows from the count: 0 to 2 cancels give none, 3 to 5 give 1, 6 to 8
// give 2, and from 9 on it stays at 3.
KryDispelCtrlObj::~KryDispelCtrlObj() {
    const u32 n = m_Dispelled > 8 ? 3u : u32(m_Dispelled / 3);
    if (n > 0) KryGameData::RaiseAchievement(57, n);
}

void KryDispelCtrlObj::SetFollowPlayer(KryDungObj* player) {
    m_Owner.Reset(Vek::VekCast<KryPlayerObj>(player));
    if (KryDungObj* o = m_Owner.Get()) {
        const Vek::Point2D_f32 p = o->GetRenderPos();
        SetPos(p.m_X, p.m_Y);
    }
}

bool KryDispelCtrlObj::DispelOne(KryDungeonBase* dungeon) {
    KryDungObj* player = dungeon ? dungeon->GetPlayer() : nullptr;
    if (!player) return false;
    std::vector<Vek::WeakPtr<KryDungObj>>& list = Candidates();
    CollectScreenMonsters(dungeon, player->m_X, player->m_Y, list);
    // Going from the back keeps the indices still to visit valid while entries are erased. What
    // stays has just passed DispellableOf, so the loop below uses cast without a null test.
    for (size_t i = list.size(); i-- > 0;)
        if (!KryMonsterCastingObj::DispellableOf(list[i].Get())) list.erase(list.begin() + s32(i));
    for (const Vek::WeakPtr<KryDungObj>& h : list) {
        KryMonsterCastingObj* cast = KryMonsterCastingObj::DispellableOf(h.Get());
        for (u32 slot = 0; slot < KryMonsterCastingObj::kMaxBubbles; ++slot) {
            KrySkillBubble* bubble = cast->m_Bubbles[slot].Get();
            if (!bubble || bubble->m_Finished) continue;
            cast->LaunchDispelBolt(dungeon, slot);
            cast->FinishBubble(KrySkillBubble::kLightningDispel, slot);
            return true;
        }
    }
    return false;
}

void KryDispelCtrlObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    if (!dungeon || !dungeon->GetPlayer()) return;
    IKryCard* card = CardOfClass(kMassDispelCard, "KryMassDispellCard");
    if (card && card->GetSlot() >= 0 && !card->IsDisabled() && card->IsActive()) {
        m_Timer -= dt;
        // The timer keeps falling below 0 while nothing can be dispelled, so the first cast after
        // a quiet time is met at once. It is set back even when DispelOne finds nothing on screen,
        // which limits the search to one every 0.3 s.
        if (m_Timer <= 0 && KryMonsterCastingObj::DispellableCount() > 0) {
            if (DispelOne(dungeon)) ++m_Dispelled;
            m_Timer = 0.3f;
        }
    } else {
        // The hero's state is put back in the step that removes the controller, as no later Update
        // would do it.
        ApplyHeroState(dungeon->GetPlayerObj(), "staff_dispell_off");
        dungeon->RemoveObject(this, 0);
        return;
    }
    MoveOnto(this, m_Owner.Get(), dungeon, 0.1f);
}

// The timer's lower bound is wide because Update lets it run down for as long as no monster casts.
bool KryDispelCtrlObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // The count raises the achievement as the controller goes.
    return io.F32(m_Timer).S32(m_Dispelled).Ok() && SerializeRef(dungeon, ser, m_Owner) &&
           KrySavedRange(io.Loading(), "KryDispelCtrlObj::Serialize")
               .Real("timer", m_Timer, -1.0e6f, 1.0f)
               .Int("dispelled", m_Dispelled, 0, 0x7FFFFFFF)
               .Ok();
}

KryDispelCtrlObj* KryCastMassDispel(KryDungeonBase* dungeon, KryDungObj* player) {
    if (!dungeon || !player) return nullptr;
    Vek::RefPtr<KryDispelCtrlObj> ctrl(new KryDispelCtrlObj);
    ctrl->SetFollowPlayer(player);
    // The hero's state changes only once the dungeon has taken the controller, since it is the
    // controller's Update that later switches it off. A refused controller is freed with ctrl.
    if (!dungeon->AddObject(ctrl.Get(), false)) return nullptr;
    ApplyHeroState(player, "staff_dispell_on");
    return ctrl.Get();
}

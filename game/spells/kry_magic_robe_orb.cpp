/*
 * Orbs register themselves in one static list, which lets a new orb find a free slot and take a
 * phase that fits the circle already turning. Update advances the phase and moves the orb through
 * the dungeon, and OnObjectCollision turns a contact into a throw, damage or a slowing effect. An
 * orb that is used up goes through Detach, which lowers the card's live count, starts the recharge
 * and clears the owner; the next Update sees the missing owner and removes the orb. The live count
 * sits on the card, not in the list, so the two are kept up separately.
 */
#include "game/spells/kry_magic_robe_orb.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/log.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_avalanche.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryMagicRobeOrbObj, "KryMagicRobeOrbObj",
                    Vek::ClassSpec<KryMagicRobeOrbObj>().UnnamedOnly().Base<KryDungObj>())

using namespace KrySpellKit;

namespace {

Vek::Allocator<KryMagicRobeOrbObj, KryMagicRobeOrbObj::kPoolChunk>& Pool() {
    static Vek::Allocator<KryMagicRobeOrbObj, KryMagicRobeOrbObj::kPoolChunk> pool;
    return pool;
}

// Holds plain pointers without owning them. The constructor appends and the destructor erases,
// which keeps the order oldest first.
std::vector<KryMagicRobeOrbObj*>& Orbs() {
    static std::vector<KryMagicRobeOrbObj*> orbs;
    return orbs;
}

}  // namespace

void* KryMagicRobeOrbObj::operator new(size_t) { return Pool().Allocate(); }
void KryMagicRobeOrbObj::operator delete(void* p) { Pool().Free(p); }
const std::vector<KryMagicRobeOrbObj*>& KryMagicRobeOrbObj::LiveOrbs() { return Orbs(); }

// The card is held by a strong reference, so it stays valid while the orb lives. Without a
// matching card m_Card stays null and the orb is dropped at its next Update.
KryMagicRobeOrbObj::KryMagicRobeOrbObj(u8 strength, u8 element) : m_Strength(strength), m_Element(element) {
    m_Radius = 20.0f;
    m_Flags = 0x4b4a;
    Orbs().push_back(this);
    // The robe by its number in the character's cards.
    if (IKryCard* card = CardOfClass(kCardId, nullptr)) m_Card = card->GetCardObject();
}

// Takes the orb out of the list only. The card's live count is not touched here, so whoever
// removes an orb has to lower it beforehand.
KryMagicRobeOrbObj::~KryMagicRobeOrbObj() {
    std::vector<KryMagicRobeOrbObj*>& orbs = Orbs();
    for (auto it = orbs.end(); it != orbs.begin();) {
        --it;
        if (*it == this) {
            orbs.erase(it);
            break;
        }
    }
}

IKryCard* KryMagicRobeOrbObj::Card() const { return KryAsCard(m_Card.Get()); }

// Null when there is no card or when it does not implement the robe's interface, so callers test
// the result.
KryIMagicRobeCard* KryMagicRobeOrbObj::CardValues() const { return dynamic_cast<KryIMagicRobeCard*>(m_Card.Get()); }

// Shifts the variant state so that state 2 is level 0, state 3 is level 1 and state 4 is level 2.
// The trail's lifetime and the sprite size are scaled from this.
s32 KryMagicRobeOrbObj::CardLevel() const {
    IKryCard* card = Card();
    if (!card) return 0;
    return card->GetCurrentVariantIndex() < 0 ? -2 : s32(VariantState(card)) - 2;
}

void KryMagicRobeOrbObj::SetOwner(KryDungObj* owner) {
    KryTakeTarget<KryPlayerObj>(this, m_Owner, owner);
}

// Phases are fractions of a full turn. The origin is where slot 0 stands now, worked back from
// another orb: with n = 4 and an orb in slot 2 at phase 0.75, the origin is 0.75 - 2 * 0.25 =
// 0.25, so a new orb in slot 1 starts at 0.5. As orbs turn at the same speed, the spacing then
// holds.
void KryMagicRobeOrbObj::AssignSlot(s32 n) {
    if (n <= 0) return;
    const f32 step = 1.0f / f32(n);
    // With no other slotted orb the origin stays -1, a whole turn back and thus the same angle as
    // 0.
    f32 origin = -1.0f;
    const std::vector<KryMagicRobeOrbObj*>& orbs = Orbs();
    if (orbs.size() > 1)
        for (KryMagicRobeOrbObj* o : orbs)
            if (o != this && o->m_Slot >= 0) origin = o->m_Phase - f32(o->m_Slot) * step;
    for (s32 j = 0; j < n; ++j) {
        // An orb that has detached but is not destroyed yet is still in the list and still blocks
        // its slot.
        const bool taken = std::any_of(orbs.begin(), orbs.end(),
                                       [&](KryMagicRobeOrbObj* o) { return o != this && o->m_Slot == j; });
        if (taken) continue;
        m_Slot = s8(j);
        m_Phase = f32(j) * step + origin;
        return;
    }
    m_Slot = -1;
    m_Phase = origin;
    Vek::Log(Vek::kLogWarning, "Magic mage ball positioning error");
}

void KryMagicRobeOrbObj::LowerCount() {
    // Stops at 0, since the count is unsigned and would wrap to 255.
    if (KryIMagicRobeCard* card = CardValues()) card->SetLiveOrbs(u8(std::max(0, s32(card->GetLiveOrbs()) - 1)));
}

// Clearing the owner does two jobs: OnObjectCollision ignores an orb without one, so it cannot
// strike twice, and the next Update removes it. The removal is left to Update because Detach runs
// in the middle of a collision.
void KryMagicRobeOrbObj::Detach() {
    LowerCount();
    if (KryIMagicRobeCard* card = CardValues()) card->SetRechargeTimer(1.0f);
    m_Owner.Reset(nullptr);
    m_Detached = true;
}

void KryMagicRobeOrbObj::Update(VekTime dtIn, KryDungeonBase* dungeon) {
    const f32 dt = f32(dtIn);
    // Without a bonus the orb makes half a turn per unit of time, so a full circle takes 2.
    m_Phase += (0.5f + KrySpells::Values().m_OrbSpeedBonus) * dt;
    m_Grow = std::min(1.0f, m_Grow + 1.2f * dt);
    while (m_Phase >= 1.0f) m_Phase -= 1.0f;
    if (!dungeon) return;
    KryDungObj* owner = m_Owner.Get();
    // After Detach the count has already been lowered, so lowering it here would take off two for
    // one orb.
    if (!owner) {
        dungeon->RemoveObject(this, 0);
        return;
    }
    if (owner->IsDead()) {
        LowerCount();
        dungeon->RemoveObject(this, 0);
        return;
    }
    IKryCard* card = Card();
    // The robe was taken out of its slot. The orb is given back without starting the recharge,
    // unlike in Detach.
    if (!card || card->GetSlot() < 0) {
        const Vek::Point2D_f32 at = owner->GetPos();
        KrySpells::FxAt(dungeon, "effects\\missile_knock_hit_fx.vek", {at.m_X, at.m_Y + 1.0f});
        LowerCount();
        dungeon->RemoveObject(this, 0);
        return;
    }
    const Vek::Point2D_f32 c = owner->GetRenderPos();
    const f32 a = KrySpellKit::kTwoPi * m_Phase;
    // Phase 0 lies at (0, -200) from the hero and phase 0.25 at (200, 0). The growth factor scales
    // the radius, which makes a young orb spiral outwards.
    const Vek::Point2D_f32 orbit{c.m_X + std::sin(a) * kOrbit * m_Grow, c.m_Y - std::cos(a) * kOrbit * m_Grow};
    if (IsInGrid()) {
        // The move can lead to a collision or removal, so this reference keeps the orb alive for
        // the grid test and the trail below.
        Vek::RefPtr<KryDungObj> hold(this);
        dungeon->MoveObject(this, orbit.m_X - m_X, orbit.m_Y - m_Y);
        if (!IsInGrid()) return;
    }
    m_Trail.SetLifetime(0.05f * f32(CardLevel()) + 0.05f);
    m_Trail.AddPoint(dt, 5.0f, true, orbit.m_X, (orbit.m_Y - 50.0f) / KrySpells::VerticalScale(dungeon));
}

// Returns -1 on each path. The card's state decides both the strength of the effect and whether
// the orb is used up: any monster that has finished appearing spends it, a container never does,
// and icicles and rocks do so only in states 2 and 3.
s32 KryMagicRobeOrbObj::OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) {
    KryDungObj* owner = m_Owner.Get();
    IKryCard* card = Card();
    if (!owner || !card || !dungeon || !other) return -1;
    const u8 state = VariantState(card);
    const KryDamageRecord hit{m_Strength, m_Element};
    if (KryIsExactly(other, KryClassName::kMonster)) {
        auto* monster = static_cast<KryMonsterObj*>(other);
        if (monster->GetState() == DMS_APPEAR) return -1;
        // The push points away from the hero, not from the orb. The vertical part is then divided
        // by the vertical scale and the result brought back to unit length.
        const Vek::Point2D_f32 u = KrySpells::Unit({monster->m_X - owner->m_X, monster->m_Y - owner->m_Y});
        KryIMagicRobeCard* values = CardValues();
        const f32 reach = values ? values->GetKnockDistance() : 0.0f;
        const f32 vs = KrySpells::VerticalScale(dungeon);
        const Vek::Point2D_f32 dir = KrySpells::Unit({u.m_X, u.m_Y / vs});
        bool thrown = false;
        Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj());
        if (monster->IsThrowable())
            for (s32 k = 0; k <= 15 && !thrown; ++k) {
                if (m_Element == 2) {
                    if (monster->IsSlowed())
                        monster->SetFrozen(owner, true);
                    else
                        monster->SetSlowed(owner, true);
                }
                // Tries the full distance first and shortens it by a fifteenth each time until a
                // throw can be set up. With a reach of 150 that gives 150, 140 and so on down to
                // 0, sixteen tries in all.
                const f32 d = reach - f32(k) * reach / 15.0f;
                const u32 style = KRY_THROW_THROW | (state == 4 ? u32(KRY_THROW_STUN) : 0u);
                // The qualified name calls the base class version directly, without virtual
                // dispatch. The control joins the dungeon only on success; otherwise its reference
                // releases it at the end.
                if (control->KryThrowControlBaseObj::TrySetupThrow(monster, dungeon, style, 1.0f, 1.0f, hit, false,
                                                                   monster->m_X + dir.m_X * d,
                                                                   monster->m_Y + dir.m_Y * d)) {
                    dungeon->AddObject(control.Get(), false);
                    thrown = true;
                }
            }
        // No throw was possible, so from state 3 on the hit is dealt directly. It needs a copy
        // because Damage takes a record it may change.
        if (!thrown && state >= 3) {
            KryDamageRecord direct = hit;
            monster->Damage(this, direct, dungeon, 0, 0);
            if (state == 4) monster->Stun(owner, 1.0f);
        }
        if (m_Element == 1)
            KrySpells::FxAt(dungeon, "effects\\missile_fire_bolt_exp.vek", GetPos());
        else if (m_Element == 2)
            KrySpells::FxAt(dungeon, "effects\\missile_ice_bolt_exp.vek", GetPos());
        else
            KrySpells::FxAt(dungeon, "effects\\missile_knock_hit_fx.vek", {monster->m_X, monster->m_Y + 1.0f});
        Detach();
        return -1;
    }
    if (KryIContainer* container = KryAs<KryIContainer>(other); container && container->GetContainerKind() <= 3) {
        KryDamageRecord knock{1, 0};
        other->Damage(this, knock, dungeon, 0, 0);
        return -1;
    }
    if (KryIsKindOf(other, KryClassName::kIcicle)) {
        // State 2 strikes with element 0, state 3 with element 3 and the others with element 1.
        KryDamageRecord ice{1, u8(state == 2 ? 0 : state == 3 ? 3 : 1)};
        other->Damage(this, ice, dungeon, 0, 0);
        if (state == 2 || state == 3) Detach();
        return -1;
    }
    if (auto* rock = Vek::VekCast<KryAvalangeObj>(other)) {
        if (state == 2) {
            KryDamageRecord knock{1, 0};
            rock->Damage(this, knock, dungeon, 0, 0);
        } else {
            rock->Hit(dungeon, true);
        }
        if (state == 2 || state == 3) Detach();
    }
    return -1;
}

void KryMagicRobeOrbObj::Render(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 g = std::min(m_Grow, 1.0f);
    // Gives 0.5, 0.75 and 1.0 for states 2, 3 and 4.
    const f32 size = f32(CardLevel()) * 0.25f + 0.5f;
    u32 trail = 0xff9e2c, core = 0xffffffffu;
    if (m_Element == 1) trail = 0xff1900, core = 0xffff1900u;
    if (m_Element == 2) trail = 0x1940ff, core = 0xff0000ffu;
    Vek::Graphics::SetBlendMode(2);
    // The trail colours carry no alpha of their own; it is put into the top byte here and reaches
    // 90 when the orb is full-grown.
    m_Trail.Draw(tex, 7, 0.6f, 0.4f, (u32(g * 90.0f) << 24) | trail);
    const f32 x = m_X, y = m_Y / KrySpells::VerticalScale(dungeon) - 30.0f;
    const Vek::Color c(core);
    auto withAlpha = [&](f32 a) { return Vek::Color(c.R(), c.G(), c.B(), u8(std::clamp(a, 0.0f, 255.0f))); };
    if (m_Element == 2)
        tex->DrawSprite(x, y, 380, 0, size * g, size * g, 0, Vek::Color(255, 255, 255, u8(g * 255.0f)));
    else
        tex->DrawSprite(x, y, 385, 0, size * g, size * g, 0, withAlpha(g * 0.21568627f * f32(c.A())));
    // Odd and even slots use different sprites, so neighbours on the circle differ.
    const u32 coreSprite = (m_Slot & 1) ? 387 : 386;
    for (int i = 0; i < 2; ++i)
        tex->DrawSprite(x, y, coreSprite, 0, size * g, size * g, 0, withAlpha(g * 0.60784316f * f32(c.A())));
    Vek::Graphics::SetBlendMode(1);
}

void KryMagicRobeOrbObj::RenderTop(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 g = std::min(m_Grow, 1.0f);
    const u32 rgb = m_Element == 1 ? 0xff4020 : m_Element == 2 ? 0x205cff : 0xff9b19;
    // Shrinks from 2.2 to 1.2 while the alpha rises, so the glow gathers as the orb grows.
    const f32 s = (1.0f - g) + 1.2f;
    Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(m_X, m_Y / KrySpells::VerticalScale(dungeon) - 30.0f, 249, 0, s, s, 0,
                    Vek::Color(u8(rgb >> 16), u8(rgb >> 8), u8(rgb), u8(g * 255.0f)));
    Vek::Graphics::SetBlendMode(1);
}

// Reading and writing share this one sequence, so a change in its order changes the saved format.
// The growth is not stored, so a loaded orb spirals out from the hero again.
bool KryMagicRobeOrbObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Phase).U8(m_Strength).U8(m_Element).Ok()) return false;
    if (!SerializeRef(dungeon, ser, m_Owner)) return false;
    if (!io.S8(m_Slot).Ok()) return false;
    // The phase is brought back under 1 a step at a time.
    if (!KrySavedRange(io.Loading(), "KryMagicRobeOrbObj::Serialize").Real("phase", m_Phase, -4.0f, 4.0f).Ok())
        return false;
    if (IKryCard* card = CardOfClass(kCardId, nullptr)) {
        m_Card = card->GetCardObject();
        KryIMagicRobeCard* values = CardValues();
        // The phase is derived from the slot: state 3 with 2 orbs per level gives n = 2 * 2 = 4,
        // so slot 3 stands at 0.75. State 1 or lower gives n = 0, and the test below avoids
        // dividing by it.
        const u8 n = u8(std::max(0, s32(VariantState(card)) - 1) * (values ? values->GetOrbsPerLevel() : 0));
        if (n > 0) m_Phase = f32(m_Slot) / f32(n);
    }
    return true;
}

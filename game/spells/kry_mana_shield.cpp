/*
 * Keeps a shield over the hero whose strength is the orb count stored on its card. The player's
 * hooks ask whether a shield holds an orb and pass it the hit; Damage takes off one orb and queues
 * the mana orbs, which the next Update launches. Update also moves the shield along with its owner
 * and eases its size towards the fill level. Running out of orbs, the hero's death or an unusable
 * card clears the owner, after which the shield fades and removes itself.
 */
#include "game/spells/kry_mana_shield.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_spell_follow.h"
#include "game/spells/kry_spell_kit.h"
#include "game/spells/kry_spell_support.h"

#include <algorithm>
#include <cmath>

VEK_IMPLEMENT_CLASS(KryManaShieldObj, "KryManaShieldObj",
                    Vek::ClassSpec<KryManaShieldObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Returns null when the manager or the effect is missing, so users of the three effects test for
// it. An instance made as finished stays idle until its flag is cleared, as Damage does for the
// hit effect.
std::unique_ptr<Vek::EffectInstanceBase> MakeFx(const char* name, bool finished) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    Vek::ParticleEffect* effect = manager ? manager->GetEffect(VekString(name), false) : nullptr;
    if (!effect) return nullptr;
    auto instance = std::make_unique<Vek::EffectInstanceBase>();
    instance->SetEffect(effect);
    if (finished)
        instance->m_Flags |= Vek::EffectInstanceBase::kFinished;
    else
        instance->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    return instance;
}

void Advance(Vek::EffectInstanceBase* fx, f32 dt) {
    if (fx) fx->Update(dt, 0, 0, 0, 0, 1.0f);
}

void Finish(Vek::EffectInstanceBase* fx) {
    if (fx) fx->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

// A missing effect counts as having no particles, so it cannot hold up the shield's removal.
u32 Particles(const Vek::EffectInstanceBase* fx) { return fx ? fx->GetParticleCount() : 0; }

// Returns the hero dead or alive; Update tests for death itself.
KryPlayerObj* LivePlayer(KryDungeonBase* dungeon) {
    return Vek::VekCast<KryPlayerObj>(dungeon ? dungeon->GetPlayerObj() : nullptr);
}

}  // namespace

KryManaShieldObj::KryManaShieldObj(IKryCard* card) {
    m_Radius = 20.0f;
    m_Flags = 0x950;
    SetCard(card);
    m_OrbFx = MakeFx("effects\\mana_orb_fx.vek", false);
    m_AppearFx = MakeFx("effects\\mana_orb_appear_fx_wrap.vek", false);
    m_HitFx = MakeFx("effects\\mana_orb_hit_fx.vek", true);
}

// Defined here because the header only forward-declares the effect class, and destroying the
// unique pointers needs its full type.
KryManaShieldObj::~KryManaShieldObj() = default;

void KryManaShieldObj::SetCard(IKryCard* card) { m_Card.Reset(card ? card->GetCardObject() : nullptr); }

KryIManaShieldCard* KryManaShieldObj::CardValues() const {
    return dynamic_cast<KryIManaShieldCard*>(m_Card.Get());
}

s32 KryManaShieldObj::GetOrbs() const {
    KryIManaShieldCard* card = CardValues();
    return card ? std::max<s32>(0, card->GetOrbs()) : 0;
}

void KryManaShieldObj::SetOrbs(s32 orbs) {
    // The card stores a signed byte, hence the upper limit of 127.
    if (KryIManaShieldCard* card = CardValues()) card->SetOrbs(s8(std::clamp(orbs, 0, 127)));
}

void KryManaShieldObj::SetOwner(KryDungObj* owner) {
    KryTakeTarget<KryPlayerObj>(this, m_Owner, owner);
}

// The price is one orb whatever the size of the hit: 12 points cost one orb and queue 12 mana
// orbs. The result is 0 even when no orb was left to take the hit, so a caller has to ask
// beforehand whether the shield is holding.
s32 KryManaShieldObj::Damage(KryDungObj*, KryDamageRecord& record, KryDungeonBase* dungeon, f32, f32) {
    const s32 orbs = GetOrbs();
    if (orbs < 1) return 0;
    SetOrbs(orbs - 1);
    if (orbs == 1 && dungeon)
        if (KryDungObj* player = dungeon->GetPlayerObj())
            dungeon->AddFxToObj("effects\\mana_orb_disappear_fx_wrap.vek", player, true, true, 0, false);
    m_OrbsToDrop += record.m_Amount;
    m_HitFlash = 0.5f;
    if (m_HitFx) {
        // The effect was created finished and may have run out since, so it is rewound and its
        // flag cleared for each hit.
        m_HitFx->Reset(true);
        m_HitFx->m_Flags &= u8(~Vek::EffectInstanceBase::kFinished);
    }
    return 0;
}

// Maps the orbs onto 0.3 to 1.0 of the card's full count, so that the last orb still shows a
// visible shield: 5 of 10 give 0.65, 1 of 10 gives 0.37. An empty shield gives 0, which makes it
// shrink away.
f32 KryManaShieldObj::Fill() const {
    const s32 orbs = GetOrbs();
    KryIManaShieldCard* card = CardValues();
    auto* ic = KryAsCard(m_Card.Get());
    const u8 full = card ? card->GetLevelOrbs(KrySpellKit::VariantState(ic)) : 0;
    if (orbs <= 0 || full == 0) return 0.0f;
    return f32(orbs) / f32(full) * 0.7f + 0.3f;
}

void KryManaShieldObj::Update(VekTime dtIn, KryDungeonBase* dungeon) {
    const f32 dt = f32(dtIn);
    m_Time += 2.0f * dt;
    m_HitFlash = std::max(0.0f, m_HitFlash - dt);
    m_Appear = std::max(0.0f, m_Appear - dt);
    Advance(m_AppearFx.get(), dt);

    IKryCard* card = KryAsCard(m_Card.Get());
    KryPlayerObj* player = LivePlayer(dungeon);
    const bool playerDead = !player || player->IsDead();
    // A missing card passes this test, but GetOrbs is then 0 and the shield closes down all the
    // same.
    const bool cardUsable = !card || KrySpellKit::Counts(card);
    if (GetOrbs() < 1 || playerDead || !cardUsable) {
        if (playerDead || !cardUsable) SetOrbs(0);
        Finish(m_HitFx.get());
        Finish(m_OrbFx.get());
        m_Owner.Reset(nullptr);
    }
    // Finished effects are still advanced so that their remaining particles can die out; the
    // removal below looks at their counts.
    Advance(m_OrbFx.get(), dt);
    Advance(m_HitFx.get(), dt);

    // Runs before any removal below, so the hit that took the last orb still scatters its mana
    // orbs. Without a dungeon the queue waits for a later Update.
    for (; m_OrbsToDrop > 0 && dungeon; --m_OrbsToDrop) {
        Vek::RefPtr<KryDungObj> orb = KryCreateDungObj(KryClassName::kDroppedOrb);
        KryIDroppedOrb* drop = KryAs<KryIDroppedOrb>(orb.Get());
        if (!drop) break;
        drop->Launch(0, 0.0f, GetPos(), 10.0f, 130.0f);
        dungeon->AddObject(orb.Get(), false);
    }

    const f32 fill = Fill();
    if (m_Appear > 0) {
        // m_Appear runs from 1 down to 0, so the easing runs from 0 to 1 and ends exactly on the
        // fill.
        m_Size = Vek::EaseOutBounce(1.0f - m_Appear) * fill;
    } else {
        // Critically damped towards the fill, smooth time 1 s.
        const f32 x = 2.0f * dt;
        // Approximates exp(-x) without calling it, and stays between 0 and 1 for a long frame, so
        // the size does not blow up. With dt = 0.1, x is 0.2 and k about 0.819; a resting shield
        // of size 1 with fill 0 then goes to 1.2 * 0.819 = 0.983.
        const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
        const f32 change = m_Size - fill;
        const f32 temp = (m_SizeVelocity + 2.0f * change) * dt;
        m_SizeVelocity = (m_SizeVelocity - 2.0f * temp) * k;
        m_Size = fill + (change + temp) * k;
    }

    KryDungObj* owner = m_Owner.Get();
    // Without an owner the shield goes at whichever comes first: both effects are out of
    // particles, or the size falls under 0.15 at the end of this method.
    if (!owner) {
        SetOrbs(0);
        if (Particles(m_OrbFx.get()) == 0 && Particles(m_HitFx.get()) == 0) {
            if (dungeon) dungeon->RemoveObject(this, 0);
            return;
        }
    }
    // Emptying the card here lets the next Update find no orbs and clear the owner.
    if (card && (!KrySpellKit::Counts(card) || card->GetPreDeathSlot() != 255)) SetOrbs(0);
    if (owner) {
        const Vek::Point2D_f32 to = owner->GetRenderPos();
        KryMoveOnto(this, {to.m_X, to.m_Y + 1.0f}, dungeon);
    }
    if (m_Size < 0.15f && GetOrbs() < 1 && dungeon) dungeon->RemoveObject(this, 0);
}

void KryManaShieldObj::RenderFront(VekTime, KryDungeonBase* dungeon) {
    Vek::Texture* tex = dungeon ? dungeon->m_DungeonTexture.Get() : nullptr;
    if (!tex) return;
    const f32 vs = KrySpells::VerticalScale(dungeon);
    f32 dx = 0, dy = 0;
    // The shake is computed from the time left of the flash, so it ends by itself when that
    // reaches 0. It is up to three times stronger sideways than vertically.
    if (m_HitFlash > 0) {
        const f32 h = m_HitFlash;
        dx = 3.0f * Vek::PerlinNoise3D(1.0f - 15.0f * h, 0.0f, 110.0f * h);
        dy = Vek::PerlinNoise3D(15.0f * h + 1.0f, 3.0f * h, 12.0f * h);
    }
    if (KryCharacter* ch = KrySpellKit::Character(); ch && ch->m_DivineShieldTime > 0) dx -= 20.0f;
    const f32 x = m_X + dx, y = m_Y / vs + dy - 130.0f;
    const f32 n = Vek::PerlinNoise3D(1.0f - m_Time / 5.0f, 0.0f, m_Time / 10.0f);
    // The glow swells and dims with the noise around the shield's own size: size 0.65 and noise
    // 0.5 give a scale of 0.85 and an alpha of 177.
    const f32 g = std::clamp(m_Size + 0.1f + 0.2f * n, 0.0f, 1.0f);
    Vek::Graphics::SetBlendMode(2);
    tex->DrawSprite(x, y, 381, 0, g, g, 0, Vek::Color(255, 255, 255, u8(std::min(255, s32(std::fabs(n) * 155.0f) + 100))));
    Vek::Graphics::SetBlendMode(1);
    tex->DrawSprite(x, y, 379, 0, m_Size, m_Size, 0, Vek::Color(0xffffffffu));
    tex->DrawSprite(x, y, 380, m_Time, m_Size, m_Size, 0, Vek::Color(0xffffffffu));
    if (m_HitFx) m_HitFx->FlushPendingUpdate(0, x, y, 0, 1.0f);
    if (m_OrbFx) m_OrbFx->FlushPendingUpdate(0, x, y, 0, m_Size);
    if (m_AppearFx) m_AppearFx->FlushPendingUpdate(0, x, y, 0, 1.0f);
    Vek::Graphics::SetBlendMode(1);
}

// The orb count is not stored here, as it belongs to the card. Size and queued mana orbs are not
// stored either, so a loaded shield grows from 0 again.
bool KryManaShieldObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    if (!io.F32(m_Time).F32(m_Appear).Ok()) return false;
    if (!KrySpellKit::SerializeRef(dungeon, ser, m_Owner)) return false;
    // A NaN would pass through the clamp below unchanged, so it has to be refused first.
    if (!std::isfinite(m_Time) || !std::isfinite(m_Appear)) return false;
    m_Appear = std::clamp(m_Appear, 0.0f, 1.0f);
    SetCard(KrySpellKit::CardOfClass(kCardId, "KryManaShieldCard"));
    return true;
}

void KryManaShieldObj::OnLoaded(KryDungeonBase* dungeon) {
    KryDungObj::OnLoaded(dungeon);
    SetCard(KrySpellKit::CardOfClass(kCardId, "KryManaShieldCard"));
    // Judged only after loading, with the card looked up afresh. An empty card leads into Update's
    // path for a shield without an owner.
    if (GetOrbs() < 1) m_Owner.Reset(nullptr);
}

namespace {

// Only a shield that holds an orb takes the hero's hits: an empty one that
// is still fading out leaves her to take them herself.
bool HasManaShield() {
    KryManaShieldObj* shield = KryManaShieldObj::GetInstance();
    // A shield object can exist without being placed in the dungeon, and such a one must not take
    // hits.
    return shield && shield->IsInGrid() && shield->IsHolding();
}

s32 ManaShieldDamage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon) {
    KryManaShieldObj* shield = KryManaShieldObj::GetInstance();
    return shield ? shield->Damage(source, record, dungeon, 0, 0) : 0;
}

}  // namespace

void KryInstallManaShield() {
    KryPlayerHooks& hooks = KryGetPlayerHooks();
    // A hook that is already set is kept, so a second call changes nothing.
    Vek::SetHookIfEmpty(hooks.m_HasManaShield, &HasManaShield);
    Vek::SetHookIfEmpty(hooks.m_ManaShieldDamage, &ManaShieldDamage);
}

// The card widget's particle effects: the unseen glitter, the fly-by trail
// of magic and legendary cards, the charged, identify and crystal flares,
// the active-cooldown effect and the trigger effect.

#include "engine/core/root/random.h"
#include "engine/graphics/render_state.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"

#include <cmath>

namespace {

using Fx = Vek::EffectInstanceBase;

Vek::ParticleEffect* LoadEffect(const char* path) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    return manager ? manager->GetEffect(VekString(path), false) : nullptr;
}

}  // namespace

// Gives fx the effect at this path. The instance is reused and the effect set only when it
// differs, so a repeated call doesn't disturb one that plays; starting it is up to the caller.
// When the effect can't be loaded, fx stays as it was, possibly null, which StartFx, StopFx and
// RenderFx accept.
bool KryCardWidget::MakeFx(std::unique_ptr<Vek::EffectInstanceBase>& fx, const char* path) {
    Vek::ParticleEffect* effect = LoadEffect(path);
    if (!effect) return false;
    if (!fx) fx = std::make_unique<Fx>();
    if (fx->GetEffect() != effect) fx->SetEffect(effect);
    return true;
}

Vek::RefPtr<Vek::EffectInstObj> KryCardWidget::MakeFxObject(const char* path) {
    Vek::EffectManager* manager = Vek::EffectManager::Get();
    return Vek::RefPtr<Vek::EffectInstObj>(
        manager ? manager->CreateObjInstance(VekString(path), VekString("card_fx"), 0, 0, 0, false, false) : nullptr);
}

void KryCardWidget::StartFx(Vek::EffectInstanceBase* fx) {
    if (fx) fx->Reset(false);
}

// Sets just the finished flag. Particles already out may live on, which is why FxAlive looks at
// the particle count too.
void KryCardWidget::StopFx(Vek::EffectInstanceBase* fx) {
    if (fx) fx->m_Flags |= Fx::kFinished;
}

bool KryCardWidget::FxAlive(const Vek::EffectInstanceBase* fx) {
    return fx && fx->GetEffect() && (!fx->IsFinished() || fx->GetParticleCount() > 0);
}

// Fits the effects to the given card. A null card drops the trail, the cooldown and the trigger
// effects but leaves the glitter. The glitter instances are made once and kept, while the trail
// follows the shown rarity on each call.
void KryCardWidget::SetCardEffects(KryCard* card) {
    KryCardVariant* shown = GetShownVariant();
    // The unseen glitter of a card whose shown variant is new.
    if (card && (!shown || !shown->GetSeen() || m_Type == kTypeRune) && !m_UnseenFx)
        MakeFx(m_UnseenFx, "effects\\card_unseen_fx.vek");
    // Another variant that is new: the update makes its glitter; without one it waits ready.
    if (card && !m_UnseenVariantFx && !HasUnseenOtherVariant(card))
        MakeFx(m_UnseenVariantFx, "effects\\card_unseen_variant_fx.vek");
    // The trail of magic and legendary cards.
    const u8 rarity = card && shown ? shown->GetRarity() : 0;
    if (rarity == 2)
        MakeFx(m_FlybyFx, "effects\\card_flyby_legendary_fx.vek");
    else if (rarity == 1)
        MakeFx(m_FlybyFx, "effects\\card_flyby_magic_fx.vek");
    else
        m_FlybyFx.reset();
    // The active-cooldown effect of a card that is active now.
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    if (usable && (m_Flags & kFlagCooldownFx) && usable->GetActivity() == 1) {
        m_CooldownFx = MakeFxObject("effects\\card_active_cooldown_fx.vek");
        // At 0.001 or less there is no recharge to show, so the effect waits finished.
        // UpdateEffects starts it again once a slotted card's fraction is above 0.01.
        if (m_CooldownFx && usable->GetRechargeFraction() <= 0.001f) StopFx(m_CooldownFx.Get());
    } else {
        m_CooldownFx = nullptr;
    }
    // The trigger effect waits finished until the card triggers.
    if (card && (m_Flags & kFlagTriggerFx)) {
        const u32 kind = card->GetCardKind();
        m_TriggerFx = MakeFxObject(kind == kKrySpellCard  ? "effects\\card_spell_trigger_fx.vek"
                                   : kind == kKryItemCard ? "effects\\card_item_trigger_fx.vek"
                                                          : "effects\\card_artifact_trigger_fx.vek");
        StopFx(m_TriggerFx.Get());
    } else {
        m_TriggerFx = nullptr;
    }
    // The trail plays on pick-up and in flight.
    StopFx(m_FlybyFx.get());
}

bool KryCardWidget::HasUnseenOtherVariant(KryCard* card) const {
    if (!card) return false;
    for (u32 i = 0; i < card->GetVariantCount(); ++i) {
        const KryCardVariant* v = card->VariantAt(i);
        if (v && v != card->m_CurrentVariant && v->GetState() >= 2 && v->GetState() <= 4 && !v->GetSeen()) return true;
    }
    return false;
}

void KryCardWidget::PlayTriggerEffect() {
    if (m_TriggerFx) StartFx(m_TriggerFx.Get());
}

void KryCardWidget::StopTriggerEffect() {
    if (m_TriggerFx) StopFx(m_TriggerFx.Get());
}

void KryCardWidget::PlayChargedFlare() {
    if (MakeFx(m_ChargedFlareFx, "effects\\card_charged_flare_fx.vek")) StartFx(m_ChargedFlareFx.get());
}

// With no glitter yet, this makes it, and only if m_UnseenAllowed is set; otherwise it restarts
// the one there is. The flag is set either way, and both UpdateEffects and DrawCardFace check it.
void KryCardWidget::StartUnseenEffect() {
    m_Flags |= kFlagUnseen;
    if (!m_UnseenFx) {
        if (m_UnseenAllowed) MakeFx(m_UnseenFx, "effects\\card_unseen_fx.vek");
    } else {
        StartFx(m_UnseenFx.get());
    }
}

// The rarity picks the flare only when none exists. UpdateEffects drops the instance once its last
// particle is gone, so the next start picks anew, while a call during a running flare restarts the
// same one.
void KryCardWidget::StartIdentifyFlare() {
    if (!m_IdentifyFlareFx)
        MakeFx(m_IdentifyFlareFx, GetShownRarity() == 2 ? "effects\\card_identify_crystal_flare_rare.vek"
                                                         : "effects\\card_identify_crystal_flare.vek");
    StartFx(m_IdentifyFlareFx.get());
}

void KryCardWidget::UpdateCrystalFlares(f32 dt) {
    KryCard* card = GetCard();
    const u8 rarity = GetShownRarity();
    if (card && (rarity == 1 || rarity == 2) && !m_CrystalFlareFx) {
        if (MakeFx(m_CrystalFlareFx, rarity == 1 ? "effects\\card_random_crystal_magic_flare.vek"
                                                 : "effects\\card_random_crystal_legend_flare.vek"))
            StopFx(m_CrystalFlareFx.get());
    }
    // The update comes before the rarity check, so a flare already out can finish after the card
    // takes another rarity.
    if (m_CrystalFlareFx) m_CrystalFlareFx->Update(dt, 0, 0, 0, 0, 1.0f);
    if (!card || (rarity != 1 && rarity != 2)) return;
    m_CrystalFlareDelay -= dt;
    if (m_CrystalFlareDelay > 0) return;
    const KryCardVariant* current = card->m_CurrentVariant;
    // The delay isn't reset on this way out. It stays at or below 0, so the flare plays on the
    // first update after these conditions clear.
    if (card->IsDisabled() || card->m_PreDeathSlot >= 0 || !current || current->GetState() <= 1) return;
    // The next flare comes 4 to 7 seconds later; a draw of 0.5 gives 5.5.
    m_CrystalFlareDelay = 4.0f + 3.0f * Vek::GetRandomEngine().NextFloat01();
    StartFx(m_CrystalFlareFx.get());
}

void KryCardWidget::UpdateEffects(VekTime dt) {
    KryCard* card = GetCard();
    // The unseen glitter plays while the card is unseen.
    if (m_Flags & kFlagUnseen) {
        if (m_UnseenFx) m_UnseenFx->Update(dt, 0, 0, 0, 0, 1.0f);
        if (m_UnseenVariantFx) m_UnseenVariantFx->Update(dt, 0, 0, 0, 0, 1.0f);
    }
    if (m_ChargedFlareFx) m_ChargedFlareFx->Update(dt, 0, 0, 0, 0, 1.0f);
    if (m_IdentifyFlareFx) {
        m_IdentifyFlareFx->Update(dt, 0, 0, 0, 0, 1.0f);
        if (!FxAlive(m_IdentifyFlareFx.get())) m_IdentifyFlareFx.reset();
    }
    if (card) UpdateCrystalFlares(dt);
    // The trail follows the flight, sampled along the path.
    if (m_FlybyFx && (m_Flying || m_FlybyFx->GetParticleCount() > 0)) {
        // Advances the trail by three times dt in steps of at most 0.05, oldest point first, so
        // that a long frame still spreads its particles along the curve. With dt 0.04 and progress
        // 0.5 the steps are 0.05, 0.05 and 0.02, taken at progress 0.38, 0.43 and 0.48.
        for (f32 s = 3 * dt; s > 0; s -= 0.05f) {
            const Vek::Point2D_f32 p = FlightPoint(std::clamp(m_FlightProgress - s, 0.0f, 1.0f));
            m_FlybyFx->Update(std::min(0.05f, s), 0, p.m_X, p.m_Y, 0, 1.0f);
        }
    }
    // The active-cooldown effect of a usable card.
    if (auto* usable = Vek::VekCast<KryUsableCard>(card)) {
        const u32 activity = usable->GetActivity();
        if (activity == 1 && !m_CooldownFx) m_CooldownFx = MakeFxObject("effects\\card_active_cooldown_fx.vek");
        if (activity == 1 && card->m_Slot >= 0 && usable->GetRechargeFraction() > 0.01f) {
            if (m_CooldownFx) {
                if (m_CooldownFx->IsFinished()) StartFx(m_CooldownFx.Get());
                m_CooldownFx->m_Power = 0.6f;
            }
            // A sawtooth that falls from 1 to 0 in two seconds and starts over. From the idle
            // value 0 the first update goes straight to 1. DrawCardFace turns it into the alpha of
            // a white layer.
            m_SweepTime -= 0.5f * dt;
            if (m_SweepTime <= 0) m_SweepTime = 1.0f;
        } else {
            StopFx(m_CooldownFx.Get());
            m_SweepTime = 0;
        }
        if (m_CooldownFx) m_CooldownFx->Update(dt);
    }
    if (m_TriggerFx) m_TriggerFx->Update(dt);
}

// Scale 1 hands the position to the effect directly; another scale needs a transform of its own,
// restored afterwards. Blend mode 1 is set again because the drawing that follows counts on it.
void KryCardWidget::RenderFx(Vek::EffectInstanceBase* fx, f32 x, f32 y, f32 scale) {
    if (!fx || !fx->GetEffect()) return;
    if (scale != 1.0f) {
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        Vek::Graphics::TranslateTransform(x, y);
        Vek::Graphics::ScaleTransform(scale, scale);
        fx->FlushPendingUpdate(0, 0, 0, 0, 1.0f);
        Vek::Graphics::SetTransform(saved);
    } else {
        fx->FlushPendingUpdate(0, x, y, 0, 1.0f);
    }
    Vek::Graphics::SetBlendMode(1);
}

// The power is changed for this one render and put back, so alpha doesn't build up from frame to
// frame: 0.6 at alpha 0.5 renders with 0.3.
void KryCardWidget::RenderFxObject(Vek::EffectInstObj* fx, f32 alpha) {
    if (!fx || !FxAlive(fx)) return;
    const f32 power = fx->m_Power;
    fx->m_Power = power * alpha;
    fx->Render(0);
    fx->m_Power = power;
    Vek::Graphics::SetBlendMode(1);
}

// Sets the clock to 5 and picks a front and a back effect; a counter, or a card widget without a
// card, gets none. Both wait finished until UpdateReveal starts them at 4.6.
void KryCardWidget::StartNewCardReveal() {
    m_RevealClock = 5.0f;
    m_RevealFlashed = false;
    const char* front = nullptr;
    const char* back = nullptr;
    KryCard* card = GetCard();
    if (m_Type == kTypeRune) {
        const bool plain = m_RuneKind <= 2;
        front = plain ? "effects\\new_card_item_fx.vek" : "effects\\new_card_unidentified_fx.vek";
        back = plain ? "effects\\new_card_artefact_back_fx.vek" : "effects\\new_card_unidentified_back_fx.vek";
    } else if (card && m_Type == kTypeCard && GetShownState() == 1) {
        const bool legend = GetShownRarity() == 2;
        front = legend ? "effects\\new_card_unidentified_legend_fx.vek" : "effects\\new_card_unidentified_fx.vek";
        back =
            legend ? "effects\\new_card_unidentified_legend_back_fx.vek" : "effects\\new_card_unidentified_back_fx.vek";
    } else if (card && m_Type == kTypeCard) {
        const u32 kind = card->GetCardKind();
        front = "effects\\new_card_item_fx.vek";
        back = kind == kKryItemCard    ? "effects\\new_card_item_back_fx.vek"
               : kind == kKrySpellCard ? "effects\\new_card_spell_back_fx.vek"
                                       : "effects\\new_card_artefact_back_fx.vek";
    }
    m_RevealFrontFx = front ? MakeFxObject(front) : nullptr;
    m_RevealBackFx = back ? MakeFxObject(back) : nullptr;
    StopFx(m_RevealFrontFx.Get());
    StopFx(m_RevealBackFx.Get());
}

// Runs the reveal on a clock that counts down from 5: the effects start at 4.6, the back shows
// until 4.5, the card turns until 3.5, then it lies face up and flashes once. The clock stops by
// itself below 0, and hold freezes it while IsRevealing is true.
void KryCardWidget::UpdateReveal(VekTime dt, bool hold) {
    if (m_RevealClock >= 0 && !(hold && IsRevealing())) {
        const f32 before = m_RevealClock;
        m_RevealClock -= dt;
        // Comparing the clock before and after the step catches the crossing once, whatever the
        // length of the frame.
        if (before > 4.6f && m_RevealClock <= 4.6f) {
            StartFx(m_RevealFrontFx.Get());
            StartFx(m_RevealBackFx.Get());
        }
        if (m_RevealClock >= 4.5f) {
            m_TurnFactor = 2.0f;
        } else if (m_RevealClock >= 3.5f) {
            // The back turns to the face with a small overshoot.
            const f32 t = 4.5f - m_RevealClock - 1.0f;
            // t goes from -1 to 0 and takes the factor from 2 to 4. Near t -0.42 the bracket peaks
            // at 1.1 and the factor at 4.2, which ApplyTurnTransform reads as a card turned
            // slightly past the front.
            m_TurnFactor = 2.0f + 2.0f * (t * t * (t * 2.70158f + 1.70158f) + 1.0f);
        } else {
            // A frame long enough to skip the whole turn still ends here, face up and with its
            // flash.
            m_TurnFactor = 4.0f;
            if (!m_RevealFlashed) {
                m_RevealFlashed = true;
                StartFlash();
            }
        }
    }
    if (m_Location == kLocationNotify && m_RevealClock > -2.0f && m_RevealClock < 0) m_RevealClock = -1.0f;
    // Updated apart from the clock, so the particles live on while the reveal is held or over.
    if (m_RevealFrontFx) m_RevealFrontFx->Update(dt);
    if (m_RevealBackFx) m_RevealBackFx->Update(dt);
}

void KryCardWidget::DrawRevealEffect(bool front, const Vek::Point3D_f32& offset) {
    Vek::EffectInstObj* fx = front ? m_RevealFrontFx.Get() : m_RevealBackFx.Get();
    if (!fx) return;
    fx->SetPosition({offset.m_X + m_Position.m_X, offset.m_Y + m_Position.m_Y, 0});
    RenderFxObject(fx, 1.0f);
}

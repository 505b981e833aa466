/*
 * Plays a card's step down as a run of timed stages and applies the change to the card and the
 * character along the way. UpdateAt drives it: a stage advances one shared timer and resets it
 * when it hands over to the next. The variant changes and the rune widgets are created when the
 * burst ends, the runes are credited as they turn over, and the owner is notified one update after
 * the last rune shows. A rune widget's type doubles as the mark that it has been credited, which
 * the destructor relies on when the run is cut short.
 */
#include "game/gui/cards/kry_card_downgrade_ctrl_widget.h"

#include "engine/core/root/log.h"
#include "engine/gui/gui_events.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/player/player_game.h"
#include "launcher/core/lum_achiev_manager.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryCardDowngradeCtrlWidget, "KryCardDowngradeCtrlWidget",
                    Vek::ClassSpec<KryCardDowngradeCtrlWidget>().ByName().Base<Vek::GUIWidget>())

namespace {

// CardDowngrade raises this record to level 3, 2 or 1 for rarity 2, 1 or other, and leaves it
// alone when it already stands that high.
constexpr u32 kDowngradeAchievement = 54;

// Expects t from 0 to 1; callers clamp it. Slow at both ends: 0.25 gives 0.125, 0.5 gives 0.5 and
// 0.75 gives 0.875.
f32 EaseInOutQuad(f32 t) {
    const f32 u = 2 * t;
    if (u < 1) return 0.5f * u * u;
    const f32 v = u - 1;
    return -0.5f * (v * (v - 2) - 1);
}

// A non-null result also proves that the game exists, which RevealRune relies on when it uses its
// game pointer inside the character check.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

void PlaySound(const char* path) { KryHero::PlaySound(path, 1.0f, 1.0f); }

// Into the group, or nothing when the effect file does not load.
void AddEffect(Vek::GUIWidget* owner, VekGroup group, const char* path, const char* name, f32 x, f32 y, f32 z,
               f32 speed) {
    Vek::EffectManager* effects = Vek::EffectManager::Get();
    // Without an effect manager the pointer stays empty and the sequence runs on without its
    // particles.
    Vek::RefPtr<Vek::EffectInstObj> fx(
        effects ? effects->CreateObjInstance(VekString(path), VekString(name), x, y, z, true, false) : nullptr);
    if (!fx) return;
    fx->m_PlaybackSpeed = speed;
    owner->InsertObject(fx.Get(), group, 1);
}

}  // namespace

KryCardDowngradeCtrlWidget::KryCardDowngradeCtrlWidget(const VekString& name, f32 x, f32 y, f32 z, KryCardWidget* card,
                                                       u32 runeCount, f32 spacing, f32 drop)
    : Vek::GUIWidget(name, x, y, z), m_RuneCount(runeCount), m_RuneSpacing(spacing), m_RuneDrop(drop) {
    // The two lists are members of this widget and the base only gets their addresses, so the
    // destructor has to detach them again.
    SetGroupCount(2);
    SetGroup(kGroupForeground, &m_Foreground);
    SetGroup(kGroupBackground, &m_Background);
    // A weak reference: the creator keeps the card alive, and the stages test for its absence
    // before they scale or draw it.
    m_CardWidget.Reset(card);
    m_Runes.reserve(runeCount);
    PlaySound("sound_kry\\card_downgrade.ogg");
}

KryCardDowngradeCtrlWidget::~KryCardDowngradeCtrlWidget() {
    // Leaving early still changes the card once and credits the runes that
    // were dealt and not yet turned.
    if (!m_Downgraded) CardDowngrade();
    // Runes that have turned already carry kTypeRune and are skipped, so none is credited twice.
    for (u32 i = 0; i < m_Runes.size(); ++i)
        if (m_Runes[i] && m_Runes[i]->m_Type != KryCardWidget::kTypeRune) RevealRune(i);
    m_Runes.clear();
    // Members are destroyed before the base class, so the base lets go of the two lists while they
    // still exist.
    SetGroupCount(0);
    m_CardWidget.Reset(nullptr);
    m_Owner.Reset(nullptr);
}

// Answers for the state before the change: CardDowngrade takes State 2 to 1, and from then on this
// is false. SpawnBurst therefore has to run earlier in the burst than CardDowngrade.
bool KryCardDowngradeCtrlWidget::IsDisenchant() const {
    const KryCardVariant* v = m_CardWidget.Get() ? m_CardWidget->m_Variant.Get() : nullptr;
    return v && v->GetRarity() == 1 && v->GetState() == 2;
}

// Takes absolute coordinates, because RenderAt draws both effect groups without passing an offset.
void KryCardDowngradeCtrlWidget::SpawnBurst(f32 x, f32 y, f32 z) {
    KryCardWidget* w = m_CardWidget.Get();
    AddEffect(this, kGroupForeground,
              IsDisenchant() ? "effects\\card_daredevil_dest.vek" : "effects\\card_downgrade_exp.vek", "exp", x, y, z,
              1.0f);
    // The dust follows the card's current variant, which need not be the one being taken down;
    // with rarity 2 it plays at three quarters of the speed.
    const KryCard* card = w ? w->GetCard() : nullptr;
    const KryCardVariant* current = card ? card->GetCurrentVariant() : nullptr;
    AddEffect(this, kGroupBackground, "effects\\card_identified_dust.vek", "dust_fx", x, y, z,
              current && current->GetRarity() == 2 ? 0.75f : 1.0f);
}

void KryCardDowngradeCtrlWidget::CreateRunes() {
    for (u32 i = 0; i < m_RuneCount; ++i) {
        char name[24];
        // The longest possible name, rune_4294967295, takes 16 bytes with its terminator, so the
        // buffer suffices.
        std::snprintf(name, sizeof(name), "rune_%u", i);
        Vek::RefPtr<KryCardWidget> rune(new KryCardWidget(VekString(name), 0, 0, 0));
        rune->SetLocation(KryCardWidget::kLocationDowngrade);
        rune->m_Flags &= ~KryCardWidget::kFlagSelect;
        // Dealt as a counter; the change to kTypeRune in RevealRune is what marks the rune as
        // credited.
        rune->SetType(KryCardWidget::kTypeCounter);
        rune->m_Number = 0;
        m_Runes.push_back(rune);
    }
}

// Picks the rune's kind, credits it and plays its sound. It does not test whether that has
// happened before, so callers check the type first; a second call would credit another rune.
void KryCardDowngradeCtrlWidget::RevealRune(u32 index) {
    KryCardWidget* card = m_CardWidget.Get();
    KryCardWidget* rune = index < m_Runes.size() ? m_Runes[index].Get() : nullptr;
    if (!card || !rune) return;
    rune->SetType(KryCardWidget::kTypeRune);
    KryvaneGame* game = KryvaneGame::Get();
    // An empty variant pointer also counts as a disenchant. Then the kind is 0 or 1; otherwise the
    // rank picked for this index is capped at 4, which keeps the kChoirs index below 3.
    const bool disenchanted = !card->m_Variant.Get() || IsDisenchant();
    u8 kind = 0;
    if (disenchanted)
        kind = game ? u8(game->RandomBool() ? 1 : 0) : 0;
    else
        kind = game ? std::min<u8>(game->PickDowngradeRank(s32(index)), 4) : 0;
    rune->m_RuneKind = kind;
    if (KryCharacter* ch = Character()) {
        // The earlier value is put back afterwards, so a suppression that was already on stays on.
        const bool suppressed = game->m_SuppressNotifications;
        game->m_SuppressNotifications = true;
        // Passes the new total, not the increase: with a counter of 7 the call gets 8.
        ch->NotifyUpgrade(kind, s32(ch->m_UpgradeCounters[kind]) + 1);
        game->m_SuppressNotifications = suppressed;
    }
    static const char* const kChoirs[3] = {"sound_kry\\card_fuse_upgrade\\card_choir_life.ogg",
                                           "sound_kry\\card_fuse_upgrade\\card_choir_death.ogg",
                                           "sound_kry\\card_fuse_upgrade\\card_choir_truth.ogg"};
    // Kinds 2, 3 and 4 use entries 0, 1 and 2; kinds 0 and 1 have no choir.
    if (kind >= 2) PlaySound(kChoirs[kind - 2]);
}

// Sets m_Downgraded only when the change goes through, so after an early return here the
// destructor makes another attempt.
void KryCardDowngradeCtrlWidget::CardDowngrade() {
    KryCardWidget* w = m_CardWidget.Get();
    KryCardVariant* variant = w ? w->m_Variant.Get() : nullptr;
    if (!variant) {
        Vek::Log(Vek::kLogError, "CardDowngrade: card variant inaccessible (%d)", w ? 1 : 0);
        return;
    }
    KryCard* card = w->GetCard();
    const u8 state = variant->GetState();
    // From State 3 up the variant just loses one level. Below that only rarity 1 may go on, and
    // the card has to stop using the variant first.
    if (state < 3) {
        if (variant->GetRarity() != 1) {
            Vek::Log(Vek::kLogError, "CardDowngrade: trying to downgrade level %d card", s32(state) - 2);
            return;
        }
        // The card's first common variant takes the place of the one that goes.
        if (card && card->GetCurrentVariant() == variant)
            for (u32 i = 0; i < card->GetVariantCount(); ++i)
                if (KryCardVariant* v = card->VariantAt(i); v && v->GetRarity() == 0) {
                    card->SetCurrentVariant(v);
                    break;
                }
    }
    // Read ahead for the achievement, since the variant is not touched again after
    // SetVariantState. State 3 becomes 2 and the variant stays; State 2 becomes 1 and the card
    // then sets it to 0.
    const u8 rarity = variant->GetRarity();
    variant->SetState(u8(state - 1));
    if (variant->GetState() == 1 && card) card->SetVariantState(0, variant);
    m_Downgraded = true;
    const u32 level = rarity == 2 ? 3 : rarity == 1 ? 2 : 1;
    if (LumAchievManager* achievements = LumAchievManager::Get())
        if (LumAchievManager::Record* r = achievements->GetRecord(kDowngradeAchievement); r && r->m_Level < level)
            achievements->SetAchievementLevel(kDowngradeAchievement, level);
}

bool KryCardDowngradeCtrlWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds a reference for the whole call, as the owner's event handler may release this widget.
    Vek::RefPtr<KryCardDowngradeCtrlWidget> self(this);
    const f32 ax = m_Position.m_X + x, ay = m_Position.m_Y + y, az = m_Position.m_Z + z;
    // The card adds its own position to what it is given, so subtracting it here puts the card on
    // this widget's origin. The runes below get the plain origin and keep their own offsets.
    if (KryCardWidget* card = m_CardWidget.Get())
        card->UpdateAt(dt, ax - card->m_Position.m_X, ay - card->m_Position.m_Y, az - card->m_Position.m_Z);
    for (const auto& rune : m_Runes) rune->UpdateAt(dt, ax, ay, az);
    m_Background.Update(dt);
    m_Foreground.Update(dt);
    Vek::GUIWidget::UpdateAt(dt, x, y, z);
    KryCardWidget* card = m_CardWidget.Get();
    // Taken before the switch: runes created at the end of the burst are first counted in the next
    // update, when the fan-out begins.
    const u32 n = u32(m_Runes.size());
    switch (m_Stage) {
        case kGrow:
            // At double speed the growth from 1 to 1.5 lasts half a second.
            m_StageTimer += 2 * dt;
            if (card) card->m_ScaleMod = 1 + 0.5f * EaseInOutQuad(std::min(m_StageTimer, 1.0f));
            if (m_StageTimer >= 1) {
                if (card) card->m_ScaleMod = 1.5f;
                m_Stage = kBurst;
                m_StageTimer = 0;
            }
            break;
        case kBurst: {
            const f32 before = m_StageTimer;
            m_StageTimer += 3 * dt;
            // Comparing the timer before and after the step fires each cue once, even when a long
            // frame jumps past the mark. The burst also comes before CardDowngrade in that case,
            // so it still sees the old state.
            if (before < 0.67f && m_StageTimer >= 0.67f) SpawnBurst(ax, ay, az);
            if (before < 0.8f && m_StageTimer >= 0.8f)
                PlaySound("sound_kry\\card_fuse_upgrade\\card_landing_impact.ogg");
            if (card) card->m_ScaleMod = 1 + 0.5f * EaseInOutQuad(std::max(0.0f, 1 - m_StageTimer));
            if (m_StageTimer >= 1) {
                if (card) card->m_ScaleMod = 1.0f;
                CardDowngrade();
                CreateRunes();
                m_Stage = kFanOut;
                m_StageTimer = 0;
            }
            break;
        }
        case kFanOut: {
            const f32 before = m_StageTimer;
            m_StageTimer += dt;
            for (u32 i = 0; i < n; ++i) {
                // Rune i starts 0.1 s after the one before it and travels for 0.33 s. The previous
                // progress is kept to catch the frame in which it sets off, for the sound.
                const f32 h0 = std::clamp((before - 0.1f * f32(i)) / 0.33f, 0.0f, 1.0f);
                const f32 h = std::clamp((m_StageTimer - 0.1f * f32(i)) / 0.33f, 0.0f, 1.0f);
                const f32 l = EaseInOutQuad(h);
                // Centres the row: at a spacing of 180, two runes end at -90 and 90, three at
                // -180, 0 and 180.
                m_Runes[i]->m_Position = {(f32(i) * m_RuneSpacing - f32(n - 1) * 0.5f * m_RuneSpacing) * l,
                                          l * m_RuneDrop, 0};
                if (h0 <= 0 && h > 0) PlaySound("sound_kry\\card_fuse_upgrade\\card_join_swoosh.ogg");
            }
            // The last rune lands 0.1 s before this limit, so the positions set above are final by
            // now.
            if (m_StageTimer >= 0.1f * f32(n) + 0.33f) {
                m_Stage = kReveal;
                m_StageTimer = 0;
            }
            break;
        }
        case kReveal: {
            const f32 before = m_StageTimer;
            m_StageTimer += dt;
            if (m_StageTimer < 0.2f * f32(n) + 0.5f) {
                for (u32 i = 0; i < n; ++i) {
                    // Turns start 0.2 s apart and take half a second each.
                    const f32 d0 = std::clamp((before - 0.2f * f32(i)) * 2, 0.0f, 1.0f);
                    const f32 d = std::clamp((m_StageTimer - 0.2f * f32(i)) * 2, 0.0f, 1.0f);
                    m_Runes[i]->m_TurnFactor = 2 * EaseInOutQuad(d);
                    if (d0 <= 0 && d > 0) KryCardWidget::PlayFlipSound();
                    // Past half way the turn factor is above 1, the middle of its range of 0 to 2,
                    // and the counter is swapped for the rune there.
                    if (d > 0.5f && m_Runes[i]->m_Type != KryCardWidget::kTypeRune) RevealRune(i);
                }
            } else {
                // Every rune shows its face: one that a long frame skipped turns now.
                for (u32 i = 0; i < n; ++i) {
                    m_Runes[i]->m_TurnFactor = 2;
                    if (m_Runes[i]->m_Type != KryCardWidget::kTypeRune) RevealRune(i);
                }
                m_Stage = kNotify;
                m_StageTimer = 0;
            }
            break;
        }
        case kNotify:
            // The stage moves on before the call, so the notice goes out once even if the handler
            // leads back into this widget.
            m_Stage = kDone;
            m_StageTimer = 0;
            if (Vek::Object* owner = m_Owner.Get()) {
                Vek::GUINotifyEvent done(m_EventID, this);
                owner->OnEvent(done);
            }
            break;
        default: break;
    }
    return true;
}

bool KryCardDowngradeCtrlWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const f32 ax = m_Position.m_X + x, ay = m_Position.m_Y + y, az = m_Position.m_Z + z;
    // Draw order matters: dust at the back, then the runes, which slide out from behind the card,
    // then the card and the burst on top.
    Vek::RenderMembers(m_Background.Members(), dt, false);
    for (const auto& rune : m_Runes) rune->RenderAt(dt, ax, ay, az, clip);
    if (KryCardWidget* card = m_CardWidget.Get())
        card->RenderAt(dt, ax - card->m_Position.m_X, ay - card->m_Position.m_Y, az - card->m_Position.m_Z, clip);
    Vek::RenderMembers(m_Foreground.Members(), dt, false);
    return true;
}

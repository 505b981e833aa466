// The card widget's frame: ramps, hover, use by click, hotkey and pad,
// picking a card up, dragging it and dropping it on another slot.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/objects/kry_stun_objs.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace KryCardWidgetUtil;

// Primary clicks, picks cards up and drops them, secondary uses them; the release of either one
// straightens a tilted bar card.
constexpr u32 kActionPrimary = 0;
constexpr u32 kActionSecondary = 2;

// Moves v toward 1 while up holds and toward 0 otherwise, with the rates in units per second. The
// clamp makes the ends exact: 0.9 at rate 4 with dt 0.05 gives 1.1, which becomes 1.
f32 Toward(f32 v, bool up, f32 rateUp, f32 rateDown, VekTime dt) {
    return std::clamp(up ? v + rateUp * dt : v - rateDown * dt, 0.0f, 1.0f);
}

// The root frame in which a card widget took the GUI input (hovered or
// dragged): the bar's slot keys still work in that frame.
s32 s_WidgetTookInputFrame = -1;

// A slot key: pressed, also when only another card widget took the input.
bool SlotKeyPressed(u32 action) {
    if (ActionPressed(action)) return true;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    // The frame stamp tells a block set by a card widget in this very frame from any other block;
    // with another block the slot key stays dead.
    if (!in.m_InputBlocked || s_WidgetTookInputFrame != root->m_FrameCounter) return false;
    const u8 saved = in.m_InputBlocked;
    // The block is lifted for this one query and then put back to its exact old value, so widgets
    // updated later in the frame see it unchanged.
    in.m_InputBlocked = 0;
    const bool pressed = ActionPressed(action);
    in.m_InputBlocked = saved;
    return pressed;
}

}  // namespace

// Gathers every condition for using the card at this moment. The dimming, the ready flash and
// TryUseCard all ask here, so a condition added here changes what the player sees as well as what
// works.
bool KryCardWidget::CanUseNow(KryUsableCard* card) const {
    KryCharacter* ch = CurrentCharacter();
    if (!card || !ch) return false;
    // A disabled card is refused just in the bar; elsewhere the tests below decide.
    if (m_Location == kLocationBar && card->IsDisabled()) return false;
    if (!IsLevelHighEnough(card) || !card->CanUse(ch)) return false;
    if (card->m_PreDeathSlot >= 0 || card->m_PopeStoleIt) return false;
    // In a dungeon with a player object, a card that needs a target must have one. While the
    // dungeon has no player object the target is not asked for, and with no dungeon the card's
    // town rule decides.
    if (KryDungeonBase* dungeon = KryDungeonBase::GetCurrent())
        return !dungeon->GetPlayerObj() || !card->m_NeedsTarget || card->HasTarget();
    return card->IsUsableInTown();
}

// Adds to the pulse time, so quick repeats lengthen the pulse. One call is just enough for a full
// pulse: UpdateRamps raises m_PulseAmount by 5 per second, and 0.2 s times 5 is 1.
void KryCardWidget::Trigger() { m_PulseTime += 0.2f; }

void KryCardWidget::PlayFlipSound() {
    KryCards::PlaySound(Vek::GetRandomEngine().NextBelow(2) ? "sound_kry\\card_flip2.ogg"
                                                            : "sound_kry\\card_flip1.ogg");
}

namespace {

// The size lies between 0.1 and 0.2 with either sign, so the result is not 0. UpdateRamps relies
// on that, as it reads an m_TiltAngle of 0 as "not drawn yet".
f32 DrawTiltAngle() {
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const f32 angle = 0.1f + 0.1f * rng.NextFloat01();
    return rng.NextBelow(100) < 50 ? -angle : angle;
}

}  // namespace

// Marks the slot on the character, tells the card, then starts the animation that UpdateRamps
// plays. UpdateAt undoes both the slot mark and the card's state when the player straightens the
// card.
void KryCardWidget::TiltCard() {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (!card || !ch || Dragged() == this || m_BarSlot < 0 || m_BarSlot >= s32(KryCharacter::kCardSlots)) return;
    // The mask is shifted by one: slot 0 has bit 1 (value 2) and slot 2 has bit 3 (value 8). A
    // slot whose bit is set is left alone.
    if (ch->m_BlockedSlots & (1u << (m_BarSlot + 1))) return;
    ch->SetSlotCooling(m_BarSlot, true);
    card->OnSlotBlocked(true);
    KryCards::PlaySound("sound_kry\\crd_tilted.ogg");
    m_TiltAmount = 1.0f;
    m_TiltAngle = DrawTiltAngle();
}

void KryCardWidget::WebCard() {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    KryvaneGame* game = KryvaneGame::Get();
    if (!card || !ch || !game || Dragged() == this || m_BarSlot < 0 || m_BarSlot >= s32(KryCharacter::kCardSlots))
        return;
    // A slot that is still webbed keeps its remaining time; a second web neither lengthens nor
    // restarts it.
    if (ch->m_SlotCooldowns[m_BarSlot] > 0) return;
    ch->m_SlotCooldowns[m_BarSlot] = *game->m_Cells.m_CardWebbedTime;
    card->OnSlotWebbed(true);
    KryCards::PlaySound("sound_kry\\crd_webbed.ogg");
    m_WebAmount = 1.0f;
    // Set here so that UpdateRamps does not take this web for a new one from outside and start the
    // animation a second time.
    m_WasWebbed = true;
}

// Advances the values that run on time alone. UpdateAt calls it before any of its early returns,
// so delayed flights and queued notices keep their clocks going.
bool KryCardWidget::UpdateRamps(VekTime dt, KryCharacter* ch) {
    KryCard* card = GetCard();
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    // TryUseCard sets this to 1 when a held use is refused; it then runs down and rests at -1.
    m_RefusalCooldown = std::max(-1.0f, m_RefusalCooldown - dt);
    // The number shown.
    if (m_Type == kTypeCard && card) {
        KryCardVariant* shown = GetShownVariant();
        // Charges belong to the card's current variant. A different variant with a state above 1
        // shows 0, and a variant with a lower state, or none, gives -1.
        if (card->GetCardKind() == kKryItemCard)
            m_Number = shown && shown->GetState() > 1 && (!m_Variant.Get() || shown == card->m_CurrentVariant)
                           ? s32(static_cast<KryItemCard*>(card)->GetCharges())
                           : (shown && shown->GetState() > 1 ? 0 : -1);
        else if (card->GetCardKind() == kKrySpellCard)
            m_Number = s32(static_cast<KrySpellCard*>(card)->GetLevelManaCost(m_Variant.Get()));
        else
            m_Number = s32(static_cast<KryArtifactCard*>(card)->GetLevelValue(m_Variant.Get()));
        // Another new variant of the card glitters while the card is unseen.
        const bool otherNew = (m_Flags & kFlagUnseen) && HasUnseenOtherVariant(card);
        m_UnseenVariantGlow = Toward(m_UnseenVariantGlow, otherNew, 4, 4, dt);
        // The effect is made once, on the first frame it is needed, and kept for later use.
        if (otherNew && !m_UnseenVariantFx) MakeFx(m_UnseenVariantFx, "effects\\card_unseen_variant_fx.vek");
    } else if (m_Type == kTypeRune) {
        // The clamp keeps the index within the counters read below. The number is what the
        // character has less what is in use: 7 counted with 3 in use gives 4. The signed casts let
        // a shortfall come out negative instead of wrapping.
        const u32 kind = std::min<u32>(m_RuneKind, 4);
        m_Number = m_Location == kLocationNotify || m_Location == 8 || !ch
                       ? -1
                       : s32(ch->m_UpgradeCounters[kind]) - s32(ch->m_RunesInUse[kind]);
    } else if (m_Type == kTypeCounter) {
        m_Number = m_Location == 8 || !ch ? -1 : s32(ch->m_UnidentifiedCounts[0]) + s32(ch->m_UnidentifiedCounts[1]);
    }
    // The dimming of a card that cannot be used or paid now.
    if (m_Type == kTypeCard && card) {
        // The first matching case decides. A usable card dims while it recharges or CanUseNow
        // refuses it. An artifact outside the bar and in no slot dims when the unreserved mana is
        // below its level value: 50 mana with 20 reserved leaves 30, so a value of 35 dims it.
        bool up = false;
        if (m_Location == kLocationStatic || m_Location == kLocationCharge || m_Location == kLocationUpgrade)
            up = false;
        else if (usable)
            up = usable->GetRechargeFraction() > 0 || (ch && !CanUseNow(usable));
        else if (card->IsActive() && card->m_Slot >= 0 && m_Location <= kLocationBar)
            // An artifact at work in the bar (the robe growing its next orb) dims as a recharging card.
            up = card->GetRechargeFraction() > 0;
        else if (ch)
            up = s32(ch->m_Mana) - s32(ch->m_ReservedMana) <
                     s32(static_cast<KryArtifactCard*>(card)->GetLevelValue(m_Variant.Get())) &&
                 card->m_Slot < 0 && m_Location != kLocationBar;
        // At 4 per second a full change of the dimming takes a quarter of a second.
        m_DisabledFade = Toward(m_DisabledFade, up, 4, 4, dt);
    }
    // The use pulse.
    if ((m_Flags & kFlagUse) || m_Location == kLocationCharge) {
        m_PulseAmount = Toward(m_PulseAmount, m_PulseTime > 0.001f, 5, 5, dt);
        m_PulseTime = std::max(0.0f, m_PulseTime - dt);
    }
    // The ready flash once the card can be used again.
    if (usable) {
        const bool now = CanUseNow(usable);
        // Flashes on the change from unusable to usable, not on each usable frame. Spells in the
        // pane are left out, and a flash time of 0 or more means that one is still running.
        if (now && !m_UsableNow && !(card->GetCardKind() == kKrySpellCard && m_Location == kLocationPane) &&
            m_FlashTime < 0)
            m_FlashTime = 1.0f;
        // Stored even when no flash was started, so a suppressed flash is not made up for on a
        // later frame.
        m_UsableNow = now;
        const bool recharging = usable->GetRechargeFraction() > 0.001f;
        // The end of a recharge counts just when the card is usable in the same frame; if
        // something else still holds it back, the test above flashes it later.
        if (m_WasRecharging && !recharging && now) StartFlash();
        m_WasRecharging = recharging;
    }
    // Tilt, web and the context flash of a bar card.
    if (m_Location == kLocationBar) {
        if (card) {
            if (IsTilted()) {
                // A tilt that did not come through TiltCard may have no angle yet; it gets one
                // here and the card goes to that angle at once.
                if (m_TiltAngle == 0) m_Spin = m_TiltAngle = DrawTiltAngle();
                m_TiltAmount = std::max(0.0f, m_TiltAmount - 1.5f * dt);
                // The turn happens between 0.75 and 0.5. At 0.75 u is 1 and the spin 0, at 0.625 u
                // is 0.5 and the spin a quarter of the angle, and at 0.5 the full angle is
                // reached. Falling by 1.5 per second, that takes a sixth of a second.
                if (m_TiltAmount > 0.5f && m_TiltAmount <= 0.75f) {
                    const f32 u = (m_TiltAmount - 0.5f) * 4;
                    m_Spin = (1 - u) * (1 - u) * m_TiltAngle;
                } else if (m_TiltAmount <= 0.5f) {
                    m_Spin = m_TiltAngle;
                }
            } else {
                m_TiltAmount = m_Spin = 0;
            }
            // The bar's widget counts its slot's web down; a web laid from
            // outside (a spider's web) starts the web's animation.
            if (ch && m_BarSlot >= 0 && m_BarSlot < s32(KryCharacter::kCardSlots)) {
                // A reference, so the countdown below writes straight into the character's slot.
                f32& web = ch->m_SlotCooldowns[m_BarSlot];
                if (web > 0 && !m_WasWebbed) m_WebAmount = 1.0f;
                m_WasWebbed = web > 0;
                if (web > 0) web = std::max(0.0f, web - dt);
            }
            m_WebAmount = std::max(0.0f, m_WebAmount - dt);
            m_BarFlash = Toward(m_BarFlash, card->IsDisabledByContext(), 4, 4, dt);
        } else {
            m_TiltAmount = m_WebAmount = m_TurnFactor = m_BarFlash = m_Spin = 0;
            // An empty slot loses its web, so the next card put there does not inherit the
            // remaining time.
            if (ch && m_BarSlot >= 0 && m_BarSlot < s32(KryCharacter::kCardSlots)) ch->m_SlotCooldowns[m_BarSlot] = 0;
        }
    }
    // The mark of a card a boss blocked: its clock runs the first second at full
    // rate, then cycles through [1, 2) at half rate; freeing the card flashes it.
    if (m_Type == kTypeCard && card) {
        if (card->m_BossBlocked) {
            m_MarkGlow = std::min(1.0f, m_MarkGlow + 4 * dt);
            m_BossBlockClock += m_BossBlockClock < 1 ? dt : 0.5f * dt;
            // Taking off 1 instead of setting 1 keeps the overshoot: 2.03 goes on at 1.03, and the
            // cycle does not stutter.
            if (m_BossBlockClock >= 2) m_BossBlockClock -= 1;
        } else {
            // The exact comparison works because the ramp above is capped at exactly 1. A mark
            // that was still fading in goes without a flash, and the next line lowers the glow, so
            // the flash starts once.
            if (m_MarkGlow == 1 && m_FlashTime < 0) StartFlash();
            m_MarkGlow = std::max(0.0f, m_MarkGlow - 4 * dt);
            m_BossBlockClock = 0;
        }
    }
    // A flash set to 1 lasts about 0.44 s. Below 0 it snaps to -1, the idle value that the tests
    // above look for.
    m_FlashTime -= 2.25f * dt;
    if (m_FlashTime < 0) m_FlashTime = -1.0f;
    m_DragGlow = Toward(m_DragGlow, Dragged() == this, 3, 3, dt);
    return true;
}

// Runs one frame of the widget; x, y and z are the parent's offset. The order matters: ramps and
// flight first, then the hit test, then use, tooltip, clicks and dragging, which rely on
// m_Hovered. Returns false just when a notice has removed itself.
bool KryCardWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    KryCharacter* ch = CurrentCharacter();
    // Kept for TryUseCard, which has no dt of its own and adds this to its hold timer.
    m_FrameDt = dt;
    if (m_ReturnDelay > 0) m_ReturnDelay = std::max(0.0f, m_ReturnDelay - dt);
    UpdateRamps(dt, ch);
    m_ScreenPos = {m_Position.m_X + x, m_Position.m_Y + y, m_Position.m_Z + z};
    KryCard* card = GetCard();
    auto* usable = Vek::VekCast<KryUsableCard>(card);
    // A usable card sits 25 units higher in the bar. The shift comes before the hit rectangle is
    // built, so the rectangle moves along with the card.
    if (m_Location == kLocationBar && usable) m_ScreenPos.m_Y -= 25;
    UpdateEffects(dt);
    // Flights take a third of a second (a card lost at the death one second);
    // a landed flight ends, a delayed one waits.
    if (m_Flying) {
        m_FlightProgress += (card && card->m_PreDeathSlot >= 0 ? 1.0f : 3.0f) * dt;
        if (m_FlightProgress >= 1.0f) {
            m_FlightProgress = 1.0f;
            m_Flying = m_FromDragged = m_BarSwap = false;
            StopFx(m_FlybyFx.get());
        } else if (m_FlightProgress < 0) {
            // A negative start is the delay. From -1, at 3 per second, the flight waits a third of
            // a second, and until then the widget skips hover, use and dragging.
            return true;
        }
    }
    // The card's bar flag.
    if (card && card->m_Slot >= 0)
        m_Flags |= kFlagInBar;
    else if (!m_Flying && !m_FromDragged)
        m_Flags &= ~kFlagInBar;

    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    KryCardWidget* dragged = Dragged();
    const f32 hw = m_Size.m_X / 2, hh = m_Size.m_Y / 2;
    Vek::TextRect rect{m_ScreenPos.m_X - hw, m_ScreenPos.m_Y - hh, m_ScreenPos.m_X + hw, m_ScreenPos.m_Y + hh};
    // The picker's magic and legendary cards take their label too.
    if (m_Location == kLocationVariant && m_Variant.Get() && m_Variant.Get()->GetRarity() >= 1) rect.m_Bottom += 35;
    ClipHitRect(rect);
    // A dragged widget frees the input for the drop test; an open variant
    // picker keeps it from every card but its own.
    const KryCardScreenHooks& screens = KryGetCardScreenHooks();
    // From here on the block may be lifted, so each way out has to restore this value or set the
    // block for this widget.
    const u8 savedBlock = in.m_InputBlocked;
    const bool pickerOpen = screens.m_VariantFrameOpen && screens.m_VariantFrameOpen();
    const bool downgradeOpen = screens.m_DowngradeFrameOpen && screens.m_DowngradeFrameOpen();
    // The dragged widget blocks the input at the end of its own update, so without this lift the
    // slot under the cursor would not notice the release. An open downgrade frame limits the lift
    // for drags to its own widgets.
    if (!pickerOpen && (((!downgradeOpen || m_Location == kLocationDowngrade) && dragged) ||
                        (m_Flags & kFlagAlwaysInput) || (KryStunLayer::Get() && card && card->GetCardId() == 5)))
        in.m_InputBlocked = 0;
    const bool inputFree = !in.m_InputBlocked && !(pickerOpen && m_Location != kLocationVariant);
    // A notice is on the screen from its reveal on.
    const bool shown = m_Location != kLocationNotify || m_RevealClock >= 0;
    m_Hovered = inputFree && shown && root->IsCursorInRect(rect.m_Left, rect.m_Top, rect.m_Right, rect.m_Bottom);
    // Has to run before the highlight below, which stays lit while the cursor is on this button.
    const bool onVariantButton = UpdateVariantButton(dt, inputFree);
    // The icon under the card has its own hint; the card is not hovered there.
    if (m_Location == kLocationBar || (m_Location >= kLocationUpgMet && m_Location <= kLocationUpgMax)) {
        // The icon's area overlaps the card's lower edge, from 25 units above it to 20 below: with
        // the edge at 350 it covers 325 to 370. That overlap is why m_Hovered is cleared while the
        // cursor is on the icon.
        const f32 iy = m_ScreenPos.m_Y + hh;
        Vek::TextRect icon{m_ScreenPos.m_X - hw, iy - 25, m_ScreenPos.m_X + hw, iy + 20};
        ClipHitRect(icon);
        const bool onIcon =
            inputFree && card && !dragged && root->IsCursorInRect(icon.m_Left, icon.m_Top, icon.m_Right, icon.m_Bottom);
        if (onIcon) m_Hovered = false;
        m_IconTooltipTime =
            onIcon ? std::min(1.0f, m_IconTooltipTime + 3 * dt) : std::max(0.0f, m_IconTooltipTime - 3 * dt);
        if (m_IconTooltipTime >= 1.0f && card) ShowIconHint(x, y);
    }
    // The bar is not hovered while the cards window's upgrade panel works.
    if (m_Location == kLocationBar && UpgradePanelShown() && screens.m_UpgradeWidget && screens.m_UpgradeWidget())
        m_Hovered = false;
    // The hover highlight (kept while the cursor is on the variant button
    // under the card, which shows only with it).
    const bool otherDragged = dragged && dragged != this;
    // During another widget's drag, slots up to the bar location may still light as places to
    // drop. A rune lights for a dragged rune of its own kind, and one of kind 5 for a rune of any
    // kind.
    const bool canLight =
        ((m_Flags & kFlagHoverGlow) || m_Type == kTypeRune) && !m_Flying &&
        (GetShownState() > 1 || m_Type == kTypeCounter || (m_Flags & (kFlagAvailable | kFlagSelect)) ||
         m_Location == kLocationBar || m_Type == kTypeRune) &&
        (!otherDragged || m_Location <= kLocationBar ||
         (m_Type == kTypeRune && dragged->m_Type == kTypeRune &&
          (m_RuneKind == 5 || dragged->m_RuneKind == m_RuneKind)));
    // Lights up in a sixth of a second and fades in a third.
    m_Highlight = (m_Hovered || onVariantButton) && canLight ? std::min(1.0f, m_Highlight + 6 * dt)
                                                             : std::max(0.0f, m_Highlight - 3 * dt);
    // A bar card the mana cannot hold lies face down, and turns up while pointed at.
    if (m_Location == kLocationBar && card) {
        const bool blocked = card->IsManaBlocked();
        m_TurnFactor =
            blocked && !m_Hovered ? std::min(2.0f, m_TurnFactor + 10 * dt) : std::max(0.0f, m_TurnFactor - 10 * dt);
        // The sound follows the cursor coming or going over a blocked card; a change of the mana
        // block alone turns the card silently.
        if (blocked && m_Hovered != m_FlipHovered) PlayFlipSound();
        m_FlipHovered = m_Hovered;
    }
    UpdateScreenState(ch);
    // Waiting for the full highlight means the cursor must rest on the card for a moment; merely
    // crossing it does not mark the variant as seen.
    if (m_Hovered && m_Highlight >= 1.0f && card && GetShownState() > 1 && !IsVariantSeen(nullptr)) {
        card->SetVariantSeen(true, GetShownVariant());
        StopFx(m_UnseenFx.get());
    }

    if (m_Location == kLocationNotify) {
        // A notice that let go of its card (it went to the bar) leaves its place.
        if (!card && m_Type != kTypeRune) {
            // Leaving the parents may drop the last reference to this widget; hold keeps it alive
            // until the method has returned.
            Vek::RefPtr<KryCardWidget> hold(this);
            in.m_InputBlocked = savedBlock;
            RemoveFromParents();
            return false;
        }
        // The reveal waits while the player holds the card; meanwhile it may
        // be clicked or dragged into the bar.
        UpdateReveal(dt, m_Hovered || dragged == this);
        // The flag also changes the click test below: with it, a release counts as a click if the
        // cursor stayed near the press point.
        if (IsRevealing())
            m_Flags |= kFlagAvailable;
        else
            m_Flags &= ~kFlagAvailable;
        // Queued or gone, it is not on the screen and takes no input.
        if (m_RevealClock < 0) {
            in.m_InputBlocked = savedBlock;
            return true;
        }
    }

    // Remembers that this frame's input went into straightening the card, so the same input does
    // not also use it, click it or pick it up.
    bool straightened = false;
    if (m_Location == kLocationBar && card && IsTilted()) {
        const bool click = m_Hovered && (ActionReleased(kActionPrimary) || ActionReleased(kActionSecondary));
        const Vek::VekController* pad = FreePad();
        const bool padClick = pad && KryPadSelectedSlot() == s32(m_Slot) && pad->IsButtonPressed(Vek::kPadX);
        if (click || padClick) {
            ch->SetSlotCooling(m_BarSlot, false);
            card->OnSlotBlocked(false);
            m_Rotation = 0;
            straightened = true;
        }
    }
    // Use by click, hotkey, pad.
    if (!straightened && (m_Flags & kFlagUse) && usable && !IsWebbed()) TryUseCard(usable);
    // The tooltip clock.
    if (m_Flags & (kFlagTooltip | kFlagExtendedTooltip)) {
        // The tooltip comes after half a second in the bar and after a sixth of a second
        // elsewhere.
        const f32 rate = m_Location == kLocationBar ? 2.0f : 6.0f;
        // The card screens' cards also show it from their info corner; an
        // empty bar slot from inside its frame.
        bool resting = m_Hovered;
        if (inputFree && m_Location == kLocationScreen)
            resting =
                resting || root->IsCursorInRect(rect.m_Right - 27, rect.m_Top - 3, rect.m_Right + 3, rect.m_Top + 27);
        // The area of an empty slot is narrower than the widget: 22 units in from each side, 40
        // from the top and 20 from the bottom.
        if (m_Location == kLocationBar && !card)
            resting = inputFree &&
                      root->IsCursorInRect(rect.m_Left + 22, rect.m_Top + 40, rect.m_Right - 22, rect.m_Bottom - 20);
        m_TooltipTime =
            resting && !dragged ? std::min(1.0f, m_TooltipTime + rate * dt) : std::max(0.0f, m_TooltipTime - rate * dt);
        if (m_TooltipTime >= 1.0f) {
            if (m_Flags & kFlagExtendedTooltip)
                ShowCardTooltip(x, y);
            else if (card)
                ShowLevelChangeTooltip(x, y, false);
            else
                ShowSlotTooltip(x, y);
        }
    }
    // A bar widget follows the character's slot.
    if (m_Location == kLocationBar && card && ch && m_Slot < KryCharacter::kCardSlots) {
        Vek::Object* slotCard = ch->m_CardSlots[m_Slot].Get();
        // Takes over a different card from the character's slot. A slot that has become empty does
        // not clear the widget here.
        if (slotCard && slotCard != m_Card.Get()) SetCard(dynamic_cast<IKryCard*>(slotCard));
    }
    RunScreenButtons(ch);
    // Clicks, pick-up and drop.
    if (m_Hovered && ActionPressed(kActionPrimary) && !IsWebbed()) m_PressPos = {f32(in.m_CursorX), f32(in.m_CursorY)};
    bool clicked = false;
    if (m_Hovered && ActionReleased(kActionPrimary) && !straightened && !IsWebbed()) {
        // Tells a click from a drag by a squared distance of 25, that is 5 units. A move of 3 and
        // 4 gives exactly 25 and is no longer a click. Without kFlagAvailable a release counts at
        // any distance.
        const f32 dx = f32(in.m_CursorX) - m_PressPos.m_X, dy = f32(in.m_CursorY) - m_PressPos.m_Y;
        if (dx * dx + dy * dy < 25 || !(m_Flags & kFlagAvailable)) clicked = RunClickRules(ch, dragged);
    }
    // Empty on purpose: a handled click must not also drop or pick up a card in the same frame.
    if (clicked) {
    } else if (otherDragged && m_Hovered && ActionReleased(kActionPrimary)) {
        UpdateDrop(dragged, ch);
    } else if (m_Hovered && !dragged && !straightened && ActionPressed(kActionPrimary) && !IsWebbed() && !IsTilted()) {
        // A plain card; else a rune, an upgrade card or the screens' hints.
        bool pick = false;
        if (m_Location == kLocationNotify && card)
            pick = (m_Flags & kFlagPickUp) && IsRevealing() &&
                   (CanAssignToFreeSlot(card) || (card->GetCardKind() == kKryArtifactCard && ch &&
                                                  card->IsAvailableFor(nullptr, ch, m_Variant.Get())));
        else if (m_Flags & kFlagPickUp)
            pick = (card && IsLevelHighEnough(card) && m_Location != kLocationUpgMet && !card->IsImposed()) ||
                   TryScreenPickUp(card);
        else
            TryScreenPickUp(card);
        // The drag starts slightly above the card's place and without speed. UpdateHeld keeps it
        // there until 0.3 s have passed or the cursor has moved 5 units, so a short click does not
        // shake the card.
        if (pick) {
            m_DragPos = {m_ScreenPos.m_X, m_ScreenPos.m_Y - 5};
            m_DragVelocity = {0, 0};
            m_PickUpDelay = 0.3f;
            SetDragged(this);
        }
    }
    // Takes the input from widgets updated after this one. The frame stamp lets SlotKeyPressed see
    // through this block, so hovering one card does not disable the other slots' keys.
    if (m_Hovered || dragged == this) {
        in.m_InputBlocked = 1;
        in.m_UnblockAtEndOfFrame = 1;
        s_WidgetTookInputFrame = root->m_FrameCounter;
    } else {
        in.m_InputBlocked = savedBlock;
    }
    return true;
}

// Works in two ways. Outside the bar, just an item card in the pane can be used, with the
// secondary button held on it. In the bar, the slot key, a secondary click or the pad asks for the
// use at once.
void KryCardWidget::TryUseCard(KryUsableCard* card) {
    KryCharacter* ch = CurrentCharacter();
    KryvaneGame* game = KryvaneGame::Get();
    if (!ch || !game) return;
    const bool mouse = game->GetPadControlMode() == 0;
    const Vek::VekController* pad = FreePad();
    const bool pressed =
        m_Hovered && ((mouse && ActionPressed(kActionSecondary)) || (pad && pad->IsButtonPressed(Vek::kPadX)));
    if (m_Location != kLocationBar) {
        if (m_Location != kLocationPane || card->GetCardKind() != kKryItemCard || GetShownState() < 2) return;
        const bool held = m_Hovered && mouse && ActionHeld(kActionSecondary);
        if (!CanUseNow(card)) {
            if (held) m_RefusalCooldown = 1.0f;
            return;
        }
        // A fresh press on the card arms the timer at 0, and -1 means disarmed. Holding the button
        // first and then moving onto the card therefore does nothing.
        if (pressed) m_HoldTime = 0;
        if (held && m_HoldTime >= 0) {
            // A card that also sits in a bar slot is used at once; any other must be held for more
            // than 3 seconds. Both ways disarm the timer, so a button kept down does not use the
            // card again.
            if (card->m_Slot >= 0) {
                UseCard();
                m_HoldTime = -1;
            } else {
                m_HoldTime += m_FrameDt;
            }
        } else {
            m_HoldTime = -1;
        }
        if (m_HoldTime > 3.0f) {
            UseCard();
            m_HoldTime = -1;
        }
        return;
    }
    if (CardsWindowOpen()) return;
    bool request = SlotKeyPressed(SlotAction(m_Slot)) || pressed;
    if (pad && s32(m_Slot) == KryPadSelectedSlot() && pad->IsButtonPressed(Vek::kPadX)) {
        if (IsTilted()) {
            ch->SetSlotCooling(m_BarSlot, false);
        } else {
            request = true;
        }
    }
    if (!request) return;
    // Mana is tested before CanUseNow so that the player hears this particular reason instead of a
    // silent refusal.
    if (card->GetCardKind() == kKrySpellCard && !IsSpellAffordable(card)) {
        ShowBalloon("crd_nomana", true, 0xFFFFFFFF, 0);
        static const char* kClasses[3] = {"war", "rogue", "mage"};
        char path[64];
        // The index is capped at 2, so it stays within the three names; class 1 gives
        // voices\rogue_no_mana.ogg.
        std::snprintf(path, sizeof(path), "voices\\%s_no_mana.ogg", kClasses[std::min<u32>(ch->m_Class, 2)]);
        KryCards::PlaySound(path);
        return;
    }
    if (CanUseNow(card)) {
        UseCard();
    } else if (IsWebbed()) {
        ShowBalloon("crd_spiderwebbed", true, 0xFFFFFFFF, 0);
    } else if (IsTilted()) {
        ShowBalloon("crd_loosen", true, 0xFFFFFFFF, 0);
        // Each vain try throws the card over to the other side, an angle of 0.15 becoming -0.15,
        // to show that it is stuck.
        m_TiltAngle = -m_TiltAngle;
        m_Spin = m_TiltAngle;
    }
}

void KryCardWidget::UseCard() {
    auto* card = Vek::VekCast<KryUsableCard>(GetCard());
    KryCharacter* ch = CurrentCharacter();
    if (!card || !ch || !card->CanUse(ch)) return;
    KryDungeonBase* dungeon = KryDungeonBase::GetCurrent();
    // A move card needs its target worked out before Use runs. Outside a dungeon it gets null for
    // both the dungeon and the player.
    if (auto* move = dynamic_cast<KryIMoveCard*>(card))
        move->ComputeTarget(dungeon, dungeon ? Vek::VekCast<KryPlayerObj>(dungeon->GetPlayerObj()) : nullptr);
    // The pulse, the count and the slot's light follow just a use that succeeded.
    if (card->Use(ch)) {
        Trigger();
        // The stats window's count of cards used.
        if (ch->m_CardsSpent < UINT32_MAX) ++ch->m_CardsSpent;
        // A pane's widget counts its place in the pane: the card's own bar slot lights.
        const s32 slot = m_Location == kLocationBar ? s32(m_Slot) : s32(card->m_Slot);
        // For a card in no slot, kCardSlots is passed, one past the last valid index, to stand for
        // "no slot".
        KryShowSlotCardUse(*card, *ch, slot >= 0 ? u32(slot) : KryCharacter::kCardSlots, dungeon);
    }
    if (m_CooldownFx && card->GetActivity() == 1) {
        StartFx(m_CooldownFx.Get());
        m_SweepTime = 0;
    }
}

// Runs on the widget under the cursor when the button is released; held is the widget being
// dragged. Bar slots are handled here and other places go to UpdateScreenDrop.
void KryCardWidget::UpdateDrop(KryCardWidget* held, KryCharacter* ch) {
    if (!held || !ch || m_Location == kLocationStatic || m_Location == kLocationCharge) return;
    KryCard* heldCard = held->GetCard();
    if (m_Location != kLocationBar) {
        UpdateScreenDrop(held, ch);
        return;
    }
    // A closed or webbed slot leaves the drag untouched, and UpdateHeld then sends the card back.
    if (!heldCard || !ch->IsOpenSlot(m_Slot) || IsWebbed()) return;
    if (held->m_Location == kLocationBar) {
        // Two bar slots swap their cards.
        Vek::RefPtr<Vek::Object> mine(m_Card.Get()), theirs(heldCard);
        // The references above keep both cards alive while the slots are overwritten in turn.
        // Dragging A from slot 2 onto B in slot 5 first puts B in slot 2, then A in slot 5; if
        // slot 5 was empty, slot 2 ends up empty.
        const s32 from = held->m_Slot;
        ch->SetCardSlot(from, dynamic_cast<IKryCard*>(mine.Get()), nullptr, 1.0f, true, false);
        if (mine)
            held->SetCardFlyingFrom(dynamic_cast<IKryCard*>(mine.Get()), this, false, 1.0f);
        else
            held->SetCard(nullptr);
        held->m_Highlight = 0;
        ch->SetCardSlot(m_Slot, heldCard, nullptr, 1.0f, true, false);
        SetCardFlyingFrom(heldCard, held, false, 1.0f);
        // Cleared after the flight is set up, because SetCardFlyingFrom checks for the dragged
        // widget to start from the drag position and not from the old slot.
        SetDragged(nullptr);
    } else if (!IsBarCardImposed() && (held->m_Location == kLocationPane || held->m_Location == kLocationNotify ||
                                       held->m_Location == kLocationIdentify)) {
        // The card now in this slot is passed along, so the test can take into account that it
        // would be replaced.
        if (heldCard->IsAvailableFor(GetCard(), ch, m_Variant.Get()))
            DropHeldCardHere(held);
        else
            held->SetCardFlyingFrom(heldCard, held, true, 1.0f);
    }
}

void KryCardWidget::DropHeldCardHere(KryCardWidget* held) {
    KryCharacter* ch = CurrentCharacter();
    if (!held || !ch) return;
    KryCard* card = held->GetCard();
    // The old card's copy must leave before the slot changes, since LaunchFlyingCopy reads the
    // card this widget still holds.
    if (GetCard()) LaunchFlyingCopy();
    ch->SetCardSlot(m_Slot, card, nullptr, 1.0f, false, false);
    SetCardFlyingFrom(card, held, false, 1.0f);
    // A notice gives its card away and removes itself on its next update; a pane's widget goes on
    // showing the card.
    if (held->m_Location == kLocationNotify) held->SetCard(nullptr);
    SetDragged(nullptr);
}

// Moves the dragged card after the cursor and ends the drag on release if no drop target did.
void KryCardWidget::UpdateHeld(VekTime dt) {
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    m_Highlight = 1.0f;
    const u8 saved = in.m_InputBlocked;
    // The dragged widget has itself blocked the input in UpdateAt, so the block has to be lifted
    // here for the release to be noticed.
    in.m_InputBlocked = 0;
    const Vek::Point2D_f32 cursor{f32(in.m_CursorX), f32(in.m_CursorY)};
    const f32 dx = cursor.m_X - m_PressPos.m_X, dy = cursor.m_Y - m_PressPos.m_Y;
    if (m_PickUpDelay <= 0 || dx * dx + dy * dy >= 25)
        m_DragPos = Kry::SmoothDamp2D(m_DragPos, cursor, m_DragVelocity, f32(dt), 0.05f);
    // A target that took the card has already cleared the drag, so being dragged still means that
    // nobody took it. This relies on the targets being updated before this method runs.
    if (ActionReleased(kActionPrimary) && Dragged() == this) {
        KryCharacter* ch = CurrentCharacter();
        if (m_Location == kLocationBar && CardsWindowOpen() && ch && !IsBarCardImposed()) {
            // With the cards window open, a bar card let go outside any slot leaves the bar. The
            // copy comes first, as it needs the card that the next two lines remove.
            LaunchFlyingCopy();
            ch->SetCardSlot(m_Slot, nullptr, nullptr, 1.0f, false, false);
            SetCard(nullptr);
        } else {
            if (m_Location == kLocationBar && IsBarCardImposed()) ShowBalloon("crd_imposed", true, 0xFFFFFFFF, 0);
            // Back to where it was; a notice goes on to the screen's corner.
            SetCardFlyingFrom(GetCard(), this, false, 1.0f);
            if (m_Location == kLocationNotify) {
                Vek::Root* root = Vek::Root::Get();
                // 60 units in from the corner: on a 1920 by 1080 screen the notice flies to 1860,
                // 1020. This must follow SetCardFlyingFrom, which sets the target to the widget's
                // own place.
                SetFlyTarget(f32(root->GetScreenWidth()) - 60, f32(root->GetScreenHeight()) - 60);
                FreezeFlyTime();
            }
        }
        SetDragged(nullptr);
    }
    m_PickUpDelay -= dt;
    if (m_PickUpDelay <= 0) m_PickUpDelay = -1;
    in.m_InputBlocked = saved;
}

// Gives this widget the card and starts its flight from another widget. A null card with a source
// still flies, which is how runes travel; with neither there is nothing to fly. The landing is
// handled in UpdateAt.
void KryCardWidget::SetCardFlyingFrom(IKryCard* card, KryCardWidget* from, bool cap, f32 time) {
    KryCard* old = GetCard();
    // Read before SetCard replaces the old card; the swap test and the landing height below depend
    // on it.
    const bool oldUsable = Vek::VekCast<KryUsableCard>(old) != nullptr;
    if (m_Location != kLocationIdentify) m_Flags &= ~kFlagAvailable;
    SetCard(card);
    KryCard* now = GetCard();
    if (!now) {
        // A rune comes with its source's rune (an upgrade list's rune widget
        // stands for its kind), or its kind from a source of Type 15.
        if (from && from != this && from->m_Type == kTypeRune)
            AssignRune(from->m_Location == kLocationUpgMet ? from->m_RuneKind : from->m_Rune, false, false);
        if (from && from->m_Type == 15) m_RuneKind = from->m_RuneKind;
        if (m_Location <= kLocationBar || m_Location == kLocationIdentify) m_Flags |= kFlagPickUp;
        if (!from) return;
    }
    KryCardWidget* dragged = Dragged();
    // Marks a usable card replacing a usable one in the bar, coming from another slot or from the
    // drag.
    m_BarSwap = oldUsable && Vek::VekCast<KryUsableCard>(now) && m_Location == kLocationBar && from &&
                (from->m_Location == kLocationBar || from == dragged);
    m_Flying = true;
    StartFx(m_FlybyFx.get());
    if (const KryCardVariant* v = now ? now->m_CurrentVariant : nullptr; v && v->GetRarity() >= 1)
        KryCards::PlaySound(v->GetRarity() == 2 ? "sound_kry\\sparkle_big.ogg" : "sound_kry\\sparkle_small.ogg");
    m_FlightFrozen = false;
    m_FrozenFlightTime = 0;
    m_FromDragged = false;
    // Start: the source (the drag position of a dragged source), or 200 units above.
    if (time > 0 && from) {
        // A dragged card starts where the player sees it, not at the place it was picked up from.
        m_FromDragged = from == dragged;
        m_FlyFrom = m_FromDragged ? from->m_DragPos : Vek::Point2D_f32{from->m_ScreenPos.m_X, from->m_ScreenPos.m_Y};
    } else {
        m_FlyFrom = {m_ScreenPos.m_X, m_ScreenPos.m_Y - 200};
    }
    m_FlyTo = {m_ScreenPos.m_X, m_ScreenPos.m_Y};
    // UpdateAt raises a usable bar card by 25 units. If the old card was not usable, m_ScreenPos
    // lacks that shift yet, so the target is corrected here to avoid a jump on landing.
    if (m_Location == kLocationBar && Vek::VekCast<KryUsableCard>(now) && !oldUsable && !m_BarSwap) m_FlyTo.m_Y -= 25;
    SetFlyControl(cap);
    // A positive time starts the flight at once, whatever its size; zero starts it at once from
    // above, and a negative value becomes the delay that UpdateAt waits out.
    m_FlightProgress = time > 0 ? 0.0f : time;
    if (auto add = KryGetCardHooks().m_AddFlyingWidget) add(this);
}

void KryCardWidget::SetFlyControl(bool cap) {
    const f32 x0 = m_FlyFrom.m_X, y0 = m_FlyFrom.m_Y, x1 = m_FlyTo.m_X, y1 = m_FlyTo.m_Y;
    const Vek::Point2D_f32 l = x1 >= x0 ? m_FlyFrom : m_FlyTo, r = x1 >= x0 ? m_FlyTo : m_FlyFrom;
    // Takes x halfway between the middle and the left end, and y halfway between the middle and
    // the right end. From (0, 400) to (200, 0) the middle is (100, 200) and the control point (50,
    // 100); the way back gives the same point.
    m_FlyControl = {((x0 + x1) / 2 + l.m_X) / 2, ((y0 + y1) / 2 + r.m_Y) / 2};
    // y grows downward, so the smaller value is higher: the control point is lifted to at least
    // 200 units above the target.
    if (cap) m_FlyControl.m_Y = std::min(m_FlyControl.m_Y, y1 - 200);
}

// Sends a flight elsewhere. Call it after SetCardFlyingFrom, which would overwrite the target. The
// control point ends at least 200 units above the start and 400 above the target, for a high arc.
void KryCardWidget::SetFlyTarget(f32 x, f32 y) {
    m_FlyTo = {x, y};
    SetFlyControl(false);
    m_FlyControl.m_Y = std::min({m_FlyControl.m_Y, m_FlyFrom.m_Y - 200, y - 400});
}

// Sends off a temporary widget with the card, so this one can take another card or become empty at
// once. Without the hook that takes flying widgets, nothing is launched.
void KryCardWidget::LaunchFlyingCopy() {
    KryCard* card = GetCard();
    if (!card || !KryGetCardHooks().m_AddFlyingWidget) return;
    // To the card's place in the open cards window; without one to the
    // screen's bottom right corner, fading.
    Vek::Root* root = Vek::Root::Get();
    f32 tx = f32(root->GetScreenWidth()) - 60, ty = f32(root->GetScreenHeight()) - 60;
    if (auto find = KryGetCardScreenHooks().m_FindCardWidget)
        if (KryCardWidget* home = find(card); home && home != this)
            tx = home->m_ScreenPos.m_X, ty = home->m_ScreenPos.m_Y;
    Vek::RefPtr<KryCardWidget> copy(new KryCardWidget("temp", 0, 0, 0));
    copy->SetLocation(kLocationPane);
    copy->m_Type = m_Type;
    copy->m_FlyingCopy = true;
    copy->m_ScreenPos = m_ScreenPos;
    copy->m_Variant.Reset(m_Variant.Get());
    // The copy's type and position are set before this call, which reads them; the real target
    // follows after it.
    copy->SetCardFlyingFrom(card, this, true, 1.0f);
    copy->SetFlyTarget(tx, ty);
    // Must come after SetCardFlyingFrom, which clears this flag. A copy of a card with a pre-death
    // slot is not frozen.
    if (card->m_PreDeathSlot < 0) copy->m_FlightFrozen = true;
    // The slot's next card starts face up, not with the turn of the card that left.
    m_TurnFactor = 0;
}

void KryCardWidget::ShowBalloon(const char* textId, bool translate, u32 colour, f32 width,
                                Vek::SpriteInfoArray* icons) {
    auto show = KryGetCardHooks().m_ShowBalloon;
    if (!show) return;
    // With translate the text is an id looked up in the string table; without it the text is shown
    // as given.
    const VekString text = translate ? Vek::Root::Get()->GetString(VekString(textId)) : VekString(textId);
    // The balloon this widget opened last gives way to the new one.
    if (Vek::Object* last = m_Balloon.Get()) {
        // The extra reference keeps the old balloon alive while it is being taken out of its
        // parents.
        Vek::RefPtr<Vek::Object> keep(last);
        last->RemoveFromParents();
    }
    // A width of 0 or less means the default of 100.
    m_Balloon = show(text, m_ScreenPos.m_X, m_ScreenPos.m_Y, colour, width > 0 ? width : 100.0f, icons);
}

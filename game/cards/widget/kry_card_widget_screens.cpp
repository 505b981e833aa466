// The card widget where the card screens show it: the clip of an enclosing
// card pane or list section, the click, drop and pad rules of the cards
// window, its panels and pickers, the variant picker's button, and the
// labels and rune sockets drawn under the cards of those screens.

#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/transforms.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/dungeon/kry_dungeon_base.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using namespace KryCardWidgetUtil;

// A null pad reads as not pressed, so callers can pass FreePad() straight in.
bool PadPressed(const Vek::VekController* pad, u32 button) { return pad && pad->IsButtonPressed(button); }
// The index is checked against kPadButtonCount because m_Buttons is read directly here.
bool PadReleased(const Vek::VekController* pad, u32 button) {
    return pad && button < Vek::kPadButtonCount && (pad->m_Buttons[button] & Vek::kKeyReleased);
}

// Without a game object the mouse is assumed. Otherwise control mode 0 means mouse and any other
// value means pad.
bool MouseControl() {
    KryvaneGame* g = KryvaneGame::Get();
    return !g || g->GetPadControlMode() == 0;
}

// Calls a hook that may be unset. An unset hook yields R(), which is null for a pointer and false
// for a bool, so the rules below treat it as "no such widget" or "panel closed". With a void hook,
// R() is simply nothing.
template <typename F, typename... A>
auto Call(F f, A... a) -> decltype(f(a...)) {
    using R = decltype(f(a...));
    if (!f) return R();
    return f(a...);
}

// Rectangles that do not overlap give an inverted result: spans 0 to 10 and 20 to 30 give left 20
// and right 10. Whoever takes an area from the result must clamp the sides at zero first, as
// ReturnCardFromBar does.
Vek::ClipRect Intersect(const Vek::ClipRect& a, const Vek::ClipRect& b) {
    return {std::max(a.m_Left, b.m_Left), std::max(a.m_Top, b.m_Top), std::min(a.m_Right, b.m_Right),
            std::min(a.m_Bottom, b.m_Bottom)};
}

}  // namespace

// One shared table, built on the first call and returned by reference, so a hook set through it is
// seen by all later callers. Any member may still be null; test it or go through Call.
KryCardScreenHooks& KryGetCardScreenHooks() {
    static KryCardScreenHooks s_Hooks;
    return s_Hooks;
}

// ---- the clip of the pane or section that holds the widget

KryICardClipArea* KryCardWidget::FindClipArea(bool pane) const {
    // The walk starts at the widget but tests its ancestors, since it steps to the parent before
    // the cast. An area of the other kind is passed over, so a section inside a pane still lets
    // the pane be found.
    const Vek::Object* at = this;
    // The depth limit ends the walk even if the parent links form a loop.
    for (u32 depth = 0; depth < 64; ++depth) {
        const Vek::ParentLink* link = at->GetParentLinks();
        if (!link || !link->m_Parent) return nullptr;
        at = link->m_Parent;
        // The cast goes sideways from Object to the clip interface, so it gives null for ancestors
        // that do not implement it. The const_cast is needed because the interface is handed out
        // non-const from a const method.
        if (auto* area = dynamic_cast<KryICardClipArea*>(const_cast<Vek::Object*>(at));
            area && area->IsCardPane() == pane)
            return area;
    }
    return nullptr;
}

// Picks a single enclosing area: the section is asked when there is no pane or the pane has no
// rectangle to give. On false, out is left untouched and there is nothing to clip to.
bool KryCardWidget::ChooseClip(const Vek::ClipRect* given, Vek::ClipRect& out) const {
    Vek::ClipRect r;
    bool found = false;
    if (KryICardClipArea* pane = FindClipArea(true)) found = pane->GetCardClipRect(r);
    if (!found)
        if (KryICardClipArea* section = FindClipArea(false)) found = section->GetCardClipRect(r);
    if (found) {
        // The caller's clip can narrow the area but not widen it.
        out = given ? Intersect(r, *given) : r;
        return true;
    }
    if (!given) return false;
    out = *given;
    return true;
}

// Unlike ChooseClip, this cuts by the pane and the section both. A hit span of 0 to 100 with a
// pane of 20 to 200 and a section of 0 to 80 becomes 20 to 80. An area without a rectangle leaves
// the hit rectangle as it was.
void KryCardWidget::ClipHitRect(Vek::TextRect& rect) const {
    Vek::ClipRect area;
    auto cut = [&](KryICardClipArea* a) {
        if (!a || !a->GetCardClipRect(area)) return;
        rect.m_Left = std::max(rect.m_Left, area.m_Left);
        rect.m_Top = std::max(rect.m_Top, area.m_Top);
        rect.m_Right = std::min(rect.m_Right, area.m_Right);
        rect.m_Bottom = std::min(rect.m_Bottom, area.m_Bottom);
    };
    cut(FindClipArea(true));
    cut(FindClipArea(false));
}

// ---- the variant picker's button under the card

Vek::TextRect KryCardWidget::VariantButtonRect() const {
    // The button takes the size of its sprite, or 40 by 20 when the texture, the sprite or a
    // positive size is lacking.
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(1205) : nullptr;
    const f32 w = e && e->Width() > 0 ? f32(e->Width()) : 40.0f, h = e && e->Height() > 0 ? f32(e->Height()) : 20.0f;
    // The button is centred near the card's lower edge: with a screen y of 300 and a height of 141
    // the centre is 300 - 3 + 70 = 367. DrawVariantFrameButton repeats this sum, so change both
    // together or the clickable place drifts from the drawn one.
    const f32 x = m_ScreenPos.m_X, y = m_ScreenPos.m_Y - 3 + std::floor(m_Size.m_Y / 2);
    return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
}

// Returns whether the cursor is on the button, so the caller can tell a click on it from one on
// the card. inputFree false blocks the cursor test, though the hint still fades.
bool KryCardWidget::UpdateVariantButton(VekTime dt, bool inputFree) {
    KryCard* card = GetCard();
    bool onButton = false;
    if (card && CanShowVariantFrame()) {
        const Vek::TextRect b = VariantButtonRect();
        onButton = inputFree && Vek::Root::Get()->IsCursorInRect(b.m_Left, b.m_Top, b.m_Right, b.m_Bottom);
        auto open = KryGetCardScreenHooks().m_OpenVariantFrame;
        if (onButton) {
            // The button lies over the card, so the card gives up its hover while the cursor is on
            // the button. That also keeps RunScreenButtons from acting, as it needs the hover.
            m_Hovered = false;
            if (ActionPressed(0) && open) open(card);
        } else if (m_Hovered && open && PadPressed(FreePad(), 1)) {
            open(card);
        }
    }
    // Runs even with no card or no button, so a hint that was lit still fades out. A dt of 0.1
    // moves it by 0.3, and the clamp keeps it usable as an alpha factor.
    m_VariantFrameHint = std::clamp(m_VariantFrameHint + (onButton ? 3.0f : -3.0f) * dt, 0.0f, 1.0f);
    return onButton;
}

void KryCardWidget::DrawVariantFrameButton(const Vek::Point3D_f32& offset) {
    if (!m_Texture || !CanShowVariantFrame()) return;
    // Must match the centre worked out in VariantButtonRect.
    const f32 y = offset.m_Y - 3, by = y + std::floor(m_Size.m_Y / 2);
    // Drawn before the button sprite so that the effect lies behind it.
    if (m_UnseenVariantGlow > 0.01f) RenderFx(m_UnseenVariantFx.get(), 0, 0, m_UnseenVariantGlow);
    Vek::Graphics::SetBlendMode(1);
    m_Texture->DrawSprite(offset.m_X, by, 1205, 0, 1, 1, 0, Argb(0xFFFFFFFF));
    if (m_VariantFrameHint > 0) {
        Vek::Graphics::SetBlendMode(2);
        // The same sprite is laid over itself with the hint as alpha; a hint of 0.5 gives
        // floor(127.5) = 127. Blend mode 1 is set again afterwards so that later sprites are not
        // drawn in mode 2.
        m_Texture->DrawSprite(offset.m_X, by, 1205, 0, 1, 1, 0,
                              Argb(WithAlpha(0xFFFFFF, std::floor(255 * m_VariantFrameHint))));
        Vek::Graphics::SetBlendMode(1);
    }
    if (m_UnseenVariantGlow > 0.01f) {
        Vek::Graphics::SetBlendMode(2);
        m_Texture->DrawSprite(offset.m_X, by, 1205, 0, 1, 1, 0,
                              Argb(WithAlpha(0xFF00FF, std::floor(255 * m_UnseenVariantGlow))));
        Vek::Graphics::SetBlendMode(1);
    }
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    // The pad glyph is meant for the one bar card the pad has selected, and is skipped when the
    // hook is unset or returns no positive sprite number.
    if (in.m_ActiveController && in.m_PadInput && s32(m_Slot) == KryPadSelectedSlot() && m_Location == kLocationBar)
        if (auto glyph = KryGetGameHooks().m_GetPadIconSprite)
            if (const s32 sprite = glyph(0); sprite > 0)
                m_Texture->DrawSprite(offset.m_X + 30, by, u32(sprite), 0, 1, 1, 0, Argb(0xFFFFFFFF));
}

// ---- labels and sockets under the cards of the screens

void KryCardWidget::DrawLabel(const Vek::Point3D_f32& offset, const VekString& text) {
    // Empty text draws nothing, which is how ChargeLabelText suppresses its label.
    Vek::Font* font = m_Fonts[1].Get();
    if (!font || text.empty()) return;
    const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(395) : nullptr;
    // The label is as wide as sprite 395, or as the card if that sprite is not there. The box runs
    // from 75 to 95 below the offset, with 4 extra units on the right.
    const f32 w = e ? f32(e->Width()) / 2 : m_Size.m_X / 2;
    const Vek::SpriteInfoArray* icons = TooltipIcons();
    font->RenderTextInRectScale({offset.m_X - w, offset.m_Y + 75, offset.m_X + w + 4, offset.m_Y + 95}, 0, 6,
                                text.c_str(), 1.2f, Argb(0xFFFFFFFF), 1.0f, icons ? icons->m_Count : 0,
                                icons ? icons->m_Entries : nullptr);
}

namespace {

// Puts the price in place of the first backslash-and-1 pair in the localised text: "\1 gold" with
// 250 becomes "250 gold". A text without the pair is returned unchanged. Sixteen characters hold
// any 32-bit number with its sign and terminator.
VekString PriceText(const char* key, s32 price) {
    char number[16];
    std::snprintf(number, sizeof(number), "%d", price);
    std::string text = Vek::Root::Get()->GetString(VekString(key)).c_str();
    if (size_t at = text.find("\\1"); at != std::string::npos) text.replace(at, 2, number);
    return VekString(text.c_str());
}

}  // namespace

VekString KryCardWidget::ChargeLabelText() const {
    auto* item = Vek::VekCast<KryItemCard>(GetCard());
    KryCharacter* ch = CurrentCharacter();
    if (!item) return VekString();
    KryCardVariant* shown = m_Variant.Get();
    // The item's charges belong to its current variant. When the widget shows another variant, the
    // count is taken as 0, so a full item seen through another variant is offered a price instead
    // of the "max" text.
    const u32 charges = !shown || shown == item->m_CurrentVariant ? item->GetCharges() : 0;
    // Tested before the character, so a full item gets its text even when there is no character or
    // the card cannot be upgraded.
    if (charges >= item->GetMaxCharges(nullptr)) return Vek::Root::Get()->GetString(VekString("wnd_charge_max"));
    if (!ch || !ch->CanUpgradeCard(item)) return VekString();
    const u32 price = item->GetChargeCost(nullptr);
    // Gold equal to the price is enough: 100 gold against a price of 100 gives the normal text, 99
    // gives the red one. UpdateScreenState compares in the same way.
    return PriceText(ch->m_Gold < price ? "wnd_charge_card_price_red" : "wnd_charge_card_price", s32(price));
}

VekString KryCardWidget::RarityLabelText() const {
    const KryCardVariant* v = m_Variant.Get();
    // The cap keeps the index inside the three keys: a rarity of 4 uses key 2. No variant counts
    // as rarity 0.
    const u8 rarity = v ? std::min<u8>(v->GetRarity(), 2) : 0;
    static const char* kKeys[3] = {"frm_cardpicker_rarity_0", "frm_cardpicker_rarity_1", "frm_cardpicker_rarity_2"};
    return Vek::Root::Get()->GetString(VekString(kKeys[rarity]));
}

void KryCardWidget::DrawChargeLabel(const Vek::Point3D_f32& offset) { DrawLabel(offset, ChargeLabelText()); }
void KryCardWidget::DrawRarityLabel(const Vek::Point3D_f32& offset) { DrawLabel(offset, RarityLabelText()); }
// This is money received, so there is no test against the character's gold and no red text.
void KryCardWidget::DrawRuneSaleLabel(const Vek::Point3D_f32& offset) {
    DrawLabel(offset, PriceText("wnd_charge_card_price", GetRuneSellPrice()));
}

void KryCardWidget::DrawRuneSocket() {
    if (!m_Texture) return;
    if (m_Type == kTypeCard) {
        // The upgrade panel's card place: a socket only under a card.
        if (!GetCard()) return;
        m_Texture->DrawSprite(0, 0, 884, 0, 1, 1, 0, Argb(0xFFFFFFFF));
        m_Texture->DrawSprite(0, 0, 407, 0, 1, 1, 0, Argb(0xFFFFFFFF));
        return;
    }
    if (m_Type != kTypeRune) return;
    // A rune below 5 fills the socket and hides it. The socket shows again while that rune is in
    // flight or being dragged out.
    if (m_Rune < 5 && !m_Flying && Dragged() != this) return;
    m_Texture->DrawSprite(0, 0, 884, 0, 1, 1, 0, Argb(0xFFFFFFFF));
    // Kind 5 takes any rune, as UpdateScreenDrop shows, so it has no picture of a certain rune to
    // draw.
    if (m_RuneKind == 5) return;
    // With no widget found to supply this kind, the rune's picture is dark red instead of
    // half-transparent white. An unset hook counts as missing too. A rune already on its way is
    // not missing.
    const bool missing = !m_Flying && !Call(KryGetCardScreenHooks().m_FindRuneWidget, m_RuneKind, true);
    m_Texture->DrawSprite(0, 0, 885 + m_RuneKind, 0, 1, 1, 0, Argb(missing ? 0xFF640000 : 0x80FFFFFF));
}

void KryCardWidget::RenderLocationExtras(f32 x, f32 y, const Vek::ClipRect* clip) {
    const u8 loc = m_Location;
    if (loc != kLocationCharge && loc != kLocationRuneSale && loc != kLocationVariant && loc != kLocationUpgrade &&
        loc != kLocationFuse)
        return;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::SavedClip savedClip;
    const f32 px = x + m_Position.m_X, py = y + m_Position.m_Y;
    Vek::Graphics::TranslateTransform(px, py);
    Vek::Graphics::RotateTransform(0, 0, m_Spin + m_Rotation);
    if (clip) {
        // The clip is set in local space after the translation, so the widget's position is taken
        // out of it: a left edge of 100 with px 150 becomes -50.
        const Vek::ClipRect r{clip->m_Left - px, clip->m_Top - py, clip->m_Right - px, clip->m_Bottom - py};
        Vek::Graphics::SetClipInScreenSpace(false);
        Vek::Graphics::SetClipRect(&r);
    }
    // The transform already carries the position, so the drawing methods get a zero offset.
    const Vek::Point3D_f32 origin{0, 0, 0};
    if (loc == kLocationCharge)
        DrawChargeLabel(origin);
    else if (loc == kLocationRuneSale)
        DrawRuneSaleLabel(origin);
    else if (loc == kLocationVariant)
        DrawRarityLabel(origin);
    else
        DrawRuneSocket();
    Vek::Graphics::SetTransform(saved);
    Vek::Graphics::SetBlendMode(1);
}

// ---- the state of the screens' widgets

void KryCardWidget::UpdateScreenState(KryCharacter* ch) {
    KryCard* card = GetCard();
    // Whether the price of this place is out of reach.
    if (m_Location == kLocationCharge) {
        auto* item = Vek::VekCast<KryItemCard>(card);
        // True also for a full item, a card that is not an item and a missing character, so it
        // means "cannot be charged now" rather than just "too dear".
        m_Unaffordable = !(item && ch && item->GetCharges() < item->GetMaxCharges(nullptr) &&
                           item->GetChargeCost(nullptr) <= ch->m_Gold);
    } else if (m_Location == kLocationIdentify) {
        // Applies to a card with shown state 1 or a rune value of 100. Other widgets in the
        // identify panel keep the value they had.
        if ((card && GetShownState() == 1) || (m_Type == kTypeRune && m_Rune == 100))
            m_Unaffordable = ch && ch->GetIdentifyCost() > s32(ch->m_Gold);
    } else if (m_Location == kLocationUpgrade) {
        m_Unaffordable = false;
    }
    // Who may be picked up: an upgrade socket's card always; a card that
    // cannot be taken (unidentified, lost at the death, stolen) never, and
    // a slotted one not from the collection, a notice or the identify panel.
    if (m_Type == kTypeCard && m_Location == kLocationUpgrade) m_Flags |= kFlagPickUp;
    // Runs after the upgrade socket's flag is set, so the ban wins where both apply. It only
    // clears the flag; ReturnCardFromBar is one place that sets it again.
    if (!m_Flying && !m_FromDragged && card &&
        (GetShownState() < 2 || card->m_PreDeathSlot >= 0 || card->m_PopeStoleIt ||
         (card->m_Slot >= 0 &&
          (m_Location == kLocationPane || m_Location == kLocationNotify || m_Location == kLocationIdentify))))
        m_Flags &= ~kFlagPickUp;
    // Without kFlagAvailable, RunClickRules will not send the card to the bar.
    if (m_Location == kLocationPane && card && card->m_PreDeathSlot >= 0) m_Flags &= ~kFlagAvailable;
}

// Records the progress at the moment of the call, so a new flight must be started before this, as
// ReturnCardFromBar does.
void KryCardWidget::FreezeFlyTime() {
    m_FlightFrozen = true;
    m_FrozenFlightTime = m_FlightProgress;
}

// ---- clicks

s32 KryCardWidget::FindFreeSlotFor(KryCard* card) const {
    KryCharacter* ch = CurrentCharacter();
    if (!card || !ch) return -1;
    const s32 open = std::min<s32>(ch->m_OpenCardSlots, KryCharacter::kCardSlots);
    // Artifacts fill the bar from the right and other cards from the left. With six open slots and
    // slots 0 and 5 taken, an artifact gets slot 4 and another card slot 1. The result is -1 when
    // the open slots are full.
    if (card->GetCardKind() == kKryArtifactCard) {
        for (s32 s = open - 1; s >= 0; --s)
            if (!ch->m_CardSlots[s].Get()) return s;
    } else {
        for (s32 s = 0; s < open; ++s)
            if (!ch->m_CardSlots[s].Get()) return s;
    }
    return -1;
}

void KryCardWidget::SelectNeighbourBarCard() {
    KryCharacter* ch = CurrentCharacter();
    auto select = KryGetCardScreenHooks().m_SelectBarCard;
    if (!ch || !GetCard() || !CardsWindowOpen() || !select) return;
    // Looks to the right first, then to the left, skipping the card's own slot. It needs
    // GetCard(), so it must be called before the widget is emptied.
    const s32 from = std::min<s32>(m_Slot, KryCharacter::kCardSlots - 1);
    for (s32 s = from + 1; s < s32(KryCharacter::kCardSlots); ++s)
        if (auto* c = Vek::VekCast<KryCard>(ch->m_CardSlots[s].Get())) return select(c, s);
    for (s32 s = from - 1; s >= 0; --s)
        if (auto* c = Vek::VekCast<KryCard>(ch->m_CardSlots[s].Get())) return select(c, s);
}

void KryCardWidget::ReturnCardFromBar(bool cap) {
    KryCard* card = GetCard();
    KryCharacter* ch = CurrentCharacter();
    if (!card || !ch) return;
    s32 slot = -1;
    // The slot is found by comparing pointers in the character's slots, not by trusting the card's
    // own m_Slot.
    for (u32 s = 0; s < KryCharacter::kCardSlots && slot < 0; ++s)
        if (ch->m_CardSlots[s].Get() == card) slot = s32(s);
    if (slot < 0) {
        if (m_Location <= kLocationBar || m_Location == kLocationIdentify) m_Flags |= kFlagPickUp;
        return;
    }
    // Keeps the card alive while the bar widget and the character's slot let go of it.
    Vek::RefPtr<KryCard> hold(card);
    // The bar widget is the flight's starting point, so it is emptied after the flight has been
    // set up.
    if (KryCardWidget* bar = Call(KryGetCardHooks().m_BarWidget, slot)) {
        SetCardFlyingFrom(card, bar, cap, 1.0f);
        bar->SetCard(nullptr);
    }
    // In a list the card lands where the list shows it, scrolled into view.
    if (KryICardClipArea* list = FindClipArea(false)) {
        Vek::ClipRect view;
        if (list->GetCardClipRect(view)) {
            const f32 hw = m_Size.m_X / 2, hh = m_Size.m_Y / 2;
            const Vek::ClipRect me{m_ScreenPos.m_X - hw, m_ScreenPos.m_Y - hh, m_ScreenPos.m_X + hw,
                                   m_ScreenPos.m_Y + hh};
            const Vek::ClipRect shown = Intersect(me, view);
            // Each side is clamped at zero, because a card wholly out of view gives an inverted
            // rectangle and two negative sides would multiply to a positive area.
            const f32 area =
                std::max(0.0f, shown.m_Right - shown.m_Left) * std::max(0.0f, shown.m_Bottom - shown.m_Top);
            FreezeFlyTime();
            // Scrolls when half the card or less is visible. For a 100 by 140 card, 70 visible
            // rows give 7000 * 2 = 14000 and scroll; 71 rows do not.
            if (area * 2 <= m_Size.m_X * m_Size.m_Y) list->ScrollToShow(me);
        }
    }
    ch->SetCardSlot(slot, nullptr, nullptr, 1.0f, true, false);
}

// The rules are tried in order and the first that fits ends the click with true, even if it
// changes nothing, such as when the card is unavailable or no slot is free. False means no rule
// here applied.
bool KryCardWidget::RunClickRules(KryCharacter* ch, KryCardWidget* dragged) {
    KryCard* card = GetCard();
    const KryCardScreenHooks& sh = KryGetCardScreenHooks();
    const bool otherDragged = dragged && dragged != this;
    // The bar's card goes back to the open collection.
    if (m_Location == kLocationBar && card && GetShownState() > 1 && !otherDragged && !IsBarCardImposed() &&
        (CardsWindowOpen() || Call(sh.m_IdentifyOpen))) {
        // Moves the pad selection to the next filled slot, wrapping round: from slot 4 of six it
        // tries 5, 0, 1, 2, 3 and then 4. The card is still in its slot here, so a lone card
        // leaves the selection where it is.
        if (ch && sh.m_SetPadSlot)
            for (u32 i = 1; i <= KryCharacter::kCardSlots; ++i)
                if (const u32 s = (m_Slot + i) % KryCharacter::kCardSlots; ch->m_CardSlots[s].Get()) {
                    sh.m_SetPadSlot(s32(s));
                    break;
                }
        SelectNeighbourBarCard();
        // The copy is launched while the widget still has its card; the slot and the widget are
        // emptied after that.
        LaunchFlyingCopy();
        if (ch) ch->SetCardSlot(m_Slot, nullptr, nullptr, 1.0f, false, false);
        SetCard(nullptr);
        return true;
    }
    // A card of a screen goes to the bar, or back from it.
    const bool anyState = m_Location == kLocationUpgrade || m_Location == kLocationUpgMet;
    // Asking for bar widget 0 tests that the bar exists. Shown state 1 is accepted in the two
    // upgrade places alone, and a notice serves just cards that are not yet in a slot.
    if (card && ch && (m_Flags & kFlagAvailable) && Call(KryGetCardHooks().m_BarWidget, 0) &&
        (GetShownState() > 1 || (anyState && GetShownState() == 1)) &&
        (m_Location != kLocationNotify || card->m_Slot < 0)) {
        if (card->m_Slot < 0) {
            if (card->IsAvailableFor(nullptr, ch, m_Variant.Get())) {
                const s32 slot = FindFreeSlotFor(card);
                if (slot < 0) {
                    ShowBalloon("crd_no_slot", true, 0xFFFFFFFF, 0);
                } else {
                    ch->SetCardSlot(slot, card, this, 1.0f, false, false);
                    if (m_Location == kLocationNotify) SetCard(nullptr);
                }
            }
            return true;
        }
        // If the bar has no widget for the slot, the click falls through to the rules below.
        if (m_Location != kLocationBar && Call(KryGetCardHooks().m_BarWidget, s32(card->m_Slot))) {
            // An imposed card stays in the bar (the bar widget's own test
            // holds only in the bar, so the card's flag is asked here).
            if (!card->IsImposed()) {
                ReturnCardFromBar(true);
            } else {
                ShowBalloon("crd_imposed", true, 0xFFFFFFFF, 0);
                KryCards::PlaySound("sound_kry\\crd_impose.ogg");
            }
            return true;
        }
    }
    // The upgrade panel's card goes back.
    if (m_Location == kLocationUpgrade && card) {
        const Vek::InputState& in = Vek::Root::Get()->GetInput();
        const f32 dx = f32(in.m_CursorX) - m_PressPos.m_X, dy = f32(in.m_CursorY) - m_PressPos.m_Y;
        // The card stays when this same card is being dragged from another widget and the cursor
        // has moved more than 5 units since the press. A move of 3 and 4 gives 25, which is not
        // above 25 and still counts as a click.
        if (!(otherDragged && dragged->GetCard() == card && dx * dx + dy * dy > 25)) {
            LaunchFlyingCopy();
            SetCard(nullptr);
        }
        return true;
    }
    // An upgrade list card goes to the upgrade controls, or comes back.
    if (m_Location == kLocationUpgMet && m_Type == kTypeCard && card && !card->m_PopeStoleIt &&
        card->m_PreDeathSlot < 0) {
        if (KryCardWidget* controls = Call(sh.m_UpgradeWidget)) {
            // The same click toggles: a card already in the controls flies back and empties them,
            // any other card flies to them.
            if (controls->GetCard() == card) {
                SetCardFlyingFrom(card, controls, true, 1.0f);
                controls->SetCard(nullptr);
            } else {
                controls->SetCardFlyingFrom(card, this, true, 1.0f);
            }
            return true;
        }
    }
    // Runes.
    if (m_Type == kTypeRune && !(m_Flags & kFlagSelect)) {
        if (otherDragged && dragged->m_Type == kTypeRune && dragged->m_Rune < 5 &&
            IsRuneKindAccepted(dragged->m_Rune)) {
            // The value is copied first because emptying the dragged widget overwrites its m_Rune
            // with 255.
            const u8 rune = dragged->m_Rune;
            if (m_Rune < 5) AssignRune(255, false, true);
            dragged->AssignRune(255, false, false);
            AssignRune(rune, false, false);
            return true;
        }
        // The widget being dragged qualifies even with a count below 1. The fuse socket is asked
        // first and the upgrade socket is the fallback.
        if (m_Location == kLocationUpgMet && (m_Number >= 1 || dragged == this)) {
            KryCardWidget* socket = Call(sh.m_FuseSocket, m_RuneKind);
            if (!socket) socket = Call(sh.m_UpgradeSocket, m_RuneKind);
            if (socket) socket->SetCardFlyingFrom(nullptr, this, true, 1.0f);
            return true;
        }
        if (m_Location != kLocationIdentify && (m_Number > 0 || dragged == this) && !m_Flying && m_Rune < 5) {
            AssignRune(255, false, true);
            return true;
        }
    }
    // The selection screens.
    if (m_Flags & kFlagSelect) {
        KryCardWidget* selected = Selected();
        if (m_Location == kLocationVariant) {
            if (selected == this)
                Call(sh.m_CloseVariantFrame);
            else if (card && IsLevelHighEnough(card) && Call(sh.m_VariantFrameOpen))
                Call(sh.m_ChooseVariant, this);
        } else if (m_Location == kLocationDowngrade) {
            if (selected == this)
                SetSelected(nullptr);
            else if (card && card->IsAvailableFor(nullptr, ch, m_Variant.Get()))
                SetSelected(this);
        } else {
            // The old selection is dropped first. With the pad, a click on a charge or rune sale
            // widget therefore leaves it unselected, while with the mouse it ends up selected
            // again.
            if (selected == this) SetSelected(nullptr);
            const bool mouse = MouseControl();
            if (m_Location == kLocationIdentify && !mouse) Call(sh.m_IdentifyChoose, this);
            if (!(m_Location == kLocationCharge || m_Location == kLocationRuneSale) || mouse) SetSelected(this);
        }
        return true;
    }
    return false;
}

void KryCardWidget::RunScreenButtons(KryCharacter* ch) {
    if (!m_Hovered) return;
    KryCard* card = GetCard();
    const KryCardScreenHooks& sh = KryGetCardScreenHooks();
    const bool mouse = MouseControl();
    const Vek::VekController* pad = FreePad();
    if (m_Location == kLocationCharge && card && ch && card->m_PreDeathSlot < 0 && ch->CanUpgradeCard(card)) {
        auto* item = Vek::VekCast<KryItemCard>(card);
        // Leaves the whole method: from difficulty 2 on, potions cannot be charged with these
        // buttons.
        if (item && item->IsPotion() && ch->m_Difficulty >= 2) return;
        if (mouse && ActionReleased(2)) {
            SetSelected(this);
            Call(sh.m_Charge, 0);
        } else if (pad) {
            // Pad button 0 passes operation 0 to the hook and button 2 passes operation 1. The
            // mouse action above has operation 0 alone.
            for (u32 op = 0; op < 2; ++op)
                if (PadReleased(pad, op == 0 ? 0 : 2)) {
                    if (mouse) SetSelected(this);
                    Call(sh.m_Charge, s32(op));
                }
        }
    } else if (m_Location == kLocationDowngrade && PadPressed(pad, 2)) {
        Call(sh.m_DowngradeTake, this);
    } else if (m_Location == kLocationRuneSale && PadPressed(pad, 2)) {
        Call(sh.m_RuneSaleTake, this);
    } else if (m_Location == kLocationIdentify && pad && !mouse && Call(sh.m_IdentifyOpen) && PadReleased(pad, 0)) {
        Call(sh.m_IdentifyPay);
    }
}

// True means the widget may be picked up. On false the click may already have had an effect, such
// as a rune called to its socket or a balloon shown.
bool KryCardWidget::TryScreenPickUp(KryCard* card) {
    const KryCardScreenHooks& sh = KryGetCardScreenHooks();
    KryCardWidget* controls = Call(sh.m_UpgradeWidget);
    if (m_Type == kTypeRune && m_Rune < 5) return true;
    // The card lying in the upgrade controls is excluded here, so it is not picked up by this
    // rule.
    if ((m_Location == kLocationUpgMet || m_Location == kLocationUpgrade) && card && controls &&
        controls->GetCard() != card)
        return true;
    // An empty rune socket calls its rune from the cards window.
    if (m_Type == kTypeRune && m_Rune == 255 && (m_Location == kLocationUpgrade || m_Location == kLocationFuse)) {
        if (KryCardWidget* source = Call(sh.m_FindRuneWidget, m_RuneKind, false))
            SetCardFlyingFrom(nullptr, source, true, 1.0f);
        return false;
    }
    // The upgrade needs the town.
    if ((m_Location == kLocationUpgMet || m_Location == kLocationUpgrade) && card && !controls) {
        // No current dungeon is taken to mean the town, where the hook can be called; inside a
        // dungeon the player gets a balloon instead.
        if (!KryDungeonBase::GetCurrent())
            Call(sh.m_SelectNpc, 3, 4);
        else
            ShowBalloon("crd_no_town", true, 0xFFFFFFFF, 0);
    }
    return false;
}

bool KryCardWidget::UpdateScreenDrop(KryCardWidget* held, KryCharacter* ch) {
    // held is used without a test, so it must not be null. True means the drop was dealt with,
    // though the drag may go on.
    KryCard* heldCard = held->GetCard();
    // A rune socket (the rune rules hold whatever the socket's flags).
    if (m_Type == kTypeRune) {
        if (Dragged() == this) {
            SetDragged(nullptr);
            return true;
        }
        if (heldCard) {
            // With held as both target and source, the card flies back to where it was taken from.
            held->SetCardFlyingFrom(heldCard, held, true, 1.0f);
            SetDragged(nullptr);
            return true;
        }
        const u8 rune = held->m_Rune;
        if (rune == 255) return true;
        const bool fromList = held->m_Location == kLocationUpgMet;
        // A list widget names its rune by m_RuneKind, a socket by the rune it holds. The value is
        // kept in kind, since emptying held would lose it.
        const u8 kind = fromList ? held->m_RuneKind : rune;
        // A socket of kind 2 sends back a rune of kind 3, while a socket of kind 5 accepts either.
        if (!(m_RuneKind == 5 || kind == m_RuneKind)) {
            held->SetCardFlyingFrom(nullptr, held, true, 1.0f);
            SetDragged(nullptr);
            return true;
        }
        if (m_Location == kLocationUpgMet) {
            held->AssignRune(255, false, false);
            // The held rune is not placed yet. Once the socket is empty, a later call reaches the
            // branch below and puts it in.
            SetDragged(nullptr);
        } else if (m_Rune < 5) {
            // The socket's own rune goes home; the drag goes on.
            AssignRune(255, false, true);
        } else {
            held->AssignRune(255, false, false);
            AssignRune(kind, false, false);
            SetDragged(nullptr);
        }
        return true;
    }
    // The upgrade panel's card socket.
    if (m_Location == kLocationUpgrade && !(m_Flags & kFlagAvailable)) {
        // Without a card the rules go no further, and false leaves the drop to the caller.
        if (!heldCard) return false;
        // The bar card is already the one in this socket, so ending the drag is enough.
        if (held->m_Location == kLocationBar && heldCard == GetCard()) {
            SetDragged(nullptr);
        } else if (ch && heldCard->CanUpgrade(ch)) {
            // The old card is sent off before the new one replaces it in the widget.
            if (GetCard()) LaunchFlyingCopy();
            SetCardFlyingFrom(heldCard, held, true, 1.0f);
            SetDragged(nullptr);
        } else {
            held->SetCardFlyingFrom(heldCard, held, true, 1.0f);
            SetDragged(nullptr);
        }
        return true;
    }
    // A card of a screen takes its own card back from the bar.
    if ((m_Flags & kFlagAvailable) && held->m_Location == kLocationBar && heldCard && heldCard == GetCard() &&
        !heldCard->IsImposed()) {
        ReturnCardFromBar(true);
        SetDragged(nullptr);
        return true;
    }
    // A rune let go over a place that is not a rune's flies back.
    if (held->m_Type == kTypeRune) {
        held->SetCardFlyingFrom(nullptr, held, true, 1.0f);
        // The drag is kept when this widget is webbed and the cards window is open, even though
        // the rune has been sent back.
        if (!(IsWebbed() && CardsWindowOpen())) SetDragged(nullptr);
        return true;
    }
    return false;
}

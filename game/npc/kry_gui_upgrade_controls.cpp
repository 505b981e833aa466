/*
 * Takes a card and the runes for its next level, then starts the animation that ends the upgrade.
 * The children are wired on the first UpdateAt; later updates compare the card in m_CardSlot with
 * m_RunesFor, the card the rune row was laid out for, and rebuild the row when they differ. Rune
 * slots, price and tip follow from the state of the card's current variant. A press of the upgrade
 * button goes through RequestUpgrade, which may ask first, to StartUpgrade. While m_Sequence is
 * set, the card and the rune row are left to it.
 */
#include "game/npc/kry_gui_upgrade_controls.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_gui_upgrade_card_sequence.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/npc/kry_gui_confirm_frames.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUIUpgradeControls, "KryGUIUpgradeControls",
                    Vek::ClassSpec<KryGUIUpgradeControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

Vek::AppObject* HudLayer() {
    auto layer = KryGetGameHooks().m_HudLayer;
    return layer ? layer() : nullptr;
}

// Eases in and out over 0 to 1: an input of 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875.
f32 E(f32 t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

// Rune values 0 to 5 count as placed; an empty slot carries 255. FindFreeRuneSlot tests the same
// border from the other side with m_Rune > 5, so the two must change together.
bool HoldsRune(const KryCardWidget* w) { return w && w->m_Rune <= 5; }

KryGUIButtonParam* ParamOf(Vek::GUIWidget* button) {
    // The look's parameters hang among the button's child widgets, so the first child of that
    // class is taken; null when the button has none.
    if (!button) return nullptr;
    for (Vek::GUIWidget* w : button->m_Widgets.Members())
        if (auto* param = Vek::VekCast<KryGUIButtonParam>(w)) return param;
    return nullptr;
}

// The rune costs of the next level: at State 2 the level-2 bytes, at State 3 the level-3 ones.
const u8* NextLevelRunes(const KryCardVariant* v) {
    // Null means there is no next level to lay out: no variant, or a state other than 2 and 3.
    // Callers must test for it before reading the six bytes.
    if (!v) return nullptr;
    return v->GetState() == 2 ? v->m_Level2Cost : v->GetState() == 3 ? v->m_Level3Cost : nullptr;
}

VekString Number(u32 value) {
    // The largest u32, 4294967295, takes ten digits and a terminator, so 16 characters are enough.
    char text[16];
    std::snprintf(text, sizeof(text), "%u", value);
    return VekString(text);
}

}  // namespace

// The price comes from the game's table by the rarity and present state of the current variant. A
// negative table value counts as 0, and RefreshTip shows an empty label for 0.
s32 KryGUIUpgradeControls::UpgradePrice(const KryCard* card) {
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    if (!v || !game || v->GetState() >= 4) return 0;
    return std::max(0, game->GetCardUpgradeCost(v->GetRarity(), v->GetState()));
}

KryGUIUpgradeControls::KryGUIUpgradeControls(const VekString& name) : KryGUIPadSupportingControls(name) {
    // The result is kept because the destructor hands it to RestoreCardsWindow, which needs to
    // know what this call did.
    m_OpenedCardsWindow = ShowCardsWindowUpgrades();
    if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) window->Refresh();
}

KryGUIUpgradeControls::~KryGUIUpgradeControls() { RestoreCardsWindow(m_OpenedCardsWindow); }

// Runs once, from the first UpdateAt, because the named children it looks up are not yet there in
// the constructor. Each lookup is tested, so a layout without some child leaves that feature out.
void KryGUIUpgradeControls::Build() {
    if (Vek::GUIButton* button = KryGuiChild<Vek::GUIButton>(this, "btn_upgrade")) {
        m_UpgradeButton.Reset(button);
        button->m_Table = false;
        button->SetLabel(Text("npc_gypsy_upgrade_upgrade"));
        button->SetEventID(kEventUpgrade);
        if (Vek::GUITextWidget* cost = KryGuiChild<Vek::GUITextWidget>(button, "lbl_cost")) {
            KryCardDowngrade::SetUpGoldLabel(cost);
            cost->SetLabel(VekString(""));
            m_PriceLabel.Reset(cost);
        }
        m_UpgradeGlow.Reset(KryGuiChild<Vek::GUISpriteWidget>(button, "glow"));
    }
    if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons")) {
        if (Vek::GUIButton* b = KryGuiChild<Vek::GUIButton>(buttons, "back")) b->SetEventID(kEventBack);
        if (Vek::GUIButton* b = KryGuiChild<Vek::GUIButton>(buttons, "fuse")) b->SetEventID(kEventFuse);
        if (Vek::GUIButton* b = KryGuiChild<Vek::GUIButton>(buttons, "downgrade")) b->SetEventID(kEventDowngrade);
    }
    m_Decor.Reset(KryGuiChild<Vek::GUIWidget>(this, "decor"));
    if (Vek::GUIWidget* placeholder = KryGuiChild<Vek::GUIWidget>(this, "card")) {
        // The placeholder marks where the real card widget goes. Its position is copied and a
        // reference held before it is taken out, since leaving its parent may drop the last other
        // reference.
        const Vek::Point3D_f32 at = placeholder->m_Position;
        Vek::RefPtr<Vek::GUIWidget> hold(placeholder);
        placeholder->RemoveFromParents();
        m_CardSlot = new KryCardWidget(VekString("card"), at.m_X, at.m_Y, at.m_Z);
        m_CardSlot->SetLocation(KryCardWidget::kLocationUpgrade);
        m_CardSlot->SetType(KryCardWidget::kTypeCard);
        m_CardSlot->m_Flags |= KryCardWidget::kFlagAvailable | KryCardWidget::kFlagTooltip;
        InsertObject(m_CardSlot.Get(), VEK_GROUP_DEFAULT, 0);
    }
    Vek::GUIWidget* row = KryGuiChild<Vek::GUIWidget>(this, "cards");
    m_RuneRow.Reset(row);
    // The row's own rune widgets are placeholders too. They go now because LayOutRuneSlots creates
    // slots under the same names, as many as the card needs.
    for (const char* name : {"rune_1", "rune_2", "rune_3", "rune_4"})
        if (Vek::GUIWidget* placeholder = KryGuiChild<Vek::GUIWidget>(row, name)) {
            Vek::RefPtr<Vek::GUIWidget> hold(placeholder);
            placeholder->RemoveFromParents();
        }
    LayOutRuneSlots();
}

// Empties the row from the last slot to the first. A placed rune below 5 flies back to a free slot
// of the cards window and is taken off the hero's in-use count; the count drops even when no
// window is open to receive the flight. Slots marked 255 are removed without either step, which
// UpdateAt relies on after an upgrade.
void KryGUIUpgradeControls::ReleaseRuneSlots() {
    KryCharacter* hero = Hero();
    KryGUICardsFrame* window = KryGUICardsFrame::Get();
    for (u32 i = m_RuneSlotCount; i-- > 0;) {
        // The local reference keeps the slot alive after the field is cleared, as the flight
        // starts from this widget.
        Vek::RefPtr<KryCardWidget> slot = m_RuneSlotWidgets[i];
        m_RuneSlotWidgets[i] = nullptr;
        if (!slot) continue;
        if (slot->m_Rune < 5) {
            if (KryCardWidget* home = window ? window->FindFreeSlotWidget(slot->m_Rune, false) : nullptr)
                home->SetCardFlyingFrom(nullptr, slot.Get(), true, 1.0f);
            if (hero && hero->m_RunesInUse[slot->m_Rune] > 0) --hero->m_RunesInUse[slot->m_Rune];
        }
        slot->m_Rune = 255;
        slot->RemoveFromParents();
    }
    m_RuneSlotCount = 0;
}

// The old row is released first, so runes placed for the previous card go back before the new
// slots exist.
void KryGUIUpgradeControls::LayOutRuneSlots() {
    ReleaseRuneSlots();
    KryCard* card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    if (!v) {
        m_RunesFor.Reset(nullptr);
        return;
    }
    const u8* runes = NextLevelRunes(v);
    // A card with no next level gets no slots, and m_RunesFor is left as it was. After an upgrade
    // to the top level it is null, so the next UpdateAt still sees a difference and has
    // CheckSlotCard look at the card again.
    if (!runes) return;
    // The six cost bytes say how many runes of each type are needed. Their sum is capped at
    // kRuneSlots, the size of the widget array; types late in the order are the ones cut off.
    u32 n = 0;
    for (u32 t = 0; t < 6; ++t) n += runes[t];
    n = std::min(n, kRuneSlots);
    Vek::GUIWidget* row = m_RuneRow.Get();
    u32 i = 0;
    // Slots are filled type by type. Costs of 2, 0, 1, 0, 0, 0 give n = 3 and slots of kinds 0, 0
    // and 2.
    for (u8 t = 0; t < 6 && i < n; ++t)
        for (u32 k = 0; k < runes[t] && i < n; ++k, ++i) {
            char name[] = "rune_x";
            name[5] = char('1' + i);
            // Centres the row on x = 311 with 120 between slots: one slot stands at 311, two at
            // 251 and 371, four at 131, 251, 371 and 491.
            const f32 x = 311 - f32(s32(n) - 1) * 60 + 120 * f32(i);
            Vek::RefPtr<KryCardWidget> slot(new KryCardWidget(VekString(name), x, 431, 0));
            slot->SetLocation(KryCardWidget::kLocationUpgrade);
            slot->SetType(KryCardWidget::kTypeRune);
            slot->StartUnseenEffect();
            // m_RuneKind is the type the slot asks for; m_Rune is the one lying in it, 255 while
            // empty.
            slot->m_RuneKind = t;
            slot->m_Rune = 255;
            if (row) row->InsertObject(slot.Get(), VEK_GROUP_DEFAULT, 0);
            m_RuneSlotWidgets[i] = slot;
        }
    m_RuneSlotCount = u8(n);
    // Set last, once the row matches the card; UpdateAt takes equality here as the sign that
    // nothing needs laying out.
    m_RunesFor.Reset(card);
}

KryCardWidget* KryGUIUpgradeControls::FindFreeRuneSlot(u8 type) {
    for (u32 i = 0; i < m_RuneSlotCount; ++i)
        if (KryCardWidget* w = m_RuneSlotWidgets[i].Get(); w && w->m_Rune > 5 && w->IsRuneKindAccepted(type)) return w;
    return nullptr;
}

// With no slots laid out this returns true, so a caller must test for a card as well, as UpdateAt
// does for its fade and RefreshTip does before it looks at m_Ready.
bool KryGUIUpgradeControls::AreRuneSlotsFilled() const {
    for (u32 i = 0; i < m_RuneSlotCount; ++i)
        if (!HoldsRune(m_RuneSlotWidgets[i].Get())) return false;
    return true;
}

// Sets the price, the button's state and its tip from the first case that applies: no card, top
// level, too little gold, all runes placed, and otherwise missing runes. With a price of 500 and
// 499 gold the tip speaks of gold even when the runes are all in.
void KryGUIUpgradeControls::RefreshTip() {
    Vek::GUIButton* button = m_UpgradeButton.Get();
    if (!button) return;
    KryCard* card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
    const KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    const s32 price = UpgradePrice(card);
    if (Vek::GUITextWidget* cost = m_PriceLabel.Get())
        cost->SetLabel(price > 0 ? KryCardDowngrade::FormatGoldIcon(u32(price)) : VekString(""));
    const KryCharacter* hero = Hero();
    KryGUIButtonParam* param = ParamOf(button);
    // Enabled and active are separate: the button can be pressed just in the ready case, while
    // m_Active is cleared for missing gold alone.
    bool enabled = false, active = true;
    const char* tip = "npc_gypsy_upgrade_tip_no_runes";
    if (!v) {
        tip = "npc_gypsy_upgrade_tip_no_card";
    } else if (v->GetState() >= 4) {
        tip = "npc_gypsy_upgrade_tip_max";
    } else if (!hero || s64(hero->m_Gold) < price) {
        tip = "npc_gypsy_upgrade_tip_no_gold";
        active = false;
    } else if (m_Ready) {
        enabled = true;
        const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
        tip =
            game && game->GetPadControlMode() != 0 ? "npc_gypsy_upgrade_tip_ready_pad" : "npc_gypsy_upgrade_tip_ready";
    }
    button->m_Enabled = enabled;
    if (param) param->m_Active = active;
    button->SetTooltipText(Text(tip));
}

// The slot keeps a card whose variant is above state 1 and which CanUpgrade accepts for the hero.
// Any other card flies to its widget in the cards window; the slot is cleared after the flight is
// started, since the slot is the flight's source, and it is cleared even when no such widget is
// found.
void KryGUIUpgradeControls::CheckSlotCard() {
    KryCard* card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
    if (!card) return;
    const KryCardVariant* v = card->GetCurrentVariant();
    if (v && v->GetState() > 1 && card->CanUpgrade(Hero())) return;
    if (KryGUICardsFrame* window = KryGUICardsFrame::Get())
        if (KryCardWidget* home = window->FindCardWidget(card))
            home->SetCardFlyingFrom(card, m_CardSlot.Get(), true, 1.0f);
    m_CardSlot->SetCard(nullptr);
}

// Compares the card's present cost with that of the next level, by kind of card. A rise builds a
// warning and opens a confirm frame, which gets this page and the card slot; no rise leaves the
// warning empty and starts the upgrade at once.
void KryGUIUpgradeControls::RequestUpgrade() {
    KryCard* card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
    KryCardVariant* v = card ? card->GetCurrentVariant() : nullptr;
    Vek::AppObject* layer = HudLayer();
    if (!v || !layer) return;
    const KryCharacter* hero = Hero();
    VekString warning;
    if (auto* item = Vek::VekCast<KryItemCard>(card)) {
        const u32 id = card->GetCardId();
        // For a hero of class 2 the item cards 0, 1 and 10 go ahead without the charge warning.
        const bool mageBasic = hero && hero->m_Class == 2 && (id == 0 || id == 1 || id == 10);
        const u32 now = item->GetChargeCost(v), after = item->GetNextLevelChargeCost(v);
        // The strings made by Number live until the end of the full statement, so their c_str
        // pointers hold during FormatText.
        if (!mageBasic && now < after)
            warning = Vek::FormatText(Text("wnd_upgrade_warning_item"), 2, Number(now).c_str(), Number(after).c_str());
    } else if (auto* spell = Vek::VekCast<KrySpellCard>(card)) {
        const u32 now = spell->GetLevelManaCost(v), after = spell->GetNextLevelManaCost(v);
        if (now < after)
            warning = Vek::FormatText(Text("wnd_upgrade_warning_spell"), 2, Number(now).c_str(), Number(after).c_str());
    } else if (auto* artifact = Vek::VekCast<KryArtifactCard>(card)) {
        // The mana the artifact holds in the bar grows.
        const u32 now = artifact->GetLevelValue(v), after = artifact->GetNextLevelReserve(v);
        if (now < after) {
            // The third argument adds a sentence when the card sits in a slot; with m_Slot below 0
            // it is empty, but it is still passed because the text takes three.
            const VekString equipped = card->m_Slot >= 0 ? Text("wnd_upgrade_warning_now_equipped") : VekString("");
            warning = Vek::FormatText(Text("wnd_upgrade_warning_artifact"), 3, Number(now).c_str(),
                                      Number(after).c_str(), equipped.c_str());
        }
    }
    if (warning.empty()) {
        StartUpgrade();
        return;
    }
    Vek::RefPtr<KryGUIConfirmUpgradeFrame> frame(new KryGUIConfirmUpgradeFrame(VekString("Confirm Unlock")));
    frame->Setup(m_CardSlot.Get(), this, warning);
    layer->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
}

void KryGUIUpgradeControls::StartUpgrade() {
    Vek::AppObject* layer = HudLayer();
    // The m_Sequence test keeps a second request from starting another animation over the same
    // card and runes.
    if (!layer || !m_CardSlot || m_Sequence.Get()) return;
    // The page's place on the screen, through the window that hosts it.
    const Vek::Point3D_f32 at = GetAbsolutePosition();
    Vek::Point3D_f32 runesAt = at;
    if (Vek::GUIWidget* row = m_RuneRow.Get()) {
        runesAt.m_X += row->m_Position.m_X;
        runesAt.m_Y += row->m_Position.m_Y;
    }
    KryCardWidget* runes[kRuneSlots];
    // The sequence takes a full array of kRuneSlots entries, so places beyond the laid-out count
    // are filled with null.
    for (u32 i = 0; i < kRuneSlots; ++i) runes[i] = i < m_RuneSlotCount ? m_RuneSlotWidgets[i].Get() : nullptr;
    Vek::RefPtr<KryGUIUpgradeCardSequence> sequence(
        new KryGUIUpgradeCardSequence(at, runesAt, m_CardSlot.Get(), runes));
    // m_Sequence does not own the animation; the layer does after the insertion, and the local
    // reference carries it until then.
    m_Sequence.Reset(sequence.Get());
    layer->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
}

// Each update first settles the card, runes or running animation, then moves the fades, then
// decides whether the page stays, and last updates the children.
bool KryGUIUpgradeControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds the page through its own update, in which a child or parent may drop it.
    Vek::RefPtr<KryGUIUpgradeControls> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (!m_Built) {
        Build();
        m_Built = true;
        RefreshTip();
    }
    if (KryGUIUpgradeCardSequence* sequence = m_Sequence.Get()) {
        // Input stays blocked during the animation, so the card and runes it works on cannot be
        // moved.
        in.BlockForFrame();
        if (sequence->IsDone()) {
            Vek::RefPtr<KryGUIUpgradeCardSequence> hold(sequence);
            m_Sequence.Reset(nullptr);
            sequence->RemoveFromParents();
            // The runes were spent: their slots go without giving anything back.
            for (auto& slot : m_RuneSlotWidgets)
                if (slot) slot->m_Rune = 255;
            m_RunesFor.Reset(nullptr);
            LayOutRuneSlots();
            RefreshTip();
        }
    } else {
        KryCard* card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
        if (card != m_RunesFor.Get()) {
            CheckSlotCard();
            // Read again because CheckSlotCard may have just emptied the slot.
            card = m_CardSlot ? m_CardSlot->GetCard() : nullptr;
            LayOutRuneSlots();
            if (!card) m_RunesFor.Reset(nullptr);
        }
        const bool ready = AreRuneSlotsFilled();
        if (ready != m_Ready || card != m_RunesFor.Get()) {
            m_Ready = ready;
            RefreshTip();
        }
        // Gold can change while the card and runes stay the same, so price and tip are worked out
        // on each update outside the animation.
        RefreshTip();
    }
    const bool filled = m_CardSlot && m_CardSlot->GetCard() && AreRuneSlotsFilled();
    // Rises at 2 per second and falls at 4, so a full fade in takes half a second and a fade out a
    // quarter.
    m_ReadyFade = std::clamp(m_ReadyFade + (filled ? 2.0f : -4.0f) * f32(dt), 0.0f, 1.0f);
    const bool enabled = m_UpgradeButton.Get() && m_UpgradeButton->m_Enabled;
    m_GlowFade = std::clamp(m_GlowFade + (enabled ? 2.0f : -4.0f) * f32(dt), 0.0f, 1.0f);
    if (Vek::GUISpriteWidget* glow = m_UpgradeGlow.Get())
        glow->m_Color = Vek::Color((glow->m_Color.m_Value & 0xFFFFFFu) | (u32(E(m_GlowFade) * 64) << 24));
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    // The page ends when B is pressed on the pad or when the cards window it works with is gone.
    // Input is blocked for the frame so the same press does not act twice.
    if ((pad && !in.m_InputBlocked && pad->IsButtonDown(Vek::kPadB)) || !KryGUICardsFrame::Get()) {
        RefreshParents();
        in.BlockForFrame();
        return false;
    }
    if (!m_Sequence.Get()) return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
    // During the animation the card and the rune row are the sequence's.
    for (Vek::GUIWidget* w : std::vector<Vek::GUIWidget*>(m_Widgets.Members().begin(), m_Widgets.Members().end()))
        if (w != m_RuneRow.Get() && w != m_CardSlot.Get() &&
            !w->UpdateAt(dt, x + m_Position.m_X, y + m_Position.m_Y, z + m_Position.m_Z))
            return false;
    return true;
}

// Without an animation the current drawer draws the children, or the base class when none is set.
// During one the card and the rune row are skipped, since the sequence was given both and they
// would appear twice.
bool KryGUIUpgradeControls::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet();
    if (!m_Sequence.Get()) {
        if (drawer) return drawer->DrawChildren(this, dt, x, y, z, clip);
        return KryGUIPadSupportingControls::RenderAt(dt, x, y, z, clip);
    }
    for (Vek::GUIWidget* w : m_Widgets.Members())
        if (w != m_RuneRow.Get() && w != m_CardSlot.Get())
            w->RenderAt(dt, x + m_Position.m_X, y + m_Position.m_Y, z + m_Position.m_Z, clip);
    return true;
}

bool KryGUIUpgradeControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    // Telling the parents may take this page out, so it is held until the handler returns.
    Vek::RefPtr<KryGUIUpgradeControls> self(this);
    switch (event.m_Param) {
        case kEventBack:
        case kEventFuse:
            // The button row goes before the parents are told, so it cannot send a second event
            // while they change the page. It is held because the event may come from one of its
            // own buttons.
            if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons")) {
                Vek::RefPtr<Vek::GUIWidget> hold(buttons);
                buttons->RemoveFromParents();
            }
            NotifyParents(event.m_Param);
            return false;
        case kEventUpgrade: RequestUpgrade(); return false;
        case kEventDowngrade:
            // A select frame that is already open is left alone, so repeated presses do not stack
            // several.
            if (Vek::AppObject* layer = HudLayer(); layer && !KryCardDowngradeSelectFrame::Get()) {
                Vek::RefPtr<KryCardDowngradeSelectFrame> frame(
                    new KryCardDowngradeSelectFrame(VekString("card_downgrade_sel_frame")));
                layer->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
            }
            return false;
        default: return KryGUIPadSupportingControls::OnEvent(event);
    }
}

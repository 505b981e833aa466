/*
 * Runs the dialog for a downgrade or disenchant as a loop of choosing, paying, animating and
 * confirming. Buttons arrive as notify events in OnEvent; StartDowngrade takes the gold and moves
 * the card widget into a wrapper with the animation, and the live wrapper is what marks the frame
 * as busy. The animation's end event is only noted, and UpdateAt calls FinishDowngrade after the
 * base update has returned. Refresh then either offers another step or shows that none is
 * possible. The warning dialog sends its consent back to its owner as kEventConfirmed.
 */
#include "game/gui/cards/kry_card_downgrade_frame.h"

#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_ctrl_widget.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryCardDowngradeFrame, "KryCardDowngradeFrame",
                    Vek::ClassSpec<KryCardDowngradeFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryConfirmDisenchant, "KryConfirmDisenchant",
                    Vek::ClassSpec<KryConfirmDisenchant>().ByName().Base<Vek::GUIFrame>())

namespace {

// Null without a game or a current character; callers then treat the step as unavailable.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

// For t from 0 to 1: 0.25 gives 0.125 and 0.75 gives 0.875. Used for the glow and for fading the
// description.
f32 EaseInOutQuad(f32 t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// A missing button is ignored, and a null key leaves the label from the layout file. m_Table marks
// the label as a string table key rather than finished text.
void SetButton(Vek::GUIButton* button, s32 eventId, const char* labelKey) {
    if (!button) return;
    button->SetEventID(eventId);
    if (labelKey) {
        button->m_Table = true;
        button->SetLabel(VekString(labelKey));
    }
}

}  // namespace

// ---- prices and runes

namespace KryCardDowngrade {

// This is the one case in which a variant at State 2 can still go down; RefreshCost,
// StartDowngrade and the OK button pair it with the test for State above 2.
bool CanDisenchant(const KryCardVariant* variant) {
    return variant && variant->GetRarity() == 1 && variant->GetState() == 2;
}

// Depends on the variant's present state, so it has to be read before the animation lowers it.
u32 RuneCount(const KryCardVariant* variant) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!variant || !game) return 0;
    // Six sockets of the level 2 cost followed by six of level 3, in the order in which
    // CountRuneSockets receives them.
    u8 sockets[12];
    std::copy(variant->m_Level2Cost, variant->m_Level2Cost + 6, sockets);
    std::copy(variant->m_Level3Cost, variant->m_Level3Cost + 6, sockets + 6);
    return u32(std::max(0, game->CountRuneSockets(variant->GetRarity(), variant->GetState(), sockets)));
}

u32 Price(const KryCardVariant* variant) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!variant || !game || variant->GetState() <= 1) return 0;
    // Clamped before the cast, as a negative cost would turn into a huge unsigned price.
    return u32(std::max(0, game->GetCardDowngradeCost(variant->GetRarity(), variant->GetState())));
}

void SetUpGoldLabel(Vek::GUITextWidget* label) {
    if (!label) return;
    Vek::RefPtr<Vek::Texture> sheet = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    label->SetSpriteInfoArray(Vek::SpriteInfoArray::CreateSingle(sheet.Get(), 330, 5.0f, 0, 0, 0.75f));
    // The text is used as given, so that the \s0 from FormatGoldIcon can name the single sprite
    // set above.
    label->m_Table = false;
}

// For example 25000 gives 25k, while 12500 and 9000 are written out, each followed by the icon
// mark.
VekString FormatGoldIcon(u32 amount) {
    char text[32];
    if (amount >= 10000 && amount % 1000 == 0)
        std::snprintf(text, sizeof(text), "%uk\\s0", amount / 1000);
    else
        std::snprintf(text, sizeof(text), "%u\\s0", amount);
    return VekString(text);
}

}  // namespace KryCardDowngrade

// ---- the downgrade frame

KryCardDowngradeFrame::KryCardDowngradeFrame(const VekString& name, KryCard* card, KryCardVariant* variant)
    : Vek::GUIFrame(name, 300, 200, 0) {
    // A failed import is only logged. The lookups that follow test for missing children, so the
    // frame still comes up, without those controls.
    if (!Import(0, VekString("frames\\card_downgrade.proto_frm")))
        Vek::Log(Vek::kLogError, "KryCardDowngradeFrame -> frames\\card_downgrade.proto_frm did not load");
    SetName(name);
    // Must come before SetUpCard, which labels these buttons and ends in Refresh, where m_ButtonY
    // is needed to place them.
    SetUpControls();
    SetUpCard(card, variant);
    CenterFrame();
}

KryCardDowngradeFrame::~KryCardDowngradeFrame() {
    m_Card = nullptr;
    m_FinishedCtrl.Reset(nullptr);
    m_Wrapper.Reset(nullptr);
}

void KryCardDowngradeFrame::SetUpControls() {
    if (Vek::GUIButton* button = KryGuiChild<Vek::GUIButton>(this, "btn_downgrade")) {
        m_DowngradeButton.Reset(button);
        // The height of this button serves as the shared row for all four buttons in
        // SetButtonLayout.
        m_ButtonY = button->m_Position.m_Y;
        if (Vek::GUITextWidget* cost = KryGuiChild<Vek::GUITextWidget>(button, "lbl_cost")) {
            KryCardDowngrade::SetUpGoldLabel(cost);
            m_CostLabel.Reset(cost);
        }
        m_Glow.Reset(KryGuiChild<Vek::GUISpriteWidget>(button, "glow"));
    }
    m_BackButton.Reset(KryGuiChild<Vek::GUIButton>(this, "btn_back"));
    m_Back2Button.Reset(KryGuiChild<Vek::GUIButton>(this, "btn_back2"));
    m_OkButton.Reset(KryGuiChild<Vek::GUIButton>(this, "btn_ok"));
}

// Puts a real card widget where the layout has its placeholder, or in the middle of the frame if
// there is none, and then wires up the buttons.
void KryCardDowngradeFrame::SetUpCard(KryCard* card, KryCardVariant* variant) {
    const bool disenchant = KryCardDowngrade::CanDisenchant(variant);
    m_Table = true;
    SetLabel(VekString(disenchant ? "frm_card_dwng_title_disenchant" : "frm_card_dwng_title"));
    Vek::Point3D_f32 at{m_Size.m_X / 2, m_Size.m_Y / 2, 0};
    if (Vek::GUIWidget* placeholder = KryGuiChild<Vek::GUIWidget>(this, "card")) {
        at = placeholder->m_Position;
        // Keeps the placeholder alive until RemoveObject has finished with it.
        Vek::RefPtr<Vek::GUIWidget> hold(placeholder);
        RemoveObject(placeholder);
    }
    // m_Card owns a reference besides the one from the widget list, so the card survives being
    // taken out of the frame during the animation.
    m_Card = new KryCardWidget(VekString("card"), at.m_X, at.m_Y, at.m_Z);
    m_Card->SetLocation(KryCardWidget::kLocationDowngrade);
    m_Card->m_Flags &= ~KryCardWidget::kFlagSelect;
    m_Card->SetType(KryCardWidget::kTypeCard);
    m_Card->SetCard(card);
    m_Card->SetVariant(variant);
    InsertObject(m_Card.Get(), Vek::kGuiWidgets, 1);
    SetButton(m_DowngradeButton.Get(), kEventDowngrade,
              disenchant ? "frm_card_dwng_btn_disenchant" : "frm_card_dwng_btn_downgrade");
    SetButton(KryGuiChild<Vek::GUIButton>(this, "btn_close"), kEventClose, nullptr);
    // Two back buttons share one event because they belong to different layouts and are not shown
    // together.
    SetButton(m_BackButton.Get(), kEventBack, nullptr);
    SetButton(m_Back2Button.Get(), kEventBack, nullptr);
    SetButton(m_OkButton.Get(), kEventOk, nullptr);
    // Last, since it needs the card, its variant and the button pointers to choose the layout.
    Refresh();
}

KryCardVariant* KryCardDowngradeFrame::GetVariant() const { return m_Card ? m_Card->m_Variant.Get() : nullptr; }

// Decides whether the step is open: the variant must be able to go down and the character must
// have the gold. The button, the glow and the price follow from that one result, so a price that
// cannot be paid is not shown.
void KryCardDowngradeFrame::RefreshCost() {
    Vek::GUIButton* button = m_DowngradeButton.Get();
    if (!button) return;
    const KryCardVariant* v = GetVariant();
    const KryCharacter* ch = Character();
    const u32 price = KryCardDowngrade::Price(v);
    const bool usable = v && (v->GetState() > 2 || KryCardDowngrade::CanDisenchant(v)) && ch && ch->m_Gold >= price;
    button->m_Enabled = usable;
    m_GlowOn = usable ? 1 : 0;
    if (Vek::GUITextWidget* cost = m_CostLabel.Get())
        cost->SetLabel(usable ? KryCardDowngrade::FormatGoldIcon(price) : VekString());
    // The selection frame, if open, is asked to rebuild its list, as the card or the gold may have
    // changed.
    if (KryCardDowngradeSelectFrame* select = KryCardDowngradeSelectFrame::Get()) select->m_RebuildRequested = 1;
}

// The downgrade button is left to RefreshCost, which turns it on only if the step is possible; the
// others are enabled outright.
void KryCardDowngradeFrame::EnableControls() {
    RefreshCost();
    for (Vek::GUIButton* b : {m_BackButton.Get(), m_Back2Button.Get(), m_OkButton.Get()})
        if (b) b->m_Enabled = true;
}

// Clears the button, price and glow directly, because RefreshCost would enable them again if the
// gold left over covered the price.
void KryCardDowngradeFrame::DisableControls() {
    if (Vek::GUIButton* button = m_DowngradeButton.Get()) button->m_Enabled = false;
    if (Vek::GUITextWidget* cost = m_CostLabel.Get()) cost->SetLabel(VekString());
    m_GlowOn = 0;
    for (Vek::GUIButton* b : {m_BackButton.Get(), m_Back2Button.Get(), m_OkButton.Get()})
        if (b) b->m_Enabled = false;
}

// Buttons are not hidden but moved down by kParked: with a row at 500, an unused one sits at
// 10500. RebuildPadTargets recognises them by that height.
void KryCardDowngradeFrame::SetButtonLayout(s32 layout) {
    auto place = [&](Vek::GUIButton* b, bool shown) {
        if (b) b->m_Position.m_Y = shown ? m_ButtonY : m_ButtonY + kParked;
    };
    place(m_DowngradeButton.Get(), layout == kLayoutChoose);
    place(m_BackButton.Get(), layout == kLayoutChoose);
    place(m_Back2Button.Get(), layout == kLayoutNotPossible);
    place(m_OkButton.Get(), layout == kLayoutDone);
}

void KryCardDowngradeFrame::ReturnRunes() {
    // Collected first, because RemoveObject changes the widget list that this loop walks.
    std::vector<KryCardWidget*> runes;
    for (Vek::GUIWidget* w : m_Widgets.Members())
        if (auto* card = Vek::VekCast<KryCardWidget>(w); card && card->m_Type == KryCardWidget::kTypeRune)
            runes.push_back(card);
    auto find = KryGetCardScreenHooks().m_FindRuneWidget;
    for (KryCardWidget* rune : runes) {
        // Keeps the rune alive after it leaves the frame, while the loop still works with it.
        Vek::RefPtr<KryCardWidget> hold(rune);
        // The rune is the character's already: it only flies to its place in the cards window.
        if (KryCardWidget* home = find && rune->m_RuneKind < 5 ? find(rune->m_RuneKind, true) : nullptr)
            home->SetCardFlyingFrom(nullptr, rune, true, 1.0f);
        RemoveObject(rune);
    }
}

// Starts a new round: clears the runes of the last step, re-evaluates the button and picks the
// layout from its state.
void KryCardDowngradeFrame::Refresh() {
    ReturnRunes();
    EnableControls();
    Vek::GUIButton* button = m_DowngradeButton.Get();
    // Relies on EnableControls having just set m_Enabled through RefreshCost.
    if (!button || !button->m_Enabled) {
        SetButtonLayout(kLayoutNotPossible);
        return;
    }
    SetButtonLayout(kLayoutChoose);
    if (Vek::GUITextWidget* desc = KryGuiChild<Vek::GUITextWidget>(this, "lbl_desc")) {
        char count[16];
        std::snprintf(count, sizeof(count), "%u", KryCardDowngrade::RuneCount(GetVariant()));
        desc->m_Table = false;
        desc->SetLabel(Vek::FormatText(Text("frm_card_dwng_req_desc"), 1, count));
        // Restores full opacity and keeps the colour, as the last step faded this label out.
        desc->m_Color = Vek::Color((desc->m_Color.m_Value & 0x00FFFFFFu) | 0xFF000000u);
        // UpdateAt drops this pointer when a fade ends, so it is set again for the next one.
        m_DescLabel.Reset(desc);
    }
}

// The conditions are tested again here, since a confirmation can arrive well after the button was
// enabled. The IsAnimating test keeps a second event from charging the price twice.
void KryCardDowngradeFrame::StartDowngrade() {
    KryCardWidget* card = m_Card.Get();
    KryCharacter* ch = Character();
    if (!card || !ch || IsAnimating()) return;
    KryCardVariant* variant = GetVariant();
    const u32 price = KryCardDowngrade::Price(variant);
    if (!variant || !(variant->GetState() > 2 || KryCardDowngrade::CanDisenchant(variant)) || ch->m_Gold < price) {
        Vek::Log(Vek::kLogError, "KryCardDowngradeFrame -> the card cannot be taken down now");
        return;
    }
    Vek::RefPtr<KryCardDowngradeCtrlWidget> ctrl(new KryCardDowngradeCtrlWidget(
        VekString("cw_ctrl"), 0, 0, 0, card, KryCardDowngrade::RuneCount(variant), 180.0f, 240.0f));
    ctrl->SetEventID(kEventFinished);
    ctrl->m_Owner.Reset(this);
    // The wrapper stands at the card's position and the controller at zero inside it, so the
    // animation plays where the card was.
    Vek::RefPtr<Vek::GUIWidget> wrapper(new Vek::GUIWidget(VekString("downgrade_seq_wrapper"), card->m_Position.m_X,
                                                           card->m_Position.m_Y, card->m_Position.m_Z));
    Vek::RefPtr<KryGUIWidgetParam> above(new KryGUIWidgetParam(VekString("param")));
    above->SetAbove(true);
    wrapper->InsertObject(above.Get(), Vek::kGuiWidgets, 1);
    wrapper->InsertObject(ctrl.Get(), Vek::kGuiWidgets, 1);
    // From here on IsAnimating is true, and Close refuses until FinishDowngrade clears it.
    m_Wrapper.Reset(wrapper.Get());
    {
        // The controller updates and draws the card itself, so the card leaves the frame's list to
        // avoid being handled twice.
        Vek::RefPtr<KryCardWidget> hold(card);
        RemoveObject(card);
    }
    InsertObject(wrapper.Get(), Vek::kGuiWidgets, 1);
    // Zero starts the fade of the description; a negative value means that no fade is running.
    m_DescFade = 0;
    // Cannot wrap below zero, as the check above ensures m_Gold is at least the price. It is paid
    // at the start, which matches the controller making the change even if it is destroyed early.
    ch->m_Gold -= price;
    ch->UpdateSlotPurchaseHint();
    DisableControls();
}

void KryCardDowngradeFrame::FinishDowngrade() {
    auto* ctrl = Vek::VekCast<KryCardDowngradeCtrlWidget>(m_FinishedCtrl.Get());
    // Cleared first, so that the next UpdateAt does not run this again.
    m_FinishedCtrl.Reset(nullptr);
    if (!ctrl) return;
    // Keeps the controller and its rune list valid after the wrapper that contains it is removed.
    Vek::RefPtr<KryCardDowngradeCtrlWidget> hold(ctrl);
    const Vek::ParentLink* link = ctrl->GetParentLinks();
    Vek::GUIWidget* wrapper = link ? Vek::VekCast<Vek::GUIWidget>(link->m_Parent) : nullptr;
    const Vek::Point3D_f32 at = wrapper ? wrapper->m_Position : Vek::Point3D_f32{};
    for (const auto& rune : ctrl->m_Runes) {
        // Rune positions are relative to the wrapper and become relative to the frame, so they
        // stay in place on screen. With a wrapper at 400, 300, a rune at -90, 240 moves to 310,
        // 540.
        rune->m_Position = {at.m_X + rune->m_Position.m_X, at.m_Y + rune->m_Position.m_Y,
                            at.m_Z + rune->m_Position.m_Z};
        InsertObject(rune.Get(), Vek::kGuiWidgets, 1);
    }
    if (wrapper) {
        Vek::RefPtr<Vek::GUIWidget> gone(wrapper);
        RemoveObject(wrapper);
    }
    // Ends the animating state, which lets Close work again.
    m_Wrapper.Reset(nullptr);
    // Returns the card to the frame's list; m_Card kept it alive in the meantime.
    if (m_Card) InsertObject(m_Card.Get(), Vek::kGuiWidgets, 1);
    EnableControls();
    // Shows the OK button alone. The downgrade button may be enabled already but stays parked
    // until OK leads to Refresh.
    SetButtonLayout(kLayoutDone);
    if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) window->Refresh();
    // The card, the runes and the gold are kept at once.
    KrySaveGameAfterCardChange();
}

bool KryCardDowngradeFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    switch (event.m_Param) {
        // This arrives from inside the controller's own update, while the frame is updating its
        // children. Removing the wrapper here would alter that list in mid-walk, so the sender is
        // only remembered for UpdateAt.
        case kEventFinished: m_FinishedCtrl.Reset(event.m_Sender); return false;
        case kEventClose: Close(true); return false;
        case kEventDowngrade: {
            KryCharacter* ch = Character();
            // The warning applies to disenchants alone, and only while the character's flag is
            // set; the dialog clears that flag when its box is ticked. Otherwise the step starts
            // at once.
            if (KryCardDowngrade::CanDisenchant(GetVariant()) && ch && ch->m_OptionFlags[2]) {
                Vek::RefPtr<KryConfirmDisenchant> ask(new KryConfirmDisenchant(VekString("confirm disenchant")));
                ask->SetOwner(this);
                auto layer = KryGetGameHooks().m_HudLayer;
                if (Vek::AppObject* hud = layer ? layer() : nullptr) hud->InsertObject(ask.Get(), VEK_GROUP_DEFAULT, 0);
                return false;
            }
            StartDowngrade();
            return false;
        }
        case kEventConfirmed: StartDowngrade(); return false;
        case kEventBack: Close(false); return false;
        case kEventOk: {
            const KryCardVariant* v = GetVariant();
            // With no further step possible, the runes fly off and the frame closes. Otherwise
            // Refresh sends them off itself and offers the next level.
            if (!v || (v->GetState() <= 2 && !KryCardDowngrade::CanDisenchant(v))) {
                ReturnRunes();
                Close(false);
            } else {
                Refresh();
            }
            return false;
        }
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

// Rebuilt in each update, because buttons get enabled, disabled and parked as the layout changes.
void KryCardDowngradeFrame::RebuildPadTargets() {
    if (!m_PadLayer) return;
    // The selection is remembered by button address, read before Clear empties the targets. Zero
    // matches no button, so nothing is preselected if there was no valid selection.
    std::uintptr_t current = 0;
    if (m_PadLayer->m_Selected >= 0 && size_t(m_PadLayer->m_Selected) < m_PadLayer->m_Targets.size())
        current = m_PadLayer->m_Targets[size_t(m_PadLayer->m_Selected)].m_Id;
    m_PadLayer->Clear();
    for (Vek::GUIWidget* w : m_Widgets.Members()) {
        auto* b = Vek::VekCast<Vek::GUIButton>(w);
        // Leaves out disabled and parked buttons, so the pad cannot reach something off screen.
        if (!b || !b->m_Enabled || b->m_Position.m_Y >= kParked) continue;
        const f32 l = m_Position.m_X + b->m_Position.m_X, t = m_Position.m_Y + b->m_Position.m_Y;
        const f32 r = l + b->m_Size.m_X, bottom = t + b->m_Size.m_Y;
        const auto id = reinterpret_cast<std::uintptr_t>(b);
        m_PadLayer->AddTarget(id == current, id, true, -1, (l + r) / 2, (t + bottom) / 2, l, t, r, bottom, 0, 0);
    }
}

bool KryCardDowngradeFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the frame alive to the end of the call, even if an event during the base update closes
    // it.
    Vek::RefPtr<KryCardDowngradeFrame> self(this);
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) drawer->PrepareInlineIcons(0);
    // Fades in over a quarter of a second and out over a third, staying between 0 and 1.
    m_GlowValue = std::clamp(m_GlowValue + (m_GlowOn ? 4.0f : -3.0f) * f32(dt), 0.0f, 1.0f);
    // Replaces only the top byte, the alpha, which peaks at 64; a glow value of 0.5 gives 32.
    if (Vek::GUISpriteWidget* glow = m_Glow.Get())
        glow->m_Color =
            Vek::Color((glow->m_Color.m_Value & 0x00FFFFFFu) | (u32(s32(64 * EaseInOutQuad(m_GlowValue))) << 24));
    // Runs for one second from the 0 set in StartDowngrade, taking the alpha from 255 down to 0,
    // and then returns to the idle value of -1.
    if (m_DescFade >= 0) {
        m_DescFade = std::min(1.0f, m_DescFade + f32(dt));
        if (Vek::GUITextWidget* desc = m_DescLabel.Get())
            desc->m_Color = Vek::Color((desc->m_Color.m_Value & 0x00FFFFFFu) |
                                       (u32(s32(255 * EaseInOutQuad(1 - m_DescFade))) << 24));
        if (m_DescFade >= 1) {
            m_DescLabel.Reset(nullptr);
            m_DescFade = -1.0f;
        }
    }
    RebuildPadTargets();
    const bool ok = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // The child list is no longer being walked at this point, so the wrapper can be taken out.
    if (m_FinishedCtrl.Get()) FinishDowngrade();
    return ok;
}

void KryCardDowngradeFrame::Close(bool force) {
    // Applies to a forced close as well, so both the close and back buttons have to wait for the
    // animation.
    if (IsAnimating()) return;
    Vek::GUIFrame::Close(force);
}

// ---- the disenchant warning

KryConfirmDisenchant::KryConfirmDisenchant(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    // As in the downgrade frame, a failed import is logged and the missing controls are skipped.
    if (!Import(0, VekString("frames\\disenchant_warning.proto_frm")))
        Vek::Log(Vek::kLogError, "KryConfirmDisenchant -> frames\\disenchant_warning.proto_frm did not load");
    SetName(name);
    CenterFrame();
    if (Vek::GUIButton* yes = KryGuiChild<Vek::GUIButton>(this, "btn_yes")) yes->SetEventID(kEventYes);
    if (Vek::GUIButton* no = KryGuiChild<Vek::GUIButton>(this, "btn_no")) no->SetEventID(kEventNo);
    if (Vek::GUICheckbox* box = KryGuiChild<Vek::GUICheckbox>(this, "chk_dont_show_again")) {
        box->m_Checked = false;
        m_Checkbox.Reset(box);
    }
    if (m_PadLayer) {
        AddPadNavigationTarget(VekString("btn_yes"), true, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("btn_no"), false, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("chk_dont_show_again"), false, 15, 0, 0, 0, 0, 0);
    }
}

KryConfirmDisenchant::~KryConfirmDisenchant() {
    m_Owner.Reset(nullptr);
    m_Checkbox.Reset(nullptr);
}

// Held weakly, so the warning does not keep the downgrade frame alive and can outlast it.
void KryConfirmDisenchant::SetOwner(Vek::GUIFrame* owner) {
    m_Owner.Reset(owner);
    m_ForwardEvent = KryCardDowngradeFrame::kEventConfirmed;
}

bool KryConfirmDisenchant::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kEventYes) {
        // Keeps the dialog alive through the owner's handler and its own Close.
        Vek::RefPtr<KryConfirmDisenchant> self(this);
        // The owner handles this at once, so StartDowngrade has run before the box is looked at.
        // If the owner is gone, nothing is started.
        if (Vek::GUIFrame* owner = m_Owner.Get()) {
            Vek::GUINotifyEvent forward(m_ForwardEvent, this);
            owner->OnEvent(forward);
        }
        // The box counts only together with yes; after no, the question is asked again next time.
        if (const Vek::GUICheckbox* box = m_Checkbox.Get(); box && box->m_Checked)
            if (KryCharacter* ch = Character()) ch->m_OptionFlags[2] = false;
        Close(false);
        return false;
    }
    if (event.m_Param == kEventNo) {
        Close(false);
        return false;
    }
    return Vek::GUIFrame::OnEvent(event);
}

bool KryConfirmDisenchant::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryConfirmDisenchant> self(this);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    // Pad B is ignored when the pad is not the active input or when input is already blocked for
    // this frame.
    const bool padCancel = pad && !in.m_InputBlocked && pad->IsButtonPressed(Vek::kPadB);
    // Escape and pad B answer no, but only once the dialog is fully shown. They go through
    // OnEvent, so they act exactly like the button.
    if (m_State == Vek::kFrameShown && (in.IsKeyPressed(0x1B) || padCancel)) {
        Vek::GUINotifyEvent no(kEventNo, this);
        OnEvent(no);
        // Uses up the press, so that the same B does not also reach a frame handled later.
        if (padCancel) in.BlockForFrame();
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

/*
 * Builds the list of unidentified card variants and runes, tracks the selected one, and turns gold
 * into revealed cards. UpdateAt drives the page: it advances a running identify-all, builds the
 * widgets on its first call, copies the held card into m_Selected and totals the prices. A single
 * reveal goes from OnEvent to IdentifyCard, which hands the widget to a
 * KryGuiIdentifyCardSequence, while identify-all queues timed steps that StepAll pays for through
 * PayAndIdentify. A legendary card may first pass through a chat vote, whose end sets a flag that
 * the next UpdateAt turns into an identify event. Widgets are held by weak pointers, so each use
 * checks for null.
 */
#include "game/npc/kry_gui_identify_controls.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_sprite_widget.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_legendary_vote_frame.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "launcher/core/lum_achiev_manager.h"
#include "launcher/core/lum_message_box.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUIListBoxCardSection, "KryGUIListBoxCardSection",
                    Vek::ClassSpec<KryGUIListBoxCardSection>().ByName().Base<KryGUIListBoxSection>())
VEK_IMPLEMENT_CLASS(KryGUIIdentifyControls, "KryGUIIdentifyControls",
                    Vek::ClassSpec<KryGUIIdentifyControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

// Launcher achievements: cards revealed at the sage, gold spent on cards.
constexpr u32 kAchievRevealed = 35, kAchievGoldOnCards = 41;
// A rune widget's index while the rune is unidentified, and once revealed.
constexpr u8 kUnidentifiedRune = 100, kRevealedRune = 101;

// Null when no game exists or no character is loaded, so callers test the result before reading
// gold or cards.
KryCharacter* Hero() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// The longest s64 text is 20 characters, and with the three characters of \s0 and the terminator
// it takes 24 of the 32 bytes. An amount of 250 gives "250\s0".
VekString GoldText(s64 amount) {
    char text[32];
    std::snprintf(text, sizeof(text), "%lld\\s0", static_cast<long long>(amount));
    return VekString(text);
}

// The hook may be unset, in which case there is no layer and the features that need one (the
// reveal sequence, the vote, the confirmation box, the flash effects) do not start.
Vek::AppObject* HudLayer() {
    auto layer = KryGetGameHooks().m_HudLayer;
    return layer ? layer() : nullptr;
}

// A button's look parameters sit among its child widgets; the first one found is returned. Callers
// set its m_Active next to the button's own m_Enabled, since the two can differ.
KryGUIButtonParam* ParamOf(Vek::GUIWidget* button) {
    if (!button) return nullptr;
    for (Vek::GUIWidget* w : button->m_Widgets.Members())
        if (auto* param = Vek::VekCast<KryGUIButtonParam>(w)) return param;
    return nullptr;
}

void PlaySound(const char* file) {
    if (!Vek::Audio::IsAvailable()) return;
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists())
        sounds->PlaySound(VekString(file), 1.0f, 0.0f, 1.0f, 0, 0);
}

void RemoveChild(Vek::GUIWidget* parent, const char* name) {
    if (Vek::GUIWidget* child = KryGuiChild<Vek::GUIWidget>(parent, name)) {
        // Leaving the parents may drop the last reference, so this one keeps the child alive until
        // the call has returned.
        Vek::RefPtr<Vek::GUIWidget> hold(child);
        child->RemoveFromParents();
    }
}

// A vote needs a running chat bot with a voting time: one of 0 would never end.
bool LegendaryVoteOn() {
    auto time = KryGetGameHooks().m_ChatBotVotingTime;
    return time && time() > 0;
}

// Without a hero this is 0, so the page is then laid out as for tier 0, without the identify-all
// button.
u32 FreeplayTier() {
    const KryCharacter* hero = Hero();
    return hero ? hero->m_FreeplayLevel : 0;
}

}  // namespace

KryGUIListBoxCardSection::KryGUIListBoxCardSection(const VekString& name, f32 x, f32 y, f32 width, f32 height)
    : KryGUIListBoxSection(name) {
    m_Position = {x, y, 0};
    m_Size = {width, height};
}

KryGUIIdentifyControls::KryGUIIdentifyControls(const VekString& name) : KryGUIPadSupportingControls(name) {}

// Closing the page in the middle of an identify-all still pays for and reveals the waiting cards,
// as far as the gold goes. That has to happen here because the steps belong to the page and vanish
// with it. A reveal sequence still on the HUD layer is taken off as well.
KryGUIIdentifyControls::~KryGUIIdentifyControls() {
    FlushAllSteps();
    if (KryGuiIdentifyCardSequence* sequence = KryGuiIdentifyCardSequence::Get()) {
        Vek::RefPtr<KryGuiIdentifyCardSequence> hold(sequence);
        sequence->RemoveFromParents();
    }
}

// Rarity 2 asks the game for the legendary cost, anything else for the normal one. With no game or
// no widget the result is 0, which means "nothing to price" and not "free"; callers check the
// widget or hero themselves.
s32 KryGUIIdentifyControls::PriceOf(const KryCardWidget* widget) {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    if (!game || !widget) return 0;
    return game->GetIdentifyCost(widget->GetShownRarity() == 2);
}

void KryGUIIdentifyControls::AddCostTooltipLines(Vek::ToolTip* tooltip, const KryCardWidget* widget) const {
    const KryCharacter* hero = Hero();
    if (!tooltip || !widget || !hero) return;
    Vek::Root* root = Vek::Root::Get();
    Vek::SpriteInfoArray* icons =
        KryGUIDrawerBase::s_Instance ? KryGUIDrawerBase::s_Instance->GetInlineIcons() : nullptr;
    constexpr s32 kMargin = Vek::kToolTipDefaultMargin;
    // Picks the wording by comparing the hero's gold with the price: with 300 gold, a price of 300
    // uses the "met" text and 301 the "lacking" one. The price is passed as the text's single
    // argument.
    auto line = [&](const char* met, const char* lacking, s64 price) {
        const VekString key(s64(hero->m_Gold) < price ? lacking : met);
        const std::string gold = std::to_string(price);
        tooltip->AddText(Vek::FormatText(root->GetString(key).c_str(), 1, gold.c_str()).c_str(), 0, 22,
                         Vek::Color(0xFFA4A4A4u), icons, kMargin, kMargin, kMargin, kMargin, 1.2f);
    };
    line("npc_sage_identify_card_ttip_cost_met", "npc_sage_identify_card_ttip_cost_not", std::max(0, PriceOf(widget)));
    // Uses m_AllTotal as UpdateAt last summed it, so this line is only as fresh as the last
    // update.
    if (m_PadLayout && hero->m_FreeplayLevel > 0)
        line("npc_sage_identify_all_card_ttip_cost_met", "npc_sage_identify_all_card_ttip_cost_not", m_AllTotal);
}

// Every check comes before the first change, so a false result leaves the hero and the widget
// untouched. The rune mark doubles as a guard: once it is kRevealedRune, a second call on the same
// widget returns false and takes no more gold.
bool KryGUIIdentifyControls::IdentifyRune(KryCardWidget* widget, bool save) {
    KryCharacter* hero = Hero();
    if (!hero || !widget || widget->m_Rune != kUnidentifiedRune || hero->m_DiscoveredCards == 0) return false;
    // Clamped at 0 so that a negative cost could not turn the subtraction below into a gain. The
    // gold test is done in s64 because the gold is unsigned and the price signed.
    const s32 price = std::max(0, PriceOf(widget));
    if (s64(hero->m_Gold) < price) {
        Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> identify: %d gold needed, %u held", price,
                 unsigned(hero->m_Gold));
        return false;
    }
    // The clamp keeps the kind at 4 or below, as it is used as an index into m_UpgradeCounters.
    const u8 type = std::min<u8>(hero->PickIdentifyRewardKind(), 4);
    --hero->m_DiscoveredCards;
    widget->m_Rune = kRevealedRune;
    widget->m_RuneKind = type;
    // Passes the new count and not the increase: with 2 runes of this kind held, the call gets 3.
    hero->NotifyUpgrade(type, s32(hero->m_UpgradeCounters[type]) + 1);
    hero->m_Gold -= u32(price);
    hero->UpdateSlotPurchaseHint();
    if (LumAchievManager::Exists()) {
        LumAchievManager::Get()->AddProgress(kAchievGoldOnCards, price);
        LumAchievManager::Get()->AddProgress(kAchievRevealed, 1);
    }
    if (type == 4) PlaySound("sound_kry\\card_choir_truth.ogg");
    if (type == 2) PlaySound("sound_kry\\card_choir_life.ogg");
    if (type == 3) PlaySound("sound_kry\\card_choir_death.ogg");
    Vek::Log(Vek::kLogInfo, "KryGUIIdentifyControls -> a rune of type %u identified for %d gold", unsigned(type),
             price);
    if (save && !KrySaveGameAfterCardChange())
        Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> the identified rune was not saved");
    return true;
}

// A widget with no card and the rune type goes to IdentifyRune; all others need a card and a shown
// variant. Variants in state 2 or above are refused, so calling this twice for one widget charges
// once. Callers that identify several cards in a row pass save as false and save once after the
// loop.
bool KryGUIIdentifyControls::PayAndIdentify(KryCardWidget* widget, bool save) {
    if (widget && !widget->GetCard() && widget->m_Type == KryCardWidget::kTypeRune) return IdentifyRune(widget, save);
    KryCharacter* hero = Hero();
    KryCard* card = widget ? widget->GetCard() : nullptr;
    KryCardVariant* variant = widget ? widget->GetShownVariant() : nullptr;
    if (!hero || !card || !variant || variant->GetState() >= 2) return false;
    const s32 price = std::max(0, PriceOf(widget));
    if (s64(hero->m_Gold) < price) {
        Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> identify: %d gold needed, %u held", price,
                 unsigned(hero->m_Gold));
        return false;
    }
    card->SetVariantState(2, variant);
    // The newly identified variant becomes the current one only if the card has none; a choice
    // already made is kept.
    if (!card->GetCurrentVariant()) card->SetCurrentVariant(variant);
    hero->m_Gold -= u32(price);
    hero->UpdateSlotPurchaseHint();
    if (LumAchievManager::Exists()) {
        LumAchievManager::Get()->AddProgress(kAchievGoldOnCards, price);
        LumAchievManager::Get()->AddProgress(kAchievRevealed, 1);
    }
    Vek::Log(Vek::kLogInfo, "KryGUIIdentifyControls -> card %u identified for %d gold", unsigned(card->GetCardId()),
             price);
    if (save && !KrySaveGameAfterCardChange())
        Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> the identified card was not saved");
    return true;
}

Vek::GUIWidget* KryGUIIdentifyControls::ListBox() const {
    return KryGuiChild<Vek::GUIWidget>(const_cast<KryGUIIdentifyControls*>(this), "listbox");
}

void KryGUIIdentifyControls::Rebuild() {
    // RemoveObject changes the member list, so the loop runs over a copy. The copy's references
    // also keep the widgets alive until all are detached.
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(m_Widgets.Members().begin(), m_Widgets.Members().end());
    for (auto& w : old) RemoveObject(w.Get());
    // Cleared before loading, so that nothing uses the old section if the layout brings no list
    // box and FillCardList makes no new one.
    m_Cards.Reset(nullptr);
    Vek::File* file = Vek::Root::Get()->OpenFile(VekString(kLayoutFile), true);
    if (file) {
        Vek::BasicSerializator ser(file, false);
        ser.LoadHierarchy(this, false, false);
        file->Release();
    }
    const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    // In a pad control mode the buttons and the separator go and the list grows by 100 in height.
    // FillCardList then finds no buttons and leaves their weak pointers null, which
    // RefreshIdentifyButton and UpdateAt accept.
    if (game && game->GetPadControlMode() != 0) {
        if (Vek::GUIWidget* list = ListBox()) list->SetSize(list->m_Size.m_X, list->m_Size.m_Y + 100);
        RemoveChild(this, "btn_identify");
        RemoveChild(this, "btn_all");
        RemoveChild(this, "separator mid");
    }
    FillCardList();
}

// Expects the layout's widgets to be in place, so it runs after the load in Rebuild. It fills the
// list first, then wires the buttons to their event numbers; a widget absent from the layout is
// skipped.
void KryGUIIdentifyControls::FillCardList() {
    Vek::GUIWidget* list = ListBox();
    KryCharacter* hero = Hero();
    if (list && hero) {
        Vek::RefPtr<KryGUIListBoxCardSection> section(new KryGUIListBoxCardSection(VekString("cards"), 0, 0, 250, 250));
        m_Cards.Reset(section.Get());
        section->m_Table = false;
        section->SetLabel(Text("npc_sage_identify_cards_header"));
        std::vector<Vek::RefPtr<KryCardWidget>> widgets;
        for (u32 i = 0; i < hero->GetCardCount(); ++i) {
            auto* card = dynamic_cast<KryCard*>(hero->GetCard(i));
            if (!card) continue;
            for (u32 v = 0; v < card->GetVariantCount(); ++v) {
                KryCardVariant* variant = card->VariantAt(v);
                // State 1 is the one that gets listed; PayAndIdentify later moves the variant to
                // state 2. A card with two variants in state 1 gets two widgets.
                if (!variant || variant->GetState() != 1) continue;
                Vek::RefPtr<KryCardWidget> w(new KryCardWidget(card->GetName(), 0, 0, 0));
                w->SetLocation(KryCardWidget::kLocationIdentify);
                w->SetType(KryCardWidget::kTypeCard);
                w->SetCard(card);
                w->SetVariant(variant);
                widgets.push_back(w);
            }
        }
        // Then one a rune still unidentified.
        for (u32 n = 0; n < hero->m_DiscoveredCards; ++n) {
            Vek::RefPtr<KryCardWidget> w(new KryCardWidget(VekString("fake"), 0, 0, 0));
            w->SetLocation(KryCardWidget::kLocationIdentify);
            w->SetType(KryCardWidget::kTypeRune);
            // Shown as an unidentified find's rune (its type is drawn as it is revealed).
            w->m_RuneKind = 4;
            w->AssignRune(kUnidentifiedRune, true, false);
            widgets.push_back(w);
        }
        // Shown in random order.
        Vek::RandomEngine& random = Vek::GetRandomEngine();
        // A Fisher-Yates shuffle from the back: with 3 widgets, index 2 swaps with one of 0 to 2,
        // then index 1 with one of 0 to 1. An empty list or a single widget never enters the loop,
        // so there is no modulo by zero.
        for (size_t i = widgets.size(); i > 1; --i) std::swap(widgets[i - 1], widgets[random.Next() % i]);
        f32 x = 60, y = 70;
        u32 rows = widgets.empty() ? 0 : 1;
        for (auto& w : widgets) {
            // Wraps when the next widget would reach the list's right edge. With a list width of
            // 500, x takes 60, 180, 300 and 420; at 540 the test 600 >= 500 starts a new row, so
            // four fit. Five widgets then make 2 rows and a section height of 320.
            if (x + 60 >= list->m_Size.m_X) {
                x = 60;
                y += 160;
                ++rows;
            }
            w->SetPosition({x, y, 0});
            x += 120;
            section->InsertObject(w.Get(), VEK_GROUP_DEFAULT, 0);
        }
        section->SetSize(list->m_Size.m_X, 160.0f * f32(rows));
        list->InsertObject(section.Get(), VEK_GROUP_DEFAULT, 0);
        if (auto* box = Vek::VekCast<KryGUIListBox>(list)) {
            // The header takes the page's button font.
            if (!box->GetFont())
                if (auto* back = Vek::VekCast<Vek::GUIButton>(FindObjectByPath(VekString("buttons/back"), '/')))
                    box->SetFont(back->GetFont());
            box->UpdateScrollbar();
        }
        // The label stays when nothing is listed and goes once there is at least one widget.
        if (!widgets.empty()) RemoveChild(this, "lbl_none");
    }
    Vek::GUIButton* identify = KryGuiChild<Vek::GUIButton>(this, "btn_identify");
    m_IdentifyButton.Reset(identify);
    if (identify) {
        identify->m_Table = false;
        identify->SetLabel(VekString(""));
        identify->SetEventID(kEventIdentify);
        Vek::GUITextWidget* label = KryGuiChild<Vek::GUITextWidget>(identify, "label");
        if (label) {
            label->m_Table = false;
            label->SetLabel(Text("npc_sage_identify_card_btn_label"));
        }
        m_IdentifyLabel.Reset(label);
        Vek::GUITextWidget* cost = KryGuiChild<Vek::GUITextWidget>(identify, "cost");
        if (cost) {
            KryCardDowngrade::SetUpGoldLabel(cost);
            // Stands only until RefreshIdentifyButton writes the real price, which UpdateAt calls
            // right after each Rebuild.
            cost->SetLabel(VekString("1000\\s0"));
        }
        m_IdentifyPrice.Reset(cost);
        // At tier 0 the identify-all button is removed below, and this button gets its own place
        // and size.
        if (FreeplayTier() == 0) {
            identify->SetPosition({119, 486, identify->m_Position.m_Z});
            identify->SetSize(351, 40);
        }
    }
    Vek::GUIButton* all = KryGuiChild<Vek::GUIButton>(this, "btn_all");
    if (all && FreeplayTier() == 0) {
        // Keeps the button alive while it leaves its parents. Setting the pointer to null
        // afterwards leaves m_AllButton empty, so UpdateAt skips it.
        Vek::RefPtr<Vek::GUIButton> hold(all);
        all->RemoveFromParents();
        all = nullptr;
    } else if (all) {
        all->SetEventID(kEventIdentifyAll);
        if (Vek::GUITextWidget* cost = KryGuiChild<Vek::GUITextWidget>(all, "cost")) {
            cost->m_Table = false;
            cost->SetLabel(VekString("\\szA"));
            if (auto icons = KryGetCardHooks().m_DrawerIcons) cost->SetSpriteInfoArray(icons());
        }
    }
    m_AllButton.Reset(all);
    if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons"))
        if (Vek::GUIButton* back = KryGuiChild<Vek::GUIButton>(buttons, "back")) {
            back->SetEventID(kEventBack);
            back->m_Table = true;
            back->SetLabel(VekString("npc_btn_back"));
        }
}

// Has to be called after anything that changes the selection or recreates the widgets, as it
// derives the button's price, tooltip, state and event from m_Selected and the hero's gold.
void KryGUIIdentifyControls::RefreshIdentifyButton() {
    Vek::GUIButton* button = m_IdentifyButton.Get();
    if (!button) return;
    KryCardWidget* selected = m_Selected.Get();
    const KryCharacter* hero = Hero();
    // Without a selection the normal price is shown.
    const s32 price = PriceOf(selected);
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    const s32 shown = selected ? price : game ? game->GetIdentifyCost(false) : 0;
    if (Vek::GUITextWidget* cost = m_IdentifyPrice.Get()) cost->SetLabel(GoldText(shown));
    // Enough gold alone makes the button look active; it takes a selection as well to enable it.
    // With 500 gold, a price of 400 and no card picked, it looks active, stays disabled and its
    // tooltip asks for a selection. With 300 gold the tooltip speaks of the gold instead.
    const bool goldOk = hero && s64(hero->m_Gold) >= shown;
    const bool possible = selected && goldOk;
    if (possible)
        button->SetTooltipText(VekString(""));
    else
        button->SetTooltipText(
            Text(goldOk ? "npc_sage_identify_card_btn_not_sel_ttip" : "npc_sage_identify_card_btn_no_gold_ttip"));
    if (KryGUIButtonParam* param = ParamOf(button)) param->m_Active = goldOk;
    button->m_Enabled = possible;
    if (Vek::GUITextWidget* label = m_IdentifyLabel.Get()) label->m_Color = Vek::Color(0xFFFFFFFFu);
    if (Vek::GUITextWidget* cost = m_IdentifyPrice.Get()) cost->m_Color = Vek::Color(0xFFFFFFFFu);
    // Changes only the alpha byte: 96 when a click would work, 0 to hide the glow. The colour bits
    // stay as the layout set them.
    if (auto* glow = KryGuiChild<Vek::GUISpriteWidget>(button, "glow"))
        glow->m_Color = Vek::Color((glow->m_Color.m_Value & 0xFFFFFFu) | (possible ? 96u << 24 : 0u));
    // The event is chosen here, ahead of the click. OnEvent still checks whether a vote can be
    // held and falls back to a plain identify.
    button->SetEventID(selected && selected->GetShownRarity() == 2 && LegendaryVoteOn() ? kEventVote : kEventIdentify);
}

// Returns the first widget that shows the card, whichever of its variants that is; null when there
// is no list or no match.
KryCardWidget* KryGUIIdentifyControls::FindCardWidget(const KryCard* card) const {
    KryGUIListBoxCardSection* section = m_Cards.Get();
    if (!section || !card) return nullptr;
    for (Vek::GUIWidget* w : section->m_Widgets.Members())
        if (auto* cw = Vek::VekCast<KryCardWidget>(w); cw && cw->GetCard() == card) return cw;
    return nullptr;
}

// A null widget means the current selection. No gold is taken in this method: it checks that the
// price can be met and passes the widget to the sequence. It also does nothing while another
// sequence exists.
void KryGUIIdentifyControls::IdentifyCard(KryCardWidget* widget) {
    if (widget) m_Selected.Reset(widget);
    KryCardWidget* selected = m_Selected.Get();
    if (!selected) {
        Vek::Log(Vek::kLogError, "Identify: card not selected");
        return;
    }
    const KryCharacter* hero = Hero();
    if (!hero || s64(hero->m_Gold) < PriceOf(selected) || KryGuiIdentifyCardSequence::Get()) return;
    Vek::AppObject* layer = HudLayer();
    KryGUIListBoxCardSection* section = m_Cards.Get();
    if (!layer || !section) return;
    // UpdateAt copies the held card into m_Selected, so a card still held could be selected again
    // after the reset below.
    DropHeldCard();
    // The section is about to let go of the widget and m_Selected is weak, so this reference
    // carries it through the rest of the method.
    Vek::RefPtr<KryCardWidget> hold(selected);
    // The widget's place on the screen.
    const Vek::Point3D_f32 page = GetAbsolutePosition();
    // Adds up the offsets of page, section and list box, plus the section header's height.
    // Scrolling moves the content up, so the scroll position is subtracted: a list scrolled by 40
    // gives a y smaller by 40.
    f32 x = page.m_X + section->m_Position.m_X, y = page.m_Y + section->m_Position.m_Y;
    Vek::GUIWidget* list = ListBox();
    if (auto* box = Vek::VekCast<KryGUIListBox>(list)) {
        x += box->m_Position.m_X;
        y += box->m_Position.m_Y + box->m_SectionHeaderHeight -
             (box->m_Scrollbar ? f32(box->m_Scrollbar->GetScrollPosition()) : 0.0f);
    }
    Vek::RefPtr<KryGuiIdentifyCardSequence> sequence(new KryGuiIdentifyCardSequence(selected, x, y, 0, false, false));
    layer->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
    m_Selected.Reset(nullptr);
    section->RemoveObject(selected);
    RefreshIdentifyButton();
}

// Besides the selected legendary, the hero must have at least one variant candidate of rarity 2,
// as the vote needs something to put against it.
bool KryGUIIdentifyControls::CanHoldLegendaryVote() const {
    const KryCardWidget* selected = m_Selected.Get();
    const KryCharacter* hero = Hero();
    return selected && selected->GetCard() && selected->GetShownRarity() == 2 && LegendaryVoteOn() && hero &&
           hero->CountVariantCandidates(2) > 0;
}

bool KryGUIIdentifyControls::StartLegendaryVote() {
    Vek::AppObject* layer = HudLayer();
    if (!CanHoldLegendaryVote() || !layer || KryLegendaryVoteFrame::Get()) return false;
    Vek::RefPtr<KryLegendaryVoteFrame> frame(new KryLegendaryVoteFrame(VekString("Confirm Unlock")));
    // Remembered apart from m_Selected, because the selection can change while the chat votes.
    m_VoteWidget.Reset(m_Selected.Get());
    frame->StartVote(m_Selected.Get());
    // The frame lives on the HUD layer and may outlast the page, so its callbacks hold the page
    // weakly and do nothing once it is gone.
    Vek::WeakPtr<KryGUIIdentifyControls> page(this);
    frame->SetWinnerCallback([page](KryCardVariant* variant) {
        KryGUIIdentifyControls* self = page.Get();
        KryCardWidget* widget = self ? self->m_VoteWidget.Get() : nullptr;
        if (!widget || !variant || !variant->GetCard()) return;
        // The winner replaces the card and variant inside the same widget, so the identify that
        // follows pays for and reveals the winner without knowing about the vote.
        widget->SetCard(variant->GetCard());
        widget->SetVariant(variant);
    });
    frame->SetClosedCallback([page] {
        // Only raises a flag; the identify itself runs in the page's next UpdateAt and not inside
        // the frame's callback.
        if (KryGUIIdentifyControls* self = page.Get()) self->m_VoteIdentifyPending = true;
    });
    layer->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
    return true;
}

// Queues one step for each card widget in the list and charges nothing yet. m_AllRunning refuses a
// second start until StepAll or FlushAllSteps has cleared it.
void KryGUIIdentifyControls::IdentifyAll() {
    const KryCharacter* hero = Hero();
    KryGUIListBoxCardSection* section = m_Cards.Get();
    if (m_AllRunning || !hero || !section || s64(hero->m_Gold) < s64(m_AllTotal)) return;
    FlushAllSteps();
    m_AllRunning = true;
    m_AllTotal = 0;
    DropHeldCard();
    m_Selected.Reset(nullptr);
    u32 i = 0;
    for (Vek::GUIWidget* w : section->m_Widgets.Members())
        if (auto* cw = Vek::VekCast<KryCardWidget>(w)) {
            AllStep step;
            // The timers start below zero to space the reveals. The third card starts at -0.4 and
            // is identified when it reaches 0.25, that is after 0.65 s.
            step.m_Timer = -0.2f * f32(i++);
            step.m_Widget.Reset(cw);
            m_AllSteps.push_back(step);
        }
}

// Each step flashes at 0.1, is paid for at 0.25 and is dropped at 0.3. An event fires when the
// timer crosses its mark, so it happens once, and a long frame skips none: going from 0 to 0.5 in
// one call does all three.
void KryGUIIdentifyControls::StepAll(VekTime dt) {
    if (m_AllSteps.empty()) return;
    bool any = false;
    for (AllStep& step : m_AllSteps) {
        KryCardWidget* w = step.m_Widget.Get();
        if (!w) continue;
        any = true;
        const f32 before = step.m_Timer;
        step.m_Timer += f32(dt);
        if (before < 0.1f && step.m_Timer >= 0.1f)
            if (Vek::EffectManager* fx = Vek::EffectManager::Get(); fx && HudLayer()) {
                Vek::RefPtr<Vek::EffectInstObj> flash(
                    fx->CreateObjInstance(VekString("effects\\card_ident_all.vek"), VekString("ident_all_fx"),
                                          w->m_ScreenPos.m_X, w->m_ScreenPos.m_Y, 0, true, false));
                if (flash) {
                    flash->m_Flags |= Vek::EffectInstanceBase::kRemoveWhenFinished;
                    HudLayer()->InsertObject(flash.Get(), VEK_GROUP_DEFAULT, 0);
                }
            }
        if (before < 0.25f && step.m_Timer >= 0.25f) {
            // Leaving kLocationIdentify marks the step as handled: FlushAllSteps will not pay for
            // it again, and UpdateAt no longer counts its price in the total.
            w->SetLocation(KryCardWidget::kLocationScreen);
            // Read before the payment, while the widget still shows the card being identified.
            const bool legendary = w->GetShownRarity() == 2;
            if (PayAndIdentify(w, false))
                PlaySound(legendary ? "sound_kry\\card_choir_2.ogg" : "sound_kry\\card_choir_1.ogg");
            w->m_Flags |=
                KryCardWidget::kFlagHoverGlow | KryCardWidget::kFlagExtendedTooltip | KryCardWidget::kFlagUnseen;
            if (auto refresh = KryGetCharacterHooks().m_CardsWindowChanged) refresh();
        }
        if (step.m_Timer >= 0.3f) step.m_Widget.Reset(nullptr);
    }
    // Reached on the call after the last step was dropped, or when the remaining widgets are gone.
    // The cards were paid for without saving, so this one save covers the whole run.
    if (!any) {
        m_AllSteps.clear();
        m_AllRunning = false;
        if (!KrySaveGameAfterCardChange())
            Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> the identified cards were not saved");
    }
}

void KryGUIIdentifyControls::FlushAllSteps() {
    bool revealed = false;
    // Skips widgets already at kLocationScreen, since StepAll has dealt with them. The others are
    // identified at once, with no flash or choir sound, and without a save for each.
    for (AllStep& step : m_AllSteps)
        if (KryCardWidget* w = step.m_Widget.Get(); w && w->m_Location != KryCardWidget::kLocationScreen) {
            w->SetLocation(KryCardWidget::kLocationScreen);
            revealed |= PayAndIdentify(w, false);
        }
    m_AllSteps.clear();
    m_AllRunning = false;
    if (revealed && !KrySaveGameAfterCardChange())
        Vek::Log(Vek::kLogError, "KryGUIIdentifyControls -> the identified cards were not saved");
}

// The order matters: the steps run before the total is summed, so cards revealed in this frame are
// already left out of it, and the list is built before anything reads it.
bool KryGUIIdentifyControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Keeps the page alive to the end of the call, even if leaving the page or handling an event
    // below drops its other references.
    Vek::RefPtr<KryGUIIdentifyControls> self(this);
    StepAll(dt);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (!m_Built) {
        m_PadLayout = in.m_PadInput;
        Rebuild();
        RefreshIdentifyButton();
        m_Built = true;
    }
    if (HeldCard() != m_Selected.Get()) {
        KryCardWidget* held = HeldCard();
        // A held card counts as a selection only while it sits in the identify list; any other
        // held card leaves the selection empty.
        m_Selected.Reset(held && held->m_Location == KryCardWidget::kLocationIdentify ? held : nullptr);
        RefreshIdentifyButton();
    }
    KryCharacter* hero = Hero();
    m_AllTotal = 0;
    u32 count = 0;
    if (KryGUIListBoxCardSection* section = m_Cards.Get())
        for (Vek::GUIWidget* w : section->m_Widgets.Members())
            if (auto* cw = Vek::VekCast<KryCardWidget>(w)) {
                ++count;
                // Only cards still waiting add to the total. With two at 100 and one at 400 it is
                // 600, and it falls to 500 once a 100 card is revealed.
                if (cw->m_Location == KryCardWidget::kLocationIdentify) m_AllTotal += u32(std::max(0, PriceOf(cw)));
            }
    if (Vek::GUIButton* all = m_AllButton.Get()) {
        const bool can = !m_AllRunning && hero && s64(hero->m_Gold) >= s64(m_AllTotal) && count > 0;
        all->m_Enabled = can;
        if (KryGUIButtonParam* param = ParamOf(all)) param->m_Active = can;
    }
    // Applied on each update, as RefreshIdentifyButton knows nothing of the run and could enable
    // the button again.
    if (m_AllRunning)
        if (Vek::GUIButton* identify = m_IdentifyButton.Get()) {
            identify->m_Enabled = false;
            if (KryGUIButtonParam* param = ParamOf(identify)) param->m_Active = false;
        }
    // Switching between pad and other input loads the layout afresh. The button must be refreshed
    // too, because the new widgets carry only the layout's values.
    if (bool(in.m_PadInput) != m_PadLayout) {
        m_PadLayout = in.m_PadInput;
        Rebuild();
        RefreshIdentifyButton();
    }
    if (KryGuiIdentifyCardSequence::Get())
        if (auto* list = Vek::VekCast<KryGUIListBox>(ListBox()))
            if (Vek::GUIScrollbar* bar = list->m_Scrollbar.Get()) m_ListScroll = -f32(bar->GetScrollPosition());
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    if (pad && !in.m_InputBlocked && pad->IsButtonPressed(Vek::kPadB)) {
        in.BlockForFrame();
        RefreshParents();
        return false;
    }
    if (m_VoteIdentifyPending) {
        // Cleared first so that the identify is sent once. It is sent as kEventIdentify and not
        // kEventVote, which could open another vote.
        m_VoteIdentifyPending = false;
        // The voted card, even when the selection moved during the vote.
        if (KryCardWidget* voted = m_VoteWidget.Get()) m_Selected.Reset(voted);
        Vek::GUINotifyEvent identify(kEventIdentify, this);
        OnEvent(identify);
    }
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

// When a drawer is set it draws the children in place of the base class.
bool KryGUIIdentifyControls::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet())
        return drawer->DrawChildren(this, dt, x, y, z, clip);
    return KryGUIPadSupportingControls::RenderAt(dt, x, y, z, clip);
}

bool KryGUIIdentifyControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    Vek::RefPtr<KryGUIIdentifyControls> self(this);
    switch (event.m_Param) {
        case kEventBack: RefreshParents(); return false;
        // Stops here if a vote is already open or one has just started. If none can be held, for
        // instance because the hero has no candidate left, the card is identified directly.
        case kEventVote:
            // The chat is still voting on a card.
            if (KryLegendaryVoteFrame::Get() || StartLegendaryVote()) return false;
            [[fallthrough]];
        case kEventIdentify: IdentifyCard(nullptr); return false;
        case kEventIdentifyAll: {
            const KryCharacter* hero = Hero();
            Vek::AppObject* layer = HudLayer();
            if (!hero || s64(hero->m_Gold) < s64(m_AllTotal) || !layer) return false;
            Vek::RefPtr<LumMessageBox2> box(new LumMessageBox2(VekString("msg_ident_all_warn_title")));
            box->SetLabel(Text("msg_ident_all_warn_title"));
            char total[16];
            // A u32 has at most 10 digits, so 16 bytes are enough.
            std::snprintf(total, sizeof(total), "%u", m_AllTotal);
            box->Setup(this, Vek::FormatText(Text("msg_ident_all_warn_text"), 1, total), 3, 0, false, false);
            box->SetOkText(Text("kry_btn_yes"));
            box->SetCancelText(Text("kry_btn_no"));
            if (auto icons = KryGetCardHooks().m_DrawerIcons)
                if (Vek::GUITextWidget* label = box->m_Label.Get()) label->SetSpriteInfoArray(icons());
            layer->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
            return false;
        }
        // Accepted only from a message box. The gold may have changed while the box was open, and
        // IdentifyAll compares it with the total again.
        case kEventConfirmAll:
            if (Vek::VekCast<LumMessageBox2>(event.m_Sender)) IdentifyAll();
            return false;
        default: return KryGUIPadSupportingControls::OnEvent(event);
    }
}

/*
 * Connects the game's hook tables to the GUI classes, so that code firing a hook needs no
 * knowledge of the windows it reaches. KryInstallGui is the entry and fills the slots for the card
 * screens, the drawer and the progress bar, besides calling the installers of the icon helper and
 * the cauldron widgets. The functions put into the slots capture nothing and look up their window
 * or drawer when fired, so windows may open and close freely afterwards. The call has to come
 * before the first use of these hooks.
 */
#include "game/gui/kry_gui_install.h"

#include "engine/graphics/textures/texture_files.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_card_downgrade_select_frame.h"
#include "game/gui/cards/kry_card_variant_frame.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/kry_icon_helper.h"
#include "game/gui/look/kry_cauldron.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/npc/kry_gui_fuse_controls.h"
#include "game/gui/npc/kry_sell_runes_controls.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"

#include <algorithm>

namespace {

// Null for a drawer that is not a KryGUIDrawerBase, such as one of another look; the hooks below
// then skip their work or answer with nothing.
KryGUIDrawerBase* AsGameDrawer(Vek::IGUIDrawer* drawer) { return Vek::VekCast<KryGUIDrawerBase>(drawer); }

// The card half the game drawer draws now or defers.
bool DrawCardHalf(Vek::GUIWidget* w, VekTime, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // A widget that is no card is passed over, yet the result is still true.
    if (auto* card = Vek::VekCast<KryCardWidget>(w)) card->DrawCard({x, y, z}, 1.0f, clip);
    return true;
}

bool UpgradeTabShown() {
    KryGUICardsFrame* window = KryGUICardsFrame::Get();
    return window && window->GetSelectedTab() == KryGUICardsFrame::kTabUpgrades;
}

// The cards window's and the variant picker's slots.
void InstallCardScreens() {
    KryGetCharacterHooks().m_CardsWindowChanged = [] {
        if (KryGUICardsFrame* window = KryGUICardsFrame::Get()) window->Refresh();
    };
    // The same function also fills the card screens' slot below, so both tables agree on whether
    // the upgrade tab is showing. A closed window counts as not showing.
    KryGetGameHooks().m_CardsWindowUpgradeTab = &UpgradeTabShown;
    KryCardScreenHooks& screens = KryGetCardScreenHooks();
    screens.m_UpgradeTabShown = &UpgradeTabShown;
    screens.m_SetPadSlot = [](s32 slot) {
        // Accepts 0 up to kCardSlots - 1 and only while the cards window exists; -1 or kCardSlots
        // itself leaves the old selection. The cast keeps the comparison signed, so a negative
        // slot is not turned into a huge one.
        if (KryGUICardsFrame::Get() && slot >= 0 && slot < s32(KryCharacter::kCardSlots)) KryPadSelectedSlot() = slot;
    };
    screens.m_SelectBarCard = [](KryCard* card, s32) {
        // A card without a widget in the window leaves the present selection as it is.
        if (KryGUICardsFrame* window = KryGUICardsFrame::Get())
            if (KryCardWidget* w = window->FindCardWidget(card)) window->m_PadSelected = w;
    };
    screens.m_FindRuneWidget = [](u8 kind, bool force) -> KryCardWidget* {
        KryGUICardsFrame* window = KryGUICardsFrame::Get();
        return window ? window->FindFreeSlotWidget(kind, force) : nullptr;
    };
    screens.m_FindCardWidget = [](KryCard* card) -> KryCardWidget* {
        KryGUICardsFrame* window = KryGUICardsFrame::Get();
        // A window that is already disappearing counts as closed, so no caller gets a widget from
        // a frame on its way out.
        return window && window->m_State != Vek::kFrameDisappearing ? window->FindCardWidget(card) : nullptr;
    };
    screens.m_VariantFrameOpen = [] { return KryCardVariantFrame::Get() != nullptr; };
    screens.m_OpenVariantFrame = [](KryCard* card) {
        auto layer = KryGetGameHooks().m_HudLayer;
        // The layer slot may itself be unset, so it is tested before the call. Without a card or a
        // HUD, or with a picker already open, nothing is created.
        Vek::AppObject* hud = layer ? layer() : nullptr;
        if (!card || !hud || KryCardVariantFrame::Get()) return;
        // The local reference keeps the picker alive through the insertion and ShowVariants. When
        // it goes out of scope, only references taken elsewhere remain.
        Vek::RefPtr<KryCardVariantFrame> picker(new KryCardVariantFrame(VekString("e3_participation")));
        hud->InsertObject(picker.Get(), VEK_GROUP_DEFAULT, 0);
        picker->ShowVariants(card);
    };
    screens.m_ChooseVariant = [](KryCardWidget* widget) {
        if (KryCardVariantFrame* picker = KryCardVariantFrame::Get()) picker->SelectVariant(widget);
    };
    screens.m_CloseVariantFrame = [] {
        if (KryCardVariantFrame* picker = KryCardVariantFrame::Get()) picker->Close(false);
    };
    screens.m_DowngradeFrameOpen = [] { return KryCardDowngradeSelectFrame::Get() != nullptr; };
    screens.m_DowngradeTake = [](KryCardWidget* widget) {
        if (KryCardDowngradeSelectFrame* select = KryCardDowngradeSelectFrame::Get())
            select->OpenDowngradeFrame(widget);
    };
    screens.m_FuseSocket = [](u8 kind) -> KryCardWidget* {
        KryGUIFuseControls* fuse = KryGUIFuseControls::Get();
        return fuse ? fuse->FindFreeSlot(kind) : nullptr;
    };
    screens.m_FuseRuneChanged = [](KryCardWidget* widget) {
        if (KryGUIFuseControls* fuse = KryGUIFuseControls::Get()) fuse->OnRunePlaced(widget);
    };
    screens.m_RuneSaleTake = [](KryCardWidget* widget) {
        if (KrySellRunesControls* sale = KrySellRunesControls::Get()) sale->SellRune(widget);
    };
}

}  // namespace

void KryInstallGui() {
    InstallCardScreens();
    KryInstallIconHelper();
    KryInstallCauldronWidgets();
    KryCardHooks& cards = KryGetCardHooks();
    // Needs the full KryGUIDrawer as the current drawer; a plain KryGUIDrawerBase is not enough
    // here, while the icon slot below accepts both. False tells the caller that no such drawer
    // took the card, or that the drawer itself declined.
    cards.m_DrawWithGameDrawer = [](KryCardWidget* widget, VekTime dt, f32 x, f32 y, f32 z,
                                    const Vek::ClipRect* clip) {
        auto* drawer = Vek::VekCast<KryGUIDrawer>(Vek::IGUIDrawer::GetCurrentIfSet());
        return drawer && drawer->DrawCardWidgetEntry(widget, &DrawCardHalf, dt, x, y, z, clip);
    };
    cards.m_DrawerIcons = []() -> Vek::SpriteInfoArray* {
        KryGUIDrawerBase* game = AsGameDrawer(Vek::IGUIDrawer::GetCurrentIfSet());
        return game ? game->GetInlineIcons() : nullptr;
    };
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_GameDrawerBase = []() -> Vek::IGUIDrawer* { return KryGUIDrawerBase::s_Instance; };
    // The new object is returned as a bare pointer and not kept here, so looking after it falls to
    // the caller.
    hooks.m_CreateGameDrawerBase = []() -> Vek::IGUIDrawer* { return new KryGUIDrawerBase(); };
    hooks.m_PrepareGameDrawerFiles = [] {
        for (const VekString& file : KryGUIDrawerBase::GetLookFiles())
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".tex") == 0) Vek::PrepareTextureFiles(file);
    };
    hooks.m_GameDrawer = []() -> Vek::IGUIDrawer* { return KryGUIDrawer::Get(); };
    hooks.m_CreateGameDrawer = []() -> Vek::IGUIDrawer* { return new KryGUIDrawer(); };
    hooks.m_RefreshInputGlyphs = [](Vek::IGUIDrawer* drawer, s32 kind) {
        // Works on the drawer passed in, which need not be the current one.
        if (KryGUIDrawerBase* game = AsGameDrawer(drawer)) game->PrepareInlineIcons(kind);
    };
    hooks.m_SyncProgressBar = [](f32 seconds) {
        KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get();
        if (bar) bar->SyncWithCrosscut(seconds);
        // Tells the caller whether there was a bar to synchronise.
        return bar != nullptr;
    };
    hooks.m_SetProgressBarPosition = [](s32 position) {
        // Negative positions are raised to 0 before the cast; u32(-5) would otherwise become
        // 4294967291.
        if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) bar->JumpScrollTo(u32(std::max(position, 0)));
    };
    KryGetLevelEntryHooks().m_HideGameProgressBar = [] {
        if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) {
            // Cleared before SnapSlide, so that the snap already finds the bar marked as hidden.
            bar->m_Shown = false;
            bar->SnapSlide();
        }
    };
    hooks.m_GetInlineIcons = [](Vek::IGUIDrawer* drawer, u32& count, const Vek::SpriteInfo*& icons) {
        // Set first, so a drawer of another look or a missing table yields an empty list and not
        // the caller's old values.
        count = 0;
        icons = nullptr;
        KryGUIDrawerBase* game = AsGameDrawer(drawer);
        if (Vek::SpriteInfoArray* table = game ? game->GetInlineIcons() : nullptr) {
            count = table->m_Count;
            icons = table->m_Entries;
        }
    };
}

#pragma once
// One section of the cards window: a titled separator with an icon and,
// below it, a grid of card widgets, built for one pane index: 0 specials
// (the five rune slots and the unidentified-card widgets), 1 artifacts,
// 2 items, 3 spells, 4 cards ready to upgrade, 5 cards whose upgrade needs
// are not met, 6 fully upgraded cards. The window stacks the panes, scrolls
// them and sets the rectangle that clips them (and the hit rectangles of
// their cards).

#include "engine/core/root/singleton.h"
#include "engine/gui/gui_widget.h"
#include "game/cards/widget/kry_card_screens.h"

namespace Vek {
struct PadEmuLayer;
}
class KryCard;
class KryCardWidget;
class KryCharacter;

class KryGUICardPane : public Vek::GUIWidget, public KryICardClipArea, public Vek::SingletonEx<KryGUICardPane> {
    VEK_DECLARE_CLASS(KryGUICardPane)
    enum : s32 {
        kSpecials = 0,
        kArtifacts = 1,
        kItems = 2,
        kSpells = 3,
        kUpgradeReady = 4,
        kUpgradeLocked = 5,
        kMaxLevel = 6,
        kPaneCount = 7
    };

    explicit KryGUICardPane(const VekString& name = VekString("unnamed"), f32 x = 0, f32 y = 0, f32 z = 0);
    static KryGUICardPane* Get() { return Vek::SingletonEx<KryGUICardPane>::Get(); }

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Rebuilds all content for the index.
    void Build(s32 index);
    // Places the separator and the widgets and sets the pane's height.
    void LayoutCards();
    // The card widgets as pad targets (visible panes only); window is the
    // window's position.
    void AddPadTargets(Vek::PadEmuLayer* layer, f32 windowX, f32 windowY, Vek::Object* selected);
    void SetScrollOffset(s32 offset);
    KryCardWidget* FindCardWidget(KryCard* card) const;
    KryCardWidget* FindRuneSlot(u8 runeType) const;
    KryCardWidget* FindUnidentifiedWidget(bool legend) const;
    // The highlight of every rune slot whose rune type has runes not in use.
    void MarkAvailableRuneSlots(bool on);
    // The upgrade-ready pane's highlight of every card (flag 0x1).
    void MarkCards(bool on);
    // Specials pane: rebuilt when the unidentified widgets no longer fit the character.
    void RefreshUnidentifiedWidgets();
    KryCardWidget* FindUnseenCardWidget() const;
    // The largest hold time / 3 over the widgets that hold a card, at least 0.
    f32 GetHoldProgress() const;
    // The separator's text of the pane index with the two counts.
    static VekString SeparatorText(s32 index, s32 identified, s32 cards, bool atBuild);
    // The card widgets of the pane, in child order.
    std::vector<KryCardWidget*> CardWidgets() const;

    // KryICardClipArea: the clip rectangle once the window set it.
    bool IsCardPane() const override { return true; }
    bool GetCardClipRect(Vek::ClipRect& rect) const override;
    void SetVisibleRect(f32 left, f32 top, f32 right, f32 bottom);

    s32 m_CardCount = 0;
    s32 m_IdentifiedCount = 0;
    s32 m_PaneIndex = 0;
    u8 m_Visible = 1;
    u8 m_HeaderOffset = 0;
    s32 m_ScrollOffset = 0;
    Vek::ClipRect m_VisibleRect;
    bool m_VisibleSet = false;

private:
    static KryCharacter* Character();
    KryCardWidget* AddCard(KryCard* card, u8 location);
    void AddSeparator(s32 index);
};

#pragma once
// What the card widget asks of the card screens (the cards window and its
// panels, the variant picker, the downgrade, charge, identify and rune sale
// controls): each screen fills its slots when it starts; an empty slot
// means that screen is not there. And the areas that clip the card widgets
// inside them (a card pane, a list's section).

#include "engine/core/root/slot_list.h"
#include "engine/core/types.h"
#include "engine/graphics/graphics_types.h"

class KryCard;
class KryCardWidget;
namespace Vek {
class ToolTip;
}

struct KryCardScreenHooks {
    // The variant picker: open, opened for a card (a frame named
    // "e3_participation"), told of the widget chosen, closed.
    bool (*m_VariantFrameOpen)() = nullptr;
    void (*m_OpenVariantFrame)(KryCard* card) = nullptr;
    void (*m_ChooseVariant)(KryCardWidget* widget) = nullptr;
    void (*m_CloseVariantFrame)() = nullptr;
    // The downgrade selection frame: open, and taking a widget.
    bool (*m_DowngradeFrameOpen)() = nullptr;
    void (*m_DowngradeTake)(KryCardWidget* widget) = nullptr;
    // The cards window: its upgrade tab shown, its pad selection set to a
    // bar slot, the list of a card shown with the bar widget's row selected,
    // and its rune widget of a kind (the empty one; null when that kind is
    // full unless forced).
    bool (*m_UpgradeTabShown)() = nullptr;
    void (*m_SetPadSlot)(s32 slot) = nullptr;
    void (*m_SelectBarCard)(KryCard* card, s32 slot) = nullptr;
    KryCardWidget* (*m_FindRuneWidget)(u8 kind, bool force) = nullptr;
    // The open window's widget of the card in the collection (null without one).
    KryCardWidget* (*m_FindCardWidget)(KryCard* card) = nullptr;
    // The HUD opens the cards window, as the lower bar's button does.
    void (*m_OpenCardsWindow)() = nullptr;
    // The upgrade controls' card widget (null without the controls) and
    // their socket of a rune kind.
    KryCardWidget* (*m_UpgradeWidget)() = nullptr;
    KryCardWidget* (*m_UpgradeSocket)(u8 kind) = nullptr;
    // The fuse panel's socket of a rune kind (null without the panel), told
    // when a rune is put into one of its sockets.
    KryCardWidget* (*m_FuseSocket)(u8 kind) = nullptr;
    void (*m_FuseRuneChanged)(KryCardWidget* widget) = nullptr;
    // The identify controls: present, choosing a widget, paying and
    // identifying the selected card.
    bool (*m_IdentifyOpen)() = nullptr;
    void (*m_IdentifyChoose)(KryCardWidget* widget) = nullptr;
    void (*m_IdentifyPay)() = nullptr;
    // The identify controls fill a started tooltip of one of their widgets
    // (the price lines).
    void (*m_IdentifyTooltip)(Vek::ToolTip* tooltip, KryCardWidget* widget) = nullptr;
    // The charge window's first (0) or second (1) charge operation on the
    // selected widget.
    void (*m_Charge)(s32 operation) = nullptr;
    // The rune sale controls take a widget.
    void (*m_RuneSaleTake)(KryCardWidget* widget) = nullptr;
    // The town's NPC window switches to (or opens at) an NPC's page.
    void (*m_SelectNpc)(s32 npc, s32 page) = nullptr;
    // The NPC window moves aside (left) as the cards window opens, and hears
    // that it closed (it goes back right then).
    void (*m_NpcWindowRightSide)(bool right) = nullptr;
    void (*m_CardsWindowClosed)() = nullptr;
};
KryCardScreenHooks& KryGetCardScreenHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKryCardScreenHookSlots[] = {
    VEK_SLOT(KryCardScreenHooks, m_VariantFrameOpen),
    VEK_SLOT(KryCardScreenHooks, m_OpenVariantFrame),
    VEK_SLOT(KryCardScreenHooks, m_ChooseVariant),
    VEK_SLOT(KryCardScreenHooks, m_CloseVariantFrame),
    VEK_SLOT(KryCardScreenHooks, m_DowngradeFrameOpen),
    VEK_SLOT(KryCardScreenHooks, m_DowngradeTake),
    VEK_SLOT(KryCardScreenHooks, m_UpgradeTabShown),
    VEK_SLOT(KryCardScreenHooks, m_SetPadSlot),
    VEK_SLOT(KryCardScreenHooks, m_SelectBarCard),
    VEK_SLOT(KryCardScreenHooks, m_FindRuneWidget),
    VEK_SLOT(KryCardScreenHooks, m_FindCardWidget),
    VEK_SLOT(KryCardScreenHooks, m_OpenCardsWindow),
    VEK_SLOT(KryCardScreenHooks, m_UpgradeWidget),
    VEK_SLOT(KryCardScreenHooks, m_UpgradeSocket),
    VEK_SLOT(KryCardScreenHooks, m_FuseSocket),
    VEK_SLOT(KryCardScreenHooks, m_FuseRuneChanged),
    VEK_SLOT(KryCardScreenHooks, m_IdentifyOpen),
    VEK_SLOT(KryCardScreenHooks, m_IdentifyChoose),
    VEK_SLOT(KryCardScreenHooks, m_IdentifyPay),
    VEK_SLOT(KryCardScreenHooks, m_IdentifyTooltip),
    VEK_SLOT(KryCardScreenHooks, m_Charge),
    VEK_SLOT(KryCardScreenHooks, m_RuneSaleTake),
    VEK_SLOT(KryCardScreenHooks, m_SelectNpc),
    VEK_SLOT(KryCardScreenHooks, m_NpcWindowRightSide),
    VEK_SLOT(KryCardScreenHooks, m_CardsWindowClosed),
};
VEK_SLOT_LIST_COVERS(KryCardScreenHooks, kKryCardScreenHookSlots);

// An area whose rectangle clips the card widgets inside it and their hit
// rectangles: a card pane (its visible rectangle), or a list's section
// (its clip rectangle, when one is set).
class KryICardClipArea {
public:
    virtual ~KryICardClipArea() = default;
    // True for a card pane, false for a list's section.
    virtual bool IsCardPane() const = 0;
    // The rectangle in screen space; false when none is set.
    virtual bool GetCardClipRect(Vek::ClipRect& rect) const = 0;
    // The area scrolls so that the rectangle shows.
    virtual void ScrollToShow(const Vek::ClipRect& rect) {}
};

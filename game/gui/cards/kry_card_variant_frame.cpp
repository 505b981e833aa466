/*
 * Lists the usable variants of one card and makes the picked one current. ShowVariants fills the
 * section; SelectVariant stores the picked widget in m_Chosen and either applies it at once or
 * swaps in a warning box, after which a kEventConfirmed event finishes the change. Both ways end
 * in ApplyChosenVariant, which refunds charges, switches the variant, saves and closes. UpdateAt
 * supplies the pad targets and scrolling and watches for the inputs that close the frame.
 */
#include "game/gui/cards/kry_card_variant_frame.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_cards_save.h"
#include "game/gui/cards/kry_variant_change_warning.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "launcher/core/lum_message_box.h"

#include <cmath>

VEK_IMPLEMENT_CLASS(KryCardVariantFrame, "KryCardVariantFrame",
                    Vek::ClassSpec<KryCardVariantFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kActionCloseAll = 25;
constexpr u32 kActionClose = 26;

// Does nothing when no hook is installed.
void SetHeld(KryCardWidget* widget) {
    if (auto set = KryGetCardHooks().m_SetSelectedWidget) set(widget);
}

}  // namespace

KryCardVariantFrame::KryCardVariantFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Import(0, VekString("frames\\variant_picker.proto_frm"));
    SetName(name);
    auto* list = Vek::VekCast<KryGUIListBox>(
        FindObject(VekString("cards"), KryGUIListBox::StaticGetClass(), VEK_GROUP_MULTIPLE));
    m_List.Reset(list);
    // The section is searched inside the list. If either is missing, m_Section stays empty and
    // ShowVariants returns without listing anything.
    if (list)
        m_Section.Reset(Vek::VekCast<KryGUIListBoxSection>(
            list->FindObject(VekString("section1"), KryGUIListBoxSection::StaticGetClass(), VEK_GROUP_MULTIPLE)));
    if (auto* close = Vek::VekCast<Vek::GUIButton>(
            FindObject(VekString("btn_close"), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE)))
        close->SetEventID(kEventClose);
    if (!m_Section.Get()) Vek::Log(Vek::kLogError, "KryCardVariantFrame -> the frame file has no list to fill");
    CenterFrame();
}

KryCardVariantFrame::~KryCardVariantFrame() {
    m_List.Reset(nullptr);
    m_Section.Reset(nullptr);
    m_Chosen.Reset(nullptr);
}

// Can be called again for another card, as the earlier widgets are removed first. A null card
// leaves the list as it was.
void KryCardVariantFrame::ShowVariants(KryCard* card) {
    KryGUIListBoxSection* section = m_Section.Get();
    if (!section || !card) return;
    std::vector<Vek::RefPtr<Vek::GUIWidget>> old(section->m_Widgets.Members().begin(),
                                                 section->m_Widgets.Members().end());
    for (const auto& w : old) section->RemoveObject(w.Get());
    // Counted ahead of the widgets, and used only for the height of the section at the end.
    u32 n = 0;
    for (u32 v = 0; v < card->GetVariantCount(); ++v)
        if (const KryCardVariant* variant = card->VariantAt(v))
            n += variant->GetState() >= 2 && variant->GetState() <= 4;
    u32 column = 0, row = 0;
    // One pass a rarity puts the groups in the order 0, 2, 1 and keeps the card's own order of
    // variants within each group.
    for (u8 rarity : {u8(0), u8(2), u8(1)})
        for (u32 v = 0; v < card->GetVariantCount(); ++v) {
            KryCardVariant* variant = card->VariantAt(v);
            if (!variant || variant->GetState() <= 1 || variant->GetRarity() != rarity) continue;
            // With five columns, the sixth widget starts row 1: x = 107, y = 180 + 80 = 260.
            Vek::RefPtr<KryCardWidget> w(
                new KryCardWidget(VekString(card->GetName()), f32(column * 120 + 107), f32(row * 180 + 80), 0));
            w->SetLocation(KryCardWidget::kLocationVariant);
            w->SetType(KryCardWidget::kTypeCard);
            w->SetCard(card);
            w->SetVariant(variant);
            if (variant == card->GetCurrentVariant()) SetHeld(w.Get());
            if (++column >= kColumns) column = 0, ++row;
            section->InsertObject(w.Get(), Vek::kGuiWidgets, 1);
        }
    // Divided as floats so that ceil can round up: 7 variants give 1.4, so 2 rows and a height of
    // 2 * 180 + 20 = 380. Without variants 20 remains.
    section->SetSize(section->m_Size.m_X, std::ceil(f32(n) / kColumns) * 180 + 20);
    // Follows SetSize, so the scrollbar is updated from the new height.
    if (KryGUIListBox* list = m_List.Get()) list->UpdateScrollbar();
}

// A null widget clears the choice; ApplyChosenVariant then changes nothing and only closes the
// picker.
void KryCardVariantFrame::SelectVariant(KryCardWidget* widget) {
    m_Chosen.Reset(widget);
    KryCard* card = widget ? widget->GetCard() : nullptr;
    auto* item = Vek::VekCast<KryItemCard>(card);
    // Picking the variant that is already current costs no charges, so no question is asked. A
    // non-null item also implies a non-null widget.
    if (item && item->HasCharges() && widget->GetShownVariant() != card->GetCurrentVariant()) {
        // The change ends the charges: the player answers first.
        if (Vek::RefPtr<LumMessageBox2> box = KryVariantChangeWarning::Show(this, item)) {
            box->m_ForceCloseOnOk = true;
            if (auto layer = KryGetGameHooks().m_HudLayer; layer && layer())
                layer()->InsertObject(box.Get(), VEK_GROUP_DEFAULT, 0);
            SwapFrame(box.Get(), false, 0, false);
            // The pick waits in m_Chosen until OnEvent receives kEventConfirmed. Had Show returned
            // no box, the change would be applied without a question.
            return;
        }
    }
    ApplyChosenVariant();
}

void KryCardVariantFrame::ApplyChosenVariant() {
    // Keeps the frame alive until Close has returned.
    Vek::RefPtr<KryCardVariantFrame> self(this);
    // The pointer is weak: if the widget went away while the question was open, the card stays as
    // it is and the frame just closes.
    KryCardWidget* chosen = m_Chosen.Get();
    KryCard* card = chosen ? chosen->GetCard() : nullptr;
    KryCardVariant* variant = chosen ? chosen->GetShownVariant() : nullptr;
    if (card && variant) {
        if (variant != card->GetCurrentVariant()) {
            // The refund comes first, while the old variant is still the current one, because the
            // change ends the charges.
            if (card->HasCharges()) card->RefundCharges();
            card->SetCurrentVariant(variant);
            // The result is not used, since a failed write already leads to the question to the
            // player inside this call.
            KrySaveCardCollection();
        }
        // Walks a copy, so a change to the set of instances during SetCard cannot upset the loop.
        // Widgets without a variant of their own get the card set again after the change; those
        // with one are left alone.
        for (KryCardWidget* w :
             std::vector<KryCardWidget*>(KryCardWidget::Instances().begin(), KryCardWidget::Instances().end()))
            if (w != chosen && !w->m_Variant.Get() && w->GetCard() == card) w->SetCard(card);
        SetHeld(chosen);
    }
    Close(false);
}

bool KryCardVariantFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param == kEventConfirmed) {
        ApplyChosenVariant();
        return false;
    }
    if (event.m_Param == kEventClose) {
        Close(false);
        return false;
    }
    return Vek::GUIFrame::OnEvent(event);
}

bool KryCardVariantFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Close and CloseHudFrames may release the frame before the base update at the end has run.
    Vek::RefPtr<KryCardVariantFrame> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet()) drawer->PrepareInlineIcons(0);
    // The pad's targets: the listed cards and the close button.
    if (m_PadLayer) {
        m_PadLayer->Clear();
        if (KryGUIListBoxSection* section = m_Section.Get())
            for (Vek::GUIWidget* w : section->m_Widgets.Members())
                if (auto* card = Vek::VekCast<KryCardWidget>(w)) {
                    const f32 cx = card->m_ScreenPos.m_X, cy = card->m_ScreenPos.m_Y;
                    m_PadLayer->AddTarget(false, reinterpret_cast<std::uintptr_t>(card), true, -1, cx, cy, cx - 50,
                                          cy - 70, cx + 50, cy + 70, 0, 0);
                }
        AddPadNavigationTarget(VekString("btn_close"), false, 0, 0, 0, 0, 0, 0);
    }
    if (in.m_PadInput && in.m_PadCursorCounter > 0 && m_List.Get() && m_List->m_Scrollbar.Get()) {
        Vek::GUIScrollbar* bar = m_List->m_Scrollbar.Get();
        const f32 rel = (f32(in.m_CursorY) - m_Position.m_Y) / std::max(1.0f, m_Size.m_Y);
        // The scroll speed is 10000 units a second whatever the frame rate: a frame of 0.016
        // seconds moves 160.
        const s32 step = s32(dt * 10000);
        if (rel > 0.6f) bar->SetScrollPosition(u32(std::min<s64>(bar->m_ScrollPos + step, bar->GetRange())));
        // Subtracts in s64, so that 100 - 160 is raised to 0 instead of wrapping round to a huge
        // position.
        if (rel < 0.3f) bar->SetScrollPosition(u32(std::max<s64>(s64(bar->m_ScrollPos) - step, 0)));
    }
    KryvaneGame* game = KryvaneGame::Get();
    const bool pressedOutside =
        !in.m_InputBlocked && (in.IsKeyPressed(Vek::VK_LBUTTON) || in.IsKeyPressed(Vek::VK_RBUTTON)) &&
        !root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X, m_Position.m_Y + m_Size.m_Y);
    // The chain handles at most one closing input a frame, and none unless the frame is in the
    // shown state.
    if (m_State == Vek::kFrameShown) {
        if (pressedOutside || (game && game->IsActionPressed(kActionClose))) {
            Close(false);
        } else if (game && game->IsActionPressed(kActionCloseAll)) {
            KryDungeonGame::Get().CloseHudFrames(false);
        } else if (const Vek::VekController* pad = in.m_ActiveController;
                   pad && in.m_PadInput && pad->IsButtonPressed(Vek::kPadB)) {
            // Blocks the input for this frame, so the same press of B does not also act on
            // something else.
            in.BlockForFrame();
            Close(false);
        }
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

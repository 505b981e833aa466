/*
 * Runs a rune-fusing panel in which two pairs of card slots each fuse into one rune, and those two
 * results fuse into a last one. The first UpdateAt builds the layout from children found by name.
 * From then on updates turn slot contents and gold into button states, and the states drive the
 * glow that RenderAt draws over the result slots. A button's event reaches OnEvent, which starts a
 * sequence on the HUD layer; while that sequence lives, input is blocked and the button states
 * stay frozen.
 */
#include "game/gui/npc/kry_gui_fuse_controls.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/cards/kry_card_downgrade_frame.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_gui_fuse_card_sequence.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUIFuseControls, "KryGUIFuseControls",
                    Vek::ClassSpec<KryGUIFuseControls>().ByName().Stored().Base<KryGUIPadSupportingControls>())

namespace {

// m_A, m_B and m_Result are indices into m_Slots; m_CostLevel picks the price in LoadFuseCosts.
struct Fusion {
    u32 m_A, m_B, m_Result;
    u32 m_CostLevel;
    const char* m_Name;
};
// The order matches the fuse buttons and their event ids. Slots 0 and 1 fuse into 4, 2 and 3 into
// 5, then 4 and 5 into 6 at the second price.
constexpr Fusion kFusions[3] = {{0, 1, 4, 1, "card_upgrade_life_lbl"},
                                {2, 3, 5, 1, "card_upgrade_death_lbl"},
                                {4, 5, 6, 2, "card_upgrade_truth_lbl"}};

KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// An emptied slot carries 255 and so fails the test, as does a null widget.
bool HoldsRune(const KryCardWidget* w) { return w && w->m_Rune <= 5; }

// Maps 0..1 onto 0..1, slow at both ends: 0.25 gives 0.125, 0.75 gives 0.875.
f32 EaseInOutQuad(f32 v) {
    const f32 u = 2 * v;
    return u < 1 ? u * u / 2 : -((u - 1) * (u - 3) - 1) / 2;
}

// Shared by all instances; a negative value means not read yet.
s32 s_FuseCost[2] = {-1, -1};

Vek::AppObject* HudLayer() {
    auto layer = KryGetGameHooks().m_HudLayer;
    return layer ? layer() : nullptr;
}

}  // namespace

// Reads both prices on the first call that finds the table. Without a table it returns 0 but
// leaves the cache unset, so a later call tries again.
s32 KryGUIFuseControls::LoadFuseCosts(u32 level) {
    if (s_FuseCost[0] < 0 || s_FuseCost[1] < 0) {
        KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
        Vek::DataMatrix* table = game ? game->m_GlobalsTable.Get() : nullptr;
        if (!table) {
            Vek::Log(Vek::kLogError, "KryGUIFuseControls -> no globals table for the fusion costs");
            return 0;
        }
        const s32 col = table->GetCol("Value");
        const char* rows[2] = {"runes_fuse_1", "runes_fuse_2"};
        for (u32 i = 0; i < 2; ++i) {
            const s32 row = table->GetRow(rows[i], true);
            // A missing row or column costs 0, and clamping keeps a negative cell from looking
            // like an unread price.
            s_FuseCost[i] = row >= 0 && col >= 0 ? std::max(0, table->GetInt(row, col)) : 0;
        }
    }
    return s_FuseCost[level >= 2 ? 1 : 0];
}

KryGUIFuseControls::KryGUIFuseControls(const VekString& name) : KryGUIPadSupportingControls(name) {
    // The result is kept so that the destructor can hand it to RestoreCardsWindow.
    m_OpenedCardsWindow = ShowCardsWindowUpgrades();
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
}

KryGUIFuseControls::~KryGUIFuseControls() {
    RestoreCardsWindow(m_OpenedCardsWindow);
    m_OpenedCardsWindow = false;
    m_Texture = nullptr;
}

// Swaps each placeholder for a live card widget at the same position, then binds the buttons. A
// missing child is skipped and leaves its handle empty, which the other methods check for.
void KryGUIFuseControls::SetUpLayout() {
    char name[] = "card_x";
    for (u32 i = 0; i < kSlots; ++i) {
        // Overwrites the x with one digit, so this naming serves at most ten slots.
        name[5] = char('0' + i);
        Vek::GUIWidget* placeholder = KryGuiChild<Vek::GUIWidget>(this, name);
        if (!placeholder) continue;
        const Vek::Point3D_f32 at = placeholder->m_Position;
        Vek::RefPtr<KryCardWidget> slot(new KryCardWidget(VekString(name), at.m_X, at.m_Y, at.m_Z));
        m_Slots[i].Reset(slot.Get());
        slot->SetLocation(KryCardWidget::kLocationFuse);
        slot->SetType(KryCardWidget::kTypeRune);
        // A rune widget has its unseen glitter from its type.
        slot->m_RuneKind = kSlotKind[i];
        // Keeps the placeholder alive while it is taken out of the tree.
        Vek::RefPtr<Vek::GUIWidget> hold(placeholder);
        placeholder->RemoveFromParents();
        InsertObject(slot.Get(), VEK_GROUP_DEFAULT, 0);
    }
    for (u32 f = 0; f < 3; ++f) {
        char button[] = "fuse_button_x";
        button[12] = char('1' + f);
        Vek::GUIButton* b = KryGuiChild<Vek::GUIButton>(this, button);
        m_FuseButtons[f].Reset(b);
        if (!b) continue;
        b->m_Table = false;
        b->SetLabel(Text("npc_gypsy_fuse_fuse"));
        // OnEvent subtracts kEventFuse1 to get the fusion's index back, so the three ids must be
        // consecutive.
        b->SetEventID(kEventFuse1 + s32(f));
        if (Vek::GUITextWidget* cost = KryGuiChild<Vek::GUITextWidget>(b, "lbl_cost")) {
            KryCardDowngrade::SetUpGoldLabel(cost);
            char text[32];
            std::snprintf(text, sizeof(text), "%u\\s0", u32(LoadFuseCosts(kFusions[f].m_CostLevel)));
            cost->SetLabel(VekString(text));
        }
    }
    if (Vek::GUIWidget* buttons = KryGuiChild<Vek::GUIWidget>(this, "buttons")) {
        if (Vek::GUIButton* back = KryGuiChild<Vek::GUIButton>(buttons, "back")) back->SetEventID(kEventBack);
        if (Vek::GUIButton* upgr = KryGuiChild<Vek::GUIButton>(buttons, "upgr")) upgr->SetEventID(kEventUpgrade);
    }
}

// The two bits are independent: full slots without enough gold give kReady alone. Without a
// character nothing is affordable.
u8 KryGUIFuseControls::EvaluateFusion(u32 fusion) const {
    const Fusion& f = kFusions[fusion];
    const KryCharacter* ch = Character();
    u8 state = 0;
    if (HoldsRune(m_Slots[f.m_A].Get()) && HoldsRune(m_Slots[f.m_B].Get())) state |= kReady;
    if (ch && s64(ch->m_Gold) >= s64(LoadFuseCosts(f.m_CostLevel))) state |= kAffordable;
    return state;
}

// Touches the button only when the state differs from the old one, and returns the new state for
// the caller to store. A missing button still yields a state, so its slot can glow.
u8 KryGUIFuseControls::UpdateFuseButton(u32 fusion, u8 old) {
    const u8 state = EvaluateFusion(fusion);
    Vek::GUIButton* button = m_FuseButtons[fusion].Get();
    if (state == old || !button) return state;
    KryGUIButtonParam* param = nullptr;
    for (Vek::GUIWidget* w : button->m_Widgets.Members())
        if ((param = Vek::VekCast<KryGUIButtonParam>(w))) break;
    VekString tip;
    bool enabled = false, active = true;
    if (state == (kReady | kAffordable)) {
        const KryvaneGame* game = KryvaneGame::Exists() ? KryvaneGame::Get() : nullptr;
        const bool pad = game && game->GetPadControlMode() != 0;
        const VekString name = Text(kFusions[fusion].m_Name);
        tip = Vek::FormatText(Text(pad ? "npc_gypsy_fuse_active_pad" : "npc_gypsy_fuse_active"), 1, name.c_str());
        enabled = true;
    } else if (state & kReady) {
        tip = Text("npc_gypsy_fuse_no_gold");
        // Only a lack of gold marks the param inactive; with runes missing the button is disabled
        // but its param stays active.
        active = false;
    } else {
        tip = Text("npc_gypsy_fuse_not_ready");
    }
    button->SetTooltipText(tip);
    button->m_Enabled = enabled;
    if (param) param->m_Active = active;
    return state;
}

// Assigning 255 empties the slot. Null, empty slots and runes of 5 or above are left alone.
void KryGUIFuseControls::SendBack(KryCardWidget* widget) {
    if (HoldsRune(widget) && widget->m_Rune < 5) widget->AssignRune(255, false, true);
}

// Keeps a fusion's ingredients and its result from being laid out together. A rune put in slot 0
// sends back slot 4; one put in slot 4 sends back 0, 1 and 6. A widget that is not one of the
// slots changes nothing.
void KryGUIFuseControls::OnRunePlaced(KryCardWidget* widget) {
    u32 slot = kSlots;
    for (u32 i = 0; i < kSlots; ++i)
        if (widget && m_Slots[i].Get() == widget) slot = i;
    static const std::initializer_list<u32> kCleared[kSlots] = {{4}, {4}, {5}, {5}, {0, 1, 6}, {2, 3, 6}, {4, 5}};
    if (slot == kSlots) return;
    for (u32 other : kCleared[slot]) SendBack(m_Slots[other].Get());
}

// Takes the first match in slot order, so ingredient slots come before results; null when none
// fits.
KryCardWidget* KryGUIFuseControls::FindFreeSlot(u8 kind) {
    for (auto& handle : m_Slots)
        if (KryCardWidget* w = handle.Get(); w && !HoldsRune(w) && w->IsRuneKindAccepted(kind)) return w;
    return nullptr;
}

void KryGUIFuseControls::StartFusion(KryCardWidget* a, KryCardWidget* b, KryCardWidget* target, u8 kind, u32 cost) {
    Vek::AppObject* layer = HudLayer();
    if (!layer || !a || !b || !target) return;
    Vek::Point3D_f32 at = m_Position;
    // The sequence is a child of the HUD layer, not of this panel, so the NPC window's offset has
    // to be added to the panel's own position.
    if (KryHudWindow npc; KryDungeonGame::Get().GetNpcWindow(npc)) {
        at.m_X += npc.m_X;
        at.m_Y += npc.m_Y;
    }
    Vek::RefPtr<KryGUIFuseCardSequence> sequence(
        new KryGUIFuseCardSequence(a, b, target, kind, cost, at.m_X, at.m_Y, at.m_Z));
    m_Sequence.Reset(sequence.Get());
    layer->InsertObject(sequence.Get(), VEK_GROUP_DEFAULT, 0);
}

void KryGUIFuseControls::PostUpgradeEvent() { NotifyParents(kEventUpgrade); }

// Back and upgrade return before the last slot is emptied; other notifications empty it first,
// even those passed on to the base class.
bool KryGUIFuseControls::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return KryGUIPadSupportingControls::OnEvent(event);
    const s32 id = event.m_Param;
    if (id == kEventBack) {
        RefreshParents();
        return false;
    }
    if (id == kEventUpgrade) {
        PostUpgradeEvent();
        return false;
    }
    // The last fusion's rune goes to the cards window first.
    if (KryCardWidget* last = m_Slots[6].Get(); last && last->m_Rune < 5) {
        KryCharacter* ch = Character();
        KryGUICardsFrame* window = KryGUICardsFrame::Get();
        if (KryCardWidget* home = window ? window->FindFreeSlotWidget(last->m_Rune, false) : nullptr)
            home->SetCardFlyingFrom(nullptr, last, true, 1.0f);
        // The rune still serves as the index here, so it is set to 255 only afterwards. The test
        // stops the count from going below zero.
        if (ch && ch->m_RunesInUse[last->m_Rune] > 0) --ch->m_RunesInUse[last->m_Rune];
        last->m_Rune = 255;
    }
    if (id >= kEventFuse1 && id <= kEventFuse3) {
        const Fusion& f = kFusions[id - kEventFuse1];
        // The third fusion's result slot was already dealt with above, so only slots 4 and 5 are
        // sent back here.
        if (id != kEventFuse3) SendBack(m_Slots[f.m_Result].Get());
        StartFusion(m_Slots[f.m_A].Get(), m_Slots[f.m_B].Get(), m_Slots[f.m_Result].Get(), kSlotKind[f.m_Result],
                    u32(LoadFuseCosts(f.m_CostLevel)));
        return false;
    }
    return KryGUIPadSupportingControls::OnEvent(event);
}

bool KryGUIFuseControls::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_LayoutSetUp) {
        SetUpLayout();
        m_LayoutSetUp = true;
    }
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    if (KryGUIFuseCardSequence* sequence = m_Sequence.Get()) {
        in.m_InputBlocked = 1;
        in.m_UnblockAtEndOfFrame = 1;
        if (sequence->IsDone()) {
            // Holds the sequence through its own removal, after the handle has been cleared;
            // button states are evaluated again from the next update.
            Vek::RefPtr<KryGUIFuseCardSequence> hold(sequence);
            m_Sequence.Reset(nullptr);
            sequence->RemoveFromParents();
        }
    } else {
        for (u32 f = 0; f < 3; ++f) m_ButtonState[f] = UpdateFuseButton(f, m_ButtonState[f]);
    }
    for (u32 f = 0; f < 3; ++f) {
        // kUnset is ruled out first, so its bits are not mistaken for kReady.
        const bool ready = m_ButtonState[f] != kUnset && (m_ButtonState[f] & kReady);
        // Fades in twice as slowly as it fades out: with dt 0.1 the glow gains 0.2 or loses 0.4.
        m_Glow[f] = std::clamp(m_Glow[f] + (ready ? 2.0f : -4.0f) * dt, 0.0f, 1.0f);
    }
    // The panel cannot work without the cards window, so it notifies its parents and skips the
    // base update.
    if (!KryGUICardsFrame::Get()) {
        RefreshParents();
        in.m_InputBlocked = 1;
        in.m_UnblockAtEndOfFrame = 1;
        return false;
    }
    return KryGUIPadSupportingControls::UpdateAt(dt, x, y, z);
}

// Children are drawn first so that the glow lies over the slots. Blend mode 2 applies to the glow
// alone, and mode 1 is set again before returning.
bool KryGUIFuseControls::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrentIfSet())
        drawer->DrawChildren(this, dt, x, y, z, clip);
    else
        KryGUIPadSupportingControls::RenderAt(dt, x, y, z, clip);
    if (!m_Texture) return true;
    Vek::Graphics::SetBlendMode(2);
    for (u32 f = 0; f < 3; ++f) {
        KryCardWidget* slot = m_Slots[kFusions[f].m_Result].Get();
        if (!slot || m_Glow[f] <= 0) continue;
        // The eased glow becomes the colour's top byte: a glow of 0.25 gives 31, a full one 255.
        const u32 alpha = u32(EaseInOutQuad(m_Glow[f]) * 255);
        m_Texture->DrawSprite(x + m_Position.m_X + slot->m_Position.m_X, y + m_Position.m_Y + slot->m_Position.m_Y,
                              885 + slot->m_RuneKind, 0, 1, 1, 0, Vek::Color((alpha << 24) | 0xFFFFFFu));
    }
    Vek::Graphics::SetBlendMode(1);
    return true;
}

// Covers the buttons under the "buttons" child, then those of the panel itself, then the cards.
void KryGUIFuseControls::AddPadTargets(f32 x, f32 y, Vek::PadEmuLayer* layer, KryGUINPCFrame*, f32) {
    AddButtonStops(KryGuiChild<Vek::GUIWidget>(this, "buttons"), x, y, layer);
    AddButtonStops(this, x, y, layer);
    AddCardStops(this, x, y, layer, 0.25f);
}

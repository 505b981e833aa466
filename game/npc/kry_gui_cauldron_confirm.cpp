/*
 * Builds the two cauldron dialogs from layout files and turns their buttons and keys into actions.
 * The constructors look widgets up by name, give the buttons event ids and hold the checkbox
 * weakly; OnEvent acts on those ids, and UpdateAt watches for Escape or the pad's B. A yes to the
 * purchase calls KryGUICauldronControls::Purchase, so the buying itself happens in the panel. Both
 * dialogs store the checkbox choice in the current character, the purchase dialog on yes alone,
 * the notice each time its Close runs.
 */
#include "game/npc/kry_gui_cauldron_confirm.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/kry_gui_child.h"
#include "game/gui/kry_icon_helper.h"
#include "game/npc/kry_gui_cauldron_controls.h"

#include <cstdio>

VEK_IMPLEMENT_CLASS(KryGUICauldronConfirmBuyFrame, "KryGUICauldronConfirmBuyFrame",
                    Vek::ClassSpec<KryGUICauldronConfirmBuyFrame>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryGUICauldronConfirmSkipCollecting, "KryGUICauldronConfirmSkipCollecting",
                    Vek::ClassSpec<KryGUICauldronConfirmSkipCollecting>().ByName().Base<Vek::GUIFrame>())

namespace {

// Null while there is no game or no current character; the callers below check for it and carry on
// without one.
KryCharacter* Character() {
    KryvaneGame* game = KryvaneGame::Get();
    return game ? game->m_CurrentCharacter : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// Loads the frame file into the frame; the frame stays empty when it does not load.
void Load(Vek::GUIFrame* frame, const char* file, const VekString& name) {
    if (!frame->Import(0, VekString(file)))
        Vek::Log(Vek::kLogError, "%s -> %s did not load", frame->GetClassName().c_str(), file);
    // Set after the import, so the caller's name stands whatever the import did. A failed import
    // gets here too: the frame is then named and centred without its widgets.
    frame->SetName(name);
    frame->CenterFrame();
}

Vek::GUICheckbox* ClearedBox(Vek::GUIFrame* frame) {
    Vek::GUICheckbox* box = KryGuiChild<Vek::GUICheckbox>(frame, "chk_dont_show_again");
    if (box) box->m_Checked = false;
    return box;
}

// A box that the layout lacks, or that is already destroyed, counts as not ticked.
bool Ticked(const Vek::WeakPtr<Vek::GUICheckbox>& box) { return box.Get() && box.Get()->m_Checked; }

// Escape (or the pad's B) pressed this frame while input is free.
bool BackRequested(bool& byPad) {
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    // Returns before byPad is written, so callers must start it at false.
    if (in.m_InputBlocked) return false;
    const Vek::VekController* pad = in.m_PadInput ? in.m_ActiveController : nullptr;
    byPad = pad && pad->IsButtonPressed(Vek::kPadB);
    return byPad || in.IsKeyPressed(0x1B);
}

}  // namespace

KryGUICauldronConfirmBuyFrame::KryGUICauldronConfirmBuyFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    Load(this, "frames\\cauldron_buy_confirm.proto_frm", name);
    const KryCharacter* ch = Character();
    const u32 price = ch ? ch->GetCauldronPrice() : 0;
    if (auto* yes = KryGuiChild<Vek::GUIButton>(this, "btn_yes")) {
        yes->SetEventID(kEventYes);
        if (auto* cost = KryGuiChild<Vek::GUITextWidget>(yes, "cost")) {
            cost->m_Table = false;
            char text[32];
            // A price of 250 gives 250\s0, where \s0 goes with entry 0 of the sprite array set
            // below. The largest u32 has ten digits, so the text needs at most 14 of the 32 bytes.
            std::snprintf(text, sizeof(text), "%u\\s0", price);
            cost->SetLabel(VekString(text));
            auto* icon = new Vek::SpriteInfo[1];
            icon[0].m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
            icon[0].m_Sprite = 330;
            icon[0].m_SpacingBefore = 5.0f;
            cost->SetSpriteInfoArray(Vek::RefPtr<Vek::SpriteInfoArray>(new Vek::SpriteInfoArray(icon, 1)).Get());
        }
    }
    if (auto* no = KryGuiChild<Vek::GUIButton>(this, "btn_no")) no->SetEventID(kEventNo);
    if (auto* help = KryGuiChild<Vek::GUIButton>(this, "btn_help")) {
        help->SetEventID(kEventHelp);
        help->SetTooltipText(Text(KryIconHelper::IsPadActive() ? "npc_barmaid_cauldron_ttip_help_pad"
                                                               : "npc_barmaid_cauldron_ttip_help"));
    }
    m_Checkbox.Reset(ClearedBox(this));
    if (m_PadLayer) {
        AddPadNavigationTarget(VekString("btn_yes"), false, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("btn_no"), false, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("btn_help"), false, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("chk_dont_show_again"), true, 15, 0, 0, 0, 0, 0);
    }
}

KryGUICauldronConfirmBuyFrame::~KryGUICauldronConfirmBuyFrame() = default;

bool KryGUICauldronConfirmBuyFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    // Close may drop the last outside reference to this frame; self keeps it alive until the
    // method returns.
    Vek::RefPtr<KryGUICauldronConfirmBuyFrame> self(this);
    switch (event.m_Param) {
        case kEventYes:
            if (KryGUICauldronControls* panel = KryGUICauldronControls::Get()) panel->Purchase();
            // Reached through yes alone: a tick followed by no or Escape is forgotten. Once the
            // flag is set, the panel's collect button calls Purchase directly and this dialog is
            // skipped.
            if (Ticked(m_Checkbox))
                if (KryCharacter* ch = Character()) ch->m_CauldronConfirm = true;
            Close(false);
            return false;
        case kEventNo: Close(false); return false;
        case kEventHelp: Vek::Log(Vek::kLogInfo, "Help: not implemented yet (2)"); return false;
        default: return true;
    }
}

bool KryGUICauldronConfirmBuyFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryGUICauldronConfirmBuyFrame> self(this);
    CenterFrame();
    bool byPad = false;
    if (m_State == Vek::kFrameShown && BackRequested(byPad)) {
        Close(false);
        // The B press is used up here, so that nothing else acts on it in the same frame. An
        // Escape press is left unblocked.
        if (byPad) Vek::Root::Get()->GetInput().BlockForFrame();
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

KryGUICauldronConfirmSkipCollecting::KryGUICauldronConfirmSkipCollecting(const VekString& name)
    : Vek::GUIFrame(name, 300, 200, 0) {
    Load(this, "frames\\cauldron_buy_skip_collecting.proto_frm", name);
    if (auto* close = KryGuiChild<Vek::GUIButton>(this, "btn_close")) close->SetEventID(kEventClose);
    m_Checkbox.Reset(ClearedBox(this));
    if (m_PadLayer) {
        AddPadNavigationTarget(VekString("btn_close"), false, 0, 0, 0, 0, 0, 0);
        AddPadNavigationTarget(VekString("chk_dont_show_again"), true, 15, 0, 0, 0, 0, 0);
    }
}

KryGUICauldronConfirmSkipCollecting::~KryGUICauldronConfirmSkipCollecting() = default;

bool KryGUICauldronConfirmSkipCollecting::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param != kEventClose) return true;
    Close(false);
    return false;
}

bool KryGUICauldronConfirmSkipCollecting::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<KryGUICauldronConfirmSkipCollecting> self(this);
    bool byPad = false;
    // Unlike the purchase dialog, this one blocks the input for Escape as well as for B, and does
    // so before closing.
    if (m_State == Vek::kFrameShown && BackRequested(byPad)) {
        Vek::Root::Get()->GetInput().BlockForFrame();
        Close(false);
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

void KryGUICauldronConfirmSkipCollecting::Close(bool force) {
    // Button, Escape and B all close through this override, so the choice is stored whichever way
    // the notice ends. The flag is inverted: a ticked box stores false, a clear or missing box
    // true.
    if (KryCharacter* ch = Character()) ch->m_OptionFlags[6] = !Ticked(m_Checkbox);
    Vek::GUIFrame::Close(force);
}

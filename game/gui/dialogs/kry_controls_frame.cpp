/*
 * Builds the controls window and moves key bindings and options between its widgets and the game.
 * The constructor loads the frame and its tabs, then SetLayout puts one page at a time into the
 * frame as the child named "body" and has FillKeyboard or FillGamepad fill it from the game's
 * present values. Tab events and the pad's shoulder buttons both end in SelectTab, which swaps
 * that page. Choices stay in the page's widgets until Accept gathers them, so Accept and Defaults
 * reach only the widgets of the page on show.
 */
#include "game/gui/dialogs/kry_controls_frame.h"

#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_key_select_box.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/input/steam_input_source.h"
#include "game/app/kryvane_game.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "launcher/core/lum_app.h"

#include <cstdio>

VEK_IMPLEMENT_CLASS(KryControlsFrame, "KryControlsFrame",
                    Vek::ClassSpec<KryControlsFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kVkEscape = 27;
constexpr f32 kRowHeight = 32;

// Finds a descendant by name and class, null when there is none. A null parent is allowed, so
// Accept can look up checkboxes even when no page was loaded.
template <class T>
T* Child(Vek::Object* parent, const char* name) {
    return parent ? Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE))
                  : nullptr;
}

VekString Text(const char* key) { return Vek::Root::Get()->GetString(VekString(key)); }

// Null without a current drawer; callers then leave the widget the font it already has.
Vek::Font* DrawerFont(s32 index) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    return drawer ? drawer->GetFont(index) : nullptr;
}

// Falls back to opaque white when no drawer is set.
Vek::Color DrawerColor(s32 kind) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    return drawer ? drawer->GetColor(kind) : Vek::Color(0xFFFFFFFFu);
}

// Makes a text one row high. The caller has to insert it into a parent, which then keeps it alive.
Vek::GUITextWidget* Label(const char* name, const VekString& text, f32 x, f32 width) {
    auto* w = new Vek::GUITextWidget(VekString(name), text);
    w->m_Position = {x, 0, 0};
    w->SetSize(width, kRowHeight);
    w->m_Table = false;
    if (Vek::Font* font = DrawerFont(8)) w->SetFont(font);
    w->m_Color = DrawerColor(20);
    w->SetVerticalAlign(1);
    return w;
}

// The list's one section "All", as wide as the list less its scroll bar and 10.
KryGUIListBoxSection* AddSection(KryGUIListBox* list) {
    Vek::RefPtr<KryGUIListBoxSection> section(new KryGUIListBoxSection(VekString("All")));
    // The height starts at 0 because AddRow takes the section's height as the top of the next row.
    section->SetSize(list->GetSize().m_X - list->m_SectionHeaderRightMargin - 10.0f, 0);
    section->m_Table = false;
    section->SetLabel(Text("kry_ctrl_map_section"));
    list->InsertObject(section.Get(), Vek::kGuiWidgets, 1);
    // The plain pointer outlives the local RefPtr only because the list took its own reference in
    // the insert above.
    return section.Get();
}

// Stacks rows by using the section's height as a cursor: the first row stands at 0, the second at
// 32, the third at 64, and the section is then 96 high. Anything that changes the height between
// two calls shifts the rows that follow.
Vek::GUIWidget* AddRow(KryGUIListBoxSection* section, const VekString& name) {
    const f32 top = section->GetSize().m_Y;
    Vek::RefPtr<Vek::GUIWidget> row(new Vek::GUIWidget(name, 0, top, 0));
    row->SetSize(section->GetSize().m_X, kRowHeight);
    section->InsertObject(row.Get(), Vek::kGuiWidgets, 1);
    section->SetSize(section->GetSize().m_X, top + kRowHeight);
    return row.Get();
}

// A widget made here starts without references: the parent's keeps it.
void Insert(Vek::GUIWidget* parent, Vek::GUIWidget* child) { parent->InsertObject(child, Vek::kGuiWidgets, 1); }

// Gathers the key boxes that belong to this frame by walking the list of all living boxes and
// asking each for its controls frame. Boxes of other windows drop out here. The pointers hold no
// reference, so use them before the page can change.
std::vector<Vek::GUIKeySelectBox*> KeyBoxes(Vek::Object* frame) {
    std::vector<Vek::GUIKeySelectBox*> boxes;
    for (Vek::AutoInstanceList<Vek::GUIKeySelectBox>* entry :
         Vek::AutoInstanceList<Vek::GUIKeySelectBox>::Instances()) {
        auto* box = static_cast<Vek::GUIKeySelectBox*>(entry);
        if (box->FindParent(VekString(), KryControlsFrame::StaticGetClass(), true) == frame) boxes.push_back(box);
    }
    return boxes;
}

// Each pair holds a text key, which also names the row, and the string that the icon label draws
// through the drawer's inline icons.
constexpr const char* kPadMapping[][2] = {
    {"kry_ctrl_map_pad_lmb", "\\s9"},          {"kry_ctrl_map_pad_rmb", "\\s:"},
    {"kry_ctrl_map_pad_special_l", "\\s`"},    {"kry_ctrl_map_pad_special_r", "\\sr"},
    {"kry_ctrl_map_pad_dispel", "\\sa"},       {"kry_ctrl_map_pad_card_left", "\\sb"},
    {"kry_ctrl_map_pad_card_right", "\\sc"},   {"kry_ctrl_map_pad_cast", "\\sd"},
    {"kry_ctrl_map_pad_open_char", "\\se"},    {"kry_ctrl_map_pad_open_card", "\\sf"},
    {"kry_ctrl_map_pad_movement", "\\sg"},     {"kry_ctrl_map_pad_targetting", "\\sh"},
    {"kry_ctrl_map_pad_use", "\\si"},          {"kry_ctrl_map_pad_lt", "\\sj"},
    {"kry_ctrl_map_pad_rt", "\\sk"},           {"kry_ctrl_map_pad_highlight", "\\sg"},
    {"kry_ctrl_map_pad_reset_target", "\\sh"}, {"kry_ctrl_map_pad_toggle_map", "\\sz8"},
};

}  // namespace

KryControlsFrame::KryControlsFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    // A failed import is only logged. Without tabs m_Tabs stays empty and m_Layout stays -1, and
    // the code below and in UpdateAt copes with that.
    if (!Import(0, VekString("frames\\configure_controls.proto_frm")))
        Vek::Log(Vek::kLogError, "Controls Frame: could not load contents");
    if (KryGUITabs* tabs = Child<KryGUITabs>(this, "tabs")) {
        m_Tabs.Reset(tabs);
        tabs->SetEventID(kEventTabs);
        // The loaded frame may bring its own tabs, so only absent ones are added. Both must exist
        // before the labels are set, as FindTab's answer is used there without a test.
        if (!tabs->FindTab(kTabKeyboard)) tabs->AddTab(VekString("keyboard"), kTabKeyboard, VekString());
        if (!tabs->FindTab(kTabGamepad)) tabs->AddTab(VekString("gamepad"), kTabGamepad, VekString());
        tabs->FindTab(kTabKeyboard)->m_Label = Text("kry_ctrl_frame_keyboard");
        tabs->FindTab(kTabGamepad)->m_Label = Text("kry_ctrl_frame_gamepad");
        tabs->SelectTab(kTabKeyboard);
        // Noting the tab now makes a later event for the same tab a no-op in SelectTab, so the
        // page is not built a second time.
        m_Layout = tabs->GetSelectedTabId();
    }
    CenterFrame();
    // Must be filled before SetLayout, because FillKeyboard copies this list into every key box as
    // the keys it refuses.
    m_ReservedKeys = {1, 2, 177, 178, 27, 91, 92};
    SetLayout(0);
    Vek::Log(Vek::kLogInfo, "KryControlsFrame -> the controls window opens");
}

KryControlsFrame::~KryControlsFrame() = default;

void KryControlsFrame::SetLayout(u8 kind) {
    // The old page goes first, whatever happens next: after a wrong kind or a failed load the
    // frame simply has no page.
    if (Vek::GUIWidget* body = Child<Vek::GUIWidget>(this, "body")) RemoveObject(body, Vek::kGuiWidgets);
    if (kind > 1) {
        Vek::Log(Vek::kLogError, "Controls Frame: wrong layout");
    } else {
        Vek::GUIWidget* body = nullptr;
        if (Vek::File* file =
                Vek::Root::Get()->OpenFile(VekString(kind == 0 ? "frames\\configure_controls_keyboard.vek"
                                                               : "frames\\configure_controls_gamepad.vek"),
                                           true)) {
            body = Vek::LoadGUIWidget(file);
            file->Release();
        }
        if (!body) {
            Vek::Log(Vek::kLogError, "Controls Frame: could not load contents");
        } else {
            // The name is what the next SetLayout and Accept look for; under another name the page
            // would never be removed and its options never read.
            body->SetName(VekString("body"));
            InsertObject(body, Vek::kGuiWidgets, 1);
            // The loader's own reference is given up here; from now on the frame's reference alone
            // keeps the page.
            body->Release();
            // A page that could not be filled is logged but stays in the frame.
            if (!(kind == 0 ? FillKeyboard(body) : FillGamepad(body)))
                Vek::Log(Vek::kLogError, "Controls Frame: failed to config layout %d", kind);
        }
    }
    // Runs on every path, since the widgets the pad could move between have changed even when no
    // new page came in.
    RebuildPadNavigation(true);
}

void KryControlsFrame::SelectTab(s32 id) {
    // Selecting the open page again must not rebuild it, since a rebuild reads the game's values
    // afresh and would drop keys picked but not yet accepted.
    if (id == m_Layout) return;
    if (id == kTabKeyboard)
        SetLayout(0);
    else if (id == kTabGamepad)
        SetLayout(1);
    else
        Vek::Log(Vek::kLogError, "Controls Frame: Tab select failed");
    m_Layout = id;
    Vek::Log(Vek::kLogInfo, "KryControlsFrame -> page %d", id);
}

bool KryControlsFrame::FillKeyboard(Vek::GUIWidget* body) {
    KryvaneGame* game = KryvaneGame::Get();
    auto* list = Child<KryGUIListBox>(body, "listbox");
    if (!game || !list) return false;
    KryGUIListBoxSection* section = AddSection(list);
    const f32 width = section->GetSize().m_X;
    // The first four actions get no row. Accept starts from a copy of the game's table, so their
    // keys pass through unchanged.
    for (u32 action = 4; action < kKryActionCount; ++action) {
        // An action bound to Escape is not offered either, and keeps that key in the same way.
        if (game->m_KeyTable[action] == kVkEscape) continue;
        char key[24];
        // The same string names the row and looks up its text: action 4 gives "kry_act_4". Even a
        // ten-digit number needs just 19 of the 24 bytes.
        std::snprintf(key, sizeof key, "kry_act_%u", action);
        Vek::GUIWidget* row = AddRow(section, VekString(key));
        // The label ends 10 before the key box: in a section 500 wide it spans 0 to 370 and the
        // box 380 to 500.
        Vek::GUITextWidget* name = Label("name", Text(key), 0, width - 130);
        if (action == 28 || action == 8) name->SetTooltipText(Text("kry_ctrl_hld_ttip"));
        Insert(row, name);
        // The action number goes in as the box's user value, which Accept and Defaults use as the
        // index into the key table.
        auto* box = new Vek::GUIKeySelectBox(VekString("val"), width - 120, 1, 0, game->m_KeyTable[action], s32(action),
                                             VekString("kry_key_"), VekString("kry_generic_key"),
                                             VekString("kry_used_key"), VekString("kry_now_allowed_key"), 120, 30);
        if (Vek::Font* font = DrawerFont(8)) box->SetFont(font);
        box->m_ForbiddenKeys = m_ReservedKeys;
        box->RefreshText();
        Insert(row, box);
    }
    // Leaves 10 free below the last row. The scroll bar is updated after this, once the height is
    // final.
    section->SetSize(width, section->GetSize().m_Y + 10);
    list->UpdateScrollbar();
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_mouse_swap")) c->m_Checked = game->m_MouseSwap != 0;
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_mouse_walk")) c->m_Checked = game->IsMouseWalkEnabled();
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_smart_walk")) c->m_Checked = game->m_SmartWalk != 0;
    return true;
}

bool KryControlsFrame::FillGamepad(Vek::GUIWidget* body) {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return false;
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    // True when the active controller is a Steam controller. Without an active controller it is
    // false, so the page shows the Xbox mapping.
    const bool storePad = in.m_ActiveController && Vek::VekCast<Vek::VekSteamController>(in.m_ActiveController);
    // The loaded page carries the panels for both kinds of pad, and the ones that don't fit the
    // active pad are taken out.
    if (storePad) {
        for (const char* name : {"xbox_controller_info", "xbox_mapping"})
            if (Vek::GUIWidget* w = Child<Vek::GUIWidget>(body, name)) body->RemoveObject(w, Vek::kGuiWidgets);
    } else {
        if (Vek::GUIWidget* w = Child<Vek::GUIWidget>(body, "steam_controller_info"))
            body->RemoveObject(w, Vek::kGuiWidgets);
        auto* list = Child<KryGUIListBox>(body, "xbox_mapping");
        if (!list) return false;
        KryGUIListBoxSection* section = AddSection(list);
        const f32 width = section->GetSize().m_X;
        for (const auto& entry : kPadMapping) {
            Vek::GUIWidget* row = AddRow(section, VekString(entry[0]));
            // The description takes the row but the icon's end, on one line.
            Insert(row, Label("desc", Text(entry[0]), 0, width - 80));
            Vek::GUITextWidget* icon = Label("icon", VekString(entry[1]), width - 200, 200);
            icon->SetHorizontalAlign(3);
            if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance)
                icon->SetSpriteInfoArray(drawer->GetInlineIcons());
            Insert(row, icon);
        }
        section->SetSize(width, section->GetSize().m_Y + 10);
        list->UpdateScrollbar();
    }
    // Applies to both kinds of pad, so it stands after the branch.
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_mouse_emu")) c->m_Checked = game->m_MouseEmulation != 0;
    return true;
}

void KryControlsFrame::Accept() {
    KryvaneGame* game = KryvaneGame::Get();
    // Once the settings have been taken, a second Accept only closes the window.
    if (m_Accepted || !game) {
        Close(false);
        return;
    }
    // Starts from the whole present table and overwrites just the actions that have a box. On the
    // gamepad page there are no boxes, so the table goes back as it was.
    u8 keys[kKryActionCount];
    std::copy(std::begin(game->m_KeyTable), std::end(game->m_KeyTable), keys);
    // The range test keeps a box with a foreign or negative user value from writing outside the
    // array.
    for (Vek::GUIKeySelectBox* box : KeyBoxes(this))
        if (box->m_UserValue >= 0 && u32(box->m_UserValue) < kKryActionCount) keys[box->m_UserValue] = box->m_Key;
    // Comes before the flag and the options, so a refusal leaves both untouched and Accept can be
    // tried again.
    if (!game->SetKeyBindings(keys)) return;
    m_Accepted = true;
    Vek::GUIWidget* body = Child<Vek::GUIWidget>(this, "body");
    // Each option is stored only if its checkbox is on the open page; the lookups for the other
    // page's options give null and leave those values alone.
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_mouse_walk")) game->m_MouseWalk = c->m_Checked ? 1 : 0;
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_smart_walk")) game->m_SmartWalk = c->m_Checked ? 1 : 0;
    if (auto* c = Child<Vek::GUICheckbox>(body, "chk_mouse_emu")) game->SetPadNavigation(c->m_Checked);
    // Saved last, so that the keys and the options above are all in what is written.
    game->SerializeGameData(false);
    Close(false);
}

void KryControlsFrame::Defaults() {
    KryvaneGame* game = KryvaneGame::Get();
    if (!game) return;
    // Resets the game's own table at once, without waiting for Accept; the loop then brings the
    // boxes on show into line with it.
    game->ResetKeyTable();
    for (Vek::GUIKeySelectBox* box : KeyBoxes(this))
        if (box->m_UserValue >= 0 && u32(box->m_UserValue) < kKryActionCount) {
            box->m_Key = game->m_KeyTable[box->m_UserValue];
            box->RefreshText();
        }
}

bool KryControlsFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    // Tab events are told by their sender, ahead of the switch on the parameter. The null test
    // keeps an event without a sender from matching tabs that are gone.
    if (KryGUITabs* tabs = m_Tabs.Get(); tabs && event.m_Sender == tabs) {
        SelectTab(tabs->GetSelectedTabId());
        return false;
    }
    switch (event.m_Param) {
        case kEventAccept: Accept(); return false;
        case kEventDefaults: Defaults(); return false;
        default: return Vek::GUIFrame::OnEvent(event);
    }
}

bool KryControlsFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds a reference for the whole call, since the base update or Close may drop the last other
    // one while members are still read below.
    Vek::RefPtr<KryControlsFrame> self(this);
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    KryGUITabs* tabs = m_Tabs.Get();
    // The shoulder buttons turn pages only while the cursor is inside the frame.
    if (tabs && in.m_ActiveController &&
        root->IsCursorInRect(m_Position.m_X, m_Position.m_Y, m_Position.m_X + m_Size.m_X,
                             m_Position.m_Y + m_Size.m_Y)) {
        const bool right = in.m_ActiveController->IsButtonPressed(Vek::kPadRightShoulder);
        const bool left = in.m_ActiveController->IsButtonPressed(Vek::kPadLeftShoulder);
        if (right && m_Layout == kTabKeyboard) {
            // Two steps: the first moves the mark on the tab widget, the second swaps the page. If
            // the widget also reports the change, SelectTab finds the page already open and
            // returns.
            tabs->SelectTab(kTabGamepad);
            SelectTab(kTabGamepad);
        } else if (left && m_Layout == kTabGamepad) {
            tabs->SelectTab(kTabKeyboard);
            SelectTab(kTabKeyboard);
        }
        // Blocks input even if no page was turned, for instance on the left shoulder when the
        // keyboard page is already open.
        if (right || left) in.BlockForFrame();
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    const bool padBack = in.m_ActiveController && (in.m_ActiveController->IsButtonPressed(Vek::kPadStart) ||
                                                   in.m_ActiveController->IsButtonDown(Vek::kPadB));
    // Tested after the base update, so a child that blocked the input there keeps Escape from
    // closing the window too. A frame already disappearing is not closed again.
    if (!in.m_InputBlocked && m_State != Vek::kFrameDisappearing && (in.IsKeyPressed(kVkEscape) || padBack))
        Close(false);
    // Done every frame, after the window has read its own input, so that what is updated later
    // does not act on the same keys.
    in.BlockForFrame();
    LumApp* app = LumApp::Get();
    // False while the app holds an object named "dungeon"; true otherwise, also without an app.
    return !(app && app->FindObject(VekString("dungeon"), nullptr, VEK_GROUP_MULTIPLE));
}

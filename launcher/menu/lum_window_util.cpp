/*
 * Gives the launcher's windows common answers to keys, clicks and pads, all read from the engine's
 * one input state. Dialog keys are turned into the same notifications the buttons send, so a
 * window handles both in its OnEvent. The pad helpers rebuild a frame's targets from its layout
 * and carry the selection over by target id, which therefore has to stay the same between
 * rebuilds.
 */
#include "launcher/menu/lum_window_util.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_listbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_options.h"

#include <algorithm>

namespace {

constexpr u32 kVkEnter = 13;
constexpr u32 kVkAlt = 18;
constexpr u32 kVkEscape = 27;

Vek::InputState& Input() { return Vek::Root::Get()->GetInput(); }

}  // namespace

bool LumKeyPressed(u32 key) { return Input().IsKeyPressed(key); }

bool LumEscapePressed() { return LumKeyPressed(kVkEscape); }

// Alt's released state is tested as well as its down state, so Alt+Enter is still recognised when
// Alt is let go in the same frame.
bool LumEnterPressed() {
    const Vek::InputState& input = Input();
    return input.IsKeyPressed(kVkEnter) && !(input.m_Keys[kVkAlt] & (Vek::kKeyDown | Vek::kKeyReleased));
}

bool LumPadButtonPressed(u32 button) {
    const Vek::InputState& input = Input();
    return !input.m_InputBlocked && input.m_ActiveController && input.m_ActiveController->IsButtonPressed(button);
}

bool LumPadButtonHeld(u32 button) {
    const Vek::InputState& input = Input();
    return !input.m_InputBlocked && input.m_ActiveController && input.m_ActiveController->IsButtonDown(button);
}

bool LumIsGameHosted() { return LumGameBase::Get() != nullptr; }

bool LumIsLevelLoaded() {
    LumApp* app = LumApp::Get();
    return app && app->FindObject("dungeon", nullptr, VEK_GROUP_MULTIPLE);
}

bool LumClickedOutsideInLauncher(Vek::GUIWidget* frame, f32 x, f32 y, f32 z) {
    return !LumIsGameHosted() && frame->IsClickedOutside(x, y, z);
}

// Called for its side effect alone; the returned emulator is not needed.
void LumEnsurePadEmulator() { Vek::VekPadEmulator::Get(); }

void LumNotifySelf(Vek::GUIFrame* frame, s32 id) {
    Vek::GUINotifyEvent event(id, frame);
    frame->OnEvent(event);
}

// Works out the size of the text first, then places it by the two alignments. In a box from 0 to
// 200, a text 80 wide spans 60 to 140 for horizontal alignment 2, 120 to 200 for 3 and 0 to 80
// otherwise. Without a font the whole box is returned.
Vek::TextRect LumLinkTextRect(Vek::GUITextWidget* label, f32 x, f32 y, f32 z) {
    const Vek::TextRect box = label->GetRect(x, y, z);
    Vek::Font* font = label->GetFont();
    if (!font) return box;
    const VekString text = label->GetDisplayLabel();
    const Vek::TextRect extent = font->GetTextRect(0, 0, text.c_str());
    // Capped by the box, so a text too long for its label never makes the link reach beyond it.
    const f32 width = std::min(extent.m_Right - extent.m_Left, box.m_Right - box.m_Left);
    // A line spacing below 1 counts as 1, so tight spacing does not shrink the area under the
    // font's height.
    const f32 height =
        std::min(f32(font->GetFontHeight()) * std::max(label->m_LineSpacing, 1.0f) * label->GetFontScale(),
                 box.m_Bottom - box.m_Top);
    const s32 h = label->GetHorizontalAlign(), v = label->GetVerticalAlign();
    const f32 left = h == 2 ? (box.m_Left + box.m_Right - width) / 2 : h == 3 ? box.m_Right - width : box.m_Left;
    const f32 top = v == 1 ? (box.m_Top + box.m_Bottom - height) / 2 : v == 2 ? box.m_Bottom - height : box.m_Top;
    return Vek::TextRect{left, top, left + width, top + height};
}

bool LumAnswerDialogKeys(Vek::GUIFrame* dialog, s32 returnAction, s32 escapeAction) {
    if (dialog->m_State != Vek::kFrameShown) return false;
    // Enter is looked at first and wins when both keys are pressed in one frame.
    const s32 action = LumEnterPressed() ? returnAction : LumEscapePressed() ? escapeAction : kLumDialogKeyIgnored;
    if (action == kLumDialogKeyIgnored) return false;
    // Closing or answering may take the dialog out of its parents; this reference keeps it alive
    // until the call is over.
    Vek::RefPtr<Vek::GUIFrame> held(dialog);
    // Blocked before the answer runs, so that a window opened by it does not take the same key
    // press.
    LumBlockInput();
    if (action == kLumDialogKeyCloses)
        dialog->Close(false);
    else
        LumNotifySelf(dialog, action);
    return true;
}

bool LumSwapTo(Vek::GUIFrame* frame, Vek::GUIFrame* target) { return frame->SwapFrame(target, true, 0, false); }

void LumNotifyDisplayChanged(Vek::Object* sender) {
    Vek::ScreenChangedEvent event(1, sender);
    sender->NotifyParents(event);
}

Vek::Object* LumGetGuiLayer() { return LumGUILayer::Get(); }

// --- pad navigation ------------------------------------------------------------

std::uintptr_t LumSelectedPadTarget(Vek::GUIFrame* frame) {
    const Vek::PadEmuLayer* layer = frame->m_PadLayer;
    // The selection may be negative or point past the list of targets; both give 0, as a frame
    // without a layer does.
    if (!layer || layer->m_Selected < 0 || size_t(layer->m_Selected) >= layer->m_Targets.size()) return 0;
    return layer->m_Targets[size_t(layer->m_Selected)].m_Id;
}

void LumAddPadTarget(Vek::GUIFrame* frame, std::uintptr_t id, std::uintptr_t remembered, f32 left, f32 top,
                     f32 right, f32 bottom, f32 pointX, f32 pointY) {
    if (!frame->m_PadLayer) return;
    // Id 0 stands for no target, so it is never selected, even when the remembered id is 0 too.
    frame->m_PadLayer->AddTarget(id != 0 && id == remembered, id, true, -1, pointX, pointY, left, top, right, bottom,
                                 0, 0);
}

// Counts on from the list's address: a list at 5000 gives row 0 the id 5001 and row 3 the id 5004.
// The 1 keeps row 0 apart from the address itself.
std::uintptr_t LumListRowTargetId(Vek::GUIListbox* list, s32 row) {
    return reinterpret_cast<std::uintptr_t>(list) + 1 + std::uintptr_t(row);
}

void LumAddListRowTargets(Vek::GUIFrame* frame, Vek::GUIListbox* list, std::uintptr_t remembered, LumRowTargetFn row) {
    if (!list) return;
    // A row is one and a half font heights. With a font 20 high that is 30, and a list 100 high
    // gets s32(100 / 30 + 1) = 4 rows. Scrolled to row 2 of 5 items, it adds rows 2 to 4. Without
    // a font, one row of height 0 is assumed.
    const f32 h = list->GetFont() ? f32(list->GetFont()->GetFontHeight()) * 1.5f : 0.0f;
    const s32 visible = h > 0 ? s32(list->m_Size.m_Y / h + 1) : 1;
    Vek::GUIScrollbar* bar = list->GetScrollbar();
    const s32 first = bar ? s32(bar->GetScrollPosition()) : 0;
    const s32 last = std::min(first + visible, s32(list->m_Items.size()));
    const f32 x = frame->m_Position.m_X + list->m_Position.m_X;
    for (s32 i = first; i < last; ++i) {
        const f32 y = frame->m_Position.m_Y + list->m_Position.m_Y + f32(i - first) * h;
        const LumRowTarget t = row(x, y, h);
        LumAddPadTarget(frame, LumListRowTargetId(list, i), remembered, t.m_Left, t.m_Top, t.m_Right, t.m_Bottom,
                        t.m_X, t.m_Y);
    }
}

// For a frame at y 100 and 200 high, a cursor below 240 scrolls down and one above 180 scrolls up;
// between them the list rests. Each call moves one row at most and stays within 0 and the bar's
// range.
void LumEdgeScrollList(Vek::GUIFrame* frame, Vek::GUIListbox* list) {
    Vek::GUIScrollbar* bar = list ? list->GetScrollbar() : nullptr;
    if (!bar) return;
    Vek::Root* root = Vek::Root::Get();
    const Vek::Point3D_f32 p = frame->m_Position;
    const Vek::Point2D_f32 size = frame->m_Size;
    if (!root->IsCursorInRect(p.m_X, p.m_Y, p.m_X + size.m_X / 2, p.m_Y + size.m_Y)) return;
    const f32 cursorY = f32(root->GetInput().m_CursorY);
    const s32 position = s32(bar->GetScrollPosition());
    if (cursorY > p.m_Y + 0.7f * size.m_Y)
        bar->SetScrollPosition(u32(std::max(0, std::min(position + 1, bar->GetRange()))));
    else if (cursorY < p.m_Y + 0.4f * size.m_Y)
        bar->SetScrollPosition(u32(std::max(position - 1, 0)));
}

bool LumIsPadInUse() {
    const Vek::InputState& input = Input();
    return input.m_PadInput && input.m_PadCursorCounter >= 0;
}

bool LumReplaceFrameContents(Vek::GUIFrame* frame, u32 format, const VekString& path) {
    frame->m_Widgets.Clear(frame, Vek::kGuiWidgets);
    // Copied before the import and put back after it, whether the import succeeded or not.
    const VekString name = frame->GetName();
    // The qualified call goes past the virtual override. An Import override that relies on this
    // function would otherwise call itself without end.
    const bool ok = frame->Vek::GUIFrame::Import(format, path);
    frame->SetName(name);
    return ok;
}

Vek::Object* LumCreateLauncherWindow(const char* className, const VekString& name) {
    const VekString cls = className;
    // These two windows are created without the name passed in; it is used for the other classes.
    if (cls == "LumWindowOptions") return LumWindowOptions::Create();
    if (cls == "LumWindowManageProfiles") return LumWindowManageProfiles::Create();
    return LumCreateByClassName(className, name);
}

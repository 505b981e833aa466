/*
 * Runs two small modal frames whose looks come from layout files: one turns typed text into a mod
 * number, the other asks for an opinion and then swaps its own contents for a follow-up page
 * matching the answer. Widgets are looked up by name after a layout is imported and given event
 * ids, which come back through OnEvent as notify events. UpdateAt drives what changes with time,
 * the error text and the answer glows, and ends by blocking input for the frame. The file-local
 * helpers tolerate missing widgets, so a layout lacking one loses only that feature.
 */
#include "game/screens/kry_small_dialogs.h"

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_balans_tileset.h"
#include "launcher/core/lum_utils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

VEK_IMPLEMENT_CLASS(KryGUIJumpToModDialog, "KryGUIJumpToModDialog",
                    Vek::ClassSpec<KryGUIJumpToModDialog>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(KryGUIReviewFrame, "KryGUIReviewFrame",
                    Vek::ClassSpec<KryGUIReviewFrame>().ByName().Base<Vek::GUIFrame>())

namespace {

template <class T>
T* FindChild(Vek::GUIWidget* parent, const char* name) {
    // Lets lookups be chained: when "Buttons" or a row is absent, the null travels on and the
    // final result is null too.
    if (!parent) return nullptr;
    return Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

void ImportKeepingName(Vek::GUIFrame* frame, const char* file) {
    // The name is saved around the import so that the one given at construction outlives whatever
    // the layout file sets.
    const VekString name = frame->GetName();
    frame->Import(0, VekString(file));
    frame->SetName(name);
}

// Alpha sits in the top byte of the colour word; the mask keeps the low 24 bits, so the tint from
// the layout survives.
void SetAlpha(Vek::GUIWidget* widget, u8 alpha) {
    if (auto* text = Vek::VekCast<Vek::GUITextWidget>(widget))
        text->m_Color.m_Value = (text->m_Color.m_Value & 0x00FFFFFFu) | (u32(alpha) << 24);
    if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(widget))
        sprite->m_Color.m_Value = (sprite->m_Color.m_Value & 0x00FFFFFFu) | (u32(alpha) << 24);
}

// x and y are the screen origin of the widget's parent. With x = 100, a widget at 20 and 60 wide
// spans 120 to 180, and its target point is 150.
void AddPadTarget(Vek::PadEmuLayer* layer, Vek::GUIWidget* widget, f32 x, f32 y) {
    if (!layer || !widget) return;
    const f32 l = x + widget->m_Position.m_X, t = y + widget->m_Position.m_Y;
    const f32 r = l + widget->m_Size.m_X, b = t + widget->m_Size.m_Y;
    layer->AddTarget(true, std::uintptr_t(widget), true, -1.0f, (l + r) / 2, (t + b) / 2, l, t, r, b, 0, 0);
}

}  // namespace

// Returns -1 for text that names no mod. Plain digits are the number itself; "q1" to "q3" pick the
// end of the first to third tileset, so "q2" with ends {10, 25, 40} gives 25. A fractional end is
// cut toward zero.
s32 KryJumpToModValue(const VekString& text, const std::vector<f32>& tilesetEnds) {
    if (text.empty()) return -1;
    if (text[0] != 'q') {
        // strtoll sets errno on overflow but never clears it, so a stale value would reject good
        // input. The end pointer check refuses trailing characters, such as "12q".
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno != 0 || !end || *end != '\0' || end == text.c_str() || v < INT_MIN || v > INT_MAX) return -1;
        return s32(v);
    }
    if (text.size() != 2 || text[1] < '1' || text[1] > '3') return -1;
    const size_t n = size_t(text[1] - '1');
    // With fewer tilesets than the digit asks for, the result is -1 rather than a read past the
    // end.
    return n < tilesetEnds.size() ? s32(tilesetEnds[n]) : -1;
}

// ---- the jump to a mod --------------------------------------------------------------------------

KryGUIJumpToModDialog::KryGUIJumpToModDialog(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    ImportKeepingName(this, "frames\\jump_to_mod_dialog.proto_frm");
    CenterFrame();
    m_Input.Reset(FindChild<Vek::GUIInputbox>(this, "in_mod"));
    if (Vek::GUIInputbox* input = m_Input.Get()) {
        input->SetEventID(kSubmit);
        input->SetAllowedCharacters(VekString("0123456789q"));
        Vek::GUIWidget::SetFocusedWidget(input);
    }
    m_Error.Reset(FindChild<Vek::GUITextWidget>(this, "txt_error"));
    ShowError(false);
}

// Sets the timer and the visibility together; UpdateAt counts the two seconds down and calls back
// with false, which zeroes the timer so the hiding happens once.
void KryGUIJumpToModDialog::ShowError(bool shown) {
    m_ErrorTime = shown ? 2.0f : 0.0f;
    SetAlpha(m_Error.Get(), shown ? 255 : 0);
}

bool KryGUIJumpToModDialog::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    if (event.m_Param != kSubmit) return true;
    // The ends are gathered in member order, so that order decides which tileset "q1" means.
    // Without a game the list stays empty and only plain numbers are accepted.
    std::vector<f32> ends;
    if (KryvaneGame* game = KryvaneGame::Get())
        for (Vek::Object* member : game->m_BalanceTilesets.Members())
            if (auto* tileset = Vek::VekCast<KryBalansTileset>(member))
                ends.push_back(game->GetTilesetModRange(tileset).second);
    // A missing input box counts as empty text, which ends in the error below with the dialog
    // still open.
    const s32 mod = KryJumpToModValue(m_Input ? m_Input->GetLabel() : VekString(), ends);
    if (mod < 0) {
        ShowError(true);
        return true;
    }
    Vek::Root::Get()->Log(Vek::kLogInfo, "Jumping to mod %d", mod);
    Close(false);
    return true;
}

bool KryGUIJumpToModDialog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (m_ErrorTime > 0 && (m_ErrorTime -= f32(dt)) <= 0) ShowError(false);
    const bool alive = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // Comes after the base update, so the dialog's own widgets have had their turn with the input
    // first.
    Vek::Root::Get()->GetInput().BlockForFrame();
    return alive;
}

// ---- the review question ------------------------------------------------------------------------

KryGUIReviewFrame::KryGUIReviewFrame(const VekString& name) : Vek::GUIFrame(name, 300, 200, 0) {
    LoadLayout("frames\\review_frame.proto_frm");
    Vek::GUIWidget* buttons = FindChild<Vek::GUIWidget>(this, "Buttons");
    const char* rows[2] = {"positive", "negative"};
    for (int i = 0; i < 2; ++i) {
        Vek::GUIWidget* row = FindChild<Vek::GUIWidget>(buttons, rows[i]);
        m_Answers[i].Reset(FindChild<Vek::GUIButton>(row, "btn"));
        if (Vek::GUIButton* answer = m_Answers[i].Get()) answer->SetEventID(i == 0 ? kPositive : kNegative);
        m_Glows[i].Reset(FindChild<Vek::GUISpriteWidget>(row, "spr_glow"));
    }
    KryvaneGame* game = KryvaneGame::Get();
    if (Vek::GUICheckbox* box = FindChild<Vek::GUICheckbox>(this, "dontshow")) {
        // The destructor sets this status to 1, so the box is dropped the first time the question
        // is shown and kept once an earlier frame has gone.
        if (game && game->m_ReviewWindowStatus != 0) {
            box->SetEventID(kDontShow);
            m_DontShow.Reset(box);
        } else {
            box->RemoveFromParents();
        }
    }
}

KryGUIReviewFrame::~KryGUIReviewFrame() {
    if (KryvaneGame* game = KryvaneGame::Get()) game->m_ReviewWindowStatus = 1;
}

// Used for the opening question and again for each follow-up page. The old widgets are cleared
// first; otherwise the new page would be added to them and lookups by name could find stale ones.
void KryGUIReviewFrame::LoadLayout(const char* file) {
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    ImportKeepingName(this, file);
    CenterFrame();
    if (Vek::GUIButton* close = FindChild<Vek::GUIButton>(this, "close")) close->SetEventID(kClose);
    // The page's file name decides what its button does: a name containing "positive" gives
    // kReview, any other kFeedback.
    for (const char* name : {"but_review"})
        if (Vek::GUIButton* button = FindChild<Vek::GUIButton>(this, name))
            button->SetEventID(std::string(file).find("positive") != std::string::npos ? kReview : kFeedback);
}

bool KryGUIReviewFrame::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::GUIFrame::OnEvent(event);
    switch (event.m_Param) {
        // The frame itself stays open here; only its contents change, and the new page's button
        // sends the next event.
        case kPositive: LoadLayout("frames\\review_frame_positive.proto_frm"); break;
        case kNegative: LoadLayout("frames\\review_frame_negative.proto_frm"); break;
        case kReview:
            LumOpenUrl(VekString(kReviewPage));
            Close(false);
            break;
        case kFeedback:
            if (KryGetGameHooks().m_OpenFeedbackWindow) KryGetGameHooks().m_OpenFeedbackWindow();
            Close(false);
            break;
        case kClose: Close(false); break;
        default: break;
    }
    return false;
}

bool KryGUIReviewFrame::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Closing may drop the last outside reference while this method still runs; this one keeps the
    // object alive until it returns.
    Vek::RefPtr<KryGUIReviewFrame> self(this);
    if (IsClickedOutside(x, y, z)) {
        Close(false);
        return false;
    }
    // Done on the first update that gets this far, not in the constructor, because the screen
    // position is known only here. The flag keeps the targets from being added again each frame.
    if (m_PadTargetsPending) {
        m_PadTargetsPending = false;
        const f32 fx = x + m_Position.m_X, fy = y + m_Position.m_Y;
        AddPadTarget(m_PadLayer, m_DontShow.Get(), fx, fy);
        AddPadTarget(m_PadLayer, FindChild<Vek::GUIButton>(this, "close"), fx, fy);
        if (Vek::GUIWidget* buttons = FindChild<Vek::GUIWidget>(this, "Buttons"))
            for (const char* name : {"positive", "negative"})
                if (Vek::GUIWidget* row = FindChild<Vek::GUIWidget>(buttons, name))
                    AddPadTarget(m_PadLayer, FindChild<Vek::GUIButton>(row, "btn"),
                                 fx + buttons->m_Position.m_X + row->m_Position.m_X,
                                 fy + buttons->m_Position.m_Y + row->m_Position.m_Y);
    }
    const bool alive = Vek::GUIFrame::UpdateAt(dt, x, y, z);
    for (int i = 0; i < 2; ++i) {
        Vek::GUIButton* answer = m_Answers[i].Get();
        Vek::GUISpriteWidget* glow = m_Glows[i].Get();
        if (!answer || !glow) continue;
        // The highlight moves the glow's alpha from 96 at 0 through 154 at 0.5 to 212 at 1. In pad
        // mode it rests at 96.
        const f32 h = Vek::Root::Get()->GetInput().IsPadMode() ? 0.0f : answer->GetHighlight();
        SetAlpha(glow, u8(h * 116 + 96));
    }
    Vek::Root::Get()->GetInput().BlockForFrame();
    return alive;
}

/*
 * Builds the share dialog from a frame file, turns its two template buttons into one button per
 * share target, and passes the choice on. The constructor runs the steps in order: load, build the
 * buttons, bind the close button, centre, then register pad targets from the final positions.
 * Afterwards OnEvent handles button notifications, while UpdateAt handles outside clicks and the
 * pad. Both end in Close, and only a choice reaches the observers.
 */
#include "launcher/menu/lum_share_dialog.h"

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/menu/lum_menu_common.h"

#include <cstdio>
#include <vector>

const Vek::EventKind LumShareEvent::Kind{"LumShare"};

VEK_IMPLEMENT_CLASS(LumShareDialog, "LumShareDialog", Vek::ClassSpec<LumShareDialog>().ByName().Base<Vek::GUIFrame>())

namespace {

constexpr u32 kPadB = 3;
// Indexed by button id, so slot 0 is only a filler: ids start at 1.
const char* const kCaptions[3] = {"", "share_facebook", "share_twitter"};

Vek::GUIButton* FindButton(Vek::Object* frame, const char* name) {
    return Vek::VekCast<Vek::GUIButton>(frame->FindObject(name, Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE));
}

}  // namespace

LumShareDialog::LumShareDialog(const VekString&) : Vek::GUIFrame("share_dialog", 300, 200, 0) {
    SetSize(424, 368);
    if (Vek::File* file = Vek::Root::Get()->OpenFile("frames\\share_dialog.proto_frm", true)) {
        ImportFromFile(0, file);
        file->Release();
    }
    BuildShareButtons();
    BindCloseButton();
    m_BlockInput = true;
    CenterFrame();
    // Must come last: it reads the buttons' absolute positions, which CenterFrame may still move.
    SetupPadNavigation();
}

LumShareDialog::~LumShareDialog() = default;

LumShareDialog* LumShareDialog::Create(const VekString& titleKey, Vek::Object* owner) {
    auto* dialog = new LumShareDialog("share_dialog");
    dialog->SetLabel(titleKey);
    dialog->m_Table = true;
    dialog->AddObserver(owner);
    return dialog;
}

void LumShareDialog::AddObserver(Vek::Object* object) {
    // Keyed by address, so an object added twice is told once; null is ignored. The weak pointer
    // lets an owner die before the dialog.
    if (object) m_Observers[std::uintptr_t(object)] = Vek::WeakPtr<Vek::Object>(object);
}

void LumShareDialog::BuildShareButtons() {
    Vek::GUIButton* first = FindButton(this, "btn_template_0");
    Vek::GUIButton* second = FindButton(this, "btn_template_1");
    if (!first || !second) {
        Vek::Log(Vek::kLogError, "ShareDialog: missing buttons");
        return;
    }
    // The gap between the templates sets the spacing. With templates at y 100 and 140 the step is
    // 40, and the two copies land at 100 and 140.
    const f32 step = second->GetPosition().m_Y - first->GetPosition().m_Y;
    Vek::Point3D_f32 next = first->GetPosition();
    for (s32 id = 1; id <= kTargetCount; ++id) {
        char name[16];
        std::snprintf(name, sizeof name, "share_%02d", id);
        Vek::RefPtr<Vek::Object> copy(first->Duplicate(name));
        auto* button = Vek::VekCast<Vek::GUIButton>(copy.Get());
        if (!button) continue;
        button->SetPosition(next);
        button->SetEventID(id);
        button->SetLabel(kCaptions[id]);
        button->m_Table = true;
        m_ShareButtons[id] = Vek::WeakPtr<Vek::GUIButton>(button);
        InsertObject(button, Vek::kGuiWidgets, 1);
        next.m_Y += step;
    }
    // These references keep both templates alive until both removals are done.
    Vek::RefPtr<Vek::GUIButton> a(first), b(second);
    RemoveObject(first, VEK_GROUP_MULTIPLE);
    RemoveObject(second, VEK_GROUP_MULTIPLE);
}

void LumShareDialog::BindCloseButton() {
    Vek::GUIButton* close = FindButton(this, "btn_close");
    m_CloseButton = Vek::WeakPtr<Vek::GUIButton>(close);
    if (close)
        close->SetEventID(kCloseEvent);
    else
        Vek::Log(Vek::kLogError, "ShareDialog: missing close button");
}

void LumShareDialog::SetupPadNavigation() {
    if (!m_PadLayer) return;
    m_PadLayer->Clear();
    if (Vek::GUIButton* close = m_CloseButton.Get()) {
        const Vek::Point3D_f32 p = close->GetAbsolutePosition();
        const Vek::Point2D_f32 s = close->GetSize();
        // The close button's pad box reaches 100 to each side of its centre, whatever its width:
        // at x 380 and 24 wide, cx is 392 and the box spans 292 to 492.
        const f32 cx = p.m_X + s.m_X / 2, cy = p.m_Y + s.m_Y / 2;
        m_PadLayer->AddTarget(false, std::uintptr_t(close), true, -2, cx, cy, cx - 100, p.m_Y, cx + 100, p.m_Y + s.m_Y, 0,
                              0);
    }
    // Only the first share button that still exists is added with the leading flag true; the close
    // button gets false.
    bool first = true;
    for (s32 id = 1; id <= kTargetCount; ++id) {
        Vek::GUIButton* button = m_ShareButtons[id].Get();
        if (!button) continue;
        const Vek::Point3D_f32 p = button->GetAbsolutePosition();
        const Vek::Point2D_f32 s = button->GetSize();
        m_PadLayer->AddTarget(first, std::uintptr_t(button), true, -2, p.m_X + s.m_X / 2, p.m_Y + s.m_Y / 2, p.m_X,
                              p.m_Y, p.m_X + s.m_X, p.m_Y + s.m_Y, 0, 0);
        first = false;
    }
}

bool LumShareDialog::OnEvent(Vek::Event& event) {
    const s32 id = LumGuiNotificationId(event);
    if (id < 0) return Vek::GUIFrame::OnEvent(event);
    // Keeps the dialog alive to the end of the call, as an observer or Close may drop the last
    // other reference.
    Vek::RefPtr<LumShareDialog> held(this);
    if (id == kCloseEvent) {
        Close(false);
        return true;
    }
    if (id >= 0 && id <= kTargetCount) {
        // Strong references are gathered first, so a handler may change m_Observers or release an
        // observer without upsetting the loop.
        std::vector<Vek::RefPtr<Vek::Object>> observers;
        for (auto& entry : m_Observers)
            if (Vek::Object* o = entry.second.Get()) observers.emplace_back(o);
        for (auto& o : observers) {
            LumShareEvent share(id, this);
            o->OnEvent(share);
        }
        Close(false);
        return true;
    }
    return false;
}

bool LumShareDialog::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::RefPtr<LumShareDialog> held(this);
    if (IsClickedOutside(x, y, z)) {
        Close(false);
        return true;
    }
    const Vek::InputState& input = Vek::Root::Get()->GetInput();
    // Unlike the outside click, this goes on to the base update after closing, which is why the
    // dialog is held above.
    if (input.m_ActiveController && !input.m_InputBlocked && input.m_ActiveController->IsButtonDown(kPadB))
        Close(false);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

/*
 * Runs three small dialogs about beta profiles, each filled from a frame file. In two of them
 * setup has two steps: importing a frame drops the child widgets and the pointers to them, then
 * Initialize, reached by name through a function property, finds the widgets again and numbers the
 * buttons. The third does its whole setup in the constructor. Button numbers come back through
 * OnEvent, which closes the dialog and, in the first one, can put a further window into the GUI
 * layer.
 */
#include "launcher/menu/lum_window_beta.h"

#include "engine/core/files/save_manager.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/core/resources/string_table.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_gui_layer.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_pedestal.h"
#include "launcher/menu/lum_window_manage_profiles.h"
#include "launcher/menu/lum_window_profile.h"
#include "launcher/menu/lum_window_util.h"

namespace {

// Numbers for the buttons of LumWindowBeta alone. The other dialogs use plain 1 and 2, so 2 is
// Create here but Accept in the warning.
constexpr s32 kCancelEvent = 1;
constexpr s32 kCreateEvent = 2;
constexpr s32 kChangeEvent = 3;

template <class W>
void RegisterInitialize(Vek::CppClass* c) {
    c->AddFunctionProperty(new Vek::FunctionProperty<W>("Initialize", &W::Initialize));
}

// Looks through the save manager's objects and stops at the first profile marked as beta. Objects
// of another class fail the cast and are passed over; an empty group gives false.
bool HasBetaProfile() {
    std::vector<Vek::Object*> children;
    Vek::SaveManager::Get()->EnumObjects(VEK_GROUP_MULTIPLE, children);
    for (Vek::Object* child : children)
        if (auto* profile = Vek::VekCast<LumProfile>(child); profile && profile->m_Beta) return true;
    return false;
}

// Imports the frame in place of all children, keeping the object name.
bool ReplaceChildren(Vek::GUIFrame* frame, u32 format, const VekString& path) {
    frame->m_Objects.Clear(frame, Vek::kGuiObjects);
    return LumReplaceFrameContents(frame, format, path);
}

}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowBeta, "LumWindowBeta",
                    Vek::ClassSpec<LumWindowBeta>().ByName().Props(&RegisterInitialize<LumWindowBeta>).Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(LumWindowNoBeta, "LumWindowNoBeta", Vek::ClassSpec<LumWindowNoBeta>().ByName().Base<Vek::GUIFrame>())
VEK_IMPLEMENT_CLASS(LumWindowBetaWarning, "LumWindowBetaWarning",
                    Vek::ClassSpec<LumWindowBetaWarning>()
                        .ByName()
                        .Props(&RegisterInitialize<LumWindowBetaWarning>)
                        .Base<Vek::GUIFrame>())

// --- LumWindowBeta ---------------------------------------------------------------

LumWindowBeta::LumWindowBeta(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    // Import is virtual, but a call from the constructor runs this class's version, even when a
    // derived class overrides it.
    Import(0, "frames\\beta_profile.proto_frm");
}

// Defined here, where lum_pedestal.h is included, because the header only declares LumPedestal and
// m_Pedestal has to release it.
LumWindowBeta::~LumWindowBeta() = default;

// The pointers are cleared before the children they refer to are removed, so none is left
// dangling, even if the import fails. Initialize has to run after an import to bind them again.
bool LumWindowBeta::Import(u32 format, const VekString& path) {
    m_Message = nullptr;
    m_CreateButton = m_ChangeButton = m_CancelButton = nullptr;
    return ReplaceChildren(this, format, path);
}

s32 LumWindowBeta::Initialize() {
    m_Message = LumFindWidget<Vek::GUITextWidget>(this, "lblMsg");
    m_ChangeButton = LumFindWidget<Vek::GUIButton>(this, "btnChange");
    m_CreateButton = LumFindWidget<Vek::GUIButton>(this, "btnCreate");
    m_CancelButton = LumFindWidget<Vek::GUIButton>(this, "btnCancel");
    if (m_CancelButton) m_CancelButton->SetEventID(kCancelEvent);
    if (m_CreateButton) m_CreateButton->SetEventID(kCreateEvent);
    if (m_ChangeButton) {
        m_ChangeButton->SetEventID(kChangeEvent);
        // Decided once per Initialize: a beta profile added or removed while the dialog is open
        // doesn't change the button.
        m_ChangeButton->m_Enabled = HasBetaProfile();
    }
    CenterFrame();
    return 0;
}

bool LumWindowBeta::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    LumGUILayer* layer = LumGUILayer::Get();
    switch (event.m_Param) {
        case kCancelEvent: Close(false); break;
        case kCreateEvent:
            // The dialog closes first, whether or not there is a layer to take the next window.
            // The pedestal is handed on as it is, and may be null.
            Close(false);
            if (layer) {
                Vek::RefPtr<LumWindowProfile> window(new LumWindowProfile("Profile"));
                window->Setup(LumWindowProfile::kModeNewBeta, nullptr, m_Pedestal.Get());
                layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
            }
            break;
        case kChangeEvent:
            Close(false);
            // If a manage-profiles window already exists, no second one is created; the dialog
            // just closes.
            if (!LumWindowManageProfiles::Get() && layer) {
                Vek::RefPtr<LumWindowManageProfiles> window(LumWindowManageProfiles::Create());
                layer->InsertObject(window.Get(), LumGUILayer::kWindows, 0);
            }
            break;
        default: break;
    }
    return true;
}

bool LumWindowBeta::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return true;
}

// --- LumWindowNoBeta -------------------------------------------------------------

LumWindowNoBeta::LumWindowNoBeta(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    LumReplaceFrameContents(this, 0, "frames\\no_beta.proto_frm");
    Vek::Root* root = Vek::Root::Get();
    const VekString product = root->GetString("product_" + LumGetGameCode(kLumKryvaneId));
    // The argument is only a view into product, so product must stay alive until the text is
    // formatted.
    const VekString message = Vek::FormatText(root->GetString("wnd_nobeta_msg"), 1, std::string_view(product));
    if (auto* label = LumFindWidget<Vek::GUITextWidget>(this, "lblMsg")) {
        label->m_Table = false;
        label->SetLabel(message);
    }
    CenterFrame();
}

LumWindowNoBeta::~LumWindowNoBeta() = default;

bool LumWindowNoBeta::OnEvent(Vek::Event& event) {
    if (event.Is(Vek::GUINotifyEvent::Kind) && event.m_Param == 1) Close(false);
    return true;
}

bool LumWindowNoBeta::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Both answers are 1, the number that OnEvent closes on, so the keys and the button end the
    // dialog alike.
    LumAnswerDialogKeys(this, 1, 1);
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return true;
}

// --- LumWindowBetaWarning --------------------------------------------------------

LumWindowBetaWarning::LumWindowBetaWarning(const VekString& name) : Vek::GUIFrame(name, 300, 200) {
    Import(0, "frames\\beta_warning.proto_frm");
}

// Clears the pointers before the children go, as in LumWindowBeta, and likewise needs Initialize
// afterwards.
bool LumWindowBetaWarning::Import(u32 format, const VekString& path) {
    m_Message = nullptr;
    m_AcceptButton = m_RejectButton = nullptr;
    return ReplaceChildren(this, format, path);
}

// Reject gets 1 and Accept 2, the two numbers OnEvent tests for. A widget the frame lacks stays
// null and is passed over.
s32 LumWindowBetaWarning::Initialize() {
    m_Message = LumFindWidget<Vek::GUITextWidget>(this, "lblMsg");
    m_AcceptButton = LumFindWidget<Vek::GUIButton>(this, "btnAccept");
    m_RejectButton = LumFindWidget<Vek::GUIButton>(this, "btnReject");
    if (m_RejectButton) m_RejectButton->SetEventID(1);
    if (m_AcceptButton) m_AcceptButton->SetEventID(2);
    CenterFrame();
    return 0;
}

bool LumWindowBetaWarning::OnEvent(Vek::Event& event) {
    if (event.m_Param == 1 || event.m_Param == 2) {
        Vek::Root::Get()->Log(Vek::kLogError, "not ready!");
        Close(false);
    }
    return true;
}

bool LumWindowBetaWarning::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (LumEscapePressed()) {
        Vek::Root::Get()->Log(Vek::kLogError, "not ready!");
        Close(false);
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    return true;
}

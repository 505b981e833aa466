/*
 * Puts the feedback question to the player and records one yes or no. Buttons arrive through
 * OnEvent and keys through UpdateAt, and both end in Answer, which stores the choice, closes the
 * window and restores the cursor state saved by the constructor. While the window is updated it
 * also tracks the policy link and takes the frame's input for itself.
 */
#include "launcher/menu/lum_window_feedback_agreement.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/user_files.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/input/pad_emulator.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_settings.h"
#include "launcher/core/lum_utils.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_helpers.h"
#include "launcher/menu/lum_window_util.h"

namespace {
constexpr const char* kFrameFile = "frames\\feedback_agreement.proto_frm";
}  // namespace

VEK_IMPLEMENT_CLASS(LumWindowFeedbackAgreement, "LumWindowFeedbackAgreement",
                    Vek::ClassSpec<LumWindowFeedbackAgreement>().ByName().Stored().Base<Vek::GUIFrame>())

LumWindowFeedbackAgreement::LumWindowFeedbackAgreement(const VekString& name) : Vek::GUIFrame(name) {
    LumImportFrameFile(this, kFrameFile, true);
    // Escape has to count as a decline, which UpdateAt does through Answer. A plain close by the
    // base frame would record nothing.
    m_CloseOnEscape = false;
    if (auto* cancel = LumFind<Vek::GUIButton>(this, "btnCancel")) cancel->SetEventID(kDeclineEvent);
    if (auto* ok = LumFind<Vek::GUIButton>(this, "btnOk")) ok->SetEventID(kAcceptEvent);
    m_PolicyLabel = LumFind<Vek::GUITextWidget>(this, "lblPolicy");
    CenterFrame();
    if (m_PadLayer) m_PadLayer->Clear();
    RebuildPadNavigation(true);
    if (LumApp* app = LumApp::Get()) {
        // The old state is saved before the cursor is shown, because Answer puts it back.
        m_SavedCursorHidden = app->IsCursorHidden();
        app->SetCursorHidden(false);
    }
}

LumWindowFeedbackAgreement::~LumWindowFeedbackAgreement() = default;

bool LumWindowFeedbackAgreement::Import(u32 format, const VekString& path) {
    // Emptying the group first makes a repeated import replace the widgets instead of adding a
    // second set.
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    return Vek::GUIFrame::Import(format, path);
}

void LumWindowFeedbackAgreement::Answer(bool accept) {
    if (!accept) {
        // Opening for writing is enough to leave the file; nothing is written to it.
        Vek::RefPtr<Vek::DiskFile> marker(Vek::DiskFile::Create(Vek::UserFilePath("nofeedback.txt"), "w"));
    }
    if (LumSettings* settings = LumSettings::GetIfExists()) settings->SetFeedbackAgreement(accept);
    Close(false);
    if (LumApp* app = LumApp::Get()) app->SetCursorHidden(m_SavedCursorHidden);
}

bool LumWindowFeedbackAgreement::OnEvent(Vek::Event& event) {
    if (event.m_Sender == this) return false;
    if (event.Is(Vek::GUINotifyEvent::Kind) && (event.m_Param == kAcceptEvent || event.m_Param == kDeclineEvent)) {
        Answer(event.m_Param == kAcceptEvent);
        return false;
    }
    return true;
}

bool LumWindowFeedbackAgreement::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    // Escape is tested first, so both keys in one frame mean a decline.
    if (input.IsKeyPressed(27))
        Answer(false);
    else if (input.IsKeyPressed(13))
        Answer(true);
    if (Vek::GUITextWidget* policy = m_PolicyLabel.Get()) {
        // The link's parents' offset, as its absolute place gives it.
        const Vek::Point3D_f32 at = policy->GetAbsolutePosition();
        // With the label at 340 absolute and 40 within its parent, the offset passed is 300 plus
        // x.
        const Vek::TextRect r =
            LumLinkTextRect(policy, at.m_X - policy->m_Position.m_X + x, at.m_Y - policy->m_Position.m_Y + y, z);
        if (root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom)) {
            policy->m_Color = Vek::Color(0xFFFFFFFFu);
            if (input.IsKeyReleased(Vek::VK_LBUTTON)) {
                input.BlockForFrame();
                LumOpenUrl(LumGetWebAddresses().m_PrivacyPolicy);
            }
        } else {
            policy->m_Color = Vek::Color(kPolicyColor);
        }
    }
    Vek::GUIFrame::UpdateAt(dt, x, y, z);
    // This must follow the base update, whose buttons still need the input; whatever is updated
    // later in the frame gets none.
    input.BlockForFrame();
    return true;
}

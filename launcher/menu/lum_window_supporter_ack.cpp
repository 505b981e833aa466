/*
 * Runs the supporter form from typing to answer. The window binds its widgets from the layout,
 * enables Send while both inputs hold usable text, and on Send hands the fields to the HTTP layer
 * with an observer as the listener. The observer lives in the application and not in the window,
 * because the window closes at once while the request is still under way. Sending, denying and
 * postponing differ in what they record: an answer goes to the settings, a postponement to a flag
 * of its own.
 */
#include "launcher/menu/lum_window_supporter_ack.h"

#include "compat/store/store_client.h"
#include "engine/core/root/log.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_helpers.h"
#include "launcher/menu/lum_window_util.h"

namespace {
constexpr const char* kFrameFile = "frames\\supporter_acknowledgement.proto_frm";
}  // namespace

// Built on the first call and returned by reference from then on. Letters outside ASCII are
// spelled as UTF-8 byte escapes, so the list does not depend on the encoding this source is saved
// in.
const VekString& LumSupporterNickCharacters() {
    static const VekString characters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "!()',.?\xC2\xA1\xC2\xBF+-%=#$&/*~@^_[]{};:<>\xC2\xA9\xC2\xAE\"`"
        "\xC3\x99\xC3\x9B\xC3\x9C\xC5\xB8\xC3\x80\xC3\x82\xC3\x86\xC3\x87\xC3\x89\xC3\x88\xC3\x8A\xC3\x8B\xC3\x8F"
        "\xC3\x8E\xC3\x94\xC5\x92\xC3\x84\xC3\x96\xE1\xBA\x9E\xC3\x8C\xC3\x92\xC3\x93\xC4\x84\xC4\x86\xC4\x98\xC5\x81"
        "\xC5\x83\xC5\x9A\xC5\xB9\xC5\xBB\xC3\x83\xC3\x81\xC3\x8D\xC3\x95\xC3\x9A\xC3\x91\xC5\xAE\xC3\x9D\xC5\xBD"
        "\xC4\x8C\xC4\x8E\xC4\x9A\xC5\x87\xC5\x98\xC5\xA0\xC5\xA4\xC3\x85\xC3\x98\xC5\x90\xC5\xB0\xC4\x9E\xC4\xB0"
        "\xC5\x9E"
        "\xC3\xB9\xC3\xBB\xC3\xBC\xC3\xBF\xC3\xA0\xC3\xA2\xC3\xA6\xC3\xA7\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xAF"
        "\xC3\xAE\xC3\xB4\xC5\x93\xC3\xA4\xC3\xB6\xC3\x9F\xC3\xAC\xC3\xB2\xC3\xB3\xC4\x85\xC4\x87\xC4\x99\xC5\x82"
        "\xC5\x84\xC5\x9B\xC5\xBA\xC5\xBC\xC3\xA3\xC3\xA1\xC3\xAD\xC3\xB5\xC3\xBA\xC3\xB1\xC5\xAF\xC3\xBD\xC5\xBE"
        "\xC4\x8D\xC4\x8F\xC4\x9B\xC5\x88\xC5\x99\xC5\xA1\xC5\xA5\xC3\xA5\xC3\xB8\xC5\x91\xC5\xB1\xC4\x9F\xC4\xB1"
        "\xC5\x9F"
        " ";
    return characters;
}

// Used both for a send that never started and for the server's answer. Without an application
// there is nowhere to put the box, and the call does nothing. The box has the same name for both
// outcomes; the text key tells them apart.
void LumShowSupporterMessage(bool sent) {
    LumApp* app = LumApp::Get();
    if (!app) return;
    auto* box = new LumMessageBox("supporter_ack_sent_title");
    box->Setup(nullptr, sent ? "supporter_ack_sent_text" : "supporter_ack_failed_text", kLumMessageBoxOkButton, 0,
               true);
    app->InsertObject(box, VEK_GROUP_DEFAULT);
}

VEK_IMPLEMENT_CLASS(LumWindowSupporterAcknowledgement, "LumWindowSupporterAcknowledgement",
                    Vek::ClassSpec<LumWindowSupporterAcknowledgement>().ByName().Stored().Base<Vek::GUIFrame>())

LumWindowSupporterAcknowledgement::LumWindowSupporterAcknowledgement(const VekString& name) : Vek::GUIFrame(name) {
    BindWidgets();
    SetupWidgets();
}

LumWindowSupporterAcknowledgement::~LumWindowSupporterAcknowledgement() {
    Vek::Log(Vek::kLogInfo, "LumWindowSupporterAcknowledgement -> closed");
}

// The import has to come first, since the lookups search the widgets it brings in. A widget that
// is not found leaves its pointer empty, which the other methods test for.
void LumWindowSupporterAcknowledgement::BindWidgets() {
    LumImportFrameFile(this, kFrameFile, true);
    m_Nick = LumFind<Vek::GUIInputbox>(this, "in_nick");
    m_Email = LumFind<Vek::GUIInputbox>(this, "in_email");
    m_Send = LumFind<Vek::GUIButton>(this, "btn_send");
    m_Deny = LumFind<Vek::GUIButton>(this, "btn_deny");
    m_Postpone = LumFind<Vek::GUIButton>(this, "btn_postpone");
    CenterFrame();
}

// Needs the pointers of BindWidgets. The ids given here are the ones OnEvent switches on, so a
// button without its id would do nothing there.
void LumWindowSupporterAcknowledgement::SetupWidgets() {
    if (Vek::GUIButton* send = m_Send.Get()) send->SetEventID(kSendEvent);
    if (Vek::GUIButton* deny = m_Deny.Get()) deny->SetEventID(kDenyEvent);
    if (Vek::GUIButton* later = m_Postpone.Get()) later->SetEventID(kPostponeEvent);
    if (Vek::GUIInputbox* nick = m_Nick.Get()) {
        nick->SetAllowedCharacters(LumSupporterNickCharacters());
        nick->SetMaxLength(kNickLength);
    }
    if (Vek::GUIInputbox* email = m_Email.Get()) {
        // These characters come through LumText by key, whereas the nickname's are built in.
        email->SetAllowedCharacters(LumText("supported_email_characters"));
        email->SetMaxLength(kEmailLength);
    }
}

// The pointer is tested before it is used, so a layout without the input counts as having no
// nickname.
bool LumWindowSupporterAcknowledgement::HasNick() const { return m_Nick.Get() && !m_Nick->GetLabel().empty(); }

bool LumWindowSupporterAcknowledgement::IsEmailValid() const {
    return m_Email.Get() && LumIsValidEmail(m_Email->GetLabel());
}

// Every check that can refuse comes before the observer is created, so a refused send leaves no
// observer waiting in the application. True means that the request was handed over, not that the
// server took it.
bool LumWindowSupporterAcknowledgement::SendInfo() {
    Vek::GUIInputbox* nick = m_Nick.Get();
    Vek::GUIInputbox* email = m_Email.Get();
    if (!nick || !email) return false;
    const VekString address = LumGetWebAddresses().m_SupporterForm;
    if (!LumMaySendFeedback()) {
        Vek::Log(Vek::kLogWarning, "SupporterAckResponse: the player has not agreed, nothing sent");
        return false;
    }
    if (!LumIsFormAddressAllowed(address)) {
        Vek::Log(Vek::kLogError, "SupporterAckResponse: the supporter address is not https, nothing sent");
        return false;
    }
    LumApp* app = LumApp::Get();
    if (!app) return false;
    auto* observer = new SupporterAckResponseObserver("suppoerter_ack_observer");
    // Inserted before the request starts, so the application already holds the observer when an
    // answer comes in.
    app->InsertObject(observer, VEK_GROUP_DEFAULT);
    store::Client* store = store::Get();
    // The texts are read out of the inputs here, while the window still stands. Without a store
    // client the account id is sent as 0.
    const Vek::HttpFieldMap fields = {{"sid", std::to_string(store ? store->GetAccountId() : 0u)},
                                      {"name", nick->GetLabel()},
                                      {"email", email->GetLabel()}};
    Vek::Internet::Get()->SendRequest(address, fields, m_TimeoutMs, observer);
    return true;
}

bool LumWindowSupporterAcknowledgement::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    switch (event.m_Param) {
    case kSendEvent:
        // The player hears of the outcome when the server has answered.
        if (!SendInfo()) LumShowSupporterMessage(false);
        Close(false);
        break;
    // Denying is recorded with the same call as a successful send: either way the question counts
    // as answered.
    case kDenyEvent:
        if (LumSettings* settings = LumSettings::GetIfExists()) settings->SetSupporterAnswered();
        Close(false);
        break;
    // Sets only the postponed flag and leaves the settings alone, just as a click outside does in
    // UpdateAt.
    case kPostponeEvent:
        LumSetSupporterPostponed(true);
        Close(false);
        break;
    default: break;
    }
    return true;
}

bool LumWindowSupporterAcknowledgement::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (IsClickedOutside(x, y, z)) {
        LumSetSupporterPostponed(true);
        Close(false);
        return false;
    }
    // Worked out anew on each update, so Send follows the typing. It has to precede the key
    // handling, which reads the button's state.
    if (Vek::GUIButton* send = m_Send.Get()) send->m_Enabled = HasNick() && IsEmailValid();
    const Vek::GUIButton* send = m_Send.Get();
    // Enter goes by the button: with an empty nickname Send is disabled and Enter is ignored,
    // while Escape still postpones.
    LumAnswerDialogKeys(this, send && send->m_Enabled ? kSendEvent : kLumDialogKeyIgnored, kPostponeEvent);
    RebuildPadNavigation(false);
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

VEK_IMPLEMENT_CLASS(SupporterAckResponseObserver, "SupporterAckResponseObserver",
                    Vek::ClassSpec<SupporterAckResponseObserver>().ByName().Base<Vek::AppObject>())

SupporterAckResponseObserver::SupporterAckResponseObserver(const VekString& name) : Vek::AppObject(name) {}

bool SupporterAckResponseObserver::OnEvent(Vek::Event& event) {
    if (!event.Is(Vek::kRequestFinishedEvent)) return true;
    // Status 200 alone counts as success; a 204 or a 500 gives the failure message.
    const bool sent = event.m_Param == 200;
    if (!sent) Vek::Log(Vek::kLogError, "SupporterAckResponse: failed to send supporter info");
    LumShowSupporterMessage(sent);
    // A failed send does not mark the question as answered.
    if (LumSettings* settings = LumSettings::GetIfExists(); sent && settings) settings->SetSupporterAnswered();
    // Its work is done: it leaves the application and goes when this call ends.
    Vek::RefPtr<SupporterAckResponseObserver> hold(this);
    RemoveFromParents();
    return false;
}

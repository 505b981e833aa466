/*
 * Runs the feedback form from sliding in to sending and sliding out. The frame file supplies the
 * widgets, BindWidgets finds them, and clicks on topics and moods become notify events for
 * OnEvent, which records choices and requests for later updates to act on. A valid Submit collects
 * the fields, brings in the upload frame and posts the request; the finished event, or a refusal
 * on the spot, leads to ShowResult, whose timer starts the exit. Whether the topic list is open is
 * kept in the alpha of its background, which updating, drawing and the pad targets consult.
 */
#include "launcher/menu/lum_feedback_window.h"

#include "compat/store/store_client.h"
#include "engine/core/files/save_manager.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/graphics/render_state.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/app/window_system.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_helpers.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kFrameFile = "frames\\window_feedback.proto_frm";
constexpr const char* kUploadFrameFile = "frames\\window_feedback_upload.proto_frm";
// The index is the topic number throughout: it matches the widget "topic_%d", the offset from
// kTopicEvent and the name sent in the form. Reordering the names without the frame file would
// send the wrong topic.
constexpr const char* kTopics[LumFeedbackWindow::kChoices] = {"thoughts", "spelling", "report", "idea", "crash", "stuck"};
// Indexed in the same way by "ico_%d", "box_%d" and the offset from kMoodEvent.
constexpr const char* kMoods[LumFeedbackWindow::kChoices] = {"happy", "sad", "angry", "screaming", "thinking", "crazy"};
constexpr u32 kVkControl = 0x11;
constexpr u32 kVkEscape = 27;

// Searches inside one named group, because names such as "lblError" occur in several groups and a
// search from the window could not tell them apart.
template <class W>
W* Below(Vek::Object* root, const char* group, const VekString& name) {
    Vek::GUIWidget* parent = group ? LumFind<Vek::GUIWidget>(root, group) : Vek::VekCast<Vek::GUIWidget>(root);
    return parent ? LumFind<W>(parent, name) : nullptr;
}

// Shows (alpha 0xFF) or hides (0) an error label; a missing one is an error itself.
bool MarkError(Vek::GUITextWidget* label, bool error) {
    if (!label) return true;
    label->m_Color.SetA(error ? 0xFF : 0x00);
    return error;
}

bool IsFocused(Vek::GUIWidget* widget) { return widget && Vek::GUIWidget::GetFocusedWidget() == widget; }

}  // namespace

VekString LumFeedbackTopicName(s32 topic) {
    // A negative number, which stands for no choice yet, gives an empty name.
    return topic >= 0 && topic < LumFeedbackWindow::kChoices ? kTopics[topic] : "";
}

VekString LumFeedbackAttitudeName(s32 attitude) {
    return attitude >= 0 && attitude < LumFeedbackWindow::kChoices ? kMoods[attitude] : "";
}

VEK_IMPLEMENT_CLASS(LumFeedbackWindow, "LumFeedbackWindow",
                    Vek::ClassSpec<LumFeedbackWindow>().ByName().Base<Vek::GUIFrame>())

LumFeedbackWindow::LumFeedbackWindow(const VekString& name) : Vek::GUIFrame(name) {
    // The import has to come first: the button lookups and BindWidgets search among the widgets it
    // creates.
    LumImportFrameFile(this, kFrameFile);
    if (auto* exit = LumFind<Vek::GUIButton>(this, "btnExit")) exit->SetEventID(kExitEvent);
    if (auto* submit = LumFind<Vek::GUIButton>(this, "btnSubmit")) submit->SetEventID(kSubmitEvent);
    SetName("feedback");
    // UpdateInput handles Escape itself, so that the window slides out before it closes.
    m_CloseOnEscape = false;
    m_AppearSpeed = 10;
    BindWidgets();
    // The pad gets its targets from UpdateAt, once the widgets are where they can be reached.
    if (m_PadLayer) m_PadLayer->Clear();
}

LumFeedbackWindow::~LumFeedbackWindow() = default;

// Looks the widgets up once and keeps them. One that the frame file lacks stays null, which the
// methods using it check for.
void LumFeedbackWindow::BindWidgets() {
    m_TopicLabel = Below<Vek::GUITextWidget>(this, "grpTopic", "lblTopic");
    m_TopicField = Below<Vek::GUIInnerFrame>(this, "grpTopic", "frmTopic");
    m_TopicError = Below<Vek::GUITextWidget>(this, "grpTopic", "lblError");
    m_TopicSelect = Below<Vek::GUIInnerFrame>(this, "grpTopicSelect", "frmTopicSelect");
    m_TopicBackground = Below<Vek::GUIRectWidget>(this, "grpTopicSelect", "rectBackground");
    for (s32 i = 0; i < kChoices; ++i) {
        m_TopicItems[i] = Below<Vek::GUITextWidget>(this, "grpTopicSelect", LumKey("topic_%d", i));
        Vek::GUIWidget* emoticons = LumFind<Vek::GUIWidget>(this, "grpEmoticon");
        m_MoodIcons[i] = emoticons ? Below<Vek::GUISpriteWidget>(emoticons, "grpColor", LumKey("ico_%d", i)) : nullptr;
        m_MoodBoxes[i] = emoticons ? Below<Vek::GUIWidget>(emoticons, "grpBoxes", LumKey("box_%d", i)) : nullptr;
        // Makes the icon transparent until UpdateEmoticons shows it as hovered or chosen.
        if (Vek::GUISpriteWidget* icon = m_MoodIcons[i].Get()) icon->m_Color = Vek::Color(0x00FFFFFFu);
    }
    m_Description = Below<Vek::GUIInputbox>(this, "grpDescription", "inDesc");
    m_DescriptionHint = Below<Vek::GUITextWidget>(this, "grpDescription", "lblDescShadow");
    m_DescriptionError = Below<Vek::GUITextWidget>(this, "grpDescription", "lblError");
    m_MoodError = Below<Vek::GUITextWidget>(this, "grpEmoticon", "lblError");
    m_Email = Below<Vek::GUIInputbox>(this, "grpEmail", "inEmail");
    m_EmailHint = Below<Vek::GUITextWidget>(this, "grpEmail", "lblEmailShadow");
    m_EmailError = Below<Vek::GUITextWidget>(this, "grpEmail", "lblError");
    if (Vek::GUIInputbox* description = m_Description.Get()) description->SetAllowedCharacters(VekString(1, '\0'));
    if (Vek::GUIInputbox* email = m_Email.Get()) {
        email->SetAllowedCharacters(LumText("supported_email_characters"));
        // Fills in the address from the profile; Submit writes it back when the player has changed
        // it.
        if (LumProfile* profile = LumProfile::GetCurrent()) email->SetLabel(profile->m_FeedbackEmail);
    }
    ShowTopicList(false);
}

void LumFeedbackWindow::ShowTopicList(bool open) {
    Vek::GUIRectWidget* background = m_TopicBackground.Get();
    Vek::GUIInnerFrame* list = m_TopicSelect.Get();
    // Without both widgets the list can't open, and the state stays closed.
    if (!background || !list) return;
    // This alpha is the open flag itself: UpdateAt and RenderAt read it to choose between list and
    // field. Fading the background for looks alone would change the behaviour too.
    background->m_Color.SetA(open ? 0xFF : 0x00);
    list->m_Color.SetA(open ? 0xFF : 0x00);
    // The pad targets differ between the open list and the form, so UpdateAt has to rebuild them.
    m_LayoutDirty = true;
}

bool LumFeedbackWindow::OnEvent(Vek::Event& event) {
    // The parameter is the HTTP status of the finished request, and ShowResult takes 200 as
    // success.
    if (event.Is(Vek::kRequestFinishedEvent)) {
        ShowResult(event.m_Param);
        return true;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return true;
    const s32 id = event.m_Param;
    // The offset into the range is the choice: kTopicEvent + 2 sets m_Topic to 2, "report". The
    // sender must be the list item, because its label is copied into the closed field.
    if (id >= kTopicEvent && id < kTopicEvent + kChoices) {
        m_Topic = id - kTopicEvent;
        auto* item = Vek::VekCast<Vek::GUITextWidget>(event.m_Sender);
        if (item && m_TopicLabel.Get()) m_TopicLabel->SetLabel(item->GetLabel());
        ShowTopicList(false);
        return true;
    }
    if (id >= kMoodEvent && id < kMoodEvent + kChoices) {
        m_Attitude = id - kMoodEvent;
        return true;
    }
    switch (id) {
    // Just a flag, since Submit imports another frame file into this window and should not do so
    // while a button's event is being delivered. Several clicks before the next update still
    // submit once.
    case kSubmitEvent: m_SubmitRequest = 1; return false;
    case kExitEvent: m_ExitRequested = true; return false;
    case kOpenTopicsEvent: ShowTopicList(true); return false;
    default: return true;
    }
}

// Shows the outcome in the upload frame and starts the closing timer. A reason takes precedence
// over the status, so ShowUploadFrame must have bound the label before this is called.
void LumFeedbackWindow::ShowResult(s32 status, const char* reason) {
    // The zero alpha also stops the rotation in UpdateProgress.
    if (Vek::GUISpriteWidget* icon = m_Progress.Get()) icon->m_Color = Vek::Color(0);
    if (Vek::GUITextWidget* result = m_UploadResult.Get()) {
        result->m_Table = true;
        result->m_Color = Vek::Color(0xFFFFFFFFu);
        result->SetLabel(reason ? reason : status == 200 ? "feedback_upload_success" : "feedback_upload_error");
    }
    // A reason takes longer to read.
    m_CloseTimer = reason ? 4.0f : 1.0f;
}

// Centres the window and moves it left by the eased remainder of the slide. For a window 800 wide
// on a screen 1920 wide, x is 560 at slide 1, -220 at 0.5 and -1000 at 0, where the right edge
// lies 200 units off screen.
Vek::Point3D_f32 LumFeedbackWindow::GetSlidePosition() const {
    Vek::Root* root = Vek::Root::Get();
    f32 x = f32((root->GetScreenWidth() - s32(m_Size.m_X)) / 2);
    const f32 y = f32((root->GetScreenHeight() - s32(m_Size.m_Y)) / 2);
    if (m_Slide < 1) {
        const f32 t = (1 - m_Slide) * 2;
        const f32 e = t < 1 ? 0.5f * t * t : -0.5f * ((t - 1) * (t - 3) - 1);
        x -= (x + m_Size.m_X + 200) * e;
    }
    return Vek::Point3D_f32(x, y, 0);
}

// Tests the cursor against the widget's absolute rectangle, edges included. Blocked input or a
// cursor outside the window counts as no hit, and so does a null widget, so callers can pass a
// lookup result directly.
bool LumFeedbackWindow::IsHit(Vek::GUIWidget* widget) const {
    if (!widget) return false;
    Vek::Root* root = Vek::Root::Get();
    const Vek::InputState& input = root->GetInput();
    if (!root->m_CursorInWindow || input.m_InputBlocked) return false;
    const Vek::Point3D_f32 at = widget->GetAbsolutePosition();
    return input.m_CursorX >= at.m_X && input.m_CursorX <= at.m_X + widget->m_Size.m_X && input.m_CursorY >= at.m_Y &&
           input.m_CursorY <= at.m_Y + widget->m_Size.m_Y;
}

void LumFeedbackWindow::UpdateInput(VekTime dt) {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    // The cap and the test below use the same constant, so the comparison holds exactly once the
    // cap is reached. Until then the pad's B and Back presses are ignored; Escape works at once.
    m_OpenTime = std::min(m_OpenTime + dt, 0.2f);
    if (Vek::VekController* pad = input.m_ActiveController)
        if ((pad->IsButtonPressed(Vek::kPadB) || pad->IsButtonPressed(Vek::kPadBack)) && m_OpenTime >= 0.2f) {
            m_ExitRequested = true;
            input.BlockForFrame();
        }
    if (input.IsKeyPressed(kVkEscape)) {
        m_ExitRequested = true;
        input.BlockForFrame();
    }
    if (input.WasKeyDown(kVkControl) && input.IsKeyPressed('V')) {
        input.BlockForFrame();
        // Pasting replaces the whole text of the focused box instead of inserting at a caret. An
        // empty clipboard leaves the box as it was, and with neither box focused the text is
        // dropped.
        const VekString text = Vek::GetClipboardText();
        if (!text.empty()) {
            if (IsFocused(m_Description.Get()))
                m_Description->SetLabel(text);
            else if (IsFocused(m_Email.Get()))
                m_Email->SetLabel(text);
        }
    }
    // A full slide takes two thirds of a second in either direction.
    const f32 step = 1.5f * dt;
    if (m_ExitRequested) {
        m_Slide -= step;
        // The frame is closed only when it has slid out completely, so an exit request just starts
        // the movement.
        if (m_Slide < 0) {
            m_Slide = 0;
            Vek::GUIFrame::Close(false);
        }
    } else {
        m_Slide = std::min(m_Slide + step, 1.0f);
    }
    SetPosition(GetSlidePosition());
}

void LumFeedbackWindow::UpdateTopicField() {
    // With the list closed its items are made transparent again, including the one UpdateTopicList
    // left highlighted when it was chosen.
    for (auto& item : m_TopicItems)
        if (Vek::GUITextWidget* label = item.Get()) label->m_Color.SetA(0);
    if (IsHit(m_TopicField.Get()) && Vek::Root::Get()->GetInput().IsKeyPressed(Vek::VK_LBUTTON)) {
        // The click goes through OnEvent like a button's notification, so the list has one place
        // where it is opened.
        Vek::GUINotifyEvent open(kOpenTopicsEvent, this);
        OnEvent(open);
        Vek::Root::Get()->GetInput().BlockForFrame();
    }
}

void LumFeedbackWindow::UpdateTopicList() {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (s32 i = 0; i < kChoices; ++i) {
        Vek::GUITextWidget* item = m_TopicItems[i].Get();
        if (!item) continue;
        if (!IsHit(item)) {
            item->m_Color.SetA(180);
            continue;
        }
        item->m_Color.SetA(255);
        if (input.IsKeyPressed(Vek::VK_LBUTTON)) {
            // The item is passed as the sender because OnEvent copies its label into the topic
            // field.
            Vek::GUINotifyEvent chosen(kTopicEvent + i, item);
            OnEvent(chosen);
            // The list is updated before the emoticons, so the press has to be used up here or a
            // mood box at the same spot could take it as well.
            input.BlockForFrame();
            break;
        }
    }
}

void LumFeedbackWindow::UpdateEmoticons() {
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    for (s32 i = 0; i < kChoices; ++i) {
        Vek::GUIWidget* box = m_MoodBoxes[i].Get();
        Vek::GUISpriteWidget* icon = m_MoodIcons[i].Get();
        if (!box || !icon) continue;
        const bool hovered = IsHit(box);
        if (hovered && input.IsKeyPressed(Vek::VK_LBUTTON)) {
            Vek::GUINotifyEvent chosen(kMoodEvent + i, box);
            OnEvent(chosen);
            input.BlockForFrame();
            // Leaves before colouring, so the new choice appears with the next update, when
            // m_Attitude matches its index.
            break;
        }
        // The chosen mood is fully opaque, a hovered one about half, and the others are invisible
        // while their boxes still take clicks.
        icon->m_Color = Vek::Color(i == m_Attitude ? 0xFFFFFFFFu : hovered ? 0x80FFFFFFu : 0x00000000u);
    }
}

void LumFeedbackWindow::UpdateHints() {
    auto hint = [](Vek::GUITextWidget* label, Vek::GUIInputbox* box) {
        if (!label) return;
        // The hint gives way as soon as its box has the focus or holds text, and returns when the
        // box is left empty.
        const bool hidden = box && (IsFocused(box) || !box->GetLabel().empty());
        label->m_Color = Vek::Color(hidden ? 0u : 0xFFC8C8C8u);
    };
    hint(m_DescriptionHint.Get(), m_Description.Get());
    hint(m_EmailHint.Get(), m_Email.Get());
}

void LumFeedbackWindow::UpdateProgress(VekTime dt) {
    if (Vek::GUISpriteWidget* icon = m_Progress.Get(); icon && icon->m_Color.A() != 0) icon->m_Rotation += 7 * dt;
    // The timer runs only after ShowResult has set it. Crossing zero requests the exit once, and
    // the window then slides out like a cancelled one.
    if (m_CloseTimer > 0) {
        m_CloseTimer -= dt;
        if (m_CloseTimer <= 0) m_ExitRequested = true;
    }
}

bool LumFeedbackWindow::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Submitting comes first in the update, outside event delivery, and clearing the flag
    // beforehand keeps it from running again.
    if (m_SubmitRequest != 0) {
        m_SubmitRequest = 0;
        Submit();
    }
    // Kept to notice below whether UpdateInput moved the window.
    const f32 slide = m_Slide;
    UpdateInput(dt);
    Vek::GUIRectWidget* background = m_TopicBackground.Get();
    if (background && background->m_Color.A() > 0)
        UpdateTopicList();
    else
        UpdateTopicField();
    UpdateHints();
    UpdateEmoticons();
    UpdateProgress(dt);
    // Pad targets store absolute coordinates, so they are cleared while the window moves and built
    // when it comes to rest.
    if (m_Slide != slide) {
        if (m_Slide >= 1) {
            BuildPadTargets();
        } else if (m_PadLayer) {
            m_PadLayer->Clear();
        }
    }
    // Comes after the slide handling, so a list opened or closed in this update has the last word
    // on the targets.
    if (m_LayoutDirty) {
        m_LayoutDirty = false;
        if (background && background->m_Color.A() > 0)
            BuildTopicPadTargets();
        else
            BuildPadTargets();
    }
    return Vek::GUIFrame::UpdateAt(dt, x, y, z);
}

bool LumFeedbackWindow::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The contents are drawn first, so the highlight on the topic field lies over them.
    const bool result = Vek::GUIFrame::RenderAt(dt, x, y, z, clip);
    Vek::GUIInnerFrame* field = m_TopicField.Get();
    Vek::GUIRectWidget* background = m_TopicBackground.Get();
    const bool closed = !background || background->m_Color.A() == 0;
    if (field && closed) {
        const Vek::Point3D_f32 at = field->GetAbsolutePosition();
        if (Vek::Root::Get()->IsCursorInRect(at.m_X, at.m_Y, at.m_X + field->m_Size.m_X, at.m_Y + field->m_Size.m_Y))
            if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) {
                Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAdditiveAlpha);
                drawer->DrawWindowFrame(at.m_X, at.m_Y, field->m_Size.m_X, field->m_Size.m_Y, 1, 0.5f);
                // Puts ordinary alpha blending back for whatever is drawn next.
                Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
            }
    }
    return result;
}

// Checks the form and sends it when nothing is wrong; the result is the number of errors, so an
// empty form gives 3 for topic, description and mood when all the error labels exist.
s32 LumFeedbackWindow::Submit() {
    const VekString description = m_Description.Get() ? m_Description->GetLabel() : VekString();
    const VekString email = m_Email.Get() ? m_Email->GetLabel() : VekString();
    s32 errors = 0;
    // Adding the results up, rather than stopping at the first error, updates all the labels, so
    // those of corrected fields disappear in the same pass.
    errors += MarkError(m_TopicError.Get(), m_Topic < 0);
    errors += MarkError(m_DescriptionError.Get(), description.empty());
    errors += MarkError(m_MoodError.Get(), m_Attitude < 0);
    // The address is optional: an empty one passes, anything else has to be valid.
    errors += MarkError(m_EmailError.Get(), !email.empty() && !LumIsValidEmail(email));
    if (errors) return errors;
    // Stored before sending, so the address is kept even if the request is refused or fails.
    if (LumProfile* profile = LumProfile::GetCurrent(); profile && profile->m_FeedbackEmail != email)
        profile->SetFeedbackEmail(email);
    SendFeedback(description, email);
    return 0;
}

Vek::HttpFieldMap LumFeedbackWindow::BuildFields(const VekString& description, const VekString& email) {
    Vek::HttpFieldMap fields;
    Vek::SaveManager* saves = Vek::SaveManager::GetIfExists();
    Vek::Object* profile = saves ? saves->GetCurrentProfile() : nullptr;
    fields["profileName"] = profile ? profile->GetName() : VekString();
    store::Client* store = store::Get();
    // This field carries the store account id, or 0 without a store client.
    fields["sessionId"] = std::to_string(store ? s32(store->GetAccountId()) : 0);
    LumApp* app = LumApp::Get();
    fields["version"] = app ? app->m_Version : VekString();
    // The local store layer has no beta branches.
    fields["branch"] = "(null)";
    fields["topic"] = LumFeedbackTopicName(m_Topic);
    fields["message"] = description;
    fields["attitude"] = LumFeedbackAttitudeName(m_Attitude);
    fields["email"] = email;
    fields["platform"] = "Windows";
    fields["store"] = "Steam";
    if (LumGameBase* game = LumGameBase::Get()) {
        std::map<VekString, VekString> extra;
        game->GetFeedbackFields(extra);
        // emplace leaves existing keys alone, so the game can add fields but not replace one set
        // above, such as "version".
        for (const auto& [key, value] : extra) fields.emplace(key, value);
    }
    return fields;
}

void LumFeedbackWindow::SendFeedback(const VekString& description, const VekString& email) {
    const Vek::HttpFieldMap fields = BuildFields(description, email);
    // Has to precede the checks, because their refusals are shown in the upload frame too.
    ShowUploadFrame();
    const VekString address = LumGetWebAddresses().m_FeedbackForm;
    // Consent is tested before anything leaves the machine. Keep this and the address check ahead
    // of SendRequest.
    if (!LumMaySendFeedback()) {
        Vek::Log(Vek::kLogWarning, "LumFeedbackWindow::SendFeedback -> the player has not agreed, nothing sent");
        ShowResult(0, "feedback_upload_declined");
        return;
    }
    if (!LumIsFormAddressAllowed(address)) {
        Vek::Log(Vek::kLogError, "LumFeedbackWindow::SendFeedback -> the feedback address is not https, nothing sent");
        ShowResult(0);
        return;
    }
    // Passing the window as the receiver brings the finished event back to OnEvent.
    Vek::Internet::Get()->SendRequest(address, fields, m_TimeoutMs, this);
}

void LumFeedbackWindow::ShowUploadFrame() {
    LumImportFrameFile(this, kUploadFrameFile, true);
    m_UploadResult = LumFind<Vek::GUITextWidget>(this, "lblUploadResult");
    m_Progress = LumFind<Vek::GUISpriteWidget>(this, "icoProgress");
    // The result text stays transparent and the progress icon visible until ShowResult swaps them.
    if (Vek::GUITextWidget* result = m_UploadResult.Get()) result->m_Color = Vek::Color(0);
    if (Vek::GUISpriteWidget* icon = m_Progress.Get()) icon->m_Color = Vek::Color(0xFFFFFFFFu);
}

void LumFeedbackWindow::BuildPadTargets() {
    if (!m_PadLayer) return;
    // Starts from an empty layer so that a rebuild does not add the same targets twice.
    m_PadLayer->Clear();
    RebuildPadNavigation(true);
    auto add = [&](Vek::GUIWidget* widget, bool centre) {
        if (!widget) return;
        const Vek::Point3D_f32 at = widget->GetAbsolutePosition();
        const f32 r = at.m_X + widget->m_Size.m_X, b = at.m_Y + widget->m_Size.m_Y;
        // Boxes are aimed at in the centre, fields 10 units above their lower edge: a field from
        // 100 to 140 gets 130 instead of 120.
        const f32 cx = at.m_X + widget->m_Size.m_X / 2, cy = centre ? at.m_Y + widget->m_Size.m_Y / 2 : b - 10;
        m_PadLayer->AddTarget(false, std::uintptr_t(widget), true, -1, cx, cy, at.m_X, at.m_Y, r, b, 0, 0);
    };
    add(m_TopicField.Get(), false);
    for (auto& box : m_MoodBoxes) add(box.Get(), true);
    add(m_Description.Get(), false);
    add(m_Email.Get(), false);
}

void LumFeedbackWindow::BuildTopicPadTargets() {
    if (!m_PadLayer) return;
    // Afterwards the layer holds nothing but the topic items, so the pad stays within the open
    // list.
    m_PadLayer->Clear();
    for (auto& item : m_TopicItems) {
        Vek::GUITextWidget* label = item.Get();
        if (!label) continue;
        const Vek::Point3D_f32 at = label->GetAbsolutePosition();
        const f32 r = at.m_X + label->m_Size.m_X, b = at.m_Y + label->m_Size.m_Y;
        // The target is 16 units shorter at the top and bottom than the label: one from 200 to 248
        // gives 216 to 232, with the aim still at 224.
        m_PadLayer->AddTarget(false, std::uintptr_t(label), true, -1, (at.m_X + r) / 2, (at.m_Y + b) / 2, at.m_X,
                              at.m_Y + 16, r, b - 16, 0, 0);
    }
}

/*
 * Drives the feedback, agreement, share and supporter windows of the launcher with events, clicks
 * and keys, and checks their labels, colours, states and stored settings. The fixture builds
 * settings, an application and minimal frames in code; a test then points a web address at its own
 * loopback server and lets a window send its form there. An answer arrives in two stages:
 * WaitForHandles lets the request end, and PumpMainThread then hands the outcome to the window, so
 * checks on an outcome follow both. Two small parsers cut a captured request into part names and
 * values, which shows what was sent and in which order.
 */
#include "launcher/menu/lum_feedback_window.h"

#include "engine/core/files/file_registry.h"
#include "engine/graphics/text/font.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/online/http_internet.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_game_base.h"
#include "launcher/core/lum_globals.h"
#include "launcher/core/lum_message_box.h"
#include "launcher/core/lum_profile.h"
#include "launcher/core/lum_settings.h"
#include "launcher/menu/lum_feedback_button.h"
#include "launcher/menu/lum_web_addresses.h"
#include "launcher/menu/lum_window_feedback_agreement.h"
#include "launcher/menu/lum_window_helpers.h"
#include "launcher/menu/lum_window_share.h"
#include "launcher/menu/lum_window_supporter_ack.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/launcher/menu/launcher_window_fixture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace Vek;
using VekTest::LogCapture;
namespace fs = std::filesystem;

// A game that does nothing except add one field to the form. The test only constructs it and
// passes it to nobody, so the form has to find the running game by itself.
class ModeGame : public Object, public LumGameBase {
public:
    ModeGame() : Object("game") {}
    void StartLoading(Object*) override {}
    s32 GetAchievementValue() override { return 0; }
    void OnAchievementUnlocked(s32, s32) override {}
    s32 GetCursorSprite() override { return 0; }
    void ReloadLanguage() override {}
    // Adds to the map it is given and leaves the other entries alone. The map is ordered by key,
    // so the place of the new field among the parts depends on its name, not on when it was added.
    void GetFeedbackFields(std::map<VekString, VekString>& fields) override { fields["mode"] = "2"; }
};

// The names of the form's parts, in the order they were sent.
std::vector<std::string> PartNames(const std::string& request) {
    std::vector<std::string> names;
    // Each search starts one character after the last hit, so the loop moves on and ends at npos.
    // The text name=" is six characters long, hence at + 6 for the first character of the name,
    // which runs to the next quote.
    for (size_t at = request.find("name=\""); at != std::string::npos; at = request.find("name=\"", at + 1)) {
        const size_t start = at + 6;
        names.push_back(request.substr(start, request.find('"', start) - start));
    }
    return names;
}

std::string PartValue(const std::string& request, const std::string& name) {
    const std::string head = "name=\"" + name + "\"\r\n\r\n";
    const size_t at = request.find(head);
    if (at == std::string::npos) return "<none>";
    const size_t start = at + head.size();
    return request.substr(start, request.find("\r\n", start) - start);
}

// The state the form tests share: settings in a temporary folder with the agreement given, an
// application with a known version, and the frames of the feedback window. A test that needs a
// refusal or another frame changes this state before it creates its window.
struct FormTest : LumTest::LauncherWindowTest {
    FormTest() {
        // The file's path matters to later tests: the supporter tests open this same registry.xml
        // to see what was written to disk.
        m_Settings = std::make_unique<LumSettings>((m_Temp.Path() / "work" / "registry.xml").string());
        m_Settings->SetFeedbackAgreement(true);
        // The application brings a tooltip system of its own.
        delete TooltipSystem::Get();
        m_App = new LumApp("Kryvane");
        m_App->AddRef();
        // The form's version part is compared with exactly this text.
        m_App->m_Version = "1.00.18135";
        AddStrings("supported_email_characters = \"abcdefghijklmnopqrstuvwxyz.@0123456789\"\n");
        AddFeedbackFrames();
    }
    // Open requests are waited for and the work they queued is run while the application and the
    // settings still exist. Releasing the application first would let a late answer arrive with
    // nothing left to receive it.
    ~FormTest() override {
        Internet::Get()->WaitForHandles(20000);
        VekTest::PumpMainThread();
        m_App->Release();
        // The constructor deleted the tooltip system it found. If the application took its own
        // away with it, a new one is made, so the base fixture ends with one in place, as it
        // began.
        if (!TooltipSystem::Get()) new TooltipSystem();
    }
    // The agreement's frame: its two buttons and the policy link of that size.
    void AddAgreementFrame(f32 linkWidth, f32 linkHeight) {
        auto* frame = new GUIFrame("feedback_agreement");
        Add(frame, new GUIButton("btnOk"));
        Add(frame, new GUIButton("btnCancel"));
        Add(frame, new GUITextWidget("lblPolicy", "policy", false, nullptr, 10, 10))->SetSize(linkWidth, linkHeight);
        AddFrame("feedback_agreement", frame);
    }
    // Changes the registry object that the settings hold. Tests call it before they submit the
    // form that should use the address.
    void SetAddress(const char* key, const std::string& address) {
        m_Settings->m_Registry->SetValue(key, address, kLumSectionWeb);
    }
    // The names and the nesting are what matters here. Four groups each hold an lblError, so an
    // error label can be told from the others only by its parent group.
    void AddFeedbackFrames() {
        auto* frame = new GUIFrame("window_feedback");
        frame->SetSize(600, 500);
        auto* topic = Add(frame, new GUIWidget("grpTopic"));
        Add(topic, new GUITextWidget("lblTopic"));
        Add(topic, new GUIInnerFrame("frmTopic"));
        Add(topic, new GUITextWidget("lblError"));
        auto* select = Add(frame, new GUIWidget("grpTopicSelect"));
        Add(select, new GUIInnerFrame("frmTopicSelect"));
        Add(select, new GUIRectWidget("rectBackground"));
        for (int i = 0; i < 6; ++i) Add(select, new GUITextWidget("topic_" + std::to_string(i), "Topic"));
        auto* description = Add(frame, new GUIWidget("grpDescription"));
        Add(description, new GUIInputbox("inDesc"));
        Add(description, new GUITextWidget("lblDescShadow"));
        Add(description, new GUITextWidget("lblError"));
        auto* mood = Add(frame, new GUIWidget("grpEmoticon"));
        auto* colors = Add(mood, new GUIWidget("grpColor"));
        auto* boxes = Add(mood, new GUIWidget("grpBoxes"));
        for (int i = 0; i < 6; ++i) {
            Add(colors, new GUISpriteWidget("ico_" + std::to_string(i)));
            // The boxes are 30 wide and start 40 apart, so they never touch: box 4 covers x from
            // 160 to 190 within its group, and a click 5 pixels inside it can belong to no other
            // box.
            Add(boxes, new GUIWidget("box_" + std::to_string(i), f32(40 * i), 300))->SetSize(30, 30);
        }
        Add(mood, new GUITextWidget("lblError"));
        auto* email = Add(frame, new GUIWidget("grpEmail"));
        Add(email, new GUIInputbox("inEmail"));
        Add(email, new GUITextWidget("lblEmailShadow"));
        Add(email, new GUITextWidget("lblError"));
        Add(frame, new GUIButton("btnSubmit"));
        Add(frame, new GUIButton("btnExit"));
        AddFrame("window_feedback", frame);
        // The second frame carries the outcome of sending. Its lblUploadResult is the label that
        // Result() reads once the form has given way to it.
        auto* upload = new GUIFrame("window_feedback_upload");
        Add(upload, new GUITextWidget("lblUploadResult"));
        Add(upload, new GUISpriteWidget("icoProgress"));
        AddFrame("window_feedback_upload", upload);
    }
    // A window with topic 0, mood 2, a description and the e-mail filled in.
    RefPtr<LumFeedbackWindow> FilledWindow(const VekString& email = "me@example.org") {
        RefPtr<LumFeedbackWindow> window(new LumFeedbackWindow("feedback"));
        GUINotifyEvent topic(LumFeedbackWindow::kTopicEvent, window->m_TopicItems[0].Get());
        GUINotifyEvent mood(LumFeedbackWindow::kMoodEvent + 2, nullptr);
        window->OnEvent(topic);
        window->OnEvent(mood);
        window->m_Description->SetLabel("It crashed");
        window->m_Email->SetLabel(email);
        return window;
    }
    static std::string Result(LumFeedbackWindow* window) {
        return window->m_UploadResult.Get() ? window->m_UploadResult->GetLabel() : "<none>";
    }

    std::unique_ptr<LumSettings> m_Settings;
    // Holds one counted reference, taken in the constructor and given back in the destructor.
    // Members are destroyed after the destructor's body, so this reference is gone before
    // m_Settings is.
    LumApp* m_App = nullptr;
};

TEST(FormEmail, TheShapesTheFormsAccept) {
    // One at sign is needed, then a dot with at least one character on each side of it. "a@.c" has
    // nothing before the dot, "a@b." nothing after it, and in "a.b@c" the dot comes too early. The
    // part before the at sign may be empty, as "@b.c" shows.
    const std::pair<const char*, bool> cases[] = {
        {"a@b.c", true},  {"@b.c", true},     {"me@example.org", true}, {"a@.c", false},   {"a@b.", false},
        {"a@bc", false},  {"a@b@c.d", false}, {"ab.c", false},          {"a.b@c", false},  {"", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(LumIsValidEmail(text), valid) << text;
    // An https address is accepted for an outside host, plain http only for the machine itself, by
    // number or by name, with or without a port.
    EXPECT_TRUE(LumIsFormAddressAllowed("https://feedback.example/"));
    EXPECT_TRUE(LumIsFormAddressAllowed("http://127.0.0.1:8080/form"));
    EXPECT_TRUE(LumIsFormAddressAllowed("http://localhost/"));
    EXPECT_TRUE(LumIsFormAddressAllowed("http://[::1]:80/"));
    EXPECT_FALSE(LumIsFormAddressAllowed("http://feedback.example/"));
    // Begins like the loopback address but names another host, so the host has to be compared as a
    // whole and not by its first characters.
    EXPECT_FALSE(LumIsFormAddressAllowed("http://127.0.0.1.example.org/"));
    EXPECT_FALSE(LumIsFormAddressAllowed("ftp://127.0.0.1/"));
}

TEST_F(FormTest, TheFeedbackFormGoesOutInNameOrderAndTheAnswerShows) {
    LogCapture log;
    VekTest::HttpLoopbackServer server(1, 200);
    SetAddress("feedback_form", server.Url("/feedback/"));
    RefPtr<LumFeedbackWindow> window = FilledWindow();
    EXPECT_EQ(window->m_TopicLabel->GetLabel(), "Topic");
    // Submit returns the number of errors in the form; 0 means it was complete and went on to be
    // sent.
    EXPECT_EQ(window->Submit(), 0);
    const std::vector<std::string> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The parts come sorted by name, not in the order of the form, where the topic stands first
    // and the e-mail last.
    EXPECT_EQ(PartNames(requests[0]), (std::vector<std::string>{"attitude", "branch", "email", "message", "platform",
                                                                "profileName", "sessionId", "store", "topic",
                                                                "version"}));
    // Choices are sent as words, not as numbers: topic 0 goes out as "thoughts" and mood 2 as
    // "angry".
    EXPECT_EQ(PartValue(requests[0], "topic"), "thoughts");
    EXPECT_EQ(PartValue(requests[0], "attitude"), "angry");
    EXPECT_EQ(PartValue(requests[0], "message"), "It crashed");
    EXPECT_EQ(PartValue(requests[0], "email"), "me@example.org");
    EXPECT_EQ(PartValue(requests[0], "profileName"), "alice");
    // The fixture sets no branch. The part is sent all the same, with this text as its value.
    EXPECT_EQ(PartValue(requests[0], "branch"), "(null)");
    EXPECT_EQ(PartValue(requests[0], "version"), "1.00.18135");
    // The address is already kept in the profile at this point, before the answer has been waited
    // for.
    EXPECT_EQ(LumProfile::GetCurrent()->m_FeedbackEmail, "me@example.org");
    // The answer reaches the window on the main thread, with the next frame.
    ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
    // The request has ended, but the window does not know it yet: -1 means the closing timer is
    // not running. Handing over the answer sets the label and starts the timer at 1.
    EXPECT_EQ(window->m_CloseTimer, -1);
    VekTest::PumpMainThread();
    EXPECT_EQ(Result(window.Get()), "feedback_upload_success");
    EXPECT_EQ(window->m_CloseTimer, 1);
    EXPECT_FALSE(log.Contains("me@example.org")) << "the address is never logged";
    // With the line break the check concerns only a log line that ends in the profile's name; the
    // same letters inside a longer line do not count.
    EXPECT_FALSE(log.Contains("alice\n"));

    // Inside a game the game's fields come along.
    VekTest::HttpLoopbackServer again(1, 200);
    // Each server has an address of its own, so the setting has to be written again.
    SetAddress("feedback_form", again.Url("/feedback/"));
    {
        ModeGame game;
        // The reference returned by FilledWindow ends with this statement, so the checks below use
        // only what the server received.
        FilledWindow()->Submit();
        const std::vector<std::string> sent = again.Requests();
        ASSERT_EQ(sent.size(), 1u);
        const std::vector<std::string> names = PartNames(sent[0]);
        // "mode" sorts after "message" and before "platform", so it takes index 4 and moves
        // "platform" from 4 to 5.
        EXPECT_EQ(names[3], "message");
        EXPECT_EQ(names[4], "mode");
        EXPECT_EQ(names[5], "platform");
        EXPECT_EQ(PartValue(sent[0], "mode"), "2");
        // Waits inside the block, so the request has ended before the game is destroyed.
        ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
    }
}

TEST_F(FormTest, ErrorsTimeOutsAndMissingAgreementShowTheError) {
    {
        VekTest::HttpLoopbackServer server(1, 500);
        SetAddress("feedback_form", server.Url("/f"));
        RefPtr<LumFeedbackWindow> window = FilledWindow();
        window->Submit();
        // The request did reach the server, so the error below comes from the status 500 and not
        // from a failed connection.
        EXPECT_EQ(server.Requests().size(), 1u);
        ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
        VekTest::PumpMainThread();
        EXPECT_EQ(Result(window.Get()), "feedback_upload_error");
    }
    {
        // A listener that takes the place of a server but sends no answer, so only the time limit
        // can end the request.
        VekTest::LoopbackListener silent;
        SetAddress("feedback_form", "http://127.0.0.1:" + std::to_string(silent.Port()) + "/");
        RefPtr<LumFeedbackWindow> window = FilledWindow();
        // Has to be set before Submit, as the request starts there. With the window's usual limit
        // the test would take longer.
        window->m_TimeoutMs = 200;
        window->Submit();
        ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
        VekTest::PumpMainThread();
        EXPECT_EQ(Result(window.Get()), "feedback_upload_error");
    }
    // Each round leaves one reason to refuse. Without the agreement the address is a proper https
    // one; with the agreement the address is plain http to an outside host.
    for (bool agreed : {false, true}) {
        LogCapture log;
        m_Settings->SetFeedbackAgreement(agreed);
        SetAddress("feedback_form", agreed ? "http://feedback.example/" : "https://feedback.example/");
        RefPtr<LumFeedbackWindow> window = FilledWindow();
        window->Submit();
        // The refusal is decided within Submit, so the label can be read at once, without waiting
        // for a request or pumping the main thread.
        EXPECT_EQ(Internet::Get()->GetHandleCount(), 0u) << "nothing is sent";
        // A declined agreement is named as the reason.
        EXPECT_EQ(Result(window.Get()), agreed ? "feedback_upload_error" : "feedback_upload_declined");
        EXPECT_TRUE(log.Contains(agreed ? "not https" : "has not agreed"));
    }
}

TEST_F(FormTest, AnIncompleteFormShowsItsErrorsAndEscapeCloses) {
    RefPtr<LumFeedbackWindow> window(new LumFeedbackWindow("feedback"));
    EXPECT_EQ(LumFeedbackWindow::Get(), window.Get());
    // Topic, description and mood are missing, which makes three errors. The e-mail is empty too
    // but does not count, because it may be left out.
    EXPECT_EQ(window->Submit(), 3);
    // The error labels are there from the start and are shown by their alpha: 0xFF is visible,
    // 0x00 hidden.
    EXPECT_EQ(window->m_TopicError->m_Color.A(), 0xFF);
    EXPECT_EQ(window->m_DescriptionError->m_Color.A(), 0xFF);
    EXPECT_EQ(window->m_MoodError->m_Color.A(), 0xFF);
    EXPECT_EQ(window->m_EmailError->m_Color.A(), 0x00);
    window->m_Email->SetLabel("me@x");
    // An e-mail that is given has to be valid. "me@x" has no dot after the at sign, so it adds a
    // fourth error to the three from before.
    EXPECT_EQ(window->Submit(), 4);
    EXPECT_TRUE(window->m_Description.Get()) << "still the form";

    // A click on a mood box chooses it; the topic list opens and closes.
    window->m_Slide = 1;
    window->SetPosition(window->GetSlidePosition());
    const Point3D_f32 box = window->m_MoodBoxes[4]->GetAbsolutePosition();
    Click(s32(box.m_X) + 5, s32(box.m_Y) + 5);
    Step(window.Get());
    EXPECT_EQ(window->m_Attitude, 4);
    GUINotifyEvent open(LumFeedbackWindow::kOpenTopicsEvent, nullptr);
    window->OnEvent(open);
    EXPECT_EQ(window->m_TopicBackground->m_Color.A(), 0xFF);

    VekTest::Press(27);
    Step(window.Get());
    EXPECT_TRUE(window->m_ExitRequested) << "Escape works from the first frame";
}

TEST_F(FormTest, TheTabCountsItsHideRequestsAndOpensTheWindow) {
    RefPtr<LumFeedbackButton> tab(new LumFeedbackButton("feedback_button"));
    EXPECT_EQ(LumFeedbackButton::Get(), tab.Get());
    // Both requests count, whatever their argument: two requests less one release leave 1, and the
    // tab stays hidden until the count is 0.
    tab->RequestHide(true);
    tab->RequestHide(false);
    tab->ReleaseHide();
    tab->Update(0.5f);
    EXPECT_EQ(tab->m_HideCount, 1);
    EXPECT_EQ(tab->m_Fade, 0) << "one request still open";
    tab->ReleaseHide();
    // One release more than there were requests. The count stops at 0; at -1 the next request
    // would only bring it back to 0 and the tab would stay visible.
    tab->ReleaseHide();
    EXPECT_EQ(tab->m_HideCount, 0);
    tab->Update(0.5f);
    EXPECT_EQ(tab->m_Fade, 1);

    // A click on the retracted tab only slides it out; the next opens the window.
    const f32 y = f32(Root::Get()->GetScreenHeight()) / 2;
    Click(3, s32(y));
    tab->Update(0.01f);
    EXPECT_FALSE(LumFeedbackWindow::Get());
    EXPECT_EQ(tab->m_ShowTimer, 2);
    // Ends the frame and lets the button go, so that the second Click is a new press and not the
    // first one still held.
    VekTest::EndFrame();
    VekTest::Release(VK_LBUTTON);
    // Five steps of 0.1 give the tab half a second, enough to slide out fully, which m_Slide == 1
    // confirms.
    for (int i = 0; i < 5; ++i) {
        tab->Update(0.1f);
        VekTest::EndFrame();
    }
    EXPECT_EQ(tab->m_Slide, 1);
    Click(3, s32(y));
    tab->Update(0.01f);
    VekTest::EndFrame();
    // The window is looked for only after the release, too, has gone through an update.
    VekTest::Release(VK_LBUTTON);
    tab->Update(0.01f);
    VekTest::EndFrame();
    auto* window = LumFeedbackWindow::Get();
    ASSERT_TRUE(window);
    // Takes the cursor away from the tab, so that Nudge is the only thing left that could bring it
    // out.
    VekTest::MoveCursor(500, 10);
    tab->Nudge(3);
    tab->Update(0.01f);
    EXPECT_EQ(tab->m_ShowTimer, -1) << "the tab stays in while the window is open";
    // The tab created this window and the test has only a plain pointer to it, so it is taken out
    // of the application here, after its last use.
    m_App->RemoveObject(window);
}

TEST_F(FormTest, DecliningTheAgreementLeavesAnEmptyMarker) {
    AddAgreementFrame(100, 20);
    // The old content makes the size check below meaningful: the file can be empty only if
    // declining wrote it anew. The unnamed stream closes at the end of the statement, so the text
    // is on disk before the window opens.
    std::ofstream("nofeedback.txt") << "old";
    m_App->SetCursorHidden(true);
    // The second round starts with the marker already there and empty, and has to end the same
    // way.
    for (int run = 0; run < 2; ++run) {
        // Creates the window from its class name alone, which works only if the class is
        // registered under that name.
        RefPtr<GUIFrame> made(VekCast<GUIFrame>(
            static_cast<Object*>(Class::FindClass("LumWindowFeedbackAgreement")->CreateObject("feedback_agreement"))));
        ASSERT_TRUE(made);
        // The window shows a hidden cursor while it is open, since its buttons need one, and hides
        // it again when it is answered.
        EXPECT_FALSE(m_App->IsCursorHidden());
        made->m_State = kFrameShown;
        GUINotifyEvent decline(LumWindowFeedbackAgreement::kDeclineEvent, nullptr);
        EXPECT_FALSE(made->OnEvent(decline));
        EXPECT_TRUE(m_App->IsCursorHidden()) << "restored";
    }
    EXPECT_TRUE(fs::exists("nofeedback.txt"));
    EXPECT_EQ(fs::file_size("nofeedback.txt"), 0u);
    // The fixture gave the agreement at the start, so this refusal comes from declining.
    EXPECT_FALSE(LumMaySendFeedback());

    // The marker is removed by hand, so the last check shows that accepting does not create it
    // again.
    fs::remove("nofeedback.txt");
    RefPtr<LumWindowFeedbackAgreement> window(new LumWindowFeedbackAgreement("feedback_agreement"));
    const Point3D_f32 at = window->m_PolicyLabel->GetAbsolutePosition();
    VekTest::MoveCursor(s32(at.m_X) + 5, s32(at.m_Y) + 5);
    Step(window.Get());
    EXPECT_EQ(window->m_PolicyLabel->m_Color.m_Value, 0xFFFFFFFFu);
    VekTest::MoveCursor(1, 1);
    Step(window.Get());
    EXPECT_EQ(window->m_PolicyLabel->m_Color.m_Value, LumWindowFeedbackAgreement::kPolicyColor);
    // 13 is the Return key, which answers the window with its OK.
    VekTest::Press(13);
    window->UpdateAt(0.01f, 0, 0, 0);
    EXPECT_TRUE(m_Settings->m_FeedbackAgreement);
    EXPECT_FALSE(fs::exists("nofeedback.txt"));
}

// Eight pixels a character, twelve high.
class LinkFont : public Font {
public:
    LinkFont() : Font("link") { m_FontHeight = 12; }
    TextRect GetTextRect(f32 x, f32 y, const char* text, s32, u32, const SpriteInfo*) override {
        // The label's text "policy" has six characters, so its rectangle is 48 wide and 12 high.
        // These are the limits the link test compares with.
        return TextRect{x, y, x + 8.0f * f32(std::strlen(text)), y + 12};
    }
};

// The privacy link reacts on its text, not in the rest of its box (below or
// beside the words).
TEST_F(FormTest, ThePrivacyLinkReactsOnlyOnItsText) {
    AddAgreementFrame(400, 40);
    RefPtr<LumWindowFeedbackAgreement> window(new LumWindowFeedbackAgreement("feedback_agreement"));
    RefPtr<Font> font(new LinkFont);
    window->m_PolicyLabel->SetFont(font.Get());
    const Point3D_f32 at = window->m_PolicyLabel->GetAbsolutePosition();
    // The first two points lie on the text. (5, 30) is below it and (200, 5) to its right, yet
    // both are still inside the box of 400 by 40.
    const struct {
        s32 m_X, m_Y;
    } points[] = {{5, 5}, {40, 8}, {5, 30}, {200, 5}};
    for (const auto& p : points) {
        VekTest::MoveCursor(s32(at.m_X) + p.m_X, s32(at.m_Y) + p.m_Y);
        Step(window.Get());
        const bool lit = window->m_PolicyLabel->m_Color.m_Value == 0xFFFFFFFFu;
        EXPECT_EQ(lit, p.m_X < 48 && p.m_Y < 12) << p.m_X << "," << p.m_Y;
    }
}

// Stands outside the test because the function given to s_OpenUrl captures nothing and could not
// reach a local list.
std::vector<std::string> g_Opened;

TEST_F(FormTest, TheShareButtonsOpenTheAddressesOfTheSettings) {
    auto* frame = new GUIFrame("window_share");
    frame->SetSize(400, 300);
    for (const char* name : {"btn_exit", "btn_facebook", "btn_twitter", "btn_reddit"}) Add(frame, new GUIButton(name));
    AddFrame("window_share", frame);
    SetAddress("share_facebook", "https://fb.example/kry");
    SetAddress("share_twitter", "https://tw.example/kry");
    SetAddress("share_reddit", "https://rd.example/kry");
    // Records the address instead of opening it. The hook is static and outlasts every window, so
    // the test sets it back to null at its end.
    LumWindowShare::s_OpenUrl = [](const VekString& address) { g_Opened.push_back(address); };
    const std::pair<s32, const char*> cases[] = {{LumWindowShare::kFacebookEvent, "https://fb.example/kry"},
                                                 {LumWindowShare::kTwitterEvent, "https://tw.example/kry"},
                                                 {LumWindowShare::kRedditEvent, "https://rd.example/kry"},
                                                 {LumWindowShare::kExitEvent, nullptr}};
    // A new window for each case, as the event leaves the old one disappearing. The exit case has
    // no page, so its list must stay empty.
    for (const auto& [id, page] : cases) {
        g_Opened.clear();
        RefPtr<LumWindowShare> window(new LumWindowShare("Share"));
        EXPECT_EQ(LumFind<GUIButton>(window.Get(), "btn_reddit")->GetEventID(), LumWindowShare::kRedditEvent);
        window->m_State = kFrameShown;
        GUINotifyEvent click(id, nullptr);
        window->OnEvent(click);
        EXPECT_EQ(g_Opened, page ? std::vector<std::string>{page} : std::vector<std::string>{});
        EXPECT_EQ(window->m_State, kFrameDisappearing);
    }
    g_Opened.clear();
    RefPtr<LumWindowShare> window(new LumWindowShare("Share"));
    window->m_State = kFrameShown;
    // A click in the corner of the screen closes the window like its exit button, and no address
    // is opened.
    Click(1, 1);
    EXPECT_FALSE(Step(window.Get()));
    EXPECT_EQ(window->m_State, kFrameDisappearing);
    EXPECT_TRUE(g_Opened.empty());
    LumWindowShare::s_OpenUrl = nullptr;
}

TEST_F(FormTest, TheSupporterFormSaysSentOnlyOnceTheServerTookIt) {
    auto* frame = new GUIFrame("supporter_acknowledgement");
    frame->SetSize(500, 400);
    for (const char* name : {"in_nick", "in_email"}) Add(frame, new GUIInputbox(name));
    for (const char* name : {"btn_send", "btn_deny", "btn_postpone"}) Add(frame, new GUIButton(name));
    AddFrame("supporter_acknowledgement", frame);
    auto* box = new GUIFrame("msgbox");
    Add(box, new GUITextWidget("lblMsg"));
    Add(box, new GUIButton("btnOk"));
    AddFrame("msgbox", box);

    // The nickname's characters: 202 and the space; no tab, no bar.
    RefPtr<LumWindowSupporterAcknowledgement> window(new LumWindowSupporterAcknowledgement("supporter"));
    GUIInputbox* nick = window->m_Nick.Get();
    ASSERT_TRUE(nick);
    EXPECT_EQ(nick->m_AllowedChars.size(), 203u);
    EXPECT_FALSE(nick->IsCharacterAllowed('\t'));
    EXPECT_FALSE(nick->IsCharacterAllowed('|'));
    // This character does not fit into one byte, so the allowed characters have to be kept and
    // compared as whole code points.
    EXPECT_TRUE(nick->IsCharacterAllowed(0x1E9E));
    // A paste that is too long is cut, not refused: of 49 characters the first 48 stay.
    nick->PasteText(std::string(49, 'n'));
    EXPECT_EQ(nick->GetLabel(), std::string(48, 'n'));
    // "a@b" lacks the dot after the at sign. The send button follows the input only during an
    // update, hence the Step after each change.
    window->m_Email->SetLabel("a@b");
    Step(window.Get());
    EXPECT_FALSE(window->m_Send->m_Enabled);
    window->m_Email->SetLabel("fan@example.org");
    Step(window.Get());
    EXPECT_TRUE(window->m_Send->m_Enabled);

    // The failure comes first on purpose: it must leave the form unanswered, so that the success
    // after it can be seen to change that. The other order would start the failing round with the
    // answer already stored.
    for (int status : {500, 200}) {
        LogCapture log;
        VekTest::HttpLoopbackServer server(1, status);
        SetAddress("supporter_form", server.Url("/supporters/"));
        // The same window serves both rounds. Sending left it disappearing, so its state is set
        // back to shown.
        window->m_State = kFrameShown;
        GUINotifyEvent send(LumWindowSupporterAcknowledgement::kSendEvent, nullptr);
        window->OnEvent(send);
        EXPECT_EQ(window->m_State, kFrameDisappearing);
        EXPECT_FALSE(m_App->FindObject("", LumMessageBox::StaticGetClass())) << "nothing is said before the answer";
        const std::vector<std::string> requests = server.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(PartNames(requests[0]), (std::vector<std::string>{"email", "name", "sid"}));
        EXPECT_EQ(PartValue(requests[0], "name"), std::string(48, 'n'));
        // The observer is an object of the application and not part of the window, so it can
        // receive the answer while the window is already closing. The name has to be spelled as it
        // is here to be found.
        ASSERT_TRUE(m_App->FindObject("suppoerter_ack_observer"));
        ASSERT_TRUE(Internet::Get()->WaitForHandles(20000));
        VekTest::PumpMainThread();
        EXPECT_FALSE(m_App->FindObject("suppoerter_ack_observer")) << "the observer goes after its answer";
        auto* box = VekCast<LumMessageBox>(m_App->FindObject("", LumMessageBox::StaticGetClass()));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->GetMessage(), status == 200 ? "supporter_ack_sent_text" : "supporter_ack_failed_text");
        EXPECT_EQ(log.Contains("SupporterAckResponse: failed to send supporter info"), status != 200);
        // Only a form the server took is not offered again.
        EXPECT_EQ(LumIsSupporterAnswered(), status == 200);
        // Without this the next round would find the old box and its check for silence before the
        // answer would fail.
        m_App->RemoveObject(box);
    }
    // Reads the file itself, and the test never saves the settings, so storing the answer must
    // write them to disk.
    EXPECT_NE(VekTest::ReadFileBytes(m_Temp.Path() / "work" / "registry.xml").find("SupporterAnswered"),
              std::string::npos)
        << "the answer is kept in the settings";
}

// Declining is an answer, putting it off is not: a form put off is not
// offered again while the same version runs.
TEST_F(FormTest, DecliningTheSupporterFormIsRememberedPostponingIsNot) {
    LumSetSupporterPostponed(false);
    auto* frame = new GUIFrame("supporter_acknowledgement");
    for (const char* name : {"btn_send", "btn_deny", "btn_postpone"}) Add(frame, new GUIButton(name));
    AddFrame("supporter_acknowledgement", frame);
    // Postponing has to come first. Its mark is cleared at the end of the round, but the answer
    // given by declining is not, and would make the check for an unanswered form fail afterwards.
    for (s32 id : {LumWindowSupporterAcknowledgement::kPostponeEvent, LumWindowSupporterAcknowledgement::kDenyEvent}) {
        RefPtr<LumWindowSupporterAcknowledgement> window(new LumWindowSupporterAcknowledgement("supporter"));
        window->m_State = kFrameShown;
        GUINotifyEvent answer(id, nullptr);
        window->OnEvent(answer);
        EXPECT_EQ(window->m_State, kFrameDisappearing);
        EXPECT_EQ(LumIsSupporterAnswered(), id == LumWindowSupporterAcknowledgement::kDenyEvent);
        EXPECT_EQ(LumIsSupporterPostponed(), id == LumWindowSupporterAcknowledgement::kPostponeEvent);
        LumSetSupporterPostponed(false);
    }
}

// "Later" is kept: the next start of the same version does not ask again,
// a start of another version (the one that shows its release notes) does.
TEST_F(FormTest, PuttingTheSupporterFormOffLastsUntilAnotherVersion) {
    LumSetSupporterPostponed(false);
    auto* frame = new GUIFrame("supporter_acknowledgement");
    for (const char* name : {"btn_send", "btn_deny", "btn_postpone"}) Add(frame, new GUIButton(name));
    AddFrame("supporter_acknowledgement", frame);
    RefPtr<LumWindowSupporterAcknowledgement> window(new LumWindowSupporterAcknowledgement("supporter"));
    window->m_State = kFrameShown;
    GUINotifyEvent later(LumWindowSupporterAcknowledgement::kPostponeEvent, nullptr);
    window->OnEvent(later);
    EXPECT_TRUE(LumIsSupporterPostponed());
    // What the next start reads.
    FileRegistry stored((m_Temp.Path() / "work" / "registry.xml").string());
    // What is stored is the version that was running, not a yes or no, so the postponement ends by
    // itself when the version differs.
    EXPECT_EQ(stored.GetValues({"SupporterPostponed"}, kLumSectionGlobal, "")[0], kLumVersion);
    LumSettings* settings = LumSettings::GetIfExists();
    ASSERT_TRUE(settings);
    // Replaces the stored version in memory, which has the same effect as starting another version
    // with the old settings.
    settings->m_SupporterPostponed = "0.99.1";
    EXPECT_FALSE(LumIsSupporterPostponed()) << "another version asks again";
    LumSetSupporterPostponed(false);
}

}  // namespace

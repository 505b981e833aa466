// The chat game bot's options window over a bot whose connection ended.

#include "game/bot/kry_game_bot_options_frame.h"

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_checkbox.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_inputbox.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/platform/online/chat_twitch_connection.h"
#include "engine/platform/online/streaming_mixer_connection.h"
#include "game/bot/kry_game_bot.h"
#include "launcher/core/lum_settings.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Settings of the test's own in a temporary working folder.
class OptionsFrameTest : public ::testing::Test {
protected:
    // The old folder is read before the change, so that TearDown can go back. The settings object
    // is made last, once the temporary folder is the working one.
    void SetUp() override {
        ASSERT_FALSE(LumSettings::Exists()) << "another test left its settings";
        char cwd[4096];
        m_OldCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
        ASSERT_EQ(chdir(m_Dir.Str().c_str()), 0);
        m_Settings = std::make_unique<LumSettings>();
    }
    // The settings are released while the temporary folder is still the working one. The process
    // leaves that folder before m_Dir is destroyed, which happens only after TearDown.
    void TearDown() override {
        m_Settings.reset();
        EXPECT_EQ(chdir(m_OldCwd.c_str()), 0);
    }
    VekTest::TempDir m_Dir;
    std::string m_OldCwd;
    std::unique_ptr<LumSettings> m_Settings;
};

// The stored token and the way the connection is lost are the same in both passes. Only the type
// of the connection object can make the token end up empty in one and still "granted" in the
// other.
TEST_F(OptionsFrameTest, AConnectionLostFromTheWindowErasesOnlyAMixerAuthorisation) {
    for (bool mixer : {false, true}) {
        SCOPED_TRACE(mixer ? "mixer" : "twitch");
        m_Settings->SetNetworkValue(false, "mixer_token", "granted");
        // The bot and the window are not handed to each other, so the window has to find the live
        // bot. This reference keeps the bot alive through the refresh, and the window, declared
        // later, is destroyed first.
        Vek::RefPtr<KryGameBot> bot(new KryGameBot("Game Bot"));
        if (mixer)
            bot->m_Connection = std::make_unique<Vek::MixerConnection>(nullptr, "granted");
        else
            bot->m_Connection = std::make_unique<Vek::TwitchConnection>("anna", "anna", "oauth:x", "#anna");
        Vek::RefPtr<KryGameBotOptionsFrame> frame(new KryGameBotOptionsFrame("game_bot_options"));
        EXPECT_FALSE(bot->IsConnecting()) << "with the window open an idle connection is not retried";
        // A connect from the window whose connection settled without coming up.
        frame->m_Started = true;
        // With m_Started set and a connection that is not up, the refresh takes the attempt as
        // failed and sets m_Lost.
        frame->RefreshConnectionState(false);
        EXPECT_TRUE(frame->m_Lost);
        EXPECT_EQ(m_Settings->GetNetworkValue("mixer_token"), mixer ? "" : "granted");
    }
}

// The window's own controls, made here in place of its frame file's.
struct Controls {
    // Each control is shared by this struct and the frame, so a value the test writes here is the
    // one the frame reads. The frame passed in must not yet depend on its controls, which are
    // empty until this constructor has run.
    explicit Controls(KryGameBotOptionsFrame& frame) {
        for (auto* b : {&m_UseNames, &m_Positive, &m_Negative, &m_PosSpecials, &m_NegSpecials, &m_Auto, &m_Subs})
            *b = new Vek::GUICheckbox();
        // A resolution of 8 leaves room for position 3, the highest one set below.
        for (auto* s : {&m_Influence, &m_Voting}) {
            *s = new Vek::GUIScrollbar();
            (*s)->SetResolution(8);
            (*s)->SetSmooth(false);
        }
        m_User = new Vek::GUIInputbox();
        m_Password = new Vek::GUIInputbox();
        m_Connect = new Vek::GUIButton();
        frame.m_UseNames.Reset(m_UseNames.Get());
        frame.m_Positive.Reset(m_Positive.Get());
        frame.m_Negative.Reset(m_Negative.Get());
        frame.m_PosSpecials.Reset(m_PosSpecials.Get());
        frame.m_NegSpecials.Reset(m_NegSpecials.Get());
        frame.m_AutoConnect.Reset(m_Auto.Get());
        frame.m_OnlySubs.Reset(m_Subs.Get());
        frame.m_Influence.Reset(m_Influence.Get());
        frame.m_Voting.Reset(m_Voting.Get());
        frame.m_User.Reset(m_User.Get());
        frame.m_Password.Reset(m_Password.Get());
        frame.m_ConnectButton.Reset(m_Connect.Get());
    }
    Vek::RefPtr<Vek::GUICheckbox> m_UseNames, m_Positive, m_Negative, m_PosSpecials, m_NegSpecials, m_Auto, m_Subs;
    Vek::RefPtr<Vek::GUIScrollbar> m_Influence, m_Voting;
    Vek::RefPtr<Vek::GUIInputbox> m_User, m_Password;
    Vek::RefPtr<Vek::GUIButton> m_Connect;
};

// The two checks are independent. The options need one thing switched on or a voting time above 0,
// and the login needs both a name and a password.
TEST_F(OptionsFrameTest, TheOptionsNeedSomethingForTheViewersAndTwitchALogin) {
    Vek::RefPtr<KryGameBotOptionsFrame> frame(new KryGameBotOptionsFrame("game_bot_options"));
    // This must come before Controls is built, because it checks the answer while the frame's
    // control pointers are still empty.
    EXPECT_FALSE(frame->AreOptionsValid()) << "without its controls";
    Controls controls(*frame);
    // In the first row nothing is switched on, yet the login is complete. In the last row a voting
    // time of 3 alone makes the options valid.
    struct Case {
        bool m_Positive, m_NegSpecials;
        u32 m_Voting;
        const char *m_User, *m_Password;
        bool m_Options, m_Login;
    } cases[] = {{false, false, 0, "anna", "oauth:x", false, true},
                 {true, false, 0, "anna", "", true, false},
                 {false, true, 0, "", "oauth:x", true, false},
                 {false, false, 3, "anna", "oauth:x", true, true}};
    // The controls are reused, so each row writes all five inputs and nothing carries over from
    // the row before.
    for (const Case& c : cases) {
        controls.m_Positive->m_Checked = c.m_Positive;
        controls.m_NegSpecials->m_Checked = c.m_NegSpecials;
        controls.m_Voting->SetScrollPosition(c.m_Voting);
        controls.m_User->SetLabel(c.m_User);
        controls.m_Password->SetLabel(c.m_Password);
        EXPECT_EQ(frame->AreOptionsValid(), c.m_Options) << c.m_Positive << c.m_NegSpecials << c.m_Voting;
        EXPECT_EQ(frame->AreTwitchCredentialsValid(), c.m_Login) << c.m_User << "/" << c.m_Password;
    }
    // A connect with invalid options starts nothing.
    controls.m_Voting->SetScrollPosition(0);
    // The boxes and the login still hold the last row's values, so "anna" with "oauth:x" is a
    // valid login. Only the voting time going back to 0 makes the options invalid, and so the
    // refusal comes from the options.
    Vek::GUINotifyEvent connect(KryGameBotOptionsFrame::kEventConnectTwitch, controls.m_Connect.Get());
    frame->OnEvent(connect);
    // This test makes no bot of its own, so a null here means that the event created none.
    EXPECT_EQ(KryGameBot::Get(), nullptr);
}

TEST_F(OptionsFrameTest, TheConnectionsStateLocksTheControlsAndTurnsTheButton) {
    Vek::RefPtr<KryGameBotOptionsFrame> frame(new KryGameBotOptionsFrame("game_bot_options"));
    Controls controls(*frame);
    Vek::RefPtr<KryGameBot> bot(new KryGameBot("Game Bot"));
    bot->m_Connection = std::make_unique<Vek::TwitchConnection>("anna", "anna", "oauth:x", "#anna");
    // m_Shown is the window's own number for a state, not the connection's constant. The option
    // controls are free only when idle, while the button also works when connected, to disconnect.
    // An m_Event of -1 means the refresh gave the button no event.
    struct Case {
        s32 m_State, m_Shown;
        bool m_Controls, m_Button;
        s32 m_Event;
    } cases[] = {{Vek::kConnectionConnecting, 1, false, false, -1},
                 {Vek::kConnectionConnected, 3, false, true, KryGameBotOptionsFrame::kEventDisconnect},
                 {Vek::kConnectionStopping, 2, false, false, KryGameBotOptionsFrame::kEventDisconnect},
                 {Vek::kConnectionIdle, 0, true, true, KryGameBotOptionsFrame::kEventConnectTwitch}};
    for (const Case& c : cases) {
        // Cleared for each row, so that an id left by the row before cannot pass for one set by
        // this refresh.
        controls.m_Connect->SetEventID(-1);
        bot->m_Connection->SetState(c.m_State);
        frame->RefreshConnectionState(false);
        EXPECT_EQ(frame->m_ConnectionState, c.m_Shown) << c.m_State;
        EXPECT_EQ(controls.m_Positive->m_Enabled, c.m_Controls) << c.m_State;
        EXPECT_EQ(controls.m_User->m_Enabled, c.m_Controls) << c.m_State;
        EXPECT_EQ(controls.m_Connect->m_Enabled, c.m_Button) << c.m_State;
        EXPECT_EQ(controls.m_Connect->GetEventID(), c.m_Event) << c.m_State;
    }
}

}  // namespace

// The chat game bot's options window over a bot whose connection ended.

#include "game/bot/kry_game_bot_options_frame.h"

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
    void SetUp() override {
        ASSERT_FALSE(LumSettings::Exists()) << "another test left its settings";
        char cwd[4096];
        m_OldCwd = getcwd(cwd, sizeof cwd) ? cwd : ".";
        ASSERT_EQ(chdir(m_Dir.Str().c_str()), 0);
        m_Settings = std::make_unique<LumSettings>();
    }
    void TearDown() override {
        m_Settings.reset();
        EXPECT_EQ(chdir(m_OldCwd.c_str()), 0);
    }
    VekTest::TempDir m_Dir;
    std::string m_OldCwd;
    std::unique_ptr<LumSettings> m_Settings;
};

TEST_F(OptionsFrameTest, AConnectionLostFromTheWindowErasesOnlyAMixerAuthorisation) {
    for (bool mixer : {false, true}) {
        SCOPED_TRACE(mixer ? "mixer" : "twitch");
        m_Settings->SetNetworkValue(false, "mixer_token", "granted");
        Vek::RefPtr<KryGameBot> bot(new KryGameBot("Game Bot"));
        if (mixer)
            bot->m_Connection = std::make_unique<Vek::MixerConnection>(nullptr, "granted");
        else
            bot->m_Connection = std::make_unique<Vek::TwitchConnection>("anna", "anna", "oauth:x", "#anna");
        Vek::RefPtr<KryGameBotOptionsFrame> frame(new KryGameBotOptionsFrame("game_bot_options"));
        EXPECT_FALSE(bot->IsConnecting()) << "with the window open an idle connection is not retried";
        // A connect from the window whose connection settled without coming up.
        frame->m_Started = true;
        frame->RefreshConnectionState(false);
        EXPECT_TRUE(frame->m_Lost);
        EXPECT_EQ(m_Settings->GetNetworkValue("mixer_token"), mixer ? "" : "granted");
    }
}

}  // namespace

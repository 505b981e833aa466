// The start-up object on the OpenGL device: what the player sees while the
// launcher's resources load.

#include "launcher/core/lum_startup_logic.h"

#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "launcher/core/lum_loader.h"
#include "launcher/core/lum_mod_config.h"
#include "launcher/core/lum_settings.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

class StartupObjectTest : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        GlGraphics::SetUp();
        if (!LumModConfig::Exists()) new LumModConfig((m_Dir.Path() / "custom_settings.txt").string());
        m_Package = new VekTest::MemoryPackage;
        m_Package->Add("logo_seq.def", "screen_count = 1\nscreen_time = 1\nscreen_back = 24 40 72\n");
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        GlGraphics::TearDown();
    }
    VekTest::TempDir m_Dir;
    VekTest::MemoryPackage* m_Package = nullptr;
};

// The loader runs behind the logo screens: the screens are drawn over its
// black picture, not under it.
TEST_F(StartupObjectTest, TheLogoScreensShowOverTheLoader) {
    RefPtr<LumStartupLogic> startup(new LumStartupLogic("StartupLogic", false));
    ASSERT_TRUE(startup->m_LogoSequence);
    ASSERT_TRUE(startup->m_Loader);
    EXPECT_EQ(startup->m_State, LumStartupLogic::kStateLoading);
    EXPECT_EQ(startup->m_LogoSequence->GetScreenCount(), 1);
    // The screens are updated before the loader.
    EXPECT_EQ(*startup->m_Members.begin(), static_cast<AppObject*>(startup->m_LogoSequence));
    startup->m_Loader->Join();

    BeginFrame(0xFFFFFFFFu);
    startup->Render(0.0f);
    EXPECT_TRUE(VekTest::ColorNear(Pixel(m_Width / 2, m_Height / 2), 0xFF182848u));
    Graphics::EndRendering();

    // Once the screens are gone the loader's black shows.
    startup->m_LogoSequence->m_CurrentScreen = 1;
    startup->Update(0.0f);
    EXPECT_EQ(startup->m_LogoSequence, nullptr);
    BeginFrame(0xFFFFFFFFu);
    startup->Render(0.0f);
    EXPECT_TRUE(VekTest::ColorNear(Pixel(m_Width / 2, m_Height / 2), 0xFF000000u));
    Graphics::EndRendering();
}

// The feedback agreement that went away without an answer (no button, no
// key) gives no consent: nothing is sent, and the next start asks again.
TEST_F(StartupObjectTest, AnAgreementWithoutAnAnswerGivesNoConsent) {
    auto* settings = new LumSettings((m_Dir.Path() / "registry.xml").string());
    RefPtr<LumStartupLogic> startup(new LumStartupLogic("StartupLogic", false));
    startup->m_Loader->Join();
    startup->m_State = LumStartupLogic::kStateFeedbackAgreement;
    startup->m_AgreementAsked = 1;
    startup->Update(0.0f);
    EXPECT_EQ(startup->m_State, LumStartupLogic::kStateDone);
    EXPECT_FALSE(settings->m_FeedbackAgreement);
    EXPECT_FALSE(LumIsFeedbackAgreementAnswered());
    EXPECT_FALSE(LumMaySendFeedback());
    delete settings;
}

}  // namespace

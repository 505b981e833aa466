#include "launcher/menu/lum_main_menu.h"

#include "engine/core/root/root.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

// The menu the start-up ends in: created through the core's hook, it takes
// the hosted game's return and holds a pad cursor while it lives.
TEST(MainMenu, TheCoreCreatesItAndItTakesTheReturnFromAGame) {
    VekTest::ExpectClassesRegistered({{"LumMainMenu", {"AppObject"}, false}});
    const LumFrontEndHooks& hooks = LumGetFrontEndHooks();
    ASSERT_TRUE(hooks.m_CreateMainMenu);
    ASSERT_TRUE(hooks.m_PrepareReturnFromGame);

    InputState& input = Root::Get()->GetInput();
    const s32 cursors = input.m_PadCursorCounter;
    input.m_PadEmulationSuspended = 1;
    LumGameBase::s_ReturnHook = nullptr;
    {
        RefPtr<AppObject> menu(hooks.m_CreateMainMenu("MainMenu", true, false));
        auto* main = VekCast<LumMainMenu>(menu.Get());
        ASSERT_TRUE(main);
        EXPECT_EQ(main->GetName(), "MainMenu");
        EXPECT_TRUE(main->m_FromGame);
        EXPECT_FALSE(main->m_ShowChangelog);
        EXPECT_EQ(LumGameBase::s_ReturnHook, &LumMainMenu::GainControl);
        EXPECT_EQ(input.m_PadCursorCounter, cursors + 1);
        EXPECT_EQ(input.m_PadEmulationSuspended, 0);
        hooks.m_PrepareReturnFromGame(main);
        EXPECT_TRUE(main->m_ReturnFromGame && main->m_ReturnPending);
        // Without the launcher's app a return from a game does nothing.
        LumMainMenu::GainControl(nullptr);
    }
    EXPECT_EQ(input.m_PadCursorCounter, cursors);
    LumGameBase::s_ReturnHook = nullptr;
}

}  // namespace

#pragma once
// The game on top of the launcher for the tests: the launcher's save area
// with the profile "alice", its settings in a registry file of their own,
// the GUI state, the launcher application, the game's libraries installed
// and a return hook that records the hand-back to the launcher.

#include "game/app/kryvane_game.h"
#include "launcher/core/lum_app.h"
#include "launcher/core/lum_settings.h"
#include "tests/launcher/menu/launcher_window_fixture.h"

#include <memory>

namespace KryTest {

class GameTest : public LumTest::LauncherWindowTest {
protected:
    GameTest();
    ~GameTest() override;

    // The application's children of the class (by name), in both groups.
    std::vector<Vek::Object*> InApp(const char* className) const;
    // One frame of the application's layers, then the end of the input frame.
    void Frame(VekTime dt = 0.05f);

    // How often the launcher took control back since the test began.
    static inline int s_Returns = 0;

    std::unique_ptr<LumSettings> m_Settings;
    LumApp* m_App = nullptr;

private:
    u32 m_PromptLoadMs = 0;
};

}  // namespace KryTest

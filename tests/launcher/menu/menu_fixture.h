#pragma once
// The launcher menu on the renderer's recording device with the launcher's
// look, a screen of a chosen size, a memory package for string tables and
// files, a current profile and scripted input.

#include "engine/core/files/save_manager.h"
#include "launcher/core/lum_profile.h"
#include "tests/launcher/core/look_fixture.h"
#include "tests/support/memory_package.h"
#include "tests/support/test_support.h"

#include <string>
#include <vector>

namespace LumTest {

class MenuTest : public LookTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The logical screen the menu lays itself out on.
    void SetScreen(s32 width, s32 height);
    // Adds name = "text" statements to the root's string table.
    void AddStrings(const std::string& statements);
    // A current profile (none before); played: it has played this game.
    LumProfile* UseProfile(const VekString& name, bool played = false);
    // Runs updates of dt until seconds have passed, ending each frame.
    void Run(Vek::AppObject* object, f32 seconds, f32 dt = 0.1f);
    void Step(Vek::AppObject* object, f32 dt);
    // The sounds the menu asked for since the last call.
    std::vector<std::string> TakeSounds();
    // Makes Object the "game" that StartGame starts; counts the starts.
    static int s_GameStarts;

    VekTest::MemoryPackage* m_Package = nullptr;
    VekTest::TempDir m_Temp;
    Vek::RefPtr<LumProfile> m_Profile;
    // The save manager UseProfile made, when there was none.
    Vek::SaveManager* m_MadeSaves = nullptr;
    // Whether the films' manager was there before the test (a menu's film
    // makes it).
    bool m_HadVideos = false;
};

}  // namespace LumTest

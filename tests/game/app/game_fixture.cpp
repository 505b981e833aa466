#include "tests/game/app/game_fixture.h"

#include "engine/core/root/root.h"
#include "engine/core/script/script_features.h"
#include "engine/graphics/graphics_script_init.h"
#include "engine/gui/base/tooltip_system.h"
#include "launcher/core/lum_front_end.h"
#include "launcher/core/lum_game_base.h"
#include "program/game_libraries.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/engine/gui/gui_test_support.h"

#include <gtest/gtest.h>

namespace KryTest {

namespace {

// Every script feature is there before the first game root registers the
// game's interface on top of them.
struct ScriptFeatures : ::testing::Environment {
    void SetUp() override {
        Vek::ScriptManager* scripts = VekScriptTest::Manager();
        // Through the renderer's own once-per-engine step, which a device
        // started by a test runs again.
        Vek::InitGraphicsScriptFeatures();
        scripts->RegisterStageFeatures(Vek::kAudioScriptFeatures);
    }
};

::testing::Environment* const g_ScriptFeatures = ::testing::AddGlobalTestEnvironment(new ScriptFeatures);

}  // namespace

GameTest::GameTest() {
    KryInstallGameLibraries();
    m_Settings = std::make_unique<LumSettings>((m_Temp.Path() / "work" / "registry.xml").string());
    // The application brings a tooltip system of its own.
    delete Vek::TooltipSystem::Get();
    m_App = new LumApp("Kryvane");
    m_App->AddRef();
    s_Returns = 0;
    LumGameBase::s_ReturnHook = [](Vek::Object*) { ++s_Returns; };
    // The loaders go on frame by frame, as a load that outlasts the prompt
    // bound does; the tests of the prompt way set it themselves.
    m_PromptLoadMs = KryvaneGameBase::s_PromptLoadMs;
    KryvaneGameBase::s_PromptLoadMs = 0;
}

GameTest::~GameTest() {
    KryvaneGameBase::s_PromptLoadMs = m_PromptLoadMs;
    LumGameBase::s_ReturnHook = nullptr;
    m_App->Release();
    if (!Vek::TooltipSystem::Get()) new Vek::TooltipSystem();
}

std::vector<Vek::Object*> GameTest::InApp(const char* className) const {
    std::vector<Vek::Object*> all, found;
    m_App->EnumObjects(VEK_GROUP_MULTIPLE, all);
    for (Vek::Object* obj : all)
        if (obj->GetClass()->IsKindOf(LumFindClass(className))) found.push_back(obj);
    return found;
}

void GameTest::Frame(VekTime dt) {
    Vek::RefPtr<LumApp> hold(m_App);
    m_App->m_ActiveLayers.Update(dt);
    VekTest::EndFrame();
}

}  // namespace KryTest

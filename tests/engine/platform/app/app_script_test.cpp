// The application object's script type, registered with the graphics
// layer's "AppObject" in the group of the application objects.

#include "engine/core/script/core_script_interface.h"
#include "engine/platform/app/app.h"
#include "tests/engine/core/script/script_test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

TEST(AppScript, AppJoinsTheApplicationObjectGroup) {
    ScriptManager* scripts = VekScriptTest::Manager();
    // Has to precede the lookup: the type is found by name among what has been registered with the
    // engine.
    scripts->RegisterStageFeatures(kGraphicsScriptFeatures);
    asITypeInfo* app = scripts->m_Engine->GetTypeInfoByName("App");
    ASSERT_NE(app, nullptr);
    // The script type carries its engine class as user data, which leads from one to the other.
    EXPECT_EQ(app->GetUserData(0), App::StaticGetClass());
    EXPECT_EQ(app->GetAccessMask(), asDWORD(kScriptFeatureApp));
    EXPECT_NE(app->GetMethodByDecl("const string& GetName()"), nullptr);

    VekScriptTest::TestModule module("app_script_test");
    // The handles stay null; what matters is that both assignments to Object@ compile. Only the
    // class name comparison decides the returned 1.
    ASSERT_TRUE(module.Build(R"(
        int main() {
            App@ a;
            AppObject@ o;
            Object@ b = a;
            Object@ c = o;
            return App::StaticGetClass().GetName() == "App" ? 1 : 0;
        }
    )"));
    EXPECT_EQ(module.RunInt(), 1);
    delete ScriptManager::GetIfExists();
}

}  // namespace

#include "tests/support/test_support.h"

#include "engine/core/object/class.h"

#include <gtest/gtest.h>

namespace {

// The launcher's reflected classes built so far register by their names.
TEST(LauncherClasses, RegisterWithTheirBases) {
    VekTest::ExpectClassesRegistered({
        {"LumProfile", {"Object", "IDuplicatable"}, false},
        {"LumSaveManager", {"Object"}, true},
        {"LumAchievManager", {"Object"}, true},
        {"LumAvatarManager", {"Object"}, true},
        {"LumGUIDrawer", {"IGUIDrawer"}, true},
        {"LumGUILayer", {"AppObject"}, false},
        {"LumGUIParamObject", {"GUIWidget"}, false},
        {"LumLoadingProgress", {"GUIWidget"}, false},
        {"LumMoviePlayer", {"AppObject"}, false},
    });
    // Buttons in frame files carry their look's parameter object.
    EXPECT_TRUE(Vek::Class::FindClass("LumGUIParamObject")->IsStored());
    Vek::RefPtr<Vek::RefObj> unnamed(Vek::Class::FindClass("LumProfile")->CreateObjectUnnamed());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(static_cast<Vek::Object*>(unnamed->CastTo(Vek::Object::StaticGetClass()))->GetName(), "unnamed");
}

}  // namespace

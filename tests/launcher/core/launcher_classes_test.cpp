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
        {"LumApp", {"App"}, false},
        {"LumStartupLogic", {"AppObject"}, false},
        {"LumLoader", {"AppLoaderLayer"}, false},
        {"LumPackageLoader", {"AppLoaderLayer"}, true},
        {"LumPackageLoadingTask", {"ITask"}, true},
        {"LumGameBase", {}, true},
        {"LumGUIDrawer", {"IGUIDrawer"}, true},
        {"LumGUILayer", {"AppObject"}, false},
        {"LumGUIParamObject", {"GUIWidget"}, false},
        {"LumLoadingProgress", {"GUIWidget"}, false},
        {"LumMoviePlayer", {"AppObject"}, false},
        {"LumMessageBox", {"GUIFrame"}, false},
        {"LumMessageBox2", {"GUIFrame"}, false},
        {"LumWidgetListbox", {"GUIWidget"}, false},
    });
    // None of them is something an object file may create.
    for (const char* name : {"LumApp", "LumStartupLogic", "LumLoader", "LumPackageLoader", "LumGameBase"})
        EXPECT_FALSE(Vek::Class::FindClass(name)->IsStored()) << name;
    // What frame and object files may hold: buttons carry their look's
    // parameter object, windows hold boxes and lists.
    for (const char* stored : {"LumGUIParamObject", "LumMessageBox", "LumMessageBox2", "LumWidgetListbox"})
        EXPECT_TRUE(Vek::Class::FindClass(stored)->IsStored()) << stored;
    EXPECT_FALSE(Vek::Class::FindClass("LumGUILayer")->IsStored());
    Vek::RefPtr<Vek::RefObj> unnamed(Vek::Class::FindClass("LumProfile")->CreateObjectUnnamed());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(static_cast<Vek::Object*>(unnamed->CastTo(Vek::Object::StaticGetClass()))->GetName(), "unnamed");
}

}  // namespace

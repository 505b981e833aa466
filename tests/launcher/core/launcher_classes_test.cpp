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
    });
    Vek::RefPtr<Vek::RefObj> unnamed(Vek::Class::FindClass("LumProfile")->CreateObjectUnnamed());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(static_cast<Vek::Object*>(unnamed->CastTo(Vek::Object::StaticGetClass()))->GetName(), "unnamed");
}

}  // namespace

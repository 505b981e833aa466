/*
 * Checks that the platform's shell and input classes are in the class registry with their expected
 * base classes, and that factories found by name build objects of the right kind. The objects are
 * held as raw pointers here, so each test path has to give back its own reference.
 */
#include "engine/core/object/class.h"
#include "engine/core/object/property.h"
#include "engine/platform/app/app.h"
#include "engine/platform/input/xinput_source.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PlatformRegistration, ShellClassesRegister) {
    VekTest::ExpectClassesRegistered({
        {"AppObject", {"Object"}, true},
        {"App", {"Object"}, false},
        {"VekController", {"RefObj"}, false},
        {"VekInputSource", {"Object"}, false},
        {"XboxController", {"VekController"}, false},
        {"XInputSource", {"VekInputSource"}, false},
    });
}

TEST(PlatformRegistration, FactoriesCreateTheirKind) {
    Vek::RefObj* src = Vek::Class::FindClass("XInputSource")->CreateObject("pads");
    ASSERT_NE(Vek::VekCast<Vek::XInputSource>(src), nullptr);
    EXPECT_EQ(Vek::VekCast<Vek::XInputSource>(src)->GetName(), "pads");
    // Gives up the reference that came with the new object; the pointer must not be used
    // afterwards.
    src->Release();

    Vek::RefObj* pad = Vek::Class::FindClass("XboxController")->CreateObject("ignored");
    ASSERT_NE(Vek::VekCast<Vek::VekController>(pad), nullptr);
    EXPECT_EQ(Vek::VekCast<Vek::VekController>(pad)->GetName(), "Unnamed object");
    pad->Release();

    std::vector<std::pair<std::string, s32>> groups;
    for (Vek::GroupProperty* g : Vek::Class::FindClass("App")->m_GroupProperties)
        groups.emplace_back(g->GetName(), g->m_GroupNumber);
    // Sorting makes the result independent of registration order.
    std::sort(groups.begin(), groups.end());
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, s32>>{{"Active Layers", 0}, {"Idle Layers", 1}}));
}

}  // namespace

/*
 * Creates platform objects through the class registry, by class name, and checks what comes back:
 * the kind, the name, default durations and group properties. The first test covers input sources,
 * controllers and the Steam stats parameter, the second the application's layers and transitions.
 * RefPtr holds each created object, so nothing is released by hand.
 */
#include "engine/core/object/property.h"
#include "engine/platform/app/app.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "engine/platform/app/transition.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/input/xinput_source.h"
#include "engine/platform/online/steam_api.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Vek;

// The group properties of a class as (name, group number), sorted.
std::vector<std::pair<std::string, s32>> GroupsOf(Class* cls) {
    std::vector<std::pair<std::string, s32>> groups;
    for (GroupProperty* g : cls->m_GroupProperties) groups.emplace_back(g->GetName(), g->m_GroupNumber);
    // Sorted so that the comparison does not depend on the order in which the groups were
    // registered.
    std::sort(groups.begin(), groups.end());
    return groups;
}

TEST(PlatformClasses, FactoriesCreateTheirKind) {
    RefPtr<XInputSource> pads(VekCast<XInputSource>(Class::FindClass("XInputSource")->CreateObject("pads")));
    ASSERT_TRUE(pads);
    EXPECT_EQ(pads->GetName(), "pads");
    // Controllers do not take the name given to the factory, unlike the input sources: "ignored"
    // is lost and the default name remains.
    RefPtr<RefObj> xbox(Class::FindClass("XboxController")->CreateObject("ignored"));
    ASSERT_TRUE(VekCast<VekController>(xbox.Get()));
    EXPECT_EQ(VekCast<VekController>(xbox.Get())->GetName(), "Unnamed object");

    RefPtr<Object> source(VekCast<Object>(Class::FindClass("SteamInputSource")->CreateObject("pads")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetName(), "pads");
    RefPtr<RefObj> pad(Class::FindClass("VekSteamController")->CreateObject("ignored"));
    EXPECT_TRUE(VekCast<VekController>(pad.Get()));

    // The 64-bit id is exposed as two 32-bit halves: 0x0000000500000007 reads as 7 in the low
    // property and 5 in the high one.
    RefPtr<VekSteamStatsEventParam> param(new VekSteamStatsEventParam(0x0000000500000007ull));
    EXPECT_EQ(param->GetName(), "SteamStatsParam");
    ValueProperty* low = VekSteamStatsEventParam::StaticGetClass()->FindValueProperty("Game ID Low");
    ValueProperty* high = VekSteamStatsEventParam::StaticGetClass()->FindValueProperty("Game ID High");
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->GetValueString(param.Get()), "7");
    EXPECT_EQ(high->GetValueString(param.Get()), "5");
}

TEST(PlatformClasses, ShellLayersCreateByName) {
    EXPECT_EQ(GroupsOf(App::StaticGetClass()),
              (std::vector<std::pair<std::string, s32>>{{"Active Layers", 0}, {"Idle Layers", 1}}));

    RefPtr<Transition> slide(VekCast<Transition>(Class::FindClass("Transition")->CreateObject("slide")));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->GetName(), "slide");
    EXPECT_EQ(slide->m_Duration, 1.0f);
    EXPECT_EQ(GroupsOf(Transition::StaticGetClass()),
              (std::vector<std::pair<std::string, s32>>{{"From", 0}, {"To", 1}}));

    // Creating without a name gives "unnamed", which differs from the controllers' "Unnamed
    // object". The duration of 2 also sets a fade apart from the plain transition's 1.
    RefPtr<Transition> fade(VekCast<Transition>(Class::FindClass("FadeTransition")->CreateObjectUnnamed()));
    ASSERT_TRUE(VekCast<FadeTransition>(fade.Get()));
    EXPECT_EQ(fade->GetName(), "unnamed");
    EXPECT_EQ(fade->m_Duration, 2.0f);

    VekTest::LogCapture log;
    // The definition file named here does not exist. The factory must still return an object, and
    // it counts as ended at once, so a caller waiting for the logos is not held up.
    RefPtr<LogoScreenSequence> logos(
        VekCast<LogoScreenSequence>(Class::FindClass("LogoScreenSequence")->CreateObject("no_such.def")));
    ASSERT_TRUE(logos);
    EXPECT_TRUE(logos->HasEnded());
    EXPECT_EQ(VekPadEmulator::Get()->GetName(), "Unnamed object");
}

}  // namespace

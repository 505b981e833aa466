#include "engine/core/object/property.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "engine/platform/app/transition.h"
#include "engine/platform/input/pad_emulator.h"
#include "engine/platform/input/steam_input_source.h"
#include "engine/platform/online/steam_api.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace Vek;

TEST(PlatformClasses, AreRegisteredWithTheirBases) {
    VekTest::ExpectClassesRegistered({
        {"VekSteamController", {"VekController"}, false},
        {"SteamInputSource", {"VekInputSource"}, false},
        {"VekSteamStatsEventParam", {"Object"}, true},
        {"BetaLogOutput", {"LogOutput"}, false},
    });

    RefPtr<Object> source(VekCast<Object>(Class::FindClass("SteamInputSource")->CreateObject("pads")));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->GetName(), "pads");
    RefPtr<RefObj> pad(Class::FindClass("VekSteamController")->CreateObject("ignored"));
    EXPECT_TRUE(VekCast<VekController>(pad.Get()));

    RefPtr<VekSteamStatsEventParam> param(new VekSteamStatsEventParam(0x0000000500000007ull));
    EXPECT_EQ(param->GetName(), "SteamStatsParam");
    ValueProperty* low = VekSteamStatsEventParam::StaticGetClass()->FindValueProperty("Game ID Low");
    ValueProperty* high = VekSteamStatsEventParam::StaticGetClass()->FindValueProperty("Game ID High");
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->GetValueString(param.Get()), "7");
    EXPECT_EQ(high->GetValueString(param.Get()), "5");
}

TEST(PlatformClasses, ShellLayersCreateByName) {
    RefPtr<Transition> slide(VekCast<Transition>(Class::FindClass("Transition")->CreateObject("slide")));
    ASSERT_TRUE(slide);
    EXPECT_EQ(slide->GetName(), "slide");
    EXPECT_EQ(slide->m_Duration, 1.0f);
    std::vector<std::pair<std::string, s32>> groups;
    for (GroupProperty* g : Transition::StaticGetClass()->m_GroupProperties)
        groups.emplace_back(g->GetName(), g->m_GroupNumber);
    EXPECT_EQ(groups, (std::vector<std::pair<std::string, s32>>{{"From", 0}, {"To", 1}}));

    RefPtr<Transition> fade(VekCast<Transition>(Class::FindClass("FadeTransition")->CreateObjectUnnamed()));
    ASSERT_TRUE(VekCast<FadeTransition>(fade.Get()));
    EXPECT_EQ(fade->GetName(), "unnamed");
    EXPECT_EQ(fade->m_Duration, 2.0f);

    VekTest::LogCapture log;
    RefPtr<LogoScreenSequence> logos(
        VekCast<LogoScreenSequence>(Class::FindClass("LogoScreenSequence")->CreateObject("no_such.def")));
    ASSERT_TRUE(logos);
    EXPECT_TRUE(logos->HasEnded());
    EXPECT_EQ(VekPadEmulator::Get()->GetName(), "Unnamed object");
}

}  // namespace

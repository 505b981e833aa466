#include "engine/core/object/property.h"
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

}  // namespace

#include "tests/support/engine_class_table.h"

#include <gtest/gtest.h>

namespace {

// The engine classes of the table that the platform services have built so far.
TEST(EngineClasses, PlatformClassesRegisterAsTheTableSays) {
    VekTest::ExpectEngineClassesRegistered({
        "App",
        "XboxController",
        "XInputSource",
        "VekSteamController",
        "SteamInputSource",
        "VekSteamStatsEventParam",
        "Transition",
        "FadeTransition",
        "AppLoaderLayer",
        "LogoScreenSequence",
        "VekPadEmulator",
        "Sound",
        "SoundManager",
        "SoundStream",
        "VideoManager",
        "VekVideoPlayer2",
        "BetaLogOutput",
    });
}

}  // namespace

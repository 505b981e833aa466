#pragma once
// The fixture of the generation tests: the generation's slots installed.

#include "tests/game/generation/level_dungeon.h"

#include <gtest/gtest.h>

namespace VekTest {

class GenerationTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace VekTest

/*
 * Installs the generation's slots before each test of the fixture.
 */
#include "tests/game/generation/level_fixture.h"

#include "game/generation/kry_generation_startup.h"

namespace VekTest {

void GenerationTest::SetUp() { KryInstallGeneration(); }

}  // namespace VekTest

/*
 * Registers TestGame with the engine's class system as "LumTestGame", with both its bases.
 */
#include "tests/launcher/core/test_game.h"

namespace LumTest {

VEK_IMPLEMENT_CLASS(TestGame, "LumTestGame",
                    Vek::ClassSpec<TestGame>().ByName().Base<Vek::Object>().Base<LumGameBase>())

}  // namespace LumTest

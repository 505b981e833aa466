#pragma once
// The renderer on the recording device with a 640 x 360 logical screen, the
// root's input cleared and no cursor drawn; the quads drawn can be read back.

#include "engine/graphics/graphics_types.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <vector>

namespace VekTest {

class ShellFrame : public RecordingGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    // Flushes the batch and returns the vertices of every quad drawn since
    // the last call, four per quad.
    std::vector<Vek::BasicVertex> TakeQuads();
    // Ends the input frame and presses key, so it counts as pressed this frame.
    void PressKey(u32 key);
};

}  // namespace VekTest

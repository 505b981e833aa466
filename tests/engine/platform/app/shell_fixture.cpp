/*
 * Starts the renderer on a recording device and opens a frame, then drops the draws made so far so
 * that a test sees just its own. Input is cleared on both sides of a test, because the root is
 * shared.
 */
#include "tests/engine/platform/app/shell_fixture.h"

#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"

#include <cstring>

namespace VekTest {

using namespace Vek;

void ShellFrame::SetUp() {
    RecordingGraphics::SetUp();
    ASSERT_TRUE(Start(WindowedSettings(640, 360)));
    Root::Get()->m_Input.Reset();
    Root::Get()->m_CursorInWindow = 0;
    BeginFrame();
    Device()->m_Draws.clear();
}

void ShellFrame::TearDown() {
    Root::Get()->m_Input.Reset();
    RecordingGraphics::TearDown();
}

std::vector<BasicVertex> ShellFrame::TakeQuads() {
    // Vertices still waiting in the batch are not among the recorded draws until it is flushed.
    Graphics::FlushBatch();
    std::vector<BasicVertex> out;
    for (const GfxRecordedDraw& d : Device()->m_Draws) {
        if (!d.m_Indexed) continue;
        size_t n = d.m_Vertices.size() / sizeof(BasicVertex);
        size_t first = out.size();
        out.resize(first + n);
        std::memcpy(out.data() + first, d.m_Vertices.data(), n * sizeof(BasicVertex));
    }
    Device()->m_Draws.clear();
    return out;
}

void ShellFrame::PressKey(u32 key) {
    InputState& input = Root::Get()->GetInput();
    input.EndFrame(0, 640, 360);
    input.PressKey(key);
}

}  // namespace VekTest

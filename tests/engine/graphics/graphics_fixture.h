#pragma once
// Fixtures that bring the renderer up on the recording device or on the
// OpenGL device (offscreen), and take it down again after each test.

#include "compat/d3d/recording_device.h"
#include "engine/core/root/init_settings.h"
#include "engine/graphics/graphics_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace VekTest {

// What the message-box and exit hooks saw.
struct ShellCalls {
    std::vector<std::string> m_Boxes;
    std::vector<int> m_Exits;
};
ShellCalls& Shell();

Vek::InitSettings WindowedSettings(int width, int height);

// The renderer on the recording device. Configure the system before Start.
class RecordingGraphics : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    bool Start(const Vek::InitSettings& settings);
    // Runs on the system right after it is created.
    std::function<void(GfxRecordingSystem&)> m_SystemSetup;
    GfxRecordingSystem* System() const;
    GfxRecordingDevice* Device() const;
    // Begins a frame as the application shell does: mode 1, blend 1, the
    // screen projection; the call log starts empty.
    void BeginFrame();
    // The quads of every recorded indexed draw.
    std::vector<uint32_t> DrawnQuadCounts() const;
    // Flushes the batch: the vertices of the draws recorded since the last call.
    std::vector<Vek::BasicVertex> Drawn();
};

// The renderer on the OpenGL device with an offscreen window.
class GlGraphics : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    void BeginFrame(uint32_t clearColor = 0xFF000000u);
    // The pixels of a render-target surface (the back buffer when null), rows top first.
    std::vector<uint32_t> ReadPixels(GfxSurface* surface = nullptr) const;
    uint32_t Pixel(int x, int y) const;
    // A managed texture with the given texels (rows top first).
    GfxTexture* MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels) const;
    // Pixels of ReadPixels' picture in the rectangle (right and bottom
    // excluded) that the test accepts.
    int CountIn(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2, bool (*accept)(uint32_t)) const;
    // Those whose red, green and blue are all above 200.
    int WhiteIn(const std::vector<uint32_t>& px, int x1, int y1, int x2, int y2) const;
    // Writes ReadPixels' picture to a PNG file, to look at.
    void SavePng(const std::vector<uint32_t>& px, const std::string& path) const;
    int m_Width = 64, m_Height = 64;
    // Vertical sync of the window (set before SetUp).
    int m_VSync = 0;
};

// Per channel within tolerance.
::testing::AssertionResult ColorNear(uint32_t actual, uint32_t expected, int tolerance = 1);

}  // namespace VekTest

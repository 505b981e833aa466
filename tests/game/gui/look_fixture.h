#pragma once
// The game's look on the OpenGL device (offscreen) over the game's built
// packages: its interface sheet, paper, fonts and English texts, with the
// game drawer made and current, and helpers that read colours back.

#include "engine/core/files/package.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <string>
#include <vector>

namespace KryTest {

class LookGl : public VekTest::GlGraphics {
protected:
    void SetUp() override;
    void TearDown() override;
    // Clears, draws and reads the picture back (kept as <name>.png in the
    // test folder of the build when a name is given).
    template <class F>
    std::vector<u32> Picture(F draw, const std::string& name = std::string(), u32 clear = 0xFF182028u) {
        BeginFrame(clear);
        draw();
        std::vector<u32> px = ReadPixels();
        EndFrame();
        if (!name.empty()) SavePng(px, std::string(VEK_TEST_BINARY_DIR) + "/" + name + ".png");
        return px;
    }
    void EndFrame();
    // Pixels of the rectangle that differ from the colour by more than the tolerance.
    int Changed(const std::vector<u32>& px, int x1, int y1, int x2, int y2, u32 from, int tolerance = 12) const;
    // The mean of the rectangle's channels (r, g, b).
    void Mean(const std::vector<u32>& px, int x1, int y1, int x2, int y2, f32& r, f32& g, f32& b) const;
    // Pixels whose red clearly exceeds blue: the look's gold.
    int GoldIn(const std::vector<u32>& px, int x1, int y1, int x2, int y2) const;

    std::vector<Vek::Package*> m_Packages;
    KryGUIDrawer* m_Drawer = nullptr;
};

}  // namespace KryTest

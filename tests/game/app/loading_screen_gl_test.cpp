// The loading screen drawn on the OpenGL device (offscreen) from the game's
// built packages: the logo, the lit copy filling from the bottom with the
// progress, and a game tip in the lower third.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "game/app/kry_loader_layer.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Vek;

struct CountingTask : ITask {
    bool Execute() override { return true; }
};

class LoadingScreenOnGl : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        m_Width = 640;
        m_Height = 360;
        GlGraphics::SetUp();
        for (const char* name : {"common", "kry_demo", "kry_lang_en_demo"}) {
            auto* package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Root::Get()->InsertObject(package, kRootPackages, 0);
            m_Packages.push_back(package);
        }
        Root::Get()->LoadStringTable("kry_demo_common.utf8");
    }
    void TearDown() override {
        Graphics::PostProcessRequests = 0;
        for (Package* package : m_Packages) Root::Get()->RemoveObject(package, kRootPackages);
        Root::Get()->m_StringTable.Clear();
        GlGraphics::TearDown();
    }
    // Pixels of the rows y1..y2 (excluded) brighter than a dark grey.
    int LitRows(const std::vector<u32>& px, int y1, int y2) const {
        return CountIn(px, 0, y1, m_Width, y2, [](u32 c) { return ((c >> 8) & 0xFFu) > 60; });
    }
    std::vector<Package*> m_Packages;
};

TEST_F(LoadingScreenOnGl, TheLogoFillsWithTheProgressAndATipShows) {
    // The launcher's last intro picture behind it (any picture will do).
    RefPtr<Texture> picture(TextureManager::Get()->GetResource("textures\\beam.tex", true));
    picture->Release();
    RefPtr<KryLoaderLayer> layer(new KryLoaderLayer(nullptr, picture.Get()));
    ASSERT_TRUE(layer->m_Logo);
    ASSERT_TRUE(layer->m_TipFont);
    layer->AddTask(new CountingTask);
    layer->AddTask(new CountingTask);
    // Stepped on the main thread: half done, fully faded in, a tip chosen.
    layer->m_StepMode = 1;
    layer->Update(1.0f);
    ASSERT_EQ(layer->GetDoneCount(), 1u);
    ASSERT_GE(layer->m_TipIndex, 0);
    // As the application draws it: the frame opens the post-process level
    // that the layer holds, and the layer ends it.
    // The screen is the program's logical one, three times the window.
    Root::Get()->m_Settings.m_LogicalWidth = m_Width * 3;
    Root::Get()->m_Settings.m_LogicalHeight = m_Height * 3;
    Graphics::BeginFramePostProcess();
    BeginFrame(0xFF000000u);
    Graphics::SetScreenProjection(ScreenRect{0, 0, m_Width * 3, m_Height * 3}, 0.5f);
    layer->Render(0);
    const std::vector<u32> px = ReadPixels();
    EXPECT_TRUE(Graphics::EndRendering());
    // The logo around 5/12 of the height, the tip in the lower third.
    EXPECT_GT(LitRows(px, 100, 200), 500) << "the logo";
    EXPECT_GT(LitRows(px, m_Height * 2 / 3, m_Height), 100) << "the tip";
}

}  // namespace

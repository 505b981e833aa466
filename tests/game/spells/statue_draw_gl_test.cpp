// The maze's portal statue drawn into an offscreen GL frame as the level
// draws it: under the camera's transform, with the level's view as the clip
// in screen units. Its body shows above the floor line of its shaft and is
// cut off below it, always within the view.
// VEK_STATUE_DRAW_PNG=<prefix> writes the frames to look at.

#include "engine/animation/hier_manager.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_erectus.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace Vek;

// The statue's point in the level; the frame shows it at (320, 200).
constexpr f32 kX = 3000, kY = 2000, kVerticalScale = 2;
constexpr f32 kScreenX = 320, kScreenY = 200;

class StatueDrawGl : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        m_Width = 640;
        m_Height = 480;
        GlGraphics::SetUp();
        for (const char* name : {"common", "kry_demo"}) {
            auto* package =
                new PacPackage((std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Root::Get()->InsertObject(package, kRootPackages, 0);
            m_Packages.push_back(package);
        }
        m_Level = new KryDungeonBase("statue_level");
        m_Level->m_VerticalScale = kVerticalScale;
        m_Statue = new KryErectusObj();
        m_Statue->Init(0, 0, 0, nullptr, kX, kY, 0, 0);
    }
    void TearDown() override {
        m_Statue = nullptr;
        m_Level = nullptr;
        // What the statue loaded goes before the device it was made on.
        for (const char* h : {"props\\maze_erectus_statue.vek", "props\\maze_erectus_portal.vek"})
            if (Object* o = HierarchyManager::Get()->FindObject(h)) HierarchyManager::Get()->RemoveObject(o);
        for (const char* t : {"textures\\maze.tex", "props\\maze_erectus_statue.tex", "props\\maze_erectus_portal.tex"})
            if (Object* o = TextureManager::Get()->FindObject(t)) TextureManager::Get()->RemoveObject(o);
        for (Package* p : m_Packages) Root::Get()->RemoveObject(p, kRootPackages);
        GlGraphics::TearDown();
    }
    // The statue in its state (rise countdown -1: standing) drawn with the
    // level's transform and the view's clip in screen units.
    std::vector<u32> Frame(u32 state, f32 rise, const ClipRect& view, const char* name) {
        m_Statue->m_State = state;
        m_Statue->m_RiseCountdown = rise;
        BeginFrame();
        Graphics::TranslateTransform(kScreenX - kX, kScreenY - kY / kVerticalScale);
        Graphics::SetClipInScreenSpace(true);
        Graphics::SetClipRect(&view);
        m_Statue->Render(0.016, m_Level.Get());
        Graphics::FlushBatch(false);
        Graphics::SetClipRect(nullptr);
        Graphics::SetClipInScreenSpace(false);
        std::vector<u32> px = ReadPixels();
        Graphics::EndRendering();
        if (const char* prefix = std::getenv("VEK_STATUE_DRAW_PNG")) SavePng(px, std::string(prefix) + name + ".png");
        return px;
    }
    // Pixels of the rectangle that differ between two frames.
    int Differ(const std::vector<u32>& a, const std::vector<u32>& b, int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y < y2; ++y)
            for (int x = x1; x < x2; ++x)
                if (!VekTest::ColorNear(a[size_t(y) * m_Width + x], b[size_t(y) * m_Width + x], 2)) ++n;
        return n;
    }
    static bool Drawn(u32 p) { return (p & 0xFFFFFFu) != 0; }

    const ClipRect m_Screen{0, 0, 640, 480};
    std::vector<Package*> m_Packages;
    RefPtr<KryDungeonBase> m_Level;
    RefPtr<KryErectusObj> m_Statue;
};

TEST_F(StatueDrawGl, TheRisingStatueShowsAboveItsFloorLineOnly) {
    ASSERT_TRUE(m_Statue->HasProps());
    const std::vector<u32> buried = Frame(KryErectusObj::kDormant, -1.0f, m_Screen, "_buried");
    // Over the shaft, where only the statue's body, halo and glows draw.
    EXPECT_EQ(CountIn(buried, 280, 20, 400, 180, &Drawn), 0);
    const std::vector<u32> standing = Frame(KryErectusObj::kRisen, -1.0f, m_Screen, "_standing");
    EXPECT_GT(CountIn(standing, 280, 20, 400, 180, &Drawn), 4000);

    // Two seconds into the rise the statue's feet are 285 units below the
    // floor line (screen y 425 in the middle): its head and shoulders show
    // over the shaft, nothing of it below the line.
    const std::vector<u32> rising = Frame(KryErectusObj::kRisen, 16.0f, m_Screen, "_rising");
    EXPECT_GT(Differ(buried, rising, 290, 250, 360, 300), 1000);
    EXPECT_EQ(Differ(buried, rising, 0, 430, 640, 480), 0);
}

TEST_F(StatueDrawGl, TheStatueStaysWithinTheLevelsView) {
    const std::vector<u32> whole = Frame(KryErectusObj::kRisen, -1.0f, m_Screen, "_whole");
    EXPECT_GT(CountIn(whole, 322, 0, 640, 480, &Drawn), 4000);
    const std::vector<u32> half = Frame(KryErectusObj::kRisen, -1.0f, {0, 0, 320, 480}, "_half");
    EXPECT_GT(CountIn(half, 280, 20, 320, 180, &Drawn), 1000);
    EXPECT_EQ(CountIn(half, 322, 0, 640, 480, &Drawn), 0);
}

}  // namespace

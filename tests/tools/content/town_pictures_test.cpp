// The town's pictures as the build made them: the rows of trees behind
// the town and the heroes end with whole trees.

#include "engine/core/files/file.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/polygon_texture.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "tests/engine/graphics/graphics_fixture.h"
#include "tools/content/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace Vek;
namespace fs = std::filesystem;

class TownPictures : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        GlGraphics::SetUp();
        m_Package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / "kry_demo.pac").string());
        Root::Get()->InsertObject(m_Package, kRootPackages, 0);
    }
    void TearDown() override {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        GlGraphics::TearDown();
    }
    std::string Bytes(const char* entry) {
        File* file = m_Package->OpenFile(VekString(entry));
        EXPECT_NE(file, nullptr) << entry;
        if (!file) return {};
        std::string bytes(size_t(std::max(file->GetSize(), 0)), '\0');
        EXPECT_EQ(file->Read(bytes.data(), u32(bytes.size())), s32(bytes.size())) << entry;
        file->Release();
        return bytes;
    }

    PacPackage* m_Package = nullptr;
};

// A row of trees drawn at a billboard's depth ends where its picture ends:
// a tree its picture cuts shows a straight edge in the town. Each row's
// picture is clear along its top and both sides.
TEST_F(TownPictures, TheRowsOfTreesAreClearAlongTheirPicturesTopAndSides) {
    struct Row {
        const char* m_Name;
        u32 m_Polygon;
    };
    for (const Row& row : {Row{"town2", 14}, Row{"chsel1", 4}, Row{"chsel2", 1}}) {
        SCOPED_TRACE(row.m_Name);
        const std::string folder = std::string("textures\\town_poly\\") + row.m_Name;
        PolygonTexture* polygons = PolygonTextureManager::Get()->GetResource(VekString(folder + ".ptx"), false);
        ASSERT_NE(polygons, nullptr);
        const PolygonTexture::Polygon* p = polygons->GetPolygon(row.m_Polygon);
        ASSERT_NE(p, nullptr);
        const VekContent::Canvas atlas = VekContent::Canvas::Decode(Bytes((folder + ".png").c_str()));
        ASSERT_FALSE(atlas.Empty());
        ASSERT_LE(p->m_MaxX, atlas.Width());
        ASSERT_LE(p->m_MaxY, atlas.Height());
        ASSERT_GT(p->m_MaxY - p->m_MinY, 2);
        int top = 0, left = 0, right = 0;
        for (s32 x = p->m_MinX; x < p->m_MaxX; ++x) top += (atlas.At(x, p->m_MinY) >> 24) > 0;
        for (s32 y = p->m_MinY; y < p->m_MaxY; ++y) {
            left += (atlas.At(p->m_MinX, y) >> 24) > 0;
            right += (atlas.At(p->m_MaxX - 1, y) >> 24) > 0;
        }
        EXPECT_EQ(top, 0);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(right, 0);
        PolygonTextureManager::Get()->RemoveObject(polygons);
    }
}

}  // namespace

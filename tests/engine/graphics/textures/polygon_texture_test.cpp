// Polygon textures: the ".ptx" format, polygon registration, drawing and
// the hit test.

#include "engine/core/files/vector_file.h"
#include "engine/core/object/property.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/support/test_support.h"

#include <cstring>
#include <numbers>

namespace {

using namespace Vek;
using VekTest::LogCapture;

std::string BytesOf(VectorFile* f) { return std::string(f->m_Data.begin(), f->m_Data.end()); }

// The caller must keep the reference while the file is in use. In a call such as
// Load(FileOf(x).Get()) the temporary lives until the whole expression ends, which is long enough.
RefPtr<VectorFile> FileOf(const std::string& bytes) {
    RefPtr<VectorFile> f(new VectorFile);
    f->m_Data.assign(bytes.begin(), bytes.end());
    return f;
}

class PolygonTextureTest : public VekTest::TextureGraphics {
protected:
    void SetUp() override {
        TextureGraphics::SetUp();
        AddFile("town\\house.png", VekTest::SolidPng(64, 32, 0xFFFFFFFFu));
        AddFile("town\\small.png", VekTest::SolidPng(16, 16, 0xFFFFFFFFu));
        m_House = TextureManager::Get()->GetResource("town\\house.png", false);
        ASSERT_NE(m_House->GetDeviceTexture(), nullptr);
    }
    void TearDown() override {
        // Gives up the fixture's reference before the base teardown removes the texture from its
        // manager and closes the device.
        m_House = nullptr;
        TextureGraphics::TearDown();
    }
    // Polygon 1: a triangle; polygon 2: a 10 x 6 rectangle at (20, 4).
    RefPtr<PolygonTexture> Made() {
        RefPtr<PolygonTexture> p(new PolygonTexture("town\\house.ptx"));
        p->SetTexture(m_House.Get());
        // Numbering starts at 1 because polygon 0 belongs to the texture itself: it is the whole
        // 64 x 32 rectangle, made when the texture is set.
        EXPECT_EQ(p->RegisterPolygon({{4, 4}, {12, 4}, {4, 20}}), 1);
        EXPECT_EQ(p->RegisterPolygon({{20, 4}, {30, 4}, {30, 10}, {20, 4}, {30, 10}, {20, 10}}), 2);
        return p;
    }
    std::string Saved(PolygonTexture* p) {
        RefPtr<VectorFile> f(new VectorFile);
        EXPECT_TRUE(p->Save(f.Get()));
        return BytesOf(f.Get());
    }
    RefPtr<Texture> m_House;
};

TEST_F(PolygonTextureTest, SaveAndLoadRoundTrip) {
    RefPtr<PolygonTexture> p = Made();
    // The capture must exist before Saved runs, or the message would be missed. The 3 polygons it
    // reports include polygon 0.
    LogCapture log;
    std::string bytes = Saved(p.Get());
    EXPECT_TRUE(log.Contains("PolygonTexture::Save -> Saved 3 polygons"));
    ASSERT_GE(bytes.size(), 5u + 4 + 14 + 12 + 112);
    EXPECT_EQ(bytes.substr(0, 5), std::string("VPTX\x01", 5));
    EXPECT_EQ(bytes.substr(5, 4 + 14), std::string("\x0e\0\0\0town\\house.png", 18));
    // 5 bytes of magic and version, 18 of name (a length and 14 characters), 12 for polygon count,
    // width and height, then the polygons. Each takes 16 bytes plus 16 a vertex: 112 for polygon
    // 0, 64 for the triangle and 112 for the rectangle, 323 in all.
    EXPECT_EQ(bytes.size(), 5u + 18 + 12 + 112 + (16 + 3 * 16) + (16 + 6 * 16));

    // The file's polygon 0 is ignored: it is rebuilt from the texture.
    std::string tampered = bytes;
    // Offset 35 is the first byte of polygon 0's record. Had the loader believed it, the minimum X
    // checked below would not be 0.
    tampered[5 + 18 + 12] = 9;
    RefPtr<PolygonTexture> q(new PolygonTexture("copy"));
    ASSERT_TRUE(q->Load(FileOf(tampered).Get()));
    EXPECT_EQ(q->GetTexture(), m_House.Get());
    ASSERT_EQ(q->GetPolygonCount(), 3u);
    EXPECT_EQ(q->GetPolygon(0)->m_MinX, 0);
    EXPECT_EQ(q->GetPolygon(0)->m_MaxX, 64);
    EXPECT_EQ(q->GetPolygon(0)->m_Vertices.size(), 6u);
    // Starts at 1, since polygon 0 was damaged on purpose and has its own checks above.
    for (u32 i = 1; i < 3; ++i) {
        const PolygonTexture::Polygon *a = p->GetPolygon(i), *b = q->GetPolygon(i);
        EXPECT_EQ(b->m_MinX, a->m_MinX);
        EXPECT_EQ(b->m_HalfHeight, a->m_HalfHeight);
        ASSERT_EQ(b->m_Vertices.size(), a->m_Vertices.size());
        for (size_t v = 0; v < a->m_Vertices.size(); ++v) {
            EXPECT_EQ(b->m_Vertices[v].m_X, a->m_Vertices[v].m_X);
            EXPECT_EQ(b->m_Vertices[v].m_V, a->m_Vertices[v].m_V);
        }
    }
    // Saving the loaded copy gives the undamaged bytes again, which also shows that the rebuilt
    // polygon 0 matches the first one exactly.
    EXPECT_EQ(Saved(q.Get()), bytes);
    const PolygonTexture::Polygon* rect = q->GetPolygon(2);
    EXPECT_EQ(rect->m_HalfWidth, 5);
    EXPECT_EQ(rect->m_HalfHeight, 3);
    // Positions are stored relative to the polygon's top-left corner, so x = 30 becomes 30 - 20 =
    // 10. The texture coordinate stays absolute, 30 / 64.
    EXPECT_EQ(rect->m_Vertices[1].m_X, 10);
    EXPECT_EQ(rect->m_Vertices[1].m_U, 30.0f / 64);

    // A file made for another size still loads, with a warning.
    std::string other = bytes;
    // This is the low byte of the stored width: 64 becomes 32 while the real texture is still 64
    // wide.
    other[5 + 18 + 4] = 32;
    LogCapture sizeLog;
    EXPECT_TRUE(q->Load(FileOf(other).Get()));
    EXPECT_TRUE(sizeLog.Contains("PolygonTexture::Load(copy): Texture size does not match, it needs to be rebuilt"));
}

TEST_F(PolygonTextureTest, DamagedFilesFail) {
    std::string good = Saved(Made().Get());
    // Overwrites bytes in place, so the length and the offsets after the patch stay the same.
    auto with = [&](size_t at, const std::string& patch) {
        std::string s = good;
        s.replace(at, patch.size(), patch);
        return s;
    };
    // The lengths are given explicitly because the literals hold zero bytes, which would otherwise
    // end the string early. Here that is 4 + 1 + 4 + 7 = 16.
    std::string noTexture = std::string("VPTX\x01\x07\0\0\0nothing", 16) + good.substr(5 + 18);
    const size_t countAt = 5 + 18;
    // Polygon 1's record starts at 23 + 12 + 112 = 147. Its vertex count sits 12 bytes in, where
    // the "too many vertices" case writes 1001.
    const size_t poly1 = countAt + 12 + 112;
    struct Case {
        const char* m_What;
        std::string m_Bytes;
        const char* m_Log;
    };
    const Case cases[] = {
        {"magic", with(0, "VPTY"), "PolygonTexture::Load(): wrong file format"},
        {"version 0", with(4, std::string(1, '\0')), "PolygonTexture::Load(): wrong file format"},
        {"version 2", with(4, "\x02"), "PolygonTexture::Load(): unsupported file version 2"},
        {"name", good.substr(0, 12), "PolygonTexture::Load(): file corrupted"},
        {"texture", noTexture, "PolygonTexture::Load(): could not find texture 'nothing'"},
        {"no polygons", with(countAt, std::string(4, '\0')), "PolygonTexture::Load(copy) -> No polygons in file->.."},
        {"huge count", with(countAt, "\xff\xff\xff\x7f"), "PolygonTexture::Load(): file corrupted"},
        {"vertices cut", good.substr(0, good.size() - 8), ""},
        {"too many vertices", with(poly1 + 12, "\xe9\x03\0\0"), ""},
        {"count cut", good.substr(0, countAt + 2), ""},
    };
    for (const Case& c : cases) {
        RefPtr<PolygonTexture> q(new PolygonTexture("copy"));
        LogCapture log;
        EXPECT_FALSE(q->Load(FileOf(c.m_Bytes).Get())) << c.m_What;
        // An empty message means that only the failure itself is checked, not what is logged.
        if (*c.m_Log) {
            EXPECT_TRUE(log.Contains(c.m_Log)) << c.m_What;
        }
    }
}

TEST_F(PolygonTextureTest, TexturesAndRegistration) {
    RefPtr<PolygonTexture> p(new PolygonTexture("p"));
    LogCapture log;
    // 0 serves as the failure result, which cannot be confused with a registered polygon because
    // those begin at 1.
    EXPECT_EQ(p->RegisterPolygon({{0, 0}, {1, 0}, {0, 1}}), 0);
    EXPECT_TRUE(log.Contains("PolygonTexture::RegisterPolygon(): set texture first"));
    EXPECT_FALSE(p->Save(FileOf("").Get()));
    EXPECT_TRUE(log.Contains("PolygonTexture::Save(): cannot save, no texture present"));
    p = Made();
    EXPECT_EQ(p->RegisterPolygon({{0, 0}, {1, 0}}), 0);
    // Four vertices are enough for one triangle but not a multiple of three, so the list is
    // refused as a whole. The two refusals leave the count below at 3.
    EXPECT_EQ(p->RegisterPolygon({{0, 0}, {1, 0}, {0, 1}, {5, 5}}), 0);
    EXPECT_EQ(log.Count("PolygonTexture::RegisterPolygon(): wrong vertices number"), 2);
    EXPECT_EQ(p->GetPolygonCount(), 3u);

    // The same size keeps the polygons, another leaves polygon 0.
    RefPtr<Texture> twin(new Texture("twin"));
    ASSERT_TRUE(twin->CreateEmpty(64, 32));
    // The twin is also 64 x 32, so the coordinates worked out for the old texture still hold.
    p->SetTexture(twin.Get());
    EXPECT_EQ(p->GetPolygonCount(), 3u);
    RefPtr<Texture> small(TextureManager::Get()->GetResource("town\\small.png", false));
    p->SetTexture(small.Get());
    EXPECT_EQ(p->GetPolygonCount(), 1u);
    EXPECT_EQ(p->GetWidth(), 16u);
    // The one reference left is the fixture's own, so the polygon texture has let go of the house
    // texture it was made with.
    EXPECT_EQ(m_House->GetRefCount(), 1);

    ValueProperty* count = PolygonTexture::StaticGetClass()->FindValueProperty("Polygon Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValueString(p.Get()), "1");
    EXPECT_NE(PolygonTexture::StaticGetClass()->FindValueProperty("Texture"), nullptr);
    EXPECT_EQ(p->GetExportCaption(0), "Save PolygonTexture");
    EXPECT_EQ(p->GetImportExtension(0), ".ptx");
    EXPECT_FALSE(p->Export(1, "x"));
}

TEST_F(PolygonTextureTest, HitTestIsEdgeInclusive) {
    // The shape is placed by the centre of its bounding box, (8, 12) on the sheet, so local (0, 0)
    // lands at (96, 92). The long edge satisfies x / 8 + y / 16 = 1: local (4, 8) gives exactly 1
    // and counts as inside, (5, 8) gives 1.125 and is out. A scale of zero on either axis never
    // hits.
    RefPtr<PolygonTexture> p = Made();
    // The triangle (4, 4), (12, 4), (4, 20): half size (4, 8), drawn centred at (100, 100).
    struct Case {
        s32 m_X, m_Y;
        f32 m_Angle, m_Sx, m_Sy;
        bool m_In;
    };
    const Case cases[] = {
        {96, 92, 0, 1, 1, true},     // corner (0, 0)
        {104, 92, 0, 1, 1, true},    // corner (8, 0)
        {100, 100, 0, 1, 1, true},   // on the long edge (4, 8)
        {101, 100, 0, 1, 1, false},  // just outside it
        {96, 108, 0, 1, 1, true},    // corner (0, 16)
        {95, 100, 0, 1, 1, false},   // left of the box
        {96, 109, 0, 1, 1, false},   // below the box
        {100, 100, 0, 0, 1, false},
        {100, 100, 0, 1, 0, false},
        {92, 92, 0, 2, 1, true},     // scaled: corner (0, 0) at 100 - 8
        // A quarter turn clockwise: local (0, 16) lands left of the centre.
        {92, 96, std::numbers::pi_v<f32> / 2, 1, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p->IsPointInPoly(1, c.m_X, c.m_Y, 100, 100, c.m_Angle, c.m_Sx, c.m_Sy), c.m_In) << c.m_X << "," << c.m_Y;
    // The rectangle's half size is 5 x 3, so this is its bottom-right corner, which is included.
    EXPECT_TRUE(p->IsPointInPoly(2, 105, 103, 100, 100, 0, 1, 1));
    EXPECT_FALSE(p->IsPointInPoly(3, 100, 100, 100, 100, 0, 1, 1));
    RefPtr<PolygonTexture> degenerate = Made();
    // Three points on one line enclose no area. The tested point lies on that line, at the centre
    // of the box, and must still miss.
    degenerate->RegisterPolygon({{0, 0}, {5, 5}, {10, 10}});
    EXPECT_FALSE(degenerate->IsPointInPoly(3, 100, 100, 100, 100, 0, 1, 1));
}

TEST_F(PolygonTextureTest, DrawsTrianglesInChunks) {
    RefPtr<PolygonTexture> p = Made();
    std::vector<Point2D_s32> fan;
    // Twenty triangles of growing size, 60 vertices, so that one polygon needs many primitives in
    // the batch.
    for (s32 i = 0; i < 20; ++i) fan.insert(fan.end(), {{0, 0}, {i + 1, 0}, {0, i + 1}});
    ASSERT_EQ(p->RegisterPolygon(fan), 3);
    BeginFrame();
    // Half size 5 x 3 with x doubled: the left edge is at 50 - 10 = 40, the right at 60 and the
    // top at 60 - 3 = 57.
    p->DrawPolyEx(50, 60, 2, 0.5f, 0, 2, 1, Color(0x80FFFFFFu));
    std::vector<BasicVertex> v = PendingVertices(3);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].m_X, 40);
    EXPECT_EQ(v[0].m_Y, 57);
    EXPECT_EQ(v[1].m_X, 60);
    EXPECT_EQ(v[1].m_U, 30.0f / 64);
    EXPECT_EQ(v[0].m_Z, 0.5f);
    EXPECT_EQ(v[0].m_Color, 0x80FFFFFFu);
    EXPECT_EQ(Graphics::GetState().m_BoundTexture, m_House->GetDeviceTexture());
    p->DrawPolyEx(0, 0, 3, 0, 0, 1, 1, Color(0));
    // Both polygons share a texture and wait in the same batch: 6 + 60 vertices, with no triangle
    // lost.
    EXPECT_EQ(PendingVertices(3).size(), 6u + 60);

    RefPtr<PolygonTexture> bare(new PolygonTexture("bare"));
    LogCapture log;
    bare->DrawPolyEx(0, 0, 0, 0, 0, 1, 1, Color(0));
    EXPECT_TRUE(log.Contains("PolygonTexture::DrawPolyEx(): invalid texture"));
    EXPECT_TRUE(Graphics::EndRendering());
}

TEST_F(PolygonTextureTest, ManagerAndPlaceholder) {
    PolygonTextureManager* m = PolygonTextureManager::Get();
    EXPECT_EQ(m->GetName(), "PolygonTextureManager");
    EXPECT_EQ(m->GetReleaseOrder(), 1);
    EXPECT_EQ(PolygonTexture::StaticGetClass()->GetResourceManager(), m);
    PolygonTexture* null = m->GetDefaultResource();
    EXPECT_EQ(null->GetName(), "null_texture");
    EXPECT_EQ(null->GetPolygonCount(), 0u);
    EXPECT_EQ(null->GetTexture(), nullptr);
    while (null->GetRefCount() > 0) null->Release();
    // One release more than the count holds: the placeholder must survive it, and the next line
    // expects the very same object back.
    null->Release();
    EXPECT_EQ(PolygonTexture::GetNullPolygonTexture(), null);
    null->Release();

    AddFile("town\\house.ptx", Saved(Made().Get()));
    RefPtr<PolygonTexture> loaded(m->GetResource("town\\house.ptx", false));
    EXPECT_EQ(loaded->GetPolygonCount(), 3u);
    // Removed by hand because the fixture's teardown empties only the manager of plain textures.
    m->RemoveObject(loaded.Get());
}

}  // namespace

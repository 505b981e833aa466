#include "engine/animation/hier_instance.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace VekTest;

class Body : public KryVisualBaseSmoothedObj {
public:
    Body() { m_Flags = kDungObjRenderMain | kDungObjHoverable; }
};

class DungeonVisuals : public HierGraphics {
protected:
    void SetUp() override {
        HierGraphics::SetUp();
        LoadKnight();
        m_Dungeon = new KryTest::TestDungeon;
        m_Dungeon->CreateGrid(4, 4);
    }
    void TearDown() override {
        m_Dungeon = nullptr;
        HierGraphics::TearDown();
    }
    // The quads one draw of the body records.
    size_t DrawnQuads(Body& b) {
        BeginFrame();
        b.Render(0, m_Dungeon.Get());
        const size_t n = DrawnVertices().size() / 4;
        Vek::Graphics::EndRendering();
        return n;
    }
    Vek::RefPtr<KryTest::TestDungeon> m_Dungeon;
};

// A body from the knight: facing the direction asked for, drawn at the drawn
// position, outlined four times over when it is the hovered object.
TEST_F(DungeonVisuals, BodyFacesDrawsAndOutlines) {
    Vek::RefPtr<Body> body(new Body);
    Body& b = *body;
    ASSERT_TRUE(b.SetHierarchy(kKnightPath, 4));
    ASSERT_NE(b.GetHierInst(), nullptr);
    EXPECT_EQ(b.GetHierInst()->GetCurrentDir(), 4);
    b.SetPos(300, 200);
    const size_t plain = DrawnQuads(b);
    EXPECT_EQ(plain, 2u);
    m_Dungeon->AddObject(&b, false);
    m_Dungeon->m_Hovered.Reset(&b);
    EXPECT_EQ(DrawnQuads(b), plain * 5);
    EXPECT_EQ(Vek::Graphics::GetTextureCombineMode(), 1u);
    m_Dungeon->RemoveObject(&b, 0);
    // The body turns with its motion: moving right faces sector 6.
    b.m_X = 400;
    b.SmoothMove(0.1f, 0.1f, m_Dungeon.Get(), true, false);
    EXPECT_EQ(b.GetHierInst()->GetCurrentDir(), 6);
}

// The bounds test follows the knight's "Bounds" outline at the drawn
// position; the pixel test its sprites.
TEST_F(DungeonVisuals, HitTests) {
    Body b;
    ASSERT_TRUE(b.SetHierarchy(kKnightPath, 0));
    b.SetPos(300, 200);
    EXPECT_TRUE(b.HitTest(m_Dungeon.Get(), 300, 190, true, false));
    EXPECT_FALSE(b.HitTest(m_Dungeon.Get(), 330, 190, true, false));
    EXPECT_TRUE(b.HitTest(m_Dungeon.Get(), 300, 190, false, true));
    EXPECT_FALSE(b.HitTest(m_Dungeon.Get(), 300, 260, false, true));
    // The smoothed body tests where it is drawn.
    b.m_DrawnX = 500;
    EXPECT_TRUE(b.HitTest(m_Dungeon.Get(), 500, 190, true, false));
    EXPECT_FALSE(b.HitTest(m_Dungeon.Get(), 300, 190, true, false));
}

// The record keeps the hierarchy's name and the instance's state.
TEST_F(DungeonVisuals, RecordKeepsTheBody) {
    Body a;
    ASSERT_TRUE(a.SetHierarchy(kKnightPath, 5));
    a.SetPos(10, 20);
    RecordSerializator out(false);
    ASSERT_TRUE(a.Serialize(&out, m_Dungeon.Get()));
    Body b;
    RecordSerializator in(true);
    in.m_File->m_Data = out.m_File->m_Data;
    ASSERT_TRUE(b.Serialize(&in, m_Dungeon.Get()));
    EXPECT_EQ(in.m_File->m_Position, s32(out.m_File->m_Data.size()));
    ASSERT_NE(b.GetHierInst(), nullptr);
    EXPECT_EQ(b.GetHierInst()->GetHierarchy(), a.GetHierInst()->GetHierarchy());
    EXPECT_EQ(b.GetHierInst()->GetCurrentDir(), 5);
    EXPECT_EQ(b.m_DrawnX, 10);
    // A damaged state fails the record with a logged reason.
    RecordSerializator cut(true);
    cut.m_File->m_Data.assign(out.m_File->m_Data.begin(), out.m_File->m_Data.end() - 30);
    VekTest::LogCapture log;
    Body c;
    EXPECT_FALSE(c.Serialize(&cut, m_Dungeon.Get()));
    EXPECT_TRUE(log.Contains("failed to load hierarchy inst state: chars\\knight.hie"));
}

}  // namespace

namespace {

// A smoothed body moves in the grid to where it is drawn when it fits
// there, and stays where it was (drawn position kept) when it does not.
TEST(DungeonSmoothed, TryPlaceAtSmoothedPos) {
    Vek::RefPtr<KryTest::TestDungeon> d(new KryTest::TestDungeon);
    KryTest::BuildFixtureRoom(*d);
    Vek::RefPtr<Body> b(new Body);
    b->m_Flags |= kDungObjCollideWalls | kDungObjSolid;
    b->SetPos(600, 400);
    ASSERT_TRUE(d->AddObject(b.Get(), true));
    b->m_DrawnX = 900;
    EXPECT_TRUE(b->TryPlaceAtSmoothedPos(d.Get()));
    EXPECT_EQ(b->m_X, 900);
    EXPECT_EQ(b->m_CellX, 2);
    b->m_DrawnX = 1095;
    EXPECT_FALSE(b->TryPlaceAtSmoothedPos(d.Get()));
    EXPECT_EQ(b->m_X, 900);
    EXPECT_EQ(b->m_DrawnX, 1095);
    EXPECT_TRUE(b->IsInGrid());
    EXPECT_FALSE(b->TryPlaceAtSmoothedPos(nullptr));
}

// The floor disc: eight triangles around the centre, squashed along y by
// the vertical scale, with the colour's alpha scaled.
class DungeonDisc : public VekTest::TextureGraphics {};

TEST_F(DungeonDisc, EightTrianglesOnTheFloor) {
    Vek::RefPtr<KryTest::TestDungeon> d(new KryTest::TestDungeon);
    Vek::RefPtr<Vek::Texture> t(new Vek::Texture("sheet"));
    t->CreateEmpty(64, 64);
    const s32 sprite = t->AddSprite(0, 0, 32, 32, 16, 16);
    d->m_DungeonTexture = t;
    d->m_VerticalScale = 2;
    BeginFrame();
    d->DrawFloorDisc(100, 200, 40, u32(sprite), Vek::Color(0x80FFFFFFu), 0.5f);
    const std::vector<Vek::BasicVertex> v = PendingVertices(3);
    ASSERT_EQ(v.size(), 24u);
    for (size_t i = 0; i < v.size(); i += 3) {
        EXPECT_EQ(v[i].m_X, 100);
        EXPECT_EQ(v[i].m_Y, 100);
        EXPECT_EQ(v[i].m_Color, 0x40FFFFFFu);
    }
    EXPECT_FLOAT_EQ(v[1].m_X, 140);
    EXPECT_NEAR(v[2 + 3].m_Y, 120, 0.001f);
    Vek::Graphics::EndRendering();
}

}  // namespace

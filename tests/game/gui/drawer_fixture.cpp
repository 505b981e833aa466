/*
 * Sets up a skin in which a quad's texture coordinates give away its sprite, and turns recorded
 * draws back into such quads. SetUp puts the textures into the manager before it makes the drawer,
 * which must come to hold that same skin. A test then draws, and DrawnQuads flushes the batch,
 * gathers the indexed vertices and empties the recording, so a second call sees only newer
 * drawing.
 */
#include "tests/game/gui/drawer_fixture.h"

#include "engine/graphics/batch.h"
#include "engine/graphics/textures/texture_manager.h"

#include <cmath>

namespace KryTest {

namespace {

constexpr s32 kCell = 32;
constexpr f32 kSkinSize = 2048;

}  // namespace

std::vector<Quad> QuadsOf(const std::vector<Vek::BasicVertex>& v) {
    std::vector<Quad> quads;
    for (size_t i = 0; i + 3 < v.size(); i += 4)
        quads.push_back(Quad{v[i].m_X, v[i].m_Y, v[i + 2].m_X, v[i + 2].m_Y, v[i].m_U, v[i].m_V, v[i + 2].m_U,
                             v[i + 2].m_V, v[i].m_Color, v[i + 1].m_Color});
    return quads;
}

DrawerTest::Metrics DrawerTest::SkinMetrics(u32) const { return Metrics(); }

void DrawerTest::SetUp() {
    GuiGraphicsTest::SetUp();
    m_Skin = new Vek::Texture("textures\\gui_kry.tex");
    ASSERT_TRUE(m_Skin->CreateEmpty(u32(kSkinSize), u32(kSkinSize)));
    for (u32 n = 1; n < kSkinSprites; ++n) {
        const Metrics m = SkinMetrics(n);
        // The grid has 64 columns of 32 pixels: sprite 90 is in column 26 of row 1, at (832, 32).
        const s32 x = s32(n % 64) * kCell, y = s32(n / 64) * kCell;
        m_Skin->AddSprite(x, y, x + m.m_W, y + m.m_H, m.m_HotX, m.m_HotY);
    }
    Vek::TextureManager::Get()->InsertObject(m_Skin);
    auto* paper = new Vek::Texture("textures\\paper_treat.tex");
    ASSERT_TRUE(paper->CreateEmpty(64, 64));
    Vek::TextureManager::Get()->InsertObject(paper);
    m_Drawer = new KryGUIDrawer();
    Vek::IGUIDrawer::Register(m_Drawer);
    Vek::IGUIDrawer::SetCurrent(m_Drawer);
    ASSERT_EQ(m_Drawer->GetSkin(), m_Skin);
    VekTest::MoveCursor(1000, 760);
    Drawn();
}

void DrawerTest::TearDown() {
    m_Drawer = nullptr;
    GuiGraphicsTest::TearDown();
}

std::vector<Quad> DrawerTest::DrawnQuads() {
    Vek::Graphics::FlushBatch(false);
    std::vector<Vek::BasicVertex> v;
    for (const GfxRecordedDraw& d : Device()->m_Draws) {
        if (!d.m_Indexed) continue;
        const auto* p = reinterpret_cast<const Vek::BasicVertex*>(d.m_Vertices.data());
        v.insert(v.end(), p, p + d.m_Vertices.size() / sizeof(Vek::BasicVertex));
    }
    Device()->m_Draws.clear();
    return QuadsOf(v);
}

s32 DrawerTest::SpriteOf(const Quad& q) const {
    // The smaller coordinate finds the cell even when a quad is mirrored. The small tolerance
    // below absorbs rounding just under a cell's edge. A quad over the whole texture lands in cell
    // 0 and so gives -1.
    const f32 u = std::min(q.m_U1, q.m_U2) * kSkinSize, v = std::min(q.m_V1, q.m_V2) * kSkinSize;
    const s32 col = s32(std::floor(u / kCell + 1e-3f)), row = s32(std::floor(v / kCell + 1e-3f));
    const s32 n = row * 64 + col;
    return n > 0 && n < s32(kSkinSprites) ? n : -1;
}

std::vector<s32> DrawerTest::SpritesOf(const std::vector<Quad>& quads) const {
    std::vector<s32> out;
    for (const Quad& q : quads) out.push_back(SpriteOf(q));
    return out;
}

}  // namespace KryTest

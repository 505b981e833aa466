// The hearts row and the anger meter over a monster, drawn into an
// offscreen GL frame with a sheet of solid sprites: full hearts red, lost
// ones blue, the meter's back green and its fill white; the outline of the
// monster under the cursor.
// VEK_MONSTER_OVERLAY_PNG=<prefix> writes the frames to look at.

#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/creatures/ai/kry_ai_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "tests/engine/animation/hier_fixture.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace Vek;

constexpr u32 kRed = 0xFFFF0000u, kBlue = 0xFF0000FFu, kGreen = 0xFF00FF00u, kWhite = 0xFFFFFFFFu;

class MonsterOverlayGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        VekTest::GlTextureGraphics::SetUp();
        std::vector<u32> texels(64 * 64, 0);
        auto fill = [&](int x0, int y0, int x1, int y1, u32 c) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) texels[size_t(y) * 64 + x] = c;
        };
        fill(0, 0, 8, 8, kRed);
        fill(8, 0, 16, 8, kBlue);
        fill(16, 0, 56, 4, kGreen);
        fill(16, 8, 20, 10, kWhite);
        m_Package->Add("textures\\overlay.png", VekTest::Png(64, 64, texels));
        Texture* t = TextureManager::Get()->GetResource("textures\\overlay.png", false);
        ASSERT_TRUE(t);
        // Entries up to 1299 are empty corners; the overlay's frames follow.
        while (t->GetSpriteCount() < 1300) t->AddSprite(60, 60, 61, 61, 0, 0);
        t->AddSprite(0, 0, 8, 8, 4, 4);   // 1300 full heart
        t->AddSprite(8, 0, 16, 8, 4, 4);  // 1301 lost heart
        for (int i = 1302; i < 1310; ++i) t->AddSprite(0, 0, 8, 8, 4, 4);
        t->AddSprite(16, 0, 56, 4, 20, 2);   // 1310 meter back
        t->AddSprite(16, 8, 20, 10, 2, 1);   // 1311 meter bar
        t->AddSprite(60, 60, 61, 61, 0, 0);  // 1312 meter cap
        m_Level = new KryDungeonBase("overlay_level");
        m_Level->m_GuiTexture = t;
        m_Monster = new KryMonsterObj();
    }
    void TearDown() override {
        m_Monster = nullptr;
        m_Level = nullptr;
        VekTest::GlTextureGraphics::TearDown();
    }
    std::vector<u32> Frame(const char* name) {
        BeginFrame();
        m_Monster->DrawHeartsRow(m_Level.Get(), 32, 20);
        std::vector<u32> px = ReadPixels();
        Graphics::EndRendering();
        if (const char* prefix = std::getenv("VEK_MONSTER_OVERLAY_PNG"))
            SavePng(px, std::string(prefix) + name + ".png");
        return px;
    }
    u32 At(const std::vector<u32>& px, int x, int y) const { return px[size_t(y) * m_Width + x]; }

    RefPtr<KryDungeonBase> m_Level;
    RefPtr<KryMonsterObj> m_Monster;
};

TEST_F(MonsterOverlayGl, TheHeartsRowShowsFullAndLostHearts) {
    // Four hearts 15 units apart, centred on x 32: 9.5, 24.5, 39.5, 54.5.
    m_Monster->m_MaxHearts = 4;
    m_Monster->m_Hearts = 3;
    std::vector<u32> px = Frame("_hearts");
    for (int x : {9, 24, 39}) EXPECT_TRUE(VekTest::ColorNear(At(px, x, 20), kRed, 8)) << x;
    EXPECT_TRUE(VekTest::ColorNear(At(px, 54, 20), kBlue, 8));
    EXPECT_TRUE(VekTest::ColorNear(At(px, 17, 20), 0xFF000000u, 8)) << "the gap between two hearts";
    EXPECT_TRUE(VekTest::ColorNear(At(px, 32, 6), 0xFF000000u, 8)) << "no meter without anger";

    // One more lost.
    m_Monster->m_Hearts = 2;
    px = Frame("_hearts_lost");
    EXPECT_TRUE(VekTest::ColorNear(At(px, 39, 20), kBlue, 8));
}

TEST_F(MonsterOverlayGl, TheAngerMeterFillsWithTheAnger) {
    m_Monster->m_MaxHearts = 2;
    m_Monster->m_Hearts = 2;
    m_Monster->m_Anger = KryMonsterAnger::Alloc();
    m_Monster->m_Anger->m_Max = 4;
    m_Monster->m_Anger->m_Count = 2;
    m_Monster->m_Anger->m_SinceLastHit = 0.2f;
    ASSERT_FLOAT_EQ(m_Monster->GetAngerFill(), 0.5f);
    std::vector<u32> px = Frame("_anger_half");
    // The back spans x 12..52 at y 4..8, the fill its left half.
    EXPECT_TRUE(VekTest::ColorNear(At(px, 20, 6), kWhite, 8));
    EXPECT_TRUE(VekTest::ColorNear(At(px, 44, 6), kGreen, 8));
    m_Monster->m_Anger->m_Count = 4;
    px = Frame("_anger_full");
    EXPECT_TRUE(VekTest::ColorNear(At(px, 44, 6), kWhite, 8));
}

// The monster under the cursor is outlined in its colour one pixel around
// its body; a faded body's outline fades with it, so a monster that has
// faded out leaves no silhouette in that colour.
TEST_F(MonsterOverlayGl, TheOutlineFadesWithTheBody) {
    m_Package->Add("chars\\blob.png", VekTest::SolidPng(16, 16, kWhite));
    RefPtr<HierHierarchy> body(new HierHierarchy("blob"));
    body->SetTexturePath("chars\\blob.png");
    body->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
    TextureManager::Get()->GetResource("chars\\blob.png", false)->AddSprite(0, 0, 16, 16, 8, 16);
    VekTest::AddSpritePart(body.Get(), "body", 0, 0, [](u32) { return Point2D_s32(0, 0); }, 1);
    m_Monster->m_HierInst = body->CreateInstance();
    m_Monster->m_OutlineColor = 1;
    m_Monster->SetPos(32, 40);
    m_Monster->m_DrawnX = 32;
    m_Monster->m_DrawnY = 40;
    m_Monster->m_Activation = 1.0f;
    m_Level->m_VerticalScale = 1.0f;
    m_Level->m_Hovered.Reset(m_Monster.Get());
    auto frame = [&](f32 alpha) {
        m_Monster->m_Alpha = alpha;
        BeginFrame();
        m_Monster->Render(0, m_Level.Get());
        std::vector<u32> px = ReadPixels();
        Graphics::EndRendering();
        return px;
    };
    // The body spans x 24..39, y 24..39: the outline just outside it.
    std::vector<u32> px = frame(1.0f);
    EXPECT_TRUE(VekTest::ColorNear(At(px, 32, 32), kWhite, 8)) << std::hex << At(px, 32, 32);
    EXPECT_TRUE(VekTest::ColorNear(At(px, 23, 32), 0xFFFF1919u, 8)) << std::hex << At(px, 23, 32);
    px = frame(0.0f);
    for (int x : {23, 32, 40})
        EXPECT_TRUE(VekTest::ColorNear(At(px, x, 32), 0xFF000000u, 8)) << x << std::hex << " " << At(px, x, 32);
    m_Level->m_Hovered.Reset();
}

TEST(MonsterOverlay, HeartSpacingAndTheAngerFillOfItsController) {
    const std::pair<u8, f32> spacing[] = {{1, 16}, {3, 16}, {4, 15}, {12, 7}, {14, 5}, {20, 5}};
    for (auto [hearts, s] : spacing) EXPECT_FLOAT_EQ(KryMonsterObj::GetHeartSpacing(hearts), s) << int(hearts);

    RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->m_Anger = KryMonsterAnger::Alloc();
    m->m_Anger->m_Max = 4;
    RefPtr<KryAIAnger> anger(new KryAIAnger());
    m->m_AngerController = anger.Get();
    struct Case {
        u8 m_Phase;
        f32 m_Timer;
        f32 m_Fill;
    };
    const Case cases[] = {{0, 0, 0.75f},   {1, 0.1f, 0.875f}, {1, 0.5f, 1.0f},
                          {1, 1.0f, 1.0f}, {2, 0.25f, 0.75f}, {3, 0, 0.0f}};
    for (const Case& c : cases) {
        anger->m_Phase = c.m_Phase;
        anger->m_Timer = c.m_Timer;
        EXPECT_FLOAT_EQ(m->GetAngerFill(), c.m_Fill) << int(c.m_Phase) << " " << c.m_Timer;
    }
}

}  // namespace

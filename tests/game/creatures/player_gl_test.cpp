// The hero drawn from its body hierarchy into an offscreen GL frame, in each
// of the 16 facings: every facing shows its own element; the ground sprite
// effect of its casts.
// VEK_PLAYER_GL_PNG=<prefix> writes the frames to look at.

#include "engine/animation/hier_element.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_ground_sprite_fx.h"
#include "tests/engine/animation/hier_fixture.h"

#include <cstdlib>
#include <string>

namespace {

using namespace Vek;

// The colour of facing d's sprite.
u32 FacingColor(u32 d) { return 0xFF000000u | ((d * 16u) << 16) | ((255u - d * 16u) << 8) | 0x40u; }

class PlayerGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        VekTest::GlTextureGraphics::SetUp();
        // Sixteen sprites of 8 x 16, one colour each.
        std::vector<u32> texels(128 * 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 128; ++x) texels[size_t(y) * 128 + x] = FacingColor(u32(x / 8));
        m_Package->Add("chars\\hero.png", VekTest::Png(128, 16, texels));
        Texture* t = TextureManager::Get()->GetResource("chars\\hero.png", false);
        for (s32 d = 0; d < 16; ++d) t->AddSprite(d * 8, 0, d * 8 + 8, 16, 4, 16);

        m_Hierarchy = new HierHierarchy("hero");
        m_Hierarchy->SetTexturePath("chars\\hero.png");
        for (u32 d = 0; d < 16; ++d) m_Hierarchy->InsertObject(new HierDirection, HierHierarchy::kDirectionsGroup, 1);
        auto* body = new HierBodyPart("body");
        m_Hierarchy->InsertObject(body, HierHierarchy::kBodyPartsGroup, 1);
        for (u32 d = 0; d < 16; ++d) {
            auto* e = new HierElementSprite(VekString("body_") + std::to_string(d).c_str());
            e->m_SpriteId = s32(d) + 1;  // sprite 0 is the whole texture
            VekTest::AddElement(m_Hierarchy.Get(), body, d, e);
        }
        m_Level = new KryDungeonBase("level");
        m_Hero = new KryPlayerObj;
        m_Hero->ReplaceHierarchyInstance(m_Hierarchy->CreateInstance());
        m_Hero->SetPos(32, 48);
        m_Hero->m_DrawnX = 32;
        m_Hero->m_DrawnY = 48;
    }
    void TearDown() override {
        m_Hero = nullptr;
        m_Level = nullptr;
        m_Hierarchy = nullptr;
        VekTest::GlTextureGraphics::TearDown();
    }
    std::vector<u32> Frame(const std::string& name) {
        m_Hero->m_HierInst->Update(0.02f, 32, 48);
        BeginFrame();
        m_Hero->Render(0, m_Level.Get());
        std::vector<u32> px = ReadPixels();
        Graphics::EndRendering();
        if (const char* prefix = std::getenv("VEK_PLAYER_GL_PNG")) SavePng(px, std::string(prefix) + name + ".png");
        return px;
    }
    u32 At(const std::vector<u32>& px, int x, int y) const { return px[size_t(y) * m_Width + x]; }

    RefPtr<HierHierarchy> m_Hierarchy;
    RefPtr<KryDungeonBase> m_Level;
    RefPtr<KryPlayerObj> m_Hero;
};

TEST_F(PlayerGl, EveryFacingDrawsItsOwnElementStandingOnThePosition) {
    for (u8 d = 0; d < 16; ++d) {
        m_Hero->SetFacing(d);
        EXPECT_EQ(m_Hero->m_HierInst->GetCurrentDir(), d);
        const std::vector<u32> px = Frame("_facing" + std::to_string(d));
        // The 8 x 16 body stands on (32, 48): x 28..35, y 32..47.
        EXPECT_TRUE(VekTest::ColorNear(At(px, 31, 40), FacingColor(d), 6)) << int(d);
        EXPECT_TRUE(VekTest::ColorNear(At(px, 28, 33), FacingColor(d), 6)) << int(d);
        EXPECT_TRUE(VekTest::ColorNear(At(px, 31, 50), 0xFF000000u, 6)) << "nothing below the feet";
        EXPECT_TRUE(VekTest::ColorNear(At(px, 40, 40), 0xFF000000u, 6)) << "nothing beside the body";
    }
}

TEST_F(PlayerGl, APendingAppearanceAndADeadHeroDrawNoBody) {
    m_Hero->SetFacing(3);
    m_Hero->m_AppearDelay = 0.5f;
    EXPECT_TRUE(VekTest::ColorNear(At(Frame("_pending"), 31, 40), 0xFF000000u, 6));
    m_Hero->m_AppearDelay = 1000000.0f;
    m_Hero->m_State = KryPlayerObj::kStateDead;
    EXPECT_TRUE(VekTest::ColorNear(At(Frame("_dead"), 31, 40), 0xFF000000u, 6));
    m_Hero->m_State = KryPlayerObj::kStateStanding;
    EXPECT_TRUE(VekTest::ColorNear(At(Frame("_standing"), 31, 40), FacingColor(3), 6));
}

// The charge cone adds its colour weighted by the alpha of the cone's
// texels: the clear part of the sprite leaves the floor as it was.
TEST_F(PlayerGl, TheChargeConeAddsOnlyWhereItsSpriteShows) {
    // The cone of 8 x 4 texels pointing from its left middle: clear white on
    // the left, opaque white on the right.
    std::vector<u32> texels(8 * 4);
    for (int i = 0; i < 8 * 4; ++i) texels[size_t(i)] = i % 8 < 4 ? 0x00FFFFFFu : 0xFFFFFFFFu;
    m_Package->Add("textures\\cone.png", VekTest::Png(8, 4, texels));
    Texture* t = TextureManager::Get()->GetResource("textures\\cone.png", false);
    for (s32 i = 1; i <= 458; ++i) t->AddSprite(0, 0, 8, 4, 0, 2);
    m_Level->m_DungeonTexture = t;
    m_Level->m_VerticalScale = 1.0f;
    // Facing 10 turns the cone along +x; without the card it is drawn three times its size.
    m_Hero->SetFacing(10);
    m_Hero->m_ChargeValue = 200.0f;
    m_Hero->m_SequenceTime = 1.0f;
    m_Hero->m_HierInst->Update(0.02f, 32, 48);
    BeginFrame();
    m_Hero->DrawChargeCone(m_Level.Get());
    const std::vector<u32> px = ReadPixels();
    Graphics::EndRendering();
    if (const char* prefix = std::getenv("VEK_PLAYER_GL_PNG")) SavePng(px, std::string(prefix) + "_cone.png");
    EXPECT_TRUE(VekTest::ColorNear(At(px, 33, 48), 0xFF000000u, 6)) << std::hex << At(px, 33, 48);
    EXPECT_FALSE(VekTest::ColorNear(At(px, 52, 48), 0xFF000000u, 40)) << std::hex << At(px, 52, 48);
}

}  // namespace

namespace {

// A ground sprite effect drawn through the level's ground pass: its layer,
// halfway through its fade-in, squashed by the level's vertical scale and
// drawn its offset below its place.
class GroundSpriteGl : public VekTest::GlTextureGraphics {};

TEST_F(GroundSpriteGl, ALayerDrawsFadedAndSquashedAtItsOffset) {
    std::vector<u32> texels(16 * 16, 0xFFFFFFFFu);
    m_Package->Add("textures\\ring.png", VekTest::Png(16, 16, texels));
    Texture* t = TextureManager::Get()->GetResource("textures\\ring.png", false);
    t->AddSprite(0, 0, 16, 16, 8, 8);
    RefPtr<KryDungeonBase> level(new KryDungeonBase("level"));
    level->m_VerticalScale = 2.0f;
    RefPtr<KryGroundSpriteFXObj> fx(new KryGroundSpriteFXObj);
    ASSERT_TRUE(fx->SetTexture("textures\\ring.png"));
    KryGroundSpriteFXObj::Layer layer;
    layer.m_Sprite = 1;
    layer.m_FadeInLength = 0.2f;
    layer.m_FadeOutStart = 1.0f;
    layer.m_FadeOutLength = 0.2f;
    layer.m_StartColor = layer.m_EndColor = Color(0xFFFF0000u);
    fx->AddLayer(layer);
    fx->SetPos(32, 40);
    fx->m_OffsetY = 40.0f;
    fx->m_Clock = 0.1f;
    BeginFrame();
    fx->RenderGround(0, level.Get());
    const std::vector<u32> px = ReadPixels();
    Graphics::EndRendering();
    auto at = [&](int x, int y) { return px[size_t(y) * m_Width + x]; };
    // Centred on (32, 80 / 2), 16 wide and 8 high, half red over black.
    EXPECT_TRUE(VekTest::ColorNear(at(32, 40), 0xFF800000u, 8)) << std::hex << at(32, 40);
    EXPECT_TRUE(VekTest::ColorNear(at(25, 38), 0xFF800000u, 8)) << std::hex << at(25, 38);
    EXPECT_TRUE(VekTest::ColorNear(at(32, 46), 0xFF000000u, 8)) << std::hex << at(32, 46);
    EXPECT_TRUE(VekTest::ColorNear(at(32, 20), 0xFF000000u, 8)) << std::hex << at(32, 20);
}

}  // namespace

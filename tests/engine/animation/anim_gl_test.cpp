// A sprite animation with a child sprite drawn into an offscreen GL frame:
// the instance's place and scale, the sprite's key position and turn, and
// the child carried round in the sprite's own transform.

#include "engine/animation/sprite_component.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/animation/anim_fixture.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <stb/stb_image_write.h>

#include <cstdlib>
#include <numbers>

namespace {

using namespace Vek;

class AnimOnGl : public VekTest::GlTextureGraphics {
protected:
    void SetUp() override {
        m_Width = m_Height = 64;
        VekTest::GlTextureGraphics::SetUp();
        m_Package->Add("anim\\white.png", VekTest::SolidPng(8, 8, 0xFFFFFFFFu));
    }
    void TearDown() override {
        m_Inst = nullptr;
        m_Obj = nullptr;
        VekTest::GlTextureGraphics::TearDown();
    }
    // A white 8 x 8 square coloured by its one colour key, about its middle.
    SpriteComponent* Square(const VekString& name, Color colour, Point2D_f32 position) {
        Texture* t = TextureManager::Get()->GetResource("anim\\white.png", false);
        if (t->GetSpriteCount() == 1) t->AddSprite(0, 0, 8, 8, 4, 4);
        auto* s = new SpriteComponent(name);
        s->SetTexture(t);
        s->m_ColorTrack.SetKey(0, colour);
        s->m_PositionTrack.SetKey(0, position);
        return s;
    }

    RefPtr<AnimObj> m_Obj;
    RefPtr<AnimObjInstance> m_Inst;
};

TEST_F(AnimOnGl, ChildSpriteTurnsWithItsParent) {
    m_Obj = new AnimObj("anim\\totem.vek");
    Animation* idle = VekTest::AddAnimation(m_Obj.Get(), "idle");
    SpriteComponent* body = Square("body", Color(255, 0, 0, 255), {4, 0});
    // A quarter turn clockwise carries the hat from above the body to its right.
    body->m_RotationTrack.SetKey(0, std::numbers::pi_v<f32> / 2);
    body->InsertObject(Square("hat", Color(0, 0, 255, 255), {0, -8}), SpriteComponent::kFrontGroup);
    idle->InsertObject(body);
    m_Inst = new AnimObjInstance("totem");
    m_Inst->SetAnimObj(m_Obj.Get());
    m_Inst->SetPosition({32, 32, 0});
    m_Inst->m_Scale = {2, 2};

    BeginFrame(0xFF000000u);
    m_Inst->Render(0);
    const std::vector<u32> pixels = ReadPixels();
    Graphics::EndRendering();
    ASSERT_EQ(pixels.size(), 64u * 64);
    if (const char* path = std::getenv("VEK_ANIM_PNG")) {
        std::vector<u8> rgb;
        for (u32 p : pixels) rgb.insert(rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
        stbi_write_png(path, 64, 64, 3, rgb.data(), 64 * 3);
    }
    auto at = [&](int x, int y) { return pixels[size_t(y) * 64 + x] & 0xFFFFFFu; };
    // The body: 16 x 16 about (40, 32); the hat: 16 x 16 about (56, 32).
    EXPECT_TRUE(VekTest::ColorNear(at(40, 32), 0xFD0000u, 2)) << std::hex << at(40, 32);
    EXPECT_TRUE(VekTest::ColorNear(at(33, 25), 0xFD0000u, 2)) << std::hex << at(33, 25);
    EXPECT_TRUE(VekTest::ColorNear(at(56, 32), 0x0000FDu, 2)) << std::hex << at(56, 32);
    EXPECT_TRUE(VekTest::ColorNear(at(62, 39), 0x0000FDu, 2)) << std::hex << at(62, 39);
    for (auto [x, y] : {std::pair{40, 16}, {30, 32}, {40, 45}, {20, 20}}) EXPECT_EQ(at(x, y), 0u) << x << ", " << y;
}

}  // namespace

// Our demo torch flame, written to an effect file, loaded through the effect
// manager and drawn for two seconds into an offscreen GL frame.

#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/particles/attached_sprites.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/rect_emitter.h"
#include "engine/particles/velocity_affectors.h"
#include "tests/engine/graphics/texture_fixture.h"
#include "tests/engine/particles/particle_fixture.h"

#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdlib>

namespace {

using namespace Vek;

// A soft round dot: white, its alpha falling off from the middle.
std::string SoftDot(int size) {
    // Pixels are stored row by row, which the index y * size + x below relies on.
    std::vector<u32> pixels(size_t(size) * size);
    const f32 r = f32(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the middle in units of the radius, measured at pixel centres. For size
            // 16 the radius is 8: pixel (7, 7) is about 0.09 away and gets alpha 211, while the
            // corner pixel is at about 1.33 and gets 0.
            const f32 d = std::sqrt((x + 0.5f - r) * (x + 0.5f - r) + (y + 0.5f - r) * (y + 0.5f - r)) / r;
            const u32 a = d >= 1 ? 0 : u32(255 * (1 - d) * (1 - d));
            // Transparent pixels are white too, so blending between neighbouring pixels changes
            // only the alpha and leaves no dark rim.
            pixels[size_t(y) * size + x] = (a << 24) | 0xFFFFFF;
        }
    return VekTest::Png(size, size, pixels);
}

// The flame: sparks rising from a small rectangle, pushed up and stirred,
// shrinking from yellow-white to red as they fade; a warm glow at the base.
RefPtr<ParticleEffect> BuildTorch() {
    RefPtr<ParticleEffect> torch(new ParticleEffect("fx\\torch.vek"));
    // One pass lasts a second and the test draws two, so the effect has to repeat for the flame to
    // be burning at the end.
    torch->m_EffectTime = 1;
    torch->m_Loops = -1;
    auto* flame = new RectEmitter("flame");
    flame->SetTexture(TextureManager::Get()->GetResource("fx\\flame.png", false));
    flame->m_SpriteMin = flame->m_SpriteMax = 0;
    flame->m_BlendMode = Graphics::kBlendAdditiveAlpha;
    // With lives of 0.5 to 0.9 s, 0.7 on average, about 120 x 0.7 = 84 sparks are alive at a time.
    // The test asks for more than 40.
    flame->m_EmitRate = 120;
    flame->m_EmitEnd = 1;
    flame->m_RectSize = {5, 2};
    // Negative y is up. At 45 a second the longest-lived sparks climb about 40 pixels before the
    // lift is added, which decides how much room the test leaves above the flame.
    flame->m_Speed = {0, -45};
    flame->m_SpeedVariation = {8, 10};
    flame->m_LifeMin = 0.5f;
    flame->m_LifeMax = 0.9f;
    flame->m_SizeCurve = {{0, 1.2f, 1.6f}, {1, 0.3f, 0.5f}};
    flame->m_AlphaCurve = {{0, 200, 255}, {1, 0, 0}};
    // Only the limits that differ from the key's defaults are set.
    ColorCurveKey hot, cool;
    hot.m_GreenMin = 210;
    hot.m_BlueMin = 120;
    hot.m_BlueMax = 160;
    cool.m_T = 1;
    cool.m_RedMin = 200;
    cool.m_GreenMin = 40;
    cool.m_GreenMax = 80;
    cool.m_BlueMin = 0;
    cool.m_BlueMax = 20;
    flame->m_ColorCurve = {hot, cool};
    auto* lift = new AffForce("lift");
    lift->m_UpdateFrequency = 20;
    lift->m_Force = {0, -3};
    flame->InsertObject(lift, ParticleEmitter::kAffectorsGroup, 1);
    auto* flicker = new AffPerlinNoise("flicker");
    flicker->m_Force = {20, 0};
    flicker->m_Scale = 0.02f;
    flicker->m_AnimSpeed = 2;
    flicker->m_Percentage = 99;
    flame->InsertObject(flicker, ParticleEmitter::kAffectorsGroup, 1);
    torch->InsertObject(flame, 0, 1);

    auto* glow = new EffectAttachedSprite("glow");
    glow->SetTexture(TextureManager::Get()->GetResource("fx\\flame.png", false));
    glow->m_SpriteRange = {0, 0};
    // Alpha 96 of 255 over an orange of red 255, green 128, blue 32, so the glow stays fainter
    // than the sparks.
    glow->m_ColorA = glow->m_ColorB = Color(0x60FF8020u);
    glow->m_Size = {2, 2};
    torch->InsertObject(glow, 0, 1);
    return torch;
}

class TorchFlame : public VekTest::GlGraphics {
protected:
    void SetUp() override {
        // The size has to be set before the base class sets up the frame. The picture goes into
        // the package last, but before BuildTorch asks the texture manager for it.
        m_Width = m_Height = 128;
        VekTest::GlGraphics::SetUp();
        m_Package = new VekTest::MemoryPackage;
        Root::Get()->InsertObject(m_Package, kRootPackages);
        m_Package->Add("fx\\flame.png", SoftDot(16));
    }
    void TearDown() override {
        // Takes things down from user to used: the instance lets go of the effect, then the
        // effects are removed, then the textures they draw with, and last the package and the
        // device.
        m_Inst.SetEffect(nullptr);
        for (ResourceManagerBase* m : {static_cast<ResourceManagerBase*>(EffectManager::GetIfExists()),
                                       static_cast<ResourceManagerBase*>(TextureManager::GetIfExists())}) {
            // A manager that was never created has nothing to remove.
            if (!m) continue;
            std::vector<Object*> left;
            // The objects are listed first and removed afterwards, as removing them during the
            // walk would change the list being walked.
            m->EnumObjects(0, left);
            for (Object* o : left) m->RemoveObject(o);
        }
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        VekTest::GlGraphics::TearDown();
    }
    // Brightness of a pixel: the sum of its colour channels.
    static int Light(u32 p) { return int((p >> 16) & 255) + int((p >> 8) & 255) + int(p & 255); }

    VekTest::MemoryPackage* m_Package = nullptr;
    EffectInstanceBase m_Inst;
};

TEST_F(TorchFlame, BurnsAboveItsBase) {
    RefPtr<ParticleEffect> built = BuildTorch();
    m_Package->Add("fx\\torch.vek", VekTest::SaveObjectFile(built.Get()));
    // Drops the built effect, so what is drawn below is the one read back from the file.
    built = nullptr;
    ParticleEffect* torch = EffectManager::Get()->GetEffect("fx\\torch.vek", false);
    ASSERT_NE(torch, nullptr);
    ASSERT_EQ(torch->GetElementCount(), 2u);
    m_Inst.SetEffect(torch);

    const f32 baseX = 64, baseY = 100;
    std::vector<u32> pixels;
    for (int frame = 0; frame < 120; ++frame) {
        BeginFrame(0xFF000000u);
        m_Inst.Update(1.0f / 60, 0, baseX, baseY, 0, 1);
        m_Inst.FlushPendingUpdate(0, baseX, baseY, 0, 1);
        // Reads the last of the 120 frames, before EndRendering closes it.
        if (frame == 119) pixels = ReadPixels();
        Graphics::EndRendering();
    }
    ASSERT_EQ(pixels.size(), 128u * 128);
    // Writes the picture for viewing only when the variable is set; the checks do not depend on
    // it. Pixels are cut to three bytes, so a row takes 128 x 3 = 384.
    if (const char* path = std::getenv("VEK_TORCH_PNG")) {
        std::vector<u8> rgb;
        for (u32 p : pixels) rgb.insert(rgb.end(), {u8(p >> 16), u8(p >> 8), u8(p)});
        stbi_write_png(path, 128, 128, 3, rgb.data(), 128 * 3);
    }
    EXPECT_GT(m_Inst.GetParticleCount(), 40u);

    auto at = [&](int x, int y) { return pixels[size_t(y) * 128 + x]; };
    // The body of the flame, just above the base: bright and warm.
    int warm = 0;
    // The window is 12 columns by 20 rows, 240 pixels just above the base at y = 100. More than
    // 120 must be warm, which means red at least as strong as green, and green as blue.
    for (int y = 78; y < 98; ++y)
        for (int x = 58; x < 70; ++x) {
            const u32 p = at(x, y);
            const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
            if (r > 150 && r >= g && g >= b) ++warm;
        }
    EXPECT_GT(warm, 12 * 20 / 2) << "most of the flame's body is bright and warm";
    // Nothing far above the tip, to the sides or below the glow.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The flame stands at x = 64, which leaves it 34 pixels to each side.
            const bool away = y < 30 || x < 30 || x > 98 || y > 122;
            if (away) {
                // An assert and not an expect, so a stray flame reports one pixel and not
                // thousands. 24 of at most 765 allows for faint traces.
                ASSERT_LE(Light(at(x, y)), 24) << x << ", " << y;
            }
        }
    // The glow lights the base, weaker than the flame above it.
    EXPECT_GT(Light(at(64, 108)), 60);
    // Compares 8 pixels below the base with 12 above it.
    EXPECT_LT(Light(at(64, 108)), Light(at(64, 88)));
}

}  // namespace

// Sprites drawn through the texture's own drawing are fitted to what they
// show once the texture has been drawn often enough, and keep their picture.

#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_manager.h"
#include "tests/engine/graphics/texture_fixture.h"

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace VekTest {
namespace {

class FittedSpritesGl : public SizedGlTextureGraphics<320, 240> {};

TEST_F(FittedSpritesGl, SpritesDrawnFittedGiveTheSamePictureWithFewerFragments) {
    // Clear texels are magenta: only blends that weigh the source by its
    // alpha may leave them out.
    constexpr int kW = 256, kH = 128;
    constexpr uint32_t kClear = 0x00FF00FFu;
    std::vector<uint32_t> sheet(size_t(kW) * kH, kClear);
    const auto put = [&](int x, int y, uint32_t c) { sheet[size_t(y) * kW + size_t(x)] = c; };
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // An orb with a soft rim in a large frame.
            const float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 14;
            const uint32_t a = uint32_t(std::clamp((1 - d) * 4, 0.0f, 1.0f) * 255);
            if (a) put(x + 64, y, a << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40u);
        }
    // A figure low in its frame, half see-through.
    for (int y = 60; y < 92; ++y)
        for (int x = 150; x < 170; ++x)
            put(x, y, (y < 70 ? 0x80000000u : 0xFF000000u) | uint32_t(x * 7 + y) * 0x010203u);
    // A piece at the sheet's left edge whose samples there wrap round to an
    // opaque stripe at the right edge.
    for (int y = 90; y < 120; ++y)
        for (int x = 30; x < 46; ++x) put(x, y, 0xFF20C0FFu);
    for (int y = 70; y < 100; ++y)
        for (int x = 250; x < 256; ++x) put(x, y, 0xFFFFE040u);
    Vek::RefPtr<Vek::Texture> texture = LoadPngTexture("textures\\figures.png", kW, kH, sheet);
    const u32 orb = u32(texture->AddSprite(64, 0, 128, 64, 32, 32));
    const u32 figure = u32(texture->AddSprite(128, 0, 192, 96, 32, 92));
    const u32 edge = u32(texture->AddSprite(0, 64, 48, 128, 24, 32));
    const u32 empty = u32(texture->AddSprite(192, 40, 248, 100, 28, 30));

    struct Draw {
        u32 m_Sprite;
        f32 m_X, m_Y, m_Angle, m_ScaleX, m_ScaleY;
        u32 m_Blend;
    };
    const Draw draws[] = {
        {orb, 40, 40, 0, 1, 1, Vek::Graphics::kBlendAlpha},
        {orb, 120, 45, 0.6f, 1.5f, 1.5f, Vek::Graphics::kBlendAlpha},
        {figure, 200, 100, 0, -1, 1, Vek::Graphics::kBlendAlpha},
        {figure, 280, 110, -0.3f, 1.25f, 0.8f, Vek::Graphics::kBlendAdditiveAlpha},
        {edge, 50, 170, 0, 2, 2, Vek::Graphics::kBlendAlpha},
        {edge, 150, 175, 1.5708f, 1.5f, -1.5f, Vek::Graphics::kBlendReverseSubtract},
        {orb, 240, 190, 0.2f, 1.5f, 1.5f, Vek::Graphics::kBlendMax},
        // Added whole, its clear texels count: it keeps its rectangle.
        {orb, 290, 200, 0, 1.25f, 1.25f, Vek::Graphics::kBlendAdditive},
        {empty, 100, 110, 0, 1, 1, Vek::Graphics::kBlendAlpha},
    };
    auto beginQuery = reinterpret_cast<PFNGLBEGINQUERYPROC>(SDL_GL_GetProcAddress("glBeginQuery"));
    auto endQuery = reinterpret_cast<PFNGLENDQUERYPROC>(SDL_GL_GetProcAddress("glEndQuery"));
    auto genQueries = reinterpret_cast<PFNGLGENQUERIESPROC>(SDL_GL_GetProcAddress("glGenQueries"));
    auto deleteQueries = reinterpret_cast<PFNGLDELETEQUERIESPROC>(SDL_GL_GetProcAddress("glDeleteQueries"));
    auto queryResult = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    ASSERT_TRUE(beginQuery && endQuery && genQueries && deleteQueries && queryResult);
    GLuint query = 0;
    genQueries(1, &query);
    // One frame of all the draws: its picture and the fragments it shaded.
    const auto frame = [&](GLuint& fragments) {
        BeginFrame(0xFF406080u);
        Vek::Graphics::FlushBatch();
        beginQuery(GL_SAMPLES_PASSED, query);
        for (const Draw& d : draws) {
            Vek::Graphics::SetBlendMode(d.m_Blend);
            texture->DrawSprite(d.m_X, d.m_Y, d.m_Sprite, d.m_Angle, d.m_ScaleX, d.m_ScaleY, 0,
                                Vek::Color(0xFFFFFFFFu));
        }
        Vek::Graphics::FlushBatch();
        endQuery(GL_SAMPLES_PASSED);
        queryResult(query, GL_QUERY_RESULT, &fragments);
        std::vector<uint32_t> px = ReadPixels();
        Vek::Graphics::EndRendering();
        return px;
    };
    // The first frame draws rectangles; the texture is fitted once it has
    // had thousands of its big sprites drawn.
    GLuint whole = 0, fitted = 0;
    const std::vector<uint32_t> before = frame(whole);
    BeginFrame();
    for (int i = 0; i < 5000; ++i) texture->DrawSprite(-200, -200, orb, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    Vek::Graphics::FlushBatch();
    Vek::Graphics::EndRendering();
    const std::vector<uint32_t> after = frame(fitted);
    deleteQueries(1, &query);
    int wrong = 0;
    for (size_t i = 0; i < before.size(); ++i) wrong += before[i] != after[i];
    EXPECT_EQ(wrong, 0);
    EXPECT_LT(fitted, 0.6 * whole) << fitted << " of " << whole;
    ASSERT_NE(texture->GetSpriteOutline(orb), nullptr);
    EXPECT_EQ(texture->GetSpriteOutline(empty)->m_Count, 0u);
}

}  // namespace
}  // namespace VekTest

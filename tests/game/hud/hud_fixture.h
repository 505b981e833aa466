#pragma once
// The HUD drawn on the OpenGL device (offscreen) from the game's built
// packages, over a game root whose current character is a warrior with
// 100 health and 40 mana. The window is 960 x 540; the HUD draws on the
// game's logical 1920 x 1080 screen, so one pixel is two units.

#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "tests/engine/graphics/graphics_fixture.h"

#include <functional>
#include <vector>

namespace Vek {
class Package;
}

namespace KryTest {

class HudGlTest : public VekTest::GlGraphics {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame drawn on the logical screen by the callback; its pixels.
    std::vector<u32> Draw(const std::function<void()>& render);
    // The same, with the fragments shaded for it (the driver's count of
    // fragment shader runs) when `shaded` is given; 0 when it counts none.
    std::vector<u32> Draw(const std::function<void()>& render, u64* shaded);
    // The pixel under a point of the logical screen.
    u32 At(const std::vector<u32>& px, f32 x, f32 y) const;
    // The pixels of a logical rectangle that the test accepts.
    int Count(const std::vector<u32>& px, f32 x1, f32 y1, f32 x2, f32 y2, bool (*accept)(u32)) const;
    // Writes the picture next to the test program when KRY_HUD_SHOTS is set.
    void Keep(const std::vector<u32>& px, const char* name) const;
    // Steps the callback n times by dt.
    static void Steps(int n, f32 dt, const std::function<void(f32)>& step);

    std::vector<Vek::Package*> m_Packages;
    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
};

// Colour tests on a pixel.
inline u32 Red(u32 c) { return (c >> 16) & 0xFFu; }
inline u32 Green(u32 c) { return (c >> 8) & 0xFFu; }
inline u32 Blue(u32 c) { return c & 0xFFu; }
inline bool Reddish(u32 c) { return Red(c) > 90 && Red(c) > 2 * Green(c) && Red(c) > 2 * Blue(c); }
inline bool Bluish(u32 c) { return Blue(c) > 90 && Blue(c) > Red(c) + 40; }
inline bool Dark(u32 c) { return Red(c) < 60 && Green(c) < 60 && Blue(c) < 60; }

}  // namespace KryTest

/*
 * Fills the screen with bursts of broken sprites on a key press and plays them to their end.
 * Update creates the sprites, advances each one and drops those that are done, and Render draws
 * what is left. Both work on m_Sprites, which holds the references that keep the sprites alive.
 */
#include "game/hud/kry_test_generator.h"

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/sprites/crumble_sprite.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>

VEK_IMPLEMENT_CLASS(TestGenerator, "TestGenerator", Vek::ClassSpec<TestGenerator>().ByName().Base<Vek::AppObject>())

namespace {

constexpr u32 kSprite = 76;
constexpr u32 kBurst = 500;
constexpr u32 kVkBackspace = 8, kVkSpace = 32;
const Vek::Color kWhite(0xFFFFFFFFu), kClear(0x00FFFFFFu);

}  // namespace

TestGenerator::TestGenerator(const VekString& name) : Vek::AppObject(name) {}

TestGenerator::~TestGenerator() = default;

bool TestGenerator::Update(VekTime dt) {
    Vek::RefPtr<Vek::Texture> texture = KryHud::LoadTexture("textures\\monsters\\zombie_normal.tex");
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    const u32 w = u32(KryHud::SpriteW(texture.Get(), kSprite)), h = u32(KryHud::SpriteH(texture.Get(), kSprite));
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    if (!in.m_InputBlocked && in.IsKeyPressed(kVkSpace)) {
        for (u32 i = 0; i < kBurst; ++i) {
            Vek::RefPtr<Vek::CrashSprite> crash(new Vek::CrashSprite(VekString("test")));
            // The loop at the end of Update takes finished sprites out of m_Sprites, so the sprite
            // is told not to release itself.
            crash->m_ReleaseWhenDone = false;
            const f32 x = 1920.0f * rng.NextFloat01(), y = 600.0f * rng.NextFloat01(), a = 3.14f * rng.NextFloat01();
            // The division is in whole numbers: a side of 100 gives 6. Below 30 it would give 1 or
            // 0, and the minimum of 2 takes over.
            crash->BreakSprite(texture.Get(), kSprite, std::max(2u, w / 15), std::max(2u, h / 15), x, y, a, 1, 1,
                               kWhite, 60, 90);
            crash->StartCrash(-35, 35, -35, 35, -0.7f, 0.7f, 1, 1, kWhite, kClear, 1, 1, true);
            m_Sprites.push_back(crash);
        }
    } else if (!in.m_InputBlocked && in.IsKeyPressed(kVkBackspace)) {
        for (u32 i = 0; i < kBurst; ++i) {
            Vek::RefPtr<Vek::CrumbleSprite> crumble(new Vek::CrumbleSprite(VekString("CrumbleSprite")));
            const f32 grid = f32(std::max(6u, h / 15)), seed = f32(rng.Next());
            // The position falls within 200 to 1720 across and 50 to 650 down.
            const f32 x = 1520.0f * rng.NextFloat01() + 200, y = 600.0f * rng.NextFloat01() + 50,
                      a = 3.14f * rng.NextFloat01();
            crumble->Init(texture.Get(), s32(kSprite), grid, seed, 0, x, y, a, 1, 1, kWhite, 2, kWhite, 2);
            Vek::RefPtr<Vek::CrashSprite> crash(new Vek::CrashSprite(VekString("test")));
            crash->m_ReleaseWhenDone = false;
            // The crumble sprite only supplies the pieces here. It does not go into the list, and
            // its local reference ends with this pass of the loop.
            crash->BreakCrumbleSprite(texture.Get(), kWhite, *crumble);
            crash->StartCrash(-135, 135, -35, 35, -0.7f, 0.7f, 3, 1, kWhite, kWhite, 1, 1, true);
            m_Sprites.push_back(crash);
        }
    }
    // Going backwards, an erase shifts only entries that were already updated, so none is skipped.
    for (size_t i = m_Sprites.size(); i-- > 0;) {
        Vek::CrashSprite* s = m_Sprites[i].Get();
        s->Update(dt);
        if (!s->m_Running || s->m_Remaining <= 0) m_Sprites.erase(m_Sprites.begin() + std::ptrdiff_t(i));
    }
    return true;
}

bool TestGenerator::Render(VekTime dt) {
    for (size_t i = m_Sprites.size(); i-- > 0;) m_Sprites[i]->Render(dt);
    return true;
}

/*
 * Brings up a drawing device with the game's packages, strings and a current hero, then lets tests
 * render into it and examine the pixels. SetUp and TearDown mirror each other around GlGraphics,
 * whose device has to exist for everything between them. Draw runs one whole frame and returns its
 * pixels, which At, Count and Keep then read. Callers pass logical 1920 x 1080 coordinates
 * throughout, and the halving to window pixels happens only in At and Count.
 */
#include "tests/game/hud/hud_fixture.h"

#include "engine/core/files/pac_package.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/transforms.h"

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace KryTest {

namespace fs = std::filesystem;
using namespace Vek;

void HudGlTest::SetUp() {
    m_Width = 960;
    m_Height = 540;
    GlGraphics::SetUp();
    for (const char* name : {"common", "kry_demo", "kry_lang_en_demo"}) {
        auto* package = new PacPackage((fs::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
        // The packages go in before the string tables are loaded, and m_Packages remembers them so
        // that TearDown can take the same ones out of the root again.
        Root::Get()->InsertObject(package, kRootPackages, 0);
        m_Packages.push_back(package);
    }
    Root::Get()->LoadStringTable("kry_demo_main.utf8");
    Root::Get()->LoadStringTable("kry_demo_common.utf8");
    Root::Get()->m_Settings.m_LogicalWidth = 1920;
    Root::Get()->m_Settings.m_LogicalHeight = 1080;
    m_Game = new KryvaneGame("Kryvane Game");
    m_Game->SetPacksComplete(false);
    m_Hero = new KryCharacter("warrior", 0);
    m_Game->InsertObject(m_Hero.Get());
    m_Game->m_CurrentCharacter = m_Hero.Get();
    m_Hero->m_MaxHitPoints = 100;
    m_Hero->m_HitPoints = 100;
    m_Hero->m_MaxMana = 40;
    m_Hero->m_Mana = 40;
    // The orbs' souls and drops and the effects draw from the one random
    // engine: each test starts it from the same seed, whatever ran before.
    // The first character of the process draws the process's seed from the
    // shared generator: drawn before the seed, every test starts alike
    // whatever ran before it.
    KryCharacter::GetProcessSeed();
    Vek::GetRandomEngine().Seed(5489u);
}

void HudGlTest::TearDown() {
    // Unset while m_Game is still held, before the hero and then the game are let go.
    m_Game->m_CurrentCharacter = nullptr;
    m_Hero = nullptr;
    m_Game = nullptr;
    Graphics::PostProcessRequests = 0;
    for (Package* package : m_Packages) Root::Get()->RemoveObject(package, kRootPackages);
    m_Packages.clear();
    Root::Get()->m_StringTable.Clear();
    GlGraphics::TearDown();
}

std::vector<u32> HudGlTest::Draw(const std::function<void()>& render) { return Draw(render, nullptr); }

std::vector<u32> HudGlTest::Draw(const std::function<void()>& render, u64* shaded) {
    // GL_FRAGMENT_SHADER_INVOCATIONS of the pipeline statistics queries.
    constexpr GLenum kFragmentInvocations = 0x82F4;
    const auto proc = [](const char* name) { return SDL_GL_GetProcAddress(name); };
    const auto gen = reinterpret_cast<PFNGLGENQUERIESPROC>(proc("glGenQueries"));
    const auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(proc("glBeginQuery"));
    const auto end = reinterpret_cast<PFNGLENDQUERYPROC>(proc("glEndQuery"));
    const auto result = reinterpret_cast<PFNGLGETQUERYOBJECTUI64VPROC>(proc("glGetQueryObjectui64v"));
    const auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(proc("glDeleteQueries"));
    const auto error = reinterpret_cast<PFNGLGETERRORPROC>(proc("glGetError"));
    GLuint query = 0;
    bool counting = false;
    BeginFrame(0xFF000000u);
    if (shaded) {
        *shaded = 0;
        if (gen && begin && end && result && remove && error) {
            // Drains errors left by earlier calls, so that the check after begin reflects that
            // call alone. The limit of 16 keeps a context that goes on reporting errors from
            // hanging the test.
            for (int i = 0; i < 16 && error() != GL_NO_ERROR; ++i) {
            }
            gen(1, &query);
            begin(kFragmentInvocations, query);
            // A driver without this query target raises an error here; the query is then never
            // ended or read, and *shaded stays 0.
            counting = error() == GL_NO_ERROR;
        }
    }
    Graphics::SetScreenProjection(ScreenRect{0, 0, 1920, 1080}, 0.5f);
    render();
    std::vector<u32> px = ReadPixels();
    if (counting) {
        end(kFragmentInvocations);
        GLuint64 n = 0;
        // GL_QUERY_RESULT waits until the GPU has finished counting.
        result(query, GL_QUERY_RESULT, &n);
        *shaded = n;
    }
    // Nonzero only after gen ran, so remove is known to be present; this also frees a query whose
    // begin failed.
    if (query) remove(1, &query);
    EXPECT_TRUE(Graphics::EndRendering());
    return px;
}

u32 HudGlTest::At(const std::vector<u32>& px, f32 x, f32 y) const {
    // The clamp keeps edge points inside the picture: x = 1920 gives 960, pulled back to column
    // 959.
    const int ix = std::clamp(int(x / 2), 0, m_Width - 1), iy = std::clamp(int(y / 2), 0, m_Height - 1);
    return px[size_t(iy) * size_t(m_Width) + size_t(ix)];
}

int HudGlTest::Count(const std::vector<u32>& px, f32 x1, f32 y1, f32 x2, f32 y2, bool (*accept)(u32)) const {
    // Unlike At, the limit is the width itself, so a right edge of 1920 stays 960, one past the
    // last column.
    auto cx = [&](f32 v) { return std::clamp(int(v / 2), 0, m_Width); };
    auto cy = [&](f32 v) { return std::clamp(int(v / 2), 0, m_Height); };
    return CountIn(px, cx(x1), cy(y1), cx(x2), cy(y2), accept);
}

void HudGlTest::Keep(const std::vector<u32>& px, const char* name) const {
    // The variable's value is the folder written to; when unset, nothing is saved.
    if (const char* dir = std::getenv("KRY_HUD_SHOTS")) SavePng(px, (fs::path(dir) / (std::string(name) + ".png")).string());
}

void HudGlTest::Steps(int n, f32 dt, const std::function<void(f32)>& step) {
    for (int i = 0; i < n; ++i) step(dt);
}

}  // namespace KryTest

// levelgen: generates the levels of a tileset for a range of seeds, prints
// one line per seed (seed, success, tiles, path length, milliseconds) and
// draws each level as a PNG plan: floor, walls, path graph, tile outlines,
// start and exit. A level that is not whole (a path in pieces, wall lines
// that end open or lie doubled) gets a line of each fault after its own.
// With --draw the level is also drawn as the dungeon draws it, on the
// offscreen GL device: views of width x height pixels at the start and at
// the exit, and one of the whole level. The exit status is not 0 when a level failed or is not
// whole; the last line sums the run up.
//
//   levelgen <tileset> [--seeds first[-last]] [--rules name] [--path length]
//            [--tries n] [--mod value] [--sarcophagi n] [--stands a,b]
//            [--start f] [--exit f] [--dungeon class] [--out folder]
//            [--draw widthxheight] [--no-plans]
//
// The tileset is a file on disk or a resource path ("tilesets\maze.vek") in
// the packages next to the program; without --rules its first rule set is
// used. The engine's log goes to the error stream.

#include "compat/window/process.h"
#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"
#include "game/generation/kry_generation_startup.h"
#include "game/generation/kry_level_plan.h"
#include "game/generation/kry_random_rule_set.h"
#include "game/generation/kry_tileset_manager.h"
#include "tools/content/canvas.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Options {
    std::string m_Tileset;
    u32 m_First = 1, m_Last = 1;
    // Empty: the tileset's first rule set.
    std::string m_Rules;
    std::string m_Dungeon;
    std::string m_Out = ".";
    s32 m_Tries = 50000;
    s32 m_DrawWidth = 0, m_DrawHeight = 0;
    bool m_Plans = true;
    KryMapGenParams m_Params;
};

int Usage() {
    std::fprintf(stderr,
                 "usage: levelgen <tileset> [--seeds first[-last]] [--rules name] [--path length] [--tries n]\n"
                 "                [--mod value] [--sarcophagi n] [--stands a,b] [--start f] [--exit f]\n"
                 "                [--dungeon class] [--out folder] [--draw widthxheight] [--no-plans]\n");
    return 2;
}

bool Parse(int argc, char** argv, Options& o) {
    o.m_Params.m_RequestedPathLength = 20000;
    o.m_Params.m_StartFunction = 1;
    o.m_Params.m_ExitFunction = 2;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) != 0) {
            if (!o.m_Tileset.empty()) return false;
            o.m_Tileset = arg;
            continue;
        }
        if (arg == "--no-plans") {
            o.m_Plans = false;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* v = argv[++i];
        if (arg == "--seeds") {
            unsigned first = 0, last = 0;
            const int n = std::sscanf(v, "%u-%u", &first, &last);
            if (n < 1) return false;
            o.m_First = first;
            o.m_Last = n == 2 ? last : first;
            if (o.m_Last < o.m_First) return false;
        } else if (arg == "--rules") {
            o.m_Rules = v;
        } else if (arg == "--path") {
            o.m_Params.m_RequestedPathLength = f32(std::atof(v));
        } else if (arg == "--tries") {
            o.m_Tries = std::max(1, std::atoi(v));
        } else if (arg == "--mod") {
            o.m_Params.m_BuildMod = f32(std::atof(v));
        } else if (arg == "--sarcophagi") {
            o.m_Params.m_SarcophagusCount = u8(std::clamp(std::atoi(v), 0, 255));
        } else if (arg == "--stands") {
            int a = 0, b = 0;
            if (std::sscanf(v, "%d,%d", &a, &b) != 2) return false;
            o.m_Params.m_StandCountA = u8(std::clamp(a, 0, 255));
            o.m_Params.m_StandCountB = u8(std::clamp(b, 0, 255));
        } else if (arg == "--start") {
            o.m_Params.m_StartFunction = u8(std::clamp(std::atoi(v), 0, 255));
        } else if (arg == "--exit") {
            o.m_Params.m_ExitFunction = u8(std::clamp(std::atoi(v), 0, 255));
        } else if (arg == "--draw") {
            if (std::sscanf(v, "%dx%d", &o.m_DrawWidth, &o.m_DrawHeight) != 2 || o.m_DrawWidth < 16 ||
                o.m_DrawHeight < 16 || o.m_DrawWidth > 4096 || o.m_DrawHeight > 4096)
                return false;
        } else if (arg == "--dungeon") {
            o.m_Dungeon = v;
        } else if (arg == "--out") {
            o.m_Out = v;
        } else {
            return false;
        }
    }
    return !o.m_Tileset.empty();
}

// The tileset's resource path: a file on disk is served by a package of its
// folder; anything else is looked up in the archives next to the program.
std::string MountTileset(const std::string& arg) {
    Vek::Root* root = Vek::Root::Get();
    std::error_code ec;
    if (fs::is_regular_file(arg, ec)) {
        const fs::path path = fs::absolute(arg, ec);
        root->InsertObject(new Vek::FolderPackage(path.parent_path().string()), Vek::kRootPackages, 1);
        return path.filename().string();
    }
    const fs::path folder = fs::path(GetExecutablePath()).parent_path();
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".pac")
            root->InsertObject(new Vek::PacPackage(e.path().string()), Vek::kRootPackages, 1);
    return arg;
}

s32 Px(f32 v, f32 scale) { return s32(v * scale) + 16; }

// The plan drawn on a canvas at most 1600 pixels on its longer side; the
// floor is the level's own floor test at every pixel.
bool WritePlan(KryDungeonBase* dungeon, const KryLevelPlan& plan, const fs::path& file) {
    const f32 scale = std::min(0.25f, 1600.0f / std::max(1.0f, std::max(plan.m_Width, plan.m_Height)));
    VekContent::Canvas canvas(Px(plan.m_Width, scale) + 16, Px(plan.m_Height, scale) + 16, 0xFF101418u);
    for (s32 y = 16; y < Px(plan.m_Height, scale); ++y)
        for (s32 x = 16; x < Px(plan.m_Width, scale); ++x)
            if (dungeon->IsPointOnFloor((f32(x - 16) + 0.5f) / scale, (f32(y - 16) + 0.5f) / scale))
                canvas.Set(x, y, 0xFF26303Cu);
    for (const std::vector<Vek::Point2D_f32>& outline : plan.m_TileOutlines)
        for (size_t i = 0; i < outline.size(); ++i) {
            const Vek::Point2D_f32 &a = outline[i], &b = outline[(i + 1) % outline.size()];
            canvas.Line(f32(Px(a.m_X, scale)), f32(Px(a.m_Y, scale)), f32(Px(b.m_X, scale)), f32(Px(b.m_Y, scale)),
                        1.0f, 0xFF4A5666u);
        }
    for (const KryPlanSegment& w : plan.m_Walls)
        canvas.Line(f32(Px(w.m_X0, scale)), f32(Px(w.m_Y0, scale)), f32(Px(w.m_X1, scale)), f32(Px(w.m_Y1, scale)),
                    2.0f, w.m_Kind == 0 ? 0xFFE8E4DCu : (w.m_Kind == 3 ? 0xFF9A8CFFu : 0xFFFF9040u));
    // Path links blue, the joins of doors yellow.
    for (auto [links, color] : {std::pair{&plan.m_PathLinks, 0xFF3FA0FFu}, {&plan.m_DoorLinks, 0xFFF0D040u}})
        for (auto [a, b] : *links) {
            const Vek::Point2D_f32 &p = plan.m_PathNodes[a], &q = plan.m_PathNodes[b];
            canvas.Line(f32(Px(p.m_X, scale)), f32(Px(p.m_Y, scale)), f32(Px(q.m_X, scale)), f32(Px(q.m_Y, scale)),
                        1.5f, color);
        }
    for (const Vek::Point2D_f32& n : plan.m_PathNodes)
        canvas.Ellipse(Px(n.m_X, scale) - 3, Px(n.m_Y, scale) - 3, 6, 6, 0xFF3FA0FFu);
    auto marker = [&](const Vek::Point2D_f32& p, u32 color) {
        canvas.Ellipse(Px(p.m_X, scale) - 9, Px(p.m_Y, scale) - 9, 18, 18, color);
    };
    marker(plan.m_Start, 0xFF38D060u);
    if (plan.m_HasExit) marker(plan.m_Exit, 0xFFE84848u);
    std::ofstream out(file, std::ios::binary);
    const std::string png = canvas.Png();
    out.write(png.data(), std::streamsize(png.size()));
    return bool(out);
}

// The renderer on the offscreen GL device, as the program's window would have it.
bool StartDrawing(s32 width, s32 height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    Vek::InitSettings s;
    s.m_WindowWidth = width;
    s.m_WindowHeight = height;
    s.m_DisplayMode = Vek::kDisplayWindowed;
    s.m_VSync = 0;
    s.m_DepthBuffer = 0;
    s.m_ProportionalScaling = 0;
    Vek::Root::Get()->m_Settings = s;
    return Vek::DX8Graphics::Init(s);
}

// One frame of the level through its own draw into an offscreen target,
// centred on (x, y) at the zoom, written as a PNG.
bool DrawLevel(KryDungeonBase* dungeon, s32 width, s32 height, f32 x, f32 y, f32 zoom, const fs::path& file) {
    Vek::RenderTarget* target = Vek::RenderTarget::Create(u32(width), u32(height), false, false);
    if (!target || !target->m_ColorSurface || !Vek::Graphics::BeginRendering()) {
        Vek::Graphics::DestroyRenderTarget(target);
        return false;
    }
    Vek::Graphics::SetRenderTarget(target);
    Vek::Graphics::SetRenderMode(Vek::Graphics::kRenderMode2D);
    Vek::Graphics::SetBlendMode(1);
    Vek::Graphics::SetScreenProjection(Vek::ScreenRect{0, 0, width, height}, 0.5f);
    Vek::Graphics::ResetTransform();
    Vek::Graphics::Clear(false, 1.0f, 0xFF000000u);
    dungeon->m_CameraX = s32(x);
    dungeon->m_CameraY = s32(y);
    dungeon->m_Zoom1 = zoom;
    // The view once the level has unfolded.
    dungeon->CleanupUnfoldEffect(false);
    dungeon->Render(0.016f);
    Vek::Graphics::FlushBatch(false);
    Vek::Graphics::SetRenderTarget(nullptr);
    GfxSurface* surface = target->m_ColorSurface;
    GfxLockedRect locked;
    bool ok = surface->LockRect(&locked, nullptr, kGfxLockReadOnly) == kGfxOk;
    if (ok) {
        VekContent::Canvas canvas(width, height);
        for (s32 j = 0; j < height; ++j)
            for (s32 i = 0; i < width; ++i) {
                const u32 p = reinterpret_cast<const u32*>(static_cast<u8*>(locked.m_Bits) + size_t(j) * locked.m_Pitch)[i];
                canvas.Set(i, j, p | 0xFF000000u);
            }
        surface->UnlockRect();
        std::ofstream out(file, std::ios::binary);
        const std::string png = canvas.Png();
        out.write(png.data(), std::streamsize(png.size()));
        ok = bool(out);
    }
    Vek::Graphics::EndRendering();
    Vek::Graphics::DestroyRenderTarget(target);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    SetProcessArguments(argc, argv);
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    Vek::Root::Get();
    KryInstallGeneration();
    // The textures of the tileset and the level need the device before they
    // load, also when nothing is drawn (then a small one).
    const bool drawing = o.m_DrawWidth != 0;
    if (!StartDrawing(drawing ? o.m_DrawWidth : 64, drawing ? o.m_DrawHeight : 64)) {
        std::fprintf(stderr, "levelgen: the offscreen GL device does not start: %s\n", SDL_GetError());
        return 2;
    }
    const std::string key = MountTileset(o.m_Tileset);
    Vek::RefPtr<KryTileset> tileset(KryTilesetManager::GetInstance()->GetTileset(key, true));
    if (tileset) tileset->Release();
    const std::vector<KryRandomRuleSet*> ruleSets = tileset ? tileset->GetRuleSets() : std::vector<KryRandomRuleSet*>();
    KryRandomRuleSet* rules = !o.m_Rules.empty() ? (tileset ? tileset->FindRuleSet(o.m_Rules) : nullptr)
                              : ruleSets.empty() ? nullptr
                                                 : ruleSets.front();
    if (!rules) {
        std::fprintf(stderr, "levelgen: no rule set \"%s\" in %s\n", o.m_Rules.empty() ? "(any)" : o.m_Rules.c_str(),
                     o.m_Tileset.c_str());
        return 2;
    }
    std::error_code ec;
    fs::create_directories(o.m_Out, ec);
    std::string name = key;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string stem = fs::path(name).stem().string();
    u32 failed = 0, broken = 0, count = 0;
    std::vector<f64> times;
    for (u32 seed = o.m_First;; ++seed) {
        KryLevelRun run = KryGenerateLevel(rules, o.m_Params, seed, o.m_Tries, o.m_Dungeon);
        std::printf("%s\n", KryLevelRunLine(run).c_str());
        ++count;
        times.push_back(run.m_Milliseconds);
        if (run.m_Success) {
            KryDungeonBase* dungeon = run.m_Dungeon.Get();
            const KryLevelPlan plan = KryMakeLevelPlan(dungeon);
            const std::vector<VekString> problems = KryCheckLevel(dungeon, plan);
            for (const VekString& p : problems) std::printf("seed %u: %s\n", seed, p.c_str());
            broken += !problems.empty();
            const fs::path base = fs::path(o.m_Out) / (stem + "_" + std::to_string(seed));
            if (o.m_Plans && !WritePlan(dungeon, plan, base.string() + ".png"))
                std::fprintf(stderr, "levelgen: cannot write %s.png\n", base.string().c_str());
            if (o.m_DrawWidth) {
                // The whole level within the level's view (the screen less what the HUD covers).
                dungeon->UpdateViewRect();
                const f32 viewW = dungeon->m_ViewRect[2] - dungeon->m_ViewRect[0];
                const f32 viewH = dungeon->m_ViewRect[3] - dungeon->m_ViewRect[1];
                const f32 zoom = 0.9f * std::min(viewW / plan.m_Width, viewH / (plan.m_Height / dungeon->m_VerticalScale));
                const Vek::Point2D_f32 exit = plan.m_HasExit ? plan.m_Exit : plan.m_Start;
                if (!DrawLevel(dungeon, o.m_DrawWidth, o.m_DrawHeight, plan.m_Start.m_X, plan.m_Start.m_Y, 1.0f,
                               base.string() + "_start.png") ||
                    !DrawLevel(dungeon, o.m_DrawWidth, o.m_DrawHeight, exit.m_X, exit.m_Y, 1.0f, base.string() + "_exit.png") ||
                    !DrawLevel(dungeon, o.m_DrawWidth, o.m_DrawHeight, plan.m_Width / 2, plan.m_Height / 2, zoom,
                               base.string() + "_whole.png"))
                    std::fprintf(stderr, "levelgen: cannot draw %s\n", base.string().c_str());
            }
        } else {
            ++failed;
        }
        std::fflush(stdout);
        if (seed == o.m_Last) break;
    }
    std::sort(times.begin(), times.end());
    std::printf("levels %u ok %u failed %u not whole %u ms median %.2f max %.2f\n", count, count - failed, failed,
                broken, times[times.size() / 2], times.back());
    return failed || broken ? 1 : 0;
}

/*
 * Turns a decoded picture into the paper tile, and checks staged entries against the lists of
 * sprites and files that the drawing code declares. BuildPaper shrinks the picture to a quarter
 * tile, measures its brightness, then writes a mirrored and tinted canvas through
 * BuildPictureTexture. The two checks read staged sheets back and report through the context,
 * mostly carrying on after an error so that one run names several problems. They need the finished
 * stage, so BuildLine defers them until the manifest's lines have run.
 */
#include "tools/content/look_source.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/root/root.h"
#include "engine/graphics/textures/texture.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_screen_assets.h"
#include "tools/content/canvas.h"
#include "tools/content/game_content_checks.h"
#include "tools/content/texture_source.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace VekContent {

namespace {

// The common 0.299/0.587/0.114 weighting of red, green and blue, from 0 to 255; alpha is ignored.
f32 Luminance(u32 c) {
    return 0.299f * f32((c >> 16) & 255) + 0.587f * f32((c >> 8) & 255) + 0.114f * f32(c & 255);
}

}  // namespace

bool BuildPaper(Context& ctx, const VekString& entry, const std::string& source, s32 size) {
    // A power of two has a single bit set: 256 & 255 is 0, while 96 & 95 is 64 and is refused.
    if (size < 16 || size > 1024 || (size & (size - 1)) != 0) return ctx.Error(entry, "the paper's size must be a power of two");
    const Canvas art = Canvas::Decode(ctx.Read(source));
    if (art.Empty()) return ctx.Error(entry, source + " cannot be decoded");
    // The middle of the picture (inside the art's own frame) at half
    // the tile's size, then mirrored into the four quarters.
    const s32 half = size / 2;
    // Trims four pixels from both ends of the shorter side: a 640x400 picture gives a square of
    // 392 at 124,4.
    const s32 side = std::max(std::min(art.Width(), art.Height()) - 8, 1);
    Canvas quarter(half, half);
    quarter.Draw(art, (art.Width() - side) / 2, (art.Height() - side) / 2, side, side, 0, 0, half, half);
    f32 low = 255, high = 0, sum = 0;
    for (s32 j = 0; j < half; ++j)
        for (s32 i = 0; i < half; ++i) {
            const f32 l = Luminance(quarter.At(i, j));
            low = std::min(low, l);
            high = std::max(high, l);
            sum += l;
        }
    // The floor of 1 keeps a flat picture from dividing by zero; d is then about 0 and the tile
    // one even shade.
    const f32 mean = sum / f32(half * half), range = std::max(high - low, 1.0f);
    // Multiplied over the look: white keeps a colour, the grain darkens it a little.
    Canvas paper(size, size);
    for (s32 j = 0; j < size; ++j)
        for (s32 i = 0; i < size; ++i) {
            // For size 256, column 128 reads 127 and column 255 reads 0, so opposite edges match
            // when the tile repeats.
            const s32 qi = i < half ? i : size - 1 - i, qj = j < half ? j : size - 1 - j;
            const f32 d = (Luminance(quarter.At(qi, qj)) - mean) / range;
            // A d of 0.4 gives 1.04, held at 1; a d of -0.6 gives 0.69, raised to 0.72.
            const f32 v = std::clamp(0.9f + 0.35f * d, 0.72f, 1.0f);
            const u32 r = u32(255 * v), g = u32(250 * v), b = u32(236 * v);
            paper.Set(i, j, 0xFF000000u | (r << 16) | (g << 8) | b);
        }
    return BuildPictureTexture(ctx, entry, paper);
}

bool CheckGameLook(Context& ctx) {
    const VekString sheet = "textures\\gui_kry.tex";
    if (!IsPackageEntry(ctx, sheet)) return true;
    bool ok = true;
    for (const VekString& file : KryGUIDrawerBase::GetLookFiles())
        if (!IsPackageEntry(ctx, file) && !IsMountedFile(file)) ok = ctx.Error(file, "the game's look uses it, but it is not made");
    StagedSheet staged;
    if (!ReadStagedSheet(ctx, sheet, staged)) return false;
    for (u32 n : KryGUIDrawerBase::GetLookSprites()) {
        if (!staged.Has(n))
            ok = ctx.Error(sheet, "sprite " + std::to_string(n) + ", which the game's look draws, is missing");
        else if (!staged.Shows(n))
            ok = ctx.Error(sheet, "sprite " + std::to_string(n) + ", which the game's look draws, shows nothing");
    }
    return ok;
}

bool CheckScreenArt(Context& ctx) {
    bool ok = true;
    // Each sheet read back once; null textures for those that cannot be.
    std::map<std::string, StagedSheet> sheets;
    for (const KryScreenSprites& use : KryScreenAssets::Sprites()) {
        if (!IsPackageEntry(ctx, use.m_Sheet)) continue;
        auto found = sheets.find(use.m_Sheet);
        if (found == sheets.end()) {
            // Inserted before it is read, so a sheet that fails stays here with a null texture and
            // later widgets skip it instead of reading it again.
            found = sheets.emplace(use.m_Sheet, StagedSheet()).first;
            if (!ReadStagedSheet(ctx, use.m_Sheet, found->second)) {
                found->second.m_Texture = nullptr;
                ok = false;
            }
        }
        const StagedSheet& sheet = found->second;
        if (!sheet.m_Texture) continue;
        for (u32 n : use.m_Sprites) {
            const std::string sprite = "sprite " + std::to_string(n) + " of " + use.m_Sheet;
            if (!sheet.Has(n))
                ok = ctx.Error(use.m_Widget, sprite + ", which it draws, is missing");
            else if (!sheet.Shows(n))
                ok = ctx.Error(use.m_Widget, sprite + ", which it draws, shows nothing");
        }
    }
    // Sprite errors found above still count for a package without this sheet; only the file check
    // is skipped.
    if (!IsPackageEntry(ctx, "textures\\gui_kry.tex")) return ok;
    for (const KryScreenFile& file : KryScreenAssets::Files())
        if (!IsPackageEntry(ctx, file.m_File) && !IsMountedFile(file.m_File))
            ok = ctx.Error(file.m_Widget, std::string("uses ") + file.m_File + ", which is not made");
    return ok;
}

}  // namespace VekContent

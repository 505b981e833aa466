/*
 * Runs a package manifest line by line, stages the entries it makes, and turns the stage into an
 * archive that replaces the old one only after it validates. BuildPackage drives the run:
 * BuildLine picks a builder by a line's first word, and the builders write through the shared
 * Context, which also gathers inputs, entries and errors. Success is judged by the context's error
 * count, not by what BuildLine returns, so a step that must fail the package has to report an
 * error. Lines may read entries staged by earlier lines, which makes their order matter; checks
 * across entries wait until the lines are done.
 */
#include "tools/content/package_builder.h"

#include "engine/core/files/folder_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "tools/content/audio_source.h"
#include "tools/content/canvas.h"
#include "tools/content/creature_source.h"
#include "tools/content/effect_source.h"
#include "tools/content/film_source.h"
#include "tools/content/font_source.h"
#include "tools/content/frame_source.h"
#include "tools/content/game_content_checks.h"
#include "tools/content/game_data_source.h"
#include "tools/content/gate_source.h"
#include "tools/content/look_source.h"
#include "tools/content/texture_source.h"
#include "tools/content/tileset_source.h"
#include "tools/content/town_source.h"
#include "tools/content/translation_source.h"
#include "tools/content/validation.h"
#include "tools/pac/pac_archive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace VekContent {

namespace {

// The avatars' pictures are this size.
constexpr s32 kAvatarSide = 128;

// Returns the canvas even when the text cannot be drawn; the failure shows only as an error added
// to the context, which the caller must compare before and after.
Canvas Logo(Context& ctx, s32 w, s32 h, const std::string& fontBytes, const std::string& title,
            const std::string& subtitle) {
    Canvas c(w, h);
    const u32 gold = 0xFFE8C47Au;
    const s32 cx = w / 2, emblem = h / 3;
    // An emblem: a ring with a diamond inside, over a fading rule.
    c.Ring(cx - emblem / 2, h / 14, emblem, emblem, std::max(2.0f, emblem * 0.06f), gold);
    // The diamond shares the ring's centre: for h 300 the emblem is 100, the ring's top 21, my
    // about 71.4 and r 28.
    const f32 r = emblem * 0.28f, my = h / 14.0f + emblem * 0.5f;
    c.Line(cx, my - r, cx + r, my, 3, gold);
    c.Line(cx + r, my, cx, my + r, 3, gold);
    c.Line(cx, my + r, cx - r, my, 3, gold);
    c.Line(cx - r, my, cx, my - r, 3, gold);
    // The two halves meet at the middle: for w 800 they cover 100 to 400 and 400 to 700. The clear
    // ends keep gold's colour and differ only in alpha.
    c.Gradient(w / 8, h * 62 / 100, w * 3 / 8, 2, 0x00E8C47Au, gold, false);
    c.Gradient(w / 2, h * 62 / 100, w * 3 / 8, 2, gold, 0x00E8C47Au, false);
    bool ok = c.Text(fontBytes, title, h / 6, 0xFFF4E6C4u, 0, h * 40 / 100, w, h / 4);
    if (!subtitle.empty()) ok &= c.Text(fontBytes, subtitle, h / 14, 0xFFB8A888u, 0, h * 66 / 100, w, h / 6);
    if (!ok) ctx.Error(title, "the logo font cannot be used");
    return c;
}

// Molten rock that tiles seamlessly: waves of whole periods across the
// square, whose near-zero crossings glow as veins between dark crusts.
Canvas Lava(s32 side) {
    // m_Fx and m_Fy count whole periods across the square. They must stay integers, or the wave
    // would not meet itself at the opposite edge.
    struct Wave {
        s32 m_Fx, m_Fy;
        f32 m_Phase, m_Weight;
    };
    static constexpr Wave kWaves[] = {{1, 2, 0.3f, 1.0f},  {3, -1, 1.7f, 0.8f}, {2, 3, 4.1f, 0.6f}, {-4, 3, 2.2f, 0.45f},
                                      {5, 2, 5.3f, 0.35f}, {-3, 7, 0.9f, 0.25f}, {8, -5, 3.6f, 0.2f}};
    Canvas c(side, side);
    // One period over the side: moving x by side adds m_Fx full turns to the angle, which leaves
    // the sine unchanged.
    const f32 k = 2.0f * 3.14159265f / f32(side);
    for (s32 y = 0; y < side; ++y)
        for (s32 x = 0; x < side; ++x) {
            f32 v = 0, total = 0;
            for (const Wave& w : kWaves) {
                v += w.m_Weight * std::sin(k * f32(w.m_Fx * x + w.m_Fy * y) + w.m_Phase);
                total += w.m_Weight;
            }
            // Dividing by the sum of the weights, 3.65 here, keeps v within -1 to 1 whatever waves
            // the table holds.
            v /= total;
            // Veins appear only where |v| is below a third: v of 0.1 gives 0.7 squared, 0.49, and
            // v of 0 gives 1.
            const f32 vein = std::pow(std::max(0.0f, 1.0f - std::fabs(v) * 3.0f), 2.0f);
            const f32 warmth = std::clamp(0.5f + v, 0.0f, 1.0f);
            u32 colour = Mix(0xFF1C0804u, 0xFF5A1406u, warmth);
            colour = Mix(colour, 0xFFE0500Cu, vein);
            // The yellow core starts at zero strength at 0.6 and is full at 1, so no edge shows
            // where it sets in.
            if (vein > 0.6f) colour = Mix(colour, 0xFFFFC040u, (vein - 0.6f) / 0.4f);
            c.Set(x, y, colour);
        }
    return c;
}

// The placeholder of an avatar not yet known.
Canvas UnknownAvatar(const std::string& fontBytes) {
    Canvas c(kAvatarSide, kAvatarSide);
    c.Gradient(0, 0, kAvatarSide, kAvatarSide, 0xFF3A3450u, 0xFF151220u, true);
    c.Ring(16, 16, kAvatarSide - 32, kAvatarSide - 32, 3, 0x80E8C47Au);
    c.Text(fontBytes, "?", kAvatarSide * 3 / 10, 0xFFE8D8B0u, 0, 0, kAvatarSide, kAvatarSide);
    return c;
}

// Numbers up to 9 get a leading zero: 7 gives avatar_07 and 12 gives avatar_12. Entry 0 is the
// unknown avatar.
VekString AvatarEntry(s32 n) {
    char name[64];
    std::snprintf(name, sizeof name, n <= 9 ? "textures\\avatar_0%d.tex" : "textures\\avatar_%d.tex", n);
    return name;
}

// One line of the list: a portrait ("REF"), or a figure cut from a sheet
// over a piece of a painting ("REF X Y W H PAINTING X Y W H"), darkened
// towards the edges, the figure standing on the picture's floor.
bool DrawAvatar(Context& ctx, const SourceLine& line, const std::string& where, Canvas& c) {
    const std::vector<std::string>& t = line.m_Tokens;
    c = Canvas(kAvatarSide, kAvatarSide, 0xFF000000u);
    const Canvas art = Canvas::Decode(ctx.Read(t[0]));
    if (art.Empty()) return ctx.Error(where, t[0] + " cannot be decoded");
    if (t.size() == 1) {
        c.Draw(art, 0, 0, art.Width(), art.Height(), 0, 0, kAvatarSide, kAvatarSide);
        return true;
    }
    // Tokens 1 to 4 fill r[0..3], the figure's rectangle, and tokens 6 to 9 fill r[4..7], the
    // painting's; token 5 names the painting. The size test comes first so that the loop does not
    // index past a short line.
    s32 r[8] = {};
    bool numbers = t.size() == 10;
    for (size_t i = 0; numbers && i < 4; ++i) numbers = ParseInt(t[1 + i], r[i]) && ParseInt(t[6 + i], r[4 + i]);
    if (!numbers) return ctx.Error(where, "an avatar is REF, or REF X Y W H PAINTING X Y W H");
    const Canvas back = Canvas::Decode(ctx.Read(t[5]));
    if (back.Empty()) return ctx.Error(where, t[5] + " cannot be decoded");
    // The right and bottom edges may touch the picture's border, but an empty rectangle is
    // refused; this also keeps the divisions by r[2] and r[3] below from meeting zero.
    auto inside = [](const Canvas& p, const s32* q) {
        return q[0] >= 0 && q[1] >= 0 && q[2] > 0 && q[3] > 0 && q[0] + q[2] <= p.Width() && q[1] + q[3] <= p.Height();
    };
    if (!inside(art, r) || !inside(back, r + 4)) return ctx.Error(where, "a rectangle lies outside its picture");
    c.Draw(back, r[4], r[5], r[6], r[7], 0, 0, kAvatarSide, kAvatarSide, 0xFF8C8C8Cu);
    // Dusk over the painting, darker at the edges, so that the figure stands out.
    for (s32 y = 0; y < kAvatarSide; ++y)
        for (s32 x = 0; x < kAvatarSide; ++x) {
            // The shade is weakest at 64,60, with 0.25; at the corner 0,0 the sum reaches about
            // 1.19 and is held at 0.85, so the painting still shows a little.
            const f32 dx = (x - 64) / 64.0f, dy = (y - 60) / 64.0f;
            c.Blend(x, y, 0xFF0A0810u, std::clamp(0.25f + 0.5f * (dx * dx + dy * dy), 0.0f, 0.85f));
        }
    // Keeps the figure's proportions within 120 wide and 112 high. A 100x200 cut scales by 0.56 to
    // 56x112 and lands at 36,10, its feet six pixels above the bottom edge.
    const f32 fit = std::min(112.0f / f32(r[3]), 120.0f / f32(r[2]));
    const s32 w = s32(std::lround(f32(r[2]) * fit)), h = s32(std::lround(f32(r[3]) * fit));
    c.Draw(art, r[0], r[1], r[2], r[3], (kAvatarSide - w) / 2, kAvatarSide - 6 - h, w, h);
    return true;
}

// The portraits are listed in a source file, one line an avatar in order;
// every picture is round.
bool BuildAvatars(Context& ctx, s32 count, const std::string& list, const std::string& font) {
    const std::string fontBytes = ctx.Read(font);
    const std::vector<SourceLine> lines = SplitSourceLines(ctx.Read(list));
    // Checked before anything is written, since the loop below indexes the lines by avatar number.
    if (s32(lines.size()) != count)
        return ctx.Error(list, "lists " + std::to_string(lines.size()) + " avatars, not " + std::to_string(count));
    Canvas unknown = UnknownAvatar(fontBytes);
    unknown.MaskEllipse(0, 0, kAvatarSide, kAvatarSide);
    bool ok = BuildPictureTexture(ctx, AvatarEntry(0), unknown);
    for (s32 n = 1; n <= count; ++n) {
        const SourceLine& line = lines[size_t(n) - 1];
        Canvas c;
        if (!DrawAvatar(ctx, line, Where(list, line), c)) {
            // A bad line does not stop the loop, so one run reports the faults of the whole list.
            ok = false;
            continue;
        }
        c.MaskEllipse(0, 0, kAvatarSide, kAvatarSide);
        ok &= BuildPictureTexture(ctx, AvatarEntry(n), c);
    }
    return ok;
}

// Handles one manifest line, whose first token is the kind and whose second is mostly the entry to
// make. Kinds that only ask for a check queue it on the context and return true at once; its
// outcome comes later.
bool BuildLine(Context& ctx, const PackageJob& job, const std::string& where, const std::vector<std::string>& t) {
    const std::string& kind = t[0];
    // Reports the shortage itself. It stands first in the conditions below because the short
    // circuit keeps them from reading tokens that are not there.
    auto need = [&](size_t n) { return t.size() >= n || ctx.Error(where, kind + " needs more arguments"); };
    s32 a = 0, b = 0;
    f32 f = 0;
    if (kind == "copy") {
        if (!need(3)) return false;
        const std::string bytes = ctx.Read(t[2]);
        return !bytes.empty() && ctx.Write(t[1], bytes);
    }
    if (kind == "cut") {
        // The fade-out is optional; without it the spec keeps its own default.
        CutSpec spec;
        if (!need(5) || !ParseFloat(t[3], spec.m_Start) || !ParseFloat(t[4], spec.m_Seconds) ||
            (t.size() > 5 && !ParseFloat(t[5], spec.m_FadeOut)))
            return ctx.Error(where, "cut ENTRY SOURCE START SECONDS [FADE-OUT]");
        return BuildCut(ctx, t[1], t[2], spec);
    }
    if (kind == "translation") return need(4) && BuildTranslation(ctx, t[1], t[2], t[3]);
    if (kind == "sheet") return need(3) && BuildSpriteSheet(ctx, t[1], t[2]);
    if (kind == "picture") {
        if (!need(5) || !ParseInt(t[3], a) || !ParseInt(t[4], b) || a <= 0 || b <= 0)
            return ctx.Error(where, "picture ENTRY SOURCE WIDTH HEIGHT");
        const Canvas source = Canvas::Decode(ctx.Read(t[2]));
        if (source.Empty()) return ctx.Error(where, t[2] + " cannot be decoded");
        Canvas c(a, b);
        c.Draw(source, 0, 0, source.Width(), source.Height(), 0, 0, a, b);
        return BuildPictureTexture(ctx, t[1], c);
    }
    if (kind == "lava") {
        if (!need(3) || !ParseInt(t[2], a) || a < 16 || a > 1024) return ctx.Error(where, "lava ENTRY SIDE (16 to 1024)");
        return BuildPictureTexture(ctx, t[1], Lava(a));
    }
    if (kind == "logo") {
        if (!need(6) || !ParseInt(t[2], a) || !ParseInt(t[3], b) || a <= 0 || b <= 0)
            return ctx.Error(where, "logo ENTRY WIDTH HEIGHT FONT TITLE [SUBTITLE]");
        // Logo returns no status, so a grown error count is the sign that its text failed; the
        // picture is then not written.
        const u32 errors = ctx.ErrorCount();
        Canvas c = Logo(ctx, a, b, ctx.Read(t[4]), t[5], t.size() > 6 ? t[6] : std::string());
        return ctx.ErrorCount() == errors && BuildPictureTexture(ctx, t[1], c);
    }
    if (kind == "avatars") {
        if (!need(4) || !ParseInt(t[1], a) || a < 1) return ctx.Error(where, "avatars COUNT LIST FONT");
        return BuildAvatars(ctx, a, t[2], t[3]);
    }
    if (kind == "font") {
        FontSpec spec;
        if (!need(4) || !ParseInt(t[3], a) || a <= 0) return ctx.Error(where, "font ENTRY TTF-ENTRY POINTS ...");
        spec.m_TTFName = t[2];
        spec.m_Points = u32(a);
        // Options come in any order, and the step past each is taken in its branch: two tokens for
        // cache, four for shadow. An option with a missing or malformed value matches neither
        // branch and ends as unknown; a repeated one overrides the earlier.
        for (size_t i = 4; i < t.size();) {
            if (t[i] == "cache" && i + 1 < t.size() && ParseInt(t[i + 1], spec.m_CacheSide)) {
                i += 2;
            } else if (t[i] == "shadow" && i + 3 < t.size() && ParseInt(t[i + 1], spec.m_ShadowX) &&
                       ParseInt(t[i + 2], spec.m_ShadowY) && ParseColor(t[i + 3], spec.m_ShadowColor)) {
                i += 4;
            } else {
                return ctx.Error(where, "unknown font option " + t[i]);
            }
        }
        return BuildFont(ctx, t[1], spec);
    }
    if (kind == "paper") {
        if (!need(4) || !ParseInt(t[3], a)) return ctx.Error(where, "paper ENTRY SOURCE SIZE");
        return BuildPaper(ctx, t[1], t[2], a);
    }
    if (kind == "check_look") {
        // Deferred because lines further down may still make the sheet, fonts or sounds it looks
        // for.
        ctx.Defer(&CheckGameLook);
        return true;
    }
    if (kind == "check_screens") {
        ctx.Defer(&CheckScreenArt);
        return true;
    }
    if (kind == "frame") return need(3) && BuildFrame(ctx, t[1], t[2]);
    if (kind == "object") return need(3) && BuildWidgetObject(ctx, t[1], t[2]);
    if (kind == "film") {
        FilmSpec spec;
        if (!need(6) || !ParseInt(t[2], spec.m_Width) || !ParseInt(t[3], spec.m_Height) || !ParseFloat(t[4], f))
            return ctx.Error(where, "film ENTRY WIDTH HEIGHT SECONDS LOOK [FONT TITLE]");
        spec.m_Seconds = f;
        spec.m_Look = t[5];
        // Font and title are taken only as a pair.
        if (t.size() >= 8) {
            spec.m_Font = t[6];
            spec.m_Title = t[7];
        }
        return BuildFilm(ctx, t[1], spec, job.m_Cache);
    }
    if (kind == "effect")
        return need(2) && BuildEffect(ctx, t[1], where, std::vector<std::string>(t.begin() + 2, t.end()));
    // The game's creatures, props, particle effects and the level's sounds.
    if (kind == "hero" || kind == "monster" || kind == "prop") {
        if (!need(3)) return false;
        const std::vector<std::string> args(t.begin() + 2, t.end());
        if (kind == "hero") return BuildHero(ctx, t[1], where, args);
        return kind == "monster" ? BuildMonster(ctx, t[1], where, args) : BuildProp(ctx, t[1], where, args);
    }
    if (kind == "effects") return need(2) && BuildEffectSet(ctx, t[1]);
    if (kind == "dungeon_sounds") {
        ctx.Defer(&CheckDungeonSoundSet);
        return true;
    }
    if (kind == "table") return need(3) && BuildGameTable(ctx, t[1], t[2]);
    if (kind == "balancer") return need(3) && BuildBalancer(ctx, t[1], t[2]);
    if (kind == "tileset") return need(3) && BuildTileset(ctx, t[1], t[2]);
    if (kind == "town") return need(2) && BuildTown(ctx, t[1]);
    if (kind == "gate") {
        if (!need(5) || !ParseFloat(t[2], f) || f <= 0) return ctx.Error(where, "gate ENTRY SECONDS x,y,width ...");
        return BuildGate(ctx, t[1], f, std::vector<std::string>(t.begin() + 3, t.end()));
    }
    // Reached when no kind above matched, so a new kind needs its branch before this.
    return ctx.Error(where, "unknown kind of entry '" + kind + "'");
}

// Make's rules for a path: blanks and the few special characters escaped.
std::string DepPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\') out += '\\';
        if (c == '$') out += '$';
        out += c;
    }
    return out;
}

// Names the archive as the target and the inputs the context recorded as what it depends on. No
// path means no file is wanted and counts as success. BuildPackage calls it after a failed build
// too, with the inputs read up to then.
bool WriteDepFile(const PackageJob& job, const Context& ctx) {
    if (job.m_DepFile.empty()) return true;
    std::ofstream out(job.m_DepFile, std::ios::trunc);
    out << DepPath(fs::absolute(job.m_Archive).lexically_normal().string()) << ":";
    for (const std::string& input : ctx.Inputs()) out << " \\\n  " << DepPath(input);
    out << "\n";
    return bool(out);
}

// Makes the package's files reachable through the engine's root. BuildPackage takes what it mounts
// off again with RemoveObject, the stage sooner than the others.
Vek::Package* Mount(Vek::Package* package) {
    Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
    return package;
}

// True when both files hold the same bytes.
bool SameBytes(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    const auto size = fs::file_size(a, ec);
    // A file that cannot be measured counts as different, which covers the first build, when there
    // is no archive yet.
    if (ec || size != fs::file_size(b, ec) || ec) return false;
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> bx(1 << 16), by(1 << 16);
    while (x && y) {
        // The last read is usually short and ends the loop, yet its bytes are still compared:
        // 100000 bytes come as 65536 and then 34464.
        x.read(bx.data(), std::streamsize(bx.size()));
        y.read(by.data(), std::streamsize(by.size()));
        if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
    }
    return x.eof() && y.eof();
}

}  // namespace

bool BuildPackage(const PackageJob& job) {
    std::error_code ec;
    // Starts from an empty stage, since it is mounted below and a file left by an earlier run
    // could be found as if this run had made it.
    fs::remove_all(job.m_Stage, ec);
    fs::create_directories(job.m_Stage, ec);
    // Written beside the archive and checked there; it replaces the archive
    // only when its bytes differ, so that what depends on the archive is not
    // made again for a package that came out the same.
    const fs::path archive = fs::absolute(job.m_Archive);
    const fs::path written = archive.string() + ".new";
    fs::remove(written, ec);
    Context ctx(job.m_Content, job.m_Art, job.m_Stage);
    const fs::path manifest = job.m_Content / "package.txt";
    const std::string text = ctx.ReadPath(manifest);

    Vek::Root* root = Vek::Root::Get();
    std::vector<Vek::Package*> others;
    // Mounted before the lines run and kept until validation is over, so that entries can refer to
    // what these packages hold.
    for (const fs::path& with : job.m_With) others.push_back(Mount(new Vek::PacPackage(fs::absolute(with).string())));
    // Entries made earlier in this package (TrueType files, fonts) are read from the stage.
    Vek::Package* stage = Mount(new Vek::FolderPackage(fs::absolute(job.m_Stage).string()));
    // The result is dropped on purpose of the error count: lines after a failed one still run, and
    // their errors are reported in the same run.
    for (const SourceLine& line : SplitSourceLines(text))
        BuildLine(ctx, job, Where(manifest.string(), line), line.m_Tokens);
    // These checks compare entries with one another, so they follow the last line; they and the
    // deferred ones run while the stage is still mounted.
    CheckGameTableSet(ctx);
    CheckMonsterHierarchies(ctx);
    CheckGossipFiles(ctx);
    CheckMonsterSkills(ctx);
    CheckCardFacesAndTexts(ctx);
    CheckBossNames(ctx);
    CheckTutorialPictures(ctx);
    ctx.RunDeferred();
    // Taken off before validation, so that entries are not found in the stage folder in place of
    // the new archive.
    root->RemoveObject(stage, Vek::kRootPackages);
    // Problems the engine only logged become errors here, before the count is read, and so fail
    // the package as well.
    for (const std::string& problem : TakeLoggedProblems()) ctx.Error(manifest.string(), "logged: " + problem);

    bool ok = ctx.ErrorCount() == 0;
    if (ok) {
        std::vector<Vek::PacArchive::Source> sources;
        for (const VekString& entry : ctx.Entries()) sources.push_back({entry, ctx.StagePath(entry).string()});
        // Sorting by name makes the archive's order independent of the order of the manifest's
        // lines, which helps unchanged content compare equal below.
        std::sort(sources.begin(), sources.end(),
                  [](const Vek::PacArchive::Source& x, const Vek::PacArchive::Source& y) { return x.m_Name < y.m_Name; });
        ok =
            Vek::PacArchive::Write(written.string(), sources) || ctx.Error(job.m_Archive.string(), "cannot be written");
    }
    if (ok) ok = ValidatePackage(ctx, written.string(), ctx.Entries());
    for (Vek::Package* other : others) root->RemoveObject(other, Vek::kRootPackages);
    // Leaving the old archive untouched keeps its modification time, which is what build tools
    // such as make go by.
    if (ok && SameBytes(written, archive)) {
        fs::remove(written, ec);
    } else if (ok) {
        // The new file lies in the archive's own folder, so the rename replaces the old one
        // without copying.
        fs::rename(written, archive, ec);
        if (ec) ok = ctx.Error(job.m_Archive.string(), "cannot be replaced: " + ec.message());
    }
    // The old archive goes too: were it left, a later build step could take it for the result of
    // this run.
    if (!ok) {
        fs::remove(written, ec);
        fs::remove(archive, ec);
    }
    WriteDepFile(job, ctx);
    return ok;
}

}  // namespace VekContent

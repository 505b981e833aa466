/*
 * Mounts a finished archive in the engine and loads its entries with the engine's own readers,
 * choosing the check by extension. The checks pass through Report, which also turns warnings and
 * errors logged by the engine into errors of the entry, so a load that returns success can still
 * fail. Texture and font checks note the files they read in a shared set, where entries without a
 * check of their own must turn up. StartLogWatch has to run before logged lines count, and
 * StartHeadlessGraphics before checks that need a device or widgets.
 */
#include "tools/content/validation.h"

#include "compat/d3d/recording_device.h"
#include "compat/video/theora_decoder.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/cpp_package.h"
#include "engine/core/files/pac_package.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/language_file_validator.h"
#include "engine/core/resources/matrix_manager.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_manager.h"
#include "engine/core/script/script_module.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/text/ttf_font.h"
#include "engine/graphics/textures/polygon_texture_manager.h"
#include "engine/graphics/textures/texture.h"
#include "engine/graphics/textures/texture_descriptor.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_widget.h"
#include "engine/particles/particle_effect.h"
#include "engine/particles/particle_emitter.h"
#include "engine/platform/app/logo_screen_sequence.h"
#include "engine/platform/media/video_data_source.h"
#include "engine/platform/media/vorbis_decoder.h"
#include "game/app/kryvane_game.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "tools/content/creature_source.h"
#include "tools/content/effect_source.h"
#include "tools/content/game_data_source.h"

#include <SDL2/SDL.h>

#include <fstream>
#include <list>
#include <mutex>
#include <set>
#include <sstream>

namespace VekContent {

namespace {

using Vek::RefPtr;
using Vek::Root;

// Keeps the warning and error lines the engine logs.
class ProblemWatch : public Vek::LogOutput {
public:
    ProblemWatch() : Vek::LogOutput("content problems") {}
    Vek::Class* GetClass() const override { return Vek::LogOutput::StaticGetClass(); }
    void Write(const char* line) override {
        const std::string text(line);
        // A line qualifies when the four characters from index 12 are " E. " or " W. "; the text
        // kept starts at index 16. The size test comes first, so compare never starts past the
        // end, which would throw, and a line with nothing after the mark is dropped.
        if (text.size() > 16 && (text.compare(12, 4, " E. ") == 0 || text.compare(12, 4, " W. ") == 0)) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Lines.push_back(text.substr(16));
        }
    }
    std::vector<std::string> Take() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // The exchange hands the lines over and leaves the list empty, so a line is reported once,
        // for one entry.
        return std::exchange(m_Lines, {});
    }

private:
    std::mutex m_Mutex;
    std::vector<std::string> m_Lines;
};

ProblemWatch* g_Watch = nullptr;

GfxSystem* CreateRecordingSystem() { return new GfxRecordingSystem(); }

// The length test keeps size() - n from wrapping around for a text shorter than the tail. The
// match is case-sensitive.
bool EndsWith(const VekString& text, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// What the checks of one entry found; each problem becomes an error.
bool Report(Context& ctx, const VekString& entry, bool ok, const std::string& what) {
    // The error is raised only when ok is false. The log is emptied either way, so that lines left
    // by one check are not charged to the next entry.
    bool clean = ok || ctx.Error(entry, what);
    for (const std::string& line : TakeLoggedProblems()) clean = ctx.Error(entry, "logged: " + line);
    return clean;
}

// Reads the entry twice: the descriptor on its own, for the paths it names, and the texture as the
// manager loads it. The paths join covered before the texture is loaded, so a texture that fails
// does not also bring errors for its image and sprite table.
bool CheckTexture(Context& ctx, const VekString& entry, std::set<VekString>& covered) {
    RefPtr<Vek::File> file(Root::Get()->OpenFile(entry, true));
    Vek::TextureDescriptor d;
    if (file) d.Read(file.Get());
    for (const VekString& p : d.m_ColorPaths) covered.insert(p);
    if (!d.m_SpritePath.empty()) covered.insert(d.m_SpritePath);
    RefPtr<Vek::Texture> texture(Vek::TextureManager::Get()->GetResource(entry, true));
    texture->Release();
    bool loaded = texture && texture->GetName() == entry && texture->GetDeviceTexture() && texture->GetWidth() > 0;
    // Without a sprite table the texture must count exactly one sprite. With one, this becomes the
    // number the probe reads: if the probe finds 12 and the texture took 11, the entry fails.
    u32 tableSprites = 1;
    if (loaded && !d.m_SpritePath.empty()) {
        // The table on its own, to compare with what the texture took.
        RefPtr<Vek::Texture> probe(new Vek::Texture("probe"));
        // The probe takes the loaded texture's size, so both readings lay the table out against
        // the same sprite space.
        probe->SetSpriteSpace(texture->GetWidth(), texture->GetHeight());
        probe->ResetSprites(1, 1);
        RefPtr<Vek::File> table(Root::Get()->OpenFile(d.m_SpritePath, true));
        if (!table || !probe->LoadTextureExData(table.Get())) return Report(ctx, entry, false, "sprite table unreadable");
        tableSprites = probe->GetSpriteCount();
    }
    loaded = loaded && texture->GetSpriteCount() == tableSprites;
    return Report(ctx, entry, loaded && !d.m_ColorPaths.empty(),
                  "did not load as a texture with its image and all " + std::to_string(tableSprites) + " sprites");
}

bool CheckFont(Context& ctx, const VekString& entry, std::set<VekString>& covered) {
    Vek::Font* font = Vek::FontManager::Get()->GetFont(entry, true);
    auto* ttf = font ? Vek::VekCast<Vek::TTFFreeTypeFont>(font) : nullptr;
    bool ok = ttf && ttf->GetGlyph('A', true) && ttf->GetGlyph('g', true) && ttf->GetFontHeight() > 0;
    // Marks the TrueType file as read, so its own entry is accepted later. The name is taken
    // before the release below, after which the font may be gone.
    if (ttf) covered.insert(ttf->GetTTFName());
    if (font) font->Release();
    return Report(ctx, entry, ok, "did not load as a TrueType font that renders glyphs");
}

bool CheckFrame(Context& ctx, const VekString& entry) {
    RefPtr<Vek::GUIFrame> frame(new Vek::GUIFrame("check"));
    const bool ok = frame->Import(0, entry) && frame->m_Widgets.Size() > 0;
    return Report(ctx, entry, ok, "did not import as a frame with widgets");
}

// Every statement line of the file must have been read as a statement.
bool CheckStrings(Context& ctx, const VekString& entry) {
    RefPtr<Vek::File> file(Root::Get()->OpenFile(entry, true));
    if (!file) return Report(ctx, entry, false, "cannot be opened");
    const std::string text = file->ReadToEnd();
    file->Seek(0, 0);
    Vek::StringTable table;
    const s32 count = table.Load(file.Get());
    s32 statements = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Lines that are neither blank nor start with # count as statements; headings are # lines
        // too and stay out. With 3 such lines and 2 read by the engine, the error says "read 2
        // statements of 3".
        const size_t first = line.find_first_not_of(" \t\r");
        if (first != std::string::npos && line[first] != '#') ++statements;
    }
    bool ok = Report(ctx, entry, count == statements && count > 0,
                     "read " + std::to_string(count) + " statements of " + std::to_string(statements));
    // The lint reads the staged file on disk, not the mounted copy, and its report counts even
    // when the numbers above agree.
    const std::string lint = LintStringFile(ctx.StagePath(entry));
    if (!lint.empty()) ok = ctx.Error(entry, lint);
    return ok;
}

bool CheckTable(Context& ctx, const VekString& entry) {
    Vek::DataMatrix* table = Vek::MatrixManager::Get()->GetResource(entry, true);
    const bool ok = table && table->GetName() == entry && table->GetRowCount() > 1 && !table->IsMalformed();
    if (table) table->Release();
    return Report(ctx, entry, ok, "did not load as a well-formed table");
}

bool CheckLogoSequence(Context& ctx, const VekString& entry) {
    RefPtr<Vek::LogoScreenSequence> logos(new Vek::LogoScreenSequence(entry));
    bool ok = logos->GetScreenCount() > 0;
    // A screen without an image path passes; a path that is given must lead to an image with a
    // device texture.
    for (const Vek::LogoScreenSequence::Screen& s : logos->m_Screens)
        ok &= s.m_ImagePath.empty() || (s.m_Image && s.m_Image->GetDeviceTexture());
    return Report(ctx, entry, ok, "did not give logo screens whose images load");
}

// The resources of the list must be found in the packages mounted now.
bool CheckResourceList(Context& ctx, const VekString& entry) {
    RefPtr<Vek::File> file(Root::Get()->OpenFile(entry, true));
    // The parsed tasks belong to this function. None is run: each only lends its path and is then
    // deleted, so the path must be used before the delete.
    std::list<Vek::ITask*> tasks;
    const s32 count = file ? Vek::ResListParser::ParseResourceList(file.Get(), Vek::kResourceLoad, &tasks) : 0;
    bool ok = count > 0;
    for (Vek::ITask* task : tasks) {
        auto* resource = static_cast<Vek::ResourceTask*>(task);
        RefPtr<Vek::File> listed(Root::Get()->OpenFile(resource->m_Path, false));
        if (!listed) ok = ctx.Error(entry, "lists " + resource->m_Path + ", which no package holds");
        delete task;
    }
    return Report(ctx, entry, ok, "lists no resources");
}

bool CheckSound(Context& ctx, const VekString& entry) {
    RefPtr<Vek::File> file(Root::Get()->OpenFile(entry, true));
    Vek::VorbisDecoder decoder;
    u32 channels = 0, rate = 0;
    const bool ok = file && decoder.Open(file.Get()) && decoder.GetInfo(channels, rate) && channels > 0 &&
                    Vek::IsPlayableRate(rate) && decoder.GetTotalTime() > 0;
    decoder.Close();
    return Report(ctx, entry, ok, "did not decode as Ogg Vorbis");
}

// What a loaded particle effect must have: an emitter that emits, drawing
// sprites its texture holds.
std::string EffectFileProblems(Vek::ParticleEffect* effect) {
    std::string problems = EffectProblems(effect);
    for (Vek::EffectElement* element : effect->Elements()) {
        auto* e = Vek::VekCast<Vek::ParticleEmitter>(element);
        Vek::Texture* t = e ? e->GetTexture() : nullptr;
        // m_Y is taken as the last sprite drawn, counted from 0: with 4 sprites, 3 passes and 4 is
        // a problem. Elements that are no emitters and emitters without a texture are passed over
        // here.
        if (t && e->GetSpriteRange().m_Y >= t->GetSpriteCount())
            problems += (problems.empty() ? "" : "; ") + std::string("draws sprite ") +
                        std::to_string(e->GetSpriteRange().m_Y) + " of " + t->GetName() + ", which has " +
                        std::to_string(t->GetSpriteCount());
    }
    return problems;
}

// An object file of the engine's format whose whole tree loads; effects
// and hierarchies pass their own checks.
// A polygon texture loads with its texture and at least one polygon of its own.
bool CheckPolygonTexture(Context& ctx, const VekString& entry) {
    Vek::PolygonTexture* poly = Vek::PolygonTextureManager::Get()->GetResource(entry, true);
    // The result is also compared with the null polygon texture, an object that a plain pointer
    // test would let through.
    const bool ok = poly && poly != Vek::PolygonTexture::GetNullPolygonTexture() && poly->GetTexture() &&
                    poly->GetPolygonCount() > 1;
    if (poly) poly->Release();
    return Report(ctx, entry, ok, "did not load as a polygon texture with its texture and polygons");
}

// The town has the camera frames its ways in and out fly to, and every
// billboard's pictures load.
std::string TownProblems(KryTown* town) {
    std::string problems;
    for (const char* frame : {"Hero", "Town Mid", "CrossCut", "Portal", "CathCloseup1", "CathCloseup2", "CathCloseup3"})
        if (!town->FindCameraFrame(frame)) problems += std::string("no camera frame \"") + frame + "\"\n";
    if (town->GetBillboards().empty()) problems += "no billboards\n";
    for (KrYTownBillboard* b : town->GetBillboards()) {
        b->InitFromFrames();
        if (b->GetFrames().empty()) problems += "billboard " + std::string(b->GetName().c_str()) + " has no frames\n";
        Vek::PolygonTexture* poly = b->GetPolygonTexture();
        // A billboard with neither layers nor a polygon texture is allowed; layers without one, or
        // one without its texture, are a problem.
        if ((!b->GetLayers().empty() || poly) && (!poly || !poly->GetTexture()))
            problems += "billboard " + std::string(b->GetName().c_str()) + " has no pictures\n";
    }
    return problems;
}

// Loads the whole tree, then picks further checks by the type of its root; a root of another type
// passes on loading alone. The casts are tried only after a load without errors, so the further
// checks do not see a tree that loaded in part.
bool CheckObjectFile(Context& ctx, const VekString& entry) {
    Vek::File* file = Vek::Root::Get()->OpenFile(entry, false);
    if (!file) return Report(ctx, entry, false, "cannot be opened");
    Vek::BasicSerializator ser(file, false);
    Vek::Object* root = ser.LoadHierarchy(nullptr, true, false);
    const bool ok = root && !ser.HadLoadErrors();
    std::string problems;
    if (auto* effect = ok ? Vek::VekCast<Vek::ParticleEffect>(root) : nullptr; effect)
        problems = EffectFileProblems(effect);
    if (auto* hierarchy = ok ? Vek::VekCast<Vek::HierHierarchy>(root) : nullptr)
        problems = HierarchyProblems(hierarchy, IsCreatureEntry(entry));
    if (auto* town = ok ? Vek::VekCast<KryTown>(root) : nullptr) problems = TownProblems(town);
    if (root) root->Release();
    file->Release();
    if (!problems.empty()) ctx.Error(entry, problems);
    // Report stands left of the && so that it runs and empties the log even when problems is
    // already filled.
    return Report(ctx, entry, ok, "holds no object tree that loads") && problems.empty();
}

// A script builds with the core's script interface.
bool CheckScript(Context& ctx, const VekString& entry) {
    RefPtr<Vek::File> file(Root::Get()->OpenFile(entry, true));
    if (!file) return Report(ctx, entry, false, "cannot be opened");
    const std::string text = file->ReadToEnd();
    // The game's script interface too, as the program has it.
    MakeGameRoot("check");
    Vek::ScriptManager* manager = Vek::ScriptManager::Get();
    RefPtr<Vek::ScriptModule> module(new Vek::ScriptModule("content check"));
    // The module joins the manager just for the build and leaves it whatever the result; the
    // RefPtr keeps it alive until the function returns.
    manager->InsertObject(module.Get(), VEK_GROUP_DEFAULT);
    const bool ok = module->AddScriptSection(entry, text.data(), text.size(), false) && module->Build();
    manager->RemoveObject(module.Get());
    return Report(ctx, entry, ok, "does not build as a script");
}

// The game's balancer file: the game root imports it whole, with tilesets.
bool CheckBalancerFile(Context& ctx, const VekString& entry) {
    Vek::File* file = Vek::Root::Get()->OpenFile(entry, false);
    if (!file) return Report(ctx, entry, false, "cannot be opened");
    RefPtr<KryvaneGame> game = MakeGameRoot("check");
    const bool ok = game->ImportBalancer(false, file) && !game->GetBalanceTilesets().empty();
    file->Release();
    return Report(ctx, entry, ok, "does not load as the game's balancer with tilesets");
}

bool CheckFilm(Context& ctx, const VekString& entry) {
    Vek::File* file = Root::Get()->OpenFile(entry, true);
    if (!file) return Report(ctx, entry, false, "cannot be opened");
    video::TheoraDecoder decoder(std::make_unique<Vek::TheoraVekFileDataSource>(file));
    bool ok = decoder.Open() && decoder.Width() > 0;
    // The film is stepped through until DecodeNext returns false, so the time taken grows with its
    // length. A film that did not open is not stepped at all, and a single frame is not enough to
    // pass.
    int index = 0, frames = 0;
    while (ok && decoder.DecodeNext(nullptr, index)) ++frames;
    return Report(ctx, entry, ok && frames > 1, "did not decode as an Ogg Theora film");
}

}  // namespace

void StartLogWatch() {
    // A second call must not replace g_Watch: the first watch would stay among the root's outputs
    // with nothing left to remove it.
    if (g_Watch) return;
    g_Watch = new ProblemWatch();
    Root::Get()->InsertObject(g_Watch, Vek::kRootLogOutputs);
}

// Without a watch the list is empty, so the checks still run but lines logged by the engine count
// for nothing.
std::vector<std::string> TakeLoggedProblems() { return g_Watch ? g_Watch->Take() : std::vector<std::string>(); }

void StopLogWatch() {
    if (!g_Watch) return;
    // g_Watch is cleared before the removal, so TakeLoggedProblems cannot reach a watch that the
    // removal may have freed.
    ProblemWatch* watch = g_Watch;
    g_Watch = nullptr;
    Root::Get()->RemoveObject(watch, Vek::kRootLogOutputs);
}

bool StartHeadlessGraphics() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The program's built-in files (the debug font that widgets start with), as the root's start mounts them.
    Root::Get()->InsertObject(new Vek::CppPackage("_cpp_res_package"), Vek::kRootPackages, 0);
    // The override must stand before DX8Graphics::Init, so that the graphics start on the
    // recording system instead of a real one.
    GfxSetCreateSystemOverride(&CreateRecordingSystem);
    Vek::InitSettings settings;
    settings.m_WindowWidth = 1024;
    settings.m_WindowHeight = 768;
    settings.m_DisplayMode = Vek::kDisplayWindowed;
    settings.m_VSync = 0;
    settings.m_DepthBuffer = 0;
    Root::Get()->m_Settings = settings;
    if (!Vek::DX8Graphics::Init(settings)) return false;
    // Widgets take their first font and colours from the current drawer: the engine's own look.
    return Vek::IGUIDrawer::InstallDefaultDrawer() != nullptr;
}

void StopHeadlessGraphics() {
    // The drawers go first, while the graphics still run; the override goes last, so that it holds
    // through the shutdown.
    Vek::IGUIDrawer::UnregisterAll();
    Vek::DX8Graphics::ShutDown();
    GfxSetCreateSystemOverride(nullptr);
}

// Joins the engine's own validator with one more test on lines that end in a quote. In K = "a\"
// the last quote is text to the engine, so the text has no end. The test looks at one character
// only, so K = "a\\" is reported as well. An empty result means that neither found a problem.
std::string LintStringFile(const fs::path& path) {
    u32 extended = 0;
    std::string report = Vek::ValidateLanguageFile(path.string(), extended);
    std::ifstream in(path, std::ios::binary);
    u32 number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
        if (line.empty() || line[0] == '#' || line.back() != '"') continue;
        // The engine reads any quote after a backslash as part of the text.
        if (line.size() >= 2 && line[line.size() - 2] == '\\')
            report += "line " + std::to_string(number) + ": an escape stands right before the closing quote\n";
    }
    if (!report.empty()) report = path.filename().string() + ":\n" + report;
    return report;
}

// The checks go on after a failure, since ok &= evaluates its right side whatever ok holds; one
// run thus shows the problems of all entries.
bool ValidatePackage(Context& ctx, const VekString& archive, const std::vector<VekString>& entries) {
    Root* root = Root::Get();
    // Drops lines logged earlier, which would otherwise be charged to this archive.
    TakeLoggedProblems();
    Vek::PacPackage* package = new Vek::PacPackage(archive);
    // The checks open entries by name through the root, so the archive must be mounted before
    // them. No return stands between here and the removal at the end; an early one would leave the
    // archive mounted.
    root->InsertObject(package, Vek::kRootPackages, 0);
    bool ok = Report(ctx, archive, package->GetTable().m_Entries.size() == entries.size(),
                     "holds " + std::to_string(package->GetTable().m_Entries.size()) + " entries, not " +
                         std::to_string(entries.size()));
    // The files that the main entries read are checked through them.
    std::set<VekString> covered;
    // Entries without a check wait here until the loop ends, as an image may be listed before the
    // texture that covers it.
    std::vector<VekString> sideFiles;
    for (const VekString& entry : entries) {
        if (EndsWith(entry, ".tex")) ok &= CheckTexture(ctx, entry, covered);
        else if (EndsWith(entry, ".vek_fnt")) ok &= CheckFont(ctx, entry, covered);
        else if (EndsWith(entry, ".proto_frm")) ok &= CheckFrame(ctx, entry);
        else if (EndsWith(entry, ".utf8")) ok &= CheckStrings(ctx, entry);
        else if (EndsWith(entry, ".csv")) ok &= CheckTable(ctx, entry);
        else if (EndsWith(entry, ".def")) ok &= CheckLogoSequence(ctx, entry);
        else if (EndsWith(entry, ".res")) ok &= CheckResourceList(ctx, entry);
        else if (EndsWith(entry, ".ogg")) ok &= CheckSound(ctx, entry);
        else if (EndsWith(entry, ".ogv")) ok &= CheckFilm(ctx, entry);
        else if (EndsWith(entry, ".vek")) ok &= CheckObjectFile(ctx, entry);
        else if (EndsWith(entry, ".ptx"))
            ok &= CheckPolygonTexture(ctx, entry);
        else if (EndsWith(entry, ".kry"))
            ok &= CheckBalancerFile(ctx, entry);
        else if (EndsWith(entry, ".as"))
            ok &= CheckScript(ctx, entry);
        else sideFiles.push_back(entry);
    }
    for (const VekString& entry : sideFiles)
        if (!covered.count(entry)) ok = ctx.Error(entry, "is read by no other entry and has no check of its own");
    root->RemoveObject(package, Vek::kRootPackages);
    return ok;
}

}  // namespace VekContent

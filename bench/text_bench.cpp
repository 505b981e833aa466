// Text layout and drawing on the recording device, which keeps textures in
// memory and draws nothing: the figures are the CPU side of the glyph
// renderer (markup, line breaking, justification, glyph lookups, quads) for
// 10,000 characters of wrapped, marked-up text per frame, with the glyph
// cache warm.

#include "bench/bench_package.h"
#include "compat/d3d/recording_device.h"
#include "engine/core/files/cpp_package.h"
#include "engine/core/files/memory_file.h"
#include "engine/core/files/package.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_device.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/text/ttf_font.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

using namespace Vek;

using VekBench::BenchPackage;

// 10,000 visible characters: words with colour codes, icons and paragraph breaks.
std::string MarkedUpText(s32& visible) {
    static const char* const kWords[] = {"the",   "hero",  "draws", "a",      "card",   "of",    "fire",
                                         "and",   "casts", "it",    "at",     "twelve", "ghoul", "kings",
                                         "Ärger", "über",  "façade", "niño", "sword",  "shield"};
    std::string text;
    // Counts the bare words and one separator after each; colour codes and icons are left out, so
    // the item rate measures text and not markup.
    visible = 0;
    for (int i = 0; visible < 10000; ++i) {
        std::string word = kWords[i % 20];
        // The two rules have different periods, so words occur plain, coloured, with an icon, or
        // with both: word 38 is "sword" and becomes \^FF8000sword\^^\s0.
        if (i % 7 == 3) word = "\\^FF8000" + word + "\\^^";
        if (i % 11 == 5) word += "\\s0";
        text += word;
        visible += s32(std::string(kWords[i % 20]).size());
        // Every fortieth word ends a paragraph; the other breaks are left to the wrapping under
        // test.
        text += (i % 40 == 39) ? "\n" : " ";
        ++visible;
    }
    return text;
}

// Starts the device first, then puts both packages under the root, where they stay for all runs.
// The destructor takes them out again before the device stops.
struct Setup {
    Setup() {
        m_Ok = VekBench::StartRecordingDevice(1280, 720);
        m_BuiltIn = new CppPackage("_cpp_res_package");
        Root::Get()->InsertObject(m_BuiltIn, kRootPackages);
        m_Package = new BenchPackage;
        std::ifstream ttf("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        // The file becomes a package entry named sans.ttf, the name the TrueType benchmark asks
        // for. On a machine without this font the stream fails to open and the entry is empty.
        m_Package->m_Files["sans.ttf"].assign(std::istreambuf_iterator<char>(ttf), {});
        Root::Get()->InsertObject(m_Package, kRootPackages);
        m_Text = MarkedUpText(m_Visible);
    }
    ~Setup() {
        Root::Get()->RemoveObject(m_Package, kRootPackages);
        Root::Get()->RemoveObject(m_BuiltIn, kRootPackages);
        VekBench::StopRecordingDevice();
    }
    bool m_Ok = false;
    CppPackage* m_BuiltIn = nullptr;
    BenchPackage* m_Package = nullptr;
    std::string m_Text;
    s32 m_Visible = 0;
};

// Built on the first call and shared by every benchmark here, so the text and the packages are
// made once; it is torn down at process exit.
Setup& GetSetup() {
    static Setup s;
    return s;
}

// Shared body of both font benchmarks: warms the glyph cache, then times layout and flush with the
// given flags.
void DrawFrames(benchmark::State& state, Font* font, u32 flags) {
    Setup& s = GetSetup();
    RefPtr<Texture> iconTexture(new Texture("icons"));
    iconTexture->CreateEmpty(64, 64);
    SpriteInfo icon;
    // The icon gets a bare pointer, so iconTexture has to stay in scope until the last frame is
    // drawn.
    icon.m_Texture = iconTexture.Get();
    // 1240 units wide to force wrapping, and tall enough that the height does not limit the text.
    const TextRect rect{20, 0, 1260, 100000};
    // One frame first: every glyph the text needs is in the cache from then on.
    font->RenderTextInRect(rect, 0, flags, s.m_Text.c_str(), Color(0xFFFFFFFFu), 1.0f, 1, &icon);
    // Empties the batch, so quads of the warming pass are not counted in the first timed frame.
    Graphics::FlushBatch(false);
    for (auto _ : state) {
        // Opening and ending the frame are kept off the clock; the flush stays on it, because
        // handing over the quads is part of drawing text.
        state.PauseTiming();
        VekBench::BeginRecordedFrame();
        state.ResumeTiming();
        font->RenderTextInRect(rect, 0, flags, s.m_Text.c_str(), Color(0xFFFFFFFFu), 1.0f, 1, &icon);
        Graphics::FlushBatch(false);
        state.PauseTiming();
        Graphics::EndRendering();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * s.m_Visible);
}

void BM_WrappedMarkupText10000BitmapFont(benchmark::State& state) {
    // Comes before the font manager is used, so that the device and the packages are already in
    // place.
    Setup& s = GetSetup();
    RefPtr<Font> font;
    font = FontManager::Get()->GetFont(kDebugFontName, false);
    if (!s.m_Ok || !font) {
        state.SkipWithError("no device or no debug font");
        return;
    }
    DrawFrames(state, font.Get(), u32(state.range(0)));
}

void BM_WrappedMarkupText10000TrueType(benchmark::State& state) {
    Setup& s = GetSetup();
    RefPtr<TTFFreeTypeFont> font(new TTFFreeTypeFont("bench"));
    // The order matters: nothing is loaded without a device, and the defaults are set only on a
    // font whose Init succeeded.
    if (!s.m_Ok || !font->Init("sans.ttf", 12, 512, 512, 0, 0) || !font->InitTTFDefaults()) {
        state.SkipWithError("no device or no TrueType font");
        return;
    }
    DrawFrames(state, font.Get(), u32(state.range(0)));
}

// Each flag set is a run of its own, read back through state.range(0); the gap between the two is
// the cost of justification.
BENCHMARK(BM_WrappedMarkupText10000BitmapFont)
    ->Arg(kTextWrap)
    ->Arg(kTextWrap | kTextJustify)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrappedMarkupText10000TrueType)
    ->Arg(kTextWrap)
    ->Arg(kTextWrap | kTextJustify)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

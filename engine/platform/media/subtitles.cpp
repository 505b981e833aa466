/*
 * Runs a list of timed text lines against its own clock. Load collects keys and times, Start sets
 * the run flag, Update moves the clock and the line index, and Render draws the line at that
 * index. Start does nothing until a Load has succeeded.
 */
#include "engine/platform/media/subtitles.h"

#include "engine/core/root/root.h"
#include "engine/graphics/text/font_manager.h"

#include <charconv>

namespace Vek {

namespace {

constexpr const char* kFontName = "fonts\\tiresias24pt.vek_fnt";
// Centred across and down.
constexpr u32 kLayoutFlags = kTextCenter | kTextCenterVertically;
constexpr f32 kLineSpacing = 1.2f;

// The leading decimal number of a text; 0 when there is none.
f32 LeadingNumber(const VekString& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t')) ++begin;
    // from_chars accepts neither leading blanks nor a plus sign, so both are skipped by hand: "
    // +2.5s" gives 2.5.
    if (begin < end && *begin == '+') ++begin;
    f32 value = 0;
    if (std::from_chars(begin, end, value).ec != std::errc()) return 0;
    return value;
}

}  // namespace

VekSubtitles::VekSubtitles() {
    const f32 w = f32(Root::Get()->GetScreenWidth()), h = f32(Root::Get()->GetScreenHeight());
    m_Area = TextRect{0, h - 100, w, h};
}

VekSubtitles::~VekSubtitles() {
    if (m_Font) m_Font->Release();
}

bool VekSubtitles::Load(const VekString& name) {
    Font* font = FontManager::Get()->GetFont(kFontName, true);
    if (!font) return false;
    // The old font goes only after the new one is there, so a failed fetch leaves it in use.
    if (m_Font) m_Font->Release();
    m_Font = font;
    Root* root = Root::Get();
    for (s32 k = 0;; ++k) {
        // For the name Intro the keys are Intro_0, Intro_0_in and Intro_0_out, then Intro_1 and so
        // on. The first missing number ends the list, so lines after a gap are not read.
        const VekString key = name + "_" + std::to_string(k);
        if (!root->HasString(key)) {
            m_Loaded = 1;
            return true;
        }
        const VekString in = key + "_in", out = key + "_out";
        if (!root->HasString(in) || !root->HasString(out))
            return LogFailure(kLogWarning, "Vek::VekSubtitles::Load -> %s has no time (%s, %s)", key.c_str(),
                              in.c_str(), out.c_str());
        m_Lines.push_back(Line{LeadingNumber(root->GetString(in)), LeadingNumber(root->GetString(out)), key});
    }
}

void VekSubtitles::Start() {
    if (!m_Loaded) return;
    if (!m_Running) {
        m_Running = 1;
        m_Paused = 0;
    } else if (m_Paused) {
        m_Paused = 0;
    }
}

bool VekSubtitles::Update(VekTime dt) {
    if (!m_Loaded) return true;
    const s32 count = s32(m_Lines.size());
    // A name without lines still loads; here 0 >= 0 ends its run before the clock moves.
    if (m_CurrentLine >= count && m_Running) {
        m_CurrentLine = 0;
        m_Running = m_Paused = 0;
    }
    if (m_Running && !m_Paused) {
        // One step may pass several lines: with ends at 2, 5 and 9, a clock going from 1.9 to 5.5
        // moves the index from 0 to 2.
        m_Clock += dt;
        while (m_CurrentLine < count && m_Clock > m_Lines[size_t(m_CurrentLine)].m_End) ++m_CurrentLine;
        if (m_CurrentLine >= count) {
            m_CurrentLine = 0;
            m_Running = m_Paused = 0;
        }
    }
    if (m_AutomaticLayout && m_Font && m_CurrentLine < count) {
        const f32 w = f32(Root::Get()->GetScreenWidth()), h = f32(Root::Get()->GetScreenHeight());
        const VekString& text = Root::Get()->GetString(m_Lines[size_t(m_CurrentLine)].m_Key);
        const f32 height = m_Font->GetTextHeightInRect(TextRect{0, 0, w, h}, 0, kLayoutFlags, text.c_str(), kLineSpacing);
        // Screen height 1080, margin 40 and text height 60 give an area from 980 to 1040.
        m_Area = TextRect{0, h - f32(m_BottomMargin) - height, w, h - f32(m_BottomMargin)};
    }
    return true;
}

bool VekSubtitles::Render() {
    // Only while running: once finished the line index is back at 0, and that
    // line must not show again.
    if (!m_Font || !m_Running || m_CurrentLine >= s32(m_Lines.size())) return true;
    const Line& line = m_Lines[size_t(m_CurrentLine)];
    // Between two lines the index already points at the next one, so its start time keeps it
    // hidden.
    if (m_Clock > line.m_Start)
        m_Font->RenderTextInRect(m_Area, 0, kLayoutFlags, Root::Get()->GetString(line.m_Key).c_str(), m_Color,
                                 kLineSpacing);
    return true;
}

void VekSubtitles::UpdateLayout() {
    if (m_AutomaticLayout) return;
    const f32 w = f32(Root::Get()->GetScreenWidth()), h = f32(Root::Get()->GetScreenHeight());
    const f32 scale = w / 1920.0f;
    // 1920x1200 gives picture 1080, bar 60 and bottom 1140, so the area is 1040 to 1140; 1600x1200
    // gives bar 150 and the area 1050 to 1200.
    const f32 picture = w * 9.0f / 16.0f;
    const f32 bar = (h - picture) / 2.0f;
    const f32 bottom = bar + picture;
    if (bar < 120.0f)
        m_Area = TextRect{0, bottom - 100.0f * scale, w, bottom};
    else
        m_Area = TextRect{0, bottom, w, h};
}

}  // namespace Vek

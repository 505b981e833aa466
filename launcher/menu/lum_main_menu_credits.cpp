// The credits of the main menu: lines of the string table rolling up over
// the blurred menu, with a scroll bar, the wheel and the left stick.
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/graphics_types.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/menu/lum_logo.h"
#include "launcher/menu/lum_main_menu.h"
#include "launcher/menu/lum_menu_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Indexed by the font number that BuildCredits passes on: 0 for descriptions, 1 for names, 2 for
// headings.
constexpr u32 kLineColors[3] = {0xFF58A5E1u, 0xFFFFFFFFu, 0xFFFFCD7Du};
constexpr u32 kPadStart = 4;
constexpr u32 kPadB = 3;

VekString Key(const char* format, s32 i, s32 j = 0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, i, j);
    return buffer;
}

// A line keeps only its font, so the number is found again by comparing pointers. With no drawer
// or no match the answer is 1, which is still a valid index into kLineColors.
s32 FontIndexOf(const LumCreditLine& line) {
    LumGUIDrawer* drawer = LumGUIDrawer::Get();
    for (s32 i = 0; drawer && i < 3; ++i)
        if (drawer->GetFont(i) == line.font.Get()) return i;
    return 1;
}

u8 EdgeAlpha(f32 v) { return u8(LumEaseInOut(std::clamp(v, 0.0f, 1.0f)) * 255.0f); }

}  // namespace

// Numbers start at 0 and must have no gaps: the first missing heading ends the list, the first
// missing name ends its section. A _head_rep string replaces the heading's text but counts only if
// the plain _head exists. Heights come back as whole numbers, so a heading 40.6 high at 0 puts its
// first name at 40 + 30 = 70.
void LumMainMenu::BuildCredits() {
    m_CreditLines.clear();
    Vek::Root* root = Vek::Root::Get();
    f32 y = 0;
    for (s32 i = 0;; ++i) {
        const VekString head = Key("cred%02d_head", i);
        if (!root->HasString(head)) break;
        const VekString rep = Key("cred%02d_head_rep", i);
        y += f32(AddCreditLine(root->HasString(rep) ? rep : head, 2, y) + 30);
        for (s32 j = 0;; ++j) {
            const VekString name = Key("cred%02d_%03d_name", i, j);
            if (!root->HasString(name)) break;
            y += f32(AddCreditLine(name, 1, y));
            const VekString desc = Key("cred%02d_%03d_desc", i, j);
            if (root->HasString(desc)) y += f32(AddCreditLine(desc, 0, y) + 15);
        }
    }
}

s32 LumMainMenu::AddCreditLine(const VekString& key, s32 font, f32 y) {
    LumCreditLine line;
    line.key = key;
    line.font = LumGUIDrawer::Get() ? LumGUIDrawer::Get()->GetFont(font) : nullptr;
    line.y = y;
    // Without a font the line is still stored, with height 0, and RenderCredits passes over it.
    if (line.font) {
        const Vek::TextRect r = line.font->GetTextRect(0, 0, Vek::Root::Get()->GetString(key).c_str());
        line.height = r.m_Bottom - r.m_Top;
    }
    m_CreditLines.push_back(line);
    return s32(line.height);
}

void LumMainMenu::StartCredits() {
    if (m_CreditsOpen) return;
    // Counted once per opening; the test of m_CreditsOpen above keeps a second call from raising
    // it again.
    ++Vek::Graphics::PostProcessRequests;
    m_CreditsOpen = true;
    LayoutCredits();
}

void LumMainMenu::GetCreditsScrollbarRect(Vek::Point3D_f32& pos, Vek::Point2D_f32& size) const {
    const f32 w = f32(LumScreenW()), h = f32(LumScreenH());
    pos = Vek::Point3D_f32(w - 160, 100, 0);
    size = Vek::Point2D_f32(h - 300, 19);
}

void LumMainMenu::LayoutCredits() {
    const f32 lastY = m_CreditLines.empty() ? 0 : m_CreditLines.back().y;
    if (!m_CreditsScrollbar) m_CreditsScrollbar = new Vek::GUIScrollbar("credits_scroll", 10, 10, 0, 150, 15);
    m_CreditsScroll = 0;
    Vek::Point3D_f32 pos;
    Vek::Point2D_f32 size;
    GetCreditsScrollbarRect(pos, size);
    m_CreditsScrollbar->SetPosition(pos);
    m_CreditsScrollbar->m_Size = size;
    const f32 h = f32(LumScreenH());
    // One visible height lets the first line start at the lower edge, the other is the bar's own
    // page, and 200 lets the last line roll out at the top. With a screen height of 1080 and a
    // last line at 3000, the total is 4760, the page 780 and the furthest scroll 3980.
    const f32 total = std::max(1.0f, 2 * (h - 300) + lastY + 200);
    m_CreditsScrollbar->m_Displayed = u32(std::max(0.0f, h - 300));
    m_CreditsScrollbar->SetResolution(u32(total));
    // Smoothing is off while the position returns to 0, and m_SmoothPosition is cleared by hand
    // because RenderCredits draws from it once smoothing is on again.
    m_CreditsScrollbar->SetSmooth(false);
    m_CreditsScrollbar->SetScrollPosition(0);
    m_CreditsScrollbar->Update(0.1f);
    m_CreditsScrollbar->SetSmooth(true);
    m_CreditsScrollbar->m_SmoothPosition = 0;
}

void LumMainMenu::UpdateCredits(VekTime dt) {
    Vek::GUIScrollbar* bar = m_CreditsScrollbar.Get();
    if (!bar) return;
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    bar->Update(dt);
    const s64 total = bar->m_Total, visible = bar->m_Displayed;
    bool scrolled = false;
    const s32 wheel = s32(input.GetWheelDelta());
    if (wheel != 0) {
        // Signed 64-bit arithmetic lets the step go below zero before it is clamped: from 100, a
        // wheel delta of 1 gives -100 and then 0.
        const s64 p = std::clamp<s64>(s64(bar->m_ScrollPos) - s64(wheel) * 200, 0, total);
        bar->SetScrollPosition(u32(std::clamp<s64>(p, 0, std::max<s64>(0, total - visible))));
        scrolled = true;
    }
    Vek::VekController* pad = input.m_ActiveController;
    if (pad && input.m_PadCursorCounter > 0 && input.m_PadInput && std::fabs(pad->m_LeftStickY) > 0.1f) {
        const s64 p = std::clamp<s64>(s64(bar->m_ScrollPos) - s64(dt * 5200 * pad->m_LeftStickY), 0, total);
        bar->SetScrollPosition(u32(p));
        scrolled = true;
    }
    // While the credits fade in, or the user moves the bar, the roll follows the bar, so it later
    // goes on from where the user left it.
    if ((m_CreditsActive && m_CreditsAlpha < 3) || bar->m_Dragging || scrolled) {
        m_CreditsScroll = f32(bar->m_ScrollPos);
    } else {
        const f32 end = f32(total - visible + 1);
        // The fraction is kept in m_CreditsScroll because the bar takes whole units only: at 60
        // steps a second the roll gains about 0.83 a step, which the bar alone would lose.
        m_CreditsScroll = std::min(m_CreditsScroll + 50 * dt, end);
        bar->SetScrollPosition(u32(std::min<s64>(s64(m_CreditsScroll), std::max<s64>(0, total - visible))));
        if (m_CreditsScroll >= end) m_CreditsActive = false;
    }
    // Credits that are already closing skip the tests below, but the scrolling above still runs
    // for them.
    if (!m_CreditsActive) return;
    const Vek::Point3D_f32 p = bar->GetPosition();
    const Vek::Point2D_f32 s = bar->m_Size;
    // A vertical bar: its size is (length, thickness).
    const bool outside = !root->IsCursorInRect(p.m_X - 10, p.m_Y - 10, p.m_X + s.m_Y + 10, p.m_Y + s.m_X + 10);
    if (input.IsKeyPressed(Vek::VK_LBUTTON) && outside) m_CreditsActive = false;
    if (pad && !input.m_InputBlocked && (pad->IsButtonPressed(kPadStart) || pad->IsButtonDown(kPadB)))
        m_CreditsActive = false;
}

void LumMainMenu::RenderCredits(VekTime dt) {
    Vek::GUIScrollbar* bar = m_CreditsScrollbar.Get();
    if (!bar) return;
    const f32 w = f32(LumScreenW());
    const f32 visible = f32(bar->m_Displayed);
    const f32 p = bar->GetSmooth() ? f32(s32(bar->m_SmoothPosition + 0.375f)) : f32(bar->m_ScrollPos);
    // Row 0 of the screen shows credits position top, and lines are visible from row 100 to 100 +
    // visible. With 780 visible and scroll 0, top is -880, so the first heading stands at row 880,
    // the lower edge.
    const f32 top = p - visible - 100, bottom = p - 100;
    const bool fading = m_CreditsAlpha < 3;
    if (fading) {
        // Opening, the lines reach full strength at m_CreditsAlpha 2. Closing, they fade between 3
        // and 1, so they are gone before RenderCreditsOverlay lowers the blur and the darkening
        // below 1.
        const f32 a = m_CreditsActive ? std::clamp(m_CreditsAlpha * 0.5f, 0.0f, 1.0f)
                                      : std::clamp((m_CreditsAlpha - 1) * 0.5f, 0.0f, 1.0f);
        Vek::Graphics::SetTextureCombineMode(3);
        Vek::Graphics::SetTextureConstantColor((u32(EdgeAlpha(a)) << 24) | 0xFFFFFFu);
    }
    const Vek::Root* root = Vek::Root::Get();
    for (const LumCreditLine& line : m_CreditLines) {
        if (line.y + line.height < top + 100 || line.y > bottom + 100 || !line.font) continue;
        const f32 d = line.y - top;
        Vek::Color color(kLineColors[FontIndexOf(line)]);
        const f32 e1 = d - 100;
        // A line fades over its own height as it crosses an edge: 40 high and 10 past the edge
        // gives 0.75 before easing. The minimum of 1 prevents a division by zero for a line
        // without height.
        const f32 height = std::max(1.0f, line.height);
        if (e1 <= 0) {
            color.SetA(EdgeAlpha(1 - (-e1) / height));
        } else {
            const f32 e2 = d - (visible + 100) + line.height;
            if (e2 > 0) color.SetA(EdgeAlpha(1 - e2 / height));
        }
        line.font->RenderTextInRectScale(Vek::TextRect{0, d, w, d + line.height}, 0, 10,
                                         const_cast<Vek::Root*>(root)->GetString(line.key).c_str(), 1.2f, color);
    }
    bar->Render(dt);
    if (fading) Vek::Graphics::SetTextureCombineMode(1);
}

void LumMainMenu::RenderCreditsOverlay(VekTime dt) {
    const f32 v = std::min(1.0f, m_CreditsAlpha);
    if (m_CreditsOpen) {
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSaturation, v);
        Vek::Graphics::RequestPostProcess(Vek::Graphics::kPostProcessSeparableBlur, v);
        Vek::Graphics::EndPostProcess();
    }
    // The blurred menu darkened, and the logo that slides down drawn before
    // the lines: they roll over both and stay readable.
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(0, 0, f32(LumScreenW()), f32(LumScreenH()), 0,
                            Vek::Color(0xFF000000u).ScaleAlpha(0.55f * v).m_Value);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(0, (f32(LumScreenH()) - 330) * LumEaseInOut(v));
    // m_Logo is used without a null test, so m_LogoShown may be true only while the logo exists.
    if (m_LogoShown) {
        m_Logo->Render(dt);
        Vek::Graphics::SetBlendMode(1);
    }
    // The slide is for the logo alone; the lines and the scroll bar need the untouched transform.
    Vek::Graphics::SetTransform(saved);
    RenderCredits(dt);
}

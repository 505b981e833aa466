/*
 * Stacks row widgets in a scrolling box, passes them input and draws them clipped to it. Layout
 * fits the scroll bar to the rows and puts the view back at the top, so adding a row, clearing,
 * resizing, moving and loading all reset the scroll position. UpdateAt turns the wheel and the
 * keys into pixel positions on the bar. UpdateAt and RenderAt walk the rows with the same running
 * offset, so a row takes input where it is drawn. m_Rows holds plain pointers that each own one
 * reference, given back in Clear or the destructor.
 */
#include "launcher/core/lum_widget_listbox.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_fields.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>

namespace {

void RegisterListProps(Vek::CppClass* c) {
    using L = LumWidgetListbox;
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_BackgroundColor>("Background Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_FirstItemColor>("First Item Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_OddItemColor>("Odd Item Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_EvenColor>("Even Color"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_Enabled>("Enabled"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_ShowFrame>("Show frame"));
    c->AddValueProperty(Vek::MakeGetSetProp<&L::GetFont, &L::SetFont>("Font"));
}

enum ListKey : u32 {
    kKeyPageUp = 0x21,
    kKeyPageDown = 0x22,
    kKeyEnd = 0x23,
    kKeyHome = 0x24,
};

constexpr u8 kListVersion = 2;
// Pixels scrolled for a wheel delta of 1.
constexpr f32 kWheelStep = 150;

}  // namespace

VEK_IMPLEMENT_CLASS(
    LumWidgetListbox, "LumWidgetListbox",
    Vek::ClassSpec<LumWidgetListbox>().ByName().Stored().Props(&RegisterListProps).Base<Vek::GUIWidget>())

LumWidgetListbox::LumWidgetListbox(const VekString& name, f32 x, f32 y, f32 z, f32 width, f32 height)
    : Vek::GUIWidget(name, x, y, z) {
    m_Size = Vek::Point2D_f32(width, height);
    m_Rows.reserve(16);
    Vek::Font* font = Vek::FontManager::Get()->GetFont(Vek::kDebugFontName, false);
    m_Font = font;
    // The list can be built while no drawer is current; the four colours then start from the
    // default colour.
    const Vek::Color panel = Vek::IGUIDrawer::GetCurrent() ? Vek::IGUIDrawer::GetCurrent()->GetColor(6) : Vek::Color();
    m_BackgroundColor = m_FirstItemColor = m_OddItemColor = m_EvenColor = panel;
    m_Scrollbar = new Vek::GUIScrollbar("sb", 10, 10, 0, 150, 15);
    LinkChild(m_Scrollbar.Get(), Vek::kGuiOwnerLink, false);
    // Layout uses the scroll bar without a check, so the bar has to exist by now.
    Layout();
}

LumWidgetListbox::~LumWidgetListbox() {
    // Unlinked while m_Scrollbar still holds the bar, since the pointer is needed for the call.
    UnlinkChild(m_Scrollbar.Get(), Vek::kGuiOwnerLink);
    for (Vek::GUIWidget* row : m_Rows) row->Release();
    m_Rows.clear();
    m_Scrollbar = nullptr;
    m_Font = nullptr;
}

s32 LumWidgetListbox::AddItem(Vek::GUIWidget* row, f32 x, f32 y) {
    if (!row) return -1;
    row->SetPosition(Vek::Point3D_f32(x, y, 0));
    m_Rows.push_back(row);
    // The height is read once, here. A row needs its final size before it is added, because the
    // total is not worked out again later.
    m_TotalHeight += row->GetSize().m_Y + y;
    Layout();
    return s32(m_Rows.size()) - 1;
}

void LumWidgetListbox::Clear() {
    // The rows leave the list before they are released, so code run by a row's destruction finds
    // an empty list rather than pointers to dying rows.
    std::vector<Vek::GUIWidget*> rows;
    rows.swap(m_Rows);
    for (Vek::GUIWidget* row : rows) row->Release();
    m_TotalHeight = 0;
    m_Selected = -1;
    Layout();
}

void LumWidgetListbox::SetSize(f32 width, f32 height) {
    m_Size = Vek::Point2D_f32(width, height);
    Layout();
}

void LumWidgetListbox::SetPosition(const Vek::Point3D_f32& position) {
    m_Position = position;
    Layout();
}

void LumWidgetListbox::Layout() {
    Vek::GUIScrollbar* sb = m_Scrollbar.Get();
    const f32 w = m_Size.m_X, h = m_Size.m_Y;
    sb->m_Position = Vek::Point3D_f32(m_Position.m_X + w - 18, m_Position.m_Y + 2, m_Position.m_Z);
    // Length comes first, then thickness: a list 250 high gets a bar 246 long and 16 thick.
    // RenderAt later sets its own place and size for the bar.
    sb->m_Size = Vek::Point2D_f32(h - 4, 16);
    if (!m_Enabled) {
        sb->m_Enabled = false;
        return;
    }
    // Everything fits, so there is nothing to scroll: in a list 250 high this holds for rows
    // totalling less than 246.
    if (h - 4 > m_TotalHeight) {
        sb->m_Displayed = 0;
        sb->SetScrollPosition(0);
        sb->m_Enabled = false;
        return;
    }
    sb->m_Enabled = true;
    sb->SetScrollPosition(0);
    // The range ends 10 pixels past the rows, so a total of 600 asks for 610. The maximum keeps a
    // negative number from wrapping into a huge unsigned one.
    sb->SetResolution(u32(std::max(0, LumWhole(m_TotalHeight + 10))));
    sb->m_Displayed = u32(std::max(0, LumWhole(h + 0.5f)));
}

bool LumWidgetListbox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    Vek::GUIScrollbar* sb = m_Scrollbar.Get();
    const f32 x0 = m_Position.m_X + x, y0 = m_Position.m_Y + y, w = m_Size.m_X, h = m_Size.m_Y;
    // The furthest scroll position: 610 in all with 250 displayed gives 360. The subtraction is
    // signed so that a displayed part larger than the total gives 0 instead of wrapping.
    const s64 last = std::max<s64>(s64(sb->m_Total) - s64(sb->m_Displayed), 0);
    auto scrollTo = [sb, last](s64 p) { sb->SetScrollPosition(u32(std::clamp<s64>(p, 0, last))); };
    const s64 p = s64(sb->GetScrollPosition());

    // The 20 pixels at the right belong to the scroll bar.
    if (root->IsCursorInRect(x0, y0, x0 + w - 20, y0 + h)) {
        // A positive delta moves the view up: a delta of 1 at position 400 leads to 250.
        const s64 k = s64(LumWhole(input.GetWheelDelta())) * s64(kWheelStep);
        if (k != 0) {
            input.BlockForFrame();
            if (m_TotalHeight > h)
                scrollTo(p - k);
            else
                Layout();
        }
    }
    if (m_Enabled) {
        // A page keeps 20 pixels of the old view: 250 displayed moves by 230. The keys read the
        // bar's position afresh because the wheel may just have changed it, leaving p out of date.
        const s64 page = std::max<s64>(s64(sb->m_Displayed) - 20, 0);
        if (input.IsKeyPressed(kKeyPageDown)) scrollTo(s64(sb->m_ScrollPos) + page);
        if (input.IsKeyPressed(kKeyPageUp)) scrollTo(s64(sb->m_ScrollPos) - page);
        if (input.IsKeyPressed(kKeyHome)) scrollTo(0);
        if (input.IsKeyPressed(kKeyEnd)) scrollTo(last);

        // Only rows at least partly in view take their input; a row may
        // change the list meanwhile, so the walk holds them.
        const f32 pos = f32(sb->GetScrollPosition());
        std::vector<Vek::RefPtr<Vek::GUIWidget>> rows(m_Rows.begin(), m_Rows.end());
        f32 a = 0;
        for (const auto& row : rows) {
            const f32 r = row->GetSize().m_Y;
            // A row that only touches an edge is out of view. At position 100, a row from 60 to
            // 100 is skipped and one from 60 to 101 is updated.
            if (a + r > pos && pos + h > a) row->UpdateAt(dt, x0, y0 - pos + a, m_Position.m_Z + z);
            a += r;
        }
    }
    sb->UpdateAt(dt, x, y, z);
    return Vek::GUIWidget::UpdateAt(dt, x, y, z);
}

bool LumWidgetListbox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    const f32 x0 = m_Position.m_X + x, y0 = m_Position.m_Y + y, w = m_Size.m_X, h = m_Size.m_Y;
    Vek::GUIScrollbar* sb = m_Scrollbar.Get();
    // Drawn 20 pixels right of the box, 20 pixels thick.
    sb->m_Position = Vek::Point3D_f32(m_Position.m_X + w + 20, m_Position.m_Y + 3, 0);
    sb->m_Size = Vek::Point2D_f32(h - 6, 20);
    {
        // The narrowed clip is meant for the rows and the background only; the block closes before
        // the scroll bar, which lies outside the box, is drawn.
        Vek::Graphics::SavedClip saved;
        Vek::ClipRect current;
        const bool had = Vek::Graphics::GetClipRect(&current);
        const Vek::ClipRect box =
            Vek::Graphics::IntersectClip(Vek::ClipRect{x0, y0, x0 + w, y0 + h}, had ? &current : nullptr);
        Vek::Graphics::SetClipRect(&box);
        Vek::Graphics::SetClipInScreenSpace(false);

        const f32 pos = f32(sb->GetScrollPosition());
        std::vector<Vek::RefPtr<Vek::GUIWidget>> rows(m_Rows.begin(), m_Rows.end());
        f32 a = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const f32 r = rows[i]->GetSize().m_Y;
            if (a + r > pos && pos + h > a) {
                // The colour follows the index in the list, not the place on screen, so a row
                // keeps its colour while scrolling: 0 first, 1 and 3 odd, 2 and 4 even.
                const Vek::Color c = i == 0 ? m_FirstItemColor : (i % 2) ? m_OddItemColor : m_EvenColor;
                const f32 top = y0 - pos + a;
                // The row drawn before may have left a texture set, which would show in this plain
                // rectangle.
                Vek::Graphics::SetTexture(nullptr);
                Vek::Graphics::DrawRect(x0, top, x0 + w, top + r, 0, c.m_Value);
                rows[i]->RenderAt(dt, x0, top, m_Position.m_Z + z, &box);
            }
            // Rows out of view count too, or the later ones would move up.
            a += r;
        }
        // Fills what the rows leave free: rows totalling 100 in a box 250 high, unscrolled, leave
        // 100 to 250. An empty list is filled whole.
        if (a - pos < h) {
            Vek::Graphics::SetTexture(nullptr);
            Vek::Graphics::DrawRect(x0, std::max(y0, y0 - pos + a), x0 + w, y0 + h, 0, m_BackgroundColor.m_Value);
        }
    }
    if (m_ShowFrame)
        if (LumGUIDrawer* drawer = LumGUIDrawer::Get()) drawer->DrawWindowFrame(x0, y0, w, h, 1, 1.0f);
    // Takes the caller's clip, not the box, which would cut the bar away.
    sb->RenderAt(dt, x, y, z, clip);
    return true;
}

bool LumWidgetListbox::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    Vek::GUIFields f(ser);
    u8 version = kListVersion;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > kListVersion) return false;
    // The order of these calls is the record's layout for both saving and loading, so a new field
    // belongs at the end behind a version test.
    f.Bool(m_Enabled)
        .U32(m_BackgroundColor.m_Value)
        .U32(m_FirstItemColor.m_Value)
        .U32(m_OddItemColor.m_Value)
        .U32(m_EvenColor.m_Value)
        .FontRef(m_Font);
    // A version 1 record ends before this field, and m_ShowFrame then keeps the value it had.
    if (version >= 2) f.Bool(m_ShowFrame);
    // Loading may have changed the size or m_Enabled, and the scroll bar depends on both.
    if (f.Ok() && f.IsLoading()) Layout();
    return f.Ok();
}

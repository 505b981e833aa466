/*
 * Keeps the rows, the selected index and an owned scroll bar in step. Mouse and keys change the
 * selection, and the scroll position maps screen rows to item indices. Changes of items, size or
 * position run through Layout, which refits the scroll bar and returns the view to the top. Each
 * update handles the mouse, then the keys, then the scroll bar, and drawing is left to the current
 * drawer.
 */
#include "engine/gui/gui_listbox.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterListboxProps(CppClass* c) {
    using L = GUIListbox;
    c->AddValueProperty(MakeMemberGetSetProp<&L::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&L::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeGetSetProp<&L::GetFont, &L::SetFont>("Font"));
}

enum ListKey : u32 {
    kListEnter = 0x0D,
    kListPageUp = 0x21,
    kListPageDown = 0x22,
    kListEnd = 0x23,
    kListHome = 0x24,
    kListLeft = 0x25,
    kListUp = 0x26,
    kListRight = 0x27,
    kListDown = 0x28,
};

// 1.5 lines of the font; 0 without one (or for a font without height).
f32 RowPitch(const Font* font) { return font ? f32(font->GetFontHeight()) * 1.5f : 0.0f; }

}  // namespace

VEK_IMPLEMENT_CLASS(GUIListbox, "GUIListbox",
                    ClassSpec<GUIListbox>().ByName().Stored().Props(&RegisterListboxProps).Base<GUIWidget>())

GUIListbox::GUIListbox(const VekString& name, f32 x, f32 y, f32 z, f32 width, f32 height) : GUIWidget(name, x, y, z) {
    m_Size = Point2D_f32(width, height);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontCheckbox));
        m_FilterColor = drawer->GetColor(kGuiColorFilter);
    }
    // The position and size given here do not last: Layout replaces both. The font is chosen
    // earlier because the number of visible rows depends on it.
    m_Scrollbar = new GUIScrollbar("sb", 10, 10, 0, 150, 15);
    LinkChild(m_Scrollbar.Get(), kGuiOwnerLink, false);
    Layout();
    m_Selected = -1;
}

GUIListbox::~GUIListbox() {
    // Unlinked before the reference is dropped: the link holds no reference, so a scroll bar kept
    // alive elsewhere would otherwise point to a destroyed list box.
    UnlinkChild(m_Scrollbar.Get(), kGuiOwnerLink);
    m_Scrollbar = nullptr;
}

// The pitch is truncated, so a font height of 13 gives 19.5 and then 19. The fallback also covers
// a font without height, which matters because callers divide by this value.
u32 GUIListbox::GetRowHeight() const {
    const u32 height = u32(RowPitch(m_Font.Get()));
    return height ? height : 10;
}

u32 GUIListbox::GetVisibleRows() const {
    const f32 pitch = RowPitch(m_Font.Get());
    if (pitch <= 0) return 1;
    // With a height of 250 and a pitch of 24 this is 10.4 + 1, cut to 11 rows. The clamp keeps a
    // negative height from being converted to unsigned.
    return u32(std::max(m_Size.m_Y / pitch + 1, 0.0f));
}

void GUIListbox::SetFont(Font* font) { m_Font = font; }

void GUIListbox::SetSize(f32 width, f32 height) {
    const f32 row = f32(GetRowHeight());
    // Rounds to the nearest row count, never below one: with rows of 24, a height of 250 becomes
    // 240 and 40 becomes 48.
    m_Size = Point2D_f32(width, f32(s32(std::max(height, row) / row + 0.5f)) * row);
    Layout();
}

void GUIListbox::SetPosition(const Point3D_f32& position) {
    m_Position = position;
    Layout();
}

s32 GUIListbox::AddItem(const char* text, const char* text2, uintptr_t userData) {
    m_Items.push_back(GUIListboxItem{VekString(text ? text : ""), VekString(text2 ? text2 : ""), userData});
    Layout();
    return s32(m_Items.size()) - 1;
}

// The scroll bar is placed in the same coordinates as the list box, so a move or resize has to
// come through here.
void GUIListbox::Layout() {
    GUIScrollbar* sb = m_Scrollbar.Get();
    sb->m_Position = Point3D_f32(m_Position.m_X + m_Size.m_X - 18, m_Position.m_Y + 2, m_Position.m_Z);
    // X is the length along the edge and Y the thickness. Starting 18 from the right with a
    // thickness of 16 leaves a margin of 2, as at the top and bottom.
    sb->m_Size = Point2D_f32(m_Size.m_Y - 4, 16);
    if (!m_Enabled) {
        sb->m_Enabled = false;
        return;
    }
    const u32 count = u32(m_Items.size()), visible = GetVisibleRows();
    // All rows fit, so the bar is switched off and its position reset. Other code reads
    // sb->m_Enabled as "there is something to scroll".
    if (count <= visible) {
        sb->m_Displayed = 0;
        sb->m_ScrollPos = 0;
        sb->m_Animating = sb->m_Smooth;
        sb->m_Enabled = false;
        return;
    }
    sb->m_Enabled = true;
    sb->SetScrollPosition(0);
    sb->SetResolution(count);
    sb->m_Displayed = visible;
}

void GUIListbox::Raise(Event& event) {
    NotifyParents(event);
    RaiseGuiEvent(kGuiEventListSelection);
}

void GUIListbox::SelectAtCursor(f32 y0, Event& event) {
    const f32 cursorY = f32(Root::Get()->GetInput().m_CursorY);
    // With scroll position 5, y0 at 100, rows of 24 and the cursor at 150, 50 / 24 gives 2 and the
    // row is 7. A click below the last row or on the selected one raises nothing.
    const s64 row = s64(m_Scrollbar->GetScrollPosition()) + s64((cursorY - y0) / f32(GetRowHeight()));
    if (row < 0 || row >= s64(m_Items.size()) || row == m_Selected) return;
    m_Selected = s32(row);
    Raise(event);
}

// Each key is tested on its own, so two pressed in one frame both act. Unlike the mouse, a
// navigation key raises its event even when the selection stays where it was.
void GUIListbox::TakeKeys() {
    const InputState& in = Root::Get()->GetInput();
    GUIScrollbar* sb = m_Scrollbar.Get();
    const s64 count = s64(m_Items.size()), visible = s64(GetVisibleRows());
    auto scrollPos = [sb] { return s64(sb->GetScrollPosition()); };
    // Clamped while still signed; a negative position would turn into a huge unsigned one.
    auto scrollTo = [sb](s64 p) { sb->SetScrollPosition(u32(std::max<s64>(p, 0))); };
    // An empty list keeps "none" selected whatever the key.
    auto select = [&](s64 row) { m_Selected = count > 0 ? s32(row) : -1; };
    auto selection = [this] {
        GUISelectionEvent event(m_EventID, this);
        Raise(event);
    };
    if (in.IsKeyPressed(kListUp)) {
        // With nothing selected, -1 - 1 is raised to 0, so Up picks the first row.
        select(std::max<s64>(m_Selected - 1, 0));
        if (m_Selected < scrollPos()) scrollTo(scrollPos() - 1);
        selection();
    }
    if (in.IsKeyPressed(kListPageDown) || in.IsKeyPressed(kListRight)) {
        select(std::min<s64>(m_Selected + visible, count - 1));
        // The new selection becomes the last visible row: from row 3 with 11 visible, row 14 is
        // selected and the view starts at 4.
        scrollTo(m_Selected - visible + 1);
        selection();
    }
    if (in.IsKeyPressed(kListDown)) {
        select(std::min<s64>(m_Selected + 1, count - 1));
        // With 11 visible rows and the view at 0, selecting row 11 moves the view to 1.
        if (m_Selected - scrollPos() >= visible) scrollTo(scrollPos() + 1);
        selection();
    }
    if (in.IsKeyPressed(kListPageUp) || in.IsKeyPressed(kListLeft)) {
        select(std::max<s64>(m_Selected - visible, 0));
        // Paging up puts the selection at the top of the view instead: from row 14 with 11
        // visible, both become 3.
        scrollTo(m_Selected);
        selection();
    }
    if (in.IsKeyPressed(kListHome)) {
        select(0);
        scrollTo(0);
        selection();
    }
    if (in.IsKeyPressed(kListEnd)) {
        select(count - 1);
        // The scroll bar holds the view to the last page; a list whose rows
        // all fit has nothing to scroll.
        scrollTo(sb->m_Enabled ? count - 1 : 0);
        selection();
    }
    // Enter does not require a selected row, so receivers must be ready for m_Selected being -1.
    if (in.IsKeyPressed(kListEnter)) {
        GUINotifyEvent activate(m_EventID, this);
        Raise(activate);
    }
}

bool GUIListbox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    Root* root = Root::Get();
    const InputState& in = root->GetInput();
    const f32 x0 = m_Position.m_X + x, y0 = m_Position.m_Y + y;
    // The 20 pixels at the right belong to the scroll bar.
    if (root->IsCursorInRect(x0, y0, x0 + m_Size.m_X - 20, y0 + m_Size.m_Y)) {
        // The wheel needs only the cursor over the rows, not the focus. A positive delta scrolls
        // towards the top.
        const s32 wheel = s32(in.GetWheelDelta());
        if (wheel != 0 && m_Items.size() > GetVisibleRows())
            m_Scrollbar->SetScrollPosition(u32(std::max<s64>(s64(m_Scrollbar->GetScrollPosition()) - wheel, 0)));
        const bool active = m_Font && m_Enabled;
        // Only a list box that had or gets the focus on its own takes the click.
        if (active && in.IsKeyPressed(VK_LBUTTON) && (GetFocusedWidget() == this || SetFocusedWidget(this))) {
            GUISelectionEvent event(m_EventID, this);
            SelectAtCursor(y0, event);
        }
        // The right button may change the selection but leaves the focus alone.
        if (active && in.IsKeyPressed(VK_RBUTTON)) {
            GUIAltNotifyEvent event(m_EventID, this);
            SelectAtCursor(y0, event);
        }
        if (active && in.IsKeyPressed(VK_DOUBLECLICK_L)) {
            GUINotifyEvent event(m_EventID, this);
            Raise(event);
        }
    }
    if (m_Enabled && GetFocusedWidget() == this) TakeKeys();
    // The scroll bar is not a child, so the widget's own update does not reach it. It gets the
    // same offsets because Layout already added the list box's position.
    m_Scrollbar->UpdateAt(dt, x, y, z);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateListbox(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIListbox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawListbox(this, dt, x, y, z, clip) : true;
}

bool GUIListbox::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 2;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 2) return false;
    f.Bool(m_Enabled).U32(m_FilterColor.m_Value);
    if (version >= 2) f.FontRef(m_Font);
    // The enabled flag and the font have just changed, and both decide how the scroll bar is
    // fitted.
    if (f.Ok() && f.IsLoading()) Layout();
    return f.Ok();
}

}  // namespace Vek

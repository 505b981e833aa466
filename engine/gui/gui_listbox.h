#pragma once
// The text list: rows of two texts and a user datum, one selected row (-1
// for none), mouse wheel and keyboard navigation and an embedded vertical
// scroll bar "sb" along its right edge. The rows are as high as 1.5 lines of
// its font; selections go to the parents as GUISelectionEvent (left click,
// keys), GUIAltNotifyEvent (right click) and GUINotifyEvent (double click,
// Enter), each followed by drawer code 16. The scroll bar is not a child: the
// list box links itself as its parent (group 666, no reference), so the
// scroll bar's notifications reach it. An empty list keeps "none" selected.
//
// Record (after the widget's): u8 version 2 (0 refused), u8 enabled, u32
// filter colour, v2: u8 has-font and the font's name. Items and the
// selection are not stored.

#include "engine/gui/gui_scrollbar.h"

#include <vector>

namespace Vek {

struct GUIListboxItem {
    VekString m_Text;
    VekString m_Text2;
    // The caller's value, never shown.
    uintptr_t m_UserData = 0;
};

class GUIListbox : public GUIWidget {
    VEK_DECLARE_CLASS(GUIListbox)
    explicit GUIListbox(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                        f32 width = 250, f32 height = 250);
    ~GUIListbox() override;

    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) override;
    bool Serialize(ObjectSerializator* ser) override;
    // The height becomes a whole number of rows.
    void SetSize(f32 width, f32 height) override;
    void SetPosition(const Point3D_f32& position) override;

    // Appends a row (null text: empty) and returns its index; the view
    // returns to the top.
    s32 AddItem(const char* text, const char* text2 = nullptr, uintptr_t userData = 0);
    // Reference counted: the new font gains a reference before the old one loses its.
    void SetFont(Font* font);
    Font* GetFont() const { return m_Font.Get(); }
    // Rows shown at once, a partly shown last row included (1 without a font).
    u32 GetVisibleRows() const;
    // The height of a row in whole pixels (10 without a font).
    u32 GetRowHeight() const;
    GUIScrollbar* GetScrollbar() const { return m_Scrollbar.Get(); }

    std::vector<GUIListboxItem> m_Items;
    s32 m_Selected = -1;
    RefPtr<Font> m_Font;
    Color m_FilterColor;
    RefPtr<GUIScrollbar> m_Scrollbar;
    bool m_Enabled = true;

private:
    // Places the scroll bar along the right edge and fits it to the rows; the
    // view returns to the top.
    void Layout();
    // A row change by the mouse at the cursor; the event when it changed.
    void SelectAtCursor(f32 y0, Event& event);
    void TakeKeys();
    // Tells the parents and the drawer (code 16).
    void Raise(Event& event);
};

}  // namespace Vek

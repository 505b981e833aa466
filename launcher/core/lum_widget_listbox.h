#pragma once
// The launcher's scrolling list of widgets: each row is a widget of its own
// height (a text, a button, an avatar), stacked from the top over
// alternating row colours inside an optional launcher window frame, and
// scrolled pixel by pixel with the wheel, Page Up, Page Down, Home and End or
// the scroll bar beside it. The rows take their own input; the list has no
// selection logic. It draws itself, not through a drawer slot.
//
// Record (after the widget's): u8 version 2 (0 refused), u8 enabled, u32
// background, first, odd and even row colours, u8 has-font and the font's
// name; v2: u8 show frame. Rows are not stored.

#include "engine/gui/gui_scrollbar.h"

#include <vector>

class LumWidgetListbox : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumWidgetListbox)
    explicit LumWidgetListbox(const VekString& name = VekString("unnamed"), f32 x = 10, f32 y = 10, f32 z = 0,
                              f32 width = 250, f32 height = 250);
    ~LumWidgetListbox() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void SetSize(f32 width, f32 height) override;
    void SetPosition(const Vek::Point3D_f32& position) override;
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Appends the row, placed at (x, y) within its slot; the list takes over
    // the caller's reference. The index of the new row.
    s32 AddItem(Vek::GUIWidget* row, f32 x, f32 y);
    // Releases every row; the view returns to the top.
    void Clear();
    // Reference counted: the new font gains a reference before the old one loses its.
    void SetFont(Vek::Font* font) { m_Font = font; }
    Vek::Font* GetFont() const { return m_Font.Get(); }
    Vek::GUIScrollbar* GetScrollbar() const { return m_Scrollbar.Get(); }

    std::vector<Vek::GUIWidget*> m_Rows;
    // Kept for owners; only Clear changes it.
    s32 m_Selected = -1;
    // The rows' heights with their y placements; scroll positions are pixels.
    f32 m_TotalHeight = 0;
    Vek::RefPtr<Vek::Font> m_Font;
    Vek::Color m_BackgroundColor;
    Vek::Color m_FirstItemColor;
    Vek::Color m_OddItemColor;
    Vek::Color m_EvenColor;
    Vek::RefPtr<Vek::GUIScrollbar> m_Scrollbar;
    bool m_Enabled = true;
    bool m_ShowFrame = true;

private:
    // Places and fits the scroll bar; the view returns to the top.
    void Layout();
};

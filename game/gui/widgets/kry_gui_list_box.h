#pragma once
// The game's scrolling list: its children are sections, each under a header
// band that carries the section's label. The list scrolls by the mouse wheel
// and its own scroll bar; the header of the topmost visible section sticks to
// the top until the next header pushes it away, and the rows fade out at the
// bottom edge. Rows are list-box buttons and sprites, clipped to their section.
//
// Record (after the widget's): u8 version 3 (0 refused), u8 active, u8
// has-font and the font's name; v2: f32 header height, fading height,
// scroll bar top margin, bottom margin; v3: f32 header right margin.

#include "engine/graphics/text/font.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_scrollbar.h"
#include "engine/gui/gui_sprite_widget.h"
#include "game/cards/widget/kry_card_screens.h"

// A section clips the card widgets in it (and their hit rectangles) to the
// clip it was last drawn with, and scrolls its list to show a card.
class KryGUIListBoxSection : public Vek::GUIWidget, public KryICardClipArea {
    VEK_DECLARE_CLASS(KryGUIListBoxSection)
    explicit KryGUIListBoxSection(const VekString& name = VekString("unnamed"));

    bool IsCardPane() const override { return false; }
    bool GetCardClipRect(Vek::ClipRect& rect) const override;
    void ScrollToShow(const Vek::ClipRect& rect) override;

    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
    // Keeps the clip it is drawn with (cut to its own rectangle when it clips to itself).
    void UpdateClip(f32 x, f32 y, f32 z, const Vek::ClipRect* clip);

    Vek::Point2D_f32 m_Offset;
    f32 m_Depth = 0;
    Vek::ClipRect m_ClipRect;
    bool m_HasClip = false;
    bool m_ClipToSelf = false;
};

// Rows of a section; classes of their own so that frames find rows by class.
class KryGUIListBoxButton : public Vek::GUIButton {
    VEK_DECLARE_CLASS(KryGUIListBoxButton)
    explicit KryGUIListBoxButton(const VekString& name = VekString("unnamed"));
};

class KryGUIListBoxSprite : public Vek::GUISpriteWidget {
    VEK_DECLARE_CLASS(KryGUIListBoxSprite)
    explicit KryGUIListBoxSprite(const VekString& name = VekString("unnamed"));
};

class KryGUIListBox : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIListBox)
    explicit KryGUIListBox(const VekString& name = VekString("unnamed"));
    ~KryGUIListBox() override;

    bool Serialize(Vek::ObjectSerializator* ser) override;
    void SetSize(f32 width, f32 height) override;
    void SetPosition(const Vek::Point3D_f32& position) override;
    // False when a section asked to stop.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // Places the scroll bar at the right edge and fits it to the content;
    // the view returns to the top.
    void UpdateScrollbar();
    // The child widget at the index in enumeration order; null past the end.
    Vek::GUIWidget* GetItem(u32 index);
    // The first section, or null.
    KryGUIListBoxSection* FirstSection();
    // The sum of the sections' heights plus a header band each.
    f32 ComputeContentHeight();
    bool IsScrollbarShown() const { return m_ScrollbarShown; }

    void SetFont(Vek::Font* font) { m_Font = font; }
    Vek::Font* GetFont() const { return m_Font.Get(); }
    void SetScrollbarTopMargin(f32 v);
    f32 GetScrollbarTopMargin() const { return m_ScrollbarTopMargin; }
    void SetScrollbarBottomMargin(f32 v);
    f32 GetScrollbarBottomMargin() const { return m_ScrollbarBottomMargin; }

    Vek::RefPtr<Vek::Font> m_Font;
    // The paper of the fade bands and where it lines up with the frame's.
    Vek::RefPtr<Vek::Texture> m_PaperTexture;
    Vek::Point2D_f32 m_PaperOffset;
    f32 m_ContentHeight = 0;
    f32 m_SectionHeaderHeight = 40;
    f32 m_FadingAreaHeight = 13;
    f32 m_SectionHeaderRightMargin = 13;
    Vek::RefPtr<Vek::GUIScrollbar> m_Scrollbar;
    f32 m_ScrollbarTopMargin = 0;
    f32 m_ScrollbarBottomMargin = 0;
    bool m_Active = true;

    // The two passes the game's look draws: the sections with their headers
    // and the scroll bar's track; the fade bands and the scroll bar's thumb
    // (inside a frame, after the frame's other layers).
    void DrawContents(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    void DrawOverlay(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);

private:
    // The list's rectangle at the offset, cut to the clips in force, and
    // the section whose header sticks to its top.
    struct View {
        f32 m_Left = 0, m_Top = 0, m_Right = 0, m_Bottom = 0, m_Scroll = 0;
        Vek::ClipRect m_Rect;
        Vek::GUIWidget* m_Sticky = nullptr;
        f32 m_StickyTop = 0;
    };
    View GetView(f32 x, f32 y, const Vek::ClipRect* clip);
    static bool ContentsHalf(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    static bool OverlayHalf(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip);
    void DrawHeader(Vek::GUIWidget* section, f32 left, f32 top, f32 z);

    bool m_ScrollbarShown = false;
};

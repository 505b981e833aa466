/*
 * Stacks child widgets in one scrolling column, each below a header band. UpdateAt measures the
 * children, applies the mouse wheel to the scroll bar and hands each child its place; RenderAt
 * then draws in two passes, contents and overlay. Both passes begin with GetView, which works out
 * the scroll offset, the clip and the sticky header from the same state, so they agree as long as
 * nothing scrolls between them. A section records the clip it is drawn with, and its cards'
 * clipping and ScrollToShow depend on that record. Whatever changes the list's place, size or
 * content height has to end in UpdateScrollbar.
 */
#include "game/gui/widgets/kry_gui_list_box.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_fields.h"
#include "engine/gui/gui_frame.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/gui/look/kry_gui_params.h"

#include <algorithm>
#include <cmath>

namespace {

// The frames' inner background, under the fade bands.
constexpr u32 kFadeColor = 0x353631u;

void RegisterListBoxProps(Vek::CppClass* c) {
    using L = KryGUIListBox;
    c->AddGroupProperty(new Vek::GroupProperty("Sections", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_SectionHeaderHeight>("Section Header Height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_FadingAreaHeight>("Fading Area Height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&L::m_SectionHeaderRightMargin>("Section Header Right Margin"));
    // The two margins go through setters because the bar has to be placed again at once. A new
    // header height needs no setter: it changes the content height, which UpdateAt compares on
    // each call.
    c->AddValueProperty(
        Vek::MakeGetSetProp<&L::GetScrollbarTopMargin, &L::SetScrollbarTopMargin>("Scrollbar top margin"));
    c->AddValueProperty(
        Vek::MakeGetSetProp<&L::GetScrollbarBottomMargin, &L::SetScrollbarBottomMargin>("Scrollbar bottom margin"));
}

void RegisterSectionProps(Vek::CppClass* c) {
    c->AddGroupProperty(new Vek::GroupProperty("Contents", 0, Vek::kGuiWidgets, Vek::GUIWidget::StaticGetClass()));
}

// Copies the child list with a reference to each widget, so a child that adds or removes widgets
// while it is updated or drawn neither breaks the caller's loop nor frees a widget still in use.
std::vector<Vek::RefPtr<Vek::GUIWidget>> Children(Vek::GUIWidget* w) {
    return std::vector<Vek::RefPtr<Vek::GUIWidget>>(w->m_Widgets.begin(), w->m_Widgets.end());
}

// A band of the frame's paper in the frames' inner background, lined up
// with the paper of the frame around the list (offset in texture pixels).
void FadeBand(Vek::Texture* paper, Vek::Point2D_f32 offset, f32 left, f32 top, f32 right, f32 bottom, f32 z,
              f32 topOpacity, f32 bottomOpacity) {
    // A fading height of 0 gives top equal to bottom, and then nothing is drawn.
    if (bottom <= top) return;
    // The opacity goes into the top byte above the colour. The clamp keeps values outside 0 to 1
    // from spilling out of that byte; 0.5 becomes 127, giving 0x7F353631.
    auto colour = [](f32 o) { return (u32(std::clamp(o, 0.0f, 1.0f) * 255.0f) << 24) | kFadeColor; };
    const u32 t = colour(topOpacity), b = colour(bottomOpacity);
    Vek::Graphics::SetTexture(paper ? paper->GetDeviceTexture() : nullptr);
    // A missing or zero-sized paper counts as 1 by 1, so the tile size passed on is never 0.
    const f32 pw = paper && paper->GetWidth() ? f32(paper->GetWidth()) : 1.0f;
    const f32 ph = paper && paper->GetHeight() ? f32(paper->GetHeight()) : 1.0f;
    Vek::Graphics::DrawRectTiledGradient(left, top, right, bottom, z, t, t, b, b, pw, ph, offset.m_X, offset.m_Y);
    Vek::Graphics::SetTexture(nullptr);
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIListBoxSection, "KryGUIListBoxSection",
                    Vek::ClassSpec<KryGUIListBoxSection>().ByName().Stored().Props(&RegisterSectionProps).Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(KryGUIListBoxButton, "KryGUIListBoxButton",
                    Vek::ClassSpec<KryGUIListBoxButton>().ByName().Stored().Base<Vek::GUIButton>())
VEK_IMPLEMENT_CLASS(KryGUIListBoxSprite, "KryGUIListBoxSprite",
                    Vek::ClassSpec<KryGUIListBoxSprite>().ByName().Stored().Base<Vek::GUISpriteWidget>())
VEK_IMPLEMENT_CLASS(KryGUIListBox, "KryGUIListBox",
                    Vek::ClassSpec<KryGUIListBox>().ByName().Stored().Props(&RegisterListBoxProps).Base<Vek::GUIWidget>())

KryGUIListBoxSection::KryGUIListBoxSection(const VekString& name) : Vek::GUIWidget(name) { m_Size = {250, 250}; }

// Leaves rect untouched and returns false while no clip is recorded, so callers must test the
// result before they use rect.
bool KryGUIListBoxSection::GetCardClipRect(Vek::ClipRect& rect) const {
    if (!m_HasClip) return false;
    rect = m_ClipRect;
    return true;
}

// Moves the list by the least distance that brings rect inside the clip of the last draw. With a
// clip from 100 to 300, a card from 280 to 340 moves the list by 40. The top edge is tested first,
// so a card that sticks out at both ends is aligned by its top. Rounding goes away from zero, so
// no fraction of a pixel stays hidden: a top at 90.5 against 100 gives -10.
void KryGUIListBoxSection::ScrollToShow(const Vek::ClipRect& rect) {
    auto* list = Vek::VekCast<KryGUIListBox>(FindParent(VekString(), KryGUIListBox::StaticGetClass(), true));
    if (!list || !list->m_Scrollbar || !m_HasClip) return;
    // The list's scroll position counts pixels of its content.
    s32 move = 0;
    if (rect.m_Top < m_ClipRect.m_Top)
        move = s32(std::floor(rect.m_Top - m_ClipRect.m_Top));
    else if (rect.m_Bottom > m_ClipRect.m_Bottom)
        move = s32(std::ceil(rect.m_Bottom - m_ClipRect.m_Bottom));
    if (move == 0) return;
    const s32 at = s32(list->m_Scrollbar->GetScrollPosition()) + move;
    // The position is unsigned, so a negative sum is cut to 0 first; converted as it is, it would
    // become a huge position.
    list->m_Scrollbar->SetScrollPosition(u32(std::max(0, at)));
}

// Runs at each draw, before the children, and stores what GetCardClipRect and ScrollToShow read
// later.
void KryGUIListBoxSection::UpdateClip(f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    m_HasClip = clip != nullptr;
    if (clip) m_ClipRect = *clip;
    if (m_ClipToSelf) {
        const Vek::TextRect r = GetRect(x, y, z);
        const Vek::ClipRect own{r.m_Left, r.m_Top, r.m_Right, r.m_Bottom};
        m_ClipRect = Vek::Graphics::IntersectClip(own, clip);
        // A section that clips to itself has a clip even when the caller passed none.
        m_HasClip = true;
    }
    m_Offset = {x, y};
    m_Depth = z;
}

// The clip is recorded before the children are drawn, so a card that asks for it while drawing
// gets the one of this frame. With no current drawer nothing is drawn and the result is still
// true.
bool KryGUIListBoxSection::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    UpdateClip(x, y, z, clip);
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawChildren(this, dt, x, y, z, m_HasClip ? &m_ClipRect : nullptr) : true;
}

KryGUIListBoxButton::KryGUIListBoxButton(const VekString& name) : Vek::GUIButton(name, 10, 10, 0, 0, 1, true, false, 200, 40) {
    m_Label = VekString();
}

KryGUIListBoxSprite::KryGUIListBoxSprite(const VekString& name) : Vek::GUISpriteWidget(name, nullptr, u32(-1)) {}

KryGUIListBox::KryGUIListBox(const VekString& name) : Vek::GUIWidget(name, 10, 10, 0) {
    m_Size = {250, 250};
    // The member takes its own reference before the one from GetFont is released; in the reverse
    // order the font could be freed in between. The paper below is handled the same way.
    if (Vek::FontManager* fonts = Vek::FontManager::Get())
        if (Vek::Font* f = fonts->GetFont(VekString("fonts\\fontin15ptbold.vek_fnt"), true)) {
            m_Font = f;
            f->Release();
        }
    if (Vek::TextureManager* textures = Vek::TextureManager::Get())
        if (Vek::Texture* paper = textures->GetResource("textures\\paper_treat.tex", true)) {
            m_PaperTexture = paper;
            paper->Release();
        }
    m_Scrollbar = new Vek::GUIScrollbar("sb", 10, 10, 0, 150, 15);
    LinkChild(m_Scrollbar.Get(), Vek::kGuiOwnerLink, false);
    // The content height is still 0 against a height of 250, so the bar starts hidden. The first
    // UpdateAt measures the sections and shows it if needed.
    UpdateScrollbar();
}

KryGUIListBox::~KryGUIListBox() {
    // The bar is unlinked while it is still referenced, so it is not left tied to a parent that is
    // going away.
    UnlinkChild(m_Scrollbar.Get(), Vek::kGuiOwnerLink);
    m_Scrollbar = nullptr;
}

void KryGUIListBox::SetSize(f32 width, f32 height) {
    m_Size = {width, height};
    UpdateScrollbar();
}

void KryGUIListBox::SetPosition(const Vek::Point3D_f32& position) {
    m_Position = position;
    UpdateScrollbar();
}

void KryGUIListBox::SetScrollbarTopMargin(f32 v) {
    m_ScrollbarTopMargin = v;
    UpdateScrollbar();
}

void KryGUIListBox::SetScrollbarBottomMargin(f32 v) {
    m_ScrollbarBottomMargin = v;
    UpdateScrollbar();
}

// Indexes run through group 0 first and then on through group 1. An object that is not a widget
// still takes up an index and yields null.
Vek::GUIWidget* KryGUIListBox::GetItem(u32 index) {
    std::vector<Vek::Object*> all;
    for (u32 g = 0; g < 2; ++g) EnumObjects(g, all);
    return index < all.size() ? Vek::VekCast<Vek::GUIWidget>(all[index]) : nullptr;
}

KryGUIListBoxSection* KryGUIListBox::FirstSection() {
    for (Vek::GUIWidget* w : m_Widgets)
        if (auto* s = Vek::VekCast<KryGUIListBoxSection>(w)) return s;
    return nullptr;
}

// Counts each child, section or not, with one header band. Heights of 200 and 100 under headers of
// 40 give 380, the same advance that UpdateAt, GetView and DrawContents use to step from block to
// block; all four must change together.
f32 KryGUIListBox::ComputeContentHeight() {
    f32 total = 0;
    for (Vek::GUIWidget* w : m_Widgets) total += w->m_Size.m_Y + m_SectionHeaderHeight;
    return total;
}

void KryGUIListBox::UpdateScrollbar() {
    Vek::GUIScrollbar* sb = m_Scrollbar.Get();
    if (!sb) return;
    // The bar's position already includes the list's own, so the bar is updated and drawn with the
    // offset the list receives, not with the list's corner. A list at 10 with a width of 250 puts
    // it at 263.
    sb->m_Position = {m_Position.m_X + m_Size.m_X + 3, m_Position.m_Y + m_ScrollbarTopMargin, 0};
    // The bar's first size component is its length, the second its thickness. A height of 250 with
    // margins of 10 and 10 leaves a length of 230.
    sb->m_Size = {m_Size.m_Y - m_ScrollbarTopMargin - m_ScrollbarBottomMargin, 22};
    // An inactive list only hides the bar; its total and position stay as they were.
    if (!m_Active) {
        m_ScrollbarShown = false;
        return;
    }
    // Content shorter than the list resets the bar to the top and hides it. Content of exactly the
    // list's height still shows it, with nothing to scroll.
    if (m_ContentHeight < m_Size.m_Y) {
        sb->m_Total = 1;
        sb->m_Displayed = 0;
        sb->m_ScrollPos = 0;
        sb->SetSmooth(sb->GetSmooth());
        m_ScrollbarShown = false;
        return;
    }
    m_ScrollbarShown = true;
    sb->m_ScrollPos = 0;
    // Many tall sections can sum past what the bar's total holds.
    sb->m_Total = u32(std::clamp(m_ContentHeight, 1.0f, 4.0e9f));
    // A negative float has no defined conversion to an unsigned integer, so the height is cut to 0
    // first.
    sb->m_Displayed = u32(std::max(0.0f, m_Size.m_Y));
    if (sb->m_ScrollPos > sb->m_Total) sb->m_ScrollPos = sb->m_Total - sb->m_Displayed;
    sb->SetSmooth(sb->GetSmooth());
}

bool KryGUIListBox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Holds the list for the whole call, since a child's update may drop the last other reference
    // to it.
    Vek::RefPtr<KryGUIListBox> self(this);
    auto* frame = Vek::VekCast<Vek::GUIFrame>(FindParent(VekString(), Vek::GUIFrame::StaticGetClass(), true));
    if (frame && m_PaperTexture) {
        const f32 w = KryGetWidgetNameVariation(frame);
        const Vek::Point3D_f32 at = frame->GetAbsolutePosition();
        // The offset combines the frame's position with a shift taken from its name variation, w
        // widths across and a noise value down. It is worked out at each update, so the bands
        // follow a frame that moves.
        m_PaperOffset = {f32(m_PaperTexture->GetWidth()) * w + at.m_X - 10,
                         (Vek::PerlinNoise3D(0.13f, 0.7f, w) + 1) * f32(m_PaperTexture->GetHeight()) + at.m_Y - 10};
    }
    const f32 content = ComputeContentHeight();
    // UpdateScrollbar sends the view back to the top, so it may run only when the height has
    // really changed. Without this test the list could not stay scrolled.
    if (std::fabs(content - m_ContentHeight) > 0.01f) {
        m_ContentHeight = content;
        UpdateScrollbar();
    }
    Vek::Root* root = Vek::Root::Get();
    if (frame) {
        const Vek::Point3D_f32 at = frame->GetAbsolutePosition();
        const s32 notches = s32(root->GetInput().GetWheelDelta());
        // The wheel works anywhere over the surrounding frame, not just over the list. A list
        // outside a frame ignores it.
        if (notches != 0 && root->IsCursorInRect(at.m_X, at.m_Y, at.m_X + frame->m_Size.m_X, at.m_Y + frame->m_Size.m_Y)) {
            if (m_ContentHeight > m_Size.m_Y) {
                Vek::GUIScrollbar* sb = m_Scrollbar.Get();
                // The sums are signed 64-bit so that neither the range nor a step above the top
                // can wrap. With a total of 1000 and 250 displayed the range is 750; from 700, a
                // wheel delta of -1 gives 775, cut to 750.
                const s64 range = std::max<s64>(0, s64(sb->m_Total) - s64(sb->m_Displayed));
                const s64 p = std::clamp<s64>(s64(sb->m_ScrollPos) - 75 * notches, 0, range);
                sb->SetScrollPosition(u32(p));
            } else {
                UpdateScrollbar();
            }
        }
    }
    // The bar is updated before its position is read below, so a move it makes already counts in
    // this call's layout.
    if (m_ScrollbarShown) m_Scrollbar->UpdateAt(dt, x, y, z);
    if (!m_Active) return true;
    const f32 s = m_Scrollbar ? f32(m_Scrollbar->GetScrollPosition()) : 0.0f;
    f32 block = m_Position.m_Y + y - s;
    for (const auto& child : Children(this)) {
        // The height is read before the child's update, so a child that resizes itself moves its
        // siblings only at the next update, together with the new content height.
        const f32 h = child->m_Size.m_Y;
        // A child that returns false ends the pass at once, and the sections after it are not
        // updated.
        if (!child->UpdateAt(dt, x + m_Position.m_X, block + m_SectionHeaderHeight, z)) return false;
        block += h + m_SectionHeaderHeight;
    }
    return true;
}

void KryGUIListBox::DrawHeader(Vek::GUIWidget* section, f32 left, f32 top, f32 z) {
    if (m_SectionHeaderHeight <= 0) return;
    const f32 length = m_Size.m_X - m_SectionHeaderRightMargin;
    // The half lengths cancel out again below: with left at 100, a width of 250 and a right margin
    // of 13, the line runs from 110 to 327.
    const f32 cx = left + length / 2, y = top + 10;
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawLine(cx - length / 2 + 10, y + 12, cx + length / 2 - 10, y + 12, 1, 1, z, 0x80CDBA92u);
    const VekString label = section->GetDisplayLabel();
    if (Vek::Font* font = m_Font.Get(); font && !label.empty())
        font->RenderTextInRect({cx - length / 2 + 10, y - 8, cx + length / 2, y + 10}, z, 0, label.c_str(),
                               Vek::Color(0xFFCDBA92u));
}

// Both drawing passes call this for themselves, because other things may be drawn between them.
KryGUIListBox::View KryGUIListBox::GetView(f32 x, f32 y, const Vek::ClipRect* clip) {
    View v;
    v.m_Left = m_Position.m_X + x;
    v.m_Top = m_Position.m_Y + y;
    v.m_Right = v.m_Left + m_Size.m_X;
    v.m_Bottom = v.m_Top + m_Size.m_Y;
    v.m_Scroll = m_Scrollbar ? f32(m_Scrollbar->GetScrollPosition()) : 0.0f;
    Vek::ClipRect current;
    const bool hadClip = Vek::Graphics::GetClipRect(&current);
    // The clip already in force is included because the passes set clips of their own, which would
    // otherwise let the list draw outside its surroundings.
    v.m_Rect = Vek::Graphics::IntersectClip({v.m_Left, v.m_Top, v.m_Right, v.m_Bottom}, hadClip ? &current : nullptr);
    if (clip) v.m_Rect = Vek::Graphics::IntersectClip(v.m_Rect, clip);
    // The first visible section's header sticks to the top until the next
    // header pushes it up.
    v.m_StickyTop = v.m_Top;
    f32 block = v.m_Top - v.m_Scroll;
    for (Vek::GUIWidget* child : m_Widgets) {
        const f32 h = child->m_Size.m_Y + m_SectionHeaderHeight;
        // Turns the screen position back into an offset within the content, to compare with the
        // scroll position.
        const f32 from = block - (v.m_Top - v.m_Scroll);
        // A block counts as visible when any part of it lies in the window. With a header of 40,
        // two sections of 200, a height of 250 and a scroll of 220, the first block ends at 240
        // and is sticky. The second starts 20 below the top, so the sticky header moves to 20 -
        // 40, which is 20 above the top. Blocks further down give larger values, so the nearest
        // one decides.
        if (from + h > v.m_Scroll && from < v.m_Scroll + m_Size.m_Y) {
            if (!v.m_Sticky)
                v.m_Sticky = child;
            else
                v.m_StickyTop = std::min(v.m_StickyTop, block - m_SectionHeaderHeight);
        }
        block += h;
    }
    return v;
}

bool KryGUIListBox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The game's look draws the overlay last inside a frame.
    if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance)
        return drawer->DrawListBoxEntry(this, &ContentsHalf, &OverlayHalf, dt, x, y, z, clip);
    // With no drawer instance both passes run back to back, the overlay second because its bands
    // have to cover the rows.
    DrawContents(dt, x, y, z, clip);
    DrawOverlay(dt, x, y, z, clip);
    return true;
}

// A static function taking a plain widget, so that it can be handed to the drawer as a callback.
// It reports true for a widget of another class as well.
bool KryGUIListBox::ContentsHalf(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (auto* list = Vek::VekCast<KryGUIListBox>(w)) list->DrawContents(dt, x, y, z, clip);
    return true;
}

bool KryGUIListBox::OverlayHalf(Vek::GUIWidget* w, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (auto* list = Vek::VekCast<KryGUIListBox>(w)) list->DrawOverlay(dt, x, y, z, clip);
    return true;
}

void KryGUIListBox::DrawContents(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::RefPtr<KryGUIListBox> self(this);
    // Anything still batched goes out before the blend mode and the clips change.
    Vek::Graphics::FlushBatch();
    Vek::Graphics::SetBlendMode(1);
    const View v = GetView(x, y, clip);
    {
        // The clip changes end with this block. The scroll bar lies to the right of the list's
        // rectangle, and the list's clip would cut it away.
        Vek::Graphics::SavedClip saved;
        // The rows keep below the header band, down to its fade.
        Vek::ClipRect C = v.m_Rect;
        // With a header of 40 and a fade of 13, rows are cut 27 pixels below the top. They stay
        // visible behind the last 13 pixels, where the overlay fades them out.
        C.m_Top = std::max(C.m_Top, v.m_Top + (m_SectionHeaderHeight - m_FadingAreaHeight));
        f32 block = v.m_Top - v.m_Scroll;
        for (const auto& child : Children(this)) {
            const f32 h = child->m_Size.m_Y + m_SectionHeaderHeight;
            const f32 from = block - (v.m_Top - v.m_Scroll);
            // The sticky header is left out here and drawn after the loop, so it lies over the
            // rows. The others use the list's full clip, as a header may reach into the band that
            // is closed to rows.
            if (child.Get() != v.m_Sticky && from + h > v.m_Scroll && from < v.m_Scroll + m_Size.m_Y) {
                Vek::Graphics::SetClipRect(&v.m_Rect);
                DrawHeader(child.Get(), v.m_Left, block, z);
            }
            Vek::Graphics::SetClipRect(&C);
            // Sections outside the window are rendered too, which keeps their recorded clip and
            // offset current for ScrollToShow.
            child->RenderAt(dt, v.m_Left, block + m_SectionHeaderHeight, z, &C);
            block += h;
        }
        Vek::Graphics::SetClipRect(&v.m_Rect);
        // While the next header pushes the sticky one out, paper is laid under it that grows
        // denser as it leaves: with 20 of its 40 pixels gone, the opacity at the top is 0.5.
        if (v.m_Sticky) {
            if (v.m_StickyTop < v.m_Top)
                FadeBand(m_PaperTexture.Get(), m_PaperOffset, v.m_Left, v.m_Top, v.m_Right,
                         v.m_StickyTop + m_SectionHeaderHeight, z,
                         1 - (v.m_StickyTop + m_SectionHeaderHeight - v.m_Top) / m_SectionHeaderHeight, 0);
            DrawHeader(v.m_Sticky, v.m_Left, v.m_StickyTop, z);
        }
    }
    // With a drawer only the track is drawn here and the thumb follows in DrawOverlay. Without one
    // the whole bar is drawn now and the overlay adds nothing to it.
    if (m_ScrollbarShown) {
        if (KryGUIDrawerBase* drawer = KryGUIDrawerBase::s_Instance)
            drawer->DrawScrollbarTrack(m_Scrollbar.Get(), dt, x, y, z, clip);
        else
            m_Scrollbar->RenderAt(dt, x, y, z, clip);
    }
}

void KryGUIListBox::DrawOverlay(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    const View v = GetView(x, y, clip);
    {
        Vek::Graphics::SavedClip saved;
        Vek::Graphics::SetClipRect(&v.m_Rect);
        if (v.m_Sticky) {
            // At rest, with a header of 40 and a fade of 13, the band covers 27 to 40 below the
            // top, opaque above and clear below, so rows vanish as they slide under the header.
            const f32 headerBottom = v.m_StickyTop + m_SectionHeaderHeight;
            const f32 bandTop = headerBottom - m_FadingAreaHeight;
            FadeBand(m_PaperTexture.Get(), m_PaperOffset, v.m_Left, bandTop, v.m_Right, headerBottom, z, 1, 0);
            const f32 above = m_SectionHeaderHeight - m_FadingAreaHeight;
            if (bandTop > v.m_Top && above > 0) {
                // Fills the space above the band as the header is pushed out. At rest f is 1 - 27
                // / 27, so nothing shows; pushed up by 20, the band starts at 7 and f is about
                // 0.74, falling to 0.56 at the band.
                const f32 f = 1 - (bandTop - v.m_Top) / above;
                FadeBand(m_PaperTexture.Get(), m_PaperOffset, v.m_Left, v.m_Top, v.m_Right, bandTop, z, f, 0.75f * f);
            }
        }
        // The bottom band is drawn even when there is no section, clear at its top and opaque at
        // the edge.
        FadeBand(m_PaperTexture.Get(), m_PaperOffset, v.m_Left, v.m_Bottom - m_FadingAreaHeight, v.m_Right, v.m_Bottom,
                 z, 0, 1);
    }
    if (m_ScrollbarShown && KryGUIDrawerBase::s_Instance)
        KryGUIDrawerBase::s_Instance->DrawScrollbarThumb(m_Scrollbar.Get(), dt, x, y, z, clip);
}

bool KryGUIListBox::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    Vek::GUIFields f(ser);
    u8 version = 3;
    // Saving writes 3, while loading replaces it with the record's version, which decides which of
    // the fields below are present. Fields missing from an older record keep their current values,
    // and new ones belong at the end under a higher version.
    f.U8(version);
    if (!f.Ok() || version == 0) return false;
    f.Bool(m_Active).FontRef(m_Font);
    if (version >= 2)
        f.F32(m_SectionHeaderHeight).F32(m_FadingAreaHeight).F32(m_ScrollbarTopMargin).F32(m_ScrollbarBottomMargin);
    if (version >= 3) f.F32(m_SectionHeaderRightMargin);
    if (f.Ok() && f.IsLoading()) {
        // One infinite or NaN value would spread through every position computed from it, so the
        // whole load fails instead.
        for (f32 v : {m_SectionHeaderHeight, m_FadingAreaHeight, m_ScrollbarTopMargin, m_ScrollbarBottomMargin,
                      m_SectionHeaderRightMargin})
            if (!std::isfinite(v) || std::fabs(v) > Vek::kLargestFrameCoordinate) {
                Vek::Log(Vek::kLogError, "KryGUIListBox::Serialize(%s) -> a header height or margin out of range",
                         GetName().c_str());
                return false;
            }
        // The fields were filled directly, past the setters, so the bar has to be fitted to them
        // here.
        UpdateScrollbar();
    }
    return f.Ok();
}

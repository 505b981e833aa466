/*
 * Turns arrow clicks, drags, stick input and touch panning into one integer position, and supplies
 * default track and thumb rectangles for drawing. UpdateAt runs a frame in a fixed order: the
 * spring, the stick, the arrows, then the thumb's rectangle, which touch and dragging use. These
 * steps share m_ScrollPos as the goal; StepSpring moves m_SmoothPosition after it, and
 * GetScrollPosition chooses which of the two to report. A parent that refuses a notification ends
 * the update at once, before the drawer and the base widget get their turn.
 */
#include "engine/gui/gui_scrollbar.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"
#include "engine/gui/gui_frame.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

// Resolution, position and Smooth go through their setters, so an edit is clamped or starts an
// animation as a call from code would. The other properties are bound straight to their members.
void RegisterScrollbarProps(CppClass* c) {
    using S = GUIScrollbar;
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeGetSetProp<&S::GetResolution, &S::SetResolution>("Resolution"));
    c->AddValueProperty(MakeGetSetProp<&S::GetScrollPosition, &S::SetScrollPosition>("Scroll Pos"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Displayed>("Displayed elements"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_DisplayArrows>("Display arrows"));
    c->AddValueProperty(MakeGetSetProp<&S::GetSmooth, &S::SetSmooth>("Smooth"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Vertical>("Vertical"));
}

bool CursorIn(const TextRect& r) { return Root::Get()->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom); }

// The element an animated position shows.
u32 SmoothedIndex(f32 smooth) { return smooth + 0.375f > 0 ? u32(std::min(smooth + 0.375f, 4294967040.0f)) : 0; }

// The touch pan values are the first (x) and third (y) secondary pointer
// values; the game's GUI layer can have scroll bars ignore them.
f32 TouchPan(const InputState& in, bool vertical) {
    if (in.m_InputBlocked || in.m_SecondaryIgnoreScroll) return 0;
    return vertical ? in.m_SecondaryValues[2] : in.m_SecondaryValues[0];
}

// The nearest frame among the parents and their ancestors, breadth first.
GUIFrame* NearestFrame(Object* start) {
    // The list is both queue and visited set: a parent already in it is not added again, so shared
    // parents and cycles cannot loop. The start object itself is not tested, and the search gives
    // up once the list reaches 10000 entries.
    std::vector<Object*> todo{start};
    for (size_t i = 0; i < todo.size() && todo.size() < 10000; ++i) {
        for (ParentLink* l = todo[i]->GetParentLinks(); l; l = l->m_Next) {
            if (GUIFrame* frame = VekCast<GUIFrame>(l->m_Parent)) return frame;
            if (std::find(todo.begin(), todo.end(), l->m_Parent) == todo.end()) todo.push_back(l->m_Parent);
        }
    }
    return nullptr;
}

TextRect TrackRectDefault(IGUIDrawer*, GUIScrollbar* bar, f32 x, f32 y, f32) {
    const f32 left = bar->m_Position.m_X + x, top = bar->m_Position.m_Y + y;
    const f32 length = bar->m_Size.m_X, thickness = bar->m_Size.m_Y;
    return bar->m_Vertical ? TextRect{left, top, left + thickness, top + length}
                           : TextRect{left, top, left + length, top + thickness};
}

// A horizontal thumb of the interface is 15 pixels high whatever the bar's
// thickness; with Smooth on it shows the animated position.
TextRect ThumbRectDefault(IGUIDrawer*, GUIScrollbar* bar, f32 x, f32 y, f32) {
    f32 d = 0;
    // Whole pixels keep the thumb from being placed between two of them. With one element or none
    // there is no way to travel, so the distance stays 0.
    if (bar->m_Total > 1) d = std::trunc(f32(bar->GetThumbIndex()) * bar->GetThumbStep());
    return bar->GetThumbRect(bar->m_Position.m_X + x, bar->m_Position.m_Y + y, 15, d);
}

// The constant's value is not used here; its initializer is what matters, since it offers the two
// default rectangles to the hook table during static initialization.
const bool s_ScrollbarRectsFilled = [] {
    GUIFrameworkHooks& hooks = GetGUIFrameworkHooks();
    SetHookIfEmpty(hooks.m_GetScrollbarTrackRect, &TrackRectDefault);
    SetHookIfEmpty(hooks.m_GetScrollbarThumbRect, &ThumbRectDefault);
    return true;
}();

}  // namespace

VEK_IMPLEMENT_CLASS(GUIScrollbar, "GUIScrollbar",
                    ClassSpec<GUIScrollbar>().ByName().Stored().Props(&RegisterScrollbarProps).Base<GUIWidget>())

GUIScrollbar::GUIScrollbar(const VekString& name, f32 x, f32 y, f32 z, f32 length, f32 thickness)
    : GUIWidget(name, x, y, z) {
    m_Size = Point2D_f32(length, thickness);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) m_FilterColor = drawer->GetColor(kGuiColorFilter);
}

// With the default 10 elements and 1 displayed, a request for 50 becomes 9. Only the goal changes
// here: with Smooth on, m_SmoothPosition catches up in later StepSpring calls, and no parent is
// notified.
void GUIScrollbar::SetScrollPosition(u32 p) {
    m_ScrollPos = std::min(p, m_Total - m_Displayed);
    m_Animating = m_Smooth;
}

u32 GUIScrollbar::GetScrollPosition() const { return m_Animating ? SmoothedIndex(m_SmoothPosition) : m_ScrollPos; }

u32 GUIScrollbar::GetThumbIndex() const {
    // Unlike GetScrollPosition this reads the smooth position whenever Smooth is on, even when no
    // animation is running.
    const u32 p = m_Smooth ? SmoothedIndex(m_SmoothPosition) : m_ScrollPos;
    return m_Total > m_Displayed ? std::min(p, m_Total - m_Displayed) : 0;
}

void GUIScrollbar::SetResolution(u32 n) {
    // At least one element keeps the upper limit m_Total - 1 in TakeStick from going negative.
    m_Total = std::max(n, 1u);
    if (m_ScrollPos > m_Total) m_ScrollPos = m_Displayed < m_Total ? m_Total - m_Displayed : 0;
}

void GUIScrollbar::SetSmooth(bool smooth) {
    m_Smooth = smooth;
    // The spring is not stepped while Smooth is off, so its position may be far behind; copying
    // the integer one keeps the bar from gliding in from an old place.
    m_SmoothPosition = f32(m_ScrollPos);
}

f32 GUIScrollbar::GetThumbLength() const {
    const f32 length = m_Size.m_X, thickness = m_Size.m_Y;
    if (m_Total <= 1) return thickness;
    // The 2 pixels are a margin of one at each end, and each arrow takes a square of the
    // thickness. A bar of 150 by 15 with arrows has a track of 118, so 1 of 10 elements gives a
    // thumb of 11.8.
    const f32 track = length - 2 - (m_DisplayArrows ? 2 * thickness : 0);
    return f32(m_Displayed) / f32(m_Total) * track;
}

f32 GUIScrollbar::GetThumbStep() const {
    // Everything displayed: the thumb has nowhere to go.
    const s32 range = GetRange();
    if (range <= 0) return 0;
    const f32 length = m_Size.m_X, thickness = m_Size.m_Y;
    const f32 track = length - 2 - (m_DisplayArrows ? 2 * thickness : 0);
    // The thumb's own length is not part of its way. In the 150 by 15 bar with 1 of 10 displayed
    // this is (118 - 11.8) / 9 = 11.8 pixels per element.
    return (track - GetThumbLength()) / f32(range);
}

TextRect GUIScrollbar::GetThumbRect(f32 x0, f32 y0, f32 across, f32 d) const {
    // The start skips the first arrow and the one-pixel margin, matching the track length used by
    // GetThumbLength. `across` matters only to a horizontal bar; a vertical thumb is as wide as
    // the bar's thickness.
    const f32 start = (m_DisplayArrows ? m_Size.m_Y : 0) + 1 + d, k = GetThumbLength();
    if (m_Vertical) return TextRect{x0, y0 + start, x0 + m_Size.m_Y, y0 + start + k};
    return TextRect{x0 + start, y0, x0 + start + k, y0 + across};
}

TextRect GUIScrollbar::GetBarRect(f32 x0, f32 y0) const {
    const f32 length = m_Size.m_X, thickness = m_Size.m_Y, a = m_DisplayArrows ? thickness : 0;
    if (m_Vertical) return TextRect{x0, y0 + a, x0 + thickness, y0 + length - a};
    return TextRect{x0 + a, y0, x0 + length - a, y0 + thickness};
}

TextRect GUIScrollbar::GetArrowRect(f32 x0, f32 y0, bool atEnd) const {
    const f32 length = m_Size.m_X, thickness = m_Size.m_Y;
    if (!atEnd) return TextRect{x0, y0, x0 + thickness, y0 + thickness};
    if (m_Vertical) return TextRect{x0, y0 + length - thickness, x0 + thickness, y0 + length};
    return TextRect{x0 + length - thickness, y0, x0 + length, y0 + thickness};
}

f32 GUIScrollbar::CursorAlong() const {
    const InputState& in = Root::Get()->GetInput();
    return f32(m_Vertical ? in.m_CursorY : in.m_CursorX);
}

// The parents' answer travels back through MoveTo or TakeArrows to UpdateAt, which returns false
// as soon as one is refused.
bool GUIScrollbar::Notify() {
    GUINotifyEvent notify(m_EventID, this);
    return NotifyParents(notify);
}

bool GUIScrollbar::MoveTo(s64 p) {
    if (u32(p) == m_ScrollPos) return true;
    // The position is stored before the parents hear of it, so a handler that reads m_ScrollPos
    // finds the new one. A refusal does not put the old one back.
    m_ScrollPos = u32(p);
    return Notify();
}

// A critically damped spring with a smoothing time of 0.15 s.
void GUIScrollbar::StepSpring(VekTime dt) {
    const f32 omega = 2.0f / 0.15f, goal = f32(m_ScrollPos);
    const f32 x = omega * dt;
    // This polynomial approximates exp(-x), which keeps the step stable for long frames. With dt =
    // 0.015, x is 0.2 and k about 0.819; from rest at 0 towards 10 the first step reaches about
    // 0.17, and the gained velocity makes the next ones larger.
    const f32 k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const f32 m = ((m_SmoothPosition - goal) * omega + m_SmoothVelocity) * dt;
    m_SmoothVelocity = (m_SmoothVelocity - m * omega) * k;
    m_SmoothPosition = (m_SmoothPosition - goal + m) * k + goal;
    // A spring only approaches its goal, so the last hundredth is skipped. Clearing m_Animating
    // makes GetScrollPosition report the integer position again.
    if (std::fabs(goal - m_SmoothPosition) < 0.01f) {
        m_SmoothPosition = goal;
        m_Animating = false;
    }
}

bool GUIScrollbar::StickGateOpen(f32 x0, f32 y0) {
    // The frame test takes precedence when both gate flags are set, and without a frame above the
    // bar the gate stays shut. With neither flag the cursor's place does not matter.
    if (m_InputFlags & kScrollbarStickOverFrame) {
        GUIFrame* frame = NearestFrame(this);
        return frame && CursorIn(frame->GetRect(0, 0, 0));
    }
    if (m_InputFlags & kScrollbarStickOverBar) return CursorIn(GetBarRect(x0, y0));
    return true;
}

void GUIScrollbar::TakeStick(VekTime dt, f32 x0, f32 y0) {
    InputState& in = Root::Get()->GetInput();
    VekController* pad = in.m_ActiveController;
    if (!(in.m_PadNavigation || (m_InputFlags & kScrollbarStickAlways)) || !pad || !StickGateOpen(x0, y0)) return;
    const bool left = (m_InputFlags & kScrollbarLeftStick) != 0;
    // The horizontal axis is negated because the result is subtracted below: a positive Y value
    // lowers the position, a positive X value raises it.
    const f32 axis =
        m_Vertical ? (left ? pad->m_LeftStickY : pad->m_RightStickY) : -(left ? pad->m_LeftStickX : pad->m_RightStickX);
    // Speed grows with the element count, and the fraction is carried over so that a slight push
    // still adds up. At axis 0.5, dt 0.016, 100 elements and speed 1 each frame adds 1.6: the
    // first moves 1 and keeps 0.6, the second reaches 2.2, moves 2 and keeps 0.2.
    const f32 acc = axis * dt * f32(m_Total) * m_PadSpeed * 2 + m_PadRemainder;
    const f32 whole = std::trunc(acc);
    m_PadRemainder = acc - whole;
    // A stick at rest leaves the position, and a running animation, alone.
    if (whole == 0) return;
    // Counting starts from the reported element, which during an animation is the one on show, not
    // the goal. The signed 64-bit value lets a step below zero be clamped instead of wrapping.
    s64 n = std::max<s64>(s64(f32(GetScrollPosition()) - whole), 0);
    n = std::min<s64>(n, s64(m_Total) - 1);
    m_ScrollPos = std::min(u32(n), m_Total - m_Displayed);
    m_Animating = m_Smooth;
}

bool GUIScrollbar::TakeArrows(f32 x0, f32 y0) {
    if (!Root::Get()->GetInput().IsKeyPressed(VK_LBUTTON)) return true;
    if (m_ScrollPos > 0 && CursorIn(GetArrowRect(x0, y0, false))) {
        --m_ScrollPos;
        if (!Notify()) return false;
    }
    // The comparison is signed, so a range of zero or less leaves the end arrow without effect.
    if (s64(m_ScrollPos) < GetRange() && CursorIn(GetArrowRect(x0, y0, true))) {
        ++m_ScrollPos;
        if (!Notify()) return false;
    }
    return true;
}

bool GUIScrollbar::TakeTouch(VekTime dt, const TextRect& thumb) {
    Root* root = Root::Get();
    if (!root->FindObject("TouchInputSource", nullptr, kRootInputSources)) return true;
    const TextRect& a = m_TouchArea;
    // The area comes from the first parent that is a widget and is then kept; it is worked out
    // again while one of its edges is negative. Without such a parent touch does nothing.
    if (!m_TouchAreaValid || a.m_Left < 0 || a.m_Top < 0 || a.m_Right < 0 || a.m_Bottom < 0) {
        GUIWidget* parent = nullptr;
        for (ParentLink* l = m_Parents; l && !parent; l = l->m_Next) parent = VekCast<GUIWidget>(l->m_Parent);
        if (!parent) return true;
        const Point3D_f32 abs = parent->GetAbsolutePosition();
        const Point2D_f32 size = parent->GetSize();
        m_TouchArea =
            TextRect{abs.m_X, abs.m_Y, abs.m_X + size.m_X - (thumb.m_Right - thumb.m_Left), abs.m_Y + size.m_Y};
        m_TouchAreaValid = true;
    }
    const InputState& in = root->GetInput();
    // A thumb being dragged takes precedence, so one gesture does not move the position twice.
    if (m_Dragging || in.m_InputBlocked) return true;
    const f32 tx = f32(in.m_SecondaryX), ty = f32(in.m_SecondaryY);
    if (tx < a.m_Left || tx > a.m_Right || ty < a.m_Top || ty > a.m_Bottom) return true;
    // The product is cut to whole elements: a pan of 120 over 0.016 is 1.92 and moves by 1. The
    // outer max comes last, so a negative range still ends at 0.
    const s64 p = s64(m_ScrollPos) - s64(TouchPan(in, m_Vertical) * dt);
    return MoveTo(std::max<s64>(std::min<s64>(p, GetRange()), 0));
}

bool GUIScrollbar::TakeDrag(f32 x0, f32 y0, const TextRect& thumb) {
    InputState& in = Root::Get()->GetInput();
    const bool press = in.IsKeyPressed(VK_LBUTTON);
    const f32 thickness = m_Size.m_Y, a = m_DisplayArrows ? thickness : 0;
    const s32 range = GetRange();
    if (m_Smooth) {
        const TextRect bar = GetBarRect(x0, y0);
        if (press && CursorIn(bar)) m_Dragging = true;
        if (m_Dragging) {
            const f32 start = m_Vertical ? bar.m_Top : bar.m_Left;
            const f32 extent = m_Vertical ? bar.m_Bottom - bar.m_Top : bar.m_Right - bar.m_Left;
            const f32 k = GetThumbLength(), span = extent - k - 2 * a;
            // The thumb's middle is put under the cursor, hence k / 2. Without arrows, a 150-pixel
            // bar with 1 of 10 displayed has k = 14.8 and a span of 135.2; a cursor 75 pixels in
            // gives f = 0.5 and target 4.
            const f32 f = span > 0 ? std::clamp((CursorAlong() - start - k / 2 - a) / span, 0.0f, 1.0f) : 0.0f;
            const u32 target = range > 0 ? u32(f32(range) * f + 0.375f) : 0;
            m_ScrollPos = std::min(target, m_Total - m_Displayed);
            m_Animating = true;
        }
    } else {
        const f32 thumbStart = m_Vertical ? thumb.m_Top : thumb.m_Left;
        if (press && m_Total > 1 && CursorIn(thumb)) {
            m_Dragging = true;
            // Remembering where the thumb was gripped keeps it from jumping to the cursor when the
            // drag begins.
            m_GrabOffset = s32(CursorAlong() - thumbStart);
        }
        if (m_Dragging) {
            const s32 base = s32(m_Vertical ? y0 : x0) + (m_DisplayArrows ? s32(thickness) + 1 : 0);
            const s32 top = s32(f32(range) * GetThumbStep() + f32(base));
            const s32 t = std::min(std::max(s32(CursorAlong()) - m_GrabOffset, base), top);
            // Pixels are mapped back to the nearest element; the test for equal ends avoids
            // dividing by zero. With base 16, top 122 and range 9, t = 70 gives 54 / 106 * 9 =
            // 4.58, which rounds to 5.
            s64 p = top == base ? 0 : s64(f32(t - base) / f32(top - base) * f32(range) + 0.5f);
            p = std::max<s64>(std::min<s64>(p, range), 0);
            if (!MoveTo(p)) return false;
        }
    }
    // Testing the release after the move lets the cursor's last place still count.
    if (!in.IsKeyDown(VK_LBUTTON)) m_Dragging = false;
    return true;
}

bool GUIScrollbar::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 x0 = m_Position.m_X + x, y0 = m_Position.m_Y + y;
    if (m_Smooth) StepSpring(dt);
    TakeStick(dt, x0, y0);
    if (m_DisplayArrows && m_Enabled && !TakeArrows(x0, y0)) return false;
    const f32 d = m_Total <= 1 || GetRange() == 0 ? 0 : std::trunc(f32(GetScrollPosition()) * GetThumbStep());
    // Built after the stick and the arrows, so the hit tests below see the thumb where those steps
    // left it.
    const TextRect thumb = GetThumbRect(x0, y0, m_Size.m_Y, d);
    if (!m_Enabled) {
        m_Dragging = false;
    } else {
        if (!TakeTouch(dt, thumb)) return false;
        const bool over = CursorIn(thumb) || ((m_InputFlags & kScrollbarStickOverBar) && CursorIn(GetBarRect(x0, y0)));
        // The highlight fades fully in or out in a third of a time unit of dt and stays within 0
        // to 1.
        m_Highlight = over ? std::min(1.0f, m_Highlight + 3 * dt) : std::max(0.0f, m_Highlight - 3 * dt);
        if (!TakeDrag(x0, y0, thumb)) return false;
    }
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateScrollbar(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIScrollbar::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawScrollbar(this, dt, x, y, z, clip) : true;
}

bool GUIScrollbar::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 6;
    // The variable holds the version to write and, after reading, the one found in the record.
    // Members that an older record lacks keep their present values.
    f.U8(version);
    if (!f.Ok() || version > 6) return false;
    f.U32(m_Total).U32(m_ScrollPos).Bool(m_Enabled).Bool(m_Vertical);
    if (version >= 2) f.U32(m_FilterColor.m_Value);
    if (version >= 3) f.U32(m_Displayed);
    if (version >= 4) f.Bool(m_Smooth);
    if (version == 5) {
        bool barGate = false;
        f.Bool(barGate);
        // The old gate is added to the flags already set and does not replace them.
        if (barGate) m_InputFlags |= kScrollbarStickOverBar;
    }
    if (version >= 6) f.U32(m_InputFlags);
    return f.Ok();
}

}  // namespace Vek

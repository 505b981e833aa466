/*
 * Maps a knob's pixel position to one of m_Resolution values and back. UpdateAt measures the track
 * and knob first, then lets the stick and the drag change m_Value, and last calls the drawer and
 * the base widget. GetKnobOffset turns the value into pixels, TakeDrag does the reverse, and
 * m_Dragging and m_GrabOffset carry a drag from frame to frame. A refused notification ends the
 * update early.
 */
#include "engine/gui/gui_slider.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

void RegisterSliderProps(CppClass* c) {
    using S = GUISlider;
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeGetSetProp<&S::GetResolution, &S::SetResolution>("Resolution"));
    c->AddValueProperty(MakeGetSetProp<&S::GetValue, &S::SetValue>("Scroll Pos"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_Vertical>("Vertical"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_AllowJump>("Allow Jump"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_KnobSize>("Knob Size"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_GlowEnabled>("Glow Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_GlowPower>("GlowPower"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_RequireFocusUnderPad>("Require focus under Pad"));
    c->AddValueProperty(MakeMemberGetSetProp<&S::m_PadSpeed>("Pad Speed"));
}

bool CursorIn(const TextRect& r) { return Root::Get()->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom); }

}  // namespace

VEK_IMPLEMENT_CLASS(GUISlider, "GUISlider",
                    ClassSpec<GUISlider>().ByName().Stored().Props(&RegisterSliderProps).Base<GUIWidget>())

GUISlider::GUISlider(const VekString& name, f32 x, f32 y, f32 z, f32 length, f32 thickness) : GUIWidget(name, x, y, z) {
    m_Size = Point2D_f32(length, thickness);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) m_FilterColor = drawer->GetColor(kGuiColorFilter);
}

void GUISlider::SetResolution(u32 n) {
    m_Resolution = std::max(n, 1u);
    if (m_Value > m_Resolution) m_Value = m_Resolution - 1;
}

void GUISlider::SetValue(u32 v) { m_Value = std::min(v, m_Resolution - 1); }

f32 GUISlider::GetKnobOffset() const {
    // A single position has no way to travel, and the division below would be by zero.
    if (m_Resolution <= 1) return 0;
    // The last value puts the knob's far edge at the track's end. With length 150, knob 20 and 10
    // positions, value 3 gives 3 / 9 * 130 = 43.3, cut to 43.
    return std::trunc(f32(m_Value) / f32(m_Resolution - 1) * (m_Size.m_X - m_KnobSize));
}

TextRect GUISlider::GetTrackRect(f32 x0, f32 y0) const {
    const f32 length = m_Size.m_X, thickness = m_Size.m_Y;
    return m_Vertical ? TextRect{x0, y0, x0 + thickness, y0 + length} : TextRect{x0, y0, x0 + length, y0 + thickness};
}

TextRect GUISlider::GetKnobRect(f32 x0, f32 y0, f32 d) const {
    const f32 thickness = m_Size.m_Y;
    if (m_Vertical) return TextRect{x0, y0 + d, x0 + thickness, y0 + m_KnobSize + d};
    return TextRect{x0 + d, y0, x0 + m_KnobSize + d, y0 + thickness};
}

f32 GUISlider::CursorAlong() const {
    const InputState& in = Root::Get()->GetInput();
    return f32(m_Vertical ? in.m_CursorY : in.m_CursorX);
}

void GUISlider::TakeStick(VekTime dt, const TextRect& track) {
    const VekController* pad = Root::Get()->GetInput().m_ActiveController;
    if (!pad || (m_RequireFocusUnderPad && !CursorIn(track))) return;
    const f32 main = m_Vertical ? pad->m_LeftStickY : -pad->m_LeftStickX;
    const f32 cross = m_Vertical ? pad->m_LeftStickX : pad->m_LeftStickY;
    // A diagonal push is not meant for the slider.
    if (std::fabs(cross) >= 0.3f) return;
    // The fraction left over is kept for the next frame, so a gentle push moves the knob in the
    // end. At 0.5, dt 0.016, 10 positions and speed 1 a frame adds 0.08, and the value changes on
    // about the thirteenth.
    const f32 acc = main * dt * f32(m_Resolution) * m_PadSpeed + m_PadRemainder;
    const f32 whole = std::trunc(acc);
    m_PadRemainder = acc - whole;
    // Signed arithmetic lets a step below zero be clamped to 0 and not wrap to a huge value.
    const s64 n = std::max<s64>(s64(f32(m_Value) - whole), 0);
    m_Value = u32(std::min<s64>(n, s64(m_Resolution) - 1));
}

bool GUISlider::TakeDrag(const TextRect& track, const TextRect& knob) {
    const InputState& in = Root::Get()->GetInput();
    const f32 trackStart = m_Vertical ? track.m_Top : track.m_Left;
    // While the pad is the input in use, a press counts only during pad navigation. A slider with
    // one position cannot be dragged.
    if (in.IsKeyPressed(VK_LBUTTON) && (!in.m_PadInput || in.m_PadNavigation) && m_Resolution > 1) {
        const f32 at = CursorAlong();
        if (CursorIn(knob)) {
            m_Dragging = true;
            m_GrabOffset = s32(at - (m_Vertical ? knob.m_Top : knob.m_Left) + 0.5f);
        } else if (m_AllowJump && CursorIn(track)) {
            // The knob jumps under the cursor, centred, and the drag goes on from there.
            m_Dragging = true;
            // This comes to half the knob, 10 pixels for a knob of 20, as if it had been gripped
            // in the middle.
            m_GrabOffset = s32(at - (at - m_KnobSize / 2) + 0.5f);
        }
    }
    if (!m_Dragging) return true;
    // Here lo and hi bound the knob's start, not the cursor, which is why the grab offset is
    // subtracted before clamping.
    const s32 lo = s32(trackStart), hi = lo + s32(m_Size.m_X - m_KnobSize);
    const s32 t = std::min(std::max(s32(CursorAlong()) - m_GrabOffset, lo), hi);
    const s64 last = s64(m_Resolution) - 1;
    // Rounds to the nearest position: 50 pixels along a way of 130 with 10 positions is 3.46 and
    // gives 3. A knob as long as the track makes hi equal lo, and the value is then 0.
    s64 n = hi == lo ? 0 : s64(f32(t - lo) / f32(hi - lo) * f32(last) + 0.5f);
    n = std::max<s64>(std::min(n, last), 0);
    if (u32(n) != m_Value) {
        // Stored before the parents are told, so a handler calling GetValue reads the new value.
        m_Value = u32(n);
        GUINotifyEvent notify(m_EventID, this);
        if (!NotifyParents(notify)) return false;
    }
    if (!in.IsKeyDown(VK_LBUTTON)) m_Dragging = false;
    return true;
}

bool GUISlider::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    const f32 x0 = m_Position.m_X + x, y0 = m_Position.m_Y + y;
    const TextRect track = GetTrackRect(x0, y0), knob = GetKnobRect(x0, y0, GetKnobOffset());
    if (!m_Enabled) {
        // Disabling the slider during a drag ends it, so the knob does not follow the cursor again
        // once enabled.
        m_Dragging = false;
    } else {
        TakeStick(dt, track);
        if (!TakeDrag(track, knob)) return false;
    }
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateSlider(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUISlider::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawSlider(this, dt, x, y, z, clip) : true;
}

bool GUISlider::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 4;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 4) return false;
    f.U32(m_Resolution).U32(m_Value).Bool(m_Enabled).Bool(m_Vertical).U32(m_FilterColor.m_Value).Bool(m_AllowJump);
    // Knob size came with version 2, pad settings with version 4; a version 3 record therefore
    // leaves the pad settings as they are.
    if (version >= 2) f.F32(m_KnobSize);
    if (version >= 4) f.Bool(m_RequireFocusUnderPad).F32(m_PadSpeed);
    return f.Ok();
}

}  // namespace Vek

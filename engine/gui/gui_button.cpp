/*
 * Runs a push button frame by frame: UpdateAt advances the appear timer, tests the cursor, fades
 * the highlight and hands the press and release of a hovering cursor to TakeClick, which turns
 * them into a notification to the parents. m_Pressed carries a press over to the release in a
 * later frame, and m_FreshPress tells a toggle button's first click from its second. Looks come
 * from the current drawer; with none the button still updates.
 */
#include "engine/gui/gui_button.h"

#include <cmath>

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterButtonProps(CppClass* c) {
    using B = GUIButton;
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&B::GetFont, &B::SetFont>("Font"));
    c->AddValueProperty(MakeMemberGetSetProp<&B::m_AnimTimer>("Anim Timer"));
    c->AddValueProperty(MakeMemberGetSetProp<&B::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&B::m_Enabled>("Enabled"));
    c->AddValueProperty(MakeMemberGetSetProp<&B::m_Toggle>("Toggle"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUIButton, "GUIButton",
                    ClassSpec<GUIButton>().ByName().Stored().Props(&RegisterButtonProps).Base<GUIWidget>())

GUIButton::GUIButton(const VekString& name, f32 x, f32 y, f32 z, s32 eventId, f32 animTimer, bool enabled, bool table,
                     f32 width, f32 height)
    : GUIWidget(name, x, y, z, name, eventId, table), m_AnimTimer(animTimer), m_Enabled(enabled) {
    m_Size = Point2D_f32(width, height);
    // Without a current drawer the font stays null and the colour keeps its default.
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontButton));
        m_FilterColor = drawer->GetColor(kGuiColorButtonFilter);
    }
}

bool GUIButton::TakeClick(InputState& input, bool padMode) {
    if (input.IsKeyPressed(VK_LBUTTON) || (padMode && input.IsKeyPressed(VK_RBUTTON))) {
        // Read before m_Pressed is set: a toggle button that is down gets false here, so its next
        // release takes the path that lets it up.
        m_FreshPress = !m_Pressed;
        m_Pressed = true;
        // A release in the same frame must still be seen below.
        if (!input.IsKeyReleased(VK_LBUTTON)) input.BlockForFrame();
        RaiseGuiEvent(kGuiEventButtonPressed);
    }
    const bool leftReleased = input.IsKeyReleased(VK_LBUTTON);
    if (!m_Pressed || !(leftReleased || (padMode && input.IsKeyReleased(VK_RBUTTON)))) return true;
    // First click of a toggle: it notifies but leaves m_Pressed set. The second press then makes
    // m_FreshPress false, and its release falls through to the code below.
    if (m_Toggle && m_FreshPress) {
        input.BlockForFrame();
        RaiseGuiEvent(kGuiEventButtonActivated);
        GUINotifyEvent notify(m_EventID, this);
        return NotifyParents(notify);
    }
    m_Pressed = false;
    RaiseGuiEvent(kGuiEventButtonActivated);
    input.BlockForFrame();
    if (leftReleased) {
        GUINotifyEvent notify(m_EventID, this);
        return NotifyParents(notify);
    }
    GUIAltNotifyEvent notify(m_EventID, this);
    return NotifyParents(notify);
}

bool GUIButton::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The wait runs at the rate of dt and the appearance at twice that: from -1 the timer needs 1
    // to reach 0 and another 0.375 to get to the 0.75 beyond which clicks are taken.
    if (m_AnimTimer < 0)
        m_AnimTimer += dt;
    else if (m_AnimTimer < 1)
        m_AnimTimer = std::min(1.0f, m_AnimTimer + 2 * dt);

    Root* root = Root::Get();
    InputState& input = root->GetInput();
    const bool padMode = input.IsPadMode();
    const TextRect r = GetRect(x, y, z);
    const bool inside = root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
    if (m_AnimTimer > 0.75f && m_Enabled) {
        if (inside) {
            // Raised only from a fully faded highlight: a cursor that comes back after 0.1, with 1
            // - 0.6 = 0.4 left, raises nothing.
            if (m_Hover == 0) RaiseGuiEvent(kGuiEventButtonHover);
            m_Hover = std::min(1.0f, m_Hover + 6 * dt);
            if (!TakeClick(input, padMode)) return false;
        } else {
            m_Hover = std::max(0.0f, m_Hover - 6 * dt);
        }
        // A press released anywhere else is dropped.
        if ((input.IsKeyReleased(VK_LBUTTON) || input.IsKeyReleased(VK_RBUTTON)) && !m_Toggle) m_Pressed = false;
    } else if (inside && (input.IsKeyPressed(VK_LBUTTON) || (padMode && input.IsKeyPressed(VK_RBUTTON)))) {
        RaiseGuiEvent(kGuiEventButtonRefused);
    }
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateButton(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUIButton::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawButton(this, dt, x, y, z, clip) : true;
}

bool GUIButton::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    if (!f.Ok() || version != 1) return false;
    f.FontRef(m_Font).U32(m_FilterColor.m_Value).Bool(m_Enabled).F32(m_AnimTimer).Bool(m_Toggle);
    // NaN would fail both timer comparisons in UpdateAt and the 0.75 test as well, leaving a
    // button that takes no click.
    if (f.IsLoading() && f.Ok() && !std::isfinite(m_AnimTimer))
        return LogFailure(kLogError, "GUIButton::Serialize(%s) -> an animation time out of range", GetName().c_str());
    return f.Ok();
}

}  // namespace Vek

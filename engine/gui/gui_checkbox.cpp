/*
 * Toggles on the press itself and otherwise fades a highlight between 0 and 1, up while the cursor
 * is over the box. UpdateAt handles the input and the fade, then passes on to the drawer and to
 * the base widget; RenderAt leaves the drawing to the current drawer. The checked and enabled
 * states are part of the record, the highlight is not.
 */
#include "engine/gui/gui_checkbox.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

void RegisterCheckboxProps(CppClass* c) {
    using C = GUICheckbox;
    c->AddValueProperty(MakeGetSetProp<&C::GetFont, &C::SetFont>("Font"));
    c->AddValueProperty(MakeMemberGetSetProp<&C::m_FilterColor>("Filter Color"));
    c->AddValueProperty(MakeMemberGetSetProp<&C::m_Checked>("Checked"));
    c->AddValueProperty(MakeMemberGetSetProp<&C::m_Enabled>("Enabled"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUICheckbox, "GUICheckbox",
                    ClassSpec<GUICheckbox>().ByName().Stored().Props(&RegisterCheckboxProps).Base<GUIWidget>())

GUICheckbox::GUICheckbox(const VekString& name, f32 x, f32 y, f32 z, f32 width, f32 height)
    : GUIWidget(name, x, y, z, name, 0, false) {
    m_Size = Point2D_f32(width, height);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) {
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontCheckbox));
        m_FilterColor = drawer->GetColor(kGuiColorFilter);
    }
}

bool GUICheckbox::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // Fading out is the default, so a disabled box loses its highlight too. At 3 per unit of dt a
    // full fade takes a third of a unit.
    f32 step = -3;
    if (m_Enabled) {
        Root* root = Root::Get();
        InputState& input = root->GetInput();
        const TextRect r = GetRect(x, y, z);
        const bool inside = root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
        if (input.IsKeyPressed(VK_LBUTTON)) {
            if (inside) {
                // Flipped before the parents hear of it, so that their handlers read the new
                // state. The answer of NotifyParents is ignored: a refusal does not undo the
                // toggle.
                m_Checked = !m_Checked;
                GUINotifyEvent notify(m_EventID, this);
                NotifyParents(notify);
                input.BlockForFrame();
                RaiseGuiEvent(kGuiEventCheckboxToggled);
                // This return comes before the fade and the drawer's update, so both skip the
                // frame of the toggle.
                return false;
            }
        } else if (inside) {
            step = 3;
        }
    }
    m_Hover = std::clamp(m_Hover + step * dt, 0.0f, 1.0f);
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateCheckbox(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUICheckbox::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawCheckbox(this, dt, x, y, z, clip) : true;
}

bool GUICheckbox::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    if (!f.Ok() || version != 1) return false;
    f.FontRef(m_Font).U32(m_FilterColor.m_Value).Bool(m_Enabled).Bool(m_Checked);
    return f.Ok();
}

}  // namespace Vek

/*
 * Registers a widget class whose button type is a stored property, and finds that value among a
 * button's children.
 */
#include "launcher/core/lum_gui_param_object.h"

#include "engine/core/object/property.h"

namespace {

void RegisterParamProps(Vek::CppClass* c) {
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&LumGUIParamObject::m_ButtonType>("Button type"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    LumGUIParamObject, "LumGUIParamObject",
    Vek::ClassSpec<LumGUIParamObject>().ByName().Stored().Props(&RegisterParamProps).Base<Vek::GUIWidget>())

LumGUIParamObject::LumGUIParamObject(const VekString& name) : Vek::GUIWidget(name, 0, 0, 0, VekString(), 0, false) {}

s32 LumGetButtonType(Vek::GUIWidget* widget) {
    // A null widget gives the same 3 as one without a parameter object. Only direct children are
    // searched, not their children.
    if (!widget) return 3;
    for (Vek::GUIWidget* child : widget->m_Widgets)
        if (auto* param = Vek::VekCast<LumGUIParamObject>(child)) return param->m_ButtonType;
    return 3;
}

/*
 * Draws a group of child widgets under an extra transform, by changing the global graphics
 * transform around the drawer's DrawChildren and putting it back afterwards. Only drawing is
 * changed: the update walk is the base's, which hands the children their plain accumulated
 * positions.
 */
#include "engine/gui/gui_transform_widget.h"

#include "engine/core/object/property.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_fields.h"

namespace Vek {

namespace {

void RegisterTransformProps(CppClass* c) {
    using T = GUITransformWidget;
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_Translation>("Translation"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_Scale>("Scale"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_Skew>("Skew"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_TaperY>("TaperY"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_Rotation>("Rotation"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_TaperRight>("Taper Right"));
    c->AddGroupProperty(new GroupProperty("Children", 0, kGuiWidgets, GUIWidget::StaticGetClass()));
}

}  // namespace

VEK_IMPLEMENT_CLASS(GUITransformWidget, "GUITransformWidget",
                    ClassSpec<GUITransformWidget>().ByName().Stored().Props(&RegisterTransformProps).Base<GUIWidget>())

GUITransformWidget::GUITransformWidget(const VekString& name) : GUIWidget(name, 100, 100, 0, name, 0, false) {}

bool GUITransformWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    // The transform is global state, so it is saved here and restored before the return; otherwise
    // everything drawn later would inherit this group's transform.
    const GfxMatrix saved = Graphics::GetTransform();
    // The pivot is the widget's own position, without the parents' offset.
    Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    // The order of these steps is part of the result, as transforms do not commute. With a
    // position of (100, 100) and only a scale of 2, a child point at (110, 100) is drawn at (120,
    // 100).
    Graphics::TranslateTransform(m_Translation.m_X, m_Translation.m_Y);
    Graphics::ScaleTransform(m_Scale.m_X, m_Scale.m_Y);
    // The pivot is already the origin here, so half the size is the middle of the widget.
    Graphics::RotateTransform(m_Size.m_X / 2, m_Size.m_Y / 2, m_Rotation);
    Graphics::SkewTransform(m_Skew.m_X);
    Graphics::SkewTransformY(m_Skew.m_Y);
    Graphics::TaperTransform(m_TaperY, m_Size.m_X, m_Size.m_Y, m_TaperRight);
    // Undoes the first translation, since the children are drawn at coordinates that already
    // include this position.
    Graphics::TranslateTransform(-m_Position.m_X, -m_Position.m_Y);
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    // The answer is kept rather than returned at once, so that the restore below runs in every
    // case.
    const bool ok = drawer ? drawer->DrawChildren(this, dt, x, y, z, clip) : true;
    Graphics::SetTransform(saved);
    return ok;
}

bool GUITransformWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    u8 version = 1;
    // Only version 1 is accepted; the order of the fields below is the record's layout.
    f.U8(version);
    if (!f.Ok() || version != 1) return false;
    f.F32(m_Translation.m_X).F32(m_Translation.m_Y).F32(m_Scale.m_X).F32(m_Scale.m_Y);
    f.F32(m_Skew.m_X).F32(m_Skew.m_Y).F32(m_TaperY).F32(m_Rotation).Bool(m_TaperRight);
    return f.Ok();
}

}  // namespace Vek

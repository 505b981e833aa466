/*
 * Groups child objects so that they update, draw and serialize as one application object. The
 * constructor registers m_Objects as group 0, through which the base class serializes the
 * children; the background colour is added by this class.
 */
#include "engine/graphics/meshes/simple_group_object.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/graphics/draw_primitives.h"

#include <vector>

namespace Vek {

namespace {

void RegisterGroupProps(CppClass* c) {
    c->AddGroupProperty(new GroupProperty("Objects", 0, 0, AppObject::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&SimpleGroupObject::GetBackground, &SimpleGroupObject::SetBackground>("Background"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(SimpleGroupObject, "SimpleGroupObject",
                    ClassSpec<SimpleGroupObject>().ByName().Stored().Props(&RegisterGroupProps).Base<AppObject>()
                        .Base<IDuplicatable>())

SimpleGroupObject::SimpleGroupObject(const VekString& name) : AppObject(name) {
    SetGroupCount(1);
    SetGroup(0, &m_Objects);
    m_Objects.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

bool SimpleGroupObject::Update(VekTime dt) {
    m_Objects.Update(dt);
    return true;
}

bool SimpleGroupObject::Render(VekTime frame) {
    // Filling the screen unbinds the texture, flushing what was drawn with it.
    if (m_Background.A() != 0) Graphics::FillScreen(true, 0, m_Background.m_Value);
    RenderMembers(m_Objects.Members(), frame, false);
    return true;
}

bool SimpleGroupObject::Serialize(ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1 || version != 1) return false;
    AppObject::Serialize(ser);
    // The colour follows the children in the record, so it can be read only after the base class
    // has consumed them.
    return ser->Serialize32(&m_Background.m_Value, 1) == 1;
}

}  // namespace Vek

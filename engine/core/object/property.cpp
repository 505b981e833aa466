/*
 * Builds the run-time classes of the property hierarchy and splits registered names into group
 * path and name. VEK_TYPED_PROPERTY_IMPL does for one value type what VEK_IMPLEMENT_CLASS does for
 * a plain class, but defines only StaticGetClass, because the template in the header already holds
 * CastTo and GetClass. A new value type needs a line both here and in the header's list. The two
 * log helpers serve the header's templates.
 */
#include "engine/core/object/property.h"

#include "engine/core/root/log.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(Property, "Property", ClassSpec<Property>().Base<Object>())
VEK_IMPLEMENT_CLASS(ValueProperty, "ValueProperty", ClassSpec<ValueProperty>().Base<Property>())
VEK_IMPLEMENT_CLASS(GroupProperty, "GroupProperty", ClassSpec<GroupProperty>().Base<Property>())
VEK_IMPLEMENT_CLASS(FunctionPropertyBase, "FunctionPropertyBase", ClassSpec<FunctionPropertyBase>().Base<Property>())

#define VEK_TYPED_PROPERTY_IMPL(T, NAME)                                                   \
    template <>                                                                            \
    Class* TypedValueProperty<T>::StaticGetClass() {                                       \
        static CppClass s_VekClass(NAME, ClassSpec<TypedValueProperty<T>>().Base<ValueProperty>()); \
        return &s_VekClass;                                                                \
    }                                                                                      \
    static ClassRegistrar VEK_CONCAT(s_TypedPropRegistrar_, __LINE__)(&TypedValueProperty<T>::StaticGetClass);

VEK_TYPED_PROPERTY_IMPL(s32, "TypedValueProperty<s32>")
VEK_TYPED_PROPERTY_IMPL(u32, "TypedValueProperty<u32>")
VEK_TYPED_PROPERTY_IMPL(s16, "TypedValueProperty<s16>")
VEK_TYPED_PROPERTY_IMPL(u16, "TypedValueProperty<u16>")
VEK_TYPED_PROPERTY_IMPL(u8, "TypedValueProperty<u8>")
VEK_TYPED_PROPERTY_IMPL(s8, "TypedValueProperty<s8>")
VEK_TYPED_PROPERTY_IMPL(VekString, "TypedValueProperty<VekString>")
VEK_TYPED_PROPERTY_IMPL(bool, "TypedValueProperty<bool>")
VEK_TYPED_PROPERTY_IMPL(f32, "TypedValueProperty<f32>")
VEK_TYPED_PROPERTY_IMPL(Point3D_f32, "TypedValueProperty<Point3D_f32>")
VEK_TYPED_PROPERTY_IMPL(Point2D_f32, "TypedValueProperty<Point2D_f32>")
VEK_TYPED_PROPERTY_IMPL(Point3D_s32, "TypedValueProperty<Point3D_s32>")
VEK_TYPED_PROPERTY_IMPL(Point2D_s32, "TypedValueProperty<Point2D_s32>")
VEK_TYPED_PROPERTY_IMPL(Point2D_u32, "TypedValueProperty<Point2D_u32>")
VEK_TYPED_PROPERTY_IMPL(Point2D_s16, "TypedValueProperty<Point2D_s16>")
VEK_TYPED_PROPERTY_IMPL(Point2D_u16, "TypedValueProperty<Point2D_u16>")
VEK_TYPED_PROPERTY_IMPL(void*, "TypedValueProperty<void*>")
VEK_TYPED_PROPERTY_IMPL(Color, "TypedValueProperty<Color>")

ValueProperty::ValueProperty(const VekString& registeredName, s32, bool readOnly, Class* valueClass)
    : m_ReadOnly(readOnly ? 1 : 0), m_ValueClass(valueClass) {
    // Property was built with an empty name. Writing m_Name directly is enough, since an object
    // under construction has no parent to ask through RenameChild.
    SplitRegisteredName(registeredName, m_Name, m_GroupPath);
}

// For "Render\Light\Color" rfind gives 12, so the name is "Color" and the path "Render\Light". For
// "\Color" it gives 0, so the path is empty.
void ValueProperty::SplitRegisteredName(const VekString& registered, VekString& name, VekString& groupPath) {
    size_t pos = registered.rfind('\\');
    // In "Light\" the backslash is at 5 and the size is 6; cutting there would leave an empty
    // name.
    if (pos == VekString::npos || pos + 1 == registered.size()) {
        name = registered;
        groupPath.clear();
        return;
    }
    // registered is read again after name is written, so the two must not be the same string.
    name = registered.substr(pos + 1);
    groupPath = registered.substr(0, pos);
}

void LogGetSetFailure() { Log(0, "GetSetMemberProp -> SetValue failed"); }

void LogPointerSetFailure() { Log(0, "GetSetPointerProp -> SetValue not available for pointer properties."); }

}  // namespace Vek

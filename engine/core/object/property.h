/*
 * Gives typed and textual access to values through property objects that hold no target
 * themselves; the target object is passed with each call. Text is parsed by ValueText into a typed
 * value and handed on to a setter, which writes at a byte offset (MemberProp) or calls a stored
 * function after a run-time cast (GetSetMemberProp, GetSetPointerProp). The Make functions at the
 * end work out owner and value type from a member pointer and build the matching property. Child
 * groups and functions without arguments are described by sibling classes.
 */
#pragma once
// Reflected properties: values read and written as text, child-group
// descriptors and callable functions, each a child of its class object.

#include "engine/core/object/class.h"
#include "engine/core/object/value_text.h"

#include <bit>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace Vek {

class Property : public Object {
    VEK_DECLARE_CLASS(Property)
    explicit Property(const VekString& name = VekString()) : Object(name) {}
};

class ValueProperty : public Property {
    VEK_DECLARE_CLASS(ValueProperty)

    // The registered name may carry a group path before its last backslash.
    ValueProperty(const VekString& registeredName, s32 unused, bool readOnly, Class* valueClass);

    // Text access needs no knowledge of the value type, so callers can handle mixed properties
    // through this class alone.
    virtual VekString GetValueString(Object* obj) = 0;
    virtual bool SetValueString(Object* obj, const VekString& text) = 0;
    virtual const VekString& GetDisplayName() const { return m_Name; }

    // Splits "path\name" at the last backslash; a trailing backslash stays in the name.
    static void SplitRegisteredName(const VekString& registered, VekString& name, VekString& groupPath);

    // Text before the last backslash of the registered name; empty when there is none.
    VekString m_GroupPath;
    std::list<std::pair<VekString, VekString>> m_TextPairs;
    // 1 when registered as read-only, which MakeGetSetProp does if it gets no setter.
    s32 m_ReadOnly = 0;
    Class* m_ValueClass = nullptr;
};

// Adds typed access and derives the text form from it. T is void* for pointer properties, whatever
// their pointee.
template <class T>
class TypedValueProperty : public ValueProperty {
public:
    // Has no generic definition: each T needs its own specialization in property.cpp.
    static Class* StaticGetClass();
    // The accessor classes below do not override CastTo or GetClass, so at run time a property
    // reveals its value type but not how it reaches the value.
    void* CastTo(const Class* target) override { return StaticGetClass()->Cast(static_cast<void*>(this), target); }
    Class* GetClass() const override { return StaticGetClass(); }

    using ValueProperty::ValueProperty;

    virtual T GetValue(Object* obj) = 0;
    virtual bool SetValue(Object* obj, const T& value) = 0;

    VekString GetValueString(Object* obj) override {
        // The void* must hold the address of a RefObj part, as the cast back adjusts nothing.
        // GetSetPointerProp overrides this method because it still knows the real pointee type.
        if constexpr (std::is_same_v<T, void*>)
            return ValueText::FormatPointer(static_cast<RefObj*>(GetValue(obj)));
        else
            return ValueText::Format(GetValue(obj));
    }
    bool SetValueString(Object* obj, const VekString& text) override {
        // A pointer cannot be rebuilt from its text, so the object is left untouched.
        if constexpr (std::is_same_v<T, void*>) {
            return false;
        } else {
            T v{};
            ValueText::Parse(text, v);
            return SetValue(obj, v);
        }
    }
};

// The specializations must be declared before anything uses them, otherwise the compiler would
// instantiate the generic member first. Keep this list equal to the one in property.cpp.
#define VEK_TYPED_PROPERTY_CLASS(T) template <> Class* TypedValueProperty<T>::StaticGetClass();
VEK_TYPED_PROPERTY_CLASS(s32)
VEK_TYPED_PROPERTY_CLASS(u32)
VEK_TYPED_PROPERTY_CLASS(s16)
VEK_TYPED_PROPERTY_CLASS(u16)
VEK_TYPED_PROPERTY_CLASS(u8)
VEK_TYPED_PROPERTY_CLASS(s8)
VEK_TYPED_PROPERTY_CLASS(bool)
VEK_TYPED_PROPERTY_CLASS(f32)
VEK_TYPED_PROPERTY_CLASS(VekString)
VEK_TYPED_PROPERTY_CLASS(Point2D_f32)
VEK_TYPED_PROPERTY_CLASS(Point3D_f32)
VEK_TYPED_PROPERTY_CLASS(Point2D_s32)
VEK_TYPED_PROPERTY_CLASS(Point2D_u32)
VEK_TYPED_PROPERTY_CLASS(Point3D_s32)
VEK_TYPED_PROPERTY_CLASS(Point2D_s16)
VEK_TYPED_PROPERTY_CLASS(Point2D_u16)
VEK_TYPED_PROPERTY_CLASS(Color)
VEK_TYPED_PROPERTY_CLASS(void*)
#undef VEK_TYPED_PROPERTY_CLASS

// Byte offset of a data member from the start of its object's Object part.
template <class Owner, class T>
s32 MemberOffset(T Owner::*member) {
    // Holds under the Itanium C++ ABI, where a data member pointer is a ptrdiff_t; an ABI with
    // another size stops the build here.
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers are plain offsets");
    s32 offset = s32(std::bit_cast<std::ptrdiff_t>(member));
    // The raw offset counts from Owner, but properties receive an Object*. With the member at 72
    // and the Object part at 16 the result is 56, and Object* + 56 is again Owner + 72.
    if constexpr (std::is_base_of_v<Object, Owner> && !std::is_same_v<Object, Owner>)
        offset -= BaseOffset<Owner, Object>();
    return offset;
}

// A data member at a byte offset inside the object; the object is used as given.
template <class T>
class MemberProp : public TypedValueProperty<T> {
public:
    MemberProp(const VekString& name, s32 offset, bool readOnly = false, Class* valueClass = nullptr)
        : TypedValueProperty<T>(name, 0, readOnly, valueClass), m_Offset(offset) {}

    // No cast and no null test: obj must be an object of the class the offset was computed for.
    T GetValue(Object* obj) override { return *Member(obj); }
    bool SetValue(Object* obj, const T& value) override {
        *Member(obj) = value;
        return true;
    }

    // Counted in bytes from the Object* passed in; negative when the member lies before the Object
    // part.
    s32 m_Offset;

private:
    T* Member(Object* obj) { return reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + m_Offset); }
};

// Getter and setter of the owner class; the object is cast to the owner first.
template <class Owner, class T>
class GetSetMemberProp : public TypedValueProperty<T> {
public:
    // Plain function pointers, so only lambdas without captures can be stored.
    typedef T (*Getter)(Owner* owner);
    typedef bool (*Setter)(Owner* owner, const T& value);

    GetSetMemberProp(const VekString& name, Getter getter, Setter setter, bool readOnly, Class* valueClass)
        : TypedValueProperty<T>(name, 0, readOnly, valueClass), m_Getter(getter), m_Setter(setter) {}

    T GetValue(Object* obj) override {
        // A null or unrelated object reads as T{}, which a caller cannot tell from a real value of
        // zero.
        Owner* o = VekCast<Owner>(obj);
        return o ? m_Getter(o) : T{};
    }
    bool SetValue(Object* obj, const T& value) override {
        // A null setter is what makes the property refuse writes.
        if (!m_Setter) return false;
        Owner* o = VekCast<Owner>(obj);
        return o ? m_Setter(o, value) : false;
    }
    bool SetValueString(Object* obj, const VekString& text) override;

    Getter m_Getter;
    Setter m_Setter;
};

void LogGetSetFailure();
void LogPointerSetFailure();

// Replaces the inherited version so that a failed cast is logged, and noticed before any parsing.
// A missing setter still returns false without a log entry.
template <class Owner, class T>
bool GetSetMemberProp<Owner, T>::SetValueString(Object* obj, const VekString& text) {
    if (!m_Setter) return false;
    Owner* o = VekCast<Owner>(obj);
    if (!o) {
        LogGetSetFailure();
        return false;
    }
    T v{};
    ValueText::Parse(text, v);
    return m_Setter(o, v);
}

// Getter and setter of a pointer; its text form names the pointee.
template <class Owner, class Pointee>
class GetSetPointerProp : public TypedValueProperty<void*> {
public:
    typedef Pointee* (*Getter)(Owner* owner);
    typedef bool (*Setter)(Owner* owner, Pointee* const& value);

    GetSetPointerProp(const VekString& name, Getter getter, Setter setter, bool readOnly, Class* valueClass)
        : TypedValueProperty<void*>(name, 0, readOnly, valueClass), m_Getter(getter), m_Setter(setter) {}

    void* GetValue(Object* obj) override {
        Owner* o = VekCast<Owner>(obj);
        return o ? static_cast<void*>(m_Getter(o)) : nullptr;
    }
    // value must have started as a Pointee*; the cast from void* cannot correct an address taken
    // from another base class.
    bool SetValue(Object* obj, void* const& value) override {
        if (!m_Setter) return false;
        Owner* o = VekCast<Owner>(obj);
        return o ? m_Setter(o, static_cast<Pointee*>(value)) : false;
    }
    VekString GetValueString(Object* obj) override {
        Owner* o = VekCast<Owner>(obj);
        Pointee* p = o ? m_Getter(o) : nullptr;
        // The typed pointer lets the compiler adjust to the RefObj part. Pointees not derived from
        // RefObj print the same text as null.
        if constexpr (std::is_base_of_v<RefObj, Pointee>)
            return ValueText::FormatPointer(p);
        else
            return ValueText::FormatPointer(nullptr);
    }
    bool SetValueString(Object*, const VekString&) override {
        LogPointerSetFailure();
        return false;
    }

    Getter m_Getter;
    Setter m_Setter;
};

// Describes one child group of the class.
class GroupProperty : public Property {
    VEK_DECLARE_CLASS(GroupProperty)
    GroupProperty(const VekString& name, s32 unused, s32 groupNumber, Class* memberClass)
        : Property(name), m_GroupNumber(groupNumber), m_MemberClass(memberClass) {}

    s32 m_GroupNumber;
    Class* m_MemberClass;
};

class FunctionPropertyBase : public Property {
    VEK_DECLARE_CLASS(FunctionPropertyBase)
    FunctionPropertyBase(const VekString& name, s32 unused) : Property(name) {}
    virtual s32 Invoke(Object* obj) = 0;
};

// A member function without arguments, called on (object + m_ThisAdjust).
template <class Owner>
class FunctionProperty : public FunctionPropertyBase {
public:
    typedef s32 (Owner::*Function)();
    FunctionProperty(const VekString& name, Function fn, s32 thisAdjust = 0)
        : FunctionPropertyBase(name, 0), m_Function(fn), m_ThisAdjust(thisAdjust) {}

    // Returns 0 without a function, the same as a function that returned 0.
    s32 Invoke(Object* obj) override {
        if (!m_Function) return 0;
        // No class check: the adjusted address must be the start of an Owner. If the Object part
        // sits at 16 in Owner, m_ThisAdjust has to be -16.
        Owner* o = reinterpret_cast<Owner*>(reinterpret_cast<char*>(obj) + m_ThisAdjust);
        return (o->*m_Function)();
    }

    Function m_Function;
    s32 m_ThisAdjust;
};

namespace PropDetail {

// Left undefined, so a getter that matches neither form below, such as one with arguments, fails
// to compile.
template <class F>
struct GetterTraits;
// Stripping const and reference turns a getter returning const VekString& into a VekString
// property, a type that has a class.
template <class O, class R>
struct GetterTraits<R (O::*)() const> {
    using Owner = O;
    using Value = std::remove_cvref_t<R>;
};
template <class O, class R>
struct GetterTraits<R (O::*)()> {
    using Owner = O;
    using Value = std::remove_cvref_t<R>;
};

// A void setter counts as success; any other result is converted to bool, so an s32 of 0 means
// failure.
template <auto Setter, class Owner, class V>
bool CallSetter(Owner* o, const V& v) {
    if constexpr (std::is_void_v<decltype((o->*Setter)(v))>) {
        (o->*Setter)(v);
        return true;
    } else {
        return bool((o->*Setter)(v));
    }
}

template <class F>
struct MemberTraits;
template <class O, class V>
struct MemberTraits<V O::*> {
    using Owner = O;
    using Value = V;
};

}  // namespace PropDetail

// A getter/setter property made from member functions; without a setter it is read-only.
template <auto Getter, auto Setter = nullptr>
ValueProperty* MakeGetSetProp(const VekString& name, Class* valueClass = nullptr) {
    using Traits = PropDetail::GetterTraits<decltype(Getter)>;
    using Owner = typename Traits::Owner;
    using V = typename Traits::Value;
    // Setter is a template value, so its absence shows in its type and is settled at compile time.
    constexpr bool hasSetter = !std::is_same_v<decltype(Setter), std::nullptr_t>;
    if constexpr (std::is_pointer_v<V>) {
        using P = std::remove_pointer_t<V>;
        using Prop = GetSetPointerProp<Owner, P>;
        typename Prop::Setter setter = nullptr;
        // The setter is a template argument and needs no capture, which lets the lambda become a
        // plain function pointer. Without if constexpr, CallSetter would be instantiated with
        // nullptr and not compile.
        if constexpr (hasSetter) setter = [](Owner* o, P* const& v) { return PropDetail::CallSetter<Setter>(o, v); };
        return new Prop(name, [](Owner* o) -> P* { return (o->*Getter)(); }, setter, !hasSetter, valueClass);
    } else {
        using Prop = GetSetMemberProp<Owner, V>;
        typename Prop::Setter setter = nullptr;
        if constexpr (hasSetter) setter = [](Owner* o, const V& v) { return PropDetail::CallSetter<Setter>(o, v); };
        // The getter's result is returned by value, so a reference is copied. The new property
        // starts with a reference count of 0.
        return new Prop(name, [](Owner* o) -> V { return (o->*Getter)(); }, setter, !hasSetter, valueClass);
    }
}

// A getter/setter property over a data member: the object is cast to the
// owner first, so a set on an object of another class logs and fails.
template <auto Member>
ValueProperty* MakeMemberGetSetProp(const VekString& name, Class* valueClass = nullptr) {
    using Traits = PropDetail::MemberTraits<decltype(Member)>;
    using Owner = typename Traits::Owner;
    using V = typename Traits::Value;
    // The setter lambda only assigns and reports success, so a set can fail only at the cast to
    // Owner.
    return new GetSetMemberProp<Owner, V>(
        name, [](Owner* o) -> V { return o->*Member; },
        [](Owner* o, const V& v) {
            o->*Member = v;
            return true;
        },
        false, valueClass);
}

}  // namespace Vek

#pragma once
// Declaration helpers for reflected classes.
//
// In the class body:   VEK_DECLARE_CLASS(MyClass)          (classes below RefObj)
//                      VEK_DECLARE_INTERFACE(IMyInterface) (interfaces without a base)
// In one .cpp file:    VEK_IMPLEMENT_CLASS(MyClass, "MyClass",
//                          Vek::ClassSpec<MyClass>().ByName().Base<Vek::Object>())
// Both leave the access at public.

#define VEK_DECLARE_CLASS(Cls)                                  \
public:                                                         \
    static ::Vek::Class* StaticGetClass();                      \
    void* CastTo(const ::Vek::Class* target) override;          \
    ::Vek::Class* GetClass() const override;

#define VEK_DECLARE_INTERFACE(Cls)                              \
public:                                                         \
    static ::Vek::Class* StaticGetClass();                      \
    virtual void* CastTo(const ::Vek::Class* target);           \
    virtual ::Vek::Class* GetClass() const;                     \
    virtual ~Cls() = default;

#define VEK_CONCAT_INNER(a, b) a##b
#define VEK_CONCAT(a, b) VEK_CONCAT_INNER(a, b)

// The class object lives in static storage and is built on first use; the
// registrar builds it during static initialisation so that lookups by name
// find every class before the program's own code runs.
#define VEK_IMPLEMENT_CLASS(Cls, Name, ...)                                        \
    ::Vek::Class* Cls::StaticGetClass() {                                          \
        static ::Vek::CppClass s_VekClass(Name, (__VA_ARGS__));                    \
        return &s_VekClass;                                                        \
    }                                                                              \
    void* Cls::CastTo(const ::Vek::Class* target) {                                \
        return StaticGetClass()->Cast(static_cast<void*>(this), target);           \
    }                                                                              \
    ::Vek::Class* Cls::GetClass() const { return StaticGetClass(); }               \
    static ::Vek::ClassRegistrar VEK_CONCAT(s_VekClassRegistrar_, __LINE__)(&Cls::StaticGetClass);

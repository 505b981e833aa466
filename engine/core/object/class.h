#pragma once
// Run-time classes: names, factories, bases with offsets and properties.

#include "engine/core/object/dyn_group_helper.h"
#include "engine/core/root/point.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace Vek {

class ResourceManagerBase;
class ValueProperty;
class GroupProperty;
class FunctionPropertyBase;
class CppClass;

class Class : public DynGroupHelper<Object> {
    VEK_DECLARE_CLASS(Class)

    explicit Class(const VekString& name);
    ~Class() override;

    virtual RefObj* CreateObject(const VekString& name);
    virtual RefObj* CreateObjectUnnamed();
    virtual bool IsKindOf(const Class* cls) const;
    virtual bool IsAbstract() const;
    // Whether object files may create objects of this class (marked at
    // registration); managers, packages and other singletons are not.
    virtual bool IsStored() const;
    virtual ResourceManagerBase* GetResourceManager();
    virtual void EnumBaseClasses(std::list<Class*>& out, bool recursive);
    virtual void AddGroupProperty(GroupProperty* prop);
    virtual void AddValueProperty(ValueProperty* prop);
    virtual void AddFunctionProperty(FunctionPropertyBase* prop);
    // The pointer adjusted to the target class's part, or null.
    virtual void* Cast(void* ptr, const Class* target) const;

    // Searches the class list (newest first), then the alias table; logs a
    // name that is not there.
    static Class* FindClass(const VekString& name);
    static Class* FindClass(const char* name) { return FindClass(VekString(name ? name : "")); }
    // The same search without the log, for classes that may be missing
    // (those of libraries a program may not link): null when not there.
    static Class* FindClassQuietly(const VekString& name);
    static Class* FindClassQuietly(const char* name) { return FindClassQuietly(VekString(name ? name : "")); }
    // Adds {alias, class} to the alias table; false for a null class or an empty alias.
    static bool CreateClassAlias(Class* cls, const VekString& alias);
    // Every registered class, newest first.
    static std::vector<Class*> AllClasses();

    // Finds a value property by display name in this class only.
    ValueProperty* FindValueProperty(const VekString& name);

    StdListDynGroup<ValueProperty> m_ValueProperties;
    StdListDynGroup<GroupProperty> m_GroupProperties;
    StdListDynGroup<FunctionPropertyBase> m_FunctionProperties;
    Class* m_NextClass = nullptr;
};

typedef RefObj* (*CreateNamedFn)(const VekString& name);
typedef RefObj* (*CreateUnnamedFn)();
typedef ResourceManagerBase* (*ManagerGetterFn)();
typedef void (*RegisterPropertiesFn)(CppClass* cls);
typedef Class* (*ClassGetterFn)();

struct ClassBaseEntry {
    ClassGetterFn m_Getter;
    s32 m_Offset;
};

// What a registration gives: factories, manager getter, property callback and bases.
struct ClassSpecData {
    CreateNamedFn m_Create = nullptr;
    CreateUnnamedFn m_CreateUnnamed = nullptr;
    ManagerGetterFn m_GetResourceManager = nullptr;
    RegisterPropertiesFn m_RegisterProperties = nullptr;
    std::vector<ClassBaseEntry> m_Bases;
    bool m_Stored = false;
};

// Byte offset of the Base part inside a Derived object.
template <class Derived, class Base>
s32 BaseOffset() {
    static_assert(std::is_base_of_v<Base, Derived>);
    // Pointer arithmetic only: nothing is read through the fake address.
    Derived* d = reinterpret_cast<Derived*>(std::uintptr_t(alignof(Derived) * 4096));
    return s32(reinterpret_cast<char*>(static_cast<Base*>(d)) - reinterpret_cast<char*>(d));
}

// Builder used by VEK_IMPLEMENT_CLASS.
template <class T>
struct ClassSpec : ClassSpecData {
    // Named factory: T(name); unnamed factory: T("unnamed").
    ClassSpec ByName() {
        m_Create = [](const VekString& n) -> RefObj* { return new T(n); };
        m_CreateUnnamed = []() -> RefObj* { return new T(VekString("unnamed")); };
        return *this;
    }
    // Only the unnamed factory: T().
    ClassSpec UnnamedOnly() {
        m_Create = nullptr;
        m_CreateUnnamed = []() -> RefObj* { return new T(); };
        return *this;
    }
    // One factory for both ways, ignoring the name: T().
    ClassSpec OneFactory() {
        m_Create = [](const VekString&) -> RefObj* { return new T(); };
        m_CreateUnnamed = []() -> RefObj* { return new T(); };
        return *this;
    }
    ClassSpec Factories(CreateNamedFn named, CreateUnnamedFn unnamed) {
        m_Create = named;
        m_CreateUnnamed = unnamed;
        return *this;
    }
    ClassSpec Manager(ManagerGetterFn getter) {
        m_GetResourceManager = getter;
        return *this;
    }
    // Objects of the class may be created by object files.
    ClassSpec Stored() {
        m_Stored = true;
        return *this;
    }
    ClassSpec Props(RegisterPropertiesFn fn) {
        m_RegisterProperties = fn;
        return *this;
    }
    template <class B>
    ClassSpec Base() {
        m_Bases.push_back({&B::StaticGetClass, BaseOffset<T, B>()});
        return *this;
    }
};

class CppClass : public Class {
    VEK_DECLARE_CLASS(CppClass)

    CppClass(const char* name, const ClassSpecData& spec);

    RefObj* CreateObject(const VekString& name) override;
    RefObj* CreateObjectUnnamed() override;
    bool IsKindOf(const Class* cls) const override;
    bool IsAbstract() const override;
    bool IsStored() const override;
    ResourceManagerBase* GetResourceManager() override;
    void EnumBaseClasses(std::list<Class*>& out, bool recursive) override;
    void* Cast(void* ptr, const Class* target) const override;
    // Class objects live in static storage: only leave the parents.
    void DeleteThis() override;

    struct BaseRef {
        Class* m_Class;
        s32 m_Offset;
    };
    // Direct bases in registration order, resolved on first use.
    const std::vector<BaseRef>& Bases() const;
    u32 GetBaseCount() const { return u32(m_BaseGetters.size()); }

    CreateNamedFn m_Create;
    CreateUnnamedFn m_CreateUnnamed;
    ManagerGetterFn m_GetResourceManager;
    bool m_Stored;

private:
    std::vector<ClassBaseEntry> m_BaseGetters;
    mutable std::vector<BaseRef> m_Bases;
    mutable std::once_flag m_BasesOnce;
};

// Builds a class object during static initialisation.
struct ClassRegistrar {
    explicit ClassRegistrar(ClassGetterFn getter);
};

// Interfaces that reflected classes combine with their main base.

// A unit of queued work. False from Execute tells the loading layer that
// loading failed.
class ITask {
    VEK_DECLARE_INTERFACE(ITask)
    virtual bool Execute() = 0;
    // True when the queue holding the task deletes it when the queue goes.
    virtual bool IsOwnedByQueue() { return true; }
};

class IExportable {
    VEK_DECLARE_INTERFACE(IExportable)
    virtual u32 GetExportFormatCount() { return 0; }
    virtual bool GetExportFlag(bool& flag) {
        flag = false;
        return false;
    }
    virtual VekString GetExportCaption(u32 format) { return VekString(); }
    virtual VekString GetExportExtension(u32 format) { return VekString(); }
    virtual bool Export(u32 format, const VekString& path) { return false; }
};

class IImportable {
    VEK_DECLARE_INTERFACE(IImportable)
    virtual u32 GetImportFormatCount() { return 0; }
    virtual VekString GetImportCaption(u32 format) { return VekString(); }
    virtual VekString GetImportExtension(u32 format) { return VekString(); }
    virtual bool Import(u32 format, const VekString& path) { return false; }
};

class IDuplicatable {
    VEK_DECLARE_INTERFACE(IDuplicatable)
    // A copy of the object's tree made through an in-memory object file,
    // renamed to name; null when loading the copy failed.
    virtual Object* Duplicate(const VekString& name);
};

class ICharEventReceiver {
    VEK_DECLARE_INTERFACE(ICharEventReceiver)
    // False stops the distribution of the character.
    virtual bool OnChar(u32 codePoint) = 0;
};

class IActivityEventReceiver {
    VEK_DECLARE_INTERFACE(IActivityEventReceiver)
    // False stops the distribution of the activation change.
    virtual bool OnActivityChanged(bool active) = 0;
};

class IPositionable {
    VEK_DECLARE_INTERFACE(IPositionable)
    virtual Point3D_f32 GetPosition() = 0;
    virtual void SetPosition(const Point3D_f32& pos) = 0;
};

}  // namespace Vek

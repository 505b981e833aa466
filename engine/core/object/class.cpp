/*
 * Holds the run-time class registry and the type queries and casts built on it. Each Class links
 * itself into a global list when constructed and leaves it when destroyed. CppClass answers from
 * the function pointers and base getters copied out of its ClassSpecData. Its bases are resolved
 * once, after which IsKindOf, Cast and EnumBaseClasses recurse through them.
 */
#include "engine/core/object/class.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"

namespace Vek {

namespace {

// Constant-initialised, so registrations may run in any order.
Class* g_ClassListHead = nullptr;

// The class pointer does not own; the destructor of Class removes the aliases that name it, so no
// entry outlives its class.
struct Alias {
    VekString m_Name;
    Class* m_Class;
};

// Outlives every class object, which are destroyed at exit.
__attribute__((init_priority(102))) std::vector<Alias> g_Aliases;

std::vector<Alias>& Aliases() { return g_Aliases; }

}  // namespace

VEK_IMPLEMENT_CLASS(Class, "Class", ClassSpec<Class>().Base<Object>())
VEK_IMPLEMENT_CLASS(CppClass, "CppClass", ClassSpec<CppClass>().Base<Class>())

Class::Class(const VekString& name) : DynGroupHelper<Object>(name) {
    // The group numbers must match those the Add methods pass to LinkChild: 0 for value, 1 for
    // group and 2 for function properties.
    SetGroupCount(3);
    SetGroup(0, &m_ValueProperties);
    SetGroup(1, &m_GroupProperties);
    SetGroup(2, &m_FunctionProperties);
    m_ValueProperties.m_Flags = kGroupHoldsRefs;
    m_GroupProperties.m_Flags = kGroupHoldsRefs;
    m_FunctionProperties.m_Flags = kGroupHoldsRefs;
    // New classes go to the front, so of two classes with the same name a lookup finds the one
    // constructed last.
    m_NextClass = g_ClassListHead;
    g_ClassListHead = this;
}

Class::~Class() {
    // Walks the links and not the nodes, so taking out the head needs no case of its own.
    for (Class** pp = &g_ClassListHead; *pp; pp = &(*pp)->m_NextClass) {
        if (*pp == this) {
            *pp = m_NextClass;
            break;
        }
    }
    auto& aliases = Aliases();
    std::erase_if(aliases, [this](const Alias& a) { return a.m_Class == this; });
    // Done in the destructor body, while the three member groups still exist.
    ReleaseGroups(true);
}

// A plain Class creates nothing, has no bases and is a kind of itself alone; CppClass overrides
// these answers.
RefObj* Class::CreateObject(const VekString&) { return nullptr; }
RefObj* Class::CreateObjectUnnamed() { return nullptr; }
bool Class::IsKindOf(const Class* cls) const { return cls == this; }
bool Class::IsAbstract() const { return true; }
bool Class::IsStored() const { return false; }
ResourceManagerBase* Class::GetResourceManager() { return nullptr; }
void Class::EnumBaseClasses(std::list<Class*>&, bool) {}
void* Class::Cast(void* ptr, const Class* target) const { return target == this ? ptr : nullptr; }

void Class::AddValueProperty(ValueProperty* prop) {
    // The link to this class is made only when the group accepts the property.
    if (m_ValueProperties.Insert(prop, 1)) LinkChild(prop, 0, true);
}

void Class::AddGroupProperty(GroupProperty* prop) {
    if (m_GroupProperties.Insert(prop, 1)) LinkChild(prop, 1, true);
}

void Class::AddFunctionProperty(FunctionPropertyBase* prop) {
    if (m_FunctionProperties.Insert(prop, 1)) LinkChild(prop, 2, true);
}

ValueProperty* Class::FindValueProperty(const VekString& name) {
    return static_cast<ValueProperty*>(m_ValueProperties.FindObject(name, nullptr));
}

Class* Class::FindClassQuietly(const VekString& name) {
    for (Class* c = g_ClassListHead; c; c = c->m_NextClass)
        if (c->GetName() == name) return c;
    // Aliases come second, so a class's own name wins over an equal alias.
    for (const Alias& a : Aliases())
        if (a.m_Name == name) return a.m_Class;
    return nullptr;
}

// Logs a miss; where a missing name is expected, FindClassQuietly does the same search without the
// message.
Class* Class::FindClass(const VekString& name) {
    if (Class* c = FindClassQuietly(name)) return c;
    return LogFailure(1, "Class::FindClass -> Can't find class: %s", name.c_str());
}

bool Class::CreateClassAlias(Class* cls, const VekString& alias) {
    if (!cls || alias.empty()) return false;
    // A repeated alias is not refused: it is added behind the first, and lookups keep returning
    // the first.
    Aliases().push_back({alias, cls});
    Log(2, "Class alias created: %s = %s", cls->GetName().c_str(), alias.c_str());
    return true;
}

std::vector<Class*> Class::AllClasses() {
    std::vector<Class*> out;
    for (Class* c = g_ClassListHead; c; c = c->m_NextClass) out.push_back(c);
    return out;
}

// The base getters are only stored here; Bases calls them on first use.
CppClass::CppClass(const char* name, const ClassSpecData& spec)
    : Class(VekString(name)),
      m_Create(spec.m_Create),
      m_CreateUnnamed(spec.m_CreateUnnamed),
      m_GetResourceManager(spec.m_GetResourceManager),
      m_Stored(spec.m_Stored),
      m_BaseGetters(spec.m_Bases) {
    // The Class constructor has already set up the property groups, which this callback fills
    // through the Add methods.
    if (spec.m_RegisterProperties) spec.m_RegisterProperties(this);
}

const std::vector<CppClass::BaseRef>& CppClass::Bases() const {
    // Threads that arrive together wait for a single fill, and later calls find the list complete.
    std::call_once(m_BasesOnce, [this] {
        m_Bases.reserve(m_BaseGetters.size());
        for (const ClassBaseEntry& b : m_BaseGetters) m_Bases.push_back({b.m_Getter(), b.m_Offset});
    });
    return m_Bases;
}

RefObj* CppClass::CreateObject(const VekString& name) { return m_Create ? m_Create(name) : nullptr; }

RefObj* CppClass::CreateObjectUnnamed() { return m_CreateUnnamed ? m_CreateUnnamed() : nullptr; }

bool CppClass::IsKindOf(const Class* cls) const {
    if (cls == this) return true;
    for (const BaseRef& b : Bases())
        if (b.m_Class->IsKindOf(cls)) return true;
    return false;
}

// One creator, named or unnamed, is enough to make the class count as concrete.
bool CppClass::IsAbstract() const { return !m_Create && !m_CreateUnnamed; }

bool CppClass::IsStored() const { return m_Stored; }

ResourceManagerBase* CppClass::GetResourceManager() {
    return m_GetResourceManager ? m_GetResourceManager() : nullptr;
}

void CppClass::EnumBaseClasses(std::list<Class*>& out, bool recursive) {
    for (const BaseRef& b : Bases()) {
        out.push_back(b.m_Class);
        // Depth first, each base ahead of its own bases; a base reached by two paths is listed
        // twice.
        if (recursive) b.m_Class->EnumBaseClasses(out, true);
    }
}

void* CppClass::Cast(void* ptr, const Class* target) const {
    if (target == this) return ptr;
    // Must come before the offsets are added: null plus an offset of 16 would look like a
    // successful cast.
    if (!ptr) return nullptr;
    // Offsets add up along the path: a base at 8 whose own base lies at 16 gives ptr + 24. The
    // first path that reaches the target wins.
    for (const BaseRef& b : Bases())
        if (void* r = b.m_Class->Cast(static_cast<char*>(ptr) + b.m_Offset, target)) return r;
    return nullptr;
}

// There is no delete here; the class is only taken out of its parents.
void CppClass::DeleteThis() { RemoveFromParents(); }

ClassRegistrar::ClassRegistrar(ClassGetterFn getter) {
    Class* c = getter();
    // Resolves the bases at registration, so their getters run now and not in the first query or
    // cast. A class that is no CppClass has none to resolve.
    if (auto* cpp = dynamic_cast<CppClass*>(c)) cpp->Bases();
}

// These interfaces name no base, so a cast reaches one only from a class that lists it, directly
// or through its bases.
VEK_IMPLEMENT_CLASS(ITask, "ITask", ClassSpec<ITask>())
VEK_IMPLEMENT_CLASS(IExportable, "IExportable", ClassSpec<IExportable>())
VEK_IMPLEMENT_CLASS(IImportable, "IImportable", ClassSpec<IImportable>())
VEK_IMPLEMENT_CLASS(IDuplicatable, "IDuplicatable", ClassSpec<IDuplicatable>())
VEK_IMPLEMENT_CLASS(ICharEventReceiver, "ICharEventReceiver", ClassSpec<ICharEventReceiver>())
VEK_IMPLEMENT_CLASS(IActivityEventReceiver, "IActivityEventReceiver", ClassSpec<IActivityEventReceiver>())

namespace {

// Runs from inside the CppClass constructor, so it should do no more with the class than add
// properties.
void RegisterPositionableProperties(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&IPositionable::GetPosition, &IPositionable::SetPosition>("Position"));
}

}  // namespace

VEK_IMPLEMENT_CLASS(IPositionable, "IPositionable",
                    ClassSpec<IPositionable>().Props(&RegisterPositionableProperties))

}  // namespace Vek

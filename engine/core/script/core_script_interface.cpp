/*
 * Exposes the engine's base types and helpers to AngelScript. Static registrars name one function
 * per feature group, and RegisterCoreScriptInterface declares the short type names before it has
 * the chosen groups registered. The groups depend on each other through the names in their
 * declaration strings, so a type must exist before a signature mentions it. Script calls arrive in
 * plain wrapper functions that take the object as an ordinary argument. The class object kept as a
 * type's user data links it to its engine class, and script casts go through it.
 */
#include "engine/core/script/core_script_interface.h"

#include "engine/core/files/file.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/res_list_parser.h"
#include "engine/core/resources/resource_task.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/core/script/script_array.h"

#include <angelscript/scriptstdstring.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <vector>

namespace Vek {

namespace {

// ---- base group --------------------------------------------------------

s32 ScriptRand(s32 a, s32 b) {
    // Unsigned arithmetic keeps wide ranges from overflowing. Rand(1, 6) has span 6, and a word of
    // 20 gives 20 % 6 = 2 and so 3; both ends can come up.
    const u32 span = u32(b) - u32(a) + 1u;
    const u32 word = GetRandomEngine().Next();
    // b = a - 1 spans every value: the word itself is in range.
    return s32(u32(a) + (span ? word % span : word));
}

f32 ScriptRandFloat(f32 a, f32 b) { return RandFloat(a, b); }

// ---- logging -----------------------------------------------------------

// The script's text is logged as it stands, never used as a format.
template <s32 Level>
void ScriptLog(const std::string& text) {
    Root::Get()->Log(Level, "%s", text.c_str());
}

// ---- reference behaviours ----------------------------------------------

void RefAddRef(RefObj* obj) { obj->AddRef(); }
void RefRelease(RefObj* obj) { obj->Release(); }
s32 RefGetRefCount(RefObj* obj) { return obj->GetRefCount(); }

// cast<T>(obj): the object's part of T's engine class, with one reference.
// The handle lives on the script stack, aligned to 4 bytes only.
void RefCast(RefObj* obj, void* out, int typeId) {
    // A target that is not a handle is left untouched. Past this line out is written in every
    // case, with null when the cast fails.
    if (!out || !(typeId & asTYPEID_OBJHANDLE)) return;
    asIScriptContext* ctx = asGetActiveContext();
    asITypeInfo* type = ctx ? ctx->GetEngine()->GetTypeInfoById(typeId) : nullptr;
    // Slot 0 holds the Class set by RegisterScriptRefType; a target type without one yields null.
    auto* cls = type ? static_cast<Class*>(type->GetUserData(0)) : nullptr;
    void* part = obj && cls ? obj->CastTo(cls) : nullptr;
    // The reference is taken through obj, since part is an untyped pointer to some part of the
    // same object. The script's handle owns this reference.
    if (part) obj->AddRef();
    std::memcpy(out, &part, sizeof(part));
}

// ---- object methods ----------------------------------------------------

const std::string& ObjGetName(Object* obj) { return obj->GetName(); }
void ObjSetName(Object* obj, std::string name) { obj->SetName(name); }
int ObjUpdate(Object* obj, VekTime dt) { return obj->Update(dt) ? 1 : 0; }

template <class Container>
u32 AppendObjects(const Container& objects, CScriptArray& out) {
    // InsertLast takes the address of the element, here a handle, and the array adds its own
    // reference. Earlier contents stay, so the returned number is that of the objects found and
    // not the array's length.
    for (Object* o : objects) out.InsertLast(&o);
    return u32(objects.size());
}

u32 ObjEnumObjects(Object* obj, s32 group, CScriptArray& out) {
    std::vector<Object*> children;
    obj->EnumObjects(group, children);
    return AppendObjects(children, out);
}

VekGroup ObjInsertObject(Object* obj, Object* child, VekGroup group, u32 flags, RefObj* param) {
    return obj->InsertObject(child, group, flags, param);
}

int ObjRemoveObject(Object* obj, Object* child, VekGroup group) { return obj->RemoveObject(child, group); }

Object* ObjFindParent(Object* obj, const std::string& name, Class* cls, bool recursive) {
    return obj->FindParent(name, cls, recursive);
}

u32 ObjEnumParents(Object* obj, CScriptArray& out) {
    std::list<Object*> parents;
    obj->EnumParents(parents);
    return AppendObjects(parents, out);
}

Object* ObjFindObject(Object* obj, const std::string& name, Class* cls, VekGroup group) {
    return obj->FindObject(name, cls, group);
}

// Declared to scripts as "RefObj@" without a plus sign, so the reference handed over must be added
// here; for the functions declared with "@+" the library does that.
RefObj* ObjToRefObj(Object* obj) {
    obj->AddRef();
    return obj;
}

// Adds the reference for the same reason as ObjToRefObj. The argument comes in as an Object
// pointer already, so a type registered with this function needs native pointers that are valid as
// such.
Object* ToObject(Object* obj) {
    obj->AddRef();
    return obj;
}

// ---- Root and Class ----------------------------------------------------

Class* RefObjClass() { return RefObj::StaticGetClass(); }
Class* ObjectClass() { return Object::StaticGetClass(); }
Class* RootClass() { return Root::StaticGetClass(); }
Class* ClassClass() { return Class::StaticGetClass(); }
Root* RootGet() { return Root::Get(); }
void RootClose(Root* root) { root->Close(); }

bool ClassCreateAlias(Class* cls, std::string& alias) {
    if (!cls || alias.empty()) return false;
    return Class::CreateClassAlias(cls, alias);
}

Class* ClassFind(const std::string& name) { return Class::FindClass(name); }

// A null name stands for the empty string, which is what ScriptStringToCharPtr gives for one. The
// result carries no extra reference, because its script declaration uses "@+".
Object* ClassCreateObjInstance(Class* cls, const char* name) {
    RefObj* made = cls->CreateObject(name ? name : "");
    Object* obj = VekCast<Object>(made);
    // Not an Object: nobody holds it, so this release deletes it.
    if (made && !obj) made->Release();
    return obj;
}

RefObj* ClassCreateRefInstance(Class* cls) { return cls->CreateObjectUnnamed(); }

// ---- editor hooks ------------------------------------------------------

Object* DevSelectedObject() { return nullptr; }
void DevSetSelectedObject(Object*) {}

// Searches the base classes and then the object's own class, and the first one that has the
// property takes the value as text. A failed search is logged, while a null object just answers
// false.
bool DevSetProperty(Object* obj, std::string& name, std::string& value) {
    if (!obj) return false;
    std::list<Class*> classes;
    obj->GetClass()->EnumBaseClasses(classes, true);
    classes.push_back(obj->GetClass());
    for (Class* cls : classes) {
        if (ValueProperty* prop = cls->FindValueProperty(name)) {
            prop->SetValueString(obj, value);
            return true;
        }
    }
    Root::Get()->Log(kLogWarning, "Property %s not found in %s", name.c_str(), obj->GetName().c_str());
    return false;
}

bool DevCallPropertyFunction(Object* obj, std::string& name) {
    if (!obj) return false;
    // The cast rests on m_FunctionProperties holding nothing but FunctionPropertyBase objects.
    auto* fn = static_cast<FunctionPropertyBase*>(
        obj->GetClass()->m_FunctionProperties.FindObject(name, nullptr));
    if (!fn) return false;
    fn->Invoke(obj);
    return true;
}

// Loads every resource of a resource list at once.
void LoadResFile(std::string& path) {
    File* file = Root::Get()->OpenFile(path, true);
    if (!file) return;
    std::list<ITask*> tasks;
    ResListParser::ParseResourceList(file, kResourceLoad, &tasks);
    file->Release();
    s32 succeeded = 0, failed = 0;
    for (ITask* task : tasks) {
        // The conditional picks the counter to raise. The tasks belong to this function after
        // parsing, so each is deleted right after its run, whether it succeeded or not.
        ++(task->Execute() ? succeeded : failed);
        delete task;
    }
    Root::Get()->Log(kLogInfo, "Res file loaded: %d success, %d errors", succeeded, failed);
}

// ---- feature groups ----------------------------------------------------

void RegisterBaseFeatures(asIScriptEngine* e) {
    // The mask applies to what is registered after it, so it comes first. A module sees these
    // names only when its own access mask shares a bit with the feature.
    e->SetDefaultAccessMask(kScriptFeatureBase);
    RegisterStdString(e);
    RegisterScriptArray(e);
    e->RegisterGlobalFunction("s32 Rand(s32,s32)", asFUNCTION(ScriptRand), asCALL_CDECL);
    e->RegisterGlobalFunction("f32 RandFloat(f32,f32)", asFUNCTION(ScriptRandFloat), asCALL_CDECL);
    // A pointer, passed like one: its size is the platform's.
    e->RegisterObjectType("charptr", sizeof(const char*), asOBJ_VALUE | asOBJ_POD | asOBJ_APP_PRIMITIVE);
    // Needs both string and charptr from above. The conversion is implicit, so a script can pass a
    // string where a charptr is expected, as with CreateObjInstance.
    e->RegisterObjectMethod("string", "charptr opImplConv()", asFUNCTION(ScriptStringToCharPtr),
                            asCALL_CDECL_OBJLAST);
}

void RegisterLogFeatures(asIScriptEngine* e) {
    e->SetDefaultAccessMask(kScriptFeatureLog);
    // Each level is its own instantiation of ScriptLog, because a registered function has no extra
    // argument to carry the level.
    e->RegisterGlobalFunction("void LOG(const string &in)", asFUNCTION(ScriptLog<kLogInfo>), asCALL_CDECL);
    e->RegisterGlobalFunction("void LOG_ERR(const string &in)", asFUNCTION(ScriptLog<kLogError>), asCALL_CDECL);
    e->RegisterGlobalFunction("void LOG_WRN(const string &in)", asFUNCTION(ScriptLog<kLogWarning>), asCALL_CDECL);
    e->RegisterGlobalFunction("void LOG_TMP(const string &in)", asFUNCTION(ScriptLog<kLogTemporary>),
                              asCALL_CDECL);
}

void RegisterRefObjFeatures(asIScriptEngine* e) { RegisterScriptRefType(e, "RefObj", RefObj::StaticGetClass()); }

void RegisterObjectFeatures(asIScriptEngine* e) {
    // The object methods name these values in their default arguments, so script calls that leave
    // out the group depend on them.
    e->RegisterEnum("VekGroupSpecialType");
    e->RegisterEnumValue("VekGroupSpecialType", "VEK_GROUP_DEFAULT", VEK_GROUP_DEFAULT);
    e->RegisterEnumValue("VekGroupSpecialType", "VEK_GROUP_NONE", VEK_GROUP_NONE);
    e->RegisterEnumValue("VekGroupSpecialType", "VEK_GROUP_MULTIPLE", VEK_GROUP_MULTIPLE);

    // Comes first because the StaticGetClass declarations return a Class handle and FindParent and
    // FindObject take one. Its user data and methods follow further down, once Object is there.
    e->RegisterObjectType("Class", 0, asOBJ_REF);
    RegisterScriptStaticGetClass(e, "RefObj", &RefObjClass);

    RegisterScriptRefType(e, "Object", Object::StaticGetClass());
    RegisterScriptStaticGetClass(e, "Object", &ObjectClass);
    RegisterObjectScriptMethods(e, "Object");

    // Root comes after Object, since its opImplCast declaration returns an Object handle.
    RegisterScriptObjectType(e, "Root", Root::StaticGetClass(), &RootClass);
    e->RegisterObjectMethod("Root", "void Close()", asFUNCTION(RootClose), asCALL_CDECL_OBJLAST);
    // Makes the function Root::Get() in scripts. The namespace must be reset afterwards, or the
    // later declarations would land in it.
    e->SetDefaultNamespace("Root");
    e->RegisterGlobalFunction("Root@+ Get()", asFUNCTION(RootGet), asCALL_CDECL);
    e->SetDefaultNamespace("");

    asITypeInfo* classType = e->GetTypeInfoByName("Class");
    if (!classType) {
        e->RegisterObjectType("Class", 0, asOBJ_REF);
        classType = e->GetTypeInfoByName("Class");
    }
    // Makes Class a possible cast target: without this RefCast would find no class object and
    // write null.
    if (classType) classType->SetUserData(Class::StaticGetClass(), 0);
    RegisterScriptStaticGetClass(e, "Class", &ClassClass);
    e->SetDefaultNamespace("Class");
    e->RegisterGlobalFunction("bool CreateClassAlias(Class@+, string &in)", asFUNCTION(ClassCreateAlias),
                              asCALL_CDECL);
    e->RegisterGlobalFunction("Class@+ FindClass(const string &in)", asFUNCTION(ClassFind), asCALL_CDECL);
    e->SetDefaultNamespace("");

    // Class was declared by hand above, so it gets here the remaining steps that
    // RegisterScriptObjectType runs for other types.
    RegisterScriptRefBehaviours(e, "Class");
    RegisterObjectScriptMethods(e, "Class");
    e->RegisterObjectMethod("Class", "Object@+ CreateObjInstance(charptr)", asFUNCTION(ClassCreateObjInstance),
                            asCALL_CDECL_OBJFIRST);
    e->RegisterObjectMethod("Class", "RefObj@+ CreateRefInstance()", asFUNCTION(ClassCreateRefInstance),
                            asCALL_CDECL_OBJLAST);
    e->RegisterObjectMethod("Class", "Object@ opImplCast()", asFUNCTION(ToObject), asCALL_CDECL_OBJLAST);
}

void RegisterEditorFeatures(asIScriptEngine* e) {
    // With "@+" on a parameter the library drops the script's reference after the call, so these
    // wrappers neither add nor release one.
    e->RegisterGlobalFunction("Object@+ VEK_DEV_SEL_OBJ()", asFUNCTION(DevSelectedObject), asCALL_CDECL);
    e->RegisterGlobalFunction("void VEK_DEV_SET_SEL_OBJ(Object@+)", asFUNCTION(DevSetSelectedObject), asCALL_CDECL);
    e->RegisterGlobalFunction("bool VEK_DEV_SET_PROP(Object@+,string &in, string &in)", asFUNCTION(DevSetProperty),
                              asCALL_CDECL);
    e->RegisterGlobalFunction("bool VEK_DEV_CALL_OBJ_PROP_FUNC(Object@+,string &in)",
                              asFUNCTION(DevCallPropertyFunction), asCALL_CDECL);
    e->RegisterGlobalFunction("void LoadResFile(string &in)", asFUNCTION(LoadResFile), asCALL_CDECL);
}

// The core groups in their registration order; other subsystems add to the
// groups with ranks of their own.
const ScriptFeatureRegistrar s_BaseFeatures(kScriptFeatureBase, 100, &RegisterBaseFeatures);
const ScriptFeatureRegistrar s_LogFeatures(kScriptFeatureLog, 200, &RegisterLogFeatures);
// Has to rank before the object group, which takes and returns RefObj handles and adds
// StaticGetClass for RefObj.
const ScriptFeatureRegistrar s_RefObjFeatures(kScriptFeatureRefObj, 300, &RegisterRefObjFeatures);
const ScriptFeatureRegistrar s_ObjectFeatures(kScriptFeatureObjects, 400, &RegisterObjectFeatures);
const ScriptFeatureRegistrar s_EditorFeatures(kScriptFeatureEditor, 500, &RegisterEditorFeatures);

}  // namespace

void RegisterCoreScriptInterface(asIScriptEngine* e, u8 features) {
    // A full mask makes the type names visible whatever features a module is given, as the
    // signatures of every group may use them.
    e->SetDefaultAccessMask(0xFFFFFFFFu);
    static const char* const kTypedefs[][2] = {
        {"u8", "uint8"},   {"s8", "int8"},   {"u16", "uint16"}, {"s16", "int16"},
        {"s32", "int"},    {"u32", "uint"},  {"s64", "int64"},  {"u64", "uint64"},
        {"f32", "float"},  {"f64", "double"}, {"VekTime", "float"}, {"VekGroup", "int"},
    };
    // Runs before the groups, whose declarations already use s32, f32, u32, VekTime and VekGroup.
    // To scripts VekGroup is a plain int, and the enum values convert to it.
    for (const auto& t : kTypedefs) e->RegisterTypedef(t[0], t[1]);
    RegisterScriptFeatures(e, features, kCoreScriptFeatures);
}

void RegisterScriptRefType(asIScriptEngine* e, const char* name, Class* cls) {
    e->RegisterObjectType(name, 0, asOBJ_REF);
    // RefCast reads this slot when the type is the target of a cast.
    if (asITypeInfo* type = e->GetTypeInfoByName(name)) type->SetUserData(cls, 0);
    RegisterScriptRefBehaviours(e, name);
}

// Scripts call it as, for example, Object::StaticGetClass(). The default namespace goes back to
// the global one, not to the one set before, so a caller working in its own namespace has to set
// it again. The type Class must already be registered.
void RegisterScriptStaticGetClass(asIScriptEngine* e, const char* name, Class* (*getter)()) {
    e->SetDefaultNamespace(name);
    e->RegisterGlobalFunction("Class@+ StaticGetClass()", asFUNCTION(getter), asCALL_CDECL);
    e->SetDefaultNamespace("");
}

// Object, Class, RefObj and the array type must be registered before, because the method
// declarations name them.
void RegisterScriptObjectType(asIScriptEngine* e, const char* name, Class* cls, Class* (*getter)()) {
    RegisterScriptRefType(e, name, cls);
    RegisterScriptStaticGetClass(e, name, getter);
    RegisterObjectScriptMethods(e, name);
    e->RegisterObjectMethod(name, "Object@ opImplCast()", asFUNCTION(ToObject), asCALL_CDECL_OBJLAST);
}

void RegisterScriptRefBehaviours(asIScriptEngine* e, const char* name) {
    e->RegisterObjectBehaviour(name, asBEHAVE_ADDREF, "void f()", asFUNCTION(RefAddRef), asCALL_CDECL_OBJLAST);
    e->RegisterObjectBehaviour(name, asBEHAVE_RELEASE, "void f()", asFUNCTION(RefRelease), asCALL_CDECL_OBJLAST);
    e->RegisterObjectMethod(name, "s32 GetRefCount()", asFUNCTION(RefGetRefCount), asCALL_CDECL_OBJLAST);
    // The ? parameter reaches C++ as two arguments, the address and the type id, which is why
    // RefCast has three parameters with the object first.
    e->RegisterObjectMethod(name, "void opCast(?&out)", asFUNCTION(RefCast), asCALL_CDECL_OBJFIRST);
}

void RegisterObjectScriptMethods(asIScriptEngine* e, const char* name) {
    struct Method {
        const char* m_Decl;
        asSFuncPtr m_Fn;
    };
    // Every wrapper takes the object as its first argument, so one calling convention serves the
    // whole table. A declaration string must match its wrapper in parameter types and order; the
    // C++ compiler does not compare them.
    const Method methods[] = {
        {"const string& GetName()", asFUNCTION(ObjGetName)},
        {"void SetName(string)", asFUNCTION(ObjSetName)},
        {"int Update(VekTime)", asFUNCTION(ObjUpdate)},
        {"u32 EnumObjects(s32, array<Object@>&inout)", asFUNCTION(ObjEnumObjects)},
        {"VekGroup InsertObject(Object@+, VekGroup gr = VEK_GROUP_DEFAULT, u32 flags = 0, RefObj@+ param = null)",
         asFUNCTION(ObjInsertObject)},
        {"int RemoveObject(Object@+, VekGroup gr = VEK_GROUP_MULTIPLE)", asFUNCTION(ObjRemoveObject)},
        {"Object@+ FindParent(const string&in, Class@+ cls = null, bool recursive = false)",
         asFUNCTION(ObjFindParent)},
        {"u32 EnumParents(array<Object@>&inout)", asFUNCTION(ObjEnumParents)},
        {"Object@+ FindObject(const string&in, Class@+ cls = null, VekGroup gr = VEK_GROUP_MULTIPLE)",
         asFUNCTION(ObjFindObject)},
        {"RefObj@ opImplCast()", asFUNCTION(ObjToRefObj)},
    };
    for (const Method& m : methods) e->RegisterObjectMethod(name, m.m_Decl, m.m_Fn, asCALL_CDECL_OBJFIRST);
}

const char* ScriptStringToCharPtr(const std::string& text) {
    static char buffer[1024];
    if (text.empty()) return nullptr;
    // One byte is kept for the terminator: a text of 2000 characters gives n = 1023, and the zero
    // goes to buffer[1023].
    const size_t n = std::min(text.size(), sizeof(buffer) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return buffer;
}

}  // namespace Vek

/*
 * Exposes hierarchy instances and their movers to AngelScript. A static registrar hands
 * RegisterHierarchyFeatures to the script feature system, which sets the access mask and registers
 * both types with their method tables. Members whose signatures suit a script declaration are
 * bound directly; the others go through the small free functions, which convert strings or adjust
 * references.
 */
#include "engine/animation/hier_script_interface.h"

#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/core/script/core_script_interface.h"
#include "engine/core/script/script_features.h"

#include <string>

namespace Vek {

namespace {

Class* MoverClass() { return HierMover::StaticGetClass(); }

// The declaration returns a plain RefObj@, without the + of an auto handle, so AngelScript takes
// over a reference with the result and releases it later. That reference has to be added here.
// Null passes through.
RefObj* ToRefObj(RefObj* obj) {
    if (obj) obj->AddRef();
    return obj;
}

bool MoverIsBeingKilled(HierMover* m) { return m->IsBeingKilled(); }

// A null name from the script reaches the instance as an empty string.
bool InstanceGetBodyPartEnabled(HierHierarchyInstance* i, const char* name) {
    return i->GetBodyPartEnabled(VekString(name ? name : ""));
}

bool InstanceSetState(HierHierarchyInstance* i, const char* name, f32 fadeTime) {
    return i->SetState(VekString(name ? name : ""), fadeTime);
}

bool InstanceSetBodyPartShow(HierHierarchyInstance* i, const char* pattern, bool show, f32 fadeTime) {
    return i->SetBodyPartShow(pattern, show, fadeTime);
}

HierMover* InstanceFindMover(HierHierarchyInstance* i, s32 userId, Class* cls) { return i->FindMover(userId, cls); }

// Script strings arrive as std::string and are converted for the instance; its s8 result goes back
// to the script unchanged.
s8 InstanceAddEffect(HierHierarchyInstance* i, const std::string& path, bool front, const std::string& polygon,
                     f32 timeToLive) {
    return i->AddEffect(VekString(path), front, VekString(polygon), timeToLive);
}

bool InstanceKillEffectByName(HierHierarchyInstance* i, const std::string& name, bool front) {
    return i->KillEffectByName(VekString(name), front);
}

// One row of a method table. The declaration has to agree with the C++ parameters and return type,
// since the engine passes arguments according to it. The convention has to fit the pointer:
// asCALL_THISCALL for asMETHOD, and one of the asCALL_CDECL_OBJ conventions for asFUNCTION, where
// the object is passed as the first or last argument.
struct Method {
    const char* m_Decl;
    asSFuncPtr m_Fn;
    asDWORD m_Convention;
};

void RegisterMethods(asIScriptEngine* e, const char* type, std::initializer_list<Method> methods) {
    for (const Method& m : methods) e->RegisterObjectMethod(type, m.m_Decl, m.m_Fn, m.m_Convention);
}

void RegisterHierarchyFeatures(asIScriptEngine* e) {
    // The mask applies to what is registered after it, so it must be set before the types.
    e->SetDefaultAccessMask(kScriptFeatureGraphics);
    RegisterHierarchyScriptTypes(e);
}

// After the graphics and application types (ranks 600 to 710).
const ScriptFeatureRegistrar s_HierarchyFeatures(kScriptFeatureGraphics, 800, &RegisterHierarchyFeatures);

}  // namespace

// The type name is a parameter because AngelScript does not hand registered methods on to other
// registered types; a derived mover type can get the same set by a call with its own name. Kill
// and IsSerializable are virtual, so a script call reaches the override of the actual mover. A
// script that calls Kill without an argument passes 0.2, a fall of 5 per second.
void RegisterHierMoverScriptMethods(asIScriptEngine* e, const char* type) {
    using M = HierMover;
    RegisterMethods(e, type,
                    {
                        {"bool IsSerializable()", asMETHOD(M, IsSerializable), asCALL_THISCALL},
                        {"bool IsBeingKilled()", asFUNCTION(MoverIsBeingKilled), asCALL_CDECL_OBJFIRST},
                        {"void Kill(f32=0.2f)", asMETHOD(M, Kill), asCALL_THISCALL},
                        {"f32 GetKillSpeed()", asMETHOD(M, GetKillSpeed), asCALL_THISCALL},
                        {"u8 GetUserID()", asMETHOD(M, GetUserID), asCALL_THISCALL},
                        {"void SetUserID(u8)", asMETHOD(M, SetUserID), asCALL_THISCALL},
                        {"HierMover@+ GetNext() const", asMETHOD(M, GetNext), asCALL_THISCALL},
                        {"RefObj@ opImplCast()", asFUNCTION(ToRefObj), asCALL_CDECL_OBJLAST},
                    });
}

void RegisterHierarchyScriptTypes(asIScriptEngine* e) {
    // HierMover comes first because the instance's declarations below name it, and AngelScript
    // must know a type before it can parse a declaration that uses it.
    RegisterScriptRefType(e, "HierMover", HierMover::StaticGetClass());
    RegisterScriptStaticGetClass(e, "HierMover", &MoverClass);
    RegisterHierMoverScriptMethods(e, "HierMover");

    using I = HierHierarchyInstance;
    // With asOBJ_NOCOUNT a script handle adds no reference, so holding one does not keep the
    // instance alive.
    e->RegisterObjectType("HierHierarchyInstance", 0, asOBJ_REF | asOBJ_NOCOUNT);
    // The + after a handle makes the engine do the counting: it adds a reference to a returned
    // mover and releases that of an argument after the call. Default values exist only in the
    // declarations, so the C++ side receives the full argument list.
    RegisterMethods(
        e, "HierHierarchyInstance",
        {
            {"bool GetWobbleEnabled()", asMETHOD(I, GetWobbleEnabled), asCALL_THISCALL},
            {"void SetWobbleEnabled(bool)", asMETHOD(I, SetWobbleEnabled), asCALL_THISCALL},
            {"f32 GetWobbleSpeed()", asMETHOD(I, GetWobbleSpeed), asCALL_THISCALL},
            {"void SetWobbleSpeed(f32)", asMETHOD(I, SetWobbleSpeed), asCALL_THISCALL},
            {"f32 GetWobblePower()", asMETHOD(I, GetWobblePower), asCALL_THISCALL},
            {"void SetWobblePower(f32)", asMETHOD(I, SetWobblePower), asCALL_THISCALL},
            {"f32 GetReferenceSpeed()", asMETHOD(I, GetReferenceSpeed), asCALL_THISCALL},
            {"bool GetBodyPartEnabled(charptr)", asFUNCTION(InstanceGetBodyPartEnabled), asCALL_CDECL_OBJFIRST},
            {"bool SetState(charptr,f32=0.3f)", asFUNCTION(InstanceSetState), asCALL_CDECL_OBJFIRST},
            {"bool SetBodyPartShow(charptr,bool,f32=0.3f)", asFUNCTION(InstanceSetBodyPartShow), asCALL_CDECL_OBJFIRST},
            {"u8 GetCurrentDir() const", asMETHOD(I, GetCurrentDir), asCALL_THISCALL},
            {"void SetCurrentDir(u8)", asMETHOD(I, SetCurrentDir), asCALL_THISCALL},
            {"HierMover@+ FindMover(s32,Class@+)", asFUNCTION(InstanceFindMover), asCALL_CDECL_OBJFIRST},
            {"HierMover@+ GetFirstMover() const", asMETHOD(I, GetFirstMover), asCALL_THISCALL},
            {"void InsertMover(HierMover@+,bool push_back=false)", asMETHOD(I, InsertMover), asCALL_THISCALL},
            {"void RemoveMover(HierMover@+)", asMETHOD(I, RemoveMover), asCALL_THISCALL},
            {"void KillAllMovers(f32 time_to_die=0.2f)", asMETHOD(I, KillAllMovers), asCALL_THISCALL},
            {"s8 AddEffect(const string &in, bool, const string &in, f32 ttl = -1.f)", asFUNCTION(InstanceAddEffect),
             asCALL_CDECL_OBJFIRST},
            {"bool KillEffect(u8, bool)", asMETHOD(I, KillEffect), asCALL_THISCALL},
            {"bool KillEffectByName(const string &in, bool)", asFUNCTION(InstanceKillEffectByName),
             asCALL_CDECL_OBJFIRST},
        });
}

}  // namespace Vek

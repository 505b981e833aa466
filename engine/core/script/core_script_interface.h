#pragma once
// The core script interface: short type names, logging, random numbers, the
// C-string type "charptr" and the reflected base types RefObj, Object, Class
// and Root. Later registrations (graphics, audio, game) build on these names
// and reuse the helpers below for their own engine classes.

#include "engine/core/script/angel_script.h"
#include "engine/core/script/script_features.h"

namespace Vek {

class Class;

// Registers the type definitions and the core feature groups that features
// selects, in their fixed order.
void RegisterCoreScriptInterface(asIScriptEngine* engine, u8 features);

// A reference type of size 0 for an engine class: the class object becomes
// the type's user data (slot 0) and the reference behaviours are added. The
// type's native pointers are the objects' RefObj parts.
void RegisterScriptRefType(asIScriptEngine* engine, const char* name, Class* cls);
// "Class@+ StaticGetClass()" in the namespace of the type name.
void RegisterScriptStaticGetClass(asIScriptEngine* engine, const char* name, Class* (*getter)());
// An engine class derived from Vek::Object: the reference type, its
// StaticGetClass, the object methods and "Object@ opImplCast()".
void RegisterScriptObjectType(asIScriptEngine* engine, const char* name, Class* cls, Class* (*getter)());
// The reference behaviours alone: add reference, release, "s32 GetRefCount()"
// and the cast "void opCast(?&out)" through the target type's class object.
void RegisterScriptRefBehaviours(asIScriptEngine* engine, const char* name);
// The object methods (GetName, SetName, Update, the child and parent
// functions and the conversion to RefObj) on a type whose native pointers are
// Vek::Object pointers.
void RegisterObjectScriptMethods(asIScriptEngine* engine, const char* name);

// The text of a script string in one shared 1024-byte buffer, valid until the
// next conversion (longer texts are cut to 1023 characters); null for an
// empty string.
const char* ScriptStringToCharPtr(const std::string& text);

}  // namespace Vek

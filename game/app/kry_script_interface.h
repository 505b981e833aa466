#pragma once
// The game's script interface: the enumerations, the effect-parameter
// record, the game's object types with their methods and the global
// functions that monster and cutscene scripts are written against. The
// declarations are registered here, each bound to a slot; the library of the
// class a call belongs to binds the slot's implementation (generic calling
// convention) in its start-up call. A slot without one answers its type's
// default (a null handle, zero, false), logging once; a few have a default
// of their own (the effect presets, loading and releasing hierarchies and
// effects, the direction of a delta, the game's tileset, and the warnings
// of the flash and the light colouring while their libraries are absent).

#include "engine/core/script/angel_script.h"
#include "engine/core/types.h"

#include <vector>

namespace KryScript {

using namespace AngelScript;

// One registered declaration: its object type ("" for a global function)
// and the declaration text.
struct Declaration {
    const char* m_Type;
    const char* m_Text;
};

// Registers the whole interface with the engine, in its fixed order.
void Register(asIScriptEngine* engine);
// Binds the implementation of a declaration of the interface; false (with a
// logged error) when it is not one of them.
bool Bind(const char* type, const char* declaration, asGENFUNC_t implementation);
// Every declaration bound to a slot, in registration order.
std::vector<Declaration> GetDeclarations();

// The 16-sector direction index (0..15) of a delta.
s32 DeltaToDir(f32 a, f32 b);

}  // namespace KryScript

#pragma once
// The script types "HierMover" and "HierHierarchyInstance" through which
// engine, monster and cutscene scripts steer characters. Registered with the
// graphics feature group of the script host, after the graphics types, so
// that the game's own registrations can name them.

#include "engine/core/script/angel_script.h"

namespace Vek {

void RegisterHierarchyScriptTypes(asIScriptEngine* engine);
// The mover methods (and "RefObj@ opImplCast()") on a script type whose
// native objects are movers.
void RegisterHierMoverScriptMethods(asIScriptEngine* engine, const char* type);

}  // namespace Vek

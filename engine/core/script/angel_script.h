#pragma once
// The script library as the engine includes it. Debian builds AngelScript with
// its names in the namespace AngelScript; every user of the library includes
// this header so that all units agree on it.

#ifndef AS_USE_NAMESPACE
#define AS_USE_NAMESPACE
#endif
#include <angelscript.h>

namespace Vek {
using namespace AngelScript;
}  // namespace Vek

#pragma once
// Optional libraries opened at run time, when first needed: their functions
// come into a table of pointers named like them.

#include <dlfcn.h>

namespace Vek {

// One function of an open library into its pointer; false when it has none.
template <class Fn>
bool FindFunction(void* library, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    return out != nullptr;
}

// Opens the library by its name, kept open for the rest of the run, and
// fills the table through find; false, logged under the caller's name, when
// the library or one of its functions is missing (clear then empties the
// table).
bool OpenSharedLibrary(const char* soname, const char* caller, bool (*find)(void* library), void (*clear)());

}  // namespace Vek

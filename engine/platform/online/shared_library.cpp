/*
 * Loads a shared library and has the caller's find function fill its table, undoing both when a
 * function is missing.
 */
#include "engine/platform/online/shared_library.h"

#include "engine/core/root/log.h"

namespace Vek {

bool OpenSharedLibrary(const char* soname, const char* caller, bool (*find)(void* library), void (*clear)()) {
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Log(kLogError, "%s -> cannot load %s: %s", caller, soname, why ? why : "not found");
        return false;
    }
    if (!find(library)) {
        Log(kLogError, "%s -> %s lacks a function it needs", caller, soname);
        // Emptied before dlclose, as pointers already found may lead into unmapped code
        // afterwards.
        clear();
        dlclose(library);
        return false;
    }
    return true;
}

}  // namespace Vek

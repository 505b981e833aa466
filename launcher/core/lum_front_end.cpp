/*
 * Holds the one hook table of the process and creates objects by class name, giving null when that
 * fails.
 */
#include "launcher/core/lum_front_end.h"

LumFrontEndHooks& LumGetFrontEndHooks() {
    static LumFrontEndHooks hooks;
    return hooks;
}

Vek::Class* LumFindClass(const char* className) { return Vek::Class::FindClassQuietly(className); }

Vek::Object* LumCreateByClassName(const char* className, const VekString& name) {
    Vek::Class* cls = LumFindClass(className);
    Vek::RefObj* created = cls ? cls->CreateObject(name) : nullptr;
    if (!created) return nullptr;
    if (auto* object = Vek::VekCast<Vek::Object>(created)) return object;
    // Nothing holds the new object yet, so taking and dropping one reference destroys it.
    created->AddRef();
    created->Release();
    return nullptr;
}

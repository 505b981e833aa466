#pragma once
// Sources of script text for a module.

#include "engine/core/object/object.h"

namespace Vek {

class ScriptModule;

class ScriptProviderBase : public Object {
    VEK_DECLARE_CLASS(ScriptProviderBase)
    explicit ScriptProviderBase(const VekString& name = VekString()) : Object(name) {}

    // Adds this source's sections to the module being built.
    virtual void AddScriptSections(ScriptModule* module) = 0;
};

}  // namespace Vek

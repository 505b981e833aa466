// The application object "App" in the script feature group of the
// application objects (bit 0x40), after the graphics layer's "AppObject".

#include "engine/core/script/core_script_interface.h"
#include "engine/platform/app/app.h"

namespace Vek {

namespace {

Class* AppClass() { return App::StaticGetClass(); }

void RegisterAppScriptType(asIScriptEngine* e) {
    e->SetDefaultAccessMask(kScriptFeatureApp);
    RegisterScriptObjectType(e, "App", App::StaticGetClass(), &AppClass);
}

const ScriptFeatureRegistrar s_AppScriptType(kScriptFeatureApp, 710, &RegisterAppScriptType);

}  // namespace

}  // namespace Vek

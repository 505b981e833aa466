/*
 * Feeds a module the text of the file named by the object, with raw false so that directives are
 * processed.
 */
#include "engine/core/script/script_file.h"

#include "engine/core/object/class.h"
#include "engine/core/script/script_module.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ScriptFile, "ScriptFile", ClassSpec<ScriptFile>().ByName().Base<ScriptProviderBase>())

void ScriptFile::AddScriptSections(ScriptModule* module) {
    if (module) module->AddScriptFile(GetName(), false);
}

}  // namespace Vek

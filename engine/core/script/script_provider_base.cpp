/*
 * Registers the abstract base of script sources with the class system.
 */
#include "engine/core/script/script_provider_base.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(ScriptProviderBase, "ScriptProviderBase", ClassSpec<ScriptProviderBase>().Base<Object>())

}  // namespace Vek

#pragma once
// The script interface of the graphics layer (point and colour types, the
// texture modifier, the application object types) is registered on the
// script manager's engine once the graphics device is up.

namespace Vek {

// Registers the graphics feature groups that the script manager's feature
// mask selects, once per script engine. Creates the manager when needed.
void InitGraphicsScriptFeatures();

}  // namespace Vek

/*
 * Defines the class record of GUIProtoDrawer, naming IGUIDrawer as its base.
 */
#include "engine/gui/base/gui_proto_drawer.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(GUIProtoDrawer, "GUIProtoDrawer", ClassSpec<GUIProtoDrawer>().Base<IGUIDrawer>())

}  // namespace Vek

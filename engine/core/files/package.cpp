/*
 * Registers the abstract Package with the class system, under Object.
 */
#include "engine/core/files/package.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(Package, "Package", ClassSpec<Package>().Base<Object>())

}  // namespace Vek

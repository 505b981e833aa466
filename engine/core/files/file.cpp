#include "engine/core/files/file.h"

#include "engine/core/object/class.h"

namespace Vek {

VEK_IMPLEMENT_CLASS(File, "File", ClassSpec<File>().Base<RefObj>())

}  // namespace Vek

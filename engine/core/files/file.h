#pragma once
// Reference-counted byte streams.

#include "engine/core/object/object.h"

namespace Vek {

class File : public RefObj {
    VEK_DECLARE_CLASS(File)
    ~File() override = default;
};

}  // namespace Vek

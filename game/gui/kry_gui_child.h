#pragma once
// A named child of a class (or one deriving from it) in any group; null
// without the parent or the child.

#include "engine/core/object/object.h"

template <class T>
T* KryGuiChild(Vek::Object* parent, const char* name) {
    return parent ? Vek::VekCast<T>(parent->FindObject(VekString(name), T::StaticGetClass(), VEK_GROUP_MULTIPLE))
                  : nullptr;
}

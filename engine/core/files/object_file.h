#pragma once
// Loading object files of an expected class.

#include "engine/core/files/basic_serializator.h"

namespace Vek {

// Loads the file's tree when its root record is of class cls or derives from
// it; null otherwise or when loading fails. With addRef the root comes with
// one reference for the caller.
Object* LoadObjectFileOfClass(File* file, const Class* cls, bool addRef);

template <class T>
T* LoadObjectFile(File* file, bool addRef = true) {
    return VekCast<T>(LoadObjectFileOfClass(file, T::StaticGetClass(), addRef));
}

}  // namespace Vek

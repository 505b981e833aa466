#include "engine/core/files/object_file.h"

#include "engine/core/files/vector_file.h"
#include "engine/core/object/class.h"
#include "engine/core/root/root.h"

namespace Vek {

Object* LoadObjectFileOfClass(File* file, const Class* cls, bool addRef) {
    if (!file || !cls) return nullptr;
    BasicSerializator ser(file, false);
    Class* stored = ser.GetLoadHierarchyRootClass();
    if (!stored || !stored->IsKindOf(cls)) return nullptr;
    return ser.LoadHierarchy(nullptr, addRef, false);
}

// Copies through an object file in memory; references to objects outside the
// copied tree keep pointing at those objects.
Object* IDuplicatable::Duplicate(const VekString& name) {
    Object* self = VekCast<Object>(this);
    if (!self) return nullptr;
    RefPtr<VectorFile> file(VectorFile::Create());
    BasicSerializator ser(file.Get(), true);
    if (!ser.SaveHierarchy(self)) return nullptr;
    file->Seek(0, 0);
    Object* copy = ser.LoadHierarchy(nullptr, false, false);
    if (copy) copy->SetName(name);
    return copy;
}

}  // namespace Vek

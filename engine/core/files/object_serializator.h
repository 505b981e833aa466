#pragma once
// The interface through which Vek::Object::Serialize reads and writes.

#include "engine/core/object/object.h"

namespace Vek {

class File;

class ObjectSerializator : public RefObj {
    VEK_DECLARE_CLASS(ObjectSerializator)

    // While saving: records the object as a child of the object being
    // written, in that group, when it is serializable. Loading records nothing.
    virtual void AddChild(Object* obj, VekGroup group) = 0;
    // Detaches the child list of the object being written.
    virtual void ResetChildren() = 0;
    virtual bool IsLoading() = 0;
    // Format version of the file.
    virtual u8 GetVersion() = 0;
    virtual File* GetStream() = 0;
    // Reads into or writes from the buffer, by direction; bytes transferred.
    virtual u32 SerializeBytes(void* buffer, u32 count) = 0;
};

}  // namespace Vek

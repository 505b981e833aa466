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
    // One byte per bool, 1 or 0, any non-zero byte read as true; the summed
    // byte count.
    virtual u32 SerializeBools(bool* values, u32 count);
    // count values of 2, 4 or 8 bytes; the number of whole values.
    virtual u32 Serialize16(void* values, u32 count) { return SerializeBytes(values, count * 2) / 2; }
    virtual u32 Serialize32(void* values, u32 count) { return SerializeBytes(values, count * 4) / 4; }
    virtual u32 Serialize64(void* values, u32 count) { return SerializeBytes(values, count * 8) / 8; }
    virtual bool SerializeString(VekString& text) = 0;
    // While saving: writes a reference to the object (0 for null); bytes written.
    virtual u32 WriteU32(Object* obj) = 0;
    // While loading: clears the slot and reads a reference; the slot receives
    // the object (as the part of class cls, Object when null) once it is
    // known. False for a null reference.
    virtual bool SerializeObjectPointer(void** slot, const Class* cls) = 0;

    template <class T>
    bool SerializeObjectPointer(T** slot) {
        return SerializeObjectPointer(reinterpret_cast<void**>(slot), T::StaticGetClass());
    }
};

// True on this thread while an object file is loaded, which creates objects
// by the class names it holds. Constructors that would open, create or
// truncate a file named by the object's name must not do so then.
bool IsLoadingObjectFile();

class ObjectFileLoadScope {
public:
    ObjectFileLoadScope();
    ~ObjectFileLoadScope();
    ObjectFileLoadScope(const ObjectFileLoadScope&) = delete;
    ObjectFileLoadScope& operator=(const ObjectFileLoadScope&) = delete;

private:
    bool m_Previous;
};

}  // namespace Vek

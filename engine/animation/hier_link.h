#pragma once
// A reference from one object of a hierarchy file to another: saved as an
// object pointer, fixed up by the serializator after the tree is read, and
// held (one reference) from PostLoad on, or from the moment it is set.

#include "engine/core/files/object_serializator.h"

namespace Vek {

template <class T>
class HierLink {
public:
    HierLink() = default;
    HierLink(const HierLink&) = delete;
    HierLink& operator=(const HierLink&) = delete;
    ~HierLink() { Set(nullptr); }

    T* Get() const { return m_Object; }
    // Takes a reference to the object, then releases the old one.
    void Set(T* object) {
        if (object) object->AddRef();
        T* old = m_Held ? m_Object : nullptr;
        m_Object = object;
        m_Held = object != nullptr;
        if (old) old->Release();
    }
    // Saving writes the pointer; loading drops the object and reads the
    // pointer, which holds no reference until PostLoad. False when the
    // pointer cannot be written.
    bool Serialize(ObjectSerializator* ser) {
        if (!ser->IsLoading()) return ser->WriteU32(m_Object) == 4;
        Set(nullptr);
        ser->SerializeObjectPointer(&m_Object);
        return true;
    }
    // Takes the reference of a loaded pointer; true when there was one to take.
    bool PostLoad() {
        if (!m_Object || m_Held) return false;
        m_Object->AddRef();
        m_Held = true;
        return true;
    }

private:
    T* m_Object = nullptr;
    bool m_Held = false;
};

}  // namespace Vek

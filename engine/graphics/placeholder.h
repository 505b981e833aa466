#pragma once
// The shared stand-in of a resource class ("null_texture", "null_Mesh"...):
// one instance per class, created on first use, never deleted.

#include "engine/core/object/ref_obj.h"

namespace Vek {

template <class T>
class Placeholder {
public:
    // The instance, with one reference added for the caller.
    static T* Get(const char* name) {
        static T* const s_Instance = Make(name);
        s_Instance->AddRef();
        return s_Instance;
    }
    // For DeleteThis: true, with the count back at 0, when obj is the
    // placeholder, which stays.
    static bool Keep(T* obj) {
        if (!obj || obj != Slot()) return false;
        obj->m_RefCount = 0;
        return true;
    }

private:
    static T* Make(const char* name) {
        T* t = new T(name);
        Slot() = t;
        return t;
    }
    static T*& Slot() {
        static T* s_Slot = nullptr;
        return s_Slot;
    }
};

}  // namespace Vek

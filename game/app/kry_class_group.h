#pragma once
// Child groups whose member class is named rather than compiled in: the
// game root keeps objects of classes that live in libraries above it
// (populator presets, death records), and such a group accepts an object
// exactly when its run-time class is the named one or derives from it.

#include "engine/core/object/class.h"
#include "launcher/core/lum_front_end.h"

template <class Group>
class KryNamedClassGroup : public Group {
public:
    explicit KryNamedClassGroup(const char* className) : m_ClassName(className) {}

    bool Insert(Vek::Object* obj, u32 flags) override { return Accepts(obj) && Group::Insert(obj, flags); }
    bool Accepts(Vek::Object* obj) override {
        const Vek::Class* cls = MemberClass();
        return obj && cls && obj->GetClass()->IsKindOf(cls);
    }
    // The member class, or null while no class of that name is registered.
    const Vek::Class* MemberClass() const {
        if (!m_Class) m_Class = LumFindClass(m_ClassName);
        return m_Class;
    }
    const char* GetMemberClassName() const { return m_ClassName; }

private:
    const char* m_ClassName;
    mutable const Vek::Class* m_Class = nullptr;
};

using KryNamedListGroup = KryNamedClassGroup<Vek::StdListDynGroup<Vek::Object>>;
using KryNamedVectorGroup = KryNamedClassGroup<Vek::StdVectorDynGroup<Vek::Object>>;

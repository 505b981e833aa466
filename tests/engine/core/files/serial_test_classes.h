#pragma once
// Small serializable classes shared by the object-file and undo tests.

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/class.h"

#include <string>
#include <vector>

namespace VekTest {

// Names of the objects whose PostLoad ran, in order.
extern std::vector<std::string> g_PostLoads;

// Two serialized groups, a few fields and two references.
class SerNode : public Vek::DynGroupHelper<Vek::Object> {
    VEK_DECLARE_CLASS(SerNode)
    explicit SerNode(const VekString& name = VekString());
    ~SerNode() override;
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void PostLoad() override { g_PostLoads.push_back(GetName()); }

    Vek::StdListDynGroup<Vek::Object> m_Kids;
    Vek::StdVectorDynGroup<SerNode> m_Extra;
    s32 m_Value = 0;
    VekString m_Text;
    bool m_Flag = false;
    Vek::Object* m_Ref = nullptr;
    SerNode* m_Typed = nullptr;
};

// Serialize writes nothing.
class EmptyObj : public Vek::Object {
    VEK_DECLARE_CLASS(EmptyObj)
    explicit EmptyObj(const VekString& name = VekString()) : Object(name) {}
};

// Writes 6 bytes and reads back only 4.
class ShortReader : public Vek::Object {
    VEK_DECLARE_CLASS(ShortReader)
    explicit ShortReader(const VekString& name = VekString()) : Object(name) {}
    bool Serialize(Vek::ObjectSerializator* ser) override;
    u32 m_Word = 0;
};

// Fails to load (saves fine).
class LoadFails : public Vek::Object {
    VEK_DECLARE_CLASS(LoadFails)
    explicit LoadFails(const VekString& name = VekString()) : Object(name) {}
    bool Serialize(Vek::ObjectSerializator* ser) override { return !ser->IsLoading(); }
};

class DupNode : public SerNode, public Vek::IDuplicatable {
    VEK_DECLARE_CLASS(DupNode)
    explicit DupNode(const VekString& name = VekString()) : SerNode(name) {}
};

}  // namespace VekTest

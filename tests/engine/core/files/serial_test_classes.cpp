/*
 * Registers the test classes under their names and defines how SerNode and ShortReader read and
 * write themselves. A single Serialize method serves both directions, so the order of its calls is
 * the data layout, and a field added for saving needs its counterpart for loading at the same
 * place.
 */
#include "tests/engine/core/files/serial_test_classes.h"

namespace VekTest {

using namespace Vek;

std::vector<std::string> g_PostLoads;

VEK_IMPLEMENT_CLASS(SerNode, "Test_SerNode", ClassSpec<SerNode>().ByName().Stored().Base<Object>())
VEK_IMPLEMENT_CLASS(EmptyObj, "Test_Empty", ClassSpec<EmptyObj>().ByName().Stored().Base<Object>())
VEK_IMPLEMENT_CLASS(ShortReader, "Test_ShortReader", ClassSpec<ShortReader>().ByName().Stored().Base<Object>())
VEK_IMPLEMENT_CLASS(LoadFails, "Test_LoadFails", ClassSpec<LoadFails>().ByName().Stored().Base<Object>())
VEK_IMPLEMENT_CLASS(DupNode, "Test_DupNode",
                    ClassSpec<DupNode>().ByName().Stored()
                        .Base<SerNode>().Base<IDuplicatable>())

SerNode::SerNode(const VekString& name) : DynGroupHelper<Object>(name) {
    SetGroupCount(2);
    SetGroup(0, &m_Kids);
    SetGroup(1, &m_Extra);
    m_Kids.m_Flags = kGroupHoldsRefs | kGroupSerialized;
    m_Extra.m_Flags = kGroupHoldsRefs | kGroupSerialized;
}

SerNode::~SerNode() = default;

bool SerNode::Serialize(ObjectSerializator* ser) {
    u8 version = 1;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    // When loading, a version other than 1 is refused before the groups or fields are touched.
    // When saving, the check is skipped because version is still 1.
    if (ser->IsLoading() && (version == 0 || version > 1)) return false;
    DynGroupHelper<Object>::Serialize(ser);
    if (ser->Serialize32(&m_Value, 1) != 1 || !ser->SerializeString(m_Text) || ser->SerializeBools(&m_Flag, 1) != 1)
        return false;
    // Loading passes the address of each pointer member so that it can be filled in, while saving
    // passes the pointer itself.
    if (ser->IsLoading()) {
        ser->SerializeObjectPointer(&m_Ref);
        ser->SerializeObjectPointer(&m_Typed);
    } else {
        ser->WriteU32(m_Ref);
        ser->WriteU32(m_Typed);
    }
    return true;
}

bool ShortReader::Serialize(ObjectSerializator* ser) {
    if (!ser->IsLoading()) {
        u16 extra = 0xBEEF;
        return ser->Serialize32(&m_Word, 1) == 1 && ser->Serialize16(&extra, 1) == 1;
    }
    return ser->Serialize32(&m_Word, 1) == 1;
}

}  // namespace VekTest

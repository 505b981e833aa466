/*
 * Runs an object's Serialize against an in-memory file, with m_Loading choosing between reading
 * and writing for the same calls.
 */
#include "tests/support/record_serializator.h"

namespace VekTest {

u32 RecordSerializator::SerializeBytes(void* buffer, u32 count) {
    return u32(m_Loading ? m_File->Read(buffer, count) : m_File->Write(buffer, count));
}

bool RecordSerializator::SerializeString(VekString& text) {
    return m_Loading ? m_File->ReadString(text) : m_File->WriteString(text);
}

std::string SaveBlock(Vek::Object* obj) {
    RecordSerializator ser(false);
    if (!obj->Serialize(&ser)) return std::string();
    return std::string(ser.m_File->m_Data.begin(), ser.m_File->m_Data.end());
}

bool LoadBlock(Vek::Object* obj, const std::string& bytes) {
    RecordSerializator ser(true);
    ser.m_File->m_Data.assign(bytes.begin(), bytes.end());
    // Success needs the whole block consumed: if Serialize reads 8 of 10 bytes, position 8 differs
    // from 10 and the result is false.
    return obj->Serialize(&ser) && ser.m_File->m_Position == s32(bytes.size());
}

}  // namespace VekTest

#pragma once
// Reads or writes one record field by field, through an object file's
// serializator or straight on a file: little-endian numbers, one byte per
// bool (any non-zero byte reads as true), u32-counted strings. The first
// field that cannot be transferred stops the record: later fields are left
// alone and Ok answers false. Counts read from a file are checked against
// the bytes left before anything is made of them.

#include "engine/core/types.h"

namespace Vek {
class File;
class ObjectSerializator;
}  // namespace Vek

class KryRecord {
public:
    // The operation names the record in the log.
    KryRecord(Vek::ObjectSerializator* ser, const char* operation);
    KryRecord(Vek::File* file, bool loading, const char* operation);

    bool IsLoading() const { return m_Loading; }
    bool Ok() const { return m_Ok; }
    // Stops the record and logs why (once).
    void Fail(const char* why);
    Vek::ObjectSerializator* GetSerializator() const { return m_Ser; }
    Vek::File* GetFile() const { return m_File; }

    void Bytes(void* data, u32 count);
    void U8(u8& v) { Bytes(&v, 1); }
    void S8(s8& v) { Bytes(&v, 1); }
    void U16(u16& v) { Bytes(&v, 2); }
    void S16(s16& v) { Bytes(&v, 2); }
    void U32(u32& v) { Bytes(&v, 4); }
    void S32(s32& v) { Bytes(&v, 4); }
    void F32(f32& v) { Bytes(&v, 4); }
    void Bool(bool& v) { Bools(&v, 1); }
    void Bools(bool* v, u32 count);
    void U8s(u8* v, u32 count) { Bytes(v, count); }
    void U16s(u16* v, u32 count) { Bytes(v, count * 2); }
    void U32s(u32* v, u32 count) { Bytes(v, count * 4); }
    void F32s(f32* v, u32 count) { Bytes(v, count * 4); }
    void String(VekString& text);
    // Loading: whether count items of at least itemBytes each fit in what is
    // left of the file; a count that does not stops the record. Saving: true.
    bool Count(u64 count, u32 itemBytes, const char* what);
    // The bytes left after the position (0 without a file).
    s64 BytesLeft() const;

private:
    Vek::ObjectSerializator* m_Ser = nullptr;
    Vek::File* m_File = nullptr;
    const char* m_Operation;
    bool m_Loading;
    bool m_Ok = true;
};

/*
 * Passes each field through Bytes, which uses the serializator if there is one and the file
 * otherwise, and turns a short transfer into Fail. Fail clears m_Ok, which the other methods test
 * first, so callers can list all fields and ask Ok once at the end. m_File also serves as the
 * measure for BytesLeft and Count when a serializator does the transfer.
 */
#include "game/app/kry_record.h"

#include "engine/core/files/file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/root/root.h"

#include <cstdio>
#include <string>

KryRecord::KryRecord(Vek::ObjectSerializator* ser, const char* operation)
    : m_Ser(ser), m_File(ser ? ser->GetStream() : nullptr), m_Operation(operation), m_Loading(ser && ser->IsLoading()) {
    if (!ser) m_Ok = false;
}

KryRecord::KryRecord(Vek::File* file, bool loading, const char* operation)
    : m_File(file), m_Operation(operation), m_Loading(loading) {
    if (!file) m_Ok = false;
}

void KryRecord::Fail(const char* why) {
    if (m_Ok) Vek::Root::Get()->Log(Vek::kLogError, "%s -> %s", m_Operation, why);
    m_Ok = false;
}

void KryRecord::Bytes(void* data, u32 count) {
    if (!m_Ok || count == 0) return;
    u32 done = 0;
    if (m_Ser) {
        done = m_Ser->SerializeBytes(data, count);
    } else {
        const s32 n = m_Loading ? m_File->Read(data, count) : m_File->Write(data, count);
        done = n > 0 ? u32(n) : 0;
    }
    if (done != count) Fail(m_Loading ? "the record ends early" : "the record could not be written");
}

void KryRecord::Bools(bool* v, u32 count) {
    for (u32 i = 0; i < count && m_Ok; ++i) {
        u8 byte = v[i] ? 1 : 0;
        Bytes(&byte, 1);
        if (m_Loading && m_Ok) v[i] = byte != 0;
    }
}

void KryRecord::String(VekString& text) {
    if (!m_Ok) return;
    if (!m_Loading) {
        u32 length = u32(text.size());
        Bytes(&length, 4);
        Bytes(text.data(), length);
        return;
    }
    u32 length = 0;
    Bytes(&length, 4);
    // Checked before the buffer is made, so a damaged length does not lead to a huge allocation
    // when there is a file to measure. The caller's text changes only after the whole read has
    // succeeded.
    if (!m_Ok || !Count(length, 1, "a text")) return;
    VekString read(length, '\0');
    Bytes(read.data(), length);
    if (!m_Ok) return;
    // A text ends at its first zero byte.
    read.resize(std::char_traits<char>::length(read.c_str()));
    text = std::move(read);
}

s64 KryRecord::BytesLeft() const {
    if (!m_File) return 0;
    const s64 left = s64(m_File->GetSize()) - s64(m_File->Tell());
    return left > 0 ? left : 0;
}

bool KryRecord::Count(u64 count, u32 itemBytes, const char* what) {
    if (!m_Ok) return false;
    if (!m_Loading) return true;
    // Without a file to measure (a record held in memory) the reads tell.
    if (!m_File) return true;
    // 1000 items of 4 bytes need 4000 bytes: with 4000 left they pass, with 3999 the record stops.
    if (count * u64(itemBytes) <= u64(BytesLeft())) return true;
    char why[160];
    std::snprintf(why, sizeof why, "%s: %llu of %u bytes each do not fit in the %lld bytes left", what,
                  static_cast<unsigned long long>(count), itemBytes, static_cast<long long>(BytesLeft()));
    Fail(why);
    return false;
}

/*
 * Moves single fields between memory and an ObjectSerializator, with the same call serving loading
 * and saving. Each transfer runs only while m_Ok holds, so the first one that fails stops those
 * after it, and fields not yet reached keep their earlier values. Strings and texture references
 * are built from the smaller steps and obey the same flag.
 */
#include "engine/particles/particle_io.h"

#include "engine/core/files/file.h"
#include "engine/graphics/textures/texture_manager.h"

#include <algorithm>

namespace Vek {

BlockIO& BlockIO::U8(u8& v) {
    if (m_Ok && m_Ser->SerializeBytes(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::Bool(bool& v) {
    if (m_Ok && m_Ser->SerializeBools(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::S16(s16& v) {
    if (m_Ok && m_Ser->Serialize16(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::U16(u16& v) {
    if (m_Ok && m_Ser->Serialize16(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::S32(s32& v) {
    if (m_Ok && m_Ser->Serialize32(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::U64(u64& v) {
    if (m_Ok && m_Ser->Serialize64(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::U32(u32& v) {
    if (m_Ok && m_Ser->Serialize32(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::F32(f32& v) {
    if (m_Ok && m_Ser->Serialize32(&v, 1) != 1) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::String(VekString& s) {
    if (m_Ok && !m_Ser->SerializeString(s)) m_Ok = false;
    return *this;
}

BlockIO& BlockIO::OptionalString(bool& present, VekString& s) {
    Bool(present);
    if (m_Ok && present) String(s);
    return *this;
}

BlockIO& BlockIO::TextureRef(RefPtr<Texture>& texture) {
    bool has = bool(texture);
    VekString path = has && !m_Loading ? texture->GetName() : VekString();
    OptionalString(has, path);
    if (m_Ok && m_Loading && has) {
        // Reached only once flag and path have both been read, so a truncated block leaves the
        // held texture in place.
        texture = nullptr;
        // The manager's reference becomes the handle's.
        Texture* t = TextureManager::Get()->GetResource(path, true);
        texture = t;
        if (t) t->Release();
    }
    return *this;
}

bool BlockIO::Version(u8 written, u8 lowest, u8 highest, u8* read) {
    u8 v = written;
    U8(v);
    if (m_Ok && m_Loading && (v < lowest || v > highest)) m_Ok = false;
    if (read) *read = v;
    return m_Ok;
}

bool BlockIO::Fits(u32 count, u32 itemBytes) {
    if (!m_Ok || !m_Loading) return m_Ok;
    File* stream = m_Ser->GetStream();
    s64 left = stream ? s64(stream->GetSize()) - s64(stream->Tell()) : 0;
    // The product is taken in 64 bits: 0x40000000 items of 16 bytes would wrap to 0 in 32 bits and
    // pass. A missing stream, or a position past the end, counts as nothing left.
    if (u64(count) * itemBytes > u64(std::max<s64>(left, 0))) m_Ok = false;
    return m_Ok;
}

}  // namespace Vek

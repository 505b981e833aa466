#pragma once
// Reading and writing the fields of a data block in one direction or the
// other, with a sticky failure flag: a block reads as a chain of calls and
// one test at its end.

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/ref_obj.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"

namespace Vek {

class Texture;

class BlockIO {
public:
    explicit BlockIO(ObjectSerializator* ser) : m_Ser(ser), m_Loading(ser->IsLoading()) {}

    bool Loading() const { return m_Loading; }
    bool Ok() const { return m_Ok; }
    void Fail() { m_Ok = false; }
    ObjectSerializator* Serializator() const { return m_Ser; }

    BlockIO& U8(u8& v);
    BlockIO& S8(s8& v) { return U8(reinterpret_cast<u8&>(v)); }
    BlockIO& Bool(bool& v);
    BlockIO& S16(s16& v);
    BlockIO& U16(u16& v);
    BlockIO& U32(u32& v);
    BlockIO& S32(s32& v);
    BlockIO& U64(u64& v);
    BlockIO& F32(f32& v);
    BlockIO& Point(Point2D_f32& p) { return F32(p.m_X).F32(p.m_Y); }
    BlockIO& Point(Point2D_u32& p) { return U32(p.m_X).U32(p.m_Y); }
    BlockIO& Point(Point3D_f32& p) { return F32(p.m_X).F32(p.m_Y).F32(p.m_Z); }
    BlockIO& ColorValue(Color& c) { return U32(c.m_Value); }
    BlockIO& String(VekString& s);
    // A presence flag (u8), then the string when it is set.
    BlockIO& OptionalString(bool& present, VekString& s);
    // u8 flag, then the texture's path when the flag is set. Reading a set
    // flag releases the texture held and takes the named one from the texture
    // manager with a reference; a clear flag leaves the texture as it is.
    BlockIO& TextureRef(RefPtr<Texture>& texture);

    // Writes `written`; on reading fails unless the byte lies in [lowest, highest].
    // The byte read (or written) is stored in *read when given.
    bool Version(u8 written, u8 lowest, u8 highest, u8* read = nullptr);
    // On reading: false (and the block fails) unless count items of itemBytes
    // bytes each fit in what is left of the stream. Always true when saving.
    bool Fits(u32 count, u32 itemBytes);

private:
    ObjectSerializator* m_Ser;
    bool m_Loading;
    bool m_Ok = true;
};

}  // namespace Vek

#pragma once
// Reads or writes the fields of a GUI record in one pass, by direction, over
// an object serializator (object files) or over a file (frame files): the
// same calls read and write. Numbers are little-endian, a bool one byte (any
// non-zero byte read as true), a string a u32 byte count and the bytes. The
// first transfer that comes up short stops the rest: Ok() tells.

#include "engine/core/object/ref_obj.h"
#include "engine/core/types.h"

namespace Vek {

class File;
class Font;
class Texture;
class ObjectSerializator;

class GUIFields {
public:
    explicit GUIFields(ObjectSerializator* ser);
    GUIFields(File* file, bool loading);

    bool IsLoading() const { return m_Loading; }
    bool Ok() const { return m_Ok; }

    GUIFields& Bytes(void* data, u32 count);
    GUIFields& U8(u8& v) { return Bytes(&v, 1); }
    GUIFields& Bool(bool& v);
    GUIFields& S32(s32& v) { return Bytes(&v, 4); }
    GUIFields& U32(u32& v) { return Bytes(&v, 4); }
    GUIFields& F32(f32& v) { return Bytes(&v, 4); }
    GUIFields& Floats(f32* v, u32 count) { return Bytes(v, count * 4); }
    GUIFields& String(VekString& text);
    // u8 has-font, then (when set) the font's resource name; a name read is
    // loaded through the font manager.
    GUIFields& FontRef(RefPtr<Font>& font);
    // The font's resource name without the flag.
    GUIFields& FontName(RefPtr<Font>& font);
    // u8 has-texture, then (when set) the texture's resource name; a name
    // read is fetched from the texture manager.
    GUIFields& TextureRef(RefPtr<Texture>& texture);

private:
    ObjectSerializator* m_Ser = nullptr;
    File* m_File = nullptr;
    bool m_Loading;
    bool m_Ok = true;
};

}  // namespace Vek

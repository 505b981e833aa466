/*
 * Reads and writes bitmap fonts in two layouts that fill the same state: metrics, texture, sprite
 * offset and glyph table. Serialize handles the object layout both ways and gives up on a short
 * read, while LoadLegacy only reads and keeps what it got. Both turn records into glyphs through
 * ToGlyph and fetch the texture by name through TakeTexture. The sprite numbers in the table
 * already include the sprite offset, so loading sets the offset alone and only SetSpriteOffset
 * shifts the glyphs.
 */
#include "engine/graphics/text/freetype_font.h"

#include "engine/core/files/disk_file.h"
#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"

#include <algorithm>
#include <cstring>

namespace Vek {

namespace {

void RegisterFreeTypeFontProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&FreeTypeFont::GetTexture, &FreeTypeFont::SetTexture>(
        "Texture", Texture::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&FreeTypeFont::GetSpriteOffset, &FreeTypeFont::SetSpriteOffset>(
        "Sprite ID offset on texture"));
}

constexpr u8 kFreeTypeFontVersion = 1;
// A stored glyph: code point and four 16-bit fields.
constexpr u32 kGlyphRecordBytes = 12;

GlyphInfo ToGlyph(const u16 fields[4]) {
    GlyphInfo g;
    g.m_Sprite = fields[0];
    // The offsets and the advance are signed values kept in unsigned fields: 0xFFFE becomes -2.
    // The sprite number stays unsigned.
    g.m_OffsetX = s16(fields[1]);
    g.m_OffsetY = s16(fields[2]);
    g.m_Advance = s16(fields[3]);
    return g;
}

// Bytes from the position to the end of the file.
s64 BytesLeft(File* file) { return file ? s64(file->GetSize()) - s64(file->Tell()) : 0; }

}  // namespace

VEK_IMPLEMENT_CLASS(FreeTypeFont, "FreeTypeFont",
                    ClassSpec<FreeTypeFont>().ByName().Stored()
                        .Manager(&FontManagerGetter).Props(&RegisterFreeTypeFontProps)
                        .Base<Font>().Base<IImportable>())

FreeTypeFont::FreeTypeFont(const VekString& name) : GlyphRendererFontHelper<FreeTypeFontGlyphProvider>(name) {}

FreeTypeFont::~FreeTypeFont() {
    SetGlyphTexture(nullptr);
    m_Glyphs.Clear();
}

void FreeTypeFont::TakeTexture(const VekString& name) {
    // Cleared first, so a failed load leaves the font without a texture instead of with the
    // previous one.
    SetGlyphTexture(nullptr);
    Texture* texture = TextureManager::Get()->GetResource(name, true);
    Texture* placeholder = Texture::GetNullTexture();
    if (texture == placeholder || !texture) {
        Log(kLogWarning, "Could not load texture %s requested by font", name.c_str());
    } else {
        SetGlyphTexture(texture);
    }
    // The reference asked for above is given back only after SetGlyphTexture has run; the
    // placeholder's is given back on both paths.
    if (texture) texture->Release();
    placeholder->Release();
}

bool FreeTypeFont::Serialize(ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u8 version = kFreeTypeFontVersion;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    if (loading && version != kFreeTypeFontVersion)
        return LogFailure(kLogWarning, "FreeTypeFont::Serialize(%s) -> Unsupported version %d", m_Name.c_str(),
                          version);
    if (!Font::Serialize(ser)) return false;

    bool hasTexture = GetGlyphTexture() != nullptr;
    if (ser->SerializeBools(&hasTexture, 1) != 1) return false;
    if (hasTexture) {
        // Only the name is stored, so loading depends on the texture manager finding a texture
        // under it. One that is not found is logged and does not fail the load.
        VekString name = loading ? VekString() : GetGlyphTexture()->GetName();
        if (!ser->SerializeString(name)) return false;
        if (loading) TakeTexture(name);
    } else if (loading) {
        SetGlyphTexture(nullptr);
    }
    // Read straight into the field: going through SetSpriteOffset would shift glyphs by an offset
    // their stored sprite numbers already contain.
    if (ser->Serialize32(&m_SpriteOffset, 1) != 1) return false;

    u32 count = m_Glyphs.GetCount();
    if (ser->Serialize32(&count, 1) != 1) return false;
    if (loading) {
        // The product is taken in 64 bits: 400000000 glyphs need 4800000000 bytes, which would
        // wrap to 505032704 in 32 bits and could pass. The test precedes Clear, so a refused count
        // leaves the old table in place.
        if (u64(count) * kGlyphRecordBytes > u64(std::max<s64>(BytesLeft(ser->GetStream()), 0)))
            return LogFailure(kLogError, "FreeTypeFont::Serialize(%s) -> %u glyphs do not fit in the file",
                              m_Name.c_str(), count);
        m_Glyphs.Clear();
        for (u32 i = 0; i < count; ++i) {
            u32 code = 0;
            u16 fields[4];
            if (ser->Serialize32(&code, 1) != 1 || ser->Serialize16(fields, 4) != 4) return false;
            m_Glyphs.Set(code, ToGlyph(fields));
        }
        return true;
    }
    // Written in code-point order, so equal fonts give equal files.
    std::vector<u32> codes;
    codes.reserve(count);
    for (auto& entry : m_Glyphs.Entries()) codes.push_back(entry.first);
    std::sort(codes.begin(), codes.end());
    for (u32 code : codes) {
        // The code comes from the table itself, so the subscript finds an entry and never adds
        // one.
        const GlyphInfo& g = m_Glyphs.Entries()[code];
        u16 fields[4] = {g.m_Sprite, u16(g.m_OffsetX), u16(g.m_OffsetY), u16(g.m_Advance)};
        if (ser->Serialize32(&code, 1) != 1 || ser->Serialize16(fields, 4) != 4) return false;
    }
    return true;
}

bool FreeTypeFont::LoadLegacy(File* file) {
    if (!file) return false;
    s32 metrics[4];
    if (file->Read(&metrics[0], 4) != 4) return false;
    // Each metric is assigned right after its own read, so a file that ends early leaves the later
    // ones at their previous values.
    m_SpaceSize = metrics[0];
    // A broken tail still leaves a font with what could be read.
    if (file->Read(&metrics[1], 4) != 4) return true;
    m_MaxBearingY = metrics[1];
    if (file->Read(&metrics[2], 4) != 4) return true;
    m_MaxBearingYDown = metrics[2];
    if (file->Read(&metrics[3], 4) != 4) return true;
    m_FontHeight = metrics[3];

    // A name running past the end leaves it empty, and its length field is
    // read again as the glyph count.
    VekString textureName;
    file->ReadString(textureName);
    TakeTexture(textureName);

    u32 count = 0;
    if (file->Read(&count, 4) != 4) return true;
    m_Glyphs.Clear();
    // With 100 bytes left, 8 records of 12 bytes fit and 4 bytes remain, enough for the sprite
    // offset that follows the glyphs.
    const u64 fits = u64(std::max<s64>(BytesLeft(file), 0)) / kGlyphRecordBytes;
    if (count > fits) {
        Log(kLogWarning, "FreeTypeFont::LoadLegacy(%s) -> %u glyphs announced, the file holds %u", m_Name.c_str(),
            count, u32(fits));
        count = u32(fits);
    }
    std::vector<u8> records(size_t(count) * kGlyphRecordBytes);
    // The records are read as one block, so a short read here leaves the table empty, not partly
    // filled.
    if (count && file->Read(records.data(), u32(records.size())) != s32(records.size())) return true;
    for (u32 i = 0; i < count; ++i) {
        const u8* r = &records[size_t(i) * kGlyphRecordBytes];
        u32 code;
        u16 fields[4];
        // Copied rather than cast, since a record in the byte buffer need not be aligned for a
        // u32.
        std::memcpy(&code, r, 4);
        std::memcpy(fields, r + 4, 8);
        m_Glyphs.Set(code, ToGlyph(fields));
    }
    s32 offset = 0;
    if (file->Read(&offset, 4) == 4) m_SpriteOffset = offset;
    return true;
}

VekString FreeTypeFont::GetImportCaption(u32 format) {
    return format == 0 ? VekString("Import Font Data (Legacy)") : VekString();
}

VekString FreeTypeFont::GetImportExtension(u32 format) { return format == 0 ? VekString(".vek_fnt") : VekString(); }

bool FreeTypeFont::Import(u32 format, const VekString& path) {
    if (format != 0) return false;
    RefPtr<DiskFile> file(DiskFile::Create(path, "rb"));
    // Inherits LoadLegacy's tolerance: a file cut off after the first metric still counts as
    // imported.
    return file->IsOpen() && LoadLegacy(file.Get());
}

void FreeTypeFont::SetSpriteOffset(s32 offset) {
    const s32 delta = offset - m_SpriteOffset;
    // Raising the offset from 10 to 13 turns sprite 5 into 8; a step of 1 from sprite 65535 gives
    // 0. The delta has to be taken before m_SpriteOffset is overwritten below.
    for (auto& entry : m_Glyphs.Entries()) entry.second.m_Sprite = u16(entry.second.m_Sprite + delta);
    m_SpriteOffset = offset;
}

}  // namespace Vek

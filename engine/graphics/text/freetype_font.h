#pragma once
// A bitmap font: glyphs rendered beforehand into the sprites of one texture,
// stored as an object file or in the older stand-alone ".vek_fnt" layout.

#include "engine/graphics/text/glyph_renderer.h"

#include <unordered_map>

namespace Vek {

class File;

// FNV-1a over the four bytes of a code point, least significant first.
struct CodePointHash {
    size_t operator()(u32 code) const {
        u32 h = 2166136261u;
        for (int i = 0; i < 4; ++i) {
            h ^= (code >> (8 * i)) & 0xFFu;
            h *= 16777619u;
        }
        return h;
    }
};

// The glyph table of a bitmap font; a lookup remembers the last entry found.
class FreeTypeFontGlyphProvider {
public:
    typedef std::unordered_map<u32, GlyphInfo, CodePointHash> Table;

    FreeTypeFontGlyphProvider() : m_Table(8) {}

    const GlyphInfo* GetGlyph(u32 code, bool forDrawing) {
        if (m_Last && m_Last->first == code) return &m_Last->second;
        auto it = m_Table.find(code);
        if (it == m_Table.end()) return nullptr;
        m_Last = &*it;
        return &it->second;
    }
    // A code point entered again replaces its record.
    void Set(u32 code, const GlyphInfo& glyph) { m_Table[code] = glyph; }
    void Clear() {
        m_Table.clear();
        m_Last = nullptr;
    }
    u32 GetCount() const { return u32(m_Table.size()); }
    Table& Entries() { return m_Table; }

private:
    Table m_Table;
    const Table::value_type* m_Last = nullptr;
};

extern template class GlyphRendererFontHelper<FreeTypeFontGlyphProvider>;

class FreeTypeFont : public GlyphRendererFontHelper<FreeTypeFontGlyphProvider>, public IImportable {
    VEK_DECLARE_CLASS(FreeTypeFont)
    explicit FreeTypeFont(const VekString& name = VekString("unnamed"));
    ~FreeTypeFont() override;

    // Version 1, the font block, the texture's name, the sprite offset and
    // the glyph records (code point order when written).
    bool Serialize(ObjectSerializator* ser) override;
    // The ".vek_fnt" layout from the file's position: metrics, texture name,
    // glyphs, sprite offset. False only when the first field cannot be read.
    bool LoadLegacy(File* file);

    // Format 0: "Import Font Data (Legacy)" from a ".vek_fnt" file on disk.
    u32 GetImportFormatCount() override { return 1; }
    VekString GetImportCaption(u32 format) override;
    VekString GetImportExtension(u32 format) override;
    bool Import(u32 format, const VekString& path) override;

    Texture* GetTexture() const { return GetGlyphTexture(); }
    void SetTexture(Texture* texture) { SetGlyphTexture(texture); }
    s32 GetSpriteOffset() const { return m_SpriteOffset; }
    // Moves every glyph by the change of the offset (16-bit wrap-around).
    void SetSpriteOffset(s32 offset);

    s32 m_SpriteOffset = 0;

private:
    // The texture of that name from the texture manager, or none (logged)
    // when the manager has only its placeholder.
    void TakeTexture(const VekString& name);
};

}  // namespace Vek

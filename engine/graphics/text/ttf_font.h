#pragma once
// A TrueType (or other scalable) font drawn from a font file at run time
// through the glyph cache. Usable once Init has succeeded; until then it has
// no glyphs and texts advance by Space size only.

#include "engine/graphics/text/ttf_glyph_cache.h"

namespace Vek {

class TTFFreeTypeFont : public GlyphRendererFontHelper<TTFFreeTypeFontGlyphProvider>, public IDuplicatable {
    VEK_DECLARE_CLASS(TTFFreeTypeFont)
    explicit TTFFreeTypeFont(const VekString& name = VekString("unnamed"));
    ~TTFFreeTypeFont() override;

    // Version 2: the font block, the settings and the cell size; the font is
    // initialised after a read (the read succeeds also when that fails).
    bool Serialize(ObjectSerializator* ser) override;

    // Opens the face of the font file (a resource path) at fontSize points
    // (96 dpi) and makes an empty cache of cacheWidth x cacheHeight pixels.
    // A cell size of 0 x 0 (or with one side 0) is computed from the face.
    bool Init(const VekString& ttfName, u32 fontSize, s32 cacheWidth, s32 cacheHeight, u16 cellWidth,
              u16 cellHeight);
    // Releases what Init built; keepShared keeps the font file's bytes.
    void Cleanup(bool keepShared);
    // Init with the current settings, then Space size, Font height and Max
    // Bearing Y from the font size. 1 on success.
    s32 InitTTFDefaults();

    const GlyphInfo* GetGlyph(u32 code, bool render) { return m_Glyphs.GetGlyph(code, render); }

    // Properties; setters re-run Init.
    VekString GetTTFName() const { return m_TTFName; }
    void SetTTFName(const VekString& name);
    u32 GetFontSize() const { return m_FontSize; }
    void SetFontSize(const u32& size);
    Point2D_s32 GetCacheSize() const { return Point2D_s32(m_CacheWidth, m_CacheHeight); }
    void SetCacheSize(const Point2D_s32& size);
    Color GetColor() const { return m_Glyphs.m_Style.m_Color; }
    void SetColor(const Color& color);
    Color GetOutlineColor() const { return m_Glyphs.m_Style.m_OutlineColor; }
    void SetOutlineColor(const Color& color);
    Point2D_s32 GetShadowOffset() const { return Point2D_s32(m_Glyphs.m_Style.m_ShadowX, m_Glyphs.m_Style.m_ShadowY); }
    void SetShadowOffset(const Point2D_s32& offset);
    f32 GetAliasingPower() const { return m_Glyphs.m_Style.m_AliasingPower; }
    void SetAliasingPower(const f32& power);
    bool GetOutline() const { return m_Glyphs.m_Style.m_Outline; }
    void SetOutline(const bool& outline);
    Point2D_u16 GetCellSize() const { return Point2D_u16(m_Glyphs.m_CellWidth, m_Glyphs.m_CellHeight); }
    void SetCellSize(const Point2D_u16& size);

    VekString m_TTFName;
    u32 m_FontSize = 16;
    s32 m_CacheWidth = 512;
    s32 m_CacheHeight = 512;

private:
    // Init with the current settings, keeping the cell size or recomputing it.
    bool Reinit(bool keepCells);
};

}  // namespace Vek

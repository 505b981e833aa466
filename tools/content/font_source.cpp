#include "tools/content/font_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/text/ttf_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace VekContent {

bool BuildFont(Context& ctx, const VekString& entry, const FontSpec& spec) {
    Vek::RefPtr<Vek::TTFFreeTypeFont> font(new Vek::TTFFreeTypeFont(entry));
    font->m_Glyphs.m_Style.m_ShadowX = spec.m_ShadowX;
    font->m_Glyphs.m_Style.m_ShadowY = spec.m_ShadowY;
    font->m_Glyphs.m_Style.m_OutlineColor = Vek::Color(spec.m_ShadowColor);
    font->m_TTFName = spec.m_TTFName;
    font->m_FontSize = spec.m_Points;
    font->m_CacheWidth = font->m_CacheHeight = spec.m_CacheSide;
    // The engine opens the face and sets the metrics and the cell size.
    if (font->InitTTFDefaults() != 1)
        return ctx.Error(entry, "the TrueType file " + spec.m_TTFName + " cannot be used");
    // Texts put their first baseline Max Bearing Y below the top of their
    // rectangle, negated, and centre lines by it: the height of the capitals
    // (the defaults take the descender) puts them just inside the top of a
    // text's box and in the middle of a button or a check box's line.
    FT_Face face = font->m_Glyphs.m_Face;
    if (!face || FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) != 0)
        return ctx.Error(entry, "the TrueType file " + spec.m_TTFName + " has no capital H");
    font->m_MaxBearingY = -s32(std::lround(f64(face->glyph->metrics.horiBearingY) / 64.0));
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(font.Get())) return ctx.Error(entry, "the font object cannot be written");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

}  // namespace VekContent

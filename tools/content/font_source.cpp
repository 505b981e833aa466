#include "tools/content/font_source.h"

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "engine/graphics/text/ttf_font.h"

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
    Vek::RefPtr<Vek::VectorFile> file(Vek::VectorFile::Create());
    Vek::BasicSerializator ser(file.Get(), false);
    if (!ser.SaveHierarchy(font.Get())) return ctx.Error(entry, "the font object cannot be written");
    return ctx.Write(entry, std::string(file->m_Data.begin(), file->m_Data.end()));
}

}  // namespace VekContent

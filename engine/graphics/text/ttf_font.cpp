/*
 * Builds a scalable font from a file's bytes and rebuilds it when a setting changes. Init does the
 * building: it checks its arguments, drops the previous state, opens and scales a FreeType face,
 * settles the cell size, and then joins an empty cache texture to the glyph provider. The property
 * setters and Serialize store or pass the new values and end in Init, so glyphs painted with old
 * settings are discarded. The style and cell size live in the provider and outlast Cleanup, which
 * is why a rebuild can reuse them.
 */
#include "engine/graphics/text/ttf_font.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/text/vek_freetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

// Setting several of these one after another rebuilds the face and the cache each time.
void RegisterTTFFontProps(CppClass* c) {
    using F = TTFFreeTypeFont;
    c->AddValueProperty(MakeGetSetProp<&F::GetTTFName, &F::SetTTFName>("TTF Name"));
    c->AddValueProperty(MakeGetSetProp<&F::GetFontSize, &F::SetFontSize>("Font Size"));
    c->AddValueProperty(MakeGetSetProp<&F::GetCacheSize, &F::SetCacheSize>("Cache Size"));
    c->AddValueProperty(MakeGetSetProp<&F::GetColor, &F::SetColor>("Color"));
    c->AddValueProperty(MakeGetSetProp<&F::GetOutlineColor, &F::SetOutlineColor>("Outline / Shadow"));
    c->AddValueProperty(MakeGetSetProp<&F::GetShadowOffset, &F::SetShadowOffset>("Shadow offset"));
    c->AddValueProperty(MakeGetSetProp<&F::GetAliasingPower, &F::SetAliasingPower>("Aliasing power"));
    c->AddValueProperty(MakeGetSetProp<&F::GetOutline, &F::SetOutline>("Outline"));
    c->AddValueProperty(MakeGetSetProp<&F::GetCellSize, &F::SetCellSize>("Cell size"));
    c->AddFunctionProperty(new FunctionProperty<F>("Init TTF defaults", &F::InitTTFDefaults));
}

constexpr u8 kTTFFontVersion = 2;
constexpr s32 kMinCacheSide = 4;
// One point is 96 / 72 pixels, so size 16 is about 21 pixels high.
constexpr u32 kDpi = 96, kPointsPerInch = 72;
// A shadow further off than this is moved in.
constexpr s32 kMaxShadowOffset = 1024;

s32 ShadowInRange(s32 offset) { return std::clamp(offset, -kMaxShadowOffset, kMaxShadowOffset); }

// Coverage is raised to 1 / power: only a finite positive power keeps it in 0..1.
f32 PowerInRange(f32 power) { return std::isfinite(power) && power > 0 ? power : 1.0f; }

}  // namespace

VEK_IMPLEMENT_CLASS(TTFFreeTypeFont, "TTFFreeTypeFont",
                    ClassSpec<TTFFreeTypeFont>().ByName().Stored()
                        .Manager(&FontManagerGetter).Props(&RegisterTTFFontProps)
                        .Base<Font>().Base<IDuplicatable>())

TTFFreeTypeFont::TTFFreeTypeFont(const VekString& name)
    : GlyphRendererFontHelper<TTFFreeTypeFontGlyphProvider>(name) {}

TTFFreeTypeFont::~TTFFreeTypeFont() { Cleanup(false); }

void TTFFreeTypeFont::Cleanup(bool keepShared) {
    // The provider goes first because its FreeType face reads the shared bytes directly and must
    // be closed before they are released.
    m_Glyphs.Reset();
    SetGlyphTexture(nullptr);
    if (!keepShared && !m_TTFName.empty()) {
        if (VekFreeType* ft = VekFreeType::GetIfExists()) ft->ReleaseSharedTTFData(m_TTFName);
        m_TTFName.clear();
    }
}

bool TTFFreeTypeFont::Init(const VekString& ttfName, u32 fontSize, s32 cacheWidth, s32 cacheHeight, u16 cellWidth,
                           u16 cellHeight) {
    Root* root = Root::Get();
    if (cacheWidth < kMinCacheSide || cacheHeight < kMinCacheSide)
        return LogFailure(kLogError, "TTFFreeTypeFont: Texture cache is too small");
    if (fontSize == 0) return LogFailure(kLogError, "TTFFreeTypeFont: Texture size cannot be 0");
    if (ttfName.empty()) return LogFailure(kLogError, "TTFFreeTypeFont: font file must be selected");
    // A glyph higher than the cache could never be kept in it (and FreeType
    // would render it whole): such a size is refused.
    if (u64(fontSize) * kDpi / kPointsPerInch > u64(cacheHeight))
        return LogFailure(kLogError, "TTFFreeTypeFont: Font size %u does not fit the cache texture of %d x %d",
                          fontSize, cacheWidth, cacheHeight);
    // The argument checks come before this point, so a call they refuse leaves the face and cache
    // as they were. Some setters pass m_TTFName itself as ttfName; the names are then equal, and
    // Cleanup(true) does not clear the string that is still being read.
    const bool keepShared = ttfName == m_TTFName;
    Cleanup(keepShared);
    VekFreeType* ft = VekFreeType::Get();
    u32 size = 0;
    const u8* bytes = ft->GetSharedTTFData(ttfName, size, keepShared);
    if (!bytes) return false;

    m_TTFName = ttfName;
    FT_Face face = nullptr;
    if (!ft->GetLibrary() || FT_New_Memory_Face(ft->GetLibrary(), bytes, FT_Long(size), 0, &face) != 0)
        return LogFailure(kLogError, "Invalid font file... %s", ttfName.c_str());
    if (!FT_IS_SCALABLE(face)) {
        root->Log(kLogError, "The font %s is not scalable", ttfName.c_str());
        FT_Done_Face(face);
        return false;
    }
    m_Glyphs.m_Face = face;
    root->Log(kLogInfo, "Loaded TTF font with %d glyphs in style %s", s32(face->num_glyphs),
              face->style_name ? face->style_name : "");
    // Sizes are in 1/64 point, and a width of 0 means the same as the height. This must precede
    // ComputeCellSize, which reads the face's scale.
    FT_Set_Char_Size(face, 0, FT_F26Dot6(fontSize) * 64, kDpi, kDpi);
    m_FontSize = fontSize;

    // Both sides given, or both computed: one side alone would leave a grid
    // without cells.
    if (cellWidth != 0 && cellHeight != 0) {
        m_Glyphs.m_CellWidth = cellWidth;
        m_Glyphs.m_CellHeight = cellHeight;
    } else {
        m_Glyphs.ComputeCellSize();
    }
    // The cache texture first: the device bounds its size, and the cache
    // bounds the cell before the cell's buffer is made.
    RefPtr<Texture> cache(new Texture(m_Name));
    if (!cache->CreateEmpty(u32(cacheWidth), u32(cacheHeight))) return false;
    if (!m_Glyphs.SetGrid(cacheWidth, cacheHeight)) return false;
    // The provider gets its texture only after the grid stands; with none, GetGlyph returns null,
    // so a failure above leaves no half-built cache in use. SetGlyphTexture holds the reference
    // that outlives the local pointer.
    SetGlyphTexture(cache.Get());
    m_Glyphs.m_Texture = cache.Get();
    m_CacheWidth = cacheWidth;
    m_CacheHeight = cacheHeight;
    return true;
}

bool TTFFreeTypeFont::Reinit(bool keepCells) {
    // Zeros make Init measure the cell again, which is needed when a setting changes how far a
    // glyph reaches.
    const u16 w = keepCells ? m_Glyphs.m_CellWidth : 0, h = keepCells ? m_Glyphs.m_CellHeight : 0;
    return Init(m_TTFName, m_FontSize, m_CacheWidth, m_CacheHeight, w, h);
}

s32 TTFFreeTypeFont::InitTTFDefaults() {
    if (!Reinit(false)) return 0;
    // Size 16 gives a space of 8 and a height of 24. The descender below can be read because
    // Reinit succeeded and left a face open.
    m_SpaceSize = s32(m_FontSize / 2);
    SetHeight(s32((3 * m_FontSize) / 2));
    // The face's scaled descender, 26.6 pixels truncated toward zero.
    m_MaxBearingY = s32(m_Glyphs.m_Face->size->metrics.descender / 64);
    return 1;
}

void TTFFreeTypeFont::SetTTFName(const VekString& name) {
    // Another face has another bounding box, so the cell size is computed anew.
    Init(name, m_FontSize, m_CacheWidth, m_CacheHeight, 0, 0);
}

void TTFFreeTypeFont::SetFontSize(const u32& size) { Init(m_TTFName, size, m_CacheWidth, m_CacheHeight, 0, 0); }

void TTFFreeTypeFont::SetCacheSize(const Point2D_s32& size) {
    // The cell depends on the face and the style, not on the texture, so its size is kept.
    Init(m_TTFName, m_FontSize, size.m_X, size.m_Y, m_Glyphs.m_CellWidth, m_Glyphs.m_CellHeight);
}

void TTFFreeTypeFont::SetColor(const Color& color) {
    // Colours are baked into the painted cells, so a change has to repaint them, but it does not
    // alter the glyphs' extent and the cell size can stay.
    m_Glyphs.m_Style.m_Color = color;
    Reinit(true);
}

void TTFFreeTypeFont::SetOutlineColor(const Color& color) {
    m_Glyphs.m_Style.m_OutlineColor = color;
    Reinit(true);
}

void TTFFreeTypeFont::SetShadowOffset(const Point2D_s32& offset) {
    m_Glyphs.m_Style.m_ShadowX = ShadowInRange(offset.m_X);
    m_Glyphs.m_Style.m_ShadowY = ShadowInRange(offset.m_Y);
    // The shadow widens the cell by its offset, so the old cell size no longer fits.
    Reinit(false);
}

void TTFFreeTypeFont::SetAliasingPower(const f32& power) {
    m_Glyphs.m_Style.m_AliasingPower = PowerInRange(power);
    Reinit(true);
}

void TTFFreeTypeFont::SetOutline(const bool& outline) {
    m_Glyphs.m_Style.m_Outline = outline;
    Reinit(false);
}

void TTFFreeTypeFont::SetCellSize(const Point2D_u16& size) {
    m_Glyphs.m_CellWidth = size.m_X;
    m_Glyphs.m_CellHeight = size.m_Y;
    Init(m_TTFName, m_FontSize, m_CacheWidth, m_CacheHeight, size.m_X, size.m_Y);
}

bool TTFFreeTypeFont::Serialize(ObjectSerializator* ser) {
    const bool loading = ser->IsLoading();
    u8 version = kTTFFontVersion;
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    if (loading && (version == 0 || version > kTTFFontVersion)) {
        Root::Get()->Log(kLogWarning, "TTFFreeTypeFont::Serialize(%s) -> Unsupported version %d", m_Name.c_str(),
                         version);
        return false;
    }
    if (!Font::Serialize(ser)) return false;

    TTFGlyphStyle& style = m_Glyphs.m_Style;
    // Reading goes into locals, so a stream that ends early leaves the TTF settings untouched. The
    // order of the calls below is the stored format for both directions.
    VekString name = m_TTFName;
    u32 fontSize = m_FontSize;
    s32 cache[2] = {m_CacheWidth, m_CacheHeight};
    u32 colors[2] = {style.m_Color.m_Value, style.m_OutlineColor.m_Value};
    s32 shadow[2] = {style.m_ShadowX, style.m_ShadowY};
    f32 power = style.m_AliasingPower;
    bool outline = style.m_Outline;
    u16 cells[2] = {m_Glyphs.m_CellWidth, m_Glyphs.m_CellHeight};
    if (!ser->SerializeString(name) || ser->Serialize32(&fontSize, 1) != 1 || ser->Serialize32(cache, 2) != 2 ||
        ser->Serialize32(colors, 2) != 2 || ser->Serialize32(shadow, 2) != 2 || ser->Serialize32(&power, 1) != 1 ||
        ser->SerializeBools(&outline, 1) != 1)
        return false;
    if (version >= 2 && ser->Serialize16(cells, 2) != 2) return false;
    if (!loading) return true;

    // Set directly, not through the setters, so that the font is built once, by Init below, with
    // all values in place.
    style.m_Color = Color(colors[0]);
    style.m_OutlineColor = Color(colors[1]);
    style.m_ShadowX = ShadowInRange(shadow[0]);
    style.m_ShadowY = ShadowInRange(shadow[1]);
    style.m_AliasingPower = PowerInRange(power);
    if (style.m_ShadowX != shadow[0] || style.m_ShadowY != shadow[1])
        Root::Get()->Log(kLogWarning, "TTFFreeTypeFont::Serialize(%s) -> Shadow offset %d, %d clamped to %d, %d",
                         m_Name.c_str(), shadow[0], shadow[1], style.m_ShadowX, style.m_ShadowY);
    // A NaN is reported too: it compares unequal to the 1.0 that replaced it.
    if (style.m_AliasingPower != power)
        Root::Get()->Log(kLogWarning, "TTFFreeTypeFont::Serialize(%s) -> Aliasing power %g is not usable, %g taken",
                         m_Name.c_str(), f64(power), f64(style.m_AliasingPower));
    style.m_Outline = outline;
    // The array still holds this object's current cell size; zeros make Init compute one for the
    // older format.
    if (version < 2) cells[0] = cells[1] = 0;
    Init(name, fontSize, cache[0], cache[1], cells[0], cells[1]);
    return true;
}

}  // namespace Vek

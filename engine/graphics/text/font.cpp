#include "engine/graphics/text/font.h"

#include "engine/core/files/object_serializator.h"
#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/text/font_manager.h"

namespace Vek {

const char* const kDebugFontName = "debugfont.vek";

namespace {

// The properties go through the getters and setters, so code added to a setter also runs when a
// property is written.
void RegisterFontProps(CppClass* c) {
    c->AddValueProperty(MakeGetSetProp<&Font::GetFontHeight, &Font::SetHeight>("Font height"));
    c->AddValueProperty(MakeGetSetProp<&Font::GetMaxBearingY, &Font::SetMaxBearingY>("Max Bearing Y"));
    c->AddValueProperty(MakeGetSetProp<&Font::GetMaxBearingYDown, &Font::SetMaxBearingYDown>("Max Bearing Y (down)"));
    c->AddValueProperty(MakeGetSetProp<&Font::GetSpaceSize, &Font::SetSpaceSize>("Space size"));
}

constexpr u8 kFontVersion = 1;

}  // namespace

VEK_IMPLEMENT_CLASS(Font, "Font",
                    ClassSpec<Font>().Manager(&FontManagerGetter).Props(&RegisterFontProps).Base<Object>())

Font::Font(const VekString& name) : Object(name) {}

bool Font::Serialize(ObjectSerializator* ser) {
    u8 version = kFontVersion;
    // The same call reads or writes depending on the serializer's direction; when saving, the byte
    // sent is kFontVersion.
    if (ser->SerializeBytes(&version, 1) != 1) return false;
    // Lower version numbers are accepted and read with the same layout, so a change to the fields
    // below needs a version check of its own.
    if (ser->IsLoading() && version > kFontVersion)
        return LogFailure(kLogWarning, "Font::Serialize(%s) -> Unsupported version %d", m_Name.c_str(), version);
    // The order is the stored format: space size, bearing up, bearing down, height. It must match
    // the assignments below, or saved fonts load with their metrics swapped.
    s32 metrics[4] = {m_SpaceSize, m_MaxBearingY, m_MaxBearingYDown, m_FontHeight};
    // Reading goes into the local array first, so a short read fails with the font's metrics
    // unchanged.
    if (ser->Serialize32(metrics, 4) != 4) return false;
    if (ser->IsLoading()) {
        m_SpaceSize = metrics[0];
        m_MaxBearingY = metrics[1];
        m_MaxBearingYDown = metrics[2];
        m_FontHeight = metrics[3];
    }
    return true;
}

// Stores the number alone; the bearings and the space size are not rescaled with it.
void Font::SetHeight(s32 height) { m_FontHeight = height; }

// The base draws nothing and measures nothing.
void Font::RenderText(f32, f32, f32, const char*, Color, s32, u32, const SpriteInfo*) {}
TextRect Font::GetTextRect(f32, f32, const char*, s32, u32, const SpriteInfo*) { return TextRect(); }
void Font::RenderTextScale(f32, f32, f32, const char*, f32, Color, s32, u32, const SpriteInfo*) {}
TextRect Font::GetTextRectScale(f32, f32, const char*, f32, s32, u32, const SpriteInfo*) { return TextRect(); }
void Font::RenderTextInRect(const TextRect&, f32, u32, const char*, Color, f32, u32, const SpriteInfo*) {}
void Font::RenderTextInRectFade(const TextRect&, f32, u32, const char*, f32, s32, Color, f32, u32,
                                const SpriteInfo*) {}
void Font::RenderTextInRectScale(const TextRect&, f32, u32, const char*, f32, Color, f32, u32, const SpriteInfo*) {}
void Font::RenderTextInRectScaleFade(const TextRect&, f32, u32, const char*, f32, f32, s32, Color, f32, u32,
                                     const SpriteInfo*) {}
// Text takes up no height under a plain Font, so a caller that divides by this result has to allow
// for 0.
f32 Font::GetTextHeightInRect(const TextRect&, f32, u32, const char*, f32, u32, const SpriteInfo*) { return 0; }
f32 Font::GetTextHeightInRectScale(const TextRect&, f32, u32, const char*, f32, f32, u32, const SpriteInfo*) {
    return 0;
}
Point2D_f32 Font::GetTextEndInRect(const TextRect&, const char*, f32, u32, const SpriteInfo*) {
    return Point2D_f32();
}
Point2D_f32 Font::GetTextEndInRectScale(const TextRect&, const char*, f32, f32, u32, const SpriteInfo*) {
    return Point2D_f32();
}
void Font::RenderCurvedText(f32, f32, f32, f32, const char*, Color, f32) {}
TextRect Font::GetCurvedTextRect(f32, f32, f32, const char*, f32) { return TextRect(); }
void Font::RenderCurvedTextScale(f32, f32, f32, f32, const char*, f32, Color, f32, f32) {}
TextRect Font::GetCurvedTextRectScale(f32, f32, f32, const char*, f32, f32) { return TextRect(); }
// The icon queries do not look for icons in the text; their result is the same for every string.
TextPointList Font::GetIconPositions(f32, f32, const char*, u32, const SpriteInfo*, s32, s32) {
    return TextPointList();
}
TextPointList Font::GetIconPositionsScale(f32, f32, const char*, f32, u32, const SpriteInfo*, s32, s32) {
    return TextPointList();
}
TextPointList Font::GetCurvedIconPositions(f32, f32, f32, const char*, f32, u32, const SpriteInfo*, s32) {
    return TextPointList();
}
TextPointList Font::GetCurvedIconPositionsScale(f32, f32, f32, const char*, f32, f32, u32, const SpriteInfo*, s32) {
    return TextPointList();
}
// No argument is read, so the count is 0 even for a null text.
s32 Font::CountCharsBeyondX(f32, const char*, f32, f32, u32, const SpriteInfo*) { return 0; }

}  // namespace Vek

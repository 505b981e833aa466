/*
 * Registers a text label, its editable properties and the default routine that draws it. Drawing
 * goes through the current drawer's DrawText, whose hook DrawTextDefault fills at start-up; that
 * routine reads the widget's fields directly, so setters and loaded records take effect at the
 * next draw. Alignment, wrap and clip share the bits of m_Flags, so the setters change only their
 * own bits. Serialize follows the base record with a versioned one of its own.
 */
#include "engine/gui/gui_text_widget.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root_hooks.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/gui/gui_fields.h"

#include <algorithm>

namespace Vek {

namespace {

// Values that are clamped, counted or packed into m_Flags go through their getter and setter, so
// an edit keeps the same rules as a call from code; the remaining ones are bound straight to the
// member.
void RegisterTextWidgetProps(CppClass* c) {
    using T = GUITextWidget;
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_Color>("Color"));
    c->AddValueProperty(MakeGetSetProp<&T::GetFont, &T::SetFont>("Font"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_LineSpacing>("Line Spacing"));
    c->AddValueProperty(MakeGetSetProp<&T::GetFontScale, &T::SetFontScale>("Font Scale"));
    c->AddValueProperty(MakeGetSetProp<&T::GetHorizontalAlign, &T::SetHorizontalAlign>("Horizontal align"));
    c->AddValueProperty(MakeGetSetProp<&T::GetVerticalAlign, &T::SetVerticalAlign>("Vertical align"));
    c->AddValueProperty(MakeGetSetProp<&T::GetAutoWrap, &T::SetAutoWrap>("Auto Wrap"));
    c->AddValueProperty(MakeGetSetProp<&T::GetClip, &T::SetClip>("Clip"));
    c->AddValueProperty(MakeGetSetProp<&T::GetShadowAlpha, &T::SetShadowAlpha>("Shadow alpha"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_ShadowOffset>("Shadow offset"));
    c->AddValueProperty(MakeGetSetProp<&T::GetProgress, &T::SetProgress>("Progress"));
    c->AddValueProperty(MakeMemberGetSetProp<&T::m_ProgressChars>("Progres chars"));
}

// The interface's DrawText: the shadow pass, then the text, revealed
// progressively below progress 1 and scaled for a font scale other than 1.
bool DrawTextDefault(IGUIDrawer* drawer, GUITextWidget* w, VekTime, f32 x, f32 y, f32 z, const ClipRect*) {
    // The widget's own font comes first, then the drawer's default. With neither there is nothing
    // to draw, and the answer is still true because a missing font is no reason to stop the
    // caller.
    Font* font = w->GetFont() ? w->GetFont() : drawer->GetDefaultFont();
    if (!font || w->m_Color.A() == 0) return true;
    // Holds the font across both passes, since the plain pointer alone would not keep it alive.
    RefPtr<Font> hold(font);
    const VekString text = w->GetDisplayLabel();
    Graphics::SetBlendMode(Graphics::kBlendAlpha);
    // The widget's position is relative to its parent, so the ancestors' offset is added here.
    const f32 left = w->m_Position.m_X + x, top = w->m_Position.m_Y + y, depth = w->m_Position.m_Z + z;
    // Whole pixels wide and high.
    const TextRect rect{left, top, left + f32(u32(std::max(w->m_Size.m_X, 0.0f))),
                        top + f32(u32(std::max(w->m_Size.m_Y, 0.0f)))};
    SpriteInfoArray* icons = w->GetSpriteInfoArray();
    const u32 iconCount = icons ? icons->m_Count : 0;
    const SpriteInfo* iconEntries = icons ? icons->m_Entries : nullptr;
    const bool reveal = w->m_Progress < 1.0f, scaled = w->m_FontScale != 1.0f;
    // The count is unsigned but the fade calls get a signed one; without the cap, a count above
    // 0x7FFFFFFF would turn negative in the cast.
    const s32 fade = s32(std::min<u32>(w->m_ProgressChars, 0x7FFFFFFF));
    // Both passes go through this one choice of four render calls, so shadow and text share
    // layout, scale and reveal and differ only in rectangle and colour.
    auto draw = [&](const TextRect& r, Color color) {
        const char* s = text.c_str();
        if (reveal && scaled)
            font->RenderTextInRectScaleFade(r, depth, w->m_Flags, s, w->m_FontScale, w->m_Progress, fade, color,
                                            w->m_LineSpacing, iconCount, iconEntries);
        else if (reveal)
            font->RenderTextInRectFade(r, depth, w->m_Flags, s, w->m_Progress, fade, color, w->m_LineSpacing, iconCount,
                                       iconEntries);
        else if (scaled)
            font->RenderTextInRectScale(r, depth, w->m_Flags, s, w->m_FontScale, color, w->m_LineSpacing, iconCount,
                                        iconEntries);
        else
            font->RenderTextInRect(r, depth, w->m_Flags, s, color, w->m_LineSpacing, iconCount, iconEntries);
    };
    // The shadow is drawn first so that the text lands on top of it.
    if (w->m_ShadowAlpha > 0) {
        const Point2D_f32 d = w->m_ShadowOffset;
        // Colour markup does not tint the shadow.
        const bool markup = font->m_ColorCodes;
        // The switch belongs to the font, which other widgets may share, so it is put back right
        // after the shadow; a return added in between would leave markup off for all of them.
        font->m_ColorCodes = false;
        // The shadow is black and fades with the text: a text alpha of 255 and a shadow alpha of
        // 0.5 give 127.5, cut to 127, so the colour is 0x7F000000.
        const u32 alpha = u32(f32(w->m_Color.A()) * w->m_ShadowAlpha) & 0xFF;
        draw(TextRect{rect.m_Left + d.m_X, rect.m_Top + d.m_Y, rect.m_Right + d.m_X, rect.m_Bottom + d.m_Y},
             Color(alpha << 24));
        font->m_ColorCodes = markup;
    }
    draw(rect, w->m_Color);
    return true;
}

// The constant exists only to run the call during static initialisation; the comma expression
// makes it true whatever the call returns.
const bool s_DrawTextFilled = (SetHookIfEmpty(GetGUIFrameworkHooks().m_DrawText, &DrawTextDefault), true);

}  // namespace

VEK_IMPLEMENT_CLASS(GUITextWidget, "GUITextWidget",
                    ClassSpec<GUITextWidget>().ByName().Stored().Props(&RegisterTextWidgetProps).Base<GUIWidget>())

GUITextWidget::GUITextWidget(const VekString& name, const VekString& text, bool translate, const char* fontPath, f32 x,
                             f32 y, f32 z, Color color, u32 layoutFlags, f32 width, f32 height)
    : GUIWidget(name, x, y, z, text, 0, translate), m_Color(color), m_Flags(layoutFlags) {
    m_Size = Point2D_f32(width, height);
    // With neither a path nor a current drawer the font stays null, and DrawTextDefault then takes
    // the drawer's default font at each draw.
    if (fontPath)
        m_Font = FontManager::Get()->GetFont(fontPath, false);
    else if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent())
        m_Font = drawer->GetFont(drawer->GetFontIndex(kGuiFontCheckbox));
}

// The first flag found wins, in the order justified, centred, right; with none of them set the
// text is left aligned.
s32 GUITextWidget::GetHorizontalAlign() const {
    if (m_Flags & kTextJustify) return 1;
    if (m_Flags & kTextCenter) return 2;
    if (m_Flags & kTextAlignRight) return 3;
    return 0;
}

// Each case clears bits of 0x23 before setting its flag, because the getter stops at the first
// flag it finds and a leftover justify flag would hide a later choice of centre or right. Values
// other than 1 to 3 mean left.
void GUITextWidget::SetHorizontalAlign(s32 align) {
    switch (align) {
        case 1: m_Flags = (m_Flags & ~0x03u) | kTextJustify; break;
        case 2: m_Flags = (m_Flags & ~0x21u) | kTextCenter; break;
        case 3: m_Flags = (m_Flags & ~0x22u) | kTextAlignRight; break;
        default: m_Flags &= ~0x23u; break;
    }
}

s32 GUITextWidget::GetVerticalAlign() const {
    if (m_Flags & kTextCenterVertically) return 1;
    if (m_Flags & kTextAlignBottom) return 2;
    return 0;
}

// Centre and bottom exclude each other, so setting one clears the other; any value other than 1 or
// 2 clears both, which means top.
void GUITextWidget::SetVerticalAlign(s32 align) {
    switch (align) {
        case 1: m_Flags = (m_Flags & ~u32(kTextAlignBottom)) | kTextCenterVertically; break;
        case 2: m_Flags = (m_Flags & ~u32(kTextCenterVertically)) | kTextAlignBottom; break;
        default: m_Flags &= ~0x0Cu; break;
    }
}

// Keeps m_Unscaled in step with the scale; code that writes m_FontScale directly leaves the stored
// flag behind.
void GUITextWidget::SetFontScale(f32 scale) {
    m_FontScale = scale;
    m_Unscaled = scale == 1.0f;
}

void GUITextWidget::SetShadowAlpha(f32 alpha) { m_ShadowAlpha = std::clamp(alpha, 0.0f, 1.0f); }

void GUITextWidget::SetProgress(f32 progress) { m_Progress = std::clamp(progress, 0.0f, 1.0f); }

bool GUITextWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    // The drawer's hook runs before the base update, because a child's step in there can destroy
    // this widget and nothing here may touch it afterwards.
    if (IGUIDrawer* drawer = IGUIDrawer::GetCurrent()) drawer->UpdateTextWidget(this, dt, x, y, z);
    return GUIWidget::UpdateAt(dt, x, y, z);
}

bool GUITextWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const ClipRect* clip) {
    IGUIDrawer* drawer = IGUIDrawer::GetCurrent();
    return drawer ? drawer->DrawText(this, dt, x, y, z, clip) : true;
}

bool GUITextWidget::Serialize(ObjectSerializator* ser) {
    if (!GUIWidget::Serialize(ser)) return false;
    GUIFields f(ser);
    // Saving writes this number and loading overwrites it, so the version tests below serve both
    // directions. A new field goes at the end under a higher version; fields an older record lacks
    // keep their present values.
    u8 version = 3;
    f.U8(version);
    if (!f.Ok() || version == 0 || version > 3) return false;
    f.FontRef(m_Font).U32(m_Color.m_Value).U32(m_Flags);
    f.F32(m_ShadowOffset.m_X).F32(m_ShadowOffset.m_Y).F32(m_ShadowAlpha).F32(m_LineSpacing);
    if (version >= 2) f.F32(m_Progress).U32(m_ProgressChars);
    if (version >= 3) f.Bool(m_Unscaled).F32(m_FontScale);
    return f.Ok();
}

}  // namespace Vek

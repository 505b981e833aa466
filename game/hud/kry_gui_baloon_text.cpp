/*
 * Shows a short text that fades in, stays, fades out and then takes itself off its parents.
 * SetContent resolves and measures the text and centres it on the given position. UpdateAt ages
 * it, sets the fade and moves a plain text upwards, while a tooltip-like one stays in place.
 * RenderAt draws from that stored rectangle, position and fade, either as bare text or inside the
 * current drawer's tooltip box.
 */
#include "game/hud/kry_gui_baloon_text.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "game/gui/look/kry_gui_drawer_base.h"
#include "game/hud/kry_hud_common.h"

#include <algorithm>

namespace {

void RegisterBaloonProps(Vek::CppClass* c) {
    using B = KryGUIBaloonText;
    c->AddValueProperty(Vek::MakeGetSetProp<&B::GetFont, &B::SetFont>("Font", Vek::Font::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_Speed>("Speed"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_TimeToLive>("Time to live"));
    // Content goes through SetContent, so a new text is looked up and measured again, while speed
    // and lifetime are written straight to their members.
    c->AddValueProperty(Vek::MakeGetSetProp<&B::GetContent, &B::SetContent>("Content"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&B::m_TooltipLike>("TooltipLike"));
}

// Scales only the alpha and keeps the colour bits: alpha 255 at fade 0.5 becomes 127. The clamp
// matters because the fade-in in UpdateAt adds to m_Fade without an upper limit.
u32 Faded(Vek::Color c, f32 fade) {
    const u32 argb = c.m_Value;
    const u32 a = u32(f32(argb >> 24) * std::clamp(fade, 0.0f, 1.0f));
    return (a << 24) | (argb & 0xFFFFFFu);
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIBaloonText, "KryGUIBaloonText",
                    Vek::ClassSpec<KryGUIBaloonText>().ByName().Props(&RegisterBaloonProps).Base<Vek::GUIWidget>())

KryGUIBaloonText::KryGUIBaloonText(const VekString& name, f32 x, f32 y, f32 z, Vek::SpriteInfoArray* icons,
                                   bool tooltipLike, Vek::Font* font, Vek::Color color, f32 timeToLive, f32 speed,
                                   const VekString& content)
    : Vek::GUIWidget(name, x, y, z), m_Font(font ? font : KryHud::DrawerFont(8)), m_Color(color), m_Speed(speed),
      m_TimeToLive(timeToLive), m_TooltipLike(tooltipLike) {
    // Without icons from the caller, those of the game's drawer are used. With another kind of
    // drawer the cast gives null, and the text is drawn without icons.
    if (!icons)
        if (auto* drawer = dynamic_cast<KryGUIDrawerBase*>(KryHud::Drawer())) icons = drawer->GetInlineIcons();
    // The icons must be set before the content, because SetContent measures the text with them.
    SetSpriteInfoArray(icons);
    SetContent(content);
}

void KryGUIBaloonText::SetContent(const VekString& text) {
    m_Content = m_Table ? Vek::Root::Get()->GetString(text) : text;
    Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
    const u32 count = icons ? icons->m_Count : 0;
    const Vek::SpriteInfo* entries = icons ? icons->m_Entries : nullptr;
    m_TextRect =
        m_Font ? m_Font->GetTextRectScale(0, 0, m_Content.c_str(), kTextScale, 0, count, entries) : Vek::TextRect{};
    // The position passed in is the text's centre and becomes its top left corner: a text of 80 by
    // 20 at (400, 300) moves to (360, 290).
    m_Position.m_X -= (m_TextRect.m_Right - m_TextRect.m_Left) / 2;
    m_Position.m_Y -= (m_TextRect.m_Bottom - m_TextRect.m_Top) / 2;
}

bool KryGUIBaloonText::UpdateAt(VekTime vdt, f32, f32, f32) {
    const f32 dt = f32(vdt);
    m_Age += dt;
    // The fade grows by 4 per unit of time, so it is full after 0.25. If the lifetime is shorter
    // than two fade times, the middle stage is skipped and the fade-out follows at once.
    if (m_Age < kFadeTime)
        m_Fade += 4.0f * dt;
    else if (m_Age < m_TimeToLive - kFadeTime)
        m_Fade = 1.0f;
    else
        m_Fade = std::max(0.0f, m_Fade - 4.0f * dt);
    if (m_Age >= m_TimeToLive) {
        // The flag makes the removal happen once, even if another update arrives after the
        // lifetime has ended.
        if (!m_Released) {
            m_Released = true;
            // The last reference gone, destruction takes it out of its parents.
            Vek::RefPtr<KryGUIBaloonText> keep(this);
            RemoveFromParents();
        }
        // The object may already be destroyed here, since keep could have held the last reference,
        // so no member may be touched.
        return false;
    }
    if (!m_TooltipLike) m_Position.m_Y -= m_Speed * dt;
    return true;
}

// The offsets passed in are ignored, and m_Position is used directly under the current transform.
bool KryGUIBaloonText::RenderAt(VekTime, f32, f32, f32, const Vek::ClipRect*) {
    if (!m_Font) return true;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
    const u32 count = icons ? icons->m_Count : 0;
    const Vek::SpriteInfo* entries = icons ? icons->m_Entries : nullptr;
    const u32 color = Faded(m_Color, m_Fade);
    constexpr u32 kCentred = 6;
    if (!m_TooltipLike) {
        Vek::Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
        m_Font->RenderTextInRectScale(m_TextRect, 0, kCentred, m_Content.c_str(), kTextScale, Vek::Color(color), 1.0f,
                                      count, entries);
    } else if (Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent()) {
        const f32 px = f32(drawer->GetTooltipOffsetX()), py = f32(drawer->GetTooltipOffsetY());
        const s32* m = drawer->GetTooltipStyle()->m_Margins[Vek::TooltipStyle::kBlockRow];
        const f32 left = f32(m[0]), right = f32(m[1]), top = f32(m[2]), bottom = f32(m[3]);
        const f32 tw = m_TextRect.m_Right - m_TextRect.m_Left, th = m_TextRect.m_Bottom - m_TextRect.m_Top;
        // The box surrounds the text with margins and offsets, and its origin moves back by the
        // left and top ones. A text 100 wide with margins of 10 and an offset of 5 gives a box of
        // 130 starting 15 to the left, so the centred text still begins at m_Position.
        const f32 w = tw + left + right + 2 * px, h = th + top + bottom + 2 * py;
        Vek::Graphics::SetTransform(saved);
        Vek::Graphics::TranslateTransform(m_Position.m_X - px - left, m_Position.m_Y - py - top);
        drawer->DrawTooltipBackground(w, h, drawer->GetColor(Vek::kGuiColorTooltip), m_Fade);
        const Vek::TextRect box{0, 0, w, h};
        m_Font->RenderTextInRectScale(box, 0, kCentred, m_Content.c_str(), kTextScale, Vek::Color(color), 1.0f, count,
                                      entries);
        // The frame comes after the text and so lies over it. It takes the same fade as the
        // background, so the whole box fades together.
        drawer->DrawTooltipFrame(w, h, drawer->GetColor(Vek::kGuiColorTooltip), m_Fade);
    }
    Vek::Graphics::SetTransform(saved);
    return true;
}

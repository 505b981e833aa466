/*
 * Shows a row of tabs standing on the bottom edge of a widget and keeps one of them selected. The
 * tabs are child objects, and their order among the objects is their order from left to right.
 * Layout turns them into rectangles for both UpdateAt and RenderAt, so the area that reacts to the
 * cursor is the area drawn. UpdateAt repairs the selection, tracks hovering and tells the parents
 * about a click; RenderAt only reads that state. Outside callers find and select tabs by event id.
 */
#include "game/gui/widgets/kry_gui_tabs.h"

#include "engine/core/object/property.h"
#include "engine/core/root/root.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_fields.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_select_screen_gui_base.h"
#include "game/gui/npc/kry_gui_pad_supporting_controls.h"

#include <algorithm>

namespace {

// The tab's fields are exposed without setters. That is enough because widths and colours are read
// afresh at each layout and draw, so an edit shows at once.
void RegisterTabProps(Vek::CppClass* c) {
    using T = KryGUITabsTab;
    c->AddGroupProperty(new Vek::GroupProperty("Content", 0, 0, Vek::GUIWidget::StaticGetClass()));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_Enabled>("Enabled"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_Label>("Label"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_Width>("Width"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_LabelAlign>("Label align"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_TooltipText>("Tooltip\\Text"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_TooltipFromTable>("Tooltip\\Table"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_ActiveFrame>("Colors\\Active frame"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_ActiveBackground>("Colors\\Active background"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_ActiveForeground>("Colors\\Active foreground"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_InactiveFrame>("Colors\\Inactive frame"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_InactiveBackground>("Colors\\Inactive background"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_InactiveForeground>("Colors\\Inactive foreground"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_DisabledFrame>("Colors\\Disabled frame"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_DisabledBackground>("Colors\\Disabled background"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_DisabledForeground>("Colors\\Disabled foreground"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_PaddingLeft>("Padding left"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_PaddingRight>("Padding right"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_LabelOffset>("label offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_EventId>("Event ID"));
}

void RegisterTabsProps(Vek::CppClass* c) {
    using T = KryGUITabs;
    c->AddGroupProperty(new Vek::GroupProperty("Tabs", 0, Vek::kGuiObjects, KryGUITabsTab::StaticGetClass()));
    // The fonts do go through setters, which put a fallback in place of null.
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetActiveFont, &T::SetActiveFont>("Active tab Font"));
    c->AddValueProperty(Vek::MakeGetSetProp<&T::GetInactiveFont, &T::SetInactiveFont>("Inactive tab Font"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_ActiveHeight>("Active tab height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_InactiveHeight>("Inactive tab height"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_LeftOffset>("Left tab offset"));
    c->AddValueProperty(Vek::MakeMemberGetSetProp<&T::m_Spacing>("Space between tabs"));
}

// Gives an empty pointer when there is no font manager or the font is not found, so users of the
// result must test it. The reference from GetFont is released only after the pointer has taken its
// own.
Vek::RefPtr<Vek::Font> LoadFont(const char* name) {
    Vek::RefPtr<Vek::Font> font;
    if (Vek::FontManager* fonts = Vek::FontManager::Get())
        if (Vek::Font* f = fonts->GetFont(VekString(name), true)) {
            font = f;
            f->Release();
        }
    return font;
}

// Scales the top byte and leaves the colour alone. The clamp stops a factor above 1 from
// overflowing the byte; 0x80112233 at 0.35 gives 44.8, cut to 44, so 0x2C112233.
u32 ScaleAlpha(u32 c, f32 k) { return (u32(std::clamp(f32(c >> 24) * k, 0.0f, 255.0f)) << 24) | (c & 0x00FFFFFFu); }

f32 EaseInOut(f32 h) {
    const f32 u = 2 * h;
    return u < 1 ? 0.5f * u * u : -0.5f * ((u - 1) * (u - 3) - 1);
}

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUITabsTab, "KryGUITabsTab",
                    Vek::ClassSpec<KryGUITabsTab>().ByName().Stored().Props(&RegisterTabProps).Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(KryGUITabs, "KryGUITabs",
                    Vek::ClassSpec<KryGUITabs>().ByName().Stored().Props(&RegisterTabsProps).Base<Vek::GUIWidget>())

KryGUITabsTab::KryGUITabsTab(const VekString& name) : Vek::AppObject(name), m_Label(name) {
    // Group 0 is the tab's own content list. Its flags make it hold references to the widgets and
    // take part in saving.
    SetGroupCount(1);
    SetGroup(0, &m_Content);
    m_Content.m_Flags = Vek::kGroupHoldsRefs | Vek::kGroupSerialized;
}

bool KryGUITabsTab::Serialize(Vek::ObjectSerializator* ser) {
    Vek::AppObject::Serialize(ser);
    Vek::GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    // A version above 1 is refused before any further field is read, as its layout is not known
    // here.
    if (!f.Ok() || version > 1) return false;
    f.String(m_Label).S32(m_LabelAlign).F32(m_Width);
    // The order of this table is the order in the record: backgrounds, foregrounds, frames, each
    // as active, inactive, disabled. It differs from the order of the properties above, and
    // changing it would mix up the colours of records already saved.
    u32* colours[9] = {&m_ActiveBackground, &m_InactiveBackground, &m_DisabledBackground,
                       &m_ActiveForeground, &m_InactiveForeground, &m_DisabledForeground,
                       &m_ActiveFrame,      &m_InactiveFrame,      &m_DisabledFrame};
    for (u32* c : colours) f.U32(*c);
    f.F32(m_LabelOffset.m_X).F32(m_LabelOffset.m_Y).F32(m_PaddingLeft).F32(m_PaddingRight);
    f.Bool(m_Enabled).S32(m_EventId);
    return f.Ok();
}

KryGUITabs::KryGUITabs(const VekString& name) : Vek::GUIWidget(name) {
    // UpdateAt and RenderAt return early when this texture is missing, so the strip then neither
    // reacts nor draws.
    m_Texture = KrySelectScreen::LoadGuiTexture("textures\\gui_kry.tex");
    m_ActiveFont = LoadFont("fonts\\fontin15ptbold.vek_fnt");
    m_InactiveFont = LoadFont("fonts\\fontin14pt.vek_fnt");
}

KryGUITabs::~KryGUITabs() { m_Selected = nullptr; }

// Null selects the debug font. If that cannot be loaded either, the member stays empty, the label
// is not drawn and its text counts as 0 wide.
void KryGUITabs::SetActiveFont(Vek::Font* font) { m_ActiveFont = font ? Vek::RefPtr<Vek::Font>(font) : LoadFont("debugfont.vek"); }

void KryGUITabs::SetInactiveFont(Vek::Font* font) {
    m_InactiveFont = font ? Vek::RefPtr<Vek::Font>(font) : LoadFont("debugfont.vek");
}

// Skips objects that are not tabs. The pointers are plain ones, valid only while the strip still
// holds the tabs, so the list should not be kept.
std::vector<KryGUITabsTab*> KryGUITabs::Tabs() const {
    std::vector<KryGUITabsTab*> tabs;
    for (Vek::Object* o : const_cast<KryGUITabs*>(this)->m_Objects)
        if (auto* tab = Vek::VekCast<KryGUITabsTab>(o)) tabs.push_back(tab);
    return tabs;
}

// The value -1 stands for no selection, so a tab should not use it as its event id.
s32 KryGUITabs::GetSelectedTabId() const { return m_Selected ? m_Selected->m_EventId : -1; }

// When several tabs share an event id the first one wins, and the others cannot be reached by id.
KryGUITabsTab* KryGUITabs::FindTab(s32 eventId) {
    for (KryGUITabsTab* tab : Tabs())
        if (tab->m_EventId == eventId) return tab;
    return nullptr;
}

// An unknown id leaves the selection as it is. Unlike a click, this sends no event, plays no sound
// and accepts a disabled tab too.
void KryGUITabs::SelectTab(s32 eventId) {
    if (KryGUITabsTab* tab = FindTab(eventId)) m_Selected = tab;
}

// The local reference ends on return, so the pointer handed back lives only as long as the strip
// holds the tab. The new tab is not selected here; UpdateAt selects the first tab when none is.
KryGUITabsTab* KryGUITabs::AddTab(const VekString& name, s32 eventId, const VekString& label) {
    Vek::RefPtr<KryGUITabsTab> tab(new KryGUITabsTab(name));
    tab->m_EventId = eventId;
    tab->m_Label = label;
    // The id and label are set before the tab is inserted, so it is already complete when it joins
    // the strip.
    InsertObject(tab.Get(), Vek::kGuiObjects, 1);
    return tab.Get();
}

f32 KryGUITabs::GetTabWidth(KryGUITabsTab* tab) const {
    if (!tab) return 0;
    // A width of 0 or more is taken as it stands; a negative one means the tab fits its label.
    if (tab->m_Width >= 0) return tab->m_Width;
    // The selected tab is measured in its own font, so selecting another tab can change the widths
    // of both and shift the tabs to their right.
    Vek::Font* font = tab == m_Selected.Get() ? m_ActiveFont.Get() : m_InactiveFont.Get();
    f32 text = 0;
    if (font) {
        const Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
        // The icons are passed here just as they are when the label is drawn, so a label with
        // icons in it is measured as it will appear.
        const Vek::TextRect r = font->GetTextRect(0, 0, tab->m_Label.c_str(), 0, icons ? icons->m_Count : 0,
                                                  icons ? icons->m_Entries : nullptr);
        text = r.m_Right - r.m_Left;
    }
    // The 12 is the inset of 6 pixels that RenderAt leaves on either side of the label. Text 60
    // wide with paddings of 5 and 5 makes a tab of 82.
    return text + 12 + tab->m_PaddingLeft + tab->m_PaddingRight;
}

// Copies the nine colours of the selected tab and nothing else. Returns 0 when no tab is selected
// and 1 otherwise, even when there is no other tab to change.
s32 KryGUITabs::CopyColorsToOtherTabs() {
    KryGUITabsTab* from = m_Selected.Get();
    if (!from) return 0;
    for (KryGUITabsTab* tab : Tabs()) {
        if (tab == from) continue;
        tab->m_ActiveBackground = from->m_ActiveBackground, tab->m_InactiveBackground = from->m_InactiveBackground;
        tab->m_DisabledBackground = from->m_DisabledBackground, tab->m_ActiveForeground = from->m_ActiveForeground;
        tab->m_InactiveForeground = from->m_InactiveForeground, tab->m_DisabledForeground = from->m_DisabledForeground;
        tab->m_ActiveFrame = from->m_ActiveFrame, tab->m_InactiveFrame = from->m_InactiveFrame;
        tab->m_DisabledFrame = from->m_DisabledFrame;
    }
    return 1;
}

// Computed anew on each call from the current selection and labels; nothing is cached, so there is
// nothing to invalidate after a change.
std::vector<KryGUITabs::TabRect> KryGUITabs::Layout(f32 x, f32 y) const {
    std::vector<TabRect> rects;
    const f32 bottom = m_Position.m_Y + y + m_Size.m_Y, x0 = m_Position.m_X + x;
    f32 cursor = m_LeftOffset;
    for (KryGUITabsTab* tab : Tabs()) {
        const f32 h = tab == m_Selected.Get() ? m_ActiveHeight : m_InactiveHeight;
        const f32 left = x0 + cursor, right = left + GetTabWidth(tab);
        // Tabs share their bottom edge and grow upwards, so a taller active tab rises above its
        // neighbours.
        rects.push_back({tab, left, bottom - h, right, bottom});
        // With a left offset of 10, spacing of 4 and widths of 80 and 60, the tabs cover 10 to 90
        // and 94 to 154.
        cursor += (right - left) + m_Spacing;
    }
    return rects;
}

// The strip handles no event itself but offers it to its parents in turn. The first that returns
// false ends the round, and that answer is passed on.
bool KryGUITabs::OnEvent(Vek::Event& event) {
    std::list<Vek::Object*> parents;
    EnumParents(parents);
    for (Vek::Object* p : parents)
        if (!p->OnEvent(event)) return false;
    return true;
}

bool KryGUITabs::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    if (!m_Texture) return true;
    // A parent told about a click may let go of the strip, so it holds itself until the call ends.
    Vek::RefPtr<KryGUITabs> self(this);
    const std::vector<KryGUITabsTab*> tabs = Tabs();
    // Covers both a strip with nothing selected yet and a selected tab that has since been
    // removed. With no tabs left the selection is not touched.
    if (!tabs.empty() && std::find(tabs.begin(), tabs.end(), m_Selected.Get()) == tabs.end()) m_Selected = tabs.front();
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& input = root->GetInput();
    const KryvaneGame* game = KryvaneGame::Get();
    // The rune panels of the town drive the cards window's tabs themselves.
    const bool locked = KryGUIPadSupportingControls::IsOpen("KryGUIFuseControls") ||
                        KryGUIPadSupportingControls::IsOpen("KryGUIUpgradeControls");
    // The rectangles are taken once, before the loop. A click changes the selection halfway
    // through, but the remaining tabs are still tested where they stood; the new widths apply from
    // the next layout.
    for (const TabRect& r : Layout(x, y)) {
        KryGUITabsTab* tab = r.m_Tab;
        const bool hovered = root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
        if (hovered) {
            // Hover time also runs for disabled and locked tabs, so these can still explain
            // themselves with a tooltip. Leaving the tab sets it back to 0.
            tab->m_HoverTime += f32(dt);
            UpdateTooltip(r);
        } else {
            tab->m_HoverTime = 0;
        }
        // The highlight rises at 2 and falls at 4 per unit of time, so it fades out twice as fast
        // as it comes in. It also falls when the tab becomes disabled or locked under the cursor.
        if (tab->m_Enabled && hovered && !locked) {
            tab->m_HoverHighlight += 2 * f32(dt);
            // Without a game object there is no press to read, and a press on the tab already
            // selected sends no second event.
            if (game && game->IsActionPressed(0) && tab != m_Selected.Get()) {
                // The selection changes before the parents are told, so a handler that asks for
                // the selected id gets the new one.
                m_Selected = tab;
                Vek::GUINotifyEvent notify(m_EventID, this);
                NotifyParents(notify);
                if (Vek::SoundManager* sounds = Vek::SoundManager::Get())
                    sounds->PlaySound(VekString("sound_kry\\other_click.ogg"), 1.0f);
            }
            // Comes after the press has been read, so the strip's own click is not lost to the
            // block. It applies while the cursor merely rests on a usable tab, not just on a
            // click.
            input.BlockForFrame();
        } else {
            tab->m_HoverHighlight -= 4 * f32(dt);
        }
        // Without the clamp the value would keep growing during a long hover, and the fade-out
        // would start late. EaseInOut also relies on the range from 0 to 1.
        tab->m_HoverHighlight = std::clamp(tab->m_HoverHighlight, 0.0f, 1.0f);
        // The copy holds references, so content that changes its tab during the update does not
        // disturb the loop.
        std::vector<Vek::RefPtr<Vek::GUIWidget>> content(tab->m_Content.begin(), tab->m_Content.end());
        for (const auto& w : content) w->UpdateAt(dt, r.m_Left, r.m_Top, z);
    }
    return Vek::GUIWidget::UpdateAt(dt, x, y, z);
}

// Called on each update while the cursor is on the tab, so the checks are repeated until the delay
// has passed and for as long as the hover lasts.
void KryGUITabs::UpdateTooltip(const TabRect& r) {
    KryGUITabsTab* tab = r.m_Tab;
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    if (!drawer || tab->m_HoverTime < drawer->GetTooltipDelay()) return;
    Vek::TooltipRequestEvent request(tab->m_EventId, tab);
    // The tab's parents are asked first. If they return false the tab's own text is not shown,
    // which lets a parent supply something else.
    if (!tab->NotifyParents(request)) return;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    if (tab->m_TooltipText.empty() || !tooltips) return;
    // Centred on the tab and 16 pixels above it: a tab from 100 to 180 places the tooltip at 140.
    Vek::ToolTip* tip = tooltips->StartTooltip(s32((r.m_Left + r.m_Right) / 2), s32(r.m_Top - 16), tab->m_TooltipWidth,
                                               120, nullptr, 9);
    // With the table flag set the text is a key to look up, not the words to show.
    const VekString text =
        tab->m_TooltipFromTable ? Vek::Root::Get()->GetString(tab->m_TooltipText) : tab->m_TooltipText;
    tip->AddText(text.c_str(), 0, 22, Vek::Color(0xFFFFFFFFu), GetSpriteInfoArray(), Vek::kToolTipDefaultMargin,
                 Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, 1.2f);
}

bool KryGUITabs::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    if (!m_Texture) return true;
    const std::vector<TabRect> rects = Layout(x, y);
    const f32 left0 = m_Position.m_X + x, right0 = left0 + m_Size.m_X, bottom0 = m_Position.m_Y + y + m_Size.m_Y;
    for (const TabRect& r : rects) {
        KryGUITabsTab* tab = r.m_Tab;
        const bool selected = tab == m_Selected.Get();
        u32 back = tab->m_InactiveBackground, fore = tab->m_InactiveForeground, frame = tab->m_InactiveFrame;
        // Disabled is tested before selected, so a selected tab that is disabled takes the
        // disabled colours but keeps the selected shape.
        if (!tab->m_Enabled)
            back = tab->m_DisabledBackground, fore = tab->m_DisabledForeground, frame = tab->m_DisabledFrame;
        else if (selected)
            back = tab->m_ActiveBackground, fore = tab->m_ActiveForeground, frame = tab->m_ActiveFrame;
        // The selected tab gets no hover glow, whatever highlight is left from before the click.
        const f32 e = selected ? 0.0f : EaseInOut(tab->m_HoverHighlight);
        // Other tabs stop 4 pixels short of the bottom edge, which keeps them clear of the base
        // line.
        const f32 bottom = selected ? r.m_Bottom : r.m_Bottom - 4;
        Vek::Graphics::SetTexture(nullptr);
        if (selected) {
            // The base line runs along the bottom edge, open under the selected tab.
            if (r.m_Left > left0) Vek::Graphics::DrawRect(left0, bottom0 - 2, r.m_Left, bottom0, z, frame);
            if (right0 > r.m_Right) Vek::Graphics::DrawRect(r.m_Right, bottom0 - 2, right0, bottom0, z, frame);
        }
        // Draws the whole tab shape in the given colours. It is used once for the tab and again
        // for the glow, so the two cannot drift apart.
        auto drawTab = [&](u32 backColour, u32 frameColour) {
            Vek::Graphics::DrawRect(r.m_Left + 6, r.m_Top + 6, r.m_Right - 6, bottom, z, ScaleAlpha(backColour, 0.35f));
            Vek::Graphics::DrawRect(r.m_Left + 6, r.m_Top + 4, r.m_Right - 6, r.m_Top + 6, z, frameColour);
            // On an unselected tab the solid sides end 20 pixels above the bottom and a fade of 16
            // follows, which ends at the same 4 pixels as the body.
            const f32 side = selected ? r.m_Bottom : r.m_Bottom - 20;
            Vek::Graphics::DrawRect(r.m_Left + 4, r.m_Top + 4, r.m_Left + 6, side, z, frameColour);
            Vek::Graphics::DrawRect(r.m_Right - 6, r.m_Top + 4, r.m_Right - 4, side, z, frameColour);
            if (!selected) {
                // Unselected tabs dissolve into the page below.
                const u32 clear = frameColour & 0x00FFFFFFu;
                Vek::Graphics::DrawRectGradient(r.m_Left + 4, side, r.m_Left + 6, side + 16, z, frameColour, frameColour,
                                                clear, clear);
                Vek::Graphics::DrawRectGradient(r.m_Right - 6, side, r.m_Right - 4, side + 16, z, frameColour,
                                                frameColour, clear, clear);
            }
        };
        drawTab(back, frame);
        // The glow repeats the shape in another blend mode, then restores the mode that the label
        // and later tabs expect. At full highlight an opaque background comes to 127 and then,
        // after the cut to 0.35 in drawTab, to 44.
        if (tab->m_Enabled && e > 0) {
            Vek::Graphics::SetBlendMode(2);
            drawTab(ScaleAlpha(back, 0.5f * e), ScaleAlpha(frame, 0.35f * e));
            Vek::Graphics::SetBlendMode(1);
        }
        if (Vek::Font* font = selected ? m_ActiveFont.Get() : m_InactiveFont.Get()) {
            const f32 l = r.m_Left + tab->m_PaddingLeft + 6, rr = r.m_Right - tab->m_PaddingRight - 6;
            // The label offset moves the text but not the clip below, so a label pushed too far is
            // cut at the tab's padding and does not run into its neighbour.
            const Vek::TextRect text{l + tab->m_LabelOffset.m_X, r.m_Top + 4 + tab->m_LabelOffset.m_Y,
                                     rr + tab->m_LabelOffset.m_X,
                                     (selected ? r.m_Bottom - 5 : r.m_Bottom - 7) + tab->m_LabelOffset.m_Y};
            // Limits the clip change to the label; the content widgets further down receive their
            // clip as an argument.
            Vek::Graphics::SavedClip saved;
            const Vek::ClipRect own{l, r.m_Top + 4, rr, r.m_Bottom + 5};
            const Vek::ClipRect cut = Vek::Graphics::IntersectClip(own, clip);
            Vek::Graphics::SetClipRect(&cut);
            const Vek::SpriteInfoArray* icons = GetSpriteInfoArray();
            font->RenderTextInRect(text, z, u32(tab->m_LabelAlign) | 8u, tab->m_Label.c_str(), Vek::Color(fore), 1.0f,
                                   icons ? icons->m_Count : 0, icons ? icons->m_Entries : nullptr);
        }
        std::vector<Vek::RefPtr<Vek::GUIWidget>> content(tab->m_Content.begin(), tab->m_Content.end());
        if (!content.empty()) {
            // Content is kept within the paddings and above the tab's lower end, and also within
            // the caller's clip.
            const Vek::ClipRect own{r.m_Left + tab->m_PaddingLeft + 6, r.m_Top + 6, r.m_Right - tab->m_PaddingRight - 6,
                                    bottom};
            const Vek::ClipRect cut = Vek::Graphics::IntersectClip(own, clip);
            for (const auto& w : content) w->RenderAt(dt, own.m_Left, r.m_Top + 6, z, &cut);
        }
    }
    return true;
}

bool KryGUITabs::Serialize(Vek::ObjectSerializator* ser) {
    if (!Vek::GUIWidget::Serialize(ser)) return false;
    Vek::GUIFields f(ser);
    u8 version = 1;
    f.U8(version);
    // Refuses versions from 2 upwards. The base widget's part has been read by then, so a failed
    // load leaves the strip partly filled.
    if (!f.Ok() || version >= 2) return false;
    f.FontRef(m_ActiveFont).FontRef(m_InactiveFont);
    // Holds a place in the record: it is written as 0, and a loaded value is dropped. Removing it
    // would shift the heights and offsets that follow.
    u32 reserved = 0;
    f.U32(reserved).F32(m_ActiveHeight).F32(m_InactiveHeight).F32(m_LeftOffset).F32(m_Spacing);
    return f.Ok();
}

/*
 * Builds and draws the parts of the achievement list: an entry with its icon and up to three
 * levels, the score bar, and the containers that grey out or flicker their sprites. An entry only
 * stores what SetLevel receives; its child widgets appear when Layout runs, so Layout has to
 * follow any change. The score bar lays itself out whenever its values or font are set, and reuses
 * its text widgets. The entry, the score bar and the tab manager share one routine that draws
 * children clipped to the widget's box.
 */
#include "launcher/menu/lum_achievement_list.h"

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font_manager.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/gui_rect_widget.h"
#include "engine/gui/gui_sprite_widget.h"
#include "launcher/core/lum_gui_drawer.h"
#include "launcher/menu/lum_window_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kGuiTexture = "textures\\launcher_gui.tex";
constexpr u32 kWhite = 0xFFFFFFFFu;
// The values at which a badge reaches levels 1, 2 and 3.
constexpr s32 kBadgeThresholds[] = {1, 10, 100};

Vek::RefPtr<Vek::Texture> LoadTexture(const char* name) {
    Vek::RefPtr<Vek::Texture> texture(Vek::TextureManager::Get()->GetResource(name, true));
    // GetResource hands over a reference and the RefPtr holds one of its own, so the first is
    // given back here; otherwise the texture would never be freed. DebugFont does the same for its
    // font.
    if (texture) texture->Release();
    return texture;
}

Vek::RefPtr<Vek::Font> DebugFont() {
    Vek::RefPtr<Vek::Font> font(Vek::FontManager::Get()->GetFont("debugfont.vek", true));
    if (font) font->Release();
    return font;
}

// Returns the child under its own type, so a widget can be created, inserted and set up in one go.
template <class W>
W* AddChild(Vek::GUIWidget* parent, W* child) {
    parent->InsertObject(child, Vek::kGuiWidgets, 1);
    return child;
}

Vek::GUISpriteWidget* Sprite(Vek::GUIWidget* parent, const char* name, Vek::Texture* texture, u32 frame, f32 x, f32 y,
                             f32 size, u32 color) {
    auto* sprite = AddChild(parent, new Vek::GUISpriteWidget(name, nullptr, frame, x, y, 0, Vek::Color(color)));
    sprite->SetTexture(texture);
    sprite->SetSize(size, size);
    return sprite;
}

Vek::GUITextWidget* Text(Vek::GUIWidget* parent, const char* name, const VekString& text, f32 x, f32 y, f32 w, f32 h,
                         Vek::Color color, Vek::Font* font, bool wrap) {
    auto* label = AddChild(parent, new Vek::GUITextWidget(name, text, false, nullptr, x, y, 0, color,
                                                          wrap ? u32(Vek::kTextWrap) : 0u, w, h));
    label->SetFont(font);
    return label;
}

// The sprites among the widget's direct children take the colour.
void TintSprites(Vek::GUIWidget* widget, Vek::Color color) {
    for (Vek::GUIWidget* child : widget->m_Widgets.Members())
        if (auto* sprite = Vek::VekCast<Vek::GUISpriteWidget>(child)) sprite->m_Color = color;
}

}  // namespace

bool LumRenderChildrenClipped(Vek::GUIWidget* widget, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip,
                              f32 insetLeft, f32 insetRight) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    if (!drawer) return true;
    const f32 left = widget->m_Position.m_X + x, top = widget->m_Position.m_Y + y;
    // The insets narrow the box at the sides only: a widget 250 wide with insets 10 and 20 shows
    // its children from 10 to 230.
    const Vek::ClipRect own{left + insetLeft, top, left + widget->m_Size.m_X - insetRight, top + widget->m_Size.m_Y};
    Vek::ClipRect current;
    const bool had = Vek::Graphics::GetClipRect(&current);
    // Cut with the clip already in force, so a nested widget cannot draw outside the one around
    // it.
    const Vek::ClipRect area = Vek::Graphics::IntersectClip(own, had ? &current : nullptr);
    // Geometry still waiting in the batch belongs to the old clip and must be drawn before it
    // changes. The flush after the children is there for the same reason, before the old clip
    // returns.
    Vek::Graphics::FlushBatch();
    bool result;
    {
        Vek::Graphics::SavedClip saved;
        Vek::Graphics::SetClipRect(&area);
        result = drawer->DrawChildren(widget, dt, x, y, z, &area);
        Vek::Graphics::FlushBatch();
    }
    return result;
}

VEK_IMPLEMENT_CLASS(LumAchieveListboxItem, "LumAchieveListboxItem",
                    Vek::ClassSpec<LumAchieveListboxItem>().ByName().Stored().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(LumAchieveListboxScoreBarItem, "LumAchieveListboxScoreBarItem",
                    Vek::ClassSpec<LumAchieveListboxScoreBarItem>().ByName().Stored().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(LumShadingWidget, "LumShadingWidget",
                    Vek::ClassSpec<LumShadingWidget>().ByName().Stored().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(LumFlickerWidget, "LumFlickerWidget",
                    Vek::ClassSpec<LumFlickerWidget>().ByName().Stored().Base<Vek::GUIWidget>())
VEK_IMPLEMENT_CLASS(LumAchieveListTabMgr, "LumAchieveListTabMgr",
                    Vek::ClassSpec<LumAchieveListTabMgr>().ByName().Stored().Base<Vek::GUIWidget>())

// --- One achievement ---------------------------------------------------------------

LumAchieveListboxItem::LumAchieveListboxItem(const VekString& name) : Vek::GUIWidget(name) {
    SetSize(250, 250);
    m_GuiTexture = LoadTexture(kGuiTexture);
    m_Font = DebugFont();
}

LumAchieveListboxItem::~LumAchieveListboxItem() = default;

void LumAchieveListboxItem::SetLevel(s32 slot, const VekString& title, const VekString& description, s32 progress,
                                     s32 threshold, Vek::Color titleColor, Vek::Color descriptionColor,
                                     Vek::Color barColor) {
    if (slot < 0 || slot >= kMaxLevels) {
        Vek::Log(Vek::kLogError, "AchievementListItem::SetLevel(): only 3 lvls allowed");
        return;
    }
    // Progress is capped at the threshold, so 120 of 100 is stored as 100. Layout relies on this
    // when it takes equality to mean that the level is reached.
    Level level{slot, title, description, std::min(progress, threshold), threshold, titleColor, descriptionColor,
                barColor};
    // A slot has at most one level: setting it again replaces the data and keeps its place in the
    // vector.
    for (Level& old : m_Levels)
        if (old.m_Slot == slot) {
            old = level;
            return;
        }
    m_Levels.push_back(level);
}

void LumAchieveListboxItem::Layout() {
    // The children are rebuilt from nothing on each call, so pointers to them must not be kept
    // across it.
    m_Widgets.Clear(this, Vek::kGuiWidgets);
    const f32 w = m_Size.m_X, h = m_Size.m_Y;
    // The icon takes 107.5 at the left and three equal columns share the rest, rounded to whole
    // pixels: a width of 1000 gives 892.5 / 3 = 297.5, so 298.
    const f32 column = f32(s32((w - 107.5f) / 3 + 0.5f));
    // An entry whose only level is in the last slot has its icon moved one column to the right.
    const bool single = m_Levels.size() == 1 && m_Levels[0].m_Slot == 2;
    auto* wrap = AddChild(this, new LumShadingWidget("icon_wrap"));
    wrap->SetPosition(Vek::Point3D_f32(single ? column : 0, 0, 0));
    Sprite(wrap, "icon", m_IconTexture.Get(), u32(m_IconFrame), m_IconPosition.m_X, m_IconPosition.m_Y, 1, kWhite);
    Sprite(wrap, "icon_frame", m_GuiTexture.Get(), u32(125 + m_Level), 53, 52, 1, kWhite);
    bool started = false;
    // The equality covers a threshold of 0, which is reached with no progress at all.
    for (const Level& level : m_Levels) started |= level.m_Progress > 0 || level.m_Progress == level.m_Threshold;
    // Has to come after both sprites are inserted, because the tint goes to the children present
    // at the time.
    wrap->SetShading(!started);

    for (size_t k = 0; k < m_Levels.size(); ++k) {
        const Level& level = m_Levels[k];
        char name[8];
        // The name counts in the order the levels were first set, while the position below follows
        // the slot; the two can differ.
        std::snprintf(name, sizeof name, "lvl%d", s32(k));
        auto* box = AddChild(this, new Vek::GUIWidget(name));
        // With columns of 298, slot 2 starts at 2 * 298 + 107.5 = 703.5. The box is 15 narrower
        // than its column, which leaves a gap before the next.
        box->SetPosition(Vek::Point3D_f32(f32(level.m_Slot) * column + 107.5f, 0, 0));
        box->SetSize(column - 15, h);
        const s32 p = level.m_Progress, t = level.m_Threshold;
        const bool reached = p == t;
        // A reached level shows sprite 131, 133 or 135 by slot, and the glow below uses the sprite
        // after it. An unreached one shows 137 at half opacity.
        Sprite(box, "chalice", m_GuiTexture.Get(), reached ? u32(131 + 2 * level.m_Slot) : 137, 39, 52, 1,
               reached ? kWhite : 0x80FFFFFFu);
        if (reached) {
            auto* glow = AddChild(box, new LumFlickerWidget("chalice_glow_wrap"));
            glow->m_BaseColor = Vek::Color(0x80FFFFFFu);
            glow->m_Clock = 0;
            // A seed of its own for each glow keeps the chalices from flickering in step.
            glow->m_Seed = Vek::GetRandomEngine().NextFloat01() * 32;
            // Keeps the seed below 32 even if the random number is exactly 1.
            if (glow->m_Seed >= 32) glow->m_Seed = 0;
            auto* sprite = Sprite(glow, "chalice_glow", m_GuiTexture.Get(), u32(132 + 2 * level.m_Slot), 39, 44, 4,
                                  glow->m_BaseColor.m_Value);
            // Additive blending brightens the chalice underneath instead of covering it.
            sprite->m_BlendMode = Vek::Graphics::kBlendAdditiveAlpha;
        }
        Text(box, "title", level.m_Title, 92.5f, 9, 335, 27, level.m_TitleColor, m_Font.Get(), false);
        Text(box, "desc", level.m_Description, 92.5f, 29, 335, 36, level.m_DescriptionColor, m_Font.Get(), true);
        // A level without a threshold has no progress to show, and the test also keeps the
        // division from meeting a zero.
        if (t > 0) {
            const f32 share = f32(p) / f32(t);
            char percent[16];
            // The fraction is dropped, not rounded: 199 of 200 reads 99%, not 100%.
            std::snprintf(percent, sizeof percent, "%d%%", s32(share * 100));
            Text(box, "prog_text", percent, 92.5f, 73, 200, 19, p >= 1 ? level.m_TitleColor : level.m_DescriptionColor,
                 m_Font.Get(), true);
            auto* bar = AddChild(box, new Vek::GUIRectWidget("prog_bar"));
            bar->SetPosition(Vek::Point3D_f32(144.5f, 75, 0));
            // A full bar is 262 wide, so 50 of 200 draws 65.5.
            bar->SetSize(share * 262, 12);
            bar->m_Color = level.m_BarColor;
            Sprite(box, "prog_frm", m_GuiTexture.Get(), 129, 275.5f, 83, 1, p >= 1 ? kWhite : 0xFF303030u);
            // Only a level under way has a number left to tell. The tip is a plain widget over the
            // bar's full length, so the tooltip also answers over the unfilled part; 50 of 200
            // reports 150.
            if (p > 0 && p < t) {
                auto* tip = AddChild(box, new Vek::GUIWidget("tip"));
                tip->SetPosition(Vek::Point3D_f32(144.5f, 75, 0));
                tip->SetSize(262, 12);
                tip->SetTooltipText(Vek::FormatText(LumText("achiev_num_to_next_lvl"), 1, std::to_string(t - p)));
            }
        }
    }
}

bool LumAchieveListboxItem::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    return LumRenderChildrenClipped(this, dt, x, y, z, clip);
}

// --- The score bar -----------------------------------------------------------------------

LumAchieveListboxScoreBarItem::LumAchieveListboxScoreBarItem(const VekString& name) : Vek::GUIWidget(name) {
    SetSize(250, 250);
    m_Font = DebugFont();
    Vek::RefPtr<Vek::Texture> gui = LoadTexture(kGuiTexture);
    auto* entries = new Vek::SpriteInfo[kIconCount];
    for (s32 n = 0; n < kIconCount; ++n) {
        entries[n].m_Texture = gui;
        entries[n].m_Sprite = u32(154 + n);
        entries[n].m_SpacingAfter = 6;
        entries[n].m_OffsetY = n == 0 ? 6 : 10;
    }
    m_Icons = new Vek::SpriteInfoArray(entries, kIconCount);
    // Creates the text widgets at once. It comes last because Layout hands them m_Font and
    // m_Icons.
    SetValues(0, 0, 0, 0, 0, "", "", "", "", "");
}

LumAchieveListboxScoreBarItem::~LumAchieveListboxScoreBarItem() = default;

s32 LumAchieveListboxScoreBarItem::BadgeLevel(s32 value) {
    // Counts the thresholds the value has reached: 15 passes 1 and 10 and gives 2, while 0 or less
    // gives 0. The level is checked before the table is read, so the index stays below 3.
    s32 level = 0;
    while (level < 3 && value >= kBadgeThresholds[level]) ++level;
    return level;
}

void LumAchieveListboxScoreBarItem::SetValues(s32 badge1, s32 badge2, s32 badge3, s32 stars, s32 score,
                                              const VekString& badge1Tip, const VekString& badge2Tip,
                                              const VekString& badge3Tip, const VekString& starsTip,
                                              const VekString& scoreTip) {
    m_BadgeValues[0] = badge1;
    m_BadgeValues[1] = badge2;
    m_BadgeValues[2] = badge3;
    m_Stars = stars;
    m_Score = score;
    m_BadgeTips[0] = badge1Tip;
    m_BadgeTips[1] = badge2Tip;
    m_BadgeTips[2] = badge3Tip;
    m_StarsTip = starsTip;
    m_ScoreTip = scoreTip;
    Layout();
}

void LumAchieveListboxScoreBarItem::SetFont(Vek::Font* font) {
    m_Font = font;
    Layout();
}

void LumAchieveListboxScoreBarItem::Layout() {
    const f32 w = m_Size.m_X, h = m_Size.m_Y;
    // Finds the text widget by name and creates it only the first time, so Layout can run again
    // without piling up copies. The label and the alignment passed in count only at creation; the
    // font and the icons are renewed on every run.
    auto text = [&](const char* name, const char* label, s32 align) {
        auto* widget = Vek::VekCast<Vek::GUITextWidget>(FindObject(name, nullptr, Vek::kGuiWidgets));
        if (!widget) {
            widget = AddChild(this, new Vek::GUITextWidget(name, label));
            widget->SetSize(200, 200);
            widget->SetVerticalAlign(1);
            if (align) widget->SetHorizontalAlign(align);
            widget->SetAutoWrap(true);
        }
        widget->SetFont(m_Font.Get());
        widget->SetSpriteInfoArray(m_Icons.Get());
        return widget;
    };
    for (s32 i = 0; i < 3; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "badge%d", i + 1);
        Vek::GUITextWidget* badge = text(name, "text", 0);
        m_Badges[i] = badge;
        // The badges start at 40, 190 and 340.
        badge->SetPosition(Vek::Point3D_f32(40 + 150 * f32(i), 0, 0));
        badge->SetSize(100, h);
        const s32 v = m_BadgeValues[i], level = BadgeLevel(v);
        char label[32];
        // The character after "\s" picks the icon, four to a badge, one for each level from 0 to
        // 3. The second badge (i = 1) at 15 has level 2, so '1' + 6 gives "\s715". The third badge
        // runs past '9' into the ASCII characters after it.
        std::snprintf(label, sizeof label, "\\s%c%d", char('1' + 4 * i + level), v);
        badge->SetLabel(label);
        VekString tip = m_BadgeTips[i];
        // Level 3 has no next threshold, and reading one would leave the table. A value of 15 at
        // level 2 asks for the text "wnd_achieve_badge_to_3" with 85 to go.
        if (level < 3)
            tip += "\n" + VekString(Vek::FormatText(LumText(LumKey("wnd_achieve_badge_to_%d", level + 1)), 1,
                                                    std::to_string(kBadgeThresholds[level] - v)));
        badge->SetTooltipText(tip);
        badge->m_TooltipPlacement = 9;
        badge->m_TooltipOffset = Vek::Point2D_f32(0, -10);
    }
    Vek::GUITextWidget* stars = text("stars", "", 0);
    stars->SetPosition(Vek::Point3D_f32(590, 0, 0));
    stars->SetSize(100, h);
    Vek::GUITextWidget* score = text("score", "text", 3);
    score->SetSize(400, h);
    // The right edge stays 40 from the bar's own: a width of 1000 puts the text from 560 to 960.
    score->SetPosition(Vek::Point3D_f32(w - 40 - 400, 0, 0));
    char value[16];
    // Padded with spaces to five characters, so 42 takes the same number of characters as 12345.
    std::snprintf(value, sizeof value, "%5d", m_Score);
    score->SetLabel(Vek::FormatText(LumText("wnd_achieve_badge_score_label"), 1, value));
    score->SetTooltipText(m_ScoreTip);
    score->m_TooltipPlacement = 8;
    score->m_TooltipWidth = 300;
    score->m_TooltipOffset = Vek::Point2D_f32(-300, -10);
}

bool LumAchieveListboxScoreBarItem::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    // The margins go in as insets, so children are cut off short of the bar's left and right ends.
    return LumRenderChildrenClipped(this, dt, x, y, z, clip, m_LeftMargin, m_RightMargin);
}

// --- The containers -----------------------------------------------------------------------

LumShadingWidget::LumShadingWidget(const VekString& name) : Vek::GUIWidget(name) { SetSize(1, 1); }

void LumShadingWidget::SetShading(bool on) {
    m_Shading = on;
    // Without shaders the grey look is imitated by a dark tint on the sprites. In every other case
    // they are set to white, which replaces any colour they had.
    TintSprites(this, Vek::Color(on && !Vek::Graphics::AreShadersSupported() ? 0xFF595959u : kWhite));
}

bool LumShadingWidget::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    if (!drawer) return true;
    LumDisabledLook look;
    if (m_Shading) look.Begin(false);
    // Drawn with the caller's clip: this widget is only 1 by 1, and clipping to its own box would
    // hide the children.
    const bool result = drawer->DrawChildren(this, dt, x, y, z, clip);
    look.End();
    return result;
}

LumFlickerWidget::LumFlickerWidget(const VekString& name) : Vek::GUIWidget(name) { SetSize(1, 1); }

// Maps noise to opacity: 0 gives 105, 1 gives 255 and -0.5 gives 30. Anything below -0.7 is held
// at 0, since a negative number would wrap around in a u8.
u8 LumFlickerWidget::AlphaOf(f32 noise) { return u8(std::clamp(s32(noise * 150 + 105), 0, 255)); }

bool LumFlickerWidget::UpdateAt(VekTime dt, f32 x, f32 y, f32 z) {
    m_Clock += dt;
    // Only the red, green and blue of the base colour last; its opacity is replaced on each
    // update.
    Vek::Color color = m_BaseColor;
    // The clock moves along the noise, so the opacity changes smoothly, and the seed selects a
    // separate track through it.
    color.SetA(AlphaOf(Vek::PerlinNoise3D(m_Clock, m_Seed, 0.5f)));
    TintSprites(this, color);
    bool gone = false;
    // The children get this widget's position added, so their input areas match the place where
    // they sit.
    UpdateChildren(dt, x + m_Position.m_X, y + m_Position.m_Y, z + m_Position.m_Z, gone);
    return true;
}

LumAchieveListTabMgr::LumAchieveListTabMgr(const VekString& name) : Vek::GUIWidget(name) { SetSize(250, 250); }

bool LumAchieveListTabMgr::RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) {
    return LumRenderChildrenClipped(this, dt, x, y, z, clip);
}

#pragma once
// The rows of the achievements list and the containers that give them their
// look: one achievement with up to three level columns, the score bar with
// three badge counters and the score, a container that greys its sprites out
// (desaturated where shaders exist), one that flickers its sprites' opacity
// and one that clips its children to its rectangle. Sprite numbers are those
// of "textures\launcher_gui.tex".

#include "engine/graphics/textures/sprite_info.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/gui/gui_widget.h"

#include <vector>

// Draws the widget's children clipped to its rectangle (inset from the left
// and right), nested within the clip rectangle in force.
bool LumRenderChildrenClipped(Vek::GUIWidget* widget, VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip,
                              f32 insetLeft = 0, f32 insetRight = 0);

class LumAchieveListboxItem : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumAchieveListboxItem)
    static constexpr s32 kMaxLevels = 3;

    struct Level {
        s32 m_Slot = 0;
        VekString m_Title;
        VekString m_Description;
        s32 m_Progress = 0;
        s32 m_Threshold = 0;
        Vek::Color m_TitleColor;
        Vek::Color m_DescriptionColor;
        Vek::Color m_BarColor;
    };

    explicit LumAchieveListboxItem(const VekString& name = VekString("unnamed"));
    ~LumAchieveListboxItem() override;

    // Slot 0..2 (a column); the progress is kept at most the threshold. A
    // slot set before is replaced in place.
    void SetLevel(s32 slot, const VekString& title, const VekString& description, s32 progress, s32 threshold,
                  Vek::Color titleColor, Vek::Color descriptionColor, Vek::Color barColor);
    // Builds the children from the levels.
    void Layout();
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    Vek::RefPtr<Vek::Texture> m_GuiTexture;
    Vek::RefPtr<Vek::Font> m_Font;
    Vek::RefPtr<Vek::Texture> m_IconTexture;
    s32 m_IconFrame = 0;
    s32 m_Level = 0;
    Vek::Point3D_f32 m_IconPosition = Vek::Point3D_f32(53, 51, 0);
    std::vector<Level> m_Levels;
};

class LumAchieveListboxScoreBarItem : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumAchieveListboxScoreBarItem)
    static constexpr s32 kIconCount = 13;

    explicit LumAchieveListboxScoreBarItem(const VekString& name = VekString("unnamed"));
    ~LumAchieveListboxScoreBarItem() override;

    void SetValues(s32 badge1, s32 badge2, s32 badge3, s32 stars, s32 score, const VekString& badge1Tip,
                   const VekString& badge2Tip, const VekString& badge3Tip, const VekString& starsTip,
                   const VekString& scoreTip);
    void SetFont(Vek::Font* font);
    void Layout();
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    // The badge level of a counter: 0 below 1, 1 below 10, 2 below 100, else 3.
    static s32 BadgeLevel(s32 value);

    Vek::RefPtr<Vek::Font> m_Font;
    f32 m_LeftMargin = 40;
    f32 m_RightMargin = 40;
    Vek::WeakPtr<Vek::GUITextWidget> m_Badges[3];
    s32 m_BadgeValues[3] = {};
    s32 m_Stars = 0;
    s32 m_Score = 0;
    VekString m_BadgeTips[3];
    VekString m_StarsTip;
    VekString m_ScoreTip;
    Vek::RefPtr<Vek::SpriteInfoArray> m_Icons;
};

class LumShadingWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumShadingWidget)
    explicit LumShadingWidget(const VekString& name = VekString("unnamed"));

    // The sprites among the direct children are tinted 0xFF595959 while on
    // and no shaders exist; else white.
    void SetShading(bool on);
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;

    bool m_Shading = false;
};

class LumFlickerWidget : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumFlickerWidget)
    explicit LumFlickerWidget(const VekString& name = VekString("unnamed"));

    // The clock runs; the sprites among the direct children take the base
    // colour with the alpha of the noise at the clock.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;
    // The alpha of a noise value: n x 150 + 105, within 0..255.
    static u8 AlphaOf(f32 noise);

    f32 m_Clock = 0;
    f32 m_Seed = 0;
    Vek::Color m_BaseColor = Vek::Color(0x80FFFFFFu);
};

class LumAchieveListTabMgr : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(LumAchieveListTabMgr)
    explicit LumAchieveListTabMgr(const VekString& name = VekString("unnamed"));
    bool RenderAt(VekTime dt, f32 x, f32 y, f32 z, const Vek::ClipRect* clip) override;
};

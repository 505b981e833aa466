#pragma once
// Invisible child widgets that choose how the game's look draws their
// parent: a button's type, colours and sprite, a frame's style, colours,
// paper and custom background, an inner frame's or a separator's style, and
// whether a sprite or any widget is drawn above the rest of its frame. Frame
// files set them through their properties; the drawer finds them by class
// among the widget's children.

#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "engine/gui/gui_widget.h"

class KryGUIButtonParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIButtonParam)
    explicit KryGUIButtonParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;

    // Takes a reference to the texture; a sprite id beyond its sprites becomes 0.
    void SetTexture(Vek::Texture* texture);
    Vek::Texture* GetTexture() const { return m_Texture.Get(); }
    // A negative id counts as 0; an id the texture lacks (or without a
    // texture) keeps the old one.
    void SetSpriteId(const s32& n);
    s32 GetSpriteId() const { return m_SpriteId; }
    void SetSpriteScale(const Vek::Point2D_f32& scale);
    Vek::Point2D_f32 GetSpriteScale() const { return m_SpriteScale; }
    // Kept within [0, 1].
    void SetProgress(const f32& progress);
    f32 GetProgress() const { return m_Progress; }
    // A mini button (type 11) with a texture makes its button the sprite's size.
    void UpdateSpriteSize();
    template <u8 Bit>
    bool GetCorner() const {
        return (m_Corners & Bit) != 0;
    }
    template <u8 Bit>
    void SetCorner(const bool& on) {
        m_Corners = on ? u8(m_Corners | Bit) : u8(m_Corners & ~Bit);
    }

    s32 m_ButtonType = 2;
    Vek::Color m_ActiveBackground = Vek::Color(0xFF32353Eu), m_ActiveDecoration = Vek::Color(0xFFCDBA92u),
               m_ActiveCaption = Vek::Color(0xFFCDBA92u);
    Vek::Color m_InactiveBackground = Vek::Color(0xFF47272Au), m_InactiveDecoration = Vek::Color(0xFFC7A29Au),
               m_InactiveCaption = Vek::Color(0xFFC7A29Au);
    Vek::Color m_DisabledBackground = Vek::Color(0xFF424242u), m_DisabledDecoration = Vek::Color(0xFFB4B4B4u),
               m_DisabledCaption = Vek::Color(0xFFB4B4B4u);
    Vek::RefPtr<Vek::Texture> m_Texture;
    s32 m_SpriteId = 0;
    Vek::Point2D_f32 m_SpriteScale = Vek::Point2D_f32(1, 1);
    Vek::Color m_FilterColor = Vek::Color(0xFFFFFFFFu);
    f32 m_Progress = 0;
    bool m_Active = true;
    bool m_PaperTreatment = true;
    bool m_SharpLeftEnd = true;
    bool m_SharpRightEnd = true;
    bool m_ForceDrawBelow = false;
    // Bits 1 top left, 2 top right, 4 bottom right, 8 bottom left.
    u8 m_Corners = 0;
};

class KryGUIFrameParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIFrameParam)
    explicit KryGUIFrameParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // Only the cross-fade of the custom background moves: no children, no tooltip.
    bool UpdateAt(VekTime dt, f32 x, f32 y, f32 z) override;

    // A new custom background; with fade the one shown before fades out
    // (the same texture starts no fade).
    void SetCustomBackground(Vek::Texture* texture, bool fade);
    void SetBackgroundSpriteId(const s32& n);
    s32 GetBackgroundSpriteId() const { return m_CustomSprite; }
    template <u8 Bit>
    bool GetBorderCorner() const {
        return (m_PaperBorderCorners & Bit) != 0;
    }
    template <u8 Bit>
    void SetBorderCorner(const bool& on) {
        m_PaperBorderCorners = on ? u8(m_PaperBorderCorners | Bit) : u8(m_PaperBorderCorners & ~Bit);
    }
    template <u8 Bit>
    bool GetDecorationCorner() const {
        return (m_DecorationCorners & Bit) != 0;
    }
    template <u8 Bit>
    void SetDecorationCorner(const bool& on) {
        m_DecorationCorners = on ? u8(m_DecorationCorners | Bit) : u8(m_DecorationCorners & ~Bit);
    }

    // The frame style drawn as a tooltip's background, its contents unframed.
    static constexpr s32 kTooltipStyle = 14;
    s32 m_FrameStyle = 0;
    Vek::Color m_InnerBackground = Vek::Color(0xFF353631u), m_OuterBackground = Vek::Color(0xFF585858u),
               m_Decoration = Vek::Color(0xFFCDBA92u), m_Title = Vek::Color(0xFFCDBA92u);
    Vek::RefPtr<Vek::Texture> m_CustomBackground;
    s32 m_CustomSprite = 0;
    Vek::Color m_CustomColor = Vek::Color(0x00FFFFFFu);
    Vek::RefPtr<Vek::Texture> m_PrevBackground;
    s32 m_PrevSpriteId = 0;
    f32 m_BackgroundBlend = 0;
    f32 m_BlendSpeed = 1.0f;
    u8 m_PaperBorderCorners = 0x0F;
    u8 m_DecorationCorners = 0x0F;
    bool m_PaperTreatment = true;
    bool m_PaperBorder = true;
    bool m_CornerDecoration = false;
};

class KryGUIInnerFrameParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIInnerFrameParam)
    explicit KryGUIInnerFrameParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    s32 m_Style = 9;
};

class KryGUISeparatorParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUISeparatorParam)
    explicit KryGUISeparatorParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    s32 m_Style = 5;
    s32 m_TextAlign = 2;
    bool m_Flip = false;
    bool m_Mirror = false;
    bool m_MiddleDecoration = true;
};

class KryGUISpriteParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUISpriteParam)
    explicit KryGUISpriteParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    bool m_Above = false;
};

class KryGUIWidgetParam : public Vek::GUIWidget {
    VEK_DECLARE_CLASS(KryGUIWidgetParam)
    explicit KryGUIWidgetParam(const VekString& name = VekString("unnamed"));
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void SetAbove(const bool& above) { m_Above = above; }
    bool m_Above = false;
};

// A number in [0, 1) fixed for the widget's name (0 for none): where the
// paper texture sits on it.
f32 KryGetWidgetNameVariation(const Vek::GUIWidget* widget);

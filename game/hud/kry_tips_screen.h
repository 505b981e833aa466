#pragma once
// The tips screen ("tips screen") over a level that has just been made or
// read: a darkened, blurred view with the game's logo, whose lit fill rises
// during the first 1.5 s, and one of the game's tips in the bottom third with
// arrows to browse the others. Then a prompt pulses, and any key (the pad's A
// while the pad drives the hero) lets the player in: the screen hands the
// level to the application, starts it, fades out and removes itself. On the
// very first visit of a dungeon it shows the disclaimer in place of the logo
// and the tip, when the language has one.

#include "engine/core/object/app_object.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/textures/texture.h"

class KryTipsScreen : public Vek::AppObject {
    VEK_DECLARE_CLASS(KryTipsScreen)
    // The level waits with the screen until the player goes on; loaded: it
    // was read from its file.
    KryTipsScreen(Vek::AppObject* level, bool loaded, bool firstVisit);
    ~KryTipsScreen() override;

    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    // The tip's box: two thirds of the width, centred, over the bottom third.
    static Vek::TextRect GetTipRect();
    // The left (or right) arrow's square beside the tip's box.
    static Vek::TextRect GetArrowRect(bool right);
    // The key that lets the player in was pressed in this frame.
    static bool IsContinuePressed();
    // The text of tip i: its pad form while the pad is in use, when it has one.
    static VekString TipText(s32 i);

    Vek::RefPtr<Vek::AppObject> m_Level;
    Vek::RefPtr<Vek::Texture> m_LogoTexture, m_GuiTexture;
    Vek::RefPtr<Vek::Font> m_TipFont, m_PromptFont, m_DisclaimerFont;
    // 2 until the player goes on, then 1 down to 0.
    f32 m_Fade = 2;
    f32 m_Appear = 0;
    // 1 down to 0 while the tip slides to the next one; -1 when idle.
    f32 m_SwitchProgress = -1;
    f32 m_Timer = -1.5f;
    f32 m_LeftHover = 0, m_RightHover = 0;
    s32 m_TipCount = -1;
    s32 m_TipIndex = 0;
    s8 m_SwitchDirection = 0;
    bool m_Loaded = false;
    bool m_FirstVisit = false;
    bool m_Continued = false;

private:
    // The level goes into the application and starts.
    void HandOverLevel();
    void DrawLogo(f32 s);
    void DrawTip(f32 alpha);
    void DrawTipText(s32 index, const Vek::TextRect& r, f32 alpha);
};

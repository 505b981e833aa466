#pragma once
// The launcher's animated title logo ("LumLogo"): inside one scaled and
// clipped frame a smoke intro film that gives way to a looping one, the
// emblem gate drawing itself followed by its underscore, twelve letters
// growing in, a picture fading in, a flash and light glints. All of it
// runs on fixed steps of 1/24 s. When a game starts the logo rises and the
// game's intro film fades in inside its area.

#include "engine/core/object/app_object.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "engine/platform/media/video_player.h"

#include <vector>

class LumLogoGate;

class LumLetter : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumLetter)
    explicit LumLetter(const VekString& name = VekString("unnamed"));
    bool Update(VekTime dt) override;
    Vek::Point2D_f32 m_Pos;
    f32 m_Alpha = 0;
    f32 m_Scale = 0.8f;
    f32 m_Delay = 0;
    s32 m_Sprite = 0;
};

class LumLogoGlow : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumLogoGlow)
    static constexpr s32 kNodes = 5;
    explicit LumLogoGlow(const VekString& name = VekString("unnamed"));
    void Setup(Vek::Texture* texture, s32 sprite, f32 scaleX, f32 scaleY, f32 duration, s32 layers, f32 x, f32 y);
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;

    struct Vertex {
        f32 x = 0, y = 0, opacity = 0, u = 0, v = 0;
    };
    struct Node {
        Vertex top, bottom;
    };
    f32 m_Left = 0, m_Right = 0;
    f32 m_Slant = 30;
    f32 m_SweepStart = 0, m_SweepEnd = 0;
    f32 m_Duration = 1;
    f32 m_Time = 0;
    f32 m_U0 = 0, m_U1 = 1;
    s32 m_Layers = 1;
    f32 m_Sweep = 0;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Node m_Nodes[8];
    s32 m_NodeCount = kNodes;
    // What Render draws: the band as it stood at the last film frame (see
    // LumFilmStep), so that it moves only with the films; nothing before
    // the first one since the glint began. Without a video manager the band
    // is drawn as it stands. A glint whose time is up goes at the next film
    // frame too (m_Ended).
    f32 m_ShownSweep = 0;
    Node m_ShownNodes[8];
    bool m_Shown = false;
    bool m_Ended = false;
    s64 m_FilmTick = -1;
};

class LumLogo : public Vek::AppObject {
    VEK_DECLARE_CLASS(LumLogo)
    static constexpr f32 kStep = 1.0f / 24.0f;
    explicit LumLogo(const VekString& name = VekString("unnamed"));
    ~LumLogo() override;

    void Play();
    void SkipToEnd();
    bool Update(VekTime dt) override;
    bool Render(VekTime dt) override;
    // An end event (id 1) makes the logo leave and answers false; others true.
    bool OnEvent(Vek::Event& event) override;
    void SetGlowPosition(const Vek::Point2D_f32& p) { m_GlowPosition = p; }
    Vek::Point2D_f32 GetGlowPosition() const { return m_GlowPosition; }
    // The emblem gate while it is a child.
    LumLogoGate* GetGate() const;

    Vek::RefPtr<Vek::VekVideoPlayer2> m_IntroVideo;
    Vek::RefPtr<Vek::VekVideoPlayer2> m_LoopVideo;
    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Point2D_f32 m_Pos;
    Vek::Point2D_f32 m_PictureOffset = Vek::Point2D_f32(0, 120);
    Vek::Point2D_f32 m_GlowPosition = Vek::Point2D_f32(-25, 116);
    Vek::StdListDynGroup<Vek::AppObject> m_Objects;
    f32 m_PictureDelay = 6.0f;
    f32 m_PictureAlpha = 0;
    f32 m_FlashClock = -5.0f;
    std::vector<Vek::RefPtr<LumLetter>> m_Letters;
    Vek::WeakPtr<LumLogoGate> m_Gate;
    Vek::RefPtr<LumLogoGate> m_UnderscoreGate;
    f32 m_UnderscoreTimer = 0.9f;
    f32 m_GlintTimer = 7.0f;
    f32 m_SecondGlintTimer = 10.1f;
    f32 m_StartDelay = 0.9f;
    f32 m_Scale = 1.5f;
    s32 m_ClipWidth = 0, m_ClipHeight = 0;
    f32 m_StepTime = 0;
    f32 m_FilmCover = 1.0f;
    f32 m_Rise = 0;
    f32 m_HandOverClock = 0;
    s32 m_PictureHeight = 0;
    s32 m_BarHeight = 0;
    bool m_GateDone = false;
    bool m_SecondGlintDone = false;
    bool m_IntroEnded = false;
    bool m_HandOver = false;

private:
    void UpdateLayout();
    // One step of 1/24 s; false while the start delay holds the rest of the frame.
    bool Step();
    Vek::Point2D_f32 GatePoint() const;
    Vek::Point2D_f32 GlintPoint() const;
    void AddGlint(s32 sprite, f32 duration, s32 layers);
    s32 LoopW() const;
    s32 LoopH() const;
};

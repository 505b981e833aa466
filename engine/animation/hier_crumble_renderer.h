#pragma once
// The renderer of a character that breaks into pieces (crumbling to the
// floor) or assembles itself from scattered pieces: every visible sprite of
// the instance becomes a crumble sprite that the renderer places, moves,
// bounces and times; particle parts are drawn normally with a fading alpha;
// pieces may shatter into crash sprites. When all pieces are done the
// renderer leaves its instance, which then draws normally again.

#include "engine/animation/hier_pool.h"
#include "engine/animation/hier_renderer.h"
#include "engine/graphics/sprites/crash_sprite.h"
#include "engine/graphics/sprites/crumble_sprite.h"

#include <memory>
#include <vector>

namespace Vek {

enum EaseType : s32 {
    EASE_LINEAR = 0,
    EASE_SCURVE = 1,
    EASE_BACK = 2,
    EASE_QUAD = 3,
    EASE_CUBIC = 4,
    EASE_BOUNCE = 5,
    EASE_QUART = 6,
    EASE_ELASTIC = 7,
};

// The easing curves 0 to 16 (8 is 1 - t, 9 to 15 mirror 1 to 7, 16 is back
// in-out);
// 0 for any other type.
f32 HierEase(s32 type, f32 t);

enum HierGenericEffectFlags : u32 {
    HGEF_BACKWARDS = 0x1,
    HGEF_FADE_OUT = 0x2,
    HGEF_FADE_FPS_LIMIT = 0x4,
    HGEF_CRUMBLE_FPS_LIMIT = 0x8,
    HGEF_DELAY_FROM_TOP = 0x10,
    HGEF_SCALING = 0x20,
    HGEF_SCALING_FPS_LIMIT = 0x40,
    HGEF_COLOR = 0x80,
    HGEF_COLOR_FPS_LIMIT = 0x100,
    HGEF_FORWARD_GRAVITY = 0x200,
    HGEF_FORWARD_PULL = 0x400,
    HGEF_FORWARD_CRASH = 0x800,
    HGEF_FORWARD_BOUNCE = 0x1000,
};

// What game code fills to start a crumble; some fields are for the game's
// own set-up of the renderer (span, spin, colourize fade time).
struct GenericEffectParams {
    u32 m_Flags = 0;
    f32 m_SpanMin = 1.0f, m_SpanMax = 1.0f;
    f32 m_SpeedMult = 1.0f;
    f32 m_AngSpeedMin = 0, m_AngSpeedMax = 0;
    f32 m_MaxDelay = 0;
    f32 m_FadeStart = 0, m_FadeEnd = 0;
    f32 m_FadeToVal = 0;
    f32 m_CrumbeEnd = 0.6f;
    f32 m_CrumblePower = 1.0f;
    f32 m_ScaleStart = 0, m_ScaleEnd = 0;
    f32 m_ScaleEndVal = 1.0f;
    f32 m_ColorStart = 0, m_ColorEnd = 0;
    f32 m_FPS = 12.0f;
    Color m_ColorEndVal{0xFFFFFFFFu};
    f32 m_SimXMin = 0, m_SimXMax = 0;
    f32 m_SimYMin = 0, m_SimYMax = 0;
    Point2D_f32 m_SimGrav;
    f32 m_SimPullPower = 0;
    f32 m_SimPullYOffset = 0;
    f32 m_CrashTime = -1.0f;
    f32 m_BounceFloorOffset = 0;
    f32 m_BounceFloorOffsetVar = 0;
    f32 m_ColorizeFadeTime = 0.5f;
    f32 m_StartSpreadX = 0, m_StartSpreadY = 0;
    f32 m_ShadowFadeDelay = 0.75f;
    s32 m_EaseX = EASE_QUAD, m_EaseY = EASE_QUAD;
    f32 m_CrashMaxX = 5, m_CrashMinX = -5, m_CrashMaxY = 8, m_CrashMinY = 5, m_CrashMaxOmega = 0.2f,
        m_CrashMinOmega = -0.2f, m_CrashEffectSpeed = 4, m_CrashDuration = 2;
    Color m_CrashColorStart{0xFFFFFFFFu}, m_CrashColorEnd{0xFFFFFFFFu};
    f32 f32CrashScaleMax = 1.0f, f32CrashScaleMin = 1.0f;
};

// One crumbling sprite.
struct HierCrumblePiece : HierPooled<HierCrumblePiece> {
    HierCrumblePiece() : m_Sprite(new CrumbleSprite("CrumbleSprite")) {}

    f32 m_Delay = 0;
    // The end position (lerp and reassembly) or the velocity (physics).
    Point3D_f32 m_Target;
    Point3D_f32 m_Start;
    Point3D_f32 m_Acceleration;
    RefPtr<CrumbleSprite> m_Sprite;
    f32 m_FloorY = 0;
    f32 m_ShatterTimer = -1.0f;
    bool m_Shatter = false;
    bool m_Shattered = false;
    bool m_Bounce = false;
    bool m_Physics = false;
};

class HierCrumbleRenderer : public HierRenderer, public HierPooled<HierCrumbleRenderer> {
    VEK_DECLARE_CLASS(HierCrumbleRenderer)
    using HierPooled<HierCrumbleRenderer>::operator new;
    using HierPooled<HierCrumbleRenderer>::operator delete;
    HierCrumbleRenderer() = default;
    ~HierCrumbleRenderer() override;

    bool Render(f32 frame, HierDrawList& entries, HierHierarchyInstance* instance, Texture* texture, s32 layer, f32 x,
                f32 y) override;
    void Update(f32 dt) override;
    void Attach(HierHierarchyInstance* instance) override {}
    // Pieces from the instance's visible sprites.
    void InitEx(HierDrawList& entries, HierHierarchyInstance* instance) override;
    bool UsesInitEx() override { return true; }

    void StartCrumble(const GenericEffectParams& params);
    void ScatterReassemble(f32 spreadX, f32 spreadY, f32 fadeDelay);
    bool IsDone() const { return m_Done; }
    u32 GetPieceCount() const { return u32(m_Pieces.size()); }

    // In the order of CrashSprite::StartCrash.
    struct ShatterParams {
        f32 m_VelX[2] = {-5, 5};
        f32 m_VelY[2] = {5, 8};
        f32 m_Spin[2] = {-0.2f, 0.2f};
        f32 m_TimeScale = 4;
        f32 m_Duration = 2;
        Color m_StartColor{0xFFFFFFFFu};
        Color m_EndColor{0xFFFFFFFFu};
        f32 m_EndScale[2] = {1, 1};
    };

    std::vector<RefPtr<CrashSprite>> m_Debris;
    Point2D_f32 m_Origin;
    f32 m_SpinRange[2] = {0, 0};
    std::vector<std::unique_ptr<HierCrumblePiece>> m_Pieces;
    f32 m_DrawAlpha = 1.0f;
    f32 m_FadeTarget = 1.0f;
    f32 m_FadeDelay = 0.75f;
    s32 m_EaseX = EASE_QUAD, m_EaseY = EASE_QUAD;
    HierHierarchyInstance* m_Instance = nullptr;
    f32 m_StartDelaySpread = 0.4f;
    f32 m_PieceParameter = 0.5f;
    f32 m_TimeScale = 1.0f;
    f32 m_SetupRange[2] = {1.0f, 1.0f};
    ShatterParams m_Shatter;
    bool m_Initialised = false;
    bool m_Reassemble = false;
    bool m_Started = false;

private:
    // The pieces of every visible plain sprite entry; the automatic set-up
    // (a renderer drawn before any InitEx) places and launches them itself.
    void CreatePieces(HierDrawList& entries, bool automatic);
    void SetUpPiece(HierCrumblePiece& piece, const HierDrawEntry& entry, s32 sprite, bool automatic);
    void Fall(HierCrumblePiece& piece, f32 dt);
    void Reassemble(HierCrumblePiece& piece, f32 dt);
    void SpawnDebris(HierCrumblePiece& piece);
    void Scatter(HierCrumblePiece& piece, f32 spreadX, f32 spreadY);
    bool AllDone() const;
    Texture* HierarchyTexture() const;

    bool m_ReassembleCallback = false;
    bool m_Done = false;
};

}  // namespace Vek

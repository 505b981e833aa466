#pragma once
// The parameters of a monster's generic appear and disappear effect, as
// scripts and the monsters fill them; a plain record copied bit for bit.

#include "engine/core/root/color.h"
#include "engine/core/root/point.h"

enum KryGenericEffectPreset : u32 {
    kHgepDefaultAppear = 0,
    kHgepDefaultDisappear = 1,
    kHgepZombieDisappear = 2,
    kHgepSkeletonDisappear = 3,
    kHgepFrozenDisappear = 4,
    kHgepFireDisappear = 5,
    kHgepGoatDisappear = 6,
    // Preset 7 has no script name.
    kHgepPresetCount = 8,
};

enum KryEaseType : u32 {
    kEaseLinear = 0,
    kEaseSCurve = 1,
    kEaseBack = 2,
    kEaseQuad = 3,
    kEaseCubic = 4,
    kEaseBounce = 5,
    kEaseQuart = 6,
    kEaseElastic = 7,
};

struct GenericEffectParams {
    u32 m_Flags;
    f32 m_SpanMin, m_SpanMax;
    f32 m_SpeedMult;
    f32 m_AngSpeedMin, m_AngSpeedMax;
    f32 m_MaxDelay;
    f32 m_FadeStart, m_FadeEnd, m_FadeToVal;
    f32 m_CrumbeEnd, m_CrumblePower;
    f32 m_ScaleStart, m_ScaleEnd, m_ScaleEndVal;
    f32 m_ColorStart, m_ColorEnd;
    f32 m_FPS;
    Vek::Color m_ColorEndVal;
    f32 m_SimXMin, m_SimXMax, m_SimYMin, m_SimYMax;
    Vek::Point2D_f32 m_SimGrav;
    f32 m_SimPullPower, m_SimPullYOffset;
    f32 m_CrashTime;
    f32 m_BounceFloorOffset, m_BounceFloorOffsetVar;
    f32 m_ColorizeFadeTime;
    f32 m_StartSpreadX, m_StartSpreadY;
    f32 m_ShadowFadeDelay;
    u32 m_EaseX, m_EaseY;
    f32 m_CrashMaxX, m_CrashMinX, m_CrashMaxY, m_CrashMinY;
    f32 m_CrashMaxOmega, m_CrashMinOmega;
    f32 m_CrashEffectSpeed, m_CrashDuration;
    Vek::Color m_CrashColorStart, m_CrashColorEnd;
    f32 f32CrashScaleMax, f32CrashScaleMin;

    // Every field from the preset's values; an unknown preset logs an error
    // and gives preset 1.
    void Preset(u32 preset);
};

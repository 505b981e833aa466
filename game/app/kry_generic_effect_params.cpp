/*
 * Fills a generic effect record from one of eight built-in presets. The tables hold one row per
 * varying field and one column per preset, and the preset number, once checked, picks the same
 * column in each row. Values that all presets share are written as literals in the method, and
 * some upper or lower bounds are the negated value of their counterpart.
 */
#include "game/app/kry_generic_effect_params.h"

#include "engine/core/root/root.h"

namespace {

// One column per preset, 0 to 7.
template <class T>
using Row = T[kHgepPresetCount];

// A row with fewer than eight values still compiles and its missing columns become zero, so an
// added preset needs a value in each row.
constexpr Row<u32> kFlags = {27, 4634, 6370, 4634, 6370, 6370, 4634, 4634};
constexpr Row<f32> kAngSpeedMin = {-1.14f, -3.14f, -3.14f, -3.14f, -3.14f, -3.14f, -3.14f, -3.14f};
constexpr Row<f32> kMaxDelay = {0.3f, 3, 0, 2, 0, 0, 0, 0};
constexpr Row<f32> kFadeStart = {0.5f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.7f};
constexpr Row<f32> kCrumblePower = {1, 1, 0, 1, 0, 0, 1, 1};
constexpr Row<f32> kScaleEnd = {0.7f, 0.7f, 1, 0.7f, 1, 1, 0.7f, 0.7f};
constexpr Row<f32> kScaleEndVal = {0.5f, 0.5f, 2, 0.5f, 2, 2, 0.5f, 0.5f};
constexpr Row<f32> kColorEnd = {0.7f, 0.7f, 0.7f, 0.7f, 0.7f, 0.3f, 0.7f, 0.7f};
constexpr Row<u32> kColorEndVal = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                                   0xFF0000FFu, 0xFF000000u, 0xFF000000u, 0xFF000000u};
constexpr Row<f32> kSimXMin = {-40, -40, -40, -20, -40, -40, -40, -20};
constexpr Row<f32> kSimYMin = {-60, -60, -60, -20, -60, -60, 60, 60};
constexpr Row<f32> kSimYMax = {-50, -50, -50, -10, -50, -50, 60, 60};
constexpr Row<f32> kSimGravY = {98, 98, 98, 98, 98, -98, 98, 98};
constexpr Row<f32> kSimPullPower = {0.5f, 0.5f, 0.5f, 0.2f, 0.5f, 0.5f, 0.5f, 0.5f};
constexpr Row<f32> kCrashTime = {-1, -1, 0, -1, 0, 0, -1, -1};
constexpr Row<f32> kBounceFloorOffset = {0, 0, 0, -20, 0, 0, 0, 0};
constexpr Row<f32> kBounceFloorOffsetVar = {0, 0, 0, 5, 0, 0, 0, 0};
constexpr Row<f32> kStartSpreadX = {100, 200, 200, 200, 200, 200, 200, 200};
constexpr Row<f32> kStartSpreadY = {50, 100, 100, 100, 100, 100, 100, 100};
constexpr Row<f32> kCrashMaxX = {-5, -5, 10, 1.1f, 5, 0.5f, -5, -5};
constexpr Row<f32> kCrashMaxY = {5, 5, -2, 0, -2, -4, 5, 5};
constexpr Row<f32> kCrashMinY = {8, 8, -4, -0.0f, -4, -6, 8, 8};
constexpr Row<f32> kCrashMaxOmega = {-0.2f, -0.2f, -0.2f, -0.01f, -0.2f, -0.05f, -0.2f, -0.2f};
constexpr Row<f32> kCrashEffectSpeed = {4, 4, 9, 10, 9, 9, 4, 4};
constexpr Row<f32> kCrashDuration = {2, 2, 2, 1, 2, 1.5f, 2, 2};
constexpr Row<u32> kCrashColorEnd = {0xFFFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu,
                                     0x00FFFFFFu, 0xFF000000u, 0xFFFFFFFFu, 0xFFFFFFFFu};
constexpr Row<f32> kCrashScale = {1, 1, 1, 1, 1, 0.3f, 1, 1};

}  // namespace

// The record has no default initialisers, so a new field also needs an assignment here. The call
// overwrites the whole record: adjust single fields after it, not before.
void GenericEffectParams::Preset(u32 preset) {
    // This check keeps the index inside the rows. Preset 9, for example, is logged and then reads
    // column 1.
    if (preset >= kHgepPresetCount) {
        Vek::Root::Get()->Log(Vek::kLogError, "Bad generic effect preset: %d", s32(preset));
        preset = kHgepDefaultDisappear;
    }
    const u32 p = preset;
    // The crash fields' base values first; the preset's column follows.
    m_CrashColorStart = Vek::Color(0xFFFFFFFFu);
    m_Flags = kFlags[p];
    m_SpanMin = 3;
    m_SpanMax = 4;
    m_SpeedMult = 4;
    m_AngSpeedMin = kAngSpeedMin[p];
    // Only the minimum is stored, so the range is symmetric about zero: preset 0 spins between
    // -1.14 and 1.14.
    m_AngSpeedMax = -kAngSpeedMin[p];
    m_MaxDelay = kMaxDelay[p];
    m_FadeStart = kFadeStart[p];
    m_FadeEnd = 1;
    m_FadeToVal = 0;
    m_CrumbeEnd = 0.7f;
    m_CrumblePower = kCrumblePower[p];
    m_ScaleStart = 0;
    m_ScaleEnd = kScaleEnd[p];
    m_ScaleEndVal = kScaleEndVal[p];
    m_ColorStart = 0;
    m_ColorEnd = kColorEnd[p];
    m_FPS = 6;
    m_ColorEndVal = Vek::Color(kColorEndVal[p]);
    m_SimXMin = kSimXMin[p];
    m_SimXMax = -kSimXMin[p];
    // Unlike X, the Y bounds need two rows because they are not mirrored: preset 0 takes -60 to
    // -50.
    m_SimYMin = kSimYMin[p];
    m_SimYMax = kSimYMax[p];
    // Gravity has no sideways part; preset 5 alone flips its sign, to -98.
    m_SimGrav = Vek::Point2D_f32(0, kSimGravY[p]);
    m_SimPullPower = kSimPullPower[p];
    m_SimPullYOffset = 0;
    m_CrashTime = kCrashTime[p];
    m_BounceFloorOffset = kBounceFloorOffset[p];
    m_BounceFloorOffsetVar = kBounceFloorOffsetVar[p];
    m_ColorizeFadeTime = 0.5f;
    m_StartSpreadX = kStartSpreadX[p];
    m_StartSpreadY = kStartSpreadY[p];
    m_ShadowFadeDelay = 0.75f;
    m_EaseX = kEaseCubic;
    m_EaseY = kEaseQuad;
    m_CrashMaxX = kCrashMaxX[p];
    m_CrashMinX = -kCrashMaxX[p];
    m_CrashMaxY = kCrashMaxY[p];
    m_CrashMinY = kCrashMinY[p];
    m_CrashMaxOmega = kCrashMaxOmega[p];
    m_CrashMinOmega = -kCrashMaxOmega[p];
    m_CrashEffectSpeed = kCrashEffectSpeed[p];
    m_CrashDuration = kCrashDuration[p];
    m_CrashColorEnd = Vek::Color(kCrashColorEnd[p]);
    // Both bounds read the same row, so a preset leaves no spread in scale: preset 5 gives 0.3 for
    // each.
    f32CrashScaleMax = kCrashScale[p];
    f32CrashScaleMin = kCrashScale[p];
}

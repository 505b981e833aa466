/*
 * Moves the corner points of a sprite's grid apart or back together. Init builds the grid with a
 * direction, speed and delay for each point, Update moves and colours the points, and Draw turns
 * and scales the whole about its centre. ResetPieces, called after Init, switches to assembly, in
 * which progress runs from the duration down to 0 and the same ramps play backwards. A second
 * progress value advances in fixed steps, and switches choose which of the two drives each effect.
 */
#include "engine/graphics/sprites/crumble_sprite.h"

#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(CrumbleSprite, "CrumbleSprite",
                    ClassSpec<CrumbleSprite>().ByName().Stored().Base<AppObject>().Base<IPositionable>())

namespace {

f32 Uniform() { return GetRandomEngine().NextFloat01(); }

// min(1, max(0, x - start) / (end - start)); a window of no width is a step.
f32 Ramp(f32 x, f32 start, f32 end) {
    // Keeps the division below from dividing by zero. Otherwise a window of 0.4 to 0.6 gives 0.5
    // at x = 0.5.
    if (end == start) return x >= start ? 1.0f : 0.0f;
    return std::min(1.0f, std::max(0.0f, x - start) / (end - start));
}

}  // namespace

bool CrumbleSprite::Init(Texture* texture, s32 sprite, f32, f32, f32, f32 x, f32 y, f32 angle, f32 scaleX,
                         f32 scaleY, Color color, f32 duration, Color addColor, f32 tintTime) {
    m_InitialAddColor = m_AddColor = addColor;
    m_TintTimer = 1.0f;
    // A tint time of 0 is replaced by 0.01, so the rate stays finite and the tint is over almost
    // at once.
    m_TintRate = 1.0f / (tintTime == 0 ? 0.01f : tintTime);
    m_Texture = texture;
    m_Duration = duration;
    const SpriteEntry* e = texture ? texture->GetSprite(u32(sprite)) : nullptr;
    if (!e) return false;
    // The limits below cannot catch a NaN, and converting one to an integer is undefined.
    if (!std::isfinite(scaleX) || !std::isfinite(scaleY)) {
        Log(kLogError, "CrumbleSprite::Init -> a scale that is not a finite number");
        return false;
    }
    m_BaseColor = color;
    m_Sprite = sprite;
    f32 w = f32(e->Width()), h = f32(e->Height());
    // Limited in floating point: no size turns into an unbounded grid.
    s32 cols = s32(std::clamp(w * scaleX / 30, 2.0f, f32(kMaxCells)));
    // Cells are about 30 scaled pixels in size: a height of 100 gives 3 rows, and 45 gives 1.5,
    // raised to the minimum of 2.
    s32 rows = s32(std::clamp(h * scaleY / 30, 2.0f, f32(kMaxCells)));
    m_ColumnPoints = cols + 1;
    m_RowPoints = rows + 1;
    m_Grid.assign(size_t(m_ColumnPoints) * m_RowPoints, GridPoint());

    f32 c = std::cos(angle), s = std::sin(angle);
    f32 du = (e->m_RightU - e->m_LeftU) / f32(cols), dv = (e->m_BottomV - e->m_TopV) / f32(rows);
    f32 a = -f32(e->m_HotX) * scaleX, b = -f32(e->m_HotY) * scaleY;
    // The position is the sprite's turned top-left corner, chosen so that the hot spot falls on
    // (x, y). Unturned and unscaled, a hot spot of (16, 8) drawn at (100, 50) gives (84, 42).
    m_Position = Point3D_f32(x + a * c - b * s, y + a * s + b * c, 0);
    f32 hw = w * scaleX / 2, hh = h * scaleY / 2;
    m_CentreX = hw * c - hh * s;
    m_CentreY = hw * s + hh * c;

    // One seed for the whole grid keeps the noise continuous between neighbouring points, while
    // another Init scatters differently.
    f32 seed = Uniform();
    s32 cw = s32(e->Width()) / cols, ch = s32(e->Height()) / rows;
    for (s32 i = 0; i < m_ColumnPoints; ++i) {
        for (s32 j = 0; j < m_RowPoints; ++j) {
            GridPoint& p = m_Grid[size_t(i) * m_RowPoints + j];
            f32 px = f32(i * cw) * scaleX, py = f32(j * ch) * scaleY;
            p.m_X = px * c - py * s;
            p.m_Y = px * s + py * c;
            p.m_U = e->m_LeftU + f32(i) * du;
            p.m_V = e->m_TopV + f32(j) * dv;
            f32 nx = PerlinNoise3D(p.m_X, p.m_Y, seed) * w / 2, ny = PerlinNoise3D(p.m_Y, p.m_X, seed) * h / 2;
            p.m_Speed = std::sqrt(nx * nx + ny * ny);
            // A point without speed keeps the direction (0, 0) and never leaves its place.
            if (p.m_Speed != 0) {
                p.m_DirX = nx / p.m_Speed;
                p.m_DirY = ny / p.m_Speed;
            }
            // Delays stay below 0.7 of the duration, so in assembly a point has at least 0.3 of it
            // for its flight.
            p.m_Delay = Uniform() * 0.7f * duration;
            p.m_Color = color;
        }
    }
    return true;
}

void CrumbleSprite::ResetPieces() {
    // The points' current places become home and must be copied before the loop overwrites them.
    // Calling this again without a new Init would make the scattered places home.
    m_HomeGrid = m_Grid;
    m_ScatteredGrid.assign(m_Grid.size(), GridPoint());
    m_Assembling = true;
    m_Progress = m_SteppedProgress = m_Duration;
    Color start = m_RampColor;
    if (m_Fade) start.SetA(0);
    m_Color = start;
    for (size_t k = 0; k < m_Grid.size(); ++k) {
        GridPoint& p = m_Grid[k];
        // The distance a point covers in the full duration: speed 15 over 2 gives 30, and a
        // direction of (0.6, 0.8) puts it at (18, 24) from the sprite's position.
        f32 d = p.m_Speed * m_Duration;
        m_ScatteredGrid[k].m_X = p.m_X = d * p.m_DirX;
        m_ScatteredGrid[k].m_Y = p.m_Y = d * p.m_DirY;
        p.m_Color = start;
    }
    // Update takes the spin off again as progress falls, so the angle arrives at 0 together with
    // it.
    m_Angle = m_Spin * m_Progress;
    if (m_ScaleRamp) m_Scale = m_EndScale;
}

bool CrumbleSprite::Update(VekTime dt) {
    f32 hs = dt * m_TimeScale;
    // Without a positive step rate there are no steps.
    bool steps = m_StepRate > 0;
    f32 step = steps ? 1.0f / f32(m_StepRate) : 0;
    if (steps) m_StepAccumulator += hs;
    // Kept before the loop drains it, because stepped motion below needs to know how many whole
    // steps this update contains.
    f32 a0 = m_StepAccumulator;
    while (steps && m_StepAccumulator >= step) {
        m_StepAccumulator -= step;
        m_SteppedProgress += m_Assembling ? -step : step;
    }
    m_Progress += m_Assembling ? -hs : hs;
    m_Progress = std::max(m_Progress, 0.0f);
    m_SteppedProgress = std::max(m_SteppedProgress, 0.0f);
    // A duration of 0 counts as finished.
    f32 p = m_Duration > 0 ? std::min(m_Progress / m_Duration, 1.0f) : 1.0f;
    f32 q = m_Duration > 0 ? std::min(m_SteppedProgress / m_Duration, 1.0f) : 1.0f;

    f32 alpha = 1;
    // The default window of 0 to 0 is a step that is already passed at progress 0 and gives alpha
    // 0, so fading needs m_FadeStart and m_FadeEnd to be set.
    if (m_Fade) alpha = 1 - Ramp(m_FadeStepped ? q : p, m_FadeStart, m_FadeEnd);
    m_RampColor = Color(0xFFFFFFFFu);
    m_Color = m_BaseColor.Lerp(m_RampColor, Ramp(m_ColorStepped ? q : p, m_ColorStart, m_ColorEnd));
    m_Color.SetA(u8(f32(m_Color.A()) * alpha));
    if (m_ScaleRamp)
        m_Scale = m_StartScale + Ramp(m_ScaleRampStepped ? q : p, m_ScaleStart, m_ScaleEnd) * (m_EndScale - m_StartScale);

    if (m_Assembling) {
        m_Angle -= m_Spin * hs;
        // Removes what rounding has left in the angle.
        if (m_Progress == 0) m_Angle = 0;
        for (size_t k = 0; k < m_Grid.size(); ++k) {
            GridPoint& pt = m_Grid[k];
            f32 span = m_Duration - pt.m_Delay;
            // The share of the way still to go. With a duration of 2 and a delay of 0.8, progress
            // 1.4 gives 0.6 / 1.2 = 0.5, and from 0.8 downwards the point rests at home.
            f32 f = span > 0 ? std::max(0.0f, m_Progress - pt.m_Delay) / span : 0.0f;
            if (m_SteppedMotion) f = std::trunc(f * 10) / 10;
            pt.m_Color = m_Color;
            pt.m_X = m_HomeGrid[k].m_X + (m_ScatteredGrid[k].m_X - m_HomeGrid[k].m_X) * f;
            pt.m_Y = m_HomeGrid[k].m_Y + (m_ScatteredGrid[k].m_Y - m_HomeGrid[k].m_Y) * f;
        }
    } else {
        m_Angle += m_Spin * hs;
        f32 move = hs;
        // At 12 steps per unit, an accumulator of 0.2 holds two whole steps and moves the points
        // by 0.167; the rest waits for a later update.
        if (m_SteppedMotion) move = steps ? std::trunc(a0 / step) * step : 0;
        if ((m_SteppedMotion ? q : p) >= m_MotionStop) move = 0;
        for (GridPoint& pt : m_Grid) {
            // Below 0 the delay counts the time since the point came loose, which drives the
            // greying.
            pt.m_Delay -= hs;
            pt.m_Color = m_Color;
            if (pt.m_Delay > 0) continue;
            // The colour goes to grey within one unit of scaled time: half a unit after coming
            // loose, a channel of 255 is at 167. It restarts from m_Color in each update, so the
            // blend does not build up.
            f32 f = std::min(1.0f, -pt.m_Delay);
            auto grey = [f](u8 target, u8 v) { return u8(f * f32(target) + (1 - f) * f32(v)); };
            Color c = pt.m_Color;
            pt.m_Color = Color(grey(0x50, c.R()), grey(0x50, c.G()), grey(0x50, c.B()), grey(c.A(), c.A()));
            pt.m_X += pt.m_Speed * move * pt.m_DirX;
            pt.m_Y += pt.m_Speed * move * pt.m_DirY;
        }
    }

    if (m_AddColor.A() != 0 && m_TintTimer > -1) {
        m_TintTimer = std::max(0.0f, m_TintTimer - m_TintRate * hs);
        m_AddColor = m_InitialAddColor.Lerp(Color(0xFF000000u), 1 - m_TintTimer);
        // -1 marks the tint as over, and the cleared alpha makes Draw leave it out.
        if (m_TintTimer == 0) {
            m_TintTimer = -1;
            m_AddColor.SetA(0);
        }
    }
    return true;
}

void CrumbleSprite::Draw(Color color) {
    if (!m_Texture || m_Grid.empty()) return;
    GfxMatrix kept = Graphics::GetTransform();
    Graphics::TranslateTransform(m_Position.m_X, m_Position.m_Y);
    // Moving to the centre here and back after the turn and scale makes both pivot on the sprite's
    // centre instead of its corner.
    Graphics::TranslateTransform(m_CentreX, m_CentreY);
    Graphics::RotateTransform(0, 0, m_Angle);
    Graphics::ScaleTransform(m_Scale, m_Scale);
    Graphics::TranslateTransform(-m_CentreX, -m_CentreY);
    Graphics::SetTexture(m_Texture->GetDeviceTexture());
    Graphics::SetBlendMode(1);
    bool tint = m_AddColor.A() != 0 && m_TintTimer > -1;
    if (tint) {
        Graphics::SetTextureCombineMode(2);
        Graphics::SetTextureConstantColor(m_AddColor.m_Value);
    }
    static constexpr s32 kCornerI[4] = {0, 1, 1, 0}, kCornerJ[4] = {0, 0, 1, 1};
    BasicVertex quad[4];
    for (s32 i = 0; i + 1 < m_ColumnPoints; ++i) {
        for (s32 j = 0; j + 1 < m_RowPoints; ++j) {
            for (int k = 0; k < 4; ++k) {
                // Neighbouring cells read the same points, so the sheet stretches without tearing.
                const GridPoint& pt = Point(i + kCornerI[k], j + kCornerJ[k]);
                quad[k] = BasicVertex{pt.m_X, pt.m_Y, 0, Color::Modulate(pt.m_Color, color).m_Value, pt.m_U, pt.m_V};
            }
            Graphics::AddQuad(quad);
        }
    }
    Graphics::SetTransform(kept);
    if (tint) Graphics::SetTextureCombineMode(1);
}

}  // namespace Vek

/*
 * Breaks a sprite into loose quads and animates them. One of the two break methods fills the piece
 * list, StartCrash then gives the pieces their motion and sets up the colour ramp, Update advances
 * both, and Render applies turn and scale while drawing. All rates are per unit of scaled time,
 * which is the frame time multiplied by m_TimeScale. Pieces that are broken but not started are
 * drawn standing still, because Render stops only once the remaining time is below 0.
 */
#include "engine/graphics/sprites/crash_sprite.h"

#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/sprites/crumble_sprite.h"

#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(CrashSprite, "CrashSprite",
                    ClassSpec<CrashSprite>().ByName().Stored()
                        .Base<AppObject>().Base<IPositionable>())

namespace {

// b + u (a - b), u uniform in [0, 1].
f32 FromRange(f32 a, f32 b) { return b + GetRandomEngine().NextFloat01() * (a - b); }

// The jitter of an inner grid line: -1.0, -0.95, ..., 0.95.
f32 Jitter() { return f32(s32(GetRandomEngine().NextBelow(40)) - 20) / 20.0f; }

// Column and row steps from a cell's first grid point to its four corners, in drawing order; both
// break methods use them.
constexpr s32 kCornerI[4] = {0, 1, 1, 0}, kCornerJ[4] = {0, 0, 1, 1};

}  // namespace

bool CrashSprite::BreakSprite(Texture* texture, u32 sprite, u32 columns, u32 rows, f32 x, f32 y, f32 angle,
                              f32 scaleX, f32 scaleY, const Color& color, f32 lowestSpeed, f32 highestSpeed) {
    const SpriteEntry* e = texture ? texture->GetSprite(sprite) : nullptr;
    if (!e || columns < 1 || rows < 1) return false;
    m_Pieces.assign(size_t(columns) * rows, CrashPiece());
    f32 w = f32(e->Width()), h = f32(e->Height()), hx = f32(e->m_HotX), hy = f32(e->m_HotY);
    // The grid below is laid out in the sprite's own pixels, where the hot spot is (hx, hy).
    // Taking it off here puts the hot spot at (x, y).
    m_Position.m_X = x - hx;
    m_Position.m_Y = y - hy;
    m_Texture = texture;
    m_Color = color;

    f32 cellW = w / f32(columns), cellH = h / f32(rows);
    f32 du = (e->m_RightU - e->m_LeftU) / f32(columns), dv = (e->m_BottomV - e->m_TopV) / f32(rows);
    f32 c = std::cos(angle), s = std::sin(angle);
    struct Point {
        f32 m_X, m_Y, m_U, m_V;
    };
    // Stored column by column, with rows + 1 points in each.
    std::vector<Point> grid(size_t(columns + 1) * (rows + 1));
    auto at = [&](u32 i, u32 j) -> Point& { return grid[size_t(i) * (rows + 1) + j]; };
    // Grid line k of last: position and texture coordinate, inner lines jittered.
    auto line = [](u32 k, u32 last, f32 cell, f32 start, f32 step, f32& pos, f32& tex) {
        pos = f32(k) * cell;
        tex = start + f32(k) * step;
        if (k == 0 || k == last) return;
        f32 t = Jitter();
        pos += cell * 0.5f * t;
        tex += step * 0.5f * t;
    };
    for (u32 i = 0; i <= columns; ++i) {
        for (u32 j = 0; j <= rows; ++j) {
            Point& p = at(i, j);
            line(i, columns, cellW, e->m_LeftU, du, p.m_X, p.m_U);
            line(j, rows, cellH, e->m_TopV, dv, p.m_Y, p.m_V);
            // Scale and turn are taken about the hot spot, so that point stays where it is.
            f32 dx = (p.m_X - hx) * scaleX, dy = (p.m_Y - hy) * scaleY;
            p.m_X = hx + dx * c - dy * s;
            p.m_Y = hy + dx * s + dy * c;
        }
    }
    for (u32 i = 0; i < columns; ++i) {
        for (u32 j = 0; j < rows; ++j) {
            CrashPiece& piece = m_Pieces[size_t(i) * rows + j];
            f32 dirX = at(i, j).m_X - w * scaleX / 2, dirY = at(i, j).m_Y - h * scaleY / 2;
            f32 len = std::sqrt(dirX * dirX + dirY * dirY);
            // A corner with no distance has no direction; it keeps (0, 0) and its piece gets no
            // velocity, instead of a division by zero.
            if (len != 0) {
                dirX /= len;
                dirY /= len;
            }
            f32 speed = lowestSpeed + GetRandomEngine().NextFloat01() * (highestSpeed - lowestSpeed);
            // These velocities last only if StartCrash is called with keepVelocities; otherwise it
            // draws new ones.
            piece.m_VelocityX = speed * dirX;
            piece.m_VelocityY = speed * dirY;
            for (int k = 0; k < 4; ++k) {
                // Each piece gets its own copy of the corners. Neighbours start on the same
                // jittered points, so there are no gaps until they move.
                const Point& p = at(i + u32(kCornerI[k]), j + u32(kCornerJ[k]));
                piece.m_X[k] = p.m_X;
                piece.m_Y[k] = p.m_Y;
                piece.m_U[k] = p.m_U;
                piece.m_V[k] = p.m_V;
            }
        }
    }
    return true;
}

bool CrashSprite::BreakCrumbleSprite(Texture* texture, const Color& color, const CrumbleSprite& crumble) {
    // A crumble sprite without a grid has 0 points, which would give -1 cells; the limit turns
    // that into an empty piece list.
    s32 cols = std::max(crumble.GetColumnPoints() - 1, 0), rows = std::max(crumble.GetRowPoints() - 1, 0);
    m_Pieces.assign(size_t(cols) * size_t(rows), CrashPiece());
    m_Texture = texture;
    // The corners below already include the crumble sprite's position, so this one has to be zero.
    m_Position.m_X = 0;
    m_Position.m_Y = 0;
    m_Color = color;
    f32 cx = crumble.m_CentreX, cy = crumble.m_CentreY, sc = crumble.m_Scale;
    f32 c = std::cos(crumble.m_Angle), s = std::sin(crumble.m_Angle);
    for (s32 i = 0; i < cols; ++i) {
        for (s32 j = 0; j < rows; ++j) {
            CrashPiece& piece = m_Pieces[size_t(i) * size_t(rows) + size_t(j)];
            for (int k = 0; k < 4; ++k) {
                const CrumbleSprite::GridPoint& p = crumble.Point(i + kCornerI[k], j + kCornerJ[k]);
                // The crumble sprite's current scale and angle are worked into the corners, so the
                // new pieces start at angle 0 and scale 1. Their velocities are 0 until StartCrash
                // draws some.
                f32 dx = sc * (p.m_X - cx), dy = sc * (p.m_Y - cy);
                piece.m_U[k] = p.m_U;
                piece.m_V[k] = p.m_V;
                piece.m_X[k] = crumble.m_Position.m_X + cx + dx * c + dy * s;
                piece.m_Y[k] = crumble.m_Position.m_Y + cy - dx * s + dy * c;
            }
        }
    }
    return true;
}

void CrashSprite::StartCrash(f32 velXA, f32 velXB, f32 velYA, f32 velYB, f32 spinA, f32 spinB, f32 timeScale,
                             f32 duration, Color startColor, Color endColor, f32 endScaleA, f32 endScaleB,
                             bool keepVelocities) {
    if (!m_Texture) return;
    m_TimeScale = timeScale;
    // With a time scale of 2 and a duration of 3 the span is 6 units, and an alpha going from 255
    // to 0 changes by -42.5 per unit. Update uses up 2 units per unit of frame time, so the crash
    // still lasts 3.
    f32 span = timeScale * duration;
    m_Remaining = span;
    // Without scaled time nothing ramps: the crash is over at once.
    f32 perUnit = span > 0 ? 1.0f / span : 0.0f;
    const u8 from[4] = {startColor.A(), startColor.R(), startColor.G(), startColor.B()};
    const u8 to[4] = {endColor.A(), endColor.R(), endColor.G(), endColor.B()};
    for (int k = 0; k < 4; ++k) {
        m_ColorStep[k] = f32(s32(to[k]) - s32(from[k])) * perUnit;
        m_ColorValue[k] = f32(from[k]);
    }
    m_Color = startColor;
    for (CrashPiece& p : m_Pieces) {
        if (!keepVelocities) {
            p.m_VelocityX = FromRange(velXA, velXB);
            p.m_VelocityY = FromRange(velYA, velYB);
        }
        p.m_Spin = FromRange(spinA, spinB);
        p.m_Scale = 1.0f;
        // The rate takes the scale from 1 to the drawn end value over the span: an end scale of
        // 0.5 over 6 units gives about -0.083 per unit.
        p.m_ScaleRate = (FromRange(endScaleA, endScaleB) - 1) * perUnit;
    }
    m_Running = true;
}

bool CrashSprite::Update(VekTime dt) {
    f32 b = m_TimeScale * dt;
    if (!m_Running) return true;
    m_Remaining -= b;
    if (m_Remaining > 0) {
        auto byte = [](f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); };
        // The running values are kept as floats because a frame's change can be less than one
        // colour level, which bytes would lose.
        for (int k = 0; k < 4; ++k) m_ColorValue[k] += m_ColorStep[k] * b;
        m_Color = Color(byte(m_ColorValue[1]), byte(m_ColorValue[2]), byte(m_ColorValue[3]), byte(m_ColorValue[0]));
        for (CrashPiece& p : m_Pieces) {
            for (int k = 0; k < 4; ++k) {
                // All four corners move alike, so the stored shape stays unturned and unscaled.
                // Gravity is added afterwards and takes effect from the next update.
                p.m_X[k] += p.m_VelocityX * b;
                p.m_Y[k] += p.m_VelocityY * b;
            }
            p.m_Scale += p.m_ScaleRate * b;
            p.m_VelocityX += m_GravityX * b;
            p.m_VelocityY += m_GravityY * b;
            p.m_Angle += p.m_Spin * b;
        }
    } else if (m_ReleaseWhenDone && !m_Released) {
        // Set before Release, after which no member is read, as the object may no longer exist.
        m_Released = true;
        Release();
    }
    return true;
}

bool CrashSprite::Render(VekTime) {
    if (!m_Texture || m_Remaining < 0) return true;
    Graphics::SetTexture(m_Texture->GetDeviceTexture());
    Graphics::SetBlendMode(u32(m_BlendMode));
    bool tint = m_TintColor.A() != 0;
    if (tint) {
        Graphics::SetTextureCombineMode(2);
        Graphics::SetTextureConstantColor(m_TintColor.m_Value);
    }
    BasicVertex quad[4];
    for (const CrashPiece& p : m_Pieces) {
        f32 c = std::cos(p.m_Angle), s = std::sin(p.m_Angle);
        for (int k = 0; k < 4; ++k) {
            // Measured from corner 0, whose own offset is 0, so that corner is the fixed point of
            // the turn and scale.
            f32 dx = (p.m_X[k] - p.m_X[0]) * p.m_Scale, dy = (p.m_Y[k] - p.m_Y[0]) * p.m_Scale;
            quad[k] = BasicVertex{m_Position.m_X + p.m_X[0] + dx * c - dy * s,
                                  m_Position.m_Y + p.m_Y[0] + dx * s + dy * c, 0, m_Color.m_Value, p.m_U[k], p.m_V[k]};
        }
        Graphics::AddQuad(quad);
    }
    // Puts the combine mode back so that later drawing is not tinted.
    if (tint) Graphics::SetTextureCombineMode(1);
    return true;
}

}  // namespace Vek

/*
 * Draws one sprite as a rippling grid of quads. SetSprite fixes the grid and sizes the offset
 * table, Update advances the clock and refills that table from noise, and Render reads it to place
 * the vertices. Both take their progress from GetEase, so noise strength, offset and colour follow
 * one curve. SetSprite has to come first: without a texture Update leaves the clock alone and
 * Render draws nothing.
 */
#include "engine/graphics/sprites/cloak_sprite.h"

#include "engine/core/root/noise.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/render_state.h"

#include <algorithm>

namespace Vek {

VEK_IMPLEMENT_CLASS(CloakSprite, "CloakSprite",
                    ClassSpec<CloakSprite>().ByName().Stored()
                        .Base<AppObject>().Base<IPositionable>())

namespace {

// Meant for x in 0..2: the two halves meet at 0.5 for x = 1, and the curve reaches 1 at x = 2.
// Past that it turns down again, to 0.5 at x = 3 and -1 at x = 4.
f32 Ease(f32 x) { return x < 1 ? 0.5f * x * x : -0.5f * ((x - 1) * (x - 3) - 1); }

}  // namespace

void CloakSprite::SetSprite(Texture* texture, s32 sprite, u32 columns, u32 rows) {
    m_Texture = texture;
    m_Sprite = sprite;
    m_Columns = columns;
    m_Rows = rows;
    m_Offsets.assign(size_t(columns) * rows, Offset());
}

f32 CloakSprite::GetEase() const { return m_Duration > 0 ? Ease(2 * m_Elapsed / m_Duration) : 1.0f; }

bool CloakSprite::Update(VekTime dt) {
    if (!m_Texture) return true;
    m_Elapsed += dt;
    if (m_Elapsed >= m_Duration) {
        // Holding the clock at the end freezes the noise time as well as the ease, so a sprite
        // that is not released keeps its last shape.
        m_Elapsed = m_Duration;
        if (m_ReleaseWhenDone) {
            if (!m_Released) {
                // The flag is set before Release and no member is touched after it, since the
                // object may be gone by then.
                m_Released = true;
                Release();
            }
            return true;
        }
    }
    // m_Columns - 1 is a divisor below, so it must not be 0.
    if (m_Columns < 2) return true;
    f32 e = GetEase();
    f32 amplitude = m_StartAmplitude + (m_EndAmplitude - m_StartAmplitude) * e;
    f32 tau = m_NoiseSpeed * m_Elapsed;
    for (size_t i = 0; i < m_Offsets.size(); ++i) {
        // Both axes are measured in columns.
        f32 fx = f32(i % m_Columns) / f32(m_Columns - 1) * m_NoiseScale;
        // With 5 columns and a noise scale of 2, vertex 7 is column 2 of row 1 and samples at fx =
        // 1, fy = 0.5.
        f32 fy = f32(i / m_Columns) / f32(m_Columns - 1) * m_NoiseScale;
        m_Offsets[i].m_X = PerlinNoise3D(fx, fy, tau) * amplitude;
        m_Offsets[i].m_Y = PerlinNoise3D(80 - fy, tau, fx + 30) * amplitude;
    }
    return true;
}

bool CloakSprite::Render(VekTime) {
    const SpriteEntry* s = m_Texture ? m_Texture->GetSprite(u32(m_Sprite)) : nullptr;
    if (!s) return true;
    Graphics::SetBlendMode(u32(m_BlendMode));
    Graphics::SetTexture(m_Texture->GetDeviceTexture());
    f32 e = GetEase();
    f32 baseX = m_Position.m_X + m_StartOffset.m_X + (m_EndOffset.m_X - m_StartOffset.m_X) * e - f32(s->m_HotX);
    f32 baseY = m_Position.m_Y + m_StartOffset.m_Y + (m_EndOffset.m_Y - m_StartOffset.m_Y) * e - f32(s->m_HotY);
    f32 z = m_Position.m_Z + m_StartOffset.m_Z + (m_EndOffset.m_Z - m_StartOffset.m_Z) * e;
    auto mix = [e](u8 a, u8 b) { return f32(a) + (f32(b) - f32(a)) * e; };
    auto byte = [](f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); };
    Color color(byte(mix(m_StartColor.R(), m_EndColor.R())), byte(mix(m_StartColor.G(), m_EndColor.G())),
                byte(mix(m_StartColor.B(), m_EndColor.B())), byte(mix(m_StartColor.A(), m_EndColor.A())));
    // The curve taken at twice the pace rises to 1 at half the duration and
    // then falls below 0; the alpha is held within 0..255.
    if (m_AlphaEase && m_Duration > 0) color.SetA(byte(f32(color.A()) * Ease(4 * m_Elapsed / m_Duration)));
    // The grid size can be changed without SetSprite; this check keeps the vertex index inside the
    // offset table.
    if (m_Columns < 2 || m_Rows < 2 || m_Offsets.size() < size_t(m_Columns) * m_Rows) return true;

    // N vertices span N - 1 cells: a sprite 100 wide with 5 columns has cells 25 wide.
    f32 cellW = f32(s->Width()) / f32(m_Columns - 1), cellH = f32(s->Height()) / f32(m_Rows - 1);
    f32 du = (s->m_RightU - s->m_LeftU) / f32(m_Columns - 1), dv = (s->m_BottomV - s->m_TopV) / f32(m_Rows - 1);
    auto vertex = [&](u32 c, u32 r) {
        const Offset& o = m_Offsets[size_t(r) * m_Columns + c];
        return BasicVertex{baseX + f32(c) * cellW + o.m_X, baseY + f32(r) * cellH + o.m_Y, z, color.m_Value,
                           s->m_LeftU + f32(c) * du, s->m_TopV + f32(r) * dv};
    };
    for (u32 r = 0; r + 1 < m_Rows; ++r) {
        for (u32 c = 0; c + 1 < m_Columns; ++c) {
            BasicVertex quad[4] = {vertex(c, r), vertex(c + 1, r), vertex(c + 1, r + 1), vertex(c, r + 1)};
            Graphics::AddQuad(quad);
        }
    }
    return true;
}

}  // namespace Vek

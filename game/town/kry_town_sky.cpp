/*
 * Draws the town's sky, its swaying trees and the shafts of moonlight. The clouds billboard
 * scrolls two haze bands, drifts clouds past the moon, and leaves behind the moon's screen point
 * and how much of it is covered. The volumetric light fetches both through Get to place and dim
 * its fans, while the moon's halo takes its brightness from the strongest fan, so whichever draws
 * first works with values of the previous frame. Trees stand apart from this: they lean by noise
 * driven by the town's wind.
 */
#include "game/town/kry_town_sky.h"

#include "engine/core/object/property.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture_manager.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/particle_io.h"
#include "game/town/kry_town.h"

#include <algorithm>
#include <cmath>

namespace {

namespace G = Vek::Graphics;

// CreateClouds picks from polygons 6 to 15, since it draws again on a 0, so no cloud takes the
// moon's.
constexpr u32 kMoonPolygon = 5;
constexpr f32 kTreeOmega = 6.6666665f;

// Clamped before the cast, because a float outside the range of u8 has no defined conversion. The
// fraction is dropped: 127.9 gives 127.
u8 Byte(f32 v) { return u8(std::clamp(v, 0.0f, 255.0f)); }

// Blends the four 8 bit channels one by one, alpha included, so that none carries into the next:
// 0x00 and 0xFF at 0.5 give 0x7F.
u32 Mix(u32 a, u32 b, f32 t) {
    u32 out = 0;
    for (u32 shift = 0; shift < 32; shift += 8) {
        const f32 x = f32((a >> shift) & 0xFF) * (1.0f - t) + f32((b >> shift) & 0xFF) * t;
        out |= u32(Byte(x)) << shift;
    }
    return out;
}

f32 PixelWidth(const Vek::PolygonTexture::Polygon& p) { return f32(p.m_MaxX - p.m_MinX); }
f32 PixelHeight(const Vek::PolygonTexture::Polygon& p) { return f32(p.m_MaxY - p.m_MinY); }

void RegisterCloudProps(Vek::CppClass* c) {
    using B = KrYTownCloudsBillboard;
    c->AddGroupProperty(new Vek::GroupProperty("Frames", 0, 0, KryTownBillboardFrame::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<bool>("RenderClouds", Vek::MemberOffset(&B::m_RenderClouds)));
    c->AddValueProperty(new Vek::MemberProp<bool>("RenderHaze 1", Vek::MemberOffset(&B::m_RenderHaze1)));
    c->AddValueProperty(new Vek::MemberProp<bool>("RenderHaze 2", Vek::MemberOffset(&B::m_RenderHaze2)));
    c->AddValueProperty(new Vek::MemberProp<bool>("RenderMoon", Vek::MemberOffset(&B::m_RenderMoon)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Moon Halo size", Vek::MemberOffset(&B::m_MoonHaloSize)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Moon Falloff size", Vek::MemberOffset(&B::m_MoonFalloffSize)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_f32>("Moon Position", Vek::MemberOffset(&B::m_MoonPosition)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Cloud Speed Normal", Vek::MemberOffset(&B::m_CloudSpeedNormal)));
    c->AddValueProperty(
        new Vek::MemberProp<f32>("Cloud Speed Hurricane", Vek::MemberOffset(&B::m_CloudSpeedHurricane)));
    c->AddValueProperty(
        new Vek::MemberProp<f32>("Cloud Speed Variation", Vek::MemberOffset(&B::m_CloudSpeedVariation)));
}

void RegisterTreeProps(Vek::CppClass* c) {
    using B = KrYTownTreeBillboard;
    c->AddGroupProperty(new Vek::GroupProperty("Frames", 0, 0, KryTownBillboardFrame::StaticGetClass()));
    c->AddValueProperty(new Vek::MemberProp<u32>("Polygon number", Vek::MemberOffset(&B::m_PolygonNumber)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Skew Noise Offset", Vek::MemberOffset(&B::m_SkewNoiseOffset)));
    c->AddValueProperty(new Vek::MemberProp<Vek::Point2D_f32>("Anchor Point", Vek::MemberOffset(&B::m_Anchor)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Skew Scale", Vek::MemberOffset(&B::m_SkewScale)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Smooth Move", Vek::MemberOffset(&B::m_SmoothMove)));
    c->AddValueProperty(new Vek::MemberProp<bool>("Overwrite Skew Angle", Vek::MemberOffset(&B::m_OverwriteSkew)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Tree Skew Angle Min", Vek::MemberOffset(&B::m_SkewMin)));
    c->AddValueProperty(new Vek::MemberProp<f32>("Tree Skew Angle Max", Vek::MemberOffset(&B::m_SkewMax)));
}

}  // namespace

VEK_IMPLEMENT_CLASS(
    KrYTownCloudsBillboard, "KrYTownCloudsBillboard",
    Vek::ClassSpec<KrYTownCloudsBillboard>().ByName().Stored().Props(&RegisterCloudProps).Base<KrYTownBillboard>())
VEK_IMPLEMENT_CLASS(KryTownVolumetric, "KryTownVolumetric",
                    Vek::ClassSpec<KryTownVolumetric>().ByName().Base<Vek::AppObject>())
VEK_IMPLEMENT_CLASS(
    KrYTownTreeBillboard, "KrYTownTreeBillboard",
    Vek::ClassSpec<KrYTownTreeBillboard>().ByName().Stored().Props(&RegisterTreeProps).Base<KrYTownBillboard>())

// ---- clouds ---------------------------------------------------------------------------------

KrYTownCloudsBillboard::KrYTownCloudsBillboard(const VekString& name)
    : KrYTownBillboard(name), m_Random(Vek::GetRandomEngine().Next() % 10000u) {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        m_HazeTexture = textures->GetResource(VekString("textures\\town\\hazes_center.tex"), true);
        if (m_HazeTexture) m_HazeTexture->Release();
    }
    SetupLayers();
}

KrYTownCloudsBillboard::~KrYTownCloudsBillboard() = default;

// Only for its polygon texture: the moon, its halo and the clouds.
void KrYTownCloudsBillboard::SetupLayers() {
    if (!GetPolygonTexture()) AddLayer(1, false, 0, false, "cathedral2.ptx", 1.0f);
}

bool KrYTownCloudsBillboard::Serialize(Vek::ObjectSerializator* ser) {
    // Here the base record comes before the version, unlike in the tree's record; changing the
    // order would make stored billboards unreadable.
    if (!KrYTownBillboard::Serialize(ser)) return false;
    Vek::BlockIO io(ser);
    if (!io.Version(1, 1, 1)) {
        Vek::Log(Vek::kLogError, "KrYTownCloudsBillboard::Serialize -> wrong version");
        return false;
    }
    for (u32& c : m_Haze1Colors) io.U32(c);
    for (u32& c : m_Haze2Colors) io.U32(c);
    io.F32(m_CloudSpeedNormal).F32(m_CloudSpeedHurricane).F32(m_CloudSpeedVariation);
    if (!io.Ok()) return false;
    if (io.Loading() && !(std::isfinite(m_CloudSpeedNormal) && std::isfinite(m_CloudSpeedHurricane) &&
                          std::isfinite(m_CloudSpeedVariation))) {
        Vek::Log(Vek::kLogError, "KrYTownCloudsBillboard::Serialize -> a cloud speed of %s is not a number",
                 GetName().c_str());
        return false;
    }
    return true;
}

void KrYTownCloudsBillboard::InitFromFrames() {
    // The base goes first, as the grid and the clouds are laid out from the position and size.
    // Clearing the list keeps a repeated call from adding to the old clouds.
    KrYTownBillboard::InitFromFrames();
    BuildHazeGrid();
    m_Clouds.clear();
    CreateClouds(kCloudCount, false);
}

void KrYTownCloudsBillboard::SetCurveOffset(f32 c) {
    m_CurveOffset = c;
    BuildHazeGrid();
}

void KrYTownCloudsBillboard::BuildHazeGrid() {
    const f32 X = m_Pos.m_X, Y = m_Pos.m_Y, W = m_Width, H = m_Height, C = m_CurveOffset;
    for (u32 j = 0; j < kGridY; ++j)
        for (u32 i = 0; i < kGridX; ++i) {
            const f32 g = f32(i) * 0.11111111f, f = f32(j) * 0.25f;
            for (Vek::BasicVertex* grid : {m_Haze1, m_Haze2}) {
                Vek::BasicVertex& v = grid[j * kGridX + i];
                v.m_X = X - W / 2 + g * W;
                // The bend is 0 in the top row and at both ends and grows downwards: with C = 90,
                // i = 3 in the bottom row gives 2 * 1/3 * 2/3 * 90 = 40.
                v.m_Y = Y + H / 2 - H / 4 * f32(j) + 2 * g * (1 - g) * C * f;
                v.m_Z = 0;
                v.m_U = g;
                // The bands share one texture: the first takes v from 0 to 0.5, the second from
                // 0.5 to 1.
                v.m_V = grid == m_Haze1 ? f / 2 : 0.5f + f / 2;
            }
        }
}

// Sets the vertex colours afresh from four corner colours, first across and then down, and opens a
// hole around the moon in the first band. Starting from the corners on each draw keeps the alpha
// cut from adding up.
void KrYTownCloudsBillboard::ColourHaze() {
    const f32 W = m_Width, halo = W * m_MoonHaloSize, falloff = W * m_MoonFalloffSize;
    for (u32 j = 0; j < kGridY; ++j)
        for (u32 i = 0; i < kGridX; ++i) {
            const f32 c = f32(i) / 9.0f, e = f32(j) / 4.0f;
            const u32* colors[2] = {m_Haze1Colors, m_Haze2Colors};
            for (u32 band = 0; band < 2; ++band) {
                const u32* k = colors[band];
                Vek::BasicVertex& v = (band == 0 ? m_Haze1 : m_Haze2)[j * kGridX + i];
                v.m_Color = Mix(Mix(k[0], k[1], c), Mix(k[2], k[3], c), e);
            }
            Vek::BasicVertex& v = m_Haze1[j * kGridX + i];
            const f32 r = std::hypot(v.m_X - m_MoonPosition.m_X, v.m_Y - m_MoonPosition.m_Y);
            const u32 a = v.m_Color >> 24;
            u32 alpha = a;
            // Clear inside the halo radius, rising to full at the falloff radius: halo 100,
            // falloff 300, r 200 and alpha 128 give 64. The division is reached only when falloff
            // exceeds halo, so it never divides by 0.
            if (r < halo)
                alpha = 0;
            else if (r < falloff)
                alpha = u32(f32(a) * (r - halo) / (falloff - halo));
            v.m_Color = (v.m_Color & 0x00FFFFFFu) | alpha << 24;
        }
}

// Taller clouds drift faster, up to the full variation at height 3000, and the wind factor moves
// the base from normal to hurricane speed. Height 1500, variation 20, speeds 10 and 110 and wind
// 0.5 give 50 + 10 + 10 = 70.
f32 KrYTownCloudsBillboard::CloudSpeed(f32 height) const {
    f32 v = std::min(height / 3000.0f * m_CloudSpeedVariation, m_CloudSpeedVariation);
    if (!(v > 0)) v = 0;
    const f32 w = m_Town ? m_Town->GetWindFactor() : 0.0f;
    return w * (m_CloudSpeedHurricane - m_CloudSpeedNormal) + m_CloudSpeedNormal + v;
}

void KrYTownCloudsBillboard::CreateClouds(u32 n, bool atEdge) {
    auto random = [this] { return Vek::WordToFloat(m_Random.Next(), 0.0f, 1.0f); };
    const Vek::PolygonTexture* texture = GetPolygonTexture();
    for (u32 k = 0; k < n; ++k) {
        auto cloud = std::make_unique<KryTownCloud>();
        // One draw sets both size and height shift: 0.2 gives scale 9 and at most a fifth of the
        // curve offset, so big clouds stay nearer their base height.
        const f32 c = random();
        cloud->m_Scale = 5.0f + 5.0f * (1.0f - c);
        u32 rest = 0;
        while ((rest = m_Random.Next() % 11u) == 0) {
        }
        cloud->m_Polygon = s8(5 + rest);
        cloud->m_BaseHeight = m_Pos.m_Y + random() * m_Height / 2;
        const Vek::PolygonTexture::Polygon* p = texture ? texture->GetPolygon(u32(cloud->m_Polygon)) : nullptr;
        const f32 pw = p ? PixelWidth(*p) : 0, ph = p ? PixelHeight(*p) : 0;
        cloud->m_RightReach = pw * cloud->m_Scale - (p ? f32(p->m_HalfWidth) : 0.0f);
        // Starts one scaled cloud width left of the billboard. On the first fill the clouds are
        // spread out: at width 3000 with 10 of them, each start lies 300 further on, before their
        // own widths count.
        cloud->m_X = m_Pos.m_X - m_Width / 2 - pw * cloud->m_Scale;
        if (!atEdge) cloud->m_X += f32(k) * m_Width / f32(n);
        cloud->m_Phase = random() * 6.2831855f;
        cloud->m_Y = cloud->m_BaseHeight + std::sin(cloud->m_Phase) * m_CurveOffset * c;
        cloud->m_Height = ph * cloud->m_Scale;
        m_Clouds.push_back(std::move(cloud));
    }
    // Draw order is list order, so tall clouds pass in front of low ones. The sort is stable, so
    // equal heights keep their order when a cloud is added.
    std::stable_sort(m_Clouds.begin(), m_Clouds.end(),
                     [](const auto& a, const auto& b) { return a->m_Height < b->m_Height; });
}

bool KrYTownCloudsBillboard::Update(VekTime dt, f32 t) {
    const bool r = KrYTownBillboard::Update(dt, t);
    if (!m_Town) return true;
    m_AnimTime += dt;
    const f32 du = m_Town->m_WindSpeed * dt / 400.0f;
    for (u32 band = 0; band < 2; ++band) {
        Vek::BasicVertex* grid = band == 0 ? m_Haze1 : m_Haze2;
        // The texture repeats: whole turns are taken off so that u keeps its precision.
        const f32 turn = grid[0].m_U < -1.0f ? 1.0f : 0.0f;
        for (Vek::BasicVertex& v : band == 0 ? m_Haze1 : m_Haze2) v.m_U += turn - (band == 0 ? du : 2 * du);
    }
    const f32 right = m_Pos.m_X + m_Width / 2;
    for (size_t i = 0; i < m_Clouds.size();) {
        KryTownCloud& c = *m_Clouds[i];
        c.m_X += CloudSpeed(c.m_Height) * dt;
        if (m_CloudOffset.m_X + c.m_X - c.m_RightReach > right) {
            m_Clouds.erase(m_Clouds.begin() + ptrdiff_t(i));
            // The erase has destroyed the cloud behind c, so it must not be read from here on. One
            // comes for one that goes, which keeps the count steady.
            CreateClouds(1, true);
            continue;
        }
        ++i;
    }
    return r;
}

f32 KrYTownCloudsBillboard::MoonHalfSize() const {
    // The moon's own polygon: the test points lie on its rim.
    const Vek::PolygonTexture* texture = GetPolygonTexture();
    const Vek::PolygonTexture::Polygon* p = texture ? texture->GetPolygon(kMoonPolygon) : nullptr;
    return p ? PixelHeight(*p) / 2 : 0.0f;
}

// Tests the moon's centre and four rim points against the clouds where they were just drawn. The
// flags are cleared first, so with clouds switched off the moon counts as open.
void KrYTownCloudsBillboard::MeasureMoonCover() {
    for (bool& b : m_MoonCovered) b = false;
    const Vek::PolygonTexture* texture = GetPolygonTexture();
    if (!m_RenderClouds || !texture) return;
    const f32 x = m_MoonPosition.m_X, y = m_MoonPosition.m_Y, r = m_MoonScale * MoonHalfSize();
    const f32 points[5][2] = {{x, y}, {x - r, y}, {x + r, y}, {x, y - r}, {x, y + r}};
    for (const auto& cloud : m_Clouds) {
        const f32 cx = cloud->m_X + m_CloudOffset.m_X, cy = cloud->m_Y + m_CloudOffset.m_Y;
        for (u32 k = 0; k < 5; ++k)
            if (!m_MoonCovered[k] && texture->IsPointInPoly(u32(cloud->m_Polygon), s32(points[k][0]), s32(points[k][1]),
                                                            cx, cy, 0, cloud->m_Scale, -cloud->m_Scale))
                m_MoonCovered[k] = true;
    }
}

// A fifth goes for each covered point: two covered leave 0.6.
f32 KrYTownCloudsBillboard::GetMoonVisibility() const {
    f32 v = 1.0f;
    for (bool b : m_MoonCovered)
        if (b) v -= 0.2f;
    return v;
}

void KrYTownCloudsBillboard::DrawBand(const Vek::BasicVertex* grid) {
    Vek::BasicVertex quads[(kGridX - 1) * (kGridY - 1) * 4];
    u32 n = 0;
    for (u32 j = 0; j + 1 < kGridY; ++j)
        for (u32 i = 0; i + 1 < kGridX; ++i) {
            quads[n++] = grid[j * kGridX + i];
            quads[n++] = grid[j * kGridX + i + 1];
            quads[n++] = grid[(j + 1) * kGridX + i + 1];
            quads[n++] = grid[(j + 1) * kGridX + i];
        }
    G::AddQuads(quads, n / 4);
}

// Layers go from back to front: first haze, fog veil, moon, clouds, second haze, halo. State is
// set anew between them because haze, polygons and halo use different primitive kinds, combine
// modes and blends.
bool KrYTownCloudsBillboard::Render(VekTime) {
    if (!m_RenderOn || !m_Town) return true;
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    ColourHaze();
    ClipWhenAsked();
    G::SetPrimitiveKind(0);
    G::SetBlendMode(1);
    G::SetTextureCombineMode(1);
    G::SetTextureConstantColor(0xFF000000u);
    auto* haze = m_HazeTexture ? m_HazeTexture->GetDeviceTexture() : nullptr;
    if (haze) {
        G::SetTexture(haze);
        if (m_RenderHaze1) DrawBand(m_Haze1);
        G::SetTexture(nullptr);
        // The fog veil: nothing to draw while the billboard stands in no fog.
        const u8 veil = Byte(std::clamp(m_Fog, 0.0f, 1.0f) * 255.0f);
        if (veil > 0) {
            const Vek::BasicVertex &a = m_Haze1[0], &b = m_Haze1[kGridX * kGridY - 1];
            G::DrawRect(a.m_X, a.m_Y, b.m_X, b.m_Y, 0, (m_Town->m_FogColor & 0x00FFFFFFu) | u32(veil) << 24);
        }
    }
    G::SetPrimitiveKind(1);
    G::SetBlendMode(1);
    Vek::PolygonTexture* texture = GetPolygonTexture();
    if (texture && m_RenderMoon)
        texture->DrawPolyEx(m_MoonPosition.m_X, m_MoonPosition.m_Y, kMoonPolygon, 0, 0, m_MoonScale, -m_MoonScale,
                            Vek::Color(0xFFFFFFFFu));
    if (texture && m_RenderClouds) {
        G::SetTextureCombineMode(2);
        const f32 f = std::clamp(m_CloudFog, 0.0f, 1.0f);
        // Fog is split between constant and tint: at f = 0 they are black and white, at f = 1 the
        // fog colour and black.
        G::SetTextureConstantColor(Vek::Color(0xFF000000u).Lerp(Vek::Color(m_Town->m_FogColor), f).m_Value);
        const Vek::Color tint = Vek::Color(0xFFFFFFFFu).Lerp(Vek::Color(0xFF000000u), f);
        for (const auto& c : m_Clouds)
            texture->DrawPolyEx(c->m_X + m_CloudOffset.m_X, c->m_Y + m_CloudOffset.m_Y, u32(c->m_Polygon), 0,
                                c->m_Angle, c->m_Scale, -c->m_Scale, tint);
        G::SetTextureCombineMode(1);
    }
    MeasureMoonCover();
    if (haze && m_RenderHaze2) {
        G::SetPrimitiveKind(0);
        G::SetTexture(haze);
        DrawBand(m_Haze2);
        G::SetPrimitiveKind(1);
    }
    // The moon's halo, as bright as the strongest shaft of its light.
    KryTownVolumetric* light = KryTownVolumetric::Get();
    if (texture && m_RenderMoon && light) {
        G::SetBlendMode(2);
        // Noise of 0 with a power of 0.5 gives an alpha of 32; dividing the time by 5 slows the
        // flicker.
        const f32 a = (Vek::PerlinNoise3D(0.9f, 0.9f, m_AnimTime / 5) * 64 + 64) * light->GetLargestPower();
        if (Byte(a) > 0)
            texture->DrawPolyEx(m_MoonPosition.m_X, m_MoonPosition.m_Y, 3, 0, 0, 4 * m_MoonScale, -4 * m_MoonScale,
                                Vek::Color(u32(Byte(a)) << 24 | 0xFFFFFFu));
    }
    G::SetBlendMode(1);
    G::SetTextureCombineMode(2);
    m_MoonPoint = m_Town->Project({m_MoonPosition.m_X, m_MoonPosition.m_Y, m_Pos.m_Z});
    return true;
}

// ---- trees ---------------------------------------------------------------------------------

KrYTownTreeBillboard::KrYTownTreeBillboard(const VekString& name) : KrYTownBillboard(name) {}

bool KrYTownTreeBillboard::Serialize(Vek::ObjectSerializator* ser) {
    {
        Vek::BlockIO io(ser);
        if (!io.Version(1, 1, 1)) {
            Vek::Log(Vek::kLogError, "KrYTownTreeBillboard::Serialize -> wrong version");
            return false;
        }
    }
    if (!KrYTownBillboard::Serialize(ser)) return false;
    Vek::BlockIO io(ser);
    io.Point(m_Anchor).F32(m_SkewNoiseOffset).F32(m_SkewScale).Bool(m_SmoothMove).Bool(m_OverwriteSkew);
    io.F32(m_SkewMin).F32(m_SkewMax);
    if (!io.Ok()) return false;
    if (io.Loading()) {
        const f32 values[] = {m_Anchor.m_X, m_Anchor.m_Y, m_SkewNoiseOffset, m_SkewScale, m_SkewMin, m_SkewMax};
        if (!std::all_of(std::begin(values), std::end(values), [](f32 v) { return std::isfinite(v); })) {
            Vek::Log(Vek::kLogError, "KrYTownTreeBillboard::Serialize -> a sway value of %s is not a number",
                     GetName().c_str());
            return false;
        }
    }
    return true;
}

// Both are set, or Update would ease the tree back to the old target.
void KrYTownTreeBillboard::SetPosition(const Vek::Point3D_f32& p) { m_Pos = m_TargetPos = p; }

void KrYTownTreeBillboard::SetInterpolation(f32 t, bool snap) {
    // With smooth movement only the target jumps and Update closes the gap; a snap, or a tree
    // without smooth movement, goes there at once.
    if (!Interpolated(t, m_TargetPos)) return;
    if (snap || !m_SmoothMove) m_Pos = m_TargetPos;
}

void KrYTownTreeBillboard::InitFromFrames() {
    KrYTownBillboard::InitFromFrames();
    m_TargetPos = m_Pos;
}

bool KrYTownTreeBillboard::Update(VekTime dt, f32 t) {
    if (!m_UpdateOn || !m_Town) return true;
    // Wind drives this clock: at 0 the noise stands still, and a wind of 2 runs it twice as fast
    // as a wind of 1.
    m_AnimTime += m_Town->m_Wind * dt;
    const bool r = KrYTownBillboard::Update(dt, t);
    KryTownSmooth(m_Pos, m_Velocity, m_TargetPos, kTreeOmega, dt);
    return r;
}

f32 KrYTownTreeBillboard::SkewAngle() const {
    if (!m_Town) return 0;
    const f32 lo = m_OverwriteSkew ? m_SkewMin : m_Town->m_TreeSkewMin;
    const f32 hi = m_OverwriteSkew ? m_SkewMax : m_Town->m_TreeSkewMax;
    const f32 drift = m_Town->m_WindNoiseScale * m_AnimTime + m_SkewNoiseOffset;
    // Noise is sampled by place, so trees near each other lean alike while distant ones differ;
    // m_SkewNoiseOffset can set one apart from its neighbours.
    const f32 n = Vek::PerlinNoise3D((m_Anchor.m_X + m_Pos.m_X) / 500.0f + drift, 0.3f, m_Pos.m_Z / 500.0f + drift);
    // Noise moves between the two limits: -0.02 and 0.04 with n = 0.5 give 0.01, and a wind factor
    // of 1 adds 0.03. The wind's part is outside m_SkewScale, so a tree with scale 0 still leans
    // in the wind.
    return (lo + n * (hi - lo)) * m_SkewScale + 0.03f * m_Town->GetWindFactor();
}

bool KrYTownTreeBillboard::Render(VekTime) {
    if (!m_RenderOn || !m_Town) return true;
    G::SetBlendMode(1);
    G::ResetTransform();
    G::TranslateTransform3D(0, 0, m_Pos.m_Z);
    const f32 s = ArtScale();
    // Moving the anchor to the origin, leaning, and moving it back leaves the anchor fixed, so the
    // tree leans about that point.
    G::TranslateTransform3D(m_Anchor.m_X, m_Anchor.m_Y, 0);
    m_SkewAngle = SkewAngle();
    G::SkewTransform(m_SkewAngle);
    // The skew would make a leaning tree longer, so its height shrinks: at an angle of 0.2 by a
    // factor of about 0.98.
    G::ScaleTransform3D(1, std::cos(m_SkewAngle), 1);
    G::TranslateTransform3D(-m_Anchor.m_X, -m_Anchor.m_Y, 0);
    ClipWhenAsked();
    // Drawn under the leaning transform, so that the crows ride with the tree, and before its art;
    // their front parts follow after it.
    DrawCrows(s);
    if (m_Texture) {
        SetFogConstant();
        DrawPoly(m_PolygonNumber, m_Pos.m_X, m_Pos.m_Y, s, -s, FogVertexColor());
    }
    DrawCrowsFront(s);
    return true;
}

// ---- volumetric light ---------------------------------------------------------------------------

KryTownVolumetric::KryTownVolumetric(const VekString& name) : Vek::AppObject(name) {
    if (Vek::TextureManager* textures = Vek::TextureManager::Get()) {
        m_Hazes = textures->GetResource(VekString("textures\\town\\town_hazes.tex"), true);
        if (m_Hazes) m_Hazes->Release();
    }
}

bool KryTownVolumetric::Update(VekTime dt) {
    // Only the noise clock runs here; the powers are eased in Render, through Follow.
    m_Time += dt;
    return true;
}

// places picks fan 0, 1 or 2, or all three with 3, and other values are ignored. A kind of 0 sets
// the cover factor, 1 the moon factor and -1 both.
void KryTownVolumetric::SetFactor(f32 value, s32 places, s32 kind) {
    if (places < 0 || places > 3) return;
    for (s32 i = 0; i < 3; ++i) {
        if (places != 3 && places != i) continue;
        if (kind == 0 || kind == -1) m_Cover[i] = value;
        if (kind == 1 || kind == -1) m_Moon[i] = value;
    }
}

// Crossfades three places by depth with weights that add up to 1. With depths 1000 and 3000, z =
// 250 gives 0.75, 0.25, 0 and z = 1500 gives 0, 0.75, 0.25. Without an enabled town they stay 0,
// so the light fades out.
void KryTownVolumetric::Targets(f32 z, f32 out[3]) {
    f32 w[3] = {};
    if (m_Town && m_Town->m_Enabled) {
        const f32 a = m_TownDepth, b = m_CathedralDepth;
        if (z < a) {
            w[0] = 1 - z / a;
            w[1] = z / a;
        } else if (z < b) {
            w[1] = (b - z) / (b - a);
            w[2] = 1 - w[1];
        } else {
            w[2] = 1;
        }
        if (KrYTownCloudsBillboard* clouds = KrYTownCloudsBillboard::Get())
            SetFactor(clouds->GetMoonVisibility(), 3, 1);
        SetFactor(1.0f - m_Town->GetVolumetricFade(), 3, 0);
    }
    // The factors multiply, so any one at 0 puts the fan out: cover 0.5, weight 0.75 and moon 0.6
    // give 0.225. The clamp also catches the weights outside 0 to 1 that a negative z gives.
    for (s32 i = 0; i < 3; ++i) out[i] = std::max(0.0f, std::min(1.0f, m_Cover[i] * w[i] * m_Moon[i]));
}

void KryTownVolumetric::Follow(f32 z, f32 dt) {
    f32 target[3];
    Targets(z, target);
    for (s32 i = 0; i < 3; ++i) {
        // A negative power counts as not set yet, so it jumps to its target instead of easing
        // there.
        if (m_Power[i] < 0)
            m_Power[i] = target[i];
        else
            KryTownSmooth(m_Power[i], m_PowerVelocity[i], target[i], 4.0f, dt);
    }
}

f32 KryTownVolumetric::GetLargestPower() const { return std::max({m_Power[0], m_Power[1], m_Power[2], 0.0f}); }

bool KryTownVolumetric::Render(VekTime dt) {
    // Runs even without a texture, because the clouds' halo reads these powers.
    Follow(m_Town ? m_Town->GetEye().m_Z : 0.0f, dt);
    if (KrYTownCloudsBillboard* clouds = KrYTownCloudsBillboard::Get()) m_LightPoint = clouds->m_MoonPoint;
    auto* device = m_Hazes ? m_Hazes->GetDeviceTexture() : nullptr;
    // A fan at no power is not drawn: nothing at all while all are out.
    if (device && GetLargestPower() > 0) {
        G::SetTexture(device);
        G::SetBlendMode(2);
        G::SetPrimitiveKind(1);
        G::SetTextureCombineMode(1);
        G::ResetTransform();
        for (u32 i = 0; i < 3; ++i) {
            const Vek::SpriteEntry* sprite = m_Hazes->GetSprite(i + 1);
            if (m_Power[i] <= 0 || !sprite) continue;
            const f32 w = f32(sprite->Width()), h = f32(sprite->m_Height), E = m_ScaleMultiplier[i], p = m_Power[i];
            const f32 ox = sprite->m_HotX, oy = sprite->m_HotY;
            const f32 u0 = sprite->m_LeftU, u1 = sprite->m_RightU, v0 = sprite->m_TopV, v1 = sprite->m_BottomV;
            // Ten points round the sprite's edge: four on top, one halfway down the right, four
            // back along the bottom, one halfway up the left. Texture coordinates advance in the
            // same parts, so the picture isn't distorted.
            const f32 ring[10][4] = {{0, 0, u0, v0},
                                     {E * w / 3, 0, u0 + (u1 - u0) / 3, v0},
                                     {2 * E * w / 3, 0, u0 + 2 * (u1 - u0) / 3, v0},
                                     {E * w, 0, u1, v0},
                                     {E * w, E * h / 2, u1, v0 + (v1 - v0) / 2},
                                     {E * w, E * h, u1, v1},
                                     {2 * E * w / 3, E * h, u0 + 2 * (u1 - u0) / 3, v1},
                                     {E * w / 3, E * h, u0 + (u1 - u0) / 3, v1},
                                     {0, E * h, u0, v1},
                                     {0, E * h / 2, u0, v0 + (v1 - v0) / 2}};
            Vek::BasicVertex v[10];
            for (u32 j = 0; j < 10; ++j) {
                // Adding j gives the rim points different noise, so the edge shimmers unevenly. At
                // n = 0 and p = 0.5 the alpha is 64.
                const f32 n = Vek::PerlinNoise3D(m_Time + f32(j), 0.2f, 0);
                v[j] = {ring[j][0], ring[j][1], 0, u32(Byte((n * 128 + 128) * p)) << 24 | 0xFFFFFFu,
                        ring[j][2], ring[j][3]};
            }
            // The hub sits on the sprite's hot spot and has no noise: at full power its alpha is
            // 185.
            const Vek::BasicVertex centre{ox * E,
                                          oy * E,
                                          0,
                                          u32(Byte(p * 185)) << 24 | 0xFFFFFFu,
                                          u0 + ox / w * (u1 - u0),
                                          v0 + oy / h * (v1 - v0)};
            // Puts the hot spot on the light point: light at 800, ox 100 and E 2 give 600, and the
            // hub at 200 lands on 800. The move is undone after the fan, so the next one starts
            // from the same origin.
            const f32 dx = m_LightPoint.m_X - ox * E, dy = m_LightPoint.m_Y - oy * E;
            G::TranslateTransform(dx, dy);
            for (u32 j = 0; j < 10; ++j) {
                const Vek::BasicVertex triangle[3] = {v[j], v[(j + 1) % 10], centre};
                G::AddTriangle(triangle);
            }
            G::TranslateTransform(-dx, -dy);
        }
        G::SetBlendMode(1);
        G::SetPrimitiveKind(0);
    }
    // Factors hold for one draw: they go back to fully open here, and Targets sets them again
    // while the town is enabled.
    SetFactor(1.0f, 3, 0);
    SetFactor(1.0f, 3, 1);
    return true;
}

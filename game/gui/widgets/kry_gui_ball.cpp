/*
 * Supplies the HUD orbs with shared animation and drawing pieces. DrawLiquids takes each orb's
 * shake offset, renders the liquids side by side into the level's target and makes the texels to
 * be shown opaque; TakeFrameLiquid then shifts the orb's own transform by that same offset.
 * LiquidUv and DiscTexels tie the two stages together, as both must agree on the texels a disc
 * reads. Separately, AddExtraPoint restarts the popup and raises the wings, UpdatePulse turns a
 * running phase into a scale, and DrawGainPopup draws from the popup timer.
 */
#include "game/gui/widgets/kry_gui_ball.h"

#include "engine/core/root/easing.h"
#include "engine/core/root/random.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/render_target.h"
#include "engine/graphics/transforms.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/dungeon/lum_shared_render_target.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

VEK_IMPLEMENT_CLASS(KryGUIBall, "KryGUIBall", Vek::ClassSpec<KryGUIBall>().Base<Vek::AppObject>())

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
// The end of the plateau.
constexpr f32 kPlateauEnd = 1.5f * kPi + 2;

// 0.5 (2t)^2 below a half, then the mirror image.
f32 EaseInOutQuad(f32 t) {
    const f32 u = 2 * t;
    if (u < 1) return 0.5f * u * u;
    const f32 v = u - 1;
    return -0.5f * (v * (v - 2) - 1);
}

// Marks the instance finished instead of destroying it, so the pointer stays usable and repeated
// calls change nothing more.
void Stop(Vek::EffectInstanceBase* effect) {
    if (effect) effect->m_Flags |= Vek::EffectInstanceBase::kFinished;
}

}  // namespace

KryGUIBall::KryGUIBall(const VekString& name) : Vek::AppObject(name) {}

// The target is the level's and is not destroyed here, but its texture is freed with any orb that
// goes. The effect pointers are borrowed from the KryHudEffect members, which are destroyed after
// this body.
KryGUIBall::~KryGUIBall() {
    LiquidTarget().FreeTexture();
    m_GainEffect = m_PulseEndEffect = m_PulseEffectA = m_PulseEffectB = nullptr;
    m_Font = nullptr;
}

// The instances are fetched after the loads that provide them. Until this has run the four
// pointers are null, which Stop and DrawGainPopup allow for.
void KryGUIBall::SetUpOrbEffects(const char* kind) {
    const std::string prefix = std::string("effects\\") + kind + "_demon_";
    m_Add.Load((prefix + "add_fx.vek").c_str(), false);
    m_Eyes.Load((prefix + "eyes_endless_fx.vek").c_str(), false);
    m_Back.Load((prefix + "back_endless_fx.vek").c_str(), false);
    m_Front.Load((prefix + "front_fx.vek").c_str(), false);
    m_GainEffect = m_Add.Instance();
    m_PulseEndEffect = m_Eyes.Instance();
    m_PulseEffectA = m_Back.Instance();
    m_PulseEffectB = m_Front.Instance();
}

void KryGUIBall::AddExtraPoint() {
    ++m_PopupAmount;
    m_PulseHold = true;
    // The popup is drawn for a timer above 0, so it appears once the timer has been advanced from
    // here.
    m_PopupTimer = 0;
    // The argument is evaluated before the call starts a pulse, so it is true just when none was
    // running.
    RaiseWings(m_PulsePhase < 0);
    m_Add.Reset(false);
}

// A pulse already under way keeps its phase, and its back effect is not reset. The base ignores
// the sound argument.
void KryGUIBall::RaiseWings(bool) {
    if (m_PulsePhase < 0) {
        m_PulsePhase = 0;
        m_Back.Reset(false);
    }
    m_Back.Play();
    m_Front.Play();
    m_Eyes.Play();
}

// Expects the transform at the orb's centre. Up to 1 the timer drives the bounce in; from 1 to 2
// the text rises, grows and fades. At 1.5 it is 25 units up, at scale 1.1 and alpha 127. Without a
// font the gain effect is still drawn.
void KryGUIBall::DrawGainPopup() {
    if (m_PopupTimer > 0 && m_Font) {
        const std::string text = "+" + std::to_string(u32(m_PopupAmount));
        f32 scale = 1, rise = 0;
        u32 alpha = 255;
        if (m_PopupTimer <= 1) {
            scale = Vek::EaseOutBounce(m_PopupTimer);
        } else {
            const f32 u = m_PopupTimer - 1;
            rise = -50 * EaseInOutQuad(u);
            scale = 1 + 0.2f * u;
            // The lower bound matters once the timer passes 2: a negative float must not be
            // converted to an unsigned value.
            alpha = u32(std::max(0.0f, (1 - u) * 255));
        }
        m_Font->RenderTextInRectScale(Vek::TextRect{-100, rise - 30, 100, 30}, 0,
                                      Vek::kTextCenter | Vek::kTextCenterVertically, text.c_str(), scale,
                                      Vek::Color((std::min(alpha, 255u) << 24) | 0xFFFFFFu), 1.2f);
    }
    if (m_GainEffect && m_GainEffect->GetEffect()) {
        auto* object = dynamic_cast<Vek::EffectInstObj*>(m_GainEffect);
        m_GainEffect->FlushPendingUpdate(object ? object->m_Rotation : 0.0f, 0, 0, 0, 1.0f);
        // Set after the effect has drawn, so that later drawing does not depend on the blend mode
        // it leaves.
        Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendAlpha);
    }
}

// Each call draws new numbers, so a frame's offset has to be taken once and kept, as DrawLiquids
// does in m_FrameShake.
void KryGUIBall::GetShakeOffset(Vek::Point2D_f32& out) const {
    if (!(m_ShakeStrength > 0)) {
        out = Vek::Point2D_f32(0, 0);
        return;
    }
    Vek::RandomEngine& random = Vek::GetRandomEngine();
    // The cast comes before the subtraction, which would wrap in unsigned arithmetic. A draw of 35
    // at strength 0.5 gives 7.5.
    const f32 x = f32(s32(random.NextBelow(41)) - 20) * m_ShakeStrength;
    const f32 y = f32(s32(random.NextBelow(41)) - 20) * m_ShakeStrength;
    out = Vek::Point2D_f32(x, y);
}

// The sine arguments are shifted so that the scale is continuous where the pieces meet: 0 at pi,
// 0.4 at both ends of the plateau, 0 at 2 pi + 2 and at the end. The phase runs at 4 per unit of
// time except on the plateau, where it runs at 1; without a hold, a pulse lasts about 4.4. A hold
// that begins during the fall or the last dip freezes phase and scale until it ends.
void KryGUIBall::UpdatePulse(VekTime dt) {
    if (!(m_PulsePhase > -1)) return;
    f32& p = m_PulsePhase;
    if (p < kPi) {
        p += 4 * dt;
        m_PulseScale = -0.1f * std::sin(p);
    } else if (p < 1.5f * kPi) {
        p += 4 * dt;
        m_PulseScale = 0.4f * std::sin(p - kPi);
    } else if (p < kPlateauEnd) {
        p += dt;
        // Capped at the plateau's end, no further branch applies while the hold lasts, and the
        // fall later starts from the full 0.4.
        if (m_PulseHold) p = std::min(p, kPlateauEnd);
        m_PulseScale = 0.4f;
    } else if (!m_PulseHold && p < 2 * kPi + 2) {
        p += 4 * dt;
        m_PulseScale = 0.4f * std::sin(p - (kPi + 2));
    } else if (!m_PulseHold && p < 3 * kPi + 2) {
        p += 4 * dt;
        Stop(m_PulseEffectA);
        Stop(m_PulseEffectB);
        m_PulseScale = -0.1f * std::sin(p - (2 * kPi + 2));
    }
    // Back to -1, the rest value that the test at the top and RaiseWings look for.
    if (p > 3 * kPi + 2) {
        p = -1;
        m_PulseScale = 0;
        Stop(m_PulseEndEffect);
    }
}

void KryGUIBall::DrawPlateNumbers(Vek::Font* font, const char* current, Vek::Color currentColor, const char* highest,
                                  Vek::Color highestColor) {
    if (!font) return;
    constexpr f32 kScale = 1.2f, kHalf = 30.0f, kGap = 4.0f;
    // Centred in its half, a text reaches (half + width) / 2 towards the
    // separator; one that would come nearer than the gap is set off it.
    auto draw = [&](const char* text, Vek::Color color, f32 side) {
        const Vek::TextRect r = font->GetTextRectScale(0, 0, text, kScale);
        // With these constants a text up to 22 units wide is centred. One of 30 would reach 30
        // units towards the separator, more than the 26 allowed, so on the left it is
        // right-aligned to end at -4.
        const bool centred = (kHalf + r.m_Right - r.m_Left) / 2 <= kHalf - kGap;
        const f32 inner = centred ? 0.0f : side * kGap, outer = side * (centred ? kHalf : kHalf + 40);
        const u32 flags = centred ? Vek::kTextCenter : side < 0 ? Vek::kTextAlignRight : 0u;
        // On the left side the inner edge is the larger x, hence the min and max.
        font->RenderTextInRectScale({std::min(inner, outer), 60, std::max(inner, outer), 83}, 0,
                                    flags | Vek::kTextAlignBottom, text, kScale, color);
    };
    draw(current, currentColor, -1.0f);
    draw(highest, highestColor, 1.0f);
}

// The level's target, of which the liquid takes the last part.
LumSharedRenderTargetBase& KryGUIBall::LiquidTarget() { return KryLevelTarget(); }

Vek::ScreenRect KryGUIBall::LiquidPart(s32 square) {
    return LiquidTarget().Part(kKryLiquidPart, kLiquidSquares * square, square);
}

void KryGUIBall::DrawLiquids(std::span<KryGUIBall* const> orbs) {
    if (orbs.empty()) return;
    // Done before the pass begins, so an orb has its offset and its mark even if BeginRender
    // fails, and its Render does not start a second pass.
    for (KryGUIBall* orb : orbs) {
        orb->GetShakeOffset(orb->m_FrameShake);
        orb->m_LiquidDrawn = true;
    }
    // The screen's pixels a unit, from the viewport drawn to and the units
    // projected on it.
    const Vek::ScreenRect view = Vek::Graphics::GetViewport(), units = Vek::Graphics::GetScreenProjection();
    const f32 pixels = units.m_Bottom > units.m_Top ? f32(view.m_Bottom - view.m_Top) / f32(units.m_Bottom - units.m_Top)
                                                    : 1.0f;
    // A viewport 1080 pixels high showing 1200 units gives 0.9 pixels a unit and a square of 230
    // texels. The square never exceeds 256, even on denser screens.
    const s32 square = std::clamp(s32(std::lround(f32(kLiquidSquare) * pixels)), 16, kLiquidSquare);
    LumSharedRenderTargetBase& target = LiquidTarget();
    constexpr s32 kWidth = kLiquidSquares * kLiquidSquare;
    const Vek::ScreenRect part = LiquidPart(square);
    if (!target.BeginRender(part, {0, 0, kWidth, kLiquidSquare}, true)) return;
    Vek::Graphics::SetClipRect(nullptr);
    const GfxMatrix at = Vek::Graphics::GetTransform();
    const u32 w = target.GetTextureWidth(), h = target.GetTextureHeight();
    const f32 k = LiquidTexelsPerUnit(target);
    const f32 l = f32(part.m_Left), t = f32(part.m_Top);
    // Only the texels each disc shows are read: those, whole and a texel
    // more each side within the part, are cleared and drawn, not the rest
    // of the part (a clear of part of a target is a drawn quad).
    static std::vector<Vek::ScreenRect> shown;
    // The list is static and keeps its storage between frames, so it must be emptied here, and no
    // DrawLiquid may call back into this function.
    shown.clear();
    for (KryGUIBall* orb : orbs) {
        const Vek::ClipRect texels = DiscTexels(LiquidUv(orb->m_LiquidSquare, target), w, h);
        const Vek::ScreenRect box{std::max(part.m_Left, s32(std::floor(texels.m_Left)) - 1),
                                  std::max(part.m_Top, s32(std::floor(texels.m_Top)) - 1),
                                  std::min(part.m_Right, s32(std::ceil(texels.m_Right)) + 1),
                                  std::min(part.m_Bottom, s32(std::ceil(texels.m_Bottom)) + 1)};
        shown.push_back(box);
        target.ClearRect(box, 0xFF000000u);
    }
    for (KryGUIBall* orb : orbs) {
        // Each orb starts from the pass's own transform; otherwise the offsets of the orb before
        // it would add up.
        Vek::Graphics::SetTransform(at);
        Vek::Graphics::TranslateTransform(orb->m_FrameShake.m_X, orb->m_FrameShake.m_Y);
        Vek::Graphics::TranslateTransform(f32(orb->m_LiquidSquare * kLiquidSquare), 0);
        // The texels the disc shows, in units of the part.
        const Vek::ClipRect texels = DiscTexels(LiquidUv(orb->m_LiquidSquare, target), w, h);
        // Measured from the part's corner, not the orb's square: at one texel a unit, square 1
        // gets 302 to 466 across.
        orb->DrawLiquid({(texels.m_Left - l) / k, (texels.m_Top - t) / k, (texels.m_Right - l) / k,
                         (texels.m_Bottom - t) / k});
    }
    // The target keeps alpha for another part; the discs lay the liquid over
    // the level as an opaque picture. The largest of each channel with black
    // at alpha 1 keeps the colours and makes every texel the discs show
    // opaque.
    const u32 mode = Vek::Graphics::GetBlendMode();
    // The boxes are in units of the whole part, so the last orb's translation has to go first.
    Vek::Graphics::ResetTransform();
    Vek::Graphics::SetTexture(nullptr);
    // For example, 0x40302010 becomes 0xFF302010.
    Vek::Graphics::SetBlendMode(Vek::Graphics::kBlendMax);
    for (const Vek::ScreenRect& r : shown)
        if (r.m_Left < r.m_Right && r.m_Top < r.m_Bottom)
            Vek::Graphics::DrawRect((f32(r.m_Left) - l) / k, (f32(r.m_Top) - t) / k, (f32(r.m_Right) - l) / k,
                                    (f32(r.m_Bottom) - t) / k, 0, 0xFF000000u);
    Vek::Graphics::SetBlendMode(mode);
    target.EndRender();
}

// Derived from the part's actual rows, so it includes the rounding of the square: 230 rows give
// 0.8984, not 0.9.
f32 KryGUIBall::LiquidTexelsPerUnit(const LumSharedRenderTargetBase& target) {
    const Vek::ScreenRect part = target.PartAt(kKryLiquidPart);
    const s32 rows = part.m_Bottom - part.m_Top;
    return rows > 0 ? f32(rows) / f32(kLiquidSquare) : 1.0f;
}

// Clearing the mark makes the liquid good for one Render. The offset is read after DrawLiquids,
// which sets it, and the transform stays moved for the caller.
void KryGUIBall::TakeFrameLiquid() {
    if (!m_LiquidDrawn) {
        KryGUIBall* self = this;
        DrawLiquids({&self, 1});
    }
    m_LiquidDrawn = false;
    Vek::Graphics::TranslateTransform(m_FrameShake.m_X, m_FrameShake.m_Y);
}

Vek::ClipRect KryGUIBall::LiquidUv(u32 square, u32 width, u32 height, f32 texelsPerUnit, s32 left, s32 top) {
    if (!width || !height || !(texelsPerUnit > 0)) return {};
    // The middle 160 units of the square.
    constexpr f32 kShown = 160, kMargin = (kLiquidSquare - kShown) / 2;
    // Square 1 at one texel a unit in a 512 x 256 texture starts at texel 304 and ends at 464, so
    // u runs from 0.59375 to 0.90625 and v from 0.1875 to 0.8125.
    const f32 k = texelsPerUnit, x = f32(left) + (f32(square * kLiquidSquare) + kMargin) * k;
    const f32 y = f32(top) + kMargin * k;
    return {x / f32(width), y / f32(height), (x + kShown * k) / f32(width), (y + kShown * k) / f32(height)};
}

Vek::ClipRect KryGUIBall::LiquidUv(u32 square, const LumSharedRenderTargetBase& target) {
    const Vek::ScreenRect part = target.PartAt(kKryLiquidPart);
    return LiquidUv(square, target.GetTextureWidth(), target.GetTextureHeight(), LiquidTexelsPerUnit(target),
                    part.m_Left, part.m_Top);
}

// Turns texture coordinates back into texels: 304 to 464 becomes 302 to 466. The result is not
// limited to the texture; DrawLiquids clamps it to the part.
Vek::ClipRect KryGUIBall::DiscTexels(const Vek::ClipRect& uv, u32 width, u32 height) {
    const f32 w = f32(width), h = f32(height);
    return {uv.m_Left * w - 2, uv.m_Top * h - 2, uv.m_Right * w + 2, uv.m_Bottom * h + 2};
}

Vek::ClipRect KryGUIBall::DiscInterior(f32 radius) {
    // The disc's sides lie radius cos(pi / 32) = 0.995 radius out; the
    // square's corners sqrt(2) 0.69 radius = 0.976 radius.
    const f32 half = 0.69f * std::max(radius, 0.0f);
    return {-half, -half, half, half};
}

// Builds the disc from 32 wedges, starting at the top. Texture coordinates follow the position in
// the bounding square, so the centre shows the middle of uv.
void KryGUIBall::DrawTexturedDisc(f32 cx, f32 cy, f32 radius, const Vek::ClipRect& uv) {
    // Also keeps the division by size below from dividing by zero.
    if (!(radius > 0)) return;
    const f32 size = 2 * radius, du = uv.m_Right - uv.m_Left, dv = uv.m_Bottom - uv.m_Top;
    auto vertex = [&](f32 x, f32 y) {
        return Vek::BasicVertex{x, y, 0, 0xFFFFFFFFu, (x - (cx - radius)) / size * du + uv.m_Left,
                                (y - (cy - radius)) / size * dv + uv.m_Top};
    };
    const Vek::BasicVertex centre = vertex(cx, cy);
    for (u32 i = 0; i < 32; ++i) {
        // A wedge's end angle is computed just like the next one's start, so neighbours share
        // exact edge points and leave no seam.
        const f32 a0 = f32(i) * kPi / 16, a1 = f32(i + 1) * kPi / 16;
        // AddQuad takes four corners, so the centre is given twice and the quad collapses to a
        // triangle.
        const Vek::BasicVertex quad[4] = {centre, vertex(cx + radius * std::sin(a0), cy - radius * std::cos(a0)),
                                          vertex(cx + radius * std::sin(a1), cy - radius * std::cos(a1)), centre};
        Vek::Graphics::AddQuad(quad);
    }
}

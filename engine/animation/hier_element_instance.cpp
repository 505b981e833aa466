/*
 * Draws, updates, hit-tests and measures hierarchy elements for the instance passed in. Drawing
 * takes the alpha of the instance's part datum together with the placement and colour of the draw
 * entry. Sprites go straight to the texture, while particle elements find an effect by key in an
 * emitter part's datum and pass it the placement. Outline elements lend their polygon and its
 * measurements to that effect before each update or flush.
 */
#include "engine/animation/hier_element_instance.h"

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_polygon.h"
#include "engine/core/root/noise.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cmath>

namespace Vek {

VEK_IMPLEMENT_CLASS(HierMPParticleInstance, "HierMPParticleInstance",
                    ClassSpec<HierMPParticleInstance>().Base<EffectInstanceBase>().Base<IPolyProvider>())

namespace {

// What the wobble hook needs of one sprite drawing.
struct Wobble {
    f32 m_Left, m_Top, m_Right, m_Bottom;
    f32 m_Z, m_Power;
};

// Moves each corner by two noise values times the power. The samples depend on the sprite's scaled
// edges and on z, so the corners drift as z advances with time, and two sprites with equal edges
// at the same z wobble alike.
bool WobbleQuad(BasicVertex* quad, void* user) {
    const Wobble& w = *static_cast<const Wobble*>(user);
    const f32 L = w.m_Left, T = w.m_Top, R = w.m_Right, B = w.m_Bottom, z = w.m_Z, P = w.m_Power;
    const f32 d[4][2] = {
        {PerlinNoise3D(L, T, z), PerlinNoise3D(T, L, z)},
        {PerlinNoise3D(L * L, T - L, z), PerlinNoise3D((L - T) * T, L, z)},
        {PerlinNoise3D(T + 2 * R, B, z), PerlinNoise3D(B + 2 * R, T, z)},
        {PerlinNoise3D(3.1f * R, B, z), PerlinNoise3D(T, L, z)},
    };
    for (int i = 0; i < 4; ++i) {
        quad[i].m_X += d[i][0] * P;
        quad[i].m_Y += d[i][1] * P;
    }
    return true;
}

// The colour with its alpha byte scaled by a (the low 8 bits of the
// truncated product; 0 for a product no integer holds: a saved alpha is
// outside input).
Color WithAlpha(Color c, f32 a) {
    // An alpha of 200 at 0.5 gives 100. A product above 255 wraps instead of clamping: 255 at 1.5
    // truncates to 382, whose low 8 bits are 126.
    c.SetA(LowByte(f32(c.A()) * a));
    return c;
}

}  // namespace

HierIBodyPartInstance* HierElementInstance::PartData(const HierHierarchyInstance* instance) const {
    return instance ? instance->GetPartData(m_PartIndex) : nullptr;
}

bool HierElementInstance::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    return io.Version(1, 1, 1);
}

// ---- sprites ------------------------------------------------------------------

Point2D_f32 HierSpriteInstance::SpritePosition(const HierHierarchyInstance* instance,
                                               const HierDrawEntry& entry) const {
    // An entry x of 100, a draw offset of 5, a hot spot offset of 3 and an element offset of 20
    // give 122. Draw, HitTest and ExtendBounds share this, so they agree on the place.
    const HierElementSprite* s = Sprite();
    const Point2D_f32 offset = instance ? instance->GetDrawOffset() : Point2D_f32();
    return Point2D_f32(entry.m_X + offset.m_X - f32(s->m_HotSpotOffset.m_X) + f32(s->m_Offset.m_X),
                       entry.m_Y + offset.m_Y - f32(s->m_HotSpotOffset.m_Y) + f32(s->m_Offset.m_Y));
}

bool HierSpriteInstance::Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance,
                              const HierDrawEntry& entry) {
    HierIBodyPartInstance* datum = PartData(instance);
    // A datum also proves that the instance is not null, so the code below uses it unchecked.
    // Having nothing to draw still returns true.
    if (!texture || !datum || datum->m_Alpha == 0) return true;
    const f32 a = datum->m_Alpha;
    // A pass that already draws in one flat colour (an outline) keeps it; the
    // flash's colour and mode are set only for this sprite, then given back.
    const u32 mode = Graphics::GetTextureCombineMode();
    const bool addColor = entry.m_AddColor.A() != 0 && mode != 2;
    // Read before it is overwritten; no return lies between here and the restore at the end.
    const u32 constant = addColor ? Graphics::GetTextureConstantColor() : 0;
    if (addColor) {
        Graphics::SetTextureCombineMode(2);
        Graphics::SetTextureConstantColor(entry.m_AddColor.m_Value);
    }
    const HierElementSprite* s = Sprite();
    const Point2D_f32 p = SpritePosition(instance, entry);
    const u32 id = u32(s->m_SpriteId);
    const f32 sx = entry.m_ScaleX * s->m_Scale.m_X, sy = entry.m_ScaleY * s->m_Scale.m_Y;
    const Color color = WithAlpha(entry.m_Color, a);
    const SpriteEntry* e = texture->GetSprite(id);
    if (e && instance->GetWobbleEnabled() && datum->m_Part->m_WobbleAllowed) {
        // Edges are relative to the hot spot and already scaled: hot spot x 10, width 32 and scale
        // 2 give left -20 and right 44.
        Wobble w{-f32(e->m_HotX) * sx,
                 -f32(e->m_HotY) * sy,
                 (f32(e->Width()) - f32(e->m_HotX)) * sx,
                 (f32(e->Height()) - f32(e->m_HotY)) * sy,
                 instance->GetTime() * instance->GetWobbleSpeed(),
                 instance->GetWobblePower()};
        texture->DrawSpriteWithCallback(p.m_X, p.m_Y, id, entry.m_Rotation, sx, sy, 0, color, &WobbleQuad, &w);
    } else if (s->m_Scale.m_X == 1 && s->m_Scale.m_Y == 1 && entry.m_ScaleX == 1 && entry.m_ScaleY == 1 &&
               entry.m_Rotation == 0) {
        // Taken only when no scale or rotation applies, as this call has no parameters for them.
        texture->BlitSprite(p.m_X, p.m_Y, id, 0, color);
    } else {
        texture->DrawSprite(p.m_X, p.m_Y, id, entry.m_Rotation, sx, sy, 0, color);
    }
    if (addColor) {
        Graphics::SetTextureCombineMode(mode);
        Graphics::SetTextureConstantColor(constant);
    }
    return true;
}

bool HierSpriteInstance::HitTest(Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry,
                                 const Point2D_f32& point) {
    HierIBodyPartInstance* datum = PartData(instance);
    // A part with zero alpha is not drawn, so it cannot be hit either. The wobble is not taken
    // into account below.
    if (!texture || !datum || datum->m_Alpha == 0) return false;
    const HierElementSprite* s = Sprite();
    const Point2D_f32 p = SpritePosition(instance, entry);
    return texture->HitTestSprite(u32(s->m_SpriteId), entry.m_Rotation, entry.m_ScaleX * s->m_Scale.m_X,
                                  entry.m_ScaleY * s->m_Scale.m_Y, point.m_X, point.m_Y, true, 200, p.m_X, p.m_Y);
}

void HierSpriteInstance::ExtendBounds(HierRect& rect, Texture* texture, HierHierarchyInstance* instance,
                                      const HierDrawEntry& entry) {
    const HierElementSprite* s = Sprite();
    const SpriteEntry* e = texture ? texture->GetSprite(u32(s->m_SpriteId)) : nullptr;
    // A missing sprite leaves the rectangle as it was. The part's alpha is not consulted here.
    if (!e) return;
    const Point2D_f32 p = SpritePosition(instance, entry);
    // A rectangle without area restarts as a point at the hot spot; otherwise the zeros of a fresh
    // HierRect would stretch the bounds to the origin.
    if ((rect.m_Bottom - rect.m_Top) * (rect.m_Right - rect.m_Left) == 0) rect = {p.m_X, p.m_Y, p.m_X, p.m_Y};
    const f32 sx = entry.m_ScaleX * s->m_Scale.m_X, sy = entry.m_ScaleY * s->m_Scale.m_Y;
    const f32 hx = f32(e->m_HotX), hy = f32(e->m_HotY), w = f32(e->Width()), h = f32(e->Height());
    f32 left, top, right, bottom;
    if (entry.m_Rotation == 0) {
        left = p.m_X - hx * sx;
        right = left + w * sx;
        top = p.m_Y - hy * sy;
        bottom = top + h * sy;
    } else {
        // Corners relative to the hot spot, turned about it and then boxed: a 32 by 10 sprite at a
        // quarter turn becomes 10 wide and 32 high.
        const Point2D_f32 corners[4] = {
            {-hx * sx, -hy * sy}, {(w - hx) * sx, -hy * sy}, {-hx * sx, (h - hy) * sy}, {(w - hx) * sx, (h - hy) * sy}};
        left = top = INFINITY;
        right = bottom = -INFINITY;
        for (Point2D_f32 c : corners) {
            c.Rotate(entry.m_Rotation);
            left = std::min(left, p.m_X + c.m_X);
            right = std::max(right, p.m_X + c.m_X);
            top = std::min(top, p.m_Y + c.m_Y);
            bottom = std::max(bottom, p.m_Y + c.m_Y);
        }
    }
    rect.m_Left = std::min(rect.m_Left, left);
    rect.m_Top = std::min(rect.m_Top, top);
    rect.m_Right = std::max(rect.m_Right, right);
    rect.m_Bottom = std::max(rect.m_Bottom, bottom);
}

// ---- particle effects ---------------------------------------------------------

bool HierEffectElementInstance::Serialize(ObjectSerializator* ser) {
    BlockIO io(ser);
    // The base version is not called, since it would add a second version byte. A loaded offset
    // replaces the one copied from the element at construction.
    if (!io.Version(1, 1, 1)) return false;
    io.Point(m_Offset);
    return io.Ok();
}

EffectInstanceBase* HierEffectElementInstance::FindEffect(HierHierarchyInstance* instance, const VekString& key,
                                                          HierIBodyPartInstance** datum) const {
    // The datum is handed out even when no effect is found, and may itself be null.
    HierIBodyPartInstance* d = PartData(instance);
    *datum = d;
    HierBodyPartMPEmitterInstance* emitter = d ? d->AsEmitter() : nullptr;
    return emitter ? emitter->FindEffect(key) : nullptr;
}

bool HierParticleEffectInstance::Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) {
    HierIBodyPartInstance* d;
    EffectInstanceBase* e = FindEffect(instance, Key(), &d);
    if (!e) return true;
    const f32 x = m_Offset.m_X + entry.m_X, y = m_Offset.m_Y + entry.m_Y;
    // A found effect implies a datum with an emitter, so neither is checked again.
    e->Update(dt, entry.m_Rotation, x, y, m_Offset.m_Z, d->m_Alpha);
    HierBodyPartMPEmitterInstance* emitter = d->AsEmitter();
    // The pending flag belongs to the part's emitter, not to this one effect; the emitter is given
    // this element's placement.
    if (emitter->m_FfwdPending) emitter->FastForward(x, y, m_Offset.m_Z, entry.m_Rotation, d->m_Alpha);
    return true;
}

bool HierParticleEffectInstance::Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance,
                                      const HierDrawEntry& entry) {
    HierIBodyPartInstance* d;
    EffectInstanceBase* e = FindEffect(instance, Key(), &d);
    if (!e || d->m_Alpha == 0) return true;
    // Entry alpha 51 with a part alpha of 0.5 gives 0.2 * 0.5 = 0.1.
    e->FlushPendingUpdate(entry.m_Rotation, m_Offset.m_X + entry.m_X, m_Offset.m_Y + entry.m_Y, m_Offset.m_Z,
                          f32(entry.m_Color.A()) / 255.0f * d->m_Alpha);
    Graphics::SetBlendMode(1);
    return true;
}

EffectInstanceBase* HierMPParticleEffectInstance::FedEffect(HierHierarchyInstance* instance,
                                                            HierIBodyPartInstance** datum) const {
    HierElementPEffectMP* element = Outline();
    HierPolygon* polygon = element->GetPolygon();
    // Looked up before the outline is checked, so the caller gets the datum even when the outline
    // makes this return null; Update relies on that.
    EffectInstanceBase* e = FindEffect(instance, element->m_Key, datum);
    if (!e || !polygon || polygon->m_Points.size() < 3) return nullptr;
    if (auto* provider = VekCast<HierMPParticleInstance>(e)) {
        // The provider borrows the polygon's points, so the polygon must outlive their use.
        // Feeding on each call also replaces an outline that another element with the same key has
        // left.
        provider->m_Points = &polygon->m_Points;
        provider->m_Length = element->m_OutlineLength;
        provider->m_Max = element->m_MaxCorner;
        provider->m_Min = element->m_MinCorner;
    }
    return e;
}

bool HierMPParticleEffectInstance::Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) {
    HierIBodyPartInstance* d = nullptr;
    const f32 x = m_Offset.m_X + entry.m_X, y = m_Offset.m_Y + entry.m_Y;
    if (EffectInstanceBase* e = FedEffect(instance, &d))
        e->Update(dt, entry.m_Rotation, x, y, m_Offset.m_Z, d->m_Alpha);
    HierBodyPartMPEmitterInstance* emitter = d ? d->AsEmitter() : nullptr;
    // Checked separately from FedEffect, which also returns null for fewer than 3 points: with a
    // 2-point polygon the update is skipped, but a pending fast-forward still runs.
    if (emitter && Outline()->GetPolygon() && emitter->FindEffect(Outline()->m_Key) && emitter->m_FfwdPending)
        emitter->FastForward(x, y, m_Offset.m_Z, entry.m_Rotation, d->m_Alpha);
    return true;
}

bool HierMPParticleEffectInstance::Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance,
                                        const HierDrawEntry& entry) {
    HierIBodyPartInstance* d = PartData(instance);
    if (!d || d->m_Alpha == 0) return true;
    if (EffectInstanceBase* e = FedEffect(instance, &d))
        e->FlushPendingUpdate(entry.m_Rotation, entry.m_X, entry.m_Y, 0, f32(entry.m_Color.A()) / 255.0f * d->m_Alpha);
    Graphics::SetBlendMode(1);
    return true;
}

const std::vector<Point2D_f32>& HierMPParticleInstance::GetPolyPoints() {
    // Gives the returned reference something to refer to before the first feed.
    static const std::vector<Point2D_f32> none;
    return m_Points ? *m_Points : none;
}

}  // namespace Vek

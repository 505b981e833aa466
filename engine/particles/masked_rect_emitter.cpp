/*
 * Emits particles over a rectangle with a density shaped by a sprite's pixels. UpdateMask reads
 * the sprite back from its texture and turns one channel into a byte per pixel; the setters and
 * loading call it, so the mask follows the settings. Emit draws a random spot for each candidate,
 * tests it against the mask cell under it, and places and launches the survivors in the element's
 * frame. When no mask could be built, every candidate survives.
 */
#include "engine/particles/masked_rect_emitter.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/graphics/device_texture.h"
#include "engine/graphics/pixel_buffer.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/particle_io.h"

#include <algorithm>
#include <cmath>

namespace Vek {

namespace {

void RegisterMaskedProps(CppClass* c) {
    using E = MaskedRectEmitter;
    c->AddValueProperty(MakeGetSetProp<&E::GetMaskTexture, &E::SetMaskTexture>("Mask Tex.", Texture::StaticGetClass()));
    c->AddValueProperty(MakeGetSetProp<&E::GetMaskSprite, &E::SetMaskSprite>("Mask Sprite"));
    c->AddValueProperty(MakeGetSetProp<&E::GetMaskChannel, &E::SetMaskChannel>("Mask Channel"));
    RegisterEmitterGroupProps(c);
    c->AddValueProperty(MakeGetSetProp<&E::GetMaskMultiply, &E::SetMaskMultiply>("Mask Multiply"));
}

// The chosen component of a pixel, 0 to 255.
f32 Component(u32 pixel, u8 channel) {
    const Color c(pixel);
    switch (channel) {
        case MaskedRectEmitter::kChannelAlpha: return c.A();
        case MaskedRectEmitter::kChannelRed: return c.R();
        case MaskedRectEmitter::kChannelGreen: return c.G();
        case MaskedRectEmitter::kChannelBlue: return c.B();
        // UpdateMask turns away channels above the mean before calling this, so in practice this
        // case is the mean of the three colours without alpha: 30, 60 and 90 give 60.
        default: return f32((f64(c.B()) + c.G() + c.R()) / 3.0);
    }
}

}  // namespace

VEK_IMPLEMENT_CLASS(MaskedRectEmitter, "MaskedRectEmitter",
                    ClassSpec<MaskedRectEmitter>().ByName().Stored().Props(&RegisterMaskedProps).Base<RectEmitter>())

u32 MaskedRectEmitter::MaskCell(u32 cells, f32 fraction) {
    // The test for 0 cells keeps cells - 1 from wrapping round to the largest u32.
    return cells ? std::min(cells - 1, WholeU32(f32(cells) * fraction)) : 0;
}

void MaskedRectEmitter::SetMaskTexture(Texture* texture) {
    m_MaskTexture = texture;
    UpdateMask();
}

void MaskedRectEmitter::SetMaskSprite(const u32& sprite) {
    m_MaskSprite = sprite;
    UpdateMask();
}

void MaskedRectEmitter::SetMaskChannel(const u8& channel) {
    m_MaskChannel = channel;
    UpdateMask();
}

void MaskedRectEmitter::SetMaskMultiply(const f32& multiply) {
    m_MaskMultiply = multiply;
    UpdateMask();
}

void MaskedRectEmitter::UpdateMask() {
    // Emptying the mask and zeroing its size is what Emit recognises as unmasked.
    auto drop = [this] {
        m_Mask.clear();
        m_MaskWidth = m_MaskHeight = 0;
    };
    if (!m_MaskTexture) return drop();
    const SpriteEntry* sprite = m_MaskTexture->GetSprite(m_MaskSprite);
    if (!sprite || sprite->IsComposite()) {
        Log(kLogWarning, "MaskedRectEmitter::UpdateMask() -> Can't extract mask - invalid sprite id "
                                      "(multisprite or out of range)");
        return drop();
    }
    const u32 w = sprite->Width(), h = sprite->Height();
    // A change of size starts from zeros, while an equal size keeps the old bytes. This shows when
    // the channel is undefined below: the mask then holds either its earlier content or only
    // zeros, and zeros let nothing through.
    if (m_MaskWidth != w || m_MaskHeight != h || m_Mask.size() != size_t(w) * h) m_Mask.assign(size_t(w) * h, 0);
    m_MaskWidth = w;
    m_MaskHeight = h;
    PixelBuffer pixels(w, h);
    // The sprite's corner is stored as a fraction of the texture: 0.25 on a texture 256 wide gives
    // column 64.
    const u32 x = WholeU32(f32(m_MaskTexture->GetWidth()) * sprite->m_LeftU);
    const u32 y = WholeU32(f32(m_MaskTexture->GetHeight()) * sprite->m_TopV);
    if (w == 0 || h == 0 || pixels.Empty() ||
        !Graphics::CopyImageFromTexture(pixels, m_MaskTexture->GetDeviceTexture(), x, y, w, h)) {
        Log(kLogWarning, "Failed to extract mask from texture...");
        return drop();
    }
    // Channels beyond 4 are not defined: the mask keeps what it holds.
    if (m_MaskChannel > kChannelMean) return;
    for (size_t i = 0; i < m_Mask.size(); ++i) {
        const f32 v = Component(pixels.m_Pixels[i], m_MaskChannel) * m_MaskMultiply;
        // Clamping comes before the cast because converting an out-of-range float to u8 is
        // undefined. A component of 200 with a multiplier of 1.5 gives 300 and is stored as 255.
        m_Mask[i] = u8(std::clamp(std::trunc(std::isnan(v) ? 0.0f : v), 0.0f, 255.0f));
    }
}

bool MaskedRectEmitter::Serialize(ObjectSerializator* ser) {
    if (!RectEmitter::Serialize(ser)) return false;
    // Version 2 keeps the channel, which version 1 blocks lacked (read as 0).
    BlockIO io(ser);
    u8 version = 0;
    if (!io.Version(2, 1, 2, &version)) return false;
    io.U32(m_MaskSprite).TextureRef(m_MaskTexture).F32(m_MaskMultiply);
    if (io.Loading()) m_MaskChannel = kChannelAlpha;
    if (version >= 2) io.U8(m_MaskChannel);
    if (!io.Ok()) return false;
    // The mask itself is not stored. It is rebuilt once all its settings have been read.
    if (io.Loading()) UpdateMask();
    return true;
}

s32 MaskedRectEmitter::StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                                    EffectInstanceBase* instance) {
    return StepEmitting(this, dt, x, y, z, rotation, alpha, render, data, instance);
}

s32 MaskedRectEmitter::Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance,
                            const EffectPlacement& placement) {
    using namespace ParticleRandom;
    const s32 n = GetEmitCount(dt, record, instance);
    if (n <= 0) return 0;
    const f32 r = placement.m_Rotation;
    const f32 s = r != 0 ? std::sin(r) : 0.0f, c = r != 0 ? std::cos(r) : 1.0f;
    const bool masked = !m_Mask.empty() && m_MaskWidth > 0 && m_MaskHeight > 0;
    const f32 te = instance->GetEffectTime();
    s32 made = 0;
    for (s32 i = 0; i < n; ++i) {
        // The same two draws choose the mask cell and the position, so a particle appears exactly
        // where its candidate was tested.
        const f32 rx = Unit();
        const f32 ry = Unit();
        if (masked) {
            const u32 column = MaskCell(m_MaskWidth, rx), row = MaskCell(m_MaskHeight, ry);
            // Thresholds run from 2 to 255. A mask value of 128 passes 127 of the 254, which is
            // half.
            const u32 threshold = Word() % 254 + 2;
            // A rejected candidate is not drawn again, so a sparse mask lowers the number emitted
            // below n.
            if (m_Mask[size_t(row) * m_MaskWidth + column] < threshold) continue;
        }
        Particle* p = NewParticle(te, u32(i));
        // The rectangle is centred on m_Position: with a width of 100, rx = 0.25 lands 25 to the
        // left of it.
        const f32 lx = m_Position.m_X + (rx - 0.5f) * m_RectSize.m_X;
        const f32 ly = m_Position.m_Y + (ry - 0.5f) * m_RectSize.m_Y;
        p->m_X = placement.m_X + (r != 0 ? lx * c - ly * s : lx);
        p->m_Y = placement.m_Y + (r != 0 ? lx * s + ly * c : ly);
        const f32 vx = m_Speed.m_X + Signed() * m_SpeedVariation.m_X;
        const f32 vy = m_Speed.m_Y + Signed() * m_SpeedVariation.m_Y;
        // The velocity turns with the same angle as the position, so particles keep their
        // direction relative to the rotated rectangle.
        p->m_VX = r != 0 ? vx * c - vy * s : vx;
        p->m_VY = r != 0 ? vx * s + vy * c : vy;
        p->m_Angle += r;
        AddParticle(record, p);
        ++made;
    }
    return made;
}

}  // namespace Vek

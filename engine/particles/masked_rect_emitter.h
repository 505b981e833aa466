#pragma once
// A rectangular emitter whose candidates survive by a byte mask taken from
// one channel of a sprite: a mask value m keeps a candidate with the chance
// (m - 1) / 254, never for 0 and 1, always for 255.

#include "engine/particles/rect_emitter.h"

#include <vector>

namespace Vek {

class MaskedRectEmitter : public RectEmitter {
    VEK_DECLARE_CLASS(MaskedRectEmitter)
    static constexpr u8 kChannelAlpha = 0;
    static constexpr u8 kChannelRed = 1;
    static constexpr u8 kChannelGreen = 2;
    static constexpr u8 kChannelBlue = 3;
    static constexpr u8 kChannelMean = 4;

    explicit MaskedRectEmitter(const VekString& name = VekString("unnamed")) : RectEmitter(name) {}

    s32 StepInstance(f32 dt, f32 x, f32 y, f32 z, f32 rotation, f32 alpha, bool render, void* data,
                     EffectInstanceBase* instance) override;
    // The rectangular emitter's block, then the mask settings.
    bool Serialize(ObjectSerializator* ser) override;
    s32 Emit(f32 dt, EmitterInstanceData* record, EffectInstanceBase* instance, const EffectPlacement& placement);

    // Rebuilds the mask from the texture, sprite, channel and multiplier.
    void UpdateMask();

    // Each setter rebuilds the mask.
    Texture* GetMaskTexture() const { return m_MaskTexture.Get(); }
    void SetMaskTexture(Texture* texture);
    u32 GetMaskSprite() const { return m_MaskSprite; }
    void SetMaskSprite(const u32& sprite);
    u8 GetMaskChannel() const { return m_MaskChannel; }
    void SetMaskChannel(const u8& channel);
    f32 GetMaskMultiply() const { return m_MaskMultiply; }
    void SetMaskMultiply(const f32& multiply);

    // The cell of a fraction in [0, 1] among cells; a fraction of exactly 1
    // (the highest draws) stays in the last cell.
    static u32 MaskCell(u32 cells, f32 fraction);

    const std::vector<u8>& GetMask() const { return m_Mask; }
    u32 GetMaskWidth() const { return m_MaskWidth; }
    u32 GetMaskHeight() const { return m_MaskHeight; }

private:
    RefPtr<Texture> m_MaskTexture;
    u32 m_MaskSprite = 0;
    u8 m_MaskChannel = kChannelAlpha;
    f32 m_MaskMultiply = 1.0f;
    std::vector<u8> m_Mask;
    u32 m_MaskWidth = 0, m_MaskHeight = 0;
};

}  // namespace Vek

#pragma once
// The furniture elements of tile templates: each places one still object
// of the level where its tile stands.

#include "engine/animation/hier_hierarchy.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/textures/texture.h"
#include "game/generation/kry_game_elements.h"

#include <vector>

namespace Vek {
class ParticleEffect;
}

// Object flag bits as bool properties.
#define KRY_PROP_FLAG_ACCESSORS                                                \
    template <u32 Bit>                                                         \
    bool GetFlag() const {                                                     \
        return (m_ObjectFlags & Bit) != 0;                                     \
    }                                                                          \
    template <u32 Bit>                                                         \
    void SetFlag(const bool& on) {                                             \
        m_ObjectFlags = on ? m_ObjectFlags | Bit : m_ObjectFlags & ~Bit;       \
    }

// A hierarchy prop: a body-part hierarchy facing its direction, with its
// collision radius, its object flags and an optional light.
class KryHierPropElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryHierPropElement)
    explicit KryHierPropElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 1: position, flags, radius, light colour, size
    // and flicker, direction, the hierarchy's name when there is one. A
    // refused record leaves the fields as they were.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // The prop in the normal pass, lit when the light size is above 0;
    // nothing without a hierarchy or outside the build-mod window.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override {
        m_Position.m_X = -m_Position.m_X;
        m_Direction = KryMirrorDirection16(m_Direction);
    }

    Vek::HierHierarchy* GetHierarchy() const { return m_Hierarchy.Get(); }
    void SetHierarchy(Vek::HierHierarchy* const& h) { m_Hierarchy = h; }
    KRY_PROP_FLAG_ACCESSORS

    Vek::RefPtr<Vek::HierHierarchy> m_Hierarchy;
    Vek::Point2D_s32 m_Position;
    f32 m_Radius = 0;
    u32 m_ObjectFlags = 0;
    Vek::Color m_LightColor{0u};
    f32 m_LightSize = 0;
    u8 m_FlickerStyle = 0;
    // 0 to 15; negative for a random one.
    s8 m_Direction = 0;
};

// A particle effect at a point, with its light.
class KryPartFxElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryPartFxElement)
    explicit KryPartFxElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 1: position, emitter offset, flags, radius,
    // light colour, size and flicker, start updates, the effect's name.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    // The effect object; nothing when the effect cannot be had.
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override { m_Position.m_X = -m_Position.m_X; }

    // The effect of the stored name from the effect manager, or null.
    Vek::ParticleEffect* GetEffect() const;
    void SetEffect(Vek::ParticleEffect* const& effect);
    KRY_PROP_FLAG_ACCESSORS

    VekString m_EffectName;
    Vek::Point2D_s32 m_Position;
    Vek::Point2D_f32 m_EmitterOffset;
    f32 m_Radius = 0;
    u32 m_ObjectFlags = 0;
    Vek::Color m_LightColor{0u};
    f32 m_LightSize = 0;
    u8 m_FlickerStyle = 0;
    u8 m_StartUpdates = 0;
};

// One sprite of a texture, drawn from a list per placement and scaled
// within a variation: a saved sprite object, or fixed quads.
class KrySpritePropElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KrySpritePropElement)
    explicit KrySpritePropElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 7 (1 to 7 read; older records default the
    // fields they lack).
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void Mirror() override { m_Position.m_X = -m_Position.m_X; }

    Vek::Texture* GetTexture() const { return m_Texture.Get(); }
    void SetTexture(Vek::Texture* const& texture) { m_Texture = texture; }

    Vek::RefPtr<Vek::Texture> m_Texture;
    Vek::Point2D_s32 m_Position;
    Vek::Point2D_s32 m_Offset;
    std::vector<u32> m_Sprites;
    Vek::Point2D_f32 m_Scale{0, 0};
    f32 m_ScaleVariation = 0;
    f32 m_ObjRadius = 0;
    u32 m_Layer = 8;
    bool m_WallCollisions = false;
    bool m_ObjCollisions = false;
    bool m_FloorTest = false;
    bool m_NoMissileCollisions = false;
    bool m_Serializable = false;
};

// A positional sound, looping or played at an interval.
class KrySoundElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KrySoundElement)
    explicit KrySoundElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 2 (0 to 2 read): position, name, volume, two
    // unused words, interval, loop, shared; from 2 the distance multiplier.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;
    void PrepareFiles() const override;

    s32 GetVolume() const { return m_Volume; }
    // Kept within 0..100.
    void SetVolume(const s32& v);
    f32 GetInterval() const { return m_Interval; }
    // Kept at 0 or above.
    void SetInterval(const f32& v);

    VekString m_Sound;
    Vek::Point2D_s32 m_Position;
    s32 m_Volume = 0;
    f32 m_Interval = 0;
    f32 m_DistanceMultiplier = 0;
    bool m_Loop = false;
    bool m_Shared = false;
};

// A rectangle that stops drops from landing in it.
class KryDropColliderElement : public KryTilesetElement {
    VEK_DECLARE_CLASS(KryDropColliderElement)
    explicit KryDropColliderElement(const VekString& name = VekString("unnamed"));
    KRY_GAME_ELEMENT_SLOTS

    // Base block, u8 version 1 (0 and 1 read): position, size.
    bool Serialize(Vek::ObjectSerializator* ser) override;
    void Instantiate(KryLevelGeometryBuilder* context) override;

    Vek::Point2D_s32 m_Position;
    Vek::Point2D_f32 m_Size{100.0f, 100.0f};
};

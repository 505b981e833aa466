#pragma once
// The furniture elements of tile templates: each places one still object
// of the level where its tile stands.

#include "engine/animation/hier_hierarchy.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "game/generation/kry_game_elements.h"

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
    template <u32 Bit>
    bool GetFlag() const {
        return (m_ObjectFlags & Bit) != 0;
    }
    template <u32 Bit>
    void SetFlag(const bool& on) {
        m_ObjectFlags = on ? m_ObjectFlags | Bit : m_ObjectFlags & ~Bit;
    }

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

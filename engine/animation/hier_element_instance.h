#pragma once
// Element instances: what finally draws an element for one hierarchy
// instance from its adjusted draw entry. They belong to the hierarchy's
// element tables and are shared by all instances; the instance (part data,
// wobble, draw offset) and the entry are passed in. Also the effect instance
// that a multi-point emitter part runs per key, offering an element's
// outline to the effect's emitters.

#include "engine/animation/hier_draw_entry.h"
#include "engine/animation/hier_element.h"
#include "engine/particles/effect_instance.h"
#include "engine/particles/poly_provider.h"

#include <vector>

namespace Vek {

class HierIBodyPartInstance;
class HierSpriteInstance;
class Texture;

class HierElementInstance {
public:
    explicit HierElementInstance(HierElement* element) : m_Element(element), m_PartIndex(element->m_PartIndex) {}
    virtual ~HierElementInstance() = default;
    HierElementInstance(const HierElementInstance&) = delete;
    HierElementInstance& operator=(const HierElementInstance&) = delete;

    virtual bool Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry) = 0;
    virtual bool Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) = 0;
    // A version byte that must be 1, then the kind's own fields.
    virtual bool Serialize(ObjectSerializator* ser);
    virtual s32 GetSpriteIndex() { return -1; }
    // The instance of a sprite element, or null.
    virtual HierSpriteInstance* AsSprite() { return nullptr; }
    bool IsRefPoint() const { return VekCast<HierElementRefPoint>(m_Element) != nullptr; }

    // The part datum of the element in the instance, or null.
    HierIBodyPartInstance* PartData(const HierHierarchyInstance* instance) const;

    // Not a reference.
    HierElement* m_Element;
    u8 m_PartIndex;
};

class HierSpriteInstance : public HierElementInstance {
public:
    explicit HierSpriteInstance(HierElementSprite* element) : HierElementInstance(element) {}

    bool Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry) override;
    bool Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) override { return true; }
    s32 GetSpriteIndex() override { return Sprite()->m_SpriteId; }
    HierSpriteInstance* AsSprite() override { return this; }

    bool HitTest(Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry,
                 const Point2D_f32& point);
    // Widens the rectangle by the sprite's drawn extent; an empty rectangle
    // takes it.
    void ExtendBounds(HierRect& rect, Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry);
    // Where the sprite's hot spot lands.
    Point2D_f32 SpritePosition(const HierHierarchyInstance* instance, const HierDrawEntry& entry) const;

    HierElementSprite* Sprite() const { return static_cast<HierElementSprite*>(m_Element); }
};

class HierRefPointInstance : public HierElementInstance {
public:
    explicit HierRefPointInstance(HierElementRefPoint* element) : HierElementInstance(element) {}
    bool Draw(f32, Texture*, HierHierarchyInstance*, const HierDrawEntry&) override { return true; }
    bool Update(f32, HierHierarchyInstance*, const HierDrawEntry&) override { return true; }
};

// The offset, kept as floats, and the saved form of both particle kinds.
class HierEffectElementInstance : public HierElementInstance {
public:
    explicit HierEffectElementInstance(HierElement* element)
        : HierElementInstance(element), m_Offset(f32(element->m_Offset.m_X), f32(element->m_Offset.m_Y), 0.0f) {}
    bool Serialize(ObjectSerializator* ser) override;

    Point3D_f32 m_Offset;

protected:
    // The effect instance of the key in the element's part datum, or null.
    EffectInstanceBase* FindEffect(HierHierarchyInstance* instance, const VekString& key,
                                   HierIBodyPartInstance** datum) const;
};

class HierParticleEffectInstance : public HierEffectElementInstance {
public:
    explicit HierParticleEffectInstance(HierElementParticleEffect* element) : HierEffectElementInstance(element) {}
    bool Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry) override;
    bool Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) override;

    const VekString& Key() const { return static_cast<HierElementParticleEffect*>(m_Element)->m_Key; }
};

class HierMPParticleEffectInstance : public HierEffectElementInstance {
public:
    explicit HierMPParticleEffectInstance(HierElementPEffectMP* element) : HierEffectElementInstance(element) {}
    bool Draw(f32 frame, Texture* texture, HierHierarchyInstance* instance, const HierDrawEntry& entry) override;
    bool Update(f32 dt, HierHierarchyInstance* instance, const HierDrawEntry& entry) override;

    HierElementPEffectMP* Outline() const { return static_cast<HierElementPEffectMP*>(m_Element); }

private:
    // The effect instance fed with the element's outline, or null when there
    // is none or the outline has fewer than 3 points.
    EffectInstanceBase* FedEffect(HierHierarchyInstance* instance, HierIBodyPartInstance** datum) const;
};

// The effect instance of one key of a multi-point emitter part's datum.
class HierMPParticleInstance : public EffectInstanceBase, public IPolyProvider {
    VEK_DECLARE_CLASS(HierMPParticleInstance)
    HierMPParticleInstance() = default;

    const std::vector<Point2D_f32>& GetPolyPoints() override;
    const f32& GetPolyLength() override { return m_Length; }
    const Point2D_f32& GetPolyMin() override { return m_Min; }
    const Point2D_f32& GetPolyMax() override { return m_Max; }
    const u32& GetPolyMode() override { return m_Mode; }

    Point2D_f32 m_Max;
    Point2D_f32 m_Min;
    f32 m_Length = 0;
    // Owned by a polygon; null until fed.
    const std::vector<Point2D_f32>* m_Points = nullptr;
    u32 m_Mode = 0;
};

}  // namespace Vek

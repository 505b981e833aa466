#pragma once
// The furniture that tileset elements place beside the containers and
// stands: light props with their torch sound, columns, the cook pot, and
// the outline that the wall-like objects keep in world coordinates.

#include "game/objects/kry_sound_obj.h"
#include "engine/core/object/auto_instance_list.h"
#include "engine/core/root/point.h"
#include "engine/core/root/random.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"
#include "game/objects/kry_cook_pot.h"

#include <vector>

namespace Vek {
class Sound;
}
class KryLevelGeometryBuilder;

// Points relative to a base: the base (each coordinate truncated) added to
// every point, then every y times the builder's vertical scale (truncated).
std::vector<Vek::Point2D_s32> KryWorldPolygon(const std::vector<Vek::Point2D_s32>& points,
                                              KryLevelGeometryBuilder* context, Vek::Point2D_f32 base);

// A still prop drawn from a body-part hierarchy, placed by the hierarchy
// prop element.
class KryHierPropObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryHierPropObj)
    KryHierPropObj() = default;
    // Flags get 0x1010 added. The direction follows the hierarchy's count:
    // one way for fewer than two; for two, a random bit when negative, else
    // 1 for directions 3 to 10; for more, the byte (or a random draw when
    // negative) modulo the count. A missing hierarchy is logged and the prop
    // stays without one.
    void Init(f32 radius, const char* hierarchy, Vek::RandomEngine& random, s8 direction, u32 flags, f32 x, f32 y);
    // Layers 0 and 1, white.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The way a prop of n directions faces for the direction byte.
    static u8 Facing(s32 directionCount, s8 direction, Vek::RandomEngine& random);
};

// A candle, torch, brazier, goblet or pennant carrying its light.
class KryLightPropObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryLightPropObj)
    static constexpr u8 kKinds = 9;
    KryLightPropObj() = default;
    // Hierarchy, radius and light of the kind (0 to 8); kinds 1 and 3 face
    // one of two ways, and the wall torch (3) stands outside collisions.
    void Init(u8 kind, Vek::RandomEngine& random, s8 direction, bool variant, f32 x, f32 y);
    // Layers 0 and 1, as the hierarchy prop.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The flame's layer, over the objects in front.
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    // The visual record, then kind and variant; a loaded prop shows the
    // parts of its variant's state (1 for the variant, else 2).
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Shows and hides the parts as the hierarchy's state of that index says;
    // a hierarchy without it stays as it is.
    void ApplyPartState(u32 index);

    u8 m_Kind = 0;
    bool m_Variant = false;
};

// A stone column of the maze (0), the catacombs (1) or hell (2): its stump
// and shaft drawn from the tileset's texture. It turns see-through under the
// cursor, casts a shadow away from the hero, cracks under hits and topples
// on the third, leaving rubble on the free floor around it.
class KryColumnObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryColumnObj)
    static constexpr u32 kPoolChunk = 16;
    // The fall timer of a standing column, and of one that just toppled.
    static constexpr f32 kStanding = 2.0f, kToppled = 1.25f;
    KryColumnObj();
    ~KryColumnObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Init(u8 kind, Vek::RandomEngine& random, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The shadow.
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    // Any hit counts; the third topples the column.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool IsDamageable() override { return m_HitsLeft > 0; }
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    // Hits left, fall timer (a falling column loads fallen), kind.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // The shaft's alpha 0..255 for the highlight and the fall.
    f32 Alpha() const;
    // Rubble sprites on free floor around the column.
    void SpreadRubble(KryDungeonBase* dungeon);

    Vek::RefPtr<Vek::Texture> m_Texture;
    u32 m_BaseSprite = 0, m_TopSprite = 0, m_GroundSprite = 0;
    f32 m_HoverTimer = 0;
    f32 m_Highlight = 1.0f;
    s32 m_HitsLeft = 3;
    f32 m_FallTimer = kStanding;
    f32 m_FallSide = 1.0f;
    bool m_Hovered = false;
    u8 m_Kind = 0;
};

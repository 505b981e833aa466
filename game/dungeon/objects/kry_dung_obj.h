#pragma once
// The base of every object that lives in a dungeon level: position,
// collision radius, its place in the level's cell grid, an optional light,
// the outline colour of the cursor highlight, the flag word that tells the
// level how to treat it, and the virtual operations through which the level
// updates, draws, collides, damages, saves and queries it.

#include "engine/core/object/class.h"
#include "engine/core/root/color.h"
#include "engine/core/root/point.h"
#include "engine/graphics/graphics_types.h"

#include <vector>

namespace Vek {
class ObjectSerializator;
class Texture;
}  // namespace Vek

class KryDungeonBase;
// The link record of a linked monster (creatures).
struct KryLinkInfo;

// Bits of KryDungObj::m_Flags that the level reads.
enum KryDungObjFlag : u32 {
    kDungObjCollideWalls = 0x1,
    kDungObjSolid = 0x2,
    kDungObjRenderMain = 0x8,
    kDungObjRenderFront = 0x10,
    kDungObjRenderGround = 0x20,
    kDungObjNoFloorTest = 0x40,
    kDungObjHoverable = 0x80,
    kDungObjSerializable = 0x100,
    kDungObjRenderTop = 0x200,
    kDungObjRenderAdditive = 0x400,
    kDungObjNeverTarget = 0x800,
    kDungObjPlayerStep = 0x1000,
    kDungObjIgnoreGameSpeed = 0x2000,
    kDungObjMissilesPass = 0x4000,
    kDungObjPassLowWalls = 0x8000,
    kDungObjRenderFloor = 0x10000,
    kDungObjPickThrough = 0x200000,
};

// The light of a dungeon object, taken from a pool of 32 records a chunk.
struct KryDungObjLight {
    Vek::Color m_Color;
    // Size of the light sprite in world units; 0 or less draws nothing.
    f32 m_Radius = 0;
    // Sprite of the level's light texture.
    u32 m_Sprite = 6;
    f32 m_Time = 0;
    // 0..1 fading in; negative: switching off.
    f32 m_Fade = 0;
    // 0 steady, 1 and 2 two flicker styles.
    u8 m_Flicker = 0;
    // Bit 0 drawn in the deferred additive group, bit 1 fading down.
    u8 m_Flags = 0;

    static KryDungObjLight* Alloc();
    static void Free(KryDungObjLight* light);
    // Starts switching the light off: a positive fade is negated, a fade of
    // exactly 0 becomes -0.001.
    void FadeOut();
};

// A hit: hearts to take and the kind of damage.
struct KryDamageRecord {
    u16 m_Amount = 0;
    // 0x01 fire, 0x02 ice, 0x04 power hit, 0x08 poison tick, 0x10 other tick.
    u8 m_Flags = 0;
    u8 m_Spare = 0;
};

class KryDungObj : public Vek::RefObj {
    VEK_DECLARE_CLASS(KryDungObj)
    static constexpr u32 kOutlineColorCount = 5;
    // Outline colours of the cursor highlight, by outline colour index.
    static const Vek::Color kOutlineColors[kOutlineColorCount];

    KryDungObj() = default;
    ~KryDungObj() override;
    KryDungObj(const KryDungObj&) = delete;
    KryDungObj& operator=(const KryDungObj&) = delete;

    virtual void Update(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void Render(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void RenderFront(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void RenderGround(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void RenderTop(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) {}
    virtual void RenderFloor(VekTime dt, KryDungeonBase* dungeon) {}
    // target: the preview's size in pixels.
    virtual void RenderPreview(VekTime dt, const Vek::Point2D_s32& target);
    // The body alone, as the main pass drew it, for the faint figure that
    // shows a creature through the walls in front of it; false when the
    // object has none.
    virtual bool HasFigure() { return false; }
    virtual void RenderFigure(VekTime dt, KryDungeonBase* dungeon) {}
    // A still piece of the level (a wall's): its main pass draws these quads
    // of this texture, alpha blended, the same in every frame, and nothing
    // else, so that the level may keep it drawn with the ground. Null for any
    // other object.
    virtual const std::vector<Vek::BasicVertex>* StillQuads(const Vek::Texture*& texture) const { return nullptr; }
    virtual void OnActiveAreaChange(bool active, bool byWindow) {}
    // element: the tileset element that made the object; refIndex -1 or
    // the reference point it was placed at.
    virtual void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) {}
    virtual void OnAddToDungeon(KryDungeonBase* dungeon) {}
    virtual void OnRemoveFromDungeon(KryDungeonBase* dungeon) {}
    virtual void NotifyStartGame(KryDungeonBase* dungeon) {}
    // 0 cancels the move; anything else slides along the wall.
    virtual s32 OnWallCollision(KryDungeonBase* dungeon, f32 nx, f32 ny, bool isLowWall) { return 1; }
    // -1 pass through, 0 end the move, 1 a hit; other values shorten the step.
    virtual s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) { return 1; }
    virtual s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) {
        return 0;
    }
    virtual bool IsDamageable() { return false; }
    virtual bool IsDead() { return false; }
    virtual void PlayLinkBrokenTone(KryDungeonBase* dungeon) {}
    virtual bool Poison(KryDungObj* source, u8 ticks, KryDungeonBase* dungeon, bool spread) { return false; }
    virtual Vek::Point2D_f32 GetAimPos() { return GetPos(); }
    virtual Vek::Point2D_f32 GetRenderPos() { return GetPos(); }
    // Stores the position only; the grid is not told.
    virtual void SetPos(f32 x, f32 y) {
        m_X = x;
        m_Y = y;
    }
    // Derived classes call their base first and append their own fields.
    virtual bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon);
    virtual bool SerializeState(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) { return true; }
    virtual void OnLoaded(KryDungeonBase* dungeon) {}
    virtual bool IsThrowable() { return false; }
    virtual KryDungObj* GetThrowControl() { return nullptr; }
    virtual bool InitThrowSequnce(KryDungObj* throwControl) { return false; }
    virtual void EndThrowSequence() {}
    virtual bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) { return false; }
    virtual bool IsPickable() { return false; }
    virtual u32 GetSlotCount() { return 0; }
    virtual f32 GetSlotWeight() { return 1.0f; }
    virtual u32 GetDropSlotCount() { return 0; }
    virtual void AddDropSlot(u32 slot) {}
    virtual u32 GetDropSlot(u32 index) { return 0; }
    // Gives the current record back to the pool and keeps the new one (or none).
    virtual void SetLight(KryDungObjLight* light);
    virtual f32 GetLightFactor() { return 1.0f; }
    virtual void MoveBy(f32 dx, f32 dy) {
        m_X += dx;
        m_Y += dy;
    }
    virtual bool IsBoss() { return false; }
    virtual bool IsSlowed() { return false; }
    virtual bool IsFrozen() { return false; }
    virtual void SetSlowed(KryDungObj* source, bool on) {}
    virtual void SetFrozen(KryDungObj* source, bool on) {}
    virtual bool IsStunned() { return false; }
    virtual bool Stun(KryDungObj* source, f32 strength) { return false; }
    virtual KryLinkInfo* GetLinkInfo() { return nullptr; }

    Vek::Point2D_f32 GetPos() const { return {m_X, m_Y}; }
    f32 GetRadius() const { return m_Radius; }
    bool HasLight() const { return m_Light != nullptr; }
    // radius <= 0 fades the light out; otherwise a new light.
    void SetLightParams(f32 radius, Vek::Color color, u8 flicker, bool spriteFive, bool deferred);
    bool IsSerializationEnabled() const { return (m_Flags & kDungObjSerializable) != 0; }
    void SetSerializationEnabled(bool on) {
        m_Flags = on ? (m_Flags | kDungObjSerializable) : (m_Flags & ~u32(kDungObjSerializable));
    }
    bool IsInGrid() const { return m_CellX >= 0; }
    // The hit test of an object drawn as one sprite of a texture at its position.
    bool HitTestSprite(KryDungeonBase* dungeon, bool rectTest, bool pixelTest, Vek::Texture* texture, u32 sprite,
                       s32 margin, f32 scaleX, f32 scaleY, f32 px, f32 py);

    f32 m_X = 0, m_Y = 0;
    f32 m_Radius = 20.0f;
    s16 m_CellX = -1, m_CellY = -1;
    // The cell's intrusive list.
    KryDungObj* m_Prev = nullptr;
    KryDungObj* m_Next = nullptr;
    // Owned; null: no light.
    KryDungObjLight* m_Light = nullptr;
    u8 m_OutlineColor = 0;
    // Set by each derived class's constructor.
    u32 m_Flags = 0;
};

namespace Kry {

// 128 + trunc(E(t) x 127) with the quadratic ease-in-out E: 128 at t = 0,
// 255 at t = 1.
u8 EaseInOutQuadByte(const f32* t);
// One of 16 direction sectors of a vector, as the hierarchies number them.
u8 GetDirectionSector16FromDelta(f32 dx, f32 dy);
// The direction sector of the vector from (x2, y2) to (x1, y1).
inline u8 GetDirectionSector16(f32 x1, f32 y1, f32 x2, f32 y2) {
    return GetDirectionSector16FromDelta(x1 - x2, y1 - y2);
}
// Even-odd crossing test of a point against a polygon of integer points.
bool PointInPolygon(Vek::Point2D_f32 p, const Vek::Point2D_s32* points, u32 count);
// A critically damped spring step from current toward target over dt; the
// velocity is updated in place.
Vek::Point2D_f32 SmoothDamp2D(Vek::Point2D_f32 current, Vek::Point2D_f32 target, Vek::Point2D_f32& velocity, f32 dt,
                              f32 smoothTime);

}  // namespace Kry

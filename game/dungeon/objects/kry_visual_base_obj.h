#pragma once
// Dungeon objects drawn from a body-part hierarchy: KryVisualBaseObj owns a
// hierarchy instance drawn at the object's position; KryVisualBaseSmoothedObj
// draws it at a position that follows the logical one with a critically
// damped spring (monsters and the hero).

#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class HierHierarchyInstance;
class HierMover;
}  // namespace Vek

class KryVisualBaseObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryVisualBaseObj)
    KryVisualBaseObj() = default;
    ~KryVisualBaseObj() override;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Without an instance every point hits.
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;

    // Replaces the instance by a new one of the named hierarchy facing the
    // direction; false (and no instance) when the hierarchy cannot be had.
    bool SetHierarchy(const char* name, u8 direction);
    Vek::HierHierarchyInstance* GetHierInst() const { return m_HierInst; }
    // Layer 0, the outline while the object is hovered, then layer 1.
    void DrawHierarchy(KryDungeonBase* dungeon, Vek::Color color, Vek::Color outline, f32 x, f32 screenY, f32 dt);
    // The callback of the instance's saved state: a mover saved under an id
    // is entered into the current level's table of loaded state objects.
    static void RegisterStateRef(u32 id, Vek::HierMover* mover);

    // Owned.
    Vek::HierHierarchyInstance* m_HierInst = nullptr;

    // Sets the requested direction; polygon containers follow.
    void SetInstanceDirection(u8 direction);

protected:
    // The hit test of the body drawn at (x, y).
    bool HitTestAt(KryDungeonBase* dungeon, f32 x, f32 y, f32 px, f32 py, bool boundsTest, bool pixelTest);
};

class KryVisualBaseSmoothedObj : public KryVisualBaseObj {
    VEK_DECLARE_CLASS(KryVisualBaseSmoothedObj)
    KryVisualBaseSmoothedObj() = default;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_DrawnX, m_DrawnY}; }
    Vek::Point2D_f32 GetRenderPos() override { return {m_DrawnX, m_DrawnY}; }
    // Snaps the drawn body to the new position with zero velocity.
    void SetPos(f32 x, f32 y) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool HitTest(KryDungeonBase* dungeon, f32 x, f32 y, bool boundsTest, bool pixelTest) override;
    // Snaps the drawn position, keeps the velocity.
    void MoveBy(f32 dx, f32 dy) override;

    // One spring step of the drawn position towards the logical one; the
    // instance updates at the drawn position and may turn with the motion.
    void SmoothMove(f32 dt, f32 smoothTime, KryDungeonBase* dungeon, bool updateDirection, bool freeze);
    // Moves the object in the grid to its drawn position when it fits there.
    bool TryPlaceAtSmoothedPos(KryDungeonBase* dungeon);

    f32 m_DrawnX = 0, m_DrawnY = 0;
    f32 m_PrevDrawnX = 0, m_PrevDrawnY = 0;
    f32 m_VelX = 0, m_VelY = 0;
};

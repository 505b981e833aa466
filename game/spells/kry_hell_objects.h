#pragma once
// The hell tileset's arena pieces that tileset elements place: the walls
// that open during the boss fight (their outline in world coordinates and
// the path node they stand on), the rocks and columns along them, and the
// effect at the hell door.

#include "engine/core/root/point.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryLevelGeometryBuilder;

class KryHellWallObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellWallObj)
    KryHellWallObj();
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left, f32 x, f32 y,
               Vek::Point2D_f32 base, Vek::Point2D_s32 node);

    std::vector<Vek::Point2D_s32> m_Polygon;
    Vek::Point2D_s32 m_Node;
    bool m_Left = false;
};

class KryHellWall2Obj : public KryHellWallObj {
    VEK_DECLARE_CLASS(KryHellWall2Obj)
    KryHellWall2Obj() = default;
    // The node's coordinates are truncated.
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left, f32 x, f32 y,
               Vek::Point2D_f32 base, f32 nodeX, f32 nodeY);
};

// A rock of the hell wall: its sprite (and shadow) of the level's texture
// drawn while its stage stands.
class KryHellWallRockObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellWallRockObj)
    KryHellWallRockObj() = default;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    s32 m_Sprite = 0, m_Shadow = 0, m_Stage = 0;
};

class KryHellWallColumnObj : public KryHellWallRockObj {
    VEK_DECLARE_CLASS(KryHellWallColumnObj)
    KryHellWallColumnObj();
    void Setup(s32 sprite, s32 shadow, s32 stage, f32 x, f32 y);
};

// The effect that plays at the hell door.
class KryHellDoorFxObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellDoorFxObj)
    KryHellDoorFxObj();
    void Setup(const VekString& effect, f32 x, f32 y, f32 doorX, f32 doorY);
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    VekString m_Effect;
    Vek::Point2D_f32 m_Door;
};

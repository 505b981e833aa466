#pragma once
// The hell gate and its decoration, placed by tileset elements: the wall in
// use (crackling, zapping the hero who touches it, opened by two shards),
// the older wall whose stage drives its falling rocks, the rocks, the
// burning columns beside the wall, the effect at the hell door and the
// invisible markers that keep the passage blocked.

#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "engine/particles/effect_instance.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>
#include <vector>

class KryLevelGeometryBuilder;

// What both walls keep: their outline, their effect and their light.
class KryHellGateBase : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellGateBase)
    KryHellGateBase() = default;

    // Draws the effect at (x, y / vertical scale), then normal blending.
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    // The effect of the name running (a fresh instance); the light.
    void NotifyStartGame(KryDungeonBase* dungeon) override;

    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    std::vector<Vek::Point2D_s32> m_Outline;
    s32 m_State = 0;
    u32 m_Spare = 0;
    bool m_Gone = false;
    bool m_Left = false;

protected:
    // The outline moved by the integer base, its y scaled and truncated.
    void SetOutline(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context,
                    Vek::Point2D_f32 base);
    void StartEffect(const char* left, const char* right);
    void SetWallLight();
    void AdvanceEffect(KryDungeonBase* dungeon, f32 dt);
    void FinishEffect();
    // The wall's own effect, by its side.
    virtual void StartOwnEffect() {}
};

class KryHellWallColumnObj;

class KryHellWall2Obj : public KryHellGateBase, public Vek::SingletonEx<KryHellWall2Obj> {
    VEK_DECLARE_CLASS(KryHellWall2Obj)
    KryHellWall2Obj();
    // The node's coordinates are truncated.
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left, f32 x, f32 y,
               Vek::Point2D_f32 base, f32 nodeX, f32 nodeY);
    // A shard arrived from that x; the second opens the wall.
    void Open(f32 fromX);
    // The burning columns that a shard arriving from that x bursts: those
    // within 700 of the wall on the same side of it in x.
    std::vector<KryHellWallColumnObj*> ColumnsOnSide(KryDungeonBase* dungeon, f32 fromX) const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_OpeningTime = 0;
    f32 m_SparkTimer = 0;
    f32 m_ZapCooldown = 0;
    f32 m_VoiceCooldown = -1.0f;
    Vek::Point2D_s32 m_Node;

private:
    void StartOwnEffect() override { StartEffect("effects\\hell_wall.vek", "effects\\hell_wall_r.vek"); }
    void Bolt(KryDungeonBase* dungeon, const char* preset, f32 sx, f32 sy, f32 ex, f32 ey, f32 bx, f32 by);
};

class KryHellWallObj : public KryHellGateBase, public Vek::SingletonEx<KryHellWallObj> {
    VEK_DECLARE_CLASS(KryHellWallObj)
    KryHellWallObj();
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, bool left, f32 x, f32 y,
               Vek::Point2D_f32 base, Vek::Point2D_s32 node);
    // Acts only in state 2: the wall stops blocking and its open effect plays.
    void Open();

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::Point2D_f32 m_Node;
    u8 m_Stage = 0;

private:
    void StartOwnEffect() override { StartEffect("effects\\pope_wall.vek", "effects\\pope_wall_r.vek"); }
};

// A rock sprite with a brimstone effect that waits for its stage of the
// older wall, then fades out and goes.
class KryHellWallRockObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellWallRockObj)
    static constexpr const char* kTexture = "textures\\hell.tex";
    KryHellWallRockObj();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    void NotifyStartGame(KryDungeonBase*) override { m_Flags |= kDungObjSolid; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::RefPtr<Vek::Texture> m_Texture;
    std::unique_ptr<Vek::EffectInstanceBase> m_Brimstone;
    s32 m_Sprite = 0, m_Shadow = 0, m_Stage = 0;
    // Below -9 while it waits.
    f32 m_FallTime = -10.0f;
    bool m_Done = false;

protected:
    void DrawAt(f32 x, f32 y);
};

// A burning column with a floating marker and a floor shadow that turns
// away from the hero; it bursts when the wall is opened from its side.
class KryHellWallColumnObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellWallColumnObj)
    KryHellWallColumnObj();
    void Setup(s32 sprite, s32 shadow, s32 stage, f32 x, f32 y);
    void Burst(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime dt, const Vek::Point2D_s32& target) override;
    void NotifyStartGame(KryDungeonBase*) override { m_Flags |= kDungObjSolid; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::RefPtr<Vek::Texture> m_Texture, m_GuiTexture;
    std::unique_ptr<Vek::EffectInstanceBase> m_Brimstone;
    s32 m_Sprite = 0, m_Shadow = 0, m_Stage = 0;
    f32 m_BobTime = -10.0f;
    bool m_Burst = false;

private:
    void DrawAt(f32 x, f32 y);
};

// A named effect that runs while the door near it is not locked.
class KryHellDoorFxObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellDoorFxObj)
    KryHellDoorFxObj();
    void Setup(const VekString& effect, f32 x, f32 y, f32 doorX, f32 doorY);
    void FindDoor(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override { FindDoor(dungeon); }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    VekString m_Effect;
    std::unique_ptr<Vek::EffectInstanceBase> m_Instance;
    Vek::Point2D_f32 m_Door;
    Vek::WeakPtr<KryDungObj> m_DoorObj;
};

// An invisible marker that keeps the passage blocked until the hell wall opens.
class KryHellReervationObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHellReervationObj)
    KryHellReervationObj() { m_Flags = 0x4901; }
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderPreview(VekTime, const Vek::Point2D_s32&) override {}
    void NotifyStartGame(KryDungeonBase*) override { m_Flags |= kDungObjSolid; }
};

// The columns within the radius of the point.
s32 KryCollectColumnsInRadius(KryDungeonBase* dungeon, f32 radius, std::vector<Vek::WeakPtr<KryDungObj>>& out, f32 x,
                              f32 y);

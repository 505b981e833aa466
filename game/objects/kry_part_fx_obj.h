#pragma once
// A particle effect shown in the level: it stays where it was put or
// follows another object, may leave its old particles behind when that
// object jumps away, and removes itself once its effect has finished.

#include "engine/particles/effect_instance.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <memory>

class KryPartFXObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryPartFXObj)
    static constexpr u32 kPoolChunk = 32;
    // Has an instance.
    static constexpr u32 kHasEffect = kDungObjRenderMain;
    static constexpr u32 kLocalSpace = kDungObjRenderFloor;

    KryPartFXObj();
    ~KryPartFXObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Plays the named effect after the delay; false (and no instance) when
    // the effect does not exist.
    bool SetEffect(f32 startDelay, const char* name, f32 offsetX, f32 offsetY);
    void AttachTo(KryDungObj* obj, bool front, bool clearWhenNone);
    // Stops emitting; the particles live out their time and the object goes.
    void Kill();

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderTop(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void RenderFloor(VekTime dt, KryDungeonBase* dungeon) override { Draw(dungeon); }
    void SetPos(f32 x, f32 y) override;
    void MoveBy(f32 dx, f32 dy) override;
    Vek::Point2D_f32 GetRenderPos() override { return {m_RenderX, m_RenderY}; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // Made by an effect element: the effect runs its "Start Updates" steps
    // of 0.1 s, so the level starts with it already going.
    void MapGenNotify(Vek::Object* element, KryDungeonBase* dungeon, s32 refIndex) override;

    // Fills the level's slots that make, attach and mark effect objects.
    static void InstallHooks();

    std::unique_ptr<Vek::EffectInstanceBase> m_Instance;
    f32 m_OffsetX = 0, m_OffsetY = 0;
    f32 m_RenderX = 0, m_RenderY = 0;
    f32 m_SplitRange = -1.0f;
    Vek::WeakPtr<KryDungObj> m_Followed;
    f32 m_StartDelay = 0;
    f32 m_Scale = 1.0f;
    // 0..1, the alpha the particles are drawn with.
    f32 m_Opacity = 1.0f;
    bool m_FollowFront = false;
    bool m_AutoRelease = false;
    bool m_Following = false;
    bool m_LocalSpace = false;

private:
    void Draw(KryDungeonBase* dungeon);
    f32 Perspective(KryDungeonBase* dungeon) const;
};

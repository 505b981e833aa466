#pragma once
// The cook quest's pot, a prop with a warm light that the quest's carrot
// splits open (every live pot is in one registry, which the monsters' skills
// read), and the debris and flash left where a barrel was smashed or blew up.

#include "engine/core/object/auto_instance_list.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <memory>

namespace Vek {
class EffectInstanceBase;
}

class KryCookPot : public KryVisualBaseObj, public Vek::AutoInstanceList<KryCookPot> {
    VEK_DECLARE_CLASS(KryCookPot)
    KryCookPot();
    // Position, radius and split state; a whole pot has its light.
    void Init(f32 radius, bool split, f32 x, f32 y);
    void Setup(f32 radius, bool split, f32 x, f32 y) { Init(radius, split, x, y); }
    // The pot opens for good: its "split" state, its light fades.
    void Split(KryDungeonBase* dungeon);
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // The visual record and the split flag.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    bool m_Consumed = false;

private:
    void AddLight();
};

class KryBarrelCrushObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryBarrelCrushObj)
    static constexpr u32 kPoolChunk = 32;
    KryBarrelCrushObj();
    ~KryBarrelCrushObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);
    // At the container: an explosion (crater, no debris) or a break (its
    // debris stays one time in five).
    void Init(KryDungObj* container, bool exploded, KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    // Only the dungeon-object record; a loaded debris is the resting sprite.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::unique_ptr<Vek::EffectInstanceBase> m_Effect;
    f32 m_Progress = 0;
    f32 m_Speed = 1.4f;
    bool m_Lasting = false;
};

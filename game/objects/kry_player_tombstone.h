#pragma once
// The hero's body left where he died, lying in its death pose and keeping
// what the death took. Reaching it (walking within 150 units, or clicking
// it) gives that back with a short divine shield, a glow and a knock-back
// ring, and the body fades away.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

class KryPlayerTombstoneObj : public KryVisualBaseObj, public KryIClickTarget {
    VEK_DECLARE_CLASS(KryPlayerTombstoneObj)
    static constexpr f32 kReachDistanceSq = 22500.0f;
    static constexpr u32 kFlags = 0x99A;
    KryPlayerTombstoneObj() = default;

    // The hero's model in its death pose at the point, with the effects of
    // the fall placed around it; called before the body is added.
    void Init(f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    bool IsPickable() override { return true; }
    // Collected while the level has its hero.
    bool TakesClick() override { return true; }
    void ActOnClick(KryDungeonBase* dungeon) override;

    // Gives back what the death took and leaves the level.
    void Collect(KryDungeonBase* dungeon);

private:
    // The hero's current model in its death pose.
    bool SetBody();
};

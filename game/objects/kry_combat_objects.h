#pragma once
// Combat objects that the monsters create, for now the least of each: the
// floating texts over a monster, the stun stars' timer, the star drop, the
// base of the throw control that carries an object along an arc, the sound
// wave that reaches the objects around it and the heal controller.

#include "engine/graphics/textures/sprite_info.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_stun_objs.h"
#include "game/objects/kry_throw_control.h"

#include <functional>
#include <vector>

// A star dropped by a monster, collected at once.
class KryStarObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStarObj)
    KryStarObj() { m_Flags = 0; }
    // Collected: the star goes.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool m_Collected = false;
};

// A wave that grows from a point up to its radius; every object it reaches
// is handed once to its creator's reach callback.
class KrySoundwaveObj : public KryDungObj {
    VEK_DECLARE_CLASS(KrySoundwaveObj)
    KrySoundwaveObj() { m_Flags = 0; }
    // False for a radius or speed that is not above 0.
    bool Setup(f32 radius, f32 value, f32 speed, KryDungObj* source, u8 kind, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_MaxRadius = 0;
    f32 m_Current = 0;
    // value / radius: the wave's timing ratio.
    f32 m_Ratio = 0;
    f32 m_Speed = 0;
    u8 m_WaveKind = 0;
    f32 m_Count = 0;
    bool m_Propagate = false;
    Vek::WeakPtr<KryDungObj> m_Source;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Reached;
    std::function<void(KryDungObj* reached, KrySoundwaveObj* wave)> m_OnReach;
};

// Heals its target over time: its step runs once a second while it answers true.
class KryHealCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHealCtrlObj)
    KryHealCtrlObj(f32 amount = 1.0f, KryDungObj* target = nullptr);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_Amount;
    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Timer = 0;
    std::function<bool(KryDungObj* target)> m_Step;
};

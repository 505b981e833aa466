#pragma once
// Combat objects that the monsters create, for now the least of each: the
// floating texts over a monster, the stun stars' timer, the star drop, the
// base of the throw control that carries an object along an arc, the sound
// wave that reaches the objects around it and the heal controller.

#include "engine/graphics/textures/sprite_info.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <functional>
#include <vector>

// A text that rises over a point (50 units a second from its height) and
// goes after its time, drawn with the game drawer's font of its style; its
// "\s" marks show the icons.
class KryTextObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryTextObj)
    KryTextObj(const VekString& text = VekString(), Vek::Color color = Vek::Color(0xFFFFFFFFu), f32 height = 120.0f,
               f32 time = 1.5f, u32 style = 8, f32 scale = 1.5f);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    // Fades in over 0.25 s and out over the last 0.5 s.
    f32 Fade() const;
    static constexpr s32 kFallbackFont = 1;

    std::vector<Vek::SpriteInfo> m_Icons;
    VekString m_Text;
    Vek::Color m_Color;
    f32 m_Height;
    f32 m_Time;
    u32 m_Style;
    f32 m_Scale;
    f32 m_Age = 0;
};

// The stun of a monster: its stars and its remaining time.
class KryStunObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStunObj)
    KryStunObj();
    static void* operator new(size_t size);
    static void operator delete(void* p);

    void Setup(KryDungObj* target, f32 time, f32 starScale, f32 starsX, f32 starsY);
    // Follows its target; goes when the time runs out or the target is gone.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Remaining = 0;
    f32 m_StarScale = 1.0f;
    f32 m_StarsX = 0, m_StarsY = 0;
    s16 m_Id = -1;
};

// A star dropped by a monster, collected at once.
class KryStarObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStarObj)
    KryStarObj() { m_Flags = 0; }
    // Collected: the star goes.
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool m_Collected = false;
};

// Carries an object along an arc to a landing point.
class KryThrowControlBaseObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryThrowControlBaseObj)
    KryThrowControlBaseObj() { m_Flags = 0; }

    // Sets up a throw of obj to (x, y): false when the landing point is off
    // the floor (with the floor test), walls or objects stand there, or the
    // object refuses the flight. style: the thrown object's style bits.
    bool TrySetupThrow(KryDungObj* obj, KryDungeonBase* dungeon, u32 style, f32 speedFactor, f32 heightFactor,
                       const KryDamageRecord* damage, bool floorTest, f32 x, f32 y);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // The carried object's height above the floor now.
    virtual f32 GetHeight() const;
    f32 GetRemainingDuration() const { return m_Duration - m_Elapsed; }

    Vek::WeakPtr<KryDungObj> m_Object;
    f32 m_StartX = 0, m_StartY = 0;
    f32 m_EndX = 0, m_EndY = 0;
    f32 m_ArcHeight = 0;
    f32 m_Duration = 0;
    f32 m_Elapsed = 0;
    u32 m_Style = 0;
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

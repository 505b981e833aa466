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

#include "engine/core/root/slot_list.h"
#include "engine/particles/effect_instance.h"
#include "engine/platform/media/sound.h"

#include <memory>
#include <vector>

// A star to collect. A placed star waits hidden until the hero comes near,
// then shows for a time by the hero's way to it and vanishes unless the hero
// touches it; a dropped star comes up collected. A collected star sends its
// sparks to the star counter, which credits them when they arrive.
class KryStarObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryStarObj)
    enum State : s32 {
        kHidden = 0,
        kAppearing = 1,
        kShown = 2,
        kTimed = 3,
        kVanishing = 4,
        kCollecting = 5,
        kDone = 6,
    };
    static constexpr f32 kTouchDistance = 70.0f, kWakeDistance = 700.0f;
    explicit KryStarObj(s32 state = kHidden);
    ~KryStarObj() override;
    void SetState(s32 state);
    // Logs and changes nothing while vanishing, collecting or already collected.
    void Collect(bool byTouch);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Sparks left, state, phase, timeout, elapsed, glow phases, collected, finished.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    // A collected star that comes up at the point and flies to the counter.
    static KryStarObj* Drop(KryDungeonBase* dungeon, f32 x, f32 y);
    // The index of the timeout row: the freeplay level + 3, else the tileset; 0..6.
    static s32 TimeoutRowIndex();

    s32 m_SparksLeft = 1;
    s32 m_State = kHidden;
    f32 m_Phase = 0;
    f32 m_Timeout = 10.0f;
    f32 m_Elapsed = 0;
    f32 m_GlowA = 0, m_GlowB = 0;
    s32 m_SparksEmitted = 0;
    // 0 no, 1 collected, 2 by touch.
    u8 m_Collected = 0;
    bool m_Finished = false;
    std::vector<std::unique_ptr<Vek::EffectInstanceBase>> m_Effects;
    std::vector<f32> m_EffectSpeeds;
    Vek::RefPtr<Vek::Sound> m_Warning;
    s32 m_WarningVoice = -1;

private:
    void StartEffect(const char* name, f32 speed, KryDungeonBase* dungeon);
    void EmitSpark(KryDungeonBase* dungeon);
    f32 PathDistanceToHero(KryDungeonBase* dungeon, KryDungObj* hero) const;
    void DrawBody(KryDungeonBase* dungeon, f32 bob, f32 scale, f32 alpha, f32 tint, f32 glow);
    void DrawShadow(KryDungeonBase* dungeon, f32 k, f32 m);
    void DrawRays(KryDungeonBase* dungeon, f32 bob, f32 turn, f32 size, f32 alpha);
    // The whole drawing's shake of a timed star near its end.
    Vek::Point2D_f32 m_Shift;
};

// A monster's call made visible: a ring that grows from a point and lights
// only in short arcs toward the monsters it addresses, acting on each as its
// front reaches it. Type 0 wakes the monsters round an alerted one, 1 throws
// those round a caster toward the hero, 2 passes a toxic boom on, 3 only
// shows a pulse toward its source.
class KrySoundwaveObj : public KryDungObj {
    VEK_DECLARE_CLASS(KrySoundwaveObj)
    static constexpr u32 kFlags = 0x560;
    static constexpr u32 kPairs = 64;
    enum Type : s32 { kWake = 0, kGather = 1, kToxic = 2, kPulse = 3 };
    KrySoundwaveObj() = default;
    ~KrySoundwaveObj() override;

    // False (logged) when no one is addressed; the caller then drops the wave.
    bool Setup(f32 radius, f32 growth, f32 delay, KryDungObj* source, s32 type, f32 x, f32 y);
    // The monster is left alone by the wave.
    void AddHitObj(KryDungObj* obj);
    bool WasHit(const KryDungObj* obj) const;
    void HitTarget(KryDungObj* monster, KryDungeonBase* dungeon);
    struct Look {
        Vek::Color m_Inner, m_Outer;
    };
    static Look GetWaveLook(s32 type);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_MaxRadius = 0;
    // Below 0 the delay left; grows to 1, the wave goes at 1.25.
    f32 m_Progress = 0;
    f32 m_Speed = 0;
    s32 m_Type = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Hit;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_Visibility[kPairs] = {};
    f32 m_Arcs[kPairs] = {};
    // Boom generations still to pass on (type 2).
    f32 m_Generations = 0;
    u32 m_Spare[3] = {};
};

// What a wave asks of the monsters, filled by the creatures' start-up.
struct KrySoundwaveHooks {
    // Whether a wave of the type from the source addresses the monster.
    bool (*m_Addresses)(KryDungObj* monster, KryDungObj* source, s32 type) = nullptr;
    // Wakes the monster (type 0) or lets it boom (type 2) when it may.
    void (*m_Hit)(KryDungObj* monster, KrySoundwaveObj* wave, KryDungeonBase* dungeon) = nullptr;
};
KrySoundwaveHooks& KryGetSoundwaveHooks();

// Every slot above, in order, for the check that the program fills them.
inline constexpr Vek::SlotEntry kKrySoundwaveHookSlots[] = {
    VEK_SLOT(KrySoundwaveHooks, m_Addresses),
    VEK_SLOT(KrySoundwaveHooks, m_Hit),
};
VEK_SLOT_LIST_COVERS(KrySoundwaveHooks, kKrySoundwaveHookSlots);

// Heals a monster one heart a tick, its ticks spread over a second (the
// first on its first update), and keeps a warm light on it meanwhile; goes
// when the ticks are done or the monster is gone.
class KryHealCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryHealCtrlObj)
    // The most ticks a controller runs (a skill's byte).
    static constexpr s32 kMaxTicks = 255;
    explicit KryHealCtrlObj(s32 ticks = 5);
    ~KryHealCtrlObj() override;
    // Only a monster is healed; any other object leaves it without target.
    void SetTarget(KryDungObj* obj);
    // A new light on the target, not saved with the level.
    void CreateLight(KryDungeonBase* dungeon);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    // Ticks, interval, accumulator, whether it keeps a light, the target.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Target;
    s32 m_Ticks = 0;
    f32 m_Accumulator = 1.0f, m_Interval = 1.0f;
    Vek::WeakPtr<KryDungObj> m_LightFx;
    bool m_MakeLight = true;
};

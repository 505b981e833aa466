#pragma once
// A burning patch of floor: a glowing disc that fades in, keeps spawning
// short flames inside it and deals a damage tick to whatever stands in it
// every "fire_tick_time" seconds until its ticks are spent. Every live fire
// is in the registry through which the creatures ask whether an object
// stands in fire.

#include "engine/core/object/auto_instance_list.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryFireObj final : public KryDungObj, public KryIFire, public Vek::AutoInstanceList<KryFireObj> {
    VEK_DECLARE_CLASS(KryFireObj)
public:
    static constexpr u32 kRimPoints = 12;

    KryFireObj();
    ~KryFireObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // ---- KryIFire
    // A fire of size (radius "fire_radius" x min(size, 2)) with ticks + 1
    // damage ticks at the point; the caller adds it.
    void Init(s32 ticks, f32 size, f32 x, f32 y) override;
    s32 GetStackCount() const override { return m_TicksLeft; }
    f32 GetFireRadius() const override { return m_Radius; }
    // Refused while the fire grew (or was made) less than 0.5 s ago.
    bool Grow(f32 radiusIncrease, s32 ticksIncrease) override;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The object's circle overlaps a live fire (the sum of the squared radii
    // reaches the squared distance).
    static bool TouchesAnyFire(KryDungObj* obj);
    static s32 LiveCount() { return s_LiveCount; }
    // The shared flame rate, 0..1.
    static inline f32 s_SpawnRate = 1.0f;

    // The radius drawn now (easing and swelling while a growth runs).
    f32 DrawnRadius() const;
    f32 VisibleRadius() const;
    void Tick(KryDungeonBase* dungeon);

    f32 m_SpawnInterval = 0;
    f32 m_SpawnCountdown = 0;
    f32 m_FeedClock = 0;
    f32 m_Fade = 0;
    f32 m_FloorFactors[kRimPoints] = {};
    f32 m_TickTimer = 0.6f;
    f32 m_Growth = 0;
    f32 m_RadiusBeforeGrowth = 0;
    u16 m_TicksLeft = 0;
    u8 m_FlameCycle = 0;

private:
    static inline s32 s_LiveCount = 0;
};

// The fire's start-up part: its three globals and the slot through which
// the hero asks for fire under an object.
void KryInstallFire();

#pragma once
// Two controllers that act on the player's senses: the cursor controller
// moves the system pointer from where it is to a point along an overshooting
// curve (several in a row play one after the other); the darkness lowers the
// level's light with a slow, noisy flicker for a while.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryCursorCtrlObj : public KryDungObj, public Vek::SingletonEx<KryCursorCtrlObj> {
    VEK_DECLARE_CLASS(KryCursorCtrlObj)
    // A move time of 0 or less moves nothing.
    explicit KryCursorCtrlObj(f32 moveTime = 0, f32 targetX = 0, f32 targetY = 0);
    ~KryCursorCtrlObj() override;

    // Links the new controller after the last one of the chain.
    static void AppendToChain(KryCursorCtrlObj* first, KryCursorCtrlObj* added);
    // The pointer's position along the curve at the progress (ease-out-back).
    Vek::Point2D_f32 PositionAt(f32 progress) const;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    f32 m_TargetX = 0, m_TargetY = 0;
    f32 m_StartX = 0, m_StartY = 0;
    f32 m_Rate = 1.0f;
    f32 m_Progress = 1.0f;
    Vek::RefPtr<KryCursorCtrlObj> m_Next;
};

class KryDarknessControlObj : public KryDungObj, public Vek::SingletonEx<KryDarknessControlObj> {
    VEK_DECLARE_CLASS(KryDarknessControlObj)
    static constexpr u32 kPoolChunk = 4;
    explicit KryDarknessControlObj(f32 x = 0, f32 y = 0);
    ~KryDarknessControlObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // At the camera for at least the duration; kept active by the level.
    void Start(f32 duration, KryDungeonBase* dungeon);
    // A flash that lifts the darkness for a moment; false while one still runs.
    bool Flash();

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    f32 GetLightFactor() override { return m_LightFactor; }
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_Remaining = 2.0f;
    f32 m_Intensity = 0;
    f32 m_Time = 0;
    f32 m_Flash = 0;
    f32 m_LightFactor = 1.0f;
};

// The pointer knocked by the hit direction (a critical hit on the hero).
void KryKnockCursor(KryDungeonBase* dungeon, KryDungObj* hero, f32 dirX, f32 dirY);
// The pointer jerked 120 pixels in a random direction; returns the screen
// point it moves to ((0, 0) without a dungeon).
Vek::Point2D_f32 KryJerkCursor(KryDungeonBase* dungeon);
// The level darkened for 12 s at least (a monster skill).
KryDarknessControlObj* KryStartDarkness(KryDungeonBase* dungeon);

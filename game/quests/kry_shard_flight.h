#pragma once
// The short cutscene after a shard is picked up: the shard rises, flies to
// the level's hell wall with the camera after it and bursts there; the wall
// counts the hit, an angel lands, speaks and takes off, and the camera
// returns to the hero. Made by the drop by class name at the pick-up spot;
// the flight itself is the camera's point and is never saved.

#include "engine/platform/media/sound_stream.h"
#include "game/dungeon/objects/kry_dung_obj.h"

class KryShardFlightCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryShardFlightCtrlObj)
public:
    enum State : s32 { kFlight, kHit, kReturn, kAngelLands, kAngelSpeaks, kAngelLeaves };

    KryShardFlightCtrlObj();
    ~KryShardFlightCtrlObj() override;
    // The flight from the pick-up point p; false (and nothing made) when the
    // level has no hell wall or no hero.
    bool Start(Vek::Point2D_f32 p, KryDungeonBase* dungeon);
    // The point beside the wall that a shard flies to for a hero at that x:
    // the flight comes to rest there, and the wall is opened from its x.
    static Vek::Point2D_f32 Approach(const KryDungObj& wall, f32 heroX);
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void EnterState(s32 state);

    Vek::WeakPtr<KryDungObj> m_Shard;
    Vek::Point2D_f32 m_CameraGoal;
    Vek::Point2D_f32 m_CameraVelocity;
    Vek::Point2D_f32 m_ShardPos;
    Vek::Point2D_f32 m_ShardGoal;
    Vek::Point2D_f32 m_ShardVelocity;
    Vek::RefPtr<Vek::SoundStream> m_AngelVoice;
    Vek::WeakPtr<KryDungObj> m_Angel;
    s32 m_State = kFlight;
    f32 m_ShardDistanceLeft = 0;
    f32 m_StateTime = 0;
    f32 m_Pause = 1.0f;
    bool m_ShardArrived = false;
    bool m_CameraMoving = true;
    bool m_Started = false;

private:
    void CameraSpring(KryDungeonBase* dungeon, f32 dt);
    void TurnHeroToFlight(KryDungeonBase* dungeon);
    // Cinematic mode off, the camera on the hero, the flight gone.
    void End(KryDungeonBase* dungeon);
};

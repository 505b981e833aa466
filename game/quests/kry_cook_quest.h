#pragma once
// The cook's quest level: the opening tour that locks every door, the rooms
// whose door only a key opens (the key hidden in one of the room's pots) and
// the key's flight to its lock.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

namespace Vek {
class SoundStream;
}

class KryDoorObj;
class KryLevelGeometryBuilder;

// The camera's tour at the start of the level: a sweep to the cook, his
// welcome, then every door in turn, nearest to the cook first, slamming shut,
// and back to the hero. The controller is the camera's target.
class KryCookLockdownCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryCookLockdownCtrlObj)
public:
    enum Phase : s32 { kSweep, kToDoor, kBack, kClosing, kWelcome };

    KryCookLockdownCtrlObj();
    ~KryCookLockdownCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void SetPhase(s32 phase);

    // The cook the lockdown controllers share.
    static Vek::WeakPtr<KryDungObj>& Cook();

    Vek::Point2D_f32 m_PathStart;
    Vek::Point2D_f32 m_Goal;
    Vek::Point2D_f32 m_Velocity;
    Vek::RefPtr<Vek::SoundStream> m_Voice;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Doors;
    s32 m_Phase = kSweep;
    f32 m_MaxSpeed = 3000.0f;
    f32 m_Timer = -2.0f;
    s32 m_DoorIndex = 0;
    f32 m_DoorDelay = 0;
    // Read from a saved level; negative: the start delay still left.
    f32 m_SavedTimer = 0;
    f32 m_SmoothTime = 0.3f;
    f32 m_SweepDuration = 0;

private:
    KryDoorObj* Door(s32 index) const;
    void FadeDoorLight(s32 index);
    void SpringStep(f32 dt);
    void Arrive();
    bool m_VoicePaused = false;
};

// One room of the cook's level closed by a key door: its outline, the
// unbroken pots in it, and what each broken pot releases.
class KryCookDoorCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryCookDoorCtrlObj)
public:
    KryCookDoorCtrlObj();
    ~KryCookDoorCtrlObj() override;
    // The element's outline (relative to base) in world coordinates, at (x, y).
    void Setup(const std::vector<Vek::Point2D_s32>& polygon, KryLevelGeometryBuilder* context, f32 x, f32 y,
               Vek::Point2D_f32 base);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    bool Contains(s32 x, s32 y) const;
    // The first registered controller whose outline holds the point.
    static KryCookDoorCtrlObj* FindAtPoint(s32 x, s32 y);
    // The outcome a broken pot carries out; -1 outside every room.
    static s32 GetContainerOutcome(KryDungObj* container);
    // The key's chance in percent with that many pots left of the initial
    // ones, in a game of the quest level.
    static s32 KeyChance(s32 remaining, s32 initial, u8 questLevel);
    void OpenDoor();
    KryDoorObj* Door() const;

    Vek::WeakPtr<KryDungObj> m_Door;
    std::vector<Vek::Point2D_s32> m_Polygon;
    f32 m_CheckTimer = 1.0f;
    s32 m_InitialCount = 0;
    s32 m_RemainingCount = 0;
    u8 m_KeyGiven = 0;

private:
    s32 Outcome();
    void EmergencyOpen(const char* message);
};

// The key's flight from where the hero picked it up to its door's lock: the
// bolt flies, the camera glides after it, the lock explodes, the door opens
// and the camera returns to the hero. Made by the drop by class name at the
// pick-up spot; it finds its room there.
class KryKeyFlightCtrlObj : public KryDungObj, public Vek::SingletonEx<KryKeyFlightCtrlObj> {
    VEK_DECLARE_CLASS(KryKeyFlightCtrlObj)
public:
    enum Phase : s32 { kFlight, kOpening, kBack };

    KryKeyFlightCtrlObj();
    ~KryKeyFlightCtrlObj() override;
    // The flight for the room's door from the pick-up spot p.
    void Start(KryCookDoorCtrlObj* room, Vek::Point2D_f32 p, KryDungeonBase* dungeon);
    void OnAddToDungeon(KryDungeonBase* dungeon) override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    Vek::Point2D_f32 GetAimPos() override { return {m_X, m_Y - 80.0f}; }
    void SetPhase(s32 phase);

    Vek::WeakPtr<KryDungObj> m_Bolt;
    Vek::Point2D_f32 m_CameraGoal;
    Vek::Point2D_f32 m_CameraVelocity;
    Vek::Point2D_f32 m_KeyPos;
    Vek::Point2D_f32 m_KeyTarget;
    Vek::Point2D_f32 m_KeyVelocity;
    Vek::WeakPtr<KryDungObj> m_Room;
    s32 m_Phase = kFlight;
    f32 m_RemainingDistance = 0;
    f32 m_PhaseTime = 0;
    f32 m_OpeningWait = 1.0f;
    u8 m_KeyArrived = 0;
    u8 m_CameraMoving = 1;
    bool m_Started = false;

private:
    void End(KryDungeonBase* dungeon);
};

// The cook quest's start-up: the containers' slots for the key rooms.
void KryInstallCookQuest();

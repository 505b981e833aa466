#pragma once
// The death rage, the hero's last-chance attack: one controller per class
// slows the world, performs the class's attack (the warrior's smash, the
// rogue's spinning volley, the mage's lightning balls) and at the end gives
// the hero back in her standing state with a divine shield. Each controller
// exists at most once.

#include "engine/core/root/point.h"
#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryPlayerObj;

namespace Vek {
class HierMover;
}

namespace Kry {
// 1 - 0.85 E(u) with the ease-in-out curve E: the world slows from 1 to
// 0.15 while u goes from 0 to 1.
f32 GetRageTimeFactor(f32 u);
// 0 up to character level 9, 1 for 10..19, 2 for 20..34, 3 from 35.
u8 GetRageRank();
}  // namespace Kry

// What the three controllers share.
class KryDeathrageCtrlBase : public KryDungObj, public KryIDeathRage {
    VEK_DECLARE_CLASS(KryDeathrageCtrlBase)
public:
    KryDeathrageCtrlBase();
    ~KryDeathrageCtrlBase() override;
    void SetPlayer(KryDungObj* player) override;
    // A controller read with the level is the rage of its hero again.
    void OnLoaded(KryDungeonBase* dungeon) override;

    KryPlayerObj* GetPlayer() const;
    // Moves onto the hero's drawn position.
    void Follow(KryDungeonBase* dungeon);
    void CreateRageLight(KryDungeonBase* dungeon);
    void FadeRageLight();
    // The notification, the hero's standing state and the divine shield; the
    // hero is released.
    void EndForPlayer(bool notify = true);
    // Sets the world time factor of the live level.
    static void SetTimeFactor(KryDungeonBase* dungeon, f32 factor);

    Vek::WeakPtr<KryDungObj> m_Player;
    Vek::WeakPtr<KryDungObj> m_Light;
};

class KryDeathrageWarriorCtrlObj : public KryDeathrageCtrlBase,
                                   public Vek::SingletonEx<KryDeathrageWarriorCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageWarriorCtrlObj)
public:
    KryDeathrageWarriorCtrlObj() = default;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void StartSmash(KryDungeonBase* dungeon);

    f32 m_Elapsed = 0;
    f32 m_EndTime = 0;
    f32 m_LandingCountdown = -1.0f;
};

class KryDeathrageRogueCtrlObj : public KryDeathrageCtrlBase, public Vek::SingletonEx<KryDeathrageRogueCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageRogueCtrlObj)
public:
    KryDeathrageRogueCtrlObj() = default;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void SpinAndShoot(KryDungeonBase* dungeon, f32 dt);
    void Finish(KryDungeonBase* dungeon);

    f32 m_Elapsed = -1.0f;
    f32 m_Duration = 0;
    u8 m_StartDirection = 0;
};

class KryDeathrageMageCtrlObj : public KryDeathrageCtrlBase, public Vek::SingletonEx<KryDeathrageMageCtrlObj> {
    VEK_DECLARE_CLASS(KryDeathrageMageCtrlObj)
public:
    KryDeathrageMageCtrlObj() = default;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void CastLightning(KryDungeonBase* dungeon);
    // The first ball home brings the hero back (once).
    void Finish();

    Vek::WeakPtr<Vek::HierMover> m_Mover;
    f32 m_Elapsed = 0;
    f32 m_Duration = 5.0f;
    u8 m_Ended = 0;
};

// One lightning ball of the mage's rage: it flies along its path from the
// hero through its points and back, hitting each monster or container it
// passes once.
class KryMageBallCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryMageBallCtrlObj)
public:
    KryMageBallCtrlObj();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void CreateEffects(KryDungeonBase* dungeon);
    // Appends a point and adds its segment to the path length.
    void AddPathPoint(Vek::Point2D_f32 p, f32& length);

    std::vector<Vek::WeakPtr<KryDungObj>> m_HitList;
    std::vector<Vek::Point2D_f32> m_Path;
    Vek::WeakPtr<KryDungObj> m_BallEffect;
    Vek::WeakPtr<KryDungObj> m_TailEffect;
    u32 m_Reserved = 0;
    f32 m_Speed = 0;
    s32 m_NextIndex = 1;
    f32 m_EndTimer = -1.0f;
};

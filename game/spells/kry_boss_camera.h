#pragma once
// The camera of a boss's entry: the hero turns to the boss, the level music
// gives way to the boss's jingle, a light falls on the boss, the camera
// flies to it and zooms in, cards are blocked for the fight, and the camera
// flies back. Bosses that arrive meanwhile wait their turn.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <deque>
#include <vector>

namespace Vek {
class SoundStream;
}

class KryCamCtrlBossFight : public KryDungObj,
                            public KryICamCtrlBossFight,
                            public Vek::SingletonEx<KryCamCtrlBossFight> {
    VEK_DECLARE_CLASS(KryCamCtrlBossFight)
    static constexpr f32 kBossZoom = 1.33f;

    KryCamCtrlBossFight();
    ~KryCamCtrlBossFight() override;

    // The controller's start (its constructor's work): the boss, the camera point.
    void Init(KryDungObj* boss, f32 x, f32 y) override;
    void QueueBoss(KryDungObj* boss) override { AddBoss(boss); }
    void AddBoss(KryDungObj* boss) { m_BossQueue.emplace_back(boss); }
    void NextState();
    // The boss's aim point, 120 higher.
    Vek::Point2D_f32 GetBossFocus() const;
    // The number of cards to block: [min, max] by difficulty and tier.
    static void GetBlockRange(u8 difficulty, u8 tier, s32& min, s32& max);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    f32 GetLightFactor() override { return m_LightFactor; }
    // The camera goes back to the hero, and the next queued boss's sequence starts.
    void OnRemoveFromDungeon(KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Boss;
    Vek::WeakPtr<KryDungObj> m_Casting;
    Vek::WeakPtr<KryDungObj> m_Light;
    Vek::RefPtr<Vek::SoundStream> m_Jingle;
    std::deque<Vek::WeakPtr<KryDungObj>> m_BossQueue;
    s32 m_State = -1;
    f32 m_Phase = 0;
    f32 m_LightFactor = 1.0f;
    f32 m_SavedZoom = 1.0f;
    bool m_Landed = false;

private:
    void StartJingle(KryDungeonBase* dungeon);
    void BlockCards(KryDungeonBase* dungeon);
    void Shutdown(KryDungeonBase* dungeon);
    bool m_ShutDown = false;
};

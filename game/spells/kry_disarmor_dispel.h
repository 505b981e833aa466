#pragma once
// Two controllers that strip monsters of their magic: the disarmor strikes
// one monster with a bolt from the sky and keeps hitting its magic shield
// until it is down; the dispel rides along with the hero while the mass
// dispel card is active and cancels a cast on screen every 0.3 s.

#include "engine/core/root/singleton.h"
#include "engine/particles/lightning_fx.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryDisarmorCtrlObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryDisarmorCtrlObj)
    static constexpr u32 kDisarmorCard = 59;
    KryDisarmorCtrlObj();
    ~KryDisarmorCtrlObj() override;

    // Strikes the monster: its bolt from the sky, aimed at its shield.
    void SetTarget(KryDungeonBase* dungeon, KryDungObj* monster);
    // The shield is down: the card's parameter may stun the monster.
    void Finish(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderFront(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderAdditive(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::RefPtr<Vek::VekLightningFX> m_Lightning;
    Vek::WeakPtr<KryDungObj> m_Target;
    f32 m_Timer = 0;
    u8 m_Reserved = 0;
};

class KryDispelCtrlObj : public KryDungObj, public Vek::SingletonEx<KryDispelCtrlObj> {
    VEK_DECLARE_CLASS(KryDispelCtrlObj)
    static constexpr u32 kMassDispelCard = 41;
    KryDispelCtrlObj();
    ~KryDispelCtrlObj() override;

    void SetFollowPlayer(KryDungObj* player);
    // Cancels one bubble of a casting monster on screen; false without one.
    bool DispelOne(KryDungeonBase* dungeon);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    f32 m_Timer = 0;
    s32 m_Dispelled = 0;

    // The candidates the dispel controllers share.
    static std::vector<Vek::WeakPtr<KryDungObj>>& Candidates();
};

// The disarmor card's strike on every suitable monster on screen; the
// number of controllers made.
s32 KryCastDisarmor(KryDungeonBase* dungeon, KryDungObj* player);
// The mass dispel on the hero, who raises the staff.
KryDispelCtrlObj* KryCastMassDispel(KryDungeonBase* dungeon, KryDungObj* player);

#pragma once
// The rogue's decoys: phantom copies of the hero that phase in round her,
// shoot arrows at the monsters in sight and draw the monsters' attention,
// and the controller that follows the hero, keeps them and dismisses them
// when the card's effect ends, the card leaves its slot or the hero dies.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/dungeon/objects/kry_visual_base_obj.h"

#include <vector>

namespace Vek {
class HierMover;
}

class KryRogueDecoyCtrlObj;

namespace Kry {
// The hero's action time: "Player Action Time", shortened while the
// quickening card (17) runs, slotted and usable, by 0.3 + 0.1 per level above 1.
f32 GetSlowTimeFactor();
}  // namespace Kry

class KryRogueDecoyObj : public KryVisualBaseSmoothedObj {
    VEK_DECLARE_CLASS(KryRogueDecoyObj)
public:
    enum State : s32 { kSeek = 0, kShooting = 1, kWaiting = 2, kAppearing = 3, kDisappearing = 4, kGone = 5 };
    static constexpr f32 kAppearTime = 1.5f, kDisappearTime = 0.75f;
    KryRogueDecoyObj();
    KryRogueDecoyObj(KryRogueDecoyCtrlObj* controller, const char* hierarchy);
    void Reset();
    void SetElementLight(s32 element);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Only the hero passes through.
    s32 OnObjectCollision(KryDungObj* other, KryDungeonBase* dungeon) override;
    // Hits of the hero's side, and any hit while phasing, have no effect.
    s32 Damage(KryDungObj* source, KryDamageRecord& record, KryDungeonBase* dungeon, f32 dirX, f32 dirY) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    // The target of the next shot: an unshielded monster before a shielded
    // one, then the nearest; null when none is in sight within 750.
    KryDungObj* PickTarget(KryDungeonBase* dungeon);
    void Shoot(KryDungeonBase* dungeon, KryDungObj* target);
    void SparksOn(KryDungeonBase* dungeon);
    void SparksOff(KryDungeonBase* dungeon);

    Vek::WeakPtr<KryDungObj> m_Controller;
    Vek::WeakPtr<KryDungObj> m_Spare;
    Vek::WeakPtr<Vek::HierMover> m_Action;
    f32 m_SpecialChance = 0, m_ElementChance = 0;
    s32 m_Element = 0;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Candidates;
    s32 m_Dismissed = 0;
    s32 m_State = kSeek;
    f32 m_Timer = 0;
    f32 m_Scale = 1.0f;
    Vek::WeakPtr<Vek::HierMover> m_Tint;
};

class KryRogueDecoyCtrlObj : public KryDungObj, public Vek::SingletonEx<KryRogueDecoyCtrlObj> {
    VEK_DECLARE_CLASS(KryRogueDecoyCtrlObj)
public:
    static constexpr u32 kCardId = 27;
    KryRogueDecoyCtrlObj();
    static KryRogueDecoyCtrlObj* GetInstance() { return Vek::SingletonEx<KryRogueDecoyCtrlObj>::Get(); }

    void SetOwner(KryDungObj* owner) { m_Owner.Reset(owner); }
    // Dismisses the earlier decoys and places count new ones on the best
    // cells of the square round the hero; fewer when the cells run out.
    void PlaceDecoys(f32 specialChance, KryDungeonBase* dungeon, u32 count);
    void DismissAll();
    KryDungObj* FindNearestDecoy(f32 x, f32 y, f32& distSq) const;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Owner;
    std::vector<Vek::WeakPtr<KryDungObj>> m_Decoys;
    u32 m_Spare = 0;
};

// The decoys' part of the spells' start-up: the level's list of decoys for
// the monsters and the hero's action time.
void KryInstallDecoys();

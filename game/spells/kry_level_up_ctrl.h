#pragma once
// The hero's level-up: the game slows, the hero is lifted and spun in a
// column of light with its effects and set down again. With a new rank the
// longer variant lifts the hero for several seconds, swaps the model in
// mid-air and lands with a shake. One at a time is the current one.

#include "engine/core/root/singleton.h"
#include "game/dungeon/objects/kry_dung_obj.h"

namespace Vek {
class HierHierarchyInstance;
class HierMover;
}  // namespace Vek

class KryLevelUpCtrlObj : public KryDungObj, public Vek::SingletonEx<KryLevelUpCtrlObj> {
    VEK_DECLARE_CLASS(KryLevelUpCtrlObj)
    static constexpr u8 kDone = 255;
    // The hero's state while it levels up.
    static constexpr u16 kPlayerLevelUpState = 5;

    explicit KryLevelUpCtrlObj(KryDungObj* player = nullptr, bool newRank = false);
    ~KryLevelUpCtrlObj() override;

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;

    Vek::WeakPtr<KryDungObj> m_Player;
    Vek::WeakPtr<KryDungObj> m_Light;
    Vek::WeakPtr<KryDungObj> m_BackEffect, m_FrontEffect, m_FloorEffect;
    Vek::WeakPtr<Vek::HierMover> m_LiftMover, m_ModelLiftMover;
    Vek::WeakPtr<Vek::HierMover> m_RankMover, m_ModelRankMover;
    // Owned until handed to the hero.
    Vek::HierHierarchyInstance* m_NewModel = nullptr;
    f32 m_Time = 0;
    f32 m_StageTime = 0;
    bool m_NewRank = false;
    bool m_Swapped = false;
    bool m_Landed = false;
    bool m_JumpDone = false;
    u8 m_Stage = 0;
    u8 m_StartDirection = 11;

private:
    void Basic(VekTime dt, KryDungeonBase* dungeon);
    void NewRank(VekTime dt, KryDungeonBase* dungeon);
    void End(KryDungeonBase* dungeon);
    void SetupLight(KryDungeonBase* dungeon, f32 size);
    void SetupPlayerEffects(KryDungeonBase* dungeon);
    // The hero's light tinted toward white by t, at the size.
    void TintHeroLight(f32 t, f32 size);
    void SetTimeScale(KryDungeonBase* dungeon, f32 scale);
    void DropLight();
    void FinishEffect(Vek::WeakPtr<KryDungObj>& effect);
    // The lift mover on the hero.
    void StartLift();
    void SetLift(f32 dy);
};

// The sequence for the hero, added to the level; null without a level. It
// removes itself once the sequence has run (or the hero left its level-up).
KryLevelUpCtrlObj* KryStartLevelUpSequence(KryDungeonBase* dungeon, KryDungObj* player, bool newRank);

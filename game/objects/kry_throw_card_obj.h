#pragma once
// The blade of the throw card: it circles the hero one and a half times and
// strikes every monster within the card's range as its sweep passes it,
// hurling those that can be thrown outwards.

#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"
#include "game/dungeon/kry_trail.h"

#include <vector>

class KryThrowCardObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryThrowCardObj)
    KryThrowCardObj(f32 radiusValue = 0, f32 strikeRange = 0, u8 damage = 0, u8 levelIndex = 0);
    // The monsters within the strike range of the hero, nearest first.
    void CollectTargets(KryDungeonBase* dungeon);
    void SetAnchor(KryDungObj* hero);
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void Render(VekTime dt, KryDungeonBase* dungeon) override;
    // Sweep, radius value, strike range, damage, the targets, the anchor and
    // the level index.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;
    void StrikeTargets(KryDungeonBase* dungeon, KryDungObj* hero);

    std::vector<Vek::WeakPtr<KryDungObj>> m_Targets;
    KryTrail m_Trail{0.5f};
    Vek::WeakPtr<KryDungObj> m_Anchor;
    f32 m_Sweep = 0;
    f32 m_RadiusValue = 0;
    f32 m_StrikeRange = 0;
    u8 m_Damage = 0;
    u8 m_LevelIndex = 0;

private:
    void Strike(KryDungeonBase* dungeon, KryDungObj* hero, KryDungObj* target, Vek::Point2D_f32 d);
    // A hurled or hopping target: by the blade legend's summed chance, level
    // index + 2 mana orbs burst from it.
    void DropLegendOrbs(KryDungeonBase* dungeon, KryDungObj* target) const;
};

#pragma once
// The curse card's controller: every cursed monster keeps a group of the
// monsters linked to it, marked with a light, and each hit on it is struck
// again on the linked monsters. One controller a level; it goes when the
// last group has gone.

#include "engine/core/root/singleton.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

struct KryDamageRecord;

class KryCursedMonstersCtrlObj : public KryDungObj,
                                 public KryICursedMonstersCtrl,
                                 public Vek::SingletonEx<KryCursedMonstersCtrlObj> {
    VEK_DECLARE_CLASS(KryCursedMonstersCtrlObj)
public:
    struct Group {
        Vek::WeakPtr<KryDungObj> m_Source;
        std::vector<Vek::WeakPtr<KryDungObj>> m_Links;
        Vek::WeakPtr<KryDungObj> m_Light;
    };

    KryCursedMonstersCtrlObj();
    ~KryCursedMonstersCtrlObj() override;
    void Update(VekTime dt, KryDungeonBase* dungeon) override;

    void Init(KryDungObj* player) override;
    bool IsLinked(KryDungObj* monster, KryDungObj* target) const override;
    void Link(KryDungObj* monster, KryDungObj* target) override;
    bool IsSource(const KryDungObj* obj) const;
    // The hit of the cursed monster again on each living linked monster.
    void StrikeLinked(KryDungObj* monster, const KryDamageRecord& record);

    std::vector<Group> m_Groups;
    Vek::WeakPtr<KryDungObj> m_Player;

private:
    Group* FindGroup(const KryDungObj* source);
    const Group* FindGroup(const KryDungObj* source) const;
};

// Fills the monsters' hook that passes their hits to the controller.
void KryInstallCursedMonsters();

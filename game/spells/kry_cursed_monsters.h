#pragma once
// The curse card's work: monsters round a cursed monster are linked to it,
// each link a beam on the ground, and while the links hold every hit on the
// cursed monster is repeated on each linked one as a shadow-sword swing of
// the same amount. One controller a level holds every cursed monster's
// group; it stays with the hero and removes itself when the last group goes.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/singleton.h"
#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

#include <vector>

class KryMonsterObj;

struct KryCurseLink {
    Vek::WeakPtr<KryDungObj> m_Monster;
    // Counts down by 5 a second while either end is dead; below 1 the beam
    // draws back toward the cursed monster.
    f32 m_Life = 20.0f;
    f32 m_Visibility = 0;
    // Set when a strike passes along the link; falls by 2 a second.
    f32 m_Flash = 0;
    // Falls by a third a second; while in [0, 1] the beam grows out.
    f32 m_Grow = 1.0f;
};

struct KryCurseGroup {
    std::vector<KryCurseLink> m_Links;
    Vek::WeakPtr<KryDungObj> m_Source;
    Vek::WeakPtr<KryDungObj> m_Light;
};

class KryCursedMonstersCtrlObj : public KryDungObj, public Vek::SingletonEx<KryCursedMonstersCtrlObj> {
    VEK_DECLARE_CLASS(KryCursedMonstersCtrlObj)
public:
    KryCursedMonstersCtrlObj();
    ~KryCursedMonstersCtrlObj() override;

    void BindToPlayer(KryDungObj* player);
    // A cursed monster (a source) is never linked.
    void AddLink(KryDungObj* monster, KryDungObj* source);
    bool HasLink(const KryDungObj* monster, const KryDungObj* source) const;
    bool IsSource(const KryDungObj* object) const;
    bool IsLinkedOrSource(const KryDungObj* monster) const;
    // Repeats a hit on the cursed monster on its live, targetable links.
    bool StrikeLinked(KryDungObj* monster, const KryDamageRecord& damage);
    // Ends the first unfinished bubble of the monster's running cast.
    static void InterruptCast(KryDungObj* monster);

    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    void RenderGround(VekTime dt, KryDungeonBase* dungeon) override;
    void NotifyStartGame(KryDungeonBase* dungeon) override;
    // The groups' sources and links' monsters, then the player.
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    std::vector<KryCurseGroup> m_Groups;
    Vek::WeakPtr<KryDungObj> m_Player;
    Vek::RefPtr<Vek::Texture> m_LinkTexture;

private:
    KryCurseGroup* GroupOf(const KryDungObj* source);
    void FollowPlayer(KryDungeonBase* dungeon);
};

// The spells library's slots for the controller (the monsters' hits and casts).
void KryInstallCursedMonsters();

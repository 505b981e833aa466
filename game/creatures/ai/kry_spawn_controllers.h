#pragma once
// The controllers that the level's population gives to monsters placed at a
// spot of the path or next to a host: the spider and the gargoyle that wait
// for the player at their point of the path, and the ghost bound to its
// host. Their updates are the monsters' (kry_spawn_behaviours.cpp).

#include "game/creatures/monsters/kry_monster_ai.h"
#include "game/dungeon/objects/kry_dung_obj.h"

// Waits at a point of a path link: the node, the link taken from it, the
// link back from its target, the fraction along it and a timer.
class KryAISpiderSpawn : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAISpiderSpawn)
    KryAISpiderSpawn(s32 node = 0, s32 link = 0, s32 reverseLink = 0, f32 fraction = 0, f32 timer = -1.0f);
    // Hidden until the player walks past the point, then it shows up near it.
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;
    bool SuppressesGhostBehaviour() override { return true; }
    // The player walked the link to the point, from either end.
    bool PlayerPassed(KryDungeonBase* dungeon) const;

    s32 m_Node;
    s32 m_Link;
    s32 m_ReverseLink;
    f32 m_Fraction;
    f32 m_Timer;
};

class KryAIGargoyleSpawn : public KryAISpiderSpawn {
    VEK_DECLARE_CLASS(KryAIGargoyleSpawn)
    using KryAISpiderSpawn::KryAISpiderSpawn;
    // In stone until the player passes, then a sound wave and it wakes.
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool SuppressesGhostBehaviour() override { return false; }
    static void EmitSoundwave(f32 speed, KryDungeonBase* dungeon, KryMonsterObj* monster);
};

// A ghost bound to its host monster.
class KryAIGhostSpawn : public KryMonsterAIControllerBase {
    VEK_DECLARE_CLASS(KryAIGhostSpawn)
    explicit KryAIGhostSpawn(KryDungObj* host = nullptr);
    // Rides on its host; appears when the host is gone.
    s32 Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) override;
    bool SuppressesGhostBehaviour() override { return true; }
    bool Serialize(Vek::ObjectSerializator* ser, KryMonsterObj* monster) override;

    Vek::WeakPtr<KryDungObj> m_Host;
};

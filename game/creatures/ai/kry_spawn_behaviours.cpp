// What the population's spawn controllers do: the spider waits hidden and
// the gargoyle in stone until the player walks past their point of the
// path; the ghost rides on its host until the host is gone.

#include "engine/core/root/random.h"
#include "game/creatures/ai/kry_ai_support.h"
#include "game/creatures/ai/kry_spawn_controllers.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_level.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_combat_objects.h"

#include <cmath>

using namespace KryAISupport;

// Trodden is taken in thousandths of the link, from each end. With m_Fraction 0.3 the point is
// passed at 300 from this node or at 700 from the other one. A bad node or link index counts as
// not passed, so the monster goes on waiting.
bool KryAISpiderSpawn::PlayerPassed(KryDungeonBase* dungeon) const {
    if (!dungeon || m_Node < 0 || u32(m_Node) >= dungeon->m_PathNodes.size()) return false;
    const KryPathNode& node = dungeon->m_PathNodes[u32(m_Node)];
    if (m_Link < 0 || u32(m_Link) >= node.m_Links.size()) return false;
    const KryPathLink& link = node.m_Links[u32(m_Link)];
    const f32 w1 = f32(link.Trodden()) / 1000.0f;
    f32 w2 = 0;
    if (link.m_Target < dungeon->m_PathNodes.size()) {
        const KryPathNode& other = dungeon->m_PathNodes[link.m_Target];
        if (m_ReverseLink >= 0 && u32(m_ReverseLink) < other.m_Links.size())
            w2 = f32(other.m_Links[u32(m_ReverseLink)].Trodden()) / 1000.0f;
    }
    return w1 >= m_Fraction || w2 >= 1.0f - m_Fraction;
}

s32 KryAISpiderSpawn::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    // Below 0 means waiting. The roll of 0 to 1.5 seconds turns that into a countdown, during
    // which PlayerPassed isn't asked again.
    if (m_Timer < 0) {
        if (monster->m_State == DMS_HIDDEN && PlayerPassed(dungeon)) m_Timer = Vek::RandFloat(0, 1.5f);
        return kSkipState;
    }
    m_Timer -= dt;
    if (m_Timer > 0 || !dungeon) return kSkipState;
    // The first try is the monster's own spot; the other nine are random points in a square around
    // it whose half side grows from 300 to 700.
    for (int k = 0; k < 10; ++k) {
        f32 x = monster->m_X, y = monster->m_Y;
        if (k > 0) {
            const f32 r = 300.0f + 50.0f * f32(k - 1);
            x += Vek::RandFloat(-r, r);
            y += Vek::RandFloat(-r, r);
        }
        if (!KryMonsterLevel::IsFreeSpot(dungeon, x, y, monster->m_Radius)) continue;
        Appear(dungeon, monster, x, y, -1);
        return kPop;
    }
    // The timer may be below 0 by now, which would mean waiting for the player again; 0.1 keeps
    // the countdown going and retries the spots shortly.
    m_Timer = 0.1f;
    return kSkipState;
}

s32 KryAIGargoyleSpawn::Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    // From 0 up the wake-up is counting down. When it ends, the controller pops in the same
    // update, so a timer that fell below 0 is never read as waiting.
    if (m_Timer >= 0) {
        m_Timer -= dt;
        if (m_Timer > 0) return kSkipState;
        monster->EnterState(DMS_IDLE, false, -1);
        monster->Trigger(3.0f, KryMonsterLevel::Player(dungeon), false);
        if (monster->m_TypeData)
            monster->m_SkillCooldown =
                Vek::RandFloat(monster->m_TypeData->m_SkillCdMin, monster->m_TypeData->m_SkillCdMax);
        return kPop;
    }
    if (monster->m_State == DMS_STONESKIN && PlayerPassed(dungeon)) {
        m_Timer = 0.5f;
        EmitSoundwave(0.75f, dungeon, monster);
    }
    return kSkipState;
}

void KryAIGargoyleSpawn::EmitSoundwave(f32 speed, KryDungeonBase* dungeon, KryMonsterObj* monster) {
    KryPlayerObj* player = KryMonsterLevel::Player(dungeon);
    if (!player || !dungeon) return;
    const f32 dx = player->m_X - monster->m_X, dy = player->m_Y - monster->m_Y;
    const f32 d = std::sqrt(dx * dx + dy * dy);
    // The RefPtr frees the wave if Setup refuses it. The first two values grow with the distance:
    // 300 away at speed 0.75 gives 375 and 400.
    Vek::RefPtr<KrySoundwaveObj> wave(new KrySoundwaveObj());
    // A pulse from the hero toward the gargoyle.
    if (!wave->Setup(d * 1.25f, d / speed, 0, monster, KrySoundwaveObj::kPulse, player->m_X, player->m_Y)) return;
    dungeon->AddObject(wave.Get(), false);
}

s32 KryAIGhostSpawn::Update(f32, KryMonsterObj* monster, KryDungeonBase* dungeon) {
    // The flags are cleared on each update of the ride, so that neither walls nor the host's own
    // body keep the ghost from the host's position.
    if (KryDungObj* host = m_Host.Get()) {
        monster->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
        if (dungeon) dungeon->MoveObject(monster, host->m_X - monster->m_X, host->m_Y - monster->m_Y);
        return kSkipState;
    }
    // The weak reference is empty once the host is destroyed. Just the solid flag is set again
    // here; the wall flag stays as the ride left it.
    monster->m_Flags |= kDungObjSolid;
    monster->EnterState(DMS_APPEAR, false, -1);
    monster->m_DecisionTimer = 1.0f;
    return kPop;
}

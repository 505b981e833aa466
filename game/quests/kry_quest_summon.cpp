#include "game/quests/kry_quest_summon.h"

#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

KryDungObj* KryCreateQuestSpark(KryDungeonBase* dungeon, const KryQuestSpark& s) {
    if (!dungeon) return nullptr;
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    Vek::RefPtr<KryMonsterObj> monster(new KryMonsterObj());
    const bool boss = s.m_BossLevel != 0;
    monster->Init(s.m_Type, u8(rng.Next() & 15), rng, DMS_APPEAR, false, boss ? s.m_BossLevel : 0,
                  boss ? -100 : s.m_Rescale, false, s.m_Point.m_X, s.m_Point.m_Y);
    const f32 r = monster->m_Radius > 0 ? monster->m_Radius : 20.0f;
    for (u32 i = 0; i < s.m_Attempts; ++i) {
        // The first try is the point itself, the others spread around it.
        Vek::Point2D_f32 p = s.m_Point;
        if (i > 0) {
            const f32 a = Vek::RandFloat(0.0f, 6.2831853f), d = Vek::RandFloat(0.0f, s.m_Spread);
            p = {p.m_X + std::cos(a) * d, p.m_Y + std::sin(a) * d};
        }
        if (!dungeon->IsPointOnFloor(p.m_X, p.m_Y) || dungeon->TestWallsInRadius(p.m_X, p.m_Y, r) ||
            dungeon->FindObjectInRadius(kDungObjNeverTarget, p.m_X, p.m_Y, r) || (s.m_Accept && !s.m_Accept(p)))
            continue;
        monster->SetPos(p.m_X, p.m_Y);
        Vek::RefPtr<KrySparkSummonObj> spark(new KrySparkSummonObj());
        spark->Launch(dungeon, monster.Get(), s.m_Start, s.m_StartHeight, p, s.m_Delay);
        if (!dungeon->AddObject(spark.Get(), false)) return nullptr;
        spark->SetOwner(s.m_Owner);
        return spark.Get();
    }
    return nullptr;
}

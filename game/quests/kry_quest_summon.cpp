/*
 * Finds a free landing place near a point and sends a summoning spark there, for a monster or a
 * boss. The first place that passes the tests ends the search; null means an unknown boss or no
 * free place.
 */
#include "game/quests/kry_quest_summon.h"

#include "engine/core/root/log.h"
#include "engine/core/root/random.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/objects/kry_level_objects.h"

#include <cmath>

KryDungObj* KryCreateQuestSpark(KryDungeonBase* dungeon, const KryQuestSpark& s) {
    if (!dungeon) return nullptr;
    const bool boss = s.m_BossLevel != 0;
    // A boss ignores m_Rescale: its strength comes from m_BossLevel.
    const s32 level = boss ? -100 : s.m_Rescale;
    // The radius is the room the arrival needs, so it is used in both the wall and the object
    // test.
    const f32 r = KrySparkSummonObj::SummonRadius(s.m_Type, level, s.m_BossLevel);
    if (r < 0) {
        Vek::Log(Vek::kLogWarning, "Boss definition for type <%d> not found", s.m_Type);
        return nullptr;
    }
    // With zero attempts not even the point itself is tried.
    for (u32 i = 0; i < s.m_Attempts; ++i) {
        // The first try is the point itself, the others spread around it.
        Vek::Point2D_f32 p = s.m_Point;
        if (i > 0) {
            const f32 a = Vek::RandFloat(0.0f, 6.2831853f), d = Vek::RandFloat(0.0f, s.m_Spread);
            p = {p.m_X + std::cos(a) * d, p.m_Y + std::sin(a) * d};
        }
        // The caller's test runs last, so it sees only places already found free.
        if (!dungeon->IsPointOnFloor(p.m_X, p.m_Y) || dungeon->TestWallsInRadius(p.m_X, p.m_Y, r) ||
            dungeon->FindObjectInRadius(kDungObjNeverTarget, p.m_X, p.m_Y, r) || (s.m_Accept && !s.m_Accept(p)))
            continue;
        return KrySparkSummonObj::SendTo(dungeon, s.m_Type, s.m_Owner, level, s.m_Delay, s.m_BossLevel, s.m_Start,
                                         {0.0f, -s.m_StartHeight}, p, r, 0);
    }
    return nullptr;
}

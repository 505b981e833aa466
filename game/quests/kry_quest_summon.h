#pragma once
// Summoning sparks of the quest objects: a spark flies from its start to a
// free place near a point and brings a new monster there.

#include "engine/core/root/point.h"
#include "engine/core/types.h"

#include <functional>

class KryDungeonBase;
class KryDungObj;

struct KryQuestSpark {
    // A monster type, or a boss id for a boss.
    s32 m_Type = 0;
    // Random places tried within the spread around the point.
    u32 m_Attempts = 1;
    f32 m_Spread = 0;
    // The monster's rescale reference (-100: none).
    s32 m_Rescale = -100;
    // Not 0: the monster is a boss of that level.
    u8 m_BossLevel = 0;
    // The spark leaves from this height above its start.
    f32 m_StartHeight = 0;
    f32 m_Delay = 0;
    Vek::Point2D_f32 m_Start;
    Vek::Point2D_f32 m_Point;
    // The landed monster is linked to it (none: no link).
    KryDungObj* m_Owner = nullptr;
    // When set, only the free places it accepts are taken.
    std::function<bool(Vek::Point2D_f32)> m_Accept;
};

// The spark added to the level, or null when no free place was found.
KryDungObj* KryCreateQuestSpark(KryDungeonBase* dungeon, const KryQuestSpark& spark);

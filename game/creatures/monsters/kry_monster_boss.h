#pragma once
// A boss: the stages it passes through as its hearts run out, each stage a
// monster definition of a row of the bosses table. Plain stages are fought
// normally, timed stages summon monsters until a countdown ends, linked
// stages last while the boss stays linked.

#include "engine/core/object/ref_obj.h"
#include "engine/core/root/random.h"
#include "engine/core/types.h"
#include "engine/platform/media/sound_stream.h"

#include <vector>

namespace Vek {
class ObjectSerializator;
}  // namespace Vek

class KryDungeonBase;
class KryDungObj;
class KryMonsterObj;

enum KryBossStageKind : u8 {
    kBossStagePlain = 0,
    kBossStageTimed = 1,
    kBossStageLinked = 2,
};

// A boss id of the story (boss ids -21..-12 and -3..-1).
bool KryIsStoryBoss(s32 bossId);

// A random boss for a boss of the level (the number of its stages); 0 when
// none fits and fallback is off, 1 when it is on.
s32 KryPickBossType(u32 level, Vek::RandomEngine& rng, const s32* excluded, u32 excludedCount, bool fallback);

class KryMonsterBossData {
public:
    static KryMonsterBossData* Alloc();
    static void Free(KryMonsterBossData* data);

    // The stage list of the boss id for the level, or null (logged).
    static KryMonsterBossData* Build(s32 bossId, u32 level, Vek::RandomEngine& rng, KryMonsterObj* monster);

    void SetStageKind(u8 kind, KryMonsterObj* monster);
    // False past the last stage.
    bool AdvanceStage(KryMonsterObj* monster);
    void Update(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon);
    // True when the timed stage ran out.
    bool UpdateTimedStage(f32 dt, KryMonsterObj* monster, KryDungeonBase* dungeon);
    bool IsTimedStagePaused(KryMonsterObj* monster, KryDungeonBase* dungeon) const;
    // Sets the blocked flag of the listed cards (the level at game start).
    void MarkBlockedCards();
    bool IsStoryBoss() const { return KryIsStoryBoss(m_BossId); }
    bool Serialize(Vek::ObjectSerializator* ser, u8 levelVersion);
    // The stage id of the current stage (the first while none started, the
    // last one past the end); 0 without stages.
    u32 GetCurrentStageId() const;

    std::vector<u32> m_BlockedCards;
    std::vector<u32> m_Stages;
    Vek::RefPtr<Vek::RefObj> m_Reserved;
    f32 m_StageCountdown = 0;
    f32 m_PulseTimer = 0;
    s32 m_BossId = 0;
    f32 m_SpawnTimer = 0;
    s8 m_StageIndex = -1;
    u8 m_PrizeIndex = 255;
    u8 m_StageKind = kBossStagePlain;
    f32 m_RingSegments[12] = {};
    bool m_Seen = false;

    // Not saved: the boss's cast byte (255: none yet), the intro voice of a
    // story boss and whether tutorial 128 was asked for.
    u8 m_CastByte = 255;
    Vek::RefPtr<Vek::SoundStream> m_IntroVoice;
    bool m_IntroVoicePaused = false;
};

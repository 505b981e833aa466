/*
 * Wraps each quest test in global state, the monster hooks and the installed game, and undoes it
 * in reverse order.
 */
#include "tests/game/quests/quest_fixture.h"

#include "engine/core/root/random.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/quests/kry_quest_objects.h"

namespace KryTest {

void QuestTest::SetUp() {
    SpellLevelTest::SetUp();
    m_SavedMonsterHooks = KryGetMonsterHooks();
    KryInstallQuests();
    // The list is static because the captureless hook below can't reach the fixture, so lines from
    // an earlier test would remain.
    s_Subtitles.clear();
    KryGetMonsterHooks().m_PlaySubtitles = [](const char* name) { s_Subtitles.emplace_back(name); };
    KryDungeonGame::Install(&m_Recorder);
}

void QuestTest::TearDown() {
    KryDungeonGame::Install(nullptr);
    KryGetMonsterHooks() = m_SavedMonsterHooks;
    SpellLevelTest::TearDown();
}

KryMonsterObj* QuestTest::QuestBoss(s32 bossType, f32 x, f32 y) {
    Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
    m->Init(1, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 2, -100, false, x, y);
    if (!m->m_BossData || !m_Dungeon->AddObject(m.Get(), false)) return nullptr;
    m->m_BossData->m_BossId = bossType;
    Hold(m.Get());
    // The local reference ends here, so the returned pointer relies on the level keeping the boss.
    return m.Get();
}

}  // namespace KryTest

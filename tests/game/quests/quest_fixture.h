#pragma once
// The quest objects on the spells' game level: the quests' start-up hooks
// installed, a game that records the hero's comments, and a quest boss of
// the fixture's boss type given a quest boss number.

#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <string>
#include <vector>

namespace KryTest {

class RecordingGame : public KryDungeonGame {
public:
    void PlayCharacterSound(u32 line) override { m_Lines.push_back(line); }
    bool GetLowerBarShown(f32& fraction) override {
        fraction = 1.0f;
        return true;
    }
    void LowerBarHide(f32 seconds) override { m_LowerBarHides.push_back(seconds); }
    bool IsInGameMenuOpen() override { return m_Menu; }
    bool IsActionPressed(u32 action) override { return action == 0 && m_ActionPressed; }
    f32 GetConstant(const char* name) override { return std::string(name) == "click_dist_sqr" ? m_ClickDistSq : 0.0f; }
    // The level's count of things to clear, kept only when asked for.
    bool HasCharacter() override { return m_CountClears; }
    bool IsCurrentLevelAlive() override { return m_CountClears; }
    bool HasAllocation() override { return m_CountClears; }
    s32 GetCleanSweepCounter() override { return m_ClearCount; }
    void SetCleanSweepCounter(s32 value) override { m_ClearCount = value; }
    bool m_CountClears = false;
    s32 m_ClearCount = 0;
    std::vector<u32> m_Lines;
    // The hero's reach (0: none, as the tests before it ran).
    f32 m_ClickDistSq = 0;
    bool m_ActionPressed = false;
    std::vector<f32> m_LowerBarHides;
    bool m_Menu = false;
};

class QuestTest : public SpellLevelTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A boss of the fixture's boss type numbered as the quest boss, held in place.
    KryMonsterObj* QuestBoss(s32 bossType, f32 x, f32 y);

    RecordingGame m_Recorder;
    KryMonsterHooks m_SavedMonsterHooks;
    // The subtitles the level asked for.
    static inline std::vector<std::string> s_Subtitles;
};

}  // namespace KryTest

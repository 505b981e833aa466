// The hero's level-up sequence on the fixture room: the basic variant run by
// the hero's level-up state, the new rank's swap of the body in mid-air,
// the early end when the hero leaves the state, and the effects at the end.

#include "engine/animation/hier_hierarchy.h"
#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_manager.h"
#include "game/app/kry_game_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_small_objects.h"
#include "game/spells/kry_level_up_ctrl.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace KryTest {
namespace {

// Drives the level-up controller through its basic and new-rank variants on the fixture's level
// and checks what each leaves behind. The first test lets the hero's own update start the
// sequence. The others set the level-up state by hand and start the controller directly, since
// leaving that state ends the sequence early. Loops step time until the controller's global
// pointer is null, so the elapsed time measures the sequence's length.
class LevelUpTest : public SpellLevelTest {
protected:
    // One frame of the hero and of the level's objects.
    void HeroFrame(f32 dt) {
        m_Dungeon->m_LastScaledDt = dt;
        m_Obj->Update(dt, m_Dungeon.Get(), 0);
        Frame(dt);
    }
};

// At namespace scope so that the hook lambdas, which capture nothing, can count their calls.
s32 g_RankUps = 0, g_Charges = 0;

TEST_F(LevelUpTest, TheHerosLevelUpPlaysTheSequenceAndEndsItsStateWhenItHasRun) {
    m_Obj->RequestLevelUp();
    ASSERT_EQ(m_Obj->m_State, KryPlayerObj::kStateLevelUp);
    HeroFrame(0.02f);
    KryLevelUpCtrlObj* ctrl = KryLevelUpCtrlObj::Get();
    ASSERT_TRUE(ctrl && ctrl->IsInGrid());
    EXPECT_FALSE(ctrl->m_NewRank);
    EXPECT_TRUE(m_Obj->m_Flags & 0x2000);
    // Slowed, lifted and spun in a light, then set down: 0.75 s and 0.75 s.
    f32 slowest = 1.0f, t = 0;
    bool lit = false;
    // The 3 s cap, twice the expected length, keeps a sequence that never ends from hanging the
    // test.
    while (KryLevelUpCtrlObj::Get() && t < 3.0f) {
        HeroFrame(0.02f);
        t += 0.02f;
        slowest = std::min(slowest, m_Dungeon->m_GameSpeedFactor);
        lit = lit || !ObjectsOf<KryLightFXObj>().empty();
    }
    EXPECT_FALSE(KryLevelUpCtrlObj::Get());
    EXPECT_NEAR(t, 1.5f, 0.1f);
    EXPECT_LT(slowest, 0.2f);
    EXPECT_TRUE(lit);
    EXPECT_FLOAT_EQ(m_Dungeon->m_GameSpeedFactor, 1.0f);
    EXPECT_FALSE(m_Obj->m_Flags & 0x2000);
    HeroFrame(0.02f);
    EXPECT_NE(m_Obj->m_State, KryPlayerObj::kStateLevelUp);
}

TEST_F(LevelUpTest, ANewRankSwapsTheHerosBodyOnceInMidAirAndLands) {
    Vek::RefPtr<Vek::HierHierarchy> rank = MakeFigure();
    // The name is the hero's appearance file, so a lookup by that file in the manager yields this
    // figure, which the check after the loop expects.
    rank->SetName(m_Hero->GetAppearanceFile());
    Vek::HierarchyManager::Get()->InsertObject(rank.Get());
    m_Obj->ReplaceHierarchyInstance(m_Figure->CreateInstance());
    m_Obj->m_State = KryPlayerObj::kStateLevelUp;
    KryLevelUpCtrlObj* ctrl = KryStartLevelUpSequence(m_Dungeon.Get(), m_Obj.Get(), true);
    ASSERT_TRUE(ctrl);
    Vek::HierHierarchyInstance* before = m_Obj->m_HierInst;
    u32 swaps = 0, decals = 0;
    f32 t = 0;
    Vek::HierHierarchyInstance* body = before;
    while (KryLevelUpCtrlObj::Get() && t < 10.0f) {
        Frame(0.05f);
        t += 0.05f;
        if (m_Obj->m_HierInst != body) {
            ++swaps;
            body = m_Obj->m_HierInst;
            // The swap is due halfway through the middle stage: 1.0 s of rise plus half of 5.4 s.
            // The tolerance allows about two 0.05 s frames.
            EXPECT_NEAR(t, 1.0f + 2.7f, 0.11f);
        }
        // Keeps the peak count, so a crater counts even if it is gone by the last frame.
        decals = std::max(decals, u32(ObjectsOf<KryDecalObj>().size()));
    }
    EXPECT_EQ(swaps, 1u);
    EXPECT_EQ(m_Obj->m_HierInst->GetHierarchy(), rank.Get());
    // Stages of 1.0, 5.4 and 1.0 s; the landing leaves its crater.
    EXPECT_NEAR(t, 7.4f, 0.2f);
    EXPECT_EQ(decals, 1u);
    Vek::HierarchyManager::Get()->RemoveObject(rank.Get());
}

TEST_F(LevelUpTest, LeavingTheStateEndsTheSequenceAtOnce) {
    m_Obj->m_State = KryPlayerObj::kStateLevelUp;
    ASSERT_TRUE(KryStartLevelUpSequence(m_Dungeon.Get(), m_Obj.Get(), false));
    // 0.4 s in, well short of the basic variant's 1.5 s, so the end below comes from the state
    // change and not from running out.
    Frames(0.05f, 8);
    ASSERT_LT(m_Dungeon->m_GameSpeedFactor, 1.0f);
    m_Obj->m_State = KryPlayerObj::kStateStanding;
    Frame(0.05f);
    EXPECT_FALSE(KryLevelUpCtrlObj::Get());
    EXPECT_FLOAT_EQ(m_Dungeon->m_GameSpeedFactor, 1.0f);
}

TEST_F(LevelUpTest, TheDeathRageOrbShowsRankUpsAndChargesFromLevelTen) {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_LowerBarDeathRageRankUp = [] { ++g_RankUps; };
    hooks.m_LowerBarDeathRageCharge = [] { ++g_Charges; };
    const std::pair<u8, std::pair<s32, s32>> cases[] = {{5, {0, 0}}, {10, {1, 1}}, {11, {0, 1}}, {35, {1, 1}}};
    for (const auto& [level, expected] : cases) {
        g_RankUps = g_Charges = 0;
        m_Hero->m_Level = level;
        m_Obj->m_State = KryPlayerObj::kStateLevelUp;
        ASSERT_TRUE(KryStartLevelUpSequence(m_Dungeon.Get(), m_Obj.Get(), false));
        // 2 s outlasts the basic sequence, so each level starts with the previous controller
        // finished.
        Frames(0.05f, 40);
        EXPECT_EQ(g_RankUps, expected.first) << int(level);
        EXPECT_EQ(g_Charges, expected.second) << int(level);
    }
    // The hooks are shared by reference and would otherwise outlive this test.
    hooks.m_LowerBarDeathRageRankUp = nullptr;
    hooks.m_LowerBarDeathRageCharge = nullptr;
}

}  // namespace
}  // namespace KryTest

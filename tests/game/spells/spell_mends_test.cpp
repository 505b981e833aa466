// The bomb volley's throws, the hourglass legend's kept spot and the cursor
// controller on the fixture room.

#include "game/app/kry_game_hooks.h"
#include "game/objects/kry_drop_obj.h"
#include "game/spells/kry_bomb_ctrl.h"
#include "game/spells/kry_cursor_darkness.h"
#include "game/spells/kry_golden_shower.h"
#include "game/spells/kry_reserved_space.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace KryTest {
namespace {

class SpellMendsTest : public SpellLevelTest {};

// The gaps between throws grow by 1.6 / (bombs - 2); a volley of fewer than
// three bombs keeps a finite, positive step.
TEST_F(SpellMendsTest, TheBombStepStaysFiniteAndPositiveForSmallVolleys) {
    const std::pair<s32, f32> cases[] = {{-1, 1.6f}, {0, 1.6f}, {1, 1.6f}, {2, 1.6f}, {3, 1.6f}, {6, 0.4f}, {10, 0.2f}};
    for (const auto& [bombs, step] : cases) {
        const f32 got = KryBombCtrlObj::StepFor(bombs);
        EXPECT_TRUE(std::isfinite(got)) << bombs;
        EXPECT_FLOAT_EQ(got, step) << bombs;
    }
}

// Two bombs with nobody to aim at: each falls near the hero, then the
// controller goes; the gaps follow the step.
TEST_F(SpellMendsTest, ATwoBombVolleyThrowsBothAndEnds) {
    Vek::RefPtr<KryBombCtrlObj> ctrl(new KryBombCtrlObj(1.0f, 300.0f, 2, 5, 200.0f));
    ctrl->AttachTo(m_Obj.Get());
    ASSERT_TRUE(m_Dungeon->AddObject(ctrl.Get(), false));
    Frame(0.01f);
    EXPECT_EQ(ctrl->m_Thrown, 1);
    EXPECT_NEAR(ctrl->m_Timer, 1.6f + 0.4f, 1e-4f);
    for (int i = 0; i < 400 && ctrl->IsInGrid(); ++i) Frame(0.05f);
    EXPECT_FALSE(ctrl->IsInGrid());
    EXPECT_EQ(ctrl->m_BombsLeft, 0);
}

// The hourglass keeps the hero's spot with a reserved space that goes with
// the controller, whoever removes it.
TEST_F(SpellMendsTest, TheHourglassSpaceGoesWithItsController) {
    KryHourglassLegendCtrlObj* ctrl = KryStartHourglassLegend(m_Dungeon.Get(), m_Obj.Get());
    ASSERT_TRUE(ctrl);
    Vek::RefPtr<KryDungObj> space(ctrl->m_Space.Get());
    ASSERT_TRUE(space && space->IsInGrid());
    auto* kept = Vek::VekCast<KryReservedSpaceObj>(space.Get());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->m_Tag, "KryHourglassLegendCtrlObj::SetFollowObject");
    EXPECT_TRUE(kept->m_PassThrough);
    EXPECT_EQ(kept->m_Flags, 0x4903u);
    EXPECT_FLOAT_EQ(kept->m_X, m_Obj->m_X);
    // Without the hourglass card in a slot the controller ends on its next
    // frame and takes its space along.
    Frame(0.05f);
    EXPECT_EQ(KryHourglassLegendCtrlObj::Get(), nullptr);
    EXPECT_FALSE(space->IsInGrid());
    // A reserved space of a life time goes by itself; one of -1 stays.
    Vek::RefPtr<KryReservedSpaceObj> timed(new KryReservedSpaceObj), kept2(new KryReservedSpaceObj);
    timed->Setup(20, 0.3f, "timed", 0x4903);
    kept2->Setup(20, -1.0f, "kept", 0x4903);
    timed->SetPos(700, 400);
    kept2->SetPos(300, 400);
    ASSERT_TRUE(m_Dungeon->AddObject(timed.Get(), false) && m_Dungeon->AddObject(kept2.Get(), false));
    Frames(0.1f, 4);
    EXPECT_FALSE(timed->IsInGrid());
    EXPECT_TRUE(kept2->IsInGrid());
    auto copy = RoundTrip(kept2.Get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_Tag, "kept");
    EXPECT_FLOAT_EQ(copy->m_Life, -1.0f);
}

// Without the window's focus (as here, with no window) the cursor controller
// leaves the pointer alone and ends; a chained one still follows.
TEST_F(SpellMendsTest, TheCursorControllerEndsWithoutTheWindowsFocus) {
    Vek::RefPtr<KryCursorCtrlObj> first(new KryCursorCtrlObj(0.5f, 400, 300));
    Vek::RefPtr<KryCursorCtrlObj> second(new KryCursorCtrlObj(0.5f, 500, 300));
    KryCursorCtrlObj::AppendToChain(first.Get(), second.Get());
    ASSERT_TRUE(m_Dungeon->AddObject(first.Get(), false));
    Frame(0.05f);
    EXPECT_FLOAT_EQ(first->m_Progress, 1.0f);
    Frame(0.05f);
    EXPECT_FALSE(first->IsInGrid());
    EXPECT_TRUE(second->IsInGrid());
    Frames(0.05f, 2);
    EXPECT_FALSE(second->IsInGrid());
    // The curve starts at the start, overshoots and ends on the target.
    Vek::RefPtr<KryCursorCtrlObj> curve(new KryCursorCtrlObj(1.0f, 100, 0));
    curve->m_StartX = 0;
    curve->m_StartY = 0;
    EXPECT_NEAR(curve->PositionAt(0).m_X, 0.0f, 1e-3f);
    EXPECT_NEAR(curve->PositionAt(1).m_X, 100.0f, 1e-3f);
    EXPECT_GT(curve->PositionAt(0.7f).m_X, 100.0f);
}

// A chalice picked up sends its gold as a shower of 48 (72 for the large
// one) coins that credits the amount a second later, once; smaller piles pay
// at once.
TEST_F(SpellMendsTest, AChalicePaysThroughAGoldenShower) {
    // The HUD's slot takes every coin: the dungeon sheet's coin, bound up and
    // to the right of the pile's point on screen.
    static std::vector<std::pair<f32, f32>> s_Flights;
    s_Flights.clear();
    const KryGameHooks saved = KryGetGameHooks();
    KryGetGameHooks().m_AddFlyingCoin = [](KryGoldenShowerParticle* coin) {
        EXPECT_EQ(coin->m_Sprite, KryGoldenShowerObj::kCoinSprite);
        s_Flights.push_back({coin->m_TargetX - coin->m_StartX, coin->m_TargetY - coin->m_StartY});
        KryGoldenShowerParticle::Free(coin);
        return true;
    };
    for (const u8 kind : {u8(KryDropObj::kChalice), u8(KryDropObj::kChaliceLarge), u8(KryDropObj::kGoldLarge)}) {
        const u64 before = m_Hero->m_Gold;
        Vek::RefPtr<KryDropObj> drop(new KryDropObj);
        drop->m_Kind = kind;
        drop->m_Value = 500;
        drop->SetPos(600, 400);
        ASSERT_TRUE(m_Dungeon->AddObject(drop.Get(), false));
        drop->PickUp(m_Dungeon.Get(), false);
        const auto showers = ObjectsOf<KryGoldenShowerObj>();
        if (kind == KryDropObj::kGoldLarge) {
            EXPECT_TRUE(showers.empty());
            EXPECT_EQ(m_Hero->m_Gold, before + 500);
            continue;
        }
        ASSERT_EQ(showers.size(), 1u) << int(kind);
        Vek::RefPtr<KryGoldenShowerObj> shower(showers[0]);
        EXPECT_EQ(shower->m_CoinsLeft, kind == KryDropObj::kChalice ? 48 : 72);
        EXPECT_EQ(m_Hero->m_Gold, before);
        auto copy = RoundTrip(shower.Get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->m_Amount, 500);
        copy->m_Amount = 0;  // the copy must not pay a second time
        Frames(0.1f, 12);
        EXPECT_EQ(m_Hero->m_Gold, before + 500);
        for (int i = 0; i < 100 && shower->IsInGrid(); ++i) Frame(0.1f);
        EXPECT_FALSE(shower->IsInGrid());
        EXPECT_EQ(m_Hero->m_Gold, before + 500);
    }
    EXPECT_EQ(s_Flights.size(), 48u + 72u);
    for (const auto& [dx, dy] : s_Flights) {
        EXPECT_TRUE(dx > 130 - 1 && dx < 220 + 1) << dx;
        EXPECT_TRUE(dy > -165 - 1 && dy < -90 + 1) << dy;
    }
    KryGetGameHooks() = saved;
}

}  // namespace
}  // namespace KryTest

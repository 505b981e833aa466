// The links of summoned monsters to the monster that owns them: the owner's
// counts, a link that breaks when its monster goes (the owner's reaction
// time), chains that fade while their monster hides, the pulse of a hit
// owner, the controller that goes with its last link and comes again with
// the next, the ring drawn round each monster, and the controller's record
// (round trip, refused records).

#include "engine/graphics/textures/sprite_entry.h"
#include "game/creatures/monsters/kry_monster_records.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_throw_control.h"
#include "game/spells/kry_linked_ctrl_obj.h"
#include "tests/game/spells/spell_level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace KryTest {
namespace {

class LinkedCtrlTest : public SpellLevelTest {
protected:
    void SetUp() override {
        SpellLevelTest::SetUp();
        m_Owner = Place(1, 600, 400);
        for (f32 x : {750.0f, 450.0f, 900.0f}) m_Linked.push_back(Place(1, x, 400));
        for (KryMonsterObj* m : m_Linked) KryLinkedCtrlObj::AddLink(m, m_Owner, m_Dungeon.Get());
    }
    KryMonsterObj* m_Owner = nullptr;
    std::vector<KryMonsterObj*> m_Linked;
};

TEST_F(LinkedCtrlTest, ALinkBreaksWhenItsMonsterGoesAndTheLastTakesTheControllerAlong) {
    KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    ASSERT_EQ(ctrl->m_Links.size(), 3u);
    KryLinkInfo* info = m_Owner->GetLinkInfo();
    EXPECT_EQ(info->m_Count, 3);
    EXPECT_EQ(info->m_Max, 3);
    EXPECT_EQ(ctrl->FindLinkSource(m_Linked[1]), m_Owner);
    // The chains grow for a second.
    Frames(0.25f, 2);
    EXPECT_FLOAT_EQ(ctrl->m_Links[0].m_Progress, 0.5f);
    EXPECT_EQ(KryLinkedCtrlObj::LinkColor(ctrl->m_Links[0]).A(), 127);

    // Gone from the level (let go at the frame's end), the next update breaks it.
    m_Dungeon->RemoveObject(m_Linked[0], 0);
    Frame(0.001f);
    EXPECT_FALSE(ctrl->m_Links[0].m_Broken);
    Frame(0.001f);
    EXPECT_TRUE(ctrl->m_Links[0].m_Broken);
    EXPECT_FLOAT_EQ(ctrl->m_Links[0].m_LastX, 750.0f);
    EXPECT_EQ(info->m_Count, 2);
    EXPECT_EQ(info->m_Max, 3);
    // The owner reacts for two seconds (its own update already counts down).
    EXPECT_NEAR(info->m_Timer, 2.0f, 0.01f);
    EXPECT_EQ(ctrl->CountLinks(m_Owner), 2u);
    // A broken link fades in a third of a second and is gone.
    Frames(0.1f, 4);
    EXPECT_EQ(ctrl->m_Links.size(), 2u);

    for (size_t i = 1; i < m_Linked.size(); ++i) m_Dungeon->RemoveObject(m_Linked[i], 0);
    Frames(0.1f, 6);
    EXPECT_EQ(info->m_Count, 0);
    EXPECT_EQ(KryLinkedCtrlObj::Get(), nullptr);
    // The next link makes a new controller.
    KryMonsterObj* next = Place(1, 800, 400);
    KryLinkedCtrlObj::AddLink(next, m_Owner, m_Dungeon.Get());
    ASSERT_TRUE(KryLinkedCtrlObj::Get());
    EXPECT_EQ(KryLinkedCtrlObj::Get()->m_Links.size(), 1u);
    EXPECT_EQ(info->m_Count, 1);
}

// The level asks whether a monster is of the linked group (a boss of it is
// put back without turning to stone): its monsters and owner are, others not.
TEST_F(LinkedCtrlTest, TheLevelKnowsTheLinkedGroup) {
    const auto linked = KryGetDungeonHooks().m_IsLinkedMonster;
    ASSERT_TRUE(linked);
    KryMonsterObj* other = Place(1, 300, 400);
    EXPECT_TRUE(linked(m_Linked[1]));
    EXPECT_TRUE(linked(m_Owner));
    EXPECT_FALSE(linked(other));
}

TEST_F(LinkedCtrlTest, AHiddenMonstersChainFadesAndAHitOwnerPulses) {
    KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    m_Linked[0]->m_State = DMS_HIDDEN;
    Frames(0.1f, 4);
    EXPECT_FLOAT_EQ(ctrl->m_Links[0].m_Visibility, 0.0f);
    EXPECT_FLOAT_EQ(ctrl->m_Links[1].m_Visibility, 1.0f);
    EXPECT_FALSE(ctrl->m_Links[0].m_Broken);
    m_Linked[0]->m_State = DMS_IDLE;
    Frames(0.1f, 4);
    EXPECT_FLOAT_EQ(ctrl->m_Links[0].m_Visibility, 1.0f);

    // Every link of the owner pulses red and calms within a quarter second.
    ctrl->OnOwnerDamaged(m_Owner);
    for (const KryLink& l : ctrl->m_Links) {
        EXPECT_FLOAT_EQ(l.m_Pulse, 0.5f);
        const Vek::Color c = KryLinkedCtrlObj::LinkColor(l);
        EXPECT_EQ(c.R(), 255);
        EXPECT_EQ(c.G(), 0);
    }
    Frames(0.05f, 5);
    EXPECT_NEAR(ctrl->m_Links[0].m_Pulse, 0.0f, 1e-5f);
    EXPECT_GE(KryLinkedCtrlObj::LinkColor(ctrl->m_Links[0]).G(), 254);
}

TEST_F(LinkedCtrlTest, TheRingIsEightQuadsBetweenItsRadii) {
    Vek::SpriteEntry sprite;
    sprite.m_LeftU = 0.25f;
    sprite.m_RightU = 0.5f;
    sprite.m_TopV = 0.1f;
    sprite.m_BottomV = 0.2f;
    const auto q = KryLinkedCtrlObj::RingQuads(sprite, {100, 200}, 40, 32, Vek::Color(0xFFFF0000u), 0.5f, 2.0f);
    for (u32 k = 0; k < 8; ++k) {
        const f32 a = 3.14159265f / 4 * f32(k + 1);
        const Vek::BasicVertex& outer = q[4 * k];
        const Vek::BasicVertex& inner = q[4 * k + 3];
        EXPECT_NEAR(outer.m_X, 100 + 40 * std::cos(a), 1e-3) << k;
        EXPECT_NEAR(outer.m_Y, (200 + 40 * std::sin(a)) / 2, 1e-3) << k;
        EXPECT_NEAR(inner.m_X, 100 + 32 * std::cos(a), 1e-3) << k;
        // Each quad ends where the next begins.
        EXPECT_NEAR(q[4 * k + 1].m_X, q[(4 * k + 4) % 32].m_X, 1e-3) << k;
        EXPECT_FLOAT_EQ(outer.m_U, 0.25f);
        EXPECT_FLOAT_EQ(q[4 * k + 2].m_V, 0.2f);
        EXPECT_EQ(outer.m_Color >> 24, 127u);
    }
}

TEST_F(LinkedCtrlTest, TheRecordReadsBackAndADamagedOneIsRefused) {
    KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    Frames(0.25f, 2);
    ctrl->m_Links[2].m_Broken = true;
    ctrl->m_Links[2].m_BreakFade = 0.5f;
    Vek::RefPtr<KryLinkedCtrlObj> copy = RoundTrip(ctrl);
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->m_Links.size(), 3u);
    EXPECT_EQ(copy->m_Links[1].m_Monster.Get(), m_Linked[1]);
    EXPECT_EQ(copy->m_Links[1].m_Owner.Get(), m_Owner);
    EXPECT_FLOAT_EQ(copy->m_Links[1].m_Progress, 0.5f);
    EXPECT_FLOAT_EQ(copy->m_Links[2].m_BreakFade, 0.5f);
    EXPECT_TRUE(copy->m_Links[2].m_Broken);
    EXPECT_EQ(copy->m_Player.Get(), m_Obj.Get());
    // The owners' counts come from the standing links.
    m_Owner->GetLinkInfo()->m_Count = 9;
    copy->OnLoaded(m_Dungeon.Get());
    EXPECT_EQ(m_Owner->GetLinkInfo()->m_Count, 2);
    EXPECT_EQ(m_Owner->GetLinkInfo()->m_Max, 2);
    copy->m_Links.clear();

    VekTest::LogCapture log;
    ctrl->m_Links[0].m_Progress = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_FALSE(RoundTrip(ctrl));
    EXPECT_TRUE(log.Contains("a link holds a value that is not a number"));
    ctrl->m_Links[0].m_Progress = 1;
    ctrl->m_Links.resize(KryLinkedCtrlObj::kMaxLinks + 1);
    EXPECT_FALSE(RoundTrip(ctrl));
    EXPECT_TRUE(log.Contains("links is more than a level holds"));
    ctrl->m_Links.resize(3);
}

TEST_F(LinkedCtrlTest, WithoutALevelNoControllerIsMadeAndAGoneOwnerGetsNoLink) {
    KryLinkedCtrlObj* ctrl = KryLinkedCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    KryLinkedCtrlObj::AddLink(m_Linked[0], nullptr, m_Dungeon.Get());
    EXPECT_EQ(ctrl->m_Links.size(), 3u);
    // Out of the level the controller goes; a link with no level to make a
    // new one in is logged.
    m_Dungeon->RemoveObject(ctrl, 0);
    m_Dungeon->m_DeferredRelease.clear();
    ASSERT_EQ(KryLinkedCtrlObj::Get(), nullptr);
    VekTest::LogCapture log;
    KryLinkedCtrlObj::AddLink(m_Linked[0], m_Owner, nullptr);
    EXPECT_TRUE(log.Contains("Links ctrl insert failure, terrible stuff. Investigate!"));
    EXPECT_EQ(KryLinkedCtrlObj::Get(), nullptr);
}

// An ice ring that spreads its cold, or a cold throw, slows a hit linked
// monster's owner and the owner's other monsters (the hit one, slowed by the
// ring, is frozen by the spreading); a hit owner slows its own monsters. A
// ring without the spreading flag slows only what it reaches.
TEST_F(LinkedCtrlTest, ColdSpreadsAlongTheLinksFromASpreadingRingOrAThrow) {
    enum Hit { kRing, kPlainRing, kThrow };
    enum Status { kNone, kSlowed, kFrozen };
    struct Case {
        const char* m_Name;
        Hit m_Hit;
        // 0: the owner, 1..3: its monsters.
        int m_Target;
        Status m_Expected[4];
    } cases[] = {
        {"spreading ring on a linked monster", kRing, 3, {kSlowed, kSlowed, kSlowed, kFrozen}},
        {"spreading ring on the owner", kRing, 0, {kSlowed, kSlowed, kSlowed, kSlowed}},
        {"plain ring on a linked monster", kPlainRing, 3, {kNone, kNone, kNone, kSlowed}},
        {"cold throw landing on a linked monster", kThrow, 3, {kSlowed, kSlowed, kSlowed, kFrozen}},
    };
    std::vector<KryMonsterObj*> all = {m_Owner};
    all.insert(all.end(), m_Linked.begin(), m_Linked.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Name);
        for (KryMonsterObj* m : all) {
            m->SetFrozen(nullptr, false);
            m->SetSlowed(nullptr, false);
            Hold(m);
        }
        ASSERT_FALSE(all[3]->IsSlowed());
        KryMonsterObj* target = all[size_t(c.m_Target)];
        if (c.m_Hit == kThrow) {
            Vek::RefPtr<KryThrowControlObj> control(new KryThrowControlObj);
            ASSERT_TRUE(control->TrySetupThrow(target, m_Dungeon.Get(), KryThrowControlBaseObj::kLandCold, 1.0f, 1.0f,
                                               KryDamageRecord{}, true, target->m_X + 60, target->m_Y));
            m_Dungeon->AddObject(control.Get(), false);
        } else {
            // Radius 100: the owner and its monsters stand 150 apart and more.
            Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj);
            ring->Setup(m_Dungeon.Get(), 2, 1, c.m_Hit == kRing ? KryShockwave2Obj::kSpreadCold : 0, 0, 2, 0, 0, 0,
                        -1.0f, target->m_X, target->m_Y);
            m_Dungeon->AddObject(ring.Get(), false);
        }
        Frames(0.05f, 12);
        for (size_t i = 0; i < all.size(); ++i) {
            const Status got = all[i]->IsFrozen() ? kFrozen : all[i]->IsSlowed() ? kSlowed : kNone;
            EXPECT_EQ(got, c.m_Expected[i]) << "monster " << i;
        }
        m_Held.clear();
    }
}

}  // namespace
}  // namespace KryTest

// The hero on the game's dungeon level: scripted mouse and pad input walks it
// along the path graph and strikes monsters; hits, statuses and death.

#include "engine/animation/hier_body_part.h"
#include "engine/animation/hier_hierarchy.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_classes.h"
#include "game/cards/kry_card_params.h"
#include "game/cards/classes/kry_ranged_cards.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_running_game.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_ground_sprite_fx.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_part_fx_obj.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_skill_bubble.h"
#include "game/objects/kry_stun_objs.h"
#include "game/spells/kry_hero_spell_objects.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/creatures/hero_fixture.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace KryTest {
namespace {

std::string g_DeathText;
bool g_DeathFinal = true;

// The hero of the hero fixture; its death screen is recorded.
class PlayerTest : public HeroLevelTest {
protected:
    void SetUp() override {
        HeroLevelTest::SetUp();
        g_DeathText.clear();
        KryGetPlayerHooks().m_ShowDeathScreen = [](const char* text, bool final, bool) {
            g_DeathText = text;
            g_DeathFinal = final;
            return true;
        };
    }
    void TearDown() override {
        KryGetPlayerHooks().m_ShowDeathScreen = nullptr;
        if (m_GameInstalled) KryDungeonGame::Install(nullptr);
        HeroLevelTest::TearDown();
    }
    // The path cut at a shut door at (doorX, 400): (200..doorX - 100) and
    // (doorX + 100..1000), joined only by the door; the hero at (200, 400).
    // The door reads the click through the running game, as in the program.
    Vek::RefPtr<KryDoorObj> CutAtADoor(s32 doorX = 600) {
        if (!KryDungeonGame::IsInstalled()) {
            KryDungeonGame::Install(&KryRunningGame::Instance());
            m_GameInstalled = true;
        }
        m_Dungeon->m_PathNodes.clear();
        m_Dungeon->AddPathSegment(200, 400, doorX - 100, 400);
        m_Dungeon->AddPathSegment(doorX + 100, 400, 1000, 400);
        m_Obj->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
        Vek::RefPtr<KryDoorObj> door(new KryDoorObj);
        door->Setup(0, 8, 0, nullptr, Vek::Color(0xffffffffu), 7, false, false, -2.0f, f32(doorX), 400, 1, 1, 0, 0, 0, 0,
                    0, 0, 0, 0);
        door->m_NodeOffsets[0] = {-100, 0};
        door->m_NodeOffsets[1] = {100, 0};
        m_Dungeon->AddObject(door.Get(), false);
        door->MapGenNotify(nullptr, m_Dungeon.Get(), -1);
        return door;
    }
    bool m_GameInstalled = false;
    // Acts on the monster out of reach (a click on it), which sets the hero
    // walking up to it, and runs frames until he strikes (at most 60);
    // whether he struck.
    bool WalkUpAndStrike(KryMonsterObj* monster) {
        m_Obj->ActOnObject(monster, m_Dungeon.Get(), false, false);
        if (m_Obj->m_State != KryPlayerObj::kStateWalking) {
            ADD_FAILURE() << "no walk up to the monster";
            return false;
        }
        for (int i = 0; i < 60; ++i) {
            Frame(0.1f);
            if (m_Obj->m_AttackCooldown > 0) return true;
        }
        return false;
    }
    // The frames (of n) in which the hero struck or shot: its cooldown rose.
    std::vector<int> StrikeFrames(int n, f32 dt) {
        std::vector<int> frames;
        f32 cooldown = m_Obj->m_AttackCooldown;
        for (int i = 0; i < n; ++i) {
            Frame(dt);
            if (m_Obj->m_AttackCooldown > cooldown) frames.push_back(i);
            cooldown = m_Obj->m_AttackCooldown;
        }
        return frames;
    }
};

TEST_F(PlayerTest, AClickOnTheFloorWalksThePathNodeByNodeToTheDeadEnd) {
    VekTest::LogCapture log;
    KryPlayerObj* p = m_Obj.Get();
    PointAt(1000, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    ASSERT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    Release(kLeftMouse);
    std::vector<s32> nodes{p->m_PathNode};
    std::vector<f32> xs;
    for (int i = 0; i < 40 && p->m_State == KryPlayerObj::kStateWalking; ++i) {
        Frame(0.1f);
        xs.push_back(p->m_X);
        if (p->m_PathNode != nodes.back()) nodes.push_back(p->m_PathNode);
        EXPECT_FLOAT_EQ(p->m_Y, 400.0f);
    }
    EXPECT_EQ(nodes, (std::vector<s32>{Node(200, 400), Node(600, 400), Node(1000, 400)}));
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_FLOAT_EQ(p->m_X, 1000.0f);
    // 30 units a frame from the first walking frame on, along the line.
    ASSERT_GE(xs.size(), 3u);
    EXPECT_NEAR(xs[0], 230.0f, 0.01f);
    EXPECT_NEAR(xs[1], 260.0f, 0.01f);
    const s32 a = Node(200, 400), b = Node(600, 400);
    EXPECT_EQ(m_Dungeon->m_PathNodes[size_t(a)].m_Links[size_t(m_Dungeon->FindLinkIndex(a, b))].Trodden(), 1000u);
    // The walk asks for no class the build does not have.
    EXPECT_FALSE(log.Contains("Can't find class"));
}

// The path cut at a door at (600, 400): (200..500) and (700..1000), joined
// only by the door. A click beyond it walks the hero to the door and no
// further; a click on the door opens it and puts him on its far side, where
// he stays.
TEST_F(PlayerTest, AShutDoorEndsTheWalkAndAClickOnItTakesTheHeroThrough) {
    Vek::RefPtr<KryDoorObj> door = CutAtADoor();
    KryPlayerObj* p = m_Obj.Get();

    PointAt(1000, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    Release(kLeftMouse);
    for (int i = 0; i < 40 && p->m_State == KryPlayerObj::kStateWalking; ++i) Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_FLOAT_EQ(p->m_X, 500.0f);
    EXPECT_EQ(p->m_PathNode, Node(500, 400));
    EXPECT_FALSE(door->m_Open);

    // Through and back: without a body he is on the far side at once; with
    // one once he has faded out, and he stays there when the fade-in ends
    // before his drawn place has caught up with him.
    Vek::RefPtr<Vek::HierHierarchy> body(new Vek::HierHierarchy("hero"));
    for (u32 d = 0; d < 16; ++d) body->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
    body->InsertObject(new Vek::HierBodyPart("body"), Vek::HierHierarchy::kBodyPartsGroup, 1);
    for (const f32 farX : {700.0f, 500.0f}) {
        if (farX == 500.0f) {
            ASSERT_TRUE(p->ReplaceHierarchyInstance(body->CreateInstance()));
        }
        std::vector<f32> places{p->m_X};
        PointAt(600, 380);
        m_Dungeon->m_HoveredInRange.Reset(door.Get());
        // The click on the door blocked the input for its frame; the
        // engine lifts that at the next one.
        Vek::Root::Get()->GetInput().m_InputBlocked = 0;
        Press(kLeftMouse);
        Frame(0.1f);
        Release(kLeftMouse);
        EXPECT_TRUE(door->m_Open);
        EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
        for (int i = 0; i < 30; ++i) {
            Frame(0.1f);
            if (p->m_X != places.back()) places.push_back(p->m_X);
        }
        EXPECT_EQ(places, (std::vector<f32>{1200.0f - farX, farX}));
        EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
        EXPECT_EQ(p->m_PathNode, Node(s32(farX), 400));
    }
    m_Dungeon->m_HoveredInRange.Reset();
}

// A monster seen across a shut door: the walk-up stops at the door, opens
// it, goes through and on to strike the monster. A locked door ends it.
TEST_F(PlayerTest, AMonsterAcrossADoorIsWalkedUpToThroughTheDoor) {
    Vek::RefPtr<KryDoorObj> door = CutAtADoor();
    KryPlayerObj* p = m_Obj.Get();
    // Beyond reach from the door (600 units), near the far side's end.
    KryMonsterObj* far = Place(301, 1100, 400, 10);
    ASSERT_TRUE(far);
    const bool struck = WalkUpAndStrike(far);
    EXPECT_TRUE(door->m_Open);
    EXPECT_TRUE(struck) << "the hero at " << p->m_X;
    EXPECT_GE(p->m_X, 700.0f);

    m_Dungeon->RemoveObject(far, 0);
    p->SetTarget(nullptr);
    p->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
    door->Lock(m_Dungeon.Get());
    door->m_LockState = KryDoorObj::kLocked;
    KryMonsterObj* behind = Place(301, 1100, 400, 10);
    ASSERT_TRUE(behind);
    for (int i = 0; i < 20; ++i) Frame(0.1f);
    p->ActOnObject(behind, m_Dungeon.Get(), false, false);
    for (int i = 0; i < 30; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(p->m_X, 500.0f);
    EXPECT_EQ(p->m_Approach.Get(), nullptr);
}


// A walk up to a monster out of reach that another monster blocks ends
// where it got stuck, and the hero strikes the one in his way rather than
// standing there, setting out again and again, while it strikes him.
TEST_F(PlayerTest, AWalkUpBlockedByAnotherMonsterEndsAndTheHeroStrikesTheBlocker) {
    KryPlayerObj* p = m_Obj.Get();
    KryMonsterObj* far = Place(301, 1000, 400, 10);
    KryMonsterObj* blocker = Place(301, 330, 400, 10);
    ASSERT_TRUE(far && blocker);
    const bool struck = WalkUpAndStrike(far);
    EXPECT_EQ(p->m_Approach.Get(), nullptr);
    EXPECT_EQ(p->m_Target.Get(), blocker);
    EXPECT_TRUE(struck) << "the hero at " << p->m_X << " in state " << p->m_State;
    EXPECT_LT(p->m_X, 330.0f);
}

// Frames as the program runs them: the monster under the pointer hovered,
// the hero, then the monsters, whose cursor targeting acts on the monster under
// the pointer in every frame. A pointer resting on a monster out of reach
// leaves the hero where he stands; a click, or a press held a few frames,
// walks him up to it, and the walk goes on after the release until he
// strikes.
TEST_F(PlayerTest, OnlyAPressOnAMonsterOutOfReachWalksTheHeroUpToIt) {
    struct Case {
        const char* name;
        int held;  // frames the button stays down after the press frame
    };
    for (const Case& c : {Case{"a click", 0}, Case{"a held press", 4}}) {
        SCOPED_TRACE(c.name);
        KryPlayerObj* p = m_Obj.Get();
        p->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
        p->SetTarget(nullptr);
        // A body, whose attack step toward the monster lasts.
        Vek::RefPtr<Vek::HierHierarchy> body(new Vek::HierHierarchy("hero"));
        for (u32 d = 0; d < 16; ++d)
            body->InsertObject(new Vek::HierDirection, Vek::HierHierarchy::kDirectionsGroup, 1);
        body->InsertObject(new Vek::HierBodyPart("body"), Vek::HierHierarchy::kBodyPartsGroup, 1);
        ASSERT_TRUE(p->ReplaceHierarchyInstance(body->CreateInstance()));
        KryMonsterObj* far = Place(301, 900, 400, 10);
        ASSERT_TRUE(far);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        PointAt(far->m_X, far->m_Y - 20);
        auto frame = [&] {
            input.m_InputBlocked = 0;
            m_Dungeon->m_Hovered.Reset(far);
            Frame(0.05f);
        };
        for (int i = 0; i < 30; ++i) frame();
        EXPECT_FLOAT_EQ(p->m_X, 200.0f);
        EXPECT_EQ(p->m_Approach.Get(), nullptr);

        input.PressKey(kLeftMouse);
        if (c.held == 0) input.ReleaseKey(kLeftMouse);
        frame();
        for (int i = 0; i < c.held; ++i) frame();
        if (c.held > 0) input.ReleaseKey(kLeftMouse);
        frame();
        std::vector<f32> walk;
        bool struck = false;
        for (int i = 0; i < 80 && !struck; ++i) {
            walk.push_back(p->m_X);
            frame();
            struck = p->m_AttackCooldown > 0;
        }
        EXPECT_TRUE(struck) << "the hero at " << p->m_X << " in state " << p->m_State;
        ASSERT_GE(walk.size(), 2u);
        EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end())) << "the walk turned back or stopped and set out again";
        EXPECT_GT(p->m_X, 300.0f);
        m_Dungeon->RemoveObject(far, 0);
        m_Dungeon->m_Hovered.Reset();
    }
}

// The way on at the path's far end (1000, 400): a walk onto it takes it; a
// hero who begins the level there, or stands on the main entrance, stays.
TEST_F(PlayerTest, WalkingOntoTheWayOnTakesItOnceTheHeroHasBeenAway) {
    KryPlayerObj* p = m_Obj.Get();
    Vek::RefPtr<KryEntranceObj> main(new KryEntranceObj), exit(new KryEntranceObj);
    main->m_Kind = 1;
    main->m_PathNode = Node(200, 400);
    main->SetPos(200, 400);
    exit->m_Kind = 0;
    exit->m_PathNode = Node(1000, 400);
    exit->SetPos(1000, 400);
    m_Dungeon->AddObject(main.Get(), false);
    m_Dungeon->AddObject(exit.Get(), false);
    p->PlaceOnNode(m_Dungeon.Get(), Node(1000, 400), true);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding) << "a hero who begins on the way on stays";

    p->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding) << "the main entrance is not taken by standing on it";
    PointAt(1000, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    Release(kLeftMouse);
    bool taken = false;
    for (int i = 0; i < 40 && !taken; ++i) {
        Frame(0.1f);
        taken = p->m_State == KryPlayerObj::kStateActing && p->m_Action == KryPlayerObj::kActionEntrance;
    }
    EXPECT_TRUE(taken) << "the hero at " << p->m_X;
    EXPECT_EQ(p->m_ActionObj.Get(), exit.Get());
}

// The stairs at (1000, 400) seen beyond reach with a shut door at (400, 400)
// on the way: a click on them walks the hero up to them, through the door,
// and takes them, whether he stands at the door (no walk leads nearer on his
// side), further off or walks. Locked stairs are not walked up to: the
// click is a walk to the door, which stays shut.
TEST_F(PlayerTest, AClickOnStairsBeyondReachWalksUpThroughADoorOnTheWayAndTakesThem) {
    Vek::RefPtr<KryDoorObj> door = CutAtADoor(400);
    KryPlayerObj* p = m_Obj.Get();
    Vek::RefPtr<KryEntranceObj> exit(new KryEntranceObj);
    exit->m_Kind = 0;
    exit->m_PathNode = Node(1000, 400);
    exit->SetPos(1000, 380);
    m_Dungeon->AddObject(exit.Get(), false);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    struct Case {
        const char* m_What;
        s32 m_StartX;
        bool m_Walking, m_Locked;
    };
    for (const Case& c : {Case{"at the door", 300, false, false}, Case{"away from the door", 200, false, false},
                          Case{"walking", 200, true, false}, Case{"locked stairs", 200, false, true}}) {
        SCOPED_TRACE(c.m_What);
        door->m_Open = false;
        exit->m_LockState = c.m_Locked ? 2.0f : 0.0f;
        p->StopAction();
        p->PlaceOnNode(m_Dungeon.Get(), Node(c.m_StartX, 400), true);
        Frame(0.1f);
        if (c.m_Walking) {
            p->WalkToPoint(m_Dungeon.Get(), {300, 400});
            Frame(0.05f);
            ASSERT_EQ(p->m_State, KryPlayerObj::kStateWalking);
        }
        ASSERT_FALSE(m_Dungeon->IsInActivationRange(exit.Get()));
        PointAt(1000, 380);
        m_Dungeon->m_Hovered.Reset(exit.Get());
        Press(kLeftMouse);
        Frame(0.1f);
        Release(kLeftMouse);
        bool taken = false;
        for (int i = 0; i < 40 && !taken; ++i) {
            // The engine lifts the door's block of the input at the next frame.
            input.m_InputBlocked = 0;
            Frame(0.1f);
            taken = p->m_State == KryPlayerObj::kStateActing && p->m_Action == KryPlayerObj::kActionEntrance;
        }
        EXPECT_EQ(taken, !c.m_Locked) << "the hero at " << p->m_X;
        EXPECT_EQ(door->m_Open, !c.m_Locked);
        if (taken) {
            EXPECT_EQ(p->m_ActionObj.Get(), exit.Get());
            EXPECT_GE(p->m_X, 500.0f);
        } else {
            EXPECT_FLOAT_EQ(p->m_X, 300.0f);
        }
    }
    m_Dungeon->m_Hovered.Reset();
}

TEST_F(PlayerTest, AClickNearTheHeroOrBehindItInsideAnEdge) {
    KryPlayerObj* p = m_Obj.Get();
    // Within 60 units: no walk.
    PointAt(240, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    Release(kLeftMouse);
    Frame(0.1f);
    p->WalkToPoint(m_Dungeon.Get(), {1000, 400});
    Frame(0.5f);
    ASSERT_EQ(p->m_PathNextNode, Node(600, 400));
    const f32 fraction = p->m_EdgeFraction;
    p->WalkToPoint(m_Dungeon.Get(), {150, 400});
    EXPECT_EQ(p->m_PathNode, Node(600, 400));
    EXPECT_EQ(p->m_PathNextNode, Node(200, 400));
    EXPECT_FLOAT_EQ(p->m_EdgeFraction, 1.0f - fraction);
}

TEST_F(PlayerTest, AWarriorHoldingTheAttackOnAMonsterStrikesItOnTheCooldown) {
    KryPlayerObj* p = m_Obj.Get();
    KryMonsterObj* m = Place(301, 300, 400, 10);
    ASSERT_TRUE(m);
    PointAt(300, 400);
    Press(kRightMouse);
    const std::vector<int> strikes = StrikeFrames(20, 0.125f);
    EXPECT_EQ(p->m_Target.Get(), m);
    // A swing every 0.95 s of cooldown: frames 0, 8 and 16 of 0.125 s; the
    // blows reach the monster.
    EXPECT_EQ(strikes, (std::vector<int>{0, 8, 16}));
    EXPECT_LT(m->m_Hearts, 10);
}

// A monster acted on from beyond reach is not struck from there: the hero
// walks up to it, stopping at the junction on the way, and strikes it once
// it is in reach. The auto attack's repeat never walks.
TEST_F(PlayerTest, AMonsterBeyondReachIsWalkedUpToAndStruck) {
    KryPlayerObj* p = m_Obj.Get();
    KryMonsterObj* far = Place(301, 900, 400, 10);
    ASSERT_TRUE(far);
    p->ActOnObject(far, m_Dungeon.Get(), true, true);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(p->m_X, 200.0f);

    p->ActOnObject(far, m_Dungeon.Get(), false, false);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    EXPECT_EQ(far->m_Hearts, 10);
    EXPECT_LE(p->m_AttackCooldown, 0.0f);
    // Held on the monster, the act goes on walking.
    Frame(0.1f);
    p->ActOnObject(far, m_Dungeon.Get(), false, false);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    int struckAt = -1;
    f32 apart = 0;
    for (int i = 0; i < 40 && struckAt < 0; ++i) {
        // Before the frame: a blow throws the monster back.
        const f32 gap = std::fabs(far->m_X - p->m_X);
        Frame(0.1f);
        if (p->m_AttackCooldown > 0) struckAt = i, apart = gap;
    }
    ASSERT_GE(struckAt, 0) << "never struck; the hero at " << p->m_X;
    EXPECT_GT(p->m_X, 300.0f);
    EXPECT_LE(apart, 500.0f);
    for (int i = 0; i < 10; ++i) Frame(0.1f);
    EXPECT_LT(far->m_Hearts, 10);

    // A click on the floor calls the walk off.
    KryMonsterObj* other = Place(301, 200, 400, 10);
    ASSERT_TRUE(other);
    p->PlaceOnNode(m_Dungeon.Get(), Node(1000, 400), true);
    p->ActOnObject(other, m_Dungeon.Get(), false, false);
    ASSERT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    PointAt(1000, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    Release(kLeftMouse);
    for (int i = 0; i < 40; ++i) Frame(0.1f);
    EXPECT_EQ(other->m_Hearts, 10);
    EXPECT_GT(p->m_X, 900.0f);
}

TEST_F(PlayerTest, ThePadsStickWalksAndItsButtonStrikesTheTarget) {
    KryPlayerObj* p = m_Obj.Get();
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_ActiveController = pad.Get();
    input.m_PadInput = 1;
    pad->m_LeftStickX = 1.0f;
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateWalking);
    for (int i = 0; i < 5; ++i) Frame(0.1f);
    EXPECT_GT(p->m_X, 300.0f);
    pad->m_LeftStickX = 0;
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);

    KryMonsterObj* m = Place(301, p->m_X + 100.0f, 400, 10);
    ASSERT_TRUE(m);
    Frame(0.1f);
    ASSERT_EQ(p->m_Target.Get(), m);
    pad->m_Buttons[Vek::kPadA] = Vek::kKeyDown;
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(m->m_Hearts, 9);
}

TEST_F(PlayerTest, AMageHoldingTheAttackShootsMissilesThatHitTheMonster) {
    m_Hero->m_Class = 2;
    KryMonsterObj* m = Place(301, 550, 400, 10);
    ASSERT_TRUE(m);
    PointAt(550, 376);
    Press(kRightMouse);
    const std::vector<int> shots = StrikeFrames(16, 0.125f);
    // A shot each 0.95 s of cooldown; the missiles home on the monster.
    EXPECT_EQ(shots, (std::vector<int>{0, 8}));
    EXPECT_LT(m->m_Hearts, 10);
}

// A pad that keeps the motor strengths it was given.
struct RumblePad : Vek::VekController {
    void SetVibration(f32 left, f32 right) override { m_Motor = left; }
    f32 m_Motor = -1;
};

TEST_F(PlayerTest, AHitRumblesThePadForAMoment) {
    Vek::RefPtr<RumblePad> pad(new RumblePad);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_ActiveController = pad.Get();
    input.m_PadInput = 1;
    KryDamageRecord hit;
    hit.m_Amount = 1;
    ASSERT_EQ(m_Obj->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0), 1);
    EXPECT_FLOAT_EQ(m_Dungeon->m_HitRumble, 0.2f);
    Vek::Point2D_f32 camera{0, 0};
    m_Dungeon->m_LastScaledDt = 0.1f;
    m_Dungeon->ApplyCameraShake(camera);
    EXPECT_FLOAT_EQ(pad->m_Motor, KryDungeonBase::kHitRumbleMotor);
    m_Dungeon->ApplyCameraShake(camera);
    m_Dungeon->ApplyCameraShake(camera);
    EXPECT_FLOAT_EQ(pad->m_Motor, 0.0f);
}

TEST_F(PlayerTest, HitsTakeHealthAndTheLethalOneLeavesATombstoneAndTheDeathScreen) {
    KryPlayerObj* p = m_Obj.Get();
    struct Case {
        u16 damage;
        f32 lock;
        s32 result;
        u16 health;
    } cases[] = {{2, -1, 1, 8}, {2, 1.0f, 0, 8}, {3, -1, 1, 5}};
    for (const Case& c : cases) {
        p->m_InputLockTime = c.lock;
        KryDamageRecord hit;
        hit.m_Amount = c.damage;
        EXPECT_EQ(p->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0), c.result) << c.damage;
        EXPECT_EQ(m_Hero->m_HitPoints, c.health);
    }
    p->m_InputLockTime = -1;
    m_Hero->m_Gold = 3;
    KryDamageRecord lethal;
    lethal.m_Amount = 9;
    lethal.m_Flags = 1;
    EXPECT_EQ(p->Damage(nullptr, lethal, m_Dungeon.Get(), 0, 0), 2);
    EXPECT_TRUE(p->IsDead());
    EXPECT_EQ(g_DeathText, "dung_death_killer_fire");
    EXPECT_FALSE(g_DeathFinal);
    s32 stones = 0;
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (KryIsKindOf(o, KryClassName::kPlayerTombstone)) {
            ++stones;
            EXPECT_FLOAT_EQ(o->m_X, p->m_X);
        }
    });
    EXPECT_EQ(stones, 1);
    EXPECT_FALSE(m_Hero->m_HealerFlags[0] || m_Hero->m_HealerFlags[1]) << "not insane";
}

// What the creatures' start-up answers for the run: the town portal leads
// back to the level it was cast in, the character's heal shows on the hero
// and its sounds play through the level's player.
TEST_F(PlayerTest, TheCreaturesStartUpAnswersTheRunsSlots) {
    const KryCharacterHooks& character = KryGetCharacterHooks();
    ASSERT_TRUE(KryGetPlayerHooks().m_SetTownPortalLevel && character.m_HealEffect);
    EXPECT_EQ(character.m_PlaySound, &KryDungeonBase::PlaySoundFile);

    Vek::RefPtr<KryFlexiLevel> level(new KryFlexiLevel("3"));
    m_Hero->SetCurrentLevel(level.Get());
    m_Hero->m_LevelState = 3;
    m_Obj->CastTownPortal(m_Dungeon.Get());
    EXPECT_EQ(m_Hero->GetPortalLevel(), level.Get());
    EXPECT_EQ(m_Hero->m_LevelState, 1) << "the level is left by the portal";
    m_Hero->SetPortalLevel(nullptr);
    m_Hero->SetCurrentLevel(nullptr);

    // The effects the level is asked for (none made).
    static std::vector<std::string> s_Effects;
    s_Effects.clear();
    KryDungeonHooks& dungeon = KryGetDungeonHooks();
    const auto make = dungeon.m_MakePartFx;
    dungeon.m_MakePartFx = [](const char* effect, f32) -> KryDungObj* {
        s_Effects.push_back(effect);
        return nullptr;
    };
    m_Hero->m_HitPoints = 1;
    m_Hero->AddHealthVials(1);
    dungeon.m_MakePartFx = make;
    EXPECT_EQ(s_Effects, (std::vector<std::string>{"effects\\dung_char_heal_small_fx.vek"}));
}

// An insane hero's death sets the two flags the town's healer keeps.
TEST_F(PlayerTest, AnInsaneDeathSetsTheHealersTwoFlags) {
    m_Hero->m_Difficulty = 2;
    KryDamageRecord lethal;
    lethal.m_Amount = 20;
    ASSERT_EQ(m_Obj->Damage(nullptr, lethal, m_Dungeon.Get(), 0, 0), 2);
    ASSERT_TRUE(m_Obj->IsDead());
    EXPECT_TRUE(m_Hero->m_HealerFlags[0]);
    EXPECT_TRUE(m_Hero->m_HealerFlags[1]);
}

TEST_F(PlayerTest, ADeathInAPausedLevelWaitsForTheLevelToGoOn) {
    KryPlayerObj* p = m_Obj.Get();
    m_Dungeon->m_Paused = true;
    KryDamageRecord lethal;
    lethal.m_Amount = 20;
    EXPECT_EQ(p->Damage(nullptr, lethal, m_Dungeon.Get(), 0, 0), 2);
    EXPECT_FALSE(p->IsDead());
    EXPECT_TRUE(p->HasPendingDeath());
    Frame(0.1f);
    EXPECT_FALSE(p->IsDead());
    m_Dungeon->m_Paused = false;
    Frame(0.1f);
    EXPECT_TRUE(p->IsDead());
    EXPECT_EQ(g_DeathText, "dung_death_killer_unknown");
}

TEST_F(PlayerTest, TheDeathRageSavesTheHeroWithHalfItsHealth) {
    KryPlayerObj* p = m_Obj.Get();
    m_Hero->m_StateFlags[0] = true;
    m_Hero->m_Level = 12;
    KryDamageRecord lethal;
    lethal.m_Amount = 20;
    p->Damage(nullptr, lethal, m_Dungeon.Get(), 0, 0);
    EXPECT_FALSE(p->IsDead());
    EXPECT_EQ(m_Hero->m_HitPoints, 5);
    EXPECT_FALSE(m_Hero->m_StateFlags[0]);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateDeathRage);
    // The rage lasts while its controller does; once it has gone the hero
    // stands, and a hero loaded in the rage stands.
    Frame(0.1f);
    if (KryDungObj* ctrl = p->m_DeathRageCtrl.Get()) {
        EXPECT_EQ(p->m_State, KryPlayerObj::kStateDeathRage);
        m_Dungeon->RemoveObject(ctrl, 0);
        m_Dungeon->m_DeferredRelease.clear();
        Frame(0.1f);
    }
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    // A hero loaded in the rage without its controller stands on her next frame.
    p->m_State = KryPlayerObj::kStateDeathRage;
    p->OnLoaded(m_Dungeon.Get());
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
}

TEST_F(PlayerTest, SlowFreezePoisonAndStunTakeTheirValues) {
    KryPlayerObj* p = m_Obj.Get();
    p->SetSlowed(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 4.0f);
    EXPECT_TRUE(p->IsSlowed());
    EXPECT_FALSE(p->IsFrozen());
    p->SetFrozen(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 6.0f);
    EXPECT_TRUE(p->IsFrozen());
    EXPECT_FALSE(p->IsSlowed());
    p->SetFrozen(nullptr, false);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 0.0f);
    // A freeze while the immunity runs is refused.
    p->m_FreezeResistTime = 5.0f;
    p->SetFrozen(nullptr, true);
    EXPECT_FLOAT_EQ(p->m_SlowTime, 0.0f);

    m_Hero->m_PoisonTimer = 1.0f;
    EXPECT_TRUE(p->Poison(nullptr, 3, m_Dungeon.Get(), false));
    EXPECT_FLOAT_EQ(m_Hero->m_PoisonTimer, 4.99f);

    EXPECT_TRUE(p->Stun(nullptr, 2.0f));
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStunned);
    EXPECT_TRUE(p->m_Stun.Get());
    EXPECT_FALSE(p->Stun(nullptr, 2.0f));
    m_Dungeon->RemoveObject(p->m_Stun.Get(), 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
}

// A hero taken out of his stun by an act before its stars were caught, then
// stunned again, has one stun in the level: the stars' layer ends the one it
// finds, which must be his.
TEST_F(PlayerTest, AStunAfterOneCutShortLeavesTheHeroOneStun) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(p->Stun(nullptr, 2.0f));
    p->m_State = KryPlayerObj::kStateActing;
    p->m_Action = KryPlayerObj::kActionAttack;
    ASSERT_TRUE(p->Stun(nullptr, 2.0f));
    std::vector<KryStunObj*> stuns;
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* s = Vek::VekCast<KryStunObj>(o); s && s->m_IsHero) stuns.push_back(s);
    });
    ASSERT_EQ(stuns.size(), 1u);
    EXPECT_EQ(stuns[0], p->m_Stun.Get());
    m_Dungeon->RemoveObject(stuns[0], 0);
    m_Dungeon->m_DeferredRelease.clear();
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
}

// ---- the movement cards ---------------------------------------------------------------

// The jump, teleport and charge rows of the cards table (the jump for every
// class), the hero's card of an id at level 1 in bar slot 0 and the bar's
// frame (slot keys and card timers) in the hero's frame.
class PlayerMoveTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseTable(&KryvaneGame::m_CardsTable,
                 CardsTable({{"22", "KryJumpCard", "Jump", "0", "5", "8", "7", "6", "0", "0", "0", "6", "7", "8", "0",
                              "0", "0", "0", "0"},
                             {"34", "KryTeleportCard", "Teleport", "0", "6", "8", "7", "6", "0", "0", "0", "6", "7",
                              "8", "0", "2", "1", "0", "0"},
                             {"52", "KryChargeCard", "Charge", "0", "6", "8", "7", "6", "0", "0", "0", "4", "5", "6",
                              "0", "500", "100", "1", "1"},
                             {"49", "KryBloodyArmorCard", "Armour", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1",
                              "1", "0", "1", "0.5", "0", "0"},
                             {"70", "KryChaoticTiara", "Tiara", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1", "1",
                              "0", "10", "8", "6", "0"},
                             {"76", "KryRelicRageCard", "Rage", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1", "1",
                              "0", "0", "0", "0", "0"},
                             {"80", "KryElectricHelmetCard", "Helmet", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1",
                              "1", "0", "1", "0", "2", "0"},
                             {"14", "KryCorruptedRingCard", "Ring", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1",
                              "1", "0", "0", "0", "0", "0"},
                             {"74", "KryFanCard", "Fan", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1", "1", "0",
                              "200", "50", "0.3", "0.1"},
                             {"78", "KryClaymoreCard", "Claymore", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1",
                              "1", "0", "150", "200", "250", "2"},
                             {"79", "KryRabbitCard", "Rabbit", "0", "1", "0", "0", "0", "0", "0", "0", "1", "1", "1",
                              "0", "1", "0", "0.5", "0"}}));
        // The tables read again: the walk speeds are the fixture's.
        m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
        m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
        m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
        m_Hero->m_MaxMana = m_Hero->m_Mana = 20;
        KryInstallCards();
    }
    void TearDown() override {
        KryPlayerHooks& hooks = KryGetPlayerHooks();
        hooks.m_UpdateCardSlots = nullptr;
        hooks.m_ArrowLegend = nullptr;
        hooks.m_ElectricChain = nullptr;
        KrySwistObj::s_OnBlowLanded = nullptr;
        m_Hero->ResetCardsAndSlots();
        PlayerTest::TearDown();
    }
    // The card, ready, at the level in the slot.
    IKryCard* Slot(u32 id, u8 state, u32 slot = 0) {
        IKryCard* card = m_Hero->GetCardById(id);
        if (!card) card = m_Hero->CreateCard(id);
        if (!card) return nullptr;
        if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
        if (auto* usable = dynamic_cast<KryUsableCard*>(card)) usable->m_RechargeFraction = 0;
        m_Hero->SetCardSlot(slot, card, nullptr, 1, true, true);
        return card;
    }
    // The card at the level in slot 0 used by its key, the hero aiming at (x, 400).
    IKryCard* UseByKey(u32 id, u8 state, f32 x, f32 dt) {
        IKryCard* card = Slot(id, state);
        m_Obj->m_MovePoint[0] = x;
        m_Obj->m_MovePoint[1] = 400;
        Press('1');
        Frame(dt);
        return card;
    }
    u32 Count(const char* className) {
        u32 n = 0;
        m_Dungeon->ForEachObject([&](KryDungObj* o) { n += KryIsExactly(o, className); });
        return n;
    }
};

TEST_F(PlayerMoveTest, TheTeleportKeyPaysAndMovesTheHeroAlongThePathToItsLanding) {
    KryPlayerObj* p = m_Obj.Get();
    IKryCard* card = UseByKey(34, 2, 1000, 0.25f);
    ASSERT_TRUE(card);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
    EXPECT_EQ(p->m_Action, KryPlayerObj::kActionTeleport);
    EXPECT_EQ(m_Hero->m_Mana, 14);
    EXPECT_TRUE(card->IsRecharging());
    EXPECT_FLOAT_EQ(p->m_X, 200.0f);
    // Gone for a moment, moved 700 units at 0.75 s, standing at 1.75 s.
    Frame(0.7f);
    EXPECT_FLOAT_EQ(p->m_X, 200.0f);
    EXPECT_TRUE(p->m_Flags & 0x20000);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(p->m_X, 900.0f);
    EXPECT_FALSE(p->m_Flags & 0x20000);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
    Frame(1.0f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    // Used again while it recharges: nothing happens.
    Press('1');
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_EQ(m_Hero->m_Mana, 14);
}

TEST_F(PlayerMoveTest, ATeleportFramePassingBothMarksMovesAndEndsAtOnce) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(UseByKey(34, 2, 1000, 0.01f));
    Frame(2.0f);
    EXPECT_FLOAT_EQ(p->m_X, 900.0f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_FLOAT_EQ(p->m_SequenceTime, -1.0f);
}

TEST_F(PlayerMoveTest, NoMoveWithoutTwoHundredUnitsOfPathAhead) {
    KryPlayerObj* p = m_Obj.Get();
    // 150 units before the dead end, heading for it.
    p->SetPathPlace(Node(600, 400), Node(1000, 400), 0.625f);
    p->SetPos(850, 400);
    ASSERT_TRUE(UseByKey(34, 2, 1100, 0.1f));
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_EQ(m_Hero->m_Mana, 20);
}

TEST_F(PlayerMoveTest, TheChargeThrowsTheMonsterItMeetsAndEndsAfterItsDistance) {
    KryPlayerObj* p = m_Obj.Get();
    KryMonsterObj* m = Place(101, 500, 400, 10);
    ASSERT_TRUE(m);
    ASSERT_TRUE(UseByKey(52, 3, 1000, 0.1f));
    ASSERT_EQ(p->m_Action, KryPlayerObj::kActionCharge);
    EXPECT_EQ(m_Hero->m_Mana, 15);
    EXPECT_TRUE(p->m_ChargeReservation.Get());
    Vek::Point2D_f32 landing;
    bool thrown = false;
    for (int i = 0; i < 20 && p->m_State == KryPlayerObj::kStateActing; ++i) {
        Frame(0.1f);
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* t = dynamic_cast<KryThrowControlObj*>(o); t && t->m_Object.Get() == m) {
                landing = {t->m_EndX, t->m_EndY};
                thrown = true;
            }
        });
    }
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_EQ(p->m_ChargeHits, 1);
    // The throw's hit at card level 2: base 1 + step 1 x 1 - 1.
    EXPECT_EQ(m->m_Hearts, 9);
    // Thrown off the path, at least the two radii away.
    ASSERT_TRUE(thrown);
    const f32 r = p->m_Radius + m->m_Radius;
    EXPECT_GE(m_Dungeon->GetNearestPathPoint(landing.m_X, landing.m_Y), r * r);
    // The level-2 charge runs its 600 units at 2.5 times the walk speed, 75
    // units a frame.
    EXPECT_NEAR(p->m_X, 800.0f, 0.01f);
    EXPECT_FALSE(p->m_ChargeReservation.Get());
    EXPECT_TRUE(p->m_ChargeHitList.empty());
}

TEST_F(PlayerMoveTest, AChargeInACinematicEndsAtOnce) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(UseByKey(52, 2, 1000, 0.1f));
    ASSERT_EQ(p->m_Action, KryPlayerObj::kActionCharge);
    m_Dungeon->m_CinematicMode = true;
    Frame(0.1f);
    // The charge has ended; the hero stands once the cinematic is over.
    EXPECT_FLOAT_EQ(p->m_ChargeValue, 0.0f);
    EXPECT_FALSE(p->m_ChargeReservation.Get());
    m_Dungeon->m_CinematicMode = false;
    Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
}

TEST_F(PlayerMoveTest, TheJumpCarriesTheHeroToItsLandingAndTheRogueLandsWithAVolley) {
    struct Case {
        u8 heroClass;
        u32 arrows;
    } cases[] = {{0, 0}, {1, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.heroClass));
        m_Hero->m_Class = c.heroClass;
        m_Hero->m_Mana = 20;
        KryPlayerObj* p = m_Obj.Get();
        p->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
        IKryCard* card = Slot(22, 2);
        ASSERT_TRUE(card);
        if (KryIMoveCard* move = dynamic_cast<KryIMoveCard*>(card->GetCardObject())) move->SetAimPoint({1000, 400});
        Press('1');
        Frame(0.05f);
        ASSERT_TRUE(p->IsJumping());
        EXPECT_EQ(m_Hero->m_Mana, 14);
        u32 arrows = 0;
        for (int i = 0; i < 60 && p->IsJumping(); ++i) {
            Frame(0.05f);
            arrows = std::max(arrows, Count(KryClassName::kMissile));
        }
        EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
        EXPECT_NEAR(p->m_X, 900.0f, 0.5f);
        EXPECT_EQ(p->m_PathNode, Node(600, 400));
        EXPECT_EQ(p->m_PathNextNode, Node(1000, 400));
        EXPECT_EQ(arrows, c.arrows);
    }
}

}  // namespace
}  // namespace KryTest

namespace KryTest {
namespace {

// ---- the cast effect, the hero's card answers and the legendary arrows ------------------

template <class T>
std::vector<T*> ObjectsOf(KryDungeon& dungeon) {
    std::vector<T*> out;
    dungeon.ForEachObject([&](KryDungObj* o) {
        if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
    });
    return out;
}

TEST(GroundSpriteLayer, FadesInHoldsAndFadesOutOnTheClock) {
    KryGroundSpriteFXObj::Layer layer;
    layer.m_FadeInStart = 0.1f;
    layer.m_FadeInLength = 0.2f;
    layer.m_FadeOutStart = 0.8f;
    layer.m_FadeOutLength = 0.2f;
    const std::pair<f32, f32> cases[] = {{0.0f, 0.0f}, {0.2f, 0.5f}, {0.5f, 1.0f}, {0.9f, 0.5f}, {1.05f, 0.0f}};
    for (auto [t, alpha] : cases) EXPECT_NEAR(layer.AlphaAt(t), alpha, 1e-5f) << t;
}

TEST_F(PlayerMoveTest, ACastLeavesTwoTurningRingsAtTheHerosFeetThatFollowOrStayAndThenGo) {
    KryPlayerObj* p = m_Obj.Get();
    // The teleport's cast stays where it was made.
    ASSERT_TRUE(UseByKey(34, 2, 1000, 0.01f));
    auto rings = ObjectsOf<KryGroundSpriteFXObj>(*m_Dungeon);
    ASSERT_EQ(rings.size(), 1u);
    KryGroundSpriteFXObj* fx = rings[0];
    ASSERT_EQ(fx->m_Layers.size(), 2u);
    EXPECT_EQ(fx->m_Layers[0].m_Sprite, 130u);
    EXPECT_EQ(fx->m_Layers[1].m_Sprite, 131u);
    EXPECT_FLOAT_EQ(fx->GetLifetime(), 1.1f);
    EXPECT_FLOAT_EQ(fx->m_X, 200.0f);
    EXPECT_FLOAT_EQ(fx->m_Y + fx->m_OffsetY, 400.0f);
    Frame(0.8f);
    EXPECT_FLOAT_EQ(p->m_X, 900.0f);
    EXPECT_FLOAT_EQ(fx->m_X, 200.0f);
    Frame(0.4f);
    EXPECT_TRUE(ObjectsOf<KryGroundSpriteFXObj>(*m_Dungeon).empty());

    // The charge's cast follows the hero.
    Frame(1.0f);
    p->SetPathPlace(Node(200, 400), Node(600, 400), 0);
    p->SetPos(200, 400);
    ASSERT_TRUE(UseByKey(52, 2, 1000, 0.01f));
    rings = ObjectsOf<KryGroundSpriteFXObj>(*m_Dungeon);
    ASSERT_EQ(rings.size(), 1u);
    for (int i = 0; i < 3; ++i) Frame(0.1f);
    EXPECT_FLOAT_EQ(rings[0]->m_X, p->m_DrawnX);
    EXPECT_FLOAT_EQ(rings[0]->m_Y + rings[0]->m_OffsetY, p->m_DrawnY);
    p->SetPos(650, 420);
    Frame(0.05f);
    EXPECT_FLOAT_EQ(rings[0]->m_X, 650.0f);
    EXPECT_FLOAT_EQ(rings[0]->m_Y + rings[0]->m_OffsetY, 420.0f);
}

TEST(RelicRageCard, CountsOneFamilyAndAdvancesItsStageWithEachCombo) {
    KryRelicRageCard rage;
    for (int i = 0; i < 7; ++i) rage.AddHit(6);
    EXPECT_FALSE(rage.IsComboComplete(5));
    rage.UpdateCard(0);
    EXPECT_FLOAT_EQ(rage.GetActiveFraction(), 1.0f);
    EXPECT_TRUE(rage.IsComboComplete(6));
    EXPECT_EQ(rage.m_Stage, 1);
    EXPECT_EQ(rage.m_Hits, 0);
    rage.UpdateCard(0);
    EXPECT_FLOAT_EQ(rage.GetRechargeFraction(), 0.01f);
    // Stage 1 needs 6; a hit on another family starts over at stage 0.
    for (int i = 0; i < 5; ++i) rage.AddHit(6);
    EXPECT_FALSE(rage.IsComboComplete(6));
    rage.AddHit(2);
    EXPECT_EQ(rage.m_Stage, 0);
    EXPECT_EQ(rage.m_Hits, 1);
    EXPECT_EQ(rage.m_Family, 2);
    rage.UpdateCard(0);
    EXPECT_FLOAT_EQ(rage.GetActiveFraction(), 1.0f / 7.0f);
}

TEST_F(PlayerMoveTest, TheRelicRageMakesTheBlowThatCompletesTheComboAStrongStrikeAndAttacksMarkTheMonster) {
    KryPlayerObj* p = m_Obj.Get();
    IKryCard* card = Slot(76, 2);
    ASSERT_TRUE(card);
    auto* rage = dynamic_cast<KryRelicRageCard*>(card);
    ASSERT_TRUE(rage);
    KryMonsterObj* m = Place(101, 300, 400, 100);
    ASSERT_TRUE(m);
    // Every blow lands (an awake monster may be missed).
    m->m_TypeData->m_ChanceToBeHit = 100;
    auto strike = [&] {
        p->StopAction();
        p->m_AttackCooldown = 0;
        const auto before = ObjectsOf<KrySwistObj>(*m_Dungeon);
        p->ActOnObject(m, m_Dungeon.Get(), false, false);
        // The swing just made (the last one may still fade out).
        KrySwistObj* swing = nullptr;
        for (KrySwistObj* w : ObjectsOf<KrySwistObj>(*m_Dungeon))
            if (std::find(before.begin(), before.end(), w) == before.end()) swing = w;
        Frame(0.01f);
        return swing ? std::vector<f32>{f32(swing->m_Look), f32(swing->m_SwingFlags), f32(swing->m_Damage.m_Amount)}
                     : std::vector<f32>();
    };
    for (int i = 0; i < 7; ++i) {
        const std::vector<f32> values = strike();
        ASSERT_EQ(values.size(), 3u);
        EXPECT_FLOAT_EQ(values[0], 0.0f) << i;
        EXPECT_FLOAT_EQ(values[2], 1.0f) << i;
        Frame(0.4f);
    }
    EXPECT_EQ(rage->m_Hits, 7);
    EXPECT_FLOAT_EQ(m->m_Aggro, 1.0f);
    // The eighth: look 13, State + 1 more hits, the combo flags and a ring wave at the monster.
    const std::vector<f32> combo = strike();
    ASSERT_EQ(combo.size(), 3u);
    EXPECT_FLOAT_EQ(combo[0], 13.0f);
    EXPECT_EQ(u32(combo[1]) & 0x1003000u, 0x1003000u);
    EXPECT_FLOAT_EQ(combo[2], 4.0f);
    EXPECT_EQ(rage->m_Stage, 1);
    // The combo blow itself is not counted.
    EXPECT_EQ(rage->m_Hits, 0);
    EXPECT_EQ(ObjectsOf<KryShockwave2Obj>(*m_Dungeon).size(), 1u);

    // The auto attack (silent) leaves another monster unmarked.
    KryMonsterObj* quiet = Place(101, 350, 400, 10);
    ASSERT_TRUE(quiet);
    p->StopAction();
    p->ActOnObject(quiet, m_Dungeon.Get(), true, true);
    EXPECT_FLOAT_EQ(quiet->m_Aggro, 0.0f);
}

TEST_F(PlayerMoveTest, TheHelmetTheArmourAndTheTiaraAnswerAHit) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(Slot(80, 2, 0));
    ASSERT_TRUE(Slot(49, 2, 1));
    auto* tiara = dynamic_cast<KryChaoticTiara*>(Slot(70, 2, 2));
    ASSERT_TRUE(tiara);
    KryMonsterObj* m = Place(101, 500, 400, 10);
    ASSERT_TRUE(m);
    KryDamageRecord hit{3, 0};
    EXPECT_EQ(p->Damage(m, hit, m_Dungeon.Get(), 0, 0), 1);
    EXPECT_EQ(m_Hero->m_HitPoints, 7);
    // Bolt chance 1: one or two bolts; orb chance 1: one orb a point of damage.
    const size_t bolts = ObjectsOf<KryElectricBoltObj>(*m_Dungeon).size();
    EXPECT_GE(bolts, 1u);
    EXPECT_LE(bolts, 2u);
    EXPECT_EQ(ObjectsOf<KryDroppedOrbObj>(*m_Dungeon).size(), 3u);
    EXPECT_EQ(tiara->m_Counter, 1);
    // At 13 of 10 the tiara bursts once and keeps 3: a heal or a ring of six.
    tiara->m_Counter = 13;
    tiara->UpdateCard(0.01f);
    EXPECT_EQ(tiara->m_Counter, 3);
    // A tenth of the 10 hit points heals one.
    const size_t missiles = ObjectsOf<KryMissileObj>(*m_Dungeon).size();
    EXPECT_TRUE(missiles == 6u || m_Hero->m_HitPoints == 8) << missiles;
    tiara->UpdateCard(0.01f);
    EXPECT_EQ(tiara->m_Counter, 3);
}

TEST_F(PlayerMoveTest, ElectricChainsAimAtTheMonstersNearTheHeroAndThenAtRandom) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(Place(101, 500, 400, 10));
    ASSERT_TRUE(Place(101, 900, 400, 10));
    p->ReleaseElectricChains(2);
    auto chains = ObjectsOf<KryElectricChainObj>(*m_Dungeon);
    ASSERT_EQ(chains.size(), 2u);
    // The monster within 600 units, then a random direction; each chain's first bolt sets out at once.
    auto heading = [](const KryElectricChainObj* c) {
        const auto* bolt = static_cast<const KryElectricBoltObj*>(c->m_Bolts.front().Get());
        return Vek::Point2D_f32{bolt->m_VelX, bolt->m_VelY};
    };
    for (const KryElectricChainObj* c : chains) ASSERT_EQ(c->m_Bolts.size(), 1u);
    const KryElectricChainObj* aimed = chains[0]->m_StartX == 270.0f ? chains[0] : chains[1];
    EXPECT_FLOAT_EQ(aimed->m_StartX, 270.0f);
    EXPECT_GT(heading(aimed).m_X, 0.0f);
    EXPECT_NEAR(heading(aimed).m_Y, 0.0f, 1e-3f);
    EXPECT_EQ(aimed->m_Hops, 3);
    EXPECT_EQ(ObjectsOf<KryElectricBoltObj>(*m_Dungeon).size(), 2u);
}

TEST_F(PlayerMoveTest, OnlyTheLevelThreeChargeBreaksACast) {
    for (u8 state : {3, 4}) {
        KryPlayerObj* p = m_Obj.Get();
        KryMonsterObj* m = Place(101, 500, 400, 10);
        ASSERT_TRUE(m);
        Vek::RefPtr<KryMonsterCastingObj> cast(new KryMonsterCastingObj);
        cast->m_Caster.Reset(m);
        cast->m_Count = 2;
        for (u32 i = 0; i < 2; ++i) cast->m_Bubbles[i] = new KrySkillBubble(1, 0, 1.0f);
        m->m_CastingObj.Reset(cast.Get());
        m->m_State = DMS_CASTING;
        ASSERT_TRUE(UseByKey(52, state, 1000, 0.1f));
        for (int i = 0; i < 20 && p->m_State == KryPlayerObj::kStateActing; ++i) Frame(0.1f);
        EXPECT_EQ(cast->m_Bubbles[0]->m_Finished, state == 4) << int(state);
        EXPECT_EQ(cast->m_Bubbles[1]->m_Finished, state == 4) << int(state);
        m_Dungeon->RemoveObject(m, 0);
        p->SetPathPlace(Node(200, 400), Node(600, 400), 0);
        p->SetPos(200, 400);
        m_Hero->ResetCardsAndSlots();
    }
}

TEST_F(PlayerTest, TheLegendaryArrowsSweepTheirFanOncePerPass) {
    const std::pair<s32, size_t> cases[] = {{1, 7}, {2, 16}, {3, 23}};
    for (auto [passes, arrows] : cases) {
        Vek::RefPtr<KryArrowLegendCtrlObj> ctrl(new KryArrowLegendCtrlObj(4, passes, 1));
        ctrl->SetFollowObject(m_Obj.Get());
        ctrl->m_Target = {1000, 400};
        ASSERT_TRUE(m_Dungeon->AddObject(ctrl.Get(), false));
        for (int i = 0; i < 40 && ctrl->IsInGrid(); ++i) ctrl->Update(0.051f, m_Dungeon.Get());
        EXPECT_FALSE(ctrl->IsInGrid());
        EXPECT_EQ(ObjectsOf<KryMissileObj>(*m_Dungeon).size(), arrows) << passes;
        for (KryMissileObj* missile : ObjectsOf<KryMissileObj>(*m_Dungeon)) m_Dungeon->RemoveObject(missile, 0);
    }
    // The widest pair of a fan of 4 opens 4 pi / 33 to each side of the aimed line.
    Vek::RefPtr<KryArrowLegendCtrlObj> ctrl(new KryArrowLegendCtrlObj(4, 1, 1));
    ctrl->Fire(m_Dungeon.Get(), 4, 200, 400, 1000, 400);
    auto pair = ObjectsOf<KryMissileObj>(*m_Dungeon);
    ASSERT_EQ(pair.size(), 2u);
    for (KryMissileObj* missile : pair)
        EXPECT_NEAR(std::fabs(std::atan2(missile->m_Velocity.m_Y, missile->m_Velocity.m_X)), 4.0f * 3.14159265f / 33.0f,
                    1e-3f);
}

TEST_F(PlayerMoveTest, ThePadsShouldersPickAUsableSlotAndItsButtonUsesTheCard) {
    KryPlayerObj* p = m_Obj.Get();
    ASSERT_TRUE(Slot(76, 2, 0));
    ASSERT_TRUE(Slot(34, 2, 2));
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_ActiveController = pad.Get();
    input.m_PadInput = 1;
    auto press = [&](u32 button) {
        pad->m_Buttons[button] = Vek::kKeyDown | Vek::kKeyPressed;
        Frame(0.01f);
        pad->m_Buttons[button] = 0;
    };
    s32& selected = KryPadSelectedSlot();
    selected = 0;
    // Slot 0 holds an artifact: the selection falls to the lowest usable slot.
    Frame(0.01f);
    EXPECT_EQ(selected, 2);
    press(Vek::kPadLeftShoulder);
    EXPECT_EQ(selected, 2);
    m_Obj->m_MovePoint[0] = 1000;
    m_Obj->m_MovePoint[1] = 400;
    press(Vek::kPadX);
    EXPECT_EQ(p->m_Action, KryPlayerObj::kActionTeleport);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
}

TEST_F(PlayerMoveTest, TheHoveredCardsReachIsTheRingsRadiusOnceTheCardIsIdentified) {
    KryPlayerObj* p = m_Obj.Get();
    Vek::RefPtr<KryClawsCard> claws(new KryClawsCard);
    Vek::RefPtr<KryKnockCard> knock(new KryKnockCard);
    Vek::RefPtr<KrySwordStormCard> storm(new KrySwordStormCard);
    struct Case {
        KryCard* card;
        u8 state;
        f32 radius;
    };
    const Case cases[] = {{claws.Get(), 1, 0.0f},
                          {claws.Get(), 2, 200.0f},
                          {knock.Get(), 3, 500.0f},
                          {knock.Get(), 4, 650.0f},
                          {storm.Get(), 2, 800.0f}};
    for (const Case& c : cases) {
        c.card->Reset();
        Vek::Object* variant = c.card->CreateRandomVariant(0, c.state, Vek::GetRandomEngine());
        p->SetHoveredCard(c.card, variant);
        EXPECT_FLOAT_EQ(p->GetHoveredCardRange(), c.radius) << c.card->GetClass()->GetName().c_str() << int(c.state);
    }
    p->SetHoveredCard(nullptr, nullptr);
    EXPECT_FLOAT_EQ(p->GetHoveredCardRange(), 0.0f);
    // Claws away from a running level reach nothing.
    p->SetHoveredCard(claws.Get(), nullptr);
    claws->Reset();
    claws->CreateRandomVariant(0, 2, Vek::GetRandomEngine());
    KryDungeonBase::SetCurrent(nullptr);
    EXPECT_FLOAT_EQ(p->GetHoveredCardRange(), 0.0f);
    KryDungeonBase::SetCurrent(m_Dungeon.Get());
}

TEST_F(PlayerMoveTest, TheDevelopersCardSettingFillsAnEmptyBar) {
    setenv("KRY_DEV_CARDS", "34,7,22", 1);
    Frame(0.01f);
    unsetenv("KRY_DEV_CARDS");
    // Card 7 is not in the table: skipped with a warning.
    IKryCard* first = dynamic_cast<IKryCard*>(m_Hero->m_CardSlots[0].Get());
    IKryCard* second = dynamic_cast<IKryCard*>(m_Hero->m_CardSlots[1].Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetCardId(), 34);
    EXPECT_EQ(second->GetCardId(), 22);
    EXPECT_EQ(first->GetVariantInfo(u32(first->GetCurrentVariantIndex())).m_Level, 2);
    EXPECT_FALSE(m_Hero->m_CardSlots[2].Get());
}

std::vector<std::string> PartNames(const KryHierPartMover& mover) {
    std::vector<std::string> names;
    for (const auto& p : mover.m_Parts) names.push_back(p.m_Name.c_str());
    return names;
}

bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(PlayerWeapons, TheFlourishPartsFollowTheClassAndTheTier) {
    KryHierPartMover warrior(0.3f);
    KryPlayerObj::AddWarriorWeaponParts(&warrior);
    const std::vector<std::string> w = PartNames(warrior);
    ASSERT_EQ(w.size(), 11u);
    EXPECT_EQ(w[5], "sword_glow_ice_1");
    EXPECT_EQ(w[6], "sword_glow_fire_1");
    EXPECT_EQ(w[10], "sword_glow_fire_3");
    EXPECT_FLOAT_EQ(warrior.m_Parts[2].m_Dy, -15.0f);

    struct Case {
        u8 tier;
        bool rogueAttackGlow, mageCrystal;
    } cases[] = {{2, false, false}, {3, true, true}};
    for (const Case& c : cases) {
        KryHierPartMover rogue(0.3f), mage(0.3f);
        KryPlayerObj::AddRogueWeaponParts(&rogue, c.tier);
        KryPlayerObj::AddMageWeaponParts(&mage, c.tier);
        const std::vector<std::string> r = PartNames(rogue), m = PartNames(mage);
        EXPECT_EQ(r.size(), 9u);
        EXPECT_EQ(Has(r, "attack_glow_epic"), c.rogueAttackGlow);
        EXPECT_EQ(Has(r, "arrow_glow_epic"), !c.rogueAttackGlow);
        EXPECT_EQ(Has(m, "mag4_crystal"), c.mageCrystal);
        EXPECT_EQ(Has(m, "mag3_stick"), !c.mageCrystal);
        EXPECT_EQ(m.back(), "hourglass_staff");
    }
}

// ---- the corrupted ring, the fan and the claymore --------------------------------------

TEST_F(PlayerMoveTest, TheCorruptedRingTakesTheTicksItResistsAndTheOthersHurtTheHero) {
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 500;
    // Each call is one tick of poison.
    auto ticks = [&](u32 n) {
        for (u32 i = 0; i < n; ++i) {
            m_Hero->m_PoisonTimer = 1.5f;
            m_Hero->m_PoisonTickInterval = 1.0f;
            m_Hero->UpdatePoison(true, 1.0f, false, false);
        }
    };
    auto texts = [&] { return ObjectsOf<KryTextObj>(*m_Dungeon).size(); };
    ticks(20);
    EXPECT_EQ(m_Hero->m_HitPoints, 480);
    EXPECT_EQ(texts(), 0u);

    // Level 3 resists a tick with chance 0.4: its text rises and no health goes.
    ASSERT_TRUE(Slot(14, 4));
    Vek::GetRandomEngine().Seed(9);
    ticks(200);
    const size_t resisted = texts();
    EXPECT_EQ(480u - m_Hero->m_HitPoints + resisted, 200u);
    EXPECT_GT(resisted, 55u);
    EXPECT_LT(resisted, 105u);

    // A tick is a poison hit on the hero: the last point of health kills him.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, true);
    m_Hero->m_HitPoints = 1;
    ticks(1);
    EXPECT_EQ(m_Hero->m_HitPoints, 0);
    EXPECT_TRUE(m_Obj->IsDead());
}

TEST_F(PlayerMoveTest, TheFanSlowsWhatWalksAtTheRogueAndSpeedsUpWhatLeavesWithinItsRange) {
    Vek::RefPtr<Vek::ParticleEffect> gusts = VekTest::MakeEffect(1.0f, -1);
    VekTest::AddPointEmitter(gusts.Get(), 20);
    for (const char* name : {"effects\\fan_card_aura1.vek", "effects\\fan_card_aura2.vek"})
        AddEffectFile(name, gusts.Get());
    KryDungeonHooks& fx = KryGetDungeonHooks();
    const bool fxWasEmpty = !fx.m_MakePartFx;
    KryPartFXObj::InstallHooks();
    m_Hero->m_Class = 1;
    // Level 1: range 200, factor 0.3; level 2: range 250, factor 0.4.
    auto* fan = dynamic_cast<KryFanCard*>(Slot(74, 2));
    ASSERT_TRUE(fan);
    Frame(0.02f);
    EXPECT_EQ(ObjectsOf<KryPartFXObj>(*m_Dungeon).size(), 1u) << "the aura";
    struct Case {
        const char* what;
        bool rogue;
        f32 x, destX, destY, factor;
    } cases[] = {
        {"walking straight at the hero", true, 300, 200, 400, 0.7f},
        {"walking straight away", true, 300, 600, 400, 1.3f},
        {"walking across", true, 300, 300, 700, 1.0f},
        {"standing", true, 300, 300, 400, 1.0f},
        {"beyond the range", true, 450, 200, 400, 1.0f},
        {"a warrior's fan slows nothing", false, 300, 200, 400, 1.0f},
    };
    for (const Case& c : cases) {
        m_Hero->m_Class = c.rogue ? 1 : 0;
        KryMonsterObj* m = Place(401, c.x, 400, 5);
        ASSERT_TRUE(m);
        m->m_DestX = c.destX;
        m->m_DestY = c.destY;
        EXPECT_NEAR(m->GetMoveSpeedFactor(), c.factor, 1e-4f) << c.what;
        m_Dungeon->RemoveObject(m, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
    m_Hero->m_Class = 1;
    EXPECT_FLOAT_EQ(fan->GetRange(nullptr), 200.0f);

    // Off the bar the aura goes at once, and the monsters keep their speed.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, true);
    Frame(0.02f);
    m_Dungeon->m_DeferredRelease.clear();
    EXPECT_TRUE(ObjectsOf<KryPartFXObj>(*m_Dungeon).empty());
    KryMonsterObj* m = Place(401, 300, 400, 5);
    m->m_DestX = 200;
    m->m_DestY = 400;
    EXPECT_FLOAT_EQ(m->GetMoveSpeedFactor(), 1.0f);
    if (fxWasEmpty) {
        fx.m_MakePartFx = nullptr;
        fx.m_AttachPartFx = nullptr;
        fx.m_MarkPartFx = nullptr;
    }
}

TEST_F(PlayerMoveTest, TheRabbitsFootBlocksTheStunAndHalvesAWarriorsCriticalHit) {
    KryPlayerObj* p = m_Obj.Get();
    m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 50;
    IKryCard* foot = Slot(79, 2);
    ASSERT_TRUE(foot);
    auto waves = [&] { return ObjectsOf<KryShockwave2Obj>(*m_Dungeon).size(); };
    // Block chance 1: the stun is refused, its text rises and no ring comes.
    EXPECT_FALSE(p->Stun(nullptr, 1.0f));
    EXPECT_NE(p->m_State, KryPlayerObj::kStateStunned);
    EXPECT_EQ(ObjectsOf<KryTextObj>(*m_Dungeon).size(), 1u);
    EXPECT_EQ(waves(), 0u);
    // With its legend a blocked stun sends a ring out from the hero.
    auto* card = dynamic_cast<KryCard*>(foot);
    KryCardVariant* variant = card ? card->GetCurrentVariant() : nullptr;
    ASSERT_TRUE(variant);
    variant->InsertObject(new KryCardUniversalParam("KryCardUniversalParam_126", 126), VEK_GROUP_DEFAULT, 1);
    EXPECT_FALSE(p->Stun(nullptr, 1.0f));
    EXPECT_EQ(waves(), 1u);

    // Reduction 0.5: a warrior's critical hit of 5 takes int(5 x 0.5 + 0.5) = 3 less; a plain one all.
    struct Case {
        u16 amount;
        u8 flags;
        u8 cls;
        u16 lost;
    } cases[] = {{5, 0x04, 0, 2}, {4, 0x04, 0, 2}, {5, 0x00, 0, 5}, {5, 0x04, 1, 5}};
    for (const Case& c : cases) {
        m_Hero->m_Class = c.cls;
        m_Hero->m_HitPoints = 50;
        KryDamageRecord hit{c.amount, c.flags, 0};
        p->Damage(nullptr, hit, m_Dungeon.Get(), 0, 0);
        EXPECT_EQ(50 - m_Hero->m_HitPoints, c.lost) << c.amount << " flags " << int(c.flags) << " class " << int(c.cls);
    }
    m_Hero->m_Class = 0;
}

TEST_F(PlayerMoveTest, TheClaymoreMarksTheMonstersInItsReachAndTheyTakeItsBonus) {
    struct Case {
        u8 state;
        f32 reach;
        u8 lost;
    } cases[] = {{2, 150, 3}, {3, 200, 4}, {4, 250, 5}};
    for (const Case& c : cases) {
        m_Hero->ResetCardsAndSlots();
        auto* claymore = dynamic_cast<KryClaymoreCard*>(Slot(78, c.state));
        ASSERT_TRUE(claymore);
        EXPECT_FLOAT_EQ(claymore->GetRange(nullptr), c.reach);
        KryMonsterObj* inside = Place(401, 340, 400, 20);
        KryMonsterObj* outside = Place(401, 900, 400, 20);
        ASSERT_TRUE(inside && outside);
        for (u32 i = 0; i < 10; ++i) Frame(0.02f);
        EXPECT_GT(inside->m_ClaymoreMark, 0.0f);
        EXPECT_EQ(outside->m_ClaymoreMark, 0.0f);
        for (KryMonsterObj* m : {inside, outside}) {
            KryDamageRecord hit{1, 0, 0};
            m->Damage(m_Obj.Get(), hit, m_Dungeon.Get(), 0, 0);
        }
        EXPECT_EQ(20 - inside->m_Hearts, c.lost) << "level state " << int(c.state);
        EXPECT_EQ(20 - outside->m_Hearts, 1);
        for (KryMonsterObj* m : {inside, outside}) m_Dungeon->RemoveObject(m, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
}

}  // namespace
}  // namespace KryTest

namespace KryTest {
namespace {

// The hero walking by held direction keys on the path, from its first node.
class KeyWalkTest : public PlayerTest {
protected:
    // The path through the points, the hero on the first.
    void Lay(const std::vector<Vek::Point2D_s32>& points) {
        m_Dungeon->m_PathNodes.clear();
        for (size_t i = 1; i < points.size(); ++i)
            m_Dungeon->AddPathSegment(points[i - 1].m_X, points[i - 1].m_Y, points[i].m_X, points[i].m_Y);
        m_Obj->PlaceOnNode(m_Dungeon.Get(), Node(points[0].m_X, points[0].m_Y), true);
    }
    // Frames of 0.05 s with the keys held: the hero's places and states.
    void Hold(std::initializer_list<u8> keys, int frames) {
        for (u8 k : keys) Press(k);
        m_Places.clear();
        m_States.clear();
        for (int i = 0; i < frames; ++i) {
            Frame(0.05f);
            m_Places.push_back({m_Obj->m_X, m_Obj->m_Y});
            m_States += char('0' + m_Obj->m_State);
        }
        for (u8 k : keys) Release(k);
        Frame(0.05f);
    }
    std::vector<Vek::Point2D_f32> m_Places;
    std::string m_States;
};

}  // namespace

// Corridors slanted 45 degrees off the key's way, the way the world's
// diagonal corridors lie: the hero walks on through their nodes without a
// stop and stops where the way turns back against the key.
TEST_F(KeyWalkTest, AHeldKeyWalksASlantedCorridorThroughItsNodesAndStopsWhereItTurnsBack) {
    // Up and to the left from (800, 650), on through a node and a junction
    // whose side way leads down, to the top corner at (400, 250), where the
    // corridor turns down to the left.
    Lay({{800, 650}, {650, 500}, {500, 350}, {400, 250}, {200, 450}});
    m_Dungeon->AddPathSegment(500, 350, 500, 650);
    Hold({'W'}, 60);
    const s32 first = s32(m_States.find('1'));
    ASSERT_GE(first, 0) << m_States;
    const size_t stop = m_States.find('0', size_t(first));
    ASSERT_NE(stop, std::string::npos) << "never stopped: " << m_States;
    // One walk, with no stand between: the nodes passed in stride.
    EXPECT_EQ(m_States.find('1', stop), std::string::npos) << m_States;
    EXPECT_NEAR(m_Places[stop].m_X, 400.0f, 1.0f);
    EXPECT_NEAR(m_Places[stop].m_Y, 250.0f, 1.0f);
    // And there he stays: the key leads down neither way.
    EXPECT_NEAR(m_Places.back().m_X, 400.0f, 0.01f);
    EXPECT_NEAR(m_Places.back().m_Y, 250.0f, 0.01f);
}

}  // namespace KryTest

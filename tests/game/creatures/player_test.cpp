// The hero on the game's dungeon level: scripted mouse and pad input walks it
// along the path graph and strikes monsters; hits, statuses and death.

#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/player/kry_player_cards.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_running_game.h"
#include "game/objects/kry_combat_objects.h"
#include "game/objects/kry_level_objects.h"
#include "tests/game/creatures/monster_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace KryTest {
namespace {

constexpr u8 kLeftMouse = 0x01, kRightMouse = 0x02;

std::string g_DeathText;
bool g_DeathFinal = true;

// The real hero on the fixture room's path (200,400)-(600,400)-(1000,400) of
// a game level, with a warrior of 10 hit points; the view shows the room.
class PlayerTest : public MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
        m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
        m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
        for (u32 i = 0; i < KryvaneGame::kDifficultyMultiplierCount; ++i)
            if (std::strcmp(KryvaneGame::kDifficultyMultiplierRows[i], "mult_player_slow_time_%d") == 0)
                for (f32& m : m_Game->m_DifficultyMultipliers[i]) m = 1.0f;
        m_Hero = new KryCharacter("warrior", 0);
        m_Hero->m_MaxHitPoints = m_Hero->m_HitPoints = 10;
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        m_Game->ResetKeyTable();

        m_Level->RemoveObject(m_Player.Get(), 0);
        m_Dungeon = new KryDungeon("game_level");
        BuildFixtureRoom(*m_Dungeon);
        m_Dungeon->m_ViewRect[2] = 1280;
        m_Dungeon->m_ViewRect[3] = 720;
        m_Dungeon->m_CameraX = 600;
        m_Dungeon->m_CameraY = 400;
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
        m_Obj = new KryPlayerObj;
        m_Dungeon->m_Player = m_Obj.Get();
        m_Obj->Init(m_Dungeon.Get(), Node(200, 400), 8, 0);
        m_Obj->m_InputLockTime = -1;
        m_Dungeon->AddObject(m_Obj.Get(), false);

        Vek::Root* root = Vek::Root::Get();
        root->m_CursorInWindow = 1;
        std::memset(root->GetInput().m_Keys, 0, sizeof(root->GetInput().m_Keys));
        g_DeathText.clear();
        KryGetPlayerHooks().m_ShowDeathScreen = [](const char* text, bool final, bool) {
            g_DeathText = text;
            g_DeathFinal = final;
            return true;
        };
    }
    void TearDown() override {
        KryGetPlayerHooks().m_ShowDeathScreen = nullptr;
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        std::memset(input.m_Keys, 0, sizeof(input.m_Keys));
        input.m_ActiveController = nullptr;
        input.m_PadInput = 0;
        Vek::Root::Get()->m_CursorInWindow = 0;
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_Player = nullptr;
        m_Dungeon->m_DeferredRelease.clear();
        m_Dungeon->m_PurgeMonsterTypes = false;
        m_Dungeon = nullptr;
        KryDungeonBase::SetCurrent(m_Level.Get());
        m_Game->m_CurrentCharacter = nullptr;
        m_Obj = nullptr;
        MonsterTest::TearDown();
    }
    s32 Node(s32 x, s32 y) { return m_Dungeon->GetPathNodeFromPoint(x, y); }
    // The cursor over a world point.
    void PointAt(f32 x, f32 y) {
        const Vek::Point2D_f32 s = m_Dungeon->WorldToScreen(x, y);
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_CursorX = s32(s.m_X + 0.5f);
        input.m_CursorY = s32(s.m_Y + 0.5f);
    }
    void Press(u8 key) { Vek::Root::Get()->GetInput().m_Keys[key] = Vek::kKeyDown | Vek::kKeyPressed; }
    void Release(u8 key) { Vek::Root::Get()->GetInput().m_Keys[key] = Vek::kKeyReleased; }
    // One frame: the hero, then the level's objects; the key edges pass.
    void Frame(f32 dt) {
        m_Dungeon->m_LastScaledDt = dt;
        m_Obj->Update(dt, m_Dungeon.Get(), 0);
        m_Dungeon->UpdateGridObjects(dt);
        m_Dungeon->m_DeferredRelease.clear();
        for (u8& k : Vek::Root::Get()->GetInput().m_Keys) k = (k & Vek::kKeyDown) ? u8(Vek::kKeyDown) : u8(0);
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
    KryMonsterObj* Place(s32 type, f32 x, f32 y, u8 hearts) {
        Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
        m->Init(u16(type), 0, Vek::GetRandomEngine(), DMS_IDLE, false, 0, -100, false, x, y);
        m->m_Hearts = m->m_MaxHearts = hearts;
        m->Unpack(false);
        return m_Dungeon->AddObject(m.Get(), false) ? m.Get() : nullptr;
    }

    f32 m_Speed = 300.0f, m_SlowTime = 4.0f;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    Vek::RefPtr<KryPlayerObj> m_Obj;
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
// further; a click on the door opens it and puts him on its far side.
TEST_F(PlayerTest, AShutDoorEndsTheWalkAndAClickOnItTakesTheHeroThrough) {
    // The door reads the click through the running game, as in the program.
    const bool installed = KryDungeonGame::IsInstalled();
    if (!installed) KryDungeonGame::Install(&KryRunningGame::Instance());
    m_Dungeon->m_PathNodes.clear();
    m_Dungeon->AddPathSegment(200, 400, 500, 400);
    m_Dungeon->AddPathSegment(700, 400, 1000, 400);
    KryPlayerObj* p = m_Obj.Get();
    p->PlaceOnNode(m_Dungeon.Get(), Node(200, 400), true);
    Vek::RefPtr<KryDoorObj> door(new KryDoorObj);
    door->Setup(0, 8, 0, nullptr, Vek::Color(0xffffffffu), 7, false, false, -2.0f, 600, 400, 1, 1, 0, 0, 0, 0, 0, 0,
                0, 0);
    door->m_NodeOffsets[0] = {-100, 0};
    door->m_NodeOffsets[1] = {100, 0};
    m_Dungeon->AddObject(door.Get(), false);
    door->MapGenNotify(nullptr, m_Dungeon.Get(), -1);

    PointAt(1000, 400);
    Press(kLeftMouse);
    Frame(0.1f);
    Release(kLeftMouse);
    for (int i = 0; i < 40 && p->m_State == KryPlayerObj::kStateWalking; ++i) Frame(0.1f);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateStanding);
    EXPECT_FLOAT_EQ(p->m_X, 500.0f);
    EXPECT_EQ(p->m_PathNode, Node(500, 400));
    EXPECT_FALSE(door->m_Open);

    PointAt(600, 380);
    m_Dungeon->m_HoveredInRange.Reset(door.Get());
    Press(kLeftMouse);
    Frame(0.1f);
    Release(kLeftMouse);
    EXPECT_TRUE(door->m_Open);
    EXPECT_EQ(p->m_State, KryPlayerObj::kStateActing);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(p->m_X, 700.0f);
    EXPECT_EQ(p->m_PathNode, Node(700, 400));
    m_Dungeon->m_HoveredInRange.Reset();
    if (!installed) KryDungeonGame::Install(nullptr);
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

TEST_F(PlayerTest, AMonsterBeyondReachBecomesTheTargetButIsNotStruck) {
    KryPlayerObj* p = m_Obj.Get();
    p->SetPos(200, 400);
    KryMonsterObj* far = Place(301, 900, 400, 10);
    ASSERT_TRUE(far);
    p->ActOnObject(far, m_Dungeon.Get(), false, false);
    EXPECT_EQ(p->m_Target.Get(), far);
    Frame(0.1f);
    EXPECT_EQ(far->m_Hearts, 10);
    EXPECT_LE(p->m_AttackCooldown, 0.0f);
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
    KryPlayerObj* p = m_Obj.Get();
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
    p->m_State = KryPlayerObj::kStateDeathRage;
    p->OnLoaded(m_Dungeon.Get());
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

// ---- the movement cards ---------------------------------------------------------------

// The jump, teleport and charge rows of the cards table (the jump for every
// class), the hero's card of an id at level 1 in bar slot 0 and the bar's
// frame (slot keys and card timers) in the hero's frame.
class PlayerMoveTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        UseTable(&KryvaneGame::m_CardsTable,
                 CsvTable({"id", "Class", "Name", "Klasa", "Req", "L1 Coold", "L2 Coold", "L3 Coold", "L1 Effect",
                           "L2 Effect", "L3 Effect", "L1 Cost", "L2 Cost", "L3 Cost", "targeted", "var0", "var1",
                           "var2", "var3"},
                          {{"22", "KryJumpCard", "Jump", "0", "5", "8", "7", "6", "0", "0", "0", "6", "7", "8", "0",
                            "0", "0", "0", "0"},
                           {"34", "KryTeleportCard", "Teleport", "0", "6", "8", "7", "6", "0", "0", "0", "6", "7", "8",
                            "0", "2", "1", "0", "0"},
                           {"52", "KryChargeCard", "Charge", "0", "6", "8", "7", "6", "0", "0", "0", "4", "5", "6", "0",
                            "500", "100", "1", "1"}}));
        // The tables read again: the walk speeds are the fixture's.
        m_Game->m_Cells.m_PlayerBaseMoveSpeed = &m_Speed;
        m_Game->m_Cells.m_PlayerSlowSpeed = &m_Speed;
        m_Game->m_Cells.m_IceSlowTimePlayer = &m_SlowTime;
        m_Hero->m_MaxMana = m_Hero->m_Mana = 20;
        KryInstallCards();
    }
    void TearDown() override {
        KryGetPlayerHooks().m_UpdateCardSlots = nullptr;
        m_Hero->ResetCardsAndSlots();
        PlayerTest::TearDown();
    }
    // The card, ready, at the level in slot 0.
    IKryCard* Slot(u32 id, u8 state) {
        IKryCard* card = m_Hero->GetCardById(id);
        if (!card) card = m_Hero->CreateCard(id);
        if (!card) return nullptr;
        if (card->GetCurrentVariantIndex() < 0) card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
        if (auto* usable = dynamic_cast<KryUsableCard*>(card)) usable->m_RechargeFraction = 0;
        m_Hero->SetCardSlot(0, card, nullptr, 1, true, true);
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

}  // namespace
}  // namespace KryTest

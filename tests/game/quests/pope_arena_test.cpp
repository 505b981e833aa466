// The antipope's arena on the fixture room: the intro's steps by the cards
// the hero holds, the boss hidden, brought before the hero and put back; the
// wall's shocks, its opening by the camera flight once the last card is back
// and the comment spot it leaves; the markers; and the records.

#include "game/app/character/kry_card_interface.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_pope_arena.h"
#include "game/quests/kry_quest_objects.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

#include <set>

namespace KryTest {
namespace {

class PopeArenaTest : public QuestTest {
protected:
    void TearDown() override {
        m_Wall = nullptr;
        m_Intro = nullptr;
        QuestTest::TearDown();
    }
    // The wall across the boss's door and the intro 400 units right of the
    // hero, held and started as the level starts them.
    bool StartIntro() {
        m_Wall = Wall(800, 400);
        m_Intro = Intro(m_Obj->m_X + 400, m_Obj->m_Y);
        if (!m_Wall || !m_Intro) return false;
        m_Intro->NotifyStartGame(m_Dungeon.Get());
        return true;
    }
    KryPopeWallObj* Wall(f32 x, f32 y, bool mirrored = true) {
        Vek::RefPtr<KryPopeWallObj> wall(new KryPopeWallObj);
        wall->Setup({{-96, -48}, {96, 48}, {96, -152}}, nullptr, mirrored, x, y, {x, y});
        return m_Dungeon->AddObject(wall.Get(), false) ? wall.Get() : nullptr;
    }
    KryPopeIntroCtrlObj* Intro(f32 x, f32 y) {
        Vek::RefPtr<KryPopeIntroCtrlObj> intro(new KryPopeIntroCtrlObj);
        intro->SetPos(x, y);
        return m_Dungeon->AddObject(intro.Get(), false) ? intro.Get() : nullptr;
    }
    std::string Save(KryDungObj* obj) {
        VekTest::RecordSerializator out(false);
        if (!obj->Serialize(&out, m_Dungeon.Get())) return {};
        return std::string(out.m_File->m_Data.begin(), out.m_File->m_Data.end());
    }
    bool Load(KryDungObj* obj, const std::string& bytes) {
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data.assign(bytes.begin(), bytes.end());
        return obj->Serialize(&in, m_Dungeon.Get()) && in.m_File->m_Position == s32(bytes.size());
    }
    // Frames until the intro is gone (at most a minute); the steps it went through.
    std::vector<s32> RunIntro(KryPopeIntroCtrlObj* intro) {
        std::vector<s32> steps;
        for (int i = 0; i < 240 && intro->IsInGrid(); ++i) {
            Frame(0.25f);
            if (intro->m_Step != KryPopeIntroCtrlObj::kStart && (steps.empty() || steps.back() != intro->m_Step))
                steps.push_back(intro->m_Step);
        }
        return steps;
    }
    Vek::RefPtr<KryPopeWallObj> m_Wall;
    Vek::RefPtr<KryPopeIntroCtrlObj> m_Intro;
};

struct IntroCase {
    u32 m_Upgraded;
    std::vector<s32> m_Steps;
    bool m_WallStays;
};

class PopeIntroSteps : public PopeArenaTest, public testing::WithParamInterface<IntroCase> {};

// Without upgraded cards the wall goes at once and nothing is stolen; one
// card is taken alone (no whirlwind); more take the whirlwind step.
INSTANTIATE_TEST_SUITE_P(ByUpgradedCards, PopeIntroSteps,
                         testing::Values(IntroCase{0, {1, 2, 3, 6, 7}, false}, IntroCase{1, {1, 2, 3, 6, 7}, true},
                                         IntroCase{2, {1, 2, 3, 4, 6, 7}, true}));

TEST_P(PopeIntroSteps, TheCardsTheHeroHoldsDecideTheIntrosSteps) {
    const IntroCase& c = GetParam();
    {
        // One plain card besides the upgraded ones, which the boss leaves.
        ASSERT_TRUE(Slot(2, 0, 0));
        const u32 ids[] = {12, 35};
        for (u32 i = 0; i < c.m_Upgraded; ++i) ASSERT_TRUE(Slot(ids[i], 1, s32(i + 1)));
        KryMonsterObj* boss = QuestBoss(-2, 900, 400);
        ASSERT_TRUE(boss);
        m_Held.clear();
        const Vek::Point2D_f32 home = boss->GetPos();
        ASSERT_TRUE(StartIntro());
        KryPopeWallObj* wall = m_Wall.Get();
        KryPopeIntroCtrlObj* intro = m_Intro.Get();
        EXPECT_EQ(KryPopeIntroCtrlObj::Boss(), boss);
        EXPECT_TRUE(m_Dungeon->m_CinematicMode);
        EXPECT_TRUE(m_Obj->m_Flags & kDungObjPlayerStep);

        // The first frame hides the boss at the controller, under the pope's AI.
        Frame(0.25f);
        EXPECT_EQ(boss->GetPos(), intro->GetPos());
        EXPECT_EQ(boss->GetState(), DMS_HIDDEN);
        EXPECT_TRUE(boss->TopControllerIs("KryAIPope"));
        EXPECT_FALSE(boss->m_Flags & kDungObjCollideWalls);

        const std::vector<s32> steps = RunIntro(intro);
        EXPECT_EQ(steps, c.m_Steps);
        EXPECT_FALSE(intro->IsInGrid());
        m_Intro = nullptr;
        EXPECT_EQ(s_Subtitles, (std::vector<std::string>{"antipope_intro", "antipope_intro2"}));
        EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{3});
        EXPECT_FALSE(m_Dungeon->m_CinematicMode);
        EXPECT_FALSE(m_Obj->m_Flags & kDungObjPlayerStep);
        // The boss is back where he stood, under his own AI.
        EXPECT_EQ(boss->GetPos(), home);
        EXPECT_FALSE(boss->TopControllerIs("KryAIPope"));
        EXPECT_TRUE(boss->m_Flags & kDungObjCollideWalls);
        EXPECT_EQ(wall->IsInGrid(), c.m_WallStays);
        // Every upgraded card is taken off the bar and flies off; the plain one stays.
        EXPECT_EQ(ObjectsOf<KryStolenCardObj>().size(), c.m_Upgraded);
        for (u32 i = 0; i < c.m_Upgraded; ++i) {
            IKryCard* card = m_Hero->GetCardById(ids[i]);
            EXPECT_TRUE(card->IsStolen());
            EXPECT_LT(card->GetSlot(), 0);
        }
        EXPECT_FALSE(m_Hero->GetCardById(2)->IsStolen());
        EXPECT_EQ(m_Hero->GetCardById(2)->GetSlot(), 0);
    }
}

// A card that lands where the hero stands waits out the intro: taken back
// in it, the wall would fly the camera off and open mid-cinematic.
TEST_F(PopeArenaTest, ACardLandingOnTheHeroDuringTheIntroIsTakenBackOnlyAfterIt) {
    ASSERT_TRUE(Slot(12, 1, 0));
    ASSERT_TRUE(QuestBoss(-2, 900, 400));
    m_Held.clear();
    ASSERT_TRUE(StartIntro());
    KryPopeWallObj* wall = m_Wall.Get();
    KryPopeIntroCtrlObj* intro = m_Intro.Get();
    Vek::RefPtr<KryStolenCardObj> card;
    for (int i = 0; i < 240 && intro->IsInGrid() && !(card && card->m_Landed); ++i) {
        Frame(0.25f);
        const std::vector<KryStolenCardObj*> cards = ObjectsOf<KryStolenCardObj>();
        if (!cards.empty()) card = cards.front();
    }
    ASSERT_TRUE(card && card->m_Landed);
    ASSERT_TRUE(intro->IsInGrid());
    m_Dungeon->MoveObject(m_Obj.Get(), card->m_X - m_Obj->m_X, card->m_Y - m_Obj->m_Y);
    for (int i = 0; i < 240 && intro->IsInGrid(); ++i) {
        Frame(0.25f);
        if (!intro->IsInGrid()) break;
        ASSERT_TRUE(card->IsInGrid()) << "taken back at intro step " << intro->m_Step;
        EXPECT_EQ(wall->m_LockCount, 1);
        EXPECT_TRUE(ObjectsOf<KryPopeWallUnlockCtrlObj>().empty());
    }
    ASSERT_FALSE(intro->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    // Over, the hero standing there takes it back and the flight starts.
    Frame(0.25f);
    EXPECT_FALSE(card->IsInGrid());
    EXPECT_FALSE(m_Hero->GetCardById(12)->IsStolen());
    EXPECT_EQ(wall->m_LockCount, 0);
    EXPECT_EQ(ObjectsOf<KryPopeWallUnlockCtrlObj>().size(), 1u);
}

TEST_F(PopeArenaTest, WithoutABossTheIntroLeavesAtOnce) {
    KryPopeIntroCtrlObj* intro = Intro(400, 400);
    ASSERT_TRUE(intro);
    Vek::RefPtr<KryPopeIntroCtrlObj> held(intro);
    intro->NotifyStartGame(m_Dungeon.Get());
    EXPECT_FALSE(intro->IsInGrid());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
}

TEST_F(PopeArenaTest, TheWallShocksTheHeroAtMostEveryFifthOfASecondAndNeverKills) {
    KryPopeWallObj* wall = Wall(600, 400);
    ASSERT_TRUE(wall);
    EXPECT_EQ(KryPopeWallObj::Get(), wall);
    EXPECT_EQ(wall->m_Flags, 0x94Au);
    EXPECT_FLOAT_EQ(wall->m_Radius, 100.0f);
    // It crackles while it stands.
    Frame(0.1f);
    EXPECT_FALSE(ObjectsOf<KryLighningObj>().empty());
    for (const u16 hp : {u16(10), u16(1)}) {
        SCOPED_TRACE(testing::Message() << hp << " HP");
        m_Hero->m_HitPoints = hp;
        wall->m_ShockCooldown = 0;
        const size_t before = ObjectsOf<KryLighningObj>().size();
        EXPECT_EQ(wall->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), 1);
        EXPECT_EQ(ObjectsOf<KryLighningObj>().size(), before + 4);
        const u16 after = m_Hero->m_HitPoints;
        if (hp == 1)
            EXPECT_EQ(after, 1);
        else
            EXPECT_LT(after, hp);
        // Again at once: nothing.
        EXPECT_EQ(wall->OnObjectCollision(m_Obj.Get(), m_Dungeon.Get()), 1);
        EXPECT_EQ(ObjectsOf<KryLighningObj>().size(), before + 4);
        EXPECT_EQ(m_Hero->m_HitPoints, after);
    }
    EXPECT_FALSE(m_Obj->IsDead());
    // A monster is never shocked; the cooldown runs out in 0.2 s.
    KryMonsterObj* m = Place(101, 640, 400);
    ASSERT_TRUE(m);
    wall->m_ShockCooldown = 0;
    wall->OnObjectCollision(m, m_Dungeon.Get());
    EXPECT_FLOAT_EQ(wall->m_ShockCooldown, 0.0f);
}

TEST_F(PopeArenaTest, TheLastCardBackFliesTheCameraToTheWallWhichOpensAndLeavesTheComment) {
    KryPopeWallObj* wall = Wall(900, 400);
    ASSERT_TRUE(wall);
    wall->NotifyStartGame(m_Dungeon.Get());
    Vek::RefPtr<KryPopeReervationObj> marker(new KryPopeReervationObj);
    marker->SetPos(900, 460);
    ASSERT_TRUE(m_Dungeon->AddObject(marker.Get(), false));
    marker->NotifyStartGame(m_Dungeon.Get());
    EXPECT_TRUE(marker->m_Flags & kDungObjSolid);
    wall->AddLock();
    wall->AddLock();
    wall->OnCardReturned();
    EXPECT_TRUE(ObjectsOf<KryPopeWallUnlockCtrlObj>().empty());
    wall->OnCardReturned();
    const std::vector<KryPopeWallUnlockCtrlObj*> flights = ObjectsOf<KryPopeWallUnlockCtrlObj>();
    ASSERT_EQ(flights.size(), 1u);
    Vek::RefPtr<KryPopeWallUnlockCtrlObj> flight(flights[0]);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), flight.Get());
    EXPECT_EQ(flight->GetPos(), m_Obj->GetRenderPos());
    EXPECT_FALSE(flight->m_Flags & kDungObjSerializable);

    // The camera arrives within a few seconds and the wall begins to open.
    for (int i = 0; i < 60 && flight->m_State == KryPopeWallUnlockCtrlObj::kToWall; ++i) Frame(0.05f);
    ASSERT_EQ(flight->m_State, KryPopeWallUnlockCtrlObj::kAtWall);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(wall->m_State, KryPopeWallObj::kOpening);
    EXPECT_TRUE(marker->m_Flags & kDungObjSolid);
    // Two seconds later the wall gives way to the comment spot; the marker lets through.
    Vek::RefPtr<KryPopeWallObj> heldWall(wall);
    Frames(0.05f, 41);
    EXPECT_FALSE(wall->IsInGrid());
    heldWall = nullptr;
    const std::vector<KryCommentObj*> comments = ObjectsOf<KryCommentObj>();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments[0]->GetPos(), (Vek::Point2D_f32{900, 400}));
    EXPECT_EQ(comments[0]->m_Sound, 62);
    Frame(0.05f);
    EXPECT_FALSE(marker->m_Flags & kDungObjSolid);
    // The camera flies back to the hero and hands the view back.
    for (int i = 0; i < 120 && flight->IsInGrid(); ++i) Frame(0.05f);
    EXPECT_FALSE(flight->IsInGrid());
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
}

TEST_F(PopeArenaTest, RecordsRoundTripAndABrokenOneIsRefused) {
    KryPopeWallObj* wall = Wall(600, 400, true);
    ASSERT_TRUE(wall);
    Vek::RefPtr<KryPopeWallObj> held(wall);
    wall->m_LockCount = 3;
    {
        Vek::RefPtr<KryPopeWallObj> copy = RoundTrip(wall);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->m_Polygon, wall->m_Polygon);
        EXPECT_EQ(copy->m_LockCount, 3);
        EXPECT_TRUE(copy->m_Left);
        EXPECT_FALSE(copy->m_Finished);
        EXPECT_EQ(copy->m_State, KryPopeWallObj::kStanding);
    }
    // Cut short, or with more points than the bytes that follow.
    const std::string block = Save(wall);
    ASSERT_FALSE(block.empty());
    std::string inflated = block;
    const size_t countAt = block.size() - 5 - wall->m_Polygon.size() * 8 - 4;
    inflated[countAt + 3] = char(0x7F);
    for (const std::string& bad : {block.substr(0, block.size() - 6), inflated}) {
        Vek::RefPtr<KryPopeWallObj> fresh(new KryPopeWallObj);
        EXPECT_FALSE(Load(fresh.Get(), bad));
        EXPECT_LE(fresh->m_Polygon.size(), wall->m_Polygon.size());
    }
    held = nullptr;

    // The intro keeps its start delay; one under way starts over a tenth of
    // a second after loading.
    KryPopeIntroCtrlObj* intro = Intro(400, 400);
    ASSERT_TRUE(intro);
    struct Case {
        f32 m_Timer, m_Saved;
    };
    for (const Case c : {Case{-1.5f, -1.5f}, Case{2.0f, -0.1f}}) {
        intro->m_Timer = c.m_Timer;
        intro->m_Step = c.m_Timer > 0 ? KryPopeIntroCtrlObj::kSpeech : KryPopeIntroCtrlObj::kStart;
        Vek::RefPtr<KryPopeIntroCtrlObj> copy = RoundTrip(intro);
        ASSERT_TRUE(copy);
        EXPECT_FLOAT_EQ(copy->m_SavedTimer, c.m_Saved);
        EXPECT_EQ(copy->m_Step, KryPopeIntroCtrlObj::kStart);
    }
    const std::string introBlock = Save(intro);
    Vek::RefPtr<KryPopeIntroCtrlObj> fresh(new KryPopeIntroCtrlObj);
    EXPECT_FALSE(Load(fresh.Get(), introBlock.substr(0, introBlock.size() - 2)));
}

}  // namespace
}  // namespace KryTest

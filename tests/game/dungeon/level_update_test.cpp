// The level's frame: the order of its steps, the time scale of the HUD
// windows, the hold-to-skip of cinematics, the blinking player, the idle
// timer, the scheduled monster timers and the music choice.

#include "engine/core/root/root.h"
#include "tests/game/dungeon/level_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// Records its updates in the trace; removes itself when asked.
class TraceObj : public KryDungObj {
public:
    explicit TraceObj(std::vector<std::string>* trace) : m_Trace(trace) { m_Flags = kDungObjNoFloorTest; }
    void Update(VekTime dt, KryDungeonBase* d) override {
        m_Trace->push_back("object");
        m_Step = dt;
        if (m_RemoveSelf) d->RemoveObject(this, 0);
    }
    std::vector<std::string>* m_Trace;
    f32 m_Step = -1;
    bool m_RemoveSelf = false;
};

class LevelUpdate : public LevelTest {
protected:
    // One frame with input as the engine's frame start leaves it.
    void Frame(KryDungeon& d, f32 dt) {
        Vek::Root::Get()->GetInput().m_InputBlocked = 0;
        d.Update(dt);
    }
    void Hold(u32 key, bool pressed) { Vek::Root::Get()->GetInput().m_Keys[key] = pressed ? 3 : 1; }
    void Release(u32 key) { Vek::Root::Get()->GetInput().m_Keys[key] = 0; }
};

// Stun and game time come before the player, which moves before the camera
// follows it; the monster timers run with the grid update, before the
// objects of the active window. Objects removed meanwhile live to the end.
TEST_F(LevelUpdate, StepsInOrder) {
    std::vector<std::string> trace;
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    auto* player = dynamic_cast<TestPlayer*>(d->m_Player.Get());
    player->m_Trace = &trace;
    player->m_StepX = 40;
    m_Game.m_Trace = &trace;
    TestMonster* monster = AddMonster(*d, 500, 300);
    monster->m_Trace = &trace;
    d->ScheduleMonsterTimerCall(monster, 0.01f, 5);
    Vek::RefPtr<TraceObj> obj(new TraceObj(&trace));
    obj->SetPos(700, 300);
    obj->m_RemoveSelf = true;
    d->AddObject(obj.Get(), false);
    m_Game.m_Stun = 0;
    KryDungObj* raw = obj.Get();
    obj = nullptr;
    Frame(*d, 0.05f);
    const std::vector<std::string> expected = {"stun", "game time", "player", "camera", "timer", "object"};
    EXPECT_EQ(trace, expected);
    // The camera follows where the player moved this frame.
    EXPECT_FLOAT_EQ(player->m_X, 240);
    EXPECT_EQ(d->m_CameraX, 240);
    EXPECT_EQ(monster->m_Timers, std::vector<s32>{5});
    EXPECT_TRUE(d->m_TimerCalls.empty());
    EXPECT_TRUE(d->m_DeferredRelease.empty());
    (void)raw;
    EXPECT_FLOAT_EQ(m_Game.m_GameTime, 0.05f);
}

TEST_F(LevelUpdate, TimeScaleOfTheWindows) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    struct Case {
        std::optional<KryHudWindow> m_Cards, m_Stats;
        bool m_Feedback;
        f32 m_Speed, m_Scale;
    };
    KryHudWindow open;
    open.m_Appearance = 1;
    KryHudWindow half;
    half.m_Appearance = 0.5f;
    KryHudWindow moving = open;
    moving.m_CardProgress = 0.5f;
    for (const Case& c :
         {Case{{}, {}, false, 1, 1}, Case{open, {}, false, 1, 0.1f}, Case{half, open, false, 1, 0.1f},
          Case{half, {}, false, 2, 2 * 0.55f}, Case{moving, {}, false, 1, 1}, Case{{}, {}, true, 1, 0}}) {
        m_Game.m_Cards = c.m_Cards;
        m_Game.m_Stats = c.m_Stats;
        m_Game.m_FeedbackOpen = c.m_Feedback;
        m_Game.m_GameSpeed = c.m_Speed;
        EXPECT_NEAR(d->GetTimeScale(), c.m_Scale, 1e-6f);
    }
    // The objects of the grid run at the scaled step; the feedback window
    // stops them while the blinking still uses the raw step.
    std::vector<std::string> trace;
    Vek::RefPtr<TraceObj> obj(new TraceObj(&trace));
    obj->SetPos(700, 300);
    d->AddObject(obj.Get(), false);
    m_Game.m_Cards = open;
    m_Game.m_FeedbackOpen = false;
    m_Game.m_GameSpeed = 1;
    Frame(*d, 0.1f);
    EXPECT_NEAR(obj->m_Step, 0.01f, 1e-6f);
    m_Game.m_Cards.reset();
    m_Game.m_FeedbackOpen = true;
    d->m_PlayerInvisibleBlinking = true;
    Frame(*d, 0.1f);
    EXPECT_EQ(obj->m_Step, 0);
    EXPECT_FLOAT_EQ(d->m_BlinkTimer, 0.1f);
    // A closing cards window stops the objects as well.
    m_Game.m_FeedbackOpen = false;
    KryHudWindow closing = open;
    closing.m_CloseCountdown = 0.5f;
    m_Game.m_Cards = closing;
    Frame(*d, 0.1f);
    EXPECT_EQ(obj->m_Step, 0);
}

// Holding a key for 0.75 scaled seconds skips the cinematic (15 times the
// step from then on); releasing falls back and returns to idle.
TEST_F(LevelUpdate, CinematicSkip) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->SetCinematicMode(true, 0);
    EXPECT_TRUE(d->m_CinematicMode);
    EXPECT_TRUE(d->m_Snapshot);
    EXPECT_EQ(m_Game.m_LowerBarHides, std::vector<f32>{1.0f});
    const u32 key = 65;
    const f32 dt = 1.0f / 16;
    Hold(key, true);
    Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, 0.125f);
    Hold(key, false);
    for (int i = 0; i < 7; ++i) Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, 1.0f);
    Release(key);
    for (int i = 0; i < 7; ++i) Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, 0.125f);
    Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, -10.0f);
    // A second press starts from 0 again; after 0.75 s it skips.
    Hold(key, true);
    Frame(*d, dt);
    Hold(key, false);
    for (int i = 0; i < 10; ++i) Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, 1.375f);
    Frame(*d, dt);
    EXPECT_EQ(d->m_SkipTimer, 5.0f);
    EXPECT_EQ(m_Game.m_SubtitlesStopped, 1);
    Frame(*d, dt);
    EXPECT_EQ(d->m_LastScaledDt, 15 * dt);
    d->SetCinematicMode(false, 0);
    EXPECT_FALSE(d->m_Snapshot);
    EXPECT_EQ(m_Game.m_LowerBarRestores, 1);
    d->SetCinematicMode(true, 1);
    EXPECT_EQ(d->m_SkipTimer, -10.0f);
    EXPECT_EQ(m_Game.m_LowerBarHides.back(), 0.0f);
}

TEST_F(LevelUpdate, BlinkingAndIdle) {
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->m_PlayerInvisibleBlinking = true;
    std::vector<bool> invisible;
    for (int i = 0; i < 6; ++i) {
        Frame(*d, 0.1f);
        invisible.push_back(d->m_PlayerInvisible);
    }
    EXPECT_EQ(invisible, (std::vector<bool>{true, false, true, true, false, true}));
    d->m_PlayerInvisibleBlinking = false;
    d->m_PlayerInvisible = false;
    auto* player = dynamic_cast<TestPlayer*>(d->m_Player.Get());
    player->m_Recovering = true;
    Frame(*d, 91);
    EXPECT_EQ(d->m_IdleTime, 80);
    EXPECT_EQ(m_Game.m_MenusOpened, 0);
    player->m_Recovering = false;
    Frame(*d, 11);
    EXPECT_EQ(d->m_IdleTime, 0);
    EXPECT_EQ(m_Game.m_MenusOpened, 1);
    // A moved cursor keeps the level from being idle.
    Frame(*d, 50);
    Vek::Root::Get()->GetInput().m_CursorX += 3;
    Frame(*d, 50);
    EXPECT_EQ(d->m_IdleTime, 0);
}

// A timer of a monster outside the active window keeps its time; one whose
// monster went is dropped without a call.
TEST_F(LevelUpdate, MonsterTimers) {
    Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    d->CreateGrid(40, 3);
    for (u32 x = 0; x < 40; ++x)
        for (u32 y = 0; y < 3; ++y) d->Cell(x, y).m_CenterOnFloor = true;
    const f32 view[4] = {0, 0, 1280, 575};
    std::copy(view, view + 4, d->m_ViewRect);
    d->m_CameraX = 600;
    d->m_CameraY = 600;
    TestMonster* near = AddMonster(*d, 800, 600);
    TestMonster* far = AddMonster(*d, 14000, 600);
    Vek::RefPtr<TestMonster> gone(new TestMonster(900, 600));
    d->ScheduleMonsterTimerCall(near, 0.25f, 1);
    d->ScheduleMonsterTimerCall(far, 0.25f, 2);
    d->ScheduleMonsterTimerCall(gone.Get(), 0.1f, 3);
    gone = nullptr;
    near->m_TimeFactor = 2.0f;
    Frame(*d, 0.1f);
    EXPECT_TRUE(near->m_Timers.empty());
    Frame(*d, 0.1f);
    EXPECT_EQ(near->m_Timers, std::vector<s32>{1});
    EXPECT_TRUE(far->m_Timers.empty());
    ASSERT_EQ(d->m_TimerCalls.size(), 1u);
    EXPECT_FLOAT_EQ(d->m_TimerCalls[0].m_Seconds, 0.25f);
}

TEST_F(LevelUpdate, MusicChoice) {
    struct Case {
        bool m_Game;
        u8 m_Tileset;
        const char* m_Music;
        bool m_Arch;
    };
    for (const Case& c :
         {Case{false, 0, "music\\maze.ogg", false}, Case{true, 0, "music\\maze.ogg", false},
          Case{true, 1, "music\\catacombs.ogg", false}, Case{true, 2, "music\\hell.ogg", false},
          Case{true, 0x12, "music\\quest_loop.ogg", true}, Case{true, 0x31, "music\\quest_loop.ogg", false}}) {
        m_Game.m_HasOpenGame = c.m_Game;
        m_Game.m_TilesetByte = c.m_Tileset;
        Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
        d->m_TilesetKind = 1;
        EXPECT_STREQ(d->GetMusicName(), c.m_Music);
        EXPECT_EQ(d->IsArchVariant(), c.m_Arch);
        const f32 start = d->GetRandomMusicStartTime();
        if (!c.m_Game || (c.m_Tileset >> 4))
            EXPECT_EQ(start, 0);
        else
            EXPECT_TRUE(start == 0 || start == 25 || start == 37 || start == 45 || start == 52) << start;
    }
}

}  // namespace

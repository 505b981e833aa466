// Scripts reach the level through the game's script interface: the current
// level, its floor and fire tests, timer calls, lights and the camera, and
// the objects' positions and lights.

#include "engine/core/script/script_features.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/dungeon_startup.h"
#include "game/objects/kry_level_objects.h"
#include "launcher/core/lum_front_end.h"
#include "tests/engine/core/script/script_test_support.h"
#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;
using namespace AngelScript;

// Fixture for tests that run AngelScript code or use the front-end and game hooks. Its constructor
// does the process-wide registration, so a module can be built from the first line of a test.
class LevelScript : public LevelTest {
protected:
    LevelScript() {
        // The engine's groups, then the game's interface, which the first game
        // root of the process registers.
        static const bool registered = [] {
            // This runs inside the initializer of a function-local static, so the engine's groups
            // are registered once per process however many tests construct the fixture, and before
            // the first game below is made.
            VekScriptTest::Manager()->RegisterStageFeatures(Vek::kGraphicsScriptFeatures | Vek::kAudioScriptFeatures);
            return true;
        }();
        (void)registered;
        Vek::RefPtr<KryvaneGame> game(new KryvaneGame("Kryvane Game"));
        game->SetPacksComplete(false);
        KryInstallDungeon();
    }
};

// A cinematic holds the launcher's feedback button away while it runs.
TEST_F(LevelScript, ACinematicHoldsTheFeedbackButtonAway) {
    // Static locals can be used by lambdas without a capture. They outlive a run of the test, so
    // they are zeroed first.
    static s32 s_Requests, s_Releases;
    s_Requests = s_Releases = 0;
    LumFrontEndHooks& front = LumGetFrontEndHooks();
    // The hooks are shared by the whole process; this copy puts them back at the end, so later
    // tests don't reach the counters.
    const LumFrontEndHooks saved = front;
    // An immediate request adds 100, so a total of 1 proves both that there was one request and
    // that it was not immediate.
    front.m_RequestFeedbackHide = [](bool immediate) { s_Requests += immediate ? 100 : 1; };
    front.m_ReleaseFeedbackHide = [] { ++s_Releases; };
    {
        // The inner block destroys the level while the counting hooks are still in place.
        Vek::RefPtr<KryDungeon> level(new KryDungeon("game_level"));
        level->SetCinematicMode(true, 0);
        EXPECT_EQ(s_Requests, 1);
        EXPECT_EQ(s_Releases, 0);
        level->SetCinematicMode(false, 0);
        EXPECT_EQ(s_Requests, 1);
        EXPECT_EQ(s_Releases, 1);
    }
    front = saved;
}

// Leaving a level, the crosscut transition asks whether the hero walked back
// over his own path in it: the level's flag; anything else counts as so.
TEST_F(LevelScript, TheLevelLeftTellsWhetherItsPathWasRetraced) {
    const auto retraced = KryGetGameHooks().m_DungeonPathRetraced;
    ASSERT_TRUE(retraced);
    Vek::RefPtr<KryDungeon> level(new KryDungeon("game_level"));
    EXPECT_FALSE(retraced(level.Get()));
    level->m_PathRetraced = true;
    EXPECT_TRUE(retraced(level.Get()));
    Vek::RefPtr<Vek::Object> other(new Vek::Object(VekString("other")));
    EXPECT_TRUE(retraced(other.Get()));
}

TEST_F(LevelScript, ScriptsReachTheLevel) {
    // The script tests the point (505, 500), 5 units from the fire lit at (500, 500) further down,
    // so well inside this radius.
    m_Game.m_Constants["fire_radius"] = 50;
    VekScriptTest::TestModule module("kry_level");
    ASSERT_TRUE(module.Build(
        "int none() { return KryDungeon::Get() is null ? 1 : 0; }\n"
        "int floor() { KryDungeon@ d = KryDungeon::Get();\n"
        "  return (d.IsPointOnFloor(600, 400) ? 10 : 0) + (d.IsPointOnFloor(50, 50) ? 1 : 0); }\n"
        "int fire() { return KryDungeon::Get().IsPointInFire(Point2D_f32(505, 500)) ? 1 : 0; }\n"
        "int cam() { Point2D_f32 p = KryDungeon::Get().GetCamPos(); return int(p.m_X) * 1000 + int(p.m_Y); }\n"
        "int timer(KryDungObj@ m) { KryDungeon::Get().ScheduleMonsterTimerCall(m, 1.5f, 4); return 0; }\n"
        "int light(KryDungObj@ m) { KryDungeon::Get().AddLightFxToObj(m);\n"
        "  m.SetLightParams(80, Color(255, 0, 0, 255), 0, false, false);\n"
        "  return (m.HasLight() ? 1000 : 0) + int(m.GetRadius()); }\n"));
    // Must run before MakeLevel(), while there is no current level.
    EXPECT_EQ(module.RunInt("int none()"), 1);
    Vek::RefPtr<KryDungeon> d = MakeLevel();
    d->m_CameraX = 320;
    d->m_CameraY = 410;
    EXPECT_EQ(module.RunInt("int none()"), 0);
    // 10 means that (600, 400) is on the floor and (50, 50) is not; 11 would mean both are.
    EXPECT_EQ(module.RunInt("int floor()"), 10);
    EXPECT_EQ(module.RunInt("int fire()"), 0);
    ASSERT_TRUE(d->AddFireOnPos(2, true, false, 500, 500, 1.0f));
    EXPECT_EQ(module.RunInt("int fire()"), 1);
    EXPECT_EQ(module.RunInt("int cam()"), 320410);
    TestMonster* monster = AddMonster(*d, 700, 300);
    Vek::ScriptManager* scripts = Vek::ScriptManager::Get();
    // These two functions take an object handle, so each context is prepared and given its
    // argument by hand.
    for (const char* fn : {"timer", "light"}) {
        asIScriptFunction* f = module->GetEngineModule()->GetFunctionByName(fn);
        ASSERT_TRUE(f);
        asIScriptContext* ctx = scripts->RequestContext();
        ctx->Prepare(f);
        // SetArgObject takes an untyped pointer, so the cast picks the base whose address the
        // script receives.
        ctx->SetArgObject(0, static_cast<Vek::RefObj*>(monster));
        ASSERT_TRUE(scripts->ExecuteScriptContext(ctx));
        // 1000 for HasLight() plus a GetRadius() of 20; the 80 given to SetLightParams does not
        // show up in it.
        if (std::string(fn) == "light") {
            EXPECT_EQ(ctx->GetReturnDWord(), 1020u);
        }
        scripts->ReturnContext(ctx);
    }
    // No frame has been updated since the script scheduled the call, so it still waits with its
    // full 1.5 seconds.
    ASSERT_EQ(d->m_TimerCalls.size(), 1u);
    EXPECT_EQ(d->m_TimerCalls[0].m_Id, 4);
    EXPECT_EQ(d->m_TimerCalls[0].m_Seconds, 1.5f);
    s32 lights = 0;
    d->ForEachObject([&lights](KryDungObj* o) {
        if (dynamic_cast<KryLightFXObj*>(o)) ++lights;
    });
    EXPECT_EQ(lights, 1);
}

}  // namespace

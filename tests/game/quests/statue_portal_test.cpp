// The portal statue at the way on and the camera flights that raise it and
// burn it open, on the spells' game level with the game's own props.

#include "engine/core/files/pac_package.h"
#include "engine/core/root/root.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/spells/kry_erectus.h"
#include "game/spells/kry_spell_objects.h"
#include "tests/game/quests/quest_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace KryTest {
namespace {

class StatuePortalTest : public QuestTest {
protected:
    void SetUp() override {
        QuestTest::SetUp();
        KryInstallSpells();
        for (const char* name : {"common", "kry_demo"}) {
            auto* package = new Vek::PacPackage(
                (std::filesystem::path(VEK_PROGRAM_FOLDER) / (std::string(name) + ".pac")).string());
            Vek::Root::Get()->InsertObject(package, Vek::kRootPackages, 0);
            m_Packages.push_back(package);
        }
    }
    void TearDown() override {
        QuestTest::TearDown();
        for (Vek::Package* package : m_Packages) Vek::Root::Get()->RemoveObject(package, Vek::kRootPackages);
    }
    // A maze statue at (700, 400) on the level, its exit outline round it.
    KryErectusObj* Statue(u32 type = 0) {
        Vek::RefPtr<KryErectusObj> statue(new KryErectusObj());
        statue->Init(type, 0, 0, nullptr, 700, 400, 0, 0);
        statue->SetHitPolygon({{-50, -50}, {50, -50}, {50, 50}, {-50, 50}}, 700, 400);
        if (!m_Dungeon->AddObject(statue.Get(), false)) return nullptr;
        return statue.Get();
    }
    void Click(KryDungObj* obj) {
        m_Dungeon->m_Hovered.Reset(obj);
        m_Dungeon->m_HoveredInRange.Reset(obj);
        m_Recorder.m_ActionPressed = true;
        Frame(0.01f);
        m_Recorder.m_ActionPressed = false;
        m_Dungeon->m_Hovered.Reset(nullptr);
        m_Dungeon->m_HoveredInRange.Reset(nullptr);
    }
    // Frames of dt until the cutscene has gone (at most the seconds given).
    void RunCutscene(f32 dt, f32 seconds) {
        for (f32 t = 0; t < seconds && KryErectusCutsceneCtrlObj::Exists(); t += dt) Frame(dt);
    }
    std::vector<Vek::Package*> m_Packages;
};

TEST_F(StatuePortalTest, EachTypeTakesItsPropsAndAnUnknownTypeNone) {
    for (u32 type = 0; type < 3; ++type) {
        SCOPED_TRACE(type);
        KryErectusObj* statue = Statue(type);
        ASSERT_TRUE(statue);
        EXPECT_TRUE(statue->HasProps());
        EXPECT_TRUE(statue->m_Statue);
        EXPECT_TRUE(statue->m_PortalHier);
        EXPECT_EQ(statue->m_Flags, 0x4F8u);
        EXPECT_FLOAT_EQ(statue->m_Radius, 100.0f);
        EXPECT_EQ(KryErectusObj::GetInstance(), statue);
        m_Dungeon->RemoveObject(statue, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
    VekTest::LogCapture log;
    KryErectusObj* odd = Statue(3);
    ASSERT_TRUE(odd);
    EXPECT_TRUE(log.Contains("Erectus type not supported"));
    EXPECT_FALSE(odd->HasProps());
    EXPECT_FALSE(odd->m_Statue);
    Click(odd);
    EXPECT_FALSE(KryErectusCutsceneCtrlObj::Exists());
    EXPECT_TRUE(m_Recorder.m_Lines.empty());
}

// The buried statue answers the pointer in a 720 x 870 box; its comment
// waits 2 s between two clicks and is never played once it has risen.
TEST_F(StatuePortalTest, ADormantStatueAnswersItsBoxAndCommentsOnceInTwoSeconds) {
    KryErectusObj* statue = Statue();
    ASSERT_TRUE(statue);
    struct Case {
        f32 m_X, m_Y;
        bool m_Hit;
    };
    for (const Case c : {Case{700 - 360, 400, true}, Case{700 + 360, 400, true}, Case{700 + 361, 400, false},
                         Case{700, 400 - 450, true}, Case{700, 400 + 420, true}, Case{700, 400 + 430, false}}) {
        SCOPED_TRACE(testing::Message() << c.m_X << "," << c.m_Y);
        EXPECT_EQ(statue->HitTest(m_Dungeon.Get(), c.m_X, c.m_Y, true, true), c.m_Hit);
    }
    Click(statue);
    Click(statue);
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{7});
    Frames(0.1f, 21);
    Click(statue);
    EXPECT_EQ(m_Recorder.m_Lines, (std::vector<u32>{7, 7}));
    statue->m_Awakened = true;
    Frames(0.1f, 21);
    Click(statue);
    EXPECT_EQ(m_Recorder.m_Lines.size(), 2u);
    EXPECT_FALSE(KryErectusCutsceneCtrlObj::Exists()) << "a dormant statue starts no flight";
}

// The prize's flight: 2 s of delay, the flight to the statue with the
// verses' subtitles, the rise of 18 s and its last second, the flight back
// and the hero's line; the camera is the hero's again.
TEST_F(StatuePortalTest, TheAwakeningFlightRaisesTheStatueAndHandsTheCameraBack) {
    KryErectusObj* statue = Statue();
    ASSERT_TRUE(statue);
    auto awaken = KryGetDungeonHooks().m_StartErectusAwakening;
    ASSERT_TRUE(awaken);
    m_Dungeon->m_CameraX = 300;
    m_Dungeon->m_CameraY = 400;
    ASSERT_TRUE(awaken(m_Dungeon.Get()));
    KryErectusCutsceneCtrlObj* cutscene = KryErectusCutsceneCtrlObj::Get();
    ASSERT_TRUE(cutscene);
    Vek::WeakPtr<KryDungObj> alive(cutscene);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), cutscene);
    EXPECT_TRUE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(cutscene->m_Flags, 0x840u);

    Frames(0.1f, 19);
    EXPECT_TRUE(s_Subtitles.empty()) << "the delay is not over";
    Frame(0.1f);
    Frame(0.1f);
    EXPECT_EQ(s_Subtitles, std::vector<std::string>{"erectus_0"});
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kToStatue);
    // The dormant statue is reached in about 9 s.
    for (int i = 0; i < 200 && statue->m_State == KryErectusObj::kDormant; ++i) Frame(0.1f);
    ASSERT_EQ(statue->m_State, KryErectusObj::kRisen);
    EXPECT_TRUE(statue->m_Awakened);
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kWaiting);
    EXPECT_NEAR(cutscene->m_X, 700.0f, 5.0f);
    // It waits for the whole rise: 18 s and the last second to -1.
    Frames(0.1f, 185);
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kWaiting);
    Frames(0.1f, 10);
    EXPECT_FLOAT_EQ(statue->m_RiseCountdown, -1.0f);
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kBack);
    RunCutscene(0.1f, 30.0f);
    EXPECT_FALSE(alive.Get() && alive->IsInGrid());
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{57});
    EXPECT_EQ(statue->m_State, KryErectusObj::kRisen);
}

// A click on the risen statue flies the camera there at once; the burn runs
// 3 s and a second more, fires every threshold once, and the flight back
// ends with the portal's comment; the open portal answers its outline.
TEST_F(StatuePortalTest, TheRisenStatueBurnsIntoAPortalThatLeadsOut) {
    KryErectusObj* statue = Statue();
    ASSERT_TRUE(statue);
    statue->RestoreState(KryErectusObj::kRisen);
    statue->m_Highlighted = false;
    // The risen statue's own hit test is its body: hover it directly.
    Click(statue);
    KryErectusCutsceneCtrlObj* cutscene = KryErectusCutsceneCtrlObj::Get();
    ASSERT_TRUE(cutscene);
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), cutscene);
    for (int i = 0; i < 100 && statue->m_State != KryErectusObj::kPortal; ++i) Frame(0.1f);
    ASSERT_EQ(statue->m_State, KryErectusObj::kPortal);
    EXPECT_TRUE(cutscene->m_PortalFlag);
    EXPECT_NEAR(statue->m_BurnCountdown, 3.0f, 0.11f);
    // One long step across every threshold, then the release on the next frame.
    Frame(4.5f);
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kWaiting);
    EXPECT_TRUE(statue->m_BigBurn == nullptr || statue->m_BigBurn->IsFinished());
    Frame(0.01f);
    EXPECT_FLOAT_EQ(statue->m_BurnCountdown, -1.0f);
    EXPECT_EQ(cutscene->m_Phase, KryErectusCutsceneCtrlObj::kBack);
    EXPECT_FALSE(statue->m_Cutscene.Get());
    RunCutscene(0.05f, 20.0f);
    EXPECT_FALSE(KryErectusCutsceneCtrlObj::Exists());
    EXPECT_EQ(m_Recorder.m_Lines, std::vector<u32>{8});
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    // The outline is in tileset units: a point's y is divided by the vertical scale.
    const f32 vs = m_Dungeon->m_VerticalScale > 0 ? m_Dungeon->m_VerticalScale : 1.0f;
    EXPECT_TRUE(statue->HitTest(m_Dungeon.Get(), 700, 400 * vs, true, true));
    EXPECT_FALSE(statue->HitTest(m_Dungeon.Get(), 700 + 60, 400 * vs, true, true));
}

// The saved state is the state and the awakened flag; a loaded statue stands
// in its state with its light and idle countdowns; a damaged record is refused.
TEST_F(StatuePortalTest, TheStateRecordReadsBackAndADamagedOneIsRefused) {
    KryErectusObj* statue = Statue();
    ASSERT_TRUE(statue);
    for (const u32 state : {0u, 1u, 2u}) {
        SCOPED_TRACE(state);
        statue->m_State = state;
        statue->m_Awakened = state == 1;
        statue->m_RiseCountdown = state == 1 ? 7.0f : -1.0f;
        VekTest::RecordSerializator out(false);
        ASSERT_TRUE(statue->SerializeState(&out, m_Dungeon.Get()));
        EXPECT_EQ(out.m_File->m_Data.size(), 5u);
        Vek::RefPtr<KryErectusObj> copy(new KryErectusObj());
        copy->Init(0, 0, 0, nullptr, 700, 400, 0, 0);
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        ASSERT_TRUE(copy->SerializeState(&in, m_Dungeon.Get()));
        EXPECT_EQ(copy->m_State, state);
        EXPECT_EQ(copy->m_Awakened, state == 1);
        EXPECT_FLOAT_EQ(copy->m_RiseCountdown, -1.0f);
        EXPECT_FLOAT_EQ(copy->m_BurnCountdown, -1.0f);
        EXPECT_EQ(copy->HasLight(), state != 0);
        if (state != 0) {
            EXPECT_FLOAT_EQ(copy->m_Light->m_Radius, 9.0f);
        }
    }
    VekTest::LogCapture log;
    Vek::RefPtr<KryErectusObj> copy(new KryErectusObj());
    VekTest::RecordSerializator bad(true);
    bad.m_File->m_Data = {7, 0, 0, 0, 1};
    EXPECT_FALSE(copy->SerializeState(&bad, m_Dungeon.Get()));
    EXPECT_EQ(copy->m_State, 0u);
    EXPECT_TRUE(log.Contains("unknown state"));
    VekTest::RecordSerializator cut(true);
    cut.m_File->m_Data = {2, 0};
    EXPECT_FALSE(copy->SerializeState(&cut, m_Dungeon.Get()));
    EXPECT_EQ(copy->m_State, 0u);
}

// Without a statue the flight logs, touches nothing and goes back to the hero.
TEST_F(StatuePortalTest, AFlightWithoutAStatueOnlyComesBack) {
    VekTest::LogCapture log;
    Vek::RefPtr<KryErectusCutsceneCtrlObj> cutscene(new KryErectusCutsceneCtrlObj(0.2f, 0, 400, 400));
    EXPECT_TRUE(log.Contains("no erectus present"));
    EXPECT_FLOAT_EQ(cutscene->m_Delay, 0.01f) << "a delay of 0 is raised";
    ASSERT_TRUE(m_Dungeon->AddObject(cutscene.Get(), false));
    m_Dungeon->m_CameraTarget.Reset(cutscene.Get());
    RunCutscene(0.05f, 20.0f);
    EXPECT_FALSE(cutscene->IsInGrid());
    EXPECT_EQ(m_Dungeon->m_CameraTarget.Get(), m_Obj.Get());
    EXPECT_FALSE(m_Dungeon->m_CinematicMode);
    EXPECT_TRUE(m_Recorder.m_Lines.empty());
}

}  // namespace
}  // namespace KryTest

// The town: its camera flights between the camera frames, the billboards'
// places between their frames, and the ways in and out of the town (the
// cathedral to the level-select screen, the portal into the level, the
// hero's portal in the level to the town).

#include "game/town/kry_town.h"

#include "engine/core/root/root.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/gui/dialogs/kry_gui_shortcuts.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/objects/kry_level_objects.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_small_dialogs.h"
#include "game/town/kry_town_billboards.h"
#include "launcher/core/lum_front_end.h"
#include "tests/game/app/game_fixture.h"
#include "tests/game/app/game_tables_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

using Vek::Point3D_f32;

class TownTest : public KryTest::GameTest {
protected:
    TownTest() {
        m_Game = new KryvaneGame("Kryvane Game");
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
        // A hero who has been in the town; the first visit's tests clear it.
        m_Hero->m_StateFlags[kTownVisited] = true;
        m_Town = new KryTownClassic("town");
        for (const auto& [name, p] : kFrames) {
            Vek::RefPtr<KryTownCameraFrame> f(new KryTownCameraFrame(VekString(name)));
            f->m_Position = p;
            m_Town->InsertObject(f.Get(), KryTown::kCameraFrames, 1);
        }
        m_Cathedral = new KrYTownCathedralBillboard("cath_bill_3");
        m_Cathedral->m_Width = 1100;
        m_Cathedral->m_RefWidth = 294;
        for (const auto& [name, p] : kFrames) {
            m_Cathedral->m_Pos = {2700, 560 + p.m_Y, 500};
            m_Cathedral->AddFrameForCameraFrame(m_Town->FindCameraFrame(name));
        }
        m_Town->InsertObject(m_Cathedral.Get(), KryTown::kBillboards, 1);
        m_Town->PostLoad();
        m_Cathedral->PostLoad();
        m_Town->m_Active = true;
        m_App->InsertObject(m_Town.Get(), VEK_GROUP_DEFAULT, 1);
    }
    ~TownTest() override {
        Vek::Root::Get()->GetInput().ReleaseKey('A');
        Vek::Root::Get()->GetInput().EndFrame(0, 1920, 1080);
        for (const char* name : {"KryTownClassic", "KryCrosscutScreen", "KryPortalTownTransition", "KryTownTownTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
    }

    // Town updates of dt until the camera stands, at most n.
    void Fly(f32 dt = 0.05f, int n = 400) {
        for (int i = 0; i < n && m_Town->IsMoving(); ++i) m_Town->Update(dt);
    }
    VekString At() const { return m_Town->GetCurrentFrame() ? m_Town->GetCurrentFrame()->GetName() : VekString(); }

    static constexpr int kTownVisited = 2;
    static inline const std::pair<const char*, Point3D_f32> kFrames[] = {
        {"Hero", {-1300, 150, -5000}},       {"PreHero", {-1300, 450, -5300}},     {"Forest", {0, 150, -5200}},
        {"Town Mid", {1300, 150, -5000}},    {"Healer", {600, -150, -3200}},       {"Portal", {1800, -100, -3000}},
        {"Sage", {1500, -150, -3200}},       {"CathCloseup1", {2500, 400, -3200}}, {"CathCloseup2", {2650, 500, -1800}},
        {"CathCloseup3", {2700, 450, -600}}, {"CrossCut", {2700, 400, 300}},
    };

    Vek::RefPtr<KryvaneGame> m_Game;
    Vek::RefPtr<KryCharacter> m_Hero;
    Vek::RefPtr<KryTownClassic> m_Town;
    Vek::RefPtr<KrYTownCathedralBillboard> m_Cathedral;
};

TEST_F(TownTest, TheCameraStartsAtTheHeroAndEachDestinationEndsAtItsFrame) {
    EXPECT_EQ(At(), "Hero");
    struct Case {
        u8 m_Move;
        const char* m_End;
    };
    // From "Town Mid": the persons' views fly back to the middle of the town.
    const Case cases[] = {
        {kForestToTownMid, "Town Mid"}, {kSnapHero, "Hero"},
        {kSnapCrossCut, "CrossCut"},    {kTownToCrossCut, "CrossCut"},
        {kPortalToTownMid, "Town Mid"}, {kHeroToCrossCut, "CrossCut"},
        {kCrossCutToHero, "Hero"},      {kPreHeroToHero, "Hero"},
        {kToHealer, "Town Mid"},
    };
    for (const Case& c : cases) {
        m_Town->MoveToCameraFrame(kSnapTownMid);
        Fly();
        m_Town->m_Active = true;
        m_Town->MoveToCameraFrame(c.m_Move);
        Fly();
        if (m_Town->IsAtFrame("Healer")) Fly();
        EXPECT_EQ(At(), c.m_End) << "destination " << int(c.m_Move);
        EXPECT_FALSE(m_Town->IsMoving());
    }
    // An unknown destination queues nothing: the camera stays.
    m_Town->m_Active = true;
    m_Town->MoveToCameraFrame(kSnapHero);
    Fly();
    m_Town->MoveToCameraFrame(99);
    EXPECT_FALSE(m_Town->IsMoving());
    EXPECT_EQ(At(), "Hero");
}

TEST_F(TownTest, ASnapArrivesOnlyWithTimeAndTheEyeTrailsAFlight) {
    m_Town->MoveToCameraFrame(kSnapTownMid);
    m_Town->Update(0);
    EXPECT_TRUE(m_Town->IsMoving()) << "a move of 0 s ends in the first update with time";
    m_Town->Update(0.01f);
    EXPECT_FALSE(m_Town->IsMoving());
    EXPECT_FLOAT_EQ(m_Town->GetEye().m_X, 1300);
    // Flying to the healer, the eye lags behind the camera and then settles.
    m_Town->MoveToCameraFrame(kToHealer);
    m_Town->Update(0.25f);
    EXPECT_NEAR(m_Town->GetCameraPosition().m_X, 1300 - 700 * 0.5f, 1e-2f);
    EXPECT_GT(m_Town->GetEye().m_X, m_Town->GetCameraPosition().m_X);
    // A negative duration is seconds per 1000 units: "CrossCut" to
    // "CathCloseup3", 901.4 units apart, takes 0.9014 s at -1.
    m_Town->MoveToCameraFrame(kCrossCutToHero);
    m_Town->Update(0.45f);
    EXPECT_EQ(m_Town->GetTargetFrame()->GetName(), "CathCloseup3");
    EXPECT_NEAR(m_Town->GetMoveFraction(), 0.45f / 0.90139f, 1e-3f);
}

TEST_F(TownTest, BillboardsStandBetweenTheirFramesAsTheCameraFlies) {
    m_Town->MoveToCameraFrame(kSnapHero);
    Fly();
    // The cathedral's frames lie 300 apart in y between "Hero" and "Forest"
    // (as the camera frames): half way it stands half way, trailing with
    // its spring until a snap puts it there.
    m_Town->MoveToCameraFrame(kForestToTownMid);
    m_Town->Update(0.18f);
    EXPECT_EQ(m_Town->GetTargetFrame()->GetName(), "Forest");
    EXPECT_NEAR(m_Town->GetMoveFraction(), 0.5f, 1e-4f);
    EXPECT_NEAR(m_Cathedral->m_Home.m_Y, 560 + 150, 1e-3f);
    EXPECT_LT(m_Cathedral->GetPosition().m_Y, 560 + 450) << "the spring trails";
    m_Town->MoveToCameraFrame(kSnapCrossCut);
    EXPECT_FLOAT_EQ(m_Cathedral->GetPosition().m_Y, 560 + 400);
}

TEST_F(TownTest, TheCathedralLeadsThroughItsDoorToTheLevelSelectScreen) {
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    ASSERT_TRUE(m_Town->IsTargetEnabled(kTownCathedral));
    m_Town->OnTargetClicked(kTownCathedral);
    EXPECT_FALSE(m_Town->IsTargetEnabled(kTownCathedral)) << "no second click during the flight";
    Fly();
    EXPECT_EQ(At(), "CrossCut");
    EXPECT_FALSE(m_Town->m_Active) << "the town is not drawn under the screen";
    auto crosscut = InApp("KryCrosscutScreen");
    ASSERT_EQ(crosscut.size(), 1u);
    EXPECT_NE(static_cast<KryCrosscutScreen*>(crosscut[0])->GetState(), KryCrosscutScreen::kHidden);
}

TEST_F(TownTest, ThePortalStandsWhileTheHeroHasAPortalAndLeadsBackIntoTheLevel) {
    m_Town->RefreshFromCharacter();
    EXPECT_FALSE(m_Town->IsCharacterShown(kTownPortal));
    m_Hero->SetPortalLevel(m_Hero->GetCurrentLevel());
    m_Town->RefreshFromCharacter();
    EXPECT_TRUE(m_Town->IsCharacterShown(kTownPortal));
    m_Town->OnTargetClicked(kTownPortal);
    ASSERT_TRUE(KryPortalTownTransition::Get());
    EXPECT_TRUE(KryPortalTownTransition::Get()->m_ToLevel);
    EXPECT_EQ(m_Town->m_CameraFrame, kToPortal);
}

TEST_F(TownTest, TheHerosPortalSendsHimToTheTownOnceWhenItHasOpenedAndClosed) {
    struct Case {
        bool m_Cast;
        int m_Transitions;
    };
    // A cast portal sends the hero once; one read back from a level never.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
        if (c.m_Cast) portal->Open();
        m_Hero->m_Gold = 120;
        for (int i = 0; i < 4; ++i) portal->Update(KryTownPortalObj::kOpenSeconds / 4.0f - 0.01f, nullptr);
        EXPECT_EQ(InApp("KryPortalTownTransition").size(), 0u) << "not before it has closed";
        for (int i = 0; i < 10; ++i) portal->Update(0.1f, nullptr);
        const auto made = InApp("KryPortalTownTransition");
        ASSERT_EQ(int(made.size()), c.m_Transitions);
        if (c.m_Cast) {
            EXPECT_FALSE(static_cast<KryPortalTownTransition*>(made[0])->m_ToLevel);
            EXPECT_EQ(portal->m_GoldAtLeaving, 120u);
        }
        for (Vek::Object* o : made) m_App->RemoveObject(o);
    }
}

TEST_F(TownTest, TheSelectScreenKeepsItsHeroesUntilTheCameraHasLeftThem) {
    Vek::RefPtr<KrYTownHeroBillboard> anchor(new KrYTownHeroBillboard("chsel_bill_8"));
    anchor->m_Pos = {-1500, 300, 800};
    anchor->m_Width = 4200;
    m_Town->InsertObject(anchor.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    static f32 s_Scale;
    const auto hook = KryGetGameHooks().m_SelectScreenAnchor;
    KryGetGameHooks().m_SelectScreenAnchor = [](f32, f32, VekTime, f32 scale) {
        s_Scale = scale;
        return true;
    };
    struct Case {
        u8 m_Move;
        f32 m_Seconds;
        bool m_Left;
    };
    // Setting out, the heroes fly with the picture until the camera is in the town.
    const Case cases[] = {
        {kSnapHero, 0.1f, false},      {kForestToTownMid, 0.2f, false}, {kForestToTownMid, 2.0f, true},
        {kPreHeroToHero, 0.3f, false}, {kSnapCrossCut, 0.1f, true},
    };
    for (const Case& c : cases) {
        m_Town->MoveToCameraFrame(c.m_Move);
        for (f32 t = 0; t < c.m_Seconds; t += 0.05f) m_Town->Update(0.05f);
        s_Scale = 0;
        EXPECT_TRUE(m_Town->UpdateSelectScreenAnchor(0.05f));
        EXPECT_EQ(s_Scale < 0, c.m_Left) << "destination " << int(c.m_Move) << " after " << c.m_Seconds << " s";
    }
    KryGetGameHooks().m_SelectScreenAnchor = hook;
}

TEST_F(TownTest, AHeroAtOneHitPointSeesNoLowHealthBorderInTheTown) {
    Vek::RefPtr<KryGUILowerBar> bar(new KryGUILowerBar("Lower Bar", true));
    m_Hero->m_HitPoints = 1;
    // The border rises within a second where there is no town (in a level).
    for (bool town : {true, false}) {
        if (!town) m_App->RemoveObject(m_Town.Get());
        bar->m_LowHealthLevel = 0;
        for (int i = 0; i < 20; ++i) bar->Update(0.05f);
        EXPECT_EQ(bar->m_LowHealthLevel > 0, !town) << (town ? "in the town" : "without it");
    }
}

TEST_F(TownTest, ALitHouseFadesInOverASecondAndFlickersWithinItsLight) {
    Vek::RefPtr<KrYTownHealerBillboard> healer(new KrYTownHealerBillboard("healer"));
    m_Town->InsertObject(healer.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    struct Case {
        bool m_HealerLit, m_CathedralLit;
        f32 m_Seconds, m_HealerFade, m_CathedralFade;
    };
    // A light goes out at once; the tavern without its billboard stays as it was.
    const Case cases[] = {
        {true, false, 0.5f, 0.5f, 0.0f},
        {true, true, 0.75f, 1.0f, 0.75f},
        {false, true, 0.5f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        healer->m_HouseOpened = c.m_HealerLit;
        m_Cathedral->SetOpened(c.m_CathedralLit, false);
        f32 low = 2, high = -1;
        for (f32 t = 0; t < c.m_Seconds - 1e-4f; t += 0.05f) {
            m_Town->Update(0.05f);
            low = std::min(low, m_Town->m_HouseFlicker[3]);
            high = std::max(high, m_Town->m_HouseFlicker[3]);
            EXPECT_LE(m_Town->m_HouseFlicker[0], m_Town->m_HouseFade[0]);
            EXPECT_GE(m_Town->m_HouseFlicker[0], 0);
        }
        EXPECT_NEAR(m_Town->m_HouseFade[0], c.m_HealerFade, 1e-4f);
        EXPECT_NEAR(m_Town->m_HouseFade[3], c.m_CathedralFade, 1e-4f);
        EXPECT_FLOAT_EQ(m_Town->m_HouseFade[2], 0);
        if (c.m_CathedralFade > 0) EXPECT_LT(low, high) << "the cathedral's light flickers";
    }
    EXPECT_EQ(m_Town->GlowAlpha(0), 255) << "light 0 is always lit";
    EXPECT_EQ(m_Town->GlowAlpha(4), u8(m_Town->m_HouseFlicker[3] * 85 + 170));
    EXPECT_EQ(m_Town->GlowAlpha(1), 0) << "the healer's house is dark";
}

TEST_F(TownTest, TheCathedralsDoorAndThePortalPlayTheirEffects) {
    std::vector<Vek::RefPtr<Vek::ParticleEffect>> effects;
    for (const char* name : {"effects\\cathedral_back.vek", "effects\\town_portal_fx.vek"}) {
        effects.emplace_back(new Vek::ParticleEffect(name));
        effects.back()->m_EffectTime = 3;
        effects.back()->m_Loops = name[8] == 't' ? -1 : 0;
        Vek::EffectManager::Get()->InsertObject(effects.back().Get());
    }
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    // Opening with the effect: the glow pulses up to half and back while it
    // plays, where it would fall unhovered; a reset stops it.
    m_Cathedral->SetOpened(true, true);
    ASSERT_TRUE(m_Cathedral->m_DoorEffect);
    EXPECT_EQ(m_Cathedral->m_DoorEffect->m_Scale, Vek::Point2D_f32(1, -1));
    for (int i = 0; i < 20; ++i) m_Town->Update(0.05f);
    EXPECT_NEAR(m_Cathedral->m_Glow, 0.5f, 1e-4f);
    for (int i = 0; i < 10; ++i) m_Town->Update(0.05f);
    EXPECT_NEAR(m_Cathedral->m_Glow, 0.25f, 1e-4f);
    m_Town->ResetCathedralPortal();
    EXPECT_FALSE(m_Cathedral->m_DoorEffect);
    EXPECT_EQ(m_Cathedral->m_Glow, 0);
    EXPECT_TRUE(m_Cathedral->m_GlowRising);

    // The portal's particles are as strong as it is open.
    Vek::RefPtr<KrYTownPortalBillboard> portal(new KrYTownPortalBillboard("portal"));
    m_Town->InsertObject(portal.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    portal->Update(0.05f, 1.25f);
    ASSERT_TRUE(portal->m_Effect);
    EXPECT_FLOAT_EQ(portal->m_Effect->m_Power, 0.5f);
    for (auto& e : effects) Vek::EffectManager::Get()->RemoveObject(e.Get());
}

// The guided first visit: its timed steps and the heard gossips it waits for.
TEST_F(TownTest, TheFirstVisitBringsOutTheBarmaidAndTheSageAndThenOpensTheCathedral) {
    Vek::RefPtr<KrYTownBarmaidBillboard> barmaid(new KrYTownBarmaidBillboard("barmaid"));
    Vek::RefPtr<KrYTownSageBillboard> sage(new KrYTownSageBillboard("sage"));
    for (KrYTownBillboard* b :
         {static_cast<KrYTownBillboard*>(barmaid.Get()), static_cast<KrYTownBillboard*>(sage.Get())})
        m_Town->InsertObject(b, KryTown::kBillboards, 1);
    m_Town->PostLoad();
    Vek::RefPtr<Vek::ParticleEffect> door(new Vek::ParticleEffect("effects\\cathedral_back.vek"));
    door->m_EffectTime = 3;
    Vek::EffectManager::Get()->InsertObject(door.Get());
    m_Hero->m_StateFlags[kTownVisited] = false;
    m_Hero->m_GossipStates.assign(8, 2);
    m_Town->RefreshFromCharacter();
    EXPECT_EQ(m_Town->m_TutorialStep, 0);
    EXPECT_EQ(m_Hero->GetGossipState(0), 0) << "the first gossips are given anew";
    EXPECT_FALSE(barmaid->m_Shown || sage->m_Shown || barmaid->m_HouseOpened || m_Cathedral->m_Opened);
    auto run = [&](f32 seconds) {
        for (f32 t = 0; t < seconds - 1e-4f; t += 0.05f) m_Town->Update(0.05f);
    };
    // The seconds until the next step (at most 20).
    auto next = [&] {
        const s32 from = m_Town->m_TutorialStep;
        f32 t = 0;
        for (; t < 20 && m_Town->m_TutorialStep == from; t += 0.05f) m_Town->Update(0.05f);
        return t;
    };
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    ASSERT_EQ(m_Town->m_TutorialStep, 1) << "the arrival starts it";
    EXPECT_NEAR(next(), 1.5f, 0.06f);
    EXPECT_EQ(m_Town->m_TutorialStep, 2);
    EXPECT_TRUE(barmaid->m_HouseOpened);
    EXPECT_FALSE(barmaid->m_Shown);
    EXPECT_NEAR(next(), 1.5f, 0.06f);
    EXPECT_EQ(m_Town->m_TutorialStep, 3);
    EXPECT_TRUE(barmaid->m_Shown);
    EXPECT_EQ(m_Hero->GetGossipState(0), 1);
    EXPECT_NEAR(next(), 2.0f, 0.06f);
    EXPECT_EQ(m_Town->m_TutorialStep, 4);
    EXPECT_TRUE(barmaid->m_NotifyShown[KrYTownCharacterBillboard::kGossipMarker]);
    // The step waits for the barmaid's gossip to be heard.
    run(10.0f);
    m_Town->OnCameraArrived();
    EXPECT_EQ(m_Town->m_TutorialStep, 4);
    EXPECT_FALSE(m_Town->IsTargetEnabled(kTownCathedral));
    m_Hero->SetGossipState(0, 2);
    m_Town->OnCameraArrived();
    EXPECT_EQ(m_Town->m_TutorialStep, 5);
    EXPECT_NEAR(next(), 1.2f, 0.06f);
    EXPECT_EQ(m_Town->m_TutorialStep, 6);
    EXPECT_TRUE(sage->m_Shown);
    EXPECT_EQ(m_Hero->GetGossipState(1), 1);
    EXPECT_NEAR(next(), 2.0f, 0.06f);
    EXPECT_EQ(m_Town->m_TutorialStep, 7);
    EXPECT_TRUE(sage->m_NotifyShown[KrYTownCharacterBillboard::kGossipMarker]);
    m_Hero->SetGossipState(1, 2);
    m_Town->OnCameraArrived();
    // The cathedral opens with its effect; the healer and the portal wait.
    EXPECT_EQ(m_Town->m_TutorialStep, 8);
    EXPECT_TRUE(m_Cathedral->m_Opened);
    EXPECT_TRUE(m_Cathedral->m_DoorEffect);
    EXPECT_TRUE(m_Town->IsTargetEnabled(kTownCathedral));
    EXPECT_FALSE(m_Town->IsTargetEnabled(kTownGypsy));
    m_Town->OnTargetClicked(kTownCathedral);
    EXPECT_EQ(m_Town->m_TutorialStep, 9);
    EXPECT_TRUE(m_Hero->m_StateFlags[kTownVisited]);
    EXPECT_FALSE(m_Cathedral->m_DoorEffect);

    // Back in the town, the hero finds everyone at once and no step runs.
    m_Town->RefreshFromCharacter();
    EXPECT_EQ(m_Town->m_TutorialStep, 9);
    EXPECT_TRUE(barmaid->m_Shown && sage->m_Shown && m_Cathedral->m_Opened);
    run(5.0f);
    EXPECT_EQ(m_Town->m_TutorialStep, 9);
    Vek::EffectManager::Get()->RemoveObject(door.Get());
}

// The first visit logs where the barmaid stands: the middle of her click
// rectangle, which lies far off her figure's own point; the pointer put
// there takes her.
TEST_F(TownTest, TheFirstVisitLogsTheBarmaidWhereAPointerTakesHer) {
    Vek::RefPtr<KrYTownBarmaidBillboard> barmaid(new KrYTownBarmaidBillboard("barmaid"));
    barmaid->m_Pos = {0, 0, 50};
    m_Town->InsertObject(barmaid.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    m_Hero->m_StateFlags[kTownVisited] = false;
    m_Hero->m_GossipStates.assign(8, 2);
    m_Town->RefreshFromCharacter();
    VekTest::LogCapture log;
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    for (int i = 0; i < 200 && m_Town->m_TutorialStep < 4; ++i) m_Town->Update(0.05f);
    ASSERT_EQ(m_Town->m_TutorialStep, 4);
    int x = 0, y = 0;
    const char* prefix = "KryTownClassic -> at Town Mid, person 1 at ";
    for (const std::string& m : log.Messages())
        if (m.rfind(prefix, 0) == 0) ASSERT_EQ(std::sscanf(m.c_str() + std::strlen(prefix), "%d %d", &x, &y), 2);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.m_CursorX = x;
    input.m_CursorY = y;
    m_Town->Update(0.05f);
    EXPECT_TRUE(barmaid->m_Hovered) << x << " " << y;
    input.m_CursorX = input.m_CursorY = 0;
}

// A town without the barmaid's billboard does not wait for her gossip.
TEST_F(TownTest, AFirstVisitWithoutTheBarmaidGoesOnToTheSage) {
    Vek::RefPtr<KrYTownSageBillboard> sage(new KrYTownSageBillboard("sage"));
    m_Town->InsertObject(sage.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    m_Hero->m_StateFlags[kTownVisited] = false;
    m_Hero->m_GossipStates.assign(8, 0);
    m_Town->RefreshFromCharacter();
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    f32 t = 0;
    for (; t < 20 && m_Town->m_TutorialStep < 7; t += 0.05f) m_Town->Update(0.05f);
    EXPECT_EQ(m_Town->m_TutorialStep, 7);
    EXPECT_NEAR(t, 1.5f + 1.5f + 2.0f + 1.2f + 2.0f, 0.3f) << "a frame more for each step at most";
    EXPECT_TRUE(sage->m_Shown);
}

// The song's cinematic mode: switched once however often it is asked for;
// a key held from its first press skips it after 0.75 s, one let go falls
// back to idle.
TEST_F(TownTest, AKeyHeldThroughTheCinematicSkipsTheSongAndGivesItsGossips) {
    m_Hero->m_GossipStates.assign(22, 0);
    m_Hero->m_GossipStates[19] = 2;
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    VekTest::LogCapture log;
    m_Town->SetCinematicMode(true);
    m_Town->SetCinematicMode(true);
    EXPECT_EQ(log.Count("KryTownClassic::SetCinematicMode(1)"), 2);
    ASSERT_TRUE(m_Town->IsCinematic());
    EXPECT_EQ(m_Town->m_SkipProgress, -10.0f);
    auto frame = [&] {
        m_Town->Update(0.05f);
        input.EndFrame(0.05f, 1920, 1080);
    };
    // Held for half a second, let go: back to idle within half a second.
    input.PressKey('A');
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_NEAR(m_Town->m_SkipProgress, 1.0f, 1e-4f);
    input.ReleaseKey('A');
    for (int i = 0; i < 11; ++i) frame();
    EXPECT_EQ(m_Town->m_SkipProgress, -10.0f) << "a frame's rounding past half a second";
    EXPECT_TRUE(m_Town->IsCinematic());
    // Held from the press on: skipped at 0.75 s.
    input.PressKey('A');
    int frames = 0;
    while (m_Town->IsCinematic() && frames < 40) frame(), ++frames;
    EXPECT_EQ(frames, 15) << "0.75 s of holding";
    EXPECT_FALSE(m_Town->IsCinematic());
    for (u32 g = 18; g <= 21; ++g) EXPECT_EQ(m_Hero->GetGossipState(g), g == 19 ? 2 : 1) << g;
    EXPECT_EQ(InApp("KryTownTownTransition").size(), 1u) << "the town starts anew";
}

// The cinematic holds the application's flag and the feedback button once
// however often it is switched on, lets them go once, and the held key that
// skips the song stops its subtitles then.
TEST_F(TownTest, TheCinematicHoldsTheFeedbackButtonOnceAndItsSkipStopsTheSubtitles) {
    struct Answers : KryDungeonGame {
        void StopSubtitles() override { ++m_Stops; }
        int m_Stops = 0;
    } answers;
    KryDungeonGame* installed = KryDungeonGame::IsInstalled() ? &KryDungeonGame::Get() : nullptr;
    KryDungeonGame::Install(&answers);
    LumFrontEndHooks& front = LumGetFrontEndHooks();
    const LumFrontEndHooks saved = front;
    static int s_Hidden;
    s_Hidden = 0;
    front.m_RequestFeedbackHide = [](bool) { ++s_Hidden; };
    front.m_ReleaseFeedbackHide = [] { s_Hidden = std::max(s_Hidden - 1, 0); };
    m_Town->SetCinematicMode(true);
    m_Town->SetCinematicMode(true);
    EXPECT_TRUE(m_App->m_CinematicMode);
    EXPECT_EQ(s_Hidden, 1);
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    input.PressKey('A');
    for (int i = 0; i < 14; ++i) m_Town->Update(0.05f), input.EndFrame(0.05f, 1920, 1080);
    EXPECT_EQ(answers.m_Stops, 0) << "still holding";
    m_Town->Update(0.05f);
    EXPECT_EQ(answers.m_Stops, 1) << "at 0.75 s";
    EXPECT_FALSE(m_Town->IsCinematic());
    EXPECT_FALSE(m_App->m_CinematicMode);
    EXPECT_EQ(s_Hidden, 0);
    m_Town->SetCinematicMode(false);
    EXPECT_EQ(s_Hidden, 0);
    front = saved;
    KryDungeonGame::Install(installed);
}

// Each arrival in the middle of the town frees the cards a boss held; a
// hero past the first visit has the lower bar look for a waiting point.
TEST_F(TownTest, ArrivingInTheMiddleFreesTheCardsABossHeldAndLooksForAWaitingPoint) {
    Vek::RefPtr<KryGUILowerBar> bar(new KryGUILowerBar("Lower Bar", true));
    m_Game->m_CardsTable = VekTest::MakeTable(
        "ID;Class;Name;Klasa;Req;L1 Cost;L2 Cost;L3 Cost;CSpr;CMSprite;L1 Coold;L2 Coold;L3 Coold;L1 Effect;"
        "L2 Effect;L3 Effect;Drop;\r\n"
        "0;KrySpellCard;a;0;1;1;2;3;1;;1;1;1;0;0;0;0;\r\n",
        "data\\kryvane_cards.csv");
    m_Game->OnTablesChanged();
    IKryCard* card = m_Hero->CreateCard(0);
    ASSERT_NE(card, nullptr);
    for (const bool visited : {false, true}) {
        m_Hero->m_StateFlags[kTownVisited] = visited;
        m_Town->RefreshFromCharacter();
        m_Town->MoveToCameraFrame(kSnapHero);
        Fly();
        card->SetBossBlocked(true);
        m_Hero->m_LevelUpPoints = 1;
        bar->m_LevelUpGlowActive = false;
        bar->m_RememberedPoints = 0;
        m_Town->MoveToCameraFrame(kSnapTownMid);
        Fly();
        EXPECT_FALSE(card->IsBossBlocked()) << visited;
        EXPECT_EQ(bar->m_LevelUpGlowActive, visited) << "only at the last step of the first visit";
    }
}

// The markers over the townspeople: a new gossip, a service to buy; they
// fade in from the person's start, do not restart while showing, and go
// off away from the middle of the town.
TEST_F(TownTest, APersonsMarkersShowItsNewGossipAndServiceInTheMiddleOfTheTown) {
    Vek::RefPtr<KrYTownHealerBillboard> healer(new KrYTownHealerBillboard("healer"));
    m_Town->InsertObject(healer.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    m_Game->m_GossipTable = VekTest::MakeTable(
        "gossip;id;char_id;mst_family;\r\n"
        "0;0;1;0;\r\n"
        "1;1;2;0;\r\n"
        "2;2;0;0;\r\n"
        "3;3;3;0;\r\n");
    m_Game->OnTablesChanged();
    m_Hero->m_GossipStates.assign(4, 0);
    m_Town->MoveToCameraFrame(kSnapTownMid);
    Fly();
    const int gossip = KrYTownCharacterBillboard::kGossipMarker, service = KrYTownCharacterBillboard::kServiceMarker;
    EXPECT_FALSE(healer->m_NotifyShown[gossip] || healer->m_NotifyShown[service]) << "a hidden healer has nothing yet";
    // Met, she tells her first gossip.
    m_Town->TriggerNPC(kTownHealer);
    EXPECT_TRUE(m_Hero->m_StateFlags[5]) << "Healer Triggered";
    EXPECT_EQ(m_Hero->GetGossipState(2), 1);
    ASSERT_TRUE(healer->m_NotifyShown[gossip]);
    EXPECT_FLOAT_EQ(healer->m_NotifyFade[gossip], 0) << "her start";
    healer->m_Shown = true;
    for (int i = 0; i < 10; ++i) m_Town->Update(0.05f);
    EXPECT_NEAR(healer->m_NotifyFade[gossip], 0.5f, 1e-4f);
    m_Town->UpdateNPCMarkers();
    EXPECT_NEAR(healer->m_NotifyFade[gossip], 0.5f, 1e-4f) << "shown again, it does not restart";
    EXPECT_FALSE(healer->m_NotifyShown[service]);
    // At the top level with the gold for it, the death rage is for sale.
    m_Hero->m_Level = 50;
    m_Town->UpdateNPCMarkers();
    EXPECT_TRUE(healer->m_NotifyShown[service]);
    m_Hero->m_StateFlags[0] = true;
    healer->m_NotifyShown[service] = false;
    m_Town->UpdateNPCMarkers();
    EXPECT_FALSE(healer->m_NotifyShown[service]) << "already charged";
    // At the healer's frame both go off and fade out.
    m_Town->MoveToCameraFrame(kToHealer);
    for (int i = 0; i < 400 && At() != "Healer"; ++i) m_Town->Update(0.05f);
    EXPECT_FALSE(healer->m_NotifyShown[gossip] || healer->m_NotifyShown[service]);
    const f32 before = healer->m_NotifyFade[gossip];
    m_Town->Update(0.05f);
    EXPECT_NEAR(healer->m_NotifyFade[gossip], before - 0.05f, 1e-4f);
}

// The healer's counter: a vial for each kind the hero lacks, popping up one
// after the other; the cursor alone collects one and refills the hero.
class TownHealerTest : public TownTest {
protected:
    TownHealerTest() {
        m_Healer = new KrYTownHealerBillboard("healer");
        m_Healer->m_Pos = {400, -346, 0};
        m_Healer->m_Width = 520;
        m_Healer->m_RefWidth = 140;
        m_Town->InsertObject(m_Healer.Get(), KryTown::kBillboards, 1);
        m_Hero->m_StateFlags[5] = true;  // "Healer Triggered": she stands
        m_Town->PostLoad();
        m_Hero->m_MaxHitPoints = 5;
        m_Hero->m_MaxMana = 4;
        m_Hero->m_HitPoints = 5;
        m_Hero->m_Mana = 4;
    }
    void ArriveInTheMiddle() {
        m_Town->MoveToCameraFrame(kSnapTownMid);
        m_Town->Update(0.05f);
        Fly();
        ASSERT_EQ(At(), "Town Mid");
    }
    void PointAt(const Vek::Point2D_f32& offset) {
        const Vek::Point2D_f32 p =
            m_Town->Project({m_Healer->m_Pos.m_X + offset.m_X, m_Healer->m_Pos.m_Y + offset.m_Y, m_Healer->m_Pos.m_Z});
        Vek::Root::Get()->GetInput().m_CursorX = s32(p.m_X);
        Vek::Root::Get()->GetInput().m_CursorY = s32(p.m_Y);
    }
    Vek::RefPtr<KrYTownHealerBillboard> m_Healer;
};

TEST_F(TownHealerTest, TheVialsShowWhatTheHeroLacksAndTheCursorCollectsThem) {
    struct Case {
        u16 m_Hp, m_Mana;
        bool m_Red, m_Blue;
        f32 m_RedTimer;  // at the arrival
    };
    // The health vial waits for a mana vial still coming.
    const Case cases[] = {
        {5, 4, false, false, -100.0f},
        {2, 4, true, false, -1.1f},
        {5, 1, false, true, -100.0f},
        {2, 1, true, true, -1.1f},
    };
    for (const Case& c : cases) {
        m_Healer->TakeVial(0, false);
        m_Healer->TakeVial(1, false);
        m_Healer->m_VialTimer[0] = m_Healer->m_VialTimer[1] = -100.0f;
        m_Hero->m_HitPoints = c.m_Hp;
        m_Hero->m_Mana = c.m_Mana;
        PointAt({-2000, 0});
        ArriveInTheMiddle();
        EXPECT_EQ(m_Healer->m_VialShown[0], c.m_Red) << c.m_Hp << " " << c.m_Mana;
        EXPECT_EQ(m_Healer->m_VialShown[1], c.m_Blue) << c.m_Hp << " " << c.m_Mana;
        // One update of 0.05 s has raised it since the arrival.
        if (c.m_Red) {
            EXPECT_NEAR(m_Healer->m_VialTimer[0], c.m_RedTimer + 0.1f, 1e-4f);
        }
    }
    // Both shown; they rise to 1 and wait there.
    for (int i = 0; i < 40; ++i) m_Town->Update(0.05f);
    EXPECT_FLOAT_EQ(m_Healer->m_VialTimer[0], 1.0f);
    EXPECT_EQ(m_Hero->m_HitPoints, 2);
    // Hovering the mana vial, no click: the hero's mana is full again.
    PointAt(m_Healer->m_VialPos[1]);
    m_Town->Update(0.05f);
    EXPECT_EQ(m_Hero->m_Mana, 4);
    EXPECT_FALSE(m_Healer->m_VialShown[1]);
    EXPECT_TRUE(m_Healer->m_VialShown[0]) << "the other vial stays";
    EXPECT_EQ(m_Hero->m_HitPoints, 2);
    // A collected vial shrinks away and goes idle.
    for (int i = 0; i < 10; ++i) m_Town->Update(0.05f);
    EXPECT_FLOAT_EQ(m_Healer->m_VialTimer[1], -100.0f);
    PointAt(m_Healer->m_VialPos[0]);
    m_Town->Update(0.05f);
    EXPECT_EQ(m_Hero->m_HitPoints, 5);
    // A hidden healer has no vials, nor during the song.
    m_Hero->m_HitPoints = 1;
    PointAt({-2000, 0});
    ArriveInTheMiddle();
    ASSERT_TRUE(m_Healer->m_VialShown[0]);
    m_Healer->m_Shown = false;
    m_Town->UpdateHealerVials();
    EXPECT_FALSE(m_Healer->m_VialShown[0]);
    PointAt(m_Healer->m_VialPos[0]);
    m_Town->Update(0.05f);
    EXPECT_EQ(m_Hero->m_HitPoints, 1) << "a vial taken away is not collected";
}

TEST_F(TownHealerTest, ABarrelJigglesOnAClickInTheMiddleOfTheTownOnly) {
    ArriveInTheMiddle();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const u32 key = m_Game->m_KeyTable[0];
    struct Case {
        bool m_Interaction, m_Blocked, m_Jiggles;
    };
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const Case& c : cases)
        for (int k = 0; k < 2; ++k) {
            m_Healer->m_BarrelShake[0] = m_Healer->m_BarrelShake[1] = 0;
            PointAt({(m_Healer->m_BarrelTopLeft[k].m_X + m_Healer->m_BarrelBottomRight[k].m_X) / 2,
                     (m_Healer->m_BarrelTopLeft[k].m_Y + m_Healer->m_BarrelBottomRight[k].m_Y) / 2});
            m_Town->m_Interaction = c.m_Interaction;
            input.PressKey(key);
            input.m_InputBlocked = c.m_Blocked;
            m_Healer->Update(0, 0);
            input.m_InputBlocked = false;
            input.ReleaseKey(key);
            input.EndFrame(0, 1920, 1080);
            EXPECT_EQ(m_Healer->m_BarrelShake[k] >= 0.1f && m_Healer->m_BarrelShake[k] < 0.3f, c.m_Jiggles) << k;
            EXPECT_EQ(m_Healer->m_BarrelShake[1 - k], 0.0f) << "the other barrel stands";
        }
    m_Town->m_Interaction = true;
    m_Healer->m_BarrelShake[0] = 0.2f;
    m_Healer->Update(0.15f, 0);
    EXPECT_NEAR(m_Healer->m_BarrelShake[0], 0.05f, 1e-5f);
    m_Healer->Update(0.15f, 0);
    EXPECT_EQ(m_Healer->m_BarrelShake[0], 0.0f);
}

// The fortune teller's wagon: from the middle of the town its click brings
// her out before she is met and makes it bounce afterwards; the click is
// the wagon's either way.
TEST_F(TownTest, AClickOnTheWagonRevealsTheFortuneTellerOrBouncesTheWagon) {
    Vek::RefPtr<KrYTownGypsyBillboard> gypsy(new KrYTownGypsyBillboard("gypsy"));
    gypsy->m_Pos = {2250, -346, 0};
    gypsy->m_Width = 520;
    gypsy->m_RefWidth = 140;
    m_Town->InsertObject(gypsy.Get(), KryTown::kBillboards, 1);
    m_Town->PostLoad();
    Vek::InputState& input = Vek::Root::Get()->GetInput();
    const u32 key = m_Game->m_KeyTable[0];
    struct Case {
        u8 m_Move;
        bool m_Open;
        f32 m_Bounce, m_Reveal;
        bool m_Blocked;
    };
    const Case cases[] = {
        {kSnapTownMid, false, 0.0f, 0.5f, true},
        {kSnapTownMid, true, 1.0f, -1.0f, true},
        {kSnapHero, false, 0.0f, -1.0f, false},
        {kSnapHero, true, 0.0f, -1.0f, false},
    };
    for (const Case& c : cases) {
        m_Town->MoveToCameraFrame(c.m_Move);
        m_Town->Update(0.05f);
        Fly();
        m_Town->m_Interaction = true;
        gypsy->m_HouseOpened = c.m_Open;
        gypsy->m_Shown = c.m_Open;
        gypsy->m_Reveal = -1.0f;
        gypsy->m_Bounce = 0;
        const Vek::Point2D_f32 p = m_Town->Project(
            {gypsy->m_Pos.m_X + KrYTownGypsyBillboard::kWagonMiddle.m_X, gypsy->m_Pos.m_Y - 150, gypsy->m_Pos.m_Z});
        input.m_CursorX = s32(p.m_X);
        input.m_CursorY = s32(p.m_Y);
        input.PressKey(key);
        gypsy->Update(0, 0);
        EXPECT_FLOAT_EQ(gypsy->m_Bounce, c.m_Bounce) << int(c.m_Move) << " open " << c.m_Open;
        EXPECT_FLOAT_EQ(gypsy->m_Reveal, c.m_Reveal) << int(c.m_Move) << " open " << c.m_Open;
        EXPECT_EQ(input.m_InputBlocked != 0, c.m_Blocked) << int(c.m_Move) << " open " << c.m_Open;
        input.ReleaseKey(key);
        input.EndFrame(0, 1920, 1080);
        EXPECT_FALSE(input.m_InputBlocked) << "for that frame only";
    }
    // The bounce falls by 3 a second and stretches the wagon only while it lasts.
    gypsy->m_Bounce = 1.0f;
    gypsy->Update(0.25f, 0);
    EXPECT_FLOAT_EQ(gypsy->m_Bounce, 0.25f);
    EXPECT_NEAR(gypsy->BounceScale(2.0f), 2.0f + 2.0f * 0.05f * 0.25f, 1e-5f);
    gypsy->Update(0.25f, 0);
    EXPECT_EQ(gypsy->m_Bounce, 0.0f);
    EXPECT_EQ(gypsy->BounceScale(2.0f), 2.0f);
}

TEST(TownSky, TheSkysTintBreathesBetweenWhiteAndAWarmRed) {
    EXPECT_EQ(KrYTownSkyBillboard::Tint(0), 230);
    for (f32 t = 0; t < 70; t += 0.7f) {
        EXPECT_GE(KrYTownSkyBillboard::Tint(t), 205);
        EXPECT_LE(KrYTownSkyBillboard::Tint(t), 255);
    }
    EXPECT_EQ(KrYTownHeroBillboard::FlickerAlpha(-1), 0);
    EXPECT_EQ(KrYTownHeroBillboard::FlickerAlpha(0), 64);
    EXPECT_EQ(KrYTownHeroBillboard::FlickerAlpha(1), 128);
    EXPECT_FLOAT_EQ(KrYTownPortalBillboard::Openness(0.5f), 0);
    EXPECT_FLOAT_EQ(KrYTownPortalBillboard::Openness(1.0f), 1.0f / 3.0f);
}

}  // namespace

namespace {

// While the town lives with the HUD, "J" opens the jump-to-mod dialog (one
// at a time); the shortcut goes with the town.
TEST_F(TownTest, ItsShortcutOpensTheJumpToModDialogOnceAndGoesWithTheTown) {
    Vek::RefPtr<KryGUIShortcuts> shortcuts(new KryGUIShortcuts("Shortcuts"));
    m_App->InsertObject(shortcuts.Get(), VEK_GROUP_DEFAULT, 0);
    Vek::RefPtr<Vek::AppObject> hud(new Vek::AppObject("hud"));
    KryGameHooks& hooks = KryGetGameHooks();
    const auto savedLayer = hooks.m_HudLayer;
    static Vek::AppObject* s_Hud = nullptr;
    s_Hud = hud.Get();
    hooks.m_HudLayer = [] { return s_Hud; };
    const size_t before = shortcuts->m_Entries.size();
    {
        Vek::RefPtr<KryTownClassic> town(new KryTownClassic("second town"));
        ASSERT_EQ(shortcuts->m_Entries.size(), before + 1);
        const KryShortcut& j = shortcuts->m_Entries.back().second;
        EXPECT_EQ(j.m_Key, u32('J'));
        EXPECT_EQ(j.m_Label, "J");
        ASSERT_TRUE(j.m_Callback);
        auto dialogs = [this] { return InApp(KryGUIJumpToModDialog::StaticGetClass()->GetName().c_str()).size(); };
        j.m_Callback();
        j.m_Callback();
        EXPECT_EQ(dialogs(), 1u);
        for (Vek::Object* o : InApp("KryGUIJumpToModDialog")) m_App->RemoveObject(o);
    }
    EXPECT_EQ(shortcuts->m_Entries.size(), before) << "gone with the town";
    // Without the HUD the town keeps no shortcut.
    hooks.m_HudLayer = nullptr;
    {
        Vek::RefPtr<KryTownClassic> town(new KryTownClassic("third town"));
        EXPECT_EQ(shortcuts->m_Entries.size(), before);
    }
    hooks.m_HudLayer = savedLayer;
    m_App->RemoveObject(shortcuts.Get());
}

}  // namespace

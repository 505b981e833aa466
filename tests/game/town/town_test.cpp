// The town: its camera flights between the camera frames, the billboards'
// places between their frames, and the ways in and out of the town (the
// cathedral to the level-select screen, the portal into the level, the
// hero's portal in the level to the town).

#include "game/town/kry_town.h"

#include "engine/core/root/root.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/gui/dialogs/kry_gui_shortcuts.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/objects/kry_level_objects.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_small_dialogs.h"
#include "game/town/kry_town_billboards.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

namespace {

using Vek::Point3D_f32;

class TownTest : public KryTest::GameTest {
protected:
    TownTest() {
        m_Game = new KryvaneGame("Kryvane Game");
        m_Hero = new KryCharacter("warrior", 0);
        m_Game->InsertObject(m_Hero.Get());
        m_Game->m_CurrentCharacter = m_Hero.Get();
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
        for (const char* name : {"KryTownClassic", "KryCrosscutScreen", "KryPortalTownTransition"})
            for (Vek::Object* o : InApp(name)) m_App->RemoveObject(o);
    }

    // Town updates of dt until the camera stands, at most n.
    void Fly(f32 dt = 0.05f, int n = 400) {
        for (int i = 0; i < n && m_Town->IsMoving(); ++i) m_Town->Update(dt);
    }
    VekString At() const { return m_Town->GetCurrentFrame() ? m_Town->GetCurrentFrame()->GetName() : VekString(); }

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

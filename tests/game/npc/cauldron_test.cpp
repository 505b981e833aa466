// The HUD cauldron: its gems follow the character's cauldron count in base
// 3, a death's drops are taken in once the cauldron has slid in and its
// padlocks have broken (they stay the character's), the prizes it rolls are the same for the
// same seed, an opened gem pays its prize out (and a gem that goes while
// opening still does), and a gold prize's shower sends its 90 coins to the
// HUD layer.

#include "engine/core/root/random.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/kry_gui_install.h"
#include "game/hud/kry_hud_windows.h"
#include "game/npc/kry_cauldron_golden_shower.h"
#include "game/npc/kry_flying_drop.h"
#include "game/npc/kry_gui_cauldron_mgr.h"
#include "game/npc/kry_npc_install.h"
#include "game/spells/kry_golden_shower.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Drives the HUD cauldron through the real game hooks and the HUD layer, mostly by setting the
// hero's drop count and stepping frames by hand. A count becomes gems when a cauldron is built,
// synced or updated after a change. Rolled gems then pay the hero as they open, and gold prizes
// put showers into the application, which send coins to the HUD layer. The hook tables, string
// table and random engine are shared state, so the fixture seeds the engine and puts back the
// hooks. Tests use either the manager's own cauldron or a local one that they update themselves.
class CauldronTest : public KryTest::HudLayerTest {
protected:
    CauldronTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
        // Both hook tables are copied before the installs below, so the destructor can put back
        // what was there before this fixture.
        m_SavedGame = KryGetGameHooks();
        m_SavedRun = KryGetCharacterRunHooks();
        KryInstallGui();
        KryInstallNpc();
        Vek::GetRandomEngine().Seed(1234);
        m_Game->m_MaxGoldPile = 100;
    }
    ~CauldronTest() override {
        Vek::Root::Get()->m_StringTable.Clear();
        // Showers belong to the application and not to the cauldron that started them, so one
        // still running would outlive the test unless it is removed here.
        for (Vek::Object* o : InApp("KryCauldronGoldenShower")) m_App->RemoveObject(o);
        KryGetGameHooks() = m_SavedGame;
        KryGetCharacterRunHooks() = m_SavedRun;
    }
    KryGUICauldronMgr* Mgr() const { return KryGUICauldronMgr::Get(); }
    KryCauldron* Cauldron() const { return Mgr() ? Mgr()->GetCauldron() : nullptr; }
    // Counts gems by tier, indexing with m_Tier, which must therefore be 0, 1 or 2. These tiers
    // stand for 1, 3 and 9 drops, so {1, 1, 1} means 13.
    static std::array<u32, 3> Tiers(const KryCauldron& c) {
        std::array<u32, 3> n{};
        for (const auto& g : c.Gems()) ++n[size_t(g->m_Tier)];
        return n;
    }
    // Steps whole frames of 0.05 s and adds up floats, so the time run can pass the requested
    // seconds by up to a frame. Checks close to a deadline need more margin than that.
    void Run(f32 seconds) {
        for (f32 t = 0; t < seconds; t += 0.05f) Frame(0.05f);
    }

    KryGameHooks m_SavedGame;
    KryCharacterRunHooks m_SavedRun;
};

TEST_F(CauldronTest, GemsShowTheCountInBaseThree) {
    struct Case {
        u32 count;
        std::array<u32, 3> tiers;
    };
    // Lowest digit first: 8 is 2 + 2*3, giving {2, 2, 0}, and 26 is 2 + 2*3 + 2*9, the highest
    // count that two gems of a tier can show.
    const Case cases[] = {{0, {0, 0, 0}}, {2, {2, 0, 0}}, {8, {2, 2, 0}}, {13, {1, 1, 1}}, {26, {2, 2, 2}}};
    for (const Case& c : cases) {
        // The count is set before the cauldron is built, because its construction already lays out
        // the gems and no sync follows.
        m_Hero->m_CauldronDrops = c.count;
        KryCauldron cauldron;
        EXPECT_EQ(Tiers(cauldron), c.tiers) << c.count;
        EXPECT_EQ(cauldron.ShownUnits(), c.count);
    }
}

// Reaches 5 twice, from 7 and then from 1, and compares exact gem positions. The layout must
// depend on the count alone and not on the gems shown before.
TEST_F(CauldronTest, ALowerCountRebuildsTheSameLayout) {
    KryCauldron cauldron;
    auto layout = [&] {
        std::vector<std::pair<f32, f32>> out;
        for (const auto& g : cauldron.Gems()) out.emplace_back(g->m_X, g->m_Y);
        return out;
    };
    m_Hero->m_CauldronDrops = 7;
    cauldron.SyncPrizes();
    m_Hero->m_CauldronDrops = 5;
    cauldron.SyncPrizes();
    const auto first = layout();
    m_Hero->m_CauldronDrops = 1;
    cauldron.SyncPrizes();
    m_Hero->m_CauldronDrops = 5;
    cauldron.SyncPrizes();
    EXPECT_EQ(layout(), first);
    EXPECT_EQ(Tiers(cauldron), (std::array<u32, 3>{2, 1, 0}));
}

TEST_F(CauldronTest, TheCharactersChangesResyncEveryCauldron) {
    KryCauldron cauldron;
    // The setter only marks the cauldron for a sync; the gems change in the next update. Tests
    // that write m_CauldronDrops directly call SyncPrizes themselves or build the cauldron
    // afterwards.
    m_Hero->SetCauldronDrops(4);
    EXPECT_TRUE(cauldron.m_SyncPending);
    cauldron.UpdateAt(0.05f, 0, 0, 0);
    EXPECT_EQ(cauldron.ShownUnits(), 4u);
}

TEST_F(CauldronTest, TheHudFindsItsCauldronForTheLevelUpPoints) {
    ASSERT_NE(Mgr(), nullptr);
    EXPECT_EQ(KryHudWindows::HudCauldron(), Cauldron());
}

// The drops taken in stay the character's, for the barmaid's cauldron; the
// HUD cauldron shows only those that come after, and all of them again once
// a purchase has spent them.
TEST_F(CauldronTest, ADeathsDropsAreTakenInOnceTheCauldronIsInAndStayTheCharacters) {
    m_Hero->SetCauldronDrops(13);
    m_Hero->m_CauldronPrizes = 2;
    ASSERT_TRUE(KryGetGameHooks().m_StartCauldronConversion);
    ASSERT_TRUE(KryGetGameHooks().m_StartCauldronConversion(1.0f, true));
    EXPECT_TRUE(Mgr()->IsBusy());
    // Stops short of the 1 s delay given to the hook. The next run brings the total to about 2.1
    // s, which leaves time for the slide in before collecting is checked.
    Run(0.9f);
    EXPECT_FALSE(Cauldron()->IsCollecting()) << "the delay holds the conversion";
    Run(1.2f);
    EXPECT_TRUE(Cauldron()->IsCollecting());
    EXPECT_EQ(Mgr()->m_Slide, 1.0f);
    Run(6.0f);
    EXPECT_FALSE(Mgr()->IsBusy());
    EXPECT_EQ(m_Hero->m_CauldronDrops, 13u);
    EXPECT_EQ(m_Hero->m_CauldronPrizes, 2u);
    EXPECT_TRUE(Cauldron()->Gems().empty());
    Run(2.0f);
    EXPECT_EQ(Mgr()->m_Slide, 0.0f) << "the cauldron leaves again";

    m_Hero->SetCauldronDrops(14);
    Mgr()->RequestShow(true, 0);
    Run(0.5f);
    // 13 of the 14 drops were already taken in, so the HUD holds 14 - 13 = 1, a single gem of the
    // lowest tier.
    EXPECT_EQ(Cauldron()->HeldDrops(), 1u);
    EXPECT_EQ(Tiers(*Cauldron()), (std::array<u32, 3>{1, 0, 0})) << "the next run's drop only";
    m_Hero->m_Gold = 100000;
    // The purchase takes all 14 drops, including the 13 already taken in, and must also reset that
    // taken-in amount. Otherwise the next 4 drops would stay hidden behind it.
    ASSERT_EQ(m_Hero->BuyCauldron(), 14);
    m_Hero->SetCauldronDrops(4);
    EXPECT_EQ(Cauldron()->HeldDrops(), 4u) << "after the purchase every drop shows";
    Run(0.5f);
    EXPECT_EQ(Tiers(*Cauldron()), (std::array<u32, 3>{1, 1, 0}));
    Mgr()->RequestShow(false, 0);
}

TEST_F(CauldronTest, ShowRequests) {
    Mgr()->RequestShow(true, 0);
    EXPECT_EQ(Mgr()->m_Slide, 1.0f);
    Mgr()->RequestShow(false, 0);
    // One hide more than there were shows: the request count must stop at 0, or a later show would
    // be cancelled out by the surplus.
    Mgr()->RequestShow(false, 0);
    EXPECT_EQ(Mgr()->m_Slide, 0.0f);
    EXPECT_EQ(Mgr()->m_ShowRequests, 0);
}

// A bundle's three prizes fly in 0.125 s apart and count as they land; the
// cauldron stays in while they fly and leaves after the last. A drop that
// goes before it lands (a level left) still counts.
TEST_F(CauldronTest, FlyingDropsCountAsTheyLandOrWhenTheyGo) {
    const auto spawn = KryGetGameHooks().m_SpawnFlyingDrop;
    ASSERT_TRUE(spawn);
    // The last argument is the start delay: 0, 0.125 and 0.25 s. A show request is held for a drop
    // from its spawn on, even while it still waits to start.
    for (u32 i = 0; i < 3; ++i) ASSERT_TRUE(spawn(121, 400, 600, 0.125f * f32(i)));
    EXPECT_EQ(Mgr()->m_ShowRequests, 3);
    struct Step {
        f32 at;
        u32 counted;
    };
    f32 now = 0;
    // The check times lie between the landings, which come about 1 s after the starts: none by
    // 0.95 s, then one more by 1.06, 1.19 and 1.31 s. Steps of 0.01 s keep the landings apart.
    for (const Step& s : {Step{0.95f, 0}, Step{1.06f, 1}, Step{1.19f, 2}, Step{1.31f, 3}}) {
        for (; now < s.at; now += 0.01f) Frame(0.01f);
        EXPECT_EQ(m_Hero->m_CauldronDrops, s.counted) << "at " << s.at;
    }
    EXPECT_EQ(Mgr()->m_Slide, 1.0f);
    Run(1.0f);
    EXPECT_EQ(Mgr()->m_ShowRequests, 0);
    EXPECT_EQ(m_Hero->m_CauldronDrops, 3u);
    EXPECT_EQ(m_Hero->m_FlyingDropCounter, 3u);
    Run(2.0f);
    EXPECT_EQ(Mgr()->m_Slide, 0.0f);

    ASSERT_TRUE(spawn(121, 400, 600, 0));
    Run(0.3f);
    // Removes the drop in mid-flight, 0.3 s after its spawn. It must add its count, 3 + 1 = 4, and
    // also give back its show request, or the cauldron would stay in for good.
    Cauldron()->m_Objects.Clear(Cauldron(), Vek::kGuiObjects);
    EXPECT_EQ(m_Hero->m_CauldronDrops, 4u);
    EXPECT_EQ(Mgr()->m_ShowRequests, 0);
}

// The cursor on the cauldron keeps it in and shows its tooltip: life,
// mana, and the prizes as the gems count them.
TEST_F(CauldronTest, HoveringKeepsTheCauldronInWithItsCountsTooltip) {
    // The tooltip system and the root's cursor are shared with other tests, so the system is
    // created only if absent, and what was changed is put back at the end.
    const bool hadTips = Vek::TooltipSystem::Get() != nullptr;
    if (!hadTips) new Vek::TooltipSystem();
    Vek::Root* root = Vek::Root::Get();
    const auto inWindow = root->m_CursorInWindow;
    const s32 cursorX = root->GetInput().m_CursorX, cursorY = root->GetInput().m_CursorY;
    root->m_CursorInWindow = 1;
    m_Hero->SetCauldronDrops(9);
    m_Hero->m_CauldronLifePoints = 2;
    m_Hero->m_CauldronManaPoints = 5;
    Mgr()->RequestShow(true, 0);
    Run(0.1f);
    // The hide is due after 0.75 s and the run below lasts 1 s, so only the cursor can still be
    // keeping the cauldron in.
    Mgr()->RequestShow(false, 0.75f);
    // Read after the slide in, since the cursor has to be placed over where the cauldron now
    // stands.
    const Vek::Point3D_f32 at = Cauldron()->m_Position;
    root->GetInput().m_CursorX = s32(at.m_X + 100);
    root->GetInput().m_CursorY = s32(at.m_Y + 50);
    Run(1.0f);
    EXPECT_EQ(Mgr()->m_Slide, 1.0f) << "the cursor keeps it in";
    const Vek::ToolTip* tip = Vek::TooltipSystem::Get()->m_Content;
    ASSERT_TRUE(tip);
    std::vector<std::string> texts;
    for (const Vek::ToolTipContainer* line : tip->m_Lines)
        if (auto* text = dynamic_cast<const Vek::ToolTipText*>(line)) texts.push_back(text->m_Text.c_str());
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "The cauldron");
    // Nine drops make one gem of tier 2, which counts as 13 prizes: its own, 3 in the first wave
    // and 9 in the second. Life 2 and mana 5 come before it.
    EXPECT_EQ(texts[1], "\\s32 \\s45 \\sD13");
    root->m_CursorInWindow = inWindow;
    root->GetInput().m_CursorX = cursorX;
    root->GetInput().m_CursorY = cursorY;
    if (!hadTips) delete Vek::TooltipSystem::Get();
}

// A draw of exactly 1 would give 1.0 * 3 = 3, one past the end, so it is held at 2. For n = 0 the
// result is 0, which names no element, so callers must check for an empty list first.
TEST(CauldronIndex, AUnitDrawOfOneStaysInRange) {
    struct Case {
        f32 unit;
        u32 n, index;
    };
    for (const Case& c : {Case{0.0f, 3, 0}, Case{0.5f, 3, 1}, Case{0.9999f, 3, 2}, Case{1.0f, 3, 2}, Case{1.0f, 1, 0},
                          Case{0.3f, 0, 0}})
        EXPECT_EQ(KryUnitIndex(c.unit, c.n), c.index) << c.unit << " of " << c.n;
}

TEST_F(CauldronTest, PrizeRollsAreFixedBySeedAndFillTheWaves) {
    m_Hero->m_CauldronDrops = 13;
    KryCauldron cauldron;
    auto roll = [&] {
        // Seeding again before each roll makes both start from the same random state, so the
        // results can be compared gem by gem.
        Vek::GetRandomEngine().Seed(77);
        cauldron.RollPrizes();
        std::vector<std::array<s32, 4>> out;
        for (const auto& g : cauldron.Gems()) {
            out.push_back({g->m_Tier, g->m_Content.m_Type, g->m_Content.m_Amount, s32(g->m_FirstWave.size())});
            // A second row for the same gem carries the size of its second wave; the -1 keeps it
            // apart from a tier row.
            out.push_back({-1, s32(g->m_SecondWave.size()), 0, 0});
            EXPECT_NE(g->m_Content.m_Type, 0);
        }
        return out;
    };
    const auto first = roll();
    EXPECT_EQ(roll(), first);
    for (const auto& g : cauldron.Gems()) {
        EXPECT_EQ(g->m_FirstWave.size(), g->m_Tier == 0 ? 0u : 3u);
        EXPECT_EQ(g->m_SecondWave.size(), g->m_Tier == 2 ? 9u : 0u);
        // A hero without item cards gets gold for every bronze prize and plain extra.
        if (g->m_Tier == 0) {
            EXPECT_EQ(g->m_Content.m_Type, kKryPrizeGold);
            EXPECT_GE(g->m_Content.m_Amount, 40);
            EXPECT_LE(g->m_Content.m_Amount, 100);
        }
        for (const KryCauldronPrizeContent& c : g->m_SecondWave) EXPECT_EQ(c.m_Type, kKryPrizeGold);
    }
    // Marks the prizes as paid and empties the waves, so the cauldron has nothing left to pay out
    // when it is destroyed at the end of the test.
    for (const auto& g : cauldron.Gems()) g->m_Content.m_Collected = true;
    for (const auto& g : cauldron.Gems()) g->m_FirstWave.clear(), g->m_SecondWave.clear();
}

TEST_F(CauldronTest, AnOpenedGemPaysItsPrizeOnceAndAGoneOneStillDoes) {
    m_Hero->m_CauldronDrops = 2;
    m_Hero->m_Gold = 0;
    auto cauldron = std::make_unique<KryCauldron>();
    cauldron->RollPrizes();
    KryCauldronPrize* gem = cauldron->Gems()[0].Get();
    // Both amounts are read up front, because the second gem no longer exists when the final sum
    // is checked.
    const u32 first = u32(gem->m_Content.m_Amount), second = u32(cauldron->Gems()[1]->m_Content.m_Amount);
    gem->StartReveal();
    // 30 updates of 0.05 s give the reveal 1.5 s, enough to finish. The other gem stays closed, so
    // only the first amount may reach the hero's gold.
    for (s32 i = 0; i < 30; ++i) cauldron->UpdateAt(0.05f, 0, 0, 0);
    EXPECT_TRUE(gem->m_Content.m_Collected);
    EXPECT_EQ(gem->RevealProgress(), 1.0f);
    EXPECT_EQ(m_Hero->m_Gold, first);
    EXPECT_FALSE(cauldron->AreAllGemsOpen());
    EXPECT_EQ(cauldron->GetOpenedUnits(), 1);
    // The gold prize's shower went to the application.
    EXPECT_EQ(InApp("KryCauldronGoldenShower").size(), 1u);
    cauldron->Gems()[1]->StartReveal();
    cauldron->UpdateAt(0.05f, 0, 0, 0);
    // Destroys the cauldron one update into the second reveal. The gem must pay as it goes, and
    // the first one, already collected, must not pay again.
    cauldron.reset();
    EXPECT_EQ(m_Hero->m_Gold, first + second);
}

TEST_F(CauldronTest, TheGoldenShowerSendsNinetyCoinsThenGoes) {
    Vek::RefPtr<KryCauldronGoldenShower> shower(new KryCauldronGoldenShower(500, 400, -200, -250, 20, 15, 70, 60));
    m_App->InsertObject(shower.Get(), VEK_GROUP_DEFAULT, 0);
    // Even an update of zero seconds sends coins, so the first ones can be examined before they
    // have moved.
    EXPECT_TRUE(shower->Update(0.0f));
    EXPECT_LT(shower->m_Remaining, KryCauldronGoldenShower::kCoins);
    size_t flying = KryCauldronGoldenShower::kCoins - shower->m_Remaining;
    EXPECT_EQ(m_Hud->m_Coins.Coins().size(), flying);
    const KryGoldenShowerParticle* coin = m_Hud->m_Coins.Coins().front();
    EXPECT_EQ(coin->m_TargetX, 500.0f);
    EXPECT_EQ(coin->m_TargetY, 400.0f);
    // The start is the target plus the offset, 500 - 200 = 300, with a random spread below 70,
    // hence 300 up to but not including 370.
    EXPECT_GE(coin->m_StartX, 300.0f);
    EXPECT_LT(coin->m_StartX, 370.0f);
    // The limit of 1000 steps, 10 s in all, keeps a shower that stops sending from hanging the
    // test.
    for (s32 i = 0; i < 1000 && shower->m_Remaining > 0; ++i) shower->Update(0.01f);
    EXPECT_EQ(shower->m_Remaining, 0);
    // The update after the last coin returns false and takes the shower out of the application;
    // the local reference keeps the object valid for these checks.
    EXPECT_FALSE(shower->Update(0.01f));
    EXPECT_TRUE(InApp("KryCauldronGoldenShower").empty());
}

TEST_F(CauldronTest, WithoutTheHudTheShowerGoesWithoutCoins) {
    m_App->RemoveObject(m_Hud.Get());
    Vek::RefPtr<KryCauldronGoldenShower> shower(new KryCauldronGoldenShower(500, 400, -200, -250, 20, 15, 70, 60));
    m_App->InsertObject(shower.Get(), VEK_GROUP_DEFAULT, 0);
    // With no layer to receive coins, the first update already ends the shower and leaves its coin
    // count untouched.
    EXPECT_FALSE(shower->Update(0.05f));
    EXPECT_EQ(shower->m_Remaining, KryCauldronGoldenShower::kCoins);
    EXPECT_TRUE(InApp("KryCauldronGoldenShower").empty());
    // Puts the layer back so that the fixture is torn down with the application as it was set up.
    m_App->InsertObject(m_Hud.Get(), VEK_GROUP_DEFAULT, 0);
}

}  // namespace

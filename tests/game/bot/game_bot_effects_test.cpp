// What the viewers' commands do in a level with the hero.

#include "game/bot/kry_game_bot.h"
#include "game/bot/kry_game_bot_effects.h"

#include "engine/core/root/random.h"
#include "engine/graphics/textures/sprite_info.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_swist_obj.h"
#include "game/spells/kry_cursor_darkness.h"
#include "tests/game/creatures/hero_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs single effects against a level with the hero in it. The random engine and the screen size
// are fixed, since several effects roll dice or look only at what is on screen.
class GameBotEffectsTest : public KryTest::HeroLevelTest {
protected:
    void SetUp() override {
        HeroLevelTest::SetUp();
        // Seeded after the base set-up, so random draws made there do not shift the rolls a test
        // sees.
        Vek::GetRandomEngine().Seed(7);
        Vek::InitSettings& screen = Vek::Root::Get()->m_Settings;
        // The settings belong to the root, which other tests share, so the old size is kept for
        // TearDown.
        m_Screen = {screen.m_LogicalWidth, screen.m_LogicalHeight};
        screen.m_LogicalWidth = 1280;
        screen.m_LogicalHeight = 720;
    }
    void TearDown() override {
        Vek::Root::Get()->m_Settings.m_LogicalWidth = m_Screen.first;
        Vek::Root::Get()->m_Settings.m_LogicalHeight = m_Screen.second;
        HeroLevelTest::TearDown();
    }
    std::pair<s32, s32> m_Screen;
    // Counts by dynamic_cast, so objects of classes derived from T count too. Objects from earlier
    // steps of a test are included; tests that repeat an effect compare with a count taken before.
    template <class T>
    u32 Count() {
        u32 n = 0;
        m_Dungeon->ForEachObject([&n](KryDungObj* o) { n += dynamic_cast<T*>(o) != nullptr; });
        return n;
    }
    // Builds the effect anew for each call and returns whether it did anything. A name without an
    // effect still gives something callable, which returns false.
    bool Run(const char* name, const char* caller = "bob", s32 influence = 2) {
        return KryMakeDungeonEffect(name, influence)(caller);
    }
};

// A bot whose commands always pass their roll and only count their calls.
class CountingBot : public KryGameBot {
public:
    CountingBot() : KryGameBot("Game Bot") {}
    KryGameBotEffect MakeEffect(const VekString& name) override {
        // The effect captures the bot by pointer, so it must not be called after the bot is gone.
        return [this](const VekString&) { return ++m_Calls, true; };
    }
    int m_Calls = 0;
};

TEST_F(GameBotEffectsTest, NoCommandReachesAHeroStillEnteringTheLevel) {
    Vek::RefPtr<CountingBot> bot(new CountingBot());
    KryGameBotOptions options;
    options.m_Flags = KryGameBotOptions::kBasicPositive;
    bot->SetOptions(options);
    bot->EnterDungeon(m_Dungeon.Get());
    auto* heal = static_cast<KryGameBotBasicCommand*>(bot->FindCommand("+heal"));
    ASSERT_TRUE(heal);
    // Only acting and entrance together hold a command back. The other two rows change one of the
    // pair each, and the command goes through.
    struct Case {
        u16 m_State, m_Action;
        int m_Calls;
    } cases[] = {{KryPlayerObj::kStateActing, KryPlayerObj::kActionEntrance, 0},
                 {KryPlayerObj::kStateActing, KryPlayerObj::kActionAttack, 1},
                 {KryPlayerObj::kStateStanding, KryPlayerObj::kActionEntrance, 1}};
    for (const Case& c : cases) {
        m_Obj->m_State = c.m_State;
        m_Obj->m_Action = c.m_Action;
        // A chance of 1 lets the roll pass. It is set again for each case, so nothing an earlier
        // message did to it can decide a later one.
        heal->m_Chance = 1.0f;
        bot->m_Calls = 0;
        bot->OnMessage(Vek::ChatMessage{"bob", "+heal", 0});
        EXPECT_EQ(bot->m_Calls, c.m_Calls) << c.m_State << "/" << c.m_Action;
    }
    m_Obj->m_State = KryPlayerObj::kStateStanding;
}

TEST_F(GameBotEffectsTest, HealLaunchesOrbsByTheHerosLevel) {
    struct Case {
        u8 m_Level;
        u32 m_Orbs;
    } cases[] = {{12, 1}, {13, 2}, {49, 4}, {50, 5}};
    for (const Case& c : cases) {
        m_Hero->m_Level = c.m_Level;
        // Orbs of earlier cases may still lie in the level, so only the difference counts.
        const u32 before = Count<KryDroppedOrbObj>();
        ASSERT_TRUE(Run("+heal"));
        EXPECT_EQ(Count<KryDroppedOrbObj>() - before, c.m_Orbs) << "level " << int(c.m_Level);
    }
}

TEST_F(GameBotEffectsTest, HitNeedsAMonsterInReach) {
    EXPECT_FALSE(Run("+hit")) << "no monster";
    Place(101, 2000, 400, 3);
    EXPECT_FALSE(Run("+hit")) << "out of reach";
    Place(101, 700, 400, 3);
    EXPECT_TRUE(Run("+hit"));
    // Also shows that the two refused tries launched nothing.
    EXPECT_EQ(Count<KrySwistObj>(), 1u);
}

TEST_F(GameBotEffectsTest, GodmodeLastsByInfluenceAndNotTwice) {
    struct Case {
        s32 m_Influence;
        f32 m_Seconds;
    } cases[] = {{0, 10}, {2, 14}, {4, 18}, {9, 18}, {-1, 10}};
    for (const Case& c : cases) {
        // Takes down the shield of the previous case, which would otherwise refuse the command.
        m_Hero->m_DivineShieldTime = 0;
        ASSERT_TRUE(Run("+godmode", "bob", c.m_Influence));
        EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldLength, c.m_Seconds) << c.m_Influence;
        EXPECT_FALSE(Run("+godmode", "bob", c.m_Influence)) << "the shield is up";
    }
}

TEST_F(GameBotEffectsTest, FreezeAndStealNeedTheirTarget) {
    EXPECT_TRUE(Run("-freeze"));
    EXPECT_TRUE(m_Obj->IsFrozen());
    EXPECT_FALSE(Run("-freeze")) << "already frozen";

    EXPECT_FALSE(Run("-steal")) << "nothing on screen";
    for (u8 kind : {14, 15}) {
        Vek::RefPtr<KryDropObj> keep(new KryDropObj());
        keep->m_Kind = kind;
        keep->SetPos(600, 400);
        m_Dungeon->AddObject(keep.Get(), false);
    }
    EXPECT_FALSE(Run("-steal")) << "kinds 14 and 15 stay";
    Vek::RefPtr<KryDropObj> gold(new KryDropObj());
    gold->SetGoldAmount(5);
    gold->SetPos(620, 400);
    m_Dungeon->AddObject(gold.Get(), false);
    EXPECT_TRUE(Run("-steal"));
    // The two kept kinds are still there and only the gold is gone.
    EXPECT_EQ(Count<KryDropObj>(), 2u);
    EXPECT_FALSE(Run("+nothing")) << "a name without an effect";
}

TEST_F(GameBotEffectsTest, ThrowsNeedAThrowableMonsterInReach) {
    for (const char* name : {"+throw", "-throw"}) {
        EXPECT_FALSE(Run(name)) << name << ": no monster";
        KryMonsterObj* m = Place(101, 700, 400, 3);
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->IsThrowable());
        EXPECT_TRUE(Run(name)) << name;
        EXPECT_TRUE(m->GetThrowControl()) << name;
        // The next name begins by expecting a refusal without a monster, so this one has to leave
        // the level.
        m_Dungeon->RemoveObject(m, 0);
    }
}

TEST_F(GameBotEffectsTest, PrizeDropsOneOfItsKinds) {
    const std::set<u8> allowed = {KryDropObj::kIngredient,  KryDropObj::kChalice,      KryDropObj::kChaliceLarge,
                                  KryDropObj::kIngredients, KryDropObj::kExpScroll,    KryDropObj::kCardUpgrade,
                                  KryDropObj::kMagicCard,   KryDropObj::kLegendaryCard};
    std::set<u8> seen;
    for (int i = 0; i < 40; ++i) {
        std::vector<KryDropObj*> before;
        ASSERT_TRUE(Run("+prize"));
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* drop = dynamic_cast<KryDropObj*>(o)) {
                seen.insert(drop->m_Kind);
                EXPECT_TRUE(allowed.count(drop->m_Kind)) << int(drop->m_Kind);
                // Each drop is removed as it is visited, so every round sees only the prize it has
                // just made.
                m_Dungeon->RemoveObject(drop, 0);
            }
        });
    }
    // Eight kinds are allowed. Asking for five of them in 40 tries shows variety without tying the
    // test to the exact rolls.
    EXPECT_GE(seen.size(), 5u);
}

TEST_F(GameBotEffectsTest, MouseChainsThePointersMoves) {
    ASSERT_TRUE(Run("-mouse"));
    KryCursorCtrlObj* first = KryCursorCtrlObj::Get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(Run("-mouse")) << "another move is running";
    // The second command hangs its move on the running one instead of adding another control
    // object, so the level still counts one.
    EXPECT_TRUE(first->m_Next);
    EXPECT_EQ(Count<KryCursorCtrlObj>(), 1u);
}

TEST_F(GameBotEffectsTest, SpawnNamesTheMonsterAfterTheCaller) {
    struct Case {
        const char* m_Caller;
        const char* m_Name;
    } cases[] = {{"bob", "\\szC bob"}, {"", ""}};
    for (const Case& c : cases) {
        // Taken anew for each case, so the monster spawned for the first caller is not mistaken
        // for the second one's.
        std::set<KryDungObj*> before;
        m_Dungeon->ForEachObject([&](KryDungObj* o) { before.insert(o); });
        // Half the tries ask the level for a type, and this one has none.
        bool done = false;
        // Stops at the first success, so there is one new monster to find. Ten misses in a row at
        // even odds would be 1 in 1024.
        for (int i = 0; i < 10 && !done; ++i) done = Run("-spawn", c.m_Caller);
        ASSERT_TRUE(done);
        KryMonsterObj* spawned = nullptr;
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            if (auto* m = dynamic_cast<KryMonsterObj*>(o); m && !before.count(o)) spawned = m;
        });
        ASSERT_TRUE(spawned);
        EXPECT_EQ(spawned->m_OwnName, c.m_Name);
    }
}

// A game whose hero has one item card short of charges.
class OneItemCardGame : public KryDungeonGame {
public:
    void GetItemCards(std::vector<KryItemCardInfo>& out) override {
        KryItemCardInfo info;
        info.m_Card = m_Card.Get();
        info.m_HasVariant = true;
        info.m_State = 2;
        out.push_back(info);
    }
    // A bare object is enough for a card here, because the test only compares its address with the
    // card of the drop.
    Vek::RefPtr<Vek::Object> m_Card{new Vek::Object()};
};

TEST_F(GameBotEffectsTest, DropGivesGoldOrAChargeOfAnItemCard) {
    // The test ends by installing null, which restores the earlier state only if no game was
    // installed before.
    ASSERT_FALSE(KryDungeonGame::IsInstalled());
    OneItemCardGame game;
    KryDungeonGame::Install(&game);
    u32 charges = 0;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(Run("+drop"));
        m_Dungeon->ForEachObject([&](KryDungObj* o) {
            auto* drop = dynamic_cast<KryDropObj*>(o);
            if (!drop) return;
            if (drop->m_Kind == KryDropObj::kCardCharge) {
                ++charges;
                EXPECT_EQ(drop->GetCard(), game.m_Card.Get());
            } else {
                // The gold kinds are numbered up to kGoldLarge, so one comparison covers all of
                // them.
                EXPECT_LE(drop->m_Kind, KryDropObj::kGoldLarge);
            }
            m_Dungeon->RemoveObject(drop, 0);
        });
    }
    // The game is a local object, so it has to be uninstalled before the test returns.
    KryDungeonGame::Install(nullptr);
    EXPECT_GT(charges, 3u);
}

TEST_F(GameBotEffectsTest, CardTiltsOrWebsACardOfTheLowerBar) {
    EXPECT_FALSE(Run("-card")) << "no lower bar";
    UseTable(&KryvaneGame::m_CardsTable,
             KryTest::CardsTable({{"0", "KryPotionCard", "Potion", "0", "1", "20", "17", "14", "0", "0", "0", "60",
                                   "90", "130", "0", "30", "40", "50", "0"}}));
    m_Hero->SetCardSlots(2);
    auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(0));
    ASSERT_TRUE(card);
    m_Hero->SetCardSlot(0, card, nullptr, 0, true, false);
    Vek::RefPtr<KryGUILowerBar> bar(new KryGUILowerBar("Lower Bar", true));
    // Half a second of updates lets the bar take the hero's card into its slot; the assertion
    // below makes sure it has.
    for (int i = 0; i < 10; ++i) bar->Update(0.05f);
    KryCardWidget* slot = bar->GetSlot(0);
    ASSERT_TRUE(slot && slot->GetCard() == card);
    // The balloon over the card: the effect's colour and the service's icon.
    static u32 s_Colour;
    // Static because the balloon hook is a plain function pointer, so the lambda cannot capture
    // locals.
    static u32 s_Icons;
    KryCardHooks& cardHooks = KryGetCardHooks();
    const KryCardHooks savedCards = cardHooks;
    s_Colour = 0;
    s_Icons = 0;
    cardHooks.m_ShowBalloon = [](const VekString&, f32, f32, u32 colour, f32,
                                 Vek::SpriteInfoArray* icons) -> Vek::Object* {
        s_Colour = colour;
        s_Icons = icons ? icons->m_Count : 0;
        return nullptr;
    };
    EXPECT_TRUE(Run("-card"));
    // Put back after the one call under test, so the repeated calls below use the usual hook
    // again.
    cardHooks = savedCards;
    EXPECT_EQ(s_Colour, 0xFFFF2020u);
    EXPECT_EQ(s_Icons, 1u);
    EXPECT_TRUE(slot->IsTilted() || slot->IsWebbed());
    while (!slot->IsWebbed()) ASSERT_TRUE(Run("-card"));
    // A webbed card is no longer a target, and the hero's other slot is empty, so the command
    // finds nothing to do.
    EXPECT_FALSE(Run("-card")) << "the one card is webbed";
    m_Hero->m_BlockedSlots = 0;
    m_Hero->m_SlotCooldowns[0] = 0;
}

TEST_F(GameBotEffectsTest, BossComesWithGoldForEachOfItsDropSlots) {
    Vek::RefPtr<KryFlexiGame> game(new KryFlexiGame("0_maze"));
    m_Hero->InsertObject(game.Get());
    m_Hero->SetCurrentGame(game.Get());
    KryFlexiGameHooks& hooks = KryGetFlexiGameHooks();
    const KryFlexiGameHooks saved = hooks;
    // The hook stands in for the choice of a boss. Type 0 means none, and the command must then
    // report that it did nothing.
    hooks.m_PickBossType = [](u8, Vek::RandomEngine&) -> s32 { return 0; };
    EXPECT_FALSE(Run("-boss")) << "no boss type";
    hooks.m_PickBossType = [](u8, Vek::RandomEngine&) -> s32 { return 101; };
    std::set<KryDungObj*> before;
    m_Dungeon->ForEachObject([&](KryDungObj* o) { before.insert(o); });
    ASSERT_TRUE(Run("-boss", "bob"));
    hooks = saved;
    KryMonsterObj* boss = nullptr;
    m_Dungeon->ForEachObject([&](KryDungObj* o) {
        if (auto* m = dynamic_cast<KryMonsterObj*>(o); m && !before.count(o)) boss = m;
    });
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->m_OwnName, "\\szC bob");
    const u32 slots = boss->GetDropSlotCount();
    ASSERT_EQ(slots % 2, 0u) << "a gold drop beside each slot it had";
    // The gold slots come after the ones the boss already had, so they fill the second half: with
    // 6 slots in all, 3 to 5 are gold.
    for (u32 i = slots / 2; i < slots; ++i) {
        const u32 slot = boss->GetDropSlot(i);
        // A drop slot packs two values: the kind in the upper 16 bits, where 0 is gold, and the
        // amount in the lower 16.
        EXPECT_EQ(slot >> 16, 0u) << "gold";
        EXPECT_GE(slot & 0xFFFF, 1u);
        EXPECT_LE(slot & 0xFFFF, 2u * KryDropObj::ChaliceGold());
    }
}

}  // namespace

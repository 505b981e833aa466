// What the viewers' commands do in a level with the hero.

#include "game/bot/kry_game_bot.h"
#include "game/bot/kry_game_bot_effects.h"

#include "engine/core/root/random.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_swist_obj.h"
#include "tests/game/creatures/hero_fixture.h"

#include <gtest/gtest.h>

namespace {

class GameBotEffectsTest : public KryTest::HeroLevelTest {
protected:
    void SetUp() override {
        HeroLevelTest::SetUp();
        Vek::GetRandomEngine().Seed(7);
        Vek::InitSettings& screen = Vek::Root::Get()->m_Settings;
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
    template <class T>
    u32 Count() {
        u32 n = 0;
        m_Dungeon->ForEachObject([&n](KryDungObj* o) { n += dynamic_cast<T*>(o) != nullptr; });
        return n;
    }
    bool Run(const char* name, const char* caller = "bob", s32 influence = 2) {
        return KryMakeDungeonEffect(name, influence)(caller);
    }
};

// A bot whose commands always pass their roll and only count their calls.
class CountingBot : public KryGameBot {
public:
    CountingBot() : KryGameBot("Game Bot") {}
    KryGameBotEffect MakeEffect(const VekString& name) override {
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
    struct Case {
        u16 m_State, m_Action;
        int m_Calls;
    } cases[] = {{KryPlayerObj::kStateActing, KryPlayerObj::kActionEntrance, 0},
                 {KryPlayerObj::kStateActing, KryPlayerObj::kActionAttack, 1},
                 {KryPlayerObj::kStateStanding, KryPlayerObj::kActionEntrance, 1}};
    for (const Case& c : cases) {
        m_Obj->m_State = c.m_State;
        m_Obj->m_Action = c.m_Action;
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
    EXPECT_EQ(Count<KrySwistObj>(), 1u);
}

TEST_F(GameBotEffectsTest, GodmodeLastsByInfluenceAndNotTwice) {
    struct Case {
        s32 m_Influence;
        f32 m_Seconds;
    } cases[] = {{0, 10}, {2, 14}, {4, 18}, {9, 18}, {-1, 10}};
    for (const Case& c : cases) {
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
    EXPECT_EQ(Count<KryDropObj>(), 2u);
    EXPECT_FALSE(Run("+nothing")) << "a name without an effect";
}

}  // namespace

// The concrete card classes with the game's own cards table: what a use of
// each makes in the level, what it costs and what it changes, by level.

#include "game/app/kryvane_game.h"
#include "game/cards/kry_card_classes.h"
#include "game/cards/kry_card_util.h"
#include "game/cards/kry_cards_startup.h"
#include "game/creatures/ai/kry_ai_behaviours.h"
#include "game/creatures/monsters/kry_monster_casting_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/player_game.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_lighning_obj.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_card_obj.h"
#include "game/objects/kry_trap_control.h"
#include "game/spells/kry_arrow_rain.h"
#include "game/spells/kry_bomb_ctrl.h"
#include "game/spells/kry_cluster_ctrl.h"
#include "game/spells/kry_cursed_monsters.h"
#include "game/spells/kry_disarmor_dispel.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_following_objs.h"
#include "game/spells/kry_golem_obj.h"
#include "game/spells/kry_ice_objs.h"
#include "game/spells/kry_lob_obj.h"
#include "game/spells/kry_missile_obj.h"
#include "game/spells/kry_rain_arrow.h"
#include "tests/game/cards/card_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <set>

#include <fstream>
#include <sstream>
#include <tuple>
#include <vector>

namespace KryTest {
namespace {

// Runs the cards on the fixture's level with the shipped table instead of a small one. Expected
// values come partly from the table's cells and partly from numbers written in the tests, so a
// change of the table can call for a change here.
class CardClassTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The table goes in after the base SetUp and before a test makes its first card.
        UseTable(&KryvaneGame::m_CardsTable, CardsCsv());
        // With 100 mana at hand a test reads the cost of a use as 100 less what is left.
        m_Hero->m_MaxMana = m_Hero->m_Mana = 100;
    }
    // The game's own cards table as text.
    static std::string CardsCsv() {
        // A file that cannot be opened gives an empty string and no failure here; the tests then
        // fail on their cells.
        std::ifstream file(std::string(VEK_CONTENT_DIR) + "/kry_demo/data/kryvane_cards.csv");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // A fresh card of the id at the state, in slot 0, with full mana.
    template <class T>
    T* Fresh(u32 id, u8 state) {
        // The slots are emptied first, so cards of an earlier loop turn no longer act on the hero.
        // The target goes too, which lets a test check the refusal without one. The class must fit
        // before Found slots the card.
        m_Hero->ResetCardsAndSlots();
        m_Hero->m_Mana = 100;
        m_Player->m_Target = nullptr;
        ForClassOf(id);
        return Found<T>(id, state, 0);
    }
    // The hero of the class the card belongs to.
    void ForClassOf(u32 id) {
        // The column counts classes from 1 while the hero counts from 0: a cell of 3 makes class
        // 2. A cell of 0 or less leaves the class of the hero as it was.
        const s32 restriction = Cell(id, "Klasa");
        if (restriction > 0) m_Hero->m_Class = u8(restriction - 1);
    }
    // The monster stands on the hero's own line, so its distance is the absolute value of dx. A
    // second call moves the target to the new monster but leaves the first one standing in the
    // level.
    KryMonsterObj* TargetAt(f32 dx) {
        KryMonsterObj* m = Spawn(101, m_Player->m_X + dx, m_Player->m_Y);
        m_Player->m_Target = m;
        return m;
    }
    // The matches are gathered into a vector before the caller touches them, so Clear can remove
    // objects without changing the level in the middle of ForEachObject.
    template <class T>
    std::vector<T*> Objects() {
        std::vector<T*> out;
        m_Level->ForEachObject([&](KryDungObj* o) {
            if (auto* t = dynamic_cast<T*>(o)) out.push_back(t);
        });
        return out;
    }
    template <class T>
    void Clear() {
        // Loops over several levels call this first, so that a count of 1 afterwards means the
        // object of this turn and not one left by the turn before.
        for (T* o : Objects<T>()) m_Level->RemoveObject(o, 0);
    }
    s32 Cell(u32 id, const char* column) { return KryCards::CardInt(id, column); }
};

// Every class the table names is made by its own name, not by a base class.
TEST_F(CardClassTest, TheTablesClassesAreMadeByName) {
    for (u32 id : {23u, 33u, 37u, 44u, 46u, 28u, 41u, 53u, 58u, 60u, 4u,  67u, 71u, 73u, 75u, 2u,  13u, 14u, 16u,
                   20u, 21u, 26u, 29u, 36u, 40u, 45u, 48u, 49u, 50u, 57u, 69u, 79u, 80u}) {
        SCOPED_TRACE(id);
        // The class is set for each id because the list mixes cards of several classes.
        ForClassOf(id);
        KryCard* card = Card(id);
        ASSERT_TRUE(card);
        // The name comes from the class of the made object, so a card made as its base class shows
        // up as a mismatch with the cell.
        EXPECT_EQ(std::string(card->GetClass()->GetName()), KryCards::CardText(id, "Class"));
    }
}

// Every item card of the table labels the charges it drops; the cards of
// the other kinds drop no charges and have no charge label.
TEST_F(CardClassTest, EveryItemCardAndNoOtherLabelsItsCharges) {
    u32 items = 0;
    // The loop covers ids without a card as well: they give no shown card, count as no item and
    // must have no label either.
    for (u32 id = 0; id < 256; ++id) {
        ForClassOf(id);
        // The reference keeps the shown card alive while the bare interface pointer below is in
        // use.
        const Vek::RefPtr<Vek::Object> shown = m_Hero->CreateShownCard(id);
        IKryCard* card = shown ? KryAsCard(shown.Get()) : nullptr;
        const bool item = card && card->GetCardKind() == kKryItemCard;
        // The bool adds 0 or 1, so the sum is the number of item cards checked after the loop.
        items += item;
        EXPECT_EQ(KryDropObj::ChargeLabelKey(id) != nullptr, item) << "card " << id;
    }
    EXPECT_EQ(items, 19u);
    EXPECT_STREQ(KryDropObj::ChargeLabelKey(72), "pick_up_el_trap") << "the trap card lays elemental traps";
}

// Follows the arrow count from the card's row through GetArrowCount into the controller that the
// use sets out.
TEST_F(CardClassTest, ArrowRainDropsTheArrowsOfItsLevel) {
    struct Case {
        u8 m_State;
        s32 m_Arrows;
        u16 m_Mana;
    };
    // Row 23: 12 arrows and 6 more a level; 7, 8, 9 mana.
    for (const Case& c : {Case{2, 12, 7}, Case{3, 18, 8}, Case{4, 24, 9}}) {
        SCOPED_TRACE(int(c.m_State));
        // The controller of the level before would otherwise be counted with the new one.
        Clear<KryArrowRainCtrlObj>();
        auto* rain = Fresh<KryArrowRainCard>(23, c.m_State);
        ASSERT_TRUE(rain);
        // Fresh has cleared the target, so the refusal is down to that alone: the mana is full and
        // the card is new.
        EXPECT_FALSE(rain->CanUse(m_Hero.Get())) << "it needs a target";
        TargetAt(300);
        EXPECT_EQ(rain->GetArrowCount(), c.m_Arrows);
        ASSERT_TRUE(rain->Use(m_Hero.Get()));
        // The mana started at 100, so level 2 with a cost of 8 leaves 92.
        EXPECT_EQ(m_Hero->m_Mana, 100 - c.m_Mana);
        const auto rains = Objects<KryArrowRainCtrlObj>();
        ASSERT_EQ(rains.size(), 1u);
        EXPECT_EQ(rains[0]->m_ArrowsLeft, c.m_Arrows);
    }
    // The hero in the middle of another action casts nothing.
    auto* rain = Fresh<KryArrowRainCard>(23, 2);
    m_Player->m_State = KryPlayerObj::kStateActing;
    m_Player->m_Action = KryPlayerObj::kActionCharge;
    EXPECT_FALSE(rain->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_Mana, 100);
}

TEST_F(CardClassTest, ArrowRainWithoutArrowsAimsNothingAndEnds) {
    // The three positive results agree with 120 divided by the arrows and rounded down: 120 / 12 =
    // 10, 120 / 18 = 6 and 120 / 24 = 5.
    EXPECT_EQ(KryArrowRainCard::AimInterval(1, 12), 10);
    EXPECT_EQ(KryArrowRainCard::AimInterval(2, 18), 6);
    EXPECT_EQ(KryArrowRainCard::AimInterval(3, 24), 5);
    // A count of zero or less gives the interval 0 instead of a division by it.
    EXPECT_EQ(KryArrowRainCard::AimInterval(1, 0), 0);
    EXPECT_EQ(KryArrowRainCard::AimInterval(3, -4), 0);
    auto* rain = Fresh<KryArrowRainCard>(23, 3);
    // The count is made of a base and a step for the level, so both must be zero for the card to
    // have no arrows at level 2.
    rain->m_BaseArrows = rain->m_ArrowStep = 0;
    TargetAt(300);
    // The use still succeeds and sets out its controller; it just has nothing to drop.
    ASSERT_TRUE(rain->Use(m_Hero.Get()));
    ASSERT_EQ(Objects<KryArrowRainCtrlObj>().size(), 1u);
    EXPECT_EQ(Objects<KryArrowRainCtrlObj>()[0]->m_ArrowsLeft, 0);
    // Eighty frames of 0.25 s are 20 s of level time, in which no arrow may appear.
    Frames(0.25f, 80);
    EXPECT_TRUE(Objects<KryRainArrowObj>().empty());
}

TEST_F(CardClassTest, HolyBoltTakesHalfTheHeartsAndAtLeastOne) {
    // Half is rounded down but a living target takes at least 1: 3 hearts give 1 and 9 give 4. No
    // hearts give 0, and 255 gives 127, the most that the signed byte holds.
    for (auto [hearts, damage] : std::vector<std::pair<u8, s8>>{{0, 0}, {1, 1}, {2, 1}, {3, 1}, {9, 4}, {255, 127}})
        EXPECT_EQ(KryHolyBoltCard::DamageFor(hearts), damage) << int(hearts);
    auto* bolt = Fresh<KryHolyBoltCard>(46, 2);
    KryMonsterObj* target = TargetAt(300);
    // One heart is the case where plain halving would give a missile of no damage.
    target->m_Hearts = 1;
    ASSERT_TRUE(bolt->Use(m_Hero.Get()));
    const auto missiles = Objects<KryMissileObj>();
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_EQ(missiles[0]->GetMissileKind(), 9);
    EXPECT_EQ(missiles[0]->GetMissileDamage(), 1);
    // A target a holy bolt has marked is not one.
    target->SetMonsterFlags(target->GetMonsterFlags() | kMonsterNoIceBolt);
    EXPECT_FALSE(bolt->HasTarget());
    EXPECT_STREQ(bolt->GetNoTargetTextId(), "card_no_target_invalid");
    // The two texts tell a target that does not qualify from no target at all.
    m_Player->m_Target = nullptr;
    EXPECT_STREQ(bolt->GetNoTargetTextId(), "card_no_target");
}

TEST_F(CardClassTest, LightningHopsByLevelAndForksByChance) {
    for (u8 state : {2, 3, 4}) {
        SCOPED_TRACE(int(state));
        Clear<KryElectricChainObj>();
        auto* lightning = Fresh<KryLightningCard>(44, state);
        TargetAt(300);
        // The states 2, 3 and 4 stand for the levels 1 to 3, and each level has its own column for
        // the hops.
        EXPECT_EQ(lightning->GetHops(), Cell(44, state == 2 ? "var0" : state == 3 ? "var1" : "var2"));
        ASSERT_TRUE(lightning->Use(m_Hero.Get()));
        EXPECT_EQ(Objects<KryElectricChainObj>().size(), 1u);
    }
    Clear<KryElectricChainObj>();
    auto* lightning = Fresh<KryLightningCard>(44, 2);
    TargetAt(300);
    // A fork chance of 1 makes the roll certain, so the count can be checked exactly: one chain of
    // the use and two of the fork.
    m_Game->m_PassiveBonus.SetFloat(28, 1.0f);
    ASSERT_TRUE(lightning->Use(m_Hero.Get()));
    EXPECT_EQ(Objects<KryElectricChainObj>().size(), 3u) << "the fork adds two chains";
}

// Checks the least distance, the kind and the damage of the thrown spear at each level.
TEST_F(CardClassTest, FrozenSpearNeedsADistantTargetAndGrowsByLevel) {
    for (auto [state, value] : std::vector<std::pair<u8, u8>>{{2, 4}, {3, 6}, {4, 9}}) {
        SCOPED_TRACE(int(state));
        Clear<KryLobObj>();
        auto* spear = Fresh<KryFrozenSpearCard>(28, state);
        TargetAt(150);
        // The refused use must leave the card ready, because the same card is used again just
        // below.
        EXPECT_FALSE(spear->Use(m_Hero.Get())) << "150 units is too near";
        // The near monster stays in the level, so the check of the lob's target also shows that
        // the spear goes for the hero's target and not for the nearest monster.
        KryMonsterObj* far = TargetAt(300);
        ASSERT_TRUE(spear->Use(m_Hero.Get()));
        const auto lobs = Objects<KryLobObj>();
        ASSERT_EQ(lobs.size(), 1u);
        EXPECT_EQ(lobs[0]->m_Kind, 11);
        EXPECT_EQ(lobs[0]->m_Damage, value);
        EXPECT_EQ(lobs[0]->m_Target.Get(), far);
    }
}

// The count of lobs comes from the table, while the radius and the damage of each level are
// written out here.
TEST_F(CardClassTest, BarrageFiresItsLevelsCountOnTheTarget) {
    struct Case {
        u8 m_State;
        const char* m_Column;
        f32 m_Radius;
    };
    for (const Case& c : {Case{2, "var0", 130}, Case{3, "var1", 160}, Case{4, "var2", 190}}) {
        SCOPED_TRACE(int(c.m_State));
        Clear<KryBarrageCtrlObj>();
        auto* barrage = Fresh<KryBarrageCard>(73, c.m_State);
        TargetAt(150);
        // A target stands ready at 150 units, so the refusal comes from its distance; the next one
        // at 250 is far enough.
        EXPECT_FALSE(barrage->Use(m_Hero.Get())) << "a target within 200 units does not count";
        KryMonsterObj* target = TargetAt(250);
        ASSERT_TRUE(barrage->Use(m_Hero.Get()));
        const auto made = Objects<KryBarrageCtrlObj>();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_LobsLeft, Cell(73, c.m_Column));
        EXPECT_FLOAT_EQ(made[0]->m_DiscRadius, c.m_Radius);
        // The damage grows by 30 a level: 30, 60 and 90 for the states 2, 3 and 4.
        EXPECT_EQ(made[0]->m_Damage, 30 * (c.m_State - 1));
        // The barrage centres on where the target stands, not on the hero.
        EXPECT_FLOAT_EQ(made[0]->m_CentreX, target->m_X);
    }
}

// The developer's cards come usable: a legendary card raises the hero to
// the level it asks, which the bar requires before it uses the card.
TEST_F(CardClassTest, TheDevelopersLegendaryCardRaisesTheHeroToItsLevel) {
    std::string exp = "level;exp;mod;\n";
    // Level n asks for 50 * n * (n - 1) experience, so level 1 needs 0, level 2 needs 100 and
    // level 5 needs 1000. The last check of the test uses the same formula.
    for (int n = 1; n <= 50; ++n) exp += std::to_string(n) + ";" + std::to_string(50 * n * (n - 1)) + ";1;\n";
    UseTable(&KryvaneGame::m_ExpTable, exp);
    m_Hero->ResetCardsAndSlots();
    m_Hero->m_Class = 2;
    // The hero starts below the card's level with no experience, so what he has afterwards comes
    // from the developer's card.
    m_Hero->m_Level = 1;
    m_Hero->m_Exp = 0;
    // The text names card 38 at level 3 as a legendary. KryUpdateSlotCards picks it up and puts
    // the card in slot 0.
    setenv("KRY_DEV_CARDS", "38:3L", 1);
    KryUpdateSlotCards(m_Hero.Get(), 0.01f, nullptr, false);
    // The variable belongs to the whole process; left set, it would reach the tests that run after
    // this one.
    unsetenv("KRY_DEV_CARDS");
    auto* shield = dynamic_cast<KryManaShieldCard*>(m_Hero->m_CardSlots[0].Get());
    ASSERT_TRUE(shield);
    ASSERT_EQ(shield->GetRarity(nullptr), 2);
    // A level is held as its number plus one, so level 3 reads as state 4.
    EXPECT_EQ(shield->GetVariantState(nullptr), 4);
    EXPECT_EQ(m_Hero->m_Level, shield->GetEffectiveLevel(nullptr));
    // The hero gets just the experience at which his new level begins: at level 10 that would be
    // 50 * 10 * 9 = 4500.
    EXPECT_EQ(m_Hero->m_Exp, 50u * m_Hero->m_Level * (m_Hero->m_Level - 1u));
}

// "U" leaves the developer's rare variant unidentified, as a found one
// turns up: the card serves in the bar at its common level and the hero
// counts one card for the sage.
TEST_F(CardClassTest, TheDevelopersUnidentifiedCardWaitsForTheSage) {
    m_Hero->ResetCardsAndSlots();
    m_Hero->m_Class = 2;
    m_Hero->m_Level = 1;
    // Level 2 as a legendary, left unidentified by the last letter.
    setenv("KRY_DEV_CARDS", "38:2LU", 1);
    KryUpdateSlotCards(m_Hero.Get(), 0.01f, nullptr, false);
    unsetenv("KRY_DEV_CARDS");
    auto* shield = dynamic_cast<KryManaShieldCard*>(m_Hero->m_CardSlots[0].Get());
    ASSERT_TRUE(shield);
    // The rarity read is the common one, although the card carries the rarer variant as well.
    EXPECT_EQ(shield->GetRarity(nullptr), 0);
    EXPECT_EQ(shield->GetVariantState(nullptr), 3);
    // The two variants are the common one in use and the one that waits.
    ASSERT_EQ(shield->GetVariantCount(), 2u);
    EXPECT_EQ(m_Hero->m_UnidentifiedCounts[0], 0u);
    // The waiting card is counted under index 1, and index 0 stays at nothing.
    EXPECT_EQ(m_Hero->m_UnidentifiedCounts[1], 1u);
    // Unlike the identified legendary card, this one does not raise the hero.
    EXPECT_EQ(m_Hero->m_Level, 1u);
}

// The shield goes once its orbs are spent, before its time when blows come:
// each level's tooltip line, in every language, names the orbs of its row.
TEST_F(CardClassTest, TheManaShieldsTooltipNamesTheBlowsOfItsLevel) {
    // Both language files are checked against the same row, so a change of the orbs in the table
    // needs both texts changed.
    for (const char* language : {"kry_lang_en_demo", "kry_lang_de_demo"}) {
        std::ifstream file(std::string(VEK_CONTENT_DIR) + "/" + language + "/kry_demo_cards.utf8");
        std::stringstream text;
        text << file.rdbuf();
        const std::string strings = text.str();
        // A missing file reads as empty text; stopping here names the language instead of failing
        // on its first key.
        ASSERT_FALSE(strings.empty()) << language;
        for (s32 level = 0; level < 3; ++level) {
            SCOPED_TRACE(testing::Message() << language << " level " << level + 1);
            // The leading newline ties the key to the start of a line. The keys count levels from
            // 0, so the text of level 1 ends in 0_0.
            const std::string key = "\ncrd_38_ttip_desc_" + std::to_string(level) + "_0 = \"";
            const size_t at = strings.find(key);
            ASSERT_NE(at, std::string::npos);
            // The line runs from behind the key to the next newline; the search starts at at + 1
            // because at itself is the newline before the key. With at = 100, a key of 25
            // characters and the next newline at 200, it takes 75 characters from 125.
            const std::string line = strings.substr(at + key.size(), strings.find('\n', at + 1) - at - key.size());
            // The spaces on both sides keep a count of 3 from matching inside 13 or 30.
            const std::string orbs = " " +
                                     std::to_string(Cell(38, level == 0   ? "var0"
                                                             : level == 1 ? "var1"
                                                                          : "var2")) +
                                     " ";
            EXPECT_NE(line.find(orbs), std::string::npos) << line;
        }
    }
}

// The cluster gathers the monsters standing round its target, within a
// cell's width of it at every level.
TEST_F(CardClassTest, TheClusterGathersTheMonstersRoundItsTarget) {
    for (u8 state : {2, 3, 4}) {
        SCOPED_TRACE(int(state));
        Clear<KryClusterCtrlObj>();
        // The monsters go as well as the controller: those of the level before would stand near
        // the target and be gathered too.
        Clear<KryMonsterObj>();
        auto* cluster = Fresh<KryClusterCard>(56, state);
        ASSERT_TRUE(cluster);
        KryMonsterObj* target = TargetAt(300);
        // One monster stands 250 units to the side and one 150 units above, so the gathering is
        // tried along both axes.
        KryMonsterObj* near = Spawn(101, target->m_X + 250, target->m_Y);
        KryMonsterObj* beside = Spawn(101, target->m_X, target->m_Y - 150);
        ASSERT_TRUE(cluster->Use(m_Hero.Get()));
        const auto made = Objects<KryClusterCtrlObj>();
        ASSERT_EQ(made.size(), 1u);
        std::set<KryDungObj*> gathered;
        // The set makes the order of the targets unimportant.
        for (const auto& t : made[0]->m_Targets) gathered.insert(t.Get());
        // The sets must be equal, so the target itself must not be among the gathered monsters.
        EXPECT_EQ(gathered, (std::set<KryDungObj*>{near, beside}));
    }
}

// Builds the controller directly, since the counts tried here are smaller than a test could count
// on finding in the table.
TEST_F(CardClassTest, ABarrageOfFewMissilesEndsWithItsImpact) {
    for (s32 count : {0, 1, 2}) {
        SCOPED_TRACE(count);
        auto* target = TargetAt(300);
        // The reference keeps the controller alive for the test even after the level lets go of
        // it.
        Vek::RefPtr<KryBarrageCtrlObj> barrage(new KryBarrageCtrlObj(count, 1, target->m_X, target->m_Y, 3, 130));
        barrage->SetOwner(m_Player.Get());
        m_Level->AddObject(barrage.Get(), false);
        // Twelve frames of 0.25 s give the barrage 3 s to end and leave the grid.
        Frames(0.25f, 12);
        EXPECT_TRUE(Objects<KryBarrageCtrlObj>().empty());
    }
    // The step of the bomb controller must stay positive for no bombs as well as for a few.
    for (s32 bombs : {0, 1, 2, 3}) EXPECT_GT(KryBombCtrlObj::StepFor(bombs), 0.0f) << bombs;
}

TEST_F(CardClassTest, IceBlastReachesFartherByLevel) {
    // The radius grows by 200 a level from 500.
    for (auto [state, reach] : std::vector<std::pair<u8, f32>>{{2, 500}, {3, 700}, {4, 900}}) {
        SCOPED_TRACE(int(state));
        Clear<KryIceBlastCtrlObj>();
        auto* blast = Fresh<KryIceBlastCard>(75, state);
        // Fresh leaves the hero without a target, and the card refuses.
        EXPECT_FALSE(blast->Use(m_Hero.Get())) << "it needs a target";
        TargetAt(300);
        // The factor is state - 1 and not state - 2, so level 1 already has one step on top of the
        // base, and level 3 has var0 + 3 * var1.
        EXPECT_FLOAT_EQ(blast->GetStrength(),
                        KryCards::CardFloat(75, "var0") + KryCards::CardFloat(75, "var1") * f32(state - 1));
        ASSERT_TRUE(blast->Use(m_Hero.Get()));
        const auto made = Objects<KryIceBlastCtrlObj>();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_FLOAT_EQ(made[0]->m_BlastRadius, reach);
    }
}

TEST_F(CardClassTest, IceWallAndMassDispelSetOutTheirControllers) {
    auto* wall = Fresh<KryIceWallCard>(67, 3);
    // HasTarget follows the hero's target, which TargetAt sets on the next line.
    EXPECT_FALSE(wall->HasTarget());
    TargetAt(300);
    ASSERT_TRUE(wall->Use(m_Hero.Get()));
    EXPECT_EQ(Objects<KryIcewallCtrlObj>().size(), 1u);

    auto* dispel = Fresh<KryMassDispellCard>(41, 2);
    // Fresh has cleared the wall's target, so this use shows that the dispel works without one.
    ASSERT_TRUE(dispel->Use(m_Hero.Get()));
    EXPECT_EQ(Objects<KryDispelCtrlObj>().size(), 1u);
    // The update of an active card must not set out a second controller beside the one in the
    // level.
    dispel->UpdateCard(0.1f);
    EXPECT_EQ(Objects<KryDispelCtrlObj>().size(), 1u) << "one dispel at a time";
}

// A use starts the card's active phase of the table's time for its level,
// and its controller breaks casts through it and goes with it.
TEST_F(CardClassTest, AMassDispelDispelsForTheEffectTimeOfItsLevel) {
    // This is a reference to the count the casting code itself uses, so what the test adds to it
    // must be taken off again.
    s32& dispellable = KryMonsterCastingObj::DispellableCount();
    constexpr f32 dt = 0.05f;
    for (u8 state : {2, 3, 4}) {
        SCOPED_TRACE(int(state));
        Clear<KryDispelCtrlObj>();
        auto* dispel = Fresh<KryMassDispellCard>(41, state);
        // State 2 reads the column "L1 Effect", state 3 reads "L2 Effect" and state 4 reads "L3
        // Effect".
        const std::string column = "L" + std::to_string(state - 1) + " Effect";
        const f32 effect = dispel->GetEffectTime(nullptr);
        EXPECT_FLOAT_EQ(effect, KryCards::CardFloat(41, column.c_str()));
        // The cast starts after 1 s, so a shorter effect would leave the controller no time to
        // break it.
        ASSERT_GE(effect, 2.0f) << "the dispel needs time to act";
        ASSERT_TRUE(dispel->Use(m_Hero.Get()));
        EXPECT_TRUE(dispel->IsActive());
        ASSERT_EQ(Objects<KryDispelCtrlObj>().size(), 1u);
        // The loop asks the controller whether it is in the grid after it may have left the level,
        // so the test must hold a reference of its own.
        Vek::RefPtr<KryDispelCtrlObj> ctrl(Objects<KryDispelCtrlObj>()[0]);
        // A cast begins a second in; the controller is there to break it.
        KryMonsterObj* caster = nullptr;
        Vek::RefPtr<KryMonsterCastingObj> cast;
        Vek::RefPtr<KrySkillBubble> bubble;
        s32 bump = 0, frames = 0, broken = -1;
        // The limit of 400 frames, or 20 s, ends the test with a failed check if the controller
        // never goes.
        for (; ctrl->IsInGrid() && frames < 400; ++frames) {
            // Frame 20 at 0.05 s a frame is one second into the effect.
            if (frames == 20) {
                const s32 before = dispellable;
                caster = Spawn(101, m_Player->m_X + 200, m_Player->m_Y);
                cast = KryMonsterCastingObj::Create(caster, false, BMS_AXE_THROW);
                ASSERT_TRUE(cast && cast->m_Bubbles[0]);
                caster->m_State = DMS_CASTING;
                caster->m_CastingObj.Reset(cast.Get());
                // The bubble is kept by reference because it is read after the cast may have
                // dropped it.
                bubble = cast->m_Bubbles[0];
                // The level counts the casts in its active cells; the fixture's may not be.
                bump = std::max(0, 1 - (dispellable - before));
                dispellable += bump;
            }
            // The card updates before the grid objects, and the bubble is read after both, so a
            // cast broken at once is noted in the frame it began.
            CardFrame(dt);
            m_Level->UpdateGridObjects(dt);
            if (bubble && broken < 0 && bubble->m_Finished) broken = frames;
        }
        // Takes back what was added, or the shared count would be too high for the next level and
        // later tests.
        dispellable -= bump;
        // Frame 20 is the one in which the cast was made, so it was broken without a frame's
        // delay.
        EXPECT_EQ(broken, 20);
        // The tolerance is a little over two frames of 0.05 s, as the phase can end between
        // frames.
        EXPECT_NEAR(f32(frames) * dt, effect, 0.11f) << "the controller goes with the active phase";
        EXPECT_FALSE(dispel->IsActive());
        if (caster) m_Level->RemoveObject(caster, 0);
    }
}

TEST_F(CardClassTest, DisenchantHoldsTheMonstersMagicAndFlickersAtTheEnd) {
    struct Case {
        f32 m_Left;
        s32 m_Hold, m_Look;
    };
    auto* disenchant = Fresh<KryDisenchantCard>(71, 2);
    // The effect times are written over so that the phase is long enough for all the cases,
    // whatever the row holds.
    for (f32& e : disenchant->m_Effect) e = 8.0f;
    const f32 effect = disenchant->GetEffectTime(nullptr);
    ASSERT_GT(effect, 2.0f);
    // The hold stays on in all three cases. The look is on with 2 s left, off at 0.6 s and on
    // again at 0.5 s, which is the flicker near the end.
    for (const Case& c : {Case{0.5f, 1, 1}, Case{0.6f, 1, 0}, Case{2.0f, 1, 1}}) {
        SCOPED_TRACE(c.m_Left);
        // NotifyParams writes into a record that other cards share, so it is cleared to leave this
        // card's values alone in it.
        m_Game->m_PassiveBonus.Clear();
        // The card keeps the part of its phase that is left, not the seconds: 2 s of an 8 s effect
        // are 0.25.
        disenchant->m_ActiveFraction = c.m_Left / effect;
        disenchant->NotifyParams(0.1f);
        EXPECT_EQ(m_Game->m_PassiveBonus.Int(KryPassiveBonusRecord::kCardCounterA), c.m_Hold);
        EXPECT_EQ(m_Game->m_PassiveBonus.Int(KryPassiveBonusRecord::kCardCounterB), c.m_Look);
    }
    m_Game->m_PassiveBonus.Clear();
    // With no phase left the card adds no hold, so the cleared record stays at 0.
    disenchant->m_ActiveFraction = 0;
    disenchant->NotifyParams(0.1f);
    EXPECT_EQ(m_Game->m_PassiveBonus.Int(KryPassiveBonusRecord::kCardCounterA), 0);
}

// FactorAt takes the part of the effect that is left, so 1 is its start and 0 its end.
TEST_F(CardClassTest, HourglassEasesTimeInAndOut) {
    auto* glass = Fresh<KryHourGlassCard>(37, 2);
    glass->m_SlowStrength = 0.5f;
    const f32 e = glass->GetEffectTime(nullptr);
    // Easing in and out takes a second each; a longer effect keeps the two from meeting.
    ASSERT_GT(e, 2.0f);
    // Half a second in, half of the slow-down is reached: 1 - 0.5 * 0.5 = 0.75. The same distance
    // from the end gives the same factor.
    EXPECT_NEAR(glass->FactorAt(1.0f - 0.5f / e), 0.75f, 1e-5f);
    EXPECT_NEAR(glass->FactorAt(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(glass->FactorAt(0.5f / e), 0.75f, 1e-5f);
    // Sets the card's charges and the value compared below in one go.
    const u8 charges = glass->m_Charges = 2;
    ASSERT_TRUE(glass->Use(m_Hero.Get()));
    EXPECT_EQ(glass->m_Charges, charges - 1);
    EXPECT_TRUE(glass->IsActive());
    // In the middle of the effect the time falls by at most 1 a second.
    glass->m_ActiveFraction = 0.5f;
    m_Level->m_GameSpeedFactor = 1.0f;
    glass->UpdateActive(0.1f);
    // The speed heads for 0.5 but may fall by 0.1 in this step, so it gets from 1 to 0.9.
    EXPECT_NEAR(m_Level->m_GameSpeedFactor, 0.9f, 1e-5f);
    // Ten more steps could take it down by 1 in all; it must stop at the 0.5 of the effect.
    for (int i = 0; i < 10; ++i) glass->UpdateActive(0.1f);
    EXPECT_NEAR(m_Level->m_GameSpeedFactor, 0.5f, 1e-5f);
    EXPECT_TRUE(glass->IsLoopPlaying());
    glass->OnEffectEnd();
    // The end sets the normal speed at once, with no easing.
    EXPECT_FLOAT_EQ(m_Level->m_GameSpeedFactor, 1.0f);
    EXPECT_FALSE(glass->IsLoopPlaying());
}

TEST_F(CardClassTest, ADisabledHourglassStopsItsMusicOnce) {
    auto* glass = Fresh<KryHourGlassCard>(37, 2);
    ASSERT_TRUE(glass->Use(m_Hero.Get()));
    glass->UpdateActive(0.1f);
    ASSERT_TRUE(glass->IsLoopPlaying());
    // Blocking the card does not stop the music itself; the next UpdateActive does.
    glass->SetBossBlocked(true);
    glass->UpdateActive(0.1f);
    EXPECT_FALSE(glass->IsLoopPlaying());
    EXPECT_FLOAT_EQ(m_Level->m_GameSpeedFactor, 1.0f);
    // StopLoopMusic reports whether it had music to stop, so false shows that it was already done.
    EXPECT_FALSE(glass->StopLoopMusic()) << "later frames switch no music";
    glass->UpdateActive(0.1f);
    // Neither another update nor the end of the effect may bring the music back.
    glass->OnEffectEnd();
    EXPECT_FALSE(glass->IsLoopPlaying());
}

TEST_F(CardClassTest, TownPortalArmsThePortalOfItsLevel) {
    for (auto [state, column] : std::vector<std::pair<u8, const char*>>{{2, "var0"}, {3, "var1"}, {4, "var2"}}) {
        SCOPED_TRACE(int(state));
        auto* portal = Fresh<KryTownPortalCard>(4, state);
        portal->m_Charges = 1;
        // A value no row would give, so the check below reads what this use has written and not
        // what the level before left.
        m_Player->m_PortalCastTime = -1.0f;
        ASSERT_TRUE(portal->Use(m_Hero.Get()));
        EXPECT_FLOAT_EQ(m_Player->m_PortalCastTime, KryCards::CardFloat(4, column));
        // The cast starts from the beginning, whatever an earlier portal had reached.
        EXPECT_FLOAT_EQ(m_Player->m_PortalCastElapsed, 0.0f);
        EXPECT_EQ(portal->m_Charges, 0);
        // The single charge is spent, so the second use is refused.
        EXPECT_FALSE(portal->Use(m_Hero.Get())) << "no charges left";
    }
}

// Three bomb cards share one class. Each throws its own kind, but the count, range and value come
// from row 53 for all of them.
TEST_F(CardClassTest, BombsThrowTheirKindWithTheValuesOfTheFirstBomb) {
    struct Case {
        u32 m_Id;
        u8 m_State;
        u32 m_Kind;
        f32 m_Radius;
    };
    // Each case has another level as well as another card. The scatter is 82.5 at level 1, 1.4
    // times that at level 2 and twice that at level 3.
    for (const Case& c : {Case{53, 2, 7, 82.5f}, Case{58, 3, 5, 115.50001f}, Case{60, 4, 6, 165.0f}}) {
        SCOPED_TRACE(c.m_Id);
        Clear<KryBombCtrlObj>();
        auto* bomb = Fresh<KryBombCard>(c.m_Id, c.m_State);
        bomb->m_Charges = 3;
        TargetAt(200);
        ASSERT_TRUE(bomb->Use(m_Hero.Get()));
        EXPECT_EQ(bomb->m_Charges, 2);
        const auto made = Objects<KryBombCtrlObj>();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->m_LobKind, c.m_Kind);
        // Card 60 at state 4 is level 3 and throws var0 + 2 * var1 bombs of row 53.
        EXPECT_EQ(made[0]->m_BombsLeft, Cell(53, "var0") + Cell(53, "var1") * (c.m_State - 2));
        EXPECT_FLOAT_EQ(made[0]->m_Range, KryCards::CardFloat(53, "var3"));
        EXPECT_FLOAT_EQ(made[0]->m_CardValue, KryCards::CardFloat(53, "var2"));
        EXPECT_FLOAT_EQ(made[0]->m_Scatter, c.m_Radius);
    }
}

// The table's values for the two artifacts that the hero's code reads.
TEST_F(CardClassTest, TheTiaraAndTheHelmetHaveUsableRows) {
    for (const char* column : {"var0", "var1", "var2"}) {
        SCOPED_TRACE(column);
        // A threshold of 1 would fill with a single hit.
        EXPECT_GT(Cell(70, column), 1) << "a hit threshold";
    }
    auto* tiara = Fresh<KryChaoticTiara>(70, 2);
    ASSERT_TRUE(tiara);
    // With a threshold of 10, a counter of 13 bursts once and keeps the 3 that are over; the
    // second update finds 3 below 10 and leaves it.
    tiara->m_Thresholds[0] = 10;
    tiara->m_Counter = 13;
    tiara->UpdateCard(0.1f);
    EXPECT_EQ(tiara->m_Counter, 3);
    tiara->UpdateCard(0.1f);
    EXPECT_EQ(tiara->m_Counter, 3);
    for (u32 i = 0; i < 3; ++i) {
        // The helmet's chance and count each have a base and a step, here worked out for its three
        // levels.
        const f32 chance = KryCards::CardFloat(80, "var0") + KryCards::CardFloat(80, "var1") * f32(i);
        const f32 count = KryCards::CardFloat(80, "var2") + KryCards::CardFloat(80, "var3") * f32(i);
        // The chance must lie strictly between 0 and 1 at each level: at 0 it would never strike,
        // and at 1 it would do so at each hit.
        EXPECT_GT(chance, 0.0f) << i;
        EXPECT_LT(chance, 1.0f) << i;
        EXPECT_GE(count, 1.0f) << i;
    }
}

// The legend a lethal hit asks the tiara for and the one a hit asks the
// electric helmet for are the ones their legendary variants can carry.
TEST_F(CardClassTest, TheTiaraAndTheHelmetCarryTheLegendsTheHerosHitsAskFor) {
    // Pairs the card with the number of the legend that the hero's code asks it for.
    const std::pair<u32, s32> cases[] = {{70, 125}, {80, 127}};
    for (auto [id, legend] : cases) {
        SCOPED_TRACE(id);
        KryCard* card = Fresh<KryCard>(id, 2);
        ASSERT_TRUE(card);
        std::vector<KryLegendEntry> entries;
        card->CollectAvailableLegends(nullptr, &entries, true, false);
        std::vector<s32> numbers;
        for (const KryLegendEntry& e : entries) numbers.push_back(e.m_Number);
        // The whole list is compared, so a further legend on offer would fail the test as much as
        // a missing one.
        EXPECT_EQ(numbers, std::vector<s32>{legend});
    }
}

// A threshold of 1 fills at once and a broken one of 0 never bursts; neither divides by zero.
TEST_F(CardClassTest, ATiaraOfThresholdOneOrLessNeverDividesByZero) {
    auto* tiara = Fresh<KryChaoticTiara>(70, 2);
    ASSERT_TRUE(tiara);
    struct Case {
        s32 threshold;
        s32 counter;
        s32 after;
    };
    // One update takes the threshold off once, so with a threshold of 1 a counter of 3 goes to 2
    // and not to 0. At 0 or below the counter stays as it is.
    for (const Case& c : {Case{1, 1, 0}, Case{1, 3, 2}, Case{0, 5, 5}, Case{-2, 5, 5}}) {
        SCOPED_TRACE(c.threshold);
        tiara->m_Thresholds[0] = c.threshold;
        tiara->m_Counter = c.counter;
        // The fraction divides by the threshold, and it must read 0 for these values too.
        EXPECT_EQ(tiara->GetActiveFraction(), 0.0f);
        tiara->UpdateCard(0.1f);
        EXPECT_EQ(tiara->m_Counter, c.after);
    }
}

TEST_F(CardClassTest, RingCardsSetOutTheirWaveRoundTheHero) {
    struct Case {
        u32 m_Id;
        u8 m_Look;
    };
    // Cold nova, sword storm and knock.
    for (const Case& c : {Case{47, 2}, Case{61, 7}, Case{17, 0}}) {
        SCOPED_TRACE(c.m_Id);
        Clear<KryShockwave2Obj>();
        // The three cards are of different classes, so they are handled through their common base.
        auto* card = Fresh<KrySpellCard>(c.m_Id, 3);
        ASSERT_TRUE(card);
        // The card says itself whether it wants a target, so the test need not know it for each
        // id.
        if (card->m_NeedsTarget) TargetAt(300);
        ASSERT_TRUE(card->Use(m_Hero.Get()));
        const auto rings = Objects<KryShockwave2Obj>();
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_EQ(rings[0]->m_Kind, c.m_Look);
        // The ring starts with its centre on the hero.
        EXPECT_FLOAT_EQ(rings[0]->m_X, m_Player->m_X);
    }
}

// The cold and blade rings keep their centre on the hero while they grow
// and stay where he was once grown; the cold ring freezes and shatters by
// the chances of its level (row 47: V2 0.1 and V3 0.2).
TEST_F(CardClassTest, TheColdAndBladeRingsFollowTheHeroWhileTheyGrow) {
    struct Case {
        u32 m_Id;
        u8 m_State;
        f32 m_Freeze, m_Shatter;
    };
    for (const Case& c :
         {Case{47, 2, 0.1f, 0.0f}, Case{47, 3, 0.3f, 0.5f}, Case{47, 4, 0.5f, 1.0f}, Case{61, 3, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.m_Id << " at " << int(c.m_State));
        Clear<KryShockwave2Obj>();
        // The starting place is kept, because the test moves the hero away and brings him back for
        // the next case.
        const Vek::Point2D_f32 from = m_Player->GetPos();
        auto* card = Fresh<KrySpellCard>(c.m_Id, c.m_State);
        ASSERT_TRUE(card && card->Use(m_Hero.Get()));
        const auto rings = Objects<KryShockwave2Obj>();
        ASSERT_EQ(rings.size(), 1u);
        // The ring leaves the level when it has faded, so the test keeps its own reference to read
        // it.
        Vek::RefPtr<KryShockwave2Obj> ring(rings[0]);
        EXPECT_FLOAT_EQ(ring->m_FreezeChance, c.m_Freeze);
        EXPECT_FLOAT_EQ(ring->m_IcicleChance, c.m_Shatter);
        PlacePlayer(from.m_X + 40.0f, from.m_Y);
        Frames(0.05f);
        EXPECT_FLOAT_EQ(ring->m_X, from.m_X + 40.0f) << "the centre moves with the hero";
        // Lets the ring grow to its full size; the 100 turns, 5 s in all, keep a ring that never
        // gets there from hanging the test.
        for (int i = 0; i < 100 && ring->m_Progress < 1.0f; ++i) Frames(0.05f);
        // The ring must still be updated by the level, or the place checked below would hold still
        // for that reason alone.
        ASSERT_TRUE(ring->IsInGrid()) << "still fading";
        // The hero goes 40 units back while the grown ring stays where it was.
        PlacePlayer(from.m_X, from.m_Y);
        Frames(0.01f);
        EXPECT_FLOAT_EQ(ring->m_X, from.m_X + 40.0f) << "a grown ring stays";
    }
}

// The cells of row 47 are read as chances: one that is no chance is logged
// and kept within 0 and 1.
TEST_F(CardClassTest, TheColdNovasCellsAreReadAsChances) {
    // The card is made while the table is still whole, so the messages captured below come from
    // ReloadRow.
    auto* nova = Fresh<KryColdNovaCard>(47, 4);
    ASSERT_TRUE(nova);
    std::string csv = CardsCsv();
    // The two chances are common values, so the text that follows them in row 47 is searched for
    // with them.
    const std::string cells = ";0.1;0.2;KryCardUniversalParam-91;";
    const size_t at = csv.find(cells);
    ASSERT_NE(at, std::string::npos) << "row 47 holds its chances";
    csv.replace(at, cells.size(), ";3;-4;KryCardUniversalParam-91;");
    UseTable(&KryvaneGame::m_CardsTable, csv);
    // The capture must begin before the row is read again.
    VekTest::LogCapture log;
    nova->ReloadRow();
    EXPECT_TRUE(log.Contains("KryColdNovaCard::LoadMatrixData -> the cell \"var2\""));
    EXPECT_TRUE(log.Contains("holds 3, which is no chance; read as 1"));
    EXPECT_TRUE(log.Contains("holds -4, which is no chance; read as 0"));
    // The freeze chance read as 1 and the step read as 0 give 1 + 2 * 0 = 1 at level 3.
    EXPECT_FLOAT_EQ(nova->GetFreezeChance(), 1.0f);
}

// The rings round the hero strike what stands around it: the slot key works
// also when no monster is the hero's target.
TEST_F(CardClassTest, TheRingCardsRoundTheHeroNeedNoTarget) {
    // Fear, cold nova, sword storm, knock, poison nova.
    for (u32 id : {19u, 47u, 61u, 17u, 65u}) {
        SCOPED_TRACE(id);
        auto* card = Fresh<KrySpellCard>(id, 2);
        ASSERT_TRUE(card);
        // Fresh has just cleared the target, so CanUse on the next line is asked without one.
        EXPECT_FALSE(card->m_NeedsTarget);
        EXPECT_TRUE(card->CanUse(m_Hero.Get()));
    }
}

TEST_F(CardClassTest, PoisonNovaRingsTheHeroWithItsLevelsMissiles) {
    // Each level has its own count of missiles, not a fixed step: 6, 8 and 12.
    for (auto [state, count] : std::vector<std::pair<u8, size_t>>{{2, 6}, {3, 8}, {4, 12}}) {
        SCOPED_TRACE(int(state));
        Clear<KryMissileObj>();
        auto* nova = Fresh<KryPoisonNovaCard>(65, state);
        ASSERT_TRUE(nova->Use(m_Hero.Get()));
        const auto missiles = Objects<KryMissileObj>();
        ASSERT_EQ(missiles.size(), count);
        for (KryMissileObj* m : missiles) {
            EXPECT_EQ(m->GetMissileKind(), 22);
            // The damage is 5 for each level: state 4 gives 5 * 4 - 5 = 15.
            EXPECT_EQ(m->GetMissileDamage(), 5 * state - 5);
        }
    }
}

TEST_F(CardClassTest, FearStopsTheHeroAndSetsItsAura) {
    auto* fear = Fresh<KryFearCard>(19, 2);
    // The hero is set walking first, so that standing afterwards is the work of the card.
    m_Player->m_State = KryPlayerObj::kStateWalking;
    ASSERT_TRUE(fear->Use(m_Hero.Get()));
    EXPECT_EQ(m_Player->m_State, KryPlayerObj::kStateStanding);
    EXPECT_EQ(Objects<KryFearAura>().size(), 1u);
    EXPECT_TRUE(fear->IsActive());
}

TEST_F(CardClassTest, TeleportOthersSendsAwayTheMonstersOfItsLevel) {
    for (auto [state, moved] : std::vector<std::pair<u8, s32>>{{2, 2}, {3, 3}, {4, 3}}) {
        SCOPED_TRACE(int(state));
        Clear<KryLighningObj>();
        // Monsters left by the level before would be in reach and spoil both the refusal and the
        // count.
        for (auto* m : Objects<KryMonsterObj>()) m_Level->RemoveObject(m, 0);
        auto* card = Fresh<KryTelepOthersCard>(68, state);
        EXPECT_FALSE(card->CanUse(m_Hero.Get())) << "no monster in reach";
        // The list is made from left to right, so the monster at 200 ends up as the target. All
        // three are within reach.
        std::vector<KryMonsterObj*> near{TargetAt(100), TargetAt(-150), TargetAt(200)};
        // The fourth monster is out of reach. Were it sent away too, the lightnings below would
        // number one more than expected.
        Spawn(101, m_Player->m_X + 450, m_Player->m_Y);
        ASSERT_TRUE(card->Use(m_Hero.Get()));
        s32 teleporting = 0;
        // A monster on its way out has the teleport behaviour as its top controller; the bool adds
        // 0 or 1.
        for (KryMonsterObj* m : near) teleporting += m->TopControllerIs<KryAITeleportAway>();
        EXPECT_EQ(teleporting, moved);
        EXPECT_EQ(s32(Objects<KryLighningObj>().size()), moved);
    }
}

TEST_F(CardClassTest, GolemCardShowsTheGolemsHealthAndCostsTheRecastWhileItStands) {
    auto* card = Fresh<KryGolemCard>(39, 2);
    EXPECT_EQ(card->GetManaCost(nullptr), Cell(39, "L1 Cost"));
    // Without a place for the golem the use fails, so the test makes one by hand to stand for a
    // successful cast.
    EXPECT_FALSE(card->Use(m_Hero.Get())) << "no golem can be placed on this level";
    Vek::RefPtr<KryGolemObj> golem(new KryGolemObj);
    golem->m_MaxHealth = 100;
    golem->m_Health = 30;
    // With the card's own phase at 0, the fraction shown next comes from the golem.
    card->m_ActiveFraction = 0;
    card->UpdateCard(0.1f);
    // 30 of 100 health show as at least 0.3 active, and the recharge shown is at most the 0.7 that
    // is lost.
    EXPECT_GE(card->GetActiveFraction(), 0.3f);
    EXPECT_LE(card->GetRechargeFraction(), 0.7f);
    EXPECT_EQ(card->GetManaCost(nullptr), Cell(39, "var0")) << "the re-cast";
    // The card cannot be used while the golem is still appearing, but can again once it thinks.
    golem->m_State = KryGolemObj::kAppearing;
    EXPECT_FALSE(card->CanUse(m_Hero.Get()));
    golem->m_State = KryGolemObj::kThink;
    EXPECT_TRUE(card->CanUse(m_Hero.Get()));
    // While the mana potion works every spell is free.
    Found<KryCard>(1, 2)->StartActive();
    EXPECT_EQ(card->GetManaCost(nullptr), 0);
}

TEST_F(CardClassTest, IntuitionAndDisarmorUseTheirLevels) {
    auto* intuition = Fresh<KryIntuitionCard>(25, 3);
    ASSERT_TRUE(intuition->Use(m_Hero.Get()));
    EXPECT_TRUE(intuition->IsActive());
    auto* disarmor = Fresh<KryDisarmorCard>(59, 2);
    EXPECT_FALSE(disarmor->Use(m_Hero.Get())) << "nothing to disarm";
    // The refused use costs nothing: the mana is still the 100 that Fresh gave.
    EXPECT_EQ(m_Hero->m_Mana, 100);
}

// A shielded monster that still sleeps counts for the disarmor only while
// the card sits in the bar.
TEST_F(CardClassTest, ShieldedMonstersCountForTheDisarmorWhileItIsInTheBar) {
    KryMonsterObj* shielded = Spawn(201, m_Player->m_X + 300, m_Player->m_Y);
    ASSERT_TRUE(shielded);
    // The monster is still packed, which is the case at stake here: its shield has to count before
    // it wakes.
    ASSERT_FALSE(shielded->IsUnpacked());
    auto* disarmor = Fresh<KryDisarmorCard>(59, 2);
    ASSERT_TRUE(disarmor);
    EXPECT_TRUE(shielded->IsShieldCounted(m_Level.Get()));
    // Emptying the slot is enough to end the counting, with no update in between.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, true, true);
    EXPECT_FALSE(shielded->IsShieldCounted(m_Level.Get())) << "off the bar";
    // The count depends on the card being in a slot, not on which: slot 4 serves as slot 0 did.
    m_Hero->SetCardSlot(4, disarmor, nullptr, 1.0f, false, true);
    EXPECT_TRUE(shielded->IsShieldCounted(m_Level.Get())) << "back in another slot";
    m_Hero->ResetCardsAndSlots();
    EXPECT_FALSE(shielded->IsShieldCounted(m_Level.Get()));
}

TEST_F(CardClassTest, SkeletonBeltRaisesItsBonusesByLevel) {
    struct Case {
        u8 m_State;
        bool m_Cooldown, m_Drop;
    };
    // The cooldown bonus begins at level 2 and the drop bonus at level 3, while the potion bonus
    // is there from level 1.
    for (const Case& c : {Case{2, false, false}, Case{3, true, false}, Case{4, true, true}}) {
        SCOPED_TRACE(int(c.m_State));
        auto* belt = Fresh<KrySkeletonBeltCard>(55, c.m_State);
        // Slotting the card may already have filled the record, so it is cleared to hold what this
        // one call gives.
        m_Game->m_PassiveBonus.Clear();
        belt->NotifyParams(0.1f);
        const KryPassiveBonusRecord& r = m_Game->m_PassiveBonus;
        EXPECT_FLOAT_EQ(r.Float(KryPassiveBonusRecord::kPotionBonus), KryCards::CardFloat(55, "var0"));
        EXPECT_FLOAT_EQ(r.Float(KryPassiveBonusRecord::kCooldownBonus),
                        c.m_Cooldown ? KryCards::CardFloat(55, "var1") : 0.0f);
        EXPECT_FLOAT_EQ(r.Float(KryPassiveBonusRecord::kDropBonus), c.m_Drop ? KryCards::CardFloat(55, "var3") : 0.0f);
    }
}

// The monsters ask the belt through their slot: a slotted belt parries by
// its chance in percent ("var2"); without a belt it never does.
TEST_F(CardClassTest, TheSkeletonBeltParriesAMonstersBlowByItsChance) {
    const auto parries = KryGetMonsterHooks().m_SkeletonBeltParries;
    ASSERT_NE(parries, nullptr);
    const std::string table = CardsCsv();
    // Puts another chance into row 55 and loads the table. It returns false if the row no longer
    // looks as expected, so the test fails there instead of running on an unchanged table.
    const auto withChance = [&](const char* chance) {
        std::string t = table;
        const size_t row = t.find("\n55;KrySkeletonBeltCard;");
        const size_t cell = t.find(";0.1;0.15;0.2;0.05;", row);
        // The last test makes sure that the cells found belong to row 55 and not to a later row
        // with the same values.
        if (row == std::string::npos || cell == std::string::npos || cell > t.find('\n', row + 1)) return false;
        // The searched text has 19 characters; the replacement keeps the cells around the chance
        // as they were.
        t.replace(cell, 19, std::string(";0.1;0.15;") + chance + ";0.05;");
        UseTable(&KryvaneGame::m_CardsTable, t);
        return true;
    };
    ASSERT_TRUE(withChance("1"));
    // The chance is certain, so the false can only come from the missing belt.
    EXPECT_FALSE(parries()) << "no belt";
    auto* belt = Fresh<KrySkeletonBeltCard>(55, 2);
    ASSERT_NE(belt, nullptr);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(parries());
    EXPECT_TRUE(KryMonsterCardOf(55).m_Ready && KryMonsterCardOf(55).m_OfClass);
    // The belt stays in its slot while the table changes under it, so the chance is read from the
    // table as it is now loaded.
    ASSERT_TRUE(withChance("0"));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(parries());
    // The table's 0.2 is one blow in five, not one roll in a hundred.
    UseTable(&KryvaneGame::m_CardsTable, table);
    // A fixed seed makes the thousand rolls the same on each run. At 0.2 about 200 of them parry,
    // so 150 to 250 leaves ample room, while one in a hundred would give about 10.
    Vek::GetRandomEngine().Seed(5);
    int parried = 0;
    for (int i = 0; i < 1000; ++i) parried += parries() ? 1 : 0;
    EXPECT_GT(parried, 150);
    EXPECT_LT(parried, 250);
}

TEST_F(CardClassTest, CountedUseCardsSpendAUsePerHit) {
    for (u32 id : {66u, 77u}) {
        SCOPED_TRACE(id);
        auto* card = Fresh<KryCountedUseCard>(id, 3);
        ASSERT_TRUE(card);
        card->m_Charges = 2;
        // At state 3 the card has its base of uses and one step more.
        const s32 uses = Cell(id, "var0") + Cell(id, "var1");
        ASSERT_TRUE(card->Use(m_Hero.Get()));
        EXPECT_EQ(card->m_UsesLeft, uses);
        card->UpdateCard(0.1f);
        // An update with no use spent shows the phase as full.
        EXPECT_FLOAT_EQ(card->GetActiveFraction(), 1.0f);
        // The hero's hits come through the player's hook.
        KryGetPlayerHooks().m_ReleaseActiveUse(id);
        card->UpdateCard(0.1f);
        // The fraction counts uses and not time: with 5 uses, one hit leaves 4 / 5.
        EXPECT_FLOAT_EQ(card->GetActiveFraction(), f32(uses - 1) / f32(uses));
        // Starts at 1 because the hook has already spent one use.
        for (s32 i = 1; i < uses; ++i) card->ReleaseActiveUse();
        EXPECT_EQ(card->m_UsesLeft, 0);
        EXPECT_FALSE(card->IsActive());
        EXPECT_GT(card->GetRechargeFraction(), 0.0f) << "the last use ends the phase";
        // A release after the last use must not take the count below zero.
        card->ReleaseActiveUse();
        EXPECT_EQ(card->m_UsesLeft, 0);
    }
    auto* whetstone = Fresh<KryWhetstoneCard>(77, 4);
    // At level 3 the step counts twice.
    EXPECT_EQ(whetstone->GetExtraHits(), Cell(77, "var2") + 2 * Cell(77, "var3"));
}

TEST_F(CardClassTest, TrapsLandBetweenTheHeroAndItsTarget) {
    for (auto [d, nearest, farthest] :
         std::vector<std::tuple<f32, f32, f32>>{{100, 180, 190}, {600, 402, 450}, {0, 180, 190}}) {
        f32 n = 0, f = 0;
        KryTrapCard::Distances(d, n, f);
        EXPECT_FLOAT_EQ(n, nearest) << d;
        EXPECT_FLOAT_EQ(f, farthest) << d;
    }
    for (u8 state : {2, 3, 4}) {
        SCOPED_TRACE(int(state));
        Clear<KryTrapsCtrlObj>();
        auto* trap = Fresh<KryTrapCard>(72, state);
        trap->m_Charges = 1;
        EXPECT_FALSE(trap->Use(m_Hero.Get())) << "it needs a target";
        TargetAt(300);
        m_Game->m_PassiveBonus.Clear();
        // Without the bonus the traps carry the flag 4 at each level.
        EXPECT_EQ(trap->GetTrapFlags(), 4u);
        m_Game->m_PassiveBonus.AddInt(87, 1);
        // The bonus adds one bit that moves up with the level: 4 | 8 = 12, 4 | 16 = 20 and 4 | 32
        // = 36.
        EXPECT_EQ(trap->GetTrapFlags(), 4u | (8u << (state - 2)));
        ASSERT_TRUE(trap->Use(m_Hero.Get()));
        EXPECT_EQ(Objects<KryTrapsCtrlObj>().size(), 1u);
    }
}

TEST_F(CardClassTest, AnotherCardsUseEndsTheInvisibility) {
    auto* potion = Fresh<KryInvisibilityPotion>(64, 2);
    ASSERT_TRUE(potion);
    // The phase is started directly, so no use has been announced yet.
    potion->StartActive();
    KryUsableCard::NotifyCardUsed(potion);
    EXPECT_TRUE(potion->IsActive()) << "its own use";
    // The other card goes into slot 1 and leaves the potion in slot 0.
    KryCard* other = Found<KryCard>(0, 2, 1);
    KryUsableCard::NotifyCardUsed(other);
    EXPECT_FALSE(potion->IsActive());
}

TEST_F(CardClassTest, AntidoteCuresPoisonAndFrost) {
    auto* antidote = Fresh<KryAntidoteCard>(5, 2);
    ASSERT_TRUE(antidote);
    antidote->m_Charges = 2;
    m_Hero->SetPoisonTime(6.0f);
    ASSERT_TRUE(antidote->Use(m_Hero.Get()));
    // The timer need not be exactly 0; a rest of up to 0.02 s counts as cured.
    EXPECT_LE(m_Hero->m_PoisonTimer, 0.02f);
    EXPECT_EQ(m_Hero->m_HitPoints, 10) << "the cure does not sting";
    EXPECT_EQ(antidote->m_Charges, 1);
    // Without poison it still clears the frost.
    antidote->m_RechargeFraction = 0;
    // The poison is gone by now, so this use has the frost alone to cure.
    m_Player->SetFrozen(nullptr, true);
    ASSERT_TRUE(antidote->Use(m_Hero.Get()));
    EXPECT_FALSE(m_Player->IsFrozen());
}

TEST_F(CardClassTest, HealRefillsAVialEveryIntervalOfItsActivePhase) {
    auto* heal = Fresh<KryHealSpellCard>(9, 2);
    ASSERT_TRUE(heal);
    // A phase of 10 s written over the row's time leaves room for several intervals.
    for (f32& e : heal->m_Effect) e = 10.0f;
    const f32 interval = heal->m_Intervals[0];
    ASSERT_GT(interval, 0.0f);
    m_Hero->m_HitPoints = 2;
    ASSERT_TRUE(heal->Use(m_Hero.Get()));
    EXPECT_TRUE(heal->m_Light.Get()) << "the light round the hero";
    // Runs a little over two intervals in steps of 0.1 s; the extra 0.05 makes up for rounding.
    // With an interval of 1 s that is about 2.1 s, so two vials come back: 2 + 2 = 4.
    for (f32 t = 0; t < 2 * interval + 0.05f; t += 0.1f) heal->UpdateCard(0.1f);
    EXPECT_EQ(m_Hero->m_HitPoints, 4);
    // Off the bar the timer starts again and the light goes.
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, true, true);
    // The card notices in its own update that it is off the bar, so one update is needed before
    // the checks.
    heal->UpdateCard(0.1f);
    EXPECT_FLOAT_EQ(heal->m_VialTimer, 0.0f);
    EXPECT_FALSE(heal->m_Light.Get());
}

// A broken row with a vial interval of 0 gives no vials and lets the frame go on.
TEST_F(CardClassTest, AHealOfZeroIntervalRefillsNothingAndEnds) {
    auto* heal = Fresh<KryHealSpellCard>(9, 2);
    ASSERT_TRUE(heal);
    for (f32& e : heal->m_Effect) e = 10.0f;
    // All levels get the zero interval, so it does not matter which of them the card reads.
    for (f32& i : heal->m_Intervals) i = 0.0f;
    m_Hero->m_HitPoints = 2;
    ASSERT_TRUE(heal->Use(m_Hero.Get()));
    // A refill that took the interval off its timer until the timer fell below it would never
    // leave the first of these updates.
    for (int i = 0; i < 20; ++i) heal->UpdateCard(0.1f);
    EXPECT_EQ(m_Hero->m_HitPoints, 2);
}

TEST_F(CardClassTest, BladeThrowStrikesWithinItsReach) {
    for (u8 state : {2, 3, 4}) {
        SCOPED_TRACE(int(state));
        Clear<KryThrowCardObj>();
        for (auto* m : Objects<KryMonsterObj>()) m_Level->RemoveObject(m, 0);
        auto* blade = Fresh<KryThrowCard>(51, state);
        // The step is a share of the base reach, not a number of units: level 3 reaches var0 * (1
        // + 2 * var2).
        const f32 reach = KryCards::CardFloat(51, "var0") * (1.0f + f32(state - 2) * KryCards::CardFloat(51, "var2"));
        EXPECT_FLOAT_EQ(blade->GetRange(nullptr), reach);
        EXPECT_FALSE(blade->CanUse(m_Hero.Get())) << "nothing in reach";
        // The target stands just 20 units inside the reach, so a longer reach at the higher levels
        // is put to use.
        TargetAt(reach - 20.0f);
        ASSERT_TRUE(blade->Use(m_Hero.Get()));
        const auto made = Objects<KryThrowCardObj>();
        ASSERT_EQ(made.size(), 1u);
        // The damage is var3 times the level.
        EXPECT_EQ(made[0]->m_Damage, (state - 1) * Cell(51, "var3"));
        EXPECT_FLOAT_EQ(made[0]->m_StrikeRange, reach);
        EXPECT_EQ(made[0]->m_Targets.size(), 1u);
    }
}

TEST_F(CardClassTest, ViperCloakKeepsTheFloorWhileSlotted) {
    auto* cloak = Fresh<KryViperCloakCard>(15, 2);
    ASSERT_TRUE(cloak);
    // The floor comes on in the card's update, not when it is slotted.
    cloak->UpdateCard(0.1f);
    EXPECT_TRUE(cloak->m_FloorOn);
    m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, true, true);
    cloak->UpdateCard(0.1f);
    EXPECT_FALSE(cloak->m_FloorOn);
    // A second update off the bar must not switch it on again.
    cloak->UpdateCard(0.1f);
    EXPECT_FALSE(cloak->m_FloorOn) << "off the bar it stays off";
}

TEST_F(CardClassTest, ElementWeaponsGiveTheAttackTheirLookWhileSlotted) {
    for (auto [id, look] : std::vector<std::pair<u32, u8>>{{54, 1}, {62, 2}}) {
        SCOPED_TRACE(id);
        // Slotting the weapon is what sets the look, so the card itself is not needed here.
        Fresh<KryElementWeaponCard>(id, 2);
        EXPECT_EQ(m_Player->m_AttackLook, look);
        m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, true, true);
        EXPECT_NE(m_Player->m_AttackLook, look) << "off the bar the look is chosen again";
    }
}

TEST_F(CardClassTest, BothElementWeaponsTakeTurnsAndAFireMonsterOnlyGetsIce) {
    Fresh<KryElementWeaponCard>(54, 2);
    ASSERT_TRUE(Found<KryElementWeaponCard>(62, 2, 1));
    // Untargeted blows pick fire or ice at random.
    bool seen[3] = {};
    for (int i = 0; i < 40; ++i) {
        m_Player->ChooseAttackLook(nullptr);
        ASSERT_TRUE(m_Player->m_AttackLook == 1 || m_Player->m_AttackLook == 2);
        seen[m_Player->m_AttackLook] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
    // Against a fire monster the fire look gives way to ice and ice stays.
    KryMonsterObj* fiend = TargetAt(100);
    ASSERT_TRUE(fiend && fiend->m_TypeData);
    // The tags belong to the type data, which the monster only points to, so they are kept here
    // and put back before the test goes on.
    const u32 tags = fiend->m_TypeData->m_Tags;
    fiend->m_TypeData->m_Tags |= kTagFire;
    // Fire is set by hand, so that the next choice has to turn away from it.
    m_Player->SetAttackLook(1);
    m_Player->ChooseAttackLook(fiend);
    EXPECT_EQ(m_Player->m_AttackLook, 2);
    m_Player->ChooseAttackLook(fiend);
    EXPECT_EQ(m_Player->m_AttackLook, 2);
    fiend->m_TypeData->m_Tags = tags;
    // A disabled axe gives no fire look.
    Fresh<KryElementWeaponCard>(54, 2)->SetBossBlocked(true);
    m_Player->ChooseAttackLook(nullptr);
    EXPECT_EQ(m_Player->m_AttackLook, 0);
}

TEST_F(CardClassTest, SpecialArrowsLoadTheirKindWithTheQuiversBonus) {
    struct Case {
        u32 m_Id;
        u8 m_State;
        u8 m_Kind;
        s32 m_Arrows;
    };
    // Rows 16 (10 and 5 more a level, also for cards 21 and 26) and 29 (5 and 3).
    for (const Case& c : {Case{16, 2, 0, 10}, Case{21, 4, 1, 20}, Case{26, 3, 2, 15}, Case{29, 4, 3, 11}}) {
        SCOPED_TRACE(c.m_Id);
        auto* arrows = Fresh<KrySpecialArrowCard>(c.m_Id, c.m_State);
        ASSERT_TRUE(arrows);
        arrows->m_Charges = 3;
        EXPECT_EQ(m_Hero->m_AttackChoice, c.m_Kind) << "slotted with no attack chosen";
        // The arrows are emptied and the choice is set to 6, for no attack, so that both results
        // below come from the use.
        m_Hero->m_AttackChoiceEnabled[c.m_Kind] = 0;
        m_Hero->m_AttackChoice = 6;
        ASSERT_TRUE(arrows->Use(m_Hero.Get()));
        EXPECT_EQ(m_Hero->m_AttackChoiceEnabled[c.m_Kind], c.m_Arrows);
        EXPECT_EQ(m_Hero->m_AttackChoice, c.m_Kind);
        EXPECT_EQ(arrows->m_Charges, 2);
        EXPECT_FLOAT_EQ(m_Player->m_BowOffTime, 0.25f);
        m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, false);
        EXPECT_EQ(m_Hero->m_AttackChoice, 6) << "off the bar the attack is chosen again, and none is left";
    }
    // A level-1 quiver adds 5 a load; a load never passes 99.
    auto* quiver = Fresh<KryQuiverCard>(20, 2);
    auto* arrows = Found<KrySpecialArrowCard>(16, 3, 1);
    ASSERT_TRUE(quiver && arrows);
    // The quiver is asked through the hero, so the arrow cards need not know it.
    EXPECT_EQ(KryQuiverCard::GetBonus(m_Hero.Get()), 5);
    arrows->m_Charges = 3;
    arrows->UpdateCard(0.1f);
    m_Hero->m_AttackChoiceEnabled[0] = 90;
    ASSERT_TRUE(arrows->Use(m_Hero.Get()));
    EXPECT_EQ(m_Hero->m_AttackChoiceEnabled[0], 99) << "90 + 15 + 5";
    EXPECT_FALSE(arrows->CanUse(m_Hero.Get())) << "a full quiver";
    // Both reasons for a refusal go: the quiver has room and 100 s see the recharge through.
    m_Hero->m_AttackChoiceEnabled[0] = 10;
    arrows->UpdateCard(100.0f);
    EXPECT_TRUE(arrows->CanUse(m_Hero.Get())) << "recharged, with room in the quiver";
    // Tilting the slot gives up the choice, straightening takes it again.
    m_Hero->m_AttackChoice = 0;
    m_Hero->m_BlockedSlots = 1 << 2;
    arrows->OnSlotBlocked(true);
    EXPECT_EQ(m_Hero->m_AttackChoice, 6);
    m_Hero->m_BlockedSlots = 0;
    arrows->OnSlotBlocked(false);
    EXPECT_EQ(m_Hero->m_AttackChoice, 0);
    for (u8 state : {2, 3, 4}) {
        // The card is built again at each level in place; Fresh would empty the slots.
        arrows->Reset();
        arrows->CreateCommonVariant(state);
        for (int i = 0; i < 20; ++i) {
            const s32 ticks = arrows->RollPoisonTicks();
            // The roll is twice the state, give or take 1: 3 to 5 at level 1 and 7 to 9 at level
            // 3.
            EXPECT_GE(ticks, 2 * state - 1);
            EXPECT_LE(ticks, 2 * state + 1);
        }
    }
}

TEST_F(CardClassTest, FireAndIceBoltsRefillTheirCounter) {
    // Both cards are tried with the same class of hero.
    m_Hero->m_Class = 2;
    for (auto [id, kind] : std::vector<std::pair<u32, u8>>{{33, 4}, {40, 5}}) {
        for (u8 state : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << id << " at " << int(state));
            auto* bolts = Fresh<KryIceAndFireBoltCard>(id, state);
            ASSERT_TRUE(bolts);
            // Row 33 for both: 10 bolts and 5 more a level.
            const s32 most = 10 + 5 * (state - 2);
            EXPECT_EQ(bolts->GetMaxBolts(), most);
            // A few bolts are left over, which shows that a use fills the counter and does not add
            // to it: level 1 ends at 10, not at 13.
            m_Hero->m_AttackChoiceEnabled[kind] = 3;
            ASSERT_TRUE(bolts->Use(m_Hero.Get()));
            EXPECT_EQ(m_Hero->m_AttackChoiceEnabled[kind], most);
            EXPECT_EQ(m_Hero->m_AttackChoice, kind);
            EXPECT_FLOAT_EQ(bolts->GetVariantStateFactor(), state == 2 ? 0.33f : state == 3 ? 0.5f : 0.66f);
            bolts->UpdateCard(100.0f);
            // With the recharge over and the mana full, the full counter is the one reason left to
            // refuse.
            m_Hero->m_Mana = 100;
            EXPECT_FALSE(bolts->CanUse(m_Hero.Get())) << "the counter is full";
            m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, false, false);
            EXPECT_EQ(m_Hero->m_AttackChoice, 6) << "off the bar the attack is chosen again";
        }
    }
    // The bursts of the fire bolt: the timer runs down, and at 0 the burst is over.
    auto* fire = Fresh<KryIceAndFireBoltCard>(33, 2);
    // A burst of 7 that lasts 1.4 s; one charge is used while it runs.
    fire->StartBurst(1.4f, 7);
    EXPECT_TRUE(fire->UseBurstCharge());
    // A step of 1.5 s carries the timer past its end, and the charges not used are lost.
    fire->UpdateCard(1.5f);
    EXPECT_EQ(fire->m_BurstCount, 0);
    EXPECT_FALSE(fire->UseBurstCharge());
    for (int i = 0; i < 20; ++i) fire->UpdateCard(1.0f);
    // The timer runs on below 0 but stops at -10, however many seconds pass.
    EXPECT_FLOAT_EQ(fire->GetBurstTimer(), -10.0f);
}

TEST_F(CardClassTest, CurseLinksTheFarthestMonstersOfItsRadius) {
    // The curse's code for damage and links has to be installed before the first use.
    KryInstallCursedMonsters();
    auto* curse = Fresh<KryCurseCard>(69, 2);
    ASSERT_TRUE(curse);
    curse->m_Charges = 3;
    EXPECT_FALSE(curse->CanUse(m_Hero.Get())) << "it needs a target";
    KryMonsterObj* target = TargetAt(300);
    // Five monsters within 300 of the target, at 40, 80, ... 200; one beyond.
    std::vector<KryMonsterObj*> near;
    // The distances grow with the index, so the farthest monsters within the radius are the last
    // ones in the list.
    for (int i = 1; i <= 5; ++i) near.push_back(Spawn(101, target->m_X, target->m_Y + 40.0f * f32(i)));
    // This one is farther than the others but beyond the radius of 300, so it must stay unlinked.
    KryMonsterObj* far = Spawn(101, target->m_X, target->m_Y - 400.0f);
    EXPECT_FLOAT_EQ(curse->Radius(), 300.0f);
    EXPECT_EQ(curse->LinkCount(), 2);
    ASSERT_TRUE(curse->Use(m_Hero.Get()));
    auto* ctrl = KryCursedMonstersCtrlObj::Get();
    ASSERT_TRUE(ctrl);
    EXPECT_EQ(Objects<KryCursedMonstersCtrlObj>().size(), 1u);
    // Two links go to the farthest in reach: index 3 at 160 and index 4 at 200.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ctrl->HasLink(near[i], target), i >= 3) << i;
    EXPECT_FALSE(ctrl->HasLink(far, target));
    // Again: the two already linked do not count.
    curse->m_RechargeFraction = 0;
    ASSERT_TRUE(curse->Use(m_Hero.Get()));
    // The second curse adds to the controller that is there instead of setting out another.
    EXPECT_EQ(Objects<KryCursedMonstersCtrlObj>().size(), 1u);
    // With 3 and 4 taken, the next farthest are 1 at 80 and 2 at 120; index 0 at 40 is still free.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(ctrl->HasLink(near[i], target), i >= 1) << i;
    // A cursed monster is never linked to another.
    ctrl->AddLink(target, near[0]);
    EXPECT_FALSE(ctrl->HasLink(target, near[0]));
    // A hit on the cursed monster strikes the linked ones.
    Clear<KrySwistObj>();
    KryDamageRecord hit{1, 0, 0};
    target->Damage(m_Player.Get(), hit, m_Level.Get(), 0, 0);
    // Four monsters are linked by now, and each gets one strike.
    EXPECT_EQ(Objects<KrySwistObj>().size(), 4u);
}

TEST_F(CardClassTest, TheShadowSwordAddsPhantomSwingsAtTheMonstersRoundTheTarget) {
    // Row 50: strike radius 150 and 25 more a level; one phantom swing, two at level 3.
    struct Case {
        u8 state;
        size_t swings;
        u32 flags;
    } cases[] = {{2, 1, 0x81000}, {3, 1, 0x80000}, {4, 2, 0x80000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        ASSERT_TRUE(Fresh<KryShadowSwordCard>(50, c.state));
        KryMonsterObj* target = TargetAt(100);
        // All three stand within 150 units of the target, the smallest radius, so they are in
        // reach at each level.
        std::vector<KryMonsterObj*> near = {Spawn(101, target->m_X + 90, target->m_Y),
                                            Spawn(101, target->m_X, target->m_Y + 100),
                                            Spawn(101, target->m_X + 140, target->m_Y)};
        KryMonsterObj* far = Spawn(101, target->m_X + 700, target->m_Y);
        Clear<KrySwistObj>();
        // A first strike that cannot miss sets off the phantom swings; the test needs no attack of
        // the hero for it.
        KrySwistObj::Strike(m_Level.Get(), target, 0, KrySwistObj::kCannotMiss, KryDamageRecord{1, 0, 0}, nullptr,
                            KrySwistObj::kHandToHand, 1.0f);
        std::set<KryDungObj*> struck;
        // Thirty steps of 0.02 s give 0.6 s, enough for swings that come later than the first.
        for (int i = 0; i < 30; ++i) {
            m_Level->UpdateGridObjects(0.02f);
            for (KrySwistObj* s : Objects<KrySwistObj>()) {
                // Look 4 marks the phantom swings; the first strike is passed over.
                if (s->m_Look != 4) continue;
                // The bit 0x2000 may or may not be set, so it is masked out before the flags are
                // compared.
                EXPECT_EQ(s->m_SwingFlags & ~0x2000u, c.flags);
                EXPECT_NE(std::find(near.begin(), near.end(), s->m_Target.Get()), near.end()) << "round the target";
                // A swing lives for several steps; the set counts the monster it strikes once.
                struck.insert(s->m_Target.Get());
            }
        }
        EXPECT_EQ(struck.size(), c.swings);
        // The monsters are taken away, or the next level would find more of them round its target.
        for (KryMonsterObj* m : near) m_Level->RemoveObject(m, 0);
        m_Level->RemoveObject(far, 0);
        m_Level->RemoveObject(target, 0);
        Clear<KrySwistObj>();
    }
}

TEST_F(CardClassTest, MightyBlowLeapsAndStrikesByLevel) {
    struct Case {
        u8 m_State;
        f32 m_Delay;
        u32 m_Flags;
        u32 m_Look;
    };
    // The delay grows by 0.046875 s a level. The flags change between level 1 and level 2 and then
    // stay, while each level has its own look.
    for (const Case& c : {Case{2, 0.28125f, 0x3000, 1}, Case{3, 0.328125f, 0x3101, 10}, Case{4, 0.375f, 0x3101, 11}}) {
        SCOPED_TRACE(int(c.m_State));
        Clear<KryDelayedSwist>();
        auto* blow = Fresh<KryMightyBlowCard>(48, c.m_State);
        ASSERT_TRUE(blow);
        EXPECT_FALSE(blow->CanUse(m_Hero.Get())) << "it needs a target";
        KryMonsterObj* target = TargetAt(100);
        EXPECT_FLOAT_EQ(blow->GetStrikeDelay(), c.m_Delay);
        EXPECT_EQ(blow->GetStrikeFlags(false), c.m_Flags);
        // The argument adds one bit to the flags of the level and changes nothing else.
        EXPECT_EQ(blow->GetStrikeFlags(true), c.m_Flags | 0x2);
        ASSERT_TRUE(blow->Use(m_Hero.Get()));
        EXPECT_EQ(m_Hero->m_Mana, 100 - Cell(48, c.m_State == 2 ? "L1 Cost" : c.m_State == 3 ? "L2 Cost" : "L3 Cost"));
        const auto delayed = Objects<KryDelayedSwist>();
        ASSERT_EQ(delayed.size(), 1u);
        EXPECT_FLOAT_EQ(delayed[0]->m_Delay, c.m_Delay);
        // The swing waits inside the delayed object until the delay is over, so it is read from
        // there and not looked for in the level.
        auto* swing = dynamic_cast<KrySwistObj*>(delayed[0]->m_Swing.Get());
        ASSERT_TRUE(swing);
        EXPECT_EQ(swing->m_Look, c.m_Look);
        // The blow gains 1 damage for each level above the first.
        EXPECT_EQ(swing->m_Damage.m_Amount, Cell(48, "var0") + c.m_State - 2);
        // The delayed strike is set out at the target's place, where the leap ends.
        EXPECT_FLOAT_EQ(target->m_X, delayed[0]->m_X);
        m_Level->RemoveObject(target, 0);
    }
}

// The swings reach the mighty blow's leap and the ice bolt's burst through
// the slots the cards' start-up fills.
TEST_F(CardClassTest, TheSwingsLeapAndBurstThroughTheCards) {
    // The swings' code calls the cards through these two pointers; a null one would crash the
    // calls below.
    ASSERT_TRUE(KrySwistObj::s_LeapAt);
    ASSERT_TRUE(KrySwistObj::s_UseBoltBurst);
    Fresh<KryMightyBlowCard>(48, 3);
    KryMonsterObj* next = Spawn(101, m_Player->m_X + 200, m_Player->m_Y);
    // The leap gets its monster as an argument, so the hero needs no target and the card is not
    // used.
    KrySwistObj::s_LeapAt(next);
    const auto delayed = Objects<KryDelayedSwist>();
    ASSERT_EQ(delayed.size(), 1u) << "the hero leaps at the next monster";
    EXPECT_FLOAT_EQ(delayed[0]->m_X, next->m_X);
    auto* swing = dynamic_cast<KrySwistObj*>(delayed[0]->m_Swing.Get());
    ASSERT_TRUE(swing);
    // Level 2 of the mighty blow has look 10, as in the card's own test.
    EXPECT_EQ(swing->m_Look, 10u);

    auto* bolt = Fresh<KryIceAndFireBoltCard>(40, 2);
    ASSERT_TRUE(bolt);
    struct Step {
        bool m_Killed, m_Slotted;
        f32 m_TimerBefore;
        bool m_Used;
        s32 m_CountAfter;
    };
    // A kill starts a burst of 7 only once the last one has long run out;
    // under way each blow spends one while the card is ready.
    for (const Step& s :
         {Step{true, true, 0.0f, false, 0}, Step{false, true, -10.0f, false, 0}, Step{true, true, -10.0f, true, 6},
          Step{false, true, 1.4f, true, 5}, Step{false, false, 1.4f, false, 5}}) {
        SCOPED_TRACE(testing::Message() << s.m_Killed << s.m_Slotted << s.m_TimerBefore);
        // The slot stays empty from here on, so the step without the card has to come last.
        if (!s.m_Slotted) m_Hero->SetCardSlot(0, nullptr, nullptr, 1.0f, true, true);
        // The timer is set anew for each step: -10 is the value at which it comes to rest, so a
        // new burst may start, while 0 is too soon.
        bolt->m_BurstTimer = s.m_TimerBefore;
        EXPECT_EQ(KrySwistObj::s_UseBoltBurst(s.m_Killed), s.m_Used);
        EXPECT_EQ(bolt->m_BurstCount, s.m_CountAfter);
    }
}

// The robe grows an orb over V2 seconds (row 43: 6 s); meanwhile its bar
// shows the part of the regeneration left.
TEST_F(CardClassTest, TheMagicRobeShowsItsRegeneration) {
    auto* robe = Fresh<KryMagicRobeCard>(43, 3);
    ASSERT_TRUE(robe);
    EXPECT_FALSE(robe->IsActive());
    // The first short frame makes an orb and starts its regeneration, which shows as a full
    // recharge.
    CardFrame(0.01f);
    EXPECT_EQ(robe->m_LiveOrbs, 1);
    EXPECT_TRUE(robe->IsActive());
    EXPECT_FLOAT_EQ(robe->GetRechargeFraction(), 1.0f);
    EXPECT_FLOAT_EQ(robe->GetCooldownTime(nullptr), KryCards::CardFloat(43, "var2"));
    // Half of the time it takes to grow an orb has passed, so half of the bar is left.
    CardFrame(0.5f * KryCards::CardFloat(43, "var2"));
    EXPECT_NEAR(robe->GetRechargeFraction(), 0.5f, 1e-4f);
    EXPECT_TRUE(robe->IsActive());
}

TEST_F(CardClassTest, BootsProtectForATimeThatDrainsInFire) {
    auto* boots = Fresh<KryBootsCard>(2, 2);
    ASSERT_TRUE(boots);
    // Takes the protection time over for the level before it is read.
    boots->OnVariantStateSet(2);
    // Row 2: 3, 4, 5 seconds; below 1 s a pair protects for 1 s.
    EXPECT_FLOAT_EQ(boots->GetProtectionTime(), 3.0f);
    EXPECT_TRUE(boots->IsActive());
    boots->m_Effect[0] = 0.4f;
    EXPECT_FLOAT_EQ(boots->GetProtectionTime(), 1.0f);
    boots->m_Effect[0] = 3.0f;
    // The shown protection outside fire: the whole seconds and an eased fraction.
    EXPECT_NEAR(KryBootsCard::ShownValue(2.1f, true), 2.0899f, 1e-3f);
    // Asked for the eased form, 2.3 shows as a full 3; the plain form returns the value itself.
    EXPECT_FLOAT_EQ(KryBootsCard::ShownValue(2.3f, true), 3.0f);
    EXPECT_FLOAT_EQ(KryBootsCard::ShownValue(2.3f, false), 2.3f);
    // The hero stands outside fire in the test level: the protection stays full.
    boots->m_Left = 1.0f;
    boots->UpdateCard(0.25f);
    // Outside fire the protection comes back at 2 a second: 1 + 0.25 * 2 = 1.5.
    EXPECT_FLOAT_EQ(boots->m_Left, 1.5f);
    // Ten seconds are far more than the refill needs, so the value must stop at the full 3 s.
    for (int i = 0; i < 200; ++i) boots->UpdateCard(0.05f);
    EXPECT_FLOAT_EQ(boots->m_Left, 3.0f);
    EXPECT_FLOAT_EQ(boots->GetRechargeFraction(), 0.0f) << "nothing used";
}

// What the hero's, the swings' and the monsters' code read of the passive cards.
TEST_F(CardClassTest, PassiveCardsHoldTheValuesOfTheirLevel) {
    struct Case {
        // Holds the id with the chance and the amount for the levels 1 to 3, at the indexes 0 to
        // 2.
        u32 m_Id;
        f32 m_Chance[3];
        f32 m_Amount[3];
    };
    const Case cases[] = {
        {49, {0.2f, 0.3f, 0.4f}, {0, 0, 0}},          // bloody armour: orb chances
        {80, {0.2f, 0.2f, 0.2f}, {1, 2, 3}},          // electric helmet: chance and bolts
        {79, {0.05f, 0.15f, 0.25f}, {0.15f, 0.15f, 0.15f}},  // rabbit's foot: stun block, critical cut
        {50, {0, 0, 0}, {150, 175, 200}},             // shadow sword: strike radius
        {36, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.1f}}, // books: element chance
        {45, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.1f}},
        {57, {1, 3, 5}, {3, 4, 5}},                   // helmet: its two tables
    };
    for (const Case& c : cases) {
        for (u8 state : {2, 3, 4}) {
            SCOPED_TRACE(testing::Message() << c.m_Id << " at " << int(state));
            ForClassOf(c.m_Id);
            auto* card = Fresh<KryLevelTableCard>(c.m_Id, state);
            ASSERT_TRUE(card);
            // The hero's code looks the values up by id alone, so they come from the card that
            // Fresh has just slotted.
            EXPECT_FLOAT_EQ(KryHero::CardChance(c.m_Id), c.m_Chance[state - 2]);
            EXPECT_FLOAT_EQ(KryHero::CardAmount(c.m_Id), c.m_Amount[state - 2]);
        }
    }
    // The shadow sword's legend widens its strikes.
    auto* sword = Fresh<KryShadowSwordCard>(50, 3);
    // Adds a second variant with legend 67 behind the common one and makes it the current one, as
    // the legend counts only on the variant in use.
    sword->InsertObject(Variant(2, 3, {67}), VEK_GROUP_DEFAULT, 1);
    sword->SetCurrentVariant(sword->VariantAt(1));
    // The legend adds 30 percent to the radius of level 2: 175 * 1.3 = 227.5.
    EXPECT_FLOAT_EQ(sword->GetStrikeRadius(), 175.0f * 1.3f);
    auto* book = Fresh<KryBookOfFireCard>(36, 3);
    EXPECT_FLOAT_EQ(book->GetLevelValue(), 0.3f);
    for (u8 state : {2, 3, 4}) {
        auto* ring = Fresh<KryCorruptedRingCard>(14, state);
        // The chance is 0.2, 0.3 and 0.4 for the three levels.
        EXPECT_FLOAT_EQ(ring->GetResistChance(), 0.2f + 0.1f * f32(state - 2));
    }
    Fresh<KryDemonicRingCard>(13, 2);
    // The index picks the cell, here var1, of the ring that was just slotted.
    EXPECT_FLOAT_EQ(KryDemonicRingCard::SharedValue(1), KryCards::CardFloat(13, "var1"));
}

TEST_F(CardClassTest, TheHerosHitsSpendTheSpeedCrystalsUses) {
    auto* speed = Fresh<KrySpeedCard>(66, 2);
    ASSERT_TRUE(speed);
    speed->m_Charges = 2;
    ASSERT_TRUE(speed->Use(m_Hero.Get()));
    const s32 uses = speed->m_UsesLeft;
    // More than one use is needed to tell the first hit from the last.
    ASSERT_GT(uses, 1);
    // The hit names no source and still spends a use.
    m_Player->OnHitBySource(nullptr);
    EXPECT_EQ(speed->m_UsesLeft, uses - 1);
    // Starts at 1 for the hit already taken, so the loop ends with the last use.
    for (s32 i = 1; i < uses; ++i) m_Player->OnHitBySource(nullptr);
    EXPECT_EQ(speed->m_UsesLeft, 0);
    EXPECT_FALSE(speed->IsActive()) << "the last hit ends the phase";
    // A hit after the phase has ended must leave the count at 0 and not take it below.
    m_Player->OnHitBySource(nullptr);
    EXPECT_EQ(speed->m_UsesLeft, 0);
}

}  // namespace
}  // namespace KryTest

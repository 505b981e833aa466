// Drops on the game level: gold becomes a coin, piles or chalices by the
// game's limits; gold piles are taken by hovering, the rest by a click, with
// a floating text; a slot of no drop kind makes no drop; records read back
// and a record of no drop kind is refused. A card found reaches the
// collection and shows its reveal; a magic card shows as a notice once the
// hero has watched the reveal of one.

#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/dungeon/dungeon_hooks.h"
#include "game/generation/kry_dev_props.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_drop_holder.h"
#include "game/objects/kry_drop_obj.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace KryTest {
namespace {

// The reveals and notices the pick-ups asked for (the HUD's slots, faked).
struct Shown {
    Vek::Object* m_Card = nullptr;
    Vek::Object* m_Variant = nullptr;
    f32 m_X = 0, m_Y = 0;
    bool m_Unidentified = false;
    int m_Reveals = 0, m_Notices = 0;
};
Shown s_Shown;

class Drops : public ObjectsTest {
protected:
    KryDropObj* Gold(u16 amount, f32 x, f32 y) {
        auto* d = new KryDropObj();
        d->SetGoldAmount(amount);
        d->SetPos(x, y);
        d->m_Appear = 1.0f;
        return Add(d);
    }
    // A card drop of the hero's card of the id, appeared, in the level.
    KryDropObj* CardDrop(u32 id, f32 x, f32 y) {
        IKryCard* card = m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id);
        if (!card) return nullptr;
        auto* d = new KryDropObj();
        d->InitCardDrop(card->GetCardObject(), false);
        d->SetPos(x, y);
        d->m_Appear = 1.0f;
        return Add(d);
    }
    void FakeShows() {
        s_Shown = Shown();
        m_Faked = true;
        m_SavedReveal = KryGetGameHooks().m_RevealFoundCard;
        m_SavedNotice = KryGetCharacterRunHooks().m_ShowNewCard;
        KryGetGameHooks().m_RevealFoundCard = [](Vek::Object* card, Vek::Object* variant, f32 x, f32 y, bool u) {
            s_Shown.m_Card = card;
            s_Shown.m_Variant = variant;
            s_Shown.m_X = x;
            s_Shown.m_Y = y;
            s_Shown.m_Unidentified = u;
            ++s_Shown.m_Reveals;
            return true;
        };
        KryGetCharacterRunHooks().m_ShowNewCard = [](Vek::Object* variant, u32) {
            s_Shown.m_Variant = variant;
            ++s_Shown.m_Notices;
        };
    }
    void TearDown() override {
        if (m_Faked) {
            KryGetGameHooks().m_RevealFoundCard = m_SavedReveal;
            KryGetCharacterRunHooks().m_ShowNewCard = m_SavedNotice;
        }
        if (m_Hero) m_Hero->ResetCardsAndSlots();
        ObjectsTest::TearDown();
    }
    bool m_Faked = false;
    bool (*m_SavedReveal)(Vek::Object*, Vek::Object*, f32, f32, bool) = nullptr;
    void (*m_SavedNotice)(Vek::Object*, u32) = nullptr;

    // The cursor over the drop as the hovered object for one frame.
    void Hover(KryDungObj* obj, bool click) {
        m_Dungeon->m_HoveredInRange.Reset(obj);
        if (click) Press(kLeftMouse);
        Frame(0.05f);
        if (click) Release(kLeftMouse);
        m_Dungeon->m_HoveredInRange.Reset();
    }
};

TEST_F(Drops, GoldTakesTheKindItsAmountFits) {
    const u16 p = KryDropObj::LargestGoldPile(), c = KryDropObj::ChaliceGold();
    ASSERT_LT(p, c);
    struct Case {
        u16 m_Amount;
        u8 m_Kind;
        u16 m_Value;
        const char* m_Warning;
    };
    const Case cases[] = {
        {1, KryDropObj::kGoldCoin, 1, nullptr},
        {2, KryDropObj::kGoldSmall, 2, "too small gold amount"},
        {u16(p - 1), KryDropObj::kGoldLarge, u16(p - 1), nullptr},
        {p, KryDropObj::kGoldLarge, p, "chalice gold not enough"},
        {u16(c - 1), KryDropObj::kGoldLarge, p, "chalice gold not enough"},
        {u16(2 * c), KryDropObj::kChaliceLarge, u16(2 * c - (2 * c) % 250), nullptr},
        {u16(c + 10), KryDropObj::kChalice, u16(c + 10 - (c + 10) % 250), "not divisible by 250"},
    };
    for (const Case& k : cases) {
        VekTest::LogCapture log;
        Vek::RefPtr<KryDropObj> d(new KryDropObj());
        d->SetGoldAmount(k.m_Amount);
        EXPECT_EQ(d->m_Kind, k.m_Kind) << k.m_Amount;
        EXPECT_EQ(d->m_Value, k.m_Value) << k.m_Amount;
        EXPECT_NE(d->m_Sprite, 0) << k.m_Amount;
        if (k.m_Warning) EXPECT_TRUE(log.Contains(k.m_Warning)) << k.m_Amount;
    }
}

TEST_F(Drops, PilesAreTakenByHoveringChalicesByAClickEachWithItsText) {
    // The drop's own credit: the golden shower (the spells' tests) stays out.
    auto& shower = KryGetDungeonHooks().m_StartGoldenShower;
    const auto kept = shower;
    shower = nullptr;
    struct Restore {
        decltype(shower)& hook;
        decltype(kept) value;
        ~Restore() { hook = value; }
    } restore{shower, kept};
    const u16 c = KryDropObj::ChaliceGold();
    Vek::RefPtr<KryDropObj> pile(Gold(40, 400, 420));
    Vek::RefPtr<KryDropObj> chalice(Gold(c, 500, 420));
    Hover(pile.Get(), false);
    EXPECT_EQ(m_Hero->m_Gold, 40u);
    EXPECT_FALSE(pile->IsInGrid());
    Hover(chalice.Get(), false);
    EXPECT_EQ(m_Hero->m_Gold, 40u);
    EXPECT_TRUE(chalice->IsInGrid());
    Hover(chalice.Get(), true);
    EXPECT_EQ(m_Hero->m_Gold, 40u + c);
    std::vector<std::string> texts;
    for (KryTextObj* t : All<KryTextObj>()) texts.push_back(t->m_Text.c_str());
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"+" + std::to_string(c) + "\\s0", "+40\\s0"}));
}

// A single coin counts as crap collected, an upgrade card as an upgrade
// picked up; neither is counted as a boss met.
TEST_F(Drops, PickUpsRaiseTheirOwnCounters) {
    FakeShows();
    struct Case {
        const char* m_What;
        std::function<KryDropObj*()> m_Make;
        u32 m_Crap, m_Upgrades;
    };
    const Case cases[] = {
        {"one coin", [&] { return Gold(1, 400, 420); }, 1, 0},
        {"a pile", [&] { return Gold(40, 400, 420); }, 0, 0},
        {"an upgrade",
         [&] {
             auto* d = new KryDropObj();
             d->InitCardUpgrade(false);
             d->SetPos(400, 420);
             d->m_Appear = 1.0f;
             return Add(d);
         },
         0, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.m_What);
        const u32 crap = m_Hero->m_CrapCollected, upgrades = m_Hero->m_Statistics[KryCharacter::kStatUpgradePickUps];
        const u32 bosses = m_Hero->m_Statistics[KryCharacter::kStatBossesMet];
        Vek::RefPtr<KryDropObj> d(k.m_Make());
        ASSERT_TRUE(d);
        d->PickUp(m_Dungeon.Get(), false);
        EXPECT_EQ(m_Hero->m_CrapCollected, crap + k.m_Crap);
        EXPECT_EQ(m_Hero->m_Statistics[KryCharacter::kStatUpgradePickUps], upgrades + k.m_Upgrades);
        EXPECT_EQ(m_Hero->m_Statistics[KryCharacter::kStatBossesMet], bosses);
    }
}

// Types 1-5 and 7 are no slot types (the piles come from gold, charges from
// gold slots): no drop, one error each; a star is not dropped from a slot.
TEST_F(Drops, ASlotOfNoDropKindMakesNoDrop) {
    for (u16 type : {1, 2, 3, 4, 5, 7, 16, 20, 300}) {
        VekTest::LogCapture log;
        KryDropSlot slot{10, type};
        Vek::RefPtr<KryDropObj> d(KryDropHolder::CreateDropFromSlot(slot, false));
        if (d) d->Release();
        EXPECT_FALSE(d) << type;
        EXPECT_EQ(log.Count(type == KryDropObj::kStar ? "used to drop star" : "bad slot type"), 1) << type;
    }
    for (u16 type : {0, 9, 10, 11, 12, 13, 14, 15, 17}) {
        KryDropSlot slot{10, type};
        Vek::RefPtr<KryDropObj> d(KryDropHolder::CreateDropFromSlot(slot, false));
        ASSERT_TRUE(d) << type;
        d->Release();
        EXPECT_NE(d->m_Sprite, 0) << type;
    }
    // An upgraded holder turns an ingredient into three.
    KryDropSlot ingredient{0, KryDropObj::kIngredient};
    Vek::RefPtr<KryDropObj> three(KryDropHolder::CreateDropFromSlot(ingredient, true));
    ASSERT_TRUE(three);
    three->Release();
    EXPECT_EQ(three->m_Kind, KryDropObj::kIngredients);
    EXPECT_EQ(ingredient.m_Type, KryDropObj::kIngredients);
}

// The developer's props give an upgrade slot's rune or unidentified card
// each time ("8=0" the sun rune, "8=1" the moon rune, "8=4" an unidentified
// card); a value beyond the slot's room is refused.
TEST_F(Drops, TheDevelopersUpgradeSlotsGiveTheirRuneOrUnidentifiedCard) {
    const std::vector<KryDevProp> props = KryDevReadProps("10/0=60/8=0/8=1/8=4");
    ASSERT_EQ(props.size(), 1u);
    ASSERT_EQ(props[0].m_Slots.size(), 4u);
    struct Case {
        u16 m_Value, m_Sprite;
    };
    const Case cases[] = {{0, 131}, {1, 131}, {4, 530}};
    for (int round = 0; round < 8; ++round)
        for (u32 i = 0; i < 3; ++i) {
            const u32 word = props[0].m_Slots[i + 1];
            KryDropSlot slot{u16(word & 0xFFFFu), u16(word >> 16)};
            Vek::RefPtr<KryDropObj> d(KryDropHolder::CreateDropFromSlot(slot, false));
            ASSERT_TRUE(d) << i;
            d->Release();
            EXPECT_EQ(d->m_Kind, KryDropObj::kCardUpgrade) << i;
            EXPECT_EQ(d->m_Value, cases[i].m_Value) << "round " << round;
            EXPECT_EQ(d->m_Sprite, cases[i].m_Sprite) << "round " << round;
        }
    VekTest::LogCapture log;
    EXPECT_TRUE(KryDevReadProps("10/8=32768").empty());
    EXPECT_TRUE(log.Contains("is out of range"));
}

// A card the hero never had comes into his collection at card level 1 and
// shows its reveal 30 pixels above the drop; one whose variant is magic
// turns up unidentified, without the reveal; a card he holds is left as it
// is. Each drop is gone once picked up.
TEST_F(Drops, AFoundCardReachesTheCollectionAndShowsItsReveal) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"0", "KryPotionCard", "Potion", "0", "1", "20", "17", "14", "0",
                                                      "0", "0", "60", "90", "130", "0", "30", "40", "50", "0"},
                                                     {"1", "KryArtifactCard", "Charm", "0", "1", "0", "0", "0", "0",
                                                      "0", "0", "1", "2", "3", "0", "0", "0", "0", "0"}}));
    FakeShows();
    KryDropObj* drop = CardDrop(0, 500, 400);
    ASSERT_TRUE(drop);
    auto* potion = dynamic_cast<KryCard*>(m_Hero->GetCardById(0));
    ASSERT_TRUE(potion);
    EXPECT_EQ(potion->GetVariantCount(), 0u) << "never found";
    const Vek::Point2D_f32 at = m_Dungeon->WorldToScreen(500, 400);
    drop->PickUp(m_Dungeon.Get(), false);
    EXPECT_EQ(potion->GetVariantState(nullptr), 2) << "card level 1";
    ASSERT_EQ(s_Shown.m_Reveals, 1);
    EXPECT_EQ(s_Shown.m_Card, static_cast<Vek::Object*>(potion));
    EXPECT_EQ(s_Shown.m_Variant, static_cast<Vek::Object*>(potion->m_CurrentVariant));
    EXPECT_FLOAT_EQ(s_Shown.m_X, at.m_X);
    EXPECT_FLOAT_EQ(s_Shown.m_Y, at.m_Y - 30);
    EXPECT_FALSE(s_Shown.m_Unidentified);
    EXPECT_TRUE(All<KryDropObj>().empty());
    {
        VekTest::LogCapture log;
        CardDrop(0, 500, 400)->PickUp(m_Dungeon.Get(), false);
        EXPECT_TRUE(log.Contains("I already have this card..."));
        EXPECT_EQ(potion->GetVariantCount(), 1u);
        EXPECT_EQ(s_Shown.m_Reveals, 1);
    }
    auto* charm = dynamic_cast<KryCard*>(m_Hero->CreateCard(1));
    ASSERT_TRUE(charm);
    auto* magic = new KryCardVariant("Variant");
    magic->m_Rarity = 1;
    charm->InsertObject(magic, VEK_GROUP_DEFAULT, 1);
    charm->SetCurrentVariant(magic);
    CardDrop(1, 500, 400)->PickUp(m_Dungeon.Get(), false);
    EXPECT_EQ(charm->GetVariantState(nullptr), 1) << "found, not identified";
    EXPECT_EQ(s_Shown.m_Reveals, 1);
    EXPECT_TRUE(All<KryDropObj>().empty());
}

// A magic card drop grants a magic variant to one of the hero's cards: the
// first one shows its reveal, unidentified; once the hero has watched that,
// the next ones show as notices.
TEST_F(Drops, AMagicCardShowsItsRevealUntilOneWasWatchedThenANotice) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"1", "KryArtifactCard", "Charm", "0", "1", "0", "0", "0", "0",
                                                      "0", "0", "1", "2", "3", "0", "0", "0", "0", "0"}}));
    UseGlobals({{"drop_card_level_diff", 2.0f}});
    FakeShows();
    m_Hero->m_Level = 20;
    IKryCard* charm = m_Hero->CreateCard(1);
    ASSERT_TRUE(charm);
    charm->AdvanceLevel();
    for (const bool watched : {false, true}) {
        SCOPED_TRACE(watched);
        m_Hero->m_NoticeFlags[0] = watched;
        const Shown before = s_Shown;
        auto* d = new KryDropObj();
        ASSERT_TRUE(d->InitOtherType(KryDropObj::kMagicCard));
        d->SetPos(500, 400);
        d->m_Appear = 1.0f;
        ASSERT_TRUE(Add(d));
        ASSERT_EQ(d->m_Kind, KryDropObj::kMagicCard);
        d->PickUp(m_Dungeon.Get(), false);
        EXPECT_EQ(s_Shown.m_Reveals, before.m_Reveals + (watched ? 0 : 1));
        EXPECT_EQ(s_Shown.m_Notices, before.m_Notices + (watched ? 1 : 0));
        if (!watched) {
            EXPECT_EQ(s_Shown.m_Card, charm->GetCardObject());
            EXPECT_TRUE(s_Shown.m_Unidentified);
        }
    }
}

TEST_F(Drops, RecordsReadBackAndAKindOfNoDropIsRefused) {
    KryDropObj* pile = Gold(30, 400, 420);
    pile->m_Appear = -0.5f;
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KryDropObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->m_Kind, pile->m_Kind);
    EXPECT_EQ(back[0]->m_Value, 30);
    EXPECT_EQ(back[0]->m_Sprite, pile->m_Sprite);
    EXPECT_FLOAT_EQ(back[0]->m_Appear, -0.5f);
    loaded->ClearAllObjects();

    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(pile->Serialize(&out, m_Dungeon.Get()));
    // The kind byte sits before the card id (s16) at the end.
    std::vector<u8> bytes = out.m_File->m_Data;
    for (u8 kind : {u8(KryDropObj::kStar), u8(20), u8(255)}) {
        bytes[bytes.size() - 3] = kind;
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = bytes;
        VekTest::LogCapture log;
        Vek::RefPtr<KryDropObj> bad(new KryDropObj());
        EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get())) << u32(kind);
        EXPECT_TRUE(log.Contains("no drop of kind")) << u32(kind);
    }
}

}  // namespace
}  // namespace KryTest

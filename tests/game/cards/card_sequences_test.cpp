// The flight of a collected charge to its card and the destruction of cards
// lost at the hero's death.

#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_collect.h"
#include "game/cards/kry_destroy_card_sequence.h"
#include "game/objects/kry_drop_obj.h"
#include "tests/game/cards/card_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

namespace KryTest {
namespace {

// A HUD layer that holds what is put into it.
class TestHud : public Vek::AppObject {
public:
    // Group 0 is the member m_Children, so whatever is put into the layer's default group can be
    // counted through m_Children.Size().
    TestHud() : Vek::AppObject("hud") {
        SetGroupCount(1);
        SetGroup(0, &m_Children);
    }
    // Passes the time on to what the layer holds. In the tests that use the layer nothing else
    // advances the flights and the sequence, so time stands still between calls.
    bool Update(VekTime dt) override {
        m_Children.Update(dt);
        return true;
    }
    Vek::AppObjectGroup m_Children;
};

class CardSequenceTest : public CardTest {
protected:
    // The hooks are copied after the base set-up, so TearDown brings back exactly what that set-up
    // left in place.
    void SetUp() override {
        CardTest::SetUp();
        m_SavedGame = KryGetGameHooks();
        m_SavedCards = KryGetCardHooks();
        s_Hud = new TestHud();
    }
    // The layer's contents are released before the base tear-down because an effect or sequence
    // that goes early still acts on its cards: it hands over its charge or destroys them. The hero
    // who owns those cards must still be there.
    void TearDown() override {
        KryGetGameHooks() = m_SavedGame;
        KryGetCardHooks() = m_SavedCards;
        if (s_Hud) s_Hud->ReleaseGroups(false);
        s_Hud = nullptr;
        CardTest::TearDown();
    }
    void UseHud() {
        KryGetGameHooks().m_HudLayer = [] { return static_cast<Vek::AppObject*>(s_Hud.Get()); };
    }
    // Static because the hook in UseHud is a lambda without captures and cannot reach the
    // fixture's members.
    static inline Vek::RefPtr<TestHud> s_Hud;
    KryGameHooks m_SavedGame;
    KryCardHooks m_SavedCards;
};

TEST_F(CardSequenceTest, ACollectedChargeFliesToItsSlotAndArrives) {
    KryCardHooks& hooks = KryGetCardHooks();
    // Slot 3 gives x = 100 + 60 * 3 = 280, the target checked below.
    hooks.m_GetSlotPosition = [](s32 slot, f32& x, f32& y) {
        x = 100.0f + 60.0f * f32(slot);
        y = 650.0f;
        return true;
    };
    hooks.m_GetLowerBarCentre = [](f32& x, f32& y) {
        x = 640;
        y = 680;
        return true;
    };
    auto* item = Found<KryItemCard>(20, 2, 3);
    Vek::RefPtr<KryCardDropCollectEffect> flight(new KryCardDropCollectEffect("drop", 133, item, 400, 300));
    EXPECT_EQ(flight->m_Target.m_X, 280.0f);
    EXPECT_EQ(flight->m_Target.m_Y, 650.0f);
    // The control point lies 85 % of the way, lifted, give or take 100 units.
    EXPECT_NEAR(flight->m_Control.m_X, 0.15f * 400 + 0.85f * 280, 100.0f);
    // Worked through: x = 60 + 238 = 298; y = 45 + 552.5 = 597.5, less a lift of 480 - 28.125 =
    // 451.875, which gives 145.625.
    EXPECT_NEAR(flight->m_Control.m_Y, 0.15f * 300 + 0.85f * 650 - ((280.0f - 400.0f) / 1280.0f * 300 + 480), 100.0f);
    flight->Update(0.3f);
    EXPECT_EQ(item->m_Charges, 1) << "in flight";
    EXPECT_TRUE(flight->m_Late == false);
    // Progress passes 1 in one update: at the target, and the charge is there.
    flight->Update(0.5f);
    EXPECT_EQ(flight->m_Position.m_X, 280.0f);
    EXPECT_TRUE(flight->m_Done);
    EXPECT_EQ(item->m_Charges, 2);
    // Releasing an unfinished effect also gives the charge (checked at the end of this test), so a
    // landed one must not give it a second time.
    flight = nullptr;
    EXPECT_EQ(item->m_Charges, 2) << "given once";
    // A card at its maximum still gets the flight; the count stays.
    item->SetCharges(4);
    flight = new KryCardDropCollectEffect("drop", 133, item, 400, 300);
    // Four is the maximum of card 20 at level 1, so the arriving charge has no room and is
    // dropped.
    flight->Update(1.0f);
    EXPECT_EQ(item->m_Charges, 4);
    // A card off the bar: the middle of the bar; an effect gone early gives its charge.
    m_Hero->SetCardSlot(3, nullptr, nullptr, 1, true, true);
    item->SetCharges(1);
    flight = new KryCardDropCollectEffect("drop", 133, item, 400, 300);
    // The slot hook would still answer true; 640 comes from the bar's centre because the card has
    // no slot to ask for.
    EXPECT_EQ(flight->m_Target.m_X, 640.0f);
    flight = nullptr;
    EXPECT_EQ(item->m_Charges, 2);
    // The picture's scale.
    EXPECT_FLOAT_EQ(KryCardDropCollectEffect::ScaleAt(0.25f), 1.25f);
    EXPECT_FLOAT_EQ(KryCardDropCollectEffect::ScaleAt(0.95f), 1.0f);
    EXPECT_FLOAT_EQ(KryCardDropCollectEffect::ScaleAt(1.0f), 0.0f);
}

TEST_F(CardSequenceTest, ADropsChargeFliesWhereAHudLayerIsAndComesAtOnceWithout) {
    auto* item = Found<KryItemCard>(20, 2, 0);
    for (bool hud : {false, true}) {
        SCOPED_TRACE(hud);
        if (hud) UseHud();
        item->SetCharges(1);
        Vek::RefPtr<KryDropObj> drop(new KryDropObj());
        drop->InitCardDrop(item, true);
        drop->SetPos(900, 400);
        m_Level->AddObject(drop.Get(), false);
        drop->PickUp(m_Level.Get(), true);
        // Without a layer the pick-up itself raises the count from 1 to 2. With one the count
        // waits at 1 until the flight lands.
        EXPECT_EQ(item->m_Charges, hud ? 1 : 2);
        if (!hud) continue;
        ASSERT_EQ(s_Hud->m_Children.Size(), 1u);
        for (int i = 0; i < 10; ++i) s_Hud->Update(0.1f);
        EXPECT_EQ(item->m_Charges, 2);
        // The flight has landed within the first second, but the effect stays in the layer for its
        // trail and leaves by 1.5 s at the latest.
        for (int i = 0; i < 5; ++i) s_Hud->Update(0.1f);
        EXPECT_EQ(s_Hud->m_Children.Size(), 0u) << "the effect went once its trail faded";
    }
}

TEST_F(CardSequenceTest, LostCardsRiseBurstAndLoseTheirVariantInTurn) {
    UseHud();
    // An item at level 3 (magic) over a common level 1, a spell, an artifact with a death slot.
    auto* item = Found<KryItemCard>(20, 2, 0);
    // State 4 is level 3, whose maximum of 12 charges the item is filled to. Only this current
    // variant is to be lost; the common one from Found stays in the card and takes over.
    KryCardVariant* magic = Variant(1, 4, {});
    item->InsertObject(magic, VEK_GROUP_DEFAULT, 1);
    item->SetCurrentVariant(magic);
    item->SetCharges(12);
    auto* spell = Found<KrySpellCard>(9, 3, 1);
    auto* artifact = Found<KryArtifactCard>(24, 2, 2);
    // Both fields are set to values that differ from the cleared ones, so the checks at the end
    // show that the destruction resets them.
    artifact->m_PreDeathSlot = 2;
    artifact->m_Imposed = true;
    KryDestroyCardSequence* sequence = KryStartCardDestruction();
    ASSERT_TRUE(sequence);
    // The order of adding sets the order of loss in reverse: the timers share a limit of 2 s and
    // each later card starts 0.3 s further on, so the artifact goes first and the item last.
    sequence->AddCard(item, {100, 650, 0});
    sequence->AddCard(spell, {160, 650, 0});
    sequence->AddCard(artifact, {220, 650, 0});
    {
        VekTest::LogCapture log;
        // A second start while one sequence runs returns the running one and logs it, so two never
        // compete for the same cards.
        EXPECT_EQ(KryStartCardDestruction(), sequence);
        EXPECT_TRUE(log.Contains("Card destruction singleton exists"));
    }
    // Timers 0, 0.3, 0.6: destroyed after 2.0, 1.7 and 1.4 s; each rises 200 units in its first second.
    struct Step {
        f32 m_At;
        bool m_Item, m_Spell, m_Artifact;
    };
    f32 t = 0;
    // The checkpoints lie between the losses at 1.4, 1.7 and 2.0 s, at least one frame of 0.1 s
    // away from the nearest, so that summed rounding cannot tip a result.
    for (const Step& s : {Step{1.3f, true, true, true}, Step{1.5f, true, true, false}, Step{1.8f, true, false, false},
                          Step{2.1f, false, false, false}}) {
        // The small slack keeps the rounding of repeated 0.1f steps from adding a frame.
        while (t < s.m_At - 1e-4f) {
            s_Hud->Update(0.1f);
            t += 0.1f;
        }
        SCOPED_TRACE(t);
        // The item is judged by its rarity, not by a missing variant: it falls back to its common
        // one, while the other two cards are left with none.
        EXPECT_EQ(item->GetRarity(nullptr) == 1, s.m_Item);
        EXPECT_EQ(spell->GetCurrentVariant() != nullptr, s.m_Spell);
        EXPECT_EQ(artifact->GetCurrentVariant() != nullptr, s.m_Artifact);
        if (s.m_Item) EXPECT_EQ(Vek::Root::Get()->GetInput().m_InputBlocked, 1) << "no input meanwhile";
    }
    ASSERT_EQ(sequence->m_Cards.size(), 0u);
    EXPECT_EQ(item->GetVariantState(nullptr), 2) << "the common variant is left";
    EXPECT_EQ(item->m_Charges, 4) << "cut to level 1's maximum";
    EXPECT_EQ(artifact->m_PreDeathSlot, -1);
    EXPECT_FALSE(artifact->m_Imposed);
    // The sequence ends a second after the last card.
    f32 closing = 0;
    // The limit of 5 s makes a sequence that does not end fail the check below instead of hanging
    // the test.
    while (s_Hud->m_Children.Size() > 0 && closing < 5) {
        s_Hud->Update(0.05f);
        closing += 0.05f;
    }
    // With t at about 2.1 the last card went 0.1 s ago, so about 0.9 s remain. The tolerance
    // covers two frames of 0.05 s.
    EXPECT_NEAR(closing, 1.0f - (t - 2.0f), 0.11f);
    EXPECT_FALSE(KryDestroyCardSequence::Get());
}

TEST_F(CardSequenceTest, ASequenceTornDownEarlyStillDestroysItsCards) {
    auto* item = Found<KryItemCard>(20, 3, 0);
    item->SetCharges(5);
    {
        // Held by this pointer alone and not put into a layer, so the end of the block destroys it
        // 0.5 s into the 2 s its card would need.
        Vek::RefPtr<KryDestroyCardSequence> sequence(new KryDestroyCardSequence());
        sequence->AddCard(item, {100, 650, 0});
        sequence->Update(0.5f);
        EXPECT_TRUE(item->GetCurrentVariant());
    }
    EXPECT_FALSE(item->GetCurrentVariant());
    EXPECT_EQ(item->m_Charges, 1) << "without a variant: one charge";
}

}  // namespace
}  // namespace KryTest

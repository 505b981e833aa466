// A lower-bar card widget in the fixture's level: a use from its slot lights
// the slot's key and lets the hero flourish his weapon, and a card the mana
// cannot hold lies face down until the cursor rests on it.

#include "engine/animation/hier_instance.h"
#include "engine/core/root/input_source.h"
#include "engine/core/root/root.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/movers/action_movers.h"
#include "tests/game/cards/card_fixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace KryTest {
namespace {

// One call of the peripherals hook, kept with the key and the colour it was given.
struct Lit {
    u8 key;
    u32 colour;
};
// The hook is a plain function pointer, so the lambda put into it can capture nothing and needs a
// list at namespace scope. SetUp and TearDown both empty it, so no call leaks into the next test.
std::vector<Lit> s_Lit;

class BarWidgetTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // The hook in place is kept before it is replaced, and TearDown puts it back.
        m_SavedCast = KryGetGameHooks().m_CastOnPeripherals;
        KryGetGameHooks().m_CastOnPeripherals = [](u8 key, u32 colour) { s_Lit.push_back({key, colour}); };
        s_Lit.clear();
        const Vek::InputState& in = Vek::Root::Get()->m_Input;
        m_SavedCursor = {in.m_CursorX, in.m_CursorY};
        m_Widget = new KryCardWidget("slot", 500, 500);
        m_Widget->SetLocation(KryCardWidget::kLocationBar);
        m_Widget->SetSize(100, 150);
    }
    void TearDown() override {
        // The widget's reference is dropped before CardTest::TearDown takes the fixture apart.
        m_Widget = nullptr;
        KryGetGameHooks().m_CastOnPeripherals = m_SavedCast;
        s_Lit.clear();
        Vek::Root* root = Vek::Root::Get();
        root->OnInputEvent(Vek::kInputCursorInWindow, 0, 0);
        root->m_Input.m_CursorX = m_SavedCursor.first;
        root->m_Input.m_CursorY = m_SavedCursor.second;
        CardTest::TearDown();
    }
    void Bind(KryCard* card, s32 slot) {
        m_Widget->SetCard(card);
        // The widget holds the slot in two fields, and both are set so that they agree.
        m_Widget->m_Slot = u8(slot);
        m_Widget->m_BarSlot = slot;
    }
    void Cursor(f32 x, f32 y) {
        Vek::Root* root = Vek::Root::Get();
        // The event puts the cursor in the window; TearDown sends it with 0 to take the cursor out
        // again.
        root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
        root->m_Input.m_CursorX = s32(x);
        root->m_Input.m_CursorY = s32(y);
    }
    // The movers of the hero's body that flourish his weapon.
    int Flourishes() const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum counts the movers for which the cast succeeds.
        for (Vek::HierMover* m = m_Player->m_HierInst->GetFirstMover(); m; m = m->GetNext())
            n += dynamic_cast<KryHierPartMover*>(m) != nullptr;
        return n;
    }

    void (*m_SavedCast)(u8, u32) = nullptr;
    std::pair<s32, s32> m_SavedCursor;
    Vek::RefPtr<KryCardWidget> m_Widget;
};

TEST_F(BarWidgetTest, AUseFromTheBarLightsTheSlotsKeyAndTheMarkedCardsFlourish) {
    // Flourishes walks the movers of this instance, so the hero needs one before the first count.
    // The last line of the test takes it away again.
    m_Player->ReplaceHierarchyInstance(m_Figure->CreateInstance());
    m_Hero->m_HitPoints = 5;
    // The entry read for a slot is slot + 11: slot 2 finds its key at 13 and slot 9 at 20.
    m_Game->m_KeyTable[13] = '3';
    m_Game->m_KeyTable[20] = '0';
    // Spell 9 asks for the hero's cast; the health potion does not.
    struct Case {
        u32 id;
        s32 slot;
        u8 key;
        u32 colour;
        int flourishes;
    } cases[] = {{9, 2, '3', 0xFF0000FFu, 1}, {0, 9, '0', 0xFFFF0000u, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        s_Lit.clear();
        KryCard* card = Found(c.id, 2, c.slot);
        Bind(card, c.slot);
        // A mover of the earlier case may still be on the body, so the test compares the counts
        // before and after the use.
        const int before = Flourishes();
        const u32 spent = m_Hero->m_CardsSpent;
        m_Widget->UseCard();
        ASSERT_TRUE(card->GetRechargeFraction() > 0) << "used";
        EXPECT_EQ(m_Hero->m_CardsSpent, spent + 1) << "the stats count the card";
        ASSERT_EQ(s_Lit.size(), 1u);
        EXPECT_EQ(s_Lit[0].key, c.key);
        EXPECT_EQ(s_Lit[0].colour, c.colour);
        EXPECT_EQ(Flourishes() - before, c.flourishes);
        EXPECT_GT(m_Widget->m_PulseTime, 0.0f);
    }
    // A use that fails lights nothing and moves nothing.
    s_Lit.clear();
    KryCard* heal = Found(9, 2, 2);
    Bind(heal, 2);
    // One mana is less than the spell costs, so the use fails.
    m_Hero->m_Mana = 1;
    const int before = Flourishes();
    const u32 spent = m_Hero->m_CardsSpent;
    m_Widget->UseCard();
    EXPECT_TRUE(s_Lit.empty());
    EXPECT_EQ(m_Hero->m_CardsSpent, spent);
    EXPECT_EQ(Flourishes(), before);
    m_Player->ReplaceHierarchyInstance(nullptr);
}

TEST_F(BarWidgetTest, AManaBlockedCardLiesFaceDownUntilTheCursorRestsOnIt) {
    KryCard* orb = Found(24, 2, 0);
    Bind(orb, 0);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            // Each turn is one frame of 0.05 s: the widget updates first, then the input closes
            // its frame.
            m_Widget->UpdateAt(0.05f, 0, 0, 0);
            Vek::Root::Get()->m_Input.EndFrame(0.05f, 1920, 1080);
        }
    };
    Cursor(100, 100);
    frames(2);
    EXPECT_EQ(m_Widget->m_TurnFactor, 0.0f) << "a card the mana holds shows its face";
    orb->SetBlockFlag(1);
    // Two frames are 0.1 s, which at 10 a second turns the card by 1 of the 2 that make a full
    // turn.
    frames(2);
    EXPECT_NEAR(m_Widget->m_TurnFactor, 1.0f, 1e-4f) << "it turns over at 10 a second";
    frames(2);
    EXPECT_EQ(m_Widget->m_TurnFactor, 2.0f) << "its back shows";
    Cursor(500, 500);
    // Four frames turn it by 0.05 * 4 * 10 = 2, the whole way back.
    frames(4);
    EXPECT_EQ(m_Widget->m_TurnFactor, 0.0f) << "pointed at, it shows its face";
    Cursor(100, 100);
    frames(4);
    EXPECT_EQ(m_Widget->m_TurnFactor, 2.0f);
    orb->SetBlockFlag(0);
    frames(4);
    EXPECT_EQ(m_Widget->m_TurnFactor, 0.0f) << "freed, it turns back up";
}

}  // namespace
}  // namespace KryTest

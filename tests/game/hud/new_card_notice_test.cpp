// The notice of a new card: it slides in over the lower bar showing its back,
// turns over to its face with a flash, waits while the player points at it
// and then leaves for the screen's corner. A click on it puts the card into
// the first free slot of the bar, a drag onto a slot into that slot; either
// way the notice lets go of the card and goes.

#include "game/app/character/kry_character_run.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class NewCardNoticeTest : public KryTest::HudLayerTest {
protected:
    NewCardNoticeTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Game->LoadTables();
        m_Hero->SetCardSlots(3);
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        if (bar) bar->Show(0);
        Cursor(5, 5);
        for (int i = 0; i < 40; ++i) Frame();
    }
    ~NewCardNoticeTest() override { m_Hero->ResetCardsAndSlots(); }
    static void Cursor(f32 x, f32 y) {
        Vek::InputState& input = Vek::Root::Get()->GetInput();
        input.m_CursorX = s32(x);
        input.m_CursorY = s32(y);
    }
    static void Button(u8 state) { Vek::Root::Get()->GetInput().m_Keys[Vek::VK_LBUTTON] = state; }
    // The notice of the hero's card of the id, found at card level 1; the
    // widget once it has started (it queues first).
    KryCardWidget* Notice(u32 id) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
        if (!card) return nullptr;
        card->AdvanceLevel();
        const auto show = KryGetCharacterRunHooks().m_ShowNewCard;
        if (!show) return nullptr;
        show(card->m_CurrentVariant, id);
        const auto& members = m_Hud->m_NewCards.Members();
        auto* w = members.empty() ? nullptr : Vek::VekCast<KryCardWidget>(members.back());
        for (int i = 0; i < 120 && w && w->m_RevealClock < 0; ++i) Frame(1.0f / 60);
        return w;
    }
    bool Shown(KryCardWidget* w) const {
        for (Vek::AppObject* o : m_Hud->m_NewCards.Members())
            if (o == w) return true;
        return false;
    }
};

TEST_F(NewCardNoticeTest, TheNoticeTurnsOverToItsFaceAndWaitsWhileThePlayerPointsAtIt) {
    Vek::RefPtr<KryCardWidget> w(Notice(0));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_Location, KryCardWidget::kLocationNotify);
    EXPECT_FLOAT_EQ(w->m_TurnFactor, 2.0f) << "its back up";
    for (int i = 0; i < 90; ++i) Frame(1.0f / 60);
    EXPECT_FLOAT_EQ(w->m_TurnFactor, 4.0f) << "its face up";
    EXPECT_TRUE(w->m_RevealFlashed);
    ASSERT_TRUE(w->IsRevealing());
    EXPECT_TRUE(w->m_Flags & KryCardWidget::kFlagAvailable);
    // Pointed at, it waits.
    Cursor(w->m_Position.m_X, w->m_Position.m_Y);
    for (int i = 0; i < 300; ++i) Frame(1.0f / 60);
    EXPECT_TRUE(w->IsRevealing()) << w->m_RevealClock;
    EXPECT_TRUE(Shown(w.Get()));
    // Left alone, it goes.
    Cursor(5, 5);
    for (int i = 0; i < 360; ++i) Frame(1.0f / 60);
    EXPECT_FALSE(Shown(w.Get()));
    EXPECT_EQ(dynamic_cast<KryCard*>(m_Hero->GetCardById(0))->GetSlot(), -1) << "the card stays in the collection";
}

TEST_F(NewCardNoticeTest, AClickPutsTheCardIntoTheFirstFreeSlotADragIntoTheSlotItIsDroppedOn) {
    for (const bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "dragged onto slot 1" : "clicked");
        m_Hero->ResetCardsAndSlots();
        Vek::RefPtr<KryCardWidget> w(Notice(0));
        ASSERT_TRUE(w);
        for (int i = 0; i < 90; ++i) Frame(1.0f / 60);
        ASSERT_TRUE(w->IsRevealing());
        KryCard* card = w->GetCard();
        ASSERT_TRUE(card);
        Cursor(w->m_Position.m_X, w->m_Position.m_Y);
        Frame(1.0f / 60);
        Button(Vek::kKeyDown | Vek::kKeyPressed);
        Frame(1.0f / 60);
        Button(Vek::kKeyDown);
        s32 slot = 0;
        if (drag) {
            const auto barWidget = KryGetCardHooks().m_BarWidget;
            KryCardWidget* target = barWidget ? barWidget(1) : nullptr;
            ASSERT_TRUE(target);
            Cursor(target->m_ScreenPos.m_X, target->m_ScreenPos.m_Y);
            for (int i = 0; i < 30; ++i) Frame(1.0f / 60);
            slot = 1;
        }
        Button(Vek::kKeyReleased);
        Frame(1.0f / 60);
        Button(0);
        for (int i = 0; i < 30; ++i) Frame(1.0f / 60);
        EXPECT_EQ(card->GetSlot(), slot);
        EXPECT_EQ(m_Hero->m_CardSlots[slot].Get(), static_cast<Vek::Object*>(card));
        EXPECT_FALSE(Shown(w.Get())) << "the notice let go of its card";
        Cursor(5, 5);
        for (int i = 0; i < 60; ++i) Frame(1.0f / 60);
    }
}

}  // namespace

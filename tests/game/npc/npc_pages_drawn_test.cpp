// The town NPC window's pages as drawn on the offscreen GL device from the
// built packages, each in a plain frame standing for the window: the
// sage's list with its cards, a reveal on its way, the rune sale with its
// runes, the upgrade page with its card and rune slots, the upgrade's
// animation, the slot question, and the charging page's grid.

#include "engine/core/root/root.h"
#include "engine/gui/gui_frame.h"
#include "engine/gui/gui_widget.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_gui_upgrade_card_sequence.h"
#include "game/gui/npc/kry_sell_runes_controls.h"
#include "game/gui/widgets/kry_gui_list_box.h"
#include "game/npc/kry_gui_charge_widget.h"
#include "game/npc/kry_gui_confirm_frames.h"
#include "game/npc/kry_gui_identify_controls.h"
#include "game/npc/kry_gui_upgrade_controls.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "game/npc/kry_npc_install.h"
#include "tests/game/hud/hud_cards_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace KryTest;

// These tests draw one town page at a time and check the picture where the page's own widgets say
// they stand. Each test first gives the hero the cards, runes and gold that the page will show;
// the Host helper then loads the layout into a plain frame, puts it in the layer and runs frames
// until it has settled. The layer is drawn into a pixel buffer, kept under a name, and bright
// pixels are counted around a widget's screen position. Tests with an animation draw again at
// later moments. The slot question opens its own frame instead of using Host.
class NpcPagesDrawnTest : public HudCardsGlTest {
protected:
    // The page's top left corner on screen: Host puts the frame at (kX - 20, kY - 100) = (100, 60)
    // and the page at (20, 100) inside it, so the offsets cancel to (120, 160).
    static constexpr f32 kX = 120, kY = 160;
    void SetUp() override {
        HudCardsGlTest::SetUp();
        KryInstallNpc();
        m_Hero->m_Level = 30;
        m_Layer = new KryGUILayer("KryGUI");
    }
    // The order matters: the window goes while the hero's cards still exist, since its widgets
    // refer to them, and the base's teardown comes last because the layer and hero are used until
    // then. The window is null in a test that never called Host.
    void TearDown() override {
        if (m_Window) m_Layer->RemoveObject(m_Window.Get());
        m_Window = nullptr;
        for (int i = 0; i < 5; ++i) Frame(0.05f);
        m_Hero->ResetCardsAndSlots();
        HudCardsGlTest::TearDown();
    }
    // The page of the layout file inside a plain frame at the window's place.
    template <class T>
    T* Host(const char* layout) {
        m_Window = new Vek::GUIFrame(VekString("npc_window"));
        m_Window->SetLabel(VekString(""));
        m_Window->m_Size = {660, 760};
        m_Window->m_Position = {kX - 20, kY - 100, 0};
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString(layout), true);
        if (!file) return nullptr;
        Vek::GUIWidget* page = Vek::LoadGUIWidget(file);
        file->Release();
        // Null when the layout's root is not a T. The page is still inserted below, so the frame
        // owns it either way and the caller's assertion reports the mismatch.
        T* typed = Vek::VekCast<T>(page);
        if (page) {
            page->m_Position = {20, 100, 0};
            m_Window->InsertObject(page, VEK_GROUP_DEFAULT, 0);
            // The frame holds the page from here on, so the loader's reference is dropped. The
            // pointer Host returns is not owning and is good only while m_Window keeps the page.
            page->Release();
        }
        m_Layer->InsertObject(m_Window.Get(), VEK_GROUP_DEFAULT, 0);
        // Screen positions are read from the widgets straight after Host, so the page needs these
        // frames to be laid out first.
        Frames(20);
        return typed;
    }
    // Reuses the hero's card of this id or creates it, and adds a new variant on every call. Only
    // a state above 1 makes that variant current: Card(6, 1, 2) can be asked for its current
    // variant, while Card(0, 1, 1) stays an unidentified card for the sage's list. The id must
    // belong to a KryCard.
    KryCard* Card(u32 id, u8 rarity, u8 state) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        auto* v = new KryCardVariant("Variant");
        v->m_Rarity = rarity;
        v->m_State = state;
        card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
        if (state > 1) card->SetCurrentVariant(v);
        return card;
    }
    // Pixels of the rectangle brighter than the page's paper (faces, texts).
    int Lit(const std::vector<u32>& px, f32 x1, f32 y1, f32 x2, f32 y2) const {
        // The three channels are summed and the limit is strict: a grey of 100 in each gives 300
        // and is not counted, 101 in each gives 303 and is.
        return Count(px, x1, y1, x2, y2, [](u32 c) { return Red(c) + Green(c) + Blue(c) > 300; });
    }

    Vek::RefPtr<Vek::GUIFrame> m_Window;
};

TEST_F(NpcPagesDrawnTest, TheSageListsTheCardsAndRevealsThePickedOne) {
    Card(0, 1, 1);
    Card(6, 2, 1);
    m_Hero->m_Gold = 2000;
    KryGUIIdentifyControls* page = Host<KryGUIIdentifyControls>(KryGUIIdentifyControls::kLayoutFile);
    ASSERT_TRUE(page);
    const std::vector<u32> list = Draw([&] { m_Layer->Render(0); });
    Keep(list, "sage_identify_page");
    KryGUIListBoxCardSection* section = page->m_Cards.Get();
    ASSERT_TRUE(section);
    KryCardWidget* first = Vek::VekCast<KryCardWidget>(section->m_Widgets.Members().front());
    ASSERT_TRUE(first);
    const f32 cx = first->m_ScreenPos.m_X, cy = first->m_ScreenPos.m_Y;
    EXPECT_GT(Lit(list, cx - 40, cy - 55, cx + 40, cy + 55), 100) << "the listed card at " << cx << "," << cy;
    page->IdentifyCard(first);
    // 50 frames of 1/30 s stop about 1.7 s into the reveal, while the sequence must still exist;
    // the 130 after it bring the total to 6 s for the last picture.
    Frames(50, 1.0f / 30);
    KryGuiIdentifyCardSequence* sequence = KryGuiIdentifyCardSequence::Get();
    ASSERT_TRUE(sequence);
    Keep(Draw([&] { m_Layer->Render(0); }), "sage_identify_reveal");
    Frames(130, 1.0f / 30);
    Keep(Draw([&] { m_Layer->Render(0); }), "sage_identify_revealed");
}

// Unidentified runes stand in the sage's list beside the cards, face down.
TEST_F(NpcPagesDrawnTest, TheSageListsTheUnidentifiedRunesFaceDown) {
    Card(6, 2, 1);
    // This count is what puts two rune widgets in the list, next to the one card made above.
    m_Hero->m_DiscoveredCards = 2;
    m_Hero->m_Gold = 2000;
    KryGUIIdentifyControls* page = Host<KryGUIIdentifyControls>(KryGUIIdentifyControls::kLayoutFile);
    ASSERT_TRUE(page);
    const std::vector<u32> list = Draw([&] { m_Layer->Render(0); });
    Keep(list, "sage_identify_runes");
    KryGUIListBoxCardSection* section = page->m_Cards.Get();
    ASSERT_TRUE(section);
    int runes = 0;
    KryCardWidget* card = nullptr;
    for (Vek::GUIWidget* w : section->m_Widgets.Members()) {
        auto* cw = Vek::VekCast<KryCardWidget>(w);
        if (!cw) continue;
        if (cw->GetCard()) card = cw;
        if (cw->m_Type != KryCardWidget::kTypeRune) continue;
        ++runes;
        const f32 cx = cw->m_ScreenPos.m_X, cy = cw->m_ScreenPos.m_Y;
        EXPECT_GT(Lit(list, cx - 30, cy - 30, cx + 30, cy + 30), 50) << "the rune at " << cx << "," << cy;
    }
    EXPECT_EQ(runes, 2);
    EXPECT_TRUE(card);
    m_Hero->m_DiscoveredCards = 0;
}

TEST_F(NpcPagesDrawnTest, TheRuneSaleShowsTheOwnedRunes) {
    // Kinds, not runes, are counted by the page: seven runes are owned, but the third kind has
    // none, so four widgets are expected.
    const u16 owned[5] = {3, 1, 0, 2, 1};
    for (u8 t = 0; t < 5; ++t) m_Hero->m_UpgradeCounters[t] = owned[t];
    KrySellRunesControls* page = Host<KrySellRunesControls>(KrySellRunesControls::kLayoutFile);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->m_Count, 4);
    const std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
    Keep(px, "rune_sale_page");
    const KryCardWidget* rune = page->m_RuneWidgets[0].Get();
    EXPECT_GT(Lit(px, rune->m_ScreenPos.m_X - 30, rune->m_ScreenPos.m_Y - 30, rune->m_ScreenPos.m_X + 30,
                  rune->m_ScreenPos.m_Y + 30),
              100);
}

TEST_F(NpcPagesDrawnTest, TheUpgradePageAndItsAnimation) {
    for (u8 t = 0; t < 5; ++t) m_Hero->m_UpgradeCounters[t] = 3;
    KryCard* card = Card(6, 1, 2);
    KryCardVariant* v = card->GetCurrentVariant();
    // The variant's own cost is wiped so that the page opens exactly two rune slots, for one rune
    // of kind 0 and one of kind 2. This has to be done before the card is put in its slot.
    std::fill(v->m_Level2Cost, v->m_Level2Cost + 6, 0);
    v->m_Level2Cost[0] = 1;
    v->m_Level2Cost[2] = 1;
    m_Hero->m_Gold = 3000;
    KryGUIUpgradeControls* page = Host<KryGUIUpgradeControls>(KryGUIUpgradeControls::kLayoutFile);
    ASSERT_TRUE(page && page->m_CardSlot);
    page->m_CardSlot->SetCard(card);
    Frames(10);
    ASSERT_EQ(page->m_RuneSlotCount, 2);
    // Only the first slot is filled for the first picture; the second gets its rune of kind 2,
    // matching the cost, before the upgrade starts.
    page->m_RuneSlotWidgets[0]->AssignRune(0, false, false);
    Frames(10);
    const std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
    Keep(px, "card_upgrade_page");
    const f32 cx = page->m_CardSlot->m_ScreenPos.m_X, cy = page->m_CardSlot->m_ScreenPos.m_Y;
    EXPECT_GT(Lit(px, cx - 40, cy - 55, cx + 40, cy + 55), 100) << "the card in its slot";
    page->m_RuneSlotWidgets[1]->AssignRune(2, false, false);
    Frames(5);
    page->StartUpgrade();
    Frames(70, 1.0f / 30);
    ASSERT_TRUE(KryGUIUpgradeCardSequence::Get());
    Keep(Draw([&] { m_Layer->Render(0); }), "card_upgrade_rise");
    Frames(90, 1.0f / 30);
    Keep(Draw([&] { m_Layer->Render(0); }), "card_upgrade_join");
    // With the 70 and 90 frames before, 460 frames or about 15 s have passed, enough for the
    // variant to go from state 2 to 3.
    Frames(300, 1.0f / 30);
    EXPECT_EQ(v->GetState(), 3);
    Keep(Draw([&] { m_Layer->Render(0); }), "card_upgrade_done");
}

TEST_F(NpcPagesDrawnTest, TheSlotQuestion) {
    m_Hero->SetCardSlots(4);
    m_Hero->m_Gold = 5000;
    Vek::RefPtr<KryGUIConfirmUnlockFrame> frame(KryGUIConfirmUnlockFrame::Open());
    ASSERT_TRUE(frame);
    Frames(20);
    const std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
    Keep(px, "slot_unlock_question");
    EXPECT_GT(Lit(px, frame->m_Position.m_X, frame->m_Position.m_Y, frame->m_Position.m_X + frame->m_Size.m_X,
                  frame->m_Position.m_Y + frame->m_Size.m_Y),
              300)
        << "the question and its buttons";
    // The frame was not made by Host, so TearDown does not remove it and the test closes it
    // itself.
    frame->Close(true);
}

// The charging page's grid shows the item cards that take a charge; one
// picked shows its price on the apply button.
TEST_F(NpcPagesDrawnTest, TheChargingPageShowsItsItemCards) {
    std::vector<KryCard*> items;
    for (u32 id = 0; id < 64 && items.size() < 5; ++id) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
        // A cap of at least 2 leaves room above the single charge set below, so each chosen card
        // can take another. Cards passed over get no variant state here, and the page must list
        // just the five.
        if (!card || card->GetCardKind() != kKryItemCard || card->GetChargeCap() < 2) continue;
        card->SetVariantState(2, nullptr);
        card->m_Req = 1;
        card->SetCharges(1);
        items.push_back(card);
    }
    ASSERT_EQ(items.size(), 5u);
    m_Hero->m_Gold = 5000;
    KryGUIChargeWidget* page = Host<KryGUIChargeWidget>(KryGUIChargeWidget::kLayoutFile);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->m_Items.Get());
    ASSERT_EQ(page->m_Listed, 5);
    KryCardWidget* first = Vek::VekCast<KryCardWidget>(page->m_Items->m_Widgets.Members().front());
    ASSERT_TRUE(first);
    // Holding the card in the layer is what counts as picking it; the frames after it let the page
    // react before it is drawn.
    m_Layer->SetHeldCard(first);
    Frames(10);
    const std::vector<u32> px = Draw([&] { m_Layer->Render(0); });
    Keep(px, "card_charging_page");
    for (Vek::GUIWidget* w : page->m_Items->m_Widgets.Members()) {
        auto* card = Vek::VekCast<KryCardWidget>(w);
        ASSERT_TRUE(card);
        const f32 cx = card->m_ScreenPos.m_X, cy = card->m_ScreenPos.m_Y;
        EXPECT_GT(Lit(px, cx - 40, cy - 55, cx + 40, cy + 55), 100) << "the card at " << cx << "," << cy;
    }
    // Let go before TearDown removes the page that owns this widget.
    m_Layer->SetHeldCard(nullptr);
}

}  // namespace

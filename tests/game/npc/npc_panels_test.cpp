// The pages of the town NPC window, each loaded from its layout file into
// the HUD layer as the window loads it. The sage's identify page: the
// hero's unidentified variants listed, the price by rarity, a card
// identified only when the gold covers it, the gold taken with the
// identification (also when the reveal is cut short), and identify-all
// with its total. The rune selling page: a widget per owned rune type and
// a sale's gold by type.

#include "engine/core/root/root.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/gui/npc/kry_sell_runes_controls.h"
#include "game/npc/kry_gui_identify_controls.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class NpcPanelTest : public KryTest::HudLayerTest {
protected:
    NpcPanelTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Audio::InitLoopback(44100);
        Vek::SoundManager::Get();
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8");
        m_Hero->m_Level = 30;
    }
    ~NpcPanelTest() override {
        Close();
        m_Hero->ResetCardsAndSlots();
        delete Vek::SoundManager::GetIfExists();
        Vek::Audio::Shutdown();
    }
    // The card of the id with an unidentified variant of the rarity.
    KryCard* Unidentified(u32 id, u8 rarity) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        if (!card) return nullptr;
        auto* v = new KryCardVariant("Variant");
        v->m_Rarity = rarity;
        v->m_State = 1;
        card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
        return card;
    }
    // The page of the layout file, of the class, in the HUD layer.
    template <class T>
    T* OpenPage(const char* layout) {
        Close();
        Vek::File* file = Vek::Root::Get()->OpenFile(VekString(layout), true);
        if (!file) return nullptr;
        Vek::GUIWidget* widget = Vek::LoadGUIWidget(file);
        file->Release();
        m_Page = widget;
        if (widget) widget->Release();
        if (!Vek::VekCast<T>(widget)) return nullptr;
        m_Hud->InsertObject(widget, VEK_GROUP_DEFAULT, 0);
        Frame(1.0f / 60);
        return Vek::VekCast<T>(widget);
    }
    void Open() {
        m_Panel = OpenPage<KryGUIIdentifyControls>(KryGUIIdentifyControls::kLayoutFile);
        ASSERT_TRUE(m_Panel);
    }
    void Close() {
        m_Panel = nullptr;
        if (!m_Page) return;
        m_Hud->RemoveObject(m_Page.Get());
        m_Page = nullptr;
    }
    std::vector<KryCardWidget*> Listed() const {
        std::vector<KryCardWidget*> out;
        if (KryGUIListBoxCardSection* section = m_Panel->m_Cards.Get())
            for (Vek::GUIWidget* w : section->m_Widgets.Members())
                if (auto* cw = Vek::VekCast<KryCardWidget>(w)) out.push_back(cw);
        return out;
    }
    template <class F>
    bool RunUntil(F done, f32 seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) Frame(1.0f / 60);
        return done();
    }

    Vek::RefPtr<Vek::GUIWidget> m_Page;
    KryGUIIdentifyControls* m_Panel = nullptr;
};

using IdentifyControlsTest = NpcPanelTest;
using SellRunesControlsTest = NpcPanelTest;

TEST_F(IdentifyControlsTest, TheListHoldsEveryUnidentifiedVariantAndTheSlotsReachThePanel) {
    Unidentified(0, 1);
    Unidentified(6, 2);
    Unidentified(6, 1);
    Unidentified(1, 1)->VariantAt(0)->m_State = 2;  // an identified variant is not listed
    Open();
    const std::vector<KryCardWidget*> listed = Listed();
    ASSERT_EQ(listed.size(), 3u);
    for (KryCardWidget* w : listed) {
        EXPECT_EQ(w->m_Location, KryCardWidget::kLocationIdentify);
        EXPECT_EQ(w->GetShownVariant()->GetState(), 1);
    }
    EXPECT_FALSE(m_Panel->FindObject(VekString("lbl_none"), nullptr, VEK_GROUP_MULTIPLE)) << "the list is not empty";
    EXPECT_EQ(m_Panel->m_AllTotal, 150u + 600u + 150u);
    const KryCardScreenHooks& screens = KryGetCardScreenHooks();
    ASSERT_TRUE(screens.m_IdentifyOpen && screens.m_IdentifyChoose && screens.m_IdentifyPay);
    EXPECT_TRUE(screens.m_IdentifyOpen());
    Close();
    EXPECT_FALSE(screens.m_IdentifyOpen());
}

// The price by rarity; a card is identified, and paid for, only when the
// gold covers it, at the reveal's half-way point.
TEST_F(IdentifyControlsTest, ACardIsIdentifiedForItsPriceOnlyWhenTheGoldCoversIt) {
    struct Case {
        u32 m_Id;
        u8 m_Rarity;
        u32 m_Gold;
        bool m_Identified;
        u32 m_GoldAfter;
    };
    const Case cases[] = {
        {0, 1, 150, true, 0},    {6, 1, 1000, true, 850}, {6, 2, 600, true, 0},
        {0, 2, 599, false, 599}, {0, 1, 149, false, 149},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "card " << c.m_Id << " rarity " << int(c.m_Rarity) << " gold " << c.m_Gold);
        KryCard* card = Unidentified(c.m_Id, c.m_Rarity);
        ASSERT_TRUE(card);
        KryCardVariant* variant = card->VariantAt(card->GetVariantCount() - 1);
        m_Hero->m_Gold = c.m_Gold;
        Open();
        ASSERT_EQ(Listed().size(), 1u);
        EXPECT_EQ(KryGUIIdentifyControls::PriceOf(Listed()[0]), c.m_Rarity == 2 ? 600 : 150);
        m_Panel->IdentifyCard(Listed()[0]);
        EXPECT_EQ(KryGuiIdentifyCardSequence::Get() != nullptr, c.m_Identified);
        EXPECT_EQ(m_Hero->m_Gold, c.m_Gold) << "nothing is paid before the card is identified";
        ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 12.0f));
        EXPECT_EQ(variant->GetState(), c.m_Identified ? 2 : 1);
        EXPECT_EQ(m_Hero->m_Gold, c.m_GoldAfter);
        EXPECT_EQ(Listed().size(), c.m_Identified ? 0u : 1u);
        if (KryGUICardDiscoFrame* frame = KryGUICardDiscoFrame::Get()) frame->Close(false);
        RunUntil([] { return !KryGUICardDiscoFrame::Get(); }, 3.0f);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// The page goes (the NPC window closes) before the reveal's half-way point:
// the card is identified all the same and paid for once.
TEST_F(IdentifyControlsTest, APaidRevealCutShortStillIdentifiesTheCard) {
    KryCard* card = Unidentified(0, 1);
    KryCardVariant* variant = card->VariantAt(card->GetVariantCount() - 1);
    m_Hero->m_Gold = 500;
    Open();
    m_Panel->IdentifyCard(Listed()[0]);
    ASSERT_TRUE(KryGuiIdentifyCardSequence::Get());
    Frame(1.0f / 60);
    Close();
    EXPECT_FALSE(KryGuiIdentifyCardSequence::Get());
    EXPECT_EQ(variant->GetState(), 2);
    EXPECT_EQ(m_Hero->m_Gold, 350u);
}

// Identify-all reveals the list 0.2 s apart for the total; a page left
// during the run still identifies (and charges) the rest.
TEST_F(IdentifyControlsTest, IdentifyAllChargesTheTotalAndFinishesWhenThePageGoes) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "page left" : "run to the end");
        Unidentified(0, 1);
        Unidentified(6, 2);
        Unidentified(6, 1);
        m_Hero->m_Gold = 1000;
        Open();
        ASSERT_EQ(m_Panel->m_AllTotal, 900u);
        m_Panel->IdentifyAll();
        EXPECT_TRUE(m_Panel->m_AllRunning);
        Frame(1.0f / 60);
        if (leave)
            Close();
        else
            ASSERT_TRUE(RunUntil([&] { return !m_Panel->m_AllRunning; }, 2.0f));
        for (u32 id : {0u, 6u}) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id));
            for (u32 v = 0; v < card->GetVariantCount(); ++v) EXPECT_EQ(card->VariantAt(v)->GetState(), 2) << id;
        }
        EXPECT_EQ(m_Hero->m_Gold, 100u);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// A widget per owned rune type, four a row; one rune sold a press for the
// price of its type; the last one sold empties its widget, which goes.
TEST_F(SellRunesControlsTest, ARuneSellsForThePriceOfItsTypeUntilNoneIsLeft) {
    const u16 owned[5] = {2, 0, 1, 1, 1};
    for (u8 t = 0; t < 5; ++t) m_Hero->m_UpgradeCounters[t] = owned[t];
    m_Hero->m_Gold = 0;
    KrySellRunesControls* page = OpenPage<KrySellRunesControls>(KrySellRunesControls::kLayoutFile);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->m_Count, 4);
    const Vek::Point3D_f32 places[4] = {{105, 72, 0}, {235, 72, 0}, {365, 72, 0}, {495, 72, 0}};
    for (u32 i = 0; i < 4; ++i) {
        ASSERT_TRUE(page->m_RuneWidgets[i].Get());
        EXPECT_EQ(page->m_RuneWidgets[i]->m_Position.m_X, places[i].m_X) << i;
        EXPECT_EQ(page->m_RuneWidgets[i]->m_Location, KryCardWidget::kLocationRuneSale);
    }
    ASSERT_TRUE(page->m_SellButton.Get());
    EXPECT_FALSE(page->m_SellButton->m_Enabled) << "nothing picked";
    struct Sale {
        u32 m_Widget;
        u8 m_Type;
        bool m_Sold;
        u32 m_Gold;
    };
    // Types 0 and 1 sell for 40, 2 and 3 for 90, truth for 200.
    const Sale sales[] = {{0, 0, true, 40}, {0, 0, true, 80}, {0, 0, false, 80}, {1, 2, true, 170}, {3, 4, true, 370}};
    for (const Sale& sale : sales) {
        SCOPED_TRACE(testing::Message() << "type " << int(sale.m_Type));
        KryCardWidget* w = page->m_RuneWidgets[sale.m_Widget].Get();
        ASSERT_TRUE(w);
        ASSERT_EQ(w->m_RuneKind, sale.m_Type);
        EXPECT_EQ(page->SellRune(w), sale.m_Sold);
        EXPECT_EQ(m_Hero->m_Gold, sale.m_Gold);
    }
    EXPECT_EQ(m_Hero->m_UpgradeCounters[0], 0);
    Frame(1.0f / 60);
    EXPECT_EQ(page->m_Count, 1) << "the widgets of the sold-out types went";
    EXPECT_EQ(page->m_RuneWidgets[0]->m_RuneKind, 3);
    const KryCardScreenHooks& screens = KryGetCardScreenHooks();
    ASSERT_TRUE(screens.m_RuneSaleTake);
    screens.m_RuneSaleTake(page->m_RuneWidgets[0].Get());
    EXPECT_EQ(m_Hero->m_Gold, 460u);
}

}  // namespace

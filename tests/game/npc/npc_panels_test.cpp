// The pages of the town NPC window, each loaded from its layout file into
// the HUD layer as the window loads it. The sage's identify page: the
// hero's unidentified variants listed, the price by rarity, a card
// identified only when the gold covers it, the gold taken with the
// identification (also when the reveal is cut short), and identify-all
// with its total; a legendary card chosen by the chat's vote before it is
// identified. The rune selling page: a widget per owned rune type and
// a sale's gold by type.

#include "engine/core/resources/string_table.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/platform/online/chat_twitch_connection.h"
#include "game/app/kry_game_hooks.h"
#include "game/bot/kry_game_bot.h"
#include "game/bot/kry_game_bot_start.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/cards/kry_gui_upgrade_card_sequence.h"
#include "game/gui/cards/kry_legendary_vote_frame.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/gui/npc/kry_sell_runes_controls.h"
#include "game/gui/widgets/kry_gui_tabs.h"
#include "game/npc/kry_gui_confirm_frames.h"
#include "game/npc/kry_gui_identify_controls.h"
#include "game/npc/kry_gui_upgrade_controls.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "tests/engine/platform/online/loopback.h"
#include "tests/game/hud/hud_layer_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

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

class UpgradeControlsTest : public NpcPanelTest {
protected:
    // The ring of life at the rarity and state, its next level needing the
    // runes given; it holds the same mana at every level (no warning) unless
    // the reserve grows.
    KryCard* Ring(u8 rarity, u8 state, std::initializer_list<u8> runes = {}, bool reserveGrows = false) {
        KryCard* card = Unidentified(6, rarity);
        auto* artifact = Vek::VekCast<KryArtifactCard>(card);
        if (!artifact) return nullptr;
        for (u32 level = 0; level < 3; ++level) artifact->m_Reserve[level] = u8(reserveGrows ? level + 1 : 1);
        KryCardVariant* v = card->VariantAt(card->GetVariantCount() - 1);
        v->m_State = state;
        std::fill(v->m_Level2Cost, v->m_Level2Cost + 6, 0);
        std::fill(v->m_Level3Cost, v->m_Level3Cost + 6, 0);
        u32 t = 0;
        for (u8 n : runes) (state == 3 ? v->m_Level3Cost : v->m_Level2Cost)[t++] = n;
        card->SetCurrentVariant(v);
        return card;
    }
    KryGUIUpgradeControls* OpenUpgrade(KryCard* card) {
        KryGUIUpgradeControls* page = OpenPage<KryGUIUpgradeControls>(KryGUIUpgradeControls::kLayoutFile);
        if (page && page->m_CardSlot) page->m_CardSlot->SetCard(card);
        Frame(1.0f / 60);
        return page;
    }
    bool RunSequence(KryGUIUpgradeControls* page) {
        return RunUntil([&] { return !page->m_Sequence.Get() && !KryGUIUpgradeCardSequence::Get(); }, 20.0f);
    }
};
using SlotUnlockTest = NpcPanelTest;

// The game's chat bot logged in to a chat server on the loopback.
class IdentifyVoteTest : public NpcPanelTest {
protected:
    IdentifyVoteTest() : m_Hooks(KryGetGameHooks()) {}
    void SetUp() override {
        KryInstallGameBot();
        m_Bot = new KryGameBot("Game Bot");
        auto connection = std::make_unique<Vek::TwitchConnection>("anna", "anna", "oauth:token", "#anna");
        m_Chat = connection.get();
        m_Chat->SetServer("127.0.0.1", m_Listener.Port());
        m_Chat->SetPlainTcp(true);
        m_Chat->SetState(Vek::kConnectionConnecting);
        ASSERT_TRUE(m_Chat->Start());
        m_Server = std::make_unique<VekTest::LoopbackPeer>(m_Listener.Accept());
        ASSERT_EQ(m_Server->ReadUntil("USER anna\r\n").empty(), false);
        ASSERT_TRUE(m_Server->Send(":tmi.twitch.tv 001 anna :Welcome\r\n"));
        ASSERT_TRUE(VekTest::TickUntil(*m_Chat, [this] { return m_Chat->GetState() == Vek::kConnectionJoining; }));
        ASSERT_TRUE(m_Server->Send(":anna!anna@anna.tmi.twitch.tv JOIN #anna\r\n"));
        ASSERT_TRUE(VekTest::TickUntil(*m_Chat, [this] { return m_Chat->GetState() == Vek::kConnectionConnected; }));
        m_Chat->SetObserver(m_Bot.Get());
        m_Bot->m_Connection = std::move(connection);
    }
    void TearDown() override {
        if (KryLegendaryVoteFrame* frame = KryLegendaryVoteFrame::Get()) m_Hud->RemoveObject(frame);
        m_Bot = nullptr;
        KryGetGameHooks() = m_Hooks;
    }
    void SetVotingTime(u8 seconds) {
        KryGameBotOptions options;
        options.m_LegendVotingTime = seconds;
        m_Bot->SetOptions(options);
    }
    void Chat(const std::vector<std::string>& votes) {
        std::string bytes;
        for (size_t i = 0; i < votes.size(); ++i) {
            const std::string viewer = "viewer" + std::to_string(i);
            bytes += ":" + viewer + "!" + viewer + "@" + viewer + ".tmi.twitch.tv PRIVMSG #anna :" + votes[i] + "\r\n";
        }
        const size_t before = m_Chat->GetIncomingCount();
        ASSERT_TRUE(m_Server->Send(bytes));
        VekTest::TickUntil(*m_Chat, [&] { return m_Chat->GetIncomingCount() >= before + votes.size(); });
    }
    // One frame of the page and the bot.
    void BotFrame(f32 dt) {
        Frame(dt);
        m_Bot->Update(dt);
    }

    KryGameHooks m_Hooks;
    VekTest::LoopbackListener m_Listener;
    std::unique_ptr<VekTest::LoopbackPeer> m_Server;
    Vek::TwitchConnection* m_Chat = nullptr;
    Vek::RefPtr<KryGameBot> m_Bot;
};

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

// The hero's unidentified runes are listed beside the cards, one widget a
// rune at the normal price; identified, a rune takes a drawn type of the
// upper three, the hero holds one more of it and one fewer unidentified.
TEST_F(IdentifyControlsTest, UnidentifiedRunesAreListedAndIdentifiedForTheNormalPrice) {
    Unidentified(6, 2);
    m_Hero->m_DiscoveredCards = 2;
    m_Hero->m_Gold = 1000;
    u16 before[5];
    std::copy(m_Hero->m_UpgradeCounters, m_Hero->m_UpgradeCounters + 5, before);
    Open();
    std::vector<KryCardWidget*> runes;
    for (KryCardWidget* w : Listed())
        if (w->m_Type == KryCardWidget::kTypeRune) runes.push_back(w);
    ASSERT_EQ(Listed().size(), 3u);
    ASSERT_EQ(runes.size(), 2u);
    EXPECT_EQ(runes[0]->m_Rune, 100);
    EXPECT_EQ(runes[0]->m_Location, KryCardWidget::kLocationIdentify);
    EXPECT_EQ(KryGUIIdentifyControls::PriceOf(runes[0]), 150);
    EXPECT_EQ(m_Panel->m_AllTotal, 600u + 150u + 150u);
    Vek::RefPtr<KryCardWidget> rune(runes[0]);
    m_Panel->IdentifyCard(rune.Get());
    ASSERT_TRUE(KryGuiIdentifyCardSequence::Get());
    ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 12.0f));
    EXPECT_EQ(m_Hero->m_DiscoveredCards, 1u);
    EXPECT_EQ(m_Hero->m_Gold, 850u);
    EXPECT_EQ(rune->m_Rune, 101);
    ASSERT_GE(rune->m_RuneKind, 2);
    ASSERT_LE(rune->m_RuneKind, 4);
    for (u8 t = 0; t < 5; ++t)
        EXPECT_EQ(m_Hero->m_UpgradeCounters[t], before[t] + (t == rune->m_RuneKind ? 1 : 0)) << int(t);
    if (KryGUICardDiscoFrame* frame = KryGUICardDiscoFrame::Get()) frame->Close(false);
    RunUntil([] { return !KryGUICardDiscoFrame::Get(); }, 3.0f);
    m_Hero->m_DiscoveredCards = 0;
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
        m_Panel->m_Selected.Reset(Listed()[0]);
        m_Panel->RefreshIdentifyButton();
        ASSERT_TRUE(m_Panel->m_IdentifyButton.Get());
        EXPECT_EQ(m_Panel->m_IdentifyButton->m_Enabled, c.m_Identified);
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

// A listed card's tooltip holds its price, told as met or not by the gold;
// in the pad layout after the archdemon a second line gives the total.
TEST_F(IdentifyControlsTest, AListedCardsTooltipTellsItsPriceAndWhetherTheGoldCoversIt) {
    struct Case {
        u8 m_Rarity;
        u32 m_Gold;
        bool m_Pad;
        std::vector<std::string> m_Lines;
    };
    const Case cases[] = {
        {1, 150, false, {"Identify it for 150 gold."}},
        {1, 149, false, {"Identifying it costs 150 gold: you have too little."}},
        {2, 599, false, {"Identifying it costs 600 gold: you have too little."}},
        {2, 600, true, {"Identify it for 600 gold.", "Identifying them all costs 750 gold: you have too little."}},
    };
    Vek::Root::Get()->LoadStringTable("kry_demo_main.utf8");
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tips);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rarity " << int(c.m_Rarity) << " gold " << c.m_Gold);
        Unidentified(6, c.m_Rarity);
        Unidentified(0, c.m_Rarity == 2 ? 1 : 2);
        m_Hero->m_Gold = c.m_Gold;
        m_Hero->m_FreeplayLevel = c.m_Pad ? 1 : 0;
        Open();
        m_Panel->m_PadLayout = c.m_Pad;
        KryCardWidget* ring = nullptr;
        for (KryCardWidget* w : Listed())
            if (w->GetCard()->GetCardId() == 6) ring = w;
        ASSERT_TRUE(ring);
        ring->ShowCardTooltip(0, 0);
        std::vector<std::string> lines;
        ASSERT_TRUE(tips->m_Content);
        for (Vek::ToolTipContainer* line : tips->m_Content->m_Lines)
            if (auto* text = dynamic_cast<Vek::ToolTipText*>(line)) lines.push_back(text->m_Text.c_str());
        EXPECT_EQ(lines, c.m_Lines);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
    m_Hero->m_FreeplayLevel = 0;
}

// The identification is in the hero's saved cards at once.
TEST_F(IdentifyControlsTest, TheIdentifiedCardIsSavedAtOnce) {
    KryCard* card = Unidentified(0, 1);
    KryCardVariant* variant = card->VariantAt(card->GetVariantCount() - 1);
    m_Hero->m_Gold = 500;
    ASSERT_TRUE(m_Hero->SerializeCardStates(false));
    Open();
    m_Panel->IdentifyCard(Listed()[0]);
    ASSERT_TRUE(RunUntil([&] { return variant->GetState() == 2; }, 5.0f));
    // The saved cards read back hold the identified variant.
    variant->m_State = 1;
    ASSERT_TRUE(m_Hero->SerializeCardStates(true));
    card = dynamic_cast<KryCard*>(m_Hero->GetCardById(0));
    ASSERT_TRUE(card);
    bool identified = false;
    for (u32 v = 0; v < card->GetVariantCount(); ++v) identified |= card->VariantAt(v)->GetState() == 2;
    EXPECT_TRUE(identified);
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

// The price by rarity and level; an upgrade raises the card once and
// takes the price, only when the gold covers it; the top level costs
// nothing and stays.
TEST_F(UpgradeControlsTest, AnUpgradeRaisesTheCardForItsPriceOnlyWhenTheGoldCoversIt) {
    struct Case {
        u8 m_Rarity, m_State;
        u32 m_Gold;
        s32 m_Price;
        u8 m_StateAfter;
        u32 m_GoldAfter;
    };
    const Case cases[] = {
        {0, 2, 200, 200, 3, 0},      {0, 3, 700, 600, 4, 100}, {1, 2, 400, 400, 3, 0},
        {1, 3, 1199, 1200, 3, 1199}, {2, 3, 2400, 2400, 4, 0}, {2, 4, 50, 0, 4, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rarity " << int(c.m_Rarity) << " state " << int(c.m_State));
        KryCard* card = Ring(c.m_Rarity, c.m_State);
        m_Hero->m_Gold = c.m_Gold;
        EXPECT_EQ(KryGUIUpgradeControls::UpgradePrice(card), c.m_Price);
        KryGUIUpgradeControls* page = OpenUpgrade(c.m_State < 4 ? card : nullptr);
        ASSERT_TRUE(page);
        if (c.m_State < 4) {
            ASSERT_EQ(page->m_CardSlot->GetCard(), card);
            EXPECT_EQ(page->m_RuneSlotCount, 0) << "this level needs no runes";
            ASSERT_TRUE(page->m_UpgradeButton.Get());
            EXPECT_EQ(page->m_UpgradeButton->m_Enabled, s64(c.m_Gold) >= c.m_Price);
        } else {
            page->m_CardSlot->SetCard(card);  // the slot refuses it; the sequence is asked straight
        }
        page->StartUpgrade();
        ASSERT_TRUE(page->m_Sequence.Get());
        ASSERT_TRUE(RunSequence(page));
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), c.m_StateAfter);
        EXPECT_EQ(m_Hero->m_Gold, c.m_GoldAfter);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// The next level's runes lay out as slots (a slot of type 5 takes any
// rune); the button waits for them; the upgrade spends them, also when a
// key skips the animation, and is saved at once.
TEST_F(UpgradeControlsTest, TheRunesOfTheNextLevelAreSpentOnceEvenWhenTheAnimationIsSkipped) {
    for (bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "watched");
        for (u8 t = 0; t < 5; ++t) m_Hero->m_UpgradeCounters[t] = 2;
        KryCard* card = Ring(0, 2, {1, 0, 0, 0, 0, 1});
        m_Hero->m_Gold = 1000;
        KryGUIUpgradeControls* page = OpenUpgrade(card);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->m_RuneSlotCount, 2);
        EXPECT_EQ(page->m_RuneSlotWidgets[0]->m_RuneKind, 0);
        EXPECT_EQ(page->m_RuneSlotWidgets[1]->m_RuneKind, 5);
        EXPECT_EQ(page->FindFreeRuneSlot(3), page->m_RuneSlotWidgets[1].Get()) << "any type";
        EXPECT_EQ(page->FindFreeRuneSlot(0), page->m_RuneSlotWidgets[0].Get()) << "slot order";
        EXPECT_FALSE(page->m_UpgradeButton->m_Enabled);
        page->m_RuneSlotWidgets[0]->AssignRune(0, false, false);
        page->m_RuneSlotWidgets[1]->AssignRune(3, false, false);
        Frame(1.0f / 60);
        EXPECT_TRUE(page->AreRuneSlotsFilled());
        EXPECT_TRUE(page->m_UpgradeButton->m_Enabled);
        Vek::GUINotifyEvent click(KryGUIUpgradeControls::kEventUpgrade, page->m_UpgradeButton.Get());
        page->OnEvent(click);
        ASSERT_TRUE(page->m_Sequence.Get());
        if (skip) {
            RunUntil([] { return KryGUIUpgradeCardSequence::Get()->m_Stage >= KryGUIUpgradeCardSequence::kRise; }, 1);
            Press(0x20);
            ASSERT_TRUE(KryGUIUpgradeCardSequence::Get());
            EXPECT_EQ(KryGUIUpgradeCardSequence::Get()->m_Stage, KryGUIUpgradeCardSequence::kFinished);
        }
        ASSERT_TRUE(RunSequence(page));
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), 3);
        EXPECT_EQ(m_Hero->m_Gold, 800u);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[0], 1);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[3], 1);
        EXPECT_EQ(m_Hero->m_UpgradeCounters[1], 2);
        // The upgraded card is in the saved cards at once.
        card->GetCurrentVariant()->m_State = 2;
        ASSERT_TRUE(m_Hero->SerializeCardStates(true));
        card = dynamic_cast<KryCard*>(m_Hero->GetCardById(6));
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), 3);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// The last rune's impact shakes the NPC window and the town's camera as
// long, the window by 25 and the camera by 15 pixels a unit of strength
// over 25 and 5.
TEST_F(UpgradeControlsTest, TheLastRuneShakesTheWindowAndTheTownsCamera) {
    struct Shake {
        int m_Count = 0;
        f32 m_Duration = 0, m_Amplitude = 0;
    };
    static Shake s_Window, s_Camera;
    s_Window = s_Camera = {};
    VekTest::SlotSpy window(
        KryGetGameHooks().m_ShakeNpcWindow, +[](f32 d, f32 a) {
            s_Window = {s_Window.m_Count + 1, d, a};
        });
    VekTest::SlotSpy camera(
        KryGetGameHooks().m_ShakeTownCamera, +[](f32 d, f32 a) {
            s_Camera = {s_Camera.m_Count + 1, d, a};
        });
    for (u8 t = 0; t < 5; ++t) m_Hero->m_UpgradeCounters[t] = 2;
    KryCard* card = Ring(0, 2, {1, 1});
    m_Hero->m_Gold = 1000;
    KryGUIUpgradeControls* page = OpenUpgrade(card);
    ASSERT_TRUE(page);
    page->m_RuneSlotWidgets[0]->AssignRune(0, false, false);
    page->m_RuneSlotWidgets[1]->AssignRune(1, false, false);
    Frame(1.0f / 60);
    Vek::GUINotifyEvent click(KryGUIUpgradeControls::kEventUpgrade, page->m_UpgradeButton.Get());
    page->OnEvent(click);
    ASSERT_TRUE(RunSequence(page));
    EXPECT_EQ(card->GetCurrentVariant()->GetState(), 3);
    ASSERT_EQ(s_Window.m_Count, 1) << "the last of the two runes alone";
    ASSERT_EQ(s_Camera.m_Count, 1);
    const f32 strength = 2 * (s_Window.m_Duration - 1);
    EXPECT_GT(strength, 0);
    EXPECT_FLOAT_EQ(s_Camera.m_Duration, s_Window.m_Duration);
    EXPECT_FLOAT_EQ(s_Window.m_Amplitude, 25 * strength + 25);
    EXPECT_FLOAT_EQ(s_Camera.m_Amplitude, 15 * strength + 5);
}

// An artifact in the bar whose next level holds more mana than is free
// goes back to the collection as it is upgraded; with the mana to spare it
// stays in its slot.
TEST_F(UpgradeControlsTest, AnArtifactWhoseManaNoLongerFitsLeavesTheBar) {
    for (u16 mana : {u16(1), u16(5)}) {
        SCOPED_TRACE(testing::Message() << "mana " << mana);
        const bool leaves = mana == 1;
        KryCard* card = Ring(0, 2, {}, true);
        m_Hero->m_Gold = 200;
        m_Hero->m_MaxMana = m_Hero->m_Mana = mana;
        m_Hero->SetCardSlot(0, card, nullptr, 1.0f, true, false);
        m_Hero->m_ReservedMana = 1;
        ASSERT_EQ(card->m_Slot, 0);
        KryGUIUpgradeControls* page = OpenUpgrade(card);
        ASSERT_TRUE(page);
        page->StartUpgrade();
        ASSERT_TRUE(RunSequence(page));
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), 3);
        EXPECT_EQ(card->m_Slot, leaves ? -1 : 0);
        EXPECT_EQ(m_Hero->m_CardSlots[0].Get() == card, !leaves);
        EXPECT_EQ(m_Hero->m_OccupiedSlots, leaves ? 0 : 1);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// The question before an upgrade that makes the card dearer to use: the
// upgrade waits while it is open; Cancel changes nothing.
TEST_F(UpgradeControlsTest, TheUpgradeWaitsForItsConfirmationAndCancelChangesNothing) {
    for (s32 answer : {KryGUIConfirmUpgradeFrame::kEventCancel, KryGUIConfirmUpgradeFrame::kEventOk}) {
        SCOPED_TRACE(answer);
        KryCard* card = Ring(0, 2, {}, true);
        m_Hero->m_Gold = 200;
        KryGUIUpgradeControls* page = OpenUpgrade(card);
        ASSERT_TRUE(page);
        page->RequestUpgrade();
        EXPECT_FALSE(page->m_Sequence.Get()) << "asked first: the ring holds more mana at the next level";
        Vek::RefPtr<KryGUIConfirmUpgradeFrame> frame(KryGUIConfirmUpgradeFrame::Get());
        ASSERT_TRUE(frame);
        Vek::GUINotifyEvent click(answer, frame.Get());
        frame->OnEvent(click);
        EXPECT_EQ(page->m_Sequence.Get() != nullptr, answer == KryGUIConfirmUpgradeFrame::kEventOk);
        for (int i = 0; i < 10; ++i) Frame(1.0f / 60);
        if (KryGUIUpgradeCardSequence* sequence = KryGUIUpgradeCardSequence::Get())
            EXPECT_EQ(sequence->m_Stage, KryGUIUpgradeCardSequence::kWaiting) << "the frame is still closing";
        ASSERT_TRUE(RunSequence(page));
        EXPECT_EQ(card->GetCurrentVariant()->GetState(), answer == KryGUIConfirmUpgradeFrame::kEventOk ? 3 : 2);
        EXPECT_EQ(m_Hero->m_Gold, answer == KryGUIConfirmUpgradeFrame::kEventOk ? 0u : 200u);
        frame = nullptr;
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// A tab strip's owner: it notes the tabs' tooltip requests, and takes them
// when told to.
struct TabsOwner : Vek::GUIWidget {
    TabsOwner() : Vek::GUIWidget(VekString("owner")) {}
    bool OnEvent(Vek::Event& event) override {
        if (!event.Is(Vek::TooltipRequestEvent::Kind)) return true;
        m_Requested = event.m_Param;
        return !m_TakeRequests;
    }
    s32 m_Requested = -1;
    bool m_TakeRequests = false;
};

// The upgrade page drives the cards window's tabs: a click on another tab
// changes nothing while it is open (even on one left enabled), and selects
// that tab once it is gone.
// A tab rested on asks its owner about its tooltip, and shows its own text
// when the owner leaves it.
TEST_F(UpgradeControlsTest, TabsIgnoreClicksWhileTheUpgradePageIsOpenAndShowTheirTooltips) {
    Vek::Root* root = Vek::Root::Get();
    root->OnInputEvent(Vek::kInputCursorInWindow, 1, 0);
    auto click = [&] {
        root->m_Input.PressKey(Vek::VK_LBUTTON);
        Frame(1.0f / 60);
        root->m_Input.ReleaseKey(Vek::VK_LBUTTON);
        Frame(1.0f / 60);
    };
    ASSERT_TRUE(OpenUpgrade(nullptr));
    RunUntil([] { return false; }, 1);
    Vek::RefPtr<KryGUICardsFrame> cards(KryGUICardsFrame::Get());
    ASSERT_TRUE(cards && cards->m_Tabs);
    KryGUITabs* strip = cards->m_Tabs.Get();
    ASSERT_EQ(strip->GetSelectedTabId(), KryGUICardsFrame::kTabUpgrades);
    // The page greys the other tab out; the strip holds still even where one
    // is left enabled.
    KryGUITabsTab* all = strip->FindTab(KryGUICardsFrame::kTabAll);
    ASSERT_TRUE(all);
    EXPECT_FALSE(all->m_Enabled);
    all->m_Enabled = true;
    const Vek::Point3D_f32 at = strip->GetAbsolutePosition();
    s32 other = -1;
    for (const KryGUITabs::TabRect& r : strip->Layout(at.m_X - strip->m_Position.m_X, at.m_Y - strip->m_Position.m_Y))
        if (r.m_Tab == all) {
            other = r.m_Tab->m_EventId;
            root->m_Input.m_CursorX = s32((r.m_Left + r.m_Right) / 2);
            root->m_Input.m_CursorY = s32((r.m_Top + r.m_Bottom) / 2);
            break;
        }
    ASSERT_GE(other, 0);
    click();
    EXPECT_EQ(strip->GetSelectedTabId(), KryGUICardsFrame::kTabUpgrades) << "the upgrade page holds the tabs";
    Close();
    click();
    EXPECT_EQ(strip->GetSelectedTabId(), other);
    m_Hud->CloseCardsFrame(true);
    cards = nullptr;
    Frame(1.0f / 60);

    Vek::RefPtr<TabsOwner> owner(new TabsOwner);
    Vek::RefPtr<KryGUITabs> tabs(new KryGUITabs("tabs"));
    tabs->m_Position = {100, 100, 0};
    tabs->m_Size = {400, 44};
    tabs->AddTab("a", 1, "A")->m_Width = 80;
    KryGUITabsTab* b = tabs->AddTab("b", 2, "B");
    b->m_Width = 80;
    b->m_TooltipText = "Runes";
    owner->InsertObject(tabs.Get(), Vek::kGuiWidgets, 1);
    m_Hud->InsertObject(owner.Get(), VEK_GROUP_DEFAULT, 0);
    // The second tab spans 210 to 290 across, 114 to 144 down.
    root->m_Input.m_CursorY = 130;
    Vek::IGUIDrawer* drawer = Vek::IGUIDrawer::GetCurrent();
    ASSERT_TRUE(drawer);
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    ASSERT_TRUE(tooltips);
    for (bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "the owner shows its own" : "the tab's text");
        owner->m_TakeRequests = taken;
        owner->m_Requested = -1;
        tooltips->m_X = tooltips->m_Y = -1;
        root->m_Input.m_CursorX = 0;
        Frame(1.0f / 60);
        root->m_Input.m_CursorX = 250;
        RunUntil([&] { return owner->m_Requested >= 0; }, drawer->GetTooltipDelay() + 1);
        EXPECT_EQ(owner->m_Requested, 2);
        // Centred above the tab.
        EXPECT_EQ(tooltips->m_X, taken ? -1 : 250);
        EXPECT_EQ(tooltips->m_Y, taken ? -1 : 114 - 16);
    }
    m_Hud->RemoveObject(owner.Get());
}

// The next card slot's price from the costs table; refused when the gold
// is short or all ten are open, and then the question is not asked.
TEST_F(SlotUnlockTest, TheNextSlotOpensForItsPrice) {
    struct Case {
        u8 m_Open;
        u32 m_Gold;
        bool m_Opened;
        u32 m_GoldAfter;
    };
    const Case cases[] = {{3, 800, true, 0},        {4, 1499, false, 1499}, {4, 2000, true, 500},
                          {9, 12999, false, 12999}, {9, 13000, true, 0},    {10, 99999, false, 99999}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.m_Open) << " open, " << c.m_Gold << " gold");
        m_Hero->SetCardSlots(c.m_Open);
        m_Hero->m_Gold = c.m_Gold;
        Vek::RefPtr<KryGUIConfirmUnlockFrame> frame(KryGUIConfirmUnlockFrame::Open());
        EXPECT_EQ(frame.Get() != nullptr, c.m_Opened) << "asked only when it can be bought";
        if (frame) {
            Vek::GUINotifyEvent ok(KryGUIConfirmUnlockFrame::kEventOk, frame.Get());
            frame->OnEvent(ok);
        } else {
            EXPECT_FALSE(KryGUIConfirmUnlockFrame::UnlockNextCardSlot());
        }
        EXPECT_EQ(m_Hero->m_OpenCardSlots, c.m_Opened ? c.m_Open + 1 : c.m_Open);
        EXPECT_EQ(m_Hero->m_Gold, c.m_GoldAfter);
        if (frame) m_Hud->RemoveObject(frame.Get());
    }
}

// The identify button of a legendary card opens the chat's vote while the
// bot runs; the voted variant is the one identified, the other leaves its
// card. Without a vote the button identifies the card as it is.
TEST_F(IdentifyVoteTest, TheChatsVoteChoosesTheLegendTheSageIdentifies) {
    struct Case {
        u8 m_VotingTime;
        std::vector<std::string> m_Votes;
        s32 m_Winner;  // -1: no vote is held
    };
    const Case cases[] = {
        {11, {"+vote2", "+vote2", "+vote1"}, 1},
        {11, {"+vote1"}, 0},
        {0, {}, -1},    // a vote of no time would never end
        {255, {}, -1},  // no voting time: the bot holds no vote
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voting time " << int(c.m_VotingTime) << " winner " << c.m_Winner);
        SetVotingTime(c.m_VotingTime);
        KryCard* card = Unidentified(6, 2);
        ASSERT_TRUE(card);
        KryCardVariant* identified = card->VariantAt(card->GetVariantCount() - 1);
        Vek::RefPtr<KryCardVariant> hold(identified);
        m_Hero->m_Gold = 600;
        Open();
        ASSERT_EQ(Listed().size(), 1u);
        m_Hud->SetHeldCard(Listed()[0]);
        Frame(1.0f / 60);
        ASSERT_TRUE(m_Panel->m_IdentifyButton.Get());
        EXPECT_EQ(m_Panel->m_IdentifyButton->GetEventID(),
                  c.m_Winner < 0 ? KryGUIIdentifyControls::kEventIdentify : KryGUIIdentifyControls::kEventVote);
        Vek::GUINotifyEvent press(m_Panel->m_IdentifyButton->GetEventID(), m_Panel->m_IdentifyButton.Get());
        m_Panel->OnEvent(press);
        KryLegendaryVoteFrame* frame = KryLegendaryVoteFrame::Get();
        ASSERT_EQ(frame != nullptr, c.m_Winner >= 0);
        KryCardVariant* won = identified;
        if (frame) {
            EXPECT_EQ(m_Bot->GetMode(), KryGameBot::kModeVote);
            m_Panel->OnEvent(press);
            EXPECT_FALSE(KryGuiIdentifyCardSequence::Get()) << "nothing is identified while the chat votes";
            Vek::RefPtr<KryCardVariant> granted(frame->m_Candidates[1].m_Variant.Get());
            ASSERT_TRUE(granted);
            Chat(c.m_Votes);
            BotFrame(1.0f / 60);
            won = c.m_Winner == 0 ? identified : granted.Get();
            KryCardVariant* lost = c.m_Winner == 0 ? granted.Get() : identified;
            ASSERT_TRUE(RunUntil([] { return !KryLegendaryVoteFrame::Get(); }, 15.0f));
            EXPECT_EQ(lost->GetParentCount(), 0) << "the losing variant leaves its card";
            EXPECT_EQ(Listed()[0]->GetShownVariant(), won);
        }
        ASSERT_TRUE(RunUntil([&] { return won->GetState() == 2; }, 12.0f)) << "the chosen variant is identified";
        EXPECT_EQ(m_Hero->m_Gold, 0u);
        RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 12.0f);
        if (KryGUICardDiscoFrame* disco = KryGUICardDiscoFrame::Get()) disco->Close(false);
        RunUntil([] { return !KryGUICardDiscoFrame::Get(); }, 3.0f);
        Close();
        m_Hero->ResetCardsAndSlots();
    }
}

// While the chat votes, its tooltip sets the two legends side by side under
// the title and ends with the time left in minutes and seconds.
TEST_F(IdentifyVoteTest, TheVotesTooltipComparesTheTwoLegendsAndTellsTheTimeLeft) {
    SetVotingTime(66);
    ASSERT_TRUE(Unidentified(6, 2));
    Open();
    ASSERT_EQ(Listed().size(), 1u);
    m_Hud->SetHeldCard(Listed()[0]);
    Frame(1.0f / 60);
    ASSERT_TRUE(m_Panel->m_IdentifyButton.Get());
    Vek::GUINotifyEvent press(m_Panel->m_IdentifyButton->GetEventID(), m_Panel->m_IdentifyButton.Get());
    m_Panel->OnEvent(press);
    KryLegendaryVoteFrame* frame = KryLegendaryVoteFrame::Get();
    ASSERT_TRUE(frame);
    Frame(0.3f);  // 65.7 s left
    const Vek::ToolTip* tip = Vek::TooltipSystem::Get() ? Vek::TooltipSystem::Get()->m_Content : nullptr;
    ASSERT_TRUE(tip);
    ASSERT_EQ(tip->m_Lines.size(), 4u) << "title, the two columns, a separator and the time";
    auto text = [](const Vek::ToolTipContainer* line) {
        auto* t = dynamic_cast<const Vek::ToolTipText*>(line);
        return t ? std::string(t->m_Text.c_str()) : std::string("<no text>");
    };
    EXPECT_EQ(text(tip->m_Lines[0]),
              std::string(Vek::Root::Get()->GetString(VekString("crd_legend_vote_title")).c_str()));
    auto* columns = dynamic_cast<const Vek::ToolTipColumns*>(tip->m_Lines[1]);
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->m_ColumnCount, 3);
    for (s32 i = 0; i < 2; ++i) {
        const Vek::ToolTip& column = columns->m_Columns[2 * i];
        ASSERT_FALSE(column.m_Lines.empty()) << i;
        EXPECT_NE(text(column.m_Lines[0]).find(frame->Describe(i).c_str()), std::string::npos)
            << i << ": " << text(column.m_Lines[0]);
    }
    EXPECT_EQ(text(tip->m_Lines[3]),
              std::string(Vek::FormatText(Vek::Root::Get()->GetString(VekString("network_legendary_vote_time_left")), 1,
                                          std::string_view("1:05"))
                              .c_str()));
    frame->Close(true);
    Close();
    m_Hero->ResetCardsAndSlots();
}

}  // namespace

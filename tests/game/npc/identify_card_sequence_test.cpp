// A card the hero found shows its reveal: a temporary widget flies into the
// card's discovery window, turning over and growing, and settles there; the
// sequence then ends itself. The window's "resume&equip" puts the card into
// the lower bar (an item or spell in the first free slot, an artifact in
// the last open one), "resume" leaves it in the collection, marked new;
// closing the window early ends the reveal and leaves no dimming behind (and
// Escape meanwhile opens no pause menu); with the bar full the button opens
// the cards window instead. An unidentified card arrives unidentified,
// without the equip button.

#include "engine/graphics/frame.h"
#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/gui/dialogs/kry_card_disco_frame.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/npc/kry_identify_card_sequence.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

namespace {

class IdentifyCardSequenceTest : public KryTest::HudLayerTest {
protected:
    IdentifyCardSequenceTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Audio::InitLoopback(44100);
        Vek::SoundManager::Get();
        m_Game->LoadTables();
        Vek::Root::Get()->LoadStringTable("kry_demo_cards.utf8");
        m_Hero->SetCardSlots(3);
        for (int i = 0; i < 5; ++i) Frame(1.0f / 60);
    }
    ~IdentifyCardSequenceTest() override {
        m_Hero->ResetCardsAndSlots();
        m_App->RemoveObject(m_Hud.Get());
        m_Hud = nullptr;
        delete Vek::SoundManager::GetIfExists();
        Vek::Audio::Shutdown();
    }
    // The hero's card of the id, found: a common variant at card level 1
    // (or a magic one, unidentified).
    KryCard* Found(u32 id, bool magic = false) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(id) ? m_Hero->GetCardById(id) : m_Hero->CreateCard(id));
        if (!card) return nullptr;
        if (magic) {
            auto* v = new KryCardVariant("Variant");
            v->m_Rarity = 1;
            v->m_State = 1;
            card->InsertObject(v, VEK_GROUP_DEFAULT, 1);
            card->SetCurrentVariant(v);
        } else {
            card->AdvanceLevel();
        }
        return card;
    }
    bool Reveal(KryCard* card, bool unidentified) {
        const auto reveal = KryGetGameHooks().m_RevealFoundCard;
        return reveal && reveal(card, card->m_CurrentVariant, 400, 500, unidentified);
    }
    bool InLayer(Vek::Object* obj) const {
        for (Vek::AppObject* o : m_Hud->m_Objects.Members())
            if (o == obj) return true;
        return false;
    }
    // Frames of 1/60 s until the test holds, at most the seconds.
    template <class F>
    bool RunUntil(F done, f32 seconds) {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) Frame(1.0f / 60);
        return done();
    }
    // A button of the window sends its notification.
    static void Click(KryGUICardDiscoFrame* frame, Vek::GUIButton* button) {
        Vek::GUINotifyEvent click(button->GetEventID(), button);
        frame->OnEvent(click);
    }
};

TEST_F(IdentifyCardSequenceTest, AFoundCardSettlesInItsWindowWhoseEquipPutsItIntoTheBar) {
    struct Case {
        u32 m_Id;
        s32 m_Slot;
    };
    // A health potion (an item) takes the first free slot, the ring of life
    // (an artifact) the last open one.
    for (const Case& c : {Case{0, 0}, Case{6, 2}}) {
        SCOPED_TRACE(c.m_Id);
        const s32 requests = Vek::Graphics::PostProcessRequests.load();
        KryCard* card = Found(c.m_Id);
        ASSERT_TRUE(card);
        ASSERT_TRUE(Reveal(card, false));
        KryGuiIdentifyCardSequence* seq = KryGuiIdentifyCardSequence::Get();
        ASSERT_TRUE(seq && InLayer(seq));
        Vek::RefPtr<KryGUICardDiscoFrame> frame(KryGUICardDiscoFrame::Get());
        ASSERT_TRUE(frame);
        EXPECT_FALSE(InLayer(frame.Get())) << "the window opens when the card arrives";
        KryCardWidget* widget = seq->m_Widget.Get();
        ASSERT_TRUE(widget && widget->GetCard() == card);
        EXPECT_EQ(widget->m_Location, KryCardWidget::kLocationScreen);
        // It flies in, turning over and growing, and the window opens under it.
        ASSERT_TRUE(RunUntil([&] { return InLayer(frame.Get()); }, 4.0f));
        EXPECT_EQ(frame->m_CardWidget.Get(), widget);
        EXPECT_NEAR(widget->m_TurnFactor, 4.0f, 0.1f) << "face up";
        auto* name = Vek::VekCast<Vek::GUITextWidget>(frame->FindObjectByPath(VekString("description/card_name"), '/'));
        ASSERT_TRUE(name);
        VekString title;
        card->GetDescription(title, nullptr);
        EXPECT_EQ(name->GetDisplayLabel(), title);
        // Its dust and spark pass; the sequence ends itself, the window stays.
        ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 8.0f));
        EXPECT_EQ(Vek::Graphics::PostProcessRequests.load(), requests);
        ASSERT_TRUE(InLayer(frame.Get()));
        Vek::GUIButton* equip = frame->m_EquipButton.Get();
        ASSERT_TRUE(equip && equip->m_Enabled);
        EXPECT_EQ(equip->GetEventID(), KryGUICardDiscoFrame::kEquip);
        Click(frame.Get(), equip);
        EXPECT_EQ(card->GetSlot(), c.m_Slot);
        EXPECT_EQ(m_Hero->m_CardSlots[c.m_Slot].Get(), static_cast<Vek::Object*>(card));
        EXPECT_TRUE(RunUntil([&] { return !InLayer(frame.Get()); }, 2.0f)) << "the window closes";
        m_Hero->ResetCardsAndSlots();
    }
}

TEST_F(IdentifyCardSequenceTest, ResumeLeavesTheCardInTheCollectionMarkedNew) {
    KryCard* card = Found(1);
    ASSERT_TRUE(card && Reveal(card, false));
    Vek::RefPtr<KryGUICardDiscoFrame> frame(KryGUICardDiscoFrame::Get());
    ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 10.0f));
    ASSERT_TRUE(frame->m_ResumeButton.Get());
    Click(frame.Get(), frame->m_ResumeButton.Get());
    EXPECT_EQ(card->GetSlot(), -1);
    EXPECT_EQ(card->GetVariantState(nullptr), 2);
    EXPECT_FALSE(card->m_CurrentVariant->GetSeen());
    EXPECT_TRUE(RunUntil([&] { return !InLayer(frame.Get()); }, 2.0f));
}

// With the bar full the equip button manages: the card stays in the
// collection and the cards window opens.
TEST_F(IdentifyCardSequenceTest, WithTheBarFullTheWindowOpensTheCardsWindow) {
    for (s32 slot = 0; slot < 3; ++slot) m_Hero->SetCardSlot(slot, Found(u32(2 + slot)), nullptr, 1.0f, false, false);
    KryCard* card = Found(1);
    ASSERT_TRUE(card && Reveal(card, false));
    Vek::RefPtr<KryGUICardDiscoFrame> frame(KryGUICardDiscoFrame::Get());
    ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 10.0f));
    Vek::GUIButton* manage = frame->m_EquipButton.Get();
    ASSERT_TRUE(manage && manage->m_Enabled);
    ASSERT_EQ(manage->GetEventID(), KryGUICardDiscoFrame::kManage);
    Click(frame.Get(), manage);
    EXPECT_EQ(card->GetSlot(), -1);
    EXPECT_TRUE(KryGUICardsFrame::Get()) << "the cards window opens";
    EXPECT_TRUE(RunUntil([&] { return !InLayer(frame.Get()); }, 2.0f));
}

TEST_F(IdentifyCardSequenceTest, ClosingTheWindowEarlyEndsTheRevealAndLeavesNoDimming) {
    const s32 requests = Vek::Graphics::PostProcessRequests.load();
    KryCard* card = Found(0);
    ASSERT_TRUE(card && Reveal(card, false));
    KryGUICardDiscoFrame* frame = KryGUICardDiscoFrame::Get();
    // Escape while the card flies in opens no pause menu over it.
    Press(0x1B);
    EXPECT_FALSE(KryInGameMenu::Get());
    ASSERT_TRUE(RunUntil([&] { return InLayer(frame); }, 4.0f));
    frame->Close(false);
    EXPECT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get() && !KryGUICardDiscoFrame::Get(); }, 3.0f));
    EXPECT_EQ(Vek::Graphics::PostProcessRequests.load(), requests);
    EXPECT_EQ(card->GetSlot(), -1) << "the card stays in the collection";
    EXPECT_EQ(card->GetVariantState(nullptr), 2);
}

TEST_F(IdentifyCardSequenceTest, AnUnidentifiedCardArrivesUnidentifiedWithoutTheEquipButton) {
    m_Hero->m_Level = 20;
    KryCard* card = Found(0, true);
    ASSERT_TRUE(card);
    EXPECT_FALSE(m_Hero->m_NoticeFlags[0]);
    ASSERT_TRUE(Reveal(card, true));
    EXPECT_TRUE(m_Hero->m_NoticeFlags[0]) << "the reveal of a magic card was watched";
    Vek::RefPtr<KryGUICardDiscoFrame> frame(KryGUICardDiscoFrame::Get());
    ASSERT_TRUE(frame);
    EXPECT_FALSE(frame->m_EquipButton.Get());
    auto* name = Vek::VekCast<Vek::GUITextWidget>(frame->FindObjectByPath(VekString("description/card_name"), '/'));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->GetLabel(), VekString("kry_crd_disco_unident_tit"));
    ASSERT_TRUE(RunUntil([] { return !KryGuiIdentifyCardSequence::Get(); }, 10.0f));
    EXPECT_EQ(card->GetVariantState(nullptr), 1) << "still unidentified";
}

}  // namespace

// The imposed hand of a freeplay run: how many cards the run's difficulty
// and the hero's mode deal, artifacts only while their mana fits the
// budget, and the run of the sequence over the lower bar: the slots
// emptied one by one, the cards dealt (artifacts from the right), each
// Imposed, the tutorial once the hand is complete.

#include "engine/core/root/random.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/npc/kry_lock_card_sequence.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

std::vector<u32> g_Tutorials;

class ImposedHandTest : public KryTest::HudLayerTest {
protected:
    ImposedHandTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}), m_Hooks(KryGetGameHooks()) {
        m_Game->LoadTables();
        m_Hero->m_Level = 30;
        m_Hero->m_MaxMana = 10;
        m_Hero->SetCardSlots(3);
        m_Open = new KryFlexiGame(VekString("freeplay"));
        m_Hero->SetCurrentGame(m_Open.Get());
        Vek::GetRandomEngine().Seed(127);
        g_Tutorials.clear();
        KryGetGameHooks().m_IsTutorialSeen = [](u32) { return false; };
        KryGetGameHooks().m_ShowTutorial = [](u32 id, f32) { g_Tutorials.push_back(id); };
        for (int i = 0; i < 30; ++i) Frame();
    }
    ~ImposedHandTest() override {
        if (KryLockCardSequence* running = KryLockCardSequence::Get()) m_Hud->RemoveObject(running);
        KryGetGameHooks() = m_Hooks;
        m_Hero->SetCurrentGame(nullptr);
        m_Hero->ResetCardsAndSlots();
    }
    // The hero's identified cards: the first artifacts and items of the
    // table (required level 1); every other card left unidentified.
    void Deck(size_t artifacts, size_t items) {
        for (u32 id = 0; id < 128; ++id) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
            if (!card) continue;
            std::vector<KryCard*>* into = card->GetCardKind() == kKryArtifactCard ? &m_Artifacts
                                          : card->GetCardKind() == kKryItemCard   ? &m_Items
                                                                                  : nullptr;
            if (!into || into->size() >= (into == &m_Artifacts ? artifacts : items)) {
                card->SetVariantState(0, nullptr);
                continue;
            }
            card->SetVariantState(2, nullptr);
            card->m_Req = 1;
            into->push_back(card);
        }
    }
    static void Reserve(KryCard* card, u8 mana) {
        auto* artifact = Vek::VekCast<KryArtifactCard>(card);
        ASSERT_TRUE(artifact);
        std::fill(artifact->m_Reserve, artifact->m_Reserve + 3, mana);
    }
    std::vector<u32> Picked(u8 level, u8 mode) {
        m_Open->m_FreeplayLevel = level;
        m_Hero->m_ModeFlag = mode;
        KryLockCardSequence sequence;
        sequence.PickCards();
        return sequence.m_Cards;
    }

    // One step of the sequence: four frames of 0.06 s.
    void Step() {
        for (int i = 0; i < 4; ++i) Frame(0.06f);
    }

    KryGameHooks m_Hooks;
    Vek::RefPtr<KryFlexiGame> m_Open;
    std::vector<KryCard*> m_Artifacts, m_Items;
};

TEST_F(ImposedHandTest, TheRunsDifficultyAndTheHerosModeSetHowManyCardsAreDealt) {
    Deck(0, 6);
    ASSERT_EQ(m_Items.size(), 6u);
    struct Case {
        u8 level, mode, slots;
        size_t dealt;
    };
    const Case cases[] = {
        {0, 0, 6, 1}, {2, 0, 6, 1}, {3, 0, 6, 2}, {5, 0, 6, 4}, {2, 1, 6, 2},
        {3, 1, 6, 3}, {4, 1, 6, 5}, {4, 2, 6, 5}, {4, 1, 3, 3}, {6, 0, 4, 4},
    };
    for (const Case& c : cases) {
        m_Hero->SetCardSlots(c.slots);
        const std::vector<u32> ids = Picked(c.level, c.mode);
        EXPECT_EQ(ids.size(), c.dealt) << "level " << int(c.level) << ", mode " << int(c.mode) << ", slots "
                                       << int(c.slots);
        std::vector<u32> sorted = ids;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a card dealt twice";
    }
}

// 80 % of 10 mana: an artifact of 8 never fits; of two of 5 only one does,
// and the next candidate is taken in place of the other. Cards in the
// grave, unidentified or above the hero's level are never dealt.
TEST_F(ImposedHandTest, ArtifactsAreDealtOnlyWhileTheirManaFitsTheBudget) {
    Deck(3, 5);
    const std::vector<KryCard*>& artifacts = m_Artifacts;
    const std::vector<KryCard*>& items = m_Items;
    ASSERT_EQ(artifacts.size(), 3u);
    ASSERT_EQ(items.size(), 5u);
    Reserve(artifacts[0], 8);
    Reserve(artifacts[1], 5);
    Reserve(artifacts[2], 5);
    items[2]->m_PreDeathSlot = 1;
    items[3]->SetVariantState(1, nullptr);
    items[4]->m_Req = 31;
    const std::vector<u32> never = {artifacts[0]->GetCardId(), items[2]->GetCardId(), items[3]->GetCardId(),
                                    items[4]->GetCardId()};
    m_Hero->SetCardSlots(6);
    for (u32 seed = 1; seed <= 12; ++seed) {
        Vek::GetRandomEngine().Seed(seed);
        const std::vector<u32> ids = Picked(4, 1);
        // Two items and one artifact of 5 are all that can be dealt.
        EXPECT_EQ(ids.size(), 3u) << "seed " << seed;
        u32 fives = 0;
        for (u32 id : ids) {
            EXPECT_EQ(std::find(never.begin(), never.end(), id), never.end()) << "seed " << seed << ", card " << id;
            fives += id == artifacts[1]->GetCardId() || id == artifacts[2]->GetCardId();
        }
        EXPECT_EQ(fives, 1u) << "seed " << seed;
    }
}

// The bar's three cards leave it, 0.2 s a slot; then three items fill the
// slots from the left and the artifact the rightmost, each Imposed, the
// hero's mana raised to the artifact's; the tutorial is asked for and the
// sequence is gone. Without candidates it ends after emptying the bar.
TEST_F(ImposedHandTest, TheBarIsEmptiedThenTheDealtCardsFillItImposed) {
    Deck(1, 5);
    const std::vector<KryCard*>& artifacts = m_Artifacts;
    const std::vector<KryCard*>& items = m_Items;
    ASSERT_EQ(items.size(), 5u);
    ASSERT_EQ(artifacts.size(), 1u);
    Reserve(artifacts[0], 4);
    for (s32 k = 0; k < 3; ++k) m_Hero->SetCardSlot(k, items[size_t(k)], nullptr, 0, true, false);
    for (KryCard* c : items) c->m_PreDeathSlot = c->GetSlot() >= 0 ? -1 : 2;
    m_Hero->SetCardSlots(4);
    m_Hero->m_Mana = 1;
    m_Open->m_FreeplayLevel = 5;
    m_Hero->m_ModeFlag = 0;
    // The three slotted items and the artifact are the candidates, all dealt.
    ASSERT_TRUE(KryStartCardImposing());
    KryLockCardSequence* sequence = KryLockCardSequence::Get();
    ASSERT_TRUE(sequence);
    std::vector<u32> dealt = sequence->m_Cards;
    ASSERT_EQ(dealt.size(), 4u);
    EXPECT_FALSE(KryStartCardImposing()) << "one at a time";
    Step();
    EXPECT_EQ(m_Hero->m_CardSlots[0].Get(), nullptr);
    EXPECT_NE(m_Hero->m_CardSlots[1].Get(), nullptr) << "one slot each 0.2 s";
    for (int i = 0; i < 3; ++i) Step();
    for (s32 k = 0; k < 4; ++k) EXPECT_EQ(m_Hero->m_CardSlots[k].Get(), nullptr) << k;
    EXPECT_EQ(m_Hero->m_OccupiedSlots, 0);
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_TRUE(KryLockCardSequence::Get());
    Step();
    EXPECT_FALSE(KryLockCardSequence::Get()) << "gone with the last card";
    EXPECT_EQ(std::count(g_Tutorials.begin(), g_Tutorials.end(), KryLockCardSequence::kTutorial), 1);
    // Dealt last to first; items from the left, the artifact from the right.
    s32 left = 0;
    for (auto it = dealt.rbegin(); it != dealt.rend(); ++it) {
        auto* card = dynamic_cast<KryCard*>(m_Hero->GetCardById(*it));
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->m_Imposed);
        if (card == artifacts[0])
            EXPECT_EQ(card->GetSlot(), 3);
        else
            EXPECT_EQ(card->GetSlot(), left++);
    }
    EXPECT_EQ(m_Hero->m_Mana, 4);
    EXPECT_EQ(m_Hero->m_OccupiedSlots, 4);

    for (KryCard* c : items) c->SetVariantState(1, nullptr);
    artifacts[0]->SetVariantState(1, nullptr);
    g_Tutorials.clear();
    ASSERT_TRUE(KryStartCardImposing());
    EXPECT_TRUE(KryLockCardSequence::Get()->m_Cards.empty());
    for (int i = 0; i < 4; ++i) Step();
    for (s32 k = 0; k < 4; ++k) EXPECT_EQ(m_Hero->m_CardSlots[k].Get(), nullptr) << k;
    EXPECT_TRUE(KryLockCardSequence::Get());
    Step();
    EXPECT_FALSE(KryLockCardSequence::Get()) << "the first step of dealing ends it";
    EXPECT_EQ(std::count(g_Tutorials.begin(), g_Tutorials.end(), KryLockCardSequence::kTutorial), 0);
}

}  // namespace

// The town's crows: the slots that become town crows, the crow song that
// starts the winter and plays out in it, and the crow that bursts.

#include "engine/core/root/random.h"
#include "game/town/kry_town.h"
#include "game/town/kry_town_billboards.h"
#include "game/town/kry_town_crow.h"
#include "tests/game/app/game_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class TownCrows : public KryTest::GameTest {
protected:
    TownCrows() {
        Vek::GetRandomEngine().Seed(5);
        m_Town = new KryTownClassic("town");
        m_Town->m_Active = true;
        m_Perch = new KrYTownBillboard(VekString("perch"));
        m_Perch->AttachToTown(m_Town.Get());
    }
    ~TownCrows() override {
        m_Crows.clear();
        m_Perch = nullptr;
        m_Town = nullptr;
        Vek::GetRandomEngine() = m_SavedRandom;
    }
    KryTownCrow* AddCrow(s8 slot) {
        m_Crows.push_back(std::make_unique<KryTownCrow>());
        m_Crows.back()->Init(m_Perch.Get(), {0, 0, 0}, 1, slot, VekString("textures\\town_poly\\crows.ptx"));
        m_Crows.back()->AttachToTown(m_Town.Get());
        return m_Crows.back().get();
    }
    // The slot whose crow sings the note.
    s8 SlotOf(u8 note) const { return s8(note >= m_Town->GetCrazyCrowSlot() ? note + 1 : note); }

    Vek::RandomEngine m_SavedRandom = Vek::GetRandomEngine();
    Vek::RefPtr<KryTownClassic> m_Town;
    Vek::RefPtr<KrYTownBillboard> m_Perch;
    std::vector<std::unique_ptr<KryTownCrow>> m_Crows;
};

TEST_F(TownCrows, FiveSlotsBecomeTownCrowsAndNineRightNotesStartTheWinter) {
    const u8 crazy = m_Town->GetCrazyCrowSlot();
    ASSERT_LT(crazy, 4);  // the seed's crazy slot lies below the song's first note
    KryTownCrow* slots[6];
    for (s8 s = 0; s < 6; ++s) slots[s] = AddCrow(s);
    EXPECT_FALSE(slots[crazy]->m_Active);
    for (u8 note = 0; note < 5; ++note) EXPECT_EQ(m_Town->GetTownCrow(note), slots[SlotOf(note)]) << int(note);
    EXPECT_EQ(m_Town->GetTownCrow(5), nullptr);

    // A wrong note after a right one starts the count again.
    EXPECT_TRUE(m_Town->CrowCaw(SlotOf(4)));
    EXPECT_FALSE(m_Town->CrowCaw(SlotOf(4)));
    EXPECT_EQ(m_Town->GetCrowSongPosition(), 0u);
    const u8 song[9] = {4, 0, 2, 3, 4, 0, 2, 3, 1};
    for (u32 i = 0; i < 8; ++i) EXPECT_TRUE(m_Town->CrowCaw(SlotOf(song[i]))) << i;
    EXPECT_FALSE(m_Town->IsWinter());
    EXPECT_FALSE(m_Town->CrowCaw(SlotOf(song[8])));
    EXPECT_TRUE(m_Town->IsWinter());
    EXPECT_FALSE(m_Town->m_Interaction);
    // In the winter a click sings nothing; the crows sing the whole song.
    EXPECT_FALSE(m_Town->CrowCaw(SlotOf(4)));
    EXPECT_EQ(m_Town->GetCrowSongPosition(), 0u);
    // The first note (4, at 3 s) is sung by the crow that sings 4 on a click.
    for (int i = 0; i < 61; ++i) m_Town->Update(0.05f);
    for (u8 n = 0; n < 5; ++n) EXPECT_EQ(m_Town->GetTownCrow(n)->m_CawTimer > 0, n == 4) << int(n);
    bool cawed[5] = {};
    for (int i = 61; i < 350; ++i) {  // to 17.5 s
        m_Town->Update(0.05f);
        for (u8 n = 0; n < 5; ++n) cawed[n] |= m_Town->GetTownCrow(n)->m_CawTimer > 0;
    }
    EXPECT_EQ(m_Town->GetCrowSongPosition(), KryTown::kSongLength);
    for (u8 n = 0; n < 5; ++n) EXPECT_TRUE(cawed[n]) << int(n);
    for (int i = 0; i < 90; ++i) m_Town->Update(0.05f);
    EXPECT_FALSE(m_Town->IsWinter());
    EXPECT_EQ(m_Town->GetCrowSongPosition(), 0u);
    EXPECT_TRUE(m_Town->m_Interaction);
}

TEST_F(TownCrows, AnUnslottedCrowBurstsAtTheEleventhQuickClickOnly) {
    KryTownCrow* crow = AddCrow(-1);
    crow->m_Active = true;
    for (int click = 1; click <= 10; ++click) {
        crow->Caw(false);
        EXPECT_TRUE(crow->m_Active) << click;
        crow->Update(0.6f);  // the caw is over, the next click still counts
    }
    crow->Caw(false);
    EXPECT_FALSE(crow->m_Active);

    KryTownCrow* slow = AddCrow(-1);
    slow->m_Active = true;
    for (int click = 1; click <= 15; ++click) {
        slow->Caw(false);
        slow->Update(click == 6 ? 1.2f : 0.6f);  // one pause breaks the run
    }
    EXPECT_TRUE(slow->m_Active);
}

}  // namespace

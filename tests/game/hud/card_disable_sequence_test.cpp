// The cards a boss disables for its fight, shown by the HUD: they pop up in
// rows of four, fly to their bar slots (or to the screen centre when not
// slotted) and land with the curse, a semitone higher each; the sequence
// ends itself, holds the monsters back while it runs, and the boss-fight
// camera starts it through the game's slot.

#include "engine/core/root/random.h"
#include "engine/platform/media/audio_device.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "engine/particles/effect_inst_obj.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_gui_disable_card_sequence.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_common.h"
#include "game/spells/kry_boss_camera.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/game/hud/hud_layer_fixture.h"
#include "tests/support/test_support.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

class CardDisableSequenceTest : public KryTest::HudLayerTest {
protected:
    CardDisableSequenceTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        Vek::Audio::InitLoopback(44100);
        Vek::SoundManager::Get();
        m_Game->LoadTables();
        m_Saved = KryDungeonBase::GetCurrent();
        m_Dungeon = new KryDungeon("game_level");
        KryTest::BuildFixtureRoom(*m_Dungeon);
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
        KryInstallHud();
    }
    ~CardDisableSequenceTest() override {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        KryDungeonBase::SetCurrent(m_Saved);
        m_App->RemoveObject(m_Hud.Get());
        m_Hud = nullptr;
        delete Vek::SoundManager::GetIfExists();
        Vek::Audio::Shutdown();
    }
    // Cards 0 .. n-1 at card level 1, the first `slotted` of them in slots 0, 1, ...
    std::vector<u32> Cards(u32 n, u32 slotted) {
        m_Hero->SetCardSlots(s32(std::max<u32>(slotted, 3)));
        std::vector<u32> ids;
        for (u32 id = 0; id < n; ++id) {
            auto* card = dynamic_cast<KryCard*>(m_Hero->CreateCard(id));
            EXPECT_TRUE(card);
            if (!card) continue;
            card->SetVariantState(2, nullptr);
            if (id < slotted) m_Hero->SetCardSlot(s32(id), card, nullptr, 0, true, false);
            ids.push_back(id);
        }
        for (int i = 0; i < 5; ++i) Frame(1.0f / 60);
        return ids;
    }
    KryMonsterObj* Monster(u16 type, f32 x, f32 y) {
        Vek::RefPtr<KryMonsterObj> m(new KryMonsterObj());
        m->Init(type, 0, Vek::GetRandomEngine(), DMS_IDLE, false, 2, -100, false, x, y);
        if (!m_Dungeon->AddObject(m.Get(), false)) return nullptr;
        return m.Get();
    }
    void LevelFrame(f32 dt) {
        m_Dungeon->m_LastScaledDt = dt;
        m_Dungeon->UpdateGridObjects(dt);
        m_Dungeon->m_DeferredRelease.clear();
        Frame(dt);
    }
    // The pitches of the curse sounds that started since the last call.
    std::vector<f32> NewCurseSounds() {
        std::vector<f32> out;
        for (const auto& [instance, sound] : Vek::SoundManager::Get()->m_ActiveSources)
            if (sound->GetName() == VekString("sound_kry\\crd_curse_impact.ogg") && m_Heard.insert(instance).second) {
                ALfloat pitch = 0;
                alGetSourcef(instance->m_Source, AL_PITCH, &pitch);
                out.push_back(pitch);
            }
        return out;
    }
    // Impact effects handed to the HUD layer.
    int Impacts() const {
        int n = 0;
        for (Vek::AppObject* o : m_Hud->m_Objects.Members())
            if (Vek::VekCast<Vek::EffectInstObj>(o) && o->GetName() == VekString("impact")) ++n;
        return n;
    }

    KryDungeonBase* m_Saved = nullptr;
    Vek::RefPtr<KryDungeon> m_Dungeon;
    std::set<Vek::SoundInstance*> m_Heard;
};

TEST_F(CardDisableSequenceTest, FiveCardsPopUpInRowsOfFourFlyToTheirSlotsAndLandCursed) {
    // Four cards in slots, the fifth (shown first) in none.
    const std::vector<u32> ids = Cards(5, 4);
    ASSERT_EQ(ids.size(), 5u);
    KryMonsterObj* boss = Monster(1, 700, 400);
    ASSERT_TRUE(boss && boss->m_BossData);
    const KryGameHooks& hooks = KryGetGameHooks();
    ASSERT_TRUE(hooks.m_StartCardDisableSequence && hooks.m_CardDisableSequenceExists &&
                hooks.m_CardDisableSequenceFinished);
    EXPECT_FALSE(hooks.m_CardDisableSequenceExists());
    ASSERT_TRUE(hooks.m_StartCardDisableSequence(ids, boss));
    KryGuiDisableCardSequence* seq = KryGuiDisableCardSequence::Get();
    ASSERT_TRUE(seq);
    EXPECT_FALSE(hooks.m_StartCardDisableSequence(ids, boss)) << "one at a time";
    EXPECT_EQ(KryGuiDisableCardSequence::Get(), seq);
    EXPECT_TRUE(hooks.m_CardDisableSequenceExists());
    EXPECT_FALSE(hooks.m_CardDisableSequenceFinished());

    // The grid: four a row, 120 apart, rows 150 apart below the caption.
    const Vek::Point2D_f32 o = seq->m_Origin;
    EXPECT_FLOAT_EQ(o.m_X, KryHud::ScreenW() * 0.65f);
    for (int i = 0; i < 120 && !seq->m_Pending.empty(); ++i) Frame(1.0f / 60);
    ASSERT_EQ(seq->m_Holders.size(), 5u);
    const Vek::Point2D_f32 grid[5] = {{o.m_X, o.m_Y + 150},       {o.m_X + 120, o.m_Y + 150}, {o.m_X + 240, o.m_Y + 150},
                                      {o.m_X + 360, o.m_Y + 150}, {o.m_X, o.m_Y + 300}};
    for (u32 i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(seq->m_Holders[i]->m_Target.m_X, grid[i].m_X) << i;
        EXPECT_FLOAT_EQ(seq->m_Holders[i]->m_Target.m_Y, grid[i].m_Y) << i;
        EXPECT_EQ(seq->m_Holders[i]->m_CardId, ids[4 - i]) << "the last pending card shows first";
    }
    EXPECT_TRUE(m_Hero->GetCardById(ids[4])->IsBossBlocked()) << "marked once the next one shows";
    // The bar's widgets: no progress before the launch, and the shown cards
    // are the sequence's to draw.
    const auto progress = KryGetCardHooks().m_DisableSequenceProgress;
    ASSERT_TRUE(progress);
    f32 p = -1;
    bool carried = false;
    ASSERT_TRUE(progress(ids[0], p, carried));
    EXPECT_EQ(p, 0.0f);
    EXPECT_TRUE(carried);

    // Launched: each to its slot, the unslotted one to the screen centre.
    for (int i = 0; i < 300 && seq->m_Phase < 2; ++i) Frame(1.0f / 60);
    ASSERT_EQ(seq->m_Phase, 2);
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    ASSERT_TRUE(bar);
    for (u32 i = 0; i < 5; ++i) {
        const auto& h = seq->m_Holders[i];
        KryCard* card = h->m_Widget->GetCard();
        ASSERT_TRUE(card);
        EXPECT_TRUE(card->IsBossBlocked()) << i;
        KryCardWidget* slot = bar->FindSlotByCard(card);
        if (card->GetSlot() < 0) {
            EXPECT_TRUE(h->m_NoSlot);
            EXPECT_FLOAT_EQ(h->m_Target.m_X, KryHud::ScreenW() / 2);
            EXPECT_FLOAT_EQ(h->m_Target.m_Y, KryHud::ScreenH() / 2);
        } else {
            ASSERT_TRUE(slot) << i;
            EXPECT_FALSE(h->m_NoSlot);
            const f32 lift = Vek::VekCast<KryUsableCard>(card) ? 25.0f : 0.0f;
            EXPECT_FLOAT_EQ(h->m_Target.m_X, slot->m_Position.m_X) << i;
            EXPECT_FLOAT_EQ(h->m_Target.m_Y, slot->m_Position.m_Y - lift) << i;
        }
    }

    // The landings: the curse on each slotted card, a semitone up each;
    // none for the card without a slot. Then the sequence ends itself.
    std::vector<f32> pitches;
    bool carriedWhileFlying = false;
    f32 lastProgress = 0;
    for (int i = 0; i < 600 && KryGuiDisableCardSequence::Get(); ++i) {
        carriedWhileFlying |= seq->DrawsCard(ids[0]);
        if (progress(ids[0], p, carried)) lastProgress = p;
        EXPECT_FALSE(hooks.m_CardDisableSequenceFinished());
        Frame(1.0f / 60);
        for (f32 p : NewCurseSounds()) pitches.push_back(p);
    }
    EXPECT_EQ(KryGuiDisableCardSequence::Get(), nullptr);
    EXPECT_FALSE(hooks.m_CardDisableSequenceExists());
    EXPECT_FALSE(progress(ids[0], p, carried));
    EXPECT_TRUE(carriedWhileFlying);
    EXPECT_GT(lastProgress, 2.0f) << "the time since the launch";
    EXPECT_EQ(Impacts(), 4);
    ASSERT_EQ(pitches.size(), 4u);
    for (u32 n = 0; n < 4; ++n) EXPECT_NEAR(pitches[n], std::pow(1.0594631f, f32(n + 1)), 1e-4f) << n;
    for (u32 id : ids) EXPECT_TRUE(m_Hero->GetCardById(id)->IsBossBlocked()) << id;
}

// Over the first row: four columns wide, fewer with fewer cards (one card
// included: the caption stands over it, not 180 to its right).
TEST_F(CardDisableSequenceTest, TheCaptionStandsCentredOverTheCards) {
    for (const u32 n : {1u, 2u, 3u, 4u, 5u}) {
        Vek::RefPtr<KryGuiDisableCardSequence> seq(new KryGuiDisableCardSequence());
        seq->Start(std::vector<u32>(n, 0), nullptr);
        const Vek::TextRect r = seq->GetCaptionRect();
        const f32 middle = seq->m_Origin.m_X + 60.0f * f32(std::min(n, 4u) - 1);
        EXPECT_FLOAT_EQ((r.m_Left + r.m_Right) / 2, middle) << n;
        EXPECT_FLOAT_EQ(r.m_Top, seq->m_Origin.m_Y - 20) << n;
        EXPECT_FLOAT_EQ(r.m_Bottom, seq->m_Origin.m_Y + 40) << n;
    }
}

TEST_F(CardDisableSequenceTest, MonstersAreNotTriggeredWhileItRuns) {
    KryMonsterObj* monster = Monster(101, 900, 400);
    ASSERT_TRUE(monster);
    ASSERT_TRUE(KryGetMonsterHooks().m_CardDisablingSequenceRunning);
    ASSERT_TRUE(KryStartCardDisableSequence({}, nullptr));
    EXPECT_TRUE(KryGetMonsterHooks().m_CardDisablingSequenceRunning());
    monster->Trigger(0, nullptr, false);
    EXPECT_FALSE(monster->IsTriggered());
    for (int i = 0; i < 600 && KryGuiDisableCardSequence::Get(); ++i) Frame(1.0f / 60);
    ASSERT_EQ(KryGuiDisableCardSequence::Get(), nullptr);
    EXPECT_FALSE(KryGetMonsterHooks().m_CardDisablingSequenceRunning());
    monster->Trigger(0, nullptr, false);
    EXPECT_TRUE(monster->IsTriggered());
}

// The boss camera's card blocking shows the chosen cards through the game's
// slot and waits at the boss until they landed; a sequence that runs
// already is kept and the error is logged.
TEST_F(CardDisableSequenceTest, TheBossCameraShowsTheBlockedCardsThroughTheSlot) {
    m_Hero->m_SlotNumber = 1;
    m_Hero->ResetToDefaults(true);
    KryFlexiGame* game = m_Hero->GetOpenGame();
    ASSERT_TRUE(game);
    game->m_FreeplayLevel = 2;
    const std::vector<u32> ids = Cards(4, 3);
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "a sequence runs already" : "none runs");
        m_Hero->ClearBossBlocked();
        KryGuiDisableCardSequence* before = nullptr;
        if (running) {
            // Long enough to outlast the camera's flight to the boss.
            ASSERT_TRUE(KryStartCardDisableSequence(ids, nullptr));
            before = KryGuiDisableCardSequence::Get();
        }
        KryMonsterObj* boss = Monster(1, 700, 400);
        ASSERT_TRUE(boss && boss->m_BossData);
        VekTest::LogCapture log;
        Vek::RefPtr<KryCamCtrlBossFight> cam(new KryCamCtrlBossFight());
        ASSERT_TRUE(m_Dungeon->AddObject(cam.Get(), false));
        cam->Init(boss, 600, 400);
        m_Dungeon->m_CameraTarget.Reset(cam.Get());
        for (int i = 0; i < 600 && cam->m_State < 2; ++i) LevelFrame(1.0f / 60);
        ASSERT_EQ(cam->m_State, 2);
        KryGuiDisableCardSequence* seq = KryGuiDisableCardSequence::Get();
        ASSERT_TRUE(seq);
        EXPECT_EQ(log.Contains("Card blocking logic error - visual disabler already exists"), running);
        if (running) {
            EXPECT_EQ(seq, before);
        } else {
            EXPECT_EQ(seq->m_Source.Get(), boss);
            EXPECT_EQ(seq->m_Total, s32(boss->m_BossData->m_BlockedCards.size()));
            EXPECT_GE(seq->m_Total, 1);
        }
        // The camera stays at the boss until the sequence is over.
        bool waited = false;
        for (int i = 0; i < 1200 && cam->IsInGrid(); ++i) {
            waited |= cam->m_State == 2 && KryGuiDisableCardSequence::Get() && seq->m_Phase == 2;
            if (KryGuiDisableCardSequence::Get()) {
                EXPECT_LE(cam->m_State, 2);
            }
            LevelFrame(1.0f / 60);
        }
        EXPECT_FALSE(cam->IsInGrid());
        EXPECT_TRUE(waited);
        EXPECT_EQ(KryGuiDisableCardSequence::Get(), nullptr);
        m_Dungeon->RemoveObject(boss, 0);
        m_Dungeon->m_DeferredRelease.clear();
    }
}

}  // namespace

// The HUD around a boss's entry: the boss-fight camera hides the lower bar
// with its orbs for its flight and gives it back for the fight, whether the
// sequence runs to its end or the level takes the camera away mid-flight;
// the HUD's answers to the monsters', the hero's and the run's slots; the
// pad pointer; and the question at the tombstone.

#include "engine/gui/gui_button.h"
#include "engine/gui/gui_events.h"
#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/creatures/monsters/kry_monster_boss.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_boss_bar.h"
#include "game/hud/kry_frameless_tutorial_frame.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_mana_ball.h"
#include "game/hud/kry_pad_pointer.h"
#include "game/hud/kry_restore_hand_dialog.h"
#include "game/hud/kry_tutorial.h"
#include "game/spells/kry_boss_camera.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/game/hud/hud_layer_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class BossFightHudTest : public KryTest::HudLayerTest {
protected:
    BossFightHudTest() : HudLayerTest({"common", "kry_demo", "kry_lang_en_demo"}) {
        m_Saved = KryDungeonBase::GetCurrent();
        m_Dungeon = new KryDungeon("game_level");
        KryTest::BuildFixtureRoom(*m_Dungeon);
        KryDungeonBase::SetCurrent(m_Dungeon.Get());
    }
    ~BossFightHudTest() override {
        m_Dungeon->ClearAllObjects();
        m_Dungeon->m_DeferredRelease.clear();
        KryDungeonBase::SetCurrent(m_Saved);
    }
    void LevelFrame(f32 dt) {
        m_Dungeon->m_LastScaledDt = dt;
        m_Dungeon->UpdateGridObjects(dt);
        m_Dungeon->m_DeferredRelease.clear();
        Frame();
    }

    KryDungeonBase* m_Saved = nullptr;
    Vek::RefPtr<KryDungeon> m_Dungeon;
};

TEST_F(BossFightHudTest, TheLowerBarIsBackWhenTheFightStarts) {
    for (const bool early : {false, true}) {
        SCOPED_TRACE(early ? "camera taken away mid-flight" : "sequence run to its end");
        KryGUILowerBar* bar = KryGUILowerBar::Get();
        ASSERT_NE(bar, nullptr);
        bar->Show(0);
        for (int i = 0; i < 10; ++i) Frame();
        ASSERT_TRUE(bar->m_Visible);

        Vek::RefPtr<KryCamCtrlBossFight> cam(new KryCamCtrlBossFight());
        ASSERT_TRUE(m_Dungeon->AddObject(cam.Get(), false));
        cam->Init(nullptr, 600, 400);
        m_Dungeon->m_CameraTarget.Reset(cam.Get());
        ASSERT_TRUE(m_Dungeon->m_CinematicMode);
        bool hiddenInFlight = false;
        for (int i = 0; i < 600 && cam->IsInGrid(); ++i) {
            LevelFrame(1.0f / 60);
            if (cam->m_State == 1) hiddenInFlight |= !bar->m_Visible;
            if (early && cam->m_State == 1 && cam->m_Phase > 0.5f) m_Dungeon->RemoveObject(cam.Get(), 0);
        }
        ASSERT_FALSE(cam->IsInGrid());
        EXPECT_TRUE(hiddenInFlight);
        EXPECT_FALSE(m_Dungeon->m_CinematicMode);
        EXPECT_TRUE(bar->m_Visible);
        EXPECT_FLOAT_EQ(bar->m_Shown, 1.0f);
        for (int i = 0; i < 30; ++i) LevelFrame(1.0f / 60);
        EXPECT_TRUE(bar->m_Visible) << "and stays";
    }
}

// What the monsters and the hero ask of the HUD: the bar's unlocked extra
// slots for a card stun, the pointer's sprite over a shielded monster, and
// the tutorials of the level-up and the death rage, queued once.
TEST_F(BossFightHudTest, TheHudAnswersTheMonstersAndTheHerosSlots) {
    KryInstallHud();
    const KryMonsterHooks& monsters = KryGetMonsterHooks();
    const KryPlayerHooks& player = KryGetPlayerHooks();
    ASSERT_TRUE(monsters.m_LowerBarCardCount && monsters.m_SetCursor && player.m_ShowTutorial &&
                player.m_ShowTutorialDelayed);

    KryGUILowerBar* bar = KryGUILowerBar::Get();
    ASSERT_NE(bar, nullptr);
    for (const u8 extra : {0, 2, 5}) {
        bar->SetExtraSlotsUnlocked(extra);
        EXPECT_EQ(monsters.m_LowerBarCardCount(), extra);
    }
    m_Hud->RemoveObject(bar);
    EXPECT_EQ(KryGUILowerBar::Get(), nullptr);
    EXPECT_EQ(monsters.m_LowerBarCardCount(), 0u) << "without the bar";

    monsters.m_SetCursor(107);
    EXPECT_EQ(m_App->m_CursorSprite, 107);

    player.m_ShowTutorialDelayed(109, 0.3f);  // no tutorial manager: nothing, no crash
    Vek::RefPtr<KryTutorial> tutorial(new KryTutorial("KryTutorial"));
    m_Game->m_SeenTutorials.set(111);
    player.m_ShowTutorialDelayed(113, 2.5f);
    player.m_ShowTutorialDelayed(113, 2.5f);
    player.m_ShowTutorial(109);
    player.m_ShowTutorial(111);
    ASSERT_EQ(tutorial->m_Requests.size(), 1u) << "a seen or queued tutorial is not queued again";
    EXPECT_EQ(tutorial->m_Requests[0]->m_Id, 113);
    ASSERT_TRUE(KryFramelessTutorialFrame::Get()) << "one without a delay opens at once";
    EXPECT_EQ(KryFramelessTutorialFrame::Get()->m_Id, 109);
    EXPECT_FALSE(tutorial->IsTutorialSeen(110));
    tutorial->ReleaseGroups(false);
}

// What a run asks of the lower bar, the orbs, the notices and the boss bars:
// the experience flights' landing point and the charge there, the
// hourglass, the death rage's rank-up, charge, burst and notice, the slot
// hint, the points gained, the notices of runes and cards, and a boss's
// experience paid out by its bar.
TEST_F(BossFightHudTest, TheHudAnswersTheRunsSlots) {
    KryInstallHud();
    const KryGameHooks& game = KryGetGameHooks();
    const KryPlayerHooks& player = KryGetPlayerHooks();
    const KryCharacterRunHooks& run = KryGetCharacterRunHooks();
    const KryCharacterHooks& character = KryGetCharacterHooks();
    ASSERT_TRUE(game.m_GetXpBarPoint && game.m_PlayBonusXpCharge && game.m_LowerBarPlayHourglass &&
                game.m_LowerBarDeathRageRankUp && game.m_LowerBarDeathRageCharge);
    ASSERT_TRUE(player.m_AddDeathRageNotification && player.m_PlayDeathRageDischarge);
    ASSERT_TRUE(run.m_LowerBarShownSlots && run.m_SetBuySlotHint && run.m_PlayBonusExpCharge && run.m_PlayHealthGain &&
                run.m_PlayManaGain && run.m_ShowNewCard);
    ASSERT_TRUE(character.m_UpgradeNotice && character.m_DiscoveryNotice && character.m_BossBarExp);
    // A point bought in the cauldron flies into its ball and is counted until it lands.
    ASSERT_TRUE(game.m_SendPointFireBall && game.m_CountPointFireBalls);
    const u32 flying = game.m_CountPointFireBalls();
    ASSERT_TRUE(game.m_SendPointFireBall(true, 900, 500, 0));
    EXPECT_EQ(game.m_CountPointFireBalls(), flying + 1);

    KryGUILowerBar* bar = KryGUILowerBar::Get();
    ASSERT_NE(bar, nullptr);
    f32 x = 0, y = 0;
    ASSERT_TRUE(game.m_GetXpBarPoint(x, y));
    EXPECT_EQ(Vek::Point2D_f32(x, y), bar->GetBonusXpPos());
    game.m_PlayBonusXpCharge();
    EXPECT_GT(bar->m_BonusTimer, 0.0f);
    bar->m_BonusTimer = -1;
    run.m_PlayBonusExpCharge();
    EXPECT_GT(bar->m_BonusTimer, 0.0f) << "a bonus-experience prize charges the bar too";
    game.m_LowerBarDeathRageRankUp();
    game.m_LowerBarDeathRageCharge();
    EXPECT_GT(bar->m_RankUpTimer, 0.0f);
    EXPECT_GT(bar->m_ChargeTimer, 0.0f);
    ASSERT_TRUE(bar->m_Hourglass.Exists());
    ASSERT_TRUE(bar->m_Hourglass.IsStopped());
    game.m_LowerBarPlayHourglass();
    EXPECT_FALSE(bar->m_Hourglass.IsStopped());
    const size_t fx = bar->m_Gfx.Size();
    player.m_PlayDeathRageDischarge();
    EXPECT_GT(bar->m_Gfx.Size(), fx) << "the burst's sparks";

    KryGUINotifications* notes = KryGUINotifications::Get();
    ASSERT_NE(notes, nullptr);
    player.m_AddDeathRageNotification();
    EXPECT_EQ(notes->m_PendingGame.size(), 1u);

    // The character's timer sets the bar's hint, shown only while the bar
    // has fewer than 7 extra slots open.
    struct HintCase {
        u8 extra;
        f32 timer;
        bool before, after;
    };
    for (const HintCase& c : {HintCase{2, -5, false, true}, HintCase{7, -5, false, false},
                              HintCase{2, 3, false, true}, HintCase{2, 0.05f, true, false},
                              HintCase{2, -0.5f, true, false}}) {
        SCOPED_TRACE(testing::Message() << "extra " << int(c.extra) << " timer " << c.timer);
        bar->SetExtraSlotsUnlocked(c.extra);
        bar->m_SlotHint = c.before;
        m_Hero->m_SlotHintTimer = c.timer;
        EXPECT_EQ(run.m_LowerBarShownSlots(), c.extra);
        m_Hero->UpdateSlotHint(0.1f);
        EXPECT_EQ(bar->m_SlotHint, c.after);
    }

    KryGUIHealthBall* health = KryGUIHealthBall::Get();
    KryGUIManaBall* mana = KryGUIManaBall::Get();
    ASSERT_TRUE(health && mana);
    const s32 healthPopup = health->m_PopupAmount, manaPopup = mana->m_PopupAmount;
    run.m_PlayHealthGain(3);
    run.m_PlayManaGain(2);
    EXPECT_EQ(health->m_PopupAmount, healthPopup + 3);
    EXPECT_EQ(mana->m_PopupAmount, manaPopup + 2);

    // The notices queue on the layer as card widgets: the card gained (by
    // its id), an upgrade rune of its kind, a discovered card.
    const size_t queued = m_Hud->m_NewCards.Size();
    m_Game->LoadTables();
    IKryCard* card = m_Hero->CreateCard(2);
    ASSERT_NE(card, nullptr);
    ASSERT_NE(m_Hero->GetCardCount() > 2 ? m_Hero->GetCard(2) : nullptr, card);
    run.m_ShowNewCard(nullptr, card->GetCardId());
    character.m_UpgradeNotice(1);
    character.m_DiscoveryNotice();
    ASSERT_EQ(m_Hud->m_NewCards.Size(), queued + 3);
    const std::vector<Vek::AppObject*>& members = m_Hud->m_NewCards.Members();
    std::vector<KryCardWidget*> shown;
    for (Vek::AppObject* o : members)
        if (auto* w = Vek::VekCast<KryCardWidget>(o)) shown.push_back(w);
    ASSERT_EQ(shown.size(), queued + 3);
    const KryCardWidget* newCard = shown[shown.size() - 3];
    const KryCardWidget* rune = shown[shown.size() - 2];
    const KryCardWidget* discovery = shown[shown.size() - 1];
    EXPECT_EQ(KryAsCard(newCard->m_Card.Get()), card) << "the card of the id, not of the list place";
    EXPECT_EQ(rune->m_Type, KryCardWidget::kTypeRune);
    EXPECT_EQ(rune->m_RuneKind, 1);
    EXPECT_EQ(discovery->m_RuneKind, 5);
    for (const KryCardWidget* w : shown) EXPECT_EQ(w->m_Location, KryCardWidget::kLocationNotify);

    // A boss's experience goes to its bar, which pays it out; without its bar
    // the character takes it itself.
    EXPECT_FALSE(character.m_BossBarExp(7, 100)) << "no boss bars";
    Vek::RefPtr<KryGUIBossBarMgr> bars(new KryGUIBossBarMgr("bars"));
    Vek::RefPtr<KryMonsterObj> boss(new KryMonsterObj());
    boss->m_BossData = KryMonsterBossData::Alloc();
    boss->m_BossData->m_BossId = 7;
    Vek::RefPtr<KryGUIBossBar> bossBar(new KryGUIBossBar("bar"));
    bossBar->SetMonster(boss.Get(), false);
    bars->m_Bars.push_back(bossBar);
    EXPECT_FALSE(character.m_BossBarExp(8, 100)) << "another boss";
    EXPECT_TRUE(character.m_BossBarExp(7, 100));
    EXPECT_TRUE(character.m_BossBarExp(7, 20));
    EXPECT_EQ(bossBar->m_ExpReward, 120);
    const u32 exp = m_Hero->m_Exp;
    bars->m_Bars.clear();
    bossBar = nullptr;
    EXPECT_EQ(m_Hero->m_Exp, exp + 120) << "a bar that goes pays out what is left";
}

// The pad pointer: made once at the hero, moved by the right stick (up is
// up) at most 500 from him, taken for the cursor while the pad drives; at
// rest it goes back onto him, and without the pad it trails him.
TEST_F(BossFightHudTest, ThePadPointerMovesWithTheStickWithinItsRange) {
    KryInstallHud();
    const KryPlayerHooks& player = KryGetPlayerHooks();
    ASSERT_TRUE(player.m_MakePadPointer && player.m_UpdatePadPointer && player.m_GetPadPointer);
    Vek::RefPtr<KryDungObj> hero(new KryDungObj);
    hero->SetPos(600, 400);
    m_Dungeon->m_Player = hero;
    Vek::RefPtr<Vek::VekController> pad(new Vek::VekController);
    Vek::InputState& in = Vek::Root::Get()->GetInput();
    in.m_ActiveController = pad.Get();
    in.m_PadInput = 1;
    in.m_PadCursorCounter = 0;

    f32 x = 0, y = 0;
    EXPECT_FALSE(player.m_GetPadPointer(x, y));
    player.m_MakePadPointer(m_Dungeon.Get(), 600, 400);
    KryPadPointerObj* pointer = KryPadPointerObj::Get();
    ASSERT_NE(pointer, nullptr);
    player.m_MakePadPointer(m_Dungeon.Get(), 300, 300);
    EXPECT_EQ(KryPadPointerObj::Get(), pointer) << "one pointer";
    ASSERT_TRUE(player.m_GetPadPointer(x, y));
    EXPECT_EQ(Vek::Point2D_f32(x, y), Vek::Point2D_f32(600, 400));

    struct Case {
        f32 stickX, stickY;
        int frames;
        Vek::Point2D_f32 at;
    };
    for (const Case& c : {Case{0, 1, 1, {600, 300}}, Case{1, 0, 2, {800, 300}}, Case{-1, 0, 12, {100, 300}}}) {
        SCOPED_TRACE(testing::Message() << "stick " << c.stickX << ", " << c.stickY);
        pad->m_RightStickX = c.stickX;
        pad->m_RightStickY = c.stickY;
        for (int i = 0; i < c.frames; ++i) player.m_UpdatePadPointer(0.1f, m_Dungeon.Get());
        if (c.frames > 10) {
            // Held on along the edge of its range.
            EXPECT_NEAR(std::hypot(pointer->m_X - 600, pointer->m_Y - 400), 500, 0.5f);
            EXPECT_LT(pointer->m_X, 200);
        } else {
            EXPECT_NEAR(pointer->m_X, c.at.m_X, 0.01f);
            EXPECT_NEAR(pointer->m_Y, c.at.m_Y, 0.01f);
        }
    }
    Vek::Point2D_f32 cursor;
    m_Dungeon->GetCursorWorldPos(cursor);
    EXPECT_EQ(cursor, pointer->GetPos()) << "the level aims at the pointer";

    pad->m_RightStickX = pad->m_RightStickY = 0;
    for (int i = 0; i < 8; ++i) player.m_UpdatePadPointer(0.1f, m_Dungeon.Get());
    EXPECT_EQ(pointer->GetPos(), hero->GetPos()) << "back on the hero at rest";

    hero->SetPos(900, 400);
    in.m_PadInput = 0;
    player.m_UpdatePadPointer(0.1f, m_Dungeon.Get());
    EXPECT_NEAR(pointer->m_X, 600 + 300 * 0.8f, 0.5f) << "without the pad it trails the hero";
    in.m_ActiveController = nullptr;
    m_Dungeon->m_Player = nullptr;
}

// At the tombstone the player is asked about the hand: either answer closes
// the question (the old hand lets the layer go on at once), and a question
// put away unanswered leaves every card out of the slots.
TEST_F(BossFightHudTest, TheTombstonesQuestionTakesEitherAnswer) {
    KryInstallHud();
    const auto ask = KryGetCharacterHooks().m_AskRestoreHand;
    ASSERT_TRUE(ask);
    auto open = [&]() -> Vek::RefPtr<KryRestoreHandDialog> {
        ask();
        return Vek::VekCast<KryRestoreHandDialog>(
            m_Hud->FindObject(VekString(), KryRestoreHandDialog::StaticGetClass(), VEK_GROUP_MULTIPLE));
    };
    for (const s32 answer : {KryRestoreHandDialog::kRestore, KryRestoreHandDialog::kKeep}) {
        SCOPED_TRACE(answer);
        Vek::RefPtr<KryRestoreHandDialog> dialog = open();
        ASSERT_TRUE(dialog);
        for (const char* button : {"btn_restore", "btn_keep"})
            EXPECT_TRUE(dialog->FindObject(VekString(button), Vek::GUIButton::StaticGetClass(), VEK_GROUP_MULTIPLE))
                << button;
        Vek::GUINotifyEvent event(answer, nullptr);
        dialog->OnEvent(event);
        EXPECT_TRUE(dialog->m_Answered);
        EXPECT_EQ(dialog->m_Blocking, answer == KryRestoreHandDialog::kKeep);
        EXPECT_NE(dialog->m_State, Vek::kFrameShown) << "closing";
        m_Hud->RemoveObject(dialog.Get(), VEK_GROUP_MULTIPLE);
    }

    m_Game->LoadTables();
    IKryCard* card = m_Hero->CreateCard(2);
    ASSERT_TRUE(card);
    card->SetSlot(2);
    {
        Vek::RefPtr<KryRestoreHandDialog> dialog = open();
        ASSERT_TRUE(dialog);
        m_Hud->RemoveObject(dialog.Get(), VEK_GROUP_MULTIPLE);
    }
    EXPECT_EQ(card->GetSlot(), -1);
}

}  // namespace

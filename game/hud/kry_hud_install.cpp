// The HUD's start-up: the game root's, the hero's, the monsters' and the
// character's slots that the HUD fills, and the level's HUD answers.

#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_character_run.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_level_entry_hooks.h"
#include "game/cards/classes/kry_move_cards.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_variant.h"
#include "game/cards/kry_cards_startup.h"
#include "game/cards/widget/kry_card_screens.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/widget/kry_card_widget_util.h"
#include "game/creatures/monsters/kry_monster_obj.h"
#include "game/creatures/monsters/monster_hooks.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/creatures/player/kry_player_obj.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_running_game.h"
#include "game/gui/cards/kry_gui_card_pane.h"
#include "game/gui/cards/kry_gui_cards_frame.h"
#include "game/hud/kry_boss_bar.h"
#include "game/hud/kry_death_screen.h"
#include "game/hud/kry_gui_baloon_text.h"
#include "game/hud/kry_gui_disable_card_sequence.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_gui_notifications.h"
#include "game/hud/kry_gui_special_arrows.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_in_game_menu.h"
#include "game/hud/kry_level_up_frame.h"
#include "game/hud/kry_mana_ball.h"
#include "game/hud/kry_outro.h"
#include "game/hud/kry_pad_pointer.h"
#include "game/hud/kry_restore_hand_dialog.h"
#include "game/hud/kry_tips_screen.h"
#include "game/hud/kry_tutorial.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_stun_objs.h"
#include "launcher/core/lum_app.h"

#include <cstdlib>

namespace {

// Looked up afresh at each call and never cached. It is null while no lower bar exists, so the
// callbacks in this file test it before they read or change the bar, and do nothing or answer
// false, 0 or -1 without it.
KryGUILowerBar* Bar() { return KryGUILowerBar::Get(); }

// Needs a non-null frame, so callers test theirs first. Copies the frame's placement and progress
// into the level's own struct, so the level needs no GUI types. The hold progress of the item
// cards is not set here; GetCardsWindow adds it for the one window that has it.
void FillWindow(Vek::GUIFrame* f, KryHudWindow& out) {
    out.m_Disappearing = f->m_State == Vek::kFrameDisappearing;
    out.m_X = f->m_Position.m_X;
    out.m_Y = f->m_Position.m_Y;
    out.m_Width = f->m_Size.m_X;
    // The frame's progress is passed on whether it opens or closes; m_Disappearing, set above,
    // tells the two apart.
    out.m_Appearance = f->m_Progress;
}

// The level's questions that the HUD answers.
class KryHudGame : public KryRunningGame {
public:
    // In this class a bool question with out parameters answers whether the HUD object it asks
    // about could be used. A caller may read the out values only after true, since the refusing
    // paths return before writing them.
    bool GetCardsWindow(KryHudWindow& out) override {
        Vek::GUIFrame* f = KryHudWindows::CardsWindow();
        if (f) FillWindow(f, out);
        // Holding an item card in the window lets the time run.
        if (auto* window = Vek::VekCast<KryGUICardsFrame>(f))
            if (const KryGUICardPane* items = window->GetPane(KryGUICardPane::kItems))
                out.m_CardProgress = items->GetHoldProgress();
        return f != nullptr;
    }
    bool GetStatsWindow(KryHudWindow& out) override {
        Vek::GUIFrame* f = KryHudWindows::StatsWindow();
        if (f) FillWindow(f, out);
        return f != nullptr;
    }
    void CloseCardsWindow() override {
        // Closed through the layer, not through the frame as the stats and NPC windows are, so the
        // layer's own CloseCardsFrame runs.
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->CloseCardsFrame(false);
    }
    void CloseStatsWindow() override {
        if (Vek::GUIFrame* f = KryHudWindows::StatsWindow()) f->Close(false);
    }
    void OpenCardsWindow() override {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->OpenCardsFrame();
    }
    bool GetNpcWindow(KryHudWindow& out) override {
        Vek::GUIFrame* f = KryHudWindows::NpcWindow();
        if (f) FillWindow(f, out);
        return f != nullptr;
    }
    void ShowSkipHint() override {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->ShowSkipHint();
    }
    bool GetLowerBarShown(f32& fraction) override {
        if (!Bar()) return false;
        fraction = Bar()->m_Shown;
        return true;
    }
    // The value is the level-up button's alpha as the bar keeps it, and it is not confined to
    // 0..1: LowerBarRestore sets it to -5. A caller that draws with it has to allow for negative
    // values.
    bool GetLowerBarAnimation(f32& value) override {
        if (!Bar()) return false;
        value = Bar()->m_LevelUpButtonAlpha;
        return true;
    }
    void LowerBarHide(f32 seconds) override {
        if (Bar()) Bar()->Hide(seconds);
    }
    // Puts the bar fully on screen in one step, where the m_LowerBarReveal hook hands it a
    // duration instead. Nothing happens without a bar.
    void LowerBarRestore() override {
        if (!Bar()) return;
        Bar()->m_Visible = true;
        Bar()->m_Shown = 1.0f;
        Bar()->CheckLevelUp(true);
        // Written after CheckLevelUp so that this value stands whatever that call leaves in the
        // field; swapping the two lines could lose it.
        Bar()->m_LevelUpButtonAlpha = -5.0f;
    }
    void LowerBarCheckLevelUp(bool reset) override {
        if (Bar()) Bar()->CheckLevelUp(reset);
    }
    // The level's argument is ignored: the bar caps its slot timers by its own measure.
    void LowerBarCapCooldowns(f32) override {
        if (Bar()) Bar()->CapSlotTimers();
    }
    bool HasHudLayer() override { return KryGUILayer::Get() != nullptr; }
    void UpdateHudLayout() override {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->UpdateLayout();
    }
    void StopSubtitles() override {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->StopSubtitles();
    }
    void CloseHudFrames(bool keepNpcFrame) override {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->CloseFrames(keepNpcFrame);
    }
    void CloseNpcFrame() override {
        if (Vek::GUIFrame* npc = KryHudWindows::NpcWindow()) npc->Close(false);
    }
    bool IsInGameMenuOpen() override { return KryInGameMenu::Get() != nullptr; }
    void OpenInGameMenu() override { KryGUILayer::OpenInGameMenu(); }
    // The outline replaces whatever the vector held. Without a layer the vector keeps its old
    // content, so a caller that needs to tell the two apart should pass an empty one.
    void GetScreenEdge(std::vector<Vek::Point2D_f32>& out) override {
        if (KryGUILayer* layer = KryGUILayer::Get()) out = layer->GetViewOutline();
    }
    // False means the object was not inserted, for want of a layer or because it is null, and the
    // caller still has to deal with it.
    bool InsertHudObject(Vek::AppObject* obj) override {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer || !obj) return false;
        layer->InsertObject(obj, KryGUILayer::kGroupObjects, 0);
        return true;
    }
    // Without a tutorial object the level hears "seen", so it does not wait for a hint that
    // nothing could show. The game hook m_IsTutorialSeen further down answers false in the same
    // situation, so the two are not interchangeable.
    bool IsTutorialSeen(u32 id) override {
        KryTutorial* t = KryTutorial::Get();
        return !t || t->IsTutorialSeen(id);
    }
    void ShowTutorial(u32 id, f32 delay) override {
        if (KryTutorial* t = KryTutorial::Get()) t->Request(id, delay);
    }
    // The answer says whether there was a notification list to take the entry.
    bool AddLevelClearNotification() override {
        KryGUINotifications* n = KryGUINotifications::Get();
        if (n) n->AddLevelClearNotification();
        return n != nullptr;
    }
    bool HasBossBarManager() override { return KryGUIBossBarMgr::Get() != nullptr; }
    // The level knows only the dungeon object, while the bars are kept by monster, hence the cast
    // before the search. False covers both a missing manager and a monster without a bar.
    bool HasBossBar(KryDungObj* monster) override {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        return mgr && mgr->FindBossBar(Vek::VekCast<KryMonsterObj>(monster));
    }
    // Null at any step of the chain gives null: no manager, no current bar, or a bar whose monster
    // is gone.
    KryDungObj* GetBossBarMonster() override {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        KryGUIBossBar* bar = mgr ? mgr->m_Current.Get() : nullptr;
        return bar ? bar->GetMonster() : nullptr;
    }
    Vek::IGUIDrawer* GetGameDrawer() override { return KryHud::Drawer(); }
    Vek::SpriteInfoArray* GetTooltipIcon() override { return KryCardWidgetUtil::TooltipIcons(); }
    bool GetStunValue(f32& value) override {
        KryStunLayer* layer = KryStunLayer::Get();
        if (layer) value = layer->m_Presence;
        return layer != nullptr;
    }
    void StopStunStars() override { KryStunLayer::CatchAll(); }
    void RemoveStunLayer() override {
        if (KryStunLayer* layer = KryStunLayer::Get()) {
            // This reference keeps the layer alive until its own RemoveFromParents has returned,
            // even if the parents' links were the last ones to it.
            Vek::RefPtr<KryStunLayer> hold(layer);
            layer->RemoveFromParents();
        }
    }
    // ---- the hero's cards
    void LockCard(u32 cardId) override {
        KryCharacter* ch = KryHud::Character();
        // The range test comes before the lookup, so an id of 256 or more never reaches
        // GetCardById; it ends as null, like a missing hero or an unknown card, and nothing is
        // blocked.
        if (IKryCard* card = ch && cardId <= 255 ? ch->GetCardById(cardId) : nullptr) card->SetBossBlocked(true);
    }
    bool AnyOpenSlotHoldsUnlockedCard() override {
        KryCharacter* ch = KryHud::Character();
        if (!ch) return false;
        // The hero's count of open slots is capped at the size of the slot array, so a larger
        // count cannot read past its end. Empty slots do not count as unlocked cards; the first
        // unblocked card ends the search.
        for (u32 i = 0; i < std::min<u32>(ch->m_OpenCardSlots, KryCharacter::kCardSlots); ++i)
            if (IKryCard* card = KryAsCard(ch->m_CardSlots[i].Get()); card && !card->IsBossBlocked()) return true;
        return false;
    }
    void DeactivateActiveCards() override {
        KryCharacter* ch = KryHud::Character();
        // The null test of the hero sits in the loop condition, so no hero means no pass at all.
        // Entries that are empty or not of class KryCard are passed over, and only active cards
        // are told to deactivate.
        for (u32 i = 0; ch && i < ch->GetCardCount(); ++i)
            if (auto* card = Vek::VekCast<KryCard>(ch->GetCard(i) ? ch->GetCard(i)->GetCardObject() : nullptr);
                card && card->IsActive())
                card->Deactivate();
    }
    // Appends to the list and does not clear it, in ascending order of card id. Ids 0 to 255 are
    // all tried, since a missing id simply yields no card, and cards of other classes are skipped.
    void GetItemCards(std::vector<KryItemCardInfo>& out) override {
        KryCharacter* ch = KryHud::Character();
        for (u32 id = 0; ch && id <= 255; ++id) {
            IKryCard* c = ch->GetCardById(id);
            auto* card = Vek::VekCast<KryItemCard>(c ? c->GetCardObject() : nullptr);
            if (!card) continue;
            KryItemCardInfo info;
            info.m_Card = card;
            info.m_Charges = card->GetCharges();
            info.m_RequiredLevel = card->GetReq();
            // An item card without a current variant is still listed; its variant fields keep the
            // defaults of the struct and m_HasVariant is not set.
            if (KryCardVariant* v = card->GetCurrentVariant()) {
                info.m_HasVariant = true;
                info.m_State = v->GetState();
                info.m_Rarity = v->GetRarity();
                // The count is signed in the variant and unsigned in the info. Clamping first
                // turns -2 into 0; a bare cast would make it 4294967294.
                info.m_ExtraCharges = u32(std::max<s32>(0, v->GetExtraCharges()));
            }
            out.push_back(info);
        }
    }
    // The rogue's jump card, slotted, aims: where it lands and whether it can.
    bool GetJumpLanding(KryDungeonBase* dungeon, KryDungObj* player, Vek::Point2D_f32& point, bool& lands) override {
        KryCharacter* ch = KryHud::Character();
        IKryCard* c = ch ? ch->GetCardById(22) : nullptr;
        auto* jump = Vek::VekCast<KryJumpCard>(c ? c->GetCardObject() : nullptr);
        auto* hero = Vek::VekCast<KryPlayerObj>(player);
        // All four are needed: the card slotted, the card found under id 22, a player object and a
        // dungeon. Otherwise the answer is false, and neither the point nor the flag is written.
        if (!KryJumpCard::s_Slotted || !jump || !hero || !dungeon) return false;
        // The target has to be computed before the two reads below, which take the landing point
        // and its verdict from the card. True is returned even for an impossible jump; only
        // `lands` tells whether it can be made.
        jump->ComputeJumpTarget(dungeon, hero);
        point = jump->GetLandingPoint();
        lands = jump->IsPossible();
        return true;
    }
    // Position, fade and object come from the same pointer. The object is handed out without a
    // reference, so the caller must not keep it past the pointer's life.
    bool GetPadPointer(Vek::Point2D_f32& pos, f32& fade, KryDungObj*& obj) override {
        KryPadPointerObj* pointer = KryPadPointerObj::Get();
        if (!pointer) return false;
        pos = pointer->GetPos();
        fade = pointer->m_Alpha;
        obj = pointer;
        return true;
    }
};

// One object for the whole run, built at the first call. Being static, it outlives the
// installation, so the address given to KryDungeonGame::Install stays valid.
KryHudGame& HudGame() {
    static KryHudGame game;
    return game;
}

}  // namespace

// Connects the HUD to code that knows it only through tables of callbacks: the game, player,
// monster, character, run, card, card screen and level entry hooks. The lambdas capture nothing
// and look up their HUD object at each call, so the function can run before any layer or bar
// exists, and the hooks survive those objects being destroyed and made again. Order matters only
// where one table takes over a callback already set in another; those lines must stay below the
// assignment they read.
void KryInstallHud() {
    KryDungeonGame::Install(&HudGame());
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_RebuildMunitions = [] {
        if (KryGuiSpecialArrows* row = KryGuiSpecialArrows::Get()) row->Rebuild();
    };
    hooks.m_HudLayer = []() -> Vek::AppObject* { return KryGUILayer::Get(); };
    hooks.m_StartOutro = [](u8 characterClass, Vek::Object* receiver, s32 eventId) {
        // One outro at a time: while one exists, or without an application, the hook answers false
        // and the receiver is not handed to anything.
        LumApp* app = LumApp::Get();
        if (!app || KryOutro::Get()) return false;
        Vek::RefPtr<KryOutro> outro(new KryOutro(VekString("Outro"), characterClass));
        // Started before it is inserted, so the application never holds an outro that has no
        // receiver yet. The local reference keeps it alive through both calls.
        outro->Start(receiver, eventId);
        app->InsertObject(outro.Get(), VEK_GROUP_DEFAULT, 0);
        return true;
    };
    hooks.m_OpenLevelUpFromSummary = [] {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer) return;
        // The layer's call hands nothing back, so the new window is fetched through KryHudWindows
        // afterwards and marked only if it really is the level-up frame.
        layer->OpenLevelUpFrame();
        if (auto* frame = Vek::VekCast<KryGUILevelUpFrame>(KryHudWindows::LevelUpWindow())) frame->m_FromSummary = true;
    };
    // Shares m_TownMode with m_SetLowerBarPlacement, and that hook shares m_CounterFade with
    // m_SetHudRevealTimer. Whichever is called last decides the shared field.
    hooks.m_SetHudHidden = [](bool hidden, f32 amount) {
        if (KryGUILayer* layer = KryGUILayer::Get()) {
            layer->m_TownMode = hidden;
            layer->m_ExtendedFade = amount;
        }
    };
    hooks.m_SetHudRevealTimer = [](f32 seconds) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->m_CounterFade = seconds;
    };
    // Set to an empty function and not left unset, so calling it is harmless and has no effect.
    hooks.m_DropHudExtraFrame = [] {};
    hooks.m_SetLowerBarPlacement = [](bool townMode, f32 counterFade) {
        if (KryGUILayer* layer = KryGUILayer::Get()) {
            layer->m_TownMode = townMode;
            layer->m_CounterFade = counterFade;
        }
    };
    hooks.m_GetManaOrbPos = [](f32& x, f32& y) {
        KryGUIManaBall* m = KryGUIManaBall::Get();
        if (!m) return false;
        const Vek::Point2D_f32 a = m->GetAnchor();
        x = a.m_X;
        y = a.m_Y;
        return true;
    };
    hooks.m_FlashManaOrb = [](f32 value) {
        // The larger value wins, so a weak flash cannot cut a stronger shake short: at 0.5, a call
        // with 0.25 leaves 0.5.
        if (KryGUIManaBall* m = KryGUIManaBall::Get()) m->m_ShakeStrength = std::max(m->m_ShakeStrength, value);
    };
    hooks.m_GetKeyCounterPos = [](f32& x, f32& y) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (layer) layer->GetKeyCounterPos(x, y);
        return layer != nullptr;
    };
    hooks.m_OpenHallOfFame = [](s32 tab) { KryGUILayer::OpenHallOfFame(tab); };
    hooks.m_LowerBarSyncSlotCards = [] {
        if (Bar()) Bar()->SyncSlotCards();
    };
    hooks.m_LowerBarReapplySlotCards = [] {
        if (Bar()) Bar()->ReapplySlotCards();
    };
    hooks.m_LowerBarShow = [](f32 duration) {
        if (Bar()) Bar()->Show(duration);
    };
    hooks.m_LowerBarHide = [](f32 seconds) {
        if (Bar()) Bar()->Hide(seconds);
    };
    hooks.m_LowerBarReveal = [](f32 duration, f32 buttonAlpha) {
        if (KryGUILowerBar* bar = Bar()) {
            bar->m_Visible = true;
            bar->m_ShowDuration = duration;
            // The same order as in LowerBarRestore: the level-up check first, then the caller's
            // button alpha, which would otherwise be open to change by the check.
            bar->CheckLevelUp(true);
            bar->m_LevelUpButtonAlpha = buttonAlpha;
        }
    };
    // The experience flights land on the bar's bonus icon and charge it there.
    hooks.m_GetXpBarPoint = [](f32& x, f32& y) {
        if (!Bar()) return false;
        const Vek::Point2D_f32 p = Bar()->GetBonusXpPos();
        x = p.m_X;
        y = p.m_Y;
        return true;
    };
    hooks.m_PlayBonusXpCharge = [] {
        if (Bar()) Bar()->PlayBonusXpCharge();
    };
    hooks.m_LowerBarPlayHourglass = [] {
        if (Bar()) {
            Bar()->m_Hourglass.Reset(true);
            Bar()->m_Hourglass.Play();
        }
    };
    hooks.m_LowerBarDeathRageRankUp = [] {
        if (Bar()) Bar()->PlayDeathRageRankUp();
    };
    hooks.m_LowerBarDeathRageCharge = [] {
        if (Bar()) Bar()->PlayDeathRageCharge();
    };
    hooks.m_IsTutorialSeen = [](u32 id) {
        KryTutorial* tutorial = KryTutorial::Get();
        return tutorial && tutorial->IsTutorialSeen(id);
    };
    hooks.m_ShowTutorial = [](u32 id, f32 delay) {
        if (KryTutorial* tutorial = KryTutorial::Get()) tutorial->Request(id, delay);
    };
    hooks.m_AddAchievementNotification = [](s32 achievement, s32 level) {
        KryGUINotifications* n = KryGUINotifications::Get();
        if (n) n->AddAchievementNotification(u32(achievement), level);
        return n != nullptr;
    };
    hooks.m_ClearGameNotifications = [] {
        if (KryGUINotifications* n = KryGUINotifications::Get()) n->ClearGameNotifications();
    };
    // True means that a manager exists, not that a bar is on screen; the rectangle is whatever the
    // manager gives for its current bar.
    hooks.m_GetBossBarRect = [](f32& l, f32& t, f32& r, f32& b) {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        if (!mgr) return false;
        const Vek::TextRect rect = mgr->GetCurrentBarRect();
        l = rect.m_Left, t = rect.m_Top, r = rect.m_Right, b = rect.m_Bottom;
        return true;
    };
    // The boss's card-disable sequence: the monsters are not triggered while it runs.
    hooks.m_CardDisableSequenceExists = [] { return KryGuiDisableCardSequence::Get() != nullptr; };
    // False both while the sequence still runs and when there is none. Code waiting for the end
    // has to ask m_CardDisableSequenceExists as well.
    hooks.m_CardDisableSequenceFinished = [] {
        KryGuiDisableCardSequence* s = KryGuiDisableCardSequence::Get();
        return s && s->m_Finished;
    };
    hooks.m_StartCardDisableSequence = &KryStartCardDisableSequence;
    // Takes the callback as it stands now, so it has to come after the assignment above. Replacing
    // the game hook later would leave the monsters with this one.
    KryGetMonsterHooks().m_CardDisablingSequenceRunning = hooks.m_CardDisableSequenceExists;
    // Progress belongs to the sequence and is the same for every card asked about; only `carried`
    // depends on the id. True therefore means that a sequence exists, even for a card it does not
    // draw.
    KryGetCardHooks().m_DisableSequenceProgress = [](u32 cardId, f32& progress, bool& carried) {
        KryGuiDisableCardSequence* s = KryGuiDisableCardSequence::Get();
        if (!s) return false;
        progress = s->GetProgress();
        carried = s->DrawsCard(cardId);
        return true;
    };
    hooks.m_InGameMenu = []() -> Vek::Object* { return KryInGameMenu::Get(); };
    hooks.m_DeathScreen = []() -> Vek::Object* { return KryGuiDeathScreen::Get(); };
    KryInstallHudCoins();
    // The flag picks both the kind of ball and the orb it flies to; (x, y) is where it starts. On
    // false no ball was made, so no arrival will follow for this point.
    hooks.m_SendPointFireBall = [](bool mana, f32 x, f32 y, u32 pitchStep) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer) return false;
        Vek::RefPtr<LvlUpFireBall> ball(new LvlUpFireBall(
            mana, mana ? LvlUpFireBall::kManaOrb : LvlUpFireBall::kLifeOrb, Vek::Point2D_f32(x, y), pitchStep));
        layer->InsertObject(ball.Get(), KryGUILayer::kGroupObjects, 0);
        return true;
    };
    hooks.m_CountPointFireBalls = [] {
        u32 n = 0;
        // Counts by adding the comparison, 1 or 0, for each live ball. Balls bound for the
        // cauldron carry no point to an orb and are left out: three balls with one of them for the
        // cauldron give 2.
        for (auto* entry : Vek::AutoInstanceList<LvlUpFireBall>::Instances())
            n += static_cast<LvlUpFireBall*>(entry)->m_Target != LvlUpFireBall::kCauldron;
        return n;
    };
    // A level entered while the tips are on waits behind the tips screen.
    KryGetLevelEntryHooks().m_CreateTipsScreen = [](Vek::Object* dungeon, bool loaded,
                                                    bool firstVisit) -> Vek::AppObject* {
        // Handed over as a bare new object with no reference kept here, so the caller has to take
        // it into its care.
        return new KryTipsScreen(Vek::VekCast<Vek::AppObject>(dungeon), loaded, firstVisit);
    };

    KryPlayerHooks& player = KryGetPlayerHooks();
    // Just one of the two may advance the cards in a frame. Without the early return the timers
    // would get dt here and again from the bar, and run out twice as fast.
    player.m_UpdateCardSlots = [](VekTime dt, KryDungeonBase* dungeon) {
        // With the lower bar the bar's frame runs the slots and the cards' timers.
        if (Bar()) return;
        KryvaneGame* game = KryvaneGame::Get();
        KryUpdateSlotCards(game ? game->m_CurrentCharacter : nullptr, dt, dungeon);
    };
    // The card's widget pulses when the card acts, whether the hero's code
    // or a level object (a swing, a drop holder, a fountain) asks.
    player.m_FlashCard = [](u32 cardId) {
        // Looked up by the hero's card and then by the bar's slot for it. A card that is in no
        // slot has no widget, and the call passes without effect.
        KryCharacter* ch = KryHud::Character();
        KryGUILowerBar* bar = Bar();
        if (ch && bar)
            if (KryCardWidget* w = bar->FindSlotByCard(ch->GetCardById(cardId))) {
                w->Trigger();
                w->PlayTriggerEffect();
                // Only the presence of the variable counts; its value is not looked at.
                if (std::getenv("KRY_DEV_REPORT")) Vek::Log(Vek::kLogInfo, "KryDev -> card %u acts", cardId);
            }
    };
    // The same callback under a second table, so the level objects and the hero's code behave
    // alike. It must follow the assignment above.
    KryGetGameHooks().m_FlashCard = player.m_FlashCard;
    // The level objects and the monsters stop it alike.
    KryGetGameHooks().m_StopCardFlash = [](u32 cardId) {
        KryCharacter* ch = KryHud::Character();
        KryGUILowerBar* bar = Bar();
        if (ch && bar)
            if (KryCardWidget* w = bar->FindSlotByCard(ch->GetCardById(cardId))) w->StopTriggerEffect();
    };
    KryGetMonsterHooks().m_StopTriggeredEffect = KryGetGameHooks().m_StopCardFlash;
    player.m_HurtFlash = [](f32 seconds) {
        if (Bar()) Bar()->HurtFlash(seconds);
        // Raises the life orb's shake to at least 0.25 and never lowers it: 0.1 becomes 0.25,
        // while 0.6 stays.
        if (KryGUIHealthBall* h = KryGUIHealthBall::Get()) h->m_ShakeStrength = std::max(h->m_ShakeStrength, 0.25f);
    };
    player.m_LowerBarDeathAnimation = [](f32, f32) {
        if (Bar()) Bar()->DestroyCardsOnDeath();
    };
    // In a parameter the 8 is not enforced, since the array arrives as a plain pointer. The caller
    // has to supply eight values itself.
    player.m_StartGoldSpill = [](f32 x, f32 y, const f32 pairs[8]) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (layer) layer->StartGoldSpill(x, y, pairs);
        return layer != nullptr;
    };
    // False when a death screen is already up, so a second call does not stack another one or
    // change the killer shown. A null killer becomes an empty text, because a string must not be
    // built from null.
    player.m_ShowDeathScreen = [](const char* killer, bool final, bool keepSpill) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer || KryGuiDeathScreen::Get()) return false;
        Vek::RefPtr<KryGuiDeathScreen> screen(
            new KryGuiDeathScreen("Death Screen", VekString(killer ? killer : ""), final));
        // Cleared before the screen is inserted, so it never runs a frame with the timer its
        // constructor gave it.
        if (!keepSpill) screen->m_Timer = 0;
        layer->InsertObject(screen.Get(), KryGUILayer::kGroupObjects, 0);
        return true;
    };
    player.m_CloseHudFrames = [](bool keepNpcFrame) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->CloseFrames(keepNpcFrame);
    };
    // A manager alone is not a fight; it needs a current bar. The monsters' m_BossBarFightRunning
    // asks exactly the same, so change both together.
    player.m_IsBossFightShown = [] {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        return mgr && mgr->m_Current.Get() != nullptr;
    };
    // Both ask once: a tutorial already seen or queued is not queued again.
    player.m_ShowTutorial = [](u32 id) { KryGetGameHooks().m_ShowTutorial(id, 0.0f); };
    player.m_ShowTutorialDelayed = [](u32 id, f32 delay) { KryGetGameHooks().m_ShowTutorial(id, delay); };
    player.m_AddDeathRageNotification = [] {
        if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddDeathRageNotification();
    };
    player.m_PlayDeathRageDischarge = [] {
        if (Bar()) Bar()->PlayDeathRageDischarge();
    };
    // The pad pointer, made once the pad drives the hero.
    player.m_MakePadPointer = [](KryDungeonBase* dungeon, f32 x, f32 y) {
        if (!dungeon || KryPadPointerObj::Get()) return;
        Vek::RefPtr<KryPadPointerObj> pointer(new KryPadPointerObj);
        // Placed before it joins the dungeon, so the dungeon never sees it without a position.
        // Repeated calls leave an existing pointer where it is.
        pointer->Init(x, y);
        dungeon->AddObject(pointer.Get(), false);
    };
    player.m_UpdatePadPointer = [](f32 dt, KryDungeonBase* dungeon) {
        if (KryPadPointerObj* pointer = KryPadPointerObj::Get()) pointer->UpdatePointer(dt, dungeon);
    };
    player.m_GetPadPointer = [](f32& x, f32& y) {
        KryPadPointerObj* pointer = KryPadPointerObj::Get();
        if (pointer) x = pointer->m_X, y = pointer->m_Y;
        return pointer != nullptr;
    };
    player.m_ManaBurn = [] {
        if (KryGUIManaBall* m = KryGUIManaBall::Get()) m->AddManaBurn();
    };

    KryMonsterHooks& monsters = KryGetMonsterHooks();
    monsters.m_AddBossToBar = [](KryMonsterObj* monster) { KryGUIBossBarMgr::AddBoss(monster); };
    monsters.m_BossCastStarted = [](KryMonsterObj* monster) {
        if (KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get()) mgr->CastStarted(monster);
    };
    monsters.m_BossBarFightRunning = [] {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        return mgr && mgr->m_Current.Get() != nullptr;
    };
    monsters.m_GameMenuOpen = [] { return KryInGameMenu::Get() != nullptr; };
    monsters.m_SetCursor = &KryObj::SetCursor;
    // The bar's unlocked extra slots (the monster adds the three first ones).
    monsters.m_LowerBarCardCount = []() -> u32 { return Bar() ? Bar()->GetExtraSlotsUnlocked() : 0; };
    // A story boss gone during its intro takes the intro's subtitles along.
    monsters.m_CloseQuestIntro = [](KryMonsterObj*) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->StopSubtitles();
    };
    monsters.m_PlaySubtitles = [](const char* name) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->PlaySubtitles(name);
    };

    KryCharacterHooks& character = KryGetCharacterHooks();
    character.m_LevelUpNotice = [](u8 level) {
        if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddLevelUpNotification(level);
    };
    // A killed boss's bar pays its experience out as the bar empties.
    character.m_BossBarExp = [](s16 bossId, u32 exp) {
        KryGUIBossBarMgr* mgr = KryGUIBossBarMgr::Get();
        if (!mgr) return false;
        // Only the first bar whose monster has this boss id is paid. Bars without a monster, or
        // whose monster has no boss data, are skipped; when none matches, false tells the caller
        // that no bar took the experience.
        for (const auto& bar : mgr->m_Bars) {
            KryMonsterObj* m = bar->GetMonster();
            if (m && m->m_BossData && s16(m->m_BossData->m_BossId) == bossId) {
                // Added in 64 bits and capped before narrowing, as the reward is a signed 32-bit
                // number: 2147483000 plus 1000 gives 2147484000 and is stored as 2147483647, where
                // a 32-bit sum would overflow.
                bar->SetExpReward(s32(std::min<s64>(s64(bar->m_ExpReward) + exp, INT32_MAX)));
                return true;
            }
        }
        return false;
    };
    character.m_ExperienceChanged = [](KryCharacter*) {
        if (Bar()) Bar()->PlayLevelUp();
    };
    // Neither the slot nor the card is passed on: the bar reads the hero's slots again as a whole.
    character.m_ShowCardInSlot = [](s32, IKryCard*, Vek::Object*, f32) {
        if (Bar()) Bar()->SyncSlotCards();
    };
    character.m_SlotLayoutChanged = [] {
        KryGUILowerBar* bar = Bar();
        KryCharacter* ch = KryHud::Character();
        // The first three slots are not extras, so 5 open slots mean 2 extras; with the bar at 1
        // the padlock starts, with the bar at 2 nothing happens. m_Unlocking keeps a second
        // padlock from starting while one is still running.
        if (bar && ch && !bar->m_Unlocking && ch->m_OpenCardSlots - 3 > bar->m_ExtraSlots) bar->StartPadlock();
    };
    character.m_FilledHandSlots = []() -> s32 {
        KryCharacter* ch = KryHud::Character();
        return ch ? s32(ch->m_OccupiedSlots) : 0;
    };
    // At the tombstone, while the bar holds cards again, the player chooses.
    character.m_AskRestoreHand = [] {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer) return;
        Vek::RefPtr<KryRestoreHandDialog> dialog(new KryRestoreHandDialog("Restore Hand"));
        layer->InsertObject(dialog.Get(), KryGUILayer::kGroupObjects, 0);
    };
    character.m_ResetHand = [](bool restore) {
        if (Bar()) Bar()->ResetSlots(restore);
    };
    character.m_NewMonsterNotice = [](u32 lid) {
        if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddNewMonsterNotification(s32(lid));
    };
    // The only hook here that yields to an earlier one: a callback already set is kept.
    if (!character.m_GossipRaised)
        character.m_GossipRaised = [](u32 id, u8 oldState, u8 newState) {
            // Only the first step out of state 0 is announced: 0 to 1 notifies, while 1 to 2 and 0
            // to 0 stay silent.
            if (oldState == 0 && newState != 0)
                if (KryGUINotifications* n = KryGUINotifications::Get()) n->AddGossipNotification(s32(id));
        };

    KryCharacterRunHooks& run = KryGetCharacterRunHooks();
    // -1 stands for no bar, so the caller can tell it from a bar with no extra slot, which gives
    // 0. The monsters' m_LowerBarCardCount returns 0 for both.
    run.m_LowerBarShownSlots = []() -> s32 { return Bar() ? s32(Bar()->GetExtraSlotsUnlocked()) : -1; };
    run.m_SetBuySlotHint = [](bool shown) {
        if (Bar()) Bar()->m_SlotHint = shown;
    };
    // Copies the game hook set earlier in this function, so this line cannot move above that
    // assignment.
    run.m_PlayBonusExpCharge = KryGetGameHooks().m_PlayBonusXpCharge;
    run.m_ShowNewCard = [](Vek::Object* variant, u32 cardId) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->ShowNewCard(Vek::VekCast<KryCardVariant>(variant), cardId);
    };
    character.m_UpgradeNotice = [](u32 kind) {
        // The kind is narrowed to a byte, so it has to lie in 0..255: 261 would arrive as 5, the
        // kind that the discovery notice below uses.
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->ShowUpgradeNotice(u8(kind));
    };
    character.m_DiscoveryNotice = [] {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->ShowUpgradeNotice(5);
    };
    run.m_PlayHealthGain = [](u32 times) {
        // One call per point gained, so a gain of 3 adds three extra points to the orb; 0 adds
        // none.
        if (KryGUIHealthBall* ball = KryGUIHealthBall::Get())
            for (u32 i = 0; i < times; ++i) ball->AddExtraPoint();
    };
    run.m_PlayManaGain = [](u32 times) {
        if (KryGUIManaBall* ball = KryGUIManaBall::Get())
            for (u32 i = 0; i < times; ++i) ball->AddExtraPoint();
    };

    KryCardHooks& cards = KryGetCardHooks();
    cards.m_ChargedFeedback = [](KryItemCard* card) {
        KryGUILowerBar* bar = Bar();
        if (!bar || !card) return;
        bool shown = false;
        // The search does not stop at the first match: each slot whose widget holds this very card
        // pulses and flares. The flag lets the sound play once however many there are, and not at
        // all when the card is in no slot.
        for (u32 i = 0; i < KryGUILowerBar::kSlots; ++i)
            if (KryCardWidget* w = bar->GetSlot(i); w && w->m_Card.Get() == card) {
                w->Trigger();
                w->PlayChargedFlare();
                shown = true;
            }
        if (shown) KryHud::PlaySound("sound_kry\\crd_charged.ogg");
    };
    cards.m_SetHealthBallEffect = [](bool running) {
        if (KryGUIHealthBall* ball = KryGUIHealthBall::Get()) ball->SetDivineEffect(running);
    };
    cards.m_StartAntidoteFlight = [] {
        if (KryGUIHealthBall* ball = KryGUIHealthBall::Get()) ball->StartAntidoteFlight();
    };
    // The answer tells whether there was an orb to run the cure; on false nothing has been
    // started.
    cards.m_CurePoison = [] {
        KryGUIHealthBall* ball = KryGUIHealthBall::Get();
        if (ball) ball->CurePoison();
        return ball != nullptr;
    };
    cards.m_GetSlotPosition = [](s32 slot, f32& x, f32& y) {
        KryGUILowerBar* bar = Bar();
        // A negative slot is turned away before the cast, which would make 4294967295 out of -1.
        KryCardWidget* w = bar && slot >= 0 ? bar->GetSlot(u32(slot)) : nullptr;
        if (!w) return false;
        x = w->m_Position.m_X;
        y = w->m_Position.m_Y;
        return true;
    };
    cards.m_GetLowerBarCentre = [](f32& x, f32& y) {
        if (!Bar()) return false;
        // Computed from the screen and not read from the bar, which only has to exist. At 1920 by
        // 1080 this gives (960, 995), and y is 975 while the chat bot takes 20 off the usable
        // height.
        x = KryHud::ScreenW() / 2;
        y = f32(KryHud::UsableHeight()) - 85;
        return true;
    };
    cards.m_DrawCard = [](KryCard* card, f32 x, f32 y, f32 rotation, f32 alpha) {
        KryCardWidget::DrawCardAt(card, x, y, rotation, alpha);
    };
    cards.m_DraggedWidget = []() -> KryCardWidget* {
        KryGUILayer* layer = KryGUILayer::Get();
        return layer ? layer->m_DraggedCard.Get() : nullptr;
    };
    cards.m_SetDraggedWidget = [](KryCardWidget* widget) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->SetDraggedCard(widget);
    };
    cards.m_SelectedWidget = []() -> KryCardWidget* {
        KryGUILayer* layer = KryGUILayer::Get();
        return layer ? layer->GetHeldCard() : nullptr;
    };
    cards.m_SetSelectedWidget = [](KryCardWidget* widget) {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->SetHeldCard(widget);
    };
    cards.m_AddFlyingWidget = [](KryCardWidget* widget) {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer || !widget) return false;
        // Once in the group, at its end; through the layer, which holds one
        // reference for its link.
        Vek::RefPtr<KryCardWidget> hold(widget);
        // Removed first, so a widget already flying is not linked twice. The reference above
        // bridges the gap between the two calls, when the group's link may have been the last one.
        layer->RemoveObject(widget, KryGUILayer::kGroupFly);
        layer->InsertObject(widget, KryGUILayer::kGroupFly, 1);
        return true;
    };
    cards.m_BarWidget = [](s32 slot) -> KryCardWidget* {
        KryGUILowerBar* bar = Bar();
        return bar && slot >= 0 ? bar->GetSlot(u32(slot)) : nullptr;
    };
    KryGetMonsterHooks().m_TiltCard = [](u32 index) {
        KryGUILowerBar* bar = Bar();
        // The index comes from the monster, so it is checked against the number of slots before
        // the bar is asked; one out of range tilts nothing. m_WebCardSlot below keeps the same
        // bound.
        if (KryCardWidget* w = bar && index < KryGUILowerBar::kSlots ? bar->GetSlot(index) : nullptr) w->TiltCard();
    };
    KryGetGameHooks().m_WebCardSlot = [](u32 slot) {
        KryGUILowerBar* bar = Bar();
        if (KryCardWidget* w = bar && slot < KryGUILowerBar::kSlots ? bar->GetSlot(slot) : nullptr) w->WebCard();
    };
    cards.m_CardsWindowOpen = []() { return KryHudWindows::CardsWindow() != nullptr; };
    KryGetCardScreenHooks().m_OpenCardsWindow = [] {
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->OpenCardsFrame();
    };
    // A hint shows as the layer's timed message for two seconds; one with
    // icons as a balloon over the card that rises and fades in two seconds.
    cards.m_ShowBalloon = [](const VekString& text, f32 x, f32 y, u32 colour, f32 width,
                             Vek::SpriteInfoArray* icons) -> Vek::Object* {
        KryGUILayer* layer = KryGUILayer::Get();
        if (!layer) return nullptr;
        // A plain hint has no place of its own, so position, colour and width go unused. Null is
        // returned although the hint is shown, as it is without a layer: null means no balloon to
        // follow, not a failure.
        if (!icons) {
            layer->m_TimedMessages.push_back({text, 2.0f});
            return nullptr;
        }
        Vek::RefPtr<KryGUIBaloonText> balloon(new KryGUIBaloonText(VekString("ballon"), x, y, 0, icons, false, nullptr,
                                                                   Vek::Color(colour), 2.0f, width, text));
        layer->InsertObject(balloon.Get(), KryGUILayer::kGroupObjects, 0);
        // The local reference ends with this return, and the layer's link is what keeps the
        // balloon alive. The caller gets a bare pointer and has to take its own reference to hold
        // it beyond the two seconds.
        return balloon.Get();
    };
}

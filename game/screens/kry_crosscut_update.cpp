// The crosscut screen's frame: its states, the scrolling, the level clicks,
// the events of its buttons and chambers, and the tooltips.

#include "engine/animation/hier_instance.h"
#include "engine/animation/hier_mover.h"
#include "engine/core/object/property.h"
#include "engine/core/resources/data_matrix.h"
#include "engine/core/resources/string_table.h"
#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/gui/gui_events.h"
#include "engine/gui/gui_text_widget.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kry_transitions.h"
#include "game/app/kryvane_game.h"
#include "game/app/levels/kry_flexi_game.h"
#include "game/app/levels/kry_flexi_level.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/player/kry_player_hooks.h"
#include "game/gui/look/kry_break_widget.h"
#include "game/gui/look/kry_gui_drawer.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/screens/kry_confirm_start_game.h"
#include "game/screens/kry_crosscut_screen.h"
#include "game/screens/kry_flexi_frame.h"
#include "game/screens/kry_game_close_confirm.h"
#include "game/screens/kry_game_screens.h"
#include "game/screens/kry_summary_background.h"
#include "game/screens/kry_summary_frame.h"
#include "launcher/core/lum_app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the crosscut screen frame by frame. Update moves the fade, lets UpdateState drive the
// states (hidden, fading in, shown, intro, fading out) and then plays effects, scrolling, figures
// and tooltips. In the shown state UpdateInput turns keys, wheel, drags and clicks into scrolling,
// level starts or events, and OnEvent answers those events by taking quests, opening frames or
// going back to the town. Longer sequences run on timers such as m_QuestRevealTimer,
// m_QuestCompletedTimer and m_DustTimer: setting one to 0 starts it, later updates play it, and -1
// means idle. m_PendingTileset is shared by the two quest sequences and holds 255 when no quest is
// pending.
Vek::Root* Root() { return Vek::Root::Get(); }
f32 ScreenW() { return f32(Root()->GetScreenWidth()); }
f32 ScreenH() { return f32(Root()->GetScreenHeight()); }
VekString Text(const char* key) { return Root()->GetString(VekString(key)); }

// Without a sound manager the call does nothing, so callers need no check of their own.
void PlaySound(const char* file) {
    if (Vek::SoundManager* sounds = Vek::SoundManager::GetIfExists()) sounds->PlaySound(VekString(file), 1.0f);
}

// The HUD is reached through a hook that may be unset, so null is a normal answer and callers have
// to test for it before inserting or searching.
Vek::AppObject* HudLayer() {
    const KryGameHooks& hooks = KryGetGameHooks();
    return hooks.m_HudLayer ? hooks.m_HudLayer() : nullptr;
}

// Seconds of m_Clock between LoadPadlock, which sets that clock to 0, and the moment Update takes
// the broken padlock away.
constexpr f32 kBreakDuration = 3.7f;
// Windows virtual-key codes of End, Home, arrow up and arrow down.
constexpr u32 kVkEnd = 0x23, kVkHome = 0x24, kVkUp = 0x26, kVkDown = 0x28;


}  // namespace

// ---- update -----------------------------------------------------------------------------

bool KryCrosscutScreen::Update(VekTime dt) {
    // Holds a reference to the screen until the function returns, so an event handled on the way
    // may drop another reference without destroying the object under the running code.
    Vek::RefPtr<KryCrosscutScreen> self(this);
    m_Clock += dt;
    // The old offset has to be saved before the next line replaces it.
    m_PreviousPictureOffset = m_PictureOffset;
    m_PictureOffset = GetPictureOffset();
    if (m_Portal && m_PortalShown) m_Portal->UpdateAt(dt, m_PortalX, m_PortalY, 0);
    UpdateFireSound(f32(dt));
    // Fade: critically damped towards the target, smoothing time 0.3 s.
    const f32 omega = 6.6666665f, x = omega * dt;
    const f32 e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Built from the velocity of the last frame, so it must come before m_FadeVelocity is
    // overwritten; the new velocity and the new fade both use it.
    const f32 step = (m_FadeVelocity + omega * (m_Fade - m_FadeTarget)) * dt;
    m_FadeVelocity = (m_FadeVelocity - omega * step) * e;
    m_Fade = m_FadeTarget + (m_Fade - m_FadeTarget + step) * e;
    // The back-to-town frame drops out outside the shown state.
    if (m_State != kShown && m_DropIn > 0) {
        // From a full 1.0 this takes half a second. The frame leaves the HUD when the value
        // reaches 0, and the test for m_DropIn > 0 then keeps the removal from running again.
        m_DropIn = std::max(0.0f, m_DropIn - 2.0f * dt);
        if (m_DropIn <= 0)
            if (Vek::AppObject* hud = HudLayer(); hud && m_BackToTown)
                hud->RemoveObject(m_BackToTown.Get(), VEK_GROUP_MULTIPLE);
    }
    // Back from a finished quest: nothing answers the player until it is over.
    if (m_QuestCompletedTimer >= 0) {
        // True means the sequence has reached its end. The timer goes back to -1 before Rebuild,
        // so the rebuild already finds the sequence idle.
        if (PlayQuestCompleted(f32(dt))) {
            m_QuestCompletedTimer = -1;
            Rebuild();
        }
        // Stands before UpdateState because the screen's own input handling runs from there, later
        // in the same frame.
        Root()->GetInput().BlockForFrame();
    }
    UpdateState(f32(dt));
    // A hidden screen skips the rest of the frame. If UpdateState has just brought the crosscut
    // back, the state is already kFadingIn here and the frame goes on.
    if (m_State == kHidden) return true;
    // Zoomed out behind the game-length frame while it plans, back after it.
    const f32 zoomStep = 2.0f * f32(dt);
    // The zoom takes half a second either way. UpdateState reads no input until m_ZoomOut is back
    // at 0, so the picture cannot be clicked or dragged while it is zoomed.
    m_ZoomOut = m_FlexiZoomOut ? std::min(1.0f, m_ZoomOut + zoomStep) : std::max(0.0f, m_ZoomOut - zoomStep);
    // Asked again in later frames until the frame's m_CrosscutReady is set, and not before the
    // zoom has fully arrived at 1.
    if (KryFlexiFrame* flexi = KryFlexiFrame::Get(); flexi && m_ZoomOut >= 1.0f && !flexi->m_CrosscutReady)
        flexi->OnCrosscutShown();
    // The developer's report ("KRY_DEV_REPORT=1"): twice a second, where the
    // chamber of the level to enter lies on screen.
    static const bool report = std::getenv("KRY_DEV_REPORT") != nullptr;
    // The timer is counted down inside the condition, so it stands still while the report is off
    // or the screen is not in the shown state.
    if (report && m_State == kShown && (m_ReportTimer -= f32(dt)) <= 0) {
        m_ReportTimer = 0.5f;
        const Vek::ClipRect& r = m_SelectedRect;
        KryFlexiLevel* selected = m_SelectedLevel.Get();
        if (r.m_Right > r.m_Left && selected)
            Root()->Log(Vek::kLogInfo, "KryDev -> crosscut level %d at %d %d %d %d, monster at %d %d",
                        selected->GetGame() ? selected->GetGame()->GetLevelIndex(selected) : -1, s32(r.m_Left),
                        s32(r.m_Top), s32(r.m_Right), s32(r.m_Bottom), s32(m_SelectedMonster.m_X),
                        s32(m_SelectedMonster.m_Y));
        for (const auto& [index, c] : m_OpenChambers)
            Root()->Log(Vek::kLogInfo, "KryDev -> crosscut chamber %d at %d %d %d %d", index, s32(c.m_Left),
                        s32(c.m_Top), s32(c.m_Right), s32(c.m_Bottom));
        // Button positions are kept in the picture's own coordinates. Adding m_PictureOffset turns
        // them into screen coordinates, the same offset UpdateInput hands to the buttons.
        if (Vek::GUIButton* down = m_GoDownButton.Get(); down && down->m_Enabled)
            Root()->Log(Vek::kLogInfo, "KryDev -> crosscut go down at %d %d %d %d", s32(down->m_Position.m_X),
                        s32(down->m_Position.m_Y + m_PictureOffset), s32(down->m_Position.m_X + down->GetSize().m_X),
                        s32(down->m_Position.m_Y + m_PictureOffset + down->GetSize().m_Y));
        if (m_FireSound) Root()->Log(Vek::kLogInfo, "KryDev -> crosscut fires' crackle at %.2f", m_FireVolume);
        for (s32 t = 0; t < 3; ++t)
            if (Vek::GUIButton* quest = m_QuestButtons[t].Get(); quest && quest->m_Enabled)
                Root()->Log(Vek::kLogInfo, "KryDev -> crosscut quest %d at %d %d %d %d", t, s32(quest->m_Position.m_X),
                            s32(quest->m_Position.m_Y + m_PictureOffset),
                            s32(quest->m_Position.m_X + quest->GetSize().m_X),
                            s32(quest->m_Position.m_Y + m_PictureOffset + quest->GetSize().m_Y));
    }
    UpdateDuck(f32(dt));
    UpdateLaugh(f32(dt));
    UpdateAmbientEffects(f32(dt));
    PulseTownReminder(f32(dt));
    // The archdemon and his fires move while the hell bottom is in view.
    if (m_Pages.size() > 1 &&
        (ScreenH() - kLowerBarHeight) / GetZoom() > f32(m_Pages[m_Pages.size() - 2].m_Bottom) + m_PictureOffset)
        UpdateArchdemon(f32(dt), m_State == kIntro);
    if (m_QuestRevealTimer >= 0) PlayQuestReveal(f32(dt));
    // A quest boss landed: the earth shakes a moment later.
    if (m_DustTimer >= 0 && m_QuestRevealTimer < 0) {
        // Counts 0.4 s from the landing, then falls back to -1 so that dust and shake start once.
        // It waits while a quest reveal is still playing.
        m_DustTimer += f32(dt);
        if (m_DustTimer >= 0.4f) {
            m_DustTimer = -1;
            if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
                m_DustEffect = effects->CreateObjInstance(VekString("effects\\cc_boss_dust.vek"), VekString("dust"), 0,
                                                          0, 0, false, false);
                // The new effect is run 0.1 s ahead, so it does not begin from its very first
                // instant.
                if (m_DustEffect) m_DustEffect->Update(0.1f);
            }
            // Set outside the effect's branch: the earth shakes for one second even when no dust
            // effect could be made.
            m_ShakeTimer = 1.0f;
        }
    }
    if (m_DustEffect) {
        m_DustEffect->Update(f32(dt));
        // Both conditions are needed: the last pass must have ended and the last particle must be
        // gone, or dust still in the air would vanish. RevealQuestButton waits for m_DustEffect to
        // become null before it fades the boss, so a dust effect that is not released holds up the
        // intro.
        if (m_DustEffect->GetRemainingLoops() == Vek::EffectInstanceBase::kLastPassEnded &&
            m_DustEffect->GetParticleCount() == 0)
            m_DustEffect = nullptr;
    }
    if (m_ShakeTimer > 0) {
        m_ShakeTimer -= f32(dt);
        if (m_ShakeTimer <= 0) m_ShakeTimer = -1;
    }
    // The padlock on the go-down button breaks, then the way down opens.
    if (Vek::GUIWidget* lock = m_BreakWidget.Get(); lock && m_GoDownButton) {
        // While the completed hell quest plays, PlayQuestCompleted loads the padlock itself after
        // its two seconds. Without this test the lock would break at once, ahead of the dying
        // fires.
        const bool hellCompleting = m_QuestCompletedTimer >= 0 && m_PendingTileset == 2;
        if (!m_BreakLoaded && !hellCompleting) {
            LoadPadlock();
        } else if (m_BreakLoaded && m_Clock >= kBreakDuration) {
            // Reached 3.7 s after LoadPadlock. Clearing m_BreakWidget also frees what waits on it:
            // the timer in PlayQuestCompleted runs on, and level clicks and the go-down events are
            // accepted again.
            SetGoDownEnabled(true);
            m_GoDownButton->SetTooltipText(Text("cc_go_down_ttip"));
            m_Children.Remove(lock);
            m_BreakWidget = nullptr;
            Rebuild();
        }
    }
    if (m_Hero && m_HeroShown) m_Hero->UpdateAt(dt, 0, 0, 0);
    if (m_QuestBoss) {
        // The boss moves during the intro, or while an open quest game is in progress and its
        // reveal is over. Otherwise the figure keeps its pose.
        const KryFlexiGame* open = Character() ? Character()->GetOpenGame() : nullptr;
        if (m_State == kIntro || (open && open->IsQuestGame() && open->IsInProgress() && m_QuestRevealTimer < 0))
            m_QuestBoss->UpdateAt(dt, 0, 0, 0);
    }
    // The bottom never leaves the view.
    const f32 z = GetZoom();
    // The view shows (ScreenH() - kLowerBarHeight) / z of the picture, so the largest scroll is
    // the bottom less that height. With 900 pixels above the bar and a bottom at 5000, that is
    // 4100 at zoom 1 and 4550 at zoom 2. The maximum with 0 covers a picture shorter than the
    // view.
    if (m_Pages.size() > 1) {
        const f32 bottom = f32(m_Pages.back().m_Bottom);
        if ((bottom - m_Scroll.m_Shown) * z < ScreenH() - kLowerBarHeight)
            m_Scroll.SetPosition(u32(std::max(0.0f, std::trunc(bottom - (ScreenH() - kLowerBarHeight) / z))));
    }
    // Dragged or clicked along, the progress bar scrolls the picture.
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get(); bar && m_State == kShown && bar->m_ScrollMode &&
                                                                   !m_Scroll.Moving() &&
                                                                   (bar->m_Dragging || bar->m_ScrollTarget >= 0))
        m_Scroll.SetPosition(bar->GetScrollbarPos());
    // The progress bar is told just in those frames where the scroller's own update changes the
    // position.
    const u32 before = m_Scroll.m_Position;
    m_Scroll.Update(f32(dt));
    if (m_Scroll.m_Position != before) TellProgressBar();
    // The figures of the open game's monsters move.
    for (auto& [key, figure] : m_Figures)
        if (figure) figure->UpdateAt(dt, 0, 0, 0);
    // Nothing below the close question and the summary's darkness answers the pointer.
    if (m_LevelView != kViewEntering && !KrySummaryBackgroundLayer::Get()) {
        // Once both tooltips have lapsed, the pointer has to rest a quarter of a second again.
        // While one is alive neither delay is refilled and both run down, so moving from a monster
        // to a prize shows the second tooltip without a new wait.
        if (m_MonsterTooltip.m_KeepAlive <= 0 && m_PrizeTooltip.m_KeepAlive <= 0)
            m_MonsterTooltip.m_Delay = m_PrizeTooltip.m_Delay = 0.25f;
        UpdateMonsterTooltip(f32(dt));
        UpdatePrizeTooltip(f32(dt));
    }
    if (KryGUIDrawer* drawer = KryGUIDrawer::Get()) {
        // The game's drawer is made current while the children update, so code that asks for the
        // current drawer gets this one. The previous drawer has to be put back afterwards, or
        // later code would go on with the wrong one.
        Vek::IGUIDrawer* before = Vek::IGUIDrawer::GetCurrent();
        Vek::IGUIDrawer::SetCurrent(drawer);
        m_Children.Update(dt);
        Vek::IGUIDrawer::SetCurrent(before);
    } else {
        m_Children.Update(dt);
    }
    return true;
}

// The fading states move m_FadeTarget, and m_Fade follows it through the damping in Update. A
// state changes when the target reaches its end, so the visible fade may still trail behind by a
// few frames.
void KryCrosscutScreen::UpdateState(f32 dt) {
    switch (m_State) {
        case kHidden: {
            // Without a town (none could be read) the crosscut comes back by
            // itself once a scene change left nothing to play (a death, the
            // town portal).
            KryCharacter* ch = Character();
            if (!ch || KryTransitionBase::AnyRunning() || KryFindInApp(KryClassNames::kDungeon) ||
                KryFindInApp(KryClassNames::kTown))
                return;
            // The select screen sits on the HUD and not among the app's objects, so it needs a
            // search of its own. While it is there the crosscut stays hidden.
            if (Vek::Class* select = LumFindClass(KryClassNames::kSelectScreen))
                if (Vek::AppObject* hud = HudLayer(); hud && hud->FindObject(VekString(), select, VEK_GROUP_MULTIPLE))
                    return;
            Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> no town yet: the crosscut comes back");
            Rebuild();
            SetState(kFadingIn);
            // Both values are cleared: with the target alone at 0, the old fade would still be
            // seen sinking before the new one rises.
            m_FadeTarget = m_Fade = 0;
            SyncScrollRange();
            SetScrollPosition(GetScrollTarget());
            m_LevelView = kViewNormal;
            // The hero stays away for now. UpdateLevelView shows him from kViewNormal once m_Fade
            // has passed 0.9.
            m_HeroShown = false;
            if (LumApp* app = LumApp::Get())
                app->PlayMusic("music\\cc_crosscut_ambient.ogg", 0, nullptr, false, 1.5f, 1.5f);
            return;
        }
        case kFadingIn:
            // From 0 the target passes 1 after about 0.57 s.
            m_FadeTarget += 1.75f * dt;
            if (m_FadeTarget > 1.0f) {
                m_FadeTarget = 1.0f;
                // The HUD is searched for the frame by name first, so a frame that is still there,
                // for instance because it had not finished dropping out, is not inserted a second
                // time.
                if (Vek::AppObject* hud = HudLayer();
                    hud && m_BackToTown &&
                    !hud->FindObject(m_BackToTown->GetName(), Vek::GUIFrame::StaticGetClass(), VEK_GROUP_MULTIPLE))
                    hud->InsertObject(m_BackToTown.Get(), VEK_GROUP_DEFAULT, 0);
                ShowProgressBar(2.0f);
                UpdateSelectedLevel();
                SetState(kShown);
            }
            return;
        case kShown:
            // Input waits until an automatic scroll has ended and the zoom is fully back.
            // UpdateLevelView is called from UpdateInput, so its steps wait for the same things.
            if (!m_Scroll.Moving() && m_ZoomOut <= 0) UpdateInput(dt);
            m_DropIn = std::min(1.0f, m_DropIn + 2.0f * dt);
            if (Vek::GUIFrame* frame = m_BackToTown.Get()) {
                const f32 u = m_DropIn - 1.0f;
                if (Vek::GUIWidget* button = Vek::VekCast<Vek::GUIWidget>(
                        frame->FindObject(VekString("btn"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE))) {
                    // An ease-out with overshoot, u running from -1 to 0. At u = -1 the bracket is
                    // 0 and the button sits at y = -50, above the screen; near u = -0.42 it is
                    // about 1.1, giving roughly 12.7; at u = 0 it is 1 and the button rests at 7.
                    button->m_Position.m_Y = 57.0f * (1.0f + (2.70158f * u + 1.70158f) * u * u) - 50.0f;
                    button->m_Position.m_X = (ScreenW() - button->GetSize().m_X) / 2;
                }
            }
            return;
        case kIntro: UpdateIntro(dt); return;
        case kFadingOut:
            m_FadeTarget -= 2.0f * dt;
            if (m_FadeTarget < 0) {
                m_FadeTarget = 0;
                SetState(kHidden);
            }
            return;
        default: return;
    }
}

// ---- the first visit's intro ----------------------------------------------------------------

void KryCrosscutScreen::StartIntro() {
    // The flag is set when the intro starts and not when it ends, so an intro that is skipped or
    // broken off leaves it set as well.
    if (KryCharacter* ch = Character()) ch->m_StateFlags[3] = true;
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the intro begins");
    SetState(kIntro);
    m_IntroStep = 0;
    m_IntroTimer = 0;
    m_FadeTarget = m_Fade = 0;
    // Just the first two quest buttons start invisible, since steps 2 and 4 of the intro fade in
    // those two.
    m_QuestButtonAlpha[0] = m_QuestButtonAlpha[1] = 0;
    m_LevelView = kViewNormal;
    m_HeroShown = false;
    SyncScrollRange();
    SetScrollPosition(0);
}

// Moves the scroll between two positions with m_IntroTimer as the progress from 0 to 1, and
// returns true on arrival. The speed is 0.2 per second up to 0.25, then grows with the timer to
// 0.4 at 0.5 and stays there, about 3.4 s in all. The caller has to zero the timer before the next
// step, which shares it.
bool KryCrosscutScreen::ScrollTowards(f32 dt, s32 from, s32 to) {
    m_IntroTimer += dt * (m_IntroTimer >= 0.5f ? 0.4f : std::max(0.8f * m_IntroTimer, 0.2f));
    if (m_IntroTimer >= 1.0f) {
        m_IntroTimer = 1.0f;
        // The end position is set directly, so rounding in the eased value cannot leave the
        // picture a pixel short.
        SetScrollPosition(to);
        return true;
    }
    SetScrollPosition(from + s32(std::trunc(f32(to - from) * Vek::EaseInOutQuad(m_IntroTimer))));
    return false;
}

// One step in stages, all on m_IntroTimer. Up to 0.5 the boss just stands, for two seconds. Then
// the timer waits until the dust is gone, the boss fades out between 0.5 and 0.75, and the button
// fades in between 0.75 and 1, half a second each. If no boss figure could be made, the button
// still appears, after the same first two seconds.
bool KryCrosscutScreen::RevealQuestButton(f32 dt, s32 k) {
    if (m_IntroTimer < 0.5f) {
        m_IntroTimer += 0.25f * dt;
    } else if (!m_QuestBoss) {
        // No quest boss stands on the chamber (any more): the button fades in.
        m_IntroTimer += 0.5f * dt;
        // Stays 0 up to a timer of 0.75 and is full at 1; at 0.875 the clamped value is 0.5, and
        // so is the eased alpha.
        m_QuestButtonAlpha[k] = Vek::EaseInOutQuad(std::clamp((m_IntroTimer - 0.75f) * 4.0f, 0.0f, 1.0f));
    } else if (!m_DustEffect) {
        // Once its dust has settled the boss fades and goes.
        m_IntroTimer += 0.5f * dt;
        const f32 alpha = std::clamp(1.0f - (m_IntroTimer - 0.5f) * 4.0f, 0.0f, 1.0f);
        // The alpha goes into the top byte and the colour stays white, so the figure fades without
        // a tint.
        m_QuestBoss->SetColor(Vek::Color((u32(255.0f * alpha) << 24) | 0x00FFFFFFu));
        // Releasing the boss is what moves this step on: the next frame finds no boss and takes
        // the branch that fades the button in.
        if (alpha <= 0) ReleaseQuestBoss();
    }
    return m_IntroTimer >= 1.0f;
}

// Gives 0 before the intro step that reveals quest k (2 for the first, 4 for the second), 1 after
// it and outside the intro. During the step it follows the second half of the timer: 0 up to 0.5,
// 0.5 at 0.75, 1 at the end.
f32 KryCrosscutScreen::PreviewClosing(u8 state, u8 introStep, f32 introTimer, s32 k) {
    if (state != kIntro) return 1.0f;
    const u8 step = k == 0 ? 2 : 4;
    if (introStep < step) return 0.0f;
    if (introStep > step) return 1.0f;
    return Vek::EaseInOutQuad(std::clamp(2.0f * (introTimer - 0.5f), 0.0f, 1.0f));
}

// While a reveal runs, the covering eases from 1 down to 0 as the timer goes from 0 to 1. Without
// one it is 0 for a chamber with a level and 1 for one without, so a reveal ends on the value the
// new level keeps.
f32 KryCrosscutScreen::QuestCovering(f32 revealTimer, bool hasLevel) {
    if (revealTimer >= 0) return Vek::EaseInOutQuad(std::clamp(1.0f - revealTimer, 0.0f, 1.0f));
    return hasLevel ? 0.0f : 1.0f;
}

void KryCrosscutScreen::UpdateIntro(f32 dt) {
    const KryGameHooks& hooks = KryGetGameHooks();
    // A dt of 0 holds the intro's timers while the in-game menu is open; the rest of the function
    // still runs.
    if (hooks.m_InGameMenu && hooks.m_InGameMenu()) dt = 0;
    m_FadeTarget = std::min(1.0f, m_FadeTarget + dt);
    // Narrower screens keep a larger margin above the quest: 1920 by 1200 has a ratio of 1.6 and
    // gets 80, 1920 by 1080 has 1.78 and gets 10. The maximum with 1 avoids a division by zero.
    const f32 m = ScreenW() / std::max(1.0f, ScreenH()) < 1.65f ? 80.0f : 10.0f;
    const s32 y0 = s32(m_QuestY[0]) - s32(m), y1 = s32(m_QuestY[1]) - s32(m);
    const s32 bottom = s32(m_BottomY), atBottom = bottom - s32(ScreenH() - kLowerBarHeight);
    // The boss of quest k landed on its chamber: the earth shakes.
    auto landed = [&](s32 k) {
        // Zeroes the timer for the RevealQuestButton step that follows. Setting m_DustTimer to 0
        // below starts the countdown in Update that brings the dust and the shake.
        m_IntroTimer = 0;
        SetQuestBoss(k, true);
        PlaySound("sound_kry\\cc_boss_land.ogg");
        m_DustTimer = 0;
    };
    // Steps 1, 3 and 5 scroll to the first quest, the second quest and the bottom; 2 and 4 reveal
    // a quest; 6 waits for the laugh; the default case is step 7, the way back up. They share
    // m_IntroTimer, so a step that ends sets it to 0 before the next one reads it.
    switch (m_IntroStep) {
        case 0:
            PlayArchdemon("idle");
            m_ArchdemonLayer = 1;
            ShowProgressBar(2.0f);
            if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\crosscut_jingle.ogg", 0, nullptr, false, 0, 0.5f);
            m_IntroStep = 1;
            break;
        case 1:
            if (ScrollTowards(dt, 0, y0)) {
                m_IntroStep = 2;
                landed(0);
            }
            break;
        case 2:
            if (RevealQuestButton(dt, 0)) {
                m_IntroStep = 3;
                m_IntroTimer = 0;
            }
            break;
        case 3:
            if (ScrollTowards(dt, y0, y1)) {
                m_IntroStep = 4;
                landed(1);
            }
            break;
        case 4:
            if (RevealQuestButton(dt, 1)) {
                m_IntroStep = 5;
                m_IntroTimer = 0;
            }
            break;
        case 5:
            if (ScrollTowards(dt, y1, atBottom)) {
                m_IntroStep = 6;
                m_IntroTimer = 0;
                StartLaugh();
                m_ArchdemonLayer = 0;
            }
            break;
        case 6:
            // Dividing by the duration makes the timer reach 1 after m_LaughDuration seconds. The
            // lower bound of 0.01 guards against a duration of zero.
            m_IntroTimer = std::min(1.0f, m_IntroTimer + dt / std::max(0.01f, m_LaughDuration));
            SetScrollPosition(bottom);
            if (m_IntroTimer >= 1.0f) {
                m_IntroStep = 7;
                m_IntroTimer = 0;
            }
            break;
        default: {
            // The way back up lasts five seconds.
            m_IntroTimer = std::min(1.0f, m_IntroTimer + 0.2f * dt);
            const s32 target = GetScrollTarget();
            // The easing runs backwards: a timer of 0 gives the bottom, 1 gives the target. With
            // the bottom at 5000 and the target at 1000, the halfway point is 3000. The target is
            // read anew in each frame, so a change of it on the way is followed.
            SetScrollPosition(
                s32(std::trunc(f32(bottom - target) * Vek::EaseInOutQuad(1.0f - m_IntroTimer) + f32(target))));
            if (m_IntroTimer >= 1.0f) {
                Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the intro is over");
                m_IntroStep = 0;
                m_IntroTimer = 0;
                // The fade target has long reached 1 by now, so kFadingIn passes on to kShown at
                // its next update, which also brings in the progress bar and the back-to-town
                // frame.
                SetState(kFadingIn);
                PlayLevelEffect(nullptr, "effects\\cc_new_level.vek");
                if (LumApp* app = LumApp::Get())
                    app->PlayMusic("music\\cc_crosscut_ambient.ogg", 0, nullptr, false, 1.5f, 1.5f);
            }
            break;
        }
    }
    KryvaneGame* game = KryvaneGame::Get();
    // The state is tested again because the last step above may just have ended the intro;
    // skipping it after that would restart the fading-in state and the music.
    if (m_State == kIntro && game && !game->m_CrosscutKeyLock &&
        (game->IsActionPressed(25) || game->IsActionPressed(26)))
        SkipIntro();
    Root()->GetInput().BlockForFrame();
}

void KryCrosscutScreen::SkipIntro() {
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the intro is skipped");
    SetScrollPosition(GetScrollTarget());
    m_IntroStep = 0;
    m_IntroTimer = 0;
    // Puts both buttons where the reveal steps would have left them. m_FadeTarget is not touched,
    // so kFadingIn carries on from the brightness the intro had reached.
    m_QuestButtonAlpha[0] = m_QuestButtonAlpha[1] = 1;
    SetState(kFadingIn);
    PlayArchdemon("idle");
    if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\cc_crosscut_ambient.ogg", 0, nullptr, false, 1.5f, 1.5f);
}

// Steps the view between levels and returns true when input may be read, which is in none of the
// named cases. kViewClosing and kViewFreeplayUnlock lead to kViewNormal and from there to
// kViewIdle. kViewEntering has no way out here, so input stays shut once a level start has begun.
bool KryCrosscutScreen::UpdateLevelView(f32 dt) {
    switch (m_LevelView) {
        case kViewNormal:
            // Tests the visible fade and not its target, so the hero does not appear on a picture
            // that is still dark.
            if (m_Fade > 0.9f) {
                m_HeroShown = true;
                m_LevelView = kViewIdle;
                SetHeroExitMover();
            }
            return false;
        case kViewEntering: return false;
        case kViewClosing:
            m_LevelViewProgress += dt;
            if (m_LevelViewProgress >= 1.0f) {
                m_LevelViewProgress = 0;
                // UpdateState does not call UpdateInput during a scroll, so kViewNormal has to
                // wait for the picture to arrive before it can show the hero.
                ScrollOver(1.0f, s32(m_PlayerPixelPos));
                m_LevelView = kViewNormal;
            }
            return false;
        case kViewFreeplayUnlock:
            // Runs at half the speed of kViewClosing, so this view holds for two seconds and not
            // one.
            m_LevelViewProgress += 0.5f * dt;
            if (m_LevelViewProgress >= 1.0f) {
                m_LevelViewProgress = 0;
                ScrollOver(1.8f, s32(m_PlayerPixelPos));
                m_LevelView = kViewNormal;
            }
            return false;
        default: return true;
    }
}

void KryCrosscutScreen::UpdateInput(f32 dt) {
    if (!UpdateLevelView(dt)) return;
    Vek::InputState& input = Root()->GetInput();
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    KryFlexiLevel* hovered = m_HoveredLevel.Get();
    // A click counts when the level under the pointer is the selected one and belongs to the open
    // game. A press elsewhere is left for the archdemon or for dragging.
    const bool clicked = input.IsKeyPressed(Vek::VK_LBUTTON) && hovered && hovered == m_SelectedLevel.Get() &&
                         hovered->GetGame() == open && open;
    // Dragging the picture.
    if (m_Dragging) {
        if (input.IsKeyDown(Vek::VK_LBUTTON)) {
            if (input.m_CursorY != m_DragAnchor) {
                const s32 d = input.m_CursorY - m_DragAnchor;
                // Above the top limit the anchor follows the cursor, so d is the movement since
                // the last change. Past the top the anchor stays, so d grows with the whole pull
                // and becomes the overshoot.
                const f32 s = m_Scroll.m_Shown - f32(d);
                if (s >= 0) {
                    m_Scroll.SetPosition(u32(std::trunc(s)));
                    m_DragAnchor = input.m_CursorY;
                    m_DragOvershoot = 0;
                } else {
                    m_Scroll.SetPosition(0);
                    // A thousand pixels of pull make 1.0. Let go after more than 500 pixels past
                    // the top, the picture returns to the town; after less, it springs back.
                    m_DragOvershoot = f32(d) / 1000.0f;
                }
            }
        } else {
            m_Dragging = false;
            if (m_DragOvershoot > 0.5f) {
                m_FadeVelocity = 0;
                // The fade continues from the dimming the pull stands for: an overshoot of 0.6
                // sets fade and target to 0.4, and kFadingOut goes on down from there. In the
                // smaller case below the target is left alone, so m_Fade springs back up to it.
                m_Fade = m_FadeTarget = 1.0f - m_DragOvershoot;
                m_DragOvershoot = 0;
                ReturnToTown();
                return;
            }
            if (m_DragOvershoot > 0) {
                m_FadeVelocity = 0;
                m_Fade = 1.0f - m_DragOvershoot;
                m_DragOvershoot = 0;
            }
        }
    }
    // The buttons.
    for (Vek::GUIButton* button : {m_BeginGameButton.Get(), m_GoDownButton.Get(), m_FreeplayButton.Get(),
                                   m_QuestButtons[0].Get(), m_QuestButtons[1].Get(), m_QuestButtons[2].Get()})
        if (button) {
            // A click handled inside UpdateAt may drop the button from the screen, for example
            // through a rebuild; the extra reference keeps it alive until the call has returned.
            Vek::RefPtr<Vek::GUIButton> held(button);
            // A button that ends the frame, or a click that changed the state, stops the rest of
            // the input, which was meant for the shown state.
            if (!button->UpdateAt(dt, 0, m_PictureOffset, 0) || m_State != kShown) return;
        }
    // Keys.
    const u32 range = m_Scroll.Limit();
    if (input.IsKeyPressed(kVkHome)) {
        ScrollOver(0, 0);
    } else if (input.IsKeyPressed(kVkEnd)) {
        ScrollOver(0, s32(m_BottomY));
    } else if (input.IsKeyPressed(kVkUp) && m_Scroll.m_Position == 0) {
        // This branch has to stand before the one for a held key: at position 0 a press of Up
        // would otherwise only try to scroll further.
        Vek::GUINotifyEvent back(kBackToTown, this);
        OnEvent(back);
        return;
    } else if (input.IsKeyDown(kVkUp)) {
        // The clamp is done on floats, because a negative value must not reach the conversion to
        // unsigned. The speed is 2500 per second, about 42 in a frame at 60 frames a second.
        m_Scroll.SetPosition(u32(std::max(0.0f, f32(m_Scroll.m_Position) - 2500.0f * dt)));
    } else if (input.IsKeyDown(kVkDown)) {
        m_Scroll.SetPosition(u32(std::min(f32(range), f32(m_Scroll.m_Position) + 2500.0f * dt)));
    }
    // Wheel: five notches up at the top return to the town.
    const s32 d = s32(-150.0f * input.GetWheelDelta());
    if (d != 0) {
        // Signed 64-bit, so that a step past the top shows up as a negative number and does not
        // wrap around the unsigned position.
        const s64 next = s64(m_Scroll.m_Position) + d;
        m_Scroll.SetPosition(u32(std::max<s64>(0, next)));
        if (next < 0) {
            // Grows by 1 in a frame whose wheel step would pass the top, and has to exceed 4. A
            // step that stays inside the picture clears it.
            m_ScrollUpPressure += 1.0f;
            if (m_ScrollUpPressure > 4.0f) {
                m_ScrollUpPressure = 0;
                Vek::GUINotifyEvent back(kBackToTown, this);
                OnEvent(back);
                return;
            }
        } else {
            m_ScrollUpPressure = 0;
        }
    } else {
        // The pressure wears off at 4 per second, so a pause of one second undoes four notches and
        // slow turning does not leave the screen by accident.
        m_ScrollUpPressure = std::max(0.0f, m_ScrollUpPressure - 4.0f * dt);
    }
    // A click on the archdemon makes him laugh, one on his duck squeezes it.
    const bool onArchdemon = input.IsKeyPressed(Vek::VK_LBUTTON) && !clicked &&
                             ClickOnArchdemon(f32(input.m_CursorX), f32(input.m_CursorY) - m_PictureOffset);
    // Dragging takes the presses that hit neither the selected level nor the archdemon. Nothing
    // moves yet: the next frame measures from m_DragAnchor.
    if (input.IsKeyPressed(Vek::VK_LBUTTON) && !clicked && !onArchdemon && !m_Dragging) {
        m_Dragging = true;
        m_DragAnchor = input.m_CursorY;
    }
    // Rises to 1 in a quarter of a second over a level and drops to 0 at once when the pointer
    // leaves.
    m_Hover = hovered ? std::min(1.0f, m_Hover + 4.0f * dt) : 0.0f;
    // While a padlock is still in place a click on the level starts nothing.
    if (clicked && !m_BreakWidget.Get()) TryStartLevel(hovered);
    if (KryFlexiLevel* revealed = m_RevealLevel.Get()) {
        m_Reveal += dt;
        if (m_Reveal > 1.0f) {
            m_Reveal = 1.0f;
            m_RevealLevel.Reset(nullptr);
            (void)revealed;
        }
    }
}

// Starts the level at once, or asks first when the hero's condition calls for a warning. The
// answer comes back as an event sent by this screen, without the level in it, so the level is
// remembered in m_WarnedLevel until OnEvent picks it up or the player says no.
void KryCrosscutScreen::TryStartLevel(KryFlexiLevel* level) {
    KryCharacter* ch = Character();
    KryvaneGame* game = KryvaneGame::Get();
    if (!level || !ch || !game) return;
    Vek::InputState& input = Root()->GetInput();
    input.BlockForFrame();
    Vek::AppObject* hud = HudLayer();
    Vek::RefPtr<Vek::GUIFrame> dialog;
    switch (KryChooseStartWarning(*game, *ch)) {
        case KryStartWarning::kCannotResurrect:
            dialog = new KryConfirmStartGameCannotResurrect("confirm_start", this);
            break;
        case KryStartWarning::kLowHealth:
            dialog = new KryConfirmStartGameLowHP("confirm_start", this, ch->m_ModeFlag != 0);
            break;
        case KryStartWarning::kNone: break;
    }
    // Without a HUD there is nowhere to show the question, and the level starts straight away.
    if (dialog && hud) {
        m_WarnedLevel.Reset(level);
        Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the start asks for confirmation");
        hud->InsertObject(dialog.Get(), VEK_GROUP_DEFAULT, 0);
        return;
    }
    PlaySound("sound_kry\\other_click.ogg");
    StartGameNow(level);
}

// ---- events ------------------------------------------------------------------------------

bool KryCrosscutScreen::OnEvent(Vek::Event& event) {
    // The town reminder is placed by the rectangle of the widget that asked. A sender that is not
    // a widget gets no tooltip.
    if (event.Is(Vek::TooltipRequestEvent::Kind) && event.m_Param == kBackToTown) {
        if (auto* button = Vek::VekCast<Vek::GUIWidget>(event.m_Sender)) {
            const Vek::TextRect r = button->GetRect(0, 0, 0);
            ShowTownReminderTooltip(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom);
        }
        return false;
    }
    if (!event.Is(Vek::GUINotifyEvent::Kind)) return Vek::AppObject::OnEvent(event);
    // While a quest reveal plays, button events are passed over. Otherwise a second quest could be
    // taken and overwrite m_PendingTileset and the timer halfway through the first.
    if (m_QuestRevealTimer >= 0) return true;
    KryCharacter* ch = Character();
    switch (event.m_Param) {
        case kBeginGame:
            // The player plans the next game on the game-length frame.
            if (KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr; open && open->GetLevelCount() == 0)
                OpenFlexiFrame();
            return false;
        case kQuestTileset0:
        case kQuestTileset0 + 1:
        case kQuestTileset0 + 2: {
            const s32 tileset = s32(event.m_Param) - kQuestTileset0;
            KryFlexiGame* quest = ch ? ch->FindFreeplayGame(tileset) : nullptr;
            if (!quest) {
                Root()->Log(Vek::kLogError, "No quest game for tileset %d", tileset);
                return false;
            }
            // Up to quest level 1 the quest is taken right here at tier 1. The dirt is spawned
            // only if AcceptQuest really took it, since it refuses when there are too few keys.
            if (quest->GetQuestLevel() <= 1) {
                if (AcceptQuest(quest, 1)) SpawnDirtOnPage(GetPageOfGame(quest));
                return false;
            }
            // The mastering frame takes the keys and comes back through AcceptQuest.
            Vek::AppObject* hud = HudLayer();
            Vek::Class* cls = LumFindClass("KryQuestMasterFrame");
            // The frame is created by class name and its property is found by name. A missing HUD,
            // class or property all end in the error branch below, so hud and frame can be used
            // without a test after it.
            Vek::RefPtr<Vek::Object> frame(
                hud && cls ? Vek::VekCast<Vek::Object>(cls->CreateObject(VekString("master_frame"))) : nullptr);
            Vek::ValueProperty* index =
                frame ? frame->GetClass()->FindValueProperty(VekString("Quest Index")) : nullptr;
            if (!index) {
                Root()->Log(Vek::kLogError, "KryCrosscutScreen -> no quest master frame");
                return false;
            }
            if (const auto close = KryGetPlayerHooks().m_CloseHudFrames) close(false);
            // The quest has to be set before the frame joins the HUD, so that it knows its quest
            // from the start.
            index->SetValueString(frame.Get(), VekString(std::to_string(tileset).c_str()));
            hud->InsertObject(frame.Get(), VEK_GROUP_DEFAULT, 0);
            ScrollOver(0.25f, s32(m_QuestY[tileset]));
            return false;
        }
        case kGoDown:
        case kGoDownQuest:
            // The outro comes first, and if it starts, the question is not asked yet. PlayOutro
            // hands it this screen and kGoDown; when that event comes back, the level noted in
            // m_OutroLevel stops a second outro and the question is asked.
            if (ch && !m_BreakWidget.Get() && !PlayOutro(*ch)) AskToCloseGame(false, ch->GetOpenGame());
            return false;
        case kEnterLevel: {
            KryFlexiLevel* level = Vek::VekCast<KryFlexiLevel>(event.m_Sender);
            // A start without a warning names the level as sender; an answer to the warning has
            // this screen as sender and means the level kept in m_WarnedLevel.
            if (!level && event.m_Sender == this) level = m_WarnedLevel.Get();
            if (!level) {
                Root()->Log(Vek::kLogError, "Confirm start game: level is null");
                return false;
            }
            m_WarnedLevel.Reset(nullptr);
            StartGameNow(level);
            return false;
        }
        case KryConfirmStartGame::kNo: m_WarnedLevel.Reset(nullptr); return false;
        case kCloseGame:
            // Passing true marks the game as given up, which makes AskToCloseGame put the question
            // in any case. The go-down events pass false.
            if (ch) AskToCloseGame(true, ch->GetOpenGame());
            return false;
        case kBackToTown: ReturnToTown(); return false;
        default: return true;
    }
}

// Puts the transition into the app, makes the level current, records the side by which the hero
// goes in and sends his figure walking. It asks nothing, so warnings must have been dealt with
// before the call.
void KryCrosscutScreen::StartGameNow(KryFlexiLevel* level) {
    Vek::LogScope scope(Vek::kLogInfo, "KryCrosscutScreen::StartGameNow");
    KryCharacter* ch = Character();
    if (!level || !ch) return;
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> starting the current level");
    if (LumApp* app = LumApp::Get())
        app->InsertObject(new KryDungeonCrosscutTransition(false, false), VEK_GROUP_DEFAULT, 0);
    // From here on UpdateLevelView holds back input and Update leaves out the monster and prize
    // tooltips.
    m_LevelView = kViewEntering;
    m_Hover = 0;
    level->SetAsCurrent();
    // The exit side needs a level that was passed and the pointer on its right quarter; an open
    // portal takes precedence over both.
    const bool exitSide = !m_PortalShown && m_HoverRightQuarter && level->IsPassed();
    // 4 stands for the portal, 2 for the exit side and 1 for the entrance. SetHeroExitMover reads
    // the 2 again to choose the hero's mover.
    ch->m_LevelState = m_PortalShown ? 4 : exitSide ? 2 : 1;
    if (m_PortalShown) PlaySound("sound_kry\\pl_portal_enter.ogg");
    Vek::HierHierarchyInstance* instance = m_Hero ? m_Hero->GetInstance() : nullptr;
    if (instance) {
        const u8 dir = exitSide ? 14 : 6;
        instance->InsertMover(new KryCCEnterMover(instance, dir, dir, false, exitSide ? -90.0f : 90.0f, 0), false);
    }
    KryFlexiGame* game = level->GetGame();
    if (game && !game->GetLevelState(level) && level != ch->GetCurrentLevel()) {
        m_RevealLevel.Reset(level);
        m_Reveal = 0;
    }
    if (LumApp* app = LumApp::Get()) app->PlayMusic("music\\cc_crosscut_ambient.ogg", 0, nullptr, false, 1.5f, 1.5f);
}

// Takes a quest and pays for it. A missing game or hero, or too few golden keys, returns false
// before anything has changed. Otherwise the quest becomes the current game, gets fresh levels,
// and the one-second reveal starts, which PlayQuestReveal plays and ends.
bool KryCrosscutScreen::AcceptQuest(KryFlexiGame* game, u8 tier) {
    KryCharacter* ch = Character();
    if (!game || !ch) return false;
    const s32 t = game->GetTileset();
    const u32 cost = KryFlexiGame::GetQuestKeyPrice(tier);
    // Used for the log alone: tier 1 gives START, 2 to 4 MASTER and 5 or more REPLAY.
    const char* word = tier <= 1 ? "START" : tier <= 4 ? "MASTER" : "REPLAY";
    // Must come before the subtraction further down: m_GoldenKeys is unsigned, and paying more
    // than there is would wrap to a huge number.
    if (ch->m_GoldenKeys < cost) {
        Root()->Log(Vek::kLogError, "%s QUEST %d: cannot afford", word, t);
        return false;
    }
    Root()->Log(Vek::kLogInfo, "%s QUEST %d", word, t);
    ch->SetCurrentGame(game);
    // Levels from an earlier run are cleared before SetupQuestGame, and the count of open ones
    // goes with them.
    if (game->GetLevelCount() != 0) {
        game->ClearLevels();
        game->m_LevelsOpen = 0;
    }
    game->SetupQuestGame(Vek::GetRandomEngine().Next());
    ch->m_GoldenKeys = u16(ch->m_GoldenKeys - cost);
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> quest %d at tier %u taken for %u golden keys, %u left", t,
                unsigned(tier), cost, unsigned(ch->m_GoldenKeys));
    SetHeroExitMover();
    // The quest's button goes in a puff.
    if (Vek::GUIButton* button = m_QuestButtons[std::clamp(t, 0, 2)].Get())
        if (Vek::EffectManager* effects = Vek::EffectManager::Get()) {
            Vek::RefPtr<Vek::EffectInstObj> puff(
                effects->CreateObjInstance(VekString("effects\\cc_button_disappear.vek"), VekString("btn_disappear"),
                                           button->m_Position.m_X + button->GetSize().m_X / 2,
                                           button->m_Position.m_Y + button->GetSize().m_Y / 2, 0, true, false));
            if (puff) InsertObject(puff.Get(), 0, 1);
            // Remembered so that PlayQuestReveal can move the puff together with the button.
            m_QuestAccepted.Reset(puff.Get());
        }
    m_QuestRevealTimer = 0;
    // Clamped to 0..2 because it serves as an index into m_QuestButtons while the reveal runs.
    m_PendingTileset = u8(std::clamp(t, 0, 2));
    // Taking the hell quest sends the archdemon down to meet the hero.
    if (m_PendingTileset == 2) {
        m_ArchdemonShown = false;
        // Called after m_ArchdemonShown has changed, so the hit areas are set up for the new
        // state.
        SetupArchdemonHitAreas();
    }
    SetQuestBoss(m_PendingTileset, !game->IsQuestBossDefeated());
    PlaySound("sound_kry\\cc_boss_land.ogg");
    if (m_BeginGameButton) m_BeginGameButton->m_Enabled = false;
    // Saved at once, so the spent keys and the quest they paid for are stored together.
    if (KryvaneGame* root = KryvaneGame::Get()) root->SaveGame(false, false);
    return true;
}

// The point lies 120 right of the screen's middle and 418 below the third quest's y, plus the
// offsets. On a screen 1920 wide, x is 1080 + dx.
Vek::Point2D_f32 KryCrosscutScreen::GetQuestBossPosition(f32 dy, f32 dx) const {
    return {ScreenW() / 2 + 120.0f + dx, f32(m_QuestY[2]) + 418.0f + dy};
}

void KryCrosscutScreen::PlayQuestReveal(f32 dt) {
    m_QuestRevealTimer += dt;
    KryCharacter* ch = Character();
    Vek::EffectInstObj* puff = m_QuestAccepted.Get();
    // Applies to the hell quest at m_FreeplayLevel 0 and while the puff still exists. The puff
    // goes to the point itself, and the button's corner is kept 150 to the left of it and 30
    // above, so the two travel together.
    if (m_PendingTileset == 2 && puff && ch && ch->m_FreeplayLevel == 0) {
        const f32 d = std::max(0.0f, Vek::EaseInOutQuad(2.0f * (1.0f - m_QuestRevealTimer)));
        const Vek::Point2D_f32 at = GetQuestBossPosition(-160.0f, 300.0f * d);
        if (Vek::GUIButton* button = m_QuestButtons[2].Get()) {
            button->m_Position.m_X = at.m_X - 150.0f;
            button->m_Position.m_Y = at.m_Y - 30.0f;
        }
        puff->SetPosition({at.m_X, at.m_Y, puff->GetPosition().m_Z});
    }
    // The button goes 0.2 s into the reveal, when the puff already covers it. The test against 3
    // keeps the idle value 255 out of the array.
    if (m_QuestRevealTimer > 0.2f && m_PendingTileset < 3) DropButton(m_QuestButtons[m_PendingTileset]);
    if (m_QuestRevealTimer < 1.0f) return;
    // Timer and tileset are cleared before Rebuild, so the new layout finds the reveal over. This
    // also lets OnEvent take button events again.
    m_QuestRevealTimer = -1;
    m_PendingTileset = 255;
    Rebuild();
    ShowProgressBar(0.5f);
}

// Leaves for the town, provided the screen is shown and not scrolling. The first call switches to
// kFadingOut, so further calls in the same departure do nothing.
void KryCrosscutScreen::ReturnToTown() {
    if (m_State != kShown || m_Scroll.Moving()) return;
    LumApp* app = LumApp::Get();
    if (!app) return;
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> back up to the town");
    if (KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get()) {
        bar->SyncWithCrosscut(0);
        bar->m_Shown = false;
        bar->m_SlideSpeed = 2.0f;
        bar->SetPlayerPos(2.0f, 0);
    }
    ScrollOver(2.0f, 0);
    SetState(kFadingOut);
    PlaySound("sound_kry\\town_cross_trans.ogg");
    app->InsertObject(new KryTownTownTransition(), VEK_GROUP_DEFAULT, 0);
    // Back from a finished quest, the town cheers once.
    if (m_QuestCompletedTimer >= 0 && m_PendingTileset < 3)
        if (auto celebrate = KryGetGameHooks().m_TownCelebrateQuest) celebrate(m_PendingTileset);
}

// While a dungeon transition runs this returns with m_BreakLoaded still false, so the callers
// simply try again in a later frame. Otherwise the lock starts breaking and m_Clock starts from 0
// for kBreakDuration.
void KryCrosscutScreen::LoadPadlock() {
    if (KryDungeonCrosscutTransition::Get()) return;
    if (auto* padlock = Vek::VekCast<KryBreakWidget>(m_BreakWidget.Get())) padlock->PlayLockLoad();
    // Set even if the widget is of another type, so the way down still opens after the usual time.
    m_BreakLoaded = true;
    m_Clock = 0;
}

// Plays the return from a finished quest: a wait, then a scroll up towards 150, and the event for
// the town when three quarters of it are done. The timer stands still while a padlock is in place,
// just past 2 s for the hell quest and from the start for the others, until Update has removed the
// lock. Returns true when the scroll has ended.
bool KryCrosscutScreen::PlayQuestCompleted(f32 dt) {
    f32& u = m_QuestCompletedTimer;
    f32 b;
    if (m_PendingTileset == 2) {
        // Two seconds for the fires to die, then the padlock breaks.
        if (u <= 2.0f || !m_BreakWidget.Get())
            u += dt;
        else if (!m_BreakLoaded)
            LoadPadlock();
        // The smoke thins out with the fires: no more rises.
        if (m_Smoke && m_Flames[0]) m_Smoke->Kill(0, 0, false);
        // The archdemon and the flames are both cleared inside, so the block runs and logs once.
        if (u >= 3.0f && (m_Archdemon || m_Flames[0])) {
            Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> hell's fires are out");
            for (Vek::RefPtr<Vek::EffectInstObj>& flame : m_Flames) flame = nullptr;
            m_Smoke = nullptr;
            m_Archdemon = nullptr;
            m_ArchdemonShown = false;
        }
        // For hell the scroll begins at 3 s, after the fires are out; for the other quests it
        // begins at 1 s.
        b = std::clamp(u - 3.0f, 0.0f, 1.0f);
    } else {
        if (!m_BreakWidget.Get()) u += dt;
        b = std::clamp(u - 1.0f, 0.0f, 1.0f);
    }
    const f32 target = f32(GetScrollTarget());
    // Eases from the usual scroll target to 150 as b goes from 0 to 1. With a target of 1150, half
    // of the way gives 650.
    SetScrollPosition(s32(std::trunc((target - 150.0f) * Vek::EaseInOutQuad(1.0f - b) + 150.0f)));
    if (b >= 0.75f && m_PendingTileset != 255) {
        Vek::GUINotifyEvent back(kBackToTown, this);
        OnEvent(back);
        // Cleared after the event and not before, because ReturnToTown still reads the tileset to
        // let the town celebrate. The 255 then keeps the event from being sent again.
        m_PendingTileset = 255;
    }
    return b >= 1.0f;
}

// Chooses how the hero's figure walks on the picture. Level state 2, which StartGameNow sets for
// the exit side, has its own mover; otherwise the last argument depends on whether another level
// follows.
void KryCrosscutScreen::SetHeroExitMover() {
    Vek::HierHierarchyInstance* instance = m_Hero ? m_Hero->GetInstance() : nullptr;
    KryCharacter* ch = Character();
    if (!instance || !ch) return;
    KryFlexiLevel* level = ch->GetCurrentLevel();
    KryCCEnterMover* mover;
    if (level && ch->m_LevelState == 2) {
        mover = new KryCCEnterMover(instance, 6, 8, true, 100, 0);
    } else {
        // Having no current level counts as the last one, and the short circuit keeps GetNextLevel
        // from being called on null.
        const bool last = !level || !level->GetNextLevel();
        mover = new KryCCEnterMover(instance, 9, 8, true, 0, last ? 80.0f : 40.0f);
    }
    instance->InsertMover(mover, false);
    m_HeroMover.Reset(mover);
}

void KryCrosscutScreen::OnReturnFromDungeon() {
    SetScrollPosition(GetScrollTarget());
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    // A quest level of exactly 1 starts the completed sequence, which Update plays from its next
    // frame. With other levels just the scroll position is set.
    if (open && open->GetQuestLevel() == 1) {
        m_QuestCompletedTimer = 0;
        m_PendingTileset = u8(open->GetTileset());
    }
}

// Closes the open game, makes the first remaining one current and clears the hero's current level.
// The data is changed before Rebuild, so the picture is built from the new state, and the save
// comes last so that it holds the result.
void KryCrosscutScreen::CloseOpenGame() {
    KryCharacter* ch = Character();
    if (!ch) return;
    if (KryFlexiGame* open = ch->GetOpenGame()) {
        open->Close(false);
        Root()->Log(Vek::kLogInfo, "KryFlexiGame::ClearLevels()");
        open->ClearLevels();
        open->m_LevelsOpen = 0;
    }
    // Fetched after the close, so the list is what closing has left.
    const std::vector<KryFlexiGame*> games = ch->GetGames();
    if (!games.empty()) games.front()->SetAsCurrent();
    ch->SetCurrentLevel(nullptr);
    ch->m_LevelState = 1;
    Rebuild();
    // Starts the chain in UpdateLevelView: a second in kViewClosing, a scroll to the hero's place,
    // then kViewNormal, which shows him again.
    m_LevelView = kViewClosing;
    m_LevelViewProgress = 0;
    m_HeroShown = false;
    ReleaseQuestBoss();
    if (KryvaneGame* game = KryvaneGame::Get()) game->SaveGame(false, false);
}

// Does nothing without a game, or while the summary's background or the question is already open,
// so repeated clicks cannot stack them.
void KryCrosscutScreen::AskToCloseGame(bool abandon, KryFlexiGame* open) {
    if (!open || KrySummaryBackgroundLayer::Get() || KryGameCloseConfirmFrame::Get()) return;
    // A clean-swept game goes on to the summary at once; otherwise, and
    // always for a game given up, the player is asked first.
    const bool atOnce = !abandon && open->HasNoCleanSweepPending();
    // The darkness has to be open before the question goes on top of it; if it cannot be opened,
    // nothing is asked.
    if (!KrySummaryBackgroundLayer::Open(atOnce)) return;
    // The first flag is set just for a quest that is being given up, the second when prizes are
    // left. AreAllPrizesTaken answers true for a quest, so a quest does not set the second.
    if (!atOnce) KryGameCloseConfirmFrame::Open(abandon && open->IsQuestGame(), !AreAllPrizesTaken(open));
}

// Starts the outro for an open, completed hell quest whose level is above the last one this class
// saw it for. The test for a class below 3 has to stand before m_OutroLevel is read, because the
// class is the index.
bool KryCrosscutScreen::PlayOutro(KryCharacter& hero) {
    const KryFlexiGame* open = hero.GetOpenGame();
    auto start = KryGetGameHooks().m_StartOutro;
    if (!start || !open || !open->IsQuestGame() || open->GetTileset() != 2 || hero.m_Class >= 3 ||
        open->GetQuestLevel() <= m_OutroLevel[hero.m_Class] || !open->IsCompleted())
        return false;
    if (LumApp* app = LumApp::Get()) app->PlayMusic(nullptr, 0, nullptr, false, 0.5f, 0.5f);
    if (!start(hero.m_Class, this, kGoDown)) return false;
    // Noted after a successful start, so an outro that could not start may be tried again.
    m_OutroLevel[hero.m_Class] = open->GetQuestLevel();
    return true;
}

// Three ways on: with toSelect false and the newest game a hell quest of level 2, the select
// transition starts; otherwise the old game's view closes, and the next game is planned now on the
// game-length frame, or later through m_PlanOnReturn when the player goes to the town.
void KryCrosscutScreen::OnSummaryClosed(bool toSelect, bool toTown) {
    Rebuild();
    if (!toSelect && IsNewestGameHellQuest()) {
        if (LumApp* app = LumApp::Get()) app->InsertObject(new KryMenuSelectTransition(true), VEK_GROUP_DEFAULT, 0);
        return;
    }
    m_LevelView = kViewClosing;
    m_LevelViewProgress = 0;
    m_HeroShown = false;
    ReleaseQuestBoss();
    if (toTown)
        m_PlanOnReturn = true;
    else
        OpenFlexiFrame();
}

void KryCrosscutScreen::OpenFlexiFrame() {
    KryCharacter* ch = Character();
    KryFlexiGame* open = ch ? ch->GetOpenGame() : nullptr;
    Vek::AppObject* hud = HudLayer();
    // A quest's stage is laid out by the quest; only one frame at a time.
    if (!open || open->IsQuestGame() || !hud || KryFlexiFrame::Get()) return;
    // ch needs no test of its own here, since open can only be set when there is a hero.
    const bool intro = !ch->m_NoticeFlags[2];
    auto* frame = new KryFlexiFrame(VekString(intro ? "flexi_frame" : "Flexi Frame"), intro);
    hud->InsertObject(frame, VEK_GROUP_DEFAULT, 0);
    // A difficulty unlocked by the last game is told.
    const u8 n = ch->m_FreeplayLevel;
    const std::vector<KryFlexiGame*> games = ch->GetGames();
    // The game after the first in the list, or 0 if there is none. With m_FreeplayLevel at 3, a
    // level of 2 here and no modifiers summed for 3, the frame is told to show the unlocks from 2
    // on.
    const u8 previous = games.size() > 1 ? games[1]->m_FreeplayLevel : 0;
    if (n == 1 && !ch->m_NoticeFlags[3])
        frame->StartDifficultyUnlocks(0);
    else if (n > 1 && previous == n - 1 && ch->SumFreeplayMods(n) <= 0)
        frame->StartDifficultyUnlocks(previous);
}

// The top two bits of a prize's state are its class, and a class below 2 means it is still to be
// had: 0x41 gives 1 and ends the search with false, 0x81 gives 2 and passes. Quests answer true
// without looking; a missing game or hero answers false.
bool KryCrosscutScreen::AreAllPrizesTaken(const KryFlexiGame* game) const {
    if (!game) return false;
    if (game->IsQuestGame()) return true;
    KryCharacter* ch = Character();
    if (!ch) return false;
    const u32 n = game->GetLevelCount();
    // Bounded by both sizes, so a level without a prize list of its own is passed over.
    for (u32 i = 0; i < n && i < ch->m_LevelPrizes.size(); ++i)
        for (u8 state : ch->m_LevelPrizes[i])
            if ((state >> 6) < 2) return false;
    return true;
}

bool KryCrosscutScreen::IsNewestGameHellQuest() const {
    KryCharacter* ch = Character();
    if (!ch || ch->GetGameCount() <= 2) return false;
    const KryFlexiGame* newest = ch->GetGames().front();
    return newest->GetQuestLevel() == 2 && newest->GetTileset() == 2;
}

// ---- monster figures ------------------------------------------------------------------------

Vek::RefPtr<Vek::HierHierachyWidget> KryCrosscutScreen::CreateMonsterFigure(u16 type) {
    const VekString hier = KryGameData::MonsterText(s32(type), "hier");
    if (hier.empty()) return nullptr;
    Vek::RefPtr<Vek::HierHierachyWidget> figure(new Vek::HierHierachyWidget("hier_monster"));
    figure->m_MouseRotateEnable = false;
    const VekString mover = KryGameData::MonsterText(s32(type), "hier_mover");
    figure->SetMoverName(mover.empty() ? VekString("HierMoverIdle") : mover);
    figure->SetHierarchyPath(hier);
    if (!figure->GetInstance()) return nullptr;
    figure->SetDirection(12);
    figure->m_IdleAnimSpeedMultiplier = Vek::RandFloat(0.8f, 1.0f);
    // Not all in step: the figure runs a random time ahead.
    f32 ahead = Vek::RandFloat(0.0f, 2.0f);
    // The lead is played in slices of at most 0.07 s, so the mover sees steps like ordinary
    // frames. A lead of 0.2 s becomes 0.07, 0.07 and a last update of about 0.06.
    while (ahead > 0.07f) {
        figure->UpdateAt(0.07f, 0, 0, 0);
        ahead -= 0.07f;
    }
    figure->UpdateAt(ahead, 0, 0, 0);
    return figure;
}

// ---- the quest bosses ------------------------------------------------------------------------

Vek::RefPtr<Vek::HierHierachyWidget> KryCrosscutScreen::CreateQuestBossFigure(s32 tileset, bool alive) {
    KryvaneGame* root = KryvaneGame::Get();
    Vek::DataMatrix* table = root ? root->m_BossesTable.Get() : nullptr;
    const s32 bid = table ? table->GetCol("BID") : -1, hierCol = table ? table->GetCol("hier") : -1;
    const char* hier = nullptr;
    for (s32 row = 1; bid >= 0 && hierCol >= 0 && row < table->GetRowCount() && !hier; ++row)
        if (table->IsCellOfType(row, bid, Vek::DataMatrix::kCellInt) && table->GetInt(row, bid) == -(tileset + 1) &&
            table->IsCellOfType(row, hierCol, Vek::DataMatrix::kCellText))
            hier = table->GetString(row, hierCol);
    if (!hier || !*hier) {
        Root()->Log(Vek::kLogWarning, "KryCrosscutScreen -> no boss of quest %d in the bosses table", tileset);
        return nullptr;
    }
    Vek::RefPtr<Vek::HierHierachyWidget> figure(new Vek::HierHierachyWidget("hier_monster"));
    figure->m_MouseRotateEnable = false;
    figure->SetMoverName(VekString("HierMoverIdle"));
    figure->SetHierarchyPath(VekString(hier));
    Vek::HierHierarchyInstance* instance = figure->GetInstance();
    if (!instance) {
        Root()->Log(Vek::kLogWarning, "KryCrosscutScreen -> the boss of quest %d cannot be made from %s", tileset,
                    hier);
        return nullptr;
    }
    figure->SetDirection(12);
    if (alive) {
        // AddEffect answers with an index or a negative number on failure; the failure is stored
        // as 255, the same value a fallen boss gets for having no effects.
        const s8 front = instance->AddEffect(VekString("effects\\cc_boss_fx.vek"), true, VekString("Bounds"), -1.0f);
        const s8 back =
            instance->AddEffect(VekString("effects\\cc_boss_fx_back.vek"), false, VekString("Bounds"), -1.0f);
        m_QuestBossFx[0] = front < 0 ? 255 : u8(front);
        m_QuestBossFx[1] = back < 0 ? 255 : u8(back);
        // Only a living boss bounces in. A fallen one is put into its death state instead and
        // stays where it lies.
        instance->InsertMover(new KryAppearBounceMover(tileset == 2 ? 230.0f : 190.0f, 1.0f));
    } else {
        instance->SetState(VekString("death"), 0);
        m_QuestBossFx[0] = m_QuestBossFx[1] = 255;
    }
    figure->UpdateAt(0, 0, 0, 0);
    m_QuestBossAt = {-1000000.0f, 0};
    Root()->Log(Vek::kLogInfo, "KryCrosscutScreen -> the boss of quest %d stands on its chamber, %s (%s)", tileset,
                alive ? "alive" : "fallen", hier);
    return figure;
}

void KryCrosscutScreen::SetQuestBoss(s32 tileset, bool alive) {
    m_QuestBoss = CreateQuestBossFigure(tileset, alive);
    // The tileset is -1 whenever there is no figure, so the two fields agree even when creating
    // the boss failed.
    m_QuestBossTileset = m_QuestBoss ? tileset : -1;
}

void KryCrosscutScreen::ReleaseQuestBoss() {
    m_QuestBoss = nullptr;
    m_QuestBossTileset = -1;
}

// ---- tooltips ------------------------------------------------------------------------------------

const char* KryCrosscutScreen::MonsterCountKey(u32 count) {
    if (count == 0) return "cc_monster_count_none";
    if (count == 1) return "cc_monster_count_one";
    if (count <= 5) return "cc_monster_count_couple";
    if (count <= 11) return "cc_monster_count_some";
    if (count <= 18) return "cc_monster_count_dozen";
    return "cc_monster_count_lot";
}

// Splits the state byte into a class in the top two bits and a kind in the low six. 0x43 is class
// 1, kind 3: a discovered shrine. 0xC1 is class 3, kind 1: the corpse. Kinds outside 1 to 6 fall
// back to the general title, so the array is not read past its end.
std::pair<const char*, const char*> KryCrosscutScreen::PrizeTooltipKeys(u8 state) {
    static const char* const kKinds[7] = {"cc_prize_general",    "cc_prize_boss",     "cc_prize_chest",
                                          "cc_prize_shrine",     "cc_prize_bookcase", "cc_prize_ancient_tome",
                                          "cc_prize_sarcophagus"};
    const u32 cls = state >> 6, kind = state & 0x3F;
    const char* kindKey = kind >= 1 && kind <= 6 ? kKinds[kind] : kKinds[0];
    switch (cls) {
        case 0: return {"cc_prize_undiscovered", "cc_prize_tip_undiscovered"};
        case 1:
            return kind == 1 ? std::make_pair("cc_prize_boss", "cc_prize_tip_discovered_boss")
                             : std::make_pair(kindKey, "cc_prize_tip_discovered_general");
        case 2: return {kindKey, "cc_prize_tip_consumed"};
        default:
            if (kind == 0) return {"cc_prize_clear", "cc_prize_tip_clear"};
            if (kind == 1) return {"cc_prize_corpse", "cc_prize_tip_corpse"};
            return {"cc_prize_general", "cc_prize_tip_consumed"};
    }
}

namespace {

// Decides on the values from before this step, then counts both down. Keep-alive has to be renewed
// by whoever tracks the pointer, or the tooltip lapses. The delay is pinned at -1 once it has run
// out, so it cannot drift further down.
bool DueAndStep(f32& keepAlive, f32& delay, f32 dt) {
    const bool due = keepAlive > 0 && delay <= 0;
    keepAlive -= dt;
    delay -= dt;
    if (delay < 0) delay = -1;
    return due;
}

Vek::Color DrawerColour(s32 index, u32 fallback) {
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    return drawer ? drawer->GetColor(index) : Vek::Color(fallback);
}

}  // namespace

void KryCrosscutScreen::UpdateMonsterTooltip(f32 dt) {
    MonsterTooltip& t = m_MonsterTooltip;
    // Once the tooltip has lapsed, the next one is reported again.
    if (t.m_KeepAlive <= 0) m_TooltipReported = false;
    if (!DueAndStep(t.m_KeepAlive, t.m_Delay, dt)) return;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    if (!tooltips) return;
    Vek::ToolTip* tip = tooltips->StartTooltip(s32(t.m_X), s32(t.m_Y + 30), 300, 100, Vek::IGUIDrawer::GetCurrent(),
                                               Vek::kTooltipCenterX);
    if (!tip) return;
    // The developer's report tells the tooltip once when it comes.
    static const bool report = std::getenv("KRY_DEV_REPORT") != nullptr;
    if (report && !m_TooltipReported)
        Root()->Log(Vek::kLogInfo, "KryDev -> crosscut tooltip of monster %u", unsigned(t.m_Type));
    m_TooltipReported = true;
    char key[48];
    std::snprintf(key, sizeof key, "monster_%u_name", unsigned(t.m_Type));
    // A monster not yet killed goes by a general text in grey, so its name stays hidden from the
    // player.
    if (t.m_Kills == 0)
        tip->AddText(Text("cc_monster_unmet").c_str(), 7, 6, Vek::Color(0xFFA0A0A0u), nullptr,
                     Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin,
                     Vek::kToolTipDefaultMargin, 1.2f);
    else
        tip->AddText(Text(key).c_str(), 7, 6, Vek::Color(0xFFFFFFFFu), nullptr, Vek::kToolTipDefaultMargin,
                     Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, 1.2f);
    tip->AddEmptyLine(6);
    tip->AddText(Text(MonsterCountKey(t.m_Count)).c_str(), 0, 22, Vek::Color(0xFFFFFFFFu), nullptr, -1, -1, -1, -1,
                 1.2f);
    if (t.m_Kills > 0) {
        tip->AddEmptyLine(6);
        tip->AddDelimiter(Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin,
                          Vek::kToolTipDefaultMargin);
        tip->AddEmptyLine(6);
        char kills[16];
        std::snprintf(kills, sizeof kills, "%u", unsigned(t.m_Kills));
        tip->AddText(Vek::FormatText(Text("cc_monster_kills_info"), 1, VekString(kills)).c_str(), 0, 6,
                     DrawerColour(20, 0xFFE0C080u), nullptr, Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin,
                     Vek::kToolTipDefaultMargin, Vek::kToolTipDefaultMargin, 1.2f);
    }
    // Checked after the texts are in, because the height depends on them. On a screen 1080 high
    // with m_Y at 700 and a tooltip of 200, 700 + 30 + 200 + 180 is 1110, so it moves above the
    // monster and is anchored at 560.
    if (t.m_Y + 30 + f32(tip->GetHeight(false)) + 180 > ScreenH()) {
        tooltips->m_Placement = Vek::kTooltipCenterX | Vek::kTooltipAbove;
        tooltips->m_X = s32(t.m_X);
        tooltips->m_Y = s32(t.m_Y - 140);
    }
}

void KryCrosscutScreen::UpdatePrizeTooltip(f32 dt) {
    PrizeTooltip& t = m_PrizeTooltip;
    if (!DueAndStep(t.m_KeepAlive, t.m_Delay, dt)) return;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    if (!tooltips) return;
    const f32 cx = (t.m_Left + t.m_Right) / 2;
    Vek::ToolTip* tip = tooltips->StartTooltip(s32(cx), s32(t.m_Bottom + 16), 300, 100, Vek::IGUIDrawer::GetCurrent(),
                                               Vek::kTooltipCenterX);
    if (!tip) return;
    const auto [title, text] = PrizeTooltipKeys(t.m_State);
    tip->AddText(Text(title).c_str(), 7, 22, Vek::Color(0xFFFFFFFFu), nullptr, 12, 4, 12, 12, 1.2f);
    tip->AddText(Text(text).c_str(), 8, 22, Vek::Color(0xFFFFFFFFu), nullptr, 12, 4, 12, 4, 1.2f);
    // The same test as for monsters, measured from the prize's lower edge; when it fails the
    // tooltip is anchored 16 above the upper edge.
    if (t.m_Bottom + 16 + f32(tip->GetHeight(false)) + 180 > ScreenH()) {
        tooltips->m_Placement = Vek::kTooltipCenterX | Vek::kTooltipAbove;
        tooltips->m_X = s32(cx);
        tooltips->m_Y = s32(t.m_Top - 16);
    }
}

// ---- the town reminder ------------------------------------------------------------------------

s32 KryCrosscutScreen::TownReminder::Count() const {
    return s32((m_Flags & kRemindCauldron) != 0) + s32((m_Flags & kRemindDeathRage) != 0) +
           s32((m_Flags & kRemindRunes) != 0 || m_CardUpgrades > 0 || m_LevelUpgrades > 0) +
           s32((m_Flags & (kRemindCardSlot | kRemindIdentify)) != 0);
}

KryCrosscutScreen::TownReminder KryCrosscutScreen::ComputeTownReminder(const KryCharacter& hero) {
    using F = KrySummaryFrame;
    TownReminder r;
    if (F::KeepsTodoEntry(hero, "cauldron")) r.m_Flags |= kRemindCauldron;
    if (F::KeepsTodoEntry(hero, "deathrage")) r.m_Flags |= kRemindDeathRage;
    if (F::KeepsTodoEntry(hero, "slot")) r.m_Flags |= kRemindCardSlot;
    if (F::KeepsTodoEntry(hero, "identify")) r.m_Flags |= kRemindIdentify;
    if (hero.CheckUpgradeCounters()) r.m_Flags |= kRemindRunes;
    r.m_CardUpgrades = s32(hero.CountAffordableVariantUpgrades());
    u32 upgradable = 0;
    r.m_LevelUpgrades = s32(hero.CountAffordableLevelUpgrades(upgradable));
    return r;
}

// Works out the reminder anew and shows it on the back-to-town button. The result stays in
// m_Reminder, which the tooltip reads later, and the icon in m_ReminderIcon, which
// PulseTownReminder animates.
void KryCrosscutScreen::UpdateTownReminder() {
    Vek::GUIFrame* frame = m_BackToTown.Get();
    auto* button = frame ? Vek::VekCast<Vek::GUIWidget>(frame->FindObject(
                               VekString("btn"), Vek::GUIWidget::StaticGetClass(), VEK_GROUP_MULTIPLE))
                         : nullptr;
    if (!button) return;
    const KryCharacter* hero = Character();
    m_Reminder = hero ? ComputeTownReminder(*hero) : TownReminder();
    const s32 n = m_Reminder.Count();
    // The mark and its number sit on the button or beside it in the frame.
    auto child = [&](const char* name, Vek::Class* cls) -> Vek::Object* {
        Vek::Object* o = button->FindObject(VekString(name), cls, VEK_GROUP_MULTIPLE);
        return o ? o : frame->FindObject(VekString(name), cls, VEK_GROUP_MULTIPLE);
    };
    auto* icon = Vek::VekCast<Vek::GUISpriteWidget>(child("exclem_ico", Vek::GUISpriteWidget::StaticGetClass()));
    // Reset even when no icon was found, so the pulse does not go on with an old one.
    m_ReminderIcon.Reset(icon);
    if (icon) {
        // Alpha 255 also starts the pulse.
        icon->m_Color = Vek::Color((icon->m_Color.m_Value & 0x00FFFFFFu) | (n > 0 ? 0xFF000000u : 0u));
        if (n <= 0) icon->m_Size = Vek::Point2D_f32(1, 1);
    }
    if (auto* text = Vek::VekCast<Vek::GUIWidget>(child("exclem_txt", Vek::GUITextWidget::StaticGetClass()))) {
        // With nothing to do the label stays empty, so no 0 is shown.
        char label[16] = "";
        if (n > 0) std::snprintf(label, sizeof label, "%d", n);
        text->SetLabel(VekString(label));
    }
}

// The icon's alpha byte doubles as the phase of the pulse: 255 grows by 1 per second up to full
// size, 254 shrinks by 0.5 per second down to 0.75. One round takes about 0.75 s, and a difference
// of one step in alpha is not noticeable.
void KryCrosscutScreen::PulseTownReminder(f32 dt) {
    Vek::GUISpriteWidget* icon = m_ReminderIcon.Get();
    if (!icon) return;
    const u32 phase = icon->m_Color.m_Value >> 24;
    f32 scale = icon->m_Size.m_X;
    u32 next = phase;
    if (phase == 254) {
        scale -= 0.5f * dt;
        if (scale <= 0.75f) scale = 0.75f, next = 255;
    } else if (phase == 255) {
        scale += dt;
        if (scale >= 1.0f) scale = 1.0f, next = 254;
    } else {
        // Another alpha, such as the 0 of a hidden mark, means that no pulse is running.
        return;
    }
    icon->m_Color = Vek::Color((icon->m_Color.m_Value & 0x00FFFFFFu) | (next << 24));
    icon->m_Size = Vek::Point2D_f32(scale, scale);
}

void KryCrosscutScreen::ShowTownReminderTooltip(f32 left, f32 top, f32 right, f32 bottom) {
    const TownReminder& r = m_Reminder;
    Vek::TooltipSystem* tooltips = Vek::TooltipSystem::Get();
    // With nothing to remind of, no tooltip is started at all.
    if (!r.Any() || !tooltips) return;
    KryGUIDrawer* drawer = KryGUIDrawer::Get();
    const s32 x = s32((right - left) / 2 + left), y = s32(bottom + 15);
    Vek::ToolTip* tip = tooltips->StartTooltip(
        x, y, 450, 100, drawer ? static_cast<Vek::IGUIDrawer*>(drawer) : Vek::IGUIDrawer::GetCurrent(),
        Vek::kTooltipCenterX);
    if (!tip) return;
    // The bullet before each service's title.
    Vek::RefPtr<Vek::SpriteInfoArray> bullet(
        m_GuiTexture ? Vek::SpriteInfoArray::CreateSingle(m_GuiTexture.Get(), 809, 6.0f, 10.0f, 0, 0.5f) : nullptr);
    const Vek::Color white(0xFFFFFFFFu), line = DrawerColour(20, 0xFFE0C080u);
    const s32 m = Vek::kToolTipDefaultMargin;
    auto title = [&](const char* key) {
        tip->AddEmptyLine(10);
        tip->AddText((VekString("\\s0 ") + Text(key)).c_str(), 7, 6, white, bullet.Get(), m, m, m, m, 1.2f);
    };
    auto text = [&](const VekString& s) { tip->AddText(s.c_str(), 8, 6, line, nullptr, 40, m, m, m, 1.2f); };
    // Puts the number into the text's first placeholder and adds it as an ordinary line.
    auto counted = [&](const char* key, s32 n) {
        text(Vek::FormatText(Text(key), 1, VekString(std::to_string(n).c_str())));
    };
    const KryCharacter* hero = Character();
    if (r.m_Flags & kRemindDeathRage) {
        title("sum_wnd_healer");
        text(Text("sum_wnd_healer_rage"));
        tip->AddEmptyLine(10);
    }
    if (r.m_Flags & kRemindCauldron) {
        title("sum_wnd_barmaid");
        text(Text("sum_wnd_barmaid_cauldron_no_par"));
        tip->AddEmptyLine(10);
    }
    if (r.m_Flags & (kRemindCardSlot | kRemindIdentify)) {
        title("sum_wnd_sage");
        if (r.m_Flags & kRemindCardSlot) text(Text("sum_wnd_sage_slot"));
        // The text is made from the hero's present data, so it needs a hero even though the flag
        // was worked out earlier.
        if ((r.m_Flags & kRemindIdentify) && hero) text(KrySummaryFrame::TodoEntryText(*hero, "identify"));
        tip->AddEmptyLine(10);
    }
    // Runes, card upgrades and level upgrades share one title, just as Count takes them as one
    // entry.
    if ((r.m_Flags & kRemindRunes) || r.m_CardUpgrades > 0 || r.m_LevelUpgrades > 0) {
        title("sum_wnd_fortune");
        if (r.m_Flags & kRemindRunes) text(Text("sum_wnd_fortune_sell_runes"));
        if (r.m_CardUpgrades > 0) counted("sum_wnd_fortune_upgrade", r.m_CardUpgrades);
        if (r.m_LevelUpgrades > 0) counted("sum_wnd_fortune_charge", r.m_LevelUpgrades);
        tip->AddEmptyLine(10);
    }
}

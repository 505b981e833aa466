// The lower bar's frame: the order of its update, its stats, cards and
// level-up buttons, and its drawing.

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip_system.h"
#include "game/app/character/kry_character.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/widget/kry_card_widget.h"
#include "game/cards/kry_cards_startup.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_mana_ball.h"
#include "game/hud/kry_tooltips.h"

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace KryHud;

namespace {

constexpr u32 kActionPrimary = 0;
// Stats and cards each answer to two actions; the tooltips name the key of the first.
constexpr u32 kActionStats1 = 21, kActionStats2 = 23, kActionCards1 = 22, kActionCards2 = 24;
constexpr u32 kActionClose1 = 25, kActionClose2 = 26, kActionNextAttack = 27;

bool ActionPressed(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionPressed(action);
}

bool ActionReleased(u32 action) {
    KryvaneGame* game = Game();
    return game && game->IsActionReleased(action);
}

Vek::VekController* Pad() { return Vek::Root::Get()->GetInput().m_ActiveController; }

// A pad press counts only while input is not blocked, and without a pad the answer is false.
bool PadPressed(u32 button) {
    const Vek::InputState& in = Vek::Root::Get()->GetInput();
    return in.m_ActiveController && !in.m_InputBlocked && in.m_ActiveController->IsButtonPressed(button);
}

// The level and whether it is busy picking an object.
KryDungeon* Level() { return KryDungeon::Get(); }

// Sprites that would leave the picture as it was (faded out) are not drawn.
void Blit(Vek::Texture* t, f32 x, f32 y, u32 n, Vek::Color c) {
    if (t && !LeavesPictureAlone(c)) t->BlitSprite(x, y, n, 0, c);
}

void Draw(Vek::Texture* t, f32 x, f32 y, u32 n, f32 angle, f32 sx, f32 sy, Vek::Color c) {
    if (t && !LeavesPictureAlone(c)) t->DrawSprite(x, y, n, angle, sx, sy, 0, c);
}

}  // namespace

f32 KryGUILowerBar::GetHideOffset() const {
    if (m_Shown >= 1.0f) return 0;
    return EIQ(2.0f * (1.0f - m_Shown));
}

// The area that takes the cursor, centred 66 units above the usable bottom before the extra 5
// below, and sized by the button's sprite; UpdateButtons uses it for hover, click and tooltip.
Vek::TextRect KryGUILowerBar::GetStatsButtonRect() const {
    Vek::Texture* t = m_Texture.Get();
    const u32 n = m_Wide ? 187 : 186;
    const f32 hw = SpriteW(t, n) / 2, hh = SpriteH(t, n) / 2, x = m_Wide ? 65.0f : 30.0f;
    const f32 B = f32(UsableHeight());
    return {x - hw, B - 66 - hh, x + hw, B - 66 + hh + 5};
}

Vek::TextRect KryGUILowerBar::GetCardsButtonRect() const {
    Vek::Texture* t = m_Texture.Get();
    const u32 n = m_Wide ? 187 : 186;
    const f32 hw = SpriteW(t, n) / 2, hh = SpriteH(t, n) / 2, W = ScreenW();
    const f32 x = m_Wide ? W - 65.0f : W - 30.0f;
    const f32 B = f32(UsableHeight());
    return {x - hw, B - 66 - hh, x + hw, B - 66 + hh};
}

// Closes before it opens: an open window ends the call, so one press never does both.
void KryGUILowerBar::ToggleStatsFrame() {
    KryGUILayer* layer = KryGUILayer::Get();
    if (Vek::GUIFrame* stats = KryHudWindows::StatsWindow()) {
        stats->Close(false);
        if (layer) layer->UpdateLayout();
        return;
    }
    // Without the stats window its level-up button is this one: the
    // level-up window opens while points wait.
    if (!ClassOf(KryHudWindows::kStatsFrame)) {
        if (Vek::GUIFrame* levelUp = KryHudWindows::LevelUpWindow()) {
            levelUp->Close(false);
            return;
        }
        const KryCharacter* ch = Character();
        if (layer && ch && ch->m_LevelUpPoints > 0) layer->OpenLevelUpFrame();
        return;
    }
    if (layer) layer->OpenStatsFrame();
}

void KryGUILowerBar::ToggleCardsFrame() {
    KryGUILayer* layer = KryGUILayer::Get();
    if (Vek::GUIFrame* cards = KryHudWindows::CardsWindow()) {
        cards->Close(false);
        if (layer) layer->UpdateLayout();
        return;
    }
    if (layer) layer->OpenCardsFrame();
}

// Advances what the bar shows and takes its input. The order of the steps counts: the character's
// state comes before the glows that show it, slot placement before the tilt effects that follow
// the slots, and the cursor check last, so that buttons and slots read the input before it is
// blocked.
bool KryGUILowerBar::Update(VekTime dt) {
    // Holds a reference for the whole call, so the bar stays alive even if a window or layer call
    // below lets go of it.
    Vek::RefPtr<KryGUILowerBar> self(this);
    Vek::Root* root = Vek::Root::Get();
    KryCharacter* ch = Character();
    KryDungeon* level = Level();
    // 1. The network bar.
    if (m_Shown >= 0.99f && ChatBotExists()) UpdateNetworkBar();
    // 2. The level's slow-down.
    const f32 dt2 = level && level->m_SlowMotion > 0 ? dt * (1.0f - std::min(level->m_SlowMotion, 1.0f)) : dt;
    // 3. Timers.
    auto tick = [&](f32& t, f32 rate) {
        // A timer below 0 is idle, and one that runs out jumps to -1 instead of resting at 0. The
        // rate shortens it: at 1.25 a timer set to 1 lasts 0.8 seconds.
        if (t < 0) return;
        t -= rate * dt;
        if (t <= 0) t = -1.0f;
    };
    tick(m_ChargeTimer, 1.0f);
    tick(m_BonusTimer, 1.0f);
    tick(m_RankUpTimer, 1.25f);
    // 4. The character's state.
    if (Game() && ch) {
        // Sets the bar's slot hint.
        ch->UpdateSlotHint(dt);
        if (KryGUILayer* layer = KryGUILayer::Get()) layer->UpdateNewCards(dt);
        static const u8 kClassSprites[3] = {176, 179, 182};
        // The classes' sprites lie 3 apart because each class has one for ranks 1 to 3; Render
        // adds m_RageRank - 1. A class above 2 takes the last entry.
        m_ClassSprite = kClassSprites[std::min<u8>(ch->m_Class, 2)];
        // While its timer runs, the old charge state stays on show. The rank below waits in the
        // same way, since Render shrinks the orb with the old rank before the new one appears.
        if (m_ChargeTimer < 0) m_RageCharged = ch->m_StateFlags[0];
        // Levels 10, 20 and 35 start a new rank: level 19 is still rank 1, level 34 still rank 2.
        if (m_RankUpTimer < 0) m_RageRank = ch->m_Level < 10 ? 0 : ch->m_Level < 20 ? 1 : ch->m_Level < 35 ? 2 : 3;
        // The first 3 slots are not counted: 5 open slots make 2 extra ones. During an unlocking
        // the animation counts m_ExtraSlots up by itself, and setting it here would jump to the
        // end.
        if (!m_Unlocking && ch->m_OpenCardSlots - 3 < 8) {
            m_ExtraSlots = u8(ch->m_OpenCardSlots - 3);
            // The locks' overlay stays at full strength until all 7 extra slots are open; step 7
            // then fades it.
            if (m_ExtraSlots != 7) m_LockedCoverAlpha = 1.0f;
        }
        m_SlotHintAlpha = m_SlotHint ? std::min(0.5f, m_SlotHintAlpha + 4 * dt) : Fall(m_SlotHintAlpha, 4, dt);
        // The flash idles at -1 and runs up to pi. The orbs' wings restart in the frame that
        // passes pi/4; comparing the phase before and after catches that at any frame length, and
        // m_FlashDone keeps it from happening twice.
        if (m_FlashPhase > -1) {
            const f32 before = m_FlashPhase;
            m_FlashPhase += 2 * dt;
            if (before < kPi / 4 && m_FlashPhase >= kPi / 4 && !m_FlashDone) {
                m_FlashDone = true;
                if (KryGUIHealthBall* h = HealthBall()) h->RestartWingEffects();
                if (KryGUIManaBall* m = ManaBall()) m->RestartWingEffects();
            }
            if (m_FlashPhase >= kPi) m_FlashPhase = -1;
        }
        // Experience progress and bonus.
        if (ch->m_Level >= KryCharacter::kMaxLevel) {
            m_XpProgress = 1.0f;
            m_BonusPresent = false;
        } else {
            const u32 base = ch->m_Level < 2 ? 0 : Game()->GetLevelExp(ch->m_Level);
            const u32 next = ch->m_Level + 1 < 2 ? 0 : Game()->GetLevelExp(ch->m_Level + 1);
            // Equal or falling thresholds give a span of 1, so the divisions below never meet 0.
            const f32 span = next > base ? f32(next - base) : 1.0f;
            // The signed 64-bit difference keeps experience below the level's base negative, where
            // clamp makes it 0, instead of wrapping to a huge number. With base 1000, next 1500
            // and 1200 points the bar stands at 0.4.
            const f32 p = std::clamp(f32(s64(ch->m_Exp) - s64(base)) / span, 0.0f, 1.0f);
            // Any change of the progress starts the pulse anew, a drop after a level-up as well.
            if (p != m_XpProgress) {
                m_XpPulsePhase = 0;
                m_XpProgress = p;
            }
            m_BonusPresent = ch->m_BonusExp > 0;
            // The end of the bonus stretch on the same scale: in the example above, 100 bonus
            // points end at 0.6. A bonus that reaches past the level is cut at 1.
            m_BonusEnd = m_BonusPresent ? std::min(1.0f, f32(s64(ch->m_BonusExp) + s64(ch->m_Exp) - s64(base)) / span)
                                        : 0.0f;
        }
        // These four run on dt2, the frame shortened by slow motion: 0.25 leaves three quarters of
        // dt, and 1 or more stops them. Cards, orbs and slot effects use dt2 as well, while the
        // bar's own fades, buttons and timers keep the full dt.
        UpdateFreeze(dt2);
        UpdateHeartbeat(dt2);
        UpdatePoisonVapours(dt2);
        UpdateHourglassEffect(dt2);
    }
    // 5. Shimmer and pulse.
    if (m_BonusPresent) {
        m_ShimmerPhase += 2 * dt;
        if (m_ShimmerPhase > 2 * kPi) m_ShimmerPhase = 0;
    } else {
        m_ShimmerPhase = Fall(m_ShimmerPhase, 1, dt);
    }
    // The pulse is one half-wave of a sine, about 0.8 seconds at this rate. The last step sets it
    // to exactly 0, since the sine past pi would leave a small negative rest.
    if (m_XpPulsePhase > -1) {
        m_XpPulsePhase += 4 * dt;
        m_XpPulse = std::sin(m_XpPulsePhase);
        if (m_XpPulsePhase >= kPi) {
            m_XpPulsePhase = -1;
            m_XpPulse = 0;
        }
    }
    // 6. The layout's width.
    const bool wide = IsWideScreen();
    // Each width has its own glow files, so both glows are dropped here and UpdateButtons makes
    // them again from the matching file.
    if (wide != m_Wide) {
        m_Wide = wide;
        m_CardsGlow.reset();
        m_StatsGlow.reset();
    }
    // 7. The cover after the last slot opened.
    if (m_ExtraSlots >= 7) m_LockedCoverAlpha = Fall(m_LockedCoverAlpha, 3, dt);
    // 8. Showing and hiding.
    const bool appearing = m_Visible && m_Shown < 1.0f;
    // A duration near 0 switches at once, which also keeps the division away from a zero divisor.
    if (m_Visible)
        m_Shown = m_ShowDuration < 0.001f ? 1.0f : std::min(1.0f, m_Shown + dt / m_ShowDuration);
    else
        m_Shown = m_ShowDuration < 0.001f ? 0.0f : std::max(0.0f, m_Shown - dt / m_ShowDuration);
    // The flag was taken before m_Shown moved, so the orbs' effects restart only in the one frame
    // in which the bar arrives.
    if (appearing && m_Shown >= 1.0f) {
        if (KryGUIHealthBall* h = HealthBall()) {
            h->RestartPulseEffects();
            h->RaiseWings(false);
        }
        if (KryGUIManaBall* m = ManaBall()) m->RestartPulseEffects();
    }
    // 9, 10. Buttons and tooltips.
    UpdateButtons(dt);
    if (m_Visible) {
        UpdateDeathRageTooltip();
        UpdateXpIconTooltip();
        UpdateXpBarTooltip(dt);
        UpdateHealthTooltip(dt);
        UpdateManaTooltip(dt);
    }
    // 11. Death-rage and bonus glows.
    if (m_ChargeTimer < 0) {
        if (m_RageCharged) {
            auto* player = level ? dynamic_cast<KryIPlayer*>(level->GetPlayerObj()) : nullptr;
            // In player state 5 the glows of a charged orb hold their value, neither rising nor
            // falling.
            if (!(player && player->GetPlayerState() == 5)) {
                m_RageOuterGlow = Rise(m_RageOuterGlow, 6, dt);
                m_RageInnerGlow = Rise(m_RageInnerGlow, 6, dt);
            }
        } else {
            m_RageOuterGlow = Fall(m_RageOuterGlow, 4, dt);
            m_RageInnerGlow = Fall(m_RageInnerGlow, 4, dt);
        }
    }
    if (m_BonusTimer < 0) m_BonusGlow = m_BonusPresent ? Rise(m_BonusGlow, 6, dt) : Fall(m_BonusGlow, 4, dt);
    // 12. The cards' timers (the slot widgets take the slot keys): only while the bar is shown.
    if (ch) {
        if (m_Shown > 0.5f)
            KryUpdateSlotCards(ch, dt2, level, false);
        else if (level && level->m_CinematicMode)
            ch->UpdateCards(0);
        // Whatever changed the character's slots (the cards window, a reward), the widgets follow.
        SyncSlotCards();
    }
    // 13. Slot placement.
    const s32 n = NarrowShift();
    const f32 W = ScreenW(), B = f32(UsableHeight());
    for (u32 i = 0; i < kSlots; ++i)
        if (KryCardWidget* w = GetSlot(i)) w->SetPosition({W + n - 1408 + 99.0f * i, B - 102, 0});
    // 15. Unlocking a slot.
    if (m_Unlocking) {
        m_UnlockDelay -= dt;
        // One round opens one slot: first the delay runs out, then the progress takes one second,
        // with the dust and the jingle starting once as it passes 0.2.
        if (m_UnlockDelay <= 0) {
            const f32 before = m_UnlockProgress;
            m_UnlockProgress += dt;
            if (before <= 0.2f && m_UnlockProgress > 0.2f && !m_DustStarted) {
                m_DustStarted = true;
                m_DustFx.Reset(true);
                PlayStream("music\\jingle_about_flexi.ogg", 1.0f);
            }
            if (m_UnlockProgress >= 1.0f) {
                ++m_ExtraSlots;
                m_UnlockProgress = 0;
                m_DustStarted = false;
                // With 6 open slots and 1 extra one on show two rounds follow, until m_ExtraSlots
                // is 3 and agrees with the character again. Without a character the unlocking ends
                // after the current slot.
                if (!ch || m_ExtraSlots >= ch->m_OpenCardSlots - 3) {
                    m_Unlocking = false;
                    if (KryGUILayer* layer = KryGUILayer::Get()) layer->UpdateLayout();
                } else {
                    StartPadlock();
                }
            }
        }
    }
    // 16. The dust.
    m_DustFx.Update(dt, W - SpriteW(m_Texture.Get(), 156) + n + 99.0f * (m_ExtraSlots + 1), B - 70);
    // 17. The level-up glow.
    const bool levelUpOpen = KryHudWindows::LevelUpWindow() != nullptr;
    const bool statsOpen = KryHudWindows::StatsWindow() != nullptr;
    if (ch) {
        // Only more points than were last remembered start the glow, so points left unspent do not
        // set it off again. An open level-up window keeps it from starting.
        if (!m_LevelUpGlowActive && ch->m_LevelUpPoints > m_RememberedPoints && !levelUpOpen) {
            m_LevelUpGlow.Reset(true);
            m_LevelUpGlowActive = true;
            m_RememberedPoints = ch->m_LevelUpPoints;
            m_LevelUpGlowTimer = 10.0f;
        } else if (m_LevelUpGlowActive && m_LevelUpButtonHover <= 0.001f) {
            // This branch waits while the button is hovered, so the ten-second countdown stands
            // still and the button does not vanish under the cursor. Opening the window ends the
            // glow at once.
            m_RememberedPoints = ch->m_LevelUpPoints;
            m_LevelUpGlowTimer -= dt;
            if (levelUpOpen) m_LevelUpGlowTimer = -1.0f;
            if (m_LevelUpGlowTimer < 0) {
                m_LevelUpGlow.Stop();
                m_LevelUpGlowActive = false;
            }
        }
    }
    const f32 lx = m_Wide ? 64.0f : 44.0f;
    m_LevelUpGlow.Update(dt, lx, B - 214);
    // 19. The level-up button's alpha.
    const bool buttonLive = m_LevelUpGlowActive && !statsOpen && m_Visible;
    // The button lasts only as long as the glow is active, and it gives way to an open stats
    // window.
    m_LevelUpButtonAlpha = buttonLive ? std::min(1.0f, m_LevelUpButtonAlpha + 3 * dt)
                                      : std::max(0.0f, m_LevelUpButtonAlpha - 3 * dt);
    // 20. The level-up button's input.
    bool pressedHandled = false;
    if (buttonLive) {
        // The low 15 bits hold the width. Without the sprite the button still works, with half
        // sizes of 20.
        const Vek::SpriteEntry* e = m_Texture ? m_Texture->GetSprite(552) : nullptr;
        const f32 hw = e ? f32(e->m_Width & 0x7FFF) / 2 : 20, hh = e ? f32(e->m_Height) / 2 : 20;
        const f32 l = (m_Wide ? 65.0f : 45.0f) - hw, r = (m_Wide ? 64.0f : 44.0f) + hw;
        const f32 t = B - 214 - hh, b = B - 214 + hh;
        const Vek::InputState& in = root->GetInput();
        // While the pad is in use the position counts only with m_PadCursorCounter above 0;
        // otherwise a cursor left lying here would keep the button hovered.
        if (root->IsCursorInRect(l, t, r, b) && (!in.m_PadInput || in.m_PadCursorCounter > 0)) {
            m_LevelUpButtonHover = Rise(m_LevelUpButtonHover, 3, dt);
            if (m_LevelUpButtonHover > 0.999f)
                KryTooltips::Line(l, t - 8, 280, 8, Format("lvl_up_btn_ttip", Decimal(ch ? ch->m_LevelUpPoints : 0)),
                                  0, 22, 0xffa4a4a4);
            // A quick click presses and releases in one frame: the release is
            // read before the press blocks the frame's input.
            const bool pressed = ActionPressed(kActionPrimary), released = ActionReleased(kActionPrimary);
            if (pressed) {
                m_LevelUpPressed = true;
                root->GetInput().BlockForFrame();
            }
            // The release counts only after a press on the button itself, since leaving it clears
            // m_LevelUpPressed below.
            if (m_LevelUpPressed && released) {
                if (KryGUILayer* layer = KryGUILayer::Get()) layer->OpenLevelUpFrame();
                PlaySound("sound\\btn_click.ogg");
                m_LevelUpGlowActive = false;
                m_LevelUpPressed = false;
            }
            pressedHandled = true;
        }
    }
    if (!pressedHandled) {
        m_LevelUpButtonHover = Fall(m_LevelUpButtonHover, 3, dt);
        m_LevelUpPressed = false;
    }
    // 21, 22. Orbs, effects and the tilt effects.
    m_Orbs.Update(dt2);
    m_Gfx.Update(dt2);
    m_DisappearFx.Update(dt2);
    for (u32 i = 0; i < kSlots; ++i) {
        KryCardWidget* w = GetSlot(i);
        if (!w) continue;
        // A tilted slot without a card plays no effect. Update runs in both cases, so a stopped
        // effect can run out at the slot's place.
        if (w->IsTilted() && w->m_Card.Get())
            m_TiltFx[i].Play();
        else
            m_TiltFx[i].Stop();
        m_TiltFx[i].Update(dt2, w->m_Position.m_X, w->m_Position.m_Y);
    }
    // 23. The slots and the cursor over the bar.
    m_CursorOverBar = false;
    if (m_Visible) {
        UpdateArtifactReservations();
        for (u32 i = 0; i < kSlots; ++i) {
            KryCardWidget* w = GetSlot(i);
            if (w && ch && ch->IsOpenSlot(s32(i))) w->UpdateAt(dt2, 0, 0, 0);
        }
        Vek::InputState& in = root->GetInput();
        // A mouse over the lowest 110 units blocks the input for whatever reads it later in the
        // frame, so a click on the bar does not pass through it. This must stay behind the buttons
        // and the slots, which would otherwise lose their own clicks.
        if (!in.m_InputBlocked && f32(in.m_CursorY) > B - 110 && in.m_PadCursorCounter == 0 && !in.m_PadInput) {
            in.BlockForFrame();
            m_CursorOverBar = true;
        }
    }
    return true;
}

void KryGUILowerBar::UpdateButtons(VekTime dt) {
    KryCharacter* ch = Character();
    auto stepLevelPoints = [&] {
        m_LevelPointsHighlight = ch && ch->m_LevelUpPoints > 0 ? Rise(m_LevelPointsHighlight, 6, dt)
                                                               : Fall(m_LevelPointsHighlight, 4, dt);
    };
    // A hidden bar takes no input here, but the highlight for waiting points still follows them.
    if (!m_Visible) {
        stepLevelPoints();
        return;
    }
    Vek::Root* root = Vek::Root::Get();
    Vek::InputState& in = root->GetInput();
    KryGUILayer* layer = KryGUILayer::Get();
    // 2. Closing the HUD windows.
    const bool padBack = Pad() && !in.m_InputBlocked && Pad()->IsButtonDown(Vek::kPadB);
    if ((ActionPressed(kActionClose1) || ActionPressed(kActionClose2) || padBack) && layer) layer->CloseFrames(padBack);
    // 3. The windows' state.
    m_StatsOpen = KryHudWindows::StatsWindow() != nullptr;
    // Both flags are read once, after the closing above; a toggle later in this call reaches the
    // buttons' look and tooltips in the next frame.
    m_CardsOpen = KryHudWindows::CardsWindow() != nullptr;
    // 4. The pad shortcuts work while the bar's windows drive a pad cursor.
    const s32 savedCursor = in.m_PadCursorCounter;
    in.m_PadCursorCounter = 0;
    // 5, 6. Keys.
    if (ActionPressed(kActionNextAttack) && ch) ch->NextAttackCard();
    if (ActionPressed(kActionStats1) || ActionPressed(kActionStats2) ||
        (PadPressed(Vek::kPadDown) && root->IsMouseInputActive()))
        ToggleStatsFrame();
    // 7. The stats button.
    auto button = [&](const Vek::TextRect& r, f32& hover, f32& highlight, bool open, const char* title,
                      const VekString& second, bool left, auto&& toggle) {
        if (root->IsCursorInRect(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom)) {
            hover = Rise(hover, 3, dt);
            if (hover == 1.0f && !open) {
                Vek::Font* f = DrawerFont(0);
                const f32 width = (f ? f->GetTextRect(0, 0, Text(title).c_str()).m_Right : 100.0f) + 80;
                KryTooltips::TwoLines(left ? r.m_Left : r.m_Right - 3, r.m_Top - 8, width, left ? 8 : 10,
                                      Text(title), second);
            }
            // A highlight of 0 marks the cursor's arrival, so the event ending in 0 goes out once
            // and not every frame; coming back before the highlight has faded sends none. A press
            // sends the event ending in 1.
            if (highlight == 0)
                if (Vek::IGUIDrawer* d = Drawer()) d->OnGuiEvent(nullptr, nullptr, r.m_Left, r.m_Top, 0, 0);
            // Hovering gives at most half the brightness; Render adds the other half for an open
            // window, so the two together make 1.
            highlight = std::min(0.5f, highlight + 6 * dt);
            // Acts on the press, not on the release as the level-up button does, and then blocks
            // the input so that the same press serves nothing after it.
            if (ActionPressed(kActionPrimary)) {
                toggle();
                if (Vek::IGUIDrawer* d = Drawer()) d->OnGuiEvent(nullptr, nullptr, r.m_Left, r.m_Top, 0, 1);
                in.BlockForFrame();
            }
        } else {
            hover = Fall(hover, 3, dt);
            highlight = Fall(highlight, 4, dt);
        }
    };
    KryvaneGame* game = Game();
    const bool padFlag = in.m_PadInput != 0;
    button(GetStatsButtonRect(), m_StatsHover, m_StatsHighlight, m_StatsOpen, "lbar_char_but",
           padFlag ? Text("lbar_char_but2_pad")
                   : Format("lbar_cards_but2", game ? game->GetActionKeyName(kActionStats1) : VekString()),
           true, [&] { ToggleStatsFrame(); });
    // 8, 9. The cards button's glow and the glow instances.
    const bool glowFlag = ch && ch->m_OptionFlags[1];
    m_CardsGlowFade = glowFlag ? Rise(m_CardsGlowFade, 3, dt) : Fall(m_CardsGlowFade, 3, dt);
    const Vek::TextRect cr = GetCardsButtonRect();
    const f32 gx = (cr.m_Left + cr.m_Right) / 2, gy = (cr.m_Top + cr.m_Bottom) / 2;
    // The glow is made when first needed and freed once its last particle is gone; freeing it
    // right at Stop would cut the particles off.
    if (glowFlag) {
        if (!m_CardsGlow)
            m_CardsGlow = std::make_unique<KryHudEffect>(m_Wide ? "effects\\cards_btn_glow.vek"
                                                                : "effects\\cards_btn_glow_narrow.vek", true);
        m_CardsGlow->Play();
    } else if (m_CardsGlow) {
        m_CardsGlow->Stop();
        if (m_CardsGlow->Particles() == 0) m_CardsGlow.reset();
    }
    if (m_LevelUpGlowActive) {
        if (!m_StatsGlow)
            m_StatsGlow = std::make_unique<KryHudEffect>(m_Wide ? "effects\\stats_btn_glow.vek"
                                                                : "effects\\stats_btn_glow_narrow.vek", true);
        m_StatsGlow->Play();
    } else if (m_StatsGlow && !(ch && ch->m_LevelUpPoints > 0)) {
        // Not reached while points still wait: a glow that is already there then goes on after the
        // level-up button's ten seconds are over.
        m_StatsGlow->Stop();
        if (m_StatsGlow->Particles() == 0) m_StatsGlow.reset();
    }
    if (m_CardsGlow) m_CardsGlow->Update(dt, gx, gy);
    if (m_StatsGlow) m_StatsGlow->Update(dt, gx, gy);
    // 10, 11. The cards window.
    if (ActionPressed(kActionCards1) || ActionPressed(kActionCards2) ||
        (PadPressed(Vek::kPadUp) && root->IsMouseInputActive()))
        ToggleCardsFrame();
    button(cr, m_CardsHover, m_CardsHighlight, m_CardsOpen, "lbar_cards_but",
           padFlag ? Text("lbar_cards_but2_pad")
                   : Format("lbar_cards_but2", game ? game->GetActionKeyName(kActionCards1) : VekString()),
           false, [&] { ToggleCardsFrame(); });
    // 12. The special-attack cards on the pad.
    if (ch && PadPressed(Vek::kPadRight)) ch->NextAttackCard();
    if (ch && PadPressed(Vek::kPadLeft)) ch->PrevAttackCard();
    // 13.
    in.m_PadCursorCounter += savedCursor;
    stepLevelPoints();
}

// Draws from back to front. Two transforms are kept: saved is the caller's, and slid adds the
// bar's vertical slide. A part that must not slide goes back to saved and then sets slid again.
// Additive passes return to alpha blending before the next normal sprite.
bool KryGUILowerBar::Render(VekTime dt) {
    Vek::Texture* t = m_Texture.Get();
    KryGUILayer* layer = KryGUILayer::Get();
    BlendAlpha();
    if (layer) layer->DrawNewCards(dt);
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // The layer's new cards above are drawn even while the bar is hidden.
    if (m_Shown == 0) return true;
    const f32 E = 1.0f - (1.0f - m_Shown) * (1.0f - m_Shown);
    const s32 n = NarrowShift();
    const f32 W = ScreenW(), B = f32(UsableHeight());
    const bool tinted = (m_ChillLevel > 0);
    // Only a chilled bar uses the combine mode, with m_Overlay as its constant colour. The
    // additive glows turn it off around themselves to keep their own colour, and each needs to
    // turn it on again before the next tinted sprite.
    auto combine = [&](bool on) {
        if (!tinted) return;
        Vek::Graphics::SetTextureCombineMode(on ? 2 : 1);
        if (on) Vek::Graphics::SetTextureConstantColor(m_Overlay.m_Value);
    };
    const Vek::Color tint = m_Tint;
    // Drawn before the slide is applied, so the hourglass stays in the middle of the screen.
    DrawHourglassEffect();
    // Half shown gives E = 0.75 and a bar 57.5 units below its place.
    Vek::Graphics::TranslateTransform(0, 230 * (1 - E));
    DrawWidePoisonVapour();
    const GfxMatrix slid = Vek::Graphics::GetTransform();
    combine(true);
    const f32 bounce = m_Unlocking ? Vek::EaseOutBounce(std::clamp(m_UnlockProgress, 0.0f, 1.0f)) : 0.0f;
    // With 2 extra slots and the bounce at 0.5 the edge lies 198 + 49.5 units right of its start.
    // The bounce ends at 1, just where the next whole slot puts the edge, so it does not jump when
    // m_ExtraSlots goes up.
    m_CoverEdge = W + n - SpriteW(t, 156) + 99.0f * m_ExtraSlots + 99.0f * bounce;
    // 4. The frame. The cover over the locked slots (7), opaque over its
    // whole sprite, hides what of the bar and the right piece lies under
    // it: below its top those are drawn up to its edge only, each 2 units
    // into the cover against the filtering at its border.
    const bool covers = !tinted && tint.m_Value >> 24 == 0xFFu;
    const Vek::ClipRect cover{std::max(m_CoverEdge, W + n - SpriteW(t, 156)) + 2, B - SpriteH(t, 156) + 2, 1e30f,
                              1e30f};
    const auto piece = [&](f32 x, u32 sprite) {
        // The cut is right only under an opaque cover. With the chill's combine mode or a
        // translucent tint the pieces are drawn whole.
        if (!covers || !t) return Blit(t, x, B, sprite, tint);
        DrawSpriteAround(t, x, B, sprite, tint, cover);
    };
    piece(460.0f - n, 152);
    Blit(t, -f32(n), B, 154, tint);
    piece(-f32(n), 155);
    // 5, 6. The slots: plain ones first, the tilted ones on top.
    KryCharacter* ch = Character();
    for (u32 pass = 0; pass < 2; ++pass)
        for (u32 i = 0; i < kSlots; ++i) {
            KryCardWidget* w = GetSlot(i);
            if (!w || !ch || !ch->IsOpenSlot(s32(i))) continue;
            const bool tilted = w->IsTilted() && w->m_Card.Get();
            // The second pass takes just what the first left out, so each open slot is drawn once.
            if (tilted != (pass == 1)) continue;
            if (tilted) {
                const bool lifted = Vek::VekCast<KryUsableCard>(w->m_Card.Get()) || s32(i) == KryPadSelectedSlot();
                m_TiltFx[i].Draw(w->m_Position.m_X, w->m_Position.m_Y - (lifted ? 25.0f : 0.0f));
            }
            w->RenderAt(dt, 0, 0, 0, nullptr);
        }
    // 7. The locked area.
    {
        Vek::Graphics::SavedClip clip;
        // The cover's sprites always stand in the same place; only the clip's left edge moves and
        // uncovers the opened slots. It is intersected with the clip in force, so an outer one
        // still holds, and SavedClip puts that one back at the end of the block.
        Vek::ClipRect r{m_CoverEdge, -100000, 100000, 100000};
        Vek::ClipRect cur;
        const bool had = Vek::Graphics::GetClipRect(&cur);
        r = Vek::Graphics::IntersectClip(r, had ? &cur : nullptr);
        Vek::Graphics::SetClipRect(&r);
        Blit(t, W + n, B, 156, tint);
        // 8. The padlock's glow while it breaks.
        if (m_Unlocking && m_UnlockDelay > 0) {
            // With more than a second left the glow never sinks below half. In the last second v
            // follows the sine from 1 down to 0: at 0.5 left it is about 0.71.
            const f32 a = std::sin(m_UnlockDelay * kPi / 2);
            const f32 v = m_UnlockDelay < 1 ? a : std::max(0.5f, a);
            const f32 alpha = EIQ(2 * v);
            combine(false);
            BlendAdditive();
            const f32 px = W + n - 1093 + 99.0f * m_PadlockSlot;
            Draw(t, px, B - 71, 169, 0, 4, 4, White(alpha));
            Draw(t, px, B - 71, 170, 0, 2, 2, White(alpha));
            BlendAlpha();
            combine(true);
        }
        // 9. The numbers of the locked slots.
        for (s32 j = m_ExtraSlots + (m_Unlocking ? 1 : 0); j <= 6; ++j)
            Blit(t, W + n - 1093 + 99.0f * j, B - 71, u32(160 + j), tint);
        // 10. The locks' overlay, mostly clear: only its rows that show.
        const Vek::Color locks = ScaleAlpha(tint, m_LockedCoverAlpha);
        // The bands are read from the texture once and kept. An empty result is remembered too and
        // leads to the whole sprite being drawn.
        if (!m_LockBandsRead && t) {
            m_LockBands = ShownRowBands(t, 157);
            m_LockBandsRead = true;
        }
        if (tinted || m_LockBands.empty()) {
            Blit(t, W + n, B, 157, locks);
        } else {
            for (const Vek::ClipRect& band : m_LockBands) {
                Vek::ClipRect r{band.m_Left, B + band.m_Top, band.m_Right, B + band.m_Bottom};
                t->DrawSpriteWithCallback(W + n, B, 157, 0, 1, 1, 0, locks, &CutQuadToRect, &r);
            }
        }
    }
    // 11. The dust and the cover's edge.
    m_DustFx.Draw(W - SpriteW(t, 156) + n + 99.0f * (m_ExtraSlots + 1), B - 70);
    Blit(t, m_CoverEdge, B, 158, tint);
    Blit(t, m_CoverEdge, B, 159, ScaleAlpha(tint, f32(m_ExtraSlots) / 7.0f));
    // 12. The stats and cards buttons.
    const f32 y0 = B - (m_Wide ? 66.0f : 64.0f);
    auto drawButton = [&](f32 x, bool open, u32 backdrop, u32 frame, u32 extra, f32 extraAlpha, u32 high, f32 highlight) {
        // An open window makes its button look pressed: the frame goes 5 units down, the backdrop
        // 5 up, and half the highlight is always on. An extra of 0 would draw no third layer.
        const f32 h = highlight + (open ? 0.5f : 0.0f);
        const f32 up = open ? -5.0f : 0.0f, down = open ? 5.0f : 0.0f;
        Draw(t, x, y0 + 10 + up, backdrop, 0, 4, 4, tint);
        Draw(t, x, y0 + down, frame, 0, 1, 1, tint);
        if (extra) Draw(t, x, y0 + down, extra, 0, 1, 1, ScaleAlpha(tint, extraAlpha));
        combine(false);
        BlendAdditive();
        Draw(t, x, y0 + down, high, 0, 2, 2, White(h));
        BlendAlpha();
        combine(true);
    };
    const f32 sx = m_Wide ? 63.0f : 28.0f, cx = m_Wide ? W - 65 : W - 28;
    drawButton(sx, m_StatsOpen, m_Wide ? 199 : 200, m_Wide ? 187 : 188, m_Wide ? 185 : 186, m_LevelPointsHighlight,
               m_Wide ? 202 : 203, m_StatsHighlight);
    drawButton(cx, m_CardsOpen, m_Wide ? 199 : 200, m_Wide ? 191 : 192, m_Wide ? 189 : 190, m_CardsGlowFade,
               m_Wide ? 204 : 205, m_CardsHighlight);
    BlendAlpha();
    if (m_CardsGlow) m_CardsGlow->Draw(cx, y0 + (m_CardsOpen ? 5.0f : 0.0f));
    if (m_StatsGlow) m_StatsGlow->Draw(sx, y0 + (m_CardsOpen ? 5.0f : 0.0f));
    // 13. The death-rage orb.
    const Vek::Point2D_f32 rc = GetDeathRageOrbCentre();
    f32 ra = 1.0f, rs = 1.0f;
    // While the timer is at 0.5 or more, v is clamped to 1 and the orb keeps its look; below that
    // it fades and shrinks towards a fifth of its size. Once the timer is idle Update sets the new
    // rank, shown at full size.
    if (m_RankUpTimer >= 0) {
        const f32 v = 2 * m_RankUpTimer;
        ra = EIQ(2 * std::clamp(v, 0.0f, 1.0f));
        rs = 0.2f + 0.8f * ra;
    }
    Draw(t, rc.m_X, rc.m_Y, m_Wide ? 198 : 197, 0, rs, rs, ScaleAlpha(tint, ra));
    // A class sprite of 179 at rank 2 gives 180; rank 0 shows the bare orb.
    if (m_RageRank > 0) Draw(t, rc.m_X, rc.m_Y, u32(m_ClassSprite + m_RageRank - 1), 0, rs, rs, ScaleAlpha(tint, ra));
    combine(false);
    BlendAdditive();
    if (m_RageOuterGlow > 0) Draw(t, rc.m_X, rc.m_Y, 193, 0, 2 * rs, 2 * rs, White(ra * m_RageOuterGlow * 0.7f));
    if (m_RageInnerGlow > 0) Draw(t, rc.m_X, rc.m_Y, 194, 0, rs, rs, White(ra * m_RageInnerGlow));
    BlendAlpha();
    combine(true);
    // 14. The bonus-experience icon.
    const Vek::Point2D_f32 bp = GetBonusXpPos();
    if (m_Wide) {
        Draw(t, bp.m_X, bp.m_Y, 195, 0, 1, 1, Vek::Color(0xff9b9b9bu));
        Draw(t, bp.m_X, bp.m_Y, 196, 0, 1, 1, Vek::Color(0x40ffffffu));
        if (m_BonusGlow > 0) Draw(t, bp.m_X, bp.m_Y, 196, 0, 1, 1, White(m_BonusGlow));
    } else {
        // A quarter of the alpha remains without a bonus, so the icon's place stays visible.
        Draw(t, bp.m_X, bp.m_Y, 196, 0, 1, 1, ScaleAlpha(tint, 0.25f + 0.75f * m_BonusGlow));
    }
    if (m_BonusGlow > 0) {
        combine(false);
        BlendAdditive();
        Draw(t, bp.m_X, bp.m_Y + (m_Wide ? 0.0f : 2.0f), 193, 0, 2, 2, White(0.7f * m_BonusGlow));
        BlendAlpha();
        combine(true);
    }
    // 15. The experience bar.
    DrawXpBar(n);
    // 16. The slot hint and the transient effects.
    if (m_SlotHintAlpha > 0 && !m_Unlocking) {
        const f32 hx = W + n - 1093 + 99.0f * m_ExtraSlots, h = m_SlotHintAlpha;
        combine(false);
        BlendAdditive();
        Draw(t, hx, B - 71, 169, 0, 4, 4, White(0.5f * h));
        BlendAlpha();
        // The transient effects go between the hint's backdrop and its upper layers. The other
        // branch draws them alone, so they are drawn once in either case.
        KryHud::RenderReverse(m_Gfx.Members(), dt);
        Draw(t, hx, B - 71, 555, 0, 1, 1, White(0.5f * h));
        BlendAdditive();
        Draw(t, hx, B - 71, 170, 0, 2, 2, White(0.5f * h));
        Draw(t, hx, B - 71, 171, 0, 2, 2, White(0.5f * h));
        BlendAlpha();
        combine(true);
    } else {
        KryHud::RenderReverse(m_Gfx.Members(), dt);
    }
    // 17. The level-up button, without the slide.
    if (m_LevelUpButtonAlpha > 0) {
        // The button fades by its own alpha and must not move with the bar, so the slide is taken
        // off for it and put back afterwards.
        Vek::Graphics::SetTransform(saved);
        const f32 lx = m_Wide ? 64.0f : 44.0f, down = m_LevelUpPressed ? 5.0f : 0.0f;
        Draw(t, lx, B - 209, 200, 1.57f, 4, 4, White(m_LevelUpButtonAlpha));
        Draw(t, lx, B - 214 + down, 552, 0, 1, 1, White(m_LevelUpButtonAlpha));
        combine(false);
        BlendAdditive();
        Draw(t, lx, B - 214 + down, 203, 1.57f, 2, 2, White(m_LevelUpButtonHover));
        BlendAlpha();
        combine(true);
        m_LevelUpGlow.Draw(lx, B - 214);
        Vek::Graphics::SetTransform(slid);
    }
    // 18. Frost.
    if (m_ChillLevel > 0) {
        const Vek::Color frost = White(m_ChillLevel);
        if (m_Wide) {
            Blit(t, 31, B - 126, 817, frost);
            Blit(t, W - 40, B - 126, 820, frost);
            Draw(t, sx, y0, 823, 0, 1, 1, frost);
            Draw(t, cx, y0, 822, 0, 1, 1, frost);
        } else {
            Draw(t, sx, y0, 824, 0, 1, 1, frost);
            Draw(t, cx, y0, 821, 0, 1, 1, frost);
        }
        Vek::Graphics::SavedClip clip;
        // The frost on the cover ends at the mana orb's anchor, or at the screen's edge if there
        // is no such orb.
        const f32 mx = ManaBall() ? ManaBall()->GetAnchor().m_X : W;
        Vek::ClipRect r{-100000, -100000, mx, B};
        Vek::Graphics::SetClipRect(&r);
        Blit(t, m_CoverEdge, B - 126, 819, frost);
    }
    combine(false);
    // 19. The vapours and the orbs, then the cards leaving the slots.
    DrawPoisonVapours();
    // Both orbs' liquids in one pass before either draws its disc.
    KryGUIBall* orbs[KryGUIBall::kLiquidSquares];
    size_t count = 0;
    // Members that are not orbs are passed over, and orbs beyond the array's size are left out of
    // the liquid pass; RenderMembers below still gets the whole list.
    for (Vek::AppObject* o : m_Orbs.Members())
        if (auto* orb = Vek::VekCast<KryGUIBall>(o); orb && count < std::size(orbs)) orbs[count++] = orb;
    KryGUIBall::DrawLiquids({orbs, count});
    Vek::RenderMembers(m_Orbs.Members(), dt, false);
    Vek::Graphics::SetTransform(slid);
    KryHud::RenderReverse(m_DisappearFx.Members(), dt);
    // Set directly, as combine does nothing on a bar without chill. Whoever draws next finds mode
    // 1, the caller's transform and alpha blending.
    Vek::Graphics::SetTextureCombineMode(1);
    Vek::Graphics::SetTransform(saved);
    BlendAlpha();
    return true;
}

// The level's prizes and the level-clear HUD: the prize states kept by the
// character, their animation timers, the icon row at the top of the view
// with its tooltips and effects, the level-clear icon with its hint bursts,
// the cinematic letterbox and the skip indicator.

#include "engine/core/root/easing.h"
#include "engine/core/root/log.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/text/font.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/gui_drawer.h"
#include "engine/gui/base/tooltip.h"
#include "engine/gui/base/tooltip_system.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/particle_effect.h"
#include "game/dungeon/cinematic_overlay.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/dungeon/kry_dungeon_game.h"
#include "launcher/core/lum_gui_drawer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr f32 kPi = std::numbers::pi_v<f32>;
// Eight steps of the f32 grid above 1.
constexpr f32 kCollectedEdge = 1.0000009536743164f;
const Vek::Color kWhite(0xffffffffu);

// Runs from 0 at u = 0 to 1 at u = 1 but passes above 1 on the way: at u = 0.5 it is 1 - 0.338 +
// 0.425, about 1.09. Whatever it drives overshoots its end value and settles back.
f32 EaseOutBack(f32 u) {
    const f32 k = u - 1.0f;
    return 1.0f + 2.70158f * k * k * k + 1.70158f * k * k;
}

// Alpha is on a scale of 0 to 255, not 0 to 1, and replaces the top byte of the colour.
Vek::Color WithAlpha(u32 rgb, f32 alpha) {
    return Vek::Color((rgb & 0x00ffffffu) | (u32(Vek::Color::ToChannel(alpha)) << 24));
}

// Kind 0 gives 556, the same picture that RenderHudOverlay draws for an undiscovered prize. Kind 5
// gives 561, while kind 6 lies outside the run.
u32 PrizePicture(u8 kind) { return kind == 6 ? 900u : 556u + kind; }

const char* PrizeTitle(u8 kind) {
    switch (kind) {
        case 1: return "cc_prize_boss";
        case 2: return "cc_prize_chest";
        case 3: return "cc_prize_shrine";
        case 4: return "cc_prize_bookcase";
        case 5: return "cc_prize_ancient_tome";
        case 6: return "cc_prize_sarcophagus";
        default: return "cc_prize_general";
    }
}

// The box is 50 units wide, equal to the spacing in GetPrizeIconX, so the boxes of neighbouring
// icons meet without a gap.
bool InHoverBox(f32 x, f32 y) { return Vek::Root::Get()->IsCursorInRect(x - 25, y - 25, x + 25, y + 25); }

}  // namespace

// Centres the row in the view at 50 units per icon. With a view from 0 to 800 and three prizes the
// icons stand at 350, 400 and 450.
f32 KryDungeon::GetPrizeIconX(u32 index, u32 count) const {
    const f32 centre = m_ViewRect[0] + (m_ViewRect[2] - m_ViewRect[0]) * 0.5f;
    return centre - 25.0f * (f32(count) - 1.0f) + 50.0f * f32(index);
}

// Places the icon to the right of the prize row, or in the centre when there are no prizes. With
// three prizes it is 105 right of the centre, 55 beyond the last prize.
f32 KryDungeon::GetClearIconX(u32 count) const {
    const f32 centre = m_ViewRect[0] + (m_ViewRect[2] - m_ViewRect[0]) * 0.5f;
    return centre + 25.0f * f32(count) + (count ? 30.0f : 0.0f);
}

// A timer below 0 belongs to an icon that is still appearing, and the fade starts at -1. On a new
// level the start values are staggered: prize 0 begins at -1.5 and waits 0.5, prize 2 begins at -2
// and waits 1. Otherwise the timer starts at the number of the stored state, which is where that
// state's animation ends, so nothing is replayed.
void KryDungeon::AllocatePrizesTimers(bool newLevel) {
    Vek::Log(Vek::kLogInfo, "KryDungeon::AllocatePrizesTimers(%d)", newLevel ? 1 : 0);
    const u32 n = GetPrizeCount();
    m_PrizeTimers.assign(n, 0.0f);
    m_HasPrizeTimers = true;
    for (u32 i = 0; i < n; ++i)
        m_PrizeTimers[i] = newLevel ? -1.5f - 0.25f * f32(i) : f32(Game().GetLevelPrize(m_LevelID, i) >> 6);
}

// A prize code holds the state in its top two bits and the kind in the low six. Just the state is
// replaced: 0x44 is kind 4 in state 1 and becomes 0x84 in state 2. The timer is left alone, and
// UpdatePrizes carries it on from its old value to animate the change.
void KryDungeon::SetPrizeState(u8 index, u8 state) {
    if (m_LevelID < 0) return;
    Vek::Log(Vek::kLogInfo, "Changing prize %d state to %d", index, state);
    const u8 code = Game().GetLevelPrize(m_LevelID, index);
    if ((code >> 6) == state) Vek::Log(Vek::kLogWarning, "Changing prize state with no effect - bad logic!");
    Game().SetLevelPrize(m_LevelID, index, u8((code & 0x3F) | (state << 6)));
    if (state == 1) PlaySoundFile("sound_kry\\reward_seen.ogg");
    if (state == 2) PlaySoundFile("sound_kry\\reward_collect.ogg");
}

void KryDungeon::ShowPrizeTooltip(u8 code, f32 x, f32 y) {
    Vek::TooltipSystem* tips = Vek::TooltipSystem::Get();
    if (!tips) return;
    // In state 0 the kind is not used, so the tooltip does not give away what the prize is.
    const u8 state = code >> 6, kind = code & 0x3F;
    const char* title = "cc_prize_undiscovered";
    const char* text = "cc_prize_tip_undiscovered";
    if (state == 1 || state == 2) {
        title = PrizeTitle(kind);
        text = state == 2  ? "cc_prize_tip_consumed"
               : kind == 1 ? "cc_prize_tip_discovered_boss"
                           : "cc_prize_tip_discovered_general";
    } else if (state == 3) {
        // In state 3 the kind has its own meaning, and the titles of PrizeTitle do not apply.
        title = kind == 0 ? "cc_prize_clear" : kind == 1 ? "cc_prize_corpse" : "cc_prize_general";
        text = kind == 0 ? "cc_prize_tip_clear" : kind == 1 ? "cc_prize_tip_corpse" : "cc_prize_tip_consumed";
    }
    Vek::ToolTip* tip = tips->StartTooltip(s32(x), s32(y), 300, 100, Game().GetGameDrawer(), 0);
    if (!tip) return;
    Vek::Root* root = Vek::Root::Get();
    tip->AddText(root->GetString(title).c_str(), 7, 22, kWhite, nullptr, 12, 4, 12, 12, 1.2f);
    tip->AddText(root->GetString(text).c_str(), 8, 22, kWhite, nullptr, 12, 4, 12, 4, 1.2f);
}

// Handles hovering over the icons and advances the timers that RenderHudOverlay draws from.
// Nothing moves without a character or a living current level.
void KryDungeon::UpdatePrizes(f32 step) {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.IsCurrentLevelAlive()) return;
    const u32 n = GetPrizeCount();
    const f32 y = GetPrizeRowY();
    if (IsClearIconShown()) {
        const f32 x = GetClearIconX(n);
        if (InHoverBox(x, y)) {
            // The hint names must be collected before the tooltip below lists them.
            if (game.HasAllocation() && game.GetCleanSweepCounter() != 0) RefreshClearHints();
            if (Vek::TooltipSystem* tips = Vek::TooltipSystem::Get())
                if (Vek::ToolTip* tip = tips->StartTooltip(s32(x), s32(y + 35), 300, 100, game.GetGameDrawer(), 0)) {
                    Vek::Root* root = Vek::Root::Get();
                    if (game.HasAllocation() && game.GetCleanSweepCounter() != 0) {
                        Vek::SpriteInfoArray* icon = game.GetTooltipIcon();
                        tip->AddText(root->GetString("kry_csc_body").c_str(), 7, 22, kWhite, icon, 12, 4, 12, 4, 1.2f);
                        tip->AddDelimiter(-10000, -10000, -10000, -10000);
                        for (const VekString& name : m_ClearHintNames)
                            tip->AddText(name.c_str(), 8, 22, kWhite, icon, 1, 1, 1, 1, 1.2f);
                    } else {
                        tip->AddText(root->GetString("kry_csc_clear").c_str(), 7, 22, kWhite, nullptr, 5, 5, 5, 5,
                                     1.2f);
                    }
                }
            // RenderHudOverlay sets this timer to 5 after a burst and starts the next one once it
            // is below 0. Hovering cuts the wait short, but not before 0.75 has passed since the
            // last burst. The subtraction that follows takes the 0 below zero in the same call.
            if (m_ClearHintTimer < 4.25f) m_ClearHintTimer = 0;
        }
        m_ClearHintTimer -= step;
    }
    if (!m_HasPrizeTimers || n == 0) return;
    // The second bound covers a prize count that has grown past the timers allocated for it.
    for (u32 i = 0; i < n && i < m_PrizeTimers.size(); ++i) {
        const u8 code = game.GetLevelPrize(m_LevelID, i);
        const f32 x = GetPrizeIconX(i, n);
        // A window over the level (input blocked) keeps the prize's tip away.
        if (!Vek::Root::Get()->GetInput().m_InputBlocked && InHoverBox(x, y)) ShowPrizeTooltip(code, x, y + 35);
        // Each state moves its timer towards its own end value: 0 for state 0, 1 for state 1 and 2
        // for state 2. The drawing code reads the phase of the animation from these ranges.
        f32& t = m_PrizeTimers[i];
        switch (code >> 6) {
            case 0: t = std::min(0.0f, t + step); break;
            case 1:
                // State 0 clamps its timer to exactly 0, so the equality holds for a prize that
                // had fully appeared before it was discovered. The step then moves the timer off
                // 0, and the effect is started once.
                if (t == 0) {
                    if (Vek::EffectInstObj* fx = Vek::EffectManager::Get()->CreateObjInstance(
                            "effects\\prize_discovered_fx.vek", "price_effect", x, y, 0, true, false))
                        InsertObject(fx, 0, 0, nullptr);
                    t += step;
                } else if (t <= 0.0001f) {
                    t += step;
                    // Discovered while still appearing: no flash.
                    if (t == 0) t = 0.0001f;
                } else {
                    t = std::min(1.0f, t + step);
                }
                break;
            case 2:
                // State 1 ends at exactly 1, just under the edge, so the first step after
                // collecting crosses it. A prize collected earlier first runs up to the edge. The
                // crossing happens once, and so does the effect; a timer that was loaded as 2 is
                // already past it.
                if (t <= kCollectedEdge) {
                    t = std::min(2.0f, t + step);
                    if (t > kCollectedEdge) {
                        // The offset of 6 and 10 is the one RenderHudOverlay uses for the mark on
                        // a collected prize, so the effect sits on the mark.
                        Vek::RefPtr<Vek::EffectInstObj> fx(Vek::EffectManager::Get()->CreateObjInstance(
                            "effects\\prize_consumed_fx.vek", "price_effect", x + 6, y + 10, 0, true, false));
                        if (fx) game.InsertHudObject(fx.Get());
                    }
                } else {
                    t = std::min(2.0f, t + step);
                }
                break;
            // State 3 has no animation, and its timer stays as it is.
            default: break;
        }
    }
}

// Fills both lists together, the names for the tooltip and the points for the hint burst. If this
// is not the current dungeon, the old lists are kept.
void KryDungeon::RefreshClearHints() {
    if (Get() != this) return;
    m_ClearHintNames.clear();
    m_ClearHintPoints.clear();
    CollectThingsToClear(&m_ClearHintNames, &m_ClearHintPoints);
}

// Besides drawing, this starts the hint bursts and resets their timer, so it is not a pure render
// call. The counter picks the look of the clear icon: 1 to 5 shows the number, 0 or no allocation
// shows the second picture on top, and other values draw no icon.
void KryDungeon::RenderHudOverlay() {
    KryDungeonGame& game = Game();
    if (!game.HasCharacter() || !game.IsCurrentLevelAlive()) return;
    Vek::Root* root = Vek::Root::Get();
    const u32 n = GetPrizeCount();
    const f32 y = GetPrizeRowY(), iconX = GetClearIconX(n);
    const f32 f = m_ClearIconFade;
    const Vek::Color fadeColor = WithAlpha(0xffffff, f * 255.0f);
    const bool record = game.HasAllocation();
    const s32 c = record ? game.GetCleanSweepCounter() : 0;
    Vek::Texture* gui = m_GuiTexture.Get();
    Vek::IGUIDrawer* drawer = game.GetGameDrawer();
    Vek::Graphics::SetBlendMode(1);
    if (gui && record && c >= 1 && c <= 5) {
        // The transform is put back after the number is drawn; otherwise the rest of the overlay
        // would be scaled too.
        const GfxMatrix saved = Vek::Graphics::GetTransform();
        // The scale goes from 1.5 at fade 0 to 0.75 at fade 1, rising a little above 1.5 on the
        // way because of the easing.
        const f32 p = 0.75f * (1.0f + EaseOutBack(1.0f - f));
        // Moving to the icon, scaling and moving back makes it grow around its own centre and not
        // around the screen origin.
        Vek::Graphics::TranslateTransform(iconX, y);
        Vek::Graphics::ScaleTransform(p, p);
        Vek::Graphics::TranslateTransform(-iconX, -y);
        gui->DrawSprite(iconX, y, 1190, 0, 1, 1, 0, fadeColor);
        if (Vek::Font* font = drawer ? drawer->GetFont(1) : nullptr) {
            char count[16];
            std::snprintf(count, sizeof(count), "%d", c);
            font->RenderTextInRect({iconX - 19, y - 21, iconX + 21, y + 18}, 0, 6, count, fadeColor, 1.2f);
        }
        Vek::Graphics::SetTransform(saved);
    } else if (gui && (!record || c == 0)) {
        gui->DrawSprite(iconX, y, 1190, 0, 1, 1, 0, fadeColor);
        gui->DrawSprite(iconX, y, 544, 0, 1, 1, 0, fadeColor);
    }
    if (!m_CinematicMode && GetPlayer() && record && c >= 1 && c <= 5 && m_ClearHintTimer < 0) {
        f32 delay = 0;
        const f32 z = GetViewZoom();
        // Half the view size divided by the zoom gives world units: a view 800 wide at zoom 2
        // reaches 200 to each side of the camera.
        const f32 hw = (m_ViewRect[2] - m_ViewRect[0]) / 2 / z, hh = (m_ViewRect[3] - m_ViewRect[1]) / 2 / z;
        std::vector<Vek::Point2D_f32> edge;
        // The points are collected afresh, since the lists may date from an earlier burst or
        // hover.
        RefreshClearHints();
        for (const Vek::Point2D_f32& point : m_ClearHintPoints) {
            // A point inside the view gets its glint on the spot. The others get one on the screen
            // edge, in their direction from the player.
            if (std::fabs(point.m_X - f32(m_CameraX)) <= hw &&
                std::fabs(point.m_Y - f32(m_CameraY)) <= hh * m_VerticalScale) {
                if (KryDungObj* fx = AddFxOnPos("effects\\item_blick.vek", point, delay, false)) {
                    fx->m_Flags |= 0x1410;
                    // Each glint starts 0.2 after the one before, so the third waits 0.4. The
                    // delay grows just when an effect was really created.
                    delay += 0.2f;
                }
                continue;
            }
            // The outline is fetched for the first point outside the view and reused for the rest
            // of the burst.
            if (edge.empty()) game.GetScreenEdge(edge);
            const Vek::Point2D_f32 aim = GetPlayer()->GetAimPos();
            const Vek::Point2D_f32 s = WorldToScreen(aim.m_X, aim.m_Y), t = WorldToScreen(point.m_X, point.m_Y);
            for (size_t i = 0; i < edge.size(); ++i) {
                const Vek::Point2D_f32 a = edge[i], b = edge[(i + 1) % edge.size()];
                const f32 rx = t.m_X - s.m_X, ry = t.m_Y - s.m_Y, ex = b.m_X - a.m_X, ey = b.m_Y - a.m_Y;
                // Crosses the line from player to point with one side of the outline. A result of
                // 0 means they are parallel and have no single crossing.
                const f32 den = rx * ey - ry * ex;
                if (den == 0) continue;
                // u runs along the line to the point and v along the side, and both must lie in 0
                // to 1. From (400,300) to (1200,300) with a side from (800,0) to (800,600), both
                // are 0.5 and the glint lands at (800,300).
                const f32 u = ((a.m_X - s.m_X) * ey - (a.m_Y - s.m_Y) * ex) / den;
                const f32 v = ((a.m_X - s.m_X) * ry - (a.m_Y - s.m_Y) * rx) / den;
                if (u < 0 || u > 1 || v < 0 || v > 1) continue;
                Vek::RefPtr<Vek::ParticleEffect> effect(
                    Vek::EffectManager::Get()->GetEffect(VekString("effects\\item_blick.vek"), true));
                if (effect) {
                    effect->Release();
                    Vek::RefPtr<Vek::EffectAdvInstObj> glint(
                        new Vek::EffectAdvInstObj("prize_effect", Vek::Point3D_f32{s.m_X + rx * u, s.m_Y + ry * u, 0}));
                    glint->SetEffect(effect.Get());
                    glint->m_Delay = delay;
                    game.InsertHudObject(glint.Get());
                    delay += 0.2f;
                }
                // The first side that is hit ends the search, so a point gets at most one glint.
                break;
            }
        }
        // The wait starts over even when there was nothing to show, so the points are not
        // collected again on every frame.
        m_ClearHintTimer = 5.0f;
    }
    if (gui && m_HasPrizeTimers) {
        for (u32 i = 0; i < n && i < m_PrizeTimers.size(); ++i) {
            const u8 code = game.GetLevelPrize(m_LevelID, i), state = code >> 6, kind = code & 0x3F;
            // The opacity follows the timer from -1 to 0: it is 0 at -1.5, half at -0.5 and full
            // from 0 on.
            const f32 t = m_PrizeTimers[i], a = std::clamp(t + 1.0f, 0.0f, 1.0f), x = GetPrizeIconX(i, n);
            if (state == 0) {
                // The icon drops in from 50 above the row, dips slightly below it through the
                // overshoot and settles.
                gui->DrawSprite(x, y - 50 + 50 * EaseOutBack(a), 556, 0, 1, 1, 0, WithAlpha(0xffffff, a * 255));
            } else if (state == 1) {
                gui->DrawSprite(x, y, 556, 0, 1, 1, 0, WithAlpha(0xffffff, (1 - t) * 255 * a));
                if (t >= 0) {
                    // s reaches 1 at t = 0.5, so the picture swells to 1.7 times its size at t =
                    // 0.25 and is back to normal at 0.5, while the undiscovered one keeps fading
                    // until t = 1.
                    const f32 s = std::min(1.0f, 2 * t), scale = 1 + 0.7f * std::sin(kPi * s);
                    gui->DrawSprite(x, y, PrizePicture(kind), 0, scale, scale, 0, WithAlpha(0xEBBF87, 204 * a * s));
                }
            } else {
                // States 2 and 3 share this branch. s stays 0 until the timer passes 1 and is 1
                // from 1.5 on, blending from the first tint to the second. A timer loaded as 2 or
                // 3 therefore shows the finished look at once.
                const f32 u = t - 1, s = u >= 0 ? std::min(1.0f, 2 * u) : 0.0f;
                gui->DrawSprite(x, y, PrizePicture(kind), 0, 1, 1, 0, WithAlpha(0xEBBF87, 204 * a * (1 - s)));
                gui->DrawSprite(x, y, PrizePicture(kind), 0, 1, 1, 0, WithAlpha(0x9EFF8C, 128 * a * s));
                // The mark swells to double size at t = 1.25 and is back to normal at 1.5.
                const f32 scale = 1 + std::sin(kPi * s);
                gui->DrawSprite(x + 6, y + 10, 544, 1.2f * Vek::EaseInOutQuad(1 - s), scale, scale, 0,
                                WithAlpha(0xffffff, 255 * a * s));
            }
        }
    }
    // The letterbox and the skip prompt come last so that they cover the icons.
    if (f32 v = 0; game.GetLowerBarShown(v)) KryDrawLetterbox(v);
    if (m_CinematicMode && m_SkipTimer > 0) KryDrawSkipPrompt(m_SkipTimer, 15, 20);
}

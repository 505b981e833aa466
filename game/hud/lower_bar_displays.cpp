// The lower bar's game-state displays: the experience bar with its bonus,
// the level-up glow and flash, the death-rage orb with its effects, the
// hover tooltips and the network bar of the chat game bot.

#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/gui/base/tooltip.h"
#include "engine/particles/effect_inst_obj.h"
#include "engine/particles/effect_manager.h"
#include "engine/particles/lightning_fx.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_health_ball.h"
#include "game/hud/kry_hud_windows.h"
#include "game/hud/kry_mana_ball.h"
#include "game/hud/kry_tooltips.h"
#include "launcher/core/lum_front_end.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;
using namespace KryTooltips;

namespace {

// Has no alpha of its own; the drawing code adds one for each use.
constexpr u32 kOrange = 0xff8e14;

const Vek::SpriteEntry* Sprite(Vek::Texture* t, u32 n) { return t ? t->GetSprite(n) : nullptr; }

// While this holds, the charge, rank-up, bonus and discharge effects are dropped, and their timers
// are not started either.
bool SelectScreenExists() { return KryHud::FindInApp(KryHudWindows::kSelectScreenCharFrame) != nullptr; }

// A quad of a sprite's texture between two x positions of the sprite's
// frame blitted at (x0, bottom).
void DrawSpriteSpan(Vek::Texture* t, u32 n, f32 x0, f32 bottom, f32 from, f32 to, u32 colorLeft, u32 colorRight) {
    const Vek::SpriteEntry* e = Sprite(t, n);
    // Callers may pass a span that is empty or reversed, such as the rest of a full bar; nothing
    // is drawn then.
    if (!e || to <= from) return;
    // Only the low 15 bits of m_Width are used as the width.
    const f32 w = f32(e->m_Width & 0x7FFF), h = f32(e->m_Height);
    if (w <= 0) return;
    // a and b are the span's ends as shares of the sprite. With x0 = 450 and a width of 200, a
    // span from 500 to 560 gives 0.25 and 0.55. Ends outside the sprite are clamped, so the
    // texture is never read past its frame.
    const f32 a = std::clamp((from - x0) / w, 0.0f, 1.0f), b = std::clamp((to - x0) / w, 0.0f, 1.0f);
    // x0 is where the sprite's hot spot lands, not its left edge, so the quad is shifted by the
    // hot spot just as a whole sprite would be.
    const f32 left = x0 - f32(e->m_HotX) + a * w, right = x0 - f32(e->m_HotX) + b * w;
    const f32 top = bottom - f32(e->m_HotY);
    const f32 u0 = e->m_LeftU + (e->m_RightU - e->m_LeftU) * a, u1 = e->m_LeftU + (e->m_RightU - e->m_LeftU) * b;
    Vek::Graphics::SetTexture(t->GetDeviceTexture());
    // The corner colours go left, right, right, left, so the colour changes across the span but
    // not from top to bottom.
    Vek::Graphics::DrawRectGradient(left, top, right, top + h, 0, colorLeft, colorRight, colorRight, colorLeft, u0,
                                    e->m_TopV, u1, e->m_BottomV);
}

}  // namespace

// Shared by the orb's effects and its tooltip area, so moving the orb here moves both.
Vek::Point2D_f32 KryGUILowerBar::GetDeathRageOrbCentre() const {
    const f32 B = f32(UsableHeight());
    return m_Wide ? Vek::Point2D_f32(376, B - 66) : Vek::Point2D_f32(265, B - 40);
}

Vek::Point2D_f32 KryGUILowerBar::GetBonusXpPos() const {
    const f32 B = f32(UsableHeight());
    return m_Wide ? Vek::Point2D_f32(1559, B - 66) : Vek::Point2D_f32(ScreenW() - 241, B - 30);
}

void KryGUILowerBar::PlayPointImpactSound(u32 n) {
    // Each step of n multiplies the factor by the twelfth root of two, a semitone: n = 0 gives 1
    // and n = 12 about 2.
    PlaySound("sound_kry\\point_impact.ogg", 1.0f, std::pow(1.0594631f, f32(n)));
}

// ---- level-up glow and flash -------------------------------------------------------------

void KryGUILowerBar::CheckLevelUp(bool reset) {
    // Forgetting the remembered points lets points that are still unspent start the glow again.
    if (reset) m_RememberedPoints = 0;
    KryCharacter* ch = Character();
    if (m_LevelUpGlowActive || !ch) return;
    // Starts the glow only for points above the count that last started it: after a glow at 5
    // points nothing happens until there are 6. While the level-up window is open nothing is
    // remembered, so a later call can still start the glow for those points.
    if (ch->m_LevelUpPoints > m_RememberedPoints && !KryHudWindows::LevelUpWindow()) {
        m_LevelUpGlow.Reset(true);
        m_LevelUpGlowActive = true;
        m_RememberedPoints = ch->m_LevelUpPoints;
        m_LevelUpGlowTimer = 10.0f;
    }
}

void KryGUILowerBar::PlayLevelUp() {
    // A phase of 0 or more means that the flash is running; DrawXpBar takes a negative one as no
    // flash.
    m_FlashPhase = 0;
    m_FlashDone = false;
    if (KryGUIHealthBall* h = HealthBall()) h->RaiseWings(GetHideOffset() == 0);
    if (KryGUIManaBall* m = ManaBall()) m->RaiseWings(false);
}

// ---- death rage ------------------------------------------------------------------------------

namespace {

// May return null, so callers insert the result only after testing it. The scale is set only when
// the object really holds an effect.
Vek::EffectInstObj* SpawnEffect(const char* path, const char* name, Vek::Point2D_f32 at, f32 scale) {
    Vek::EffectInstObj* fx =
        Vek::EffectManager::Get()->CreateObjInstance(VekString(path), VekString(name), at.m_X, at.m_Y, 0, true, false);
    if (fx && fx->GetEffect()) fx->m_Scale = {scale, scale};
    return fx;
}

}  // namespace

void KryGUILowerBar::PlayDeathRageCharge() {
    if (SelectScreenExists()) return;
    if (Vek::RefPtr<Vek::EffectInstObj> fx{SpawnEffect("effects\\death_rage_charge.vek", "death_rage_charge_fx",
                                                       GetDeathRageOrbCentre(), 1.0f)})
        InsertObject(fx.Get(), kGroupGfx, 1);
    // Set whether or not the effect could be created, as are the timers of the rank-up and the
    // bonus.
    m_ChargeTimer = 0.8f;
}

void KryGUILowerBar::PlayDeathRageRankUp() {
    if (SelectScreenExists()) return;
    m_RankUpTimer = 1.0f;
    if (Vek::RefPtr<Vek::EffectInstObj> fx{SpawnEffect("effects\\death_rage_rank_up.vek", "death_rage_rankup_fx",
                                                       GetDeathRageOrbCentre(), 1.0f)})
        InsertObject(fx.Get(), kGroupGfx, 1);
}

void KryGUILowerBar::PlayBonusXpCharge() {
    if (SelectScreenExists()) return;
    if (Vek::RefPtr<Vek::EffectInstObj> fx{
            SpawnEffect("effects\\bonus_xp_charge.vek", "bonus_xp_fx", GetBonusXpPos(), 0.75f)})
        InsertObject(fx.Get(), kGroupGfx, 1);
    m_BonusTimer = 1.25f;
}

void KryGUILowerBar::PlayDeathRageDischarge() {
    if (SelectScreenExists()) return;
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    const Vek::Point2D_f32 c = GetDeathRageOrbCentre();
    // Five bolts stand 72 degrees apart, and the random start turns the whole star by up to one
    // step.
    const f32 step = 2 * kPi / 5;
    f32 h = rng.NextFloat01() * step;
    for (s32 i = 0; i < 5; ++i) {
        h += step;
        // Bends the bolt: its middle point, 30 units out, lies up to 36 degrees to either side of
        // the direction of its end, 60 units out. With sine for x and minus cosine for y, angle 0
        // points up and angles grow clockwise.
        const f32 a = h + rng.NextFloat01() * step - kPi / 5;
        const f32 x1 = c.m_X + 30 * std::sin(a), y1 = c.m_Y - 30 * std::cos(a);
        const f32 x2 = c.m_X + 60 * std::sin(h), y2 = c.m_Y - 60 * std::cos(h);
        Vek::RefPtr<Vek::VekLightningFX> bolt(new Vek::VekLightningFX("lfx", "Discharge", c.m_X, c.m_Y, x1, y1, x2, y2));
        bolt->m_Life = 0.25f + 0.25f * rng.NextFloat01();
        bolt->m_RemoveWhenFaded = true;
        InsertObject(bolt.Get(), kGroupGfx, 1);
    }
    if (Vek::RefPtr<Vek::EffectInstObj> fx{
            SpawnEffect("effects\\death_rage_discharge.vek", "death_rage_discharge_fx", c, 1.0f)})
        InsertObject(fx.Get(), kGroupGfx, 1);
}

// ---- the experience bar ---------------------------------------------------------------------

void KryGUILowerBar::DrawXpBar(s32 n) {
    Vek::Texture* t = m_Texture.Get();
    if (!t) return;
    const f32 B = f32(UsableHeight()), x0 = 450.0f - n, Wb = SpriteW(t, 172);
    // f is where the coloured part ends: the bonus's end if there is one, else the fill's. With a
    // bar 1000 wide at x0 = 450, progress 0.4 and bonus end 0.6, the fill ends at 850, the bonus
    // at 1050, the soft edge at 1070, and the empty bar takes the rest.
    const f32 f = x0 + Wb * (m_BonusEnd > 0 ? m_BonusEnd : m_XpProgress);
    const f32 fill = x0 + Wb * m_XpProgress;
    const u32 tint = m_Tint.m_Value & 0xFFFFFF;
    // 1. The empty bar right of the fill.
    DrawSpriteSpan(t, 262, x0, B, f + 20, x0 + Wb, 0xFF000000u | tint, 0xFF000000u | tint);
    // 2. The soft edge.
    DrawSpriteSpan(t, 262, x0, B, f, f + 20, 0x00000000u | tint, 0xFF000000u | tint);
    // 3. The bonus.
    if (m_BonusPresent) {
        // The plain layer must come first, since the shimmer is added on top of it.
        DrawBonusXp(n, false);
        DrawBonusXp(n, true);
    }
    // 4. The fill.
    const f32 flashAlpha = m_FlashPhase >= 0 ? 0.3f * m_FlashPhase / kPi : 1.0f;
    // During a flash the fill's alpha climbs from 0 to 76 while the white layer of step 6 falls
    // from 76 to 0, so the bar passes from white to its tint at about even strength.
    const u32 fillColor = (u32(255 * flashAlpha) << 24) | tint;
    DrawSpriteSpan(t, 172, x0, B, x0, fill, fillColor, fillColor);
    // 5. The pulse at the end of the fill.
    if (m_XpPulse > 0) {
        // The pulse is at most 80 long and stays 4 short of the fill's length: a fill of 50 gives
        // 46, and one of 4 or less gives no pulse.
        const f32 len = std::min(80.0f, Wb * m_XpProgress - 4);
        if (len > 0) {
            BlendAdditive();
            const u32 a = u32(255 * std::clamp(m_XpPulse, 0.0f, 1.0f)) << 24;
            DrawSpriteSpan(t, 172, x0, B, fill - len, fill, 0x00ff0000u, a | 0xff0000u);
            // Each additive step goes back to alpha blending, which the steps after it and the
            // next drawing rely on.
            BlendAlpha();
        }
    }
    // 6. The level-up flash.
    if (m_FlashPhase >= 0) {
        // s rises to 1 by the middle of the flash and stays there, so the glow sprite grows and
        // then holds its size.
        const f32 s = m_FlashPhase < kPi / 2 ? std::sin(m_FlashPhase) : 1.0f;
        const u32 a1 = u32(76 * (1 - m_FlashPhase / kPi)) << 24;
        DrawSpriteSpan(t, 172, x0, B, x0, x0 + Wb, a1 | 0xFFFFFF, a1 | 0xFFFFFF);
        BlendAdditive();
        // The orange layer follows the whole half wave, 0 at the start, 76 in the middle and 0
        // again at pi. The max keeps a negative sine out of the unsigned conversion.
        const u32 a2 = u32(255 * 0.3f * std::max(0.0f, std::sin(m_FlashPhase))) << 24;
        DrawSpriteSpan(t, 172, x0, B, x0, x0 + Wb, a2 | kOrange, a2 | kOrange);
        t->DrawSprite(x0 + Wb / 2, B - 10, 175, 0, 1.9f * s, 1.2f, 0, WithAlpha(kOrange, s));
        BlendAlpha();
    }
    // 7. The hover.
    if (m_XpHover > 0) {
        BlendAdditive();
        // m_XpHover comes from UpdateXpBarTooltip, so the highlight fades in and out with the
        // cursor.
        const u32 a = u32(255 * 0.3f * m_XpHover) << 24;
        DrawSpriteSpan(t, 172, x0, B, x0, x0 + Wb, a | kOrange, a | kOrange);
        BlendAlpha();
    }
}

void KryGUILowerBar::DrawBonusXp(s32 n, bool shimmer) {
    // Used without a test, as DrawXpBar has already returned when there is no texture.
    Vek::Texture* t = m_Texture.Get();
    const f32 B = f32(UsableHeight()), x0 = 450.0f - n, Wb = SpriteW(t, 172);
    const f32 from = x0 + Wb * m_XpProgress, to = x0 + Wb * m_BonusEnd;
    // Leaves before the blend mode is touched, so an overlay without width changes no state.
    if (to <= from) return;
    if (shimmer) BlendAdditive();
    const u32 base = shimmer ? 0x80009b00 : 0x8000ff00;
    // Pieces of 8 units whose alpha follows the shimmer along the overlay.
    const f32 w = to - from;
    // One quad can only blend evenly between two colours, so the wave is built from short pieces.
    // Neighbours take the same colour at their shared edge, which hides the joints; the last piece
    // is cut at the bonus's end.
    for (f32 x = from; x < to; x += 8) {
        const f32 x2 = std::min(to, x + 8);
        auto color = [&](f32 at) {
            if (!shimmer) return base;
            // k stays between 0 and 1 and covers half a wave over the overlay. At phase 0 it is
            // 0.5 at both ends and 1 in the middle, which gives alphas of 64, 128 and 64.
            const f32 k = 0.5f + 0.5f * std::sin(kPi * (at - from) / w + m_ShimmerPhase);
            return (u32(f32(base >> 24) * k) << 24) | (base & 0xFFFFFF);
        };
        DrawSpriteSpan(t, 172, x0, B, x, x2, color(x), color(x2));
    }
    if (shimmer) BlendAlpha();
}

// ---- tooltips -----------------------------------------------------------------------------------

namespace {

bool CursorIn(f32 l, f32 t, f32 r, f32 b) { return Vek::Root::Get()->IsCursorInRect(l, t, r, b); }

}  // namespace

void KryGUILowerBar::UpdateDeathRageTooltip() {
    Vek::Texture* t = m_Texture.Get();
    const Vek::SpriteEntry* e = Sprite(t, m_Wide ? 198 : 197);
    KryCharacter* ch = Character();
    if (!e || !ch) return;
    const Vek::Point2D_f32 c = GetDeathRageOrbCentre();
    const f32 hw = f32(e->m_Width & 0x7FFF) / 2, hh = f32(e->m_Height) / 2;
    // The hover area is the orb sprite's box, made 5 larger at the bottom in the wide layout and
    // at the right in the narrow one.
    const f32 l = c.m_X - hw, top = c.m_Y - hh, r = c.m_X + hw + (m_Wide ? 0 : 5), b = c.m_Y + hh + (m_Wide ? 5 : 0);
    if (!CursorIn(l, top, r, b)) return;
    // Below level 10 the tooltip holds just the name and the locked text; the class's rage text is
    // left out.
    const bool locked = ch->m_Level < 10;
    Vek::ToolTip* tip = Start((l + r) / 2, top - 108, locked ? 300.0f : 340.0f, 9);
    if (locked) {
        Add(tip, Text("lbar_death_rage_plain"), 7, 22, kTitle, 0, 0, 0, 10);
        Add(tip, Text("lbar_death_rage_locked"), 0, 22, kWhite, 10, 0, 0, 0);
        return;
    }
    if (m_RageCharged)
        Add(tip, Text("lbar_death_rage"), 7, 22, kTitle, 0, 0, 0, 10);
    else
        Add(tip, Text("lbar_death_rage_spent"), 7, 22, kTitle, 0, 0, 0, 5);
    Add(tip, Text("lbar_dr_whatis"), 0, 20, kWhite, 10, 0, 0, 0);
    Delimiter(tip);
    char key[32];
    // The class number picks the strings: class 2 reads "lbar_dr_2", filled with the current rank,
    // and then "lbar_dr_2_class".
    std::snprintf(key, sizeof(key), "lbar_dr_%u", u32(ch->m_Class));
    Add(tip, Format(key, Decimal(m_RageRank)), 8, 22, kTitle, 0, 7, 0, 10);
    std::snprintf(key, sizeof(key), "lbar_dr_%u_class", u32(ch->m_Class));
    Add(tip, Text(key), 0, 20, kWhite, 10, 0, 10, 7);
}

void KryGUILowerBar::UpdateXpIconTooltip() {
    Vek::Texture* t = m_Texture.Get();
    const Vek::SpriteEntry* e = Sprite(t, m_Wide ? 195 : 196);
    KryCharacter* ch = Character();
    if (!e || !ch) return;
    const f32 B = f32(UsableHeight());
    const Vek::Point2D_f32 c = m_Wide ? Vek::Point2D_f32(1557, B - 66) : Vek::Point2D_f32(ScreenW() - 237, B - 28);
    const f32 hw = f32(e->m_Width & 0x7FFF) / 2, hh = f32(e->m_Height) / 2;
    const f32 l = c.m_X - hw, top = c.m_Y - hh, r = c.m_X + hw + 5, b = c.m_Y + hh;
    if (!CursorIn(l, top, r, b)) return;
    if (m_BonusPresent) {
        const VekString text = Format("lbar_xp_icon_on", Decimal(ch->m_BonusExp));
        Vek::Font* f = DrawerFont(7);
        // The box is as wide as the measured line plus 20, so a long number still fits on one
        // line; without a font 200 stands in for the measure.
        const f32 width = (f ? f->GetTextRect(0, 0, text.c_str()).m_Right : 200.0f) + 20;
        Add(Start((l + r) / 2, top - 108, width, 9), text, 0, 22, kWhite, 10, 0, 0, 0);
    } else {
        Add(Start((l + r) / 2, top - 108, 240, 9),
            Text(ch->m_Level >= KryCharacter::kMaxLevel ? "lbar_xp_icon_off_cap" : "lbar_xp_icon_off"), 0, 22, kGrey,
            10, 0, 0, 0);
    }
}

void KryGUILowerBar::UpdateXpBarTooltip(VekTime dt) {
    Vek::Texture* t = m_Texture.Get();
    KryCharacter* ch = Character();
    const f32 B = f32(UsableHeight()), Wb = SpriteW(t, 172), x = m_Wide ? 460.0f : 290.0f;
    const bool hovered = ch && CursorIn(x, B - 12, x + Wb, B);
    // Updated before the early return, so the highlight also fades once the cursor has left the
    // bar.
    m_XpHover = hovered ? Rise(m_XpHover, 2, dt) : Fall(m_XpHover, 2, dt);
    if (!hovered) return;
    Vek::ToolTip* tip = Start(ScreenW() / 2, B - 12 - 195, 340, 9);
    Add(tip, Text("lbar_xp_bar_"), 8, 22, kGrey, 0, 0, 0, 10);
    Delimiter(tip);
    if (ch->m_Level >= KryCharacter::kMaxLevel) {
        Add(tip, Text("lbar_xp_bar_cap"), 0, 22, 0xa4a4a4a4, 10, 0, 0, 0);
        // Leaves here at the level cap, so the experience for a level beyond it is never asked
        // for.
        return;
    }
    const u32 next = ch->m_Level + 1 < 2 ? 0 : Game()->GetLevelExp(ch->m_Level + 1);
    // The difference is taken in signed 64 bits, so experience above the next level's mark gives a
    // negative number instead of wrapping round.
    Add(tip, Format("lbar_xp_bar_stats", Decimal(s64(next) - s64(ch->m_Exp)), Decimal(ch->m_Level)), 0, 20, kGrey,
        10, 0, 0, 0);
    if (m_BonusPresent) Add(tip, Text("lbar_xp_bonus"), 0, 22, kWhite, 10, 0, 0, 0);
}

void KryGUILowerBar::UpdateHealthTooltip(VekTime dt) {
    const f32 B = f32(UsableHeight());
    const f32 l = m_Wide ? 140.0f : 70.0f, r = m_Wide ? 340.0f : 240.0f;
    const bool hovered = CursorIn(l, B - 200, r, B);
    if (!hovered) {
        m_HealthHover = Fall(m_HealthHover, 2, dt);
        return;
    }
    m_HealthHover = Rise(m_HealthHover, 2, dt);
    // The tooltip waits until the hover has fully risen, so a cursor that just passes by does not
    // open it. The exact comparison needs Rise to stop at 1 itself.
    if (m_HealthHover != 1.0f) return;
    Vek::ToolTip* tip = Start(m_Wide ? 225.0f : 195.0f, B - 238, 340, 9);
    Add(tip, Text("lbar_health_ball"), 7, 22, kTitle, 0, 0, 0, 10);
    Add(tip, Text("lbar_health_desc"), 0, 20, kWhite, 10, 0, 0, 5);
    KryCharacter* ch = Character();
    // A poisoned character gets an extra row, with a picture on the left and advice on the right
    // that depends on whether a pad is used.
    if (tip && ch && ch->m_PoisonTimer > 0)
        if (Vek::ToolTipColumns* cols = tip->AddColumns({100, 230})) {
            if (m_Texture) cols->m_Columns[0].AddImage(m_Texture.Get(), 844, 0);
            const bool pad = Vek::Root::Get()->GetInput().m_PadInput != 0;
            cols->m_Columns[1].AddText(Text(pad ? "lbar_health_desc_poison_pad" : "lbar_health_desc_poison").c_str(), 0,
                                       20, Vek::Color(kWhite), nullptr, 10, 0, 0, 5, 1.2f);
        }
}

void KryGUILowerBar::UpdateManaTooltip(VekTime dt) {
    const f32 B = f32(UsableHeight()), W = ScreenW();
    // Measured from the right edge, so the area follows the mana ball when the screen width
    // changes.
    const f32 l = m_Wide ? W - 340 : W - 210, r = m_Wide ? W - 140 : W - 70;
    const bool hovered = CursorIn(l, B - 200, r, B);
    if (!hovered) {
        m_ManaHover = Fall(m_ManaHover, 2, dt);
        return;
    }
    m_ManaHover = Rise(m_ManaHover, 2, dt);
    // Waits for the full hover, as the health tooltip does.
    if (m_ManaHover != 1.0f) return;
    Vek::ToolTip* tip = Start(m_Wide ? W - 225 : W - 195, B - 238, 340, 9);
    Add(tip, Text("lbar_mana_ball"), 7, 22, kTitle, 0, 0, 0, 10);
    Add(tip, Text("lbar_mana_desc"), 0, 20, kWhite, 10, 0, 0, 8);
    Add(tip, Text("lbar_blue_title"), 8, 20, kTitle, 8, 0, 0, 8);
    Add(tip, Text("lbar_blue_mana_desc"), 0, 20, kWhite, 10, 0, 0, 10);
    Add(tip, Text("lbar_green_title"), 8, 20, kTitle, 8, 0, 0, 8);
    Add(tip, Text("lbar_green_mana_desc"), 0, 20, kWhite, 10, 0, 0, 5);
}

// ---- the network bar -------------------------------------------------------------------------

Vek::TextRect KryGUILowerBar::GetNetworkBarRect() const {
    const f32 B = f32(UsableHeight());
    // Spans the whole screen width, from 5 above the usable bottom to 20 below it, so the cursor
    // can be pushed against the edge and still hit it.
    return {0, B - 5, ScreenW(), B + 20};
}

void KryGUILowerBar::UpdateNetworkBar() {
    // With the options window open the bar neither reacts nor shows its tip, so a second window
    // cannot be opened from here.
    if (KryHudWindows::Find(KryHudWindows::kGameBotOptions)) return;
    const Vek::TextRect r = GetNetworkBarRect();
    if (!CursorIn(r.m_Left, r.m_Top, r.m_Right, r.m_Bottom)) return;
    KryvaneGame* game = Game();
    if (game && game->IsActionPressed(0)) {
        // The window is made through its class name, and if the class, the object or the layer is
        // missing nothing opens. The press is used up either way: the return skips the tooltip for
        // this frame.
        if (Vek::Class* cls = LumFindClass(KryHudWindows::kGameBotOptions))
            if (Vek::RefPtr<Vek::Object> frame{Vek::VekCast<Vek::Object>(cls->CreateObject("game_bot_options"))})
                if (KryGUILayer* layer = KryGUILayer::Get()) layer->InsertObject(frame.Get(), VEK_GROUP_DEFAULT);
        return;
    }
    // The hook is optional and tested before the call; when it reports its own tooltip as shown,
    // the bar's tip gives way.
    if (auto botTip = KryGetGameHooks().m_ChatBotTooltipShown; botTip && botTip()) return;
    // The tip is 400 wide and centred on x, so the limit of 220 keeps it 20 from the screen's
    // sides: a cursor at 50 puts it from 20 to 420.
    const f32 x = std::clamp(f32(Vek::Root::Get()->GetInput().m_CursorX), 220.0f, ScreenW() - 220);
    Add(Start(x, r.m_Top - 20, 400, 9, 0), Text("network_bar_tip"), 8, 18, kWhite);
}

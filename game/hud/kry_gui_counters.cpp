/*
 * Animates and draws the gold and key counters. Each frame Update lets SyncTargets fetch the
 * character's amounts, eases the displayed values towards them and fades a counter out once
 * nothing changes or holds it; Draw then uses the glow, value and position this leaves behind.
 * m_Slots maps a grid slot to its counter and m_SlotOf maps back, with -1 for none, so the two
 * have to change together. Positions are relative to GetX0, which moves with the progress bar, and
 * it is added only for hit tests and drawing.
 */
#include "game/hud/kry_gui_counters.h"

#include "engine/core/root/root.h"
#include "engine/gui/base/tooltip.h"
#include "game/app/character/kry_character.h"
#include "game/gui/widgets/kry_gui_game_progress_bar.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/hud/kry_tooltips.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

namespace {

constexpr u32 kTextColor = 0xCDBA92;

u32 ValueOf(KryCharacter* ch, s32 i) { return i == 0 ? ch->m_Gold : ch->m_GoldenKeys; }

// Zero counts as one digit.
u32 DigitCount(u32 v) {
    u32 n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

// The cost is 1000 doubled for each death, so 3 deaths make 8000; from 22 deaths on it no longer
// grows.
f32 ResurrectionCost(const KryCharacter* ch) {
    return ch->m_Deaths >= 22 ? f32(0xFFFFFFFFu) : f32(std::ldexp(1000.0, ch->m_Deaths));
}

}  // namespace

void KryGUICounters::Init(KryGUILayer* layer) { m_Layer = layer; }

f32 KryGUICounters::GetX0() {
    // Right of the game progress bar as far as it has slid in.
    KryGUIGameProgressBar* bar = KryGUIGameProgressBar::Get();
    if (!bar) return 7.0f;
    // With the bar at x = 0, an eased slide of 1 gives 63 and a left edge of 70; an eased slide of
    // 0 gives -17, which falls back to 7.
    const f32 p = std::trunc(bar->m_Position.m_X + (InOutQuad(bar->m_Slide) - 1) * 80) + 63;
    return p > 0 ? 7.0f + p : 7.0f;
}

// Sets value, target and animated amount to the same number with no velocity, so nothing counts up
// afterwards.
void KryGUICounters::Reload() {
    KryCharacter* ch = Character();
    if (!ch) return;
    for (s32 i = 0; i < 2; ++i) {
        m_Value[i] = m_Target[i] = m_Shown[i] = s32(ValueOf(ch, i));
        m_Animated[i] = f64(m_Value[i]);
        m_Velocity[i] = 0;
    }
}

void KryGUICounters::GetArea(f32& left, f32& top, f32& right, f32& bottom) const {
    left = GetX0();
    top = 0;
    right = m_RightLimit;
    bottom = 54;
}

f32 KryGUICounters::GetCounterWidth(u32 value) {
    Vek::Font* f = KryGUILayer::Get() ? KryGUILayer::Get()->m_Font.Get() : nullptr;
    const VekString text = FormatThousands(value);
    // Without a font the width is estimated at 20 per character, commas included: "1,234" gives
    // 100.
    if (!f) return 20.0f * f32(text.size());
    return f->GetTextRectScale(0, 0, text.c_str(), 1.2f).m_Right;
}

VekString KryGUICounters::FormatThousands(u32 value) {
    std::string digits = std::to_string(value), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 12345 gets one at i = 2.
        // The test of i keeps 123 from starting with one.
        if (i && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return VekString(out);
}

// An empty row takes any width; next to a taken slot the gap has to be wide enough. With gold at 0
// and 100 wide, the second slot starts at 140 and has 360 left before a limit of 500, so a width
// of 400 goes to slot 2 at {0, 54}. That place is also the fallback when nothing fits.
Vek::Point2D_f32 KryGUICounters::FindFreePlace(f32 width, s32& slot) const {
    for (s32 row = 0; row < 2; ++row)
        for (s32 col = 0; col < 2; ++col) {
            const s32 s = row * 2 + col;
            if (m_Slots[s] >= 0) continue;
            f32 left = 0, right = m_RightLimit;
            bool neighbour = false, rightNeighbour = false;
            if (col == 1 && m_Slots[s - 1] >= 0) {
                const s32 k = m_Slots[s - 1];
                left = m_Position[k].m_X + GetCounterWidth(u32(m_Value[k])) + 40;
                neighbour = true;
            }
            if (col == 0 && m_Slots[s + 1] >= 0) {
                right = m_Position[m_Slots[s + 1]].m_X;
                neighbour = rightNeighbour = true;
            }
            if (!neighbour || right - left >= width) {
                slot = s;
                return {left, 54.0f * row};
            }
            if (rightNeighbour) break;
        }
    slot = 2;
    return {0, 54};
}

// Moves the counters right of this one after its width has changed; a counter without a slot has
// nothing to move.
void KryGUICounters::RelayoutRow(s32 i) {
    const s32 s = m_SlotOf[i];
    if (s < 0) return;
    f32 x = m_Position[i].m_X + GetCounterWidth(u32(m_Value[i])) + 40;
    for (s32 col = (s % 2) + 1; col < 2; ++col) {
        const s32 k = m_Slots[(s / 2) * 2 + col];
        if (k < 0) break;
        m_Position[k].m_X = x;
        const f32 w = GetCounterWidth(u32(m_Value[k]));
        x += std::max(57.0f, std::min(w, 220.0f)) + 60;
    }
}

void KryGUICounters::SyncTargets(bool force) {
    KryCharacter* ch = Character();
    if (!ch) return;
    // A new character's amounts are taken over at once instead of being counted up from the
    // previous character's.
    if (ch != m_Character) {
        Reload();
        m_Character = ch;
        return;
    }
    for (s32 i = 0; i < 2; ++i) {
        const s32 n = s32(ValueOf(ch, i));
        // With force, an unchanged counter is woken or kept awake as well.
        if (n == m_Target[i] && !force) continue;
        if (!m_Active[i]) {
            // Only the keys look for a place, as they give theirs up when hidden; gold stays in
            // slot 0.
            if (i == 1) {
                s32 slot = 2;
                m_Position[1] = FindFreePlace(GetCounterWidth(u32(m_Value[1])) + 40, slot);
                m_SlotOf[1] = slot;
                m_Slots[slot] = 1;
            }
            m_Animated[i] = f64(f32(m_Value[i]));
            m_Velocity[i] = 0;
            m_Active[i] = true;
        }
        // A real change starts the clock at 0, which keeps the counter in Update's change branch
        // for at least a second; a forced wake starts at 1 and skips that.
        m_ChangeClock[i] = n == m_Target[i] ? 1.0f : 0.0f;
        m_HideClock[i] = 0;
        m_Target[i] = n;
    }
}

void KryGUICounters::Update(VekTime dt) {
    Vek::Root* root = Vek::Root::Get();
    f32 l, t, r, b;
    GetArea(l, t, r, b);
    const bool hovered = root->IsCursorInRect(l, t, r, b);
    // Read before the timers run down. Both must be running to wake hidden counters; a single
    // timer only holds the glow of a counter that is already active.
    const bool bothKept = m_ShowTimer[0] > 0 && m_ShowTimer[1] > 0;
    for (f32& s : m_ShowTimer)
        if (s > 0) s -= dt;
    SyncTargets(hovered || bothKept);
    const f32 X0 = GetX0();
    const f32 goldRight = X0 + GetCounterWidth(u32(m_Value[0])) + 40;
    if (root->IsCursorInRect(X0, 0, goldRight, 54)) ShowTooltip(s32((X0 + goldRight) / 2), 54, 0);
    // Remembers the whole amounts before this frame's step, so the tick sound below can tell
    // whether the keys went up.
    for (s32 i = 0; i < 2; ++i) m_Shown[i] = s32(m_Animated[i]);
    for (s32 i = 0; i < 2; ++i) {
        if (!m_Active[i]) continue;
        // Gold moves at once and fast; keys move slower and wait for a glow of 0.75, which takes
        // 0.375 s from dark.
        const f32 smooth = i == 0 ? 0.25f : 0.75f, threshold = i == 0 ? 0.0f : 0.75f;
        if (i == 1) {
            const f32 kx = X0 + m_Position[1].m_X, ky = m_Position[1].m_Y;
            const f32 kr = kx + GetCounterWidth(u32(m_Value[1])) + 40;
            if (root->IsCursorInRect(kx, ky, kr, ky + 54)) ShowTooltip(s32((kx + kr) / 2), s32(ky + 54), 1);
        }
        if (m_Value[i] != m_Target[i] || m_ChangeClock[i] < 1) {
            m_ChangeClock[i] += dt;
            m_Glow[i] = Clamp01(m_Glow[i] + 2 * dt);
            if (m_Glow[i] >= threshold) {
                // A critically damped spring: k approximates e^-x, so the step stays stable for
                // long frames too. For gold at dt = 0.016, w is 8, x is 0.128 and k about 0.88.
                const f64 w = 2.0 / smooth, x = w * dt;
                const f64 k = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
                const f64 c = m_Animated[i] - m_Target[i];
                const f64 tmp = (m_Velocity[i] + w * c) * dt;
                m_Velocity[i] = (m_Velocity[i] - w * tmp) * k;
                m_Animated[i] = m_Target[i] + (c + tmp) * k;
                const u32 before = DigitCount(u32(std::max(0, m_Value[i])));
                // Rounds towards the target, as the animated amount only creeps up on it: 9.99 on
                // the way to 10 already shows 10.
                if (m_Target[i] > m_Value[i])
                    m_Value[i] = s32(std::ceil(m_Animated[i]));
                else if (m_Target[i] < m_Value[i])
                    m_Value[i] = s32(std::floor(m_Animated[i]));
                // The neighbour moves only when the number of digits changes, as from 999 to 1000,
                // not at every count.
                if (DigitCount(u32(std::max(0, m_Value[i]))) != before) RelayoutRow(i);
            }
        } else if (hovered || m_ShowTimer[i] > 0) {
            m_Glow[i] = Clamp01(m_Glow[i] + 2 * dt);
        } else {
            m_HideClock[i] += dt;
            // After a second of rest the glow falls by 1 per second, so a fully lit counter is
            // gone after about two.
            if (m_HideClock[i] > 1) m_Glow[i] -= dt;
            if (m_Glow[i] <= 0) {
                m_TickStep[i] = 1;
                m_Glow[i] = 0;
                m_Active[i] = false;
                // Frees the place in both maps, so that FindFreePlace can hand it out again.
                if (i == 1 && m_SlotOf[1] >= 0) {
                    m_Slots[m_SlotOf[1]] = -1;
                    m_SlotOf[1] = -1;
                }
            }
        }
    }
    if (s32(m_Animated[1]) > m_Shown[1]) {
        m_Shown[1] = s32(m_Animated[1]);
        // Each tick is a semitone above the one before; the step goes back to 1 when the counter
        // hides.
        PlaySound("sound_kry\\counter_tick.ogg", 1.0f, std::pow(2.0f, f32(m_TickStep[1]) / 12.0f));
        ++m_TickStep[1];
    }
}

void KryGUICounters::ShowTooltip(s32 x, s32 y, s32 i) {
    // x is the middle of the tooltip and is kept at 170 or more, so that half its width of 300 and
    // a margin of 20 fit on the left.
    Vek::ToolTip* tip = KryTooltips::Start(f32(x - 150 - 20 < 0 ? 170 : x), f32(y), 300, 0);
    KryTooltips::Add(tip, Text(i == 0 ? "gold_count_ttip" : "key_count_ttip"), 8, 22, KryTooltips::kWhite);
    KryCharacter* ch = Character();
    // At difficulty 2 the gold tooltip also names the resurrection cost, with a colour prefix when
    // the gold does not cover it.
    if (i == 0 && ch && ch->m_Difficulty == 2) {
        KryTooltips::Delimiter(tip);
        if (tip) tip->AddEmptyLine(8);
        const f32 cost = ResurrectionCost(ch);
        VekString amount = FormatThousands(u32(cost));
        if (f32(ch->m_Gold) < cost) amount = VekString("\\^ffa0a0") + amount;
        KryTooltips::Add(tip, Format("gold_count_ttip_resurrection", amount), 8, 22, KryTooltips::kWhite);
    }
}

void KryGUICounters::Draw(f32 a) {
    KryGUILayer* layer = KryGUILayer::Get();
    KryCharacter* ch = Character();
    Vek::Texture* t = layer ? layer->m_Texture.Get() : nullptr;
    Vek::Font* font = layer ? layer->m_Font.Get() : nullptr;
    if (!t) return;
    const f32 X0 = GetX0();
    VekString gold = FormatThousands(u32(std::max(0, m_Value[0])));
    if (ch && ch->m_Difficulty == 2 && f32(ch->m_Gold) < ResurrectionCost(ch)) gold = VekString("\\^FF6040!") + gold;
    // Gold stays visible when inactive, its icon at 0.8 and its text at 0.5 of the alpha; the glow
    // only adds the rest. The keys below are scaled by their glow alone and vanish with it.
    const f32 g0 = m_Active[0] ? InOutQuad(m_Glow[0]) : 0.0f;
    t->BlitSprite(X0 + 20, 27, 359, 0, White((0.8f + 0.2f * g0) * a));
    if (m_Active[0]) {
        BlendAdditive();
        t->DrawSprite(X0 + 20, 27, 360, 0, 2, 2, 0, White(g0 * a));
        // Back to normal blending, or the text drawn next would be added to the background.
        BlendAlpha();
    }
    if (font)
        font->RenderTextInRectScale({X0 + 40, 0, X0 + 40 + GetCounterWidth(u32(std::max(0, m_Value[0]))) + 30, 54}, 0,
                                    Vek::kTextCenterVertically, gold.c_str(), 1.2f,
                                    WithAlpha(kTextColor, (0.5f + 0.5f * g0) * a));
    if (m_Active[1]) {
        const f32 g1 = InOutQuad(m_Glow[1]);
        const f32 kx = X0 + m_Position[1].m_X, ky = m_Position[1].m_Y;
        t->BlitSprite(kx + 20, ky + 27, 363, 0, White(g1 * a));
        BlendAdditive();
        t->DrawSprite(kx + 20, ky + 27, 364, 0, 2, 2, 0, White(g1 * a));
        BlendAlpha();
        if (font)
            font->RenderTextInRectScale({kx + 40, ky, kx + 40 + GetCounterWidth(u32(m_Value[1])) + 30, ky + 54}, 0,
                                        Vek::kTextCenterVertically, FormatThousands(u32(m_Value[1])).c_str(), 1.2f,
                                        WithAlpha(kTextColor, g1 * a));
    }
}

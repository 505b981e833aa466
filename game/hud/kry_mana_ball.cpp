/*
 * Keeps the mana orb in step with the character and draws it. Update copies the character's mana
 * into m_Current and its green part into m_Green, then sizes two bands of liquid from them, band 0
 * for the ordinary mana and band 1 for the green. SyncShards matches each band's shards to its
 * points, and band 0 must go first because m_Drops carries shard positions over to band 1. The
 * mana burn runs beside this on the character's m_BurnTimer. DrawLiquid draws the bands, and
 * Render puts the liquid, sprites, effects and numbers together.
 */
#include "game/hud/kry_mana_ball.h"

#include "engine/core/object/property.h"
#include "engine/core/root/log.h"
#include "engine/core/root/noise.h"
#include "engine/core/root/random.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/frame.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "game/app/character/kry_character.h"
#include "game/app/character/kry_game_data.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/lum_shared_render_target.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_hud_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace KryHud;

namespace {

void RegisterManaBallProps(Vek::CppClass* c) {
    using M = KryGUIManaBall;
    c->AddValueProperty(Vek::MakeGetSetProp<&M::GetOffset, &M::SetOffset>("Offset"));
    c->AddFunctionProperty(new Vek::FunctionProperty<M>("AddExtraPoint", &M::AddExtraPointProp));
    c->AddFunctionProperty(new Vek::FunctionProperty<M>("CommitPoints", &M::CommitPointsProp));
}

// The green band's surface, opaque over its whole sprite.
constexpr s32 kGreenSurface = 214;

// Eases from 0 to 1 with an overshoot on the way: 0.5 already gives about 1.09.
f32 BackOut(f32 f) { return 1 + (f - 1) * (f - 1) * (2.70158f * (f - 1) + 1.70158f); }

}  // namespace

VEK_IMPLEMENT_CLASS(KryGUIManaBall, "KryGUIManaBall",
                    Vek::ClassSpec<KryGUIManaBall>().ByName().Props(&RegisterManaBallProps).Base<KryGUIBall>())

KryGUIManaBall::KryGUIManaBall(const VekString& name) : KryGUIBall(name) {
    m_Font = DrawerFont(9);
    m_GuiTexture = LoadTexture("textures\\gui_kry.tex");
    m_EffectsTexture = LoadTexture("textures\\effects.tex");
    m_NumberFont = DrawerFont(6);
    SetUpOrbEffects("mana");
    m_Flame.Load("effects\\manaball_flame.vek", false);
    m_Bands.push_back(std::make_unique<KryManaBand>());
    m_Bands.push_back(std::make_unique<KryManaBand>());
    m_Bands[0]->m_SurfaceSprite = 215;
    m_Bands[1]->m_SurfaceSprite = kGreenSurface;
    m_Drops.reserve(20);
    m_LiquidSquare = 1;
}

KryGUIManaBall::~KryGUIManaBall() = default;

f32 KryGUIManaBall::TickTime() { return KryGameData::GlobalFloat("manaburn_tick_time"); }

Vek::Point2D_f32 KryGUIManaBall::GetAnchor() const {
    // On a screen that is not wide, the orb moves towards the right edge by a quarter of the width
    // missing from 1920: at 1600 that is 80 pixels.
    const s32 n = m_Wide ? 0 : (1920 - s32(ScreenW())) / 4;
    const f32 b = ChatBotExists() ? 20.0f : 0.0f;
    return {ScreenW() - (m_Offset.m_X - f32(n)), ScreenH() - b - m_Offset.m_Y};
}

void KryGUIManaBall::RaiseWings(bool playSound) {
    KryGUIBall::RaiseWings(playSound);
    if (playSound) PlaySound("sound_kry\\orbs_wings_rise.ogg");
}

// Sets level and target together, so that a new maximum leaves no level behind from the old scale.
// Levels are depths from the top, 0 when full. A maximum of zero or less returns before the
// division.
void KryGUIManaBall::ResetBandLevels() {
    if (m_Max <= 0) return;
    m_Bands[0]->m_Level = m_Bands[0]->m_Target = (1 - f32(m_Current) / f32(m_Max)) * 160;
    m_Bands[1]->m_Level = m_Bands[1]->m_Target = (1 - f32(m_Green) / f32(m_Max)) * 160;
}

// Brings the live shards of band K to the number its height h and its points allow, using the gain
// Update recorded to choose how they come and go.
void KryGUIManaBall::SyncShards(f32 h, s32 K) {
    KryManaBand& band = *m_Bands[size_t(K)];
    Vek::RandomEngine& rng = Vek::GetRandomEngine();
    // Room is 15 shards for 35 pixels of height, so a band 70 high holds 30, even if it stands for
    // 40 points.
    const s32 N = s32(std::trunc(h / 35 * 15));
    const s32 L = std::min(N, K == 0 ? m_Current - m_Green : m_Green);
    s32 n = s32(band.CountLiveShards(K));
    s32 e = K == 0 ? m_CurrentDelta : m_GreenDelta;
    s32 i = L - n;
    if (K == 0) m_Drops.clear();
    // The first live shard at or after position r of the band's list.
    auto liveFrom = [&](u32 r) -> KryManaShard* {
        for (size_t j = r; j < band.m_Shards.size(); ++j)
            if (band.m_Shards[j]->IsLive()) return band.m_Shards[j];
        return nullptr;
    };
    // Sinking: ordinary shards turn green.
    if (i < e)
        while (n > 0) {
            const u32 r = rng.NextBelow(u32(n));
            if (s32(r) <= s32(band.CountLiveShards(K)) - 1) {
                if (KryManaShard* s = liveFrom(r)) {
                    s->SetState(KryManaShard::Sink);
                    m_Drops.push_back({s->m_X, s->m_Y + band.m_Target});
                } else {
                    m_Drops.push_back({0, 0});
                }
            }
            ++i;
            // Counts down even when no shard was found, so the loop ends in any case.
            --n;
            if (i >= e) break;
        }
    // Fading: the band shrank.
    while (n > L && n != 0) {
        const u32 r = rng.NextBelow(u32(n));
        if (s32(r) <= s32(band.CountLiveShards(K)) - 1)
            if (KryManaShard* s = liveFrom(r)) s->SetState(KryManaShard::Fade);
        --n;
    }
    // Spawning.
    bool gained = false;
    if (n < L) {
        // Taken before e is used up, so the shards of one gain share a size: a gain of 3 gives
        // 0.3, and 10 or more gives 1.
        const f32 scale = std::clamp(f32(e) / 10.0f, 0.2f, 1.0f);
        while (n < L && n < N) {
            ++n;
            if (e <= 0) {
                band.AddShard(1, K, KryManaShard::Rise, 0, 0);
            } else {
                --e;
                // A green shard appears where an ordinary one sank. Such a conversion does not set
                // gained, so it plays no restore sound.
                if (K == 1 && !m_Drops.empty()) {
                    const Vek::Point2D_f32 drop = m_Drops.back();
                    m_Drops.pop_back();
                    band.AddShard(scale, 1, KryManaShard::Appear, drop.m_X, drop.m_Y);
                } else {
                    band.AddShard(scale, K, KryManaShard::Appear, 0, 0);
                    gained = true;
                }
            }
        }
    }
    if (gained) PlaySound("sound_kry\\pl_mana_life_restore.ogg", 1.0f, 1.1224621f);
    // A recorded gain must be used once. Update leaves the old value in place when it does not
    // accept a new one, and the same gain would then be played again.
    m_CurrentDelta = 0;
    if (K == 1) {
        m_GreenDelta = 0;
        m_Drops.clear();
    }
}

// Lifts the timer to the next stage. With T = 2, a timer at 1.5 goes to 4.05 and one at 3.5 to
// 6.05; one at 5 goes to 11.05 and lights the flame. A shard burns as well if the timer was
// already above 3 * T.
void KryGUIManaBall::AddManaBurn() {
    KryCharacter* ch = Character();
    if (!ch) return;
    const f32 T = TickTime();
    f32& t = ch->m_BurnTimer;
    if (t <= 0)
        t = T + 0.05f;
    else if (t <= T)
        t = 2 * T + 0.05f;
    else if (t <= 2 * T)
        t = 3 * T + 0.05f;
    else {
        m_Flame.Reset(true);
        if (t > 3 * T) BurnShard();
        t = 3 * T + 5.05f;
    }
}

void KryGUIManaBall::UpdateManaBurn(VekTime dt) {
    KryCharacter* ch = Character();
    if (!ch) return;
    const f32 T = TickTime(), T3 = 3 * T + 0.05f;
    const f32 t = ch->m_BurnTimer;
    f32 d = t - dt;
    // The flame stage ends the burn outright when it reaches T3, instead of running down through
    // the three marks again. From 3 * T + 5.05 that takes five seconds.
    if (t > T3 && d <= T3) {
        m_Flame.Stop();
        d = -1;
    } else if (d < 0) {
        d = -1;
    }
    m_BurnClock += dt;
    if (m_BurnClock > 1000000) m_BurnClock = 0;
    m_BurnOverlay = (d > 0 && d <= T3) ? Rise(m_BurnOverlay, 4, dt) : Fall(m_BurnOverlay, 4, dt);
    const Vek::Point2D_f32 a = GetAnchor();
    m_Flame.Update(dt, a.m_X, a.m_Y + 105);
    ch->m_BurnTimer = d;
}

// Takes the shard from the ordinary band, and from the green one if the ordinary band has no live
// shards. The mana point goes once a band with live shards was found, even if no victim was picked
// in it.
void KryGUIManaBall::BurnShard() {
    KryCharacter* ch = Character();
    bool searched = false;
    for (s32 K = 0; K < 2 && !searched; ++K) {
        KryManaBand& band = *m_Bands[size_t(K)];
        if (!band.CountLiveShards(K)) continue;
        searched = true;
        const s32 at = band.PickFireVictim();
        if (at < 0) break;
        for (size_t j = size_t(at); j < band.m_Shards.size(); ++j)
            if (band.m_Shards[j]->IsLive()) {
                band.m_Shards[j]->SetState(KryManaShard::Burn);
                break;
            }
    }
    if (searched && ch && ch->m_Mana > 0) --ch->m_Mana;
}

bool KryGUIManaBall::Update(VekTime dt) {
    m_Wide = IsWideScreen();
    const Vek::Point2D_f32 a = GetAnchor();
    m_Eyes.Update(dt, a.m_X, a.m_Y - 98);
    m_Back.Update(dt, a.m_X, a.m_Y - 80);
    m_Front.Update(dt, a.m_X, a.m_Y + 5);
    m_Add.Update(dt, a.m_X, a.m_Y - 100);
    UpdatePulse(dt);
    // A timer of -1 means no popup. While m_PulseHold is set the timer waits at 1; otherwise the
    // popup ends past 2 seconds.
    if (m_PopupTimer > -1) {
        m_PopupTimer += dt;
        if (m_PulseHold) m_PopupTimer = std::min(m_PopupTimer, 1.0f);
        if (!m_PulseHold && m_PopupTimer > 2) {
            m_PopupAmount = 0;
            m_PopupTimer = -1;
        }
    }
    if (m_ShakeStrength > 0) m_ShakeStrength = std::max(0.0f, m_ShakeStrength - 2 * dt);
    if (KryCharacter* ch = Character(); Game() && ch) {
        const s32 M = ch->GetEffectiveMaxMana();
        if (M != m_Max) {
            m_Max = M;
            m_Current = std::min(m_Current, M);
            m_Green = std::min(m_Green, M);
            ResetBandLevels();
        }
        const s32 c = ch->m_Mana;
        // These tests keep m_Green <= m_Current <= m_Max, on which the band heights rely. From 10
        // with 8 green, a drop to 5 with 3 green takes two updates: 5 is refused while m_Green is
        // 8, green falls to 3, and the next update accepts the 5.
        if (c >= m_Green && c <= m_Max) {
            m_CurrentDelta = c - m_Current;
            m_Current = c;
        }
        const s32 g = ch->m_GreenMana;
        if (g <= m_Current && g != m_Green) {
            m_GreenDelta = std::max(0, g - m_Green);
            m_Green = g;
        }
    }
    const f32 mx = f32(std::max(1, m_Max));
    // Depths of the two surfaces. With a maximum of 100, mana 80 and green 20, m is 29.4 and o is
    // 117.6, so the ordinary band is 88.2 high and the green one 29.4.
    const f32 m = (1 - f32(m_Current) / mx) * 147, o = (1 - f32(m_Green) / mx) * 147;
    m_Bands[0]->m_Target = m;
    m_Bands[1]->m_Target = o;
    // The waves are highest at half and flat at both ends; the empty case is set to zero outright
    // because the sine of a float pi is not exactly 0.
    for (auto& band : m_Bands) band->m_Amplitude = band->m_Target == 147 ? 0.0f : std::sin(kPi * band->m_Target / 147);
    m_Bands[0]->Update(dt, o - m);
    m_Bands[1]->Update(dt, 147 - o);
    SyncShards(o - m, 0);
    SyncShards(147 - o, 1);
    m_Badge = m_Green > 0 ? Rise(m_Badge, 2, dt) : Fall(m_Badge, 2, dt);
    if (!KryHudWindows::LevelUpWindow() && !KryHudWindows::Find(KryHudWindows::kCauldronControls)) m_PulseHold = false;
    UpdateManaBurn(dt);
    return true;
}

void KryGUIManaBall::DrawManaBurn() {
    Vek::Texture* t = m_GuiTexture.Get();
    KryCharacter* ch = Character();
    if (!t || !ch) return;
    const f32 A = m_BurnOverlay, T = TickTime(), Tp = T + 0.05f, tt = ch->m_BurnTimer, c = m_BurnClock;
    const f32 xs[3] = {-30, 0, 30};
    const f32 thresholds[3] = {0, T + 0.05f, 2 * T + 0.05f};
    for (f32 x : xs) t->DrawSprite(x, 87, 216, 0, 1, 1, 0, White(A));
    // Marks fill one after another. With T = 2 and the timer at 3, the first is full, the second
    // is at 0.95 / 2.05, about 0.46, and the third is not drawn.
    for (s32 k = 0; k < 3; ++k)
        if (tt > thresholds[k])
            t->DrawSprite(xs[k], 87, 217, 0, 1, 1, 0, White(std::min(Tp, tt - thresholds[k]) / Tp * A));
    if (A > 0) {
        BlendAdditive();
        // Different noise arguments keep the three glows from flickering in step.
        const f32 noise[3] = {Vek::PerlinNoise3D(c, 1 - c, c / 300), Vek::PerlinNoise3D(c, 3 * c, 4),
                              Vek::PerlinNoise3D(1 - c, 5, c / 200)};
        for (s32 k = 0; k < 3; ++k)
            if (tt > thresholds[k])
                t->DrawSprite(xs[k], 87, 218, 0, 4, 4, 0,
                              White((0.7f + 0.3f * noise[k]) * std::min(Tp, tt - thresholds[k]) / Tp * A));
        BlendAlpha();
    }
}

void KryGUIManaBall::DrawLiquid(const Vek::ClipRect& shown) {
    if (!m_GuiTexture.Get()) return;
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    BlendAlpha();
    // As the health orb's drawing, which may come first, leaves it.
    if (bar && bar->m_ChillLevel > 0) Vek::Graphics::SetTextureCombineMode(1);
    Vek::Graphics::TranslateTransform(0, 54);
    // The green band, opaque from its top, hides the blue one from a little
    // below there to the target's bottom, which it passes. Both are drawn
    // only where the disc samples the target.
    const KryManaBand& green = *m_Bands[1];
    // The limit counts from the blue band's own top: with tops at 29 and 117 it is 91. Another
    // green surface sprite lifts the limit, as it might let the blue show through.
    m_Bands[0]->Draw(green.m_SurfaceSprite == kGreenSurface ? green.Top() + 3 - m_Bands[0]->Top() : 1e30f, &shown);
    m_Bands[1]->Draw(1e30f, &shown);
}

bool KryGUIManaBall::Render(VekTime dt) {
    Vek::Texture* t = m_GuiTexture.Get();
    if (!t) return true;
    KryGUILowerBar* bar = KryGUILowerBar::Get();
    const Vek::Color tint = bar ? bar->m_Tint : Vek::Color(0xFFFFFFFFu);
    const f32 s = bar ? bar->m_ChillLevel : 0.0f;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // 2-4. The liquid in the orbs' target.
    TakeFrameLiquid();
    BlendAlpha();
    const GfxMatrix shaken = Vek::Graphics::GetTransform();
    // 5. At the anchor.
    const Vek::Point2D_f32 a = GetAnchor();
    Vek::Graphics::TranslateTransform(a.m_X, a.m_Y);
    const GfxMatrix local = Vek::Graphics::GetTransform();
    // Effects take screen positions, so they are drawn without the anchor's translation, which is
    // then put back for the sprites.
    auto effect = [&](KryHudEffect& fx, f32 x, f32 y, f32 alpha) {
        Vek::Graphics::SetTransform(shaken);
        fx.Draw(a.m_X + x, a.m_Y + y, alpha);
        Vek::Graphics::SetTransform(local);
    };
    effect(m_Back, 0, -80, 1);
    const f32 p = m_PulseScale, wx = m_Wide ? 18.0f : 7.0f;
    t->DrawSprite(-wx, -84, 221, p, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    t->DrawSprite(m_Wide ? 18.0f : 6.0f, -84, 222, -p, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    if (s > 0) {
        t->DrawSprite(-wx, -84, 833, p, 1, 1, 0, White(s));
        t->DrawSprite(m_Wide ? 18.0f : 6.0f, -84, 834, -p, 1, 1, 0, White(s));
    }
    DrawPlateAndLiquid(t, 224, tint, LiquidTarget(), m_LiquidSquare);
    BlendAdditive();
    t->DrawSprite(0, 0, 206, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    BlendAlpha();
    t->DrawSprite(0, 0, 225, 0, 1, 1, 0, tint);
    effect(m_Front, 0, 5, 1);
    t->DrawSprite(0, -99, 223, 0, 1, 1, 0, tint);
    if (s > 0) {
        t->DrawSprite(0, -99, 835, 0, 1, 1, 0, White(s));
        for (u32 n : {836u, 837u, 838u, 839u}) t->DrawSprite(0, 0, n, 0, 1, 1, 0, White(s));
    }
    effect(m_Eyes, 0, -98, 1);
    DrawGainPopup();
    // 14. The green badge.
    char text[16];
    Vek::Font* font = m_NumberFont.Get();
    const f32 f = m_Badge, b = BackOut(f);
    if (f > 0.001f) {
        Vek::Graphics::TranslateTransform(0, 80);
        Vek::Graphics::ScaleTransform(b, b);
        t->DrawSprite(36, 0, 794, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        t->DrawSprite(26, -1, 795, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        std::snprintf(text, sizeof(text), "%d", m_Green);
        if (font) font->RenderTextInRectScale({25, -20, 61, 3}, 0, 10, text, 1.2f, Vek::Color(0xFF32F032u));
        Vek::Graphics::SetTransform(local);
    }
    // 15. The numbers.
    Vek::Graphics::TranslateTransform(-26 * (f > 0.001f ? b : 0.0f), 0);
    t->DrawSprite(0, 80, 793, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    {
        char highest[16];
        // Shows the ordinary mana alone, since the badge carries the green part: 80 with 20 green
        // reads 60.
        std::snprintf(text, sizeof(text), "%d", m_Current - m_Green);
        std::snprintf(highest, sizeof(highest), "%d", m_Max);
        DrawPlateNumbers(font, text, Vek::Color(m_Current < m_Max ? 0xFFC8C8C8u : 0xFFFFFFFFu), highest,
                         Vek::Color(0xFFFFFFFFu));
    }
    // The separator between the two values.
    t->DrawSprite(1, 78, 796, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
    Vek::Graphics::SetTransform(local);
    // 16. The mana burn.
    DrawManaBurn();
    KryCharacter* ch = Character();
    const f32 T = TickTime();
    if (ch && ch->m_BurnTimer > 3 * T + 0.05f) effect(m_Flame, 0, 105, 2 * std::min(0.5f, ch->m_BurnTimer - 3 * T + 0.05f));
    Vek::Graphics::SetTransform(saved);
    return true;
}

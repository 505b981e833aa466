// The screen overlays that go with the orbs: the red vignette and the
// heartbeat of low health with the hit flash, the frost of a frozen hero
// and the HUD's chill tint, the poison vapours and the mage's hourglass.

#include "engine/core/root/easing.h"
#include "engine/core/root/root.h"
#include "engine/graphics/batch.h"
#include "engine/graphics/draw_primitives.h"
#include "engine/graphics/render_state.h"
#include "engine/graphics/transforms.h"
#include "engine/platform/media/sound.h"
#include "engine/platform/media/sound_manager.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/dungeon/kry_dung_ifaces.h"
#include "game/dungeon/kry_dungeon.h"
#include "game/hud/kry_gui_lower_bar.h"
#include "game/hud/kry_health_ball.h"

#include <algorithm>
#include <cmath>

using namespace KryHud;

namespace {

// Blends two packed colours channel by channel, alpha included, and cuts off the fraction: 255 to
// 204 at t = 0.5 gives 229. Keep t within 0..1, since a channel above 255 would spill into its
// neighbour when shifted back.
Vek::Color Lerp(u32 a, u32 b, f32 t) {
    auto ch = [&](s32 shift) {
        const f32 x = f32((a >> shift) & 255), y = f32((b >> shift) & 255);
        return u32(x + (y - x) * t) << shift;
    };
    return Vek::Color(ch(24) | ch(16) | ch(8) | ch(0));
}

f32 PoisonFade() {
    KryGUIHealthBall* h = KryGUIHealthBall::Get();
    return h ? h->m_PoisonFade : 0.0f;
}

}  // namespace

// Moves the two cold levels towards the hero's state; without a level or a hero both fall. Render
// takes m_Tint and m_Overlay from here, DrawFreezeOverlay takes m_FrozenLevel.
void KryGUILowerBar::UpdateFreeze(VekTime dt) {
    KryDungeon* level = KryDungeon::Get();
    KryDungObj* player = level ? level->GetPlayerObj() : nullptr;
    const bool frozen = player && player->IsFrozen();
    const bool slowed = player && player->IsSlowed();
    m_FrozenLevel = frozen ? Rise(m_FrozenLevel, 2, dt) : Fall(m_FrozenLevel, 2, dt);
    // A frozen hero counts as chilled too, so the tint also comes with a freeze alone.
    m_ChillLevel = (slowed || frozen) ? Rise(m_ChillLevel, 4, dt) : Fall(m_ChillLevel, 2, dt);
    m_Tint = Lerp(0xFFFFFFFFu, 0xFFCCFFFFu, m_ChillLevel);
    m_Overlay = Lerp(0xFF000000u, 0xFF00000Fu, m_ChillLevel);
    const f32 m = InOutQuad(1.0f - m_FrozenLevel);
    // The hook is called on every update: its first value grows with the frost, its second is true
    // once the hero has wholly thawed (m_FrozenLevel 0 gives m = 1).
    if (auto freeze = KryGetGameHooks().m_PeripheralFreeze) freeze(1.0f - m, m >= 1.0f);
}

// m_Heartbeat doubles as the sign that the sound is playing: it is set once a slot was got and
// cleared on stopping, so the sound is not started again every frame.
void KryGUILowerBar::UpdateHeartbeat(VekTime dt) {
    KryCharacter* ch = Character();
    KryvaneGame* game = Game();
    KryDungeon* level = KryDungeon::Get();
    bool low = false;
    if (ch && game) {
        const u32 maximum = ch->GetEffectiveMaxHitPoints();
        // Under a quarter of the maximum, or under 3 points whatever the maximum: of 100, 24 is
        // low and 25 is not; of 4, 2 is low though it is half.
        low = f32(ch->m_HitPoints) < f32(maximum) / 4.0f || ch->m_HitPoints < 3;
    }
    // The warning belongs to a level: a hero who reached the town after a
    // death stands there at 1 hit point, without it.
    const bool inTown = !level && KryFindInApp(KryClassNames::kTown);
    const bool allowed = low && m_Visible && !(level && level->m_CinematicMode) && !inTown;
    if (!allowed) {
        if (m_Heartbeat) {
            m_Heartbeat->Stop(m_HeartbeatInstance);
            m_Heartbeat = nullptr;
        }
    } else if (!m_Heartbeat && AudioAvailable()) {
        if (Vek::Sound* s = Vek::SoundManager::Get()->GetKeptSound(VekString("sound_kry\\heartbeat.ogg"))) {
            const s32 slot = s->Play(1.0f, 0.0f, true, 1.0f);
            // A negative slot means nothing started; m_Heartbeat then stays null and the next
            // frame tries again.
            if (slot >= 0) {
                m_Heartbeat = s;
                m_HeartbeatInstance = u32(slot);
            }
        }
    }
    // The phase runs from 0 to pi and starts over, so its sine in DrawScreenVignette is one swell
    // per beat.
    m_HeartbeatPhase += dt;
    if (m_HeartbeatPhase > kPi) m_HeartbeatPhase = 0;
    m_HitFlashTimer = std::max(0.0f, m_HitFlashTimer - dt);
    m_HitFlashLevel = m_HitFlashTimer > 0 ? Rise(m_HitFlashLevel, 15, dt) : Fall(m_HitFlashLevel, 2, dt);
    m_LowHealthLevel = allowed ? Rise(m_LowHealthLevel, 8, dt) : Fall(m_LowHealthLevel, 4, dt);
    // The four effects belong to the top, bottom, left and right edges in this order; they stand
    // still while both levels are 0.
    if (m_LowHealthLevel > 0 || m_HitFlashLevel > 0) {
        const f32 W = ScreenW(), H = ScreenH();
        m_LowHealthFx[0].Update(dt, W / 2, 0);
        m_LowHealthFx[1].Update(dt, W / 2, H);
        m_LowHealthFx[2].Update(dt, 0, H / 2 - 87);
        m_LowHealthFx[3].Update(dt, W, H / 2 - 87);
    }
}

void KryGUILowerBar::UpdatePoisonVapours(VekTime dt) {
    KryCharacter* ch = Character();
    const bool poisoned = ch && ch->m_PoisonTimer > 0;
    KryHudEffect* vapours[3] = {&m_VapourHigh, &m_Vapour, &m_VapourWide};
    for (KryHudEffect* v : vapours) {
        // A hidden bar resets its vapours at once, while those of a cured hero are only stopped;
        // Update still runs, so what is in the air can drift out.
        if (!m_Visible) {
            v->Reset(true);
            v->Stop();
        } else if (poisoned) {
            v->Play();
        } else {
            v->Stop();
        }
        v->Update(dt, 0, 0);
    }
}

void KryGUILowerBar::UpdateHourglassEffect(VekTime dt) {
    if (m_Hourglass.Exists()) m_Hourglass.Update(dt, ScreenW() / 2, ScreenH() / 2);
}

void KryGUILowerBar::DrawHourglassEffect() {
    if (!m_Hourglass.Exists()) return;
    m_Hourglass.Draw(ScreenW() / 2, ScreenH() / 2);
    BlendAlpha();
}

void KryGUILowerBar::DrawWidePoisonVapour() {
    if (m_VapourWide.Exists()) m_VapourWide.Draw(ScreenW() / 2, ScreenH() - 140, PoisonFade());
}

void KryGUILowerBar::DrawPoisonVapours() {
    const f32 a = m_Wide ? 100.0f : 50.0f, b = m_Wide ? 190.0f : 150.0f, H = ScreenH(), W = ScreenW();
    const f32 fade = PoisonFade();
    m_Vapour.Draw(a + b, H, fade);
    m_VapourHigh.Draw(a, H, fade);
    // The right side uses the same two effects mirrored: under this transform x lands at W - x.
    // Without the restore below, everything Render draws next would be flipped.
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    Vek::Graphics::TranslateTransform(W, 0);
    Vek::Graphics::ScaleTransform(-1, 1);
    m_Vapour.Draw(-b, H, fade);
    m_VapourHigh.Draw(0, H, fade);
    Vek::Graphics::SetTransform(saved);
    BlendAlpha();
}

void KryGUILowerBar::DrawFreezeOverlay() {
    Vek::Texture* t = m_Texture.Get();
    const f32 W = ScreenW(), H = ScreenH();
    // The same ease-out curve as Render's slide, so the frost ends at the top of the moving bar:
    // half shown gives s = 0.75 and an edge 105 units above the bottom.
    const f32 s = 1.0f - (1.0f - m_Shown) * (1.0f - m_Shown);
    const f32 f = InOutQuad(1.0f - m_FrozenLevel);
    Vek::Graphics::SetTexture(nullptr);
    Vek::Graphics::DrawRect(0, 0, W, H - 140 * s, 0, (u32(m_FrozenLevel * 15) << 24) | 0x106CEE);
    if (f < 1.0f && t) {
        // The frost grows by the alpha-test threshold instead of fading in: as the hero freezes f
        // sinks from 1 to 0, so the densest parts of the sprite show first and the thin ones last.
        Vek::Graphics::SetAlphaTest(true, u8(f * 255));
        t->DrawSprite(W / 2, 0, 815, 0, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        Vek::Graphics::SavedClip clip;
        Vek::Graphics::SetClipRect(nullptr);
        t->DrawSprite(0, H / 2, 815, -kPi / 2, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        t->DrawSprite(W, H / 2, 815, kPi / 2, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        t->DrawSprite(W / 2, H - 140 * s, 815, kPi, 1, 1, 0, Vek::Color(0xFFFFFFFFu));
        // The batch has to go out while the threshold still stands, or waiting sprites could be
        // drawn with the 5 set next.
        Vek::Graphics::FlushBatch();
        Vek::Graphics::SetAlphaTest(false, 5);
    }
}

void KryGUILowerBar::DrawScreenVignette() {
    Vek::Texture* t = m_Texture.Get();
    if (!t || (m_LowHealthLevel <= 0 && m_HitFlashLevel <= 0)) return;
    const f32 W = ScreenW(), H = ScreenH();
    const Vek::Color L = WithAlpha(0xFF0000, m_LowHealthLevel * 128 / 255.0f);
    const Vek::Color F = WithAlpha(0xFF0000, m_HitFlashLevel * 105 / 255.0f);
    // At the middle of a beat p is 1, which makes s 1.1 and takes the sprites' scale from 10 to 11
    // along the axis that swells.
    const f32 p = InOutQuad(std::sin(m_HeartbeatPhase)), s = 1.0f + p / 10.0f;
    const GfxMatrix saved = Vek::Graphics::GetTransform();
    // Scales about a point that stays where it is, so a border keeps to its screen edge while it
    // swells. Calls add to the current transform, hence the return to saved between the edges.
    auto stretch = [&](f32 cx, f32 cy, f32 sx, f32 sy) {
        Vek::Graphics::TranslateTransform(cx, cy);
        Vek::Graphics::ScaleTransform(sx, sy);
        Vek::Graphics::TranslateTransform(-cx, -cy);
    };
    BlendAlpha();
    // Top.
    stretch(0, 0, 1, s);
    t->DrawSprite(W / 2, 0, 1171, 0, 10, 10 + p, 0, L);
    if (m_HitFlashLevel > 0) {
        t->DrawSprite(W / 2, 0, 1171, 0, 10, 10 + p, 0, F);
        m_LowHealthFx[0].Draw(W / 2, 0, 0.5f * m_HitFlashLevel);
    }
    stretch(0, 0, 1, s);
    if (m_LowHealthLevel > 0) m_LowHealthFx[0].Draw(W / 2, 0, m_LowHealthLevel);
    Vek::Graphics::SetTransform(saved);
    // Left.
    stretch(0, 0, s, 1);
    t->DrawSprite(0, H / 2, 1172, 0, 10 + p, 12, 0, L);
    if (m_HitFlashLevel > 0) {
        t->DrawSprite(0, H / 2, 1172, 0, 10 + p, 12, 0, F);
        m_LowHealthFx[2].Draw(0, H / 2 - 87, 0.5f * m_HitFlashLevel);
    }
    Vek::Graphics::SetTransform(saved);
    // Right.
    stretch(W, 0, s, 1);
    t->DrawSprite(W, H / 2, 1172, kPi, 10 + p, 12, 0, L);
    if (m_HitFlashLevel > 0) {
        t->DrawSprite(W, H / 2, 1172, kPi, 10 + p, 12, 0, F);
        m_LowHealthFx[3].Draw(W, H / 2 - 87, 0.5f * m_HitFlashLevel);
    }
    Vek::Graphics::SetTransform(saved);
    // Bottom, above the slid-in bar.
    const f32 y = H - 128 * (1 - GetHideOffset());
    // With the bar fully shown GetHideOffset is 0 and this border lies at H - 128; it moves down
    // with the bar.
    stretch(0, y, 1, s);
    t->DrawSprite(W / 2, y, 1171, kPi, 10, 10 + p, 0, L);
    if (m_HitFlashLevel > 0) {
        t->DrawSprite(W / 2, y, 1171, kPi, 10, 10 + p, 0, F);
        m_LowHealthFx[1].Draw(W / 2, y, 0.5f * m_HitFlashLevel);
    }
    Vek::Graphics::SetTransform(saved);
    BlendAlpha();
}

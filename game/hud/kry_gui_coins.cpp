/*
 * Moves and draws the coins that a golden shower hands over, and lets the rest of the game reach
 * them and the counters through hook slots. KryInstallHudCoins fills the slots; a coin then comes
 * in through KryHudTakeFlyingCoin, is moved by Update, drawn by Render and freed on arrival or by
 * Clear. The list holds plain pointers, so a coin in it has to be released exactly once. Without a
 * HUD layer the hooks do nothing.
 */
#include "game/hud/kry_gui_coins.h"

#include "engine/graphics/textures/texture.h"
#include "game/app/kry_game_hooks.h"
#include "game/gui/widgets/kry_flying_sprite.h"
#include "game/hud/kry_gui_layer.h"
#include "game/hud/kry_hud_common.h"
#include "game/spells/kry_golden_shower.h"

#include <algorithm>

namespace {

// The coin's current position: m_State[0], m_State[1]; its progress: m_Time.
f32& PosX(KryGoldenShowerParticle* c) { return c->m_State[0]; }
f32& PosY(KryGoldenShowerParticle* c) { return c->m_State[1]; }

// The texture is let go of first, so a record goes back to the pool without one.
void Release(KryGoldenShowerParticle* coin) {
    coin->m_Texture = nullptr;
    KryGoldenShowerParticle::Free(coin);
}

// Keeps the longer of the running and the requested time: with 2 s left, a request for 0.5 s
// changes nothing. KryGUICounters::Update counts the timer down.
void LightCounter(u32 counter, f32 seconds) {
    if (KryGUILayer* layer = KryGUILayer::Get())
        layer->m_Counters.m_ShowTimer[counter] = std::max(layer->m_Counters.m_ShowTimer[counter], seconds);
}

void LightGoldCounter(f32 seconds) { LightCounter(0, seconds); }

void LightKeyCounter(f32 seconds) { LightCounter(1, seconds); }

// A star (1) or golden key (2) flying to the key counter, which stays shown meanwhile.
bool FlyCollectible(u32 kind, u32, f32 fromX, f32 fromY, f32 toX, f32 toY, f32 delay) {
    KryGUILayer* layer = KryGUILayer::Get();
    if (!layer || (kind != 1 && kind != 2)) return false;
    Vek::RefPtr<KryFlyingCollectible> flight(
        new KryFlyingCollectible(delay, VekString(kind == 1 ? "star" : "key"), s8(kind), fromX, fromY, toX, toY));
    layer->InsertObject(flight.Get(), VEK_GROUP_DEFAULT);
    LightKeyCounter(2.0f);
    return true;
}

}  // namespace

void KryGUIFlyingCoins::Add(KryGoldenShowerParticle* coin) {
    if (!coin) return;
    PosX(coin) = coin->m_StartX;
    PosY(coin) = coin->m_StartY;
    m_Coins.push_back(coin);
}

void KryGUIFlyingCoins::Update(f32 dt) {
    // Backwards, so that erasing coin i shifts only coins already moved in this pass.
    for (size_t i = m_Coins.size(); i-- > 0;) {
        KryGoldenShowerParticle* c = m_Coins[i];
        // The clamp ends on exactly 1, which the equality test below relies on.
        c->m_Time = std::min(1.0f, c->m_Time + dt);
        const f32 e = KryHud::InOutQuad(c->m_Time), u = 1.0f - e;
        // A quadratic curve whose control point is the end bent by the coin's values.
        const f32 cx = c->m_TargetX + c->m_ValueA, cy = c->m_TargetY + c->m_ValueB;
        // Halfway, at e = 0.5, the start and the end weigh a quarter each and the control point
        // half.
        PosX(c) = c->m_StartX * u * u + cx * 2 * e * u + c->m_TargetX * e * e;
        PosY(c) = c->m_StartY * u * u + cy * 2 * e * u + c->m_TargetY * e * e;
        if (c->m_Time == 1.0f) {
            Release(c);
            m_Coins.erase(m_Coins.begin() + std::ptrdiff_t(i));
        }
    }
}

void KryGUIFlyingCoins::Render() const {
    for (size_t i = m_Coins.size(); i-- > 0;) {
        KryGoldenShowerParticle* c = m_Coins[i];
        if (!c->m_Texture) continue;
        const f32 t = c->m_Time;
        // The swell: p goes up until t = 0.5 and back down, so the scale runs from 1 to 1.5 and
        // back, times the coin's own.
        const f32 p = t < 0.5f ? KryHud::InOutQuad(2 * t) : KryHud::InOutQuad(2 - 2 * t);
        const f32 scale = (0.5f * p + 1.0f) * c->m_Scale;
        // How transparent it is: it appears within a tenth and fades over the last third.
        const f32 o = std::clamp(t <= 0.1f ? 1.0f - 10.0f * t : std::max(0.0f, t - 0.7f) * 3.3f, 0.0f, 1.0f);
        // At t = 0.05, o is 0.5 and alpha 128; between 0.1 and 0.7 the coin is opaque.
        const u32 alpha = 255u - u32(u8(o * 255.0f));
        c->m_Texture->DrawSprite(PosX(c), PosY(c), c->m_Sprite, 0, scale, scale, 0,
                                 Vek::Color((alpha << 24) | 0xFFFFFFu));
    }
}

void KryGUIFlyingCoins::Clear() {
    for (KryGoldenShowerParticle* c : m_Coins) Release(c);
    m_Coins.clear();
}

bool KryHudTakeFlyingCoin(KryGoldenShowerParticle* coin) {
    KryGUILayer* layer = KryGUILayer::Get();
    if (!layer || !coin) return false;
    layer->m_Coins.Add(coin);
    return true;
}

void KryInstallHudCoins() {
    KryGameHooks& hooks = KryGetGameHooks();
    hooks.m_AddFlyingCoin = &KryHudTakeFlyingCoin;
    // A chalice picked up lights the gold counter while its coins fly.
    hooks.m_SetGoldHighlight = &LightGoldCounter;
    hooks.m_PulseGoldCounter = &LightGoldCounter;
    hooks.m_PulseKeyCounter = &LightKeyCounter;
    hooks.m_FlyCollectible = &FlyCollectible;
}

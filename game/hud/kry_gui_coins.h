#pragma once
// The golden-shower coins of the HUD layer: records that the showers of the
// dungeon and of the cauldron hand over, moved along a bent curve from their
// start to their end over one second, drawn with a swell and a fade, and
// returned to their pool when they arrive.

#include "engine/core/types.h"

#include <vector>

struct KryGoldenShowerParticle;

class KryGUIFlyingCoins {
public:
    KryGUIFlyingCoins() = default;
    KryGUIFlyingCoins(const KryGUIFlyingCoins&) = delete;
    KryGUIFlyingCoins& operator=(const KryGUIFlyingCoins&) = delete;
    ~KryGUIFlyingCoins() { Clear(); }

    // Takes the coin over; its position starts at its start point.
    void Add(KryGoldenShowerParticle* coin);
    // Moves every coin; a coin whose progress reaches 1 goes back to its pool.
    void Update(f32 dt);
    void Render() const;
    // Every coin back to its pool.
    void Clear();
    size_t Count() const { return m_Coins.size(); }
    const std::vector<KryGoldenShowerParticle*>& Coins() const { return m_Coins; }

private:
    std::vector<KryGoldenShowerParticle*> m_Coins;
};

// The HUD layer takes the coin over; false (the coin not taken) without one.
bool KryHudTakeFlyingCoin(KryGoldenShowerParticle* coin);

// Fills the game root's slots through which the showers reach the coins and
// the gold counter's highlight.
void KryInstallHudCoins();

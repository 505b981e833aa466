#pragma once
// The burst of coins that flies from a large gold pile to the HUD's gold
// counter when the hero picks the pile up; it credits the gold one second
// after it appeared, or when it goes if that comes first.

#include "engine/graphics/textures/texture.h"
#include "game/dungeon/objects/kry_dung_obj.h"

// One flying coin: the HUD layer animates, draws and releases it.
struct KryGoldenShowerParticle {
    static KryGoldenShowerParticle* Alloc();
    static void Free(KryGoldenShowerParticle* coin);
    // Cleared, its scale drawn from [0.9, 1.1), the value after the sprite 1.0.
    void Init();

    Vek::RefPtr<Vek::Texture> m_Texture;
    f32 m_StartX = 0, m_StartY = 0;
    f32 m_ValueA = 0, m_ValueB = 0;
    f32 m_TargetX = 0, m_TargetY = 0;
    f32 m_Scale = 1.0f;
    u32 m_Sprite = 0;
    f32 m_One = 1.0f;
    // The HUD's animation state.
    f32 m_Time = 0;
    f32 m_State[4] = {};
};

class KryGoldenShowerObj : public KryDungObj {
    VEK_DECLARE_CLASS(KryGoldenShowerObj)
    static constexpr u32 kPoolChunk = 4;
    static constexpr u32 kCoinSprite = 376;
    explicit KryGoldenShowerObj(u16 coins = 10, u16 amount = 0, f32 startSpreadX = 0, f32 startSpreadY = 0,
                                f32 coinA = 0, f32 coinB = 0, f32 targetOffsetX = 0, f32 targetOffsetY = 0,
                                f32 targetSpreadX = 0, f32 targetSpreadY = 0);
    // Credits the gold that is still due.
    ~KryGoldenShowerObj() override;
    static void* operator new(size_t size);
    static void operator delete(void* p);

    // Credits the amount once.
    void GrantGold();
    void Update(VekTime dt, KryDungeonBase* dungeon) override;
    bool Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) override;

    f32 m_StartSpreadX, m_StartSpreadY;
    f32 m_CoinA, m_CoinB;
    f32 m_TargetOffsetX, m_TargetOffsetY;
    f32 m_TargetSpreadX, m_TargetSpreadY;
    f32 m_Elapsed = 0;
    f32 m_SpawnTimer = 0;
    u16 m_CoinsLeft;
    u16 m_Amount;
};

// One frame of a burst of coins from the screen point (x, y): while the spawn
// timer is due and coins are left, a coin goes to `add` (freed when it
// refuses). The pairs: start spread, bend of the curve, target offset and
// target spread.
void KryEmitFlyingCoins(f32 dt, f32& spawnTimer, u16& coinsLeft, Vek::Texture* texture, f32 x, f32 y,
                        const f32 pairs[8], bool (*add)(KryGoldenShowerParticle*));

// The shower of a gold pile of size 4 or 5 picked up at the point.
KryGoldenShowerObj* KryStartGoldenShower(KryDungeonBase* dungeon, u8 size, u16 amount, f32 x, f32 y);

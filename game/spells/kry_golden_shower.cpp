#include "game/spells/kry_golden_shower.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/spells/kry_spell_kit.h"

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryGoldenShowerObj, "KryGoldenShowerObj",
                    Vek::ClassSpec<KryGoldenShowerObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

Vek::Allocator<KryGoldenShowerObj, KryGoldenShowerObj::kPoolChunk>& ShowerPool() {
    static Vek::Allocator<KryGoldenShowerObj, KryGoldenShowerObj::kPoolChunk> pool;
    return pool;
}

Vek::Allocator<KryGoldenShowerParticle, 32>& CoinPool() {
    static Vek::Allocator<KryGoldenShowerParticle, 32> pool;
    return pool;
}

f32 Draw01() { return Vek::GetRandomEngine().NextFloat01(); }

}  // namespace

KryGoldenShowerParticle* KryGoldenShowerParticle::Alloc() { return CoinPool().New(); }

void KryGoldenShowerParticle::Free(KryGoldenShowerParticle* coin) { CoinPool().Delete(coin); }

void KryGoldenShowerParticle::Init() {
    *this = KryGoldenShowerParticle();
    m_Scale = Vek::RandFloat(0.9f, 1.1f);
    m_One = 1.0f;
}

KryGoldenShowerObj::KryGoldenShowerObj(u16 coins, u16 amount, f32 startSpreadX, f32 startSpreadY, f32 coinA, f32 coinB,
                                       f32 targetOffsetX, f32 targetOffsetY, f32 targetSpreadX, f32 targetSpreadY)
    : m_StartSpreadX(startSpreadX), m_StartSpreadY(startSpreadY), m_CoinA(coinA), m_CoinB(coinB),
      m_TargetOffsetX(targetOffsetX), m_TargetOffsetY(targetOffsetY), m_TargetSpreadX(targetSpreadX),
      m_TargetSpreadY(targetSpreadY), m_CoinsLeft(coins), m_Amount(amount) {
    m_Radius = 20.0f;
    m_Flags = 0x1840;
}

KryGoldenShowerObj::~KryGoldenShowerObj() { GrantGold(); }

void* KryGoldenShowerObj::operator new(size_t) { return ShowerPool().Allocate(); }

void KryGoldenShowerObj::operator delete(void* p) { ShowerPool().Free(p); }

void KryGoldenShowerObj::GrantGold() {
    if (m_Amount == 0) return;
    if (KryCharacter* ch = Character()) {
        ch->AddGold(m_Amount);
        ch->UpdateSlotPurchaseHint();
    }
    m_Amount = 0;
}

void KryGoldenShowerObj::Update(VekTime dt, KryDungeonBase* dungeon) {
    m_Elapsed += dt;
    if (m_Amount != 0 && m_Elapsed > 1.0f) GrantGold();
    if (m_CoinsLeft == 0) {
        if (dungeon) dungeon->RemoveObject(this, 0);
        return;
    }
    if (!dungeon) return;
    m_SpawnTimer -= dt;
    const auto add = KryGetGameHooks().m_AddFlyingCoin;
    const Vek::Point2D_f32 screen = dungeon->WorldToScreen(m_X, m_Y);
    while (m_SpawnTimer <= 0 && m_CoinsLeft > 0) {
        --m_CoinsLeft;
        KryGoldenShowerParticle* coin = KryGoldenShowerParticle::Alloc();
        coin->Init();
        coin->m_Texture = dungeon->m_DungeonTexture;
        coin->m_Sprite = kCoinSprite;
        coin->m_StartX = screen.m_X + Draw01() * m_StartSpreadX;
        coin->m_StartY = screen.m_Y + Draw01() * m_StartSpreadY;
        coin->m_ValueA = m_CoinA;
        coin->m_ValueB = m_CoinB;
        coin->m_TargetX = screen.m_X + m_TargetOffsetX + Draw01() * m_TargetSpreadX;
        coin->m_TargetY = screen.m_Y + m_TargetOffsetY + Draw01() * m_TargetSpreadY;
        // The HUD layer takes the coin over; without it the coin goes at once.
        if (!add || !add(coin)) KryGoldenShowerParticle::Free(coin);
        m_SpawnTimer = 0.2f * Draw01() - 0.15f;
    }
}

bool KryGoldenShowerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    io.U16(m_CoinsLeft).U16(m_Amount).F32(m_Elapsed).F32(m_StartSpreadX).F32(m_StartSpreadY).F32(m_CoinA).F32(m_CoinB);
    io.F32(m_TargetOffsetX).F32(m_TargetOffsetY).F32(m_TargetSpreadX).F32(m_TargetSpreadY);
    return io.Ok();
}

KryGoldenShowerObj* KryStartGoldenShower(KryDungeonBase* dungeon, u8 size, u16 amount, f32 x, f32 y) {
    if (!dungeon || (size != 4 && size != 5)) return nullptr;
    Vek::RefPtr<KryGoldenShowerObj> shower(
        new KryGoldenShowerObj(size == 4 ? 48 : 72, amount, 20, 15, 40, 40, 150, -150, 70, 60));
    shower->SetPos(x, y);
    if (!dungeon->AddObject(shower.Get(), false)) return nullptr;
    if (auto highlight = KryGetGameHooks().m_SetGoldHighlight) highlight(2.0f);
    return shower.Get();
}

/*
 * Pays out picked-up gold and throws a burst of coins from the pile's place on the screen.
 * KryStartGoldenShower builds the object and hands it to the dungeon; from then on Update credits
 * the gold, releases coins through the game hook and asks for its own removal once the coin count
 * is zero. Gold and coins run independently: m_Amount falls to zero when it is paid, m_CoinsLeft
 * as coins are thrown.
 */
#include "game/spells/kry_golden_shower.h"

#include "engine/core/root/allocator.h"
#include "engine/core/root/random.h"
#include "engine/particles/particle_io.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/dungeon/kry_dungeon_base.h"
#include "game/dungeon/objects/kry_saved_place.h"
#include "game/spells/kry_spell_kit.h"

using namespace KrySpellKit;

VEK_IMPLEMENT_CLASS(KryGoldenShowerObj, "KryGoldenShowerObj",
                    Vek::ClassSpec<KryGoldenShowerObj>().UnnamedOnly().Base<KryDungObj>())

namespace {

// Built on first use, so a shower can be allocated without depending on the start-up order of
// other statics.
Vek::Allocator<KryGoldenShowerObj, KryGoldenShowerObj::kPoolChunk>& ShowerPool() {
    static Vek::Allocator<KryGoldenShowerObj, KryGoldenShowerObj::kPoolChunk> pool;
    return pool;
}

Vek::Allocator<KryGoldenShowerParticle, 32>& CoinPool() {
    static Vek::Allocator<KryGoldenShowerParticle, 32> pool;
    return pool;
}

f32 Draw01() { return Vek::GetRandomEngine().NextFloat01(); }

// The two chalices' showers: 48 and 72 coins.
constexpr s32 kSmallShowerCoins = 48, kLargeShowerCoins = 72;
constexpr f32 kLongestShower = 3600.0f;

}  // namespace

KryGoldenShowerParticle* KryGoldenShowerParticle::Alloc() { return CoinPool().New(); }

void KryGoldenShowerParticle::Free(KryGoldenShowerParticle* coin) { CoinPool().Delete(coin); }

// Assigning a default coin also lets go of a texture the coin still held, so this has to run
// before the caller fills in its fields.
void KryGoldenShowerParticle::Init() {
    *this = KryGoldenShowerParticle();
    m_Scale = Vek::RandFloat(0.9f, 1.1f);
    m_One = 1.0f;
}

void KryEmitFlyingCoins(f32 dt, f32& spawnTimer, u16& coinsLeft, Vek::Texture* texture, f32 x, f32 y,
                        const f32 pairs[8], bool (*add)(KryGoldenShowerParticle*)) {
    spawnTimer -= dt;
    // The timer is set anew below, not added to: 0.2 * r - 0.15 lies in [-0.15, 0.05), so about
    // three draws in four keep the loop going. A draw of 0.5 gives -0.05 and another coin in this
    // frame, 0.9 gives 0.03 and a short wait.
    while (spawnTimer <= 0 && coinsLeft > 0) {
        // Counted before the hook is asked, so a refused coin is used up too and the burst still
        // ends when nobody takes the coins.
        --coinsLeft;
        KryGoldenShowerParticle* coin = KryGoldenShowerParticle::Alloc();
        coin->Init();
        coin->m_Texture = texture;
        coin->m_Sprite = KryGoldenShowerObj::kCoinSprite;
        coin->m_StartX = x + Draw01() * pairs[0];
        coin->m_StartY = y + Draw01() * pairs[1];
        coin->m_ValueA = pairs[2];
        coin->m_ValueB = pairs[3];
        // The spread runs one way from the offset: with x = 100, offset 150 and spread 70 the
        // target lies from 250 up to 320.
        coin->m_TargetX = x + pairs[4] + Draw01() * pairs[6];
        coin->m_TargetY = y + pairs[5] + Draw01() * pairs[7];
        // Without a taker the coin goes at once.
        if (!add || !add(coin)) KryGoldenShowerParticle::Free(coin);
        spawnTimer = 0.2f * Draw01() - 0.15f;
    }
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

// Zeroing the amount makes a second call do nothing, which lets both Update and the destructor
// call this without paying twice.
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
    // Converted again each frame, so later coins still start at the pile when the view has moved.
    const Vek::Point2D_f32 screen = dungeon->WorldToScreen(m_X, m_Y);
    const f32 pairs[8] = {m_StartSpreadX,   m_StartSpreadY,   m_CoinA,          m_CoinB,
                          m_TargetOffsetX, m_TargetOffsetY, m_TargetSpreadX, m_TargetSpreadY};
    KryEmitFlyingCoins(dt, m_SpawnTimer, m_CoinsLeft, dungeon->m_DungeonTexture.Get(), screen.m_X, screen.m_Y, pairs,
                       KryGetGameHooks().m_AddFlyingCoin);
}

bool KryGoldenShowerObj::Serialize(Vek::ObjectSerializator* ser, KryDungeonBase* dungeon) {
    if (!KryDungObj::Serialize(ser, dungeon)) return false;
    Vek::BlockIO io(ser);
    // An amount already paid is saved as zero and is not paid again after loading. The spawn timer
    // is not written.
    io.U16(m_CoinsLeft).U16(m_Amount).F32(m_Elapsed).F32(m_StartSpreadX).F32(m_StartSpreadY).F32(m_CoinA).F32(m_CoinB);
    io.F32(m_TargetOffsetX).F32(m_TargetOffsetY).F32(m_TargetSpreadX).F32(m_TargetSpreadY);
    if (!io.Ok()) return false;
    // A shower of the largest chalice, its coins flying over the screen.
    KrySavedRange check(io.Loading(), "KryGoldenShowerObj::Serialize");
    check.Int("coins left", m_CoinsLeft, 0, kLargeShowerCoins).Real("elapsed", m_Elapsed, 0, kLongestShower);
    for (f32 v : {m_StartSpreadX, m_StartSpreadY, m_CoinA, m_CoinB, m_TargetOffsetX, m_TargetOffsetY, m_TargetSpreadX,
                  m_TargetSpreadY})
        check.Place("coin path", v);
    return check.Ok();
}

KryGoldenShowerObj* KryStartGoldenShower(KryDungeonBase* dungeon, u8 size, u16 amount, f32 x, f32 y) {
    if (!dungeon || (size != 4 && size != 5)) return nullptr;
    // If AddObject refuses and this is the last reference, the destructor still credits the
    // amount, so a null result from there does not mean unpaid gold. The early return above pays
    // nothing.
    Vek::RefPtr<KryGoldenShowerObj> shower(new KryGoldenShowerObj(
        u16(size == 4 ? kSmallShowerCoins : kLargeShowerCoins), amount, 20, 15, 40, 40, 150, -150, 70, 60));
    shower->SetPos(x, y);
    if (!dungeon->AddObject(shower.Get(), false)) return nullptr;
    if (auto highlight = KryGetGameHooks().m_SetGoldHighlight) highlight(2.0f);
    return shower.Get();
}

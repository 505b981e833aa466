// Ring shockwaves on the game level: a delayed ring waits unseen, then
// grows and hits each object inside its disc once and nothing after it is
// full grown; the hero's rings leave him alone; the sizes and glows by kind
// and side; a ring of damage 0 still knocks back; ice slows, then freezes,
// and starts a smaller ring at an icicle; records read back and a bad one
// is refused; the cards' part in the rings: the demonic ring's fire, the
// sword storm's swing with the whetstone, and the boots' dodge; the town
// portal's return bonuses (a ring, a divine shield, gold refunded).

#include "game/app/character/kry_card_interface.h"
#include "game/app/character/kry_character.h"
#include "game/app/kry_game_hooks.h"
#include "game/app/kryvane_game.h"
#include "game/cards/kry_card.h"
#include "game/cards/kry_card_params.h"
#include "game/objects/kry_drop_obj.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_shockwave.h"
#include "game/objects/kry_swist_obj.h"
#include "game/objects/kry_throw_control.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

namespace KryTest {
namespace {

class Rings : public ObjectsTest {
protected:
    KryShockwave2Obj* Ring(u8 kind, s32 size, u32 flags, u8 damage, s32 side, f32 delay, f32 x = 600, f32 y = 400,
                           f32 radiusAdd = 0) {
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), kind, size, flags, damage, side, delay, radiusAdd, 0, -1.0f, x, y);
        return Add(ring.Get());
    }
    // Throws under way in the level.
    size_t Throws() { return All<KryThrowControlObj>().size(); }
    void TearDown() override {
        if (m_Hero) m_Hero->ResetCardsAndSlots();
        KryGetGameHooks().m_StopCardFlash = m_SavedStop;
        KryGetGameHooks().m_FlashCard = m_SavedFlash;
        ObjectsTest::TearDown();
    }
    // The hero's card of the id at the variant state, in slot 0.
    IKryCard* SlottedCard(u32 id, u8 state) {
        IKryCard* card = m_Hero->GetCardById(id);
        if (!card) card = m_Hero->CreateCard(id);
        if (!card) return nullptr;
        card->CreateRandomVariant(0, state, Vek::GetRandomEngine());
        card->SetSlot(0);
        return card;
    }
    // The successes of n draws at one in ten (with the fixed seed), or none.
    static void ExpectOneInTen(size_t hits, size_t n, bool drawn) {
        if (!drawn) {
            EXPECT_EQ(hits, 0u);
            return;
        }
        EXPECT_GT(hits, n / 40);
        EXPECT_LT(hits, n / 4);
    }
    void (*m_SavedStop)(u32) = KryGetGameHooks().m_StopCardFlash;
    void (*m_SavedFlash)(u32) = KryGetGameHooks().m_FlashCard;
};

// An object that only tells the poison it was given.
class PoisonProbe : public KryDungObj {
public:
    bool Poison(KryDungObj*, u8 ticks, KryDungeonBase*, bool) override {
        m_Ticks = ticks;
        return true;
    }
    s32 m_Ticks = -1;
};

TEST_F(Rings, ADelayedRingWaitsUnseenThenHitsEachObjectOfItsDiscOnce) {
    KryMonsterObj* near = Place(301, 700, 400, 10);
    KryMonsterObj* walker = Place(301, 950, 400, 10);
    KryMonsterObj* late = Place(301, 960, 420, 10);
    ASSERT_TRUE(near && walker && late);
    KryShockwave2Obj* ring = Ring(0, 3, 0, 1, 1, 0.3f);
    ASSERT_TRUE(ring);
    Vek::RefPtr<KryShockwave2Obj> hold(ring);
    EXPECT_FLOAT_EQ(ring->m_Radius, 250.0f);
    EXPECT_FLOAT_EQ(ring->m_Speed, 600.0f / 250.0f);
    Step(ring, 0.1f, 2);
    EXPECT_NEAR(ring->Delay(), 0.1f, 1e-4f);
    EXPECT_EQ(ring->GetRingRadius(), 0.0f);
    EXPECT_EQ(near->m_Hearts, 10);
    // The delay runs out; the wave starts and its front passes the monster.
    Step(ring, 0.1f, 4);
    EXPECT_GT(ring->GetRingRadius(), 140.0f);
    EXPECT_EQ(near->m_Hearts, 9);
    // One that walks into the disc behind the front is still hit, once.
    walker->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
    m_Dungeon->MoveObject(walker, -300, 20);
    Step(ring, 0.02f, 3);
    EXPECT_EQ(walker->m_Hearts, 9);
    EXPECT_EQ(near->m_Hearts, 9);
    // Full grown it hits nothing more and goes at 1.25.
    Step(ring, 0.05f, 3);
    ASSERT_GE(ring->m_Progress, 1.0f);
    late->m_Flags &= ~u32(kDungObjCollideWalls | kDungObjSolid);
    m_Dungeon->MoveObject(late, -340, -20);
    Step(ring, 0.01f, 1);
    EXPECT_EQ(late->m_Hearts, 10);
    Step(ring, 0.05f, 3);
    EXPECT_FALSE(ring->IsInGrid());
}

TEST_F(Rings, TheHerosRingsLeaveHimAloneAndTheirSizeGrowsByTheBonusForTheFirstKinds) {
    m_Obj->SetPos(600, 400);
    KryvaneGame* game = KryObj::Game();
    ASSERT_TRUE(game);
    game->m_PassiveBonus.AddFloat(KryPassiveBonusRecord::kShockSizeBonus, 0.2f);
    struct Case {
        u8 m_Kind;
        s32 m_Size, m_Side;
        f32 m_RadiusAdd, m_Radius;
        bool m_Glow;
    };
    for (const Case& c : {Case{0, 3, 2, 0, 300, false}, Case{1, 3, 2, 0, 300, true}, Case{5, 3, 2, 0, 250, true},
                          Case{1, 3, 1, 0, 250, true}, Case{13, 0, 2, 500, 500, true}, Case{6, 4, 1, 0, 350, false},
                          Case{8, 2, 2, 0, 150, false}}) {
        SCOPED_TRACE(int(c.m_Kind));
        KryShockwave2Obj* ring = Ring(c.m_Kind, c.m_Size, 0, 1, c.m_Side, 0, 600, 400, c.m_RadiusAdd);
        ASSERT_TRUE(ring);
        EXPECT_FLOAT_EQ(ring->m_Radius, c.m_Radius);
        EXPECT_EQ((ring->m_Flags & KryShockwave2Obj::kAdditivePass) != 0, c.m_Glow);
        EXPECT_EQ(ring->IsTracked(m_Obj.Get()), c.m_Side == 2);
        Remove(ring);
    }
    // A ring of the hero's grows over him and he keeps his health; a
    // monsters' ring hurts him.
    const s32 before = m_Hero->m_HitPoints;
    KryShockwave2Obj* own = Ring(0, 3, 0, 1, 2, 0);
    Vek::RefPtr<KryShockwave2Obj> holdOwn(own);
    Step(own, 0.05f, 10);
    EXPECT_EQ(m_Hero->m_HitPoints, before);
    KryShockwave2Obj* foe = Ring(0, 3, 0, 1, 1, 0);
    Vek::RefPtr<KryShockwave2Obj> holdFoe(foe);
    Step(foe, 0.05f, 10);
    EXPECT_LT(m_Hero->m_HitPoints, before);
}

TEST_F(Rings, ARingOfNoDamageStillKnocksBackAndAStunRingStunsWhatItCannotThrow) {
    struct Case {
        u32 m_Flags;
        size_t m_Throws;
    };
    for (const Case& c : {Case{0, 0}, Case{KryShockwave2Obj::kKnockAlways, 1}, Case{KryShockwave2Obj::kKnockFar, 1}}) {
        SCOPED_TRACE(c.m_Flags);
        KryMonsterObj* m = Place(101, 700, 400, 10);
        ASSERT_TRUE(m);
        KryShockwave2Obj* ring = Ring(6, 3, c.m_Flags, 0, 2, 0);
        Vek::RefPtr<KryShockwave2Obj> hold(ring);
        Step(ring, 0.02f, 10);
        EXPECT_TRUE(ring->IsTracked(m));
        EXPECT_EQ(m->m_Hearts, 10);
        EXPECT_EQ(Throws(), c.m_Throws);
        OnlyHero();
    }
    // A stun ring stuns a monster that cannot be thrown.
    KryMonsterObj* m = Place(301, 700, 400, 10);
    ASSERT_FALSE(m->IsThrowable());
    KryShockwave2Obj* ring = Ring(0, 3, KryShockwave2Obj::kKnockAlways | KryShockwave2Obj::kStun, 0, 2, 0);
    Vek::RefPtr<KryShockwave2Obj> hold(ring);
    Step(ring, 0.02f, 10);
    EXPECT_EQ(Throws(), 0u);
    EXPECT_TRUE(m->IsStunned());
}

TEST_F(Rings, IceSlowsThenFreezesAndAStrongIceRingStartsAWeakerOneAtAnIcicle) {
    KryMonsterObj* m = Place(301, 700, 400, 10);
    ASSERT_TRUE(m);
    for (bool frozen : {false, true}) {
        KryShockwave2Obj* ring = Ring(2, 3, 0, 1, 2, 0);
        Vek::RefPtr<KryShockwave2Obj> hold(ring);
        Step(ring, 0.05f, 10);
        ASSERT_TRUE(ring->IsTracked(m));
        EXPECT_TRUE(m->IsSlowed() || frozen);
        EXPECT_EQ(m->IsFrozen(), frozen);
        Remove(ring);
    }
    OnlyHero();
    struct Case {
        s32 m_Size;
        f32 m_RadiusAdd, m_Distance;
        bool m_Chain;
    };
    // A ring of size index 2 starts none (it is the size a chain starts);
    // nor does one whose own centre lies within 200 units of the icicle.
    for (const Case& c : {Case{3, 0, 240, true}, Case{2, 100, 240, false}, Case{3, 0, 90, false}}) {
        SCOPED_TRACE(c.m_Distance);
        KryDungObj* icicle = m_Dungeon->SpawnIcicle(10.0f, 50.0f, 20, 5.0f, 900, 400);
        ASSERT_TRUE(icicle);
        Vek::RefPtr<KryDungObj> holdIcicle(icicle);
        const Vek::Point2D_f32 at = icicle->GetPos();
        KryShockwave2Obj* ring = Ring(2, c.m_Size, 0, 1, 2, 0, at.m_X - c.m_Distance, at.m_Y, c.m_RadiusAdd);
        Vek::RefPtr<KryShockwave2Obj> hold(ring);
        for (int i = 0; i < 40 && !ring->IsTracked(icicle); ++i) Step(ring, 0.02f, 1);
        ASSERT_TRUE(ring->IsTracked(icicle));
        std::vector<KryShockwave2Obj*> rings = All<KryShockwave2Obj>();
        std::erase(rings, ring);
        ASSERT_EQ(rings.size(), c.m_Chain ? 1u : 0u);
        if (c.m_Chain) {
            EXPECT_EQ(rings[0]->m_SizeIndex, c.m_Size - 1);
            EXPECT_EQ(rings[0]->GetPos(), at);
            EXPECT_EQ(rings[0]->m_Kind, 2);
        }
        OnlyHero();
    }
}

TEST_F(Rings, ARecordReadsBackAndOneWithMoreTrackedObjectsThanBytesIsRefused) {
    KryShockwave2Obj* ring = Ring(11, 4, 0x81, 3, 2, 0.5f);
    ASSERT_TRUE(ring);
    ring->m_FreezeChance = 0.25f;
    ring->m_KnockDistance = 150.0f;
    Vek::RefPtr<KryShockwave2Obj> copy = CopyByRecord(ring);
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->m_Radius, ring->m_Radius);
    EXPECT_FLOAT_EQ(copy->m_Progress, -0.5f);
    EXPECT_FLOAT_EQ(copy->m_Speed, ring->m_Speed);
    EXPECT_EQ(copy->m_Kind, 11);
    EXPECT_EQ(copy->m_Damage, 3);
    EXPECT_EQ(copy->m_RingFlags, 0x81u);
    EXPECT_FLOAT_EQ(copy->m_FreezeChance, 0.25f);
    EXPECT_EQ(copy->m_SizeIndex, 4);
    EXPECT_FLOAT_EQ(copy->m_KnockDistance, 150.0f);
    EXPECT_EQ(copy->Side(), 2);
    EXPECT_EQ(copy->m_Tracked.size(), ring->m_Tracked.size());
    EXPECT_FLOAT_EQ(copy->m_Visibility[7], 0.5f);

    // The level's reload keeps a ring in flight.
    Step(ring, 0.5f, 1);
    Step(ring, 0.1f, 1);
    const f32 progress = ring->m_Progress;
    Vek::RefPtr<KryDungeon> level = Reload();
    ASSERT_TRUE(level);
    const std::vector<KryShockwave2Obj*> loaded = All<KryShockwave2Obj>(level.Get());
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_FLOAT_EQ(loaded[0]->m_Progress, progress);

    // The tracked count follows the base part (18 bytes without a light) and
    // the radius, progress, speed, kind and damage.
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(ring->Serialize(&out, m_Dungeon.Get()));
    std::vector<u8>& bytes = out.m_File->m_Data;
    ASSERT_GT(bytes.size(), 36u);
    const u32 huge = 0x00FFFFFFu;
    std::memcpy(&bytes[32], &huge, 4);
    VekTest::RecordSerializator in(true);
    in.m_File->m_Data = bytes;
    Vek::RefPtr<KryShockwave2Obj> broken(new KryShockwave2Obj());
    EXPECT_FALSE(broken->Serialize(&in, m_Dungeon.Get()));
}

// The hero back through his portal gets what the portal card's variant
// holds: kind 41 a ring of the hero's side about the portal, 42 a divine
// shield of 2 L - 1 seconds (L the card level 2..4); nothing without the
// card slotted.
TEST_F(Rings, AReturnThroughTheTownPortalGivesTheBonusesOfItsCardsVariant) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"4", "KryTownPortalCard", "Portal", "0", "1", "0", "0", "0", "0",
                                                      "0", "0", "1", "1", "1", "0", "0", "0", "1", "1"}}));
    struct Case {
        const char* m_Name;
        s32 m_Param;
        u8 m_State;
        bool m_Slotted;
        f32 m_Shield;
        size_t m_Rings;
    };
    for (const Case& c : {Case{"no card", -1, 0, false, 0, 0}, Case{"shield at level 3", 42, 3, true, 5, 0},
                          Case{"shield at level 4", 42, 4, true, 7, 0}, Case{"not slotted", 42, 3, false, 0, 0},
                          Case{"ring", 41, 2, true, 0, 1}}) {
        SCOPED_TRACE(c.m_Name);
        OnlyHero();
        m_Hero->ResetCardsAndSlots();
        m_Hero->m_DivineShieldTime = 0;
        if (c.m_State) {
            auto* card = static_cast<KryCard*>(SlottedCard(4, c.m_State));
            ASSERT_TRUE(card);
            card->GetCurrentVariant()->InsertObject(new KryCardUniversalParam("Param", c.m_Param), VEK_GROUP_DEFAULT,
                                                    1);
            if (!c.m_Slotted) card->SetSlot(-1);
        }
        Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
        portal->SetPos(600, 400);
        portal->OnPlayerArrived(KryObj::Hero(m_Dungeon.Get()), m_Dungeon.Get());
        EXPECT_FLOAT_EQ(m_Hero->m_DivineShieldTime, c.m_Shield);
        const std::vector<KryShockwave2Obj*> rings = All<KryShockwave2Obj>();
        ASSERT_EQ(rings.size(), c.m_Rings);
        if (!rings.empty()) {
            EXPECT_FLOAT_EQ(rings[0]->m_X, 600);
            EXPECT_TRUE(rings[0]->m_Flags & 0x2000);
        }
    }
}

// The level is stored while the hero is in the town and read back for his
// return: its portal keeps the gold he held when he went, so the refund
// comes; a portal of a record written before it kept the gold reads whole
// and refunds nothing.
TEST_F(Rings, ThePortalsRecordKeepsTheGoldAtLeavingForTheRefundAndAnOlderRecordStillReads) {
    OnlyHero();
    Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
    portal->SetPos(600, 400);
    portal->m_From = 3;
    portal->m_To = 4;
    portal->m_Fraction = 0.25f;
    portal->m_GoldAtLeaving = 1500;
    auto reread = [&](u8 version, size_t& size) {
        m_Dungeon->m_RecordVersion = version;
        VekTest::RecordSerializator out(false), in(true);
        EXPECT_TRUE(portal->Serialize(&out, m_Dungeon.Get()));
        size = out.m_File->m_Data.size();
        in.m_File->m_Data = out.m_File->m_Data;
        Vek::RefPtr<KryTownPortalObj> back(new KryTownPortalObj);
        back->m_GoldAtLeaving = 7;
        EXPECT_TRUE(back->Serialize(&in, m_Dungeon.Get()));
        EXPECT_EQ(in.m_File->m_Position, s32(size)) << "read whole";
        EXPECT_EQ(back->m_To, 4);
        EXPECT_EQ(back->m_Fraction, 0.25f);
        m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
        return back;
    };
    size_t before = 0, now = 0;
    EXPECT_EQ(reread(KryDungeonBase::kPortalGoldVersion - 1, before)->m_GoldAtLeaving, 0u);
    Vek::RefPtr<KryTownPortalObj> back = reread(KryDungeonBase::kRecordVersion, now);
    EXPECT_EQ(now, before + 4);
    ASSERT_EQ(back->m_GoldAtLeaving, 1500u);
    // He spent 1000 in the town: half of it comes back at a return.
    back->SetPos(600, 400);
    m_Hero->m_Gold = 500;
    Vek::GetRandomEngine().Seed(5489u);
    std::vector<KryDropObj*> drops;
    for (int returns = 0; returns < 200 && drops.empty(); ++returns) {
        back->SpawnGoldRefund(m_Dungeon.Get(), 1);
        drops = All<KryDropObj>();
    }
    u32 refunded = 0;
    for (const KryDropObj* d : drops) refunded += d->m_Value;
    EXPECT_EQ(refunded, 500u);
}

// One return in ten refunds a share of the gold spent in the town: drops of
// 200 near the portal, one after the other, and the rest above it.
TEST_F(Rings, TheTownPortalsGoldRefundFallsInDropsOf200AndTheRestAboveThePortal) {
    struct Case {
        s32 m_Grade;
        u32 m_Spent;
        std::vector<u16> m_Drops;
    };
    const Case cases[] = {
        {1, 1000, {200, 200, 100}},
        {0, 300, {99}},
        {2, 1000, {200, 200, 200, 60}},
    };
    Vek::GetRandomEngine().Seed(5489u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Grade);
        OnlyHero();
        Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
        portal->SetPos(600, 400);
        m_Hero->m_Gold = 500;
        int returns = 0;
        std::vector<KryDropObj*> drops;
        for (; returns < 200 && drops.empty(); ++returns) {
            portal->m_GoldAtLeaving = 500 + c.m_Spent;
            portal->SpawnGoldRefund(m_Dungeon.Get(), c.m_Grade);
            drops = All<KryDropObj>();
        }
        ASSERT_EQ(drops.size(), c.m_Drops.size());
        // The piles by their delay, then the rest.
        std::sort(drops.begin(), drops.end(), [](const KryDropObj* a, const KryDropObj* b) {
            return std::make_pair(a->m_Value < 200, -a->m_Appear) < std::make_pair(b->m_Value < 200, -b->m_Appear);
        });
        EXPECT_GT(returns, 1) << "not at every return";
        EXPECT_EQ(portal->m_GoldAtLeaving, 0u);
        for (size_t i = 0; i < drops.size(); ++i) {
            EXPECT_EQ(drops[i]->m_Value, c.m_Drops[i]) << i;
            const bool rest = i + 1 == drops.size() && c.m_Drops[i] < 200;
            EXPECT_FLOAT_EQ(drops[i]->m_Appear, rest ? -2.0f : -(2.0f + 0.2f * f32(i))) << i;
            if (rest) {
                EXPECT_FLOAT_EQ(drops[i]->m_Y, 410.0f);
            } else {
                EXPECT_LE(std::abs(drops[i]->m_X - 600), 50.0f);
            }
        }
    }
    // Nothing was spent: nothing comes back, however often.
    OnlyHero();
    Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
    portal->SetPos(600, 400);
    for (int i = 0; i < 100; ++i) {
        portal->m_GoldAtLeaving = m_Hero->m_Gold;
        portal->SpawnGoldRefund(m_Dungeon.Get(), 1);
    }
    EXPECT_TRUE(All<KryDropObj>().empty());
}

// A refund is at most fifty piles of 200 and a small rest: a fortune spent,
// or a stored portal's huge gold, makes no million drops.
TEST_F(Rings, ARefundIsAtMostFiftyPilesAndASmallRest) {
    struct Case {
        u32 m_AtLeaving;
        size_t m_Drops;
        u32 m_Total;
    } const cases[] = {{500 + 20000, 50, 10000}, {500 + 20398, 51, 10199}, {0xFFFFFFFFu, 51, 10199}};
    Vek::GetRandomEngine().Seed(5489u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_AtLeaving);
        OnlyHero();
        Vek::RefPtr<KryTownPortalObj> portal(new KryTownPortalObj);
        portal->SetPos(600, 400);
        m_Hero->m_Gold = 500;
        std::vector<KryDropObj*> drops;
        for (int returns = 0; returns < 200 && drops.empty(); ++returns) {
            portal->m_GoldAtLeaving = c.m_AtLeaving;
            portal->SpawnGoldRefund(m_Dungeon.Get(), 1);
            drops = All<KryDropObj>();
        }
        EXPECT_EQ(drops.size(), c.m_Drops);
        u32 total = 0;
        for (const KryDropObj* d : drops) total += d->m_Value;
        EXPECT_EQ(total, c.m_Total);
    }
}

TEST_F(Rings, TheDemonicRingsFireStopsItsWidgetsEffectAndPoisonReachesOtherObjectsAsMonsters) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"13", "KryDemonicRingCard", "Ring", "0", "1", "0", "0", "0", "0",
                                                      "0", "0", "1", "1", "1", "0", "0", "0", "1", "1"}}));
    UseGlobals({{"fire_ticks_min", 3}, {"fire_ticks_max", 3}, {"monst_monst_poison_dmg_min", 7},
                {"monst_monst_poison_dmg_max", 7}});
    static std::vector<u32> stopped;
    stopped.clear();
    KryGetGameHooks().m_StopCardFlash = [](u32 id) { stopped.push_back(id); };
    // At state 2 the ring has no chance; at 3 and 4 its chance is 1.
    struct Case {
        u8 m_State;
        size_t m_Stops;
    };
    for (const Case& c : {Case{2, 0}, Case{3, 1}, Case{4, 1}}) {
        SCOPED_TRACE(int(c.m_State));
        stopped.clear();
        m_Hero->ResetCardsAndSlots();
        ASSERT_TRUE(SlottedCard(13, c.m_State));
        KryMonsterObj* m = Place(301, 700, 400, 10);
        ASSERT_TRUE(m);
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), 1, 3, 0, 1, 2, 0, 0, 0, -1.0f, 600, 400);
        ring->HitObject(m, m_Dungeon.Get());
        EXPECT_EQ(stopped.size(), c.m_Stops);
        if (!stopped.empty()) {
            EXPECT_EQ(stopped[0], 13u);
        }
        OnlyHero();
    }
    // A poison ring gives another object the monsters' drawn amount, not its damage.
    Vek::RefPtr<PoisonProbe> probe(new PoisonProbe());
    Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
    ring->Setup(m_Dungeon.Get(), 3, 3, 0, 2, 1, 0, 0, 0, -1.0f, 600, 400);
    ring->HitObject(probe.Get(), m_Dungeon.Get());
    EXPECT_EQ(probe->m_Ticks, 7);
}

TEST_F(Rings, ASwordStormSwingTakesItsParametersExtraFlagAndTheActiveWhetstonesBonus) {
    UseTable(&KryvaneGame::m_CardsTable,
             CardsTable({{"61", "KrySwordStormCard", "Storm", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "0",
                          "0", "0", "0", "0"},
                         {"77", "KryWhetstoneCard", "Stone", "0", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "0",
                          "1", "0", "2", "1"}}));
    Vek::GetRandomEngine().Seed(5489u);
    // The parameter kinds the storm and the stone hold, the stone's state
    // (0: none) and whether it is in its active phase.
    struct Case {
        const char* m_Name;
        s32 m_StormParam, m_StoneParam;
        u8 m_StoneState;
        bool m_Active;
        u16 m_Damage;
        bool m_Flag8, m_Ring;
    };
    for (const Case& c : {Case{"plain", -1, -1, 0, false, 1, false, false},
                          Case{"storm's parameter", 78, -1, 0, false, 1, true, false},
                          Case{"stone idle", -1, 119, 3, false, 1, false, false},
                          Case{"stone active", -1, -1, 3, true, 4, false, false},
                          Case{"stone active at level 1", -1, -1, 2, true, 3, false, false},
                          Case{"stone with its parameter", -1, 119, 3, true, 4, false, true}}) {
        SCOPED_TRACE(c.m_Name);
        m_Hero->ResetCardsAndSlots();
        auto* storm = static_cast<KryCard*>(SlottedCard(61, 2));
        ASSERT_TRUE(storm);
        if (c.m_StormParam >= 0)
            storm->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", c.m_StormParam), VEK_GROUP_DEFAULT,
                                                     1);
        if (c.m_StoneState) {
            auto* stone = static_cast<KryUsableCard*>(SlottedCard(77, c.m_StoneState));
            ASSERT_TRUE(stone);
            stone->SetSlot(1);
            if (c.m_StoneParam >= 0)
                stone->GetCurrentVariant()->InsertObject(new KryCardMagicParam("Param", c.m_StoneParam),
                                                         VEK_GROUP_DEFAULT, 1);
            if (c.m_Active) stone->StartActive();
        }
        KryMonsterObj* m = Place(301, 700, 400, 10);
        ASSERT_TRUE(m);
        m->m_Flags |= 0x80;
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), 7, 3, 0, 1, 2, 0, 0, 0, -1.0f, 600, 400);
        // At level 1 the extra draw succeeds one time in ten.
        for (int i = 0; i < 200; ++i) ring->HitObject(m, m_Dungeon.Get());
        const std::vector<KrySwistObj*> swings = All<KrySwistObj>();
        ASSERT_EQ(swings.size(), 200u);
        size_t flag8 = 0;
        for (KrySwistObj* s : swings) {
            EXPECT_EQ(s->m_Damage.m_Amount, c.m_Damage);
            EXPECT_EQ((s->m_SwingFlags & KrySwistObj::kShockwaveKind3) != 0, c.m_Ring);
            EXPECT_NE(s->m_SwingFlags & 0x1000u, 0u);
            flag8 += (s->m_SwingFlags & 8) != 0;
        }
        ExpectOneInTen(flag8, 200, c.m_Flag8);
        OnlyHero();
    }
}

TEST_F(Rings, TheBootsParameterLetsARingPassTheHeroByAndDropsOrbsInstead) {
    UseTable(&KryvaneGame::m_CardsTable, CardsTable({{"2", "KryBootsCard", "Boots", "0", "1", "0", "0", "0", "0", "0",
                                                     "0", "1", "1", "1", "0", "0", "0", "0", "0"}}));
    static u32 flashes = 0;
    KryGetGameHooks().m_FlashCard = [](u32 id) { flashes += id == 2; };
    Vek::GetRandomEngine().Seed(5489u);
    m_Obj->SetPos(600, 400);
    struct Case {
        const char* m_Name;
        u8 m_State;
        bool m_Param, m_Slotted;
        u32 m_Orbs;
    };
    for (const Case& c : {Case{"no parameter", 3, false, true, 0}, Case{"not slotted", 3, true, false, 0},
                          Case{"level 1", 2, true, true, 5}, Case{"level 3", 4, true, true, 15}}) {
        SCOPED_TRACE(c.m_Name);
        m_Hero->ResetCardsAndSlots();
        IKryCard* boots = SlottedCard(2, c.m_State);
        ASSERT_TRUE(boots);
        if (!c.m_Slotted) boots->SetSlot(-1);
        if (c.m_Param)
            static_cast<KryCard*>(boots)->GetCurrentVariant()->InsertObject(new KryCardUniversalParam("Param", 38),
                                                                            VEK_GROUP_DEFAULT, 1);
        flashes = 0;
        u32 dodges = 0;
        Vek::RefPtr<KryShockwave2Obj> ring(new KryShockwave2Obj());
        ring->Setup(m_Dungeon.Get(), 2, 3, 0, 0, 1, 0, 0, 0, -1.0f, 600, 400);
        // The parameter's chance is one in ten.
        for (int i = 0; i < 100; ++i) {
            const size_t orbs = All<KryDroppedOrbObj>().size();
            ring->HitObject(m_Obj.Get(), m_Dungeon.Get());
            const size_t dropped = All<KryDroppedOrbObj>().size() - orbs;
            if (dropped) {
                EXPECT_EQ(dropped, c.m_Orbs);
                ++dodges;
            }
        }
        EXPECT_EQ(flashes, dodges);
        ExpectOneInTen(dodges, 100, c.m_Orbs > 0);
        OnlyHero();
    }
}

}  // namespace
}  // namespace KryTest

// Electric bolts, chains and fields on the fixture room: the chain's stream
// of bolts, its split toward two other monsters, walls, bounces, waits, the
// hero's protection, the storm of a trap and the level records.

#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_spell_kit.h"
#include "tests/game/spells/spell_level_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace KryTest {
namespace {

// Each test launches a chain, bolt or field into the fixture's dungeon, steps time with Frame or
// Frames and reads the objects' fields between steps. A chain keeps weak pointers to the bolts it
// emits, and a bolt points back at its chain; when a bolt strikes a monster, the chain is done and
// hands its remaining hops to new chains. Bolts launched without a chain show bouncing, wandering,
// waiting and the hero's damage in isolation. Such a bolt must be set up before AddObject, and the
// test's own reference lets it be read after it fades.
class ElectricTest : public SpellLevelTest {};

// The slot is a weak pointer and the cast is unchecked, so i must be below m_Bolts.size() and that
// bolt must still be alive.
KryElectricBoltObj* BoltOf(KryElectricChainObj* chain, size_t i) {
    return static_cast<KryElectricBoltObj*>(chain->m_Bolts[i].Get());
}

TEST_F(ElectricTest, AChainEmitsItsBoltsSixtyUnitsApartAlongItsLine) {
    KryElectricChainObj* chain = KryStartElectricChain(m_Dungeon.Get(), 3, 270, 400, 1, 0);
    ASSERT_TRUE(chain);
    ASSERT_EQ(chain->m_Bolts.size(), 1u);
    // 600 units a second at factor 2: every frame of 0.05 s the newest bolt is 60 units out.
    EXPECT_NEAR(BoltOf(chain, 0)->m_VelX, 1200.0f, 1e-3f);
    size_t most = 0;
    for (int i = 0; i < 6; ++i) {
        // At 1200 units a second, 0.051 s moves a bolt 61.2 units, clearly past the 60 that
        // releases the next one; 0.05 s would land right on the limit, where rounding decides.
        Frame(0.051f);
        most = std::max(most, chain->m_Bolts.size());
    }
    // It adds a bolt once the newest is 60 units out, holding at most hops (3) live bolts.
    EXPECT_EQ(most, 3u);
    // The bolt present at launch is not counted: 1 + 2 emitted gives the peak of 3.
    EXPECT_EQ(chain->m_Emitted, 2);
    // Lower indices are older bolts and so lie farther along +x.
    for (size_t i = 1; i < chain->m_Bolts.size(); ++i)
        EXPECT_GT(BoltOf(chain, i - 1)->m_X - BoltOf(chain, i)->m_X, 60.0f);
    for (const Vek::WeakPtr<KryDungObj>& h : chain->m_Bolts) EXPECT_FLOAT_EQ(h.Get()->m_Y, 400.0f);
}

TEST_F(ElectricTest, ABoltThatStrikesAMonsterSplitsTheChainTowardTwoOthers) {
    KryMonsterObj* first = Place(101, 600, 400, 9);
    KryMonsterObj* upper = Place(101, 760, 260, 9);
    KryMonsterObj* lower = Place(101, 760, 540, 9);
    ASSERT_TRUE(first && upper && lower);
    for (KryMonsterObj* m : {first, upper, lower}) Hold(m);
    KryElectricChainObj* chain = KryStartElectricChain(m_Dungeon.Get(), 3, 270, 400, 1, 0);
    // Stopping on the frame of the split leaves the new chains' first bolts on their launch
    // course, which the angle check below needs.
    for (int i = 0; i < 40 && !chain->m_Done; ++i) Frame(0.02f);
    ASSERT_TRUE(chain->m_Done);
    std::vector<KryElectricChainObj*> hops;
    for (KryElectricChainObj* c : ObjectsOf<KryElectricChainObj>())
        if (c != chain) hops.push_back(c);
    ASSERT_EQ(hops.size(), 2u);
    std::vector<KryDungObj*> aimed;
    for (KryElectricChainObj* c : hops) {
        // A branch has one hop fewer than its parent, 3 - 1 = 2, and starts at the struck monster,
        // already listing it as struck.
        EXPECT_EQ(c->m_Hops, 2);
        EXPECT_TRUE(c->HasStruck(first));
        EXPECT_FLOAT_EQ(c->m_StartX, first->m_X);
        const KryElectricBoltObj* bolt = BoltOf(c, 0);
        const f32 angle = std::atan2(bolt->m_VelY, bolt->m_VelX);
        // Seen from the first monster, the others lie at about -0.72 and +0.72 rad, so a bolt can
        // match one of them at most, and two entries mean that both branches are aimed.
        for (KryMonsterObj* m : {upper, lower})
            if (std::fabs(std::atan2(m->m_Y - first->m_Y, m->m_X - first->m_X) - angle) < 1e-3f) aimed.push_back(m);
    }
    // The two branches go for different monsters.
    ASSERT_EQ(aimed.size(), 2u);
    EXPECT_NE(aimed[0], aimed[1]);
    // Each branch strikes its monster and splits again into chains of one hop.
    for (int i = 0; i < 20; ++i) Frame(0.02f);
    s32 oneHop = 0;
    for (KryElectricChainObj* c : ObjectsOf<KryElectricChainObj>()) oneHop += c->m_Hops == 1;
    EXPECT_EQ(oneHop, 4);
    for (KryElectricChainObj* c : ObjectsOf<KryElectricChainObj>()) {
        // The struck list does not build up over generations: the two-hop chains list the first
        // monster, their one-hop children do not.
        if (c->m_Hops == 1) EXPECT_FALSE(c->HasStruck(first));
    }
}

TEST_F(ElectricTest, WithOneCandidateTheSecondBranchFliesAtRandomAndOneHopNeverSplits) {
    KryMonsterObj* first = Place(101, 600, 400, 9);
    KryMonsterObj* other = Place(101, 600, 600, 9);
    KryElectricChainObj* chain = KryStartElectricChain(m_Dungeon.Get(), 2, 270, 400, 1, 0);
    for (int i = 0; i < 40 && !chain->m_Done; ++i) Frame(0.02f);
    u32 atOther = 0, branches = 0;
    for (KryElectricChainObj* c : ObjectsOf<KryElectricChainObj>()) {
        if (c == chain) continue;
        ++branches;
        const KryElectricBoltObj* b = BoltOf(c, 0);
        // The other monster is straight along +y from the first, so a bolt aimed at it has almost
        // no x speed and a positive y speed.
        atOther += std::fabs(b->m_VelX) < 1e-2f && b->m_VelY > 0;
    }
    EXPECT_EQ(branches, 2u);
    EXPECT_EQ(atOther, 1u);
    (void)other;
    // A chain of one hop stops at the first monster without branching.
    KryElectricChainObj* single = KryStartElectricChain(m_Dungeon.Get(), 1, 270, 400, 1, 0);
    // The hit is reported by a direct call, without any flight; false and an unset m_Done show
    // that the chain did not split.
    EXPECT_FALSE(single->OnBoltHit(m_Dungeon.Get(), first));
    EXPECT_FALSE(single->m_Done);
}

TEST_F(ElectricTest, AChainBoltThatHitsAWallEndsItsChain) {
    KryElectricChainObj* chain = KryStartElectricChain(m_Dungeon.Get(), 3, 900, 400, 1, 0);
    for (int i = 0; i < 20 && !chain->m_Done; ++i) Frame(0.02f);
    ASSERT_TRUE(chain->m_Done);
    // All the chain's bolts fade, including those that have not reached the wall.
    for (const Vek::WeakPtr<KryDungObj>& h : chain->m_Bolts)
        EXPECT_TRUE(static_cast<KryElectricBoltObj*>(h.Get())->IsFading());
    // Its bolts fade out and the chain goes after them.
    Frames(0.1f, 12);
    EXPECT_TRUE(ObjectsOf<KryElectricChainObj>().empty());
    EXPECT_TRUE(ObjectsOf<KryElectricBoltObj>().empty());
}

TEST_F(ElectricTest, AFreeBoltBouncesOffTwoWallsAndFadesAtTheThird) {
    Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
    // Along y = 250, clear of the hero on the path.
    bolt->Launch(100.0f, 1, 2, nullptr, 1.0f, 600, 250, 1, 0);
    // Left alone, the timer would turn the bolt within two seconds and change which walls it
    // meets.
    bolt->m_WanderTimer = 100.0f;
    ASSERT_TRUE(m_Dungeon->AddObject(bolt.Get(), false));
    std::vector<s32> bounces;
    for (int i = 0; i < 200 && !bolt->IsFading(); ++i) {
        const s32 before = bolt->m_Bounces;
        Frame(0.02f);
        // m_Bounces counts down the bounces left, 2 to 1 to 0; the third wall finds 0 and starts
        // the fade without changing it.
        if (bolt->m_Bounces != before) bounces.push_back(i);
    }
    EXPECT_EQ(bounces.size(), 2u);
    EXPECT_EQ(bolt->m_Bounces, 0);
    EXPECT_TRUE(bolt->IsFading());
}

TEST_F(ElectricTest, AFreeBoltZigzagsEveryOneToTwoSeconds) {
    Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
    // A factor of 0.01 gives 6 units a second, about 12 over the test, so a wall has no part in
    // the turn.
    bolt->Launch(100.0f, 1, 50, nullptr, 0.01f, 600, 400, 1, 0);
    ASSERT_GE(bolt->m_WanderTimer, 1.0f);
    ASSERT_LT(bolt->m_WanderTimer, 2.0f);
    ASSERT_TRUE(m_Dungeon->AddObject(bolt.Get(), false));
    const f32 before = std::atan2(bolt->m_VelY, bolt->m_VelX);
    // 41 frames make 2.05 s, longer than the longest first wait.
    Frames(0.05f, 41);
    const f32 turn = std::fabs(std::remainder(std::atan2(bolt->m_VelY, bolt->m_VelX) - before, 6.2831853f));
    EXPECT_GE(turn, 3.14159265f / 4 - 1e-3f);
    EXPECT_LE(turn, 3.14159265f / 2 + 1e-3f);
}

TEST_F(ElectricTest, AWaitingBoltStaysStillAndUnseenForItsDelay) {
    Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
    bolt->Launch(4.0f, 1, 0, nullptr, 1.0f, 600, 400, 1, 0);
    // A negative clock is the delay: four frames of 0.1 s bring it from -0.5 to -0.1, and the next
    // of 0.15 s to 0.05, which moves the bolt 30 units, not 90.
    bolt->SetRunningTime(-0.5f);
    ASSERT_TRUE(m_Dungeon->AddObject(bolt.Get(), false));
    Frames(0.1f, 4);
    EXPECT_FLOAT_EQ(bolt->m_X, 600.0f);
    EXPECT_LT(bolt->m_Clock, 0.0f);
    // The frame that carries it past 0 moves it by the time after 0 only.
    Frame(0.15f);
    EXPECT_NEAR(bolt->m_X, 600.0f + 600.0f * 0.05f, 0.5f);
}

TEST_F(ElectricTest, BoltsThatTouchTheHeroHurtHimUnlessCardTwoIsReady) {
    // The pass without the card must come first, since nothing in the loop takes the card away
    // again.
    for (bool card : {false, true}) {
        if (card) {
            ASSERT_TRUE(Slot(2, 1));
        }
        const u16 before = m_Hero->m_HitPoints;
        Vek::RefPtr<KryElectricBoltObj> bolt(new KryElectricBoltObj);
        bolt->Launch(4.0f, 1, 0, nullptr, 1.0f, 400, 400, -1, 0);
        ASSERT_TRUE(m_Dungeon->AddObject(bolt.Get(), false));
        for (int i = 0; i < 30 && !bolt->IsFading(); ++i) Frame(0.02f);
        // The bolt is spent in both passes; the card spares only the hit point.
        EXPECT_TRUE(bolt->IsFading()) << card;
        EXPECT_EQ(m_Hero->m_HitPoints, card ? before : before - 1) << card;
        Frames(0.1f, 10);
    }
}

TEST_F(ElectricTest, ATrapsFieldSparksSlowBoltsForThreeSeconds) {
    KryElectricField* field = KryStartElectricField(m_Dungeon.Get(), 600, 400);
    ASSERT_TRUE(field);
    EXPECT_FLOAT_EQ(field->m_FieldRadius, 250.0f);
    u32 sparks = 0;
    std::vector<KryElectricBoltObj*> seen;
    for (int i = 0; i < 70; ++i) {
        Frame(0.05f);
        const std::vector<KryElectricBoltObj*> now = ObjectsOf<KryElectricBoltObj>();
        for (KryElectricBoltObj* b : now)
            if (std::find(seen.begin(), seen.end(), b) == seen.end()) {
                ++sparks;
                // 600 x 0.33 units a second, fading after a quarter second.
                EXPECT_NEAR(std::hypot(b->m_VelX, b->m_VelY), 198.0f, 0.1f);
                EXPECT_FLOAT_EQ(b->m_DecayStart, 0.25f);
                const f32 dx = b->m_X - 600, dy = b->m_Y - 400;
                // The extra 10 units cover a spark's first frame, in which it can already have
                // moved 198 x 0.05 = 9.9 units from its starting point.
                EXPECT_LE(dx * dx + dy * dy, 260.0f * 260.0f);
            }
        // Only the last frame's bolts are remembered, so a new spark at the address of one long
        // gone still counts.
        seen = now;
    }
    // A spark every 0.125 s on average for 3 s; the field has gone.
    EXPECT_GT(sparks, 12u);
    // The mean is 3 / 0.125 = 24 sparks; the wide limits leave room for the random intervals.
    EXPECT_LT(sparks, 40u);
    EXPECT_TRUE(ObjectsOf<KryElectricField>().empty());
}

TEST_F(ElectricTest, BoltsAndChainsComeBackFromTheirRecords) {
    KryElectricChainObj* chain = KryStartElectricChain(m_Dungeon.Get(), 3, 270, 400, 1, 0);
    KryMonsterObj* m = Place(101, 800, 300, 3);
    // An entry is put in by hand so that the record has a struck monster to restore.
    chain->m_Struck.emplace_back(m);
    Frames(0.051f, 2);
    auto bolt = BoltOf(chain, 0);
    bolt->m_Owner.Reset(m);
    Vek::RefPtr<KryElectricBoltObj> b2 = RoundTrip(bolt);
    ASSERT_TRUE(b2);
    EXPECT_FLOAT_EQ(b2->m_VelX, bolt->m_VelX);
    EXPECT_FLOAT_EQ(b2->m_Clock, bolt->m_Clock);
    EXPECT_FLOAT_EQ(b2->m_DecayStart, 4.0f);
    EXPECT_EQ(b2->m_Damage, 1);
    EXPECT_EQ(b2->m_Owner.Get(), m);
    // References in a record resolve to the objects in the level, so the copy points at the
    // original chain.
    EXPECT_EQ(b2->m_Chain.Get(), chain);
    EXPECT_TRUE(b2->m_Texture);
    Vek::RefPtr<KryElectricChainObj> c2 = RoundTrip(chain);
    ASSERT_TRUE(c2);
    EXPECT_EQ(c2->m_Hops, 3);
    EXPECT_EQ(c2->m_Emitted, chain->m_Emitted);
    ASSERT_EQ(c2->m_Bolts.size(), chain->m_Bolts.size());
    EXPECT_EQ(c2->m_Bolts[0].Get(), chain->m_Bolts[0].Get());
    ASSERT_EQ(c2->m_Struck.size(), 1u);
    EXPECT_EQ(c2->m_Struck[0].Get(), m);
    // A record of an older level keeps the launch's decay start.
    m_Dungeon->m_RecordVersion = 8;
    // The value differs from the launch's 4.0, so reading 4.0 back shows that it was not taken
    // from the saved bolt.
    bolt->m_DecayStart = 2.0f;
    Vek::RefPtr<KryElectricBoltObj> old = RoundTrip(bolt);
    ASSERT_TRUE(old);
    EXPECT_FLOAT_EQ(old->m_DecayStart, 4.0f);
    m_Dungeon->m_RecordVersion = KryDungeonBase::kRecordVersion;
}

}  // namespace
}  // namespace KryTest

// What the throw and trap cards leave on the game level: the blade circles
// the hero once and a half and strikes each monster in range as its sweep
// passes it (hurled, hit in place against a wall, or immune); the traps'
// layer fans its traps over ninety degrees and ends; a touched trap blows up
// after its fuse with the card's extra effects at every victim; a fading
// body fades out over its time; their records read back, bad counts refused.

#include "game/app/kryvane_game.h"
#include "game/objects/kry_collect_effects.h"
#include "game/objects/kry_dropped_orb.h"
#include "game/objects/kry_level_objects.h"
#include "game/objects/kry_object_services.h"
#include "game/objects/kry_throw_card_obj.h"
#include "game/objects/kry_throw_control.h"
#include "game/objects/kry_trap_control.h"
#include "game/objects/kry_web_trap_objs.h"
#include "game/spells/kry_electric_objs.h"
#include "game/spells/kry_lob_obj.h"
#include "tests/game/objects/objects_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace KryTest {
namespace {

// Drives the card objects by hand: a test places monsters, adds the object to m_Dungeon, advances
// it by fixed frames and counts what it left with All and Texts. Monsters go in before a blade is
// made, because its targets are gathered at that moment. An object may leave the level in the
// middle of a test, so many tests hold a reference to ask IsInGrid afterwards. The record tests
// write an object out, read it into a fresh one, and spoil the counts to see the reading refused.
constexpr f32 kPi = std::numbers::pi_v<f32>;

class CardObjects : public ObjectsTest {
protected:
    // A blade of the level index with a strike range of 150 and damage 2,
    // anchored to the hero, in the level.
    KryThrowCardObj* Blade(u8 levelIndex) {
        auto* blade = new KryThrowCardObj(0, 150.0f, 2, levelIndex);
        // Gathered before the blade enters the level, so a monster must already stand there when a
        // test calls this.
        blade->CollectTargets(m_Dungeon.Get());
        blade->SetAnchor(m_Obj.Get());
        return Add(blade);
    }
};

TEST_F(CardObjects, TheBladeCirclesTheHeroOnceAndAHalfAndGoesWithoutATarget) {
    for (const u8 level : {u8(0), u8(2)}) {
        KryThrowCardObj* blade = Blade(level);
        ASSERT_TRUE(blade);
        EXPECT_TRUE(blade->m_Targets.empty());
        // The raw pointer alone would not keep the blade alive once the level lets it go, and
        // IsInGrid is asked after that.
        Vek::RefPtr<KryThrowCardObj> hold(blade);
        const Vek::Point2D_f32 hero = m_Obj->GetRenderPos();
        // Sweep 0.46 after five frames; the orbit is 100 wide, 280 at level index 2.
        Step(blade, 0.05f, 5);
        // Five frames bring 0.46 turns, so each brings 0.092: sixteen make 1.472, still flying,
        // and the seventeenth makes 1.564, past the end at 1.5.
        const f32 a = 0.46f * 2.0f * kPi, r = level ? 280.0f : 100.0f;
        // Sweep 0 is straight above the hero, since y grows downwards. From there the blade passes
        // his right at 0.25, below him at 0.5 and his left at 0.75.
        EXPECT_NEAR(blade->m_X, hero.m_X + r * std::sin(a), 0.05f) << u32(level);
        EXPECT_NEAR(blade->m_Y, hero.m_Y - r * std::cos(a), 0.05f) << u32(level);
        Step(blade, 0.05f, 11);
        EXPECT_TRUE(blade->IsInGrid()) << "sweep 1.47";
        Step(blade, 0.05f, 1);
        EXPECT_FALSE(blade->IsInGrid()) << "gone at sweep 1.5";
        EXPECT_TRUE(Texts().empty());
    }
}

TEST_F(CardObjects, TheBladeStrikesEachMonsterInRangeAsItsSweepPassesIt) {
    const f32 hx = m_Obj->m_X, hy = m_Obj->m_Y;
    // Right (passed at sweep 0.25) is hurled; below (0.5) walks the path and
    // cannot be thrown; left (0.75) is too wide for any spot beside the wall,
    // so it is hit where it stands; one below right (0.375) is gone before.
    KryMonsterObj* right = Place(101, hx + 130, hy, 10);
    KryMonsterObj* below = Place(301, hx, hy + 130, 10);
    KryMonsterObj* left = Place(101, hx - 70, hy, 10);
    KryMonsterObj* gone = Place(101, hx + 70, hy + 70, 10);
    KryMonsterObj* far = Place(101, hx + 400, hy, 10);
    ASSERT_TRUE(right && below && left && gone && far);
    left->m_Radius = 60.0f;
    KryThrowCardObj* blade = Blade(0);
    ASSERT_TRUE(blade);
    ASSERT_EQ(blade->m_Targets.size(), 4u) << "the far one is out of range";
    // The left one stands 70 away, the one below right about 99 and the other two 130, all within
    // the range of 150.
    EXPECT_EQ(blade->m_Targets[0].Get(), left) << "nearest first";
    // Removed after the blade has listed it, so the sweep meets a target that is no longer on the
    // level and must pass over it.
    Remove(gone);

    struct Step_ {
        int m_Frames;
        KryMonsterObj* m_Struck;
    };
    // At 0.092 turns a frame, three frames reach 0.276, six 0.552 and nine 0.828, each just past
    // the next monster's place at 0.25, 0.5 and 0.75.
    for (const Step_& s : {Step_{3, right}, Step_{3, below}, Step_{3, left}}) {
        for (KryMonsterObj* m : {right, below, left})
            EXPECT_EQ(m->m_Hearts, 10) << "not before its turn";
        Step(blade, 0.05f, s.m_Frames);
        EXPECT_LT(s.m_Struck->m_Hearts, 10);
        // Back to full, so the check at the start of the next round also catches a second blow on
        // a monster already struck.
        s.m_Struck->m_Hearts = 10;
    }
    EXPECT_TRUE(right->GetThrowControl()) << "hurled outwards";
    EXPECT_EQ(All<KryThrowControlObj>().size(), 1u);
    EXPECT_FALSE(left->GetThrowControl()) << "every spot against the wall refused";
    EXPECT_FALSE(below->GetThrowControl());
    // Exactly one text: the monster below says it is immune, while the one at the wall is hurt
    // without a word.
    EXPECT_EQ(Texts(), std::vector<std::string>{Vek::Root::Get()->GetString(VekString("dung_immune")).c_str()});
    // The removed monster's entry must be gone too, not only those of the three struck.
    EXPECT_TRUE(blade->m_Targets.empty());
    EXPECT_EQ(far->m_Hearts, 10);
}

// The blade legend's summed chance: a hurled monster bursts level index + 2
// mana orbs; without the legend it bursts none.
TEST_F(CardObjects, AStruckMonsterBurstsManaOrbsByTheBladeLegendsChance) {
    KryvaneGame* game = KryObj::Game();
    ASSERT_TRUE(game);
    const u32 word = u32(KryPassiveBonusRecord::LegendChanceWord(99));
    // Chances of 0 and 1 leave nothing to luck. Level index 1 gives 1 + 2 = 3 orbs.
    for (const auto& [chance, orbs] : {std::pair{0.0f, 0u}, std::pair{1.0f, 3u}}) {
        SCOPED_TRACE(chance);
        // Orbs of an earlier round would be counted again below.
        for (KryDroppedOrbObj* orb : All<KryDroppedOrbObj>()) Remove(orb);
        game->m_PassiveBonus.SetFloat(word, chance);
        KryMonsterObj* right = Place(101, m_Obj->m_X + 130, m_Obj->m_Y, 10);
        ASSERT_TRUE(right);
        KryThrowCardObj* blade = Blade(1);
        ASSERT_TRUE(blade);
        Step(blade, 0.05f, 4);
        EXPECT_LT(right->m_Hearts, 10);
        const std::vector<KryDroppedOrbObj*> dropped = All<KryDroppedOrbObj>();
        EXPECT_EQ(dropped.size(), orbs);
        for (KryDroppedOrbObj* orb : dropped) EXPECT_FALSE(orb->m_Health) << "mana orbs";
        Remove(right);
    }
}

TEST_F(CardObjects, ABladeRecordReadsBackWithItsTargetsAndRefusesTooManyOfThem) {
    const f32 hx = m_Obj->m_X, hy = m_Obj->m_Y;
    // Both stand about 112 from the hero, inside the blade's range of 150, so both become targets.
    ASSERT_TRUE(Place(101, hx + 100, hy - 50, 10) && Place(301, hx + 50, hy + 100, 10));
    KryThrowCardObj* blade = Blade(1);
    ASSERT_TRUE(blade);
    // A sweep under way, unlike that of a new blade, shows that the record keeps the progress;
    // 0.125 is also exact in a float.
    blade->m_Sweep = 0.125f;
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto back = All<KryThrowCardObj>(loaded.Get());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_FLOAT_EQ(back[0]->m_Sweep, 0.125f);
    EXPECT_FLOAT_EQ(back[0]->m_StrikeRange, 150.0f);
    EXPECT_EQ(back[0]->m_Damage, 2);
    EXPECT_EQ(back[0]->m_LevelIndex, 1);
    ASSERT_EQ(back[0]->m_Targets.size(), 2u);
    for (const auto& t : back[0]->m_Targets) EXPECT_TRUE(Vek::VekCast<KryMonsterObj>(t.Get()));
    loaded->ClearAllObjects();

    // Without targets the count is the ninth byte from the end.
    blade->m_Targets.clear();
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(blade->Serialize(&out, m_Dungeon.Get()));
    // Two different faults: 257 is a large count, while 3 is a small one, but the record was
    // written with no targets and has no bytes for them.
    for (const u32 count : {257u, 3u}) {
        VekTest::RecordSerializator in(true);
        in.m_File->m_Data = out.m_File->m_Data;
        // Overwrites the four count bytes and leaves the five after them as they were. Each round
        // starts from a fresh copy of the good record.
        std::memcpy(in.m_File->m_Data.data() + in.m_File->m_Data.size() - 9, &count, 4);
        VekTest::LogCapture log;
        Vek::RefPtr<KryThrowCardObj> bad(new KryThrowCardObj());
        EXPECT_FALSE(bad->Serialize(&in, m_Dungeon.Get())) << count;
        EXPECT_TRUE(log.Contains("targets do not fit the record")) << count;
    }
}

class TrapLayer : public CardObjects {
protected:
    // The lobs the layer's next update throws: the angle of each landing
    // point from the layer, in degrees from its direction (1, 0).
    std::vector<f32> LayOnce(KryTrapsCtrlObj* layer) {
        // Lobs of earlier traps may still be in flight, so only those absent before the update
        // count as new.
        std::vector<KryLobObj*> before = All<KryLobObj>();
        // Updates the layer alone, so the new lobs have not moved and their landing points can be
        // worked out from where they start.
        layer->Update(0.01f, m_Dungeon.Get());
        std::vector<f32> out;
        for (KryLobObj* lob : All<KryLobObj>()) {
            if (std::find(before.begin(), before.end(), lob) != before.end()) continue;
            const f32 l = std::hypot(lob->m_Velocity.m_X, lob->m_Velocity.m_Y);
            // Landing point: the start plus the unit velocity times the flight distance.
            const f32 ex = lob->m_X + lob->m_Velocity.m_X / l * lob->m_Distance;
            const f32 ey = lob->m_Y + lob->m_Velocity.m_Y / l * lob->m_Distance;
            // The layer points along (1, 0), so the plain angle is already relative to it.
            // Rounding to whole degrees lets the test compare the lists exactly.
            out.push_back(std::round(std::atan2(ey - layer->m_Y, ex - layer->m_X) * 180.0f / kPi));
        }
        return out;
    }
};

TEST_F(TrapLayer, TheTrapsFanOutOverNinetyDegreesInLayingOrderAndTheLayerEnds) {
    struct Case {
        s32 m_Count;
        std::vector<f32> m_Angles;
    };
    // Three traps lie 90 / 2 = 45 degrees apart and four 90 / 3 = 30. They are not laid in order
    // of angle: with four, -15 comes before 15. A single trap goes to one edge, not the middle.
    const Case cases[] = {{1, {-45}}, {2, {45, -45}}, {3, {0, 45, -45}}, {4, {45, -15, 15, -45}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_Count);
        auto* layer = new KryTrapsCtrlObj(13, c.m_Count, 1, 0, 180, 190, 0.04f, 0x1);
        layer->SetTarget(m_Obj.Get());
        ASSERT_TRUE(Add(layer));
        Vek::RefPtr<KryTrapsCtrlObj> hold(layer);
        std::vector<f32> angles;
        // The bound of 40 updates makes a layer that stops laying fail the test instead of hanging
        // it.
        for (int i = 0; i < 40 && layer->m_TrapsLeft > 0; ++i)
            for (f32 a : LayOnce(layer)) angles.push_back(a);
        EXPECT_EQ(angles, c.m_Angles);
        // One second after the last trap the layer goes.
        EXPECT_GE(layer->m_EndTimer, 0.0f);
        // Three steps make 0.75 s, within the last second; two more make 1.25 s, beyond it.
        Step(layer, 0.25f, 3);
        EXPECT_TRUE(layer->IsInGrid());
        Step(layer, 0.25f, 2);
        EXPECT_FALSE(layer->IsInGrid());
        // Clears the lobs this case threw before the next layer starts.
        OnlyHero();
    }
}

TEST_F(TrapLayer, ALandedTrapCarriesItsLayersFlagsAndOneOnAMonsterBurnsAtOnce) {
    const f32 hx = m_Obj->m_X, hy = m_Obj->m_Y;
    auto* layer = new KryTrapsCtrlObj(14, 1, 1, 0, 200, 200.5f, 0.5f, 0x6);
    layer->SetTarget(m_Obj.Get());
    ASSERT_TRUE(Add(layer));
    // Count 1 goes 45 degrees aside: on free floor, away from the monster.
    Frames(0.05f, 40);
    std::vector<KryTrapObj*> traps = All<KryTrapObj>();
    ASSERT_EQ(traps.size(), 1u);
    // Lob kind 14 leaves a trap of kind 1, and the layer's flags reach it by way of the lob.
    EXPECT_EQ(traps[0]->m_Kind, 1);
    EXPECT_EQ(traps[0]->m_EffectFlags, 0x6u);
    EXPECT_TRUE(traps[0]->IsArmed());

    // A lob that lands on a monster lights the new trap's fuse short.
    KryMonsterObj* m = Place(101, hx + 200, hy, 10);
    ASSERT_TRUE(m);
    Vek::RefPtr<KryLobObj> lob(new KryLobObj());
    lob->ThrowFromMonster(m_Obj.Get(), KryLobObj::kElectricTrapSeed, 0, true, nullptr, {0, 0}, m->GetPos());
    ASSERT_TRUE(m_Dungeon->AddObject(lob.Get(), false));
    // Only the lob is updated, and only until it lands, so the new trap's fuse has not begun to
    // burn when it is read.
    for (int i = 0; i < 40 && lob->IsInGrid() && !lob->m_Landed; ++i) lob->Update(0.05f, m_Dungeon.Get());
    traps = All<KryTrapObj>();
    ASSERT_EQ(traps.size(), 2u);
    // The electric seed leaves a trap of kind 0 and the earlier one is of kind 1, so the kind
    // tells them apart whatever order All gives.
    KryTrapObj* on = traps[0]->m_Kind == 0 ? traps[0] : traps[1];
    // A quarter of a second, against the full second of a trap that is touched later.
    EXPECT_FLOAT_EQ(on->m_Fuse, 0.25f);
}

TEST_F(CardObjects, ATouchedTrapBlowsUpWithTheCardsEffectsAtEveryVictim) {
    struct Case {
        u32 m_Flags;
        size_t m_Bolts, m_Waves, m_Fields;
    };
    // The totals are for two victims: three bolts each in the first case, two waves and one field
    // each in the second.
    for (const Case& c : {Case{0x1, 6, 0, 0}, Case{0x8 | 0x4 | 0x2, 0, 4, 2}}) {
        SCOPED_TRACE(c.m_Flags);
        // Two monsters stand about 28 from the trap at (620, 400) and the third 280 away, out of
        // the blast.
        KryMonsterObj* a = Place(101, 600, 380, 10);
        KryMonsterObj* b = Place(101, 640, 420, 10);
        KryMonsterObj* out = Place(101, 900, 400, 10);
        ASSERT_TRUE(a && b && out);
        auto* trap = new KryTrapObj();
        trap->Setup(0, c.m_Flags, 3, 620, 400);
        ASSERT_TRUE(Add(trap));
        Vek::RefPtr<KryTrapObj> hold(trap);
        // Half a second arms the trap; the touch comes only after that.
        Step(trap, 0.1f, 5);
        EXPECT_TRUE(trap->IsArmed());
        EXPECT_EQ(trap->OnObjectCollision(a, m_Dungeon.Get()), -1) << "it lets the toucher pass";
        // Nine steps burn 0.9 s of the fuse; two more bring it to 1.1 s, past its end.
        Step(trap, 0.1f, 9);
        EXPECT_TRUE(trap->IsInGrid()) << "the fuse burns a second";
        Step(trap, 0.1f, 2);
        EXPECT_FALSE(trap->IsInGrid());
        // Kind 0 hurls both victims.
        EXPECT_TRUE(a->GetThrowControl());
        EXPECT_TRUE(b->GetThrowControl());
        EXPECT_FALSE(out->GetThrowControl());
        EXPECT_EQ(All<KryElectricBoltObj>().size(), c.m_Bolts);
        EXPECT_EQ(All<KryShockwave2Obj>().size(), c.m_Waves);
        const std::vector<KryElectricField*> fields = All<KryElectricField>();
        EXPECT_EQ(fields.size(), c.m_Fields);
        for (const KryElectricField* f : fields) EXPECT_FLOAT_EQ(f->m_FieldRadius, 250.0f);
        OnlyHero();
    }
}

TEST_F(CardObjects, TrapAndLayerRecordsReadBackAndBadTrapCountsAreRefused) {
    auto* trap = new KryTrapObj();
    trap->Setup(1, 0x10, 7, 700, 300);
    trap->m_Fuse = 0.5f;
    ASSERT_TRUE(Add(trap));
    auto* layer = new KryTrapsCtrlObj(14, 5, 0, 1, 200, 260, 0.5f, 0x3);
    layer->SetTarget(m_Obj.Get());
    // Set by hand to values of a layer halfway through its work, so a reader that only rebuilt a
    // new layer would be caught: 2 left of 5.
    layer->m_TrapsLeft = 2;
    layer->m_LayTimer = 0.05f;
    ASSERT_TRUE(Add(layer));
    Vek::RefPtr<KryDungeon> loaded = Reload();
    ASSERT_TRUE(loaded);
    auto traps = All<KryTrapObj>(loaded.Get());
    ASSERT_EQ(traps.size(), 1u);
    EXPECT_FLOAT_EQ(traps[0]->m_Fuse, 0.5f);
    EXPECT_EQ(traps[0]->m_Kind, 1);
    EXPECT_EQ(traps[0]->m_EffectFlags, 0x10u);
    EXPECT_EQ(traps[0]->m_Variant, 7);
    auto layers = All<KryTrapsCtrlObj>(loaded.Get());
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->m_LobKind, 14);
    EXPECT_EQ(layers[0]->m_Count, 5);
    EXPECT_EQ(layers[0]->m_TrapsLeft, 2);
    EXPECT_FLOAT_EQ(layers[0]->m_Direction.m_Y, 1.0f);
    EXPECT_FLOAT_EQ(layers[0]->m_MaxDistance, 260.0f);
    EXPECT_EQ(layers[0]->m_EffectFlags, 0x3u);
    EXPECT_TRUE(layers[0]->m_Target.Get()) << "the hero again";
    loaded->ClearAllObjects();

    struct Bad {
        s32 m_Count, m_Left;
    };
    // Each pair breaks one rule: a negative count, a count of 65 with a harmless 1 left, and more
    // traps left than the count.
    for (const Bad& b : {Bad{-1, 0}, Bad{65, 1}, Bad{3, 4}}) {
        layer->m_Count = b.m_Count;
        layer->m_TrapsLeft = b.m_Left;
        VekTest::RecordSerializator o(false);
        // Writing does not check the counts, so the bad record can be made by the object itself;
        // the refusal belongs to reading.
        ASSERT_TRUE(layer->Serialize(&o, m_Dungeon.Get()));
        VekTest::RecordSerializator i(true);
        i.m_File->m_Data = o.m_File->m_Data;
        VekTest::LogCapture log;
        Vek::RefPtr<KryTrapsCtrlObj> bad(new KryTrapsCtrlObj());
        EXPECT_FALSE(bad->Serialize(&i, m_Dungeon.Get())) << b.m_Count << " " << b.m_Left;
        EXPECT_TRUE(log.Contains("bad trap counts"));
    }
}

TEST_F(CardObjects, AFadingBodyWithOnlyAnEndFadesOutOverItsTimeAndGoes) {
    auto* fade = new KryVisualFadeObj();
    fade->Init(m_Figure->CreateInstance(), 0, 0, 0, 1.0f, 500, 400);
    ASSERT_TRUE(Add(fade));
    Vek::RefPtr<KryVisualFadeObj> hold(fade);
    std::vector<f32> alphas;
    for (int i = 0; i < 4; ++i) {
        // Read before the step, so the four values belong to 0, 0.25, 0.5 and 0.75 s, and the
        // fourth step ends the one-second fade.
        alphas.push_back(fade->Alpha());
        Step(fade, 0.25f, 1);
    }
    // The fade is slow at both ends: the values fit 1 - 2t² up to the half and 2(1 - t)² after it,
    // so 0.25 s gives 1 - 0.125 = 0.875 and 0.75 s gives 0.125.
    EXPECT_EQ(alphas, (std::vector<f32>{1.0f, 0.875f, 0.5f, 0.125f}));
    EXPECT_FALSE(fade->IsInGrid());
}

}  // namespace
}  // namespace KryTest

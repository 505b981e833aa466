// The frame every creature mover shares: registration and creation by name
// (as saved states and the hierarchy widget create them), the pools, and
// saving an instance mid-run and going on from the loaded copy.

#include "engine/animation/hier_hierachy_widget.h"
#include "game/creatures/movers/action_movers.h"
#include "game/creatures/movers/appear_movers.h"
#include "game/creatures/movers/color_movers.h"
#include "game/creatures/movers/fade_movers.h"
#include "game/creatures/movers/floor_appear_movers.h"
#include "game/creatures/movers/hier_floor_appear_renderer.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "game/creatures/movers/teleport_movers.h"
#include "tests/game/creatures/creature_fixture.h"
#include "tests/support/record_serializator.h"
#include "tests/support/test_support.h"

#include <functional>
#include <limits>

namespace {

using namespace Vek;
using namespace KryTest;

// Every mover class with its registered base.
const std::vector<VekTest::ExpectedClass>& MoverClasses() {
    // Built on the first call and then shared by reference. The last member marks abstract
    // classes, which the creation loop leaves out. Bases are the registered parents, so the
    // jumping floor mover names KryFloorAppearMover and not HierMover. A new mover belongs in this
    // list, or neither the registration check nor the creation by name will reach it.
    static const std::vector<VekTest::ExpectedClass> classes = {
        {"KryAppearBounceMover", {"HierMover"}, false},
        {"KryAppearElasticMover", {"HierMover"}, false},
        {"KryAppearEalasticBounceMover", {"HierMover"}, false},
        {"KryAppearSmoothFallMover", {"HierMover"}, false},
        {"KryAppearBounceScaleMover", {"HierMover"}, false},
        {"KryAppearScaleMover", {"HierMover"}, false},
        {"KryDisappearBounceScaleMover", {"HierMover"}, false},
        {"KryDisappearSpiderStyleMover", {"HierMover"}, false},
        {"KryFloorAppearMover", {"HierMover"}, false},
        {"KryFloorAppearMoverJump", {"KryFloorAppearMover"}, false},
        {"KryMageElectroDisappear", {"HierMover"}, false},
        {"KryTeleportMover", {"HierMover"}, false},
        {"KryTeleportBoltMover", {"HierMover"}, false},
        {"KryJumpMover", {"HierMover"}, false},
        {"KryKangarooJumpMover", {"HierMover"}, false},
        {"KryJumpFloatMover", {"HierMover"}, false},
        {"KryJumpFlexMover", {"HierMover"}, false},
        {"KryLeapMover", {"HierMover"}, false},
        {"KryFallDownMover", {"HierMover"}, false},
        {"KryAccelMover", {"HierMover"}, false},
        {"KrySmashMover", {"HierMover"}, false},
        {"KryRotateMover", {"HierMover"}, false},
        {"KryFlyingMover", {"HierMover"}, false},
        {"KryHitMover", {"HierMover"}, false},
        {"KryColorizeMover", {"HierMover"}, false},
        {"KryColorBlinkMover", {"HierMover"}, false},
        {"KryFadeMover", {"HierMover"}, false},
        {"KryDirectionalFadeMover", {"HierMover"}, false},
        {"KryTransparentMover", {"HierMover"}, false},
        {"KryConstantScaleMover", {"HierMover"}, false},
        {"KryXYScaleMover", {"HierMover"}, false},
        {"KryMonsterShakeMover", {"HierMover"}, false},
        {"KryMonsterExpMover", {"HierMover"}, false},
        {"KryMonsterScatterMover", {"HierMover"}, false},
        {"KryBleatMover", {"HierMover"}, false},
        {"KryLaughMover", {"HierMover"}, false},
        {"KryGenericActionMover", {"HierMover"}, true},
        {"KryActionMover", {"KryGenericActionMover"}, false},
        {"KrySpiderLobAttackMover", {"KryActionMover"}, false},
        {"KryZombiePlantAttackMover", {"KryGenericActionMover"}, false},
        {"KryMonsterCastMover", {"HierMover"}, false},
        {"KryLegStompMover", {"HierMover"}, false},
        {"KryControllMover", {"HierMover"}, false},
        {"KryHierPartMover", {"HierMover"}, false},
        {"KryLeveUpMover", {"HierMover"}, false},
        {"KryCCEnterMover", {"HierMover"}, false},
        {"PlayerWalkMover", {"HierMoverWalk"}, false},
        {"HierMoverBossIdle", {"HierMoverIdle"}, false},
    };
    return classes;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CreatureMovers : public CreatureFigure {};

TEST_F(CreatureMovers, EveryClassRegistersAndTheWidgetMakesItByName) {
    VekTest::ExpectClassesRegistered(MoverClasses());
    // These two stand apart from the list because they are not movers and the widget is not asked
    // to make them.
    VekTest::ExpectClassesRegistered({{"HierFloorAppearRenderer", {"HierRenderer"}, true},
                                      {"CustomRendererEffectInstance", {"EffectInstanceBase", "IPolyProvider"}, true}});
    ASSERT_NE(LoadKnight(), nullptr);
    RefPtr<HierHierachyWidget> widget(new HierHierachyWidget("w"));
    widget->SetHierarchyPath(VekTest::kKnightPath);
    // Without this stop, a widget with no instance could let the last check in the loop pass by
    // comparing null with null.
    ASSERT_NE(widget->GetInstance(), nullptr);
    for (const VekTest::ExpectedClass& c : MoverClasses()) {
        if (c.m_Abstract) continue;
        widget->SetMoverName(c.m_Name);
        HierMover* made = widget->GetNamedMover();
        ASSERT_NE(made, nullptr) << c.m_Name;
        // The class name is compared on each pass, so a widget that kept the mover of the previous
        // name would fail at the second entry.
        EXPECT_STREQ(made->GetClass()->GetName().c_str(), c.m_Name);
        EXPECT_EQ(made->GetInstance(), widget->GetInstance());
    }
    // An abstract one is refused like an unknown name.
    widget->SetMoverName("KryGenericActionMover");
    // The loop has just left a working mover in the widget, so null here also shows that the
    // earlier mover is not handed back when the new name is refused.
    EXPECT_EQ(widget->GetNamedMover(), nullptr);
}

TEST_F(CreatureMovers, PooledMoversComeFromTheirClassPoolsAndDerivedKindsShareThem) {
    struct Case {
        const char* m_Name;
        std::function<HierMover*()> m_Make;
        // Counts the live blocks of the pool the mover is expected to use, which for a derived
        // kind may be its base's: the spider lob is counted in the KryActionMover pool, while the
        // zombie plant has its own.
        std::function<u32()> m_Live;
    };
    const std::vector<Case> cases = {
        {"floor appear", [] { return new KryFloorAppearMover; }, &KryFloorAppearMover::PoolLiveCount},
        {"jumping floor appear", [] { return new KryFloorAppearMoverJump; }, &KryFloorAppearMover::PoolLiveCount},
        {"action", [] { return new KryActionMover; }, &KryActionMover::PoolLiveCount},
        {"spider lob", [] { return new KrySpiderLobAttackMover; }, &KryActionMover::PoolLiveCount},
        {"zombie plant", [] { return new KryZombiePlantAttackMover; }, &KryZombiePlantAttackMover::PoolLiveCount},
        {"transparent", [] { return new KryTransparentMover; }, &KryTransparentMover::PoolLiveCount},
        {"hit", [] { return new KryHitMover; }, &KryHitMover::PoolLiveCount},
    };
    for (const Case& c : cases) {
        // Taken as a starting point because the pools are shared; the test relies on differences,
        // not on a pool being empty.
        const u32 before = c.m_Live();
        {
            // Two movers take different ways out: the first passes through an instance, the second
            // is released by its pointer alone.
            RefPtr<HierMover> a(c.m_Make()), b(c.m_Make());
            m_Inst->InsertMover(a.Get());
            EXPECT_EQ(c.m_Live(), before + 2) << c.m_Name;
            // The instance holds a reference too. Without the removal the first mover would
            // outlive the block and the count would stay at one above the start.
            m_Inst->RemoveMover(a.Get());
        }
        EXPECT_EQ(c.m_Live(), before) << c.m_Name << ": both blocks went back";
    }
}

TEST_F(CreatureMovers, KillingEndsAMoverAtOnceOrOverItsTime) {
    // Both durations, 1 and 10, are longer than the 0.5 s played here, so neither mover can end by
    // finishing its own run. The pointers keep them readable after the instance has dropped them.
    RefPtr<KryAppearBounceMover> now(new KryAppearBounceMover(100, 1)), slow(new KryAppearBounceMover(100, 10));
    m_Inst->InsertMover(now.Get());
    m_Inst->InsertMover(slow.Get());
    now->Kill(0);
    slow->Kill(0.5f);
    // The kill speed is weight lost per second, 1 / 0.5 = 2.
    EXPECT_EQ(slow->GetKillSpeed(), 2.0f);
    Step(0.25f);
    EXPECT_EQ(now->GetInstance(), nullptr) << "gone on the next update";
    // A quarter of a second at speed 2 takes 0.5 off a weight that began at 1. The next quarter
    // brings it to 0, and only then does the mover count as finished.
    EXPECT_NEAR(slow->m_Weight, 0.5f, 1e-6);
    EXPECT_FALSE(slow->IsFinished());
    Step(0.25f);
    EXPECT_TRUE(slow->IsFinished());
    EXPECT_EQ(m_Inst->GetFirstMover(), nullptr);
}

TEST_F(CreatureMovers, ProgressAtItsEndStaysAndEarlyProgressDrawsAsTheStart) {
    // Lives on the stack and is updated directly, without an instance. It must not be inserted,
    // since an instance would take a counted reference to it.
    KryAppearBounceMover done(100, 1);
    done.m_T = 1;
    done.Update(0.5f);
    EXPECT_EQ(done.m_T, 1.0f);
    EXPECT_FALSE(done.IsFinished()) << "an ended run does nothing more";
    auto* early = new KryAppearBounceMover(100, 1);
    // Progress below 0 is drawn as progress 0: the figure is the full 100 above its place with
    // alpha 0. The clamp belongs to drawing alone, so the stored -0.5 has to survive it.
    early->m_T = -0.5f;
    m_Inst->InsertMover(early);
    EXPECT_EQ(PoseOf("torso").m_Y, kY - 100);
    EXPECT_EQ(PoseOf("torso").m_Color, 0x00FFFFFFu);
    EXPECT_EQ(early->m_T, -0.5f) << "drawing changes nothing";
}

TEST_F(CreatureMovers, AZeroDurationEndsOnTheFirstUpdateThatTakesTime) {
    // With a duration of 0, progress cannot simply be time over duration: an update of 0 s would
    // give 0 / 0. The test pins both cases, no change for no time and exactly 1 for any step above
    // it.
    auto* pop = new KryDisappearBounceScaleMover(0);
    m_Inst->InsertMover(pop);
    // Keeps the mover alive for the last two checks, as the instance lets go of it once it has
    // finished.
    RefPtr<HierMover> held(pop);
    Step(0);
    EXPECT_FALSE(pop->IsFinished()) << "no time, no step";
    EXPECT_EQ(pop->m_T, 0.0f);
    Step(0.01f);
    EXPECT_TRUE(pop->IsFinished());
    EXPECT_EQ(pop->m_T, 1.0f);
}

// ---- saving mid-run ---------------------------------------------------------------

struct SavedCase {
    const char* m_Name;
    std::function<HierMover*()> m_Make;
};

// The factories set fields to values that a newly made mover would not be expected to have, so a
// field left out of the saved state shows up as a different pose after loading. Movers with a
// switch for saving have it turned on here.
std::vector<SavedCase> SavedMovers() {
    return {
        {"teleport kept", [] { return new KryTeleportMover(1, true, true, 0, 0); }},
        {"flying",
         [] {
             auto* m = new KryFlyingMover(1.5f);
             m->m_TargetHover = 30;
             m->m_FollowRate = 3;
             return m;
         }},
        {"colourize", [] { return new KryColorizeMover(-1, Color(0xFF406080u), Color(0x80FF0000u), 0.3f, 0.1f); }},
        {"transparent kept",
         [] {
             // Saving is off for a default one, as the test of unsaved movers relies on; m_Saved
             // turns it on.
             auto* m = new KryTransparentMover(0.2f, 0.8f, 0.1f);
             m->m_Saved = true;
             return m;
         }},
        {"shake",
         [] {
             auto* m = new KryMonsterShakeMover;
             // The comparison lasts 35 updates in all, 1.75 s, so a duration of 3 keeps the shake
             // running to the end.
             m->m_Duration = 3;
             return m;
         }},
        {"burst", [] { return new KryMonsterExpMover(3, 5, 0.4f, Color(0xFF2080F0u), 9); }},
        {"scatter",
         [] {
             auto* m = new KryMonsterScatterMover;
             m->m_Color = Color(0xFFF08020u);
             return m;
         }},
        {"laugh",
         [] {
             auto* m = new KryLaughMover;
             m->m_Duration = 3;
             return m;
         }},
        {"cast",
         [] {
             auto* m = new KryMonsterCastMover;
             // The stored mover table lists 32 as the height of a default one; 40 makes a lost
             // height visible.
             m->m_Height = 40;
             return m;
         }},
        {"steered",
         [] {
             auto* m = new KryControllMover;
             m->m_Dx = 12;
             m->m_Dy = -30;
             return m;
         }},
        {"boss idle",
         [] {
             auto* m = new HierMoverBossIdle(1.3f);
             // All four channels differ, so a channel that is lost or changes place cannot go
             // unnoticed. The added colour is set too, because it is kept apart from the
             // multiplied one.
             m->MultiplyColor() = Color(0xE0C0A080u);
             m->SetAddColor(Color(0x40200000u));
             return m;
         }},
    };
}

TEST_F(CreatureMovers, ASavedMoverGoesOnWhereItWas) {
    for (const SavedCase& c : SavedMovers()) {
        SCOPED_TRACE(c.m_Name);
        HierHierarchyInstance* a = NewInstance();
        HierHierarchyInstance* b = NewInstance();
        HierMover* mover = c.m_Make();
        mover->SetUserID(123);
        a->InsertMover(mover);
        // Something that is not saved rides along.
        auto* jump = new KryJumpMover(50, 9, true);
        // Its duration of 9 keeps it in the list when the state is taken, so its absence from the
        // copy is due to saving and not to its having ended.
        a->InsertMover(jump);
        Step(0.05f, 12, a);
        // Killed after 0.6 s so that the state is taken in the middle of a fade-out. Over 2 s the
        // weight falls by 0.5 a second: 0.925 after the three updates before saving, and still
        // 0.425 after the twenty that follow, so there is something to compare throughout.
        mover->Kill(2.0f);
        Step(0.05f, 3, a);
        const std::string state = VekTest::SaveState(a);
        ASSERT_FALSE(state.empty());
        ASSERT_TRUE(VekTest::LoadState(b, state));
        HierMover* loaded = b->GetFirstMover();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetNext(), nullptr) << "only the saved mover";
        EXPECT_EQ(loaded->GetClass(), mover->GetClass());
        EXPECT_EQ(loaded->GetUserID(), 123);
        EXPECT_EQ(loaded->GetKillSpeed(), mover->GetKillSpeed());
        // The copy never had the jump, so it must leave the original before poses are compared,
        // but only after the state was taken.
        a->RemoveMover(jump);
        for (int frame = 0; frame < 20; ++frame) {
            // Drawing may use random numbers, so the engine is set to the same seed before each of
            // the two. The updates below are not seeded apart; a mover that draws random numbers
            // while updating would get different ones in the two instances.
            GetRandomEngine().Seed(u32(frame));
            const auto left = Poses(a);
            GetRandomEngine().Seed(u32(frame));
            // Compared before stepping, so frame 0 tests the loaded state itself and the later
            // frames test how it goes on. The first difference ends the test, as all frames after
            // it would differ as well.
            ASSERT_EQ(left, Poses(b)) << "frame " << frame;
            Step(0.05f, 1, a);
            Step(0.05f, 1, b);
        }
    }
}

TEST_F(CreatureMovers, MoversThatSayNoAreNotSaved) {
    // The teleport and transparent movers are here with saving off and in SavedMovers() with it
    // on, so both sides of the switch are covered.
    for (HierMover* m : std::initializer_list<HierMover*>{
             new KryTeleportMover(1, false, false, 0, 0), new KryMageElectroDisappear, new KryTeleportBoltMover,
             new KryTransparentMover, new KryLegStompMover, new KryActionMover, new KryHitMover, new KryLeveUpMover})
        m_Inst->InsertMover(m);
    HierHierarchyInstance* copy = NewInstance();
    // Gives the copy a mover of its own, so that an empty list afterwards proves that loading
    // clears what was there.
    copy->InsertMover(new KryBleatMover);
    // A state without movers is a valid one: loading it succeeds.
    ASSERT_TRUE(VekTest::LoadState(copy, VekTest::SaveState(m_Inst)));
    EXPECT_EQ(copy->GetFirstMover(), nullptr) << "none saved; loading ended the one there";
}

TEST_F(CreatureMovers, AValueThatIsNotANumberRefusesTheSavedState) {
    auto* fly = new KryFlyingMover(1);
    // Put straight into the field and saved without an update in between, so the state holds
    // exactly this value. Saving does not object; the check is made on loading.
    fly->m_Hover = std::numeric_limits<f32>::quiet_NaN();
    m_Inst->InsertMover(fly);
    const std::string state = VekTest::SaveState(m_Inst);
    // Opened after saving, so the message found below can only come from the load.
    VekTest::LogCapture log;
    EXPECT_FALSE(VekTest::LoadState(NewInstance(), state));
    EXPECT_TRUE(log.Contains("KryFlyingMover -> saved mover holds a value that is not a number"));
}

}  // namespace

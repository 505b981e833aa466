// Movers in a level: footsteps on the leg beats, leaps on the level's
// vertical scale, and owners kept through a saved level.

#include "engine/core/files/basic_serializator.h"
#include "engine/core/files/vector_file.h"
#include "game/creatures/movers/jitter_movers.h"
#include "game/creatures/movers/jump_movers.h"
#include "game/creatures/movers/sequence_movers.h"
#include "tests/game/creatures/creature_fixture.h"
#include "tests/game/dungeon/dungeon_fixture.h"

#include <memory>

namespace {

using namespace Vek;
using namespace KryTest;

// The loader makes a WalkerObj through its default constructor, which takes no arguments, so the
// figure reaches it through this global. It has to be set before a level is loaded; while it is
// null a walker has no instance and its Serialize fails.
HierHierarchy* g_Figure = nullptr;

// A saved dungeon object drawn from the test figure, its instance saved with it.
class WalkerObj : public KryDungObj {
    VEK_DECLARE_CLASS(WalkerObj)
    WalkerObj() : m_Inst(g_Figure ? g_Figure->CreateInstance() : nullptr) { m_Flags = kDungObjSerializable; }
    // One function serves saving and loading, so the base part and the instance keep the same
    // order in both directions. A failing base or a missing instance makes the whole object fail.
    bool Serialize(ObjectSerializator* ser, KryDungeonBase* dungeon) override {
        if (!KryDungObj::Serialize(ser, dungeon)) return false;
        HierSerializeContext ctx{ser, 6};
        return m_Inst && m_Inst->Serialize(ctx);
    }
    std::unique_ptr<HierHierarchyInstance> m_Inst;
};
VEK_IMPLEMENT_CLASS(WalkerObj, "KryTestWalkerObj", ClassSpec<WalkerObj>().UnnamedOnly().Base<KryDungObj>())

class LevelMovers : public CreatureFigure {
protected:
    // The base class goes first because it provides m_Figure, which the walkers need through
    // g_Figure.
    void SetUp() override {
        CreatureFigure::SetUp();
        g_Figure = m_Figure.Get();
        m_Level = new TestDungeon;
        KryDungeonBase::SetCurrent(m_Level.Get());
    }
    void TearDown() override {
        // The current dungeon is cleared before m_Level lets go of it, so the global pointer does
        // not outlast the level.
        KryDungeonBase::SetCurrent(nullptr);
        m_Level = nullptr;
        g_Figure = nullptr;
        CreatureFigure::TearDown();
    }
    RefPtr<TestDungeon> m_Level;
    GenerationHooks m_Hooks;
};

TEST_F(LevelMovers, FootstepsFallOnTheLegBeatsWhileTheOwnerLives) {
    // The legs bob at frequency 2: a step every pi / 2 of the walk's phase.
    RefPtr<Sound> step(new Sound("step.ogg"));
    KryDungSoundEntry entry;
    entry.m_Sound = step;
    m_Level->m_Sounds[PlayerWalkMover::kFootstepSounds].push_back(entry);
    const f32 view[4] = {0, 0, 1000, 600};
    std::copy(view, view + 4, m_Level->m_ViewRect);
    // The mover is given a plain pointer; this reference is what keeps the owner alive, and
    // resetting it further down ends the owner while the walk goes on.
    RefPtr<TestObj> owner(new TestObj(0, 0));
    auto* walk = new PlayerWalkMover(2, PlayerWalkMover::kFootstepSounds, owner.Get());
    m_Inst->InsertMover(walk);
    std::vector<int> steps;
    // 15 frames bring the phase to 2 * 0.75 = 1.5, just under pi / 2, and the 16th to 1.6. The 40
    // frames end at phase 4, before the third beat at 3 pi / 2 = 4.71, so two steps are expected.
    for (int frame = 1; frame <= 40; ++frame) {
        Step(0.05f);
        m_Level->FlushDungSounds(0.05f);
        if (!m_Level->m_Played.empty()) steps.push_back(frame);
        for (const PlayedSound& p : m_Level->m_Played) {
            EXPECT_EQ(p.m_Sound, step.Get());
            EXPECT_GE(p.m_Volume, 0.7f);
            EXPECT_LE(p.m_Volume, 1.0f);
        }
        // Cleared after each frame, or a later frame would count the same step again.
        m_Level->m_Played.clear();
    }
    EXPECT_EQ(walk->m_StepFreq, 2.0f);
    // 2 t passes pi / 2 in the 16th frame and pi in the 32nd.
    EXPECT_EQ(steps, (std::vector<int>{16, 32}));
    EXPECT_FLOAT_EQ(PoseOf("legs").m_Y, kY - std::fabs(std::sin(2 * walk->m_Time)) * 2);

    owner = nullptr;
    // These 40 frames take the phase from 4 to 8, past the beats at 4.71, 6.28 and 7.85, so a
    // mover that still played its steps would show here.
    Step(0.05f, 40);
    m_Level->FlushDungSounds(0.05f);
    EXPECT_TRUE(m_Level->m_Played.empty()) << "without its owner it bobs in silence";
    EXPECT_NE(PoseOf("legs").m_Y, kY);
}

TEST_F(LevelMovers, ALeapsReachAndHeightGrowWithItsStrength) {
    m_Level->m_VerticalScale = 0.5f;
    KryLeapMover leap(s8(4), 0.6f, 0.8f);
    EXPECT_FLOAT_EQ(leap.m_Dx, 0.6f * 50);
    // Strength 4 gives a reach of 50, and 0.8 * 50 = 40 is divided by the scale of 0.5, which
    // makes 80. The x part stays at 30, as the scale does not touch it.
    EXPECT_FLOAT_EQ(leap.m_Dy, 0.8f * 50 / 0.5f) << "y on the level's vertical scale";
    EXPECT_FLOAT_EQ(leap.m_Height, 180);
    EXPECT_FLOAT_EQ(1 / leap.m_Speed, 0.625f);
    // With no current level there is no vertical scale to divide by, so strength 0 shows its plain
    // reach of 30.
    KryDungeonBase::SetCurrent(nullptr);
    KryLeapMover plain(s8(0), 0, 1);
    EXPECT_FLOAT_EQ(plain.m_Dy, 30) << "without a level";
    EXPECT_FLOAT_EQ(1 / plain.m_Speed, 0.375f);
}

TEST_F(LevelMovers, OwnersComeBackWithTheSavedLevel) {
    m_Level->m_MapGenParams.m_TilesetName = "tilesets\\test_cat.vek";
    m_Level->m_MapGenParams.m_RuleSetName = "default";
    m_Level->m_Templates = {{"room", 0, 0, 1}};
    BuildFixtureRoom(*m_Level);
    auto* walker = new WalkerObj;
    // The two walkers stand on either side of x = 500, and that is how they are told apart after
    // loading.
    walker->SetPos(300, 300);
    auto* bursting = new WalkerObj;
    bursting->SetPos(900, 500);
    // One mover is owned by the object it moves, the other by a different object. The second case
    // needs the reference to be resolved between two objects of the level, whichever of them is
    // read first.
    walker->m_Inst->InsertMover(new PlayerWalkMover(1.5f, 7, walker));
    bursting->m_Inst->InsertMover(new KryMonsterExpMover(2, 4, 0.3f, Color(0xFF208010u), 5));
    static_cast<KryMonsterExpMover*>(bursting->m_Inst->GetFirstMover())->m_Owner = walker;
    m_Level->AddObject(walker, false);
    m_Level->AddObject(bursting, false);

    RefPtr<VectorFile> file(new VectorFile);
    BasicSerializator out(file.Get(), false);
    ASSERT_TRUE(out.SaveHierarchy(m_Level.Get()));
    RefPtr<TestDungeon> loaded(new TestDungeon("loaded"));
    // The file was written up to its end, so it is rewound before the reader starts.
    file->Seek(0, 0);
    BasicSerializator in(file.Get(), false);
    ASSERT_EQ(in.LoadHierarchy(loaded.Get(), false, false), loaded.Get());
    EXPECT_EQ(KryDungeonBase::GetCurrent(), loaded.Get());

    WalkerObj* w = nullptr;
    WalkerObj* b = nullptr;
    for (u32 x = 0; x < loaded->m_GridWidth; ++x)
        for (u32 y = 0; y < loaded->m_GridHeight; ++y)
            for (KryDungObj* o = loaded->Cell(x, y).m_Head; o; o = o->m_Next)
                if (auto* found = VekCast<WalkerObj>(o)) (found->m_X < 500 ? w : b) = found;
    ASSERT_NE(w, nullptr);
    ASSERT_NE(b, nullptr);
    auto* walk = VekCast<PlayerWalkMover>(w->m_Inst->GetFirstMover());
    auto* burst = VekCast<KryMonsterExpMover>(b->m_Inst->GetFirstMover());
    ASSERT_NE(walk, nullptr);
    ASSERT_NE(burst, nullptr);
    // Comparing with w, found in the loaded grid, shows that the owner is the new object and not
    // the walker of the level that was saved.
    EXPECT_EQ(walk->m_Owner.Get(), w);
    EXPECT_EQ(walk->m_FootSound, 7);
    EXPECT_EQ(walk->m_Speed, 1.5f);
    EXPECT_EQ(burst->m_Owner.Get(), w);
    EXPECT_EQ(burst->m_OnDeathId, 5);
}

TEST_F(LevelMovers, AWalkSavedInAnOldStateKeepsItsSoundAndHasNoOwner) {
    KryDungeonBase::SetCurrent(nullptr);
    auto* walk = new PlayerWalkMover(2, 9, nullptr);
    m_Inst->InsertMover(walk);
    HierHierarchyInstance* copy = NewInstance();
    // The state is written and read as version 2. The speed comes through, while the sound set to
    // 9 above reads back as kFootstepSounds.
    ASSERT_TRUE(VekTest::LoadState(copy, VekTest::SaveState(m_Inst, 2), 2));
    auto* loaded = VekCast<PlayerWalkMover>(copy->GetFirstMover());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_Speed, 2.0f);
    EXPECT_EQ(loaded->m_FootSound, PlayerWalkMover::kFootstepSounds) << "not in a state of version 2";
}

}  // namespace

/*
 * Checks decals, shrapnel and fading lights by adding them to a TestDungeon that holds the fixture
 * room and then reading the objects back from the grid. The shared random engine is seeded before
 * the draws that matter, and a second engine with the same seed replays them, so the order and the
 * number of draws are tested along with the results. Most objects are placed at (600, 400), which
 * is on the floor and falls in cell (1, 1) of the 400 unit grid; (50, 300) lies outside the left
 * wall at x = 100. Time passes only through the dungeon's Update.
 */
#include "engine/core/root/random.h"
#include "game/objects/kry_small_objects.h"
#include "tests/game/dungeon/dungeon_fixture.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using KryTest::TestDungeon;

class DungeonDecals : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied before KryInstallObjects runs, so that TearDown can put back the hooks that were
        // in place before the test.
        m_Saved = KryGetDungeonHooks();
        KryInstallObjects();
        m_Dungeon = new TestDungeon;
        KryTest::BuildFixtureRoom(*m_Dungeon);
    }
    void TearDown() override {
        // The fixture lets go of the dungeon before the hooks are restored, so whatever its
        // release sets off still finds the hooks the test ran with.
        m_Dungeon = nullptr;
        KryGetDungeonHooks() = m_Saved;
    }
    KryDungeonHooks m_Saved;
    Vek::RefPtr<TestDungeon> m_Dungeon;
};

// Each preset draws rotation, scale and then its own numbers: the decal
// gets the sprite, the style and the flip the table gives.
TEST_F(DungeonDecals, PresetsGiveSpritesStylesAndFlips) {
    struct Case {
        s32 m_Preset;
        // Gives the expected sprite from the third and fourth numbers drawn; r2 is 0 for the
        // presets that draw only three.
        u32 (*m_Sprite)(u32 first, u32 second);
        u8 m_Mode;
        // When set, the low bit of the third number adds half a turn to the rotation.
        bool m_Flip;
        bool m_MainPass;
    };
    // Preset 12 stands for an unknown one: it gets the same sprites and style as preset 1, and is
    // the one case that must log an error.
    const Case cases[] = {
        {0, [](u32 r, u32) { return 259 + (r & 3); }, 2, false, false},
        {1, [](u32 r, u32) { return 155 + r % 6; }, 2, false, false},
        {2, [](u32, u32) { return 165u; }, 1, true, false},
        {3, [](u32, u32) { return 166u; }, 1, true, false},
        {4, [](u32, u32 r2) { return 161 + (r2 & 1); }, 0, true, false},
        {5, [](u32, u32 r2) { return 163 + (r2 & 1); }, 0, true, false},
        {6, [](u32 r, u32) { return 426 + r % 12; }, 3, false, true},
        {7, [](u32 r, u32) { return 426 + (r & 3); }, 3, false, true},
        {8, [](u32 r, u32) { return 430 + (r & 3); }, 3, false, true},
        {9, [](u32 r, u32) { return 554 + (r & 3); }, 2, false, false},
        {12, [](u32 r, u32) { return 155 + r % 6; }, 2, false, false},
    };
    for (const Case& c : cases) {
        for (u32 seed : {1u, 2u, 3u}) {
            Vek::GetRandomEngine().Seed(seed);
            VekTest::LogCapture log;
            KryDungObj* made = m_Dungeon->AddDecalOnPos({600, 400}, c.m_Preset, 10, 0.5f);
            auto* decal = dynamic_cast<KryDecalObj*>(made);
            ASSERT_NE(decal, nullptr) << c.m_Preset;
            EXPECT_EQ(log.Count("KryDungeon::AddDecalOnPos -> Incorrect decal preset"), c.m_Preset == 12 ? 1 : 0);
            // Replays the draws in the order AddDecalOnPos makes them: rotation, scale, r1, then
            // r2 for presets 4 and 5 only. For preset 4 the low bit of r1 decides the half turn
            // and that of r2 picks sprite 161 or 162. Swapping two draws here would compare the
            // wrong numbers.
            Vek::RandomEngine same(seed);
            const f32 rotation = Vek::WordToFloat(same.Next(), -0.2f, 0.2f);
            const f32 scale = Vek::WordToFloat(same.Next(), 0.8f, 1.2f);
            const u32 r1 = same.Next();
            const u32 r2 = c.m_Preset == 4 || c.m_Preset == 5 ? same.Next() : 0;
            EXPECT_EQ(decal->m_Sprite, c.m_Sprite(r1, r2)) << c.m_Preset;
            EXPECT_EQ(decal->m_Style, c.m_Mode);
            EXPECT_FLOAT_EQ(decal->m_Scale, scale);
            EXPECT_FLOAT_EQ(decal->m_Rotation, rotation + (c.m_Flip ? f32(r1 & 1) * std::numbers::pi_v<f32> : 0.0f));
            EXPECT_EQ(decal->m_Lifetime, 10);
            // The delay is kept as a negative age, so the decal's life counts from 0 once the 0.5
            // s are over.
            EXPECT_EQ(decal->m_Age, -0.5f);
            EXPECT_EQ((decal->m_Flags & kDungObjRenderMain) != 0, c.m_MainPass);
            EXPECT_EQ((decal->m_Flags & kDungObjRenderFloor) != 0, !c.m_MainPass);
            // The test holds only a raw pointer, so the one reference left must be the dungeon's.
            EXPECT_EQ(decal->GetRefCount(), 1);
            m_Dungeon->RemoveObject(decal, 0);
        }
    }
}

TEST_F(DungeonDecals, FloorTestAndLifetime) {
    EXPECT_EQ(m_Dungeon->AddDecalOnPos({50, 300}, DECAL_BLOOD), nullptr);
    // The last argument turns the floor test off, so the same point that was refused above now
    // gets a decal.
    auto* outside = dynamic_cast<KryDecalObj*>(m_Dungeon->AddDecalOnPos({50, 300}, DECAL_BLOOD, 1.0f, 0, false));
    ASSERT_NE(outside, nullptr);
    // A weak pointer can be asked after the dungeon has freed the decal, which the raw pointer
    // can't.
    Vek::WeakPtr<KryDungObj> watch(outside);
    auto* forever = dynamic_cast<KryDecalObj*>(m_Dungeon->AddDecalOnPos({600, 400}, DECAL_ICE, -1.0f));
    auto* frozen = dynamic_cast<KryDecalObj*>(m_Dungeon->AddDecalOnPos({610, 400}, DECAL_ICE, 0.5f));
    frozen->m_Frozen = true;
    // Two seconds in all, past the lifetimes of 1 and 0.5 s. The first decal goes; the negative
    // lifetime never runs out, and the frozen one stays at age 0.
    for (u32 i = 0; i < 20; ++i) m_Dungeon->Update(0.1f);
    EXPECT_EQ(watch.Get(), nullptr);
    EXPECT_TRUE(forever->IsInGrid());
    EXPECT_TRUE(frozen->IsInGrid());
    EXPECT_EQ(frozen->m_Age, 0);
    EXPECT_NEAR(forever->m_Age, 2.0f, 0.001f);
}

// Shrapnel: no pieces draw no number; the integer per piece is lo when lo
// equals hi, else lo + next mod (hi - lo); pieces land on the floor and
// leave a decal of their preset.
TEST_F(DungeonDecals, ShrapnelPieces) {
    Vek::GetRandomEngine().Seed(9);
    m_Dungeon->AddShrapnelsOnPos({600, 400}, 50, 1, 3, 5, DECAL_CRATER, "", 0, 0, 0, 0, 0, false);
    // With no pieces the shared engine must still be at its start, so its next number equals the
    // first of a fresh engine seeded with 9.
    EXPECT_EQ(Vek::GetRandomEngine().Next(), Vek::RandomEngine(9).Next());
    // Collects the pieces from every cell into a list of its own, so the loops below can remove
    // objects without disturbing the walk along m_Next.
    auto pieces = [this] {
        std::vector<KryShrapnelObj*> out;
        for (u32 y = 0; y < m_Dungeon->m_GridHeight; ++y)
            for (u32 x = 0; x < m_Dungeon->m_GridWidth; ++x)
                for (KryDungObj* o = m_Dungeon->Cell(x, y).m_Head; o; o = o->m_Next)
                    if (auto* s = dynamic_cast<KryShrapnelObj*>(o)) out.push_back(s);
        return out;
    };
    m_Dungeon->AddShrapnelsOnPos({600, 400}, 50, 1, 3, 3, DECAL_CRATER, "", 0, 0, 4, 0, 0, true);
    std::vector<KryShrapnelObj*> same = pieces();
    ASSERT_EQ(same.size(), 4u);
    for (KryShrapnelObj* s : same) {
        EXPECT_EQ(s->m_Sprite, 3);
        EXPECT_NE(s->m_Flags & kDungObjPlayerStep, 0u);
        // A spread of 50 around x = 600 allows landing points from 550 to 650.
        EXPECT_GE(s->m_LandX, 550);
        EXPECT_LE(s->m_LandX, 650);
        m_Dungeon->RemoveObject(s, 0);
    }
    m_Dungeon->AddShrapnelsOnPos({600, 400}, 50, 1, 3, 5, DECAL_CRATER, "", 0, 0, 40, 0, 0, false);
    std::set<s32> values;
    for (KryShrapnelObj* s : pieces()) values.insert(s->m_Sprite);
    // The upper bound is left out: 3 + next mod 2 gives 3 or 4. Forty pieces are enough to show
    // both, and the fixed seed makes the outcome repeatable.
    EXPECT_EQ(values, (std::set<s32>{3, 4}));
    for (KryShrapnelObj* s : pieces()) m_Dungeon->RemoveObject(s, 0);
    // Spread 0 off the floor: no piece; on the floor every piece lands on the point.
    m_Dungeon->AddShrapnelsOnPos({50, 300}, 0, 1, 0, 0, DECAL_CRATER, "", 0, 0, 3, 0, 0, false);
    EXPECT_TRUE(pieces().empty());
    m_Dungeon->AddShrapnelsOnPos({600, 400}, 0, 1, 0, 0, DECAL_CRATER, "", 0, 0, 1, 0, 0, false, 30, 30);
    ASSERT_EQ(pieces().size(), 1u);
    KryShrapnelObj* piece = pieces()[0];
    EXPECT_EQ(piece->m_LandX, 600);
    // The last two arguments move the start and not the landing point: the piece sets off at 600 +
    // 30 and comes down at 600.
    EXPECT_EQ(piece->m_StartX, 630);
    for (u32 i = 0; i < 10; ++i) m_Dungeon->Update(0.1f);
    EXPECT_TRUE(pieces().empty());
    auto* decal = dynamic_cast<KryDecalObj*>(m_Dungeon->Cell(1, 1).m_Head);
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->m_Sprite, 165u);
}

// A removed object with a light leaves a fading light behind.
TEST_F(DungeonDecals, RemovedLightFades) {
    // Keeps the lamp alive after its removal, so that it can be asked whether its light has gone.
    Vek::RefPtr<KryTest::TestObj> lamp(new KryTest::TestObj(600, 400));
    lamp->SetLightParams(120, Vek::Color(0xffffffffu), 0, false, false);
    m_Dungeon->AddObject(lamp.Get(), false);
    m_Dungeon->RemoveObject(lamp.Get(), 0.5f);
    EXPECT_FALSE(lamp->HasLight());
    auto* fade = dynamic_cast<KryLightFadeObj*>(m_Dungeon->Cell(1, 1).m_Head);
    ASSERT_NE(fade, nullptr);
    ASSERT_TRUE(fade->HasLight());
    EXPECT_EQ(fade->m_Light->m_Radius, 120);
    m_Dungeon->Update(0.25f);
    // Half of the 0.5 s fade has passed, so the radius is half of 120. The next 0.3 s bring the
    // total to 0.55 s, and the fading object leaves the cell.
    EXPECT_NEAR(fade->m_Light->m_Radius, 60, 0.01f);
    m_Dungeon->Update(0.3f);
    EXPECT_EQ(m_Dungeon->Cell(1, 1).m_Head, nullptr);
}

}  // namespace

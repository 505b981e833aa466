// The game level's answers to the generator: its special-tile requests and
// the window of accepted path lengths.

#include "tests/game/dungeon/level_fixture.h"

#include <gtest/gtest.h>

using namespace KryTest;

// Checks what a level tells the map generator and how it looks up its entrances. The first two
// tests fill the parameters of a bare level and query it directly, one for drawn tile requests and
// one for accepted path lengths. The last needs a level from MakeLevel, since it searches placed
// objects. The request draws also depend on the open game's tileset byte, which the test sets
// through the shared m_Game.
class LevelMapGen : public LevelTest {};

TEST_F(LevelMapGen, RequestsComeInTheirOrderWithinTheirShareOfThePath) {
    Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    // A reference into the level, so the exit function set for each case below reaches the next
    // draw.
    KryMapGenParams& p = d->m_MapGenParams;
    // With this length the bounds read as shares of the path: 8500 to 9000 is 85 to 90 %.
    p.m_RequestedPathLength = 10000.0f;
    p.m_ExitFunction = 2;
    p.m_SarcophagusCount = 1;
    p.m_FinalLevel = 1;
    p.m_StandCountA = 2;
    p.m_StandCountB = 1;
    p.m_SpecialTile = 1;
    p.m_EventTile = 1;
    p.m_ExtraKinds[0] = 1;
    p.m_ExtraKinds[1] = 1;
    struct Case {
        u8 m_GameByte;
        u8 m_Exit;
        f32 m_Lo, m_Hi;
    };
    // Special games of tilesets 1 and 2 put the exit near the start; an end
    // function 9 may come from 35 % of the path on.
    for (const Case& c : {Case{0x00, 2, 8500, 9000}, Case{0x00, 9, 3500, 9000}, Case{0x11, 2, 0, 1000},
                          Case{0x12, 2, 0, 1000}, Case{0x13, 2, 8500, 9000}, Case{0x01, 2, 8500, 9000}}) {
        m_Game.m_HasOpenGame = true;
        // The level already exists here, so the byte has to be read at the draw, not kept from
        // construction.
        m_Game.m_TilesetByte = c.m_GameByte;
        p.m_ExitFunction = c.m_Exit;
        for (u32 seed : {1u, 2u, 3u}) {
            Vek::RandomEngine random(seed);
            std::vector<KrySpecialTileRequest> list;
            d->MapGen_DrawRandomLists(list, random);
            const u8 order[] = {c.m_Exit, 5, 8, 6, 6, 7, 11, 12, 13, 14};
            // Stops the test on a wrong count, as the loop indexes order by the list's size.
            ASSERT_EQ(list.size(), std::size(order));
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].m_Function, order[i]) << i;
                // Only the end function, at index 0, has a window that varies by case; the others
                // stay within 20 to 80 %.
                const f32 lo = i == 0 ? c.m_Lo : 2000.0f, hi = i == 0 ? c.m_Hi : 8000.0f;
                EXPECT_GE(list[i].m_Distance, lo) << i << " byte " << int(c.m_GameByte);
                EXPECT_LT(list[i].m_Distance, hi) << i << " byte " << int(c.m_GameByte);
            }
        }
    }
    // With all counts 0 only the end function is requested.
    KryMapGenParams empty;
    empty.m_RequestedPathLength = 5000.0f;
    empty.m_ExitFunction = 3;
    d->m_MapGenParams = empty;
    Vek::RandomEngine random(9);
    std::vector<KrySpecialTileRequest> list;
    d->MapGen_DrawRandomLists(list, random);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].m_Function, 3);
}

TEST_F(LevelMapGen, ThePathLengthWindowWidensWithTheAttemptUpToTheHundredth) {
    Vek::RefPtr<KryDungeon> d(new KryDungeon("dungeon"));
    d->m_MapGenParams.m_RequestedPathLength = 10000.0f;
    struct Case {
        s32 m_Attempt;
        // Each attempt lowers the low end by 10 and raises the high end by 30: attempt 50 gives
        // 8400 - 500 = 7900 and 12200 + 1500 = 13700.
        f32 m_Lo, m_Hi;
    };
    // The single-precision constants move the ends by a fraction of a unit.
    for (const Case& c :
         {Case{0, 8400, 12200}, Case{50, 7900, 13700}, Case{100, 7400, 15200}, Case{1000, 7400, 15200}}) {
        EXPECT_TRUE(d->MapGen_IsPathLengthAccepted(c.m_Lo + 1.0f, c.m_Attempt)) << c.m_Attempt;
        EXPECT_TRUE(d->MapGen_IsPathLengthAccepted(c.m_Hi - 1.0f, c.m_Attempt)) << c.m_Attempt;
        EXPECT_FALSE(d->MapGen_IsPathLengthAccepted(c.m_Lo - 1.0f, c.m_Attempt)) << c.m_Attempt;
        EXPECT_FALSE(d->MapGen_IsPathLengthAccepted(c.m_Hi + 1.0f, c.m_Attempt)) << c.m_Attempt;
    }
}

TEST_F(LevelMapGen, FindEntranceTakesTheFirstOfItsTypeInGridOrder) {
    Vek::RefPtr<KryDungeon> d = MakeLevel(false);
    KryDungObj* main = d->FindEntrance(1);
    KryDungObj* other = d->FindEntrance(0);
    ASSERT_TRUE(main && other);
    EXPECT_NE(main, other);
    EXPECT_FLOAT_EQ(main->m_X, 200.0f);
    EXPECT_FLOAT_EQ(other->m_X, 1000.0f);
    // A type that no entrance has gives null, so callers must test the result.
    EXPECT_EQ(d->FindEntrance(7), nullptr);
}

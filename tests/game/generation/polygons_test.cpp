// The generator's outline test.

#include "game/generation/kry_polygons.h"

#include <gtest/gtest.h>

namespace {

using Poly = std::vector<Vek::Point2D_s32>;

// Lists the four corners in order round the square; the edge from the last back to the first is
// implied.
Poly Square(s32 x, s32 y, s32 size) { return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}; }

TEST(PolygonsIntersect, CrossingAndTouchingEdgesMeetNestedOutlinesDoNot) {
    struct Case {
        const char* m_What;
        Poly m_A, m_B;
        bool m_Meet;
    };
    // Edges count, not areas. Edges on one line meet whatever the gap: 0 to 10 and 50 to 60 give
    // true.
    const Case cases[] = {
        {"overlapping squares", Square(0, 0, 10), Square(5, 5, 10), true},
        {"apart", Square(0, 0, 10), Square(20, 25, 10), false},
        {"sharing an edge", Square(0, 0, 10), Square(10, 0, 10), true},
        {"touching at a corner", Square(0, 0, 10), Square(10, 10, 10), true},
        {"one inside the other", Square(0, 0, 100), Square(10, 10, 10), false},
        {"collinear edges far apart", {{0, 0}, {10, 0}}, {{50, 0}, {60, 0}}, true},
        {"an empty polygon", Square(0, 0, 10), {}, false},
    };
    for (const Case& c : cases) {
        // Asked both ways round, as the answer must not depend on the order; the empty polygon
        // thus stands in either place.
        EXPECT_EQ(PolygonsIntersect(c.m_A, c.m_B), c.m_Meet) << c.m_What;
        EXPECT_EQ(PolygonsIntersect(c.m_B, c.m_A), c.m_Meet) << c.m_What;
    }
}

}  // namespace

/*
 * Checks piecewise linear curves against values worked out by hand: evaluation, the integral
 * between two positions, and the binary record. Curve() builds each input, and the record test
 * compares written bytes with expected ones before reading the same bytes back.
 */
#include "game/app/character/point_curve.h"

#include "tests/support/record_serializator.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Kry::PointCurve;

// Points go in as listed, without sorting or merging, so a test can put two points at the same x.
PointCurve Curve(std::initializer_list<std::pair<f32, f32>> points) {
    PointCurve c;
    for (auto [x, y] : points) c.emplace_back(x, y);
    return c;
}

TEST(PointCurve, EvaluatesOnSegmentsBeforeTheFirstAndAfterTheLastPoint) {
    const PointCurve line = Curve({{0, 0}, {1, 10}});
    const PointCurve inner = Curve({{0.2f, 1}, {0.6f, 3}});
    const PointCurve bent = Curve({{0, 0}, {0.5f, 4}, {1, 2}});
    struct Case {
        const PointCurve* m_Curve;
        f32 m_X;
        f32 m_Y;
    };
    // Left of the first point the first segment is extended: inner has slope 5, so x = 0.1 gives 1
    // - 0.1 * 5 = 0.5. Right of the last point two answers are expected: inner gives 0 at 0.8,
    // still inside 0..1, but its last y of 3 at 1.01.
    const Case cases[] = {
        {&line, 0.25f, 2.5f},  {&line, 0.0f, 0.0f},  {&line, 1.0f, 10.0f}, {&line, 1.5f, 10.0f},
        {&line, -0.5f, -5.0f}, {&inner, 0.1f, 0.5f}, {&inner, 0.4f, 2.0f}, {&inner, 0.8f, 0.0f},
        {&inner, 1.01f, 3.0f}, {&bent, 0.75f, 3.0f}, {&bent, 0.5f, 4.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(Kry::EvaluatePointCurve(*c.m_Curve, c.m_X), c.m_Y) << c.m_X;
    // A segment without width answers its start instead of dividing by 0.
    EXPECT_FLOAT_EQ(Kry::EvaluatePointCurve(Curve({{0.5f, 2}, {0.5f, 7}}), 0.25f), 2.0f);
}

TEST(PointCurve, IntegratesExactlyInsideItsPoints) {
    const PointCurve line = Curve({{0, 0}, {1, 10}});
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(line, 0, 1), 5.0f);
    // Only the part between the points counts: 0.5..2 is cut to 0.5..1, giving 0.5 * (5 + 10) / 2
    // = 3.75.
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(line, 0.5f, 2), 3.75f);
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(line, -1, 0.5f), 1.25f);
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(line, 0.5f, 0.5f), 0.0f);
    // Reversed limits give 0, not a negative area.
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(line, 0.8f, 0.2f), 0.0f);
    // Across a bend: 0.25*(2+4)/2 + 0.25*(4+3)/2.
    EXPECT_FLOAT_EQ(Kry::IntegratePointCurve(Curve({{0, 0}, {0.5f, 4}, {1, 2}}), 0.25f, 0.75f), 1.625f);
}

TEST(PointCurve, FewerThanTwoPointsGiveNothing) {
    for (const PointCurve& c : {PointCurve(), Curve({{0.5f, 3}})}) {
        for (f32 x : {-1.0f, 0.0f, 0.5f, 2.0f}) EXPECT_EQ(Kry::EvaluatePointCurve(c, x), 0.0f);
        EXPECT_EQ(Kry::IntegratePointCurve(c, 0, 1), 0.0f);
    }
}

TEST(PointCurve, SerializesCountThenFloatPairs) {
    PointCurve curve = Curve({{0, 0.2f}, {1, 0.75f}});
    VekTest::RecordSerializator out(false);
    ASSERT_TRUE(Kry::SerializePointCurve(curve, &out));
    // The explicit length keeps the zero bytes of the count; without it the string would end after
    // the first byte.
    std::string expected("\x02\x00\x00\x00", 4);
    for (f32 v : {0.0f, 0.2f, 1.0f, 0.75f}) expected.append(reinterpret_cast<const char*>(&v), 4);
    const std::string written(out.m_File->m_Data.begin(), out.m_File->m_Data.end());
    EXPECT_EQ(written, expected);

    VekTest::RecordSerializator in(true);
    in.m_File->Write(expected.data(), u32(expected.size()));
    in.m_File->Seek(0, 0);
    // Starts with three other points, so equality shows that loading replaces the old ones.
    PointCurve loaded = Curve({{5, 5}, {6, 6}, {7, 7}});
    ASSERT_TRUE(Kry::SerializePointCurve(loaded, &in));
    EXPECT_EQ(loaded, curve);

    // A count beyond the data fails without making room for it.
    VekTest::RecordSerializator damaged(true);
    // At 8 bytes a point this count needs 8 GiB, and the product wraps to 0 in 32 bits.
    const u32 huge = 0x40000000u;
    damaged.m_File->Write(&huge, 4);
    damaged.m_File->Seek(0, 0);
    PointCurve kept = Curve({{1, 1}});
    EXPECT_FALSE(Kry::SerializePointCurve(kept, &damaged));
    EXPECT_EQ(kept, Curve({{1, 1}}));
}

}  // namespace

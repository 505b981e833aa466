#include "engine/core/root/random.h"

#include <boost/random/mersenne_twister.hpp>
#include <gtest/gtest.h>

namespace {

void ExpectSameWords(Vek::RandomEngine& engine, boost::random::mt11213b& reference) {
    // More than one state of 351 words, so the regeneration is covered too.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(engine.Next(), reference()) << "word " << i;
}

}  // namespace

TEST(RandomEngine, MatchesReferenceGenerator) {
    {
        Vek::RandomEngine engine;
        boost::random::mt11213b reference;
        ExpectSameWords(engine, reference);
    }
    for (u32 seed : {5489u, 0u, 1u, 0xDEADBEEFu}) {
        SCOPED_TRACE(seed);
        Vek::RandomEngine engine(123);
        engine.Seed(seed);
        boost::random::mt11213b reference(seed);
        ExpectSameWords(engine, reference);
    }
}

TEST(RandomEngine, NextBoolIsLowBitZero) {
    Vek::RandomEngine engine(7);
    boost::random::mt11213b reference(7);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(engine.NextBool(), (reference() & 1u) == 0);
}

TEST(RandomEngine, NextInRange) {
    // Each draw takes one word of the generator, whatever the range.
    Vek::RandomEngine engine(42);
    boost::random::mt11213b reference(42);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(engine.NextInRange(10, 16), 10 + u32(reference()) % 7);
        EXPECT_EQ(engine.NextInRange(16, 10), 10 + u32(reference()) % 7);  // reversed bounds
        EXPECT_EQ(engine.NextInRange(9, 9), 9u);
        reference();
        EXPECT_EQ(engine.NextInRange(0, 0xFFFFFFFFu), u32(reference()));  // span wraps to 0
        EXPECT_EQ(engine.NextInRange(1, 0xFFFFFFFFu), 1 + u32(reference()) % 0xFFFFFFFFu);
    }
}

TEST(RandFloat, ScalesWordIntoClosedRange) {
    EXPECT_EQ(Vek::WordToFloat(0, -2.0f, 3.0f), -2.0f);
    EXPECT_EQ(Vek::WordToFloat(0x80000000u, -2.0f, 3.0f), 0.5f);
    // The largest words round up to 2^32 in single precision and give the upper bound.
    EXPECT_EQ(Vek::WordToFloat(0xFFFFFFFFu, -2.0f, 3.0f), 3.0f);
    EXPECT_EQ(Vek::WordToFloat(0xFFFFFF80u, 0.0f, 1.0f), 1.0f);

    Vek::GetRandomEngine().Seed(99);
    boost::random::mt11213b reference(99);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Vek::RandFloat(1.0f, 5.0f), Vek::WordToFloat(u32(reference()), 1.0f, 5.0f));
}

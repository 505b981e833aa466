#include "engine/core/root/random.h"

#include <boost/random/mersenne_twister.hpp>
#include <gtest/gtest.h>

#include <vector>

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

TEST(RandomEngine, NextBelowIsTheWordModuloN) {
    Vek::RandomEngine engine(2024);
    boost::random::mt11213b reference(2024);
    for (u32 n : {1u, 2u, 7u, 100u, 1000001u, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        for (int i = 0; i < 50; ++i) EXPECT_EQ(engine.NextBelow(n), u32(reference()) % n);
    }
    // No range at all: 0, and the word is used up all the same.
    EXPECT_EQ(engine.NextBelow(0), 0u);
    reference();
    EXPECT_EQ(engine.Next(), u32(reference()));
}

TEST(RandomEngine, NextFloat01IsTheWordTimesTwoToTheMinus32) {
    Vek::RandomEngine engine(31337);
    boost::random::mt11213b reference(31337);
    for (int i = 0; i < 500; ++i) {
        const f32 u = engine.NextFloat01();
        ASSERT_EQ(u, f32(u32(reference())) * (1.0f / 4294967296.0f)) << i;
        ASSERT_TRUE(u >= 0.0f && u <= 1.0f);
    }
    // Exactly the highest 128 words reach 1.
    EXPECT_EQ(Vek::WordToUnit(0u), 0.0f);
    EXPECT_EQ(Vek::WordToUnit(0x80000000u), 0.5f);
    EXPECT_LT(Vek::WordToUnit(0xFFFFFF7Fu), 1.0f);
    EXPECT_EQ(Vek::WordToUnit(0xFFFFFF80u), 1.0f);
    EXPECT_EQ(Vek::WordToUnit(0xFFFFFFFFu), 1.0f);
}

TEST(RandomEngine, TwistRegeneratesTheState) {
    boost::random::mt11213b reference(77);
    std::vector<u32> words(1053);
    for (u32& w : words) w = u32(reference());
    constexpr u32 n = Vek::RandomEngine::kStateWords;
    {
        // Seeding leaves the index at the end: the first draw twists, and a
        // twist of one's own in its place changes nothing.
        Vek::RandomEngine engine(77);
        EXPECT_EQ(engine.GetIndex(), n);
        engine.Twist();
        EXPECT_EQ(engine.GetIndex(), 0u);
        for (u32 i = 0; i < 400; ++i) ASSERT_EQ(engine.Next(), words[i]) << i;
    }
    {
        // Mid-state, the rest of the state is skipped: the next word is the
        // first of the following state.
        Vek::RandomEngine engine(77);
        for (u32 i = 0; i < 10; ++i) engine.Next();
        engine.Twist();
        for (u32 i = n; i < n + 400; ++i) ASSERT_EQ(engine.Next(), words[i]) << i;
    }
    {
        // At the end of a state it is the twist that the next draw would make.
        Vek::RandomEngine engine(77);
        for (u32 i = 0; i < 2 * n; ++i) engine.Next();
        EXPECT_EQ(engine.GetIndex(), n);
        engine.Twist();
        for (u32 i = 2 * n; i < 3 * n; ++i) ASSERT_EQ(engine.Next(), words[i]) << i;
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

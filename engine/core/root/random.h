#pragma once
#include "engine/core/types.h"

#include <boost/random/mersenne_twister.hpp>

namespace Vek {

// The MT11213B Mersenne Twister shared by the engine and the game; code that
// needs a reproducible sequence of its own carries its own instance.
class RandomEngine {
public:
    // In the state of the default seed 5489.
    RandomEngine() = default;
    explicit RandomEngine(u32 seed) : m_Generator(seed) {}

    void Seed(u32 seed) { m_Generator.seed(seed); }
    // The next tempered 32-bit word.
    u32 Next() { return static_cast<u32>(m_Generator()); }
    // True when the lowest bit of the next word is 0.
    bool NextBool() { return (Next() & 1u) == 0; }
    // A value in the closed range [lo, hi] from the next word.
    u32 NextInRange(u32 lo, u32 hi);

private:
    boost::random::mt11213b m_Generator;
};

// The global generator.
RandomEngine& GetRandomEngine();

// Scales a word into [a, b]: word * 2^-32 in single precision, so the largest
// words give b.
f32 WordToFloat(u32 word, f32 a, f32 b);
// WordToFloat of the next word of the global generator.
f32 RandFloat(f32 a, f32 b);

}  // namespace Vek

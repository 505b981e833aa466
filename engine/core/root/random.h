#pragma once
#include "engine/core/types.h"

namespace Vek {

// The MT11213B Mersenne Twister shared by the engine and the game: the
// generator that Boost.Random calls mt11213b (32-bit words, 351 words of
// state, shift 175, 19 mask bits, twist matrix 0xCCAB8EE7, tempering 11/7/15/17
// with the masks 0xFFFFFFFF, 0x31B6AB00 and 0xFFE50000), word for word, with
// its state open to Twist. Code that needs a reproducible sequence of its own
// carries its own instance.
class RandomEngine {
public:
    static constexpr u32 kStateWords = 351;

    // In the state of the default seed 5489.
    RandomEngine() { Seed(5489u); }
    explicit RandomEngine(u32 seed) { Seed(seed); }

    // Fills the state from one value (multiplier 1812433253), adjusts the
    // first word and makes an all-zero state non-zero, as Boost does; the
    // next draw twists.
    void Seed(u32 seed);
    // Regenerates the 351 state words from the current ones; the next draw
    // takes the first of them. Next does this when the index reaches 351.
    void Twist();
    // The next tempered 32-bit word.
    u32 Next() {
        if (m_Index >= kStateWords) Twist();
        u32 z = m_State[m_Index++];
        z ^= z >> 11;
        z ^= (z << 7) & 0x31B6AB00u;
        z ^= (z << 15) & 0xFFE50000u;
        return z ^ (z >> 17);
    }
    // True when the lowest bit of the next word is 0.
    bool NextBool() { return (Next() & 1u) == 0; }
    // The next word modulo n, in [0, n); 0 for n = 0 (a word is still taken).
    u32 NextBelow(u32 n) {
        const u32 word = Next();
        return n ? word % n : 0;
    }
    // The next word in single precision times 2^-32: a value in [0, 1] that
    // is 1 only for the highest 128 words.
    f32 NextFloat01();
    // A value in the closed range [lo, hi] from the next word.
    u32 NextInRange(u32 lo, u32 hi);
    // The index of the next state word, 0 to 351.
    u32 GetIndex() const { return m_Index; }

private:
    u32 m_State[kStateWords];
    u32 m_Index = kStateWords;
};

// The global generator.
RandomEngine& GetRandomEngine();

// A word times 2^-32 in single precision, in [0, 1].
f32 WordToUnit(u32 word);
// Scales a word into [a, b]: WordToUnit(word) * (b - a) + a, so the largest
// words give b.
f32 WordToFloat(u32 word, f32 a, f32 b);
// WordToFloat of the next word of the global generator.
f32 RandFloat(f32 a, f32 b);

}  // namespace Vek

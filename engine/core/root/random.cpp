#include "engine/core/root/random.h"

#include <utility>

namespace Vek {

namespace {

constexpr u32 kShift = 175;                    // m
constexpr u32 kUpperMask = 0xFFFFFFFFu << 19;  // r = 19 mask bits
constexpr u32 kLowerMask = ~kUpperMask;
constexpr u32 kTwistMatrix = 0xCCAB8EE7u;

}  // namespace

void RandomEngine::Seed(u32 seed) {
    u32* x = m_State;
    x[0] = seed;
    for (u32 i = 1; i < kStateWords; ++i) x[i] = 1812433253u * (x[i - 1] ^ (x[i - 1] >> 30)) + i;
    // The first word as the twist before it would have left it.
    u32 y0 = x[kShift - 1] ^ x[kStateWords - 1];
    y0 = (y0 & 0x80000000u) ? ((y0 ^ kTwistMatrix) << 1) | 1u : y0 << 1;
    x[0] = (x[0] & kUpperMask) | (y0 & kLowerMask);
    bool allZero = true;
    for (u32 i = 0; i < kStateWords && allZero; ++i) allZero = x[i] == 0;
    if (allZero) x[0] = 0x80000000u;
    m_Index = kStateWords;
}

void RandomEngine::Twist() {
    u32* x = m_State;
    for (u32 j = 0; j < kStateWords; ++j) {
        const u32 next = x[(j + 1) % kStateWords];
        const u32 y = (x[j] & kUpperMask) | (next & kLowerMask);
        x[j] = x[(j + kShift) % kStateWords] ^ (y >> 1) ^ ((next & 1u) * kTwistMatrix);
    }
    m_Index = 0;
}

f32 RandomEngine::NextFloat01() { return WordToUnit(Next()); }

u32 RandomEngine::NextInRange(u32 lo, u32 hi) {
    // Reversed bounds mean the same closed range.
    if (lo > hi) std::swap(lo, hi);
    const u32 span = hi - lo + 1u;
    const u32 word = Next();
    // The full 32-bit range wraps the span to 0: every word is already in range.
    return span == 0 ? lo + word : lo + word % span;
}

RandomEngine& GetRandomEngine() {
    static RandomEngine engine;
    return engine;
}

f32 WordToUnit(u32 word) { return static_cast<f32>(word) * (1.0f / 4294967296.0f); }

f32 WordToFloat(u32 word, f32 a, f32 b) { return WordToUnit(word) * (b - a) + a; }

f32 RandFloat(f32 a, f32 b) { return WordToFloat(GetRandomEngine().Next(), a, b); }

}  // namespace Vek

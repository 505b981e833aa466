#include "engine/core/root/random.h"

#include <utility>

namespace Vek {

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

f32 WordToFloat(u32 word, f32 a, f32 b) {
    const f32 r = static_cast<f32>(word) * (1.0f / 4294967296.0f);
    return r * (b - a) + a;
}

f32 RandFloat(f32 a, f32 b) {
    return WordToFloat(GetRandomEngine().Next(), a, b);
}

}  // namespace Vek

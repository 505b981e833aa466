/*
 * Computes smooth noise by blending pseudo-random gradients from the eight corners of the unit
 * cell around a point. The integer part of the position picks the corners' hashes through the
 * table, and the fractional part gives the offsets and blend weights. There is no state or seed,
 * so equal input gives equal output. Just the low eight bits of each cell number are used, so the
 * pattern repeats every 256 units along each axis.
 */
#include "engine/core/root/noise.h"

#include <cmath>

namespace Vek {

namespace {

constexpr u8 kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225,
    140, 36,  103, 30,  69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148,
    247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203, 117, 35,  11,  32,
    57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175,
    74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,
    65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169,
    200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,
    52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212,
    207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104,
    218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241,
    81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157,
    184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180,
};

// Indices reach 511: the table repeats.
int P(int i) {
    return kPermutation[i & 255];
}

// The curve 6t^5 - 15t^4 + 10t^3 maps 0 to 0, 0.5 to 0.5 and 1 to 1. Its slope is 0 at both ends,
// so neighbouring cells join without a visible crease.
f32 Fade(f32 t) {
    return ((6.0f * t - 15.0f) * t + 10.0f) * t * t * t;
}

f32 Lerp(f32 t, f32 a, f32 b) {
    return a + t * (b - a);
}

// The low four hash bits choose two of the three offsets and their signs, which equals a dot
// product with a fixed gradient. Hash 5 takes x and z, and its set lowest bit negates x, giving z
// - x.
f32 Grad(int hash, f32 x, f32 y, f32 z) {
    const int h = hash & 15;
    const f32 u = h < 8 ? x : y;
    const f32 v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The low eight bits of an integer-valued float, also beyond the int range.
int Cell(f32 f) {
    // Reducing the float first keeps the cast within int range. The mask then wraps negative
    // cells, so -1 becomes 255 and the pattern continues across zero.
    return static_cast<int>(std::fmod(f, 256.0f)) & 255;
}

}  // namespace

f32 PerlinNoise3D(f32 x, f32 y, f32 z) {
    // Infinities and NaN must stop here, as they have no cell and converting them to int would be
    // undefined.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0f;
    const f32 fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int X = Cell(fx), Y = Cell(fy), Z = Cell(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    const f32 u = Fade(x), v = Fade(y), w = Fade(z);

    // A stands for the near X side and B for the far one, and the second letter does the same for
    // Y. Adding 1 to one of these four sums later steps to the far Z corner.
    const int A = P(X) + Y, AA = P(A) + Z, AB = P(A + 1) + Z;
    const int B = P(X + 1) + Y, BA = P(B) + Z, BB = P(B + 1) + Z;

    // The blend runs along x, then y, then z, with each gradient given the offset from its own
    // corner, hence the - 1 terms. At a lattice point all weights are 0, which leaves the first
    // corner with a zero offset and so the result 0.
    return Lerp(w,
                Lerp(v, Lerp(u, Grad(P(AA), x, y, z), Grad(P(BA), x - 1, y, z)),
                     Lerp(u, Grad(P(AB), x, y - 1, z), Grad(P(BB), x - 1, y - 1, z))),
                Lerp(v, Lerp(u, Grad(P(AA + 1), x, y, z - 1), Grad(P(BA + 1), x - 1, y, z - 1)),
                     Lerp(u, Grad(P(AB + 1), x, y - 1, z - 1), Grad(P(BB + 1), x - 1, y - 1, z - 1))));
}

}  // namespace Vek

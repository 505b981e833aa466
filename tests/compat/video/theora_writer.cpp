#include "tests/compat/video/theora_writer.h"

#include <algorithm>
#include <cmath>

namespace VekTest {

uint8_t BandLevel(int frame) { return uint8_t(24 + (frame % 8) * 28); }

int BandFrame(uint8_t level) { return std::clamp(int(std::lround((level - 24) / 28.0)), 0, 7); }

uint32_t TestPattern(int frame, int x, int y, int width, int height) {
    static const uint32_t kBars[8] = {0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                      0xFFC000C0, 0xFFC00000, 0xFF0000C0, 0xFF101010};
    if (y >= height * 3 / 4) {
        uint32_t g = BandLevel(frame);
        return 0xFF000000u | g << 16 | g << 8 | g;
    }
    return kBars[std::min(x * 8 / width, 7)];
}

uint32_t BusyPicture(int frame, int x, int y, int width, int height) {
    if (y >= height * 3 / 4) return TestPattern(frame, x, y, width, height);
    uint32_t h = uint32_t(x / 4 + frame * 3) * 73856093u ^ uint32_t(y / 4) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return 0xFF000000u | (h & 0x00FFFFFFu);
}

}  // namespace VekTest

#include "compat/video/pixel_convert.h"

#include <algorithm>
#include <cstring>

namespace video {

namespace {

// Fixed-point factors scaled by 256.
struct Tables {
    Tables() {
        for (int i = 0; i < 256; ++i) {
            m_Y[i] = 298 * (i - 16) + 128;
            m_RV[i] = 409 * (i - 128);
            m_GU[i] = -100 * (i - 128);
            m_GV[i] = -208 * (i - 128);
            m_BU[i] = 516 * (i - 128);
        }
        for (int i = 0; i < kClampSize; ++i) {
            int v = i - kClampOffset;
            m_Clamp[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
        for (int a = 1; a < 256; ++a) m_Unscale[a] = (255u << 16) / unsigned(a);
    }
    // Sums shifted down by 8 lie within -278..535.
    static constexpr int kClampOffset = 384;
    static constexpr int kClampSize = 1024;
    int32_t m_Y[256], m_RV[256], m_GU[256], m_GV[256], m_BU[256];
    uint8_t m_Clamp[kClampSize];
    // 255 / a in 16.16 fixed point (0 for a = 0).
    uint32_t m_Unscale[256] = {};
};

// Alpha from the brightest channel; the channels divided by it.
void LightToAlpha(const Tables& t, uint8_t* d, int count) {
    for (int i = 0; i < count; ++i, d += 4) {
        const uint8_t a = std::max(d[0], std::max(d[1], d[2]));
        const uint32_t k = t.m_Unscale[a];
        for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::min<uint32_t>(255, (d[c] * k + 0x8000) >> 16));
        d[3] = a;
    }
}

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

void ConvertToBgra(const th_ycbcr_buffer planes, th_pixel_fmt format, int x, int y, int width, int height, uint8_t* out,
                   bool lightIsAlpha) {
    const Tables& t = GetTables();
    const uint8_t* clamp = t.m_Clamp + Tables::kClampOffset;
    // 4:2:0 halves the chroma planes both ways, 4:2:2 only across.
    const int hshift = format == TH_PF_444 ? 0 : 1;
    const int vshift = format == TH_PF_420 ? 1 : 0;
    for (int row = 0; row < height; ++row) {
        const int py = y + row;
        const uint8_t* ys = planes[0].data + ptrdiff_t(py) * planes[0].stride + x;
        const uint8_t* us = planes[1].data + ptrdiff_t(py >> vshift) * planes[1].stride;
        const uint8_t* vs = planes[2].data + ptrdiff_t(py >> vshift) * planes[2].stride;
        uint8_t* d = out + size_t(row) * size_t(width) * 4;
        for (int col = 0; col < width; ++col) {
            const int cx = (x + col) >> hshift;
            const int yv = t.m_Y[ys[col]];
            const int u = us[cx], v = vs[cx];
            d[0] = clamp[(yv + t.m_BU[u]) >> 8];
            d[1] = clamp[(yv + t.m_GU[u] + t.m_GV[v]) >> 8];
            d[2] = clamp[(yv + t.m_RV[v]) >> 8];
            d[3] = 255;
            d += 4;
        }
        if (lightIsAlpha) LightToAlpha(t, out + size_t(row) * size_t(width) * 4, width);
    }
}

}  // namespace video

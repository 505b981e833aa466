#include "compat/video/pixel_convert.h"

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
    }
    // Sums shifted down by 8 lie within -278..535.
    static constexpr int kClampOffset = 384;
    static constexpr int kClampSize = 1024;
    int32_t m_Y[256], m_RV[256], m_GU[256], m_GV[256], m_BU[256];
    uint8_t m_Clamp[kClampSize];
};

const Tables& GetTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

void ConvertToBgra(const th_ycbcr_buffer planes, th_pixel_fmt format, int x, int y, int width, int height,
                   uint8_t* out) {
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
    }
}

}  // namespace video

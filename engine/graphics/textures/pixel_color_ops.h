#pragma once
// Colour arithmetic of the texture modifier's pixel operations: hue,
// saturation and lightness conversions and the 256-entry channel tables.

#include "engine/core/types.h"

namespace Vek {
namespace PixelOps {

struct Hsl {
    f32 m_H = 0, m_S = 0, m_L = 0;
};

// Channels are bytes; the fractions are value / 255.
Hsl ToHsl(u8 r, u8 g, u8 b);
// Stores truncation of value x 255 per channel.
void FromHsl(const Hsl& hsl, u8& r, u8& g, u8& b);
// A table entry from a computed value, limited to 0..255 (also for values
// that are not finite).
u8 ClampToByte(double v);

struct ChannelTable {
    u8 m_Map[256];
};
ChannelTable IntensityTable(f32 factor);
ChannelTable ContrastBrightnessTable(f32 contrast, f32 brightness);
ChannelTable GammaTable(f32 gamma);
// Red, green and blue tables of the colour balance (arguments already x 100).
void ColorBalanceTables(const f32 shadows[3], const f32 midtones[3], const f32 highlights[3], ChannelTable out[3]);

}  // namespace PixelOps
}  // namespace Vek

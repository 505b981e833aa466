#pragma once
// The engine's TrueType font objects: a font object names a TrueType file
// of the packages, a size in points and the glyph cache; the engine itself
// opens the face and computes the cell size, Space size, Font height and
// Max Bearing Y before the object is written.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

namespace VekContent {

struct FontSpec {
    // The resource key of the TrueType file (in a package the root can read).
    VekString m_TTFName;
    u32 m_Points = 12;
    s32 m_CacheSide = 512;
    s32 m_ShadowX = 0, m_ShadowY = 0;
    u32 m_ShadowColor = 0x80000000u;
};

bool BuildFont(Context& ctx, const VekString& entry, const FontSpec& spec);

}  // namespace VekContent

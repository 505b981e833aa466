#pragma once
// The animation sheets of the installed free art: a text file names the
// sheet's image and lists, by section ("[stance]", "[run]", "[swing]" ...),
// every frame of every direction as
//
//   frame=INDEX,DIRECTION,X,Y,WIDTH,HEIGHT,ORIGIN-X,ORIGIN-Y
//
// where the origin is the point of the frame that stands on the creature's
// position. The art draws eight directions, 0 facing west and going round
// clockwise through north (2), east (4) and south (6). A tileset description of the
// same art lists single pictures the same way ("tile=ID,X,Y,W,H,OX,OY").

#include "engine/core/types.h"
#include "tools/content/canvas.h"
#include "tools/content/content_context.h"

#include <map>
#include <string>

namespace VekContent {

struct ArtFrame {
    s32 m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    s32 m_OriginX = 0, m_OriginY = 0;
};

struct ArtAnimation {
    // The sheet's image as a source reference ("art:..."), and the frames
    // by section, then by (frame index, direction).
    std::string m_Image;
    std::map<std::string, std::map<std::pair<s32, s32>, ArtFrame>> m_Sections;

    const ArtFrame* Find(const std::string& section, s32 frame, s32 direction) const;
};

// Reads an animation file (a source reference); image paths in it are
// below the art's data folder of the file ("art:fantasycore/..."). False
// (reported) when the file cannot be read or a frame line is damaged.
bool ReadArtAnimation(Context& ctx, const std::string& reference, ArtAnimation& out);

// The pictures of a tileset description by tile id, with its image.
bool ReadArtTiles(Context& ctx, const std::string& reference, std::string& image, std::map<s32, ArtFrame>& tiles);

// A picture and the point of it that stands on the creature's position.
struct ArtCut {
    Canvas m_Picture;
    s32 m_OriginX = 0, m_OriginY = 0;
    bool Empty() const { return m_Picture.Empty(); }
};

// The frame of the sheet, scaled (bilinear) by the factor.
ArtCut CutFrame(const Canvas& sheet, const ArtFrame& frame, f32 scale);
// Pictures laid over each other at their origins, first at the back.
ArtCut Stack(const std::vector<const ArtCut*>& layers);
// The part of the cut inside [left, right) x [top, bottom), in coordinates
// relative to its origin; empty when no visible pixel lies there.
ArtCut Crop(const ArtCut& cut, s32 left, s32 top, s32 right, s32 bottom);
// The bounds of the visible pixels relative to the origin (alpha above
// the threshold); false when there are none.
bool VisibleBounds(const ArtCut& cut, s32& left, s32& top, s32& right, s32& bottom, u32 threshold = 16);

// The art's directions of a creature drawn in 16: direction d of the
// hierarchy (2 north, 6 east, 10 south, 14 west) shows the art's direction
// of its even neighbour, so each pair of neighbours shares one picture.
s32 ArtDirectionOf(s32 direction);

}  // namespace VekContent

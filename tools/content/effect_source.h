#pragma once
// Particle effects of one radial emitter, from a line of a package
// description:
//
//   effect ENTRY                          an effect without elements
//   effect ENTRY TEXTURE SPRITE key=value ...
//
// The emitter draws sprite SPRITE (or a range "a-b") of the texture entry
// TEXTURE. Keys (pairs are "min,max"; angles in degrees, 0 up, clockwise):
//   time=S loops=N         the effect's time line (loops -1: without end)
//   rate=R                 particles a second, or burst=N every=S
//   window=A,B             seconds of each pass in which it emits
//   life=A,B speed=A,B angle=A,B dist=A,B scale=X,Y gravity=X,Y
//   size=S0,S1             the sprite's scale at birth and at death
//   alpha=PEAK,IN,OUT      opacity 0..255, faded in and out over those
//                          shares of the life
//   color=RRGGBB[,RRGGBB]  at birth and at death
//   spin=DEGREES           a turn a second (the sprites rotate)
//   blend=alpha|add

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace VekContent {

bool BuildEffect(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args);

}  // namespace VekContent

#pragma once
// Particle effects, written through the engine's object writer. An effect of
// one radial emitter comes from a line of a package description:
//
//   effect ENTRY TEXTURE SPRITE[-LAST] [time=S] [loops=N] key=value ...
//
// and a set of effects, each with its emitters, from a description file
// ("effects SOURCE"), each effect its own entry:
//
//   effect ENTRY [time=S] [loops=N] [texture=TEX]
//     radial SPRITE[-LAST] key=value ...      emits on a ring about its point
//     rect   SPRITE[-LAST] key=value ...      emits over a rectangle
//
// The emitters draw sprites of the texture entry TEX ("textures\effects.tex"
// unless given). time=S and loops=N are the effect's time line (loops -1:
// without end). Emitter keys (pairs are "a,b"; angles in degrees, 0 up,
// clockwise):
//   rate=R | burst=N [every=S] particles a second, or N every S seconds
//                              (once, without every)
//   window=A,B                 seconds of each pass in which it emits
//   life=A,B gravity=X,Y at=X,Y
//   speed=A,B angle=A,B dist=A,B scale=X,Y      (radial)
//   rect=W,H vel=X,Y spread=X,Y                 (rect: half sizes, velocity, its spread)
//   size=S0,S1                 the sprite's scale at birth and at death
//   alpha=PEAK,IN,OUT          opacity 0..255, faded in and out over those
//                              shares of the life
//   color=RRGGBB[,RRGGBB]      at birth and at death
//   spin=DEGREES               a turn a second (the sprites rotate)
//   blend=alpha|add
//   name=NAME                  the emitter's name (code finds some by name)
//
// An effect without an emitter that emits fails the build.

#include "engine/core/types.h"
#include "tools/content/content_context.h"

#include <string>
#include <vector>

namespace Vek {
class ParticleEffect;
}

namespace VekContent {

bool BuildEffect(Context& ctx, const VekString& entry, const std::string& where, const std::vector<std::string>& args);

bool BuildEffectSet(Context& ctx, const std::string& source);
// The same from the file's text; source names it in messages.
bool BuildEffectSetText(Context& ctx, const std::string& source, const std::string& text);

// What an effect lacks to be seen: an emitter that emits particles; empty
// when it has one.
std::string EffectProblems(Vek::ParticleEffect* effect);

}  // namespace VekContent

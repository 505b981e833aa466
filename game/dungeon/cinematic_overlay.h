#pragma once
// The overlay of a cinematic, drawn over the HUD by the level and the town:
// black bands at the top and the bottom of the screen as the lower bar goes
// away, and the prompt to hold a key to skip with its filling ring.

#include "engine/core/types.h"

// Bands of up to 60 units, eased in as the lower bar's shown fraction falls
// from 1 to 0; nothing while it is shown whole.
void KryDrawLetterbox(f32 lowerBarShown);
// The "skip_intro" text at the bottom left and the ring (between the radii)
// beside it, both as far as the progress (0..1, more counts as 1) has come;
// nothing at 0.
void KryDrawSkipPrompt(f32 progress, f32 innerRadius, f32 outerRadius);

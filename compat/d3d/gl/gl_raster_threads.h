#pragma once
// The thread count of Mesa's software rasteriser (LP_NUM_THREADS). Left to
// itself it spreads every scene of a frame over one thread a core; a frame
// of the program costs fewer cores spread over a few threads, at the same
// frame rate. A hardware driver reads no such setting.

#include <string>

// The rasteriser threads a frame is spread over at most.
constexpr unsigned kGfxGlRasterThreads = 4;

// The value to give LP_NUM_THREADS on a machine of that many cores (0:
// unknown) where the user's environment holds userValue (null: not set):
// empty where it is left alone, that is where the user set it (even to
// nothing) or where the rasteriser's own choice is no more than ours.
std::string GfxGlRasterThreads(const char* userValue, unsigned cores);

// Applies that to this process's environment. Called before the first GL
// window is made: the rasteriser reads the setting as it starts.
void GfxGlChooseRasterThreads();

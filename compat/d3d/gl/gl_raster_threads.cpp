/*
 * Decides on a cap for the thread count and puts it into the process environment.
 */
#include "compat/d3d/gl/gl_raster_threads.h"

#include <cstdlib>
#include <thread>

std::string GfxGlRasterThreads(const char* userValue, unsigned cores) {
    if (userValue || cores <= kGfxGlRasterThreads) return {};
    return std::to_string(kGfxGlRasterThreads);
}

void GfxGlChooseRasterThreads() {
    const std::string count = GfxGlRasterThreads(std::getenv("LP_NUM_THREADS"), std::thread::hardware_concurrency());
    // An overwrite flag of 0 keeps a value already set.
    if (!count.empty()) setenv("LP_NUM_THREADS", count.c_str(), 0);
}

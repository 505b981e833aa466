/*
 * Reads the monotonic clock and sleeps in milliseconds.
 */
#include "compat/window/clock.h"

#include <sched.h>
#include <time.h>

uint32_t GetMilliseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void SleepMilliseconds(uint32_t ms) {
    if (ms == 0) {
        sched_yield();
        return;
    }
    timespec ts{time_t(ms / 1000), long(ms % 1000) * 1000000L};
    // A signal that interrupts the sleep leaves the unslept time in ts, so the next round sleeps
    // only the rest.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

#pragma once
// The millisecond clock and sleeping.

#include <cstdint>

// Monotonic milliseconds in 32 bits; differences stay right across a wrap.
uint32_t GetMilliseconds();
// Sleeps ms milliseconds; 0 only gives up the rest of the time slice.
void SleepMilliseconds(uint32_t ms);

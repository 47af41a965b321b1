#pragma once

#include <cstdint>

namespace platform {

// Milliseconds of CLOCK_MONOTONIC cut to 32 bits (wraps like timeGetTime).
uint32_t GetTimeMilliseconds();
// Sleeps at least the given milliseconds.
void SleepMilliseconds(uint32_t milliseconds);
// Sleeps until GetTimeMilliseconds has moved on from its value now.
void SleepUntilNextMillisecond();

} // namespace platform

/*
 * Reads the monotonic clock in milliseconds and sleeps, either for a span or up to that clock's
 * next whole millisecond.
 */
#include "platform/window/Clock.h"

#include <SDL.h>
#include <time.h>

namespace platform {

uint32_t GetTimeMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

void SleepMilliseconds(uint32_t milliseconds)
{
    SDL_Delay(milliseconds);
}

void SleepUntilNextMillisecond()
{
    timespec wake {};
    clock_gettime(CLOCK_MONOTONIC, &wake);
    // 5,300,000 ns becomes 6,000,000; 999,400,000 becomes 1,000,000,000, which must carry into the
    // seconds because tv_nsec has to stay below that.
    wake.tv_nsec = (wake.tv_nsec / 1000000 + 1) * 1000000;
    if (wake.tv_nsec >= 1000000000) {
        wake.tv_nsec -= 1000000000;
        ++wake.tv_sec;
    }
    // Interrupted early, the caller reads the clock again and waits again.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &wake, nullptr);
}

} // namespace platform

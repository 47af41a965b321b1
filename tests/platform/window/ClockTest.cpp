#include "platform/window/Clock.h"

#include <gtest/gtest.h>

namespace {

// The frame loop sleeps here instead of spinning until the clock ticks: it
// must never come back before the millisecond has changed.
TEST(Clock, SleepUntilNextMillisecondReturnsAfterTheTick)
{
    for (int i = 0; i < 50; ++i) {
        const uint32_t before = platform::GetTimeMilliseconds();
        platform::SleepUntilNextMillisecond();
        ASSERT_NE(platform::GetTimeMilliseconds(), before) << "round " << i;
    }
}

} // namespace

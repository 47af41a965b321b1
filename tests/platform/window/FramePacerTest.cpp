/*
 * Drives the frame pacer with a simulated clock, so no test really sleeps. Each frame's work and
 * the wait the pacer returns both move the clock on.
 */
#include "platform/window/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs frames of the given work lengths; the waits the pacer asks for.
std::vector<uint32_t> RunFrames(platform::FramePacer& pacer, const std::vector<uint32_t>& work, uint32_t clock = 0)
{
    std::vector<uint32_t> waits;
    for (uint32_t w : work) {
        const uint32_t start = clock;
        clock += w;
        const uint32_t wait = pacer.AfterPresent(start, clock);
        // The wait counts as time slept, so the next frame starts after it, as in a real loop.
        clock += wait;
        waits.push_back(wait);
    }
    return waits;
}

TEST(FramePacerTest, DecisionTable)
{
    // At 60 Hz the period is about 16.7 ms, so 1 ms of work leaves a wait of 15 in whole
    // milliseconds. At 144 Hz it is about 6.9 ms, and 2 ms of work leaves 4.
    const struct {
        const char* name;
        double refresh;
        uint32_t work;
        bool pacing;
        uint32_t lastWait;
    } cases[] = {
        { "vsync works: frames take the period", 60, 17, false, 0 },
        { "slow frames are never held back", 60, 40, false, 0 },
        { "unsynced fast frames fill the period", 60, 1, true, 15 },
        { "no rate reported counts as 60 Hz", 0, 1, true, 15 },
        { "a 144 Hz display", 144, 2, true, 4 },
        { "just over the start share stays unpaced", 60, 9, false, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::FramePacer pacer(c.refresh);
        // 120 frames give the pacer time to settle before the last wait is read.
        const auto waits = RunFrames(pacer, std::vector<uint32_t>(120, c.work));
        EXPECT_EQ(c.pacing, pacer.IsPacing());
        EXPECT_EQ(c.lastWait, waits.back());
    }
}

TEST(FramePacerTest, PacingStartsAfterAFewFastFramesAndEndsWhenFramesGrow)
{
    platform::FramePacer pacer(60);
    auto waits = RunFrames(pacer, std::vector<uint32_t>(3, 1));
    EXPECT_EQ(0u, waits.back()) << "a few fast frames are no pattern";
    waits = RunFrames(pacer, std::vector<uint32_t>(60, 1));
    EXPECT_TRUE(pacer.IsPacing());
    waits = RunFrames(pacer, std::vector<uint32_t>(60, 30));
    EXPECT_FALSE(pacer.IsPacing());
    EXPECT_EQ(0u, waits.back());
}

TEST(FramePacerTest, TheClockWrapping)
{
    // The clock starts 256 ms before the 32-bit wrap and crosses it during the run.
    platform::FramePacer pacer(60);
    const auto waits = RunFrames(pacer, std::vector<uint32_t>(120, 1), 0xFFFFFF00u);
    EXPECT_EQ(15u, waits.back());
}

} // namespace

/*
 * Runs the engine's main loop against a scripted clock and message queue, so that frame times,
 * waits, window messages and nested loops can be checked with exact numbers. The fixture gives the
 * core its environment and a window, Script loads the clock reads, and System_Start then calls the
 * free functions here, which count their calls. Frame hands the decision to the lambda a test has
 * stored in onFrame, and a true result ends the running loop. The last test leaves the loop out
 * and feeds the delay smoothing from a table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ScriptedEnvironment.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/window/Window.h"

namespace {

// Frame callbacks are plain functions: they reach the test through these.
std::function<bool()> onFrame;
int frames = 0;
int renders = 0;
int afterToggles = 0;

bool Frame()
{
    ++frames;
    // Without an onFrame the answer is true, so the loop stops after one frame; a test that needs
    // more frames must store its own function.
    return onFrame ? onFrame() : true;
}

bool Render()
{
    ++renders;
    return true;
}

bool AfterToggle()
{
    ++afterToggles;
    return true;
}

class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are file-wide, so counts from the previous test would otherwise carry over.
        frames = renders = afterToggles = 0;
        onFrame = nullptr;
        core = ZEK_Impl::AcquireInstance();
        core->SetFrameEnvironment(&env);
        core->window = platform::Window::Create("loop", 800, 600, &ZEK_Impl::HandleWindowMessage);
        ASSERT_NE(core->window, nullptr);
        core->System_SetCallback(Callback_Frame, &Frame);
        core->System_SetCallback(Callback_Render, &Render);
    }
    void TearDown() override
    {
        // The environment is a member of the fixture and dies with it, so the core must let go of
        // it first.
        core->SetFrameEnvironment(nullptr);
        core->System_Release();
        // The stored lambda may hold references to locals of the test body, which are gone by now.
        onFrame = nullptr;
    }

    // Clock reset at 0, then the given times.
    void Script(std::initializer_list<uint32_t> times)
    {
        // ResetClock takes its start time from this single 0; the list is replaced afterwards, so
        // the loop's first read gets the first given time.
        env.times = { 0 };
        core->ResetClock();
        env.times = times;
    }

    ScriptedEnvironment env;
    ZEK_Impl* core = nullptr;
};

} // namespace

TEST_F(FrameLoop, StartNeedsAWindowAndAFrameFunction)
{
    core->System_SetCallback(Callback_Frame, nullptr);
    EXPECT_FALSE(core->System_Start());
    EXPECT_STREQ(core->System_LastError(), "System_Start: No frame function defined");
    // Both the window and the frame function are missing now, and the error names the window side:
    // that check comes first.
    platform::Window* window = core->window;
    core->window = nullptr;
    EXPECT_FALSE(core->System_Start());
    EXPECT_STREQ(core->System_LastError(), "System_Start: System_Initiate wasn't called");
    // The window goes back so that TearDown releases the core with the one SetUp created.
    core->window = window;
}

TEST_F(FrameLoop, FrameTimeIsMeasuredAndClamped)
{
    struct Case {
        const char* name;
        int32_t frameLimit;
        uint32_t frameEnd;
        float expected;
    };
    // Up to and including 200 ms the measured time is kept. Above that a fixed step replaces it:
    // 0.01 s without a limit, or one period of the limit, here 1/50 = 0.02 s.
    const Case cases[] = {
        { "30 ms", 0, 30, 0.03f },
        { "exactly 200 ms", 0, 200, 0.2f },
        { "250 ms without a limit", 0, 250, 0.01f },
        { "250 ms with limit 50", 50, 250, 0.02f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core->System_SetNumber(Number_FrameLimit, c.frameLimit);
        Script({ c.frameEnd, c.frameEnd });
        // All cases share one fixture, so the count starts again for each.
        frames = 0;
        ASSERT_TRUE(core->System_Start());
        EXPECT_EQ(frames, 1);
        EXPECT_FLOAT_EQ(core->Clock_FrameDelta(), c.expected);
        // One frame has run since the clock was reset, so the total equals that frame's time.
        EXPECT_FLOAT_EQ(core->Clock_Elapsed(), c.expected);
    }
}

TEST_F(FrameLoop, FrameLimitWaitsSleepingWhileMoreThanThreeMillisecondsRemain)
{
    core->System_SetNumber(Number_FrameLimit, 60);
    // 1000 / 60 is 16.67, cut down to whole milliseconds.
    EXPECT_EQ(core->fixedDelay, 16u);
    // Reads at 5 (sleep), 12 (sleep), 13 (busy), 15 (busy), 16 (frame due).
    Script({ 5, 12, 13, 15, 16, 16 });
    ASSERT_TRUE(core->System_Start());
    EXPECT_EQ(frames, 1);
    // At 5 there are 11 ms left and at 12 there are 4, so both reads sleep for 1 ms. At 13 exactly
    // 3 ms are left, which is no longer more than three, and the loop spins until 16.
    EXPECT_EQ(env.sleeps, (std::vector<uint32_t> { 1, 1 }));
    EXPECT_FLOAT_EQ(core->Clock_FrameDelta(), 0.016f);
}

TEST_F(FrameLoop, ClockIsWaitedForUntilItTicksPastTheFrameStart)
{
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> times;
        int waits;
        float expected;
    };
    // Each read that still shows the start time 0 costs one wait: three zeros give three waits,
    // then the frame runs at 1 ms.
    const Case cases[] = {
        { "already ticked", { 2, 2 }, 0, 0.002f },
        { "three reads at the start", { 0, 0, 0, 1, 1 }, 3, 0.001f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script(c.times);
        env.tickWaits = 0;
        ASSERT_TRUE(core->System_Start());
        EXPECT_EQ(env.tickWaits, c.waits);
        // This wait goes through the environment's tick wait, not through its sleep.
        EXPECT_TRUE(env.sleeps.empty());
        EXPECT_FLOAT_EQ(core->Clock_FrameDelta(), c.expected);
    }
}

TEST_F(FrameLoop, FrameRateCountsTheFramesOfTheLastSecond)
{
    // Each time stands twice because a frame uses up two clock reads; this makes eleven frames of
    // 100 ms.
    Script({ 100, 100, 200, 200, 300, 300, 400, 400, 500, 500, 600, 600, 700, 700, 800, 800, 900, 900, 1000, 1000, 1100,
        1100 });
    onFrame = [] { return frames == 11; };
    ASSERT_TRUE(core->System_Start());
    // The frame that passes the second starts the new count.
    EXPECT_EQ(core->Clock_FrameRate(), 10);
    // The frame that ends the loop is not rendered.
    EXPECT_EQ(renders, 10);
    EXPECT_EQ(core->framesCounted, 0);
    EXPECT_NEAR(core->Clock_Elapsed(), 1.1f, 1e-5);
}

TEST_F(FrameLoop, InactiveWindowDispatchesMessagesButRunsNoFrames)
{
    env.PostMessage(platform::WM_PAINT);
    // The paint message is only a vehicle: dispatching it takes the focus away from inside the
    // loop, before a frame has run.
    env.onDispatch = [this](const platform::Message&) { core->OnFocusChange(false); };
    core->toggleTime = 0.001f;
    // With no frames running, nothing else would end the loop, so the fifth sleep posts the quit.
    env.onSleep = [this] {
        if (env.sleeps.size() == 5)
            env.PostMessage(platform::WM_QUIT);
    };
    Script({});
    ASSERT_TRUE(core->System_Start());
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(env.sleeps.size(), 5u);
    // The quit message ends the loop and is not dispatched like the paint message.
    EXPECT_EQ(env.dispatched, (std::vector<uint32_t> { platform::WM_PAINT }));
    // The toggle timer waits for frames to run.
    EXPECT_EQ(afterToggles, 0);
    EXPECT_FLOAT_EQ(core->toggleTime, 0.001f);
}

TEST_F(FrameLoop, NestedLoopKeepsTheWindowActive)
{
    bool activeAfterNested = false;
    int depthInside = 0;
    // Frame 1 starts the nested loop, which runs frame 2 and stops at frame 3. Control then
    // returns into frame 1, whose false lets the outer loop go on to frame 4, where it stops.
    onFrame = [&] {
        if (frames == 1) {
            core->System_Start();
            activeAfterNested = core->active;
            return false;
        }
        if (frames == 3) {
            depthInside = core->loopDepth;
            return true;
        }
        return frames >= 4;
    };
    Script({});
    ASSERT_TRUE(core->System_Start());
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(depthInside, 2);
    EXPECT_TRUE(activeAfterNested);
    EXPECT_FALSE(core->active);
    EXPECT_EQ(core->loopDepth, 0);
}

TEST_F(FrameLoop, QuitInsideANestedLoopEndsEveryLoop)
{
    onFrame = [&] {
        if (frames == 1) {
            env.PostMessage(platform::WM_QUIT);
            core->System_Start();
        }
        // No frame asks to stop here, so the quit message alone has to end both loops.
        return false;
    };
    Script({});
    ASSERT_TRUE(core->System_Start());
    // The nested loop took the quit before its first frame; the outer one
    // stopped before its second.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(core->loopDepth, 0);
    EXPECT_FALSE(core->active);
}

TEST_F(FrameLoop, ChildWindowRunsOneFramePerStart)
{
    // A made-up address that only has to be non-null; it is cleared at the end so that TearDown
    // does not meet it.
    platform::Window* parent = reinterpret_cast<platform::Window*>(0x10);
    core->parentWindow = parent;
    // The frame function never asks to stop, so each return of System_Start shows that a child
    // window gets a single frame per call.
    onFrame = [] { return false; };
    env.PostMessage(platform::WM_PAINT);
    Script({});
    ASSERT_TRUE(core->System_Start());
    ASSERT_TRUE(core->System_Start());
    EXPECT_EQ(frames, 2);
    // The host pumps the messages of a child window.
    EXPECT_TRUE(env.dispatched.empty());
    core->parentWindow = nullptr;
}

TEST_F(FrameLoop, InputOfAFrameIsClearedAfterIt)
{
    // Both start as true, the wrong answer, so the test also fails if the second frame never runs.
    bool poppedInSecondFrame = true;
    bool pressedInSecondFrame = true;
    onFrame = [&] {
        if (frames == 1) {
            core->QueueInputEvent('A', INPUT_KEYDOWN, 0, 0);
            return false;
        }
        RawInputEvent event;
        poppedInSecondFrame = core->Input_PopEvent(&event);
        pressedInSecondFrame = core->Key_Pressed('A');
        return true;
    };
    Script({});
    ASSERT_TRUE(core->System_Start());
    EXPECT_FALSE(poppedInSecondFrame);
    EXPECT_FALSE(pressedInSecondFrame);
}

TEST_F(FrameLoop, ToggleTimerFiresOnceWhenDue)
{
    core->System_SetCallback(Callback_AfterToggle, &AfterToggle);
    // The timer is a point on the elapsed clock: 0.05 lies between the 0.03 s after the first
    // frame and the 0.06 s after the second. The third frame shows that it does not fire again.
    core->toggleTime = 0.05f;
    // Frames of 30 ms: the timer is due after the second.
    Script({ 30, 30, 60, 60, 90, 90 });
    onFrame = [] { return frames == 3; };
    ASSERT_TRUE(core->System_Start());
    EXPECT_EQ(afterToggles, 1);
    EXPECT_TRUE(core->windowed);
    // -1 marks the timer as not armed.
    EXPECT_FLOAT_EQ(core->toggleTime, -1.0f);
}

TEST_F(FrameLoop, AdaptiveDelayFollowsTheWorkTime)
{
    core->System_SetFlag(Flag_AdaptiveDelay, true);
    // The getter answers false even with the flag set, so the effect is read from delaySmoothing
    // and extraDelay.
    EXPECT_FALSE(core->System_GetFlag(Flag_AdaptiveDelay));
    // Frame due at 10, its work measured at 40; the second frame ends the loop.
    Script({ 10, 10, 40 });
    onFrame = [] { return frames == 2; };
    ASSERT_TRUE(core->System_Start());
    ASSERT_NE(core->delaySmoothing, nullptr);
    // The work took 40 - 10 = 30 ms, and starting from 0 the smoothed value takes 5 percent of it:
    // 1.5, cut to a delay of 1.
    EXPECT_FLOAT_EQ(*core->delaySmoothing, 1.5f);
    EXPECT_EQ(core->extraDelay, 1u);
    core->System_SetFlag(Flag_AdaptiveDelay, false);
    EXPECT_EQ(core->extraDelay, 0u);
}

TEST(SmoothFrameDelay, Table)
{
    struct Case {
        const char* name;
        float smoothed;
        uint32_t work;
        uint32_t fixed;
        float expectedSmoothed;
        uint32_t expectedDelay;
    };
    // The weight of the new time depends on the case. Slow: 0.6 * 20 + 0.4 * 30 = 24. Fast, and
    // also from 0: 0.95 * 20 + 0.05 * 10 = 19.5. Slightly below: 0.999 * 20 + 0.001 * 16 = 19.996.
    // The delay is cut to whole milliseconds, held to 100 and reduced by the fixed delay, but not
    // below 0, while the smoothed value itself may pass 100.
    const Case cases[] = {
        { "slow frame from 20", 20.0f, 30, 0, 24.0f, 24 },
        { "from 0", 0.0f, 30, 0, 1.5f, 1 },
        { "fast frame from 20", 20.0f, 10, 0, 19.5f, 19 },
        { "within a quarter below", 20.0f, 16, 0, 19.996f, 19 },
        { "fixed delay is subtracted", 20.0f, 30, 16, 24.0f, 8 },
        { "fixed delay above the smoothed time", 20.0f, 30, 40, 24.0f, 0 },
        { "slow frames are capped", 400.0f, 1000, 0, 640.0f, 100 },
        { "zero stays zero", 0.0f, 0, 0, 0.0f, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float s = c.smoothed;
        EXPECT_EQ(ZEK_Impl::SmoothFrameDelay(c.work, &s, c.fixed), c.expectedDelay);
        EXPECT_NEAR(s, c.expectedSmoothed, 1e-3);
    }
    // Without a place to keep the smoothed value there is no delay.
    EXPECT_EQ(ZEK_Impl::SmoothFrameDelay(30, nullptr, 0), 0u);
}

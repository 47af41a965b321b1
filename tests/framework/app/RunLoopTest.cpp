/*
 * Drives wf::RunLoop through Step and Run and compares the delegate callbacks, recorded as
 * strings, with an expected sequence. The fixture gives the core a scripted clock and message
 * source, so frames pass without real waiting and a quit message appears when a test sets a flag.
 * Tests that call Step work without a window, while those that call Run open one first. Together
 * they pin down the order of tick, events and stop, and the state of the stack of running loops
 * afterwards.
 */
#include "framework/app/RunLoop.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "enginecore/FrameEnvironment.h"
#include "enginecore/ZEK_Impl.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Present only in sanitizer builds.
extern "C" void __lsan_disable() __attribute__((weak));
// A weak symbol that nothing defines has a null address, which is why OpenWindow tests both names
// before calling them.
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

using wf::InputEvent;
using wf::RunLoop;

// Keeps callbacks in order of arrival. The suffixes appear only if the loop is in an unexpected
// state, so a plain "willRun" means it was not yet running, and a plain "didStop" means it was
// neither running nor still the current loop.
struct RecordingDelegate : wf::RunLoopDelegate {
    std::vector<std::string> calls;
    std::function<void(RunLoop*)> onTick;

    void WillRun(RunLoop* loop) override
    {
        calls.push_back(std::string("willRun") + (loop->IsRunning() ? " running" : ""));
    }
    void Tick(RunLoop* loop, float) override
    {
        // Recorded before onTick runs, since that callback may stop or release the loop.
        calls.push_back("tick");
        if (onTick)
            onTick(loop);
    }
    void HandleEvent(RunLoop*, InputEvent* e) override
    {
        // The casts cut off fractions, so the expected strings hold whole coordinates.
        calls.push_back("event " + std::to_string(e->type) + " " + std::to_string(static_cast<int>(e->x)) + ","
            + std::to_string(static_cast<int>(e->y)));
    }
    void DidStop(RunLoop* loop) override
    {
        calls.push_back(std::string("didStop") + (RunLoop::Current() == loop ? " still on stack" : "")
            + (loop->IsRunning() ? " running" : ""));
    }
};

// A clock that moves 20 ms per reading, no messages until told to quit.
struct ScriptedFrames : FrameEnvironment {
    uint32_t now = 1000;
    bool quit = false;
    // The first reading gives 1020. Because time moves on with the readings and not with Sleep,
    // code that polls the clock still sees it advance.
    uint32_t Now() override { return now += 20; }
    void Sleep(uint32_t) override { }
    bool PeekMessage(platform::Message& message) override
    {
        if (!quit)
            return false;
        // Clearing the flag makes the quit message arrive once; the next call reports an empty
        // queue again.
        quit = false;
        message = platform::Message();
        message.message = platform::WM_QUIT;
        return true;
    }
    void DispatchMessage(const platform::Message&) override { }
};

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core = ZEK_Impl::AcquireInstance();
        core->SetFrameEnvironment(&frames);
    }
    void TearDown() override
    {
        // The core is detached from the fixture's frames and window before the window is deleted,
        // so it is not left with a pointer to either.
        core->SetFrameEnvironment(nullptr);
        if (window) {
            core->window = nullptr;
            delete window;
        }
        core->System_Release();
    }
    void OpenWindow()
    {
        // The GL driver allocates for good while the window is made and is
        // unloaded before the leak check, which then cannot name it.
        if (__lsan_disable)
            __lsan_disable();
        const bool started = platform::StartVideo();
        if (started)
            window = platform::Window::Create("run loop", 64, 64, nullptr);
        // Leak checking is switched back on before the assertions, because a failing ASSERT
        // returns at once and would leave it off.
        if (__lsan_enable)
            __lsan_enable();
        ASSERT_TRUE(started);
        ASSERT_NE(window, nullptr);
        core->window = window;
    }
    void QueueMove(int x, int y) { core->QueueInputEvent(0, 5, 0, 0, x, y); }

    ph::AutoreleasePool pool;
    ScriptedFrames frames;
    ZEK_Impl* core = nullptr;
    platform::Window* window = nullptr;
};

// Both queued events follow the tick that asked for the stop, and the first Step still returns
// false. The second Step returns true, clears the request and sends didStop without another tick.
// Positions are divided by the render scale: 100 / 0.5 = 200 and 50 / 0.5 = 100.
TEST_F(RunLoopTest, StopRequestedDuringTickStillDeliversThatFramesEvents)
{
    ph::Pointer<RunLoop> loop = ph::AdoptPointer(new RunLoop);
    RecordingDelegate delegate;
    delegate.onTick = [](RunLoop* l) { l->RequestStop(); };
    loop->SetDelegate(&delegate);
    loop->SetRenderScale(ph::Vec2(0.5f, 0.5f));
    QueueMove(100, 50);
    core->QueueInputEvent(4, 3, 0, 0, 10, 10);
    EXPECT_FALSE(loop->Step());
    EXPECT_TRUE(loop->IsStopRequested());
    EXPECT_TRUE(loop->Step()) << "the next step ends the loop";
    EXPECT_FALSE(loop->IsStopRequested());
    // The middle button arrives unmapped, at its layout position.
    const std::vector<std::string> expected = { "tick", "event 5 200,100", "event 0 20,20", "didStop" };
    EXPECT_EQ(delegate.calls, expected);
}

TEST_F(RunLoopTest, WithoutADelegateEventsAreDropped)
{
    ph::Pointer<RunLoop> loop = ph::AdoptPointer(new RunLoop);
    QueueMove(1, 1);
    EXPECT_FALSE(loop->Step());
    RawInputEvent raw;
    // The queue is empty after the step, so events are taken out even with no one to receive them
    // and cannot pile up for a later delegate.
    EXPECT_FALSE(core->Input_PopEvent(&raw));
}

TEST_F(RunLoopTest, RunUntilStopLeavesTheStackOnceAndSurvivesItsOwner)
{
    OpenWindow();
    // A raw pointer on purpose: the test's single reference is given up inside the first tick, so
    // Run itself has to keep the loop alive for the remaining frames. After Run returns, the
    // pointer must not be used.
    RunLoop* loop = new RunLoop;
    RecordingDelegate delegate;
    int frame = 0;
    delegate.onTick = [&](RunLoop* l) {
        ++frame;
        EXPECT_EQ(RunLoop::Current(), l);
        if (frame == 1)
            l->Release(); // the owner lets go while the loop runs
        if (frame == 3)
            l->RequestStop();
    };
    loop->SetDelegate(&delegate);
    loop->Run();
    // The loop is gone now; only the record is left.
    EXPECT_EQ(RunLoop::Current(), nullptr);
    EXPECT_EQ(frame, 3);
    const std::vector<std::string> expected = { "willRun", "tick", "tick", "tick", "didStop" };
    EXPECT_EQ(delegate.calls, expected);
}

// The second tick raises the quit flag, and Run ends on that message without a third tick and
// without didStop. The loop must still leave the stack and stop reporting that it runs. Here the
// test keeps its reference, so IsRunning can be asked afterwards.
TEST_F(RunLoopTest, WindowClosedLeavesNoStaleLoopOnTheStack)
{
    OpenWindow();
    ph::Pointer<RunLoop> loop = ph::AdoptPointer(new RunLoop);
    RecordingDelegate delegate;
    int frame = 0;
    delegate.onTick = [&](RunLoop*) {
        if (++frame == 2)
            frames.quit = true;
    };
    loop->SetDelegate(&delegate);
    loop->Run();
    EXPECT_EQ(RunLoop::Current(), nullptr);
    EXPECT_FALSE(loop->IsRunning());
    EXPECT_EQ(delegate.calls, (std::vector<std::string> { "willRun", "tick", "tick" }));
    EXPECT_TRUE(RunLoop::FrameCallback()) << "with no loop the frame loop ends";
}

} // namespace

/*
 * Backs the frame loop's clock, sleep and message calls with the platform layer; each override
 * forwards to one platform call and keeps no state.
 */
#include "enginecore/FrameEnvironment.h"

#include "platform/input/MessageQueue.h"
#include "platform/window/Clock.h"

namespace {

class PlatformFrameEnvironment : public FrameEnvironment {
public:
    uint32_t Now() override { return platform::GetTimeMilliseconds(); }
    void Sleep(uint32_t milliseconds) override { platform::SleepMilliseconds(milliseconds); }
    void WaitForTick() override { platform::SleepUntilNextMillisecond(); }
    bool PeekMessage(platform::Message& message) override { return platform::MessageQueue::Current().Peek(message); }
    void DispatchMessage(const platform::Message& message) override
    {
        platform::MessageQueue::Current().Dispatch(message);
    }
};

} // namespace

FrameEnvironment& FrameEnvironment::Platform()
{
    // Built on the first call and shared by later ones; callers borrow the reference and must not
    // delete it.
    static PlatformFrameEnvironment environment;
    return environment;
}

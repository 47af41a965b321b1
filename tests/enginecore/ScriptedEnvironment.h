/*
 * Lets a test run the frame loop without real waiting or a real window. The loop takes its times
 * and messages from queues the test fills, while sleeps, tick waits and dispatched messages are
 * recorded for checking.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "enginecore/FrameEnvironment.h"

// A frame-loop environment driven by the test: the clock gives the scripted
// times, then advances by one step per read; sleeps advance it too.
class ScriptedEnvironment : public FrameEnvironment {
public:
    uint32_t Now() override
    {
        if (!times.empty()) {
            // Later reads go on from the last scripted time: times of 100 and 105 with step 1 give
            // 100, 105, 106.
            now = times.front();
            times.pop_front();
        } else {
            now += step;
        }
        return now;
    }
    void Sleep(uint32_t milliseconds) override
    {
        sleeps.push_back(milliseconds);
        // The clock moves before the callback runs, so onSleep sees the time after the sleep.
        now += milliseconds;
        if (onSleep)
            onSleep();
    }
    // Only counts the wait; the clock stays where it is.
    void WaitForTick() override { ++tickWaits; }
    bool PeekMessage(platform::Message& message) override
    {
        if (messages.empty())
            return false;
        message = messages.front();
        messages.pop_front();
        return true;
    }
    void DispatchMessage(const platform::Message& message) override
    {
        dispatched.push_back(message.message);
        if (onDispatch)
            onDispatch(message);
    }

    void PostMessage(uint32_t message, uintptr_t wParam = 0)
    {
        platform::Message m;
        m.message = message;
        m.wParam = wParam;
        messages.push_back(m);
    }

    std::deque<uint32_t> times;
    uint32_t now = 0;
    uint32_t step = 1;
    std::vector<uint32_t> sleeps;
    int tickWaits = 0;
    std::deque<platform::Message> messages;
    std::vector<uint32_t> dispatched;
    std::function<void()> onSleep;
    std::function<void(const platform::Message&)> onDispatch;
};

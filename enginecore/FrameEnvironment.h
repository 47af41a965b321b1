#pragma once

#include <cstdint>

#include "platform/input/Messages.h"

// What the frame loop needs from the outside world: a 1 ms clock, a sleep
// and a message source. The platform one is the default; tests script their own.
class FrameEnvironment {
public:
    virtual ~FrameEnvironment() = default;

    // Milliseconds on a monotonic clock, cut to 32 bits.
    virtual uint32_t Now() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
    // Lets time pass while the loop waits for Now to tick; the loop reads
    // Now again after it. By default nothing: the loop reads it at once.
    virtual void WaitForTick() { }
    // Takes the next pending message; false when there is none.
    virtual bool PeekMessage(platform::Message& message) = 0;
    // Hands a message to its window procedure (with default processing).
    virtual void DispatchMessage(const platform::Message& message) = 0;

    // The platform's clock and SDL message pump.
    static FrameEnvironment& Platform();
};

#pragma once

#include <cstdint>

namespace platform {

// Keeps frames near the display's refresh rate when vertical sync was asked
// for but the driver does not give it (software GL, Xvfb, some remote
// desktops): once frames come much faster than the refresh rate, each
// present is followed by a wait that fills the rest of the refresh period.
// Pure arithmetic on the times it is given.
class FramePacer {
public:
    // A rate of 0 or less (the display reports none) counts as 60 Hz.
    explicit FramePacer(double refreshHz = 60);

    // After a present: start is when the frame began (the end of the last
    // wait), now is after the swap, both in milliseconds. The milliseconds
    // to wait before the next frame; 0 while frames keep to the refresh
    // rate by themselves.
    uint32_t AfterPresent(uint32_t start, uint32_t now);

    double PeriodMilliseconds() const { return period; }
    bool IsPacing() const { return pacing; }

private:
    double period;
    // Smoothed length of a frame without the waits.
    double average;
    bool pacing = false;
};

} // namespace platform

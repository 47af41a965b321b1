#include "platform/window/FramePacer.h"

#include <cmath>

namespace platform {

namespace {

// Frames shorter than this share of the period, on average, are not held
// back by the display; pacing ends once they grow past the upper share.
const double kStartShare = 0.5;
const double kStopShare = 0.8;
// Weight of the newest frame in the average.
const double kSmoothing = 0.1;

} // namespace

FramePacer::FramePacer(double refreshHz)
    : period(1000.0 / (refreshHz > 0 && std::isfinite(refreshHz) ? refreshHz : 60.0))
    , average(period)
{
}

uint32_t FramePacer::AfterPresent(uint32_t start, uint32_t now)
{
    // Unsigned difference: the millisecond clock may wrap.
    const double work = static_cast<double>(static_cast<uint32_t>(now - start));
    average += kSmoothing * (work - average);
    if (!pacing && average < kStartShare * period)
        pacing = true;
    else if (pacing && average > kStopShare * period)
        pacing = false;
    if (!pacing || work >= period)
        return 0;
    return static_cast<uint32_t>(period - work);
}

} // namespace platform

#include "framework/animation/Timer.h"

#include <cmath>

namespace wf {

namespace {

// Share of the period below which a remainder counts as run out: periods and
// frame times are rounded floats, so 0.5 s less five 0.1 s frames leaves a
// tiny positive rest that must not delay the firing by a frame.
const double fireTolerance = 1e-6;

} // namespace

Timer::Timer() = default;

Timer::Timer(Invocation* invocation_, float seconds)
    : timeToFire(seconds)
    , remainingTime(seconds)
    , invocation(invocation_)
{
}

Timer::Timer(InvocationArg<Timer*>* echoInvocation_, float seconds)
    : timeToFire(seconds)
    , remainingTime(seconds)
    , echoInvocation(echoInvocation_)
{
}

Timer::~Timer() = default;

void Timer::SetTimeToFire(float seconds)
{
    timeToFire = seconds;
    remainingTime = seconds;
    ++restarts;
}

bool Timer::Update(float dt)
{
    remainingTime -= dt;
    // Also true for NaN: a timer with no valid countdown never fires.
    if (!(remainingTime <= fireTolerance * std::fabs(timeToFire)))
        return !IsDead();

    // The callbacks may destroy the timer's last outside holder: keep it
    // alive to the end of this update.
    ph::Pointer<Timer> self(this);
    // A callback that calls SetTimeToFire has restarted the countdown: the
    // new period then counts from now and is not added once more below.
    unsigned restartsBefore = restarts;
    if (invocation)
        invocation->Invoke();
    if (echoInvocation)
        echoInvocation->Invoke(this);

    if (cyclic) {
        if (restarts == restartsBefore)
            remainingTime += timeToFire;
        return !IsDead();
    }
    return false;
}

} // namespace wf

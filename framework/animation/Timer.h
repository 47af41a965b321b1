#pragma once

#include "base/Pointer.h"
#include "framework/tree/Invocation.h"
#include "framework/tree/Object.h"

namespace wf {

// Counts down the frame time of its updates and calls its invocation when
// the countdown runs out; one-shot timers then leave their parent, cyclic
// ones rearm. Runs only while attached under an updated, unpaused parent.
class Timer : public Object {
public:
    // No invocation, both times 0, not cyclic.
    Timer();
    // Retains the invocation; the countdown starts at seconds.
    Timer(Invocation* invocation, float seconds);
    // Retains the echo invocation, which receives the timer itself.
    Timer(InvocationArg<Timer*>* echoInvocation, float seconds);
    ~Timer() override;

    // Period; setting it also restarts the countdown.
    void SetTimeToFire(float seconds);
    float GetTimeToFire() const { return timeToFire; }
    float GetRemainingTime() const { return static_cast<float>(remainingTime); }

    bool IsCyclic() const { return cyclic; }
    void SetCyclic(bool value) { cyclic = value; }

    // Fires at most once per update; false reaps a fired one-shot timer.
    bool Update(float dt) override;

private:
    bool cyclic = false;
    float timeToFire = 0;
    // Counted down in double so long runs of frames do not drift.
    double remainingTime = 0;
    // Counts SetTimeToFire calls, so Update sees a restart from a callback.
    unsigned restarts = 0;
    ph::Pointer<Invocation> invocation;
    ph::Pointer<InvocationArg<Timer*>> echoInvocation;
};

} // namespace wf

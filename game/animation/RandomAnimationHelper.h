#pragma once

#include "base/Pointer.h"
#include "framework/tree/Element.h"

#include <cstdint>
#include <memory>

namespace wf {
class Animator;
}

// Plays an animator again and again after random pauses drawn uniformly
// between two bounds from a seeded lagged Fibonacci generator; by default
// the pause starts when the animation ends. Draws nothing; paused until Go.
class RandomAnimationHelper : public wf::Element {
public:
    RandomAnimationHelper();
    ~RandomAnimationHelper() override;

    // Pauses
    // New bounds and a generator from the stored seed; draws the first pause.
    // Without upper above lower every pause is the lower bound (reversed
    // bounds are logged). Bounds that are not finite, or whose difference
    // is not, are refused with a log line: nothing changes.
    void SetIntervalDistribution(float lower, float upper);
    // A generator from this seed and the stored bounds; the running pause stays.
    void SetRandomSeed(int32_t seed);
    // The last pause drawn and the time left of it.
    float GetInterval() const { return interval; }
    float GetCountdown() const { return countdown; }

    // Animation
    void SetWaitAnimationToAnd(bool wait) { waitForEnd = wait; }
    bool GetWaitAnimationToAnd() const { return waitForEnd; }
    // Retained; null holds none. Waits for the end unless the animator loops.
    void SetTargetAnimation(wf::Animator* animator);
    wf::Animator* GetTargetAnimation() const { return animator.Get(); }

    bool Update(float dt) override;

private:
    struct Generator;

    void MakeGenerator();
    float Draw();

    float countdown = 0;
    float interval = 0;
    float upper = 0;
    float lower = 0;
    int32_t seed = 0;
    bool waitForEnd = true;
    ph::Pointer<wf::Animator> animator;
    // None while the bounds leave nothing to draw.
    std::unique_ptr<Generator> generator;
};

// A new helper for the animator, in the current pool: attach it in this phase.
RandomAnimationHelper* CreateRandomAnimationHelper(wf::Animator* animator);

/*
 * Update counts a pause down, plays the animator when it runs out and draws the next pause.
 * Changing the bounds or the seed rebuilds the generator, so the same seed and bounds repeat the
 * same pauses. With no range to draw from there is no generator, and Draw gives the lower bound.
 */
#include "game/animation/RandomAnimationHelper.h"

#include "base/Log.h"
#include "framework/animation/Animator.h"

#include <boost/random/lagged_fibonacci.hpp>
#include <boost/random/uniform_real.hpp>
#include <boost/random/variate_generator.hpp>

#include <cmath>

struct RandomAnimationHelper::Generator {
    Generator(uint32_t seed, float lower, float upper)
        : draw(boost::lagged_fibonacci607(seed), boost::uniform_real<float>(lower, upper))
    {
    }
    boost::variate_generator<boost::lagged_fibonacci607, boost::uniform_real<float>> draw;
};

namespace {

// Into the minimal-standard seed range as its own seeding does it: 0 acts as 1.
uint32_t MinimalStandardSeed(int32_t seed)
{
    // 64 bits leave room for the shift: -1 becomes 2147483646, and 2147483647 itself reduces to 0
    // and so to 1.
    const int64_t modulus = 2147483647;
    int64_t s = int64_t(seed) % modulus;
    if (s < 0)
        s += modulus;
    if (s == 0)
        s = 1;
    return uint32_t(s);
}

} // namespace

RandomAnimationHelper::RandomAnimationHelper()
{
    SetPaused(true);
}

RandomAnimationHelper::~RandomAnimationHelper() = default;

// Finite bounds can still have an infinite difference: -3e38 and 3e38 overflow a float when
// subtracted.
void RandomAnimationHelper::SetIntervalDistribution(float newLower, float newUpper)
{
    // Boost's uniform real never returns for a range that is not finite.
    if (!std::isfinite(newLower) || !std::isfinite(newUpper) || !std::isfinite(newUpper - newLower)) {
        PH_LOG(1,
            "RandomAnimationHelper: interval bounds (" << newLower << ", " << newUpper
                                                       << ") refused: not finite; the pauses stay as they were");
        return;
    }
    lower = newLower;
    upper = newUpper;
    if (upper < lower)
        PH_LOG(1,
            "RandomAnimationHelper: interval bounds reversed (" << lower << ", " << upper << "); every pause is "
                                                                << lower << " s");
    MakeGenerator();
    // Uses up the first value of the new sequence.
    interval = countdown = Draw();
}

void RandomAnimationHelper::SetRandomSeed(int32_t newSeed)
{
    seed = newSeed;
    MakeGenerator();
}

// Overwrites the wait setting for a non-null animator, so SetWaitAnimationToAnd has to come after
// this call to last. Null leaves the setting alone.
void RandomAnimationHelper::SetTargetAnimation(wf::Animator* newAnimator)
{
    if (newAnimator)
        waitForEnd = (newAnimator->GetMode() & wf::Animator::ModeLoop) == 0;
    animator = newAnimator;
}

bool RandomAnimationHelper::Update(float dt)
{
    if (IsPaused() || !animator)
        return true;
    // The pause is counted from the end of the play.
    if (waitForEnd && !animator->IsPaused())
        return true;
    countdown -= dt;
    if (countdown > 0)
        return true;
    // Overshoot is not carried over: with 0.1 left and a step of 0.25, the -0.15 is discarded and
    // a full new pause starts. One update thus starts at most one play.
    interval = countdown = Draw();
    animator->Play();
    return true;
}

void RandomAnimationHelper::MakeGenerator()
{
    // Dropped first, so equal or reversed bounds leave none and Draw falls back to the lower
    // bound.
    generator.reset();
    // Boost's uniform real never returns for equal bounds.
    if (upper > lower)
        generator = std::make_unique<Generator>(MinimalStandardSeed(seed), lower, upper);
}

float RandomAnimationHelper::Draw()
{
    return generator ? generator->draw() : lower;
}

RandomAnimationHelper* CreateRandomAnimationHelper(wf::Animator* animator)
{
    auto* helper = new RandomAnimationHelper;
    // The bounds are still zero here, so unless the caller sets a distribution, each pause ends at
    // the next counted update.
    helper->SetTargetAnimation(animator);
    return ph::Autorelease(helper);
}

/*
 * Checks how the helper draws pauses from a seeded sequence and when it replays its animator. Each
 * test builds one or more rigs, in which an element holds both the animator and its helper, and
 * then moves time by hand, either through the helper alone or through the element, which updates
 * both. Two rigs given the same seed and bounds must draw the same pauses, so many tests compare a
 * rig with a twin instead of with fixed numbers.
 */
#include "game/animation/RandomAnimationHelper.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "base/Pointer.h"
#include "framework/animation/Animator.h"
#include "framework/tree/Element.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using wf::Animator;

// An element with a one-second animator and a helper for it, sent Go.
struct Rig {
    // The mode has to be set before the helper is created, because the helper chooses from it
    // whether to wait for the animation's end.
    explicit Rig(int mode = 0)
    {
        element.Adopt(new wf::Element);
        animator.Adopt(new Animator);
        animator->SetKey(wf::AnimationTracePositionX, 0, 0);
        animator->SetKey(wf::AnimationTracePositionX, 1, 10);
        animator->SetMode(mode);
        element->Add(animator.Get());
        helper = CreateRandomAnimationHelper(animator.Get());
        element->Add(helper.Get());
        helper->Go();
    }
    // Pauses drawn one after the other, each run down at once.
    std::vector<float> Pauses(int count)
    {
        // Without this the next pause would not count down until the one-second animation had
        // ended, and the loop below would not reach a new draw each time.
        helper->SetWaitAnimationToAnd(false);
        std::vector<float> pauses;
        for (int i = 0; i < count; ++i) {
            pauses.push_back(helper->GetInterval());
            // Passing exactly the remaining time ends the pause and makes the helper draw the next
            // one, which the following round records.
            helper->Update(helper->GetCountdown());
        }
        return pauses;
    }

    // Declared first and so destroyed last: the pointers below let go of their objects before the
    // pool drains.
    ph::AutoreleasePool pool;
    ph::Pointer<wf::Element> element;
    ph::Pointer<Animator> animator;
    ph::Pointer<RandomAnimationHelper> helper;
};

TEST(RandomAnimationHelperTest, SeededPausesLieInTheBoundsAndRepeat)
{
    const int seed = 20240611;
    SCOPED_TRACE(seed);
    Rig a, b;
    for (Rig* rig : { &a, &b }) {
        // The seed comes first because setting the bounds draws a pause at once; in the other
        // order the first pause would come from the old sequence.
        rig->helper->SetRandomSeed(seed);
        rig->helper->SetIntervalDistribution(2, 5);
    }
    const std::vector<float> pauses = a.Pauses(200);
    for (float p : pauses) {
        EXPECT_GE(p, 2);
        EXPECT_LT(p, 5);
    }
    // Guards against a helper that returns one constant, which would pass the checks of the bounds
    // and of the repetition.
    EXPECT_NE(pauses.front(), pauses.back());
    EXPECT_EQ(pauses, b.Pauses(200));
}

TEST(RandomAnimationHelperTest, SeedTable)
{
    struct Case {
        const char* name;
        int seed;
        int sameAs;
    };
    // For the negative seed the wrap adds the modulus: -5 + 2147483647 = 2147483642. The modulus
    // itself would wrap to 0, and 0 in turn acts as 1.
    const Case cases[] = {
        { "0 acts as 1", 0, 1 },
        { "negative seeds wrap into the range", -5, 2147483642 },
        { "the modulus acts as 1", 2147483647, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig a, b;
        a.helper->SetRandomSeed(c.seed);
        b.helper->SetRandomSeed(c.sameAs);
        a.helper->SetIntervalDistribution(0, 1);
        b.helper->SetIntervalDistribution(0, 1);
        EXPECT_EQ(a.Pauses(20), b.Pauses(20));
    }
}

TEST(RandomAnimationHelperTest, BoundsWithoutRoomGiveTheLowerOne)
{
    struct Case {
        const char* name;
        float lower, upper;
        bool logged;
    };
    const Case cases[] = {
        { "equal bounds", 3, 3, false },
        { "reversed bounds", 5, 2, true },
        { "never set", 0, 0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::logVerbosity = 2;
        testing_support::LogCapture log;
        Rig rig;
        // The "never set" case skips the call, so it tests the bounds a new helper starts with,
        // which give pauses of 0.
        if (c.lower != 0 || c.upper != 0)
            rig.helper->SetIntervalDistribution(c.lower, c.upper);
        rig.helper->SetRandomSeed(9);
        for (float p : rig.Pauses(5))
            EXPECT_EQ(c.lower, p);
        // Keeps just the helper's own lines, so that messages from other code do not disturb the
        // count.
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.find("RandomAnimationHelper") != std::string::npos)
                lines.push_back(line);
        ASSERT_EQ(c.logged ? 1u : 0u, lines.size());
        if (c.logged) {
            // rfind with position 0 can match at the start alone, which makes it a test for the
            // prefix.
            EXPECT_EQ(0u, lines[0].rfind("WARN: ", 0)) << lines[0];
        }
    }
}

TEST(RandomAnimationHelperTest, BoundsThatAreNotFiniteAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    struct Case {
        const char* name;
        float lower, upper;
    };
    // In the last case both bounds are finite, but upper - lower is twice the largest float and
    // overflows to infinity.
    const Case cases[] = {
        { "infinite upper", 1, inf },
        { "infinite lower", -inf, 1 },
        { "both infinite", -inf, inf },
        { "not a number", std::nanf(""), 1 },
        { "a difference beyond the floats", -big, big },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ph::logVerbosity = 2;
        Rig rig, same;
        for (Rig* r : { &rig, &same }) {
            r->helper->SetRandomSeed(4);
            r->helper->SetIntervalDistribution(2, 5);
        }
        // Capturing starts after the valid bounds are set, so the one warning must come from the
        // refused call.
        testing_support::LogCapture log;
        rig.helper->SetIntervalDistribution(c.lower, c.upper);
        EXPECT_EQ(1, log.CountStartingWith("WARN: RandomAnimationHelper"));
        // Equal sequences also show that the refused call used up no draw; a single extra one
        // would shift the rest against the twin.
        EXPECT_EQ(same.Pauses(10), rig.Pauses(10)) << "the bounds and the pause stay as they were";
    }
}

TEST(RandomAnimationHelperTest, WaitForEndTable)
{
    struct Case {
        const char* name;
        int mode;
        // -1 keeps what the animator's mode chose.
        int setWait;
        bool waits;
    };
    const Case cases[] = {
        { "a one-shot animator is waited for", 0, -1, true },
        { "a looping one is not", Animator::ModeLoop, -1, false },
        { "unless asked not to", 0, 0, false },
        { "or asked to", Animator::ModeLoop, 1, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(c.mode);
        if (c.setWait >= 0)
            rig.helper->SetWaitAnimationToAnd(c.setWait == 1);
        EXPECT_EQ(c.waits, rig.helper->GetWaitAnimationToAnd());
        rig.helper->SetIntervalDistribution(0.5f, 0.5f);
        // Updates the helper alone, so the first pause ends while the animator is still at its
        // start.
        rig.helper->Update(0.5f);
        ASSERT_FALSE(rig.animator->IsPaused()) << "played after the first pause";
        // The animation runs: the next pause counts only without waiting.
        rig.element->Update(0.25f);
        // A waiting helper still has the full 0.5 of the next pause; one that does not wait has
        // counted 0.5 - 0.25 = 0.25.
        EXPECT_FLOAT_EQ(c.waits ? 0.5f : 0.25f, rig.helper->GetCountdown());
        // What follows needs an animation that ends, so a looping one stops here even if the
        // helper waits for it.
        if (!c.waits || c.mode != 0)
            continue;
        // After the end, the pause runs and plays it again.
        for (int i = 0; i < 4; ++i)
            rig.element->Update(0.25f);
        // The animator has been given 1.25 seconds in all, past its end at 1, but the pause after
        // it is not over yet.
        EXPECT_TRUE(rig.animator->IsPaused());
        // Half a second covers whatever is left of the pause. Time 0 shows that the animation
        // starts over and does not resume at its end.
        rig.element->Update(0.5f);
        EXPECT_FALSE(rig.animator->IsPaused());
        EXPECT_FLOAT_EQ(0, rig.animator->GetTime());
    }
}

TEST(RandomAnimationHelperTest, StoppedOrWithoutAnimatorNothingPlays)
{
    Rig rig;
    // Takes back the Go that the rig sent. The pause is 0 by default, so a helper still running
    // would play within the updates below.
    rig.helper->Stop();
    for (int i = 0; i < 10; ++i)
        rig.element->Update(1);
    EXPECT_TRUE(rig.animator->IsPaused()) << "never sent Go";

    ph::Pointer<RandomAnimationHelper> none = CreateRandomAnimationHelper(nullptr);
    EXPECT_EQ(nullptr, none->GetTargetAnimation());
    EXPECT_TRUE(none->GetWaitAnimationToAnd());
    none->Go();
    EXPECT_TRUE(none->Update(1));
    // Taking the animator away from a helper in use must leave Go and Update harmless, so the last
    // lines just have to run through.
    rig.helper->SetTargetAnimation(nullptr);
    EXPECT_EQ(nullptr, rig.helper->GetTargetAnimation());
    rig.helper->Go();
    rig.element->Update(1);
}

TEST(RandomAnimationHelperTest, ANewSeedKeepsTheRunningPause)
{
    Rig a, b;
    a.helper->SetRandomSeed(1);
    a.helper->SetIntervalDistribution(2, 5);
    const float drawn = a.helper->GetCountdown();
    a.helper->SetRandomSeed(7);
    EXPECT_EQ(drawn, a.helper->GetCountdown());
    b.helper->SetRandomSeed(7);
    b.helper->SetIntervalDistribution(2, 5);
    a.helper->SetWaitAnimationToAnd(false);
    // Runs the old pause down exactly, so the next draw is the first one from seed 7, as in the
    // other rig.
    a.helper->Update(drawn);
    EXPECT_EQ(b.helper->GetInterval(), a.helper->GetInterval()) << "the sequence restarts from the new seed";
}

} // namespace

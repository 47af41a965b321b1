/*
 * Checks how a timeline turns elapsed seconds into frame numbers. The caller holds the current
 * frame: Play gives the first one, and Advance takes it and returns the next, while the timeline
 * keeps the direction, the leftover time and whether it is still playing. The expected results
 * come from tables and from a slow step-by-step walk compared with Advance on random input.
 */
#include "render/AnimationTimeline.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using pr::AnimationTimeline;

// Plays a 3-frame timeline in the mode, one frame per second, and returns
// the frames shown after each whole second until it stops (at most 12).
std::vector<int> Frames(int mode)
{
    AnimationTimeline t;
    t.frames = 3;
    t.SetMode(mode);
    int f = t.Play();
    std::vector<int> seen { f };
    for (int i = 0; i < 12 && t.playing; ++i) {
        f = t.Advance(1.0f, f);
        // The step that stops the timeline shows no new frame, so it is not recorded.
        if (t.playing)
            seen.push_back(f);
    }
    return seen;
}

// Modes 0 to 3 stop and 4 to 7 go on; odd modes start at the last frame. The endless rows hold 13
// frames: the first one plus 12 steps. Where the direction turns, the end frame is shown once, as
// in 0, 1, 2, 1, 0.
TEST(AnimationTimelineTest, EndModeTable)
{
    struct Case {
        int mode;
        std::vector<int> frames;
        bool stops;
    } cases[] = {
        { 0, { 0, 1, 2 }, true },
        { 1, { 2, 1, 0 }, true },
        { 2, { 0, 1, 2, 1, 0 }, true },
        { 3, { 2, 1, 0, 1, 2 }, true },
        { 4, { 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0 }, false },
        { 5, { 2, 1, 0, 2, 1, 0, 2, 1, 0, 2, 1, 0, 2 }, false },
        { 6, { 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0 }, false },
        { 7, { 2, 1, 0, 1, 2, 1, 0, 1, 2, 1, 0, 1, 2 }, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Frames(c.mode), c.frames) << "mode " << c.mode;
        AnimationTimeline t;
        t.frames = 3;
        t.SetMode(c.mode);
        // One step far longer than any run must leave the same playing state as many small ones.
        t.Advance(100.0f, t.Play());
        EXPECT_EQ(t.playing, !c.stops) << "mode " << c.mode;
    }
}

TEST(AnimationTimelineTest, LongStepKeepsTheRemainder)
{
    AnimationTimeline t;
    t.frames = 4;
    ASSERT_TRUE(t.SetSpeed(10));
    int f = t.Play();
    // At 10 frames a second, 0.25 s is two steps of 0.1 s with 0.05 s left over.
    f = t.Advance(0.25f, f);
    EXPECT_EQ(f, 2);
    EXPECT_NEAR(t.time, 0.05f, 1e-6f);
    // A stopped animation keeps what is left after its last step.
    t.SetMode(0);
    // 0.05 + 0.5 gives 0.55 s. Three steps reach frame 3 and a fourth meets the end, which leaves
    // 0.15 s.
    f = t.Advance(0.5f, 0);
    EXPECT_FALSE(t.playing);
    EXPECT_EQ(f, 3);
    // The step that met the end took its time too.
    EXPECT_NEAR(t.time, 0.15f, 1e-5f);
}

// A naive step-by-step walk, as the rules read.
int NaiveAdvance(AnimationTimeline& t, float dt, int f)
{
    if (!t.playing)
        return f;
    const int start = f;
    t.time += dt;
    while (t.secondsPerFrame <= t.time) {
        // Taken off before the end is checked, so the step that stops the animation is paid for as
        // well.
        t.time -= t.secondsPerFrame;
        if (f + t.step == t.frames) {
            // Modes 2, 6 and 7 turn round at the top. Since f then moves by the new step, frame 2
            // of 3 is followed by 1. Modes 0 and 3 stop there, and mode 4 matches neither test and
            // runs on past the end.
            if ((t.mode & 6) == 6 || t.mode == 2)
                t.step = -t.step;
            else if ((t.mode & 3) == 3 || t.mode == 0) {
                t.playing = false;
                break;
            }
        } else if (f + t.step < 0) {
            // The mirror image at the bottom: 3, 6 and 7 turn round, 1 and 2 stop, and 5 runs on
            // below zero.
            if ((t.mode & 6) == 6 || t.mode == 3)
                t.step = -t.step;
            else if ((t.mode & 2) || t.mode == 1) {
                t.playing = false;
                break;
            }
        }
        f += t.step;
    }
    // The looping modes let f leave the range during the walk; it is folded back once, here.
    return f == start ? f : t.Wrap(f);
}

TEST(AnimationTimelineTest, ComputedStepsMatchTheNaiveWalk)
{
    // A fixed seed makes a failing round repeatable.
    const unsigned seed = 20240611;
    std::mt19937 rng(seed);
    for (int round = 0; round < 3000; ++round) {
        AnimationTimeline a;
        a.frames = 1 + static_cast<int>(rng() % 6);
        a.SetMode(static_cast<int>(rng() % 8));
        int fa = a.Play();
        // Copied after Play, so both start with the same direction and leftover time.
        AnimationTimeline b = a;
        int fb = fa;
        for (int k = 0; k < 4; ++k) {
            // Whole steps so float remainders cannot tip the two apart.
            const float dt = static_cast<float>(rng() % 40);
            fa = a.Advance(dt, fa);
            fb = NaiveAdvance(b, dt, fb);
            ASSERT_EQ(fa, fb) << "seed " << seed << " round " << round;
            ASSERT_EQ(a.playing, b.playing) << "seed " << seed << " round " << round;
            ASSERT_EQ(a.step, b.step) << "seed " << seed << " round " << round;
        }
    }
}

TEST(AnimationTimelineTest, SpeedGuards)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float speed;
        bool accepted;
    } cases[] = { { -1, false }, { 0, true }, { -0.0f, true }, { 1e-30f, true }, { 1e30f, true }, { inf, false },
        { nan, false }, { -inf, false } };
    for (const auto& c : cases) {
        AnimationTimeline t;
        t.frames = 5;
        // Gives 0.25 s per frame first, so a refused speed can be seen to leave the old rate in
        // place.
        ASSERT_TRUE(t.SetSpeed(4));
        EXPECT_EQ(t.SetSpeed(c.speed), c.accepted) << c.speed;
        if (!c.accepted) {
            EXPECT_FLOAT_EQ(t.secondsPerFrame, 0.25f) << c.speed;
        }
        int f = t.Play();
        // Two FLT_MAX steps in a row would take a plain sum to infinity, and dividing such times
        // by the frame length gives step counts no int can hold.
        for (float dt : { 0.5f, 1e30f, FLT_MAX, FLT_MAX, inf, nan, 3.0f }) {
            f = t.Advance(dt, f);
            EXPECT_GE(f, 0) << c.speed;
            EXPECT_LT(f, 5) << c.speed;
            EXPECT_TRUE(std::isfinite(t.time)) << c.speed;
        }
    }
}

TEST(AnimationTimelineTest, SpeedZeroFreezesAndReadsZero)
{
    const int modes[] = { 0, 2, 4, 5, 6 };
    for (int mode : modes) {
        SCOPED_TRACE(mode);
        AnimationTimeline t;
        t.frames = 4;
        ASSERT_TRUE(t.SetSpeed(10));
        t.SetMode(mode);
        int f = t.Advance(0.15f, t.Play());
        const int shown = f;
        ASSERT_TRUE(t.SetSpeed(0));
        EXPECT_EQ(t.GetSpeed(), 0.0f);
        // Zero compares equal to negative zero, so the sign needs a check of its own.
        EXPECT_FALSE(std::signbit(t.GetSpeed()));
        for (float dt : { 0.1f, 5.0f, 1e30f })
            f = t.Advance(dt, f);
        EXPECT_EQ(f, shown);
        EXPECT_TRUE(t.playing);

        // A rate again makes it move on.
        ASSERT_TRUE(t.SetSpeed(10));
        EXPECT_FLOAT_EQ(t.GetSpeed(), 10);
        // Clears the time left from before the freeze, so that 0.1 s is exactly one frame.
        t.time = 0;
        EXPECT_NE(t.Advance(0.1f, f), shown);
    }
}

TEST(AnimationTimelineTest, FrameOutsideAShrunkCountIsBroughtBack)
{
    AnimationTimeline t;
    t.frames = 10;
    t.SetMode(0);
    t.Play();
    t.SetFrames(3);
    // Frame 7 no longer exists among three frames, so the result must land in 0 to 2. The next
    // step from 2 meets the end and stops.
    int f = t.Advance(1, 7);
    EXPECT_EQ(f, 2);
    t.Advance(1, f);
    EXPECT_FALSE(t.playing);
}

TEST(AnimationTimelineTest, FrameGridTable)
{
    // The columns are the whole frames that fit across the image: 256 / 64 gives 4, so frame 9 is
    // at column 1, row 2. An image narrower than one frame, or a frame width of zero or less,
    // gives cell 0, 0 and must not cause a division by zero.
    struct Case {
        int frame, imageWidth, frameWidth, column, row;
    } cases[] = {
        { 0, 256, 64, 0, 0 },
        { 3, 256, 64, 3, 0 },
        { 5, 256, 64, 1, 1 },
        { 9, 256, 64, 1, 2 },
        { 4, 100, 64, 0, 4 },
        { 2, 32, 64, 0, 0 },
        { 7, 256, 0, 0, 0 },
        { 7, 256, -5, 0, 0 },
    };
    for (const auto& c : cases) {
        // Starts at -1 so that a result left unwritten would show.
        int column = -1, row = -1;
        AnimationTimeline::Cell(c.frame, c.imageWidth, c.frameWidth, column, row);
        EXPECT_EQ(column, c.column) << c.frame << " " << c.imageWidth << " " << c.frameWidth;
        EXPECT_EQ(row, c.row) << c.frame << " " << c.imageWidth << " " << c.frameWidth;
    }
    AnimationTimeline t;
    t.frames = 4;
    EXPECT_EQ(t.Wrap(-1), 3);
    EXPECT_EQ(t.Wrap(4), 0);
    // The remainder operator gives -1 for -9 % 4, so a negative frame needs a further step to
    // reach 3.
    EXPECT_EQ(t.Wrap(-9), 3);
}

} // namespace

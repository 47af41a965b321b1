/*
 * Drives an animator through the element it is attached to and reads the result back from that
 * element. Keys and mode go in first, then Play, PlayAt or SetCurrentTime places the time line,
 * and Rig::Frame passes a dt to the element, whose update reaches the animator as its child. Play
 * also sorts the keys, so the tests that add keys later, or have no parent, check what holds
 * before that. A few tests use a lone Animator or an AnimationTrace without an element.
 */
#include "framework/animation/Animator.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Element.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using wf::Animator;
using wf::Element;

// An element with an animator child, as a game attaches one.
struct Rig {
    // Adopt takes over the reference that new created. The rig keeps its own pointer to the
    // animator next to the element's, so a test can still ask it for its state whatever the
    // element does with its child.
    Rig()
    {
        element.Adopt(new Element);
        animator.Adopt(new Animator);
        element->Add(animator.Get());
    }
    // One frame of the element's update pass.
    void Frame(float dt) { element->Update(dt); }

    // Declared first, so it is destroyed last: the pointers below drop their references while the
    // pool still exists.
    ph::AutoreleasePool pool;
    ph::Pointer<Element> element;
    ph::Pointer<Animator> animator;
};

// Reaching the end and stopping are two different frames. With a duration of 0.25 the first frame
// of 0.125 gives half the fade, the second lands on 1, and the third finds nothing left to run and
// pauses the animator.
TEST(AnimatorTest, FadeKeysRunToTheEndAndStopAttached)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTraceOpacity, 0, 0);
    rig.animator->SetKey(wf::AnimationTraceOpacity, 0.25f, 1);
    rig.animator->Play();
    // Play applies the values for its start time itself, so the element doesn't show a stale
    // opacity until the first frame.
    EXPECT_FLOAT_EQ(0, rig.element->GetOpacity());
    EXPECT_FALSE(rig.animator->IsPaused());
    rig.Frame(0.125f);
    EXPECT_FLOAT_EQ(0.5f, rig.element->GetOpacity());
    rig.Frame(0.125f);
    EXPECT_FLOAT_EQ(1, rig.element->GetOpacity());
    rig.Frame(0.125f);
    EXPECT_FLOAT_EQ(1, rig.element->GetOpacity());
    // The third frame would make 0.375; the time stays at the duration instead.
    EXPECT_FLOAT_EQ(0.25f, rig.animator->GetTime());
    EXPECT_TRUE(rig.animator->IsPaused());
    EXPECT_EQ(rig.element.Get(), rig.animator->Parent());
}

// As the cases show, bit 1 runs backwards, bit 4 loops and bit 8 ping-pongs, so 9 is a ping-pong
// on its way back. A frame that passes an end drops the overshoot: from 0.75 a dt of 0.5 would
// give 1.25, but ping-pong shows 1 and turns to mode 9, while loop shows 0.
TEST(AnimatorTest, ModeTable)
{
    // The dt to pass in, then the state expected after that frame. Steps build on each other, so
    // changing one dt shifts the expectations of the steps after it.
    struct Step {
        float dt;
        float value;
        float time;
        int mode;
        // A run without loop or ping-pong lands on its end with this still false; the following
        // frame sets it.
        bool paused;
    };
    struct Case {
        const char* name;
        int mode;
        // Value right after Play.
        float startValue;
        std::vector<Step> steps;
    };
    // Keys (0, 0) and (1, 1) on x; steps are exact binary fractions.
    const Case cases[] = {
        { "forward stops at the duration", 0, 0,
            { { 0.5f, 0.5f, 0.5f, 0, false }, { 0.5f, 1, 1, 0, false }, { 0.25f, 1, 1, 0, true } } },
        { "loop restarts at 0, not at the overshoot", 4, 0,
            { { 0.75f, 0.75f, 0.75f, 4, false }, { 0.5f, 0, 0, 4, false }, { 0.25f, 0.25f, 0.25f, 4, false } } },
        { "ping-pong turns to 9 at the end and back to 8 at 0", 8, 0,
            { { 0.75f, 0.75f, 0.75f, 8, false }, { 0.5f, 1, 1, 9, false }, { 0.25f, 0.75f, 0.75f, 9, false },
                { 0.5f, 0.25f, 0.25f, 9, false }, { 0.5f, 0, 0, 8, false }, { 0.5f, 0.5f, 0.5f, 8, false } } },
        { "ping-pong clears the meaningless bits", 8 | 2 | 16, 0, { { 1.5f, 1, 1, 9, false } } },
        { "reverse starts at the end and stops at 0", 1, 1,
            { { 0.5f, 0.5f, 0.5f, 1, false }, { 0.5f, 0, 0, 1, false }, { 0.25f, 0, 0, 1, true } } },
        { "reverse loop jumps back to the end", 5, 1,
            { { 0.75f, 0.25f, 0.25f, 5, false }, { 0.5f, 1, 1, 5, false }, { 0.25f, 0.75f, 0.75f, 5, false } } },
        { "ping-pong wins over loop", 12, 0, { { 1.5f, 1, 1, 9, false } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The later key goes in first, so the expected values also depend on Play sorting the
        // keys.
        rig.animator->SetKey(wf::AnimationTracePositionX, 1, 1);
        rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
        // Has to come before Play, which picks the start value by direction: 0 when running
        // forward, 1 in reverse.
        rig.animator->SetMode(c.mode);
        rig.animator->Play();
        EXPECT_FLOAT_EQ(c.startValue, rig.element->GetX());
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            rig.Frame(step.dt);
            EXPECT_FLOAT_EQ(step.value, rig.element->GetX());
            EXPECT_FLOAT_EQ(step.time, rig.animator->GetTime());
            EXPECT_EQ(step.mode, rig.animator->GetMode());
            EXPECT_EQ(step.paused, rig.animator->IsPaused());
        }
    }
}

// The update that ends the delay already counts for the time line. Update 64 completes the second
// of delay and collects 1/64, so updates 64 to 71 make up the first 8/64 = 0.125 s, which is one
// step at 8 frames per second. The next steps follow at 79 and 87.
TEST(AnimatorTest, FrameRateThrottleAndStartDelay)
{
    Rig rig;
    // Any value other than the key's 0 will do; without it the check after PlayAt would hold even
    // if no start value were applied.
    rig.element->SetX(50);
    rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
    rig.animator->SetKey(wf::AnimationTracePositionX, 4, 4);
    rig.animator->SetFPS(8);
    rig.animator->PlayAt(1);
    EXPECT_FLOAT_EQ(0, rig.element->GetX()) << "start values at once";
    // 64 updates per second: the delay takes 64 of them, then a step
    // every 8th update with the whole collected time.
    std::vector<int> moves;
    float last = rig.element->GetX();
    for (int update = 1; update <= 90; ++update) {
        rig.Frame(1.f / 64);
        if (rig.element->GetX() != last) {
            moves.push_back(update);
            last = rig.element->GetX();
        }
    }
    EXPECT_EQ((std::vector<int> { 71, 79, 87 }), moves);
    // Three steps of 0.125. Updates 88 to 90 are collected but not yet applied.
    EXPECT_FLOAT_EQ(0.375f, rig.animator->GetTime());
}

// The first frame leaves 0.25 of the delay. The second is 0.375 long and ends it, and the time
// line moves by the full 0.375, not by the 0.125 left over.
TEST(AnimatorTest, DelayEndsWithTheWholeFrameTime)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
    rig.animator->SetKey(wf::AnimationTracePositionX, 4, 4);
    rig.animator->PlayAt(0.5f);
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(0, rig.animator->GetTime());
    rig.Frame(0.375f);
    EXPECT_FLOAT_EQ(0.375f, rig.animator->GetTime());
}

// The window includes both of its ends, so the element shows at exactly 1 and exactly 2. It can
// lengthen the duration but doesn't cut it: 3 stays 3 with a window up to 2.
TEST(AnimatorTest, LifeTimeWindowDrivesTheParentsVisibility)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
    rig.animator->SetKey(wf::AnimationTracePositionX, 3, 3);
    rig.animator->SetLifeTime(1, 2);
    EXPECT_FLOAT_EQ(3, rig.animator->GetAnimationTime());
    rig.animator->Play();
    // Play puts the time at 0, which is before the window, and hides the element without waiting
    // for a frame.
    EXPECT_FALSE(rig.element->IsVisible());
    std::vector<bool> visible;
    for (int i = 0; i < 6; ++i) {
        rig.Frame(0.5f);
        visible.push_back(rig.element->IsVisible());
    }
    // Times 0.5, 1, 1.5, 2, 2.5, 3.
    EXPECT_EQ((std::vector<bool> { false, true, true, true, false, false }), visible);

    // Here the window's end lies beyond the duration, so 1.5 grows to 2.
    Animator shorter;
    shorter.SetAnimationTime(1.5f);
    shorter.SetLifeTime(1, 2);
    EXPECT_FLOAT_EQ(2, shorter.GetAnimationTime());
}

// After the shift the keys lie at 0.5 and 1.5. At 0.25 the first key's 10 is held, and at 1.0 the
// time is halfway between the keys, which gives 15.
TEST(AnimatorTest, ShiftMovesKeysAndDuration)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTracePositionY, 0, 10);
    rig.animator->SetKey(wf::AnimationTracePositionY, 1, 20);
    rig.animator->Shift(0.5f);
    EXPECT_FLOAT_EQ(1.5f, rig.animator->GetAnimationTime());
    EXPECT_FLOAT_EQ(0.5f, rig.animator->GetTrace(2).GetMinKeyTime());
    rig.animator->Play();
    rig.Frame(0.25f);
    EXPECT_FLOAT_EQ(10, rig.element->GetY());
    rig.Frame(0.75f);
    EXPECT_FLOAT_EQ(15, rig.element->GetY());
}

// The order in which the traces are applied matters: the uniform scale writes 2 to both axes, then
// the x trace replaces one of them with 3. The other way round x would end as 2.
TEST(AnimatorTest, UniformScaleThenScaleX)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTraceScale, 0, 2);
    rig.animator->SetKey(wf::AnimationTraceScaleX, 0, 3);
    rig.animator->SetKey(wf::AnimationTraceAngle, 0, 0.5f);
    rig.animator->Play();
    EXPECT_FLOAT_EQ(3, rig.element->GetScaleX());
    EXPECT_FLOAT_EQ(2, rig.element->GetScaleY());
    EXPECT_FLOAT_EQ(0.5f, rig.element->GetAngle());
}

// Four segments over 2 s from time 1 give five keys, 0.5 s apart. The curve ends in the third
// point, while the second and fourth only bend it. Halfway, cubic Bezier weights give x = (0 + 3*0
// + 3*100 + 100) / 8 = 50, and y = (0 + 3*100 + 3*0 + 100) / 8 = 50.
TEST(AnimatorTest, SplineKeys)
{
    Animator animator;
    wf::MakePositionKeysBySpline(&animator, { 0, 0 }, { 0, 100 }, { 100, 100 }, { 100, 0 }, 4, 2, 1);
    const auto& xs = animator.GetTrace(wf::AnimationTracePositionX).GetKeys();
    const auto& ys = animator.GetTrace(wf::AnimationTracePositionY).GetKeys();
    ASSERT_EQ(5u, xs.size());
    ASSERT_EQ(5u, ys.size());
    const float times[] = { 1, 1.5f, 2, 2.5f, 3 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(times[i], xs[i].time, 1e-5f) << i;
    EXPECT_FLOAT_EQ(0, xs[0].value);
    EXPECT_FLOAT_EQ(50, xs[2].value);
    EXPECT_FLOAT_EQ(50, ys[2].value);
    EXPECT_NEAR(100, xs[4].value, 1e-3f);
    EXPECT_NEAR(100, ys[4].value, 1e-3f);
    EXPECT_FLOAT_EQ(3, animator.GetAnimationTime());

    // A count of 0 leaves no segment to divide the time by; a single key with the start point at
    // the start time is expected.
    Animator single;
    wf::MakePositionKeysBySpline(&single, { 7, 8 }, { 0, 100 }, { 100, 100 }, { 100, 0 }, 0, 2, 0.5f);
    const auto& x = single.GetTrace(wf::AnimationTracePositionX).GetKeys();
    ASSERT_EQ(1u, x.size());
    EXPECT_FLOAT_EQ(0.5f, x[0].time);
    EXPECT_FLOAT_EQ(7, x[0].value);
    EXPECT_FLOAT_EQ(8, single.GetTrace(wf::AnimationTracePositionY).GetKeys()[0].value);
}

TEST(AnimatorTest, SetCurrentTimeWrapsAndClamps)
{
    struct Case {
        const char* name;
        int mode;
        float t;
        // Negative where only the range is checked. At 3e30f, subtracting 1 leaves the float
        // unchanged, so the exact result means little; what counts is that the call returns.
        float time;
        int modeAfter;
    };
    const float huge = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        { "clamped to the duration", 0, 2.5f, 1, 0 },
        { "negative is 0", 0, -3, 0, 0 },
        { "loop subtracts whole durations", 4, 2.5f, 0.5f, 4 },
        { "loop on an exact multiple lands on the end", 4, 3, 1, 4 },
        { "ping-pong: two turns keep the direction", 8, 2.5f, 0.5f, 8 },
        { "ping-pong: one turn flips it", 8, 1.5f, 0.5f, 9 },
        { "ping-pong on twice the duration", 8, 2, 1, 9 },
        { "ping-pong clears other bits on a turn", 8 | 1 | 2, 1.5f, 0.5f, 8 },
        { "loop is asked before ping-pong", 12, 2.5f, 0.5f, 12 },
        { "loop and ping-pong, one duration past", 12, 1.5f, 0.5f, 12 },
        { "loop far beyond the duration ends at once", 4, 3e30f, -1, 4 },
        { "ping-pong far beyond the duration ends at once", 8, 3e30f, -1, -1 },
        { "infinity is the end", 4, huge, 1, 4 },
        { "NaN is the start", 0, std::nanf(""), 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
        rig.animator->SetKey(wf::AnimationTracePositionX, 1, 10);
        rig.animator->SetMode(c.mode);
        rig.animator->SetCurrentTime(c.t);
        float time = rig.animator->GetTime();
        // Both comparisons are false for NaN, so a NaN time fails here too.
        EXPECT_TRUE(time >= 0 && time <= 1) << time;
        // The keys run from 0 to 10 over one second, so x must be ten times the time that was
        // reached; this ties the applied value to the reported time.
        EXPECT_NEAR(time * 10, rig.element->GetX(), 1e-4f);
        if (c.time >= 0) {
            EXPECT_FLOAT_EQ(c.time, time);
        }
        if (c.modeAfter >= 0) {
            EXPECT_EQ(c.modeAfter, rig.animator->GetMode());
        }
        EXPECT_TRUE(rig.animator->IsPaused()) << "the paused flag is not touched";
    }
}

// Until the next Play the new keys stay unsorted at the end of the array. Values in that state are
// only required to be finite; exact ones are checked after sorting.
TEST(AnimatorTest, KeysAddedOutOfOrderWhileRunningStayInsideTheArray)
{
    Rig rig;
    rig.animator->SetKey(wf::AnimationTracePositionX, 0, 0);
    rig.animator->SetKey(wf::AnimationTracePositionX, 1, 10);
    rig.animator->SetKey(wf::AnimationTracePositionX, 2, 20);
    rig.animator->Play();
    rig.Frame(1.5f);
    // Appended after Play: earlier than every key, and one inside the range.
    rig.animator->SetKey(wf::AnimationTracePositionX, -5, 99);
    rig.animator->SetKey(wf::AnimationTracePositionX, 0.5f, 7);
    // The times jump back and forth to move the key search in both directions over the unsorted
    // part.
    for (float t : { 1.75f, 0.25f, 1.9f, 0.1f, 0.6f, 1.99f, 0.01f }) {
        rig.animator->SetCurrentTime(t);
        EXPECT_TRUE(std::isfinite(rig.element->GetX())) << t;
    }
    // 2.5 s of frames, enough to run past the duration of 2 with the keys still unsorted.
    for (int i = 0; i < 20; ++i)
        rig.Frame(0.125f);
    // The next Play sorts them in.
    rig.animator->Play();
    // Sorted, the neighbours are (0, 0) and (0.5, 7), so halfway between them is 3.5.
    rig.animator->SetCurrentTime(0.25f);
    EXPECT_FLOAT_EQ(3.5f, rig.element->GetX());
    // Without the clamp, -1 would fall between (-5, 99) and (0, 0) and give 19.8.
    rig.animator->SetCurrentTime(-1);
    EXPECT_FLOAT_EQ(0, rig.element->GetX()) << "clamped to 0, between the keys at -5 and 0.5";
}

// Two keys at the same time leave an interval of length 0, and dividing by it would give NaN or
// infinity.
TEST(AnimatorTest, EqualKeyTimesTakeTheFirstKeysValue)
{
    float value = -1;
    wf::AnimationTrace flat;
    flat.AddKey(0.5f, 1);
    flat.AddKey(0.5f, 2);
    flat.AddKey(-1, 0);
    flat.AddKey(1, 3);
    // Unsorted on purpose: the walk lands on the equal pair.
    for (float t : { 0.5f, 0.75f, 0.25f, -0.5f })
        ASSERT_TRUE(flat.ValueAt(t, value) && std::isfinite(value)) << t;
    // The trace remembers where its last search ended, so the cursor goes back to the first key
    // before an exact value is expected.
    flat.SetCursorToFirst();
    ASSERT_TRUE(flat.ValueAt(0.5f, value));
    EXPECT_FLOAT_EQ(1, value);
}

// The animator outlives its element because the outer pointer holds it. From then on no call may
// reach the setters of the dead element, and the time line moves only when set directly.
TEST(AnimatorTest, NothingIsAppliedOnceTheElementIsGone)
{
    ph::AutoreleasePool pool;
    ph::Pointer<Animator> animator(new Animator, ph::adopt);
    animator->SetKey(wf::AnimationTraceOpacity, 0, 0);
    animator->SetKey(wf::AnimationTraceOpacity, 1, 1);
    animator->SetLifeTime(0, 0.5f);
    {
        // The element's pointer is declared after this pool and so goes first; the pool then
        // drains, and nothing in the block keeps the element alive.
        ph::AutoreleasePool inner;
        ph::Pointer<Element> element(new Element, ph::adopt);
        element->Add(animator.Get());
        animator->Play();
        element->Update(0.25f);
        EXPECT_FLOAT_EQ(0.25f, element->GetOpacity());
    }
    // The element died with the animator still bound to its setters.
    EXPECT_EQ(nullptr, animator->Parent());
    animator->Play();
    animator->PlayAt(0.1f);
    animator->SetToStart();
    animator->SetToFinish();
    animator->SetCurrentTime(0.5f);
    animator->Go();
    // The result stays true, so a missing parent is not reported as the end of the animator.
    EXPECT_TRUE(animator->Update(0.5f));
    EXPECT_FLOAT_EQ(0.5f, animator->GetTime()) << "no parent: the time line does not move";

    // A plain composite unbinds the tracks; a new element rebinds them.
    ph::Pointer<wf::CompositeObject> holder(new wf::CompositeObject, ph::adopt);
    holder->Add(animator.Get());
    // A plain composite offers no opacity to write to, so the trace must have no target rather
    // than keep its previous one.
    EXPECT_EQ(nullptr, animator->GetTrace(wf::AnimationTraceOpacity).GetTarget());
    animator->SetCurrentTime(0.25f);
    EXPECT_FLOAT_EQ(0.25f, animator->GetTime());
    ph::Pointer<Element> next(new Element, ph::adopt);
    next->Add(animator.Get());
    animator->SetCurrentTime(0.75f);
    EXPECT_FLOAT_EQ(0.75f, next->GetOpacity());
    // 0.75 lies outside the window from 0 to 0.5, which now acts on the new element.
    EXPECT_FALSE(next->IsVisible());
}

// Valid ids run from 1 to 7. A key at time 5 would lengthen the duration to 5, so a duration of 0
// shows that the ids on either side were dropped completely.
TEST(AnimatorTest, UnknownTraceIdsChangeNothing)
{
    Animator animator;
    animator.SetKey(0, 5, 1);
    animator.SetKey(8, 5, 1);
    animator.Reserve(-1, 10);
    animator.Reserve(99, 10);
    EXPECT_FLOAT_EQ(0, animator.GetAnimationTime());
    for (int id = 1; id <= 7; ++id)
        EXPECT_TRUE(animator.GetTrace(id).IsEmpty());
}

// Without a parent Play returns before it sorts or clears the paused flag. Erasing removes the
// keys but leaves duration and mode alone.
TEST(AnimatorTest, PlayWithoutParentDoesNothingAndEraseKeepsTheRest)
{
    Animator animator;
    animator.SetKey(wf::AnimationTraceOpacity, 0.5f, 1);
    animator.SetMode(4);
    animator.Play();
    EXPECT_TRUE(animator.IsPaused());
    EXPECT_TRUE(animator.GetTrace(wf::AnimationTraceOpacity).IsUnsorted());
    animator.EraseAllKeys();
    EXPECT_TRUE(animator.GetTrace(wf::AnimationTraceOpacity).IsEmpty());
    // The largest finite float, so the first key added later becomes the minimum.
    EXPECT_FLOAT_EQ(3.4028235e38f, animator.GetTrace(wf::AnimationTraceOpacity).GetMinKeyTime());
    EXPECT_FLOAT_EQ(0.5f, animator.GetAnimationTime());
    EXPECT_EQ(4, animator.GetMode());
    EXPECT_FALSE(animator.IsVisible());
}

} // namespace

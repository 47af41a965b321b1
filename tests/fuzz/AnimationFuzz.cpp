// Animation and animator key data: key tracks give values between their
// keys' values (one key: that value at every time), the animator drives an
// element through any keys, times and modes, and frame animations stay on
// one of their frames for any rate, rectangle and step.

#include "FuzzSupport.h"
#include "base/AutoreleasePool.h"
#include "base/Pointer.h"
#include "framework/animation/AnimationTrace.h"
#include "framework/animation/Animator.h"
#include "framework/tree/Element.h"
#include "render/Animation.h"
#include "render/AnimationTimeline.h"

#include <algorithm>
#include <cmath>

namespace {

// NaN and infinities fail here too. The value checks in Trace apply only to such numbers, where
// rounding stays within the slack.
bool Moderate(float f)
{
    return std::isfinite(f) && std::fabs(f) < 1e6f;
}

void Trace(fuzz::Input& in)
{
    wf::AnimationTrace trace;
    // From 0 to 8 keys, so the empty track and the single key both come up.
    const int keys = in.Byte() % 9;
    bool moderate = true;
    float low = 0, high = 0;
    for (int i = 0; i < keys; ++i) {
        const float t = in.Float(), v = in.Float();
        moderate = moderate && Moderate(t) && Moderate(v);
        // The first key sets both bounds; starting from 0 would widen the range for keys that all
        // lie on one side of it.
        low = i == 0 ? v : std::min(low, v);
        high = i == 0 ? v : std::max(high, v);
        trace.AddKey(t, v);
    }
    if (in.Byte() & 1) {
        const float dt = in.Float();
        moderate = moderate && Moderate(dt);
        trace.Shift(dt);
    }
    // Unsorted tracks are evaluated as well, but their values are not held to the range.
    const bool sorted = in.Byte() & 1;
    if (sorted)
        trace.Sort();
    for (int i = 0; i < 8; ++i) {
        const float t = in.Float();
        float value = 0;
        // The result tells only whether the track has keys, for any time, even NaN.
        FUZZ_CHECK(trace.ValueAt(t, value) == (keys > 0));
        if (keys == 1 && moderate)
            FUZZ_CHECK(value == trace.GetKeys()[0].value);
        // Interpolation rounds by about one float step of the values.
        const float slack = 1e-3f + 1e-6f * (std::fabs(low) + std::fabs(high));
        // With low -500000 and high 500000 the slack is 0.001 + 1, about one unit; for values near
        // 0 it is about 0.001.
        if (keys > 1 && sorted && moderate && std::isfinite(t))
            FUZZ_CHECK(value >= low - slack && value <= high + slack);
        trace.ApplyAt(t);
    }
}

void Animator(fuzz::Input& in)
{
    // Declared first and so destroyed last, after the element and the animator.
    ph::AutoreleasePool pool;
    ph::Pointer<wf::Element> element(new wf::Element, ph::adopt);
    ph::Pointer<wf::Animator> animator(new wf::Animator, ph::adopt);
    element->Add(animator.Get());
    const int ops = in.Byte() % 24;
    // Input past its end reads as zeros, so the loop stops there instead of repeating operation 0.
    for (int i = 0; i < ops && !in.Empty(); ++i) {
        const uint8_t op = in.Byte();
        // The remainder picks the operation and the top bit its variant: 0x88 is 136, remainder 6
        // with the bit set, so SetToFinish; 0x06 gives SetToStart.
        switch (op % 10) {
        case 0:
        case 1:
        case 2: {
            const int id = in.Byte() % 9;
            // Read into a variable first, because C++ leaves the order of argument evaluation open
            // and the same input must mean the same calls everywhere.
            const float t = in.Float();
            animator->SetKey(id, t, in.Float());
            break;
        }
        case 3:
            animator->Shift(in.Float());
            break;
        case 4:
            animator->SetMode(in.Byte());
            break;
        case 5:
            animator->SetAnimationTime(in.Float());
            break;
        case 6:
            if (op & 0x80)
                animator->SetToFinish();
            else
                animator->SetToStart();
            break;
        case 7:
            animator->SetCurrentTime(in.Float());
            break;
        case 8: {
            const float start = in.Float();
            animator->SetLifeTime(start, in.Float());
            break;
        }
        default:
            if (op & 0x80)
                animator->PlayAt(in.Float());
            else
                animator->Play();
            break;
        }
        // The animator gets its time through the element that holds it, with any float as the
        // step.
        element->Update(in.Float());
    }
    animator->SetFPS(in.Float());
    for (int i = 0; i < 20; ++i)
        element->Update(1.0f / 30);
}

void Frames(fuzz::Input& in)
{
    pr::AnimationTimeline timeline;
    // Gives -10 to 989. The checks below need at least one frame, so SetFrames has to cope with
    // zero and negative counts.
    const int frames = static_cast<int>(in.Word() % 1000) - 10;
    timeline.SetFrames(frames);
    timeline.SetSpeed(in.Float());
    int f = timeline.SetMode(in.Byte());
    f = timeline.Play();
    for (int i = 0; i < 16; ++i) {
        // Each result is the current frame of the next step, so an error would carry on through
        // the loop.
        f = timeline.Advance(in.Float(), f);
        FUZZ_CHECK(f >= 0 && f < timeline.frames);
        FUZZ_CHECK(timeline.Wrap(static_cast<int>(in.Word())) < timeline.frames);
    }
    int column = 0, row = 0;
    const int n = static_cast<int>(in.Word()), imageWidth = static_cast<int>(in.Word());
    // Run only to see that it survives any numbers; column and row are not checked.
    pr::AnimationTimeline::Cell(n, imageWidth, static_cast<int>(in.Word()), column, row);

    float a[5];
    for (float& v : a)
        v = in.Float();
    pr::Animation animation(frames, nullptr, a[0], a[1], a[2], a[3], a[4]);
    animation.SetMode(in.Byte());
    animation.Play();
    for (int i = 0; i < 8; ++i) {
        const float x = in.Float(), y = in.Float(), w = in.Float();
        animation.SetTextureRect(x, y, w, in.Float());
        animation.Advance(in.Float());
        animation.SetSpeed(in.Float());
        animation.SetFrame(static_cast<int>(in.Word()));
        // Unlike the timeline above, the animation may also report -1.
        FUZZ_CHECK(animation.GetFrame() >= -1 && animation.GetFrame() < animation.GetFrames());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    // Each of the low three bits turns on one target. With 7 all three run, each reading on where
    // the one before stopped.
    const uint8_t which = in.Byte();
    if (which & 1)
        Trace(in);
    if (which & 2)
        Animator(in);
    if (which & 4)
        Frames(in);
    return 0;
}

/*
 * Runs the key tracks on one shared time line and pushes their values into the setters of the
 * parent element. OnAttached binds a setter to each track, Play sorts the keys and places the time
 * at one end, and Update moves it through Advance, which turns, wraps or stops at the ends by the
 * mode bits. SetToStart and SetToFinish leave the animator stopped, so code that wants it to run
 * calls Go after them. The life-time window is applied whenever the time is set or updated, and it
 * switches the parent's visibility, not the animator's own.
 */
#include "framework/animation/Animator.h"

#include "base/RefCounter.h"
#include "framework/tree/CompositeObject.h"
#include "framework/tree/Element.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

using ElementSetter = void (Element::*)(float);

// Setters of the tracks, by id - 1.
const ElementSetter trackSetters[] = {
    &Element::SetX,
    &Element::SetY,
    &Element::SetAngle,
    &Element::SetOpacity,
    &Element::SetScale,
    &Element::SetScaleX,
    &Element::SetScaleY,
};

} // namespace

Animator::Animator()
{
    SetPaused(true);
    SetVisible(false);
}

Animator::~Animator() = default;

void Animator::SetKey(int id, float keyTime, float value)
{
    if (!IsTraceID(id))
        return;
    traces[id - 1].AddKey(keyTime, value);
    // The duration only grows here: keys at 2 and then at 1 leave it at 2, and EraseAllKeys does
    // not shrink it either.
    duration = std::max(duration, keyTime);
}

void Animator::Reserve(int id, unsigned count)
{
    if (IsTraceID(id))
        traces[id - 1].Reserve(count);
}

void Animator::EraseAllKeys()
{
    for (AnimationTrace& trace : traces)
        trace.EraseAllKeys();
}

void Animator::Shift(float dt)
{
    for (AnimationTrace& trace : traces)
        trace.Shift(dt);
    // The life-time window is not moved along with the keys.
    duration += dt;
}

void Animator::SetFPS(float fps)
{
    frameInterval = 1 / fps;
}

void Animator::SetLifeTime(float start, float end)
{
    windowStart = start;
    windowEnd = end;
    flags |= LifeTimeFlag;
    duration = std::max(duration, end);
}

void Animator::Play()
{
    if (!Parent())
        return;
    // Sorting must come first, because SetToStart and SetToFinish put the cursor on the first or
    // last key of the array.
    for (AnimationTrace& trace : traces)
        trace.Sort();
    if (mode & ModeReverse)
        SetToFinish();
    else
        SetToStart();
    Go();
}

// Play applies the starting values at once; only the movement of the time line waits for the
// delay.
void Animator::PlayAt(float startDelay)
{
    flags |= DelayPendingFlag;
    delay = startDelay;
    Play();
}

void Animator::SetToStart()
{
    for (AnimationTrace& trace : traces) {
        if (trace.IsEmpty())
            continue;
        trace.SetCursorToFirst();
        // Keys before time 0 are not shown: with keys at -1 and 1 the track starts with its value
        // at 0.
        if (Parent())
            trace.ApplyAt(std::max(trace.GetMinKeyTime(), 0.f));
    }
    time = 0;
    accumulatedTime = 0;
    Stop();
    ApplyLifeTimeWindow();
}

void Animator::SetToFinish()
{
    for (AnimationTrace& trace : traces) {
        if (trace.IsEmpty())
            continue;
        trace.SetCursorToLast();
        // The duration may have been set shorter than the keys: keys up to 5 with a duration of 3
        // finish on the value at 3.
        if (Parent())
            trace.ApplyAt(std::min(trace.GetMaxKeyTime(), duration));
    }
    time = duration;
    accumulatedTime = 0;
    Stop();
    ApplyLifeTimeWindow();
}

void Animator::SetCurrentTime(float t)
{
    // NaN counts as the start, infinity as the end of the time line.
    if (std::isnan(t) || t < 0)
        t = 0;
    // This has to precede the wrapping below, since fmod of infinity is NaN.
    if (std::isinf(t))
        t = duration;
    // Loop is asked first here: with both bits set the time wraps.
    if ((mode & ModeLoop) && duration > 0) {
        // Equals subtracting the duration while t is beyond it, in bounded time.
        if (t > duration) {
            t = std::fmod(t, duration);
            if (t == 0)
                t = duration;
        }
    } else if ((mode & ModePingPong) && duration > 0) {
        if (t > duration) {
            // Each whole duration subtracted is one turn; an odd number of
            // turns flips the direction.
            float phase = std::fmod(t, 2 * duration);
            // With a duration of 2, t = 5 gives phase 1, so t = 1 after two turns and the
            // direction stays. t = 7 gives phase 3, so t = 1 after three turns and the direction
            // flips. t = 4 gives phase 0, which is the end after one turn.
            bool oddTurns;
            if (phase == 0) {
                t = duration;
                oddTurns = true;
            } else if (phase <= duration) {
                t = phase;
                oddTurns = false;
            } else {
                t = phase - duration;
                oddTurns = true;
            }
            mode = ((mode & ModeReverse) ^ (oddTurns ? ModeReverse : 0)) | ModePingPong;
        }
    } else {
        t = std::min(t, duration);
    }
    for (AnimationTrace& trace : traces) {
        if (trace.IsEmpty() || !Parent())
            continue;
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        trace.ApplyAt(std::clamp(t, trace.GetMinKeyTime(), std::max(trace.GetMinKeyTime(), trace.GetMaxKeyTime())));
    }
    time = t;
    accumulatedTime = 0;
    ApplyLifeTimeWindow();
}

bool Animator::Update(float dt)
{
    if (flags & DelayPendingFlag) {
        delay -= dt;
        if (delay > 0)
            return true;
        flags &= ~DelayPendingFlag;
    }
    Advance(dt);
    ApplyLifeTimeWindow();
    return !IsDead();
}

void Animator::OnAttached()
{
    auto* element = dynamic_cast<Element*>(Parent());
    for (int i = 0; i < traceCount; ++i) {
        if (!element) {
            traces[i].SetTarget(nullptr);
            continue;
        }
        // Track i has id i + 1, so the order of trackSetters must follow the ids: id 3, the angle,
        // uses entry 2.
        traces[i].SetTarget(ph::Autorelease(new InvocationImplArg<Element, float>(element, trackSetters[i])));
    }
}

void Animator::Advance(float dt)
{
    if (!Parent())
        return;
    accumulatedTime += dt;
    // Short frames are collected until the interval is reached, then spent as one step: at 25 fps
    // (0.04 s) frames of 0.016 s move the time by 0.048 on the third.
    if (frameInterval > accumulatedTime)
        return;
    float step = accumulatedTime;
    accumulatedTime = 0;
    if (mode & ModeReverse) {
        time -= step;
        if (time >= 0) {
            ApplyAll(time);
        } else if (mode & ModePingPong) {
            // Assigning the mode outright also drops a loop bit. The time past the end is not
            // carried into the new direction.
            mode = ModePingPong;
            SetToStart();
            Go();
        } else if (mode & ModeLoop) {
            SetToFinish();
            Go();
        } else {
            SetToStart();
        }
        return;
    }
    time += step;
    if (time <= duration) {
        ApplyAll(time);
    } else if (mode & ModePingPong) {
        mode = ModePingPong | ModeReverse;
        SetToFinish();
        Go();
    } else if (mode & ModeLoop) {
        SetToStart();
        Go();
    } else {
        SetToFinish();
    }
}

void Animator::ApplyAll(float t)
{
    if (!Parent())
        return;
    for (AnimationTrace& trace : traces)
        trace.ApplyAt(t);
}

void Animator::ApplyLifeTimeWindow()
{
    CompositeObject* parent = Parent();
    if ((flags & LifeTimeFlag) && parent)
        parent->SetVisible(windowStart <= time && time <= windowEnd);
}

// The end point comes before the second control point in the parameter list.
void MakePositionKeysBySpline(Animator* animator, const ph::Vec2& start, const ph::Vec2& c1, const ph::Vec2& end,
    const ph::Vec2& c2, unsigned count, float timeScale, float timeOffset)
{
    if (!animator)
        return;
    float step = 1.f / static_cast<float>(count);
    float t = 0;
    for (unsigned i = 0;; ++i) {
        float u = 1 - t;
        float w1 = u * u * u;
        float w2 = 3 * t * u * u;
        float w3 = 3 * t * t * u;
        float w4 = t * t * t;
        float x = w1 * start.x + w2 * c1.x + w3 * c2.x + w4 * end.x;
        float y = w1 * start.y + w2 * c1.y + w3 * c2.y + w4 * end.y;
        float keyTime = t * timeScale + timeOffset;
        animator->SetKey(AnimationTracePositionX, keyTime, x);
        animator->SetKey(AnimationTracePositionY, keyTime, y);
        // Counting with i rather than comparing t keeps rounding from adding or losing a key. A
        // count of 4 gives keys at t = 0, 0.25, 0.5, 0.75 and 1; a count of 0 gives just the start
        // point.
        if (i == count)
            break;
        t += step;
    }
}

} // namespace wf

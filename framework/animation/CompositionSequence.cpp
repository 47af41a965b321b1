/*
 * Plays a group of composition elements on a time line of its own, separate from that of the
 * sequence's own effector. Play lengthens the children's effectors, rewinds everything to 0 and
 * starts; Update then applies delay, pause, speed and visibility in that order before it counts
 * time towards the duration. At the end the sequence restarts its children, asks to be dropped, or
 * stops, and the last two call the end action. Rewinding passes down through the virtual Rewind of
 * the children, so nested sequences rewind theirs too.
 */
#include "framework/animation/CompositionSequence.h"

#include "base/Bits.h"
#include "framework/animation/Animator.h"
#include "framework/app/Application.h"
#include "render/Animation.h"
#include "render/RenderContext.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {

// t within the duration, as subtracting whole durations while t is beyond
// it would leave it (an exact multiple lands on the end), in bounded time.
float ReduceToDuration(float t, float duration)
{
    // Written as a negation so that a NaN duration also gives 0.
    if (!(duration > 0))
        return 0;
    if (std::isinf(t))
        return duration;
    if (t > duration) {
        t = std::fmod(t, duration);
        if (t == 0)
            t = duration;
    }
    return t;
}

} // namespace

CompositionSequence::CompositionSequence()
{
    SetPaused(true);
}

CompositionSequence::~CompositionSequence() = default;

Element* CompositionSequence::GetElementByName(const ph::string& name) const
{
    return dynamic_cast<Element*>(GetChildByName(name, true));
}

void CompositionSequence::Play()
{
    // An effector shorter than the sequence would otherwise reach its own end, and stop or wrap,
    // while the sequence is still running.
    ExtendChildEffectors();
    // The float literal selects the overload that takes a time; a plain 0 would be ambiguous with
    // the bool one.
    Rewind(0.f);
    Go();
}

void CompositionSequence::PlayAt(float startDelay)
{
    flags |= DelayFlag;
    delay = startDelay;
    Play();
}

void CompositionSequence::Resume()
{
    // Clearing the flag is enough to continue, since Update returned before touching the time
    // while it was set.
    if (flags & PausedFlag) {
        flags &= ~PausedFlag;
        return;
    }
    Play();
}

void CompositionSequence::SetDuration(float seconds)
{
    duration = seconds;
    flags |= DurationFlag;
}

void CompositionSequence::SetZeroDuration()
{
    flags &= ~DurationFlag;
    duration = 0;
}

void CompositionSequence::SetSpeed(float value)
{
    if (value == speed)
        return;
    speed = value;
    flags |= SpeedFlag;
}

void CompositionSequence::SetCyclic(bool cyclic)
{
    ph::SetBits(flags, CyclicFlag, cyclic);
}

void CompositionSequence::SetDestroysOnEnd(bool destroys)
{
    ph::SetBits(flags, DestroysOnEndFlag, destroys);
}

void CompositionSequence::Rewind(bool toEnd)
{
    CompositionElement::Rewind(toEnd);
    RewindChildren(toEnd);
    time = toEnd ? duration : 0;
}

void CompositionSequence::Rewind(float t)
{
    if (t == 0)
        ShowFirstFrame();
    Animator* effector = GetEffector();
    // The own effector gets the unshifted time, since its window is measured on that time line.
    // With a window start of 2 and a duration of 2, t = 5 puts the effector at 5, leaves 3 for the
    // children and wraps that to 1.
    effector->SetCurrentTime(t);
    // The children's time line starts where the sequence becomes visible.
    if (effector->HasLifeTime())
        t -= effector->GetLifeTimeStart();
    // Times before the window start hold the children at 0, and the negated test sends NaN there
    // as well.
    if (!(t > 0))
        t = 0;
    if (HasDuration())
        t = ReduceToDuration(t, duration);
    time = t;
    RewindChildren(t);
}

void CompositionSequence::RewindChildren(bool toEnd)
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* element = dynamic_cast<CompositionElement*>(GetChildAt(i)))
            element->Rewind(toEnd);
}

void CompositionSequence::RewindChildren(float t)
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* element = dynamic_cast<CompositionElement*>(GetChildAt(i)))
            element->Rewind(t);
}

void CompositionSequence::RegisterParentInfo(const ph::string& element, const ph::string& parent)
{
    parentRecords.emplace_back(element, parent);
}

void CompositionSequence::ResolveParentInformation()
{
    if (NeedsSort()) {
        Compact();
        SortChildren();
    }
    for (const auto& record : parentRecords) {
        auto* parent = dynamic_cast<Element*>(GetChildByName(record.second, false));
        auto* element = dynamic_cast<Element*>(GetChildByName(record.first, false));
        // The link is weak: once the parent dies the element follows its tree parent again.
        if (parent && element)
            element->LinkTo(parent);
    }
    parentRecords.clear();
}

void CompositionSequence::SetBlendColor(uint32_t color)
{
    SpriteElement::SetBlendColor(color);
    for (int i = 0; i < GetChildCount(); ++i)
        if (auto* sprite = dynamic_cast<SpriteElement*>(GetChildAt(i)))
            sprite->SetBlendColor(color);
}

bool CompositionSequence::Update(float dt)
{
    // The delay is counted before the pause and speed checks, so it runs down in unscaled time
    // even while the sequence is paused.
    if (flags & DelayFlag) {
        delay -= dt;
        if (delay > 0)
            return true;
        flags &= ~DelayFlag;
    }
    if (flags & PausedFlag)
        return true;
    if (flags & SpeedFlag)
        dt *= speed;
    if (!IsVisible()) {
        // Started or not, the own effector runs: it may be what shows the
        // sequence (a life-time window, a fade in).
        GetEffector()->Update(dt);
        // Neither the sequence time nor the children move while it is hidden, so they begin only
        // once the effector has made it visible.
        return true;
    }
    if (HasDuration()) {
        time += dt;
        if (time > duration) {
            if (IsCyclic()) {
                // Only the children go back to 0; the own effector keeps its time, and the part of
                // dt beyond the duration is dropped.
                RewindChildren(0.f);
                time = 0;
                Go();
                return true;
            }
            if (DestroysOnEnd()) {
                InvokeEndAction();
                return false;
            }
            // Stopping precedes the action so that an action which calls Play leaves the sequence
            // running.
            Stop();
            InvokeEndAction();
            return true;
        }
    }
    return SpriteElement::Update(dt);
}

void CompositionSequence::RenderTree(int frameStamp)
{
    const bool clipping = IsClipping();
    // Without an application, layout and back-buffer pixels are the same.
    pr::RenderContext unscaled;
    pr::RenderContext* context = Application::GetRenderContext();
    if (!context)
        context = &unscaled;
    if (clipping)
        context->SetClipRect(GetClipX(), GetClipY(), GetClipW(), GetClipH());
    SpriteElement::RenderTree(frameStamp);
    // Back to no clipping at all, even inside an enclosing clip.
    if (clipping)
        context->ResetClipRect();
}

void CompositionSequence::ExtendChildEffectors()
{
    if (!HasDuration())
        return;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (auto* element = dynamic_cast<CompositionElement*>(GetChildAt(i))) {
            Animator* effector = element->GetEffector();
            // Effectors are only lengthened: with a duration of 4, one of 2 becomes 4 and one of 6
            // stays 6.
            effector->SetAnimationTime(std::max(effector->GetAnimationTime(), duration));
        }
    }
}

void CompositionSequence::InvokeEndAction()
{
    // The action may clear or replace itself, or drop the sequence.
    ph::Pointer<InvocationArg<CompositionSequence*>> action = endAction;
    ph::Pointer<CompositionSequence> self = this;
    if (action)
        action->Invoke(this);
}

} // namespace wf

/*
 * Couples a sprite with an animator of its own, kept both as a member and as a child, and rewinds
 * the two together.
 */
#include "framework/animation/CompositionElement.h"

#include "framework/animation/Animator.h"
#include "render/Animation.h"

namespace wf {

CompositionElement::CompositionElement(pr::Animation* animation)
    : effector(new Animator, ph::adopt)
{
    SetAnimation(animation);
    SetIgnoresMouse(true);
    Add(effector.Get());
}

CompositionElement::~CompositionElement() = default;

void CompositionElement::Rewind(bool toEnd)
{
    if (toEnd) {
        effector->SetToFinish();
    } else {
        ShowFirstFrame();
        effector->SetToStart();
    }
    // Both calls above leave the effector stopped, so it has to be started again for either
    // direction.
    effector->Go();
}

void CompositionElement::Rewind(float t)
{
    if (t == 0)
        ShowFirstFrame();
    effector->SetCurrentTime(t);
}

void CompositionElement::ShowFirstFrame()
{
    pr::Animation* animation = GetAnimation();
    if (animation && animation->GetFrames() > 1)
        animation->SetFrame(0);
}

} // namespace wf

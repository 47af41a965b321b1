#pragma once

#include "base/Pointer.h"
#include "framework/tree/SpriteElement.h"

namespace wf {

class Animator;

// A sprite of a composition, moved, turned, faded and scaled by its own
// animator (its effector), which sits among its children. Never takes
// mouse input.
class CompositionElement : public SpriteElement {
public:
    // The animation is retained; null for none.
    explicit CompositionElement(pr::Animation* animation = nullptr);
    ~CompositionElement() override;

    // Never null; not retained.
    Animator* GetEffector() const { return effector.Get(); }
    // Does nothing.
    void SetParentElement(CompositionElement*) { }

    // Time line
    // The effector's end (or start, with the first frame shown), running.
    virtual void Rewind(bool toEnd);
    // The effector at time t (the first frame at exactly 0); its paused flag stays.
    virtual void Rewind(float t);

protected:
    // Frame 0 when the animation has more than one frame.
    void ShowFirstFrame();

private:
    ph::Pointer<Animator> effector;
};

} // namespace wf

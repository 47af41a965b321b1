#pragma once

#include "base/Vector.h"
#include "game/effects/GUIEffectInstance.h"

#include <cstdint>

// One pulse of an element's scale about the scale it had when attached.
class PulsatingEffectInstance : public GUIEffectInstance {
public:
    PulsatingEffectInstance(
        GUIEffect* effect, float amplitude, float duration, int32_t repeatCount, bool looped, bool fading);
    ~PulsatingEffectInstance() override;

    // Takes the element's scale as the base.
    bool Attach(KestinGUIElement* target) override;
    void Begin() override;
    // A period end restarts the pulse until the repeats are used up; a
    // duration of 0 or less ends it at once, even looped.
    void Update(float dt) override;

protected:
    void ShowEnd() override;

private:
    ph::Vec2 baseScale { 1, 1 };
    float amplitude;
    bool fading;
};

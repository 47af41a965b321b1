#pragma once

#include "game/effects/GUIEffectInstance.h"

// One fade of an element's opacity from or to the opacity it had when attached.
class FadeEffectInstance : public GUIEffectInstance {
public:
    // A negative duration fades out over its absolute value.
    FadeEffectInstance(GUIEffect* effect, float duration);
    ~FadeEffectInstance() override;

    // Takes the element's own opacity as the base.
    bool Attach(KestinGUIElement* target) override;
    void Begin() override;
    void Update(float dt) override;

protected:
    void ShowEnd() override;

private:
    // Opacity at fraction t (0..1) of the run.
    void ShowAt(float t);

    float baseOpacity = 1;
    bool fadeOut;
};
